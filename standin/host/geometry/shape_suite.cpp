// "AI Shape Construction Suite": rectangles and regular polygons as new
// closed paths of corner anchors on top of the current layer's art.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/document/art_handles.h"
#include "host/document/document.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;

constexpr double kPi = 3.14159265358979323846;
// Coordinates beyond this (pt) are no drawing's.
constexpr double kMaxCoordinate = 1e9;

bool Usable(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }

// A new closed path of the anchors (clockwise as given, or the other way).
HostError NewShape(const std::vector<Point>& anchors, bool reversed, hostsdk::ArtHandle* out) {
    Document& doc = CurrentDocument();
    if (doc.LayerCount() == 0) return hostsdk::kNoDocumentError;
    // The stand-in's current layer is the top layer.
    const ArtId root = doc.GetLayer(doc.NthLayer(0))->root;
    const ArtId id = doc.NewArtAt(ArtType::Path, Document::Place::InsideOnTop, root);
    Art* path = doc.GetArt(id);
    if (path == nullptr) return kBadParameterError;
    std::vector<Segment>& segments = path->segments.edit();
    for (const Point& p : anchors) segments.push_back(Segment{p, p, p, 1});
    if (reversed) std::reverse(segments.begin(), segments.end());
    path->closed = true;
    *out = detail::ToHandle(id);
    return kNoError;
}

HostError NewPointSizeRect(float centerX, float centerY, float height, float width, bool reversed, bool constrained,
                           hostsdk::ArtHandle* rect) {
    if (rect) *rect = nullptr;
    STANDIN_ENTER("AI Shape Construction Suite.NewPointSizeRect");
    if (rect == nullptr || !Usable(centerX) || !Usable(centerY) || !Usable(height) || !Usable(width) || height < 0 ||
        width < 0) {
        return kBadParameterError;
    }
    double w = width, h = height;
    if (constrained) w = h = std::min(w, h);
    const double l = centerX - w / 2, r = centerX + w / 2, t = centerY + h / 2, b = centerY - h / 2;
    return NewShape({{l, t}, {r, t}, {r, b}, {l, b}}, reversed, rect);
}

HostError NewRegularPolygon(int16_t sides, float centerX, float centerY, float radius, bool reversed,
                            hostsdk::ArtHandle* polygon) {
    if (polygon) *polygon = nullptr;
    STANDIN_ENTER("AI Shape Construction Suite.NewRegularPolygon");
    if (polygon == nullptr || sides < 3 || !Usable(centerX) || !Usable(centerY) || !Usable(radius) || radius < 0) {
        return kBadParameterError;
    }
    std::vector<Point> anchors;
    for (int16_t i = 0; i < sides; ++i) {
        // From straight up, clockwise (y up).
        const double a = kPi / 2 - 2 * kPi * i / sides;
        anchors.push_back(Point{centerX + radius * std::cos(a), centerY + radius * std::sin(a)});
    }
    return NewShape(anchors, reversed, polygon);
}

constexpr hostsdk::AIShapeConstructionSuite kShapeConstructionSuite{NewPointSizeRect, NewRegularPolygon};

}  // namespace

namespace detail {
const hostsdk::AIShapeConstructionSuite* ShapeConstructionSuiteRecord() { return &kShapeConstructionSuite; }
}  // namespace detail

}  // namespace standin
