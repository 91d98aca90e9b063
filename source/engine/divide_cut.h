// Divide cut for the flatbed cutters: a blade that runs into a sharp corner
// overcuts it, so a cut condition can ask for every sharp enough corner of a
// closed path to be approached from both sides. Before the plot data is
// written the collected paths are prepared: paths inside others are marked
// (by nesting parity), corners and sharp corners are flagged, and a divide
// point is inserted at a set distance from each sharp corner. When a path so
// prepared is written it is cut in pieces that reach each divide point once
// from each side, so the blade never runs through the corner.
//
// Anchor flags, or-ed into the corner field of the path's segments:
// kDivideCornerFlag on every corner (a turn of more than 1 degree, and the
// first anchor), kDivideSharpCornerFlag where a divide point is wanted,
// kDividePointFlag on an inserted divide point.
//
// Lengths and angles are measured on the paths carried through the plot
// matrix. A function returning a code opens its own catch point and returns
// the code of any failure raised inside it (0 on success).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/plot_paths.h"
#include "hostsdk/handles.h"
#include "hostsdk/types.h"

namespace plexant {

constexpr int32_t kDivideCornerFlag = 0x20;
constexpr int32_t kDivideSharpCornerFlag = 0x40;
constexpr int32_t kDividePointFlag = 0x80;

// Tags (empty values).
inline constexpr const char* kInsidePathTag = "OrventoVanticInsidePathTag";
inline constexpr const char* kInToOutTag = "OrventoPlexantInToOutTag";
inline constexpr const char* kBothSidesCutTag = "OrventoPlexantBothSidesCutTag";

// Turns up to this many degrees are no corner.
constexpr double kDivideCornerMinTurn = 1.0;

// The divide-cut values of a condition, lengths in points.
struct DivideCutValues {
    float limit;        // the run of path a corner needs before it
    float angle;        // degrees: the turn a sharp corner needs
    int32_t
        position;  // 0: the divide point lies `length` before the sharp corner; 1: after the corner starting the run
    float length;       // distance of the divide point from that corner
    int32_t direction;  // 0 out-to-in, 1 in-to-out
};

// Prepares the records' paths for divide cut: nothing unless the model uses
// it. Marks the inside paths, then splits the corners of every closed path
// whose record names a condition with divide cut on.
int32_t PrepareDivideCutPaths(const hostsdk::RealMatrix& m, PlotPathRecord* records, int32_t count);

// Tags the records' paths that lie inside an odd number of the others (or,
// with `reverseInOutSide`, an even number) with kInsidePathTag.
int32_t MarkInsidePaths(const PlotPathRecord* records, int32_t count);

// Flags the corners of the record's closed path and inserts its divide
// points; the path then starts at the record's start segment, which becomes 0.
int32_t SplitCornersForDivideCut(const char* name, const hostsdk::RealMatrix& m, PlotPathRecord* record);

// Whether divide cut is on for the named condition of the current list (its
// first row). A failing read is raised into the caller's catch point.
bool DivideCutEnabled(const char* name);

// The divide-cut values of the named condition of the current list (its
// first row); *values zero on failure.
int32_t ReadDivideCutValues(const char* name, DivideCutValues* values);

// Appends to *pieces the open paths the divide-cut path is cut as, each new
// and placed above it (in-to-out paths: reversed, and each put in front). The
// path itself is left as it was.
int32_t SplitInToOutPath(hostsdk::ArtHandle path, std::vector<hostsdk::ArtHandle>* pieces);

}  // namespace plexant
