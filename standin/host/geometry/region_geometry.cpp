// Flattening, regions, stroke construction and offsets on Clipper 1, and
// regions placed back into the document as art.
#include "region_geometry.h"

#include "parallel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

namespace standin::geometry {
namespace {

// Deepest halving of one curve while flattening (2^16 pieces).
constexpr int kMaxFlattenDepth = 16;
// The most anchors a path can count through the path suite.
constexpr size_t kMaxAnchors = 32767;
constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Length(Vec a) { return std::hypot(a.x, a.y); }
Vec Lerp(Vec a, Vec b, double t) { return a + (b - a) * t; }
Vec ToVec(const Point& p) { return {p.h, p.v}; }
Vec ToVec(const ClipperLib::IntPoint& q) { return {static_cast<double>(q.X), static_cast<double>(q.Y)}; }
ClipperLib::IntPoint ToInt(Vec v) { return ClipperLib::IntPoint(std::llround(v.x), std::llround(v.y)); }

double DistanceToChord(Vec q, Vec a, Vec b) {
    const Vec ab = b - a;
    const double len2 = Dot(ab, ab);
    const double t = len2 == 0 ? 0 : std::clamp(Dot(q - a, ab) / len2, 0.0, 1.0);
    return Length(q - (a + ab * t));
}

// Appends the points after p0 of the cubic p0..p3, each chord within
// kFlatness of the curve: the curve lies in its control points' hull, so
// handles within kFlatness of the chord bound the whole curve.
void FlattenCubic(Vec p0, Vec p1, Vec p2, Vec p3, int depth, std::vector<Vec>* out) {
    if (depth >= kMaxFlattenDepth ||
        (DistanceToChord(p1, p0, p3) <= kFlatness && DistanceToChord(p2, p0, p3) <= kFlatness)) {
        out->push_back(p3);
        return;
    }
    const Vec ab = Lerp(p0, p1, 0.5), bc = Lerp(p1, p2, 0.5), cd = Lerp(p2, p3, 0.5);
    const Vec abc = Lerp(ab, bc, 0.5), bcd = Lerp(bc, cd, 0.5);
    const Vec mid = Lerp(abc, bcd, 0.5);
    FlattenCubic(p0, ab, abc, mid, depth + 1, out);
    FlattenCubic(mid, bcd, cd, p3, depth + 1, out);
}

// Positive orientation, so that a non-zero union of pieces adds them all.
void Orient(Ring* ring) {
    if (ClipperLib::Area(*ring) < 0) ClipperLib::ReversePath(*ring);
}

// The box grown by `by` grid units on every side.
Box Grown(Box box, ClipperLib::cInt by) {
    if (box.Empty()) return box;
    box.left -= by;
    box.top -= by;
    box.right += by;
    box.bottom += by;
    return box;
}

// The rings of a and b in groups, one to each connected set of overlapping
// boxes, in the order of their first rings: rings of different groups share
// no point, so a non-zero operation on each group alone gives that group's
// part of the result. With a margin (grid units) every box is first grown
// by it, for offsets by up to that distance.
struct Group {
    Rings a, b;
};
std::vector<Group> SeparateGroups(const Rings& a, const Rings& b, ClipperLib::cInt margin = 0) {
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
    for (Rings& slot : slots) out.insert(out.end(), std::make_move_iterator(slot.begin()), std::make_move_iterator(slot.end()));
    return out;
}

// More points than this in one group are united in columns of about
// kPointsPerColumn points each.
constexpr size_t kMostPointsInOneSweep = 20000;
constexpr size_t kPointsPerColumn = 8000;
constexpr size_t kMostColumns = 64;
// A round-joined stroke of more than kMostPointsInOneStrokeSweep points is
// swept a run of at most kPointsPerStrokeRun points at a time.
constexpr size_t kMostPointsInOneStrokeSweep = 2000;
constexpr size_t kPointsPerStrokeRun = 100;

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
                    along[cut - cuts.begin()].push_back(Run{std::min(a.Y, b.Y), std::max(a.Y, b.Y), b.Y > a.Y ? 1 : -1});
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
    std::sort(byStart.begin(), byStart.end(), [&](size_t p, size_t q) { return PointBefore(edges[p].from, edges[q].from); });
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
            auto it = std::lower_bound(byStart.begin(), byStart.end(), v,
                                       [&](size_t p, const ClipperLib::IntPoint& q) { return PointBefore(edges[p].from, q); });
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
        ForEachIndex(groups.size(), [&](size_t k) {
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
        });
        return Joined(std::move(parts));
    }
    const std::vector<Group> groups = SeparateGroups(a, b);
    std::vector<Rings> parts(groups.size());
    ForEachIndex(groups.size(), [&](size_t k) {
        const Group& g = groups[k];
        if (g.a.empty() && type != ClipperLib::ctUnion) return;
        if (g.b.empty() && type == ClipperLib::ctIntersection) return;
        ClipperLib::Clipper clipper;
        clipper.AddPaths(g.a, ClipperLib::ptSubject, true);
        clipper.AddPaths(g.b, ClipperLib::ptClip, true);
        clipper.Execute(type, parts[k], rule, rule);
    });
    return Joined(std::move(parts));
}

Rings UnionOfPieces(const Rings& pieces) { return Boolean(ClipperLib::ctUnion, pieces, {}); }

}  // namespace

Rings UniteMany(const Rings& pieces, ClipperLib::PolyFillType rule) {
    const std::vector<Group> groups = SeparateGroups(pieces, {});
    std::vector<Rings> parts(groups.size());
    ForEachIndex(groups.size(), [&](size_t k) { parts[k] = UnionByColumns(groups[k].a, rule); });
    return Joined(std::move(parts));
}

