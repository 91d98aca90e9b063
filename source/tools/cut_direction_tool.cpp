// The cut-direction tool's click and its annotator.
#include "tools/cut_direction_tool.h"

#include <cmath>

#include "art/art_access.h"
#include "art/path_geometry.h"
#include "shell/error_frames.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "tools/tool_view.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::IntPoint;
using hostsdk::RealPoint;

// Pixels along the path to the first arrowhead (kArrowSpacing - kFirstArrowRun).
constexpr double kFirstArrowRun = 45;
// Least pixels between two arrowheads.
constexpr double kArrowSpacing = 50;
// Pixels of an arrowhead's wing and its angle to the path.
constexpr double kWingLength = 5;
constexpr double kWingAngle = 0.78539816339744831;  // 45 degrees

// Paths the cut-direction annotator leaves out: clipping, locked or hidden.
constexpr int32_t kNotAnnotatedAttributes = hostsdk::kArtIsClippingPath | hostsdk::kArtLocked | hostsdk::kArtHidden;

double Length(const IntPoint& a, const IntPoint& b) {
    return std::hypot(static_cast<double>(b.h - a.h), static_cast<double>(b.v - a.v));
}

// A pixel coordinate to the nearest pixel, halves upwards (also below zero).
int32_t NearestPixel(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// Two wings from the tip t back along the segment from `from`, `length` pixels long.
void DrawArrowhead(hostsdk::AnnotatorDrawerHandle drawer, const IntPoint& from, const IntPoint& t, double length) {
    const double ux = (from.h - t.h) * kWingLength / length, uy = (from.v - t.v) * kWingLength / length;
    for (const double angle : {kWingAngle, -kWingAngle}) {
        const double c = std::cos(angle), s = std::sin(angle);
        const IntPoint wing{NearestPixel(t.h + c * ux - s * uy), NearestPixel(t.v + s * ux + c * uy)};
        sAIAnnotatorDrawer->DrawLine(drawer, &t, &wing);
    }
}

// The polyline's arrowheads: the first at the first point at least 5 pixels
// along, then at points at least 50 pixels apart; none on the last segment.
void DrawArrows(hostsdk::DocumentViewHandle view, hostsdk::AnnotatorDrawerHandle drawer, const PathPolyline& line) {
    // Rounded once, in the view: at a high zoom the arrowheads stay on the path.
    std::vector<IntPoint> pixels;
    pixels.reserve(line.points.size());
    for (const RealPoint& p : line.points) pixels.push_back(ArtworkPointToViewPixel(view, p));
    double total = 0;
    for (size_t k = 0; k + 1 < pixels.size(); ++k) total += Length(pixels[k], pixels[k + 1]);
    if (total == 0) return;
    const ColourRGB16& c = line.closed && line.clockwise ? gSettings->pvCWColor : gSettings->pvCCWColor;
    const hostsdk::AnnotatorColor colour{c.red, c.green, c.blue};
    sAIAnnotatorDrawer->SetColor(drawer, &colour);
    double run = kFirstArrowRun;
    for (size_t k = 0; k + 2 < pixels.size(); ++k) {
        const double length = Length(pixels[k], pixels[k + 1]);
        run += length;
        // A segment of no length never gets here: run was below the spacing before it.
        if (run >= kArrowSpacing) {
            DrawArrowhead(drawer, pixels[k], pixels[k + 1], length);
            run = 0;
        }
    }
}

}  // namespace

int32_t ReverseCutDirectionAt(const RealPoint& point) {
    return CatchErrors([&] {
        RequireToolSuites();
        const PathHit hit = HitEditablePathAt(point, hostsdk::kAnyHitRequest);
        if (hit.path == nullptr) return;
        if (IsPathClosed(hit.path)) {
            RaiseIfError(ReversePath(hit.path));
        } else {
            RaiseIfError(sAIPath->ReversePathSegments(hit.path));
        }
        RaiseIfError(InvalidateArtAnnotation(hit.path));
    });
}

int32_t FlattenPathToPolyline(const hostsdk::PathSegment& start, const hostsdk::PathSegment& end,
                              std::vector<RealPoint>* points) {
    return CatchErrors([&] {
        std::vector<RealPoint> curve = FlattenCurves({start, end}, kArrowPieceLength, kArrowFlatness);
        if (curve.empty()) return;
        curve.front() = start.p;
        curve.back() = end.p;
        points->insert(points->end(), curve.begin(), curve.end());
    });
}

int32_t CollectPathPolylines(std::vector<PathPolyline>* list, ArtHandle path) {
    return CatchErrors([&] {
        PathPolyline line;
        line.closed = IsPathClosed(path);
        line.clockwise = line.closed && IsClockwise(path);
        const std::vector<hostsdk::PathSegment> segments = SegmentsOf(path);
        for (size_t i = 0; i + 1 < segments.size(); ++i)
            RaiseIfError(FlattenPathToPolyline(segments[i], segments[i + 1], &line.points));
        if (line.closed && !segments.empty())
            RaiseIfError(FlattenPathToPolyline(segments.back(), segments.front(), &line.points));
        list->push_back(std::move(line));
    });
}

int32_t DrawCutDirectionAnnotation(hostsdk::AnnotatorMessage* message) {
    return CatchErrors([&] {
        RequireToolSuites();
        std::vector<PathPolyline> lines;
        RaiseIfError(ForEachAnnotatedPath([&](ArtHandle path) {
            if (UserAttrOf(path, kNotAnnotatedAttributes) != 0) return;
            bool guide = false;
            RaiseIfError(sAIPath->GetPathGuide(path, &guide));
            if (!guide) RaiseIfError(CollectPathPolylines(&lines, path));
        }));
        for (const PathPolyline& line : lines) DrawArrows(message->view, message->drawer, line);
    });
}

}  // namespace plexant
