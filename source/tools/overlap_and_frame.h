// The overlap removal ("Plexant Filter Overlap": the selection merged in
// place into plain filled paths, so that hidden parts are not cut) and the
// extract frame ("Plexant Outline": a tagged hairline contour at a chosen
// distance around copies of the selection, on a new non-printing frame
// layer, asked for in the Extract Frame dialog, tools/extract_frame_dialog.h).
// The commands are OverlapCommand and ExtractFrameCommand
// (tools/artwork_commands.h).
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// The miter limits the dialog offers and the offset is made with.
inline constexpr float kLeastMiterLimit = 1.0f;
inline constexpr float kLargestMiterLimit = 500.0f;

// A stored join that is none of the three join keys becomes the factory one.
void KeepJoinValid(char (&join)[32]);

}  // namespace plexant
