// Raising readers over the host's art, layer, tag and path suites.
#include "art/art_access.h"

#include <algorithm>

#include "shell/error_frames.h"
#include "shell/suites.h"

namespace plexant {

using hostsdk::ArtHandle;
using hostsdk::LayerHandle;
using hostsdk::PathSegment;

// Room for a tag's value when only its presence matters; the host cuts the value to fit.
constexpr size_t kTagProbeSize = 8;

// ---- Art tree -------------------------------------------------------------------

int16_t ArtTypeOf(ArtHandle art) {
    // The default is set before the host call, as in the readers below, so the value returned is
    // defined even if the host fails without writing it.
    int16_t type = hostsdk::kUnknownArt;
    RaiseIfError(sAIArt->GetArtType(art, &type));
    return type;
}

ArtHandle ParentOf(ArtHandle art) {
    ArtHandle parent = nullptr;
    RaiseIfError(sAIArt->GetArtParent(art, &parent));
    return parent;
}

ArtHandle FirstChildOf(ArtHandle art) {
    ArtHandle child = nullptr;
    RaiseIfError(sAIArt->GetArtFirstChild(art, &child));
    return child;
}

ArtHandle NextSiblingOf(ArtHandle art) {
    ArtHandle sibling = nullptr;
    RaiseIfError(sAIArt->GetArtSibling(art, &sibling));
    return sibling;
}

LayerHandle LayerOf(ArtHandle art) {
    LayerHandle layer = nullptr;
    RaiseIfError(sAIArt->GetArtLayer(art, &layer));
    return layer;
}

ArtHandle LayerGroupOf(LayerHandle layer) {
    ArtHandle group = nullptr;
    RaiseIfError(sAILayer->GetFirstArtOfLayer(layer, &group));
    return group;
}

int32_t UserAttrOf(ArtHandle art, int32_t mask) {
    int32_t attr = 0;
    RaiseIfError(sAIArt->GetArtUserAttr(art, mask, &attr));
    // Masked once more so that callers can compare with 0 even if the host reports extra bits:
    // with mask 1 and an answer of 5, the result is 1.
    return attr & mask;
}

// ---- Tags -----------------------------------------------------------------------

bool ArtHasTag(ArtHandle art, const char* name) {
    char value[kTagProbeSize];
    const int32_t code = sAITag->GetTag(art, name, value, sizeof value);
    if (code == hostsdk::kTagNotFoundError) return false;
    RaiseIfError(code);
    return true;
}

bool ArtHasTagQuietly(ArtHandle art, const char* name) {
    char value[kTagProbeSize];
    // Every code other than success reads as "no tag", so it can be called with no error frame
    // open.
    return sAITag->GetTag(art, name, value, sizeof value) == hostsdk::kNoError;
}

// ---- Paths ----------------------------------------------------------------------

int16_t SegmentCountOf(ArtHandle path) {
    int16_t count = 0;
    RaiseIfError(sAIPath->GetPathSegmentCount(path, &count));
    return count;
}

std::vector<PathSegment> SegmentsOf(ArtHandle path) {
    const int16_t count = SegmentCountOf(path);
    // A negative count becomes 0 here. Cast directly to size_t, -1 would turn into the largest
    // possible size and the vector could not be made.
    std::vector<PathSegment> segments(static_cast<size_t>(std::max<int16_t>(count, 0)));
    // Skipped for an empty path, where data() may be null and there is nothing to read.
    if (count > 0) RaiseIfError(sAIPath->GetPathSegments(path, 0, count, segments.data()));
    return segments;
}

PathSegment SegmentOf(ArtHandle path, int16_t index) {
    PathSegment segment{};
    // The index is not tested here; one out of range is left to the host, whose failure is raised.
    RaiseIfError(sAIPath->GetPathSegments(path, index, 1, &segment));
    return segment;
}

bool IsPathClosed(ArtHandle path) {
    bool closed = false;
    RaiseIfError(sAIPath->GetPathClosed(path, &closed));
    return closed;
}

}  // namespace plexant
