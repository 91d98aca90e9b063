// The host's geometry suites, computed for real: affine matrices and points
// ("AI Real Math Suite"), cubic Bezier evaluation, division and arc length
// ("AI Real Bezier Suite") and the flattening of path curves into points
// ("AI PathConstruction Suite"). The arithmetic is done in doubles and
// rounded to the host's single-precision values only at the end of a call.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;
using hostsdk::RealBezier;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

// Deepest subdivision of one curve; far below it for any finite flatness
// that is not absurdly small against the curve's size.
constexpr int kMaxFlattenDepth = 20;
constexpr int kMaxLengthDepth = 40;
constexpr size_t kFlattenReserve = 64;


struct P {
    double x = 0;
    double y = 0;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }
double Length(P a) { return std::hypot(a.x, a.y); }
bool Finite(P a) { return std::isfinite(a.x) && std::isfinite(a.y); }

P ToP(const RealPoint& p) { return {p.h, p.v}; }
RealPoint ToReal(P p) { return RealPoint{static_cast<float>(p.x), static_cast<float>(p.y)}; }

struct Cubic {
    P p[4];
};

Cubic ToCubic(const RealBezier& b) { return Cubic{{ToP(b.p0), ToP(b.p1), ToP(b.p2), ToP(b.p3)}}; }
RealBezier ToBezier(const Cubic& c) {
    return RealBezier{ToReal(c.p[0]), ToReal(c.p[1]), ToReal(c.p[2]), ToReal(c.p[3])};
}

P Lerp(P a, P b, double t) { return a + (b - a) * t; }

// de Casteljau: the point at t and the two halves.
void Split(const Cubic& c, double t, Cubic* first, Cubic* rest) {
    const P ab = Lerp(c.p[0], c.p[1], t), bc = Lerp(c.p[1], c.p[2], t), cd = Lerp(c.p[2], c.p[3], t);
    const P abc = Lerp(ab, bc, t), bcd = Lerp(bc, cd, t);
    const P m = Lerp(abc, bcd, t);
    if (first) *first = Cubic{{c.p[0], ab, abc, m}};
    if (rest) *rest = Cubic{{m, bcd, cd, c.p[3]}};
}

P Evaluate(const Cubic& c, double t) {
    const double u = 1 - t;
    return c.p[0] * (u * u * u) + c.p[1] * (3 * u * u * t) + c.p[2] * (3 * u * t * t) + c.p[3] * (t * t * t);
}

// ---- Halving curves: flattening and arc length -------------------------------------
// Both halve a curve again and again and look at each piece, so the pieces
// are kept as pairs of doubles that one instruction adds or multiplies; each
// lane does the same arithmetic as the scalar code, so the results are the
// same to the bit.

using V2 = double __attribute__((vector_size(16)));  // x, y

struct CubicV {
    V2 p[4];
};

CubicV ToCubicV(const Cubic& c) {
    CubicV v;
    for (int i = 0; i < 4; ++i) v.p[i] = V2{c.p[i].x, c.p[i].y};
    return v;
}

// Split at 0.5: the same lerps as Split, two lanes at a time. `first` may be `c`.
[[gnu::always_inline]] inline void Halve(const CubicV& c, CubicV* first, CubicV* rest) {
    auto half = [](V2 a, V2 b) { return a + (b - a) * 0.5; };
    const V2 p0 = c.p[0], p1 = c.p[1], p2 = c.p[2], p3 = c.p[3];
    const V2 ab = half(p0, p1), bc = half(p1, p2), cd = half(p2, p3);
    const V2 abc = half(ab, bc), bcd = half(bc, cd);
    const V2 m = half(abc, bcd);
    *first = CubicV{{p0, ab, abc, m}};
    *rest = CubicV{{m, bcd, cd, p3}};
}

double SumOfSquares(V2 d) {
    const V2 s = d * d;
    return s[0] + s[1];
}

// Whether hypot(v) <= limit, decided as hypot decides it. The plain root of
// the sum of squares is within a few units in the last place of hypot while
// the squares neither overflow nor underflow, so hypot, which costs far more,
// is asked only where the two could disagree.
bool LengthAtMost(V2 v, double limit) {
    const double estimate = std::sqrt(SumOfSquares(v));
    if (estimate > 1e-150 && estimate < 1e150 && std::fabs(estimate - limit) > 1e-12 * limit) return estimate < limit;
    return std::hypot(v[0], v[1]) <= limit;
}

