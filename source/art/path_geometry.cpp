// Path geometry and segment records.
//
// Divisions: static helpers (flattening, writing a segment, conversion to
// steps); records and indices; orientation and angles; changing paths;
// inside tests and directions; the three approximations.
#include "art/path_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/plot_units.h"
#include "shell/error_frames.h"
#include "shell/host_memory.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::HostBlock;
using hostsdk::PathSegment;
using hostsdk::RealBezier;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

// ---- Static helpers -----------------------------------------------------------------

// The first parameter of every curves-to-points call: no chord limit to speak of.
constexpr float kFlattenPieceLimit = 10000.0f;
constexpr float kAreaFlatness = 1.0f;
constexpr float kInsideFlatness = 5.0f;
constexpr float kApproximationFlatness = 0.01f;  // at one tenth of the size
constexpr float kLengthFlatness = 0.01f;
// A Bezier is straight when its middle lies within about 0.1° of 180° and both
// handles within about 0.1° of the chord. The bounds are kept to the last
// digit: which segments print as lines depends on them.
constexpr double kStraightLow = 3.1398474117120108;
constexpr double kStraightHigh = 3.1433380703131357;
constexpr double kHandleAlongChord = 0.0017453293005625407;
constexpr float kArcFitTolerance = 0.01f;  // of the radius
constexpr float kNoAnchorDistance = 10000.0f;
// Bisection halves the parameter interval; past this many steps a float t
// no longer changes.
constexpr int kLengthSearchSteps = 60;
// A bound on the pieces of one arc fit; real curves need a handful.
constexpr int kMaxArcPieces = 100000;

// The curves through count segments as points; raises a host failure.
std::vector<RealPoint> FlattenSegmentArray(const PathSegment* segments, int32_t count, float pieceLength,
                                           float flatness) {
    int32_t pointCount = 0;
    RealPoint* points = nullptr;
    RaiseIfError(sAIPathConstruction->CurvesToPoints(count, segments, pieceLength, flatness, &pointCount, &points,
                                                     AllocBlockCallback, FreeBlockCallback));
    std::vector<RealPoint> out;
    try {
        out.assign(points, points + pointCount);
    } catch (...) {
        FreeBlockCallback(points);
        throw;
    }
    FreeBlockCallback(points);
    return out;
}

// The curves through the segments as points; raises a host failure.
std::vector<RealPoint> FlattenSegments(const std::vector<PathSegment>& segments, float flatness) {
    return FlattenCurves(segments, kFlattenPieceLimit, flatness);
}

void WriteSegment(ArtHandle path, int16_t index, const PathSegment& segment) {
    RaiseIfError(sAIPath->SetPathSegments(path, index, 1, &segment));
}

// The path's segments and a copy of the first, so the outline is closed.
std::vector<PathSegment> ClosedOutline(ArtHandle path) {
    std::vector<PathSegment> segments = SegmentsOf(path);
    if (!segments.empty()) segments.push_back(segments.front());
    return segments;
}

// The winding test against an outline already flattened.
bool PointInsidePoints(const std::vector<RealPoint>& outline, const RealPoint& point) {
    double sum = 0;
    for (size_t k = 0; k + 1 < outline.size(); ++k) sum += AngleAtVertex(outline[k], point, outline[k + 1]);
    return std::fabs(sum) > kPi;
}

// PointInsidePoints for many points against one outline. Off the outline
// the angles of a closed polyline around a point add up to 2 pi times its
// winding number, which the edges crossing the point's height give exactly:
// those are looked up in bands of heights. A point on or next to an edge
// (where an angle of pi leaves the sum undecided), and an outline that does
// not end where it starts, are left to the sum of angles.
class OutlineWinding {
public:
    explicit OutlineWinding(const std::vector<RealPoint>& outline) : outline_(outline) {
        const size_t n = outline.size();
        if (n < 2 || outline.front().h != outline.back().h || outline.front().v != outline.back().v) return;
        double scale = 1;
        for (const RealPoint& p : outline) {
            if (!std::isfinite(p.h) || !std::isfinite(p.v)) return;
            bottom_ = std::min<double>(bottom_, p.v);
            top_ = std::max<double>(top_, p.v);
            scale = std::max({scale, std::fabs(static_cast<double>(p.h)), std::fabs(static_cast<double>(p.v))});
        }
        near_ = scale * 1e-7;
        bottom_ -= near_;
        top_ += near_;
        bands_.resize(std::clamp<size_t>(n / 16, 1, 4096));
        height_ = (top_ - bottom_) / bands_.size();
        for (size_t k = 0; k + 1 < n; ++k) {
            const double low = std::min<double>(outline[k].v, outline[k + 1].v) - near_;
            const double high = std::max<double>(outline[k].v, outline[k + 1].v) + near_;
            for (size_t b = Band(low); b <= Band(high); ++b) bands_[b].push_back(k);
        }
    }

