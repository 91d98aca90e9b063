// The launcher: a palette of sixteen buttons that start the program's
// commands (two of them a sibling plug-in's), as a host panel (hosts 16 and
// later) or a floating dialog of layout 10 (hosts 8 to 15).
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "hostsdk/platform_window.h"

namespace plexant {

// The launcher's buttons: control id (the panel), item id (layout 10),
// picture and tip, and the menu slot or the sibling's menu item they start.
struct LauncherButton {
    int32_t controlId;
    int32_t itemId;
    int32_t icon;
    const char* tipKey;
    int slot;              // a MenuSlot; -1 for a sibling's command
    const char* sibling;   // the sibling's internal menu item name, or null
};
constexpr int kLauncherButtonCount = 16;
extern const LauncherButton kLauncherButtons[kLauncherButtonCount];

constexpr const char* kLauncherName =
    PLEXANT_HOST_VERSION == 16 ? "Dyelane Launcher Dialog" : "Plexant Launcher Dialog";
constexpr int32_t kLauncherDialogResource = 16061;
constexpr int32_t kLauncherWidth = 205;
constexpr int32_t kLauncherHeight = 78;

// Opens the launcher when the host has started; an error leaves it closed.
// Always 0: a closed launcher is no failure of the notification.
int32_t OpenLauncher();
// Opens the launcher when it is closed, else shows it when hidden and hides
// it when shown; always 0.
int32_t ToggleLauncher();
// Whether the launcher is open and shown.
bool IsLauncherShown();
// Closes the launcher at shut-down: the panel gets its window procedure back
// and is destroyed, the dialog is destroyed (its destroy procedure stores
// its place); the holds on the plug-in and the suites are dropped.
void CloseLauncher();
// Whether the launcher holds the suites across messages.
bool LauncherHoldsSuites();

// The panel's window procedure: button commands run their command,
// everything else goes to the procedure before it.
intptr_t LauncherWindowProc(hostsdk::PlatformWindow* window, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) noexcept;
// True when the message was a command of one of the buttons (run, or
// ignored while a command of the plug-in is running).
bool HandleLauncherCommand(hostsdk::PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

hostsdk::HostError InitLauncherDialog(hostsdk::DialogRef dialog) noexcept;

// A message record for a call the plug-in makes itself: {check, the
// plug-in, the globals slot, the basic suite}; all zero for an empty one.
void InitMessageData(hostsdk::MessageData* record, uint32_t check, hostsdk::PluginRef plugin, void* globals,
                     hostsdk::BasicSuite* basic);

}  // namespace plexant
