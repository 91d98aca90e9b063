// Flattening, regions, stroke construction and offsets on Clipper 1, and
// regions placed back into the document as art.
#include "region_geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace standin::geometry {
namespace {

// Deepest halving of one curve while flattening (2^16 pieces).
constexpr int kMaxFlattenDepth = 16;
// The most anchors a path can count through the path suite.
constexpr size_t kMaxAnchors = 32767;
constexpr double kPi = 3.14159265358979323846;

// Carries points while curves are flattened and grid units while strokes are built. ToVec and
// ToInt change the type but not the scale, so mixing the two units goes unnoticed by the compiler.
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

// Measures to the chord as a segment, not as an endless line, so a handle beyond its end still
// counts as far: with a at (0,0), b at (10,0) and q at (13,4), t is clamped to 1 and the distance
// is 5, not 4. A chord of zero length measures to a, which lets a loop that ends where it starts
// be halved too.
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
    // The depth limit also ends the recursion for coordinates that are not numbers, whose
    // distances never pass the flatness test. FlattenPath rejects such points afterwards.
    if (depth >= kMaxFlattenDepth ||
        (DistanceToChord(p1, p0, p3) <= kFlatness && DistanceToChord(p2, p0, p3) <= kFlatness)) {
        // The start point is left to the caller, so that the two halves of a curve don't both add
        // the point they share.
        out->push_back(p3);
        return;
    }
    // Halves the curve by de Casteljau's construction at t = 0.5: p0, ab, abc, mid and mid, bcd,
    // cd, p3 are the control points of two cubics that together trace the same curve.
    const Vec ab = Lerp(p0, p1, 0.5), bc = Lerp(p1, p2, 0.5), cd = Lerp(p2, p3, 0.5);
    const Vec abc = Lerp(ab, bc, 0.5), bcd = Lerp(bc, cd, 0.5);
    const Vec mid = Lerp(abc, bcd, 0.5);
    // The first half must go before the second, as the points are appended in the order of travel.
    FlattenCubic(p0, ab, abc, mid, depth + 1, out);
    FlattenCubic(mid, bcd, cd, p3, depth + 1, out);
}

// Positive orientation, so that a non-zero union of pieces adds them all.
void Orient(Ring* ring) {
    if (ClipperLib::Area(*ring) < 0) ClipperLib::ReversePath(*ring);
}

// Both operands are read non-zero, so a hole has to run against its outer ring, as Clipper's own
// results do. A hole running the same way would be filled.
Rings Boolean(ClipperLib::ClipType type, const Rings& a, const Rings& b) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    Rings out;
    clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// Where positively oriented pieces overlap their windings add to 2 or more and stay filled. A
// space they merely surround has winding 0 and becomes a hole.
Rings UnionOfPieces(const Rings& pieces) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(pieces, ClipperLib::ptSubject, true);
    Rings out;
    clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// A polygon within kArcTolerance of the circle of radius r (grid units).
Ring Disc(Vec centre, double r) {
    const double tolerance = kArcTolerance * kGridPerPoint;
    int steps = 8;
    // A chord over 1/n of the circle strays r * (1 - cos(pi / n)) from it, which is solved here
    // for n. With r = 100 tolerances, pi / acos(0.99) is about 22.2, so 23 steps. Radii up to the
    // tolerance keep the 8 steps, which also keeps the argument of acos in its range.
    if (r > tolerance) steps = std::max(steps, static_cast<int>(std::ceil(kPi / std::acos(1 - tolerance / r))));
    // For very large radii this cap wins over the tolerance.
    steps = std::min(steps, 4096);
    Ring ring;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * kPi * i / steps;
        ring.push_back(ToInt(centre + Vec{std::cos(a), std::sin(a)} * r));
    }
    return ring;
}

// The corners must follow one another around the piece, but may run either way, since Orient turns
// the ring. AddJoin relies on this: its wedges run one way for left turns and the other for right
// turns.
void AddPiece(std::initializer_list<Vec> corners, Rings* pieces) {
    Ring ring;
    for (Vec v : corners) ring.push_back(ToInt(v));
    if (std::fabs(ClipperLib::Area(ring)) < 1) return;  // no area on the grid
    Orient(&ring);
    pieces->push_back(std::move(ring));
}

