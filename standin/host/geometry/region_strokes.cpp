// Curves flattened onto the grid, and the regions of strokes: a union of
// pieces (every edge swept along its normal, a wedge or disc at every join,
// the caps), dashes cut along the line first; a long round-joined stroke is
// swept a run of points at a time.
#include "region_parts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "parallel.h"

namespace standin::geometry {

namespace {

// Deepest halving of one curve while flattening (2^16 pieces).
constexpr int kMaxFlattenDepth = 16;

constexpr double kPi = 3.14159265358979323846;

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

// A round-joined stroke of more than kMostPointsInOneStrokeSweep points is
// swept a run of at most kPointsPerStrokeRun points at a time.
constexpr size_t kMostPointsInOneStrokeSweep = 2000;

constexpr size_t kPointsPerStrokeRun = 100;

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

}  // namespace standin::geometry
