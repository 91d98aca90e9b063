// Plot path collection and sort.
//
// Divisions: constants and small host helpers, register-mark tests, the
// order on cached values (band key sort, the k-d tree, the two second
// passes), path values (key, end point, distance, start corner), plot groups
// and copies, records, collection, the sort entry point.
#include "engine/plot_paths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <queue>
#include <utility>

#include "engine/cut_offset.h"
#include "engine/model_capabilities.h"
#include "engine/path_geometry.h"
#include "engine/plot_job_state.h"
#include "engine/plot_model.h"
#include "engine/tool_commands.h"
#include "plotdialog/plot_services.h"
#include "setup/condition_list.h"
#include "shell/art_access.h"
#include "shell/art_sets.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/localize.h"
#include "shell/progress.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_format.h"

namespace plexant {

namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealBezier;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

constexpr int kMillingToolDiameterParam = 9;  // CondParamId of the milling tool diameter, mm
// Bands up to this size are ordered by the plain scan; the tree pays off above it.
constexpr int32_t kLinearBandLimit = 32;

constexpr const char* kSquareMarkLineTag = "OrventoPlexantSquareTomboLinTag";
constexpr const char* kCircleMarkLineTag = "OrventoPlexantCircleTomboLinTag";

RealPoint Transform(const RealMatrix& m, const RealPoint& p) {
    RealPoint out{};
    sAIRealMath->TransformPoint(&m, &p, &out);
    return out;
}

// The curve from anchor a to anchor b.
RealBezier CurveBetween(const PathSegment& a, const PathSegment& b) { return RealBezier{a.p, a.out, b.in, b.p}; }

// The path's length in document points, the closing curve included for a closed path.
double PathLength(ArtHandle path) {
    const std::vector<PathSegment> segments = SegmentsOf(path);
    const size_t n = segments.size();
    if (n < 2) return 0;
    const size_t curves = IsPathClosed(path) ? n : n - 1;
    double length = 0;
    for (size_t i = 0; i < curves; ++i) length += CurveLengthOf(CurveBetween(segments[i], segments[(i + 1) % n]));
    return length;
}

RealRect ArtBounds(ArtHandle art) {
    RealRect bounds{};
    RaiseIfError(sAIArt->GetArtBounds(art, &bounds));
    return bounds;
}

RealRect Normalized(const RealRect& r) {
    return RealRect{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                    std::min(r.top, r.bottom)};
}

ArtHandle NextInTree(ArtHandle root, ArtHandle art) {
    ArtHandle next = nullptr;
    RaiseIfError(NextArtInTree(root, art, &next));
    return next;
}

// The rectangle of the register-mark row being plotted; false when the row
// index names no row.
bool CurrentMarkRow(RealRect* row) {
    const int32_t index = gSettings->markRowIndex;
    if (index < 1 || index > kMarkRowCount) return false;
    *row = gSettings->markRowRects[index - 1];
    return true;
}

bool WithMidMarks() { return FlatbedMarksWithMidMarks() || TarnexMarksWithMidMarks(); }

// ---- Register marks ----------------------------------------------------------------

// The paths the register-mark search walks: the items of every colour entry
// (by colour) or layer entry (by layer); none for tiles.
template <class Visit>
void ForEachMarkCandidate(Visit&& visit) {
    const CollectedArtwork& c = gSettings->collected;
    auto walk = [&](auto* entries, int count) {
        for (int e = 0; e < count; ++e) {
            const auto* items = static_cast<const PlotArtItem*>(entries[e].items);
            for (int32_t k = 0; k < entries[e].itemCount; ++k) visit(items[k].art);
        }
    };
    if (SeparationIsColor() && c.colors != nullptr) walk(static_cast<const ColorEntry*>(c.colors), c.colorCount);
    if (SeparationIsLayer() && c.layers != nullptr) walk(static_cast<const LayerEntry*>(c.layers), c.layerCount);
}

// The four marks carrying `tag`: the rectangle over their points (the centre
// of each mark's bounds for round marks, else the corner anchor of the
// L-shaped mark), the size of the last in whole millimetres.
int32_t ReadTaggedMarks(const char* tag, bool roundMarks, RealRect* rect, int32_t* sizeMm) {
    return CatchErrors([&] {
        int count = 0;
        ForEachMarkCandidate([&](ArtHandle art) {
            if (!ArtHasTagQuietly(art, tag)) return;
            if (count == 4) RaiseIfError(TooManyTombo);
            const RealRect b = ArtBounds(art);
            RealPoint point{};
            if (roundMarks) {
                point = RealPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
            } else {
                if (ArtTypeOf(art) != hostsdk::kPathArt || SegmentCountOf(art) != 3) RaiseIfError(TomboInvalid);
                point = SegmentOf(art, 1).p;
            }
            if (count == 0) {
                *rect = RealRect{point.h, point.v, point.h, point.v};
            } else {
                rect->left = std::min(rect->left, point.h);
                rect->right = std::max(rect->right, point.h);
                rect->bottom = std::min(rect->bottom, point.v);
                rect->top = std::max(rect->top, point.v);
            }
            if (++count == 4)
                *sizeMm = static_cast<int32_t>(
                    static_cast<float>(std::fabs(b.right - b.left) * 0.35277777777777775) + 0.5f);
        });
        if (count < 4) RaiseIfError(TomboNotFound);
    });
}

// The tagged register marks: round (square or circle) marks on the flatbed
// mark-search models when there are any, else the L-shaped marks.
int32_t FindTaggedMarks(RealRect* rect, int32_t* sizeMm) {
    *sizeMm = 0;
    if (UsesFlatbedMarkSearch()) {
        RealRect scratch{};
        int32_t size = 0;
        const int32_t square = ReadTaggedMarks("OrventoPlexantSquareTomboTag", true, &scratch, &size);
        const int32_t circle =
            square == TomboNotFound ? ReadTaggedMarks("OrventoPlexantCircleTomboTag", true, &scratch, &size) : square;
        if (square != TomboNotFound || circle != TomboNotFound) {
            const int32_t code = ReadTaggedMarks("OrventoPlexantSquareTomboTag", true, rect, sizeMm);
            return code != TomboNotFound ? code : ReadTaggedMarks("OrventoPlexantCircleTomboTag", true, rect, sizeMm);
        }
    }
    return ReadTaggedMarks("OrventoPlexantTomboTag", false, rect, sizeMm);
}

// The full register-mark search: the tagged marks. Marks drawn as plain
// corner lines are recognised by the plot dialog's mark search, not here.
int32_t FindRegisterMarkRect(RealRect* rect, int32_t* sizeMm) { return FindTaggedMarks(rect, sizeMm); }

// ---- The order on cached values ----------------------------------------------------------

constexpr int32_t kInactive = std::numeric_limits<int32_t>::max();

// A static k-d tree over the items of one band. Every item has a position
// (its place in the order) or is inactive; a query answers the active item
// of lowest position that a test accepts, visiting only subtrees whose box
// the box test admits and whose lowest position can still improve the answer.
template <int K>
class FirstPositionTree {
public:
    using Point = std::array<float, K>;