// Whether q lies within `limit` of the segment a..b.
bool NearSegment(V2 q, V2 a, V2 b, double limit) {
    const V2 ab = b - a;
    const double len2 = SumOfSquares(ab);
    if (len2 == 0) return LengthAtMost(q - a, limit);
    const V2 w = (q - a) * ab;
    const double t = std::clamp((w[0] + w[1]) / len2, 0.0, 1.0);
    return LengthAtMost(q - (a + ab * t), limit);
}

// The curve lies in the hull of its control points, so when both handles
// are within `flatness` of the chord, the whole curve is.
bool FlatEnough(const CubicV& c, double flatness, double maxPiece) {
    return NearSegment(c.p[1], c.p[0], c.p[3], flatness) && NearSegment(c.p[2], c.p[0], c.p[3], flatness) &&
           LengthAtMost(c.p[3] - c.p[0], maxPiece);
}

// Appends the points after c.p[0] up to and including c.p[3]: the curve
// halved until each piece is flat enough, first halves first. The second
// halves wait on a stack of their own, one per level at most.
void Flatten(const CubicV& whole, double flatness, double maxPiece, std::vector<P>* out) {
    struct Pending {
        CubicV second;
        int depth;
    };
    Pending stack[kMaxFlattenDepth];
    int levels = 0;
    CubicV c = whole;
    int depth = 0;
    for (;;) {
        if (depth >= kMaxFlattenDepth || FlatEnough(c, flatness, maxPiece)) {
            out->push_back(P{c.p[3][0], c.p[3][1]});
            if (levels == 0) return;
            --levels;
            c = stack[levels].second;
            depth = stack[levels].depth;
            continue;
        }
        ++depth;
        Halve(c, &c, &stack[levels].second);
        stack[levels++].depth = depth;
    }
}

// The true length lies between the chord and the control polygon; their mean
// is within half their difference of it. Each half gets half the tolerance,
// and a piece's length is the sum of its halves' lengths. The halves wait on a
// stack of their own rather than in nested calls, a frame per level.
// The plain square root: hypot's guard against overflow costs more than the
// whole estimate, and drawing coordinates are far from overflowing.
double ArcLength(const CubicV& whole, double tolerance) {
    // Left unset until a level is entered: a call uses few of the levels.
    struct Pending {
        CubicV second;     // the second half, still to measure
        double tolerance;  // its tolerance
        double first;      // the first half's length, once measured
        bool firstDone;
    };
    Pending stack[kMaxLengthDepth];
    int levels = 0;
    CubicV c = whole;
    for (;;) {
        const double chord = std::sqrt(SumOfSquares(c.p[3] - c.p[0]));
        const double polygon = std::sqrt(SumOfSquares(c.p[1] - c.p[0])) + std::sqrt(SumOfSquares(c.p[2] - c.p[1])) +
                               std::sqrt(SumOfSquares(c.p[3] - c.p[2]));
        if (levels < kMaxLengthDepth && !(polygon - chord <= tolerance)) {
            Pending& next = stack[levels++];
            Halve(c, &c, &next.second);
            tolerance *= 0.5;
            next.tolerance = tolerance;
            next.firstDone = false;
            continue;
        }
        double length = (chord + polygon) * 0.5;
        // Up through the levels whose second half this piece completes.
        while (levels > 0 && stack[levels - 1].firstDone) length = stack[--levels].first + length;
        if (levels == 0) return length;
        Pending& up = stack[levels - 1];
        up.first = length;
        up.firstDone = true;
        c = up.second;
        tolerance = up.tolerance;
    }
}

// ---- Real Math suite ----------------------------------------------------------------

struct M {
    double a, b, c, d, tx, ty;
};
M ToM(const RealMatrix& m) { return M{m.a, m.b, m.c, m.d, m.tx, m.ty}; }
RealMatrix ToMatrix(const M& m) {
    auto f = [](double v) { return static_cast<float>(v); };
    return RealMatrix{f(m.a), f(m.b), f(m.c), f(m.d), f(m.tx), f(m.ty)};
}

// op after m: (op ∘ m)(p) = op(m(p)).
M Then(const M& m, const M& op) {
    return M{op.a * m.a + op.c * m.b,           op.b * m.a + op.d * m.b,
             op.a * m.c + op.c * m.d,           op.b * m.c + op.d * m.d,
             op.a * m.tx + op.c * m.ty + op.tx, op.b * m.tx + op.d * m.ty + op.ty};
}

