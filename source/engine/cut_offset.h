// Cut offset compensation for the milling model: the tool centre must run
// half a tool diameter beside the artwork, and a later pass with another
// tool half the difference of the two diameters beside the first. The paths
// of a plot group are offset through the host's offset action in plot space
// at unit scale, each result starts at the anchor nearest to where its input
// path started, slivers are dropped, and the results come back to document
// coordinates.
//
// Both functions open their own catch point and return the code of any
// failure raised inside them (0 on success).
#pragma once
#include <cstdint>
#include <vector>

#include "hostsdk/handles.h"
#include "hostsdk/types.h"

namespace plexant {

// Tag on every path of the group while it is offset, so that the paths the
// offset adds can be told from the input; removed again at the end.
inline constexpr const char* kCutOffsetTag = "OrventoPlexantCutOffsetTag";

constexpr float kCutOffsetMiterLimit = 4.0f;
constexpr float kSliverArea = 1.0f;  // square points: smaller offset results are dropped
// A Milling condition value that is not set.
constexpr float kMillingUnset = -1.0f;

// Offsets the compound path that is the group's first child (any other first
// child: nothing happens) by `distanceMm` (positive outward) measured in plot
// space through `m`, the plot matrix. `reverse` puts the offset on the other
// side and keeps the results' directions. With `directionsOnly` the group's
// paths only get their directions (the Milling value is not set): nothing is
// offset.
int32_t OffsetCutPaths(hostsdk::ArtHandle group, const hostsdk::RealMatrix& m, float distanceMm, int32_t reverse,
                       int32_t directionsOnly);

// For pass `pass` (>= 1) of condition `entry` of the current list: a copy of
// `path` in a new plot group, offset by half the difference between the
// Milling values of row `pass` and row 0. No offset (*applied 0) when they
// are equal or either is not set (-1). Every path of the group, depth first,
// is appended to *pieces. `firstAnchor` is not read.
int32_t OffsetForToolDifference(hostsdk::ArtHandle path, const hostsdk::RealMatrix& m, int32_t entry, int32_t pass,
                                const hostsdk::RealPoint& firstAnchor, std::vector<hostsdk::ArtHandle>* pieces,
                                int32_t* applied);

}  // namespace plexant
