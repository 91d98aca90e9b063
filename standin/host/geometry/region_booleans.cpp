// The Boolean operations between regions: the rings in groups of overlapping
// boxes, each group done on its own (the groups on worker threads), and a
// large group united in columns whose pieces are joined again along the cuts.
//
// Divisions: groups; the columns' sizes and rings cut between lines; unions by
// columns; rings that meet themselves; the operations.
#include "region_parts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>

#include "parallel.h"

namespace standin::geometry {

// ---- Groups ------------------------------------------------------------------------------

// The box grown by `by` grid units on every side.
Box Grown(Box box, ClipperLib::cInt by) {
    if (box.Empty()) return box;
    box.left -= by;
    box.top -= by;
    box.right += by;
    box.bottom += by;
    return box;
}

size_t PointsOf(const Rings& rings) {
    size_t points = 0;
    for (const Ring& ring : rings) points += ring.size();
    return points;
}

size_t PointsOf(const Group& group) { return PointsOf(group.a) + PointsOf(group.b); }

std::vector<Group> SeparateGroups(const Rings& a, const Rings& b, ClipperLib::cInt margin) {
    const size_t n = a.size() + b.size();
    const auto ring = [&](size_t i) -> const Ring& { return i < a.size() ? a[i] : b[i - a.size()]; };
    std::vector<Box> boxes(n);
    for (size_t i = 0; i < n; ++i) {
        boxes[i].Add(ring(i));
        boxes[i] = Grown(boxes[i], margin);
    }
    // Union-find over the overlapping boxes, each set named by its first ring.
    std::vector<size_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    BoxIndex index(boxes);
    // Long rings share many cells: each ring met is taken once for the ring
    // it is met from, and joined when it is in another set.
    std::vector<size_t> metFrom(n, n);
    for (size_t i = 0; i < n; ++i) {
        index.VisitNear(boxes[i], [&](size_t k) {
            if (metFrom[k] == i) return;
            metFrom[k] = i;
            if (!Overlap(boxes[i], boxes[k])) return;
            const size_t x = root(i), y = root(k);
            if (x != y) parent[std::max(x, y)] = std::min(x, y);
        });
        index.Insert(i);
    }
    std::vector<Group> groups;
    std::vector<size_t> groupOf(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (boxes[i].Empty()) continue;
        const size_t r = root(i);
        if (r == i) {
            groupOf[i] = groups.size();
            groups.emplace_back();
        }
        Group& g = groups[groupOf[r]];
        (i < a.size() ? g.a : g.b).push_back(ring(i));
    }
    return groups;
}

// The rings of every slot, in slot order.
Rings Joined(std::vector<Rings>&& slots) {
    size_t total = 0;
    for (const Rings& slot : slots) total += slot.size();
    Rings out;
    out.reserve(total);
    for (Rings& slot : slots)
        out.insert(out.end(), std::make_move_iterator(slot.begin()), std::make_move_iterator(slot.end()));
    return out;
}

// ---- The columns' sizes; rings cut between lines -------------------------------------------

namespace {

// More points than this in one group are united in columns of about
// kPointsPerColumn points each.
constexpr size_t kMostPointsInOneSweep = 20000;

constexpr size_t kPointsPerColumn = 8000;

constexpr size_t kMostColumns = 64;

// Where the edge a-b crosses the line at `at` across the axis (x when
// vertical, else y), rounded the same way whichever way the edge runs.
ClipperLib::IntPoint CrossingAt(ClipperLib::IntPoint a, ClipperLib::IntPoint b, ClipperLib::cInt at, bool vertical) {
    const auto along = [&](const ClipperLib::IntPoint& q) { return vertical ? q.X : q.Y; };
    const auto across = [&](const ClipperLib::IntPoint& q) { return vertical ? q.Y : q.X; };
    if (along(b) < along(a) || (along(b) == along(a) && across(b) < across(a))) std::swap(a, b);
    const double t = static_cast<double>(at - along(a)) / static_cast<double>(along(b) - along(a));
    const ClipperLib::cInt other = across(a) + std::llround(t * static_cast<double>(across(b) - across(a)));
    return vertical ? ClipperLib::IntPoint(at, other) : ClipperLib::IntPoint(other, at);
}

}  // namespace

// The ring between the lines low and high across one axis: each edge that
// crosses a line is split there and every point clamped between them. A run
// of points along one line is kept as its two ends.
Ring CutBetween(const Ring& ring, ClipperLib::cInt low, ClipperLib::cInt high, bool vertical) {
    Ring out;
    out.reserve(ring.size());
    const auto coordinate = [&](ClipperLib::IntPoint& q) -> ClipperLib::cInt& { return vertical ? q.X : q.Y; };
    const auto put = [&](ClipperLib::IntPoint q) {
        coordinate(q) = std::clamp(coordinate(q), low, high);
        const size_t n = out.size();
        if (n > 0 && out[n - 1] == q) return;
        const ClipperLib::cInt c = coordinate(q);
        if (n >= 2 && (c == low || c == high) && coordinate(out[n - 1]) == c && coordinate(out[n - 2]) == c) {
            out[n - 1] = q;
            return;
        }
        out.push_back(q);
    };
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        ClipperLib::IntPoint a = ring[i], b = ring[(i + 1) % n];
        put(a);
        const ClipperLib::cInt ca = coordinate(a), cb = coordinate(b);
        const ClipperLib::cInt first = ca < cb ? low : high, second = ca < cb ? high : low;
        for (const ClipperLib::cInt line : {first, second}) {
            if ((ca < line && cb > line) || (ca > line && cb < line)) put(CrossingAt(a, b, line, vertical));
        }
    }
    while (out.size() > 1 && out.back() == out.front()) out.pop_back();
    return out;
}