namespace {

// A polygon within kArcTolerance of the circle of radius r (grid units).
Ring Disc(Vec centre, double r) {
    const double tolerance = kArcTolerance * kGridPerPoint;
    int steps = 8;
    if (r > tolerance) steps = std::max(steps, static_cast<int>(std::ceil(kPi / std::acos(1 - tolerance / r))));
    steps = std::min(steps, 4096);
    Ring ring;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * kPi * i / steps;
        ring.push_back(ToInt(centre + Vec{std::cos(a), std::sin(a)} * r));
    }
    return ring;
}

void AddPiece(std::initializer_list<Vec> corners, Rings* pieces) {
    Ring ring;
    for (Vec v : corners) ring.push_back(ToInt(v));
    if (std::fabs(ClipperLib::Area(ring)) < 1) return;  // no area on the grid
    Orient(&ring);
    pieces->push_back(std::move(ring));
}

std::vector<Vec> Distinct(const Polyline& line) {
    std::vector<Vec> pts;
    for (const ClipperLib::IntPoint& q : line.points) {
        if (pts.empty() || !(ToInt(pts.back()) == q)) pts.push_back(ToVec(q));
    }
    if (line.closed) {
        while (pts.size() > 1 && ToInt(pts.back()) == ToInt(pts.front())) pts.pop_back();
    }
    return pts;
}

// The wedge that closes the gap on the outer side of the turn at v from the
// edge along t1 to the edge along t2 (unit directions). Its inner corner lies
// `reach` inside the turn, within both edges' strips, so that the wedge
// overlaps them by area: a wedge that only shared their end lines could be
// left a sliver of its own by the union's rounding where many short edges of
// a flattened curve cross near v.
void AddJoin(Vec v, Vec t1, Vec t2, double d, double reach, const StrokeShape& shape, Rings* pieces) {
    const double turn = Cross(t1, t2);
    const double c = Dot(t1, t2);
    if (std::fabs(turn) < 1e-12 && c > 0) return;  // straight on
    if (shape.join == LineJoin::Round) {
        pieces->push_back(Disc(v, d));
        Orient(&pieces->back());
        return;
    }
    // Left turns open a gap on the right, right turns on the left.
    const double side = turn > 0 ? -1 : 1;
    const Vec n1{-t1.y * side, t1.x * side};
    const Vec n2{-t2.y * side, t2.x * side};
    const Vec a1 = v + n1 * d, a2 = v + n2 * d;
    // Into the turn: along the bisector of the incoming edge (backwards) and the outgoing one.
    const Vec inward = (t2 - t1) * (reach / Length(t2 - t1));
    const Vec inner = v + inward;
    // The miter's length over the half width is 1/sin(phi/2) = sqrt(2/(1+c)).
    if (shape.join == LineJoin::Miter && c > -1 + 1e-12 && 2 / (1 + c) <= shape.miterLimit * shape.miterLimit) {
        const Vec tip = v + (n1 + n2) * (d / (1 + c));
        AddPiece({inner, a1, tip, a2}, pieces);
        return;
    }
    AddPiece({inner, a1, a2}, pieces);
}

// A cap at the end of an open line; a square one reaches `reach` back into
// the end edge's strip, so that it overlaps it by area (as a join's wedge does).
void AddCap(Vec end, Vec outward, double d, double reach, LineCap cap, Rings* pieces) {
    if (cap == LineCap::Round) {
        pieces->push_back(Disc(end, d));
        Orient(&pieces->back());
    } else if (cap == LineCap::Square) {
        const Vec n{-outward.y, outward.x};
        const Vec back = end - outward * reach;
        AddPiece({back + n * d, end + n * d + outward * d, end - n * d + outward * d, back - n * d}, pieces);
    }
}

void AddStrokePieces(const std::vector<Vec>& pts, bool closed, double d, const StrokeShape& shape, Rings* pieces) {
    if (pts.size() == 1) {
        // A lone point shows only as its caps: a disc, or a square along the axes.
        if (shape.cap == LineCap::Round) AddCap(pts[0], Vec{1, 0}, d, 0, LineCap::Round, pieces);
        if (shape.cap == LineCap::Square) {
            const Vec p = pts[0];
            AddPiece({p + Vec{-d, -d}, p + Vec{d, -d}, p + Vec{d, d}, p + Vec{-d, d}}, pieces);
        }
        return;
    }
    const size_t n = pts.size();
    const size_t edges = closed ? n : n - 1;
    std::vector<Vec> dirs(edges);
    std::vector<double> lengths(edges);
    for (size_t i = 0; i < edges; ++i) {
        const Vec a = pts[i], b = pts[(i + 1) % n];
        lengths[i] = Length(b - a);
        const Vec t = (b - a) * (1 / lengths[i]);
        dirs[i] = t;
        const Vec nn{-t.y * d, t.x * d};
        AddPiece({a + nn, b + nn, b - nn, a - nn}, pieces);
    }
    // How far a join or cap may reach into an edge's strip and stay inside it.
    auto reach = [&](size_t edge) { return std::min(d, lengths[edge]) / 2; };
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const size_t before = (i + edges - 1) % edges;
        AddJoin(pts[i], dirs[before], dirs[i], d, std::min(reach(before), reach(i)), shape, pieces);
    }
    if (!closed) {
        AddCap(pts[0], dirs[0] * -1, d, reach(0), shape.cap, pieces);
        AddCap(pts[n - 1], dirs[edges - 1], d, reach(edges - 1), shape.cap, pieces);
    }
}

