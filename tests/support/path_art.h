// Building and reading back path art in the stand-in document, for engine
// tests that prepare paths and check what the engine left in them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hostsdk/hostsdk.h"
#include "shell/suites.h"

namespace plexant::testing {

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