// ---- Unions by columns -------------------------------------------------------------------

namespace {

// Orders points by x, then y.
bool PointBefore(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q) {
    return p.X < q.X || (p.X == q.X && p.Y < q.Y);
}

// Removes each point on one of the vertical lines x = cuts[i] that splits an
// edge crossing it (its neighbours on either side and the point within a
// grid unit and a half of the line between them): the edge as it was. The
// points of `corners` (sorted by PointBefore), which were there before the
// cut, stay.
void RemoveCutPoints(const std::vector<ClipperLib::cInt>& cuts, const std::vector<ClipperLib::IntPoint>& corners,
                     Ring* ring) {
    const size_t n = ring->size();
    if (n < 4) return;
    Ring kept;
    kept.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const ClipperLib::IntPoint& q = (*ring)[i];
        if (std::binary_search(cuts.begin(), cuts.end(), q.X) &&
            !std::binary_search(corners.begin(), corners.end(), q, PointBefore)) {
            const ClipperLib::IntPoint& p = kept.empty() ? (*ring)[n - 1] : kept.back();
            const ClipperLib::IntPoint& r = (*ring)[(i + 1) % n];
            if ((p.X < q.X && r.X > q.X) || (p.X > q.X && r.X < q.X)) {
                const Vec pr = ToVec(r) - ToVec(p);
                if (std::fabs(Cross(pr, ToVec(q) - ToVec(p))) <= 1.5 * Length(pr)) continue;
            }
        }
        kept.push_back(q);
    }
    if (kept.size() >= 3) *ring = std::move(kept);
}