bool EqualPoints(const RealPoint* a, const RealPoint* b) {
    STANDIN_COUNT("AI Real Math Suite.EqualPoints");
    if (a == nullptr || b == nullptr) return a == b;
    return a->h == b->h && a->v == b->v;
}

float PointDistance(const RealPoint* a, const RealPoint* b) {
    STANDIN_COUNT("AI Real Math Suite.PointDistance");
    if (a == nullptr || b == nullptr) return 0;
    return static_cast<float>(Length(ToP(*b) - ToP(*a)));
}

void SetMatrixIdentity(RealMatrix* m) {
    STANDIN_COUNT("AI Real Math Suite.SetMatrixIdentity");
    if (m) *m = RealMatrix{1, 0, 0, 1, 0, 0};
}

void SetMatrixTranslate(RealMatrix* m, float tx, float ty) {
    STANDIN_COUNT("AI Real Math Suite.SetMatrixTranslate");
    if (m) *m = RealMatrix{1, 0, 0, 1, tx, ty};
}

void ConcatTranslate(RealMatrix* m, float tx, float ty) {
    STANDIN_COUNT("AI Real Math Suite.ConcatTranslate");
    if (m) *m = ToMatrix(Then(ToM(*m), M{1, 0, 0, 1, tx, ty}));
}

void ConcatScale(RealMatrix* m, float sx, float sy) {
    STANDIN_COUNT("AI Real Math Suite.ConcatScale");
    if (m) *m = ToMatrix(Then(ToM(*m), M{sx, 0, 0, sy, 0, 0}));
}

void ConcatRotate(RealMatrix* m, float angle) {
    STANDIN_COUNT("AI Real Math Suite.ConcatRotate");
    const double cs = std::cos(static_cast<double>(angle)), sn = std::sin(static_cast<double>(angle));
    if (m) *m = ToMatrix(Then(ToM(*m), M{cs, sn, -sn, cs, 0, 0}));
}

HostError InvertMatrix(RealMatrix* m) {
    STANDIN_ENTER("AI Real Math Suite.InvertMatrix");
    if (m == nullptr) return kBadParameterError;
    const M s = ToM(*m);
    const double det = s.a * s.d - s.b * s.c;
    if (det == 0 || !std::isfinite(det)) return hostsdk::kSingularMatrixError;
    const M inv{s.d / det, -s.b / det, -s.c / det, s.a / det, (s.c * s.ty - s.d * s.tx) / det,
                (s.b * s.tx - s.a * s.ty) / det};
    if (!std::isfinite(inv.a) || !std::isfinite(inv.d) || !std::isfinite(inv.b) || !std::isfinite(inv.c) ||
        !std::isfinite(inv.tx) || !std::isfinite(inv.ty)) {
        return hostsdk::kSingularMatrixError;
    }
    *m = ToMatrix(inv);
    return kNoError;
}

void TransformPoint(const RealMatrix* m, const RealPoint* in, RealPoint* out) {
    STANDIN_COUNT("AI Real Math Suite.TransformPoint");
    if (m == nullptr || in == nullptr || out == nullptr) return;
    const M s = ToM(*m);
    const P p = ToP(*in);
    *out = ToReal(P{s.a * p.x + s.c * p.y + s.tx, s.b * p.x + s.d * p.y + s.ty});
}

// ---- Real Bezier suite -----------------------------------------------------------------

void SetBezier(RealBezier* b, const RealPoint* p0, const RealPoint* p1, const RealPoint* p2, const RealPoint* p3) {
    STANDIN_COUNT("AI Real Bezier Suite.SetBezier");
    if (b == nullptr || p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr) return;
    *b = RealBezier{*p0, *p1, *p2, *p3};
}

void TransformBezier(RealBezier* b, const RealMatrix* m) {
    STANDIN_COUNT("AI Real Bezier Suite.TransformBezier");
    if (b == nullptr || m == nullptr) return;
    const M s = ToM(*m);
    for (RealPoint* p : {&b->p0, &b->p1, &b->p2, &b->p3}) {
        const P q = ToP(*p);
        *p = ToReal(P{s.a * q.x + s.c * q.y + s.tx, s.b * q.x + s.d * q.y + s.ty});
    }
}

void EvaluateBezier(const RealBezier* b, float t, RealPoint* p) {
    STANDIN_COUNT("AI Real Bezier Suite.EvaluateBezier");
    if (b == nullptr || p == nullptr) return;
    const double u = std::isnan(t) ? 0.0 : std::clamp(static_cast<double>(t), 0.0, 1.0);
    *p = ToReal(Evaluate(ToCubic(*b), u));
}

