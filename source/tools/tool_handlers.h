// The start-point and cut-direction tools and their annotators: what the host's
// tool and annotation messages run. Each handler answers an error code, which
// goes back to the host.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "tools/cut_direction_tool.h"
#include "tools/start_point_tool.h"

namespace plexant {

// ("AI Tool", "AI Track Cursor"): the tool's cursor. Always 0.
int32_t TrackToolCursor(hostsdk::ToolMessage* message);
// ("AI Tool", "AI Mouse Down"): keeps the point. Always 0.
int32_t ToolMouseDown(hostsdk::ToolMessage* message);
// ("AI Tool", "AI Mouse Up"): a click, released exactly where it was pressed,
// runs the tool at that point; anything else does nothing.
int32_t ToolMouseUp(hostsdk::ToolMessage* message);
// ("AI Tool", "AI Select" | "AI Reselect"): the selection is cleared and the
// tool's annotator switched on; "AI Deselect" switches it off again.
int32_t ActivateToolAnnotator(hostsdk::ToolMessage* message);
int32_t DeactivateToolAnnotator(hostsdk::ToolMessage* message);

}  // namespace plexant
