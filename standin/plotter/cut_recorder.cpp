// Arcs of the three dialects, flattened into the points of a cut path: the
// three-point arc "ZC", the centre-and-sweep arc "AA" and the Korvel-1
// directed arc "*". Segments are at most 5 degrees, ample for looking at a
// cut and for tests that check radii.
#include <cmath>

#include "plotter.h"

namespace plotsim {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxStepRadians = 5.0 * kPi / 180.0;
constexpr double kSamePoint = 1e-9;

// One full turn in 5-degree segments; a longer sweep gets no more points.
constexpr double kMostSegments = 72;

void AppendSweep(const Point& centre, double radius, double startAngle, double sweep, std::vector<Point>* out) {
    const double count = std::ceil(std::fabs(sweep) / kMaxStepRadians);
    const int segments = count >= 1 ? static_cast<int>(std::fmin(count, kMostSegments)) : 1;  // NaN: one
    for (int i = 1; i <= segments; ++i) {
        double angle = startAngle + sweep * i / segments;
        out->push_back(Point{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
}

double Angle(const Point& centre, const Point& p) { return std::atan2(p.y - centre.y, p.x - centre.x); }

// Counter-clockwise angle from a to b in [0, 2 pi).
double CcwDelta(double a, double b) {
    double delta = std::fmod(b - a, 2 * kPi);
    if (delta < 0) delta += 2 * kPi;
    return delta;
}

bool Same(const Point& a, const Point& b) {
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint;
}

}  // namespace

void AppendArcThrough(const Point& start, const Point& middle, const Point& end, std::vector<Point>* out) {
    if (Same(start, end)) {
        // A closed three-point arc: the middle point lies opposite the start.
        Point centre{(start.x + middle.x) / 2, (start.y + middle.y) / 2};
        double radius = std::hypot(start.x - centre.x, start.y - centre.y);
        AppendSweep(centre, radius, Angle(centre, start), 2 * kPi, out);
        out->back() = end;
        return;
    }
    double ax = start.x, ay = start.y, bx = middle.x, by = middle.y, cx = end.x, cy = end.y;
    double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (std::fabs(d) < kSamePoint) {
        out->push_back(end);  // the points are in line: a straight cut
        return;
    }
    double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    Point centre{(a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
                 (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d};
    double radius = std::hypot(ax - centre.x, ay - centre.y);
    double a0 = Angle(centre, start);
    double toEnd = CcwDelta(a0, Angle(centre, end));
    double toMiddle = CcwDelta(a0, Angle(centre, middle));
    double sweep = toMiddle < toEnd ? toEnd : toEnd - 2 * kPi;
    AppendSweep(centre, radius, a0, sweep, out);
    out->back() = end;
}

void AppendArcAbout(const Point& start, const Point& centre, double sweepDegrees, std::vector<Point>* out) {
    double radius = std::hypot(start.x - centre.x, start.y - centre.y);
    AppendSweep(centre, radius, Angle(centre, start), sweepDegrees * kPi / 180.0, out);
    if (std::fabs(std::fabs(sweepDegrees) - 360.0) < 1e-9) out->back() = start;
}

void AppendArcDirected(int direction, const Point& start, const Point& end, const Point& centre,
                       std::vector<Point>* out) {
    double radius = std::hypot(start.x - centre.x, start.y - centre.y);
    double a0 = Angle(centre, start);
    double sweep = Same(start, end) ? 2 * kPi : CcwDelta(a0, Angle(centre, end));
    if (direction > 0) sweep = Same(start, end) ? -2 * kPi : sweep - 2 * kPi;  // clockwise
    AppendSweep(centre, radius, a0, sweep, out);
    out->back() = end;
}

}  // namespace plotsim
