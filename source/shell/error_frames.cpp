// The catch-point stack behind CatchErrors and RaiseIfError.
#include "shell/error_frames.h"

namespace plexant {

ErrorFrame* errorFrameTop;
int32_t lastError;

void PushErrorFrame(ErrorFrame* frame) {
    frame->next = errorFrameTop;
    errorFrameTop = frame;
}

ErrorFrame* PopErrorFrame() {
    ErrorFrame* top = errorFrameTop;
    if (top != nullptr) errorFrameTop = top->next;
    return top;
}

void RaiseIfError(int32_t code) {
    if (code == 0 || errorFrameTop == nullptr) return;
    lastError = code;
    PopErrorFrame();
    throw ErrorRaised{code};
}

void UnwindErrorFramesTo(ErrorFrame* frame) {
    while (errorFrameTop != nullptr) {
        ErrorFrame* top = PopErrorFrame();
        if (top == frame) break;
    }
}

}  // namespace plexant
