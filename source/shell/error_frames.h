// The error convention: a function that can fail opens a catch point (an
// ErrorFrame) with CatchErrors, passes every result to RaiseIfError, and gets
// the code back when anything below it raised. A raise unwinds to the
// innermost catch point, destroying the objects in between; with no catch
// point open it is ignored.
//
// A header says which of three forms a function that can fail has:
//  - "(frame)": opens its own catch point and returns 0 or the code of any
//    failure raised inside it; it never raises into its caller;
//  - "(raises)": raises its failure into the caller's catch point; what it
//    returns, if anything, is no error code;
//  - "(checked)": both, through Checked below: raises into the caller's catch
//    point and, when none is open, returns the code.
// A function with no tag returns its code and raises nothing.
#pragma once
#include <cstdint>
#include <new>
#include <stdexcept>

#include "shell/errors.h"

namespace plexant {

struct ErrorFrame {
    ErrorFrame* next;  // the next outer catch point
};

extern ErrorFrame* gErrorFrameTop;  // innermost catch point; null when none is open
extern int32_t gLastError;          // the code of the last raise that reached a catch point

void PushErrorFrame(ErrorFrame* frame);
ErrorFrame* PopErrorFrame();

// Does nothing for 0 or when no frame is pushed; otherwise records the code,
// unlinks the top frame and continues at its catch point.
void RaiseIfError(int32_t code);

// Carries a raise to its catch point. Only CatchErrors catches it.
struct ErrorRaised {
    int32_t code;
};

// Unlinks every frame from the top down to and including `frame`; used when
// something other than a raise (an allocation failure) leaves a catch point.
void UnwindErrorFramesTo(ErrorFrame* frame);

// Runs body inside a catch point and returns 0, or the code raised in it.
// Allocation failures become the host's out-of-memory code, any other C++
// exception UnknownError, so that nothing escapes a boundary.
template <class Body>
int32_t CatchErrors(Body&& body) {
    ErrorFrame frame;
    PushErrorFrame(&frame);
    try {
        body();
        PopErrorFrame();
        return 0;
    } catch (const ErrorRaised& raised) {
        return raised.code;
    } catch (const std::bad_alloc&) {
        UnwindErrorFramesTo(&frame);
        return gLastError = hostsdk::kOutOfMemoryError;
    } catch (const std::exception&) {
        UnwindErrorFramesTo(&frame);
        return gLastError = UnknownError;
    }
}

// The "(checked)" form: runs body in a catch point and raises what it caught
// into the caller's frame, so that a routine both returns and raises its
// failure.
template <class Body>
int32_t Checked(Body&& body) {
    const int32_t code = CatchErrors(body);
    RaiseIfError(code);
    return code;
}

}  // namespace plexant