    bool Inside(const RealPoint& point) const {
        const double x = point.h, y = point.v;
        if (bands_.empty() || !std::isfinite(x) || !std::isfinite(y)) return PointInsidePoints(outline_, point);
        if (y < bottom_ || y > top_) return false;
        int winding = 0;
        for (size_t k : bands_[Band(y)]) {
            const RealPoint& a = outline_[k];
            const RealPoint& b = outline_[k + 1];
            const double ax = a.h - x, ay = a.v - y, bx = b.h - x, by = b.v - y;
            // The distance to the edge, against the margin.
            const double ex = bx - ax, ey = by - ay;
            const double length2 = ex * ex + ey * ey;
            const double t = length2 > 0 ? std::clamp(-(ax * ex + ay * ey) / length2, 0.0, 1.0) : 0.0;
            const double dx = ax + ex * t, dy = ay + ey * t;
            if (dx * dx + dy * dy <= near_ * near_) return PointInsidePoints(outline_, point);
            const double cross = ax * by - ay * bx;
            if (ay <= 0) {
                if (by > 0 && cross > 0) ++winding;
            } else if (by <= 0 && cross < 0) {
                --winding;
            }
        }
        return winding != 0;
    }

private:
    size_t Band(double y) const {
        const double at = std::floor((y - bottom_) / height_);
        return static_cast<size_t>(std::clamp(at, 0.0, static_cast<double>(bands_.size() - 1)));
    }

    const std::vector<RealPoint>& outline_;
    double bottom_ = INFINITY, top_ = -INFINITY, height_ = 1, near_ = 0;
    std::vector<std::vector<size_t>> bands_;
};

// Every point of a flattened inner outline but its closing one inside the outline around.
bool AllInside(const std::vector<RealPoint>& points, const OutlineWinding& around) {
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        if (!around.Inside(points[k])) return false;
    }
    return true;
}
bool AllInside(const std::vector<RealPoint>& points, const std::vector<RealPoint>& around) {
    return AllInside(points, OutlineWinding(around));
}

double Distance(const RealPoint& a, const RealPoint& b) { return std::hypot(b.h - a.h, b.v - a.v); }

RealPoint Evaluate(const RealBezier& b, float t) {
    RealPoint p{};
    sAIRealBezier->EvaluateBezier(&b, t, &p);
    return p;
}

RealPoint Transform(const RealMatrix& m, const RealPoint& p) {
    RealPoint out{};
    sAIRealMath->TransformPoint(&m, &p, &out);
    return out;
}

RealPoint Tenth(const RealPoint& p) { return RealPoint{p.h / 10.0f, p.v / 10.0f}; }
RealPoint TimesTen(const RealPoint& p) { return RealPoint{p.h * 10.0f, p.v * 10.0f}; }

bool Finite(const RealPoint& p) { return std::isfinite(p.h) && std::isfinite(p.v); }

// Where the records of one call go.
struct RecordSink {
    HostBlock* block;
    int32_t* count;
    float stepMm;
    size_t blockSize = 0;  // bytes, once known

    void Point(const RealPoint& p) {
        SegmentRecord r{};
        r.kind = kLinePointRecord;
        r.values[0] = PointsToStepsAt(p.h, stepMm);
        r.values[1] = PointsToStepsAt(p.v, stepMm);
        Store(r);
    }
    // Room for n more records in one allocation, as large as storing them
    // one by one would have grown an empty block.
    void Reserve(size_t n) {
        if (*block != nullptr || n == 0) return;
        const size_t needed = (static_cast<size_t>(*count) + n) * sizeof(SegmentRecord);
        size_t records = kRecordBlockGrowth;
        while (records * sizeof(SegmentRecord) <= needed) records += kRecordBlockGrowth;
        HostBlock made = nullptr;
        RaiseIfError(sAIBlock->AllocateBlock(records * sizeof(SegmentRecord), &made));
        *block = made;
        blockSize = records * sizeof(SegmentRecord);
    }
    void Store(const SegmentRecord& r) {
        RaiseIfError(StoreSegmentRecord(*count, block, r, &blockSize));
        ++*count;
    }
};

