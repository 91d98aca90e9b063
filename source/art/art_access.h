// Thin readers over the host's art, layer, tag and path suites for code that
// runs inside an error frame: each returns what the host answered and raises
// a host failure into the caller's frame. With no frame open the raise is
// ignored and the reader returns its default (kUnknownArt, null, 0, false or
// an empty list). Each makes exactly the host calls its comment names.
#pragma once
#include <cstdint>
#include <vector>

#include "hostsdk/hostsdk.h"

namespace plexant {

// ---- Art tree -------------------------------------------------------------------

int16_t ArtTypeOf(hostsdk::ArtHandle art);                   // GetArtType; kUnknownArt by default
hostsdk::ArtHandle ParentOf(hostsdk::ArtHandle art);         // GetArtParent; null for a layer's group
hostsdk::ArtHandle FirstChildOf(hostsdk::ArtHandle art);     // GetArtFirstChild; null when none
hostsdk::ArtHandle NextSiblingOf(hostsdk::ArtHandle art);    // GetArtSibling; null after the last
hostsdk::LayerHandle LayerOf(hostsdk::ArtHandle art);        // GetArtLayer
hostsdk::ArtHandle LayerGroupOf(hostsdk::LayerHandle layer);  // GetFirstArtOfLayer: the layer's group
// GetArtUserAttr: the attribute bits under mask.
int32_t UserAttrOf(hostsdk::ArtHandle art, int32_t mask);

// ---- Tags -----------------------------------------------------------------------

// GetTag: false when the art has no such tag; any other failure is raised.
bool ArtHasTag(hostsdk::ArtHandle art, const char* name);
// GetTag for callers that treat an unreadable tag as absent: true only when
// the host read it; never raises.
bool ArtHasTagQuietly(hostsdk::ArtHandle art, const char* name);

// ---- Paths ----------------------------------------------------------------------

int16_t SegmentCountOf(hostsdk::ArtHandle path);  // GetPathSegmentCount
// GetPathSegmentCount, then (when there are any) one GetPathSegments for all of them.
std::vector<hostsdk::PathSegment> SegmentsOf(hostsdk::ArtHandle path);
// GetPathSegments for the one segment at index.
hostsdk::PathSegment SegmentOf(hostsdk::ArtHandle path, int16_t index);
bool IsPathClosed(hostsdk::ArtHandle path);  // GetPathClosed

}  // namespace plexant