// The rings of column unions that reach a cut (the vertical lines x =
// cuts[i]), joined into the rings of the columns' union. Every boundary
// runs with its region on its left, so along a cut the region left of the
// line runs up and the region right of it down; where both meet, the line
// lies inside the union and both runs drop out. What is left of the
// boundaries closes into rings, each edge followed by the one after it in
// its column's ring where that one stays, else by an edge that starts where
// it ends (of several, the one that turns most to the left). False, with
// `out` untouched, when the boundaries do not close so.
bool JoinAtCuts(const std::vector<ClipperLib::cInt>& cuts, const Rings& rings, Rings* out) {
    constexpr size_t kNone = static_cast<size_t>(-1);
    struct Edge {
        ClipperLib::IntPoint from, to;
        size_t after = kNone;  // the next edge of the same column ring, when it stays
    };
    struct Run {
        ClipperLib::cInt low, high;
        int sign;  // +1 running up, -1 down
    };
    std::vector<Edge> edges;
    std::vector<std::vector<Run>> along(cuts.size());
    for (const Ring& ring : rings) {
        const size_t n = ring.size(), start = edges.size();
        size_t last = kNone;  // the edge kept for the previous point, if any
        for (size_t i = 0; i < n; ++i) {
            const ClipperLib::IntPoint& a = ring[i];
            const ClipperLib::IntPoint& b = ring[(i + 1) % n];
            if (a == b) continue;
            if (a.X == b.X) {
                const auto cut = std::lower_bound(cuts.begin(), cuts.end(), a.X);
                if (cut != cuts.end() && *cut == a.X) {
                    along[cut - cuts.begin()].push_back(Run{std::min(a.Y, b.Y), std::max(a.Y, b.Y),
                                                            b.Y > a.Y ? 1 : -1});
                    last = kNone;
                    continue;
                }
            }
            if (last != kNone) edges[last].after = edges.size();
            last = edges.size();
            edges.push_back(Edge{a, b});
        }
        // The ring's last edge goes on to its first where neither was dropped.
        const bool firstKept = start < edges.size() && edges[start].from == ring[0];
        if (last != kNone && firstKept && last != start) edges[last].after = start;
    }
    // Along each cut, what runs up and down is added up between the ends of runs.
    for (size_t k = 0; k < cuts.size(); ++k) {
        const std::vector<Run>& runs = along[k];
        if (runs.empty()) continue;
        std::vector<ClipperLib::cInt> ys;
        for (const Run& r : runs) {
            ys.push_back(r.low);
            ys.push_back(r.high);
        }
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        const auto at = [&](ClipperLib::cInt y) { return std::lower_bound(ys.begin(), ys.end(), y) - ys.begin(); };
        std::vector<int> change(ys.size(), 0);
        for (const Run& r : runs) {
            change[at(r.low)] += r.sign;
            change[at(r.high)] -= r.sign;
        }
        int level = 0;
        for (size_t i = 0; i + 1 < ys.size(); ++i) {
            level += change[i];
            if (level == 0) continue;
            if (level != 1 && level != -1) return false;
            const ClipperLib::IntPoint low(cuts[k], ys[i]), high(cuts[k], ys[i + 1]);
            edges.push_back(level > 0 ? Edge{low, high} : Edge{high, low});
        }
    }
    std::vector<size_t> byStart(edges.size());
    std::iota(byStart.begin(), byStart.end(), 0);
    std::sort(byStart.begin(), byStart.end(),
              [&](size_t p, size_t q) { return PointBefore(edges[p].from, edges[q].from); });
    std::vector<char> used(edges.size(), 0);
    Rings joined;
    for (size_t first = 0; first < edges.size(); ++first) {
        if (used[first]) continue;
        used[first] = 1;
        Ring ring;
        for (size_t e = first;;) {
            ring.push_back(edges[e].from);
            const ClipperLib::IntPoint v = edges[e].to;
            if (v == edges[first].from) break;
            if (edges[e].after != kNone && !used[edges[e].after]) {
                e = edges[e].after;
                used[e] = 1;
                continue;
            }
            auto it = std::lower_bound(byStart.begin(), byStart.end(), v, [&](size_t p, const ClipperLib::IntPoint& q) {
                return PointBefore(edges[p].from, q);
            });
            const Vec in = ToVec(v) - ToVec(edges[e].from);
            size_t next = edges.size();
            double mostLeft = -4;
            for (; it != byStart.end() && edges[*it].from == v; ++it) {
                if (used[*it]) continue;
                const Vec turn = ToVec(edges[*it].to) - ToVec(v);
                const double angle = std::atan2(Cross(in, turn), Dot(in, turn));
                if (angle > mostLeft) {
                    mostLeft = angle;
                    next = *it;
                }
            }
            if (next == edges.size()) return false;
            used[next] = 1;
            e = next;
        }
        // Points along a cut between two runs of it are no corners.
        Ring kept;
        const size_t n = ring.size();
        for (size_t i = 0; i < n; ++i) {
            const ClipperLib::IntPoint& p = ring[(i + n - 1) % n];
            const ClipperLib::IntPoint& q = ring[i];
            const ClipperLib::IntPoint& r = ring[(i + 1) % n];
            const bool alongCut = p.X == q.X && q.X == r.X && std::binary_search(cuts.begin(), cuts.end(), q.X) &&
                                  (q.Y - p.Y > 0) == (r.Y - q.Y > 0);
            if (!alongCut) kept.push_back(q);
        }
        if (kept.size() >= 3) joined.push_back(std::move(kept));
    }
    *out = std::move(joined);
    return true;
}