    FirstPositionTree(std::vector<Point> points, const std::vector<int32_t>& positions)
        : points_(std::move(points)), position_(positions), leafOf_(points_.size(), -1) {
        items_.resize(points_.size());
        for (size_t i = 0; i < items_.size(); ++i) items_[i] = static_cast<int32_t>(i);
        nodes_.reserve(2 * items_.size() / kLeafSize + 2);
        Build(0, static_cast<int32_t>(items_.size()), -1);
    }

    void SetPosition(int32_t item, int32_t position) {
        position_[item] = position;
        int32_t node = leafOf_[item];
        Node& leaf = nodes_[node];
        int32_t low = kInactive;
        for (int32_t k = leaf.begin; k < leaf.end; ++k) low = std::min(low, position_[items_[k]]);
        leaf.minPosition = low;
        for (node = leaf.parent; node >= 0; node = nodes_[node].parent) {
            Node& n = nodes_[node];
            const int32_t updated = std::min(nodes_[n.left].minPosition, nodes_[n.right].minPosition);
            if (updated == n.minPosition) break;
            n.minPosition = updated;
        }
    }

    int32_t Position(int32_t item) const { return position_[item]; }

    // The active items that come before every other active item of a smaller
    // or equal key: each has a key below `limit` and below the keys of all
    // active items of lower position. Found nearest key first, visiting boxes
    // by NodeKey (a lower bound of the keys inside) and leaving out subtrees
    // whose positions all lie behind an item already found. In key order.
    // False when the search would visit more than `budget` boxes and items.
    template <class NodeKey, class ItemKey>
    bool LowestPositionsByKey(double limit, const NodeKey& nodeKey, const ItemKey& itemKey, int64_t budget,
                              std::vector<int32_t>* front) const {
        front->clear();
        if (nodes_.empty()) return true;
        struct Entry {
            double key;
            int32_t node;  // -1 for an item
            int32_t item;
        };
        const auto later = [](const Entry& a, const Entry& b) { return a.key > b.key; };
        std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
        queue.push(Entry{nodeKey(nodes_[0].lo, nodes_[0].hi), 0, -1});
        int32_t lowest = kInactive;  // lowest position among items of smaller keys
        double groupKey = 0;         // items of one key form a group: only its lowest position may count
        int32_t groupItem = -1;
        int32_t groupPosition = kInactive;
        const auto closeGroup = [&] {
            if (groupItem >= 0 && groupPosition < lowest) front->push_back(groupItem);
            lowest = std::min(lowest, groupPosition);
            groupItem = -1;
            groupPosition = kInactive;
        };
        while (!queue.empty()) {
            const Entry top = queue.top();
            if (!(top.key < limit)) break;
            if (--budget < 0) return false;
            queue.pop();
            if (top.node < 0) {
                if (groupItem < 0 || top.key != groupKey) {
                    closeGroup();
                    groupKey = top.key;
                }
                if (position_[top.item] < groupPosition) {
                    groupPosition = position_[top.item];
                    groupItem = top.item;
                }
                continue;
            }
            const Node& node = nodes_[top.node];
            if (node.minPosition >= lowest) continue;
            if (node.left < 0) {
                for (int32_t k = node.begin; k < node.end; ++k) {
                    const int32_t item = items_[k];
                    if (position_[item] >= lowest) continue;
                    const double key = itemKey(item);
                    if (key < limit) queue.push(Entry{key, -1, item});
                }
                continue;
            }
            for (const int32_t child : {node.left, node.right})
                if (nodes_[child].minPosition < lowest)
                    queue.push(Entry{nodeKey(nodes_[child].lo, nodes_[child].hi), child, -1});
        }
        closeGroup();
        return true;
    }