// Whether every join of the closed polyline is mitered within the limit,
// by a margin that Clipper's own test of it cannot round past.
bool AllMitered(const std::vector<Vec>& pts, double miterLimit) {
    const size_t n = pts.size();
    if (n < 3 || !(miterLimit >= 1)) return false;
    const double least = 2 / (miterLimit * miterLimit) * 1.01;  // of 1 + cos of the turn
    for (size_t i = 0; i < n; ++i) {
        const Vec a = pts[(i + n - 1) % n], v = pts[i], b = pts[(i + 1) % n];
        const Vec t1 = v - a, t2 = b - v;
        const double c = Dot(t1, t2) / (Length(t1) * Length(t2));
        if (!(1 + c >= least)) return false;
    }
    return true;
}

// The dashes of a polyline as open pieces (grid units).
std::vector<std::vector<Vec>> Dashes(const std::vector<Vec>& pts, bool closed, const std::vector<double>& pattern,
                                     double offset) {
    std::vector<std::vector<Vec>> out;
    const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    std::vector<Vec> path = pts;
    if (closed && !pts.empty()) path.push_back(pts.front());
    // Where in the pattern the line starts.
    double phase = std::fmod(offset * kGridPerPoint, period);
    if (phase < 0) phase += period;
    size_t entry = 0;
    while (phase >= pattern[entry]) {
        phase -= pattern[entry];
        entry = (entry + 1) % pattern.size();
    }
    double left = pattern[entry] - phase;  // of the current entry
    bool on = entry % 2 == 0;
    std::vector<Vec> current;
    if (on && !path.empty()) current.push_back(path[0]);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        Vec a = path[i];
        const Vec b = path[i + 1];
        double length = Length(b - a);
        while (length > left) {
            const Vec cut = Lerp(a, b, left / length);
            if (on) {
                current.push_back(cut);
                out.push_back(std::move(current));
                current.clear();
            } else {
                current = {cut};
            }
            on = !on;
            length -= left;
            a = cut;
            entry = (entry + 1) % pattern.size();
            left = pattern[entry];
        }
        left -= length;
        if (on) current.push_back(b);
    }
    if (on && !current.empty()) out.push_back(std::move(current));
    return out;
}

// The nesting of a flat union's rings (outlines and holes that do not
// cross) of three points or more: their indices in the union, and for each
// the position in that list of its parent, the smallest ring around it.
constexpr size_t kNoParent = static_cast<size_t>(-1);
struct Nesting {
    std::vector<size_t> kept, parent;
};
Nesting NestingOf(const Rings& united) {
    Nesting nesting;
    std::vector<size_t>& kept = nesting.kept;
    for (size_t i = 0; i < united.size(); ++i) {
        if (united[i].size() >= 3) kept.push_back(i);
    }
    const size_t n = kept.size();
    std::vector<Box> boxes(n);
    std::vector<double> areas(n);
    for (size_t i = 0; i < n; ++i) {
        boxes[i].Add(united[kept[i]]);
        areas[i] = std::fabs(ClipperLib::Area(united[kept[i]]));
    }
    BoxIndex index(boxes);
    for (size_t i = 0; i < n; ++i) index.Insert(i);
    // The rings whose boxes hold each ring's box, smallest first.
    std::vector<std::vector<size_t>> around(n);
    ForEachIndex(n, [&](size_t i) {
        const Box& box = boxes[i];
        for (size_t j : index.Overlapping(box)) {
            const Box& b = boxes[j];
            if (j != i && areas[j] > areas[i] && b.left <= box.left && b.right >= box.right && b.top <= box.top &&
                b.bottom >= box.bottom) {
                around[i].push_back(j);
            }
        }
        std::stable_sort(around[i].begin(), around[i].end(), [&](size_t a, size_t b) { return areas[a] < areas[b]; });
    });
    std::vector<char> tested(n, 0);
    for (const std::vector<size_t>& rings : around) {
        for (size_t j : rings) tested[j] = 1;
    }
    std::vector<std::unique_ptr<RingLocator>> locators(n);
    ForEachIndex(n, [&](size_t j) {
        if (tested[j]) locators[j] = std::make_unique<RingLocator>(united[kept[j]]);
    });
    nesting.parent.assign(n, kNoParent);
    ForEachIndex(n, [&](size_t i) {
        for (size_t j : around[i]) {
            // Inside unless a point of the ring off j's boundary lies outside it.
            bool inside = true;
            for (const ClipperLib::IntPoint& q : united[kept[i]]) {
                const int at = locators[j]->Locate(q);
                if (at >= 0) {
                    inside = at > 0;
                    break;
                }
            }
            if (inside) {
                nesting.parent[i] = j;
                break;
            }
        }
    });
    return nesting;
}

// Each outline of a flat union with its holes, in the union's order; none
// when a hole has no outline around it.
std::vector<Rings> OutlinesWithHoles(const Rings& united) {
    const Nesting nesting = NestingOf(united);
    const size_t n = nesting.kept.size();
    std::vector<size_t> slot(n, kNoParent);
    std::vector<Rings> out;
    for (size_t i = 0; i < n; ++i) {
        if (ClipperLib::Area(united[nesting.kept[i]]) < 0) continue;
        slot[i] = out.size();
        out.push_back({united[nesting.kept[i]]});
    }
    for (size_t i = 0; i < n; ++i) {
        if (slot[i] != kNoParent) continue;
        const size_t parent = nesting.parent[i];
        if (parent == kNoParent || slot[parent] == kNoParent) return {};
        out[slot[parent]].push_back(united[nesting.kept[i]]);
    }
    return out;
}