// Compares on the grid and drops repeats that follow one another, so that no edge has zero length:
// AddStrokePieces divides by the edge lengths. A point the line comes back to later is kept.
std::vector<Vec> Distinct(const Polyline& line) {
    std::vector<Vec> pts;
    for (const ClipperLib::IntPoint& q : line.points) {
        if (pts.empty() || !(ToInt(pts.back()) == q)) pts.push_back(ToVec(q));
    }
    // The edge from last to first is implied in a closed line, so a repeated start at the end
    // would be a zero-length edge as well. One point is left even when they all coincide.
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
    // For unit directions these are the sine and cosine of the turn, positive sine for a left turn
    // with y up.
    const double turn = Cross(t1, t2);
    const double c = Dot(t1, t2);
    // A full reversal also has zero sine, but its cosine is -1, so it goes on and gets its join.
    // Returning for equal directions also keeps the division by the length of t2 - t1 below from
    // being one by zero.
    if (std::fabs(turn) < 1e-12 && c > 0) return;  // straight on
    if (shape.join == LineJoin::Round) {
        pieces->push_back(Disc(v, d));
        Orient(&pieces->back());
        return;
    }
    // Left turns open a gap on the right, right turns on the left.
    const double side = turn > 0 ? -1 : 1;
    // Normals pointing to the open side. For t1 = (1,0) and t2 = (0,1), a left turn, side is -1,
    // so n1 = (0,-1) and n2 = (1,0): the gap lies below and to the right of v.
    const Vec n1{-t1.y * side, t1.x * side};
    const Vec n2{-t2.y * side, t2.x * side};
    const Vec a1 = v + n1 * d, a2 = v + n2 * d;
    // Into the turn: along the bisector of the incoming edge (backwards) and the outgoing one.
    const Vec inward = (t2 - t1) * (reach / Length(t2 - t1));
    const Vec inner = v + inward;
    // The miter's length over the half width is 1/sin(phi/2) = sqrt(2/(1+c)).
    if (shape.join == LineJoin::Miter && c > -1 + 1e-12 && 2 / (1 + c) <= shape.miterLimit * shape.miterLimit) {
        // The sum of the normals has length sqrt(2 * (1 + c)), so this scaling puts the tip where
        // the two outer edges meet. At a right angle c = 0 and, with the normals above, the tip is
        // v + (d,-d), sqrt(2) half widths away; a miter limit of 1.4 (1.96 < 2) would refuse it.
        // The bound on c in the condition keeps a reversal from dividing by nearly zero.
        const Vec tip = v + (n1 + n2) * (d / (1 + c));
        AddPiece({inner, a1, tip, a2}, pieces);
        return;
    }
    // The bevel also serves miters that exceed the limit.
    AddPiece({inner, a1, a2}, pieces);
}

// A cap at the end of an open line; a square one reaches `reach` back into
// the end edge's strip, so that it overlaps it by area (as a join's wedge does).
void AddCap(Vec end, Vec outward, double d, double reach, LineCap cap, Rings* pieces) {
    // A butt cap adds nothing, because the edge's own strip already ends square at the point.
    if (cap == LineCap::Round) {
        pieces->push_back(Disc(end, d));
        Orient(&pieces->back());
    } else if (cap == LineCap::Square) {
        const Vec n{-outward.y, outward.x};
        const Vec back = end - outward * reach;
        AddPiece({back + n * d, end + n * d + outward * d, end - n * d + outward * d, back - n * d}, pieces);
    }
}

// Builds the stroke as overlapping pieces: a strip of width 2d for each edge, then joins and caps.
// They make an outline only after UnionOfPieces. The points are in grid units; there must be at
// least one, and neighbours must differ, as Distinct leaves them.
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
    // A closed line has one more edge, from the last point back to the first, which the modulo
    // below picks up.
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
    // An open line has joins at its inner points alone, as its ends take caps. In a closed line of
    // 4 points, point 0 joins edge (0 + 4 - 1) % 4 = 3 to edge 0. The smaller of the two reaches
    // is passed because the wedge's inner corner must stay within both strips.
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const size_t before = (i + edges - 1) % edges;
        AddJoin(pts[i], dirs[before], dirs[i], d, std::min(reach(before), reach(i)), shape, pieces);
    }
    if (!closed) {
        // The first edge leads away from the start, so its direction is turned round to point
        // outward.
        AddCap(pts[0], dirs[0] * -1, d, reach(0), shape.cap, pieces);
        AddCap(pts[n - 1], dirs[edges - 1], d, reach(edges - 1), shape.cap, pieces);
    }
}

