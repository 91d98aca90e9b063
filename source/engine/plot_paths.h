// Plot path collection and sort: the paths of one pass are copied into
// groups on the job's plot layer (by layer, by colour or of the current
// tile; in the flatbed frame-cut pass the register marks' line art or cross
// marks), one PlotPathRecord is kept per path in gPlotJob.pathRecords, and
// the records are put in plotting order (engine/plot_sort.h): a serpentine
// band key, then inside each band the nearest start point (roll-fed and
// other plotters) or the enclosed paths first (flatbeds).
//
// Coordinates are sheet points (path points through the plot matrix) unless
// said otherwise. A function returning an error code opens its own catch
// point and returns the code of any failure raised inside it.
#pragma once
#include <cstdint>

#include "art/plot_units.h"
#include "hostsdk/geometry_suites.h"
#include "hostsdk/handles.h"
#include "hostsdk/types.h"

namespace plexant {

// ---- Constants ---------------------------------------------------------------------

constexpr float kFlatbedBandWidth = kCentimetrePt;  // points: 10 mm bands on flatbeds
constexpr float kRollBandWidth = static_cast<float>(50 * kPointsPerMm);  // points: 50 mm bands on every other model
constexpr float kCrossHalfSize = kCentimetrePt;  // points: half the side of a frame-cut cross
constexpr double kStartCornerAngle = 0.1745329;  // radians: a turn of at least 10 degrees is a corner
constexpr float kMarkPositionTolerance = 1.0f;   // points

// Group indices other than a layer or colour entry's index.
constexpr int32_t kTileGroupIndex = 0;
constexpr int32_t kCrossGroupIndex = 1;
constexpr int32_t kMillingGroupIndex = -1;

// ---- Records -----------------------------------------------------------------------

// One path to plot.
struct PlotPathRecord {
    hostsdk::ArtHandle art;      // the path's copy in the plot layer
    int32_t sortKey;             // band key (PathSortKey)
    int32_t groupIndex;          // layer or colour entry index; kTileGroupIndex, kCrossGroupIndex or kMillingGroupIndex
    int16_t startSegment;        // segment a closed path starts at (0 unless OptimizeStartOn)
    const char* conditionName;   // cut condition to use, into the entry or the settings; null: none named
};

// ---- Collection and sort -------------------------------------------------------------

// Collects the pass's paths and, when `sortFlg` is on, orders them.
// *cancelled is 0, or 1 when the user cancelled the sort (not an error).
int32_t CollectAndSortPlotPaths(const hostsdk::RealMatrix& m, int32_t* cancelled);

// Fills gPlotJob.pathRecords / pathCount in collection order. NoDataError
// when nothing is to be plotted (except in the Tarnex frame-cut pass without
// preview).
int32_t CollectPlotPaths(const hostsdk::RealMatrix& m);

// Frees the records and clears the pointer and count; safe to call twice.
void FreePlotPaths();

// A new group inside the plot layer's group, on top.
int32_t NewPlotGroup(hostsdk::ArtHandle* group);
// A new empty path inside the plot layer's group, on top.
int32_t NewPlotPath(hostsdk::ArtHandle* path);
// A copy of the art inside the group, at the bottom. On the milling model a
// closed copy loses its clipping flag and goes to the bottom of the group's
// compound path (made inside the group on top when its first child is not one).
int32_t DuplicateIntoGroup(hostsdk::ArtHandle group, hostsdk::ArtHandle art);
// Two new two-anchor paths in the plot layer crossing as an X over a 20 mm
// square centred on `centre` (document points).
int32_t MakeCrossLines(hostsdk::ArtHandle* line1, hostsdk::ArtHandle* line2, const hostsdk::RealPoint& centre);

// The filter of the collected art (markMode: the layout's register-mark mode
// passed on to the register-mark test). Host failures count as "no".
bool ShouldPlotArt(hostsdk::ArtHandle art, const hostsdk::RealMatrix& m, int32_t markMode);
// True when the centre of the art's bounds lies within 1 point (both axes)
// of a register-mark corner the `tomboTarnSearchType` setting names.
bool IsAtMarkPosition(hostsdk::ArtHandle art, const hostsdk::RealMatrix& m);

// One record per path in the group's tree, appended to gPlotJob.pathRecords.
// CutConditionNameNotFound when the name is not available, or no name is
// given on the milling model.
int32_t AddPlotPathRecords(hostsdk::ArtHandle group, const char* name, const hostsdk::RealMatrix& m,
                           int32_t groupIndex);

// The start segment of a closed path: the start of its longest straight
// segment that begins at a corner, else of its longest curved one; 0 for an
// open path or a path without corners.
int32_t FindStartCorner(hostsdk::ArtHandle path, const hostsdk::RealMatrix& m, int16_t* index);

// The serpentine band key of the path's first anchor. A host failure is
// raised into the caller's catch point.
int32_t PathSortKey(const hostsdk::RealMatrix& m, hostsdk::ArtHandle path);
// Where the pen ends after the record: a closed path at the anchor of its
// start segment, an open one at its last anchor. Stored in *out and returned.
hostsdk::RealPoint PathEndPoint(hostsdk::RealPoint* out, const hostsdk::RealMatrix& m, const PlotPathRecord& record);
// Distance from (x, y) to the record's first anchor (segment 0).
float DistanceToPathStart(const hostsdk::RealMatrix& m, const PlotPathRecord& record, float x, float y);

}  // namespace plexant
