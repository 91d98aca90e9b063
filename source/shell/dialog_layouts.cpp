// The item rows of the plot dialog family's layouts: the plot dialog (0, 1
// and 2), the plot parameter dialog (12), the cut preview (13) and the plot
// options (head move 3, auto cut 18, clamp pressures 30). The layout
// registry of the dialog builder names them.
#include "shell/dialog_layouts.h"

namespace plexant {
namespace {

constexpr const char* kStatic = hostsdk::kTextStaticType;
constexpr const char* kButton = hostsdk::kTextPushButtonType;
constexpr const char* kCheck = hostsdk::kTextCheckBoxType;
constexpr const char* kRadio = hostsdk::kTextRadioButtonType;
constexpr const char* kPicture = hostsdk::kPictureStaticType;
constexpr const char* kPictureButton = hostsdk::kPicturePushButtonType;
constexpr const char* kPictureRadio = hostsdk::kPictureRadioButtonType;
constexpr const char* kFrame = hostsdk::kFrameType;
constexpr const char* kSpin = hostsdk::kSpinEditType;
constexpr const char* kPopup = hostsdk::kPopupListType;
constexpr const char* kEditPopup = hostsdk::kTextEditPopupType;
constexpr const char* kListBox = hostsdk::kListBoxType;
constexpr const char* kScrollbar = hostsdk::kScrollbarType;
constexpr const char* kSlider = hostsdk::kSliderType;
constexpr const char* kUser = hostsdk::kUserType;

constexpr DialogItemRow kEndRow{-1, 0, 0, 0, 0, "", 0, "", 0, 0};

}  // namespace

// Anchors (how an item follows the plot dialog's size): 0 fixed, 1 moves
// right and down, 2 moves right, 3 moves down, 4 grows both ways, 5 grows in
// width, 6 grows in width and moves down, 7 grows in height, 8 moves right
// and grows in height.

// The plot dialog: the preview with its rulers (layout 0 with the origin on
// the left, layout 1 with it on the right), then everything else (layout 2).

// Origin on the left: the vertical ruler left of the preview.
const DialogItemRow kPlotPreviewLeftRows[] = {
    {1, 0, 0, 0, 0, kButton, 0, "", 0, 0},
    {178, 24, 464, 284, 16, kUser, 6, "", 0, 0},
    {179, 8, 64, 16, 400, kUser, 7, "", 0, 0},
    {180, 24, 64, 284, 400, kUser, 4, "", 0, 0},
    kEndRow,
};

// Origin on the right: the vertical ruler right of the preview.
const DialogItemRow kPlotPreviewRightRows[] = {
    {1, 0, 0, 0, 0, kButton, 0, "", 0, 0},
    {178, 8, 464, 284, 16, kUser, 6, "", 0, 0},
    {179, 292, 64, 16, 400, kUser, 8, "", 0, 0},
    {180, 8, 64, 284, 400, kUser, 4, "", 0, 0},
    kEndRow,
};

// A row of the size panel: label, X marker, X edit, Y marker, Y edit.
#define SIZE_ROW(LABEL, Y, KEY)                                                  \
    {LABEL, 340, Y + 2, 70, 16, kStatic, 2, KEY, 0, 0},                          \
    {LABEL + 1, 412, Y + 4, 12, 12, kPicture, 2, "", 145, 0},                    \
    {LABEL + 2, 426, Y, 62, 20, kSpin, 2, "", 0, 0},                             \
    {LABEL + 3, 492, Y + 4, 12, 12, kPicture, 2, "", 146, 0},                    \
    {LABEL + 4, 506, Y, 62, 20, kSpin, 2, "", 0, 0}

const DialogItemRow kPlotDialogRows[] = {
    {2, 340, 0, 1, 1, kStatic, 2, "", 0, 0},
    // Warnings and command buttons.
    {3, 584, 24, 16, 16, kPicture, 2, "", 129, 0},
    {4, 470, 88, 16, 16, kPicture, 2, "", 129, 0},
    {5, 340, 80, 32, 32, kPictureButton, 2, "", 342, 0},
    {6, 326, 114, 60, 14, kStatic, 2, "<kInitialText>", 1, 0},
    {7, 430, 80, 32, 32, kPictureButton, 2, "", 339, 0},
    {8, 410, 114, 72, 14, kStatic, 2, "<kSheetSizeText>", 1, 0},
    {9, 604, 8, 50, 50, kPictureButton, 2, "", 336, 0},
    {10, 594, 60, 70, 14, kStatic, 2, "<kPlotText>", 1, 0},
    {11, 680, 8, 50, 50, kPictureButton, 2, "", 345, 0},
    {12, 670, 60, 70, 14, kStatic, 2, "<kEndText>", 1, 0},
    // Size panel.
    SIZE_ROW(13, 140, "<kSheetText>"),
    {18, 336, 164, 238, 1, kFrame, 2, "", 0, 0},
    SIZE_ROW(19, 168, "<kOriginText>"),
    SIZE_ROW(24, 192, "<kObjectSizeText>"),
    SIZE_ROW(29, 216, "<kScaleText>"),
    {34, 570, 212, 6, 12, kPicture, 2, "", 133, 0},
    {35, 570, 226, 6, 12, kPicture, 2, "", 133, 0},
    {36, 336, 240, 238, 1, kFrame, 2, "", 0, 0},
    SIZE_ROW(37, 244, "<kCountText>"),
    SIZE_ROW(42, 268, "<kMarginText>"),
    {47, 336, 292, 238, 1, kFrame, 2, "", 0, 0},
    {48, 340, 298, 70, 16, kCheck, 2, "<kFrameCheckBox>", 0, kFitNoShrink},
    {49, 412, 300, 12, 12, kPicture, 2, "", 145, 0},
    {50, 426, 296, 62, 20, kSpin, 2, "", 0, 0},
    {51, 492, 300, 12, 12, kPicture, 2, "", 146, 0},
    {52, 506, 296, 62, 20, kSpin, 2, "", 0, 0},
    {53, 336, 320, 238, 1, kFrame, 2, "", 0, 0},
    {54, 412, 328, 12, 12, kPicture, 2, "", 145, 0},
    {55, 426, 326, 62, 16, kStatic, 2, "", 0, kFitNoShrink},
    {56, 492, 328, 12, 12, kPicture, 2, "", 146, 0},
    {57, 506, 326, 62, 16, kStatic, 2, "", 0, kFitNoShrink},
    {58, 334, 134, 242, 214, kFrame, 2, "", 0, 0},
    // Layout tab page; the move pad ends where its caption begins.
    {59, 340, 380, 32, 32, kPictureButton, 2, "", 328, 0},
    {60, 330, 414, 52, 14, kStatic, 2, "<kTurnText>", 1, 0},
    {61, 392, 379, 11, 11, kPictureButton, 2, "", 368, 0},
    {62, 404, 379, 11, 11, kPictureButton, 2, "", 369, 0},
    {63, 416, 379, 11, 11, kPictureButton, 2, "", 370, 0},
    {64, 392, 391, 11, 11, kPictureButton, 2, "", 371, 0},
    {65, 404, 391, 11, 11, kPictureButton, 2, "", 372, 0},
    {66, 416, 391, 11, 11, kPictureButton, 2, "", 373, 0},
    {67, 392, 403, 11, 11, kPictureButton, 2, "", 374, 0},
    {68, 404, 403, 11, 11, kPictureButton, 2, "", 375, 0},
    {69, 416, 403, 11, 11, kPictureButton, 2, "", 376, 0},
    {70, 384, 414, 52, 14, kStatic, 2, "<kMoveText>", 1, 0},
    {71, 446, 380, 32, 32, kPictureButton, 2, "", 314, 0},
    {72, 436, 414, 52, 14, kStatic, 2, "<kFitText>", 1, 0},
    {73, 500, 380, 32, 32, kPictureButton, 2, "", 316, 0},
    {74, 486, 414, 86, 14, kStatic, 2, "<kOriginalLayoutText>", 1, 0},
    {75, 340, 436, 110, 16, kCheck, 2, "<kMirrorCheckBox>", 0, kFitNoShrink},
    {76, 452, 436, 120, 16, kCheck, 2, "<kChainCheckBox>", 0, kFitNoShrink},
    {77, 340, 456, 230, 16, kCheck, 2, "<kOriginLockCheckBox>", 0, kFitNoShrink},
    {78, 526, 498, 16, 16, kPicture, 2, "", 129, 0},
    {79, 340, 476, 110, 16, kCheck, 2, "<kCenterMarkCheckBox>", 0, kFitNoShrink},
    {80, 452, 476, 120, 16, kCheck, 2, "<kCornerMarkCheckBox>", 0, kFitNoShrink},
    {81, 452, 496, 70, 20, kSpin, 2, "", 0, 0},
    {82, 340, 510, 40, 16, kStatic, 2, "<kUnitText>", 2, 0},
    {83, 384, 508, 62, 20, kPopup, 2, "", 0, 0},
    // Tiling tab page.
    {84, 340, 380, 110, 20, kButton, 2, "<kTileMakeButton>", 0, kFitNoShrink},
    {85, 340, 404, 110, 16, kRadio, 2, "<kTileAllRadio>", 0, kFitNoShrink},
    {86, 452, 404, 120, 16, kRadio, 2, "<kTileSelectRadio>", 0, kFitNoShrink},
    {87, 340, 428, 12, 12, kPicture, 2, "", 145, 0},
    {88, 354, 424, 70, 20, kSpin, 2, "", 0, 0},
    {89, 430, 428, 12, 12, kPicture, 2, "", 146, 0},
    {90, 444, 424, 70, 20, kSpin, 2, "", 0, 0},
    {91, 340, 448, 230, 16, kCheck, 2, "<kTileShowSizeCheckBox>", 0, kFitNoShrink},
    {92, 340, 472, 90, 16, kStatic, 2, "<kTileOverlapText>", 2, 0},
    {93, 434, 470, 70, 20, kSpin, 2, "", 0, 0},
    {94, 340, 496, 90, 16, kStatic, 2, "<kTileBuildOrderText>", 2, 0},
    {95, 434, 494, 50, 20, kSpin, 2, "", 0, 0},
    {96, 490, 492, 24, 24, kPicture, 2, "", 210, 0},
    {97, 336, 466, 238, 1, kFrame, 2, "", 0, 0},
    {98, 460, 410, 110, 16, kCheck, 2, "<kTileMarkCheckBox>", 0, kFitNoShrink},
    {99, 460, 430, 70, 20, kSpin, 2, "", 0, 0},
    {100, 430, 520, 90, 14, kStatic, 2, "<kTileCutMarginText>", 2, 0},
    {101, 520, 516, 54, 18, kSpin, 2, "", 0, 0},
    // Register-mark tab page; the page shows the items that apply to the model.
    {102, 340, 380, 120, 20, kButton, 2, "<kTomboOnButtonName>", 0, kFitNoShrink},
    {103, 466, 382, 106, 16, kStatic, 2, "<kTomboSizeText>", 0, 0},
    {104, 528, 382, 44, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {105, 340, 404, 230, 16, kStatic, 2, "<kTomboInfoTitleText>", 0, 0},
    {106, 340, 422, 60, 16, kStatic, 2, "<kTomboPlotterText>", 0, 0},
    {107, 416, 422, 54, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {108, 474, 424, 12, 12, kPicture, 2, "", 146, 0},
    {109, 488, 422, 54, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {110, 402, 424, 12, 12, kPicture, 2, "", 145, 0},
    {111, 340, 440, 60, 16, kStatic, 2, "<kTomboDataText>", 0, 0},
    {112, 416, 440, 54, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {113, 474, 442, 12, 12, kPicture, 2, "", 146, 0},
    {114, 488, 440, 54, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {115, 402, 442, 12, 12, kPicture, 2, "", 145, 0},
    {116, 340, 458, 60, 16, kStatic, 2, "<kTomboReviseText>", 0, 0},
    {117, 416, 458, 54, 16, kStatic, 2, "***%", 0, kFitNoShrink},
    {118, 402, 460, 12, 12, kPicture, 2, "", 145, 0},
    {119, 488, 458, 54, 16, kStatic, 2, "***%", 0, kFitNoShrink},
    {120, 340, 478, 230, 16, kCheck, 2, "<kTombo2IDModeCheckBox>", 0, kFitNoShrink},
    {121, 336, 498, 238, 1, kFrame, 2, "", 0, 0},
    {122, 340, 502, 230, 16, kStatic, 2, "<kTombo2PatternIDText>", 0, 0},
    {123, 340, 404, 24, 24, kPictureRadio, 2, "<kTombo2RollRadioTip>", 305, 0},
    {124, 368, 404, 24, 24, kPictureRadio, 2, "<kTombo2HazaiRadioTip>", 306, 0},
    {125, 400, 408, 60, 16, kStatic, 2, "<kTombo2RepeatText>", 0, 0},
    {126, 462, 410, 12, 12, kPicture, 2, "", 145, 0},
    {127, 476, 406, 40, 20, kSpin, 2, "", 0, 0},
    {128, 518, 410, 12, 12, kPicture, 2, "", 146, 0},
    {129, 532, 406, 40, 20, kSpin, 2, "", 0, 0},
    {130, 530, 430, 44, 20, kSpin, 2, "", 0, 0},
    {131, 340, 434, 60, 16, kStatic, 2, "<kTombo2SearchText>", 0, 0},
    {132, 340, 454, 60, 16, kStatic, 2, "<kTombo2FirstSearchText>", 0, 0},
    {133, 402, 450, 24, 24, kPictureRadio, 2, "", 300, 0},
    {134, 428, 450, 24, 24, kPictureRadio, 2, "", 301, 0},
    {135, 454, 450, 24, 24, kPictureRadio, 2, "", 302, 0},
    {136, 480, 450, 24, 24, kPictureRadio, 2, "", 303, 0},
    {137, 506, 450, 24, 24, kPictureRadio, 2, "", 304, 0},
    {138, 340, 480, 60, 16, kStatic, 2, "<kTombo2SecondSearchText>", 0, 0},
    {139, 402, 476, 24, 24, kPictureRadio, 2, "", 300, 0},
    {140, 428, 476, 24, 24, kPictureRadio, 2, "", 301, 0},
    {141, 454, 476, 24, 24, kPictureRadio, 2, "", 302, 0},
    {142, 480, 476, 24, 24, kPictureRadio, 2, "", 303, 0},
    {143, 506, 476, 24, 24, kPictureRadio, 2, "", 304, 0},
    {144, 340, 504, 230, 16, kCheck, 2, "<kTombo2SizeAdjustCheckBox>", 0, kFitNoShrink},
    {145, 340, 406, 120, 16, kStatic, 2, "<kTombo2CutAreaNumborText>", 0, 0},
    {146, 466, 404, 50, 20, kSpin, 2, "", 0, 0},
    {147, 340, 428, 230, 16, kCheck, 2, "<kTombo2ReverseModeCheckBox>", 0, kFitNoShrink},
    {148, 356, 448, 214, 16, kRadio, 2, "<kTombo2TomboCutRadioButton>", 0, kFitNoShrink},
    {149, 356, 466, 214, 16, kRadio, 2, "<kTomboOuterFrameCuttRadioButton>", 0, kFitNoShrink},
    {150, 356, 484, 214, 16, kRadio, 2, "<kTombo2ReverseCutRadioButton>", 0, kFitNoShrink},
    {151, 340, 406, 60, 16, kStatic, 2, "<kTombo2SearchText>", 0, 0},
    {152, 402, 402, 24, 24, kPictureRadio, 2, "", 414, 0},
    {153, 428, 402, 24, 24, kPictureRadio, 2, "", 410, 0},
    {154, 454, 402, 24, 24, kPictureRadio, 2, "", 411, 0},
    {155, 402, 428, 24, 24, kPictureRadio, 2, "", 471, 0},
    {156, 428, 428, 24, 24, kPictureRadio, 2, "", 472, 0},
    {157, 454, 428, 24, 24, kPictureRadio, 2, "", 304, 0},
    {158, 480, 428, 24, 24, kPictureRadio, 2, "", 304, 0},
    {159, 340, 504, 230, 16, kCheck, 2, "<kTombo2TarnexReverseCutCheckBox>", 0, kFitNoShrink},
    // Layout tab strip and its panel.
    {160, 334, 354, 242, 22, kUser, 2, "", 0, 0},
    {161, 334, 376, 1, 154, kFrame, 2, "", 0, 0},
    {162, 575, 376, 1, 154, kFrame, 2, "", 0, 0},
    {163, 334, 530, 242, 1, kFrame, 2, "", 0, 0},
    // Separation list.
    {164, 586, 80, 200, 34, kUser, 2, "", 0, 0},
    {165, 586, 114, 1, 384, kFrame, 8, "", 0, 0},
    {166, 785, 114, 1, 384, kFrame, 8, "", 0, 0},
    {167, 586, 498, 200, 1, kFrame, 1, "", 0, 0},
    {168, 766, 60, 16, 16, kPictureButton, 2, "", 152, 0},
    {169, 586, 52, 24, 24, kPictureButton, 2, "", 479, 0},
    {170, 614, 52, 24, 24, kPictureButton, 2, "", 482, 0},
    {171, 587, 114, 198, 384, kListBox, 8, "", 0, 0},
    {172, 587, 114, 0, 0, kUser, 8, "", 0, 0},
    {173, 778, 518, 13, 13, kPicture, 1, "", 180, 0},
    // Preview tools (right of the banner the dialog draws at 52, 10), scroll bars, zoom and tabs.
    {174, 186, 6, 32, 32, kPictureRadio, 0, "<kPlotArrowToolTip>", 161, 0},
    {175, 220, 6, 32, 32, kPictureRadio, 0, "<kPlotDirectArrowToolTip>", 209, 0},
    {176, 254, 6, 32, 32, kPictureRadio, 0, "<kPlotHandToolTip>", 163, 0},
    {177, 288, 6, 32, 32, kPictureRadio, 0, "<kPlotZoomToolTip>", 165, 0},
    {181, 8, 480, 300, 16, kScrollbar, 6, "", 0, 0},
    {182, 308, 64, 16, 416, kScrollbar, 8, "", 0, 0},
    {183, 8, 504, 16, 16, kPictureButton, 3, "<kZoomSheetSizeTip>", 321, 0},
    {184, 28, 504, 16, 16, kPictureButton, 3, "<kZoomSheetWidthTip>", 322, 0},
    {185, 48, 504, 16, 16, kPictureButton, 3, "<kZoomObjectSizeTip>", 323, 0},
    {186, 112, 502, 80, 20, kEditPopup, 3, "", 0, 0},
    {187, 8, 44, 316, 20, kUser, 5, "", 0, 0},
    {188, 7, 64, 1, 433, kFrame, 7, "", 0, 0},
    {189, 324, 64, 1, 433, kFrame, 8, "", 0, 0},
    {190, 7, 497, 318, 1, kFrame, 6, "", 0, 0},
    {191, 396, 26, 180, 16, kStatic, 2, "", 1, kFitNoShrink},
    {192, 340, 8, 50, 50, kPicture, 2, "", 454, 0},
    {193, 290, 500, 32, 32, kPictureButton, 3, "<kSettingMenuText>", 453, 0},
    {194, 72, 504, 16, 16, kPictureButton, 3, "", 461, 0},
    {195, 92, 504, 16, 16, kPictureButton, 3, "", 462, 0},
    kEndRow,
};
#undef SIZE_ROW

// The plot parameter dialog (layout 12), in the order it creates them (34 before 46, 47, 35).
const DialogItemRow kPlotParamRows[] = {
    {1, 495, 26, 140, 20, kButton, 0, "<kPPPlotButton>", 0, kFitNoShrink},
    {2, 495, 66, 140, 20, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 495, 106, 140, 20, kButton, 0, "<kPPPreviewButton>", 0, kFitNoShrink},
    {4, 495, 146, 140, 20, kButton, 0, "<kPPFileButton>", 0, kFitNoShrink},
    {5, 40, 40, 200, 16, kRadio, 0, "<kPPPlotterCutConditionRadio>", 0, 0},
    {6, 40, 65, 150, 16, kRadio, 0, "<kPPNameSelectRadio>", 0, 0},
    {7, 40, 90, 150, 16, kRadio, 0, "<kPPCustomRadio>", 0, 0},
    {8, 190, 65, 150, 20, kPopup, 0, "", 0, 0},
    {9, 350, 65, 80, 20, kButton, 0, "<kEditButton>", 0, kFitNoShrink},
    {10, 190, 95, 105, 16, kStatic, 0, "<kToolText>", 0, 0},
    {11, 310, 93, 90, 20, kPopup, 0, "", 0, 0},
    {12, 190, 118, 120, 16, kCheck, 0, "<kSpeedText>", 0, 0},
    {13, 310, 117, 70, 20, kSpin, 0, "", 0, 0},
    {14, 385, 119, 45, 16, kStatic, 0, "cm/s", 0, 0},
    {15, 190, 138, 120, 16, kCheck, 0, "<kPressText>", 0, 0},
    {16, 310, 137, 70, 20, kSpin, 0, "", 0, 0},
    {17, 385, 139, 45, 16, kStatic, 0, "g", 0, 0},
    {18, 190, 158, 120, 16, kCheck, 0, "<kOffsetText>", 0, 0},
    {19, 310, 157, 70, 20, kSpin, 0, "", 0, 0},
    {20, 385, 159, 45, 16, kStatic, 0, "mm", 0, 0},
    {21, 20, 18, 465, 172, kFrame, 0, "<kPPCutConditionText>", 0, 0},
    {22, 40, 225, 210, 16, kCheck, 0, "<kPPSortCheckBox>", 0, 0},
    {23, 60, 250, 190, 16, kRadio, 0, "<kPPAllSortRadio>", 0, 0},
    {24, 60, 275, 190, 16, kRadio, 0, "<kPPEachTileSortRadio>", 0, kFitNoShrink},
    {25, 40, 300, 210, 16, kCheck, 0, "<kPPHeadMoveCheckBox>", 0, 0},
    {26, 60, 325, 100, 20, kButton, 0, "<kSetButton>", 0, 0},
    {27, 253, 225, 210, 16, kCheck, 0, "<kPPSheetFeedCheckBox>", 0, 0},
    {28, 253, 250, 210, 16, kCheck, 0, "<kPPAutoCutCheckBox>", 0, 0},
    {29, 273, 275, 100, 20, kButton, 0, "<kSetButton>", 0, 0},
    {30, 40, 350, 210, 22, kCheck, 0, "<kPPOptimizeStartCheckBox>", 0, 0},
    {31, 20, 350, 16, 16, kPicture, 0, "", 129, 0},
    {32, 40, 375, 210, 22, kCheck, 0, "<kPPOptimizeCutDirectCheckBox>", 0, 0},
    {33, 20, 375, 16, 16, kPicture, 0, "", 129, 0},
    {34, 253, 225, 210, 22, kCheck, 0, "<kPPReverseOffsetCheckBox>", 0, 0},
    {46, 253, 225, 210, 22, kCheck, 0, "<kPPReverseOffsetCheckBox>", 0, 0},
    {47, 253, 250, 210, 22, kCheck, 0, "<kPPStartEndRevisionCheckBox>", 0, 0},
    {35, 253, 275, 210, 22, kCheck, 0, "<kPPMicroJointCheckBox>", 0, 0},
    {36, 273, 300, 90, 16, kStatic, 0, "<kPPMicroJointNumberText>", 0, 0},
    {37, 363, 298, 55, 20, kSpin, 0, "", 0, 0},
    {38, 423, 300, 55, 16, kStatic, 0, "<kPPMicroJointNumberUnitText>", 0, 0},
    {39, 273, 323, 90, 16, kStatic, 0, "<kPPMicroJointLengthText>", 0, 0},
    {40, 363, 321, 55, 20, kSpin, 0, "", 0, 0},
    {41, 423, 323, 30, 16, kStatic, 0, "mm", 0, 0},
    {42, 273, 346, 90, 16, kStatic, 0, "<kPPMicroJointHeightText>", 0, 0},
    {43, 363, 344, 55, 20, kSpin, 0, "", 0, 0},
    {44, 423, 346, 30, 16, kStatic, 0, "mm", 0, 0},
    {45, 273, 369, 190, 16, kCheck, 0, "<kPPMicroJointSuspendCheckBox>", 0, 0},
    {48, 20, 203, 465, 200, kFrame, 0, "<kPPOptionText>", 0, 0},
    kEndRow,
};

// The cut preview dialog (layout 13).
const DialogItemRow kCutPreviewRows[] = {
    {1, 604, 10, 180, 20, kButton, 0, "", 0, 0},
    {2, 604, 10, 180, 20, kButton, 0, "", 0, 0},
    {3, 604, 10, 180, 20, kButton, 0, "<kCPCloseButton>", 0, kFitNoShrink},
    {4, 684, 504, 100, 20, kPicture, 0, "", 136, 0},
    {5, 10, 10, 584, 514, kUser, 0, "", 0, 0},
    {25, 604, 40, 180, 275, kFrame, 0, "<kCPSetupFrameText>", 0, 0},
    {6, 609, 60, 165, 22, kCheck, 0, "<kCPCutDirectionCheckBox>", 0, 0},
    {7, 629, 88, 110, 16, kStatic, 0, "<kCPCounterClockWiseText>", 0, 0},
    {8, 745, 85, 30, 16, kUser, 0, "", 0, 0},
    {9, 629, 113, 110, 16, kStatic, 0, "<kCPClockWiseText>", 0, 0},
    {10, 745, 110, 30, 16, kUser, 0, "", 0, 0},
    {11, 629, 135, 100, 22, kCheck, 0, "<kCPArrowCheckBox>", 0, 0},
    {12, 745, 135, 30, 16, kUser, 0, "", 0, 0},
    {13, 609, 160, 120, 22, kCheck, 0, "<kCPStartPositionCheckBox>", 0, 0},
    {14, 745, 160, 30, 16, kUser, 0, "", 0, 0},
    {15, 609, 185, 120, 22, kCheck, 0, "<kCPEndPositionCheckBox>", 0, 0},
    {16, 745, 185, 30, 16, kUser, 0, "", 0, 0},
    {17, 609, 210, 120, 22, kCheck, 0, "<kCPToolUpCheckBox>", 0, 0},
    {18, 745, 210, 30, 16, kUser, 0, "", 0, 0},
    {19, 609, 235, 120, 22, kCheck, 0, "<kCPCutOrderCheckBox>", 0, 0},
    {20, 745, 235, 30, 16, kUser, 0, "", 0, 0},
    {21, 609, 260, 120, 22, kCheck, 0, "<kCPToolPositionCheckBox>", 0, 0},
    {22, 745, 260, 30, 16, kUser, 0, "", 0, 0},
    {23, 609, 285, 120, 22, kCheck, 0, "<kCPOriginalCheckBox>", 0, 0},
    {24, 745, 285, 30, 16, kUser, 0, "", 0, 0},
    {32, 604, 325, 180, 105, kFrame, 0, "<kCPSimulationFrameText>", 0, 0},
    {26, 614, 345, 24, 24, kPictureButton, 0, "<kCPRewindButtonTip>", 419, 0},
    {27, 682, 345, 24, 24, kPictureButton, 0, "<kCPStartButtonTip>", 421, 0},
    {28, 751, 345, 24, 24, kPictureButton, 0, "<kCPTerminateButtonTip>", 425, 0},
    {29, 614, 375, 160, 20, kSlider, 0, "", 0, 0},
    {30, 614, 397, 105, 16, kStatic, 0, "<kCPSimulationRateText>", 1, 0},
    {31, 719, 395, 55, 20, kSpin, 0, "", 0, 0},
    kEndRow,
};

// The auto-cut set-up (layout 18).
const DialogItemRow kAutoCutRows[] = {
    {1, 110, 130, 90, 21, kButton, 0, "<kSettingButton>", 0, kFitNoShrink},
    {2, 208, 130, 90, 21, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 20, 27, 125, 16, kStatic, 0, "<kAutoCutPositionText>", 0, 0},
    {4, 150, 25, 100, 20, kSpin, 0, "", 0, 0},
    {5, 20, 65, 270, 16, kCheck, 0, "<kAutoCutLineCutCheckBox>", 0, 0},
    kEndRow,
};

// The clamp pressures (layout 30).
const DialogItemRow kClampPressRows[] = {
    {1, 110, 130, 90, 21, kButton, 0, "<kOKButton>", 0, kFitNoShrink},
    {2, 208, 130, 90, 21, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 15, 20, 80, 16, kStatic, 0, "<kClampPressPrintText>", 0, 0},
    {4, 100, 20, 80, 16, kStatic, 0, "<kClampPressAllText>", 0, 0},
    {5, 185, 18, 110, 20, kPopup, 0, "", 0, 0},
    {6, 15, 55, 80, 16, kStatic, 0, "<kClampPressCutText>", 0, 0},
    {7, 100, 55, 80, 16, kStatic, 0, "<kClampPressEndsText>", 0, 0},
    {8, 185, 53, 110, 20, kPopup, 0, "", 0, 0},
    {9, 100, 85, 80, 16, kStatic, 0, "<kClampPressInnerText>", 0, 0},
    {10, 185, 83, 110, 20, kPopup, 0, "", 0, 0},
    kEndRow,
};

// The head move after the plot (layout 3).
const DialogItemRow kHeadMoveRows[] = {
    {1, 150, 145, 90, 21, kButton, 0, "<kOKButton>", 0, kFitNoShrink},
    {2, 248, 145, 90, 21, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 15, 15, 150, 20, kPopup, 0, "", 0, 0},
    {4, 190, 15, 90, 20, kSpin, 0, "", 0, 0},
    {5, 15, 48, 150, 20, kPopup, 0, "", 0, 0},
    {6, 190, 48, 90, 20, kSpin, 0, "", 0, 0},
    {7, 15, 82, 320, 16, kCheck, 0, "<kHeadMoveRenewalCheckBox>", 0, 0},
    {8, 295, 10, 40, 30, kPicture, 0, "", 0, 0},
    {9, 295, 43, 40, 30, kPicture, 0, "", 0, 0},
    {10, 172, 17, 14, 16, kStatic, 0, "+", 1, kFitNoShrink},
    {11, 172, 50, 14, 16, kStatic, 0, "+", 1, kFitNoShrink},
    {12, 35, 102, 300, 32, kStatic, 0, "<kHeadMoveRenewalText>", 0, 0},
    kEndRow,
};

}  // namespace plexant