// The dashes of a polyline as open pieces (grid units).
std::vector<std::vector<Vec>> Dashes(const std::vector<Vec>& pts, bool closed, const std::vector<double>& pattern,
                                     double offset) {
    // Walks the line while using up pattern entries, starting with a dash at entry 0. The pattern
    // comes in grid units already, whereas the offset is still in points. The sum of the pattern
    // must be positive, which StrokeRegion checks before it calls.
    std::vector<std::vector<Vec>> out;
    const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    std::vector<Vec> path = pts;
    if (closed && !pts.empty()) path.push_back(pts.front());
    // Where in the pattern the line starts.
    double phase = std::fmod(offset * kGridPerPoint, period);
    // fmod keeps the sign of the offset. In grid units, a pattern of 4, 2 with offset -1 gives
    // phase 5: the loop below passes the dash of 4, leaving 1 into the gap, so the line begins
    // with 1 unit of gap.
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
        // An entry that ends exactly at a corner is not cut here but at the start of the next
        // edge, with left at 0. This can repeat a point in the dash, which the caller's Distinct
        // removes again.
        while (length > left) {
            const Vec cut = Lerp(a, b, left / length);
            if (on) {
                current.push_back(cut);
                out.push_back(std::move(current));
                current.clear();
            } else {
                current = {cut};
            }
            // The state is flipped instead of read from the entry's index, so a pattern with a
            // single entry still alternates: 3 on, 3 off for a pattern of 3.
            on = !on;
            length -= left;
            a = cut;
            entry = (entry + 1) % pattern.size();
            left = pattern[entry];
        }
        left -= length;
        // Corners within a dash are kept, so that the stroke gets its joins there.
        if (on) current.push_back(b);
    }
    // The line can end in the middle of a dash, which is kept at the length it has reached.
    if (on && !current.empty()) out.push_back(std::move(current));
    return out;
}

// Starts with the children because the root of Clipper's tree has no contour of its own. A contour
// with too few points is left out, but what is nested in it is still visited.
void CollectOutlines(const ClipperLib::PolyNode& node, Rings* out) {
    for (const ClipperLib::PolyNode* child : node.Childs) {
        if (child->Contour.size() >= 3) {
            Ring ring = child->Contour;
            // Clipper's outers run counter-clockwise with y up; the host's clockwise.
            ClipperLib::ReversePath(ring);
            out->push_back(std::move(ring));
        }
        CollectOutlines(*child, out);
    }
}

// Both handles sit on the anchor, which makes the sides straight.
std::vector<Segment> SegmentsOf(const Ring& ring) {
    std::vector<Segment> segments;
    segments.reserve(ring.size());
    for (const ClipperLib::IntPoint& q : ring) {
        const Point p = FromGrid(q);
        segments.push_back(Segment{p, p, p, 1});
    }
    return segments;
}

// Answers 0 when the new art cannot be reached, which PlaceRegion takes as its sign to give up.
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

// The lengths stay in points here; StrokeRegion scales the width, the dashes and, through Dashes,
// the offset to the grid.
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

// Rounds to the nearest grid point, so going to the grid and back can move a point by up to half a
// grid unit along each axis.
ClipperLib::IntPoint ToGrid(const Point& p) { return ToInt(Vec{p.h * kGridPerPoint, p.v * kGridPerPoint}); }
Point FromGrid(const ClipperLib::IntPoint& q) {
    return Point{static_cast<double>(q.X) / kGridPerPoint, static_cast<double>(q.Y) / kGridPerPoint};
}

// False means a coordinate that is not finite or lies beyond kMaxCoordinate, and the line may then
// hold part of the points. An empty path is no failure: it answers true with no points.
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
        // With both facing handles on their anchors the segment is straight, and its end point is
        // enough.
        if (a.out == a.p && z.in == z.p) {
            points.push_back(ToVec(z.p));
        } else {
            FlattenCubic(ToVec(a.p), ToVec(a.out), ToVec(z.in), ToVec(z.p), 0, &points);
        }
    }
    for (const Vec& v : points) {
        // The range has to be checked before ToGrid, since rounding to an integer has no defined
        // result for values that don't fit.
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

// Missing art and art of other types answer true with no lines, so false always means that a
// coordinate was out of range. The lines gathered until then may still be in the list and must not
// be used.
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
        // A line of a single point is kept, as a stroke may show its caps there.
        if (!line.points.empty()) lines->push_back(std::move(line));
    }
    return true;
}

