// The register-mark dialog's item ids, as the rows of its three layouts
// (shell/dialog_layouts.cpp) number them.
#pragma once
#include <cstdint>

namespace plexant {

// Items of the three layouts.
enum TomboItem : int32_t {
    kTomboOkItem = 1,
    kTomboCancelItem = 2,
    kTomboOuterRadioItem = 4,
    kTomboPreviewItem = 5,
    kTomboInnerRadioItem = 6,
    kTomboSquareRadioItem = 7,
    kTomboFlatbedOuterRadioItem = 8,
    kTomboRangeTextItem = 10,
    kTomboSizeItem = 11,
    kTomboSquareSizeItem = 12,
    kTomboSizeFlagItem = 13,
    kTomboRecommendTextItem = 14,
    kTomboLineRangeTextItem = 16,
    kTomboLineWidthItem = 17,
    kTomboMakeFrameItem = 18,
    kTomboDirectionMarkItem = 19,
    kTomboRoundFillItem = 20,
    kTomboPatternInfoItem = 21,
    kTomboSeparationItem = 22,
    kTomboSepLabelItem = 23,
    kTomboSepWidthRadioItem = 24,
    kTomboSepHeightRadioItem = 25,
    kTomboSepCountLabelItem = 26,
    kTomboSepCountItem = 27,
    kTomboMidReviseItem = 28,
    kTomboMidLabelItem = 29,
    kTomboMidWidthRadioItem = 30,
    kTomboMidHeightRadioItem = 31,
    kTomboMidCountLabelItem = 32,
    kTomboMidCountItem = 33,
};

}  // namespace plexant