bool SameBits(const RealPoint& a, const RealPoint& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Steps 1 and 2 shared by the approximations: both segments through the
// plot matrix, handles onto their anchors when the curve is straight.
// A handle on its anchor (the same bits) lands where the anchor does, so it
// is not carried through the host a second time.
RealBezier PrepareSegments(PathSegment* start, PathSegment* end, const RealMatrix& m) {
    for (PathSegment* s : {start, end}) {
        const RealPoint anchor = s->p;
        s->p = Transform(m, anchor);
        s->in = SameBits(s->in, anchor) ? s->p : Transform(m, s->in);
        s->out = SameBits(s->out, anchor) ? s->p : Transform(m, s->out);
        if (!Finite(s->p) || !Finite(s->in) || !Finite(s->out)) RaiseIfError(hostsdk::kBadParameterError);
    }
    RealBezier b{start->p, start->out, end->in, end->p};
    // A curve whose handles lie on its anchors already is the line the test
    // would make of it: the test is not asked.
    if (!(SameBits(b.p1, b.p0) && SameBits(b.p2, b.p3)) && IsBezierStraight(b)) {
        start->in = start->out = start->p;
        end->in = end->out = end->p;
        b = RealBezier{start->p, start->p, end->p, end->p};
    }
    return b;
}

// The curve of b flattened at one tenth of its size with flatness 0.01 (the
// point density of 0.1 pt at full size), back at full size. The ends are the
// anchors themselves, not a rounding of them through the tenth.
// A line (handles on its anchors) well within the piece limit is its two
// anchors: no point of it strays from the chord, so the host is not asked.
std::vector<RealPoint> FlattenAtTenth(const RealBezier& b) {
    if (SameBits(b.p1, b.p0) && SameBits(b.p2, b.p3) && Distance(Tenth(b.p0), Tenth(b.p3)) < kFlattenPieceLimit / 2)
        return {b.p0, b.p3};
    const PathSegment tenth[2] = {
        PathSegment{Tenth(b.p0), Tenth(b.p0), Tenth(b.p1), 1},
        PathSegment{Tenth(b.p3), Tenth(b.p2), Tenth(b.p3), 1},
    };
    std::vector<RealPoint> points = FlattenSegmentArray(tenth, 2, kFlattenPieceLimit, kApproximationFlatness);
    for (RealPoint& p : points) p = TimesTen(p);
    if (!points.empty()) {
        points.front() = b.p0;
        points.back() = b.p3;
    }
    return points;
}

void StoreSplineGroups(const std::vector<RealPoint>& points, RecordSink* sink) {
    const int32_t n = static_cast<int32_t>(points.size());
    if (n < 3) {
        for (const RealPoint& p : points) sink->Point(p);
        return;
    }
    int32_t i = 2;
    for (; i < n; i += 2) {
        const RealPoint* group[3] = {&points[static_cast<size_t>(i == 2 ? 0 : i - 3)],
                                     &points[static_cast<size_t>(i - 1)], &points[static_cast<size_t>(i)]};
        SegmentRecord r{};
        r.kind = kSplineRecord;
        for (int k = 0; k < 3; ++k) {
            r.values[2 * k] = PointsToStepsAt(group[k]->h, sink->stepMm);
            r.values[2 * k + 1] = PointsToStepsAt(group[k]->v, sink->stepMm);
        }
        sink->Store(r);
    }
    if (i == n) sink->Point(points[static_cast<size_t>(n - 1)]);
}

// One piece of the arc fit: an arc record when a circle fits it, false when
// it must be split.
enum class PieceFit { Lines, Arc, Split };

PieceFit FitPiece(const RealBezier& b, SegmentRecord* arc, float stepMm) {
    const RealPoint p0 = b.p0, p1 = b.p1, p2 = b.p2, p3 = b.p3;
    const RealPoint m = Evaluate(b, 0.5f);
    const double l03 = Distance(p0, p3), l0m = Distance(p0, m), lm3 = Distance(m, p3);
    const double l01 = Distance(p0, p1), l23 = Distance(p2, p3);
    if (l01 < 1 && l23 < 1) return PieceFit::Lines;
    if (l0m < 2.0) return PieceFit::Lines;
    const double cx = p3.h - p0.h, cy = p3.v - p0.v;
    const double side1 = cx * (p1.v - p0.v) - cy * (p1.h - p0.h);
    const double side2 = cx * (p2.v - p0.v) - cy * (p2.h - p0.h);
    if (side1 * side2 <= 0) return PieceFit::Split;
    const double theta = std::acos((l0m * l0m + lm3 * lm3 - l03 * l03) / (2 * l0m * lm3));
    // acos gives π only for a straight angle, which no circle fits.
    if (!(theta >= 0 && theta < std::numbers::pi)) return PieceFit::Split;
    const double r = l03 / (2 * std::sin(theta));
    const double sMid = (m.h - p0.h) / (m.v - p0.v);
    const double sChord = (p3.h - p0.h) / (p3.v - p0.v);
    const double k = r / l01, k2 = r / l23;
    RealPoint c1{}, c2{};
    int16_t direction = 0;
    if (sMid > sChord) {
        c1 = RealPoint{static_cast<float>(p0.h + (p0.v - p1.v) * k), static_cast<float>(p0.v - (p0.h - p1.h) * k)};
        c2 = RealPoint{static_cast<float>(p3.h + (p2.v - p3.v) * k2), static_cast<float>(p3.v - (p2.h - p3.h) * k2)};
        direction = -1;
    } else {
        c1 = RealPoint{static_cast<float>(p0.h - (p0.v - p1.v) * k), static_cast<float>(p0.v + (p0.h - p1.h) * k)};
        c2 = RealPoint{static_cast<float>(p3.h - (p2.v - p3.v) * k2), static_cast<float>(p3.v + (p2.h - p3.h) * k2)};
        direction = 1;
    }
    if (!(Distance(c1, c2) < r * kArcFitTolerance)) return PieceFit::Split;
    *arc = SegmentRecord{};
    arc->kind = kArcRecord;
    const RealPoint* values[4] = {&p0, &m, &p3, &c1};
    for (int i = 0; i < 4; ++i) {
        arc->values[2 * i] = PointsToStepsAt(values[i]->h, stepMm);
        arc->values[2 * i + 1] = PointsToStepsAt(values[i]->v, stepMm);
    }
    arc->arcDirection = direction;
    return PieceFit::Arc;
}

RealBezier DivideFirst(const RealBezier& b, float t) {
    RealBezier first{}, rest{};
    RaiseIfError(sAIRealBezier->DivideBezier(&b, t, &first, &rest));
    return first;
}

RealBezier DivideRest(const RealBezier& b, float t) {
    RealBezier first{}, rest{};
    RaiseIfError(sAIRealBezier->DivideBezier(&b, t, &first, &rest));
    return rest;
}

std::vector<ArtHandle> SelectedPaths() {
    std::vector<ArtHandle> paths;
    for (ArtHandle art : ArtOfSet([](hostsdk::ArtSetHandle set) { return sAIArtSet->SelectedArtSet(set); })) {
        const int16_t type = ArtTypeOf(art);
        const ArtHandle parent = ParentOf(art);
        if (type == hostsdk::kPathArt && parent != nullptr) paths.push_back(art);
    }
    return paths;
}

}  // namespace