// The non-zero union of one group of rings. Clipper's sweep visits
// every edge across the line at each step, so that its time grows with the
// points times the edges across: the group is cut into vertical columns,
// each united on its own, and the rings that reach a cut are joined along
// the cuts (or, where they do not join so, united again).
Rings UnionByColumns(const Rings& pieces, ClipperLib::PolyFillType rule) {
    size_t points = 0;
    for (const Ring& ring : pieces) points += ring.size();
    const Box all = BoxOf(pieces);
    const size_t columns = std::min(kMostColumns, points / kPointsPerColumn);
    const auto unite = [](const Rings& rings, ClipperLib::PolyFillType fill) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(rings, ClipperLib::ptSubject, true);
        Rings out;
        clipper.Execute(ClipperLib::ctUnion, out, fill, fill);
        return out;
    };
    if (points <= kMostPointsInOneSweep || all.right - all.left < static_cast<ClipperLib::cInt>(4 * columns)) {
        return unite(pieces, rule);
    }
    std::vector<ClipperLib::cInt> cuts;
    for (size_t c = 1; c < columns; ++c) {
        cuts.push_back(all.left + static_cast<ClipperLib::cInt>((all.right - all.left) * c / columns));
    }
    const auto columnOf = [&](ClipperLib::cInt x) {
        return static_cast<size_t>(std::upper_bound(cuts.begin(), cuts.end(), x) - cuts.begin());
    };
    // Each piece's part in each column it reaches, and the piece's own
    // points that lie on a cut.
    std::vector<Rings> parts(columns);
    std::vector<ClipperLib::IntPoint> corners;
    for (const Ring& ring : pieces) {
        Box box;
        box.Add(ring);
        if (box.Empty()) continue;
        const size_t first = columnOf(box.left - 1), last = columnOf(box.right);
        if (first == last) {
            parts[first].push_back(ring);
            continue;
        }
        for (const ClipperLib::IntPoint& q : ring) {
            if (std::binary_search(cuts.begin(), cuts.end(), q.X)) corners.push_back(q);
        }
        for (size_t c = first; c <= last; ++c) {
            Ring part = CutBetween(ring, c == 0 ? all.left : cuts[c - 1], c + 1 == columns ? all.right : cuts[c], true);
            if (part.size() >= 3 && ClipperLib::Area(part) != 0) parts[c].push_back(std::move(part));
        }
    }
    std::vector<Rings> united(columns);
    ForEachIndex(columns, [&](size_t c) { united[c] = unite(parts[c], rule); });
    Rings out, reaching;
    for (size_t c = 0; c < columns; ++c) {
        for (Ring& ring : united[c]) {
            Box box;
            box.Add(ring);
            const bool reaches = (c > 0 && box.left <= cuts[c - 1]) || (c + 1 < columns && box.right >= cuts[c]);
            (reaches ? reaching : out).push_back(std::move(ring));
        }
    }
    Rings joined;
    // The columns' regions do not overlap: any rule unites them.
    if (!JoinAtCuts(cuts, reaching, &joined)) joined = unite(reaching, ClipperLib::pftNonZero);
    std::sort(corners.begin(), corners.end(), PointBefore);
    for (Ring& ring : joined) {
        RemoveCutPoints(cuts, corners, &ring);
        out.push_back(std::move(ring));
    }
    return out;
}

// ---- Rings that meet themselves ----------------------------------------------------------

// The ring without the points where it runs straight on or turns back (nor
// a point twice in a row): the same region, exactly.
void RemoveStraightPoints(Ring* ring) {
    const auto straight = [](const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q,
                             const ClipperLib::IntPoint& r) {
        return static_cast<__int128>(q.X - p.X) * (r.Y - q.Y) == static_cast<__int128>(q.Y - p.Y) * (r.X - q.X);
    };
    Ring kept;
    kept.reserve(ring->size());
    for (const ClipperLib::IntPoint& q : *ring) {
        kept.push_back(q);
        while (kept.size() >= 3 && straight(kept[kept.size() - 3], kept[kept.size() - 2], kept.back()))
            kept.erase(kept.end() - 2);
    }
    // Where the ring closes, from its last point back to its first.
    for (bool removed = true; removed && kept.size() >= 3;) {
        const size_t n = kept.size();
        removed = true;
        if (straight(kept[n - 2], kept[n - 1], kept[0])) kept.pop_back();
        else if (straight(kept[n - 1], kept[0], kept[1])) kept.erase(kept.begin());
        else removed = false;
    }
    *ring = std::move(kept);
}

// Where shapes meet edge to edge round a hole, Clipper may give the outline
// and the hole as one ring that runs out to the hole and back along a bridge
// of no width, passing one point twice. Each such ring is split at every
// point it passes again into its loops (an outline's or a hole's by its
// orientation, the windings unchanged), each without the points where it
// runs straight on or turns back; a loop left without area goes.
Rings SplitWhereRingsMeetThemselves(Rings&& rings) {
    Rings out;
    out.reserve(rings.size());
    const auto keep = [&](Ring&& loop) {
        RemoveStraightPoints(&loop);
        if (loop.size() >= 3 && ClipperLib::Area(loop) != 0) out.push_back(std::move(loop));
    };
    for (Ring& ring : rings) {
        Ring sorted = ring;
        std::sort(sorted.begin(), sorted.end(),
                  [](const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& q) { return PointBefore(p, q); });
        if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) {
            out.push_back(std::move(ring));
            continue;
        }
        // The walk so far, each of its points with its place in it: a point
        // met again closes the loop from its place on.
        Ring walk;
        std::map<ClipperLib::IntPoint, size_t, decltype(&PointBefore)> at(PointBefore);
        for (const ClipperLib::IntPoint& q : ring) {
            const auto met = at.find(q);
            if (met == at.end()) {
                at.emplace(q, walk.size());
                walk.push_back(q);
                continue;
            }
            const size_t from = met->second;
            for (size_t k = from + 1; k < walk.size(); ++k) at.erase(walk[k]);
            keep(Ring(walk.begin() + static_cast<std::ptrdiff_t>(from), walk.end()));
            walk.resize(from + 1);
        }
        keep(std::move(walk));
    }
    return out;
}