    // BoxTest(lo, hi): may an item inside the box pass? ItemTest(item): does it?
    template <class BoxTest, class ItemTest>
    int32_t FindFirst(const BoxTest& boxTest, const ItemTest& itemTest) const {
        int32_t best = -1;
        int32_t bestPosition = kInactive;
        if (!nodes_.empty()) Search(0, boxTest, itemTest, &best, &bestPosition);
        return best;
    }

private:
    static constexpr int32_t kLeafSize = 8;

    struct Node {
        Point lo, hi;  // box of the node's items
        int32_t begin, end;
        int32_t left = -1, right = -1, parent;
        int32_t minPosition = kInactive;
    };

    int32_t Build(int32_t begin, int32_t end, int32_t parent) {
        const int32_t index = static_cast<int32_t>(nodes_.size());
        nodes_.push_back(Node{});
        Node node{};
        node.begin = begin;
        node.end = end;
        node.parent = parent;
        node.lo.fill(std::numeric_limits<float>::infinity());
        node.hi.fill(-std::numeric_limits<float>::infinity());
        for (int32_t k = begin; k < end; ++k) {
            const Point& p = points_[items_[k]];
            for (int d = 0; d < K; ++d) {
                // A NaN coordinate widens nothing; such items are never accepted anyway.
                if (p[d] < node.lo[d]) node.lo[d] = p[d];
                if (p[d] > node.hi[d]) node.hi[d] = p[d];
            }
            node.minPosition = std::min(node.minPosition, position_[items_[k]]);
        }
        if (end - begin <= kLeafSize) {
            for (int32_t k = begin; k < end; ++k) leafOf_[items_[k]] = index;
            nodes_[index] = node;
            return index;
        }
        int split = 0;
        float spread = -1;
        for (int d = 0; d < K; ++d)
            if (node.hi[d] - node.lo[d] > spread) spread = node.hi[d] - node.lo[d], split = d;
        const int32_t middle = begin + (end - begin) / 2;
        std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                         [&](int32_t a, int32_t b) { return points_[a][split] < points_[b][split]; });
        nodes_[index] = node;
        const int32_t left = Build(begin, middle, index);
        const int32_t right = Build(middle, end, index);
        nodes_[index].left = left;
        nodes_[index].right = right;
        return index;
    }

