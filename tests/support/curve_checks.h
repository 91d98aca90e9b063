// Measures for checking flattened curves against the exact ones: a point of
// a cubic Bezier in double precision and the distance of a point to a
// polyline. Host types only, for the plug-in's tests and the stand-in's.
#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

#include "hostsdk/hostsdk.h"

namespace plexant::testing {

// The curve's point at t, evaluated in double precision.
inline hostsdk::RealPoint ExactBezierPoint(const hostsdk::RealBezier& b, double t) {
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return hostsdk::RealPoint{static_cast<float>(w0 * b.p0.h + w1 * b.p1.h + w2 * b.p2.h + w3 * b.p3.h),
                              static_cast<float>(w0 * b.p0.v + w1 * b.p1.v + w2 * b.p2.v + w3 * b.p3.v)};
}

// The distance of q to the nearest of the count points' segments (to the
// point itself when there is one; infinite when there is none).
inline double DistanceToPolyline(const hostsdk::RealPoint& q, const hostsdk::RealPoint* points, size_t count) {
    if (count == 1) return std::hypot(q.h - points[0].h, q.v - points[0].v);
    double best = INFINITY;
    for (size_t i = 0; i + 1 < count; ++i) {
        const double ax = points[i].h, ay = points[i].v, dx = points[i + 1].h - ax, dy = points[i + 1].v - ay;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 == 0 ? 0 : std::fmax(0, std::fmin(1, ((q.h - ax) * dx + (q.v - ay) * dy) / len2));
        best = std::fmin(best, std::hypot(q.h - (ax + t * dx), q.v - (ay + t * dy)));
    }
    return best;
}

inline double DistanceToPolyline(const hostsdk::RealPoint& q, const std::vector<hostsdk::RealPoint>& points) {
    return DistanceToPolyline(q, points.data(), points.size());
}

}  // namespace plexant::testing
