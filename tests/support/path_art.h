// Building and reading back path art in the stand-in document, for engine
// tests that prepare paths and check what the engine left in them, and the
// segment lists of the usual shapes. Orientation is that of the y-up page.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "hostsdk/hostsdk.h"
#include "shell/suites.h"

namespace plexant::testing {

// The matrix that leaves art where it is.
constexpr hostsdk::RealMatrix kIdentity{1, 0, 0, 1, 0, 0};

// An anchor without handles; corner is the segment's corner field.
inline hostsdk::PathSegment Corner(float h, float v, int16_t corner = 1) {
    return hostsdk::PathSegment{{h, v}, {h, v}, {h, v}, corner};
}

// A closed polygon of corners through the points in their order.
inline std::vector<hostsdk::PathSegment> Polygon(std::initializer_list<hostsdk::RealPoint> points) {
    std::vector<hostsdk::PathSegment> segments;
    for (const hostsdk::RealPoint& p : points) segments.push_back(Corner(p.h, p.v));
    return segments;
}

// Clockwise from the lower left (x, y): (x, y), (x, y + h), (x + w, y + h),
// (x + w, y); counter-clockwise, (x, y), (x + w, y), ..., when ccw.
inline std::vector<hostsdk::PathSegment> Rectangle(float x, float y, float w, float h, bool ccw = false) {
    if (ccw) return {Corner(x, y), Corner(x + w, y), Corner(x + w, y + h), Corner(x, y + h)};
    return {Corner(x, y), Corner(x, y + h), Corner(x + w, y + h), Corner(x + w, y)};
}

// A square from its lower left corner, counter-clockwise unless clockwise.
inline std::vector<hostsdk::PathSegment> Square(float left, float bottom, float size, bool clockwise = false) {
    return Rectangle(left, bottom, size, size, !clockwise);
}

// A circle of four quarter curves about (cx, cy) from its rightmost point,
// counter-clockwise unless clockwise.
inline std::vector<hostsdk::PathSegment> Circle(float cx, float cy, float r, bool clockwise = false) {
    const float k = 0.5522847498f * r;
    std::vector<hostsdk::PathSegment> s{hostsdk::PathSegment{{cx + r, cy}, {cx + r, cy - k}, {cx + r, cy + k}, 0},
                                        hostsdk::PathSegment{{cx, cy + r}, {cx + k, cy + r}, {cx - k, cy + r}, 0},
                                        hostsdk::PathSegment{{cx - r, cy}, {cx - r, cy + k}, {cx - r, cy - k}, 0},
                                        hostsdk::PathSegment{{cx, cy - r}, {cx - k, cy - r}, {cx + k, cy - r}, 0}};
    if (clockwise) {
        std::reverse(s.begin(), s.end());
        for (hostsdk::PathSegment& g : s) std::swap(g.in, g.out);
    }
    return s;
}

// A new path with these segments at the bottom of parent, closed or open.
inline hostsdk::ArtHandle NewPathIn(hostsdk::ArtHandle parent, const std::vector<hostsdk::PathSegment>& segments,
                                    bool closed = true) {
    hostsdk::ArtHandle path = nullptr;
    EXPECT_EQ(sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceInsideOnBottom, parent, &path), 0);
    const auto count = static_cast<int16_t>(segments.size());
    EXPECT_EQ(sAIPath->SetPathSegmentCount(path, count), 0);
    EXPECT_EQ(sAIPath->SetPathSegments(path, 0, count, segments.data()), 0);
    EXPECT_EQ(sAIPath->SetPathClosed(path, closed), 0);
    return path;
}

// Every segment of the path, as the host holds it.
inline std::vector<hostsdk::PathSegment> ReadPathSegments(hostsdk::ArtHandle path) {
    int16_t count = 0;
    EXPECT_EQ(sAIPath->GetPathSegmentCount(path, &count), 0);
    std::vector<hostsdk::PathSegment> segments(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0) {
        EXPECT_EQ(sAIPath->GetPathSegments(path, 0, count, segments.data()), 0);
    }
    return segments;
}

}  // namespace plexant::testing
