// FirstPositionTree: a static k-d tree over K-dimensional points in which
// every item has a position (its place in an order) or is inactive, and a
// query answers the active item of lowest position that a test accepts, or
// the active item of least key. The plot sort uses it inside one band to find
// the exchanges a plain scan over the band would make, and the nearest path
// not placed yet.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace plexant {

constexpr int32_t kInactivePosition = std::numeric_limits<int32_t>::max();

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
        int32_t low = kInactivePosition;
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
        int32_t lowest = kInactivePosition;  // lowest position among items of smaller keys
        double groupKey = 0;         // items of one key form a group: only its lowest position may count
        int32_t groupItem = -1;
        int32_t groupPosition = kInactivePosition;
        const auto closeGroup = [&] {
            if (groupItem >= 0 && groupPosition < lowest) front->push_back(groupItem);
            lowest = std::min(lowest, groupPosition);
            groupItem = -1;
            groupPosition = kInactivePosition;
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

    // The active item of least key, or -1 when none is active; *tied tells
    // whether another active item has that key too. NodeKey(lo, hi) is a
    // lower bound of the keys inside a box; boxes whose bound lies above the
    // least key found are left out, and boxes at it once a tie is known (they
    // may hold a tie, but cannot hold a smaller key).
    template <class NodeKey, class ItemKey>
    int32_t LeastKeyActive(const NodeKey& nodeKey, const ItemKey& itemKey, double* key, bool* tied) const {
        LeastKeySearch search{-1, std::numeric_limits<double>::infinity(), false};
        if (!nodes_.empty() && nodes_[0].minPosition != kInactivePosition)
            LeastKey(0, nodeKey(nodes_[0].lo, nodes_[0].hi), nodeKey, itemKey, &search);
        *key = search.key;
        *tied = search.tied;
        return search.item;
    }

    // BoxTest(lo, hi): may an item inside the box pass? ItemTest(item): does it?
    template <class BoxTest, class ItemTest>
    int32_t FindFirst(const BoxTest& boxTest, const ItemTest& itemTest) const {
        int32_t best = -1;
        int32_t bestPosition = kInactivePosition;
        if (!nodes_.empty()) Search(0, boxTest, itemTest, &best, &bestPosition);
        return best;
    }

private:
    static constexpr int32_t kLeafSize = 8;

    struct Node {
        Point lo, hi;  // box of the node's items
        int32_t begin, end;
        int32_t left = -1, right = -1, parent;
        int32_t minPosition = kInactivePosition;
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

    struct LeastKeySearch {
        int32_t item;
        double key;
        bool tied;
    };

    // The subtree at index, whose box has the bound `bound`: its active
    // items of key at most the least found so far, nearer child first.
    template <class NodeKey, class ItemKey>
    void LeastKey(int32_t index, double bound, const NodeKey& nodeKey, const ItemKey& itemKey,
                  LeastKeySearch* search) const {
        if (bound > search->key || (bound == search->key && search->tied)) return;
        const Node& node = nodes_[index];
        if (node.left < 0) {
            for (int32_t k = node.begin; k < node.end; ++k) {
                const int32_t item = items_[k];
                if (position_[item] == kInactivePosition) continue;
                const double key = itemKey(item);
                if (key < search->key || search->item < 0) {
                    *search = LeastKeySearch{item, key, false};
                } else if (key == search->key) {
                    search->tied = true;
                }
            }
            return;
        }
        int32_t first = node.left, second = node.right;
        double firstBound = nodes_[first].minPosition != kInactivePosition
                                ? nodeKey(nodes_[first].lo, nodes_[first].hi)
                                : std::numeric_limits<double>::infinity();
        double secondBound = nodes_[second].minPosition != kInactivePosition
                                 ? nodeKey(nodes_[second].lo, nodes_[second].hi)
                                 : std::numeric_limits<double>::infinity();
        if (secondBound < firstBound) std::swap(first, second), std::swap(firstBound, secondBound);
        if (nodes_[first].minPosition != kInactivePosition) LeastKey(first, firstBound, nodeKey, itemKey, search);
        if (nodes_[second].minPosition != kInactivePosition) LeastKey(second, secondBound, nodeKey, itemKey, search);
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

}  // namespace plexant
