// The start-point tool: a click on an anchor makes it the first anchor of a
// closed path, or turns an open path round when its last anchor is clicked;
// its annotator marks each path's first anchor (white ring, red dot) and the
// anchors a click can make first (blue squares).
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// The cursor shown while the tool is over the document.
constexpr int32_t kStartPointCursor = 145;

// The click at the point (artwork points). Clicking nothing, art that is not
// a path, or an anchor whose path it leaves unchanged does nothing; after a
// change the path's annotation is redrawn. An error code.
int32_t SetStartPointAt(const hostsdk::RealPoint& point);

// ("AI Annotation") for "SetStartPlot Annotator": draws the marks over the
// message's view with its drawer. An error code.
int32_t DrawStartPointAnnotation(hostsdk::AnnotatorMessage* message);

}  // namespace plexant
