// The raster output dialog's item ids, as its rows (shell/dialog_layouts.cpp)
// number them.
#pragma once
#include <cstdint>

namespace plexant {

// Items of the dialog and of its preview half.
enum RipOutputItem : int32_t {
    // Items 1 and 2 stay out of sight; the buttons a user can press are 4 and 5.
    kRipHiddenDefaultItem = 1,
    kRipHiddenCancelItem = 2,
    kRipOkItem = 4,
    kRipCancelItem = 5,
    kRipWarningItem = 6,
    kRipFolderButtonItem = 7,
    kRipHotFolderItem = 8,
    // Ids 15 to 26 form six pairs, width or X on the odd id and height or Y on the next one, so
    // the copies are 21 and 22. The object size (19, 20) and the totals (25, 26) are static texts
    // in the rows, so no typed value comes from them.
    kRipSheetWidthItem = 15,
    kRipSheetHeightItem = 16,
    kRipOriginXItem = 17,
    kRipOriginYItem = 18,
    kRipObjectWidthItem = 19,
    kRipObjectHeightItem = 20,
    kRipCopiesXItem = 21,
    kRipCopiesYItem = 22,
    kRipWidthMarginItem = 23,
    kRipHeightMarginItem = 24,
    kRipTotalWidthItem = 25,
    kRipTotalHeightItem = 26,
    // The gaps in the numbering are taken: 44 is this button's caption and 46 the unit popup's
    // label in the row table.
    kRipRotateItem = 43,
    kRipMirrorItem = 45,
    kRipUnitItem = 47,
    kRipWaitTimeItem = 50,
    kRipSheetFeedItem = 52,
    kRipAutoCutItem = 53,
    kRipAutoCutSetItem = 54,
    kRipClampPressItem = 55,
    kRipClampPressSetItem = 56,
    kRipLayerListItem = 63,
    kRipListMenuItem = 64,
    kRipListHeaderItem = 65,
    kRipGripItem = 69,
    kRipHorizontalRulerItem = 70,
    kRipVerticalRulerItem = 71,
    kRipPaneItem = 72,
    kRipHorizontalScrollItem = 73,
    kRipVerticalScrollItem = 74,
    kRipZoomSheetItem = 75,
    kRipZoomWidthItem = 76,
    kRipZoomLayoutItem = 77,
    kRipPartTabsItem = 78,
};

}  // namespace plexant
