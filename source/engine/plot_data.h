// Plot data generation: the sorted plot paths of one pass (gPlotJob's
// records) become plotter command text in the spool, in the current dialect
// column with coordinates in plotter steps. For every path and every pass of
// its cut condition: the tool/condition command, then the moves and draws of
// its segments through the line, arc or spline approximation. After the
// paths come the tile frame, the layout frame with its marks, and the
// milling model's deferred micro-joints.
//
// Every function returning a code opens its own catch point and returns the
// code of any failure raised inside it (0 on success).
#pragma once
#include <cstdint>

#include "hostsdk/handles.h"
#include "hostsdk/suites.h"
#include "hostsdk/types.h"

namespace plexant {

// The plot data of the pass. A cancel by the user is not an error: the
// result is 0 and *cancelled 1; otherwise *cancelled is 0.
int32_t MakePlotData(const hostsdk::RealMatrix& m, int32_t* cancelled);

// The spline setting "ZD0,..." of the newer dialect in spline approximation
// (1.0 on flatbeds, else 0.2); nothing otherwise.
int32_t WriteSplineSetting();

// Every pass of one path: its condition's passes (one when none is named or
// tools are assigned per entry), each with its tool/condition command and its
// pieces, then "PU". A closed path first starts at startSegment.
int32_t WritePathCommands(const hostsdk::RealMatrix& m, hostsdk::ArtHandle path, int16_t startSegment,
                          const char* conditionName, int32_t index);

// One piece of one pass. A closed piece that gets a lead-in or micro joints is
// written from a duplicate of it (made below it and disposed afterwards), any
// other piece as it is. continueFlag: the tool may stay down from the end of
// the previous pass when this one starts there in the same direction.
// *lastPoint is read for that test (document points); the caller updates it.
int32_t WritePathSegments(hostsdk::ArtHandle piece, const hostsdk::RealMatrix& m, int32_t pass,
                          const char* conditionName, int32_t continueFlag, int32_t index,
                          hostsdk::RealPoint* lastPoint);

// The commands of one Bezier segment (its two host segments, carried through
// m in place). While *first is set the segment's start point is written with
// the command `row` (a move or a draw), "PD" after it when the first record
// is an arc, and *first is cleared.
int32_t WriteSegmentCommands(hostsdk::PathSegment* start, hostsdk::PathSegment* end, const hostsdk::RealMatrix& m,
                             int32_t* first, int16_t row);

}  // namespace plexant