std::vector<Segment> SegmentsOf(const Ring& ring) {
    std::vector<Segment> segments;
    segments.reserve(ring.size());
    for (const ClipperLib::IntPoint& q : ring) {
        const Point p = FromGrid(q);
        segments.push_back(Segment{p, p, p, 1});
    }
    return segments;
}

ArtId PlaceRing(Document& doc, Document::Place place, ArtId reference, const Ring& ring, bool closed,
                const PathStyle& style) {
    const ArtId id = doc.NewArtAt(ArtType::Path, place, reference);
    Art* path = doc.GetArt(id);
    if (path == nullptr) return 0;
    path->segments = SegmentsOf(ring);
    path->closed = closed;
    path->style = style;
    path->attributes = kArtSelected;
    return id;
}

}  // namespace

StrokeShape StrokeShapeOf(const PathStyle& style) {
    StrokeShape shape;
    shape.halfWidth = style.strokeWidth / 2;
    shape.cap = style.cap;
    shape.join = style.join;
    shape.miterLimit = style.miterLimit;
    shape.dash = style.dash.get();
    shape.dashOffset = style.dashOffset;
    return shape;
}

ClipperLib::IntPoint ToGrid(const Point& p) { return ToInt(Vec{p.h * kGridPerPoint, p.v * kGridPerPoint}); }
Point FromGrid(const ClipperLib::IntPoint& q) {
    return Point{static_cast<double>(q.X) / kGridPerPoint, static_cast<double>(q.Y) / kGridPerPoint};
}

bool FlattenPath(const Art& path, Polyline* line) {
    line->points.clear();
    line->closed = path.closed;
    const auto& segs = path.segments;
    if (segs.empty()) return true;
    std::vector<Vec> points{ToVec(segs[0].p)};
    const size_t count = segs.size();
    const size_t curves = path.closed ? count : count - 1;
    for (size_t i = 0; i < curves; ++i) {
        const Segment& a = segs[i];
        const Segment& z = segs[(i + 1) % count];
        if (a.out == a.p && z.in == z.p) {
            points.push_back(ToVec(z.p));
        } else {
            FlattenCubic(ToVec(a.p), ToVec(a.out), ToVec(z.in), ToVec(z.p), 0, &points);
        }
    }
    for (const Vec& v : points) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > kMaxCoordinate ||
            std::fabs(v.y) > kMaxCoordinate) {
            return false;
        }
        const ClipperLib::IntPoint q = ToGrid(Point{v.x, v.y});
        if (line->points.empty() || !(line->points.back() == q)) line->points.push_back(q);
    }
    if (path.closed) {
        while (line->points.size() > 1 && line->points.front() == line->points.back()) line->points.pop_back();
    }
    return true;
}

bool FlattenArt(const Document& doc, ArtId id, std::vector<Polyline>* lines) {
    lines->clear();
    const Art* art = doc.GetArt(id);
    if (art == nullptr) return true;
    std::vector<const Art*> members;
    if (art->type == ArtType::CompoundPath) {
        for (ArtId child = doc.FirstChild(id); child != 0; child = doc.NextSibling(child)) {
            const Art* member = doc.GetArt(child);
            if (member != nullptr && member->type == ArtType::Path) members.push_back(member);
        }
    } else if (art->type == ArtType::Path) {
        members.push_back(art);
    }
    for (const Art* member : members) {
        Polyline line;
        if (!FlattenPath(*member, &line)) return false;
        if (!line.points.empty()) lines->push_back(std::move(line));
    }
    return true;
}

namespace {

// The sign of the turn a, b, c (exact on the whole grid).
int Turn(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c) {
    const __int128 t = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) - static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
    return (t > 0) - (t < 0);
}

