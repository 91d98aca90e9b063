// The cut preview's item ids, as its rows (shell/dialog_layouts.cpp) number
// them.
#pragma once
#include <cstdint>

namespace plexant {

// The cut preview's item ids (layout 13): each display check box is followed
// by its colour swatch; the cut direction has two swatches, 8 and 10.
enum CutPreviewItem : int32_t {
    kCutPreviewDefaultItem = 1,
    kCutPreviewCancelItem = 2,
    kCutPreviewCloseItem = 3,
    kCutPreviewItem = 5,
    kCutDirectionItem = 6,
    kCounterClockwiseTextItem = 7,
    kCounterClockwiseColorItem = 8,
    kClockwiseTextItem = 9,
    kClockwiseColorItem = 10,
    kArrowItem = 11,
    kArrowColorItem = 12,
    kStartPositionItem = 13,
    kStartPositionColorItem = 14,
    kEndPositionItem = 15,
    kEndPositionColorItem = 16,
    kToolUpItem = 17,
    kToolUpColorItem = 18,
    kCutOrderItem = 19,
    kCutOrderColorItem = 20,
    kToolPositionItem = 21,
    kToolPositionColorItem = 22,
    kOriginalItem = 23,
    kOriginalColorItem = 24,
    kRewindItem = 26,
    kPlayItem = 27,
    kToEndItem = 28,
    kSliderItem = 29,
    kRateItem = 31,
};

}  // namespace plexant