bool FillRegion(const Document& doc, ArtId id, Rings* region) {
    region->clear();
    std::vector<Polyline> lines;
    if (!FlattenArt(doc, id, &lines)) return false;
    Rings rings;
    for (Polyline& line : lines) {
        // Fewer than three points enclose nothing. The closed flag isn't looked at: an open path
        // is filled as if its ends were joined.
        if (line.points.size() >= 3) rings.push_back(std::move(line.points));
    }
    if (rings.empty()) return true;
    const Art* art = doc.GetArt(id);
    // The rule comes from the art asked for, so a compound path's own style decides for its
    // members together. For a square within a square running the same way, the middle counts 2: a
    // hole under even-odd, filled under non-zero.
    const ClipperLib::PolyFillType rule = art->style->evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(rings, ClipperLib::ptSubject, true);
    // Clipper returns outer rings and holes with opposite orientation, so the result can be read
    // non-zero from here on, whichever rule made it.
    clipper.Execute(ClipperLib::ctUnion, *region, rule, rule);
    return true;
}

Rings StrokeRegion(const std::vector<Polyline>& lines, const StrokeShape& shape) {
    const double d = shape.halfWidth * kGridPerPoint;
    // Written as a negation so that a width that is not a number yields an empty region too.
    if (!(d > 0)) return {};
    std::vector<std::pair<std::vector<Vec>, bool>> pieces;  // (points, closed)
    // A pattern whose lengths are all zero is drawn solid; Dashes could make no progress with a
    // period of 0.
    const bool dashed = !shape.dash.empty() && std::accumulate(shape.dash.begin(), shape.dash.end(), 0.0) > 0;
    std::vector<double> pattern;
    for (double length : shape.dash) pattern.push_back(length * kGridPerPoint);
    for (const Polyline& line : lines) {
        const std::vector<Vec> pts = Distinct(line);
        if (pts.empty()) continue;
        if (!dashed) {
            // A closed line of two points only goes there and back, so it is stroked as an open
            // one, with caps.
            pieces.emplace_back(pts, line.closed && pts.size() > 2);
            continue;
        }
        for (const std::vector<Vec>& dash : Dashes(pts, line.closed, pattern, shape.dashOffset)) {
            Polyline piece;
            for (Vec v : dash) piece.points.push_back(ToInt(v));
            // Dashes shorter than the grid can shrink to one point here, and dashes of zero length
            // always do. They then show as their caps alone.
            pieces.emplace_back(Distinct(piece), false);
        }
    }
    Rings parts;
    if (shape.join == LineJoin::Round) {
        // Clipper's round joins are exact within the arc tolerance, and fast.
        ClipperLib::ClipperOffset offset(2.0, kArcTolerance * kGridPerPoint);
        for (const auto& [pts, closed] : pieces) {
            // Lone points go to AddStrokePieces so that the cap decides their shape: a disc, a
            // square, or nothing for butt caps.
            if (pts.size() < 2) {
                AddStrokePieces(pts, false, d, shape, &parts);
                continue;
            }
            Ring ring;
            for (Vec v : pts) ring.push_back(ToInt(v));
            const ClipperLib::EndType end = closed                        ? ClipperLib::etClosedLine
                                            : shape.cap == LineCap::Round ? ClipperLib::etOpenRound
                                            : shape.cap == LineCap::Square ? ClipperLib::etOpenSquare
                                                                           : ClipperLib::etOpenButt;
            offset.AddPath(ring, ClipperLib::jtRound, end);
        }
        Rings swept;
        offset.Execute(swept, d);
        parts.insert(parts.end(), swept.begin(), swept.end());
        // The swept outline and the lone points' caps may overlap, so they are united once more.
        return UnionOfPieces(parts);
    }
    for (const auto& [pts, closed] : pieces) AddStrokePieces(pts, closed, d, shape, &parts);
    return UnionOfPieces(parts);
}