bool Within(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

// Whether the segments share any point.
bool Meet(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c,
          const ClipperLib::IntPoint& d) {
    const int t1 = Turn(a, b, c), t2 = Turn(a, b, d), t3 = Turn(c, d, a), t4 = Turn(c, d, b);
    if (t1 * t2 < 0 && t3 * t4 < 0) return true;
    return (t1 == 0 && Within(c, a, b)) || (t2 == 0 && Within(d, a, b)) || (t3 == 0 && Within(a, c, d)) ||
           (t4 == 0 && Within(b, c, d));
}

// Rings of a path's fill that neither cross nor touch themselves or one
// another (a few rings, as most paths and compound paths are) need no
// Boolean sweep: each ring bounds the region where the fill differs on its
// two sides, and is kept, turned the way a union's rings run (outer ones
// positive), or dropped. False, with the region untouched, when the rings
// are too many or any two edges meet other than at a shared corner (the
// union is taken then).
bool FillOfSimpleRings(const Rings& rings, ClipperLib::PolyFillType rule, Rings* region) {
    constexpr size_t kMostRings = 16;
    if (rings.size() > kMostRings) return false;
    struct Edge {
        ClipperLib::IntPoint a, b;
        ClipperLib::cInt left, right;
        size_t ring, index;
    };
    std::vector<Edge> edges;
    for (size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        if (ring.size() < 3) return false;
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto& a = ring[i];
            const auto& b = ring[(i + 1) % ring.size()];
            edges.push_back(Edge{a, b, std::min(a.X, b.X), std::max(a.X, b.X), r, i});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.left < q.left; });
    // Edges are compared with those that overlap them across x; give up
    // where that is most of all pairs.
    size_t budget = 64 * edges.size();
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        for (size_t j = i + 1; j < edges.size() && edges[j].left <= e.right; ++j) {
            if (budget-- == 0) return false;
            const Edge& f = edges[j];
            const size_t n = rings[e.ring].size();
            const bool next = f.ring == e.ring && (f.index == (e.index + 1) % n);
            const bool previous = f.ring == e.ring && (e.index == (f.index + 1) % n);
            if (next || previous) {
                // Neighbours share a corner: they meet elsewhere only when they fold back onto each other.
                const auto& corner = next ? e.b : e.a;
                const auto& p = next ? e.a : e.b;
                const auto& q = next ? f.b : f.a;
                const __int128 dot = static_cast<__int128>(p.X - corner.X) * (q.X - corner.X) +
                                     static_cast<__int128>(p.Y - corner.Y) * (q.Y - corner.Y);
                if (Turn(p, corner, q) == 0 && dot > 0) return false;
                continue;
            }
            if (Meet(e.a, e.b, f.a, f.b)) return false;
        }
    }
    // The rings nest without touching: each lies inside the smallest ring around its first point.
    const size_t k = rings.size();
    std::vector<double> areas(k);
    for (size_t r = 0; r < k; ++r) areas[r] = ClipperLib::Area(rings[r]);
    std::vector<size_t> order(k);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t p, size_t q) { return std::fabs(areas[p]) > std::fabs(areas[q]); });
    const auto filled = [&](int w) { return rule == ClipperLib::pftEvenOdd ? (w % 2 != 0) : w != 0; };
    std::vector<int> inside(k, 0);  // the winding number just inside each ring
    std::vector<bool> keep(k, false);
    for (size_t at = 0; at < k; ++at) {
        const size_t r = order[at];
        int outside = 0;
        for (size_t before = at; before-- > 0;) {
            const size_t p = order[before];
            if (ClipperLib::PointInPolygon(rings[r].front(), rings[p]) != 0) {
                outside = inside[p];
                break;
            }
        }
        inside[r] = outside + (areas[r] > 0 ? 1 : -1);
        keep[r] = filled(inside[r]) != filled(outside);
    }
    region->clear();
    for (size_t r = 0; r < k; ++r) {
        if (!keep[r]) continue;
        region->push_back(rings[r]);
        if ((areas[r] > 0) != filled(inside[r])) ClipperLib::ReversePath(region->back());
    }
    return true;
}

}  // namespace

bool FillRegion(const Document& doc, ArtId id, Rings* region) {
    region->clear();
    std::vector<Polyline> lines;
    if (!FlattenArt(doc, id, &lines)) return false;
    Rings rings;
    for (Polyline& line : lines) {
        if (line.points.size() >= 3) rings.push_back(std::move(line.points));
    }
    if (rings.empty()) return true;
    const Art* art = doc.GetArt(id);
    const ClipperLib::PolyFillType rule = art->style->evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
    if (!FillOfSimpleRings(rings, rule, region)) *region = UniteMany(rings, rule);
    return true;
}

