// The native window of a host panel or of a dialog (the dialog manager's
// window reference), as the host offers it on this platform: the plug-in puts child controls on it and takes the window's
// messages through a window procedure of its own, which replaces the one
// before it (and may pass messages on to it), as with a window of the
// operating system. The window's operations are its own table.
#pragma once
#include <cstdint>

#include "hostsdk/errors.h"
#include "hostsdk/types.h"

namespace hostsdk {

struct PlatformWindow;
using WindowProc = intptr_t (*)(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) noexcept;

// The message of a click on a control: wParam is the control's id.
inline constexpr uint32_t kWindowCommandMessage = 0x0111;
// Mouse messages waiting in a window's queue.
inline constexpr uint32_t kLeftButtonDownMessage = 0x0201;
inline constexpr uint32_t kLeftButtonUpMessage = 0x0202;

// One queued mouse message and where it happened, in screen pixels.
struct MouseMessage {
    uint32_t message;
    IntPoint screenPoint;
};

// Kinds of child control.
inline constexpr int32_t kStaticPictureControl = 1;  // shows a picture
inline constexpr int32_t kIconButtonControl = 2;     // a push button showing a picture

struct PlatformWindowOps {
    // A child control at bounds (window pixels) showing the plug-in's picture;
    // tip: its tool tip (UTF-8), null for none. kBadParameterError for an id
    // the window already has.
    HostError (*AddControl)(PlatformWindow* window, int32_t kind, int32_t id, const IntRect* bounds, int32_t pictureId,
                            const char* tip);
    // Installs the window's procedure and answers the one it replaces (the
    // host's own, which handles everything, before the first).
    WindowProc (*SetWindowProc)(PlatformWindow* window, WindowProc proc);
    // Removes the oldest mouse message waiting for the window, which nothing
    // has dispatched yet, into *message: 1, or 0 when none waits.
    int32_t (*TakeMouseMessage)(PlatformWindow* window, MouseMessage* message);
};

struct PlatformWindow {
    const PlatformWindowOps* ops;
};

}  // namespace hostsdk