// ---- Records and indices ------------------------------------------------------------

double PointsToStepsAt(float points, float stepMm) {
    const float mm = static_cast<float>(points * kMmPerPoint);
    return static_cast<float>(mm / stepMm);
}

int32_t StoreSegmentRecord(int32_t index, HostBlock* block, const SegmentRecord& record, size_t* blockSize) {
    if (block == nullptr || index < 0) return hostsdk::kBadParameterError;
    const size_t needed = (static_cast<size_t>(index) + 1) * sizeof(SegmentRecord);
    size_t size = 0;
    if (*block != nullptr && blockSize != nullptr && *blockSize != 0) {
        size = *blockSize;
    } else if (*block != nullptr) {
        const int32_t code = sAIBlock->GetBlockSize(*block, &size);
        if (code != 0) return code;
    }
    if (*block == nullptr || size <= needed) {
        // Ten more records, or as many as reach past index when it jumps ahead.
        size_t records = size / sizeof(SegmentRecord) + kRecordBlockGrowth;
        while (records * sizeof(SegmentRecord) <= needed) records += kRecordBlockGrowth;
        HostBlock grown = nullptr;
        const int32_t code = *block == nullptr ? sAIBlock->AllocateBlock(records * sizeof(SegmentRecord), &grown)
                                               : sAIBlock->ResizeBlock(*block, records * sizeof(SegmentRecord), &grown);
        if (code != 0) return code;
        *block = grown;
        size = records * sizeof(SegmentRecord);
    }
    if (blockSize != nullptr) *blockSize = size;
    std::memcpy(static_cast<SegmentRecord*>(*block) + index, &record, sizeof record);
    return 0;
}