Rings StrokeRegion(const std::vector<Polyline>& lines, const StrokeShape& shape) {
    const double d = shape.halfWidth * kGridPerPoint;
    if (!(d > 0)) return {};
    std::vector<std::pair<std::vector<Vec>, bool>> pieces;  // (points, closed)
    const bool dashed = !shape.dash.empty() && std::accumulate(shape.dash.begin(), shape.dash.end(), 0.0) > 0;
    std::vector<double> pattern;
    for (double length : shape.dash) pattern.push_back(length * kGridPerPoint);
    for (const Polyline& line : lines) {
        const std::vector<Vec> pts = Distinct(line);
        if (pts.empty()) continue;
        if (!dashed) {
            pieces.emplace_back(pts, line.closed && pts.size() > 2);
            continue;
        }
        for (const std::vector<Vec>& dash : Dashes(pts, line.closed, pattern, shape.dashOffset)) {
            Polyline piece;
            for (Vec v : dash) piece.points.push_back(ToInt(v));
            pieces.emplace_back(Distinct(piece), false);
        }
    }
    Rings parts;
    if (shape.join == LineJoin::Round) {
        // Clipper's round joins are exact within the arc tolerance, and fast.
        const auto endOf = [&](bool closed) {
            return closed                         ? ClipperLib::etClosedLine
                   : shape.cap == LineCap::Round  ? ClipperLib::etOpenRound
                   : shape.cap == LineCap::Square ? ClipperLib::etOpenSquare
                                                  : ClipperLib::etOpenButt;
        };
        struct Run {
            Ring points;
            ClipperLib::EndType end;
        };
        std::vector<Run> runs;
        size_t points = 0;
        for (const auto& [pts, closed] : pieces) {
            if (pts.size() < 2) {
                AddStrokePieces(pts, false, d, shape, &parts);
                continue;
            }
            Ring ring;
            for (Vec v : pts) ring.push_back(ToInt(v));
            points += ring.size();
            runs.push_back(Run{std::move(ring), endOf(closed)});
        }
        const auto sweep = [&](size_t from, size_t to) {
            ClipperLib::ClipperOffset offset(2.0, kArcTolerance * kGridPerPoint);
            for (size_t k = from; k < to; ++k) offset.AddPath(runs[k].points, ClipperLib::jtRound, runs[k].end);
            Rings swept;
            offset.Execute(swept, d);
            return swept;
        };
        if (points <= kMostPointsInOneStrokeSweep) {
            Rings swept = sweep(0, runs.size());
            // The offset's result is already a union.
            if (parts.empty()) return swept;
            parts.insert(parts.end(), swept.begin(), swept.end());
            return UnionOfPieces(parts);
        }
        // One offset's sweep crosses every edge across its line at each step:
        // a long line is cut into runs, each swept alone, and the runs' regions
        // united. With round joins a stroke is the union of its segments, each
        // with round ends, so a closed or round-capped line cut into runs that
        // share their end points, each with round ends, has the same region.
        std::vector<Run> cut;
        for (Run& run : runs) {
            const bool cuttable = run.end == ClipperLib::etClosedLine || run.end == ClipperLib::etOpenRound;
            if (!cuttable || run.points.size() <= kPointsPerStrokeRun) {
                cut.push_back(std::move(run));
                continue;
            }
            if (run.end == ClipperLib::etClosedLine) run.points.push_back(run.points.front());
            for (size_t from = 0; from + 1 < run.points.size(); from += kPointsPerStrokeRun - 1) {
                const size_t to = std::min(from + kPointsPerStrokeRun, run.points.size());
                cut.push_back(Run{Ring(run.points.begin() + from, run.points.begin() + to), ClipperLib::etOpenRound});
            }
        }
        runs = std::move(cut);
        std::vector<Rings> swept(runs.size());
        ForEachIndex(runs.size(), [&](size_t k) { swept[k] = sweep(k, k + 1); });
        swept.push_back(std::move(parts));
        return UniteMany(Joined(std::move(swept)));
    }
    // A closed line whose every join stays within the miter limit (with a
    // margin for rounding) is the region between its mitered offsets, which
    // Clipper's miter offset gives: its tips lie where AddJoin puts them.
    ClipperLib::ClipperOffset offset(shape.miterLimit, kArcTolerance * kGridPerPoint);
    bool anyMitered = false;
    for (const auto& [pts, closed] : pieces) {
        if (shape.join == LineJoin::Miter && closed && AllMitered(pts, shape.miterLimit)) {
            Ring ring;
            for (Vec v : pts) ring.push_back(ToInt(v));
            offset.AddPath(ring, ClipperLib::jtMiter, ClipperLib::etClosedLine);
            anyMitered = true;
            continue;
        }
        AddStrokePieces(pts, closed, d, shape, &parts);
    }
    if (!anyMitered) return UnionOfPieces(parts);
    Rings mitered;
    offset.Execute(mitered, d);
    // The offset's result is already a union.
    if (parts.empty()) return mitered;
    parts.insert(parts.end(), mitered.begin(), mitered.end());
    return UnionOfPieces(parts);
}

