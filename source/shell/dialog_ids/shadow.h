// The Shadow dialog's item ids, as its rows (shell/dialog_layouts.cpp) number
// them.
#pragma once
#include <cstdint>

namespace plexant {

// Items of the dialog; 1 and 2 are the host's hidden default and cancel items.
enum ShadowItem : int32_t {
    kShadowHiddenDefaultItem = 1,
    kShadowHiddenCancelItem = 2,
    kShadowOkItem = 3,
    kShadowCancelItem = 4,
    kShadowSwatchItem = 7,
    kShadowDropItem = 8,
    kShadowEdgeItem = 12,
    kShadowFunctionFrameItem = 13,
    kShadowPreviewItem = 14,
    kShadowWidthMarkItem = 16,
    kShadowWidthOffsetItem = 17,
    kShadowHeightMarkItem = 18,
    kShadowHeightOffsetItem = 19,
    kShadowScaleLabelItem = 20,
    kShadowScaleItem = 21,
    kShadowPercentItem = 22,
    kShadowEdgeOffsetItem = 23,
    kShadowJoinLabelItem = 24,
    kShadowJoinItem = 25,
    kShadowMiterLabelItem = 26,
    kShadowMiterLimitItem = 27,
    kShadowOptionsFrameItem = 28,
};

}  // namespace plexant
