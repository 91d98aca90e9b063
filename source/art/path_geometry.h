// The plot engine's geometry on host paths: orientation and signed area,
// inside tests, reversing and moving the start of a path, the nearest anchor,
// splitting a segment at an arc length, alternating directions for nested
// paths, and the approximation of one Bezier segment, carried through the
// plot matrix, into SegmentRecords in plotter steps: line points, circular
// arcs or spline triples.
//
// Error forms as tagged in shell/error_frames.h; a "(frame)" function frees
// the buffers it took before it returns its failure.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "hostsdk/handles.h"
#include "hostsdk/suites.h"

namespace plexant {

// ---- Records ----------------------------------------------------------------------

constexpr int32_t kLinePointRecord = 0;
constexpr int32_t kArcRecord = 1;
constexpr int32_t kSplineRecord = 2;

// One plotter segment, in plotter steps.
struct SegmentRecord {
    int32_t kind;          // kLinePointRecord, kArcRecord or kSplineRecord
    double values[8];      // line point: x, y; arc: start, curve midpoint, end, centre (x, y each);
                           // spline: points A, B, C. Values a kind does not use are unset.
    int16_t arcDirection;  // arcs only: -1 centre left of the start direction, +1 right
};

// Records a block grows by.
constexpr int32_t kRecordBlockGrowth = 10;

// Stores the record at `index` of the host block *block (null: none yet),
// which holds records back to back. The block is allocated with ten records,
// or enlarged by ten, when it has no room beyond index. An error code; on
// failure nothing is stored and the block is unchanged. A caller that keeps
// *blockSize (0: not known) spares the host the size query: it is taken as
// the block's size in bytes and kept up to date.
int32_t StoreSegmentRecord(int32_t index, hostsdk::HostBlock* block, const SegmentRecord& record,
                           size_t* blockSize = nullptr);

// ---- Indices ----------------------------------------------------------------------

int16_t NextIndex(int16_t index, int16_t count);  // index + 1, 0 after the last
int16_t PrevIndex(int16_t index, int16_t count);  // index - 1, count - 1 before the first

// (frame) The corner field of segment `index`.
int32_t GetSegmentCorner(hostsdk::ArtHandle path, int16_t index, int32_t* corner);
// (frame) ORs the bits into the corner field of segment `index` (the engine's
// own flags on its working paths).
int32_t SetSegmentCorner(hostsdk::ArtHandle path, int16_t index, int32_t bits);

// ---- Orientation and angles -------------------------------------------------------

// The curves through the segments as points, by the host's curves-to-points
// conversion: no chord longer than pieceLength nor farther than flatness
// from the curve (points). Raises a host failure.
std::vector<hostsdk::RealPoint> FlattenCurves(const std::vector<hostsdk::PathSegment>& segments, float pieceLength,
                                              float flatness);

// (frame) The signed area of the path's outline (closed from the last anchor
// to the first), flattened with flatness 1: positive when it runs clockwise
// in the y-up page. On failure *area holds what was summed.
int32_t PathSignedArea(hostsdk::ArtHandle path, float* area);
bool IsClockwise(hostsdk::ArtHandle path);           // area >= 0
bool IsClockwiseOnPlotter(hostsdk::ArtHandle path);  // negated by the `mirror` setting
// IsClockwiseOnPlotter with a failed read returned rather than taken as clockwise.
int32_t ReadClockwiseOnPlotter(hostsdk::ArtHandle path, bool* clockwise);

// The angle from a - v to b - v, -pi .. pi (counter-clockwise positive); 0
// when two of the points are equal.
double AngleAtVertex(const hostsdk::RealPoint& a, const hostsdk::RealPoint& v, const hostsdk::RealPoint& b);
// The turn where b1 ends and b2 begins, 0 .. 2 pi; pi for a path running
// straight through.
double TurnAngleAtAnchor(const hostsdk::RealBezier& b1, const hostsdk::RealBezier& b2);
// True when the curve's midpoint lies on its chord and both handles along
// it, each within 0.1 degree.
bool IsBezierStraight(const hostsdk::RealBezier& b);
// Segment `index` (from anchor index to the next, the last closing to anchor
// 0) carried through m. Raises a host failure of reading the path.
hostsdk::RealBezier SegmentCurveThrough(hostsdk::ArtHandle path, int16_t index, const hostsdk::RealMatrix& m);

// ---- Changing paths ---------------------------------------------------------------

// (frame) Makes segment n the first of a closed path; an open path and n 0
// are left as they are. n outside 0 .. count-1 is kBadParameterError.
int32_t RotatePathStart(hostsdk::ArtHandle path, int16_t n);
// (frame) Reverses a closed path, keeping its first anchor first; an open
// path is left as it is.
int32_t ReversePath(hostsdk::ArtHandle path);

// The length of b in points, measured by the host with flatness 0.01. Raises
// a failure of the host's measuring.
float CurveLengthOf(const hostsdk::RealBezier& b);
// Splits b where its first part is `length` points long (negative: 0), to
// within one point; the split never leaves the curve, and for a length
// beyond the curve's own the whole curve comes back as *first. Raises a
// failure of the host's division or measuring.
void FindLengthParameter(const hostsdk::RealBezier& b, float length, hostsdk::RealBezier* first,
                         hostsdk::RealBezier* rest);
// (frame) Inserts an anchor into segment n at arc length `length`, where b is
// segment n carried through m (so the length is measured after m). A matrix
// without an inverse is kSingularMatrixError and the path is left as it is.
int32_t SplitSegmentAtLength(hostsdk::ArtHandle path, const hostsdk::RealMatrix& m, int16_t n,
                             const hostsdk::RealBezier& b, float length);

// (frame) The first anchor nearest to the point; index 0 and distance 10000
// when none is nearer than 10000 points.
int32_t NearestAnchor(hostsdk::ArtHandle path, const hostsdk::RealPoint& point, int16_t* index, float* distance);

// ---- Inside tests -----------------------------------------------------------------

// (frame) *inside 1 when the point lies inside the path's outline (closed
// whatever its flag), by the winding of the outline flattened with flatness 5.
int32_t IsPointInsideOutline(hostsdk::ArtHandle path, const hostsdk::RealPoint& point, int32_t* inside);
// (frame) *inside 1 when every flattened point of inner lies inside outer.
int32_t IsPathInsidePath(hostsdk::ArtHandle inner, hostsdk::ArtHandle outer, int32_t* inside);

// What a pairwise inside test can tell from a path's points alone: the box of
// its anchors, and the box of its anchors and handles widened by a rounding
// margin. Reversing a path leaves both as they are.
struct PointBounds {
    double left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    void Add(const hostsdk::RealPoint& p);
    bool Empty() const { return left > right; }
};
struct InsideBoxes {
    PointBounds anchors;
    PointBounds controls;
};
// Raises a host failure.
InsideBoxes ReadInsideBoxes(hostsdk::ArtHandle path);
// False only for pairs IsPathInsidePath rejects: its test checks the inner
// path's flattened points, anchors among them, against the outer path's
// flattened outline, which lies on its curves and so within their control
// points.
bool MayLieInside(const InsideBoxes& inner, const InsideBoxes& outer);

// (frame) Gives the selected paths alternating directions by nesting: the
// outermost counter-clockwise for direction 1, clockwise for 0.
int32_t SetPathDirections(int32_t direction);
// The same for a list of paths.
int32_t SetPathDirectionsOf(const hostsdk::ArtHandle* paths, int32_t count, int32_t direction);

// ---- Approximation of one Bezier segment ------------------------------------------

// (frame) start and end are the two host segments of one Bezier segment;
// they are carried through the plot matrix m in place (and, when the curve is
// straight with a handle off its anchor, get their handles onto their
// anchors). The records go into
// *records from index 0; *count is their number. stepMm > 0 is the plotter
// step in millimetres.
int32_t LineApproximation(hostsdk::PathSegment* start, hostsdk::PathSegment* end, const hostsdk::RealMatrix& m,
                          float stepMm, hostsdk::HostBlock* records, int32_t* count);
int32_t ArcApproximation(hostsdk::PathSegment* start, hostsdk::PathSegment* end, const hostsdk::RealMatrix& m,
                         float stepMm, hostsdk::HostBlock* records, int32_t* count);
int32_t SplineApproximation(hostsdk::PathSegment* start, hostsdk::PathSegment* end, const hostsdk::RealMatrix& m,
                            float stepMm, hostsdk::HostBlock* records, int32_t* count);

// (frame) The spline grouping of SplineApproximation over n points already in
// plotter points.
int32_t StoreSplineRecords(const hostsdk::RealPoint* points, int32_t n, float stepMm, hostsdk::HostBlock* records,
                           int32_t* count);

// A coordinate in points to plotter steps: (v x mm per point, as a float) /
// stepMm, as a float.
double PointsToStepsAt(float points, float stepMm);

}  // namespace plexant
