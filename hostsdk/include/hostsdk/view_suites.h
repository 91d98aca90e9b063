// The document's views: the view rectangle and its coordinates, hit tests
// on the art at a point, and the drawer annotators draw over a view with.
#pragma once
#include <cstdint>

#include "hostsdk/suites.h"

namespace hostsdk {

// ---- Document views ---------------------------------------------------------------

// A view shows the artwork at a zoom (view pixels per point) with a point of
// the artwork at its top-left pixel. View pixels run right and down from
// there, artwork points right and up.
struct AIDocumentViewSuite {
    HOSTSDK_SUITE("AI Document View Suite", 13);
    // The n-th view of the current document, 0 the frontmost.
    HostError (*GetNthDocumentView)(int32_t n, DocumentViewHandle* view);
    // The artwork rectangle the view shows (top > bottom).
    HostError (*GetDocumentViewBounds)(DocumentViewHandle view, RealRect* bounds);
    HostError (*GetDocumentViewZoom)(DocumentViewHandle view, float* zoom);
    // Each coordinate rounded to the nearest pixel.
    HostError (*ArtworkPointToViewPoint)(DocumentViewHandle view, const RealPoint* artwork, IntPoint* point);
    HostError (*ViewPointToArtworkPoint)(DocumentViewHandle view, const IntPoint* point, RealPoint* artwork);
};

// ---- Hit tests --------------------------------------------------------------------------

using HitHandle = struct HitOpaque*;
// What a hit test looks for.
constexpr int32_t kAnyHitRequest = 0;      // anchors, curves, then filled interiors
constexpr int32_t kAnchorHitRequest = 1;   // anchors only
// What was hit.
constexpr int32_t kNoHitType = 0;
constexpr int32_t kAnchorHitType = 1;      // segment: the anchor's index
constexpr int32_t kCurveHitType = 2;       // segment: the curve's start anchor; t along it
constexpr int32_t kFillHitType = 3;        // inside the filled area
struct HitData {
    int32_t type;          // kNoHitType ... kFillHitType
    ArtHandle object;      // the path (a compound path's member) or other art hit; null for none
    int32_t segment;       // anchor or curve index, -1 for a fill or another art
    float t;               // 0..1 along the curve
    RealPoint point;       // the point hit, on the art
};
// The topmost visible, unlocked art of visible, unlocked layers within the
// host's tolerance (3 view pixels of the frontmost view) of the point.
struct AIHitTestSuite {
    HOSTSDK_SUITE("AI Hit Test Suite", 6);
    // art null: the whole document; else that art and what lies inside it.
    HostError (*HitTest)(ArtHandle art, const RealPoint* point, int32_t request, HitHandle* hit);
    HostError (*GetHitData)(HitHandle hit, HitData* data);
    HostError (*ReleaseHit)(HitHandle hit);
};

// ---- Annotator drawer ---------------------------------------------------------------------

struct AnnotatorColor {
    uint16_t red, green, blue;  // 0..65535
};
// Draws in view pixels, in the colour last set (black at first). Rectangles
// and ellipses span left..right and top..bottom inclusive.
struct AIAnnotatorDrawerSuite {
    HOSTSDK_SUITE("AI Annotator Drawer Suite", 5);
    void (*SetColor)(AnnotatorDrawerHandle drawer, const AnnotatorColor* color);
    void (*DrawLine)(AnnotatorDrawerHandle drawer, const IntPoint* from, const IntPoint* to);
    void (*DrawRect)(AnnotatorDrawerHandle drawer, const IntRect* rect, bool fill);
    void (*DrawEllipse)(AnnotatorDrawerHandle drawer, const IntRect* rect, bool fill);
};

}  // namespace hostsdk
