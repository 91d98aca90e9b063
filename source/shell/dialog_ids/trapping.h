// The Trapping dialog's item ids, as its rows (shell/dialog_layouts.cpp)
// number them.
#pragma once
#include <cstdint>

namespace plexant {

// Items of the dialog.
enum TrappingItem : int32_t {
    kTrapOkItem = 1,
    kTrapCancelItem = 2,
    kTrapWidthItem = 4,
    kTrapListItem = 5,
    kTrapMarkerItem = 6,
};

}  // namespace plexant