    template <class BoxTest, class ItemTest>
    void Search(int32_t index, const BoxTest& boxTest, const ItemTest& itemTest, int32_t* best,
                int32_t* bestPosition) const {
        const Node& node = nodes_[index];
        if (node.minPosition >= *bestPosition || !boxTest(node.lo, node.hi)) return;
        if (node.left < 0) {
            for (int32_t k = node.begin; k < node.end; ++k) {
                const int32_t item = items_[k];
                if (position_[item] < *bestPosition && itemTest(item)) {
                    *best = item;
                    *bestPosition = position_[item];
                }
            }
            return;
        }
        int32_t first = node.left, second = node.right;
        if (nodes_[second].minPosition < nodes_[first].minPosition) std::swap(first, second);
        Search(first, boxTest, itemTest, best, bestPosition);
        Search(second, boxTest, itemTest, best, bestPosition);
    }

    std::vector<Point> points_;
    std::vector<int32_t> position_;
    std::vector<int32_t> leafOf_;
    std::vector<int32_t> items_;
    std::vector<Node> nodes_;
};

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

// One outer step at position i through the tree: the same exchanges the
// plain scan makes. Every position the scan passes fails against the current
// entry and so against each later one (`accepts` only narrows along the
// chain), hence the next exchange is with the lowest active position the
// test accepts. Entries moved back behind the scan wait until the step ends.
template <int K, class Accepts>
void TreeStep(FirstPositionTree<K>* tree, std::vector<int32_t>* itemAt, int32_t base, int32_t i,
              const Accepts& makeTests) {
    int32_t current = (*itemAt)[i - base];
    tree->SetPosition(current, kInactive);
    std::vector<std::pair<int32_t, int32_t>> waiting;  // (item, position)
    for (;;) {
        const auto tests = makeTests(current);
        const int32_t found = tree->FindFirst(tests.first, tests.second);
        if (found < 0) break;
        const int32_t position = tree->Position(found);
        tree->SetPosition(found, kInactive);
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
    tree->SetPosition(current, kInactive);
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
    tree->SetPosition(moving, kInactive);
    return true;
}

}  // namespace

float SheetDistance(const RealPoint& anchor, float x, float y) {
    const double dx = static_cast<double>(anchor.h) - x;
    const double dy = static_cast<double>(anchor.v) - y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

bool RectInsideRect(const RealRect& inner, const RealRect& outer) {
    const RealRect a = Normalized(inner);
    const RealRect b = Normalized(outer);
    return a.left >= b.left && a.right <= b.right && a.bottom >= b.bottom && a.top <= b.top;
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
                const RealRect r = Normalized(entries[(*order)[p]].bounds);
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
                    ScanStep(order, i, end, [&](int32_t j, int32_t c) {
                        return SheetDistance(entries[j].start, pen.h, pen.v) <
                               SheetDistance(entries[c].start, pen.h, pen.v);
                    });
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
                ScanStep(order, i, end, [&](int32_t j, int32_t c) {
                    return SheetDistance(entries[j].start, pen.h, pen.v) < SheetDistance(entries[c].start, pen.h, pen.v);
                });
                pen = entries[(*order)[i]].end;
            }
        }
        begin = end;
    }
    return true;
}

// ---- Path values -------------------------------------------------------------------------

namespace {

// Truncation toward zero, saturated at the int32 range; NaN gives 0.
int32_t TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t ClampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The record's values the sort reads, from the host once.
PlotSortEntry SortEntryOf(const RealMatrix& m, const PlotPathRecord& record, bool withBounds) {
    PlotSortEntry entry{};
    entry.sortKey = record.sortKey;
    entry.groupIndex = record.groupIndex;
    entry.length = record.length;
    if (withBounds) {
        entry.bounds = ArtBounds(record.art);
    } else {
        entry.start = Transform(m, SegmentOf(record.art, 0).p);
        PathEndPoint(&entry.end, m, record);
    }
    return entry;
}

}  // namespace