// A positive distance grows the region and a negative one shrinks it. Round joins are left to
// Clipper, which takes the signed distance and needs holes to run against their outer rings.
Rings OffsetRegion(const Rings& region, double distance, LineJoin join, double miterLimit) {
    if (region.empty() || distance == 0) return region;
    if (join == LineJoin::Round) {
        ClipperLib::ClipperOffset offset(2.0, kArcTolerance * kGridPerPoint);
        offset.AddPaths(region, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        Rings out;
        offset.Execute(out, distance * kGridPerPoint);
        return out;
    }
    std::vector<Polyline> boundary;
    for (const Ring& ring : region) boundary.push_back(Polyline{ring, true});
    StrokeShape shape;
    shape.halfWidth = std::fabs(distance);
    shape.join = join;
    shape.miterLimit = miterLimit;
    const Rings band = StrokeRegion(boundary, shape);
    // The band reaches the distance to both sides of the boundary. For a square with sides of 10,
    // mitered corners and distance 2, uniting gives sides of 14; with distance -2, subtracting
    // leaves 6.
    return distance > 0 ? Unite(region, band) : Subtract(region, band);
}

Rings Unite(const Rings& a, const Rings& b) { return Boolean(ClipperLib::ctUnion, a, b); }
Rings Subtract(const Rings& a, const Rings& b) { return Boolean(ClipperLib::ctDifference, a, b); }
Rings Intersect(const Rings& a, const Rings& b) { return Boolean(ClipperLib::ctIntersection, a, b); }

std::vector<Polyline> ClipLines(const std::vector<Polyline>& lines, const Rings& region, bool keepInside) {
    ClipperLib::Clipper clipper;
    for (const Polyline& line : lines) {
        Ring open = line.points;
        // Clipper takes these as open lines, so the closing edge has to be spelled out or it would
        // be lost. The pieces come back open even where a closed line was not cut.
        if (line.closed && !open.empty()) open.push_back(open.front());
        if (open.size() >= 2) clipper.AddPath(open, ClipperLib::ptSubject, false);
    }
    clipper.AddPaths(region, ClipperLib::ptClip, true);
    // Clipper 1 hands out the results of clipping open lines through a tree only, not as plain
    // paths.
    ClipperLib::PolyTree tree;
    clipper.Execute(keepInside ? ClipperLib::ctIntersection : ClipperLib::ctDifference, tree, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    Rings open;
    ClipperLib::OpenPathsFromPolyTree(tree, open);
    std::vector<Polyline> out;
    for (Ring& ring : open) {
        if (ring.size() >= 2) out.push_back(Polyline{std::move(ring), false});
    }
    return out;
}

// Signed: holes count against outer rings. A 10 by 10 square with a 4 by 4 hole gives 84, and -84
// once Outlines has reversed its rings.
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
        // PointInPolygon answers -1 for a point on the ring itself, so the edge counts as inside,
        // even that of a hole.
        if (at < 0) return true;
        // Within a hole the outer ring's winding and the hole's cancel to 0. The sign doesn't
        // matter at the end, so reversed rings work as well.
        if (at > 0) winding += ClipperLib::Orientation(ring) ? 1 : -1;
    }
    return winding != 0;
}

Rings Outlines(const Rings& region) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(region, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    Rings out;
    CollectOutlines(tree, &out);
    return out;
}

std::vector<Rings> Components(const Rings& region) {
    std::vector<Rings> out;
    for (const Ring& ring : Outlines(region)) {
        // Outlines has turned the rings round, so here an outer ring has negative area and starts
        // a new component, while a ring with positive area joins the one begun last. The test for
        // an empty list keeps back() from being called without an element.
        if (ClipperLib::Area(ring) < 0 || out.empty()) {
            out.push_back({ring});
        } else {
            out.back().push_back(ring);
        }
    }
    return out;
}

// PlaceRegion doesn't check the number of anchors itself, so a caller has to ask here first.
bool FitsPaths(const Rings& outlines) {
    return std::all_of(outlines.begin(), outlines.end(), [](const Ring& r) { return r.size() <= kMaxAnchors; });
}

ArtId PlaceRegion(Document& doc, Document::Place place, ArtId reference, const Rings& outlines, const PathStyle& style,
                  bool forceCompound) {
    if (outlines.empty()) return 0;
    // A single outline becomes a plain path unless the caller insists on a compound one.
    if (!forceCompound && outlines.size() == 1) return PlaceRing(doc, place, reference, outlines[0], true, style);
    const ArtId compound = doc.NewArtAt(ArtType::CompoundPath, place, reference);
    Art* art = doc.GetArt(compound);
    if (art == nullptr) return 0;
    art->style = style;
    art->attributes = kArtSelected;
    for (const Ring& ring : outlines) {
        // Adding at the bottom keeps the outlines in their order from the top down. If one fails,
        // the compound is disposed of, so that no partly filled one stays in the document.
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
