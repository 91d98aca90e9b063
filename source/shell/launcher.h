// The launcher: a panel (hosts 16 and later) or a floating dialog of buttons.
#pragma once
#include <cstdint>

namespace plexant {

// Opens the launcher when the host has started.
int32_t OpenLauncher();
// Shows the launcher when hidden, hides it when shown.
int32_t ToggleLauncher();
// Whether the launcher is open and shown.
bool IsLauncherShown();

}  // namespace plexant
