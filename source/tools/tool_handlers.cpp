// The tools' handlers. Not part of this build yet: a click says so; cursor
// tracking, tool changes and drawing do nothing, as they run unasked.
#include "tools/tool_handlers.h"

#include "shell/not_available.h"

namespace plexant {

int32_t TrackToolCursor(hostsdk::ToolMessage*) { return 0; }
int32_t ToolMouseDown(hostsdk::ToolMessage*) { return ShowNotAvailable(); }
int32_t ToolMouseUp(hostsdk::ToolMessage*) { return 0; }
int32_t ActivateToolAnnotator(hostsdk::ToolMessage*) { return 0; }
int32_t DeactivateToolAnnotator(hostsdk::ToolMessage*) { return 0; }
int32_t DrawStartPointAnnotation(hostsdk::AnnotatorMessage*) { return 0; }
int32_t DrawCutDirectionAnnotation(hostsdk::AnnotatorMessage*) { return 0; }

}  // namespace plexant