int16_t NextIndex(int16_t index, int16_t count) {
    const int next = index + 1;
    return static_cast<int16_t>(next == count ? 0 : next);
}

int16_t PrevIndex(int16_t index, int16_t count) {
    const int previous = index - 1;
    return static_cast<int16_t>(previous < 0 ? count - 1 : previous);
}

int32_t GetSegmentCorner(ArtHandle path, int16_t index, int32_t* corner) {
    *corner = 0;
    return CatchErrors([&] { *corner = SegmentOf(path, index).corner; });
}

int32_t SetSegmentCorner(ArtHandle path, int16_t index, int32_t bits) {
    return CatchErrors([&] {
        PathSegment segment = SegmentOf(path, index);
        segment.corner = static_cast<decltype(segment.corner)>(segment.corner | bits);
        WriteSegment(path, index, segment);
    });
}

// ---- Orientation and angles --------------------------------------------------------

std::vector<RealPoint> FlattenCurves(const std::vector<PathSegment>& segments, float pieceLength, float flatness) {
    return FlattenSegmentArray(segments.data(), static_cast<int32_t>(segments.size()), pieceLength, flatness);
}

int32_t PathSignedArea(ArtHandle path, float* area) {
    *area = 0;
    return CatchErrors([&] {
        const std::vector<PathSegment> segments = SegmentsOf(path);
        const int16_t count = static_cast<int16_t>(segments.size());
        for (int16_t i = 0; i < count; ++i) {
            const std::vector<PathSegment> pair{segments[static_cast<size_t>(i)],
                                                segments[static_cast<size_t>(NextIndex(i, count))]};
            const std::vector<RealPoint> points = FlattenSegments(pair, kAreaFlatness);
            for (size_t k = 0; k + 1 < points.size(); ++k) {
                const RealPoint& a = points[k];
                const RealPoint& b = points[k + 1];
                *area += (b.h - a.h) * (a.v + b.v) / 2;
            }
        }
    });
}

bool IsClockwise(ArtHandle path) {
    float area = 0;
    PathSignedArea(path, &area);
    return area >= 0;
}

bool IsClockwiseOnPlotter(ArtHandle path) {
    const bool clockwise = IsClockwise(path);
    return gSettings->mirror ? !clockwise : clockwise;
}

int32_t ReadClockwiseOnPlotter(ArtHandle path, bool* clockwise) {
    float area = 0;
    const int32_t code = PathSignedArea(path, &area);
    *clockwise = gSettings->mirror != 0 ? area < 0 : area >= 0;
    return code;
}

double AngleAtVertex(const RealPoint& a, const RealPoint& v, const RealPoint& b) {
    if (sAIRealMath->EqualPoints(&a, &v) || sAIRealMath->EqualPoints(&v, &b) || sAIRealMath->EqualPoints(&b, &a)) {
        return 0;
    }
    const double ux = a.h - v.h, uy = a.v - v.v;
    const double wx = b.h - v.h, wy = b.v - v.v;
    return std::atan2(ux * wy - uy * wx, ux * wx + uy * wy);
}

double TurnAngleAtAnchor(const RealBezier& b1, const RealBezier& b2) {
    RealPoint a = b1.p2;
    const RealPoint v = b1.p3;
    RealPoint b = b2.p1;
    if (sAIRealMath->EqualPoints(&a, &v)) a = Evaluate(b1, kNearEndT);
    if (sAIRealMath->EqualPoints(&b, &v)) b = Evaluate(b2, kNearStartT);
    const double angle = AngleAtVertex(a, v, b);
    return angle < 0 ? angle + kTwoPi : angle;
}

bool IsBezierStraight(const RealBezier& b) {
    const RealPoint m = Evaluate(b, 0.5f);
    double a0 = AngleAtVertex(b.p0, m, b.p3);
    if (a0 < 0) a0 += kTwoPi;
    const double a1 = AngleAtVertex(b.p1, b.p0, b.p3);
    const double a2 = AngleAtVertex(b.p2, b.p3, b.p0);
    return a0 >= kStraightLow && a0 <= kStraightHigh && std::fabs(a1) <= kHandleAlongChord &&
           std::fabs(a2) <= kHandleAlongChord;
}

