// The start-point and cut-direction tools and their annotators: what the host's
// tool and annotation messages run.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

int32_t TrackToolCursor(hostsdk::ToolMessage* message);
int32_t ToolMouseDown(hostsdk::ToolMessage* message);
int32_t ToolMouseUp(hostsdk::ToolMessage* message);
int32_t ActivateToolAnnotator(hostsdk::ToolMessage* message);
int32_t DeactivateToolAnnotator(hostsdk::ToolMessage* message);
int32_t DrawStartPointAnnotation(hostsdk::AnnotatorMessage* message);
int32_t DrawCutDirectionAnnotation(hostsdk::AnnotatorMessage* message);

}  // namespace plexant