HostError DivideBezier(const RealBezier* b, float t, RealBezier* first, RealBezier* rest) {
    STANDIN_ENTER("AI Real Bezier Suite.DivideBezier");
    if (b == nullptr) return kBadParameterError;
    const Cubic c = ToCubic(*b);
    if (!(t >= 0.0f && t <= 1.0f)) {
        const P end = t > 1.0f ? c.p[3] : c.p[0];
        const RealBezier point = ToBezier(Cubic{{end, end, end, end}});
        if (first) *first = t > 1.0f ? *b : point;
        if (rest) *rest = t > 1.0f ? point : *b;
        return kBadParameterError;
    }
    Cubic a, r;
    Split(c, t, &a, &r);
    if (first) *first = ToBezier(a);
    if (rest) *rest = ToBezier(r);
    return kNoError;
}

HostError BezierLength(const RealBezier* b, float flatness, float* length) {
    if (length) *length = 0;
    STANDIN_ENTER("AI Real Bezier Suite.BezierLength");
    if (b == nullptr || length == nullptr || !(flatness > 0)) return kBadParameterError;
    const Cubic c = ToCubic(*b);
    for (const P& p : c.p) {
        if (!Finite(p)) return kBadParameterError;
    }
    *length = static_cast<float>(ArcLength(ToCubicV(c), flatness));
    return kNoError;
}

// ---- PathConstruction suite -------------------------------------------------------------

HostError CurvesToPoints(int32_t count, const hostsdk::PathSegment* segments, float maxPieceLength, float flatness,
                         int32_t* pointCount, RealPoint** points, hostsdk::GeometryAllocProc alloc,
                         hostsdk::GeometryFreeProc release) {
    if (pointCount) *pointCount = 0;
    if (points) *points = nullptr;
    STANDIN_ENTER("AI PathConstruction Suite.CurvesToPoints");
    if (count < 1 || segments == nullptr || pointCount == nullptr || points == nullptr || alloc == nullptr ||
        release == nullptr || !(flatness > 0) || !(maxPieceLength > 0)) {
        return kBadParameterError;
    }
    for (int32_t i = 0; i < count; ++i) {
        const hostsdk::PathSegment& s = segments[i];
        if (!Finite(ToP(s.p)) || !Finite(ToP(s.in)) || !Finite(ToP(s.out))) return kBadParameterError;
    }
    // Each thread keeps its list of points from call to call.
    thread_local std::vector<P> out;
    out.clear();
    out.reserve(kFlattenReserve);
    out.push_back(ToP(segments[0].p));
    for (int32_t i = 0; i + 1 < count; ++i) {
        const Cubic c{{ToP(segments[i].p), ToP(segments[i].out), ToP(segments[i + 1].in), ToP(segments[i + 1].p)}};
        Flatten(ToCubicV(c), flatness, maxPieceLength, &out);
    }
    auto* block = static_cast<RealPoint*>(alloc(out.size() * sizeof(RealPoint)));
    if (block == nullptr) return hostsdk::kOutOfMemoryError;
    for (size_t k = 0; k < out.size(); ++k) block[k] = ToReal(out[k]);
    // The ends are the anchors exactly, not a rounding of them.
    block[0] = segments[0].p;
    block[out.size() - 1] = segments[count - 1].p;
    *points = block;
    *pointCount = static_cast<int32_t>(out.size());
    return kNoError;
}


constexpr hostsdk::AIRealMathSuite kRealMathSuite{EqualPoints,     PointDistance,   SetMatrixIdentity,
                                                  SetMatrixTranslate, ConcatTranslate, ConcatScale,
                                                  ConcatRotate,    InvertMatrix,    TransformPoint};
constexpr hostsdk::AIRealBezierSuite kRealBezierSuite{SetBezier, TransformBezier, EvaluateBezier, DivideBezier,
                                                      BezierLength};
constexpr hostsdk::AIPathConstructionSuite kPathConstructionSuite{CurvesToPoints};

}  // namespace

namespace detail {
const hostsdk::AIRealMathSuite* RealMathSuiteRecord() { return &kRealMathSuite; }
const hostsdk::AIRealBezierSuite* RealBezierSuiteRecord() { return &kRealBezierSuite; }
const hostsdk::AIPathConstructionSuite* PathConstructionSuiteRecord() { return &kPathConstructionSuite; }
}  // namespace detail

}  // namespace standin
