// The item ids of the plot option dialogs (auto cut, clamp pressures, head
// move), as their rows (shell/dialog_layouts.cpp) number them.
#pragma once
#include <cstdint>

namespace plexant {

// The auto cut dialog's items (layout 18).
enum AutoCutItem : int32_t {
    kAutoCutOkItem = 1,
    kAutoCutPositionItem = 4,
    kAutoCutLineCutItem = 5,
};

// The clamp pressure dialog's items (layout 30).
enum ClampPressItem : int32_t {
    kClampPressOkItem = 1,
    kClampPressPrintItem = 5,
    kClampPressCutEndsItem = 8,
    kClampPressCutInnerItem = 10,
};

// The head move dialog's items (layout 3).
enum HeadMoveItem : int32_t {
    kHeadMoveOkItem = 1,
    kHeadMoveWidthTypeItem = 3,
    kHeadMoveWidthAdderItem = 4,
    kHeadMoveHeightTypeItem = 5,
    kHeadMoveHeightAdderItem = 6,
    kOriginRenewalItem = 7,
    kWidthPictureItem = 8,  // the pictures, the two "+" and the renewal note, 8 to 12
    kOriginRenewalTextItem = 12,
};

}  // namespace plexant
