// The catch-point stack behind CatchErrors and RaiseIfError.
#include "shell/error_frames.h"

namespace plexant {

ErrorFrame* gErrorFrameTop;
int32_t gLastError;

void PushErrorFrame(ErrorFrame* frame) {
    frame->next = gErrorFrameTop;
    gErrorFrameTop = frame;
}

ErrorFrame* PopErrorFrame() {
    ErrorFrame* top = gErrorFrameTop;
    if (top != nullptr) gErrorFrameTop = top->next;
    return top;
}

void RaiseIfError(int32_t code) {
    if (code == 0 || gErrorFrameTop == nullptr) return;
    gLastError = code;
    // Unlinked before the throw because CatchErrors returns on ErrorRaised without popping: the
    // RaiseIfError that Checked calls next must find the outer catch point on top, not a frame
    // whose function has already returned.
    PopErrorFrame();
    throw ErrorRaised{code};
}

void UnwindErrorFramesTo(ErrorFrame* frame) {
    while (gErrorFrameTop != nullptr) {
        ErrorFrame* top = PopErrorFrame();
        if (top == frame) break;
    }
}

}  // namespace plexant
