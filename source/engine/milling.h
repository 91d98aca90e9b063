// Milling passes and micro-joints. On the milling model each closed path is
// reshaped before the plot data writer prints it:
//  - lead-in: a new first anchor 2 mm off the start corner on the corner's
//    bisector, so the tool plunges beside the contour, enters it straight,
//    follows it and leaves along the same line;
//  - micro-joints: the path is split into `microJointNumber` equal stretches,
//    each ending in a joint piece `microJointLength` long over which the tool
//    rises to `microJointHeight`. The joint pieces are collected during the
//    job and cut at full depth after everything else.
// Also the milling depth command and the cut-direction test the writer uses
// for every milling path.
//
// Joint pieces are marked in the corner field of the path's segments:
// kJointStartFlag on the first anchor of a piece, kJointInsideFlag on every
// anchor of a piece (first, inner and last), kJointEndFlag on its last.
//
// Error forms as tagged in shell/error_frames.h.
#pragma once
#include <cstdint>

#include "art/plot_units.h"
#include "hostsdk/geometry_suites.h"
#include "hostsdk/handles.h"
#include "hostsdk/types.h"

namespace plexant {

// ---- Constants ---------------------------------------------------------------------

constexpr int32_t kJointInsideFlag = 4;
constexpr int32_t kJointStartFlag = 8;
constexpr int32_t kJointEndFlag = 16;

constexpr float kLeadInLength = static_cast<float>(2 * kPointsPerMm);          // points: 2 mm on the sheet
constexpr float kSuspendParkBeyond =
    static_cast<float>(100 * kPointsPerMm);  // points: 100 mm beyond the plotted height

// ---- Records -----------------------------------------------------------------------

// One deferred joint piece.
struct MicroJointGap {
    hostsdk::ArtHandle art;      // the open path holding the piece, in the plot layer
    uint32_t sortKey;            // path order << 16 | the piece's number within its path
    int32_t conditionRow;        // the pass's condition row
    const char* conditionName;   // cut condition name; null: none
};

// The process-wide list of deferred joint pieces: a host block of records.
struct MicroJointGapList {
    hostsdk::HostBlock block = nullptr;
    int32_t count = 0;
};

// The list (emptied at the start and end of every plot-data generation and
// after a failure).
MicroJointGapList& MicroJointGaps();

// ---- Operations --------------------------------------------------------------------

// True when the model is not the milling model, else when the condition's
// CutDirection is 0. A failing parameter read is raised into the caller's
// catch point.
bool IsForwardCutDirection(const char* conditionName, int32_t conditionRow);

// (frame) The cut depth command before the segments of a piece. overJoint 0:
// "JZ" with the condition's cut depth (Thickness - CuttingDepth; 0 without a
// name or with CuttingDepth not set) in tenths of a millimetre. overJoint
// non-zero: only when `microJointHeight` is above that depth, "JZ" with the
// height, and the last tool command is forgotten so the next one is sent
// again.
int32_t WriteMillingDepthCommand(const char* conditionName, int32_t conditionRow, int32_t overJoint);

// (frame) The lead-in point of a closed path, 2 mm on the sheet from its first
// anchor along the start corner's bisector, as a segment with anchor and
// handles there (corner field 1). When that point falls on the wrong side of
// the outline (a shape thinner than the lead-in), the segment sits on the
// first anchor instead.
int32_t ComputeLeadInPoint(hostsdk::ArtHandle path, const hostsdk::RealMatrix& m, hostsdk::PathSegment* out);

// (frame) Gives a closed path its lead-in: afterwards it runs from the
// lead-in point straight to the start anchor, along the contour, back to the
// start anchor with its original closing curve, and straight back to the
// lead-in point.
int32_t InsertLeadInPoint(hostsdk::ArtHandle path, const hostsdk::RealMatrix& m);

// (frame) Splits a closed path into `microJointNumber` stretches of equal
// length on the sheet (through m), each ending in a joint piece
// `microJointLength` long (2 mm longer for the last one with the lead-in on),
// marked with the joint flags; overlapping joints are merged.
int32_t SplitPathForMicroJoints(hostsdk::ArtHandle path, const hostsdk::RealMatrix& m);

// (frame) After a closed path is written: copies each of its joint pieces
// into a new open path in the plot layer (reversed when `reverse`) and
// appends it to the list, keyed by pathOrder and the piece's number. Nothing
// when `microJointHeight` is not above the condition's cut depth. m is not
// read.
int32_t CollectMicroJointGaps(const char* conditionName, int32_t conditionRow, hostsdk::ArtHandle path,
                              const hostsdk::RealMatrix& m, int32_t reverse, int16_t pathOrder);

// (frame) At the end of the plot data: with `microJointSuspend` the head parks
// 100 mm beyond the plotted height and the machine waits; then each piece, in
// key order, as "PU;", its tool/condition command and its segments. Nothing
// when the list is empty.
int32_t WriteDeferredMicroJoints(const hostsdk::RealMatrix& m, const hostsdk::RealPoint& origin);

// Frees the list and sets its count to 0.
void ClearMicroJointGaps();

}  // namespace plexant
