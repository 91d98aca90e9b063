// The frames text flows into: the room a line's band has in a frame's
// polygons (the runs the frame covers nine tenths of, by the nonzero rule),
// and a frame's top and bottom.
#include "text_parts.h"

namespace standin::text {
namespace {

// The length of the vertical line at x inside the frame's polygons (by the
// nonzero rule) within the band [top, bottom].
double Coverage(const TextFrame& frame, double x, double top, double bottom) {
    std::vector<std::pair<double, int>> crossings;  // y, winding step
    for (const std::vector<Point>& poly : frame.polygons) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % poly.size()];
            if ((a.h <= x) == (b.h <= x)) continue;
            const double t = (x - a.h) / (b.h - a.h);
            crossings.emplace_back(a.v + t * (b.v - a.v), b.h > a.h ? 1 : -1);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    double covered = 0;
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding == 0) continue;
        const double lo = std::max(top, crossings[i].first), hi = std::min(bottom, crossings[i + 1].first);
        if (hi > lo) covered += hi - lo;
    }
    return covered;
}

}  // namespace

std::vector<Run> Runs(const TextFrame& frame, double top, double height, bool* anyInside) {
    const double bottom = top + height;
    std::vector<double> xs;
    for (const std::vector<Point>& poly : frame.polygons) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const Point& a = poly[i];
            const Point& b = poly[(i + 1) % poly.size()];
            if (a.v >= top && a.v <= bottom) xs.push_back(a.h);
            for (const double y : {top, bottom}) {
                if ((a.v < y) != (b.v < y)) xs.push_back(a.h + (y - a.v) / (b.v - a.v) * (b.h - a.h));
            }
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Run> runs;
    *anyInside = false;
    const double need = 0.9 * height;
    // Between two breakpoints the coverage is linear in x.
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const double a = xs[i], b = xs[i + 1];
        if (b - a <= 1e-12) continue;
        const double ca = Coverage(frame, a + (b - a) * 1e-9, top, bottom);
        const double cb = Coverage(frame, b - (b - a) * 1e-9, top, bottom);
        if (ca > 0 || cb > 0) *anyInside = true;
        if (ca < need && cb < need) continue;
        double lo = a, hi = b;
        if (ca < need) lo = a + (need - ca) / (cb - ca) * (b - a);
        if (cb < need) hi = a + (need - ca) / (cb - ca) * (b - a);
        if (!runs.empty() && std::fabs(runs.back().x1 - lo) < 1e-9) runs.back().x1 = hi;
        else runs.push_back(Run{lo, hi});
    }
    return runs;
}

std::pair<double, double> FrameExtent(const TextFrame& frame) {
    double top = 1e300, bottom = -1e300;
    for (const std::vector<Point>& poly : frame.polygons) {
        for (const Point& p : poly) {
            top = std::min(top, p.v);
            bottom = std::max(bottom, p.v);
        }
    }
    return {top, bottom};
}

}  // namespace standin::text
