// The tools' messages: cursor, press and release, choice; the annotators'
// drawing is in each tool's own file.
#include "tools/tool_handlers.h"

#include <cmath>

#include "art/art_sets.h"
#include "shell/error_frames.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "tools/tool_view.h"

namespace plexant {
namespace {

// Where the mouse went down (artwork points); none before the first press.
double gMouseDownX = NAN, gMouseDownY = NAN;

// The annotator of the tool; null for a tool of someone else's.
hostsdk::AnnotatorHandle AnnotatorOf(hostsdk::ToolHandle tool) {
    if (tool == gSettings->startPlotTool) return gSettings->startPlotAnnotator;
    if (tool == gSettings->cutDirectionTool) return gSettings->cutDirectionAnnotator;
    return nullptr;
}

int32_t SetToolAnnotatorActive(hostsdk::ToolMessage* message, bool active) {
    return CatchErrors([&] {
        RequireToolSuites();
        if (active) RaiseIfError(DeselectAll());
        if (const hostsdk::AnnotatorHandle annotator = AnnotatorOf(message->tool))
            RaiseIfError(sAIAnnotator->SetAnnotatorActive(annotator, active));
        if (!active) RaiseIfError(DeselectAll());
        RaiseIfError(InvalidateViewAnnotation());
    });
}

}  // namespace

int32_t TrackToolCursor(hostsdk::ToolMessage* message) {
    int32_t cursor = 0;
    if (message->tool == gSettings->startPlotTool) cursor = kStartPointCursor;
    if (message->tool == gSettings->cutDirectionTool) cursor = kCutDirectionCursor;
    // A dialog manager without plug-in cursors keeps the host's.
    if (cursor != 0 && sADMBasic != nullptr && sADMBasic->SetPluginCursor != nullptr)
        sADMBasic->SetPluginCursor(message->d.pluginRef, cursor);
    return 0;
}

int32_t ToolMouseDown(hostsdk::ToolMessage* message) {
    gMouseDownX = message->cursorX;
    gMouseDownY = message->cursorY;
    return 0;
}

int32_t ToolMouseUp(hostsdk::ToolMessage* message) {
    // A drag is no click; NaN before the first press matches nothing.
    if (message->cursorX != gMouseDownX || message->cursorY != gMouseDownY) return 0;
    const hostsdk::RealPoint point{static_cast<float>(message->cursorX), static_cast<float>(message->cursorY)};
    if (message->tool == gSettings->startPlotTool) return SetStartPointAt(point);
    if (message->tool == gSettings->cutDirectionTool) return ReverseCutDirectionAt(point);
    return 0;
}

int32_t ActivateToolAnnotator(hostsdk::ToolMessage* message) { return SetToolAnnotatorActive(message, true); }
int32_t DeactivateToolAnnotator(hostsdk::ToolMessage* message) { return SetToolAnnotatorActive(message, false); }

}  // namespace plexant
