// The order of the plot path records on the values read once per record:
// the band key pass, then the enclosed-first pass (flatbeds) or the
// nearest-start pass (the other models), each with the plain scan for small
// runs and the position tree for large ones; a large nearest-start band
// places its unique nearest paths from a tree of the paths left.
//
// Divisions: run and step helpers; the passes.
#include "engine/plot_sort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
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

// A lower bound of the distance from pen to any point of the box, a little
// under the exact one, so that it stays below every rounded distance inside.
// A box of one point holds only starts at that point: the bound is then their
// distance itself, so that boxes of coincident starts tie with what they hold.
double BoxDistanceBelow(const std::array<float, 2>& lo, const std::array<float, 2>& hi, RealPoint pen) {
    if (lo[0] == hi[0] && lo[1] == hi[1])
        return static_cast<double>(SheetDistance(RealPoint{lo[0], lo[1]}, pen.h, pen.v));
    const double dx = std::max({static_cast<double>(lo[0]) - pen.h, 0.0, static_cast<double>(pen.h) - hi[0]});
    const double dy = std::max({static_cast<double>(lo[1]) - pen.v, 0.0, static_cast<double>(pen.v) - hi[1]});
    return std::sqrt(dx * dx + dy * dy) * (1.0 - 1e-6);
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
    const auto nodeKey = [pen](const std::array<float, 2>& lo, const std::array<float, 2>& hi) {
        return BoxDistanceBelow(lo, hi, pen);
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

// The exact order of one large nearest-start band, step by step as the plain
// scan makes it: through the chain tree while its chains stay short, then by
// the scan itself over the band's own arrays. Items are the band's entries
// by their place in it when the band begins.
class NearestBandScan {
public:
    NearestBandScan(const std::vector<RealPoint>& starts, int32_t base, int32_t end)
        : starts_(starts), base_(base), end_(end) {
        std::vector<std::array<float, 2>> points;
        std::vector<int32_t> positions;
        for (int32_t item = 0; item < end - base; ++item) {
            points.push_back({starts[item].h, starts[item].v});
            positions.push_back(base + item);
            itemAt_.push_back(item);
        }
        tree_ = std::make_unique<FirstPositionTree<2>>(std::move(points), positions);
    }

    // The step at position i with the pen at `pen`. `least` is the least
    // distance among the entries from i on, or below every distance when not
    // known: once the entry at i has it no later entry is strictly nearer,
    // so the scan ends there.
    void Step(int32_t i, RealPoint pen, float least) {
        if (tree_ != nullptr) {
            if (NearestChainStep(tree_.get(), &itemAt_, base_, end_, i, starts_, pen)) return;
            tree_.reset();
            for (const int32_t item : itemAt_) {
                x_.push_back(starts_[item].h);
                y_.push_back(starts_[item].v);
            }
        }
        // SheetDistance on the squares first: the rounded distance of an
        // entry can only be below the current one's if its square is.
        const int32_t at = i - base_;
        const int32_t count = end_ - base_;
        const auto square = [this, pen](int32_t k) {
            const double dx = x_[k] - pen.h;
            const double dy = y_[k] - pen.v;
            return dx * dx + dy * dy;
        };
        double nearestSquare = square(at);
        float nearest = static_cast<float>(std::sqrt(nearestSquare));
        for (int32_t k = at + 1; k < count && nearest != least; ++k) {
            const double d2 = square(k);
            if (!(d2 < nearestSquare)) continue;
            const float distance = static_cast<float>(std::sqrt(d2));
            if (!(distance < nearest)) continue;
            std::swap(itemAt_[at], itemAt_[k]);
            std::swap(x_[at], x_[k]);
            std::swap(y_[at], y_[k]);
            nearest = distance;
            nearestSquare = d2;
        }
    }

    int32_t ItemAt(int32_t i) const { return itemAt_[i - base_]; }

private:
    const std::vector<RealPoint>& starts_;
    int32_t base_, end_;
    std::vector<int32_t> itemAt_;
    std::unique_ptr<FirstPositionTree<2>> tree_;  // null once its chains grew long
    std::vector<double> x_, y_;                   // start of the entry at each position, after the tree
};

// One large band [begin, end) of the nearest-start pass, its outer steps
// begin .. last - 1, from `pen`; *pen becomes the end of the last path placed.
// Each step places the entry of least distance, of the lowest position among
// equals; where that least is one entry's alone, the order of the others
// does not matter for the step, so a tree of the entries not yet placed finds
// it. Only where another entry has the same distance does the exact scan run,
// brought up to the step from where it stopped. False when cancelled.
bool SortNearestBand(const std::vector<PlotSortEntry>& entries, std::vector<int32_t>* order, int32_t begin,
                     int32_t end, int32_t last, int32_t steps, RealPoint* pen, const SortStepProc& step) {
    const int32_t count = end - begin;
    std::vector<RealPoint> starts, ends;
    const auto finite = [](RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); };
    // A NaN distance never compares, so a path without a finite start or end
    // makes the scan's order depend on positions: the band then takes the scan.
    bool allFinite = finite(*pen);
    std::vector<std::array<float, 2>> points;
    for (int32_t p = begin; p < end; ++p) {
        const PlotSortEntry& e = entries[(*order)[p]];
        starts.push_back(e.start);
        ends.push_back(e.end);
        allFinite = allFinite && finite(e.start) && finite(e.end);
        points.push_back({e.start.h, e.start.v});
    }
    std::vector<int32_t> placed;  // the item placed at each position from begin
    placed.reserve(static_cast<size_t>(count));
    std::vector<char> done(static_cast<size_t>(count), 0);
    const auto storeBand = [&] {
        std::vector<int32_t> band;
        for (const int32_t item : placed) band.push_back((*order)[begin + item]);
        for (int32_t item = 0; item < count; ++item)
            if (done[item] == 0) band.push_back((*order)[begin + item]);
        std::copy(band.begin(), band.end(), order->begin() + begin);
    };
    const RealPoint firstPen = *pen;
    const auto penAt = [&](int32_t i) { return i == begin ? firstPen : ends[placed[i - 1 - begin]]; };

    std::unique_ptr<NearestBandScan> scan;
    int32_t scanNext = begin;  // the scan's next step
    std::unique_ptr<FirstPositionTree<2>> left;  // the items not placed yet, by start
    if (allFinite) left = std::make_unique<FirstPositionTree<2>>(std::move(points), std::vector<int32_t>(count, 0));
    for (int32_t i = begin; i < last; ++i) {
        if (!step(i, steps)) {
            storeBand();
            return false;
        }
        const RealPoint at = *pen;
        float least = -std::numeric_limits<float>::infinity();
        int32_t item = -1;
        if (left != nullptr) {
            const auto nodeKey = [at](const std::array<float, 2>& lo, const std::array<float, 2>& hi) {
                return BoxDistanceBelow(lo, hi, at);
            };
            const auto itemKey = [&starts, at](int32_t k) {
                return static_cast<double>(SheetDistance(starts[k], at.h, at.v));
            };
            double key = 0;
            bool tied = false;
            item = left->LeastKeyActive(nodeKey, itemKey, &key, &tied);
            least = static_cast<float>(key);
            if (tied) item = -1;
        }
        if (item < 0) {
            if (scan == nullptr) scan = std::make_unique<NearestBandScan>(starts, begin, end);
            for (; scanNext < i; ++scanNext) {
                const RealPoint from = penAt(scanNext);
                const int32_t known = placed[scanNext - begin];
                scan->Step(scanNext, from, SheetDistance(starts[known], from.h, from.v));
            }
            scan->Step(i, at, least);
            scanNext = i + 1;
            item = scan->ItemAt(i);
        }
        placed.push_back(item);
        done[item] = 1;
        if (left != nullptr) left->SetPosition(item, kInactivePosition);
        *pen = ends[item];
    }
    storeBand();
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
                    ScanStep(order, i, end,
                             [&](int32_t j, int32_t c) { return entries[c].length > entries[j].length; });
                } else {
                    NearestScanStep(order, i, end, entries, pen);
                }
                pen = entries[(*order)[i]].end;
            }
        } else if (!SortNearestBand(entries, order, begin, end, last, n - 2, &pen, step)) {
            return false;
        }
        begin = end;
    }
    return true;
}

}  // namespace plexant
