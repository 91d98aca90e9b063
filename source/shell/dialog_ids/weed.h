// The Weed Tool dialog's item ids, as its rows (shell/dialog_layouts.cpp)
// number them.
#pragma once
#include <cstdint>

namespace plexant {

// Items of the dialog; 1 and 2 are the host's hidden default and cancel items.
enum WeedItem : int32_t {
    kWeedHiddenDefaultItem = 1,
    kWeedHiddenCancelItem = 2,
    kWeedOkItem = 3,
    kWeedCancelItem = 4,
    kWeedClearItem = 6,
    kWeedHorizontalItem = 8,
    kWeedVerticalItem = 9,
    kWeedPreviewItem = 10,
    kWeedWidthOffsetItem = 12,
    kWeedHeightOffsetItem = 14,
    kWeedFreeItem = 16,
    kWeedDivideItem = 17,
    kWeedDistanceItem = 18,
    kWeedHorizontalDivideItem = 20,
    kWeedVerticalDivideItem = 22,
    kWeedWidthDistanceItem = 24,
    kWeedHeightDistanceItem = 26,
};

}  // namespace plexant