// ---- The operations ----------------------------------------------------------------------

// Clipper's sweep visits every edge across the line at each step: each
// group of overlapping rings is done on its own, so that far-apart shapes
// do not lengthen each other's sweep. Rings of other groups do not wind
// around a point of the group, so this holds for either fill rule.
Rings Boolean(ClipperLib::ClipType type, const Rings& a, const Rings& b,
              ClipperLib::PolyFillType rule = ClipperLib::pftNonZero) {
    if (type != ClipperLib::ctUnion && !b.empty()) {
        // A difference or an intersection lies within a: each group of a's
        // rings is done with b cut to the group's box, so that a large ring
        // of b neither joins a's groups into one nor lengthens their sweeps.
        std::vector<Box> boxes(b.size());
        for (size_t i = 0; i < b.size(); ++i) boxes[i].Add(b[i]);
        BoxIndex index(boxes);
        for (size_t i = 0; i < b.size(); ++i) index.Insert(i);
        const std::vector<Group> groups = SeparateGroups(a, {});
        std::vector<std::vector<size_t>> nearby(groups.size());
        for (size_t k = 0; k < groups.size(); ++k) nearby[k] = index.Overlapping(Grown(BoxOf(groups[k].a), 1));
        std::vector<Rings> parts(groups.size());
        const auto cost = [&](size_t k) { return PointsOf(groups[k]); };
        ForEachIndexLargestFirst(groups.size(), cost, [&](size_t k) {
            const Group& g = groups[k];
            const Box box = Grown(BoxOf(g.a), 1);
            Rings near;
            for (size_t i : nearby[k]) near.push_back(b[i]);
            near = CutToBox(near, box);
            if (near.empty() && type == ClipperLib::ctIntersection) return;
            ClipperLib::Clipper clipper;
            clipper.AddPaths(g.a, ClipperLib::ptSubject, true);
            clipper.AddPaths(near, ClipperLib::ptClip, true);
            clipper.Execute(type, parts[k], rule, rule);
            parts[k] = SplitWhereRingsMeetThemselves(std::move(parts[k]));
        });
        return Joined(std::move(parts));
    }
    const std::vector<Group> groups = SeparateGroups(a, b);
    std::vector<Rings> parts(groups.size());
    const auto cost = [&](size_t k) { return PointsOf(groups[k]); };
    ForEachIndexLargestFirst(groups.size(), cost, [&](size_t k) {
        const Group& g = groups[k];
        if (g.a.empty() && type != ClipperLib::ctUnion) return;
        if (g.b.empty() && type == ClipperLib::ctIntersection) return;
        ClipperLib::Clipper clipper;
        clipper.AddPaths(g.a, ClipperLib::ptSubject, true);
        clipper.AddPaths(g.b, ClipperLib::ptClip, true);
        clipper.Execute(type, parts[k], rule, rule);
        parts[k] = SplitWhereRingsMeetThemselves(std::move(parts[k]));
    });
    return Joined(std::move(parts));
}

}  // namespace

Rings UnionOfPieces(const Rings& pieces) { return Boolean(ClipperLib::ctUnion, pieces, {}); }

Rings UniteMany(const Rings& pieces, ClipperLib::PolyFillType rule) {
    const std::vector<Group> groups = SeparateGroups(pieces, {});
    std::vector<Rings> parts(groups.size());
    ForEachIndexLargestFirst(
        groups.size(), [&](size_t k) { return PointsOf(groups[k]); },
        [&](size_t k) { parts[k] = SplitWhereRingsMeetThemselves(UnionByColumns(groups[k].a, rule)); });
    return Joined(std::move(parts));
}

Rings Unite(const Rings& a, const Rings& b) { return Boolean(ClipperLib::ctUnion, a, b); }

Rings Subtract(const Rings& a, const Rings& b) { return Boolean(ClipperLib::ctDifference, a, b); }

Rings Intersect(const Rings& a, const Rings& b) { return Boolean(ClipperLib::ctIntersection, a, b); }

}  // namespace standin::geometry