RealBezier SegmentCurveThrough(ArtHandle path, int16_t index, const RealMatrix& m) {
    const int16_t count = SegmentCountOf(path);
    const PathSegment a = SegmentOf(path, index);
    const PathSegment b = SegmentOf(path, NextIndex(index, count));
    RealBezier curve{a.p, a.out, b.in, b.p};
    sAIRealBezier->TransformBezier(&curve, &m);
    return curve;
}

// ---- Changing paths --------------------------------------------------------------

int32_t RotatePathStart(ArtHandle path, int16_t n) {
    if (n == 0) return 0;
    return CatchErrors([&] {
        if (!IsPathClosed(path)) return;
        const int16_t count = SegmentCountOf(path);
        if (n < 0 || n >= count) RaiseIfError(hostsdk::kBadParameterError);
        // One write of the rotated segments: a failure leaves the path as it was,
        // where a delete followed by a failed insert would lose segments.
        std::vector<PathSegment> segments = SegmentsOf(path);
        std::rotate(segments.begin(), segments.begin() + n, segments.end());
        RaiseIfError(sAIPath->SetPathSegments(path, 0, count, segments.data()));
    });
}

int32_t ReversePath(ArtHandle path) {
    return CatchErrors([&] {
        if (!IsPathClosed(path)) return;
        RaiseIfError(sAIPath->ReversePathSegments(path));
        const int16_t count = SegmentCountOf(path);
        if (count > 1) RaiseIfError(RotatePathStart(path, static_cast<int16_t>(count - 1)));
    });
}

float CurveLengthOf(const RealBezier& b) {
    float length = 0;
    RaiseIfError(sAIRealBezier->BezierLength(&b, kLengthFlatness, &length));
    return length;
}

void FindLengthParameter(const RealBezier& b, float length, RealBezier* first, RealBezier* rest) {
    const float target = length < 0 ? 0.0f : length;
    // Bisection on 0 .. 1: the split never leaves the curve and the search
    // always ends; the split nearest the target is kept.
    double lo = 0, hi = 1;
    float t = 0.5f;
    float bestError = INFINITY;
    *first = b;
    *rest = RealBezier{b.p3, b.p3, b.p3, b.p3};
    for (int step = 0; step < kLengthSearchSteps; ++step) {
        RealBezier f{}, r{};
        float measured = 0;
        int32_t code = sAIRealBezier->DivideBezier(&b, t, &f, &r);
        if (code == 0) code = sAIRealBezier->BezierLength(&f, kLengthFlatness, &measured);
        if (code != 0) {
            RaiseIfError(code);
            return;
        }
        const float error = std::fabs(measured - target);
        if (error < bestError) {
            bestError = error;
            *first = f;
            *rest = r;
        }
        if (measured >= target - 1 && measured <= target + 1) return;
        if (measured < target) {
            lo = t;
        } else {
            hi = t;
        }
        const float next = static_cast<float>((lo + hi) / 2);
        if (next == t) return;
        t = next;
    }
}

int32_t SplitSegmentAtLength(ArtHandle path, const RealMatrix& m, int16_t n, const RealBezier& b, float length) {
    return CatchErrors([&] {
        // A singular matrix would write meaningless handles into the path.
        RealMatrix inverse = m;
        RaiseIfError(sAIRealMath->InvertMatrix(&inverse));
        const int16_t count = SegmentCountOf(path);
        if (n < 0 || n >= count) RaiseIfError(hostsdk::kBadParameterError);
        const int16_t k = NextIndex(n, count);
        RealBezier b1{}, b2{};
        FindLengthParameter(b, length, &b1, &b2);
        sAIRealBezier->TransformBezier(&b1, &inverse);
        sAIRealBezier->TransformBezier(&b2, &inverse);

        const PathSegment oldStart = SegmentOf(path, n);
        const PathSegment oldEnd = SegmentOf(path, k);
        PathSegment start = oldStart, end = oldEnd;
        start.out = b1.p1;
        end.in = b2.p2;
        const PathSegment added{b1.p3, b1.p2, b2.p1, 1};
        // The new anchor goes in first, so a refused insert changes nothing;
        // a refused handle write takes the anchor and the handles back out,
        // so the path never keeps half a split.
        const int16_t at = static_cast<int16_t>(n + 1);
        RaiseIfError(sAIPath->InsertPathSegments(path, at, 1, &added));
        const int16_t endAt = k == 0 ? 0 : static_cast<int16_t>(n + 2);
        int32_t code = sAIPath->SetPathSegments(path, n, 1, &start);
        if (code == 0) code = sAIPath->SetPathSegments(path, endAt, 1, &end);
        if (code != 0) {
            sAIPath->SetPathSegments(path, n, 1, &oldStart);
            sAIPath->SetPathSegments(path, endAt, 1, &oldEnd);
            sAIPath->DeletePathSegments(path, at, 1);
            RaiseIfError(code);
        }
    });
}