int32_t PathSortKey(const RealMatrix& m, ArtHandle path) {
    const RealPoint p = Transform(m, SegmentOf(path, 0).p);
    const bool left = OriginIsLeft() != 0;
    const float ox = PlotOriginX();
    const float oy = PlotOriginY();
    const float px = p.h - (left ? ox : oy);
    float py = p.v - (left ? oy : ox);
    if (py < 0) py = 0;
    const float sheet = left ? gSettings->sheetHeight : gSettings->sheetWidth;
    if (py > sheet) py = sheet - 1.0f;
    const float band = IsFlatbedModel() ? kFlatbedBandWidth : kRollBandWidth;
    const int64_t perRow = static_cast<int64_t>(TruncToInt(sheet / band)) + 1;
    const int64_t row = TruncToInt(px / band);
    const int64_t base = row * perRow;
    const int64_t cell = TruncToInt(py / band);
    return ClampToInt(row % 2 == 0 ? base + cell : base + perRow - cell);
}

RealPoint PathEndPoint(RealPoint* out, const RealMatrix& m, const PlotPathRecord& record) {
    const int16_t count = SegmentCountOf(record.art);
    int16_t index = static_cast<int16_t>(count - 1);
    if (IsPathClosed(record.art)) index = record.startSegment;
    if (index < 0 || index >= count) index = 0;
    *out = Transform(m, SegmentOf(record.art, index).p);
    return *out;
}

float DistanceToPathStart(const RealMatrix& m, const PlotPathRecord& record, float x, float y) {
    return SheetDistance(Transform(m, SegmentOf(record.art, 0).p), x, y);
}

int32_t FindStartCorner(ArtHandle path, const RealMatrix& m, int16_t* index) {
    if (index == nullptr) return hostsdk::kBadParameterError;
    *index = 0;
    int16_t chosen = 0;
    const int32_t code = CatchErrors([&] {
        if (!IsPathClosed(path)) return;
        const std::vector<PathSegment> segments = SegmentsOf(path);
        const auto count = static_cast<int16_t>(segments.size());
        const bool milling = IsMillingModel() != 0;
        bool seenStraight = false;
        float best = 0;
        for (int16_t i = 0; i < count; ++i) {
            const int16_t prev = PrevIndex(i, count);
            RealBezier curve = CurveBetween(segments[i], segments[NextIndex(i, count)]);
            RealBezier before = CurveBetween(segments[prev], segments[i]);
            sAIRealBezier->TransformBezier(&curve, &m);
            sAIRealBezier->TransformBezier(&before, &m);
            if (std::fabs(TurnAngleAtAnchor(before, curve) - std::numbers::pi) < kStartCornerAngle) continue;
            const bool straight = IsBezierStraight(curve);
            const float length = CurveLengthOf(curve);
            const bool take = straight ? (!seenStraight || length > best) : (!seenStraight && length > best);
            if (!take) continue;
            best = length;
            seenStraight = seenStraight || straight;
            chosen = milling ? NextIndex(i, count) : i;
        }
    });
    if (code == 0) *index = chosen;
    return code;
}

// ---- Plot groups and copies --------------------------------------------------------------

namespace {

ArtHandle PlotLayerGroup() {
    if (gPlotJob.plotLayer == nullptr) RaiseIfError(hostsdk::kBadParameterError);
    return LayerGroupOf(gPlotJob.plotLayer);
}

ArtHandle NewPlotArt(int16_t type) {
    ArtHandle art = nullptr;
    RaiseIfError(sAIArt->NewArt(type, hostsdk::kPlaceInsideOnTop, PlotLayerGroup(), &art));
    return art;
}

}  // namespace

int32_t NewPlotGroup(ArtHandle* group) {
    if (group == nullptr) return hostsdk::kBadParameterError;
    *group = nullptr;
    ArtHandle made = nullptr;
    const int32_t code = CatchErrors([&] { made = NewPlotArt(hostsdk::kGroupArt); });
    if (code == 0) *group = made;
    return code;
}

int32_t NewPlotPath(ArtHandle* path) {
    if (path == nullptr) return hostsdk::kBadParameterError;
    *path = nullptr;
    ArtHandle made = nullptr;
    const int32_t code = CatchErrors([&] { made = NewPlotArt(hostsdk::kPathArt); });
    if (code == 0) *path = made;
    return code;
}

