// The launcher. Its buttons are not part of this build yet: the menu's toggle
// says so; the opening at the host's start, which nobody asked for, is silent.
#include "shell/launcher.h"

#include "shell/not_available.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

int32_t OpenLauncher() { return 0; }

int32_t ToggleLauncher() { return ShowNotAvailable(); }

bool IsLauncherShown() {
    if (gSettings == nullptr || gSettings->launcher == nullptr) return false;
#if PLEXANT_HOST_VERSION >= 16
    bool shown = false;
    if (sAIPanel == nullptr || sAIPanel->IsShown(gSettings->launcher, &shown) != hostsdk::kNoError) return false;
    return shown;
#else
    return true;  // the floating dialog is shown while it is open
#endif
}

}  // namespace plexant
