// The start-point tool's click and its annotator.
#include "tools/start_point_tool.h"

#include <vector>

#include "art/art_access.h"
#include "art/path_geometry.h"
#include "shell/error_frames.h"
#include "shell/suites.h"
#include "tools/tool_view.h"

namespace plexant {
namespace {

using hostsdk::AnnotatorColor;
using hostsdk::IntPoint;
using hostsdk::IntRect;

constexpr AnnotatorColor kWhite{65535, 65535, 65535};
constexpr AnnotatorColor kRed{65535, 0, 0};
constexpr AnnotatorColor kBlue{0, 0, 65535};

void FillEllipse(hostsdk::AnnotatorDrawerHandle drawer, const AnnotatorColor& color, const IntRect& box) {
    sAIAnnotatorDrawer->SetColor(drawer, &color);
    sAIAnnotatorDrawer->DrawEllipse(drawer, &box, true);
}

}  // namespace

// The early returns leave only the inner function, so a click that changes nothing ends with
// success and asks for no redraw. A raise becomes the returned code.
int32_t SetStartPointAt(const hostsdk::RealPoint& point) {
    return CatchErrors([&] {
        RequireToolSuites();
        const PathHit hit = HitEditablePathAt(point, hostsdk::kAnchorHitRequest);
        if (hit.path == nullptr) return;
        const int16_t count = SegmentCountOf(hit.path);
        if (IsPathClosed(hit.path)) {
            if (hit.segment == 0) return;
            RaiseIfError(RotatePathStart(hit.path, static_cast<int16_t>(hit.segment)));
        } else {
            // An open path starts at one of its ends: clicking the last turns it round.
            if (hit.segment + 1 != count) return;
            // Reversing makes the last anchor the first. With 4 anchors, segment 3 passes the test
            // above (3 + 1 == 4), while segments 0 to 2 return with the path untouched.
            RaiseIfError(sAIPath->ReversePathSegments(hit.path));
        }
        RaiseIfError(InvalidateArtAnnotation(hit.path));
    });
}

int32_t DrawStartPointAnnotation(hostsdk::AnnotatorMessage* message) {
    return CatchErrors([&] {
        RequireToolSuites();
        const hostsdk::DocumentViewHandle view = message->view;
        const hostsdk::AnnotatorDrawerHandle drawer = message->drawer;
        hostsdk::RealRect bounds{};
        RaiseIfError(sAIDocumentView->GetDocumentViewBounds(view, &bounds));
        // The drawer's coordinates count from the top-left of the view's bounds, so this pixel is
        // subtracted from every anchor: an anchor at pixel 130 with the origin at 100 is drawn at
        // 30.
        const IntPoint origin = ArtworkPointToViewPixel(view, hostsdk::RealPoint{bounds.left, bounds.top});
        // A raise while a path is drawn stops the walk and comes back as its code, which is raised
        // again here to reach the outer catch.
        RaiseIfError(ForEachAnnotatedPath([&](hostsdk::ArtHandle path) {
            const bool closed = IsPathClosed(path);
            const std::vector<hostsdk::PathSegment> segments = SegmentsOf(path);
            // Signed, so that the loop can count down past 0; a path without segments draws
            // nothing.
            const int n = static_cast<int>(segments.size());
            // The first anchor last, so that its mark lies on top.
            for (int j = n - 1; j >= 0; --j) {
                const IntPoint p = ArtworkPointToViewPixel(view, segments[static_cast<size_t>(j)].p);
                const int32_t x = p.h - origin.h, y = p.v - origin.v;
                if (j == 0) {
                    FillEllipse(drawer, kWhite, IntRect{x - 5, y - 5, x + 4, y + 4});
                    // One pixel smaller than the white ellipse's box on each side, which leaves
                    // the white as a ring. The white box reaches 5 pixels out, as far as
                    // kAnnotationMargin; a larger mark needs a larger margin, or redraws would
                    // leave parts of it behind.
                    FillEllipse(drawer, kRed, IntRect{x - 4, y - 4, x + 3, y + 3});
                } else if (closed || j == n - 1) {
                    // The same anchors SetStartPointAt acts on: each but the first on a closed
                    // path, only the last on an open one. A change to either rule must be made in
                    // both places.
                    sAIAnnotatorDrawer->SetColor(drawer, &kBlue);
                    const IntRect square{x - 2, y - 2, x + 2, y + 2};
                    sAIAnnotatorDrawer->DrawRect(drawer, &square, true);
                }
            }
        }));
    });
}

}  // namespace plexant