int32_t NearestAnchor(ArtHandle path, const RealPoint& point, int16_t* index, float* distance) {
    *index = 0;
    *distance = kNoAnchorDistance;
    return CatchErrors([&] {
        const std::vector<PathSegment> segments = SegmentsOf(path);
        for (size_t i = 0; i < segments.size(); ++i) {
            const float d = sAIRealMath->PointDistance(&segments[i].p, &point);
            if (d < *distance) {
                *index = static_cast<int16_t>(i);
                *distance = d;
            }
        }
    });
}

// ---- Inside tests and directions ----------------------------------------------------

int32_t IsPointInsideOutline(ArtHandle path, const RealPoint& point, int32_t* inside) {
    *inside = 0;
    return CatchErrors([&] {
        const std::vector<PathSegment> outline = ClosedOutline(path);
        if (outline.empty()) return;
        *inside = PointInsidePoints(FlattenSegments(outline, kInsideFlatness), point) ? 1 : 0;
    });
}

int32_t IsPathInsidePath(ArtHandle inner, ArtHandle outer, int32_t* inside) {
    *inside = 0;
    return CatchErrors([&] {
        const std::vector<PathSegment> innerOutline = ClosedOutline(inner);
        const std::vector<PathSegment> outerOutline = ClosedOutline(outer);
        if (innerOutline.empty() || outerOutline.empty()) return;
        const std::vector<RealPoint> points = FlattenSegments(innerOutline, kInsideFlatness);
        if (points.size() < 2) return;
        // The outer outline is flattened once for all the inner points.
        const std::vector<RealPoint> around = FlattenSegments(outerOutline, kInsideFlatness);
        *inside = AllInside(points, around) ? 1 : 0;
    });
}

void PointBounds::Add(const RealPoint& p) {
    left = std::min<double>(left, p.h);
    right = std::max<double>(right, p.h);
    bottom = std::min<double>(bottom, p.v);
    top = std::max<double>(top, p.v);
}

InsideBoxes ReadInsideBoxes(ArtHandle path) {
    InsideBoxes boxes;
    for (const PathSegment& s : SegmentsOf(path)) {
        boxes.anchors.Add(s.p);
        boxes.controls.Add(s.p);
        boxes.controls.Add(s.in);
        boxes.controls.Add(s.out);
    }
    PointBounds& c = boxes.controls;
    if (!c.Empty()) {
        const double scale =
            std::max({std::fabs(c.left), std::fabs(c.right), std::fabs(c.bottom), std::fabs(c.top), 1.0});
        const double margin = 0.01 + scale * 1e-5;
        c.left -= margin;
        c.bottom -= margin;
        c.right += margin;
        c.top += margin;
    }
    return boxes;
}

bool MayLieInside(const InsideBoxes& inner, const InsideBoxes& outer) {
    const PointBounds& a = inner.anchors;
    const PointBounds& c = outer.controls;
    if (a.Empty() || c.Empty()) return false;
    return a.left >= c.left && a.right <= c.right && a.bottom >= c.bottom && a.top <= c.top;
}

int32_t SetPathDirections(int32_t direction) {
    return CatchErrors([&] {
        const std::vector<ArtHandle> paths = SelectedPaths();
        RaiseIfError(SetPathDirectionsOf(paths.data(), static_cast<int32_t>(paths.size()), direction));
    });
}

