// The host's geometry suites: matrices and points, Bezier curves, path
// construction. Coordinates are document points (y growing upward); angles
// are radians, counter-clockwise.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/errors.h"
#include "hostsdk/fourcc.h"
#include "hostsdk/handles.h"
#include "hostsdk/suite_record.h"
#include "hostsdk/types.h"

namespace hostsdk {

struct PathSegment;

// What InvertMatrix answers for a matrix without an inverse.
constexpr HostError kSingularMatrixError = FourCC("SMTX");

// A cubic Bezier curve: p0 the start anchor, p1 its out-handle, p2 the in-handle
// of the end, p3 the end anchor.
struct RealBezier {
    RealPoint p0;
    RealPoint p1;
    RealPoint p2;
    RealPoint p3;
};

// The memory a suite call hands back to its caller is allocated through the
// caller's own functions, and the caller frees it with its own; neither may
// let an exception out.
using GeometryAllocProc = void* (*)(size_t size) noexcept;  // null when refused
using GeometryFreeProc = void (*)(void* block) noexcept;

struct AIPathConstructionSuite {
    HOSTSDK_SUITE("AI PathConstruction Suite", 5);
    // The curves through segments[0] .. segments[count-1] as a polyline: every
    // point lies on the curves, the first is the first anchor and the last the
    // last anchor, every anchor in between is one of the points, and no curve
    // strays farther than `flatness` from the chord between two neighbouring
    // points, nor is any chord longer than `maxPieceLength`. The points come
    // in a block from `alloc` (the caller frees it with its own function);
    // *pointCount 0 and *points null on failure. count 1 gives the anchor
    // alone; count < 1, flatness <= 0 or maxPieceLength <= 0 is
    // kBadParameterError; a refused allocation kOutOfMemoryError.
    HostError (*CurvesToPoints)(int32_t count, const PathSegment* segments, float maxPieceLength, float flatness,
                                int32_t* pointCount, RealPoint** points, GeometryAllocProc alloc,
                                GeometryFreeProc release);
};

struct AIRealBezierSuite {
    HOSTSDK_SUITE("AI Real Bezier Suite", 4);
    void (*SetBezier)(RealBezier* b, const RealPoint* p0, const RealPoint* p1, const RealPoint* p2,
                      const RealPoint* p3);
    // Every control point through the matrix.
    void (*TransformBezier)(RealBezier* b, const RealMatrix* m);
    // The point at parameter t; t is taken within 0 .. 1.
    void (*EvaluateBezier)(const RealBezier* b, float t, RealPoint* p);
    // The curve cut at t into the part before and the part after. t outside
    // 0 .. 1 is kBadParameterError, and the split is then made at the nearer
    // end (one part the whole curve, the other a point), so that no split
    // ever leaves the curve.
    HostError (*DivideBezier)(const RealBezier* b, float t, RealBezier* first, RealBezier* rest);
    // The arc length, within `flatness` points of the true one; flatness <= 0
    // is kBadParameterError (length 0).
    HostError (*BezierLength)(const RealBezier* b, float flatness, float* length);
};

struct AIRealMathSuite {
    HOSTSDK_SUITE("AI Real Math Suite", 3);
    // Exact equality of both coordinates.
    bool (*EqualPoints)(const RealPoint* a, const RealPoint* b);
    float (*PointDistance)(const RealPoint* a, const RealPoint* b);
    void (*SetMatrixIdentity)(RealMatrix* m);
    void (*SetMatrixTranslate)(RealMatrix* m, float tx, float ty);
    // The Concat operations append: the new operation acts on a point after
    // everything already in the matrix.
    void (*ConcatTranslate)(RealMatrix* m, float tx, float ty);
    void (*ConcatScale)(RealMatrix* m, float sx, float sy);
    void (*ConcatRotate)(RealMatrix* m, float angle);
    // kSingularMatrixError (the matrix unchanged) when it has no inverse.
    HostError (*InvertMatrix)(RealMatrix* m);
    void (*TransformPoint)(const RealMatrix* m, const RealPoint* in, RealPoint* out);
};

}  // namespace hostsdk
