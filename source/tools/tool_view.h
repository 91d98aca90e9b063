// What the start-point and cut-direction tools share over the document view:
// artwork points and rectangles in view pixels, the redraw requests of their
// annotations, the path a click hits, and the paths their annotators mark.
//
// Functions returning an error code open their own catch point; the others
// raise a host failure into the caller's frame.
#pragma once
#include <cstdint>
#include <functional>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Pixels an annotation reaches beyond the art it marks.
constexpr int32_t kAnnotationMargin = 5;

// kSuiteNotFoundError, raised, when a suite the tools draw or hit-test
// with is missing.
void RequireToolSuites();

// The artwork point in pixels of the view, each coordinate rounded to the
// nearest pixel by the host.
hostsdk::IntPoint ArtworkPointToViewPixel(hostsdk::DocumentViewHandle view, const hostsdk::RealPoint& point);
// The artwork rectangle in pixels of the view, left <= right, top <= bottom.
hostsdk::IntRect ArtworkRectToViewRect(hostsdk::DocumentViewHandle view, const hostsdk::RealRect& rect);

// Asks the host to redraw the annotations over the art's bounds, grown by
// kAnnotationMargin pixels on every side, in the front view.
int32_t InvalidateArtAnnotation(hostsdk::ArtHandle art);
// The same for the whole front view.
int32_t InvalidateViewAnnotation();

// The path a click at the point hits, with request kAnchorHitRequest or
// kAnyHitRequest, and the hit's segment (the anchor, or the curve's first
// anchor; -1 inside a fill). path is null when nothing is hit, or art that is
// not a path, or a path the user cannot edit (locked or hidden, or on a
// locked or hidden layer).
struct PathHit {
    hostsdk::ArtHandle path = nullptr;
    int32_t segment = -1;
};
PathHit HitEditablePathAt(const hostsdk::RealPoint& point, int32_t request);

// Calls visit for every path the annotators mark: path art whose locked and
// hidden attributes are clear, on a visible and editable layer. The art set
// is disposed on every way out; a raise inside visit ends the walk with its
// code.
int32_t ForEachAnnotatedPath(const std::function<void(hostsdk::ArtHandle path)>& visit);

}  // namespace plexant