int32_t SetPathDirectionsOf(const ArtHandle* paths, int32_t count, int32_t direction) {
    return CatchErrors([&] {
        // A path's direction and flattened outline are read once, and again
        // only after it is reversed.
        struct Entry {
            ArtHandle path;
            float area;
            InsideBoxes boxes;
            int clockwise = -1;  // unknown
            bool flattened = false;
            bool hasOutline = false;
            std::vector<RealPoint> points;
            bool Clockwise() {
                if (clockwise < 0) clockwise = IsClockwise(path) ? 1 : 0;
                return clockwise != 0;
            }
            const std::vector<RealPoint>& Points() {
                if (!flattened) {
                    const std::vector<PathSegment> outline = ClosedOutline(path);
                    hasOutline = !outline.empty();
                    points = hasOutline ? FlattenSegments(outline, kInsideFlatness) : std::vector<RealPoint>{};
                    flattened = true;
                }
                return points;
            }
            void Reverse() {
                RaiseIfError(ReversePath(path));
                clockwise = -1;
                flattened = false;
            }
        };
        std::vector<Entry> list;
        for (int32_t i = 0; i < count; ++i) {
            if (IsClockwise(paths[i]) == (direction != 0)) RaiseIfError(ReversePath(paths[i]));
            float area = 0;
            RaiseIfError(sAIPath->GetPathArea(paths[i], &area));
            Entry entry{};
            entry.path = paths[i];
            entry.area = std::fabs(area);
            entry.boxes = ReadInsideBoxes(paths[i]);
            list.push_back(std::move(entry));
        }
        // Largest first; equal areas keep their order.
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.area > b.area; });
        for (size_t i = 0; i < list.size(); ++i) {
            // The outline around is looked up for every path inside its box:
            // its bands of edges are made once.
            std::optional<OutlineWinding> around;
            for (size_t j = i + 1; j < list.size(); ++j) {
                if (!MayLieInside(list[j].boxes, list[i].boxes)) continue;
                // As IsPathInsidePath tests it.
                const std::vector<RealPoint>& points = list[j].Points();
                const std::vector<RealPoint>& outline = list[i].Points();
                if (!list[j].hasOutline || !list[i].hasOutline || points.size() < 2) continue;
                if (!around) around.emplace(outline);
                if (AllInside(points, *around) && list[i].Clockwise() == list[j].Clockwise()) list[j].Reverse();
            }
        }
    });
}

// ---- Approximations ------------------------------------------------------------------

int32_t LineApproximation(PathSegment* start, PathSegment* end, const RealMatrix& m, float stepMm,
                          HostBlock* records, int32_t* count) {
    *count = 0;
    if (!(stepMm > 0)) return hostsdk::kBadParameterError;
    return CatchErrors([&] {
        const RealBezier b = PrepareSegments(start, end, m);
        RecordSink sink{records, count, stepMm};
        const std::vector<RealPoint> points = FlattenAtTenth(b);
        sink.Reserve(points.size());
        for (const RealPoint& p : points) sink.Point(p);
    });
}

int32_t ArcApproximation(PathSegment* start, PathSegment* end, const RealMatrix& m, float stepMm,
                         HostBlock* records, int32_t* count) {
    *count = 0;
    if (!(stepMm > 0)) return hostsdk::kBadParameterError;
    return CatchErrors([&] {
        const RealBezier whole = PrepareSegments(start, end, m);
        RecordSink sink{records, count, stepMm};
        RealBezier piece = whole;
        double t0 = 0, t1 = 1;
        for (int pieces = 0;; ++pieces) {
            if (pieces >= kMaxArcPieces) RaiseIfError(hostsdk::kBadParameterError);
            SegmentRecord arc{};
            const PieceFit fit = FitPiece(piece, &arc, stepMm);
            if (fit == PieceFit::Split) {
                piece = DivideFirst(piece, 0.5f);
                t1 = t0 + (t1 - t0) * 0.5;
                continue;
            }
            if (fit == PieceFit::Arc) {
                sink.Store(arc);
            } else {
                for (const RealPoint& p : FlattenAtTenth(piece)) sink.Point(p);
            }
            if (t1 >= 1) break;
            t0 = t1;
            t1 = 1;
            piece = DivideRest(whole, static_cast<float>(t0));
        }
    });
}

int32_t SplineApproximation(PathSegment* start, PathSegment* end, const RealMatrix& m, float stepMm,
                            HostBlock* records, int32_t* count) {
    *count = 0;
    if (!(stepMm > 0)) return hostsdk::kBadParameterError;
    return CatchErrors([&] {
        const RealBezier b = PrepareSegments(start, end, m);
        RecordSink sink{records, count, stepMm};
        StoreSplineGroups(FlattenAtTenth(b), &sink);
    });
}

int32_t StoreSplineRecords(const RealPoint* points, int32_t n, float stepMm, HostBlock* records, int32_t* count) {
    *count = 0;
    if (!(stepMm > 0) || n < 0 || (n > 0 && points == nullptr)) return hostsdk::kBadParameterError;
    return CatchErrors([&] {
        RecordSink sink{records, count, stepMm};
        StoreSplineGroups(std::vector<RealPoint>(points, points + n), &sink);
    });
}

}  // namespace plexant
