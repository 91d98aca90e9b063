// The register-mark page of the plot dialog: its ON/OFF button (item 102)
// finds the four register marks in the collected art and turns the layout
// into the mark rectangle (100 %, one copy, no frame, origin locked); OFF
// puts back the layout the ON found. The page shows the mark size while the
// marks are read.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// (raises) ON when the layout is not in register-mark mode, else OFF. A
// failed search leaves the layout as it was and raises the search's code.
void ToggleRegisterMarkMode();
// The ON/OFF button's notification.
void OnRegisterMarksOn(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
// Shows the page's items that apply, after the layout tab's page was chosen.
void UpdateRegisterMarkControls();
// The frame and origin lock the user had before ON, which the register-mark
// mode overrides: what the dialog stores when it ends in that mode.
void MarkModeUserPreferences(int32_t* frame, int32_t* originLock);

}  // namespace plexant
