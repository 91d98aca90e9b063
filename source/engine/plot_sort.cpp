// The order of the plot path records on the values read once per record:
// the band key pass, then the enclosed-first pass (flatbeds) or the
// nearest-start pass (the other models), each with the plain scan for small
// runs and the position tree for large ones.
//
// Divisions: run and step helpers; the passes.
#include "engine/plot_sort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/position_tree.h"
#include "engine/rects.h"

namespace plexant {

namespace {

using hostsdk::RealPoint;
using hostsdk::RealRect;

// Bands up to this size are ordered by the plain scan; the tree pays off above it.
constexpr int32_t kLinearBandLimit = 32;

// The end (exclusive) of the run of positions from `begin` whose entries
// `same` counts as one run with the entry at `begin`.
template <class Same>
int32_t RunEnd(const std::vector<int32_t>& order, int32_t begin, const Same& same) {
    int32_t end = begin + 1;
    const int32_t n = static_cast<int32_t>(order.size());
    while (end < n && same(order[begin], order[end])) ++end;
    return end;
}

// One outer step of the plain scan over positions (i, end): whenever
// `better`(j, i) holds, the entries at i and j change places.
template <class Better>
void ScanStep(std::vector<int32_t>* order, int32_t i, int32_t end, const Better& better) {
    for (int32_t j = i + 1; j < end; ++j)
        if (better((*order)[j], (*order)[i])) std::swap((*order)[i], (*order)[j]);
}

// One outer step of the plain nearest-start scan: ScanStep's exchanges, with
// the distance of the entry at i computed once and again only when another
// entry takes its place.
void NearestScanStep(std::vector<int32_t>* order, int32_t i, int32_t end, const std::vector<PlotSortEntry>& entries,
                     RealPoint pen) {
    float nearest = SheetDistance(entries[(*order)[i]].start, pen.h, pen.v);
    for (int32_t j = i + 1; j < end; ++j) {
        const float distance = SheetDistance(entries[(*order)[j]].start, pen.h, pen.v);
        if (distance < nearest) {
            std::swap((*order)[i], (*order)[j]);
            nearest = distance;
        }
    }
}

// One outer step at position i through the tree: the same exchanges the
// plain scan makes. Every position the scan passes fails against the current
// entry and so against each later one (`accepts` only narrows along the
// chain), hence the next exchange is with the lowest active position the
// test accepts. Entries moved back behind the scan wait until the step ends.
template <int K, class Accepts>
void TreeStep(FirstPositionTree<K>* tree, std::vector<int32_t>* itemAt, int32_t base, int32_t i,
              const Accepts& makeTests) {
    int32_t current = (*itemAt)[i - base];
    tree->SetPosition(current, kInactivePosition);
    std::vector<std::pair<int32_t, int32_t>> waiting;  // (item, position)
    for (;;) {
        const auto tests = makeTests(current);
        const int32_t found = tree->FindFirst(tests.first, tests.second);
        if (found < 0) break;
        const int32_t position = tree->Position(found);
        tree->SetPosition(found, kInactivePosition);
        (*itemAt)[position - base] = current;
        (*itemAt)[i - base] = found;
        waiting.emplace_back(current, position);
        current = found;
    }
    for (const auto& [item, position] : waiting) tree->SetPosition(item, position);
}

// One outer step of the nearest-start scan at position i, over the band's
// positions base .. end - 1. The scan's exchanges run along the strict
// prefix minima of the distances from position i on: the items that no item
// of lower position matches or beats. The tree finds them nearest first and
// the entries along them rotate by one place. Their number grows with the
// band, since each step moves the chain of the last one a place on; when
// the tree would visit more boxes than a quarter of the positions left, the
// plain scan of those positions is cheaper and makes the same exchanges.
bool NearestChainStep(FirstPositionTree<2>* tree, std::vector<int32_t>* itemAt, int32_t base, int32_t end,
                      int32_t i, const std::vector<RealPoint>& starts, RealPoint pen) {
    const int32_t current = (*itemAt)[i - base];
    tree->SetPosition(current, kInactivePosition);
    const float radius = SheetDistance(starts[current], pen.h, pen.v);
    // A box lower bound a little under the exact distance, so that it stays
    // below every rounded distance inside the box.
    const auto nodeKey = [pen](const std::array<float, 2>& lo, const std::array<float, 2>& hi) {
        const double dx = std::max({static_cast<double>(lo[0]) - pen.h, 0.0, static_cast<double>(pen.h) - hi[0]});
        const double dy = std::max({static_cast<double>(lo[1]) - pen.v, 0.0, static_cast<double>(pen.v) - hi[1]});
        return std::sqrt(dx * dx + dy * dy) * (1.0 - 1e-6);
    };
    const auto itemKey = [&starts, pen](int32_t item) {
        return static_cast<double>(SheetDistance(starts[item], pen.h, pen.v));
    };
    thread_local std::vector<int32_t> chain;
    const int64_t budget = std::max<int64_t>(64, (end - i) / 8);
    if (!tree->LowestPositionsByKey(radius, nodeKey, itemKey, budget, &chain)) return false;
    if (chain.empty()) return true;
    // Nearest first is last in position: entry k moves to the place of entry k - 1.
    std::reverse(chain.begin(), chain.end());
    int32_t moving = current;
    for (const int32_t item : chain) {
        const int32_t position = tree->Position(item);
        (*itemAt)[position - base] = moving;
        tree->SetPosition(moving, position);
        moving = item;
    }
    (*itemAt)[i - base] = moving;
    tree->SetPosition(moving, kInactivePosition);
    return true;
}

}  // namespace

// ---- The passes ----------------------------------------------------------------------------


float SheetDistance(const RealPoint& anchor, float x, float y) {
    const double dx = static_cast<double>(anchor.h) - x;
    const double dy = static_cast<double>(anchor.v) - y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void SortByBandKey(const std::vector<PlotSortEntry>& entries, int32_t sortType, std::vector<int32_t>* order) {
    auto byKey = [&](int32_t a, int32_t b) { return entries[a].sortKey < entries[b].sortKey; };
    if (sortType != 1) {
        std::stable_sort(order->begin(), order->end(), byKey);
        return;
    }
    // Paths of different groups never change places, so each run of one
    // group is sorted where it stands.
    const auto sameGroup = [&](int32_t a, int32_t b) { return entries[a].groupIndex == entries[b].groupIndex; };
    for (int32_t begin = 0; begin < static_cast<int32_t>(order->size());) {
        const int32_t end = RunEnd(*order, begin, sameGroup);
        std::stable_sort(order->begin() + begin, order->begin() + end, byKey);
        begin = end;
    }
}

bool SortEnclosedFirst(const std::vector<PlotSortEntry>& entries, int32_t sortType, std::vector<int32_t>* order,
                       const SortStepProc& step) {
    const int32_t n = static_cast<int32_t>(order->size());
    const auto sameRun = [&](int32_t a, int32_t b) {
        return sortType != 1 || entries[a].groupIndex == entries[b].groupIndex;
    };
    const auto inside = [&](int32_t j, int32_t i) { return RectInsideRect(entries[j].bounds, entries[i].bounds); };
    for (int32_t begin = 0; begin < n - 1;) {
        const int32_t end = RunEnd(*order, begin, sameRun);
        const int32_t last = std::min(end, n - 1);  // the outer steps of this run: begin .. last - 1
        if (end - begin <= kLinearBandLimit) {
            for (int32_t i = begin; i < last; ++i) {
                if (!step(i, n - 2)) return false;
                ScanStep(order, i, end, inside);
            }
        } else {
            // Points (left, bottom, right, top) of normalised bounds.
            std::vector<std::array<float, 4>> points;
            std::vector<int32_t> positions, itemAt;
            std::vector<RealRect> boxes;
            for (int32_t p = begin; p < end; ++p) {
                const RealRect r = NormalizedRect(entries[(*order)[p]].bounds);
                boxes.push_back(r);
                points.push_back({r.left, r.bottom, r.right, r.top});
                positions.push_back(p);
                itemAt.push_back(p - begin);
            }
            FirstPositionTree<4> tree(std::move(points), positions);
            for (int32_t i = begin; i < last; ++i) {
                if (!step(i, n - 2)) return false;
                TreeStep(&tree, &itemAt, begin, i, [&](int32_t current) {
                    const RealRect q = boxes[current];
                    auto box = [q](const std::array<float, 4>& lo, const std::array<float, 4>& hi) {
                        return hi[0] >= q.left && hi[1] >= q.bottom && lo[2] <= q.right && lo[3] <= q.top;
                    };
                    auto item = [&boxes, q](int32_t k) {
                        const RealRect& r = boxes[k];
                        return r.left >= q.left && r.right <= q.right && r.bottom >= q.bottom && r.top <= q.top;
                    };
                    return std::make_pair(box, item);
                });
            }
            std::vector<int32_t> runOrder(itemAt.size());
            for (size_t k = 0; k < itemAt.size(); ++k) runOrder[k] = (*order)[begin + itemAt[k]];
            std::copy(runOrder.begin(), runOrder.end(), order->begin() + begin);
        }
        begin = end;
    }
    return true;
}

bool SortNearestStart(const std::vector<PlotSortEntry>& entries, int32_t sortType, RealPoint pen,
                      std::vector<int32_t>* order, const SortStepProc& step) {
    const int32_t n = static_cast<int32_t>(order->size());
    const auto sameBand = [&](int32_t a, int32_t b) {
        return entries[a].sortKey == entries[b].sortKey &&
               (sortType != 1 || entries[a].groupIndex == entries[b].groupIndex);
    };
    for (int32_t begin = 0; begin < n - 1;) {
        const int32_t end = RunEnd(*order, begin, sameBand);
        const int32_t last = std::min(end, n - 1);
        const bool byLength = entries[(*order)[begin]].sortKey == kLengthOrderKey;
        if (byLength || end - begin <= kLinearBandLimit) {
            for (int32_t i = begin; i < last; ++i) {
                if (!step(i, n - 2)) return false;
                if (byLength) {
                    ScanStep(order, i, end, [&](int32_t j, int32_t c) { return entries[c].length > entries[j].length; });
                } else {
                    NearestScanStep(order, i, end, entries, pen);
                }
                pen = entries[(*order)[i]].end;
            }
        } else {
            std::vector<std::array<float, 2>> points;
            std::vector<int32_t> positions, itemAt;
            std::vector<RealPoint> starts;
            for (int32_t p = begin; p < end; ++p) {
                const RealPoint s = entries[(*order)[p]].start;
                starts.push_back(s);
                points.push_back({s.h, s.v});
                positions.push_back(p);
                itemAt.push_back(p - begin);
            }
            FirstPositionTree<2> tree(std::move(points), positions);
            const auto storeRun = [&] {
                std::vector<int32_t> runOrder(itemAt.size());
                for (size_t k = 0; k < itemAt.size(); ++k) runOrder[k] = (*order)[begin + itemAt[k]];
                std::copy(runOrder.begin(), runOrder.end(), order->begin() + begin);
            };
            int32_t i = begin;
            for (; i < last; ++i) {
                if (!step(i, n - 2)) {
                    storeRun();
                    return false;
                }
                if (!NearestChainStep(&tree, &itemAt, begin, end, i, starts, pen)) break;
                pen = entries[(*order)[begin + itemAt[i - begin]]].end;
            }
            storeRun();
            // Long exchange chains: the rest of the band by the plain scan (the
            // step at i has been counted already).
            for (bool counted = true; i < last; ++i, counted = false) {
                if (!counted && !step(i, n - 2)) return false;
                NearestScanStep(order, i, end, entries, pen);
                pen = entries[(*order)[i]].end;
            }
        }
        begin = end;
    }
    return true;
}

}  // namespace plexant
