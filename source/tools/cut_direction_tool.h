// The cut-direction tool: a click on a path reverses the order in which the
// plotter cuts it; its annotator draws small arrowheads along every path, in
// the clockwise colour for a closed clockwise path and the counter-clockwise
// colour otherwise.
#pragma once
#include <cstdint>
#include <vector>

#include "hostsdk/hostsdk.h"

namespace plexant {

// The cursor shown while the tool is over the document.
constexpr int32_t kCutDirectionCursor = 146;

// The curves-to-points parameters of the annotation's flattening: the longest
// chord (points) and the flatness (points).
constexpr float kArrowPieceLength = 10.0f;
constexpr float kArrowFlatness = 0.01f;

// The click at the point (artwork points): the hit path runs the other way.
// A closed path keeps its first anchor, so that a start point set with the
// start-point tool stays. Clicking nothing or art that is not a path does
// nothing. An error code.
int32_t ReverseCutDirectionAt(const hostsdk::RealPoint& point);

// One annotated path flattened, in artwork points: the curves one after the
// other, each from its first anchor to its last (so a shared anchor comes
// twice).
struct PathPolyline {
    std::vector<hostsdk::RealPoint> points;
    bool clockwise = false;  // a closed path running clockwise
    bool closed = false;
};

// Appends the path's polyline to the list. An error code.
int32_t CollectPathPolylines(std::vector<PathPolyline>* list, hostsdk::ArtHandle path);
// Appends the flattened curve from start's anchor to end's (both included,
// exactly) to the points. An error code.
int32_t FlattenPathToPolyline(const hostsdk::PathSegment& start, const hostsdk::PathSegment& end,
                              std::vector<hostsdk::RealPoint>* points);

// ("AI Annotation") for "SetCutDirection Annotator": draws the arrowheads
// over the message's view with its drawer. An error code.
int32_t DrawCutDirectionAnnotation(hostsdk::AnnotatorMessage* message);

}  // namespace plexant