Rings OffsetRegion(const Rings& region, double distance, LineJoin join, double miterLimit) {
    if (region.empty() || distance == 0) return region;
    if (join == LineJoin::Round) {
        const auto offsetOf = [&](const Rings& rings) {
            ClipperLib::ClipperOffset offset(2.0, kArcTolerance * kGridPerPoint);
            offset.AddPaths(rings, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            Rings part;
            offset.Execute(part, distance * kGridPerPoint);
            return part;
        };
        // Groups farther apart than twice the distance do not meet.
        const auto margin = static_cast<ClipperLib::cInt>(std::ceil(std::fabs(distance) * kGridPerPoint)) + 1;
        const std::vector<Group> groups = SeparateGroups(region, {}, margin);
        std::vector<Rings> parts(groups.size());
        ForEachIndex(groups.size(), [&](size_t k) {
            // Clipper's offset unites the moved edges of all its rings in one
            // sweep, whose every step crosses the whole group: each outline is
            // offset with its holes alone. Shrunk outlines stay apart; grown
            // ones are united where they meet.
            const std::vector<Rings> outlines = OutlinesWithHoles(groups[k].a);
            if (outlines.size() < 2) {
                parts[k] = offsetOf(groups[k].a);
                return;
            }
            std::vector<Rings> moved(outlines.size());
            ForEachIndex(outlines.size(), [&](size_t o) { moved[o] = offsetOf(outlines[o]); });
            parts[k] = distance < 0 ? Joined(std::move(moved)) : UniteMany(Joined(std::move(moved)));
        });
        return Joined(std::move(parts));
    }
    std::vector<Polyline> boundary;
    for (const Ring& ring : region) boundary.push_back(Polyline{ring, true});
    StrokeShape shape;
    shape.halfWidth = std::fabs(distance);
    shape.join = join;
    shape.miterLimit = miterLimit;
    const Rings band = StrokeRegion(boundary, shape);
    return distance > 0 ? Unite(region, band) : Subtract(region, band);
}

Rings Unite(const Rings& a, const Rings& b) { return Boolean(ClipperLib::ctUnion, a, b); }
Rings Subtract(const Rings& a, const Rings& b) { return Boolean(ClipperLib::ctDifference, a, b); }
Rings Intersect(const Rings& a, const Rings& b) { return Boolean(ClipperLib::ctIntersection, a, b); }

std::vector<Polyline> ClipLines(const std::vector<Polyline>& lines, const Rings& region, bool keepInside) {
    // Only the region around the lines counts: a grid unit beyond their box.
    Box around;
    for (const Polyline& line : lines) around.Add(line.points);
    const Box box = Grown(around, 1);
    const Rings near = CutToBox(region, box);
    std::vector<Polyline> out;
    if (near.empty()) {
        // Nothing of the region meets the lines, and Clipper gives no open
        // path back without a clip: the whole lines lie outside it.
        if (keepInside) return out;
        for (const Polyline& line : lines) {
            Ring open;
            for (const ClipperLib::IntPoint& q : line.points)
                if (open.empty() || !(open.back() == q)) open.push_back(q);
            if (line.closed && open.size() >= 2) open.push_back(open.front());
            if (open.size() >= 2) out.push_back(Polyline{std::move(open), false});
        }
        return out;
    }
    ClipperLib::Clipper clipper;
    for (const Polyline& line : lines) {
        Ring open = line.points;
        if (line.closed && !open.empty()) open.push_back(open.front());
        if (open.size() >= 2) clipper.AddPath(open, ClipperLib::ptSubject, false);
    }
    clipper.AddPaths(near, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(keepInside ? ClipperLib::ctIntersection : ClipperLib::ctDifference, tree, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    Rings open;
    ClipperLib::OpenPathsFromPolyTree(tree, open);
    for (Ring& ring : open) {
        if (ring.size() >= 2) out.push_back(Polyline{std::move(ring), false});
    }
    return out;
}

void Box::Add(const Ring& ring) {
    for (const ClipperLib::IntPoint& q : ring) {
        left = std::min(left, q.X);
        right = std::max(right, q.X);
        top = std::min(top, q.Y);
        bottom = std::max(bottom, q.Y);
    }
}

void Box::Add(const Box& b) {
    left = std::min(left, b.left);
    right = std::max(right, b.right);
    top = std::min(top, b.top);
    bottom = std::max(bottom, b.bottom);
}

Box BoxOf(const Rings& rings) {
    Box box;
    for (const Ring& ring : rings) box.Add(ring);
    return box;
}

Rings CutToBox(const Rings& rings, const Box& box) {
    Rings out;
    if (box.Empty()) return out;
    for (const Ring& ring : rings) {
        Box b;
        b.Add(ring);
        if (!Overlap(b, box)) continue;
        if (b.left >= box.left && b.right <= box.right && b.top >= box.top && b.bottom <= box.bottom) {
            out.push_back(ring);
            continue;
        }
        Ring cut = CutBetween(CutBetween(ring, box.left, box.right, true), box.top, box.bottom, false);
        if (cut.size() >= 3 && ClipperLib::Area(cut) != 0) out.push_back(std::move(cut));
    }
    return out;
}

bool Overlap(const Box& a, const Box& b) {
    return !a.Empty() && !b.Empty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
           b.top <= a.bottom;
}

BoxIndex::BoxIndex(const std::vector<Box>& boxes) : boxes_(boxes) {
    for (const Box& b : boxes) all_.Add(b);
    if (all_.Empty()) return;
    // About one cell a box.
    const double side = std::ceil(std::sqrt(static_cast<double>(boxes.size())));
    columns_ = static_cast<int>(std::clamp(side, 1.0, 1024.0));
    cellWidth_ = static_cast<double>(all_.right - all_.left) / columns_ + 1;
    cellHeight_ = static_cast<double>(all_.bottom - all_.top) / columns_ + 1;
    cells_.resize(static_cast<size_t>(columns_) * columns_);
}

int BoxIndex::Cell(ClipperLib::cInt at, ClipperLib::cInt from, double size) const {
    return std::clamp(static_cast<int>(std::floor((static_cast<double>(at) - from) / size)), 0, columns_ - 1);
}

template <typename F>
void BoxIndex::ForCells(const Box& b, F&& visit) const {
    const int x0 = Cell(b.left, all_.left, cellWidth_), x1 = Cell(b.right, all_.left, cellWidth_);
    const int y0 = Cell(b.top, all_.top, cellHeight_), y1 = Cell(b.bottom, all_.top, cellHeight_);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(y) * columns_ + x);
    }
}

void BoxIndex::Insert(size_t id) {
    if (boxes_[id].Empty()) return;
    ForCells(boxes_[id], [&](size_t cell) { cells_[cell].push_back(id); });
}

template <typename F>
void BoxIndex::VisitNear(const Box& box, F&& visit) const {
    if (!Overlap(box, all_)) return;
    ForCells(box, [&](size_t cell) {
        for (size_t id : cells_[cell]) visit(id);
    });
}

std::vector<size_t> BoxIndex::Overlapping(const Box& box) const {
    std::vector<size_t> found;
    if (!Overlap(box, all_)) return found;
    // A box in several cells is met in each: kept once.
    ForCells(box, [&](size_t cell) {
        for (size_t id : cells_[cell]) {
            if (Overlap(box, boxes_[id])) found.push_back(id);
        }
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

RingLocator::RingLocator(const Ring& ring) : ring_(ring) {
    if (ring.size() < 3) return;
    for (const ClipperLib::IntPoint& q : ring) {
        top_ = std::min(top_, q.Y);
        bottom_ = std::max(bottom_, q.Y);
    }
    bands_.resize(std::clamp<size_t>(ring.size() / 16, 1, 4096));
    height_ = static_cast<double>(bottom_ - top_) / bands_.size() + 1;
    for (size_t i = 0; i < ring.size(); ++i) {
        const ClipperLib::IntPoint& a = ring[i];
        const ClipperLib::IntPoint& b = ring[(i + 1) % ring.size()];
        for (size_t k = Band(std::min(a.Y, b.Y)); k <= Band(std::max(a.Y, b.Y)); ++k) bands_[k].push_back(i);
    }
}

size_t RingLocator::Band(ClipperLib::cInt y) const {
    return std::min(bands_.size() - 1, static_cast<size_t>((static_cast<double>(y) - top_) / height_));
}

int RingLocator::Locate(const ClipperLib::IntPoint& pt) const {
    if (bands_.empty() || pt.Y < top_ || pt.Y > bottom_) return 0;
    int result = 0;
    for (size_t i : bands_[Band(pt.Y)]) {
        const ClipperLib::IntPoint& ip = ring_[i];
        const ClipperLib::IntPoint& next = ring_[(i + 1) % ring_.size()];
        if (next.Y == pt.Y && (next.X == pt.X || (ip.Y == pt.Y && ((next.X > pt.X) == (ip.X < pt.X))))) return -1;
        if ((ip.Y < pt.Y) == (next.Y < pt.Y)) continue;
        if (ip.X < pt.X && next.X <= pt.X) continue;
        if (ip.X >= pt.X && next.X > pt.X) {
            result = 1 - result;
            continue;
        }
        const double d = static_cast<double>(ip.X - pt.X) * static_cast<double>(next.Y - pt.Y) -
                         static_cast<double>(next.X - pt.X) * static_cast<double>(ip.Y - pt.Y);
        if (d == 0) return -1;
        if ((d > 0) == (next.Y > ip.Y)) result = 1 - result;
    }
    return result;
}

namespace {

// The rings of a flat union (outlines and holes that do not cross) in
// nesting order, as Clipper's PolyTree gives them: each ring followed by the
// rings inside it, siblings in the union's order, every ring reversed (the
// host's orientation). With depths, each ring's depth in the nesting there:
// 0 for an outermost outline, odd for a hole.
Rings Nested(const Rings& united, std::vector<size_t>* depths = nullptr) {
    const Nesting nesting = NestingOf(united);
    const size_t n = nesting.kept.size();
    std::vector<std::vector<size_t>> children(n);
    std::vector<size_t> roots;
    for (size_t i = 0; i < n; ++i) (nesting.parent[i] == kNoParent ? roots : children[nesting.parent[i]]).push_back(i);
    Rings out;
    std::vector<std::pair<const std::vector<size_t>*, size_t>> stack{{&roots, 0}};
    while (!stack.empty()) {
        auto& [siblings, next] = stack.back();
        if (next == siblings->size()) {
            stack.pop_back();
            continue;
        }
        const size_t i = (*siblings)[next++];
        if (depths != nullptr) depths->push_back(stack.size() - 1);
        Ring ring = united[nesting.kept[i]];
        ClipperLib::ReversePath(ring);
        out.push_back(std::move(ring));
        stack.emplace_back(&children[i], 0);
    }
    return out;
}

}  // namespace

double Area(const Rings& region) {
    double total = 0;
    for (const Ring& ring : region) total += ClipperLib::Area(ring);
    return total / (kGridPerPoint * kGridPerPoint);
}

bool Contains(const Rings& region, const Point& p) {
    const ClipperLib::IntPoint q = ToGrid(p);
    int winding = 0;
    for (const Ring& ring : region) {
        const int at = ClipperLib::PointInPolygon(q, ring);
        if (at < 0) return true;
        if (at > 0) winding += ClipperLib::Orientation(ring) ? 1 : -1;
    }
    return winding != 0;
}

Rings Outlines(const Rings& region) {
    // Clipper's own nesting (its PolyTree) tests every outline it builds
    // against every other, so the union is taken flat and nested here.
    return Nested(UniteMany(region));
}

Rings OutlinesOfUnion(const Rings& united) { return Nested(united); }

std::vector<Rings> Components(const Rings& region) { return ComponentsOfUnion(UniteMany(region)); }

std::vector<Rings> ComponentsOfUnion(const Rings& united) {
    // Each outline with the holes right inside it, found by depth: a hole
    // listed after an island (in an earlier hole) belongs to the outline
    // around both, not to the island.
    std::vector<size_t> depths;
    Rings rings = Nested(united, &depths);
    std::vector<Rings> out;
    std::vector<size_t> outlineAt;  // the component of the outline last met at each even depth
    for (size_t i = 0; i < rings.size(); ++i) {
        const size_t depth = depths[i];
        if (depth % 2 == 0) {
            outlineAt.resize(depth / 2 + 1);
            outlineAt[depth / 2] = out.size();
            out.push_back({std::move(rings[i])});
        } else {
            out[outlineAt[depth / 2]].push_back(std::move(rings[i]));
        }
    }
    return out;
}

bool FitsPaths(const Rings& outlines) {
    return std::all_of(outlines.begin(), outlines.end(), [](const Ring& r) { return r.size() <= kMaxAnchors; });
}

ArtId PlaceRegion(Document& doc, Document::Place place, ArtId reference, const Rings& outlines, const PathStyle& style,
                  bool forceCompound) {
    if (outlines.empty()) return 0;
    if (!forceCompound && outlines.size() == 1) return PlaceRing(doc, place, reference, outlines[0], true, style);
    const ArtId compound = doc.NewArtAt(ArtType::CompoundPath, place, reference);
    Art* art = doc.GetArt(compound);
    if (art == nullptr) return 0;
    art->style = style;
    art->attributes = kArtSelected;
    for (const Ring& ring : outlines) {
        if (PlaceRing(doc, Document::Place::InsideOnBottom, compound, ring, true, style) == 0) {
            doc.DisposeArt(compound);
            return 0;
        }
    }
    return compound;
}

ArtId PlacePolyline(Document& doc, Document::Place place, ArtId reference, const Polyline& line,
                    const PathStyle& style) {
    return PlaceRing(doc, place, reference, line.points, line.closed, style);
}

}  // namespace standin::geometry
