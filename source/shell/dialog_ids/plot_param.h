// The plot parameter dialog's item ids, as its rows (shell/dialog_layouts.cpp)
// number them.
#pragma once
#include <cstdint>

namespace plexant {

// The plot parameter dialog's item ids (layout 12).
enum PlotParamItem : int32_t {
    kParamPlotItem = 1,
    kParamCancelItem = 2,
    kParamPreviewItem = 3,
    kParamFileItem = 4,
    // Where the cut condition comes from, and its values.
    kPlotterConditionItem = 5,
    kNamedConditionItem = 6,
    kCustomConditionItem = 7,
    kConditionNameItem = 8,
    kConditionEditItem = 9,
    kToolTextItem = 10,
    kToolItem = 11,
    kSpeedEnableItem = 12,
    kSpeedItem = 13,
    kSpeedUnitItem = 14,
    kPressEnableItem = 15,
    kPressItem = 16,
    kPressUnitItem = 17,
    kOffsetEnableItem = 18,
    kOffsetItem = 19,
    kOffsetUnitItem = 20,
    kConditionFrameItem = 21,
    // Options.
    kSortItem = 22,
    kSortAllItem = 23,
    kSortEachTileItem = 24,
    kHeadMoveItem = 25,
    kHeadMoveSetItem = 26,
    kSheetFeedItem = 27,
    kAutoCutItem = 28,
    kAutoCutSetItem = 29,
    kOptimizeStartItem = 30,
    kOptimizeStartInfoItem = 31,
    kOptimizeCutDirectItem = 32,
    kOptimizeCutDirectInfoItem = 33,
    kReverseInOutSideItem = 34,
    // The milling options.
    kMicroJointItem = 35,
    kMicroJointNumberTextItem = 36,
    kMicroJointNumberItem = 37,
    kMicroJointNumberUnitItem = 38,
    kMicroJointLengthTextItem = 39,
    kMicroJointLengthItem = 40,
    kMicroJointLengthUnitItem = 41,
    kMicroJointHeightTextItem = 42,
    kMicroJointHeightItem = 43,
    kMicroJointHeightUnitItem = 44,
    kMicroJointSuspendItem = 45,
    kReverseOffsetItem = 46,
    kOffsetJointLengthItem = 47,
};

}  // namespace plexant