int32_t DuplicateIntoGroup(ArtHandle group, ArtHandle art) {
    return CatchErrors([&] {
        ArtHandle copy = nullptr;
        RaiseIfError(sAIArt->DuplicateArt(art, hostsdk::kPlaceInsideOnBottom, group, &copy));
        if (!IsMillingModel() || ArtTypeOf(copy) != hostsdk::kPathArt || !IsPathClosed(copy)) return;
        hostsdk::PathStyle style{};
        RaiseIfError(sAIPathStyle->GetPathStyle(copy, &style));
        style.clip = false;
        RaiseIfError(sAIPathStyle->SetPathStyle(copy, &style));
        ArtHandle compound = FirstChildOf(group);
        if (compound == nullptr || ArtTypeOf(compound) != hostsdk::kCompoundPathArt)
            RaiseIfError(sAIArt->NewArt(hostsdk::kCompoundPathArt, hostsdk::kPlaceInsideOnTop, group, &compound));
        RaiseIfError(sAIArt->ReorderArt(copy, hostsdk::kPlaceInsideOnBottom, compound));
    });
}

int32_t MakeCrossLines(ArtHandle* line1, ArtHandle* line2, const RealPoint& centre) {
    if (line1 == nullptr || line2 == nullptr) return hostsdk::kBadParameterError;
    *line1 = *line2 = nullptr;
    ArtHandle made[2] = {nullptr, nullptr};
    const int32_t code = CatchErrors([&] {
        const float d = kCrossHalfSize;
        const RealPoint ends[2][2] = {{{centre.h - d, centre.v + d}, {centre.h + d, centre.v - d}},
                                      {{centre.h - d, centre.v - d}, {centre.h + d, centre.v + d}}};
        for (int k = 0; k < 2; ++k) {
            made[k] = NewPlotArt(hostsdk::kPathArt);
            const PathSegment segments[2] = {{ends[k][0], ends[k][0], ends[k][0], 1},
                                             {ends[k][1], ends[k][1], ends[k][1], 1}};
            RaiseIfError(sAIPath->SetPathSegmentCount(made[k], 2));
            RaiseIfError(sAIPath->SetPathSegments(made[k], 0, 2, segments));
            RaiseIfError(sAIPath->SetPathClosed(made[k], false));
        }
    });
    if (code == 0) {
        *line1 = made[0];
        *line2 = made[1];
    }
    return code;
}

// ---- Filters --------------------------------------------------------------------------------

bool IsAtMarkPosition(ArtHandle art, const RealMatrix& m) {
    RealRect rect = gSettings->markRect;
    if (WithMidMarks() && !CurrentMarkRow(&rect)) return false;
    const RealPoint a = Transform(m, RealPoint{rect.left, rect.top});
    const RealPoint b = Transform(m, RealPoint{rect.right, rect.bottom});
    const float x1 = std::min(a.h, b.h), x2 = std::max(a.h, b.h);
    const float y1 = std::min(a.v, b.v), y2 = std::max(a.v, b.v);
    const RealRect bounds = ArtBounds(art);
    const RealPoint centre =
        Transform(m, RealPoint{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
    RealPoint corners[4];
    int count = 0;
    switch (gSettings->tomboTarnSearchType) {
        case 1: corners[count++] = {x1, y1}; break;
        case 2: corners[count++] = {x1, y1}; corners[count++] = {x1, y2}; break;
        case 5:
            corners[count++] = {x1, y1};
            corners[count++] = {x1, y2};
            corners[count++] = {x2, y1};
            corners[count++] = {x2, y2};
            break;
        default: return false;
    }
    for (int k = 0; k < count; ++k)
        if (std::fabs(corners[k].h - centre.h) < kMarkPositionTolerance &&
            std::fabs(corners[k].v - centre.v) < kMarkPositionTolerance)
            return true;
    return false;
}

bool ShouldPlotArt(ArtHandle art, const RealMatrix& m, int32_t markMode) {
    if (IsFlatbedFrameCutPass())
        return (ArtHasTagQuietly(art, kSquareMarkLineTag) || ArtHasTagQuietly(art, kCircleMarkLineTag)) &&
               IsAtMarkPosition(art, m);
    if (IsRegisterMarkMode() && IsRegisterMarkArt(art, markMode)) return false;
    if (WithMidMarks()) {
        RealRect row{};
        if (!CurrentMarkRow(&row)) return false;
        const RealRect r = Normalized(row);
        const RealRect b = Normalized(ArtBounds(art));
        if (b.right < r.left || b.left > r.right || b.top < r.bottom || b.bottom > r.top) return false;
    }
    return true;
}

// ---- Records -----------------------------------------------------------------------------------

int32_t AddPlotPathRecords(ArtHandle group, const char* name, const RealMatrix& m, int32_t groupIndex) {
    return CatchErrors([&] {
        if ((name != nullptr && !IsAssignedConditionAvailable(name)) || (name == nullptr && IsMillingModel()))
            RaiseIfError(CutConditionNameNotFound);
        if (IsMillingModel() && gSettings->previewPass == 0) {
            float diameter = 0;
            if (name != nullptr) {
                const int list = CurrentConditionListIndex();
                RaiseIfError(ReadConditionParamFloat(list, FindCondition(list, name), 0, kMillingToolDiameterParam,
                                                     &diameter));
            }
            RaiseIfError(OffsetCutPaths(group, m, diameter / 2, gSettings->reverseOffset,
                                        diameter == kMillingUnset ? 1 : 0));
        }
        const bool orientPaths = IsFlatbedModel() && !IsMillingModel() && OptimizeCutDirectOn();
        for (ArtHandle art = NextInTree(group, group); art != nullptr; art = NextInTree(group, art)) {
            if (ArtTypeOf(art) != hostsdk::kPathArt) continue;
            if (orientPaths && IsClockwiseOnPlotter(art)) RaiseIfError(ReversePath(art));
            PlotPathRecord record{};
            record.art = art;
            record.groupIndex = groupIndex;
            if (OptimizeStartOn()) RaiseIfError(FindStartCorner(art, m, &record.startSegment));
            record.sortKey = PathSortKey(m, art);
            record.length = PathLength(art);
            record.conditionName = name;
            RaiseIfError(AppendToBlockArray(&record, &gPlotJob.pathRecords, sizeof record, gPlotJob.pathCount));
            ++gPlotJob.pathCount;
        }
    });
}

void FreePlotPaths() {
    FreeBlock(gPlotJob.pathRecords);
    gPlotJob.pathRecords = nullptr;
    gPlotJob.pathCount = 0;
}

// ---- Collection ------------------------------------------------------------------------------

namespace {

const char* SettingConditionName() {
    return gSettings->cutConditionType == 1 ? gSettings->cutConditionName : nullptr;
}

// The layer or colour entries, from the last to the first.
template <class Entry>
void CollectEntries(Entry* entries, int count, const RealMatrix& m) {
    const bool oneGroup = IsMillingModel() && !AssignsMediaPerEntry();
    ArtHandle group = nullptr;
    if (oneGroup) RaiseIfError(NewPlotGroup(&group));
    for (int e = count - 1; e >= 0; --e) {
        Entry& entry = entries[e];
        if (!IsFlatbedFrameCutPass() && entry.included == 0) continue;
        if (!oneGroup) RaiseIfError(NewPlotGroup(&group));
        const auto* items = static_cast<const PlotArtItem*>(entry.items);
        for (int32_t k = entry.itemCount - 1; k >= 0; --k)
            if (ShouldPlotArt(items[k].art, m, 1)) RaiseIfError(DuplicateIntoGroup(group, items[k].art));
        if (!oneGroup)
            RaiseIfError(AddPlotPathRecords(group, HasEntryAssignment() ? entry.assignedName : SettingConditionName(),
                                            m, e));
    }
    if (oneGroup) RaiseIfError(AddPlotPathRecords(group, SettingConditionName(), m, kMillingGroupIndex));
}

void CollectTile(const RealMatrix& m) {
    const CollectedArtwork& c = gSettings->collected;
    ArtHandle group = nullptr;
    RaiseIfError(NewPlotGroup(&group));
    if (c.tiles != nullptr && c.currentTile >= 0 && c.currentTile < c.tileCount) {
        const TileEntry& tile = static_cast<const TileEntry*>(c.tiles)[c.currentTile];
        const auto* items = static_cast<const PlotArtItem*>(tile.items);
        for (int32_t k = tile.itemCount - 1; k >= 0; --k) RaiseIfError(DuplicateIntoGroup(group, items[k].art));
    }
    RaiseIfError(AddPlotPathRecords(group, SettingConditionName(), m, kTileGroupIndex));
}

}  // namespace

int32_t CollectPlotPaths(const RealMatrix& m) {
    return CatchErrors([&] {
        gPlotJob.pathCount = 0;
        CollectedArtwork& c = gSettings->collected;
        if (SeparationIsLayer()) {
            CollectEntries(static_cast<LayerEntry*>(c.layers), c.layers != nullptr ? c.layerCount : 0, m);
        } else if (SeparationIsColor()) {
            CollectEntries(static_cast<ColorEntry*>(c.colors), c.colors != nullptr ? c.colorCount : 0, m);
        } else {
            CollectTile(m);
        }
        if (IsFlatbedFrameCutPass()) {
            RealRect rect{};
            int32_t size = 0;
            if (FindTaggedMarks(&rect, &size) != 0) {
                RaiseIfError(FindRegisterMarkRect(&rect, &size));
                ArtHandle group = nullptr;
                RaiseIfError(NewPlotGroup(&group));
                const RealPoint corners[4] = {{rect.left, rect.bottom},
                                              {rect.left, rect.top},
                                              {rect.right, rect.top},
                                              {rect.right, rect.bottom}};
                for (const RealPoint& corner : corners) {
                    ArtHandle a = nullptr, b = nullptr;
                    RaiseIfError(MakeCrossLines(&a, &b, corner));
                    RaiseIfError(DuplicateIntoGroup(group, a));
                    RaiseIfError(DuplicateIntoGroup(group, b));
                }
                RaiseIfError(AddPlotPathRecords(group, nullptr, m, kCrossGroupIndex));
            }
        }
        if (gPlotJob.pathCount == 0 && (!IsTarnexFrameCutPass() || gSettings->previewOutput != 0))
            RaiseIfError(NoDataError);
    });
}

// ---- The sort ------------------------------------------------------------------------------------

int32_t CollectAndSortPlotPaths(const RealMatrix& m, int32_t* cancelled) {
    if (cancelled == nullptr) return hostsdk::kBadParameterError;
    *cancelled = 0;
    bool progressShown = false;
    const int32_t code = CatchErrors([&] {
        RealPoint pen{PlotOriginX(), PlotOriginY()};
        RaiseIfError(CollectPlotPaths(m));
        if (OriginIsRight()) std::swap(pen.h, pen.v);
        if (gSettings->sortFlg == 0) return;

        const int32_t n = gPlotJob.pathCount;
        auto* records = static_cast<PlotPathRecord*>(gPlotJob.pathRecords);
        const bool flatbed = IsFlatbedModel() != 0;
        std::vector<PlotSortEntry> entries;
        entries.reserve(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) entries.push_back(SortEntryOf(m, records[k], flatbed));
        std::vector<int32_t> order(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) order[k] = k;

        const int32_t sortType = gSettings->sortType;
        SortByBandKey(entries, sortType, &order);

        BeginProgress();
        progressShown = true;
        const char* format = Localize("<kSortMsg>");
        // With one or two paths the step count is 0: the bar then counts to 1.
        const SortStepProc step = [format](int32_t i, int32_t steps) {
            if (IsProgressCancelled()) return false;
            const int32_t total = std::max<int32_t>(1, steps);
            char text[512];
            FormatWithInt(text, sizeof text, format,
                          static_cast<int16_t>(static_cast<double>(i) / total * 100.0));
            SetProgressText(text);
            UpdateProgress(i, total);
            return true;
        };
        const bool done = flatbed ? SortEnclosedFirst(entries, sortType, &order, step)
                                  : SortNearestStart(entries, sortType, pen, &order, step);
        std::vector<PlotPathRecord> sorted(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) sorted[k] = records[order[k]];
        std::copy(sorted.begin(), sorted.end(), records);
        progressShown = false;
        EndProgress();
        if (!done) *cancelled = 1;
    });
    if (progressShown) EndProgress();
    return code;
}

}  // namespace plexant
