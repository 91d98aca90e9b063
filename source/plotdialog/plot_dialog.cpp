// The plot dialog frame.
//
// Divisions: item rows of layouts 0, 1 and 2; pure rules (origin side,
// model picture, bounds, grip); the state at open; the init steps;
// procedures of the frame (tabs, setting, Close, grip); the plot commands.
#include "plotdialog/plot_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/artwork_analysis.h"
#include "engine/model_capabilities.h"
#include "plotdialog/dialog_painters.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/layout_model.h"
#include "plotdialog/layout_preview.h"
#include "plotdialog/list_menus.h"
#include "plotdialog/plot_items.h"
#include "plotdialog/plot_param_dialog.h"
#include "plotdialog/preview_tools.h"
#include "plotdialog/preview_view.h"
#include "plotdialog/register_mark_page.h"
#include "plotdialog/separation_list.h"
#include "plotdialog/tiling_page.h"
#include "setup/setup_dialog.h"
#include "shell/art_sets.h"
#include "shell/dialog_builder.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/localize.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::IntPoint;
using hostsdk::IntRect;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// ---- Item rows ----------------------------------------------------------------------

// Anchors: 0 fixed, 1 moves right and down, 2 moves right, 3 moves down, 4
// grows both ways, 5 grows in width, 6 grows in width and moves down, 7 grows
// in height, 8 moves right and grows in height.
constexpr const char* kStatic = hostsdk::kTextStaticType;
constexpr const char* kButton = hostsdk::kTextPushButtonType;
constexpr const char* kCheck = hostsdk::kTextCheckBoxType;
constexpr const char* kRadio = hostsdk::kTextRadioButtonType;
constexpr const char* kPicture = hostsdk::kPictureStaticType;
constexpr const char* kPictureButton = hostsdk::kPicturePushButtonType;
constexpr const char* kPictureRadio = hostsdk::kPictureRadioButtonType;
constexpr const char* kFrame = hostsdk::kFrameType;
constexpr const char* kSpin = hostsdk::kSpinEditType;
constexpr const char* kUser = hostsdk::kUserType;

constexpr DialogItemRow kEnd{-1, 0, 0, 0, 0, "", 0, "", 0, 0};

// Origin on the left: the vertical ruler left of the preview.
const DialogItemRow kLayout0Rows[] = {
    {1, 0, 0, 0, 0, kButton, 0, "", 0, 0},
    {178, 24, 464, 284, 16, kUser, 6, "", 0, 0},
    {179, 8, 64, 16, 400, kUser, 7, "", 0, 0},
    {180, 24, 64, 284, 400, kUser, 4, "", 0, 0},
    kEnd,
};

// Origin on the right: the vertical ruler right of the preview.
const DialogItemRow kLayout1Rows[] = {
    {1, 0, 0, 0, 0, kButton, 0, "", 0, 0},
    {178, 8, 464, 284, 16, kUser, 6, "", 0, 0},
    {179, 292, 64, 16, 400, kUser, 8, "", 0, 0},
    {180, 8, 64, 284, 400, kUser, 4, "", 0, 0},
    kEnd,
};

// A row of the size panel: label, X marker, X edit, Y marker, Y edit.
#define SIZE_ROW(LABEL, Y, KEY)                                                  \
    {LABEL, 340, Y + 2, 70, 16, kStatic, 2, KEY, 0, 0},                          \
    {LABEL + 1, 412, Y + 4, 12, 12, kPicture, 2, "", 145, 0},                    \
    {LABEL + 2, 426, Y, 62, 20, kSpin, 2, "", 0, 0},                             \
    {LABEL + 3, 492, Y + 4, 12, 12, kPicture, 2, "", 146, 0},                    \
    {LABEL + 4, 506, Y, 62, 20, kSpin, 2, "", 0, 0}

const DialogItemRow kLayout2Rows[] = {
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
    // Layout tab page.
    {59, 340, 380, 32, 32, kPictureButton, 2, "", 328, 0},
    {60, 330, 414, 52, 14, kStatic, 2, "<kTurnText>", 1, 0},
    {61, 392, 382, 11, 11, kPictureButton, 2, "", 368, 0},
    {62, 404, 382, 11, 11, kPictureButton, 2, "", 369, 0},
    {63, 416, 382, 11, 11, kPictureButton, 2, "", 370, 0},
    {64, 392, 394, 11, 11, kPictureButton, 2, "", 371, 0},
    {65, 404, 394, 11, 11, kPictureButton, 2, "", 372, 0},
    {66, 416, 394, 11, 11, kPictureButton, 2, "", 373, 0},
    {67, 392, 406, 11, 11, kPictureButton, 2, "", 374, 0},
    {68, 404, 406, 11, 11, kPictureButton, 2, "", 375, 0},
    {69, 416, 406, 11, 11, kPictureButton, 2, "", 376, 0},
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
    {83, 384, 508, 62, 20, hostsdk::kPopupListType, 2, "", 0, 0},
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
    {171, 587, 114, 198, 384, hostsdk::kListBoxType, 8, "", 0, 0},
    {172, 587, 114, 0, 0, kUser, 8, "", 0, 0},
    {173, 778, 518, 13, 13, kPicture, 1, "", 180, 0},
    // Preview tools, scroll bars, zoom and tabs.
    {174, 8, 6, 32, 32, kPictureRadio, 0, "<kPlotArrowToolTip>", 161, 0},
    {175, 42, 6, 32, 32, kPictureRadio, 0, "<kPlotDirectArrowToolTip>", 209, 0},
    {176, 76, 6, 32, 32, kPictureRadio, 0, "<kPlotHandToolTip>", 163, 0},
    {177, 110, 6, 32, 32, kPictureRadio, 0, "<kPlotZoomToolTip>", 165, 0},
    {181, 8, 480, 300, 16, hostsdk::kScrollbarType, 6, "", 0, 0},
    {182, 308, 64, 16, 416, hostsdk::kScrollbarType, 8, "", 0, 0},
    {183, 8, 504, 16, 16, kPictureButton, 3, "<kZoomSheetSizeTip>", 321, 0},
    {184, 28, 504, 16, 16, kPictureButton, 3, "<kZoomSheetWidthTip>", 322, 0},
    {185, 48, 504, 16, 16, kPictureButton, 3, "<kZoomObjectSizeTip>", 323, 0},
    {186, 112, 502, 80, 20, hostsdk::kTextEditPopupType, 3, "", 0, 0},
    {187, 8, 44, 316, 20, kUser, 5, "", 0, 0},
    {188, 7, 64, 1, 433, kFrame, 7, "", 0, 0},
    {189, 324, 64, 1, 433, kFrame, 8, "", 0, 0},
    {190, 7, 497, 318, 1, kFrame, 6, "", 0, 0},
    {191, 396, 26, 180, 16, kStatic, 2, "", 1, kFitNoShrink},
    {192, 340, 8, 50, 50, kPicture, 2, "", 454, 0},
    {193, 290, 500, 32, 32, kPictureButton, 3, "<kSettingMenuText>", 453, 0},
    {194, 72, 504, 16, 16, kPictureButton, 3, "", 461, 0},
    {195, 92, 504, 16, 16, kPictureButton, 3, "", 462, 0},
    kEnd,
};
#undef SIZE_ROW

// The separation tab strip's notification, whoever sent it: the list and
// the layout follow the separation chosen.
void OnSeparationTabNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] { SwitchSeparationList(item); });
}

// The layout tab strip's notification: the page of the chosen tab.
void OnLayoutTabNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] { ShowItemsForLayoutTab(item); });
}

// The models whose pictures are named.
struct ModelPicture {
    ModelKey model;
    int32_t picture;
};
constexpr ModelPicture kModelPictures[] = {
    {ModelKey::Rova, 454},  {ModelKey::RovaK, 454},   {ModelKey::RovaN, 454},        {ModelKey::RovaW, 454},
    {ModelKey::PellaA, 454}, {ModelKey::Vell, 454},   {ModelKey::PellaC, 454},       {ModelKey::PellaB, 454},
    {ModelKey::OtherPlotterRight, 454},               {ModelKey::RovaQ1, 455},       {ModelKey::RovaT2, 456},
    {ModelKey::Tarn, 457},  {ModelKey::Tarn2, 458},   {ModelKey::Osk, 458},          {ModelKey::Tarn3Cut, 459},
    {ModelKey::Tarn3Milling, 459},                    {ModelKey::TarnexR, 470},      {ModelKey::OtherPlotterLeft, 460},
};
constexpr int32_t kDefaultModelPicture = 454;

// What a failed init raised: the init ends the dialog at once, and
// OpenPlotDialog reports the code and restores the document as for a failure
// before the dialog. No raise crosses the dialog manager.
int32_t initFailure = 0;

// The resize grip's drag: it counts only from a press on the grip, and every
// dialog starts without one.
struct GripDrag {
    bool pressed = false;
    IntPoint pressAt{};    // screen point of the press
    IntPoint startSize{};  // the dialog's client size at the press
};
GripDrag gripDrag;

// The plot model's host blocks, when the document keeps the working layers
// after a forced end of the tiling: the layers are the document's now.
void ReleasePlotModelBlocks() {
    CollectedArtwork& m = gSettings->collected;
    FreeEntryArray<LayerEntry>(&m.layers, &m.layerCount);
    FreeEntryArray<ColorEntry>(&m.colors, &m.colorCount);
    FreeEntryArray<TileEntry>(&m.tiles, &m.tileCount);
    for (hostsdk::HostBlock* block : {&m.savedLayers, &m.savedColors}) {
        FreeBlock(*block);
        *block = nullptr;
    }
    m.layerCopyLayer = m.colorCopyLayer = m.tileCopyLayer = nullptr;
}

}  // namespace

// ---- Exported: pure rules -------------------------------------------------------------------

const DialogItemRow* PlotDialogRows(int32_t layout) {
    switch (layout) {
        case 0: return kLayout0Rows;
        case 1: return kLayout1Rows;
        case 2: return kLayout2Rows;
        default: return nullptr;
    }
}

int32_t PlotPreviewLayout() { return gSettings->originOnLeft != 0 ? 0 : 1; }

int32_t OriginOnLeftForModel(const char* modelKey) {
    const bool right = IsRollFedModel(modelKey) != 0 || IsMillingModel(modelKey) != 0 ||
                       std::strcmp(modelKey, ModelKeyText(ModelKey::OtherPlotterRight)) == 0 ||
                       std::strcmp(modelKey, ModelKeyText(ModelKey::Tarn3Cut)) == 0;
    return right ? 0 : 1;
}

int32_t ModelPictureFor(const char* modelKey) {
    for (const ModelPicture& row : kModelPictures)
        if (std::strcmp(modelKey, ModelKeyText(row.model)) == 0) return row.picture;
    return kDefaultModelPicture;
}

IntRect UsableDialogBounds(const IntRect& saved, const IntRect& workArea, bool topLeftInside,
                           bool bottomRightInside) {
    IntRect r = saved;
    const bool unset = r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
    if (unset || !topLeftInside || !bottomRightInside) r = workArea;
    if (r.right - r.left < kPlotDialogWidth || r.bottom - r.top < kPlotDialogHeight) {
        r.right = r.left + kPlotDialogWidth;
        r.bottom = r.top + kPlotDialogHeight;
    }
    return r;
}

IntPoint GripClientSize(IntPoint start, int32_t dx, int32_t dy) {
    return IntPoint{std::max(start.h + dx, kPlotDialogWidth), std::max(start.v + dy, kPlotDialogHeight)};
}

// ---- Exported: the state at open --------------------------------------------------------------

void ResetPlotDialogState() {
    SettingsBlock& s = *gSettings;
    gripDrag = GripDrag{};
    s.scaleX = s.scaleY = 100;
    s.copiesX = s.copiesY = 1;
    s.scaleUnlinked = 0;
    s.scaleRatio = 1;
    s.mirror = 0;
    s.rotation = 0;
    s.colorNameSide = 1;
    s.tomboState = 0;
    s.sheetWidth = s.initSheetWidth;
    s.sheetHeight = s.initSheetHeight;
    s.originX = s.originY = 0;
    s.previewTool = 0;
    s.layoutTab = 0;
    s.previewTab = 0;
    s.previewZoom = s.initialZoomFactor = 1.0;
    s.previewScrollX = s.previewScrollY = 0;
    s.previewPaneWidth = kPreviewPaneWidth;
    s.previewPaneHeight = kPreviewPaneHeight;
    CollectedArtwork& m = s.collected;
    m.layerCopyLayer = m.colorCopyLayer = m.tileCopyLayer = nullptr;
    m.layers = m.colors = m.tiles = nullptr;
    m.layerCount = m.colorCount = m.tileCount = 0;
    m.savedLayers = m.savedColors = nullptr;
    m.currentTile = -1;
    s.marqueeShown = 0;
    s.marqueeRect = s.previewPlotRect = IntRect{};
    s.draggedVerticalLine = s.draggedHorizontalLine = -1;
    s.colorAssignMode = s.layerAssignMode = 0;
    s.markRowIndex = 1;
    s.listDragState = 0;
    s.outputToFile = s.previewOutput = s.previewPass = 0;
    s.tilingForcedExit = 0;
    sAIRealMath->SetMatrixIdentity(&s.sheetPreviewMatrix);
    sAIRealMath->SetMatrixIdentity(&s.artPreviewMatrix);
    if (s.separation == 2) s.separation = 0;
    s.originOnLeft = OriginOnLeftForModel(s.plotter);
    s.nothingIncluded = 0;
    s.plotDialog = nullptr;
}

// ---- Exported: the init steps -----------------------------------------------------------------

void CachePlotDialogItems() {
    SettingsBlock& s = *gSettings;
    s.plotDialogItems[0] = nullptr;
    for (int32_t id = 1; id <= kPlotDialogItemCount; ++id)
        s.plotDialogItems[id] = sADMDialog->DialogGetItem(s.plotDialog, id);
}

void RestorePlotDialogBounds() {
    SettingsBlock& s = *gSettings;
    hostsdk::DialogRect work{};
    const IntPoint topLeft{s.dialogBounds.left, s.dialogBounds.top};
    const IntPoint bottomRight{s.dialogBounds.right, s.dialogBounds.bottom};
    const bool tl = sADMBasic->IsPointInWorkArea(&topLeft, &work) != 0;
    const bool br = sADMBasic->IsPointInWorkArea(&bottomRight, &work) != 0;
    sADMBasic->GetWorkArea(&work);
    s.dialogBounds = UsableDialogBounds(s.dialogBounds, work, tl, br);
    sADMDialog->DialogSetBoundsRect(s.plotDialog, &s.dialogBounds);
}

void LayoutPlotDialogItems() {
    SettingsBlock& s = *gSettings;
    hostsdk::DialogRect local{};
    sADMDialog->DialogGetLocalRect(s.plotDialog, &local);
    const IntPoint extra{local.right - local.left - kPlotDialogWidth, local.bottom - local.top - kPlotDialogHeight};
    s.previewPaneWidth = kPreviewPaneWidth + extra.h;
    s.previewPaneHeight = kPreviewPaneHeight + extra.v;
    RelayoutRows(s.plotDialog, PlotDialogRows(PlotPreviewLayout()), extra);
    RelayoutRows(s.plotDialog, kLayout2Rows, extra);
}

void SetPlotDialogCaption(DialogRef dialog) {
    // The host's document suite offers no file name yet: the brackets stay empty.
    char caption[512];
    std::snprintf(caption, sizeof caption, "%s[%s]", Localize("<kPlotDlgCaption>"), "");
    sADMDialog->DialogSetText(dialog, caption);
}

void SetModelPicture() {
    if (ItemRef name = PlotItem(191)) sADMItem->ItemSetText(name, Localize(gSettings->plotter));
    if (ItemRef picture = PlotItem(192)) sADMItem->ItemSetPictureID(picture, ModelPictureFor(gSettings->plotter));
}

void SetPlotDialogPictures() {
    struct Pictures {
        int32_t id, normal, selected, disabled;
    };
    static const Pictures kPictures[] = {
        {174, 161, 160, 226}, {175, 209, 208, 225}, {176, 163, 162, 0}, {177, 165, 164, 0}, {193, 453, 452, 0},
        {59, 328, 332, 0},    {71, 314, 315, 0},    {73, 316, 317, 0},  {168, 152, 153, 0}, {169, 479, 480, 481},
        {170, 482, 483, 484}, {9, 336, 337, 338},   {11, 345, 346, 347}, {7, 339, 340, 341}, {5, 342, 343, 344},
    };
    auto set = [](int32_t id, int32_t normal, int32_t selected, int32_t disabled) {
        ItemRef item = PlotItem(id);
        if (item == nullptr) return;
        sADMItem->ItemSetPictureID(item, normal);
        sADMItem->ItemSetSelectedPictureID(item, selected);
        if (disabled != 0) sADMItem->ItemSetDisabledPictureID(item, disabled);
    };
    for (const Pictures& p : kPictures) set(p.id, p.normal, p.selected, p.disabled);
    for (int32_t i = 0; i < 9; ++i) set(61 + i, 368 + i, 377 + i, 0);
    if (IsTarn3Model() != 0) set(168, 430, 431, 431);
}

void FillUnitAndZoomPopups() {
    SettingsBlock& s = *gSettings;
    RaiseIfError(FillPopup(s.plotDialog, 83, s.unit, 162, true));
    RaiseIfError(FillPopup(s.plotDialog, 186, "100%", 166, true));
}

void SelectPreviewToolButton() {
    for (int32_t tool = 0; tool < 4; ++tool)
        if (ItemRef item = PlotItem(174 + tool)) sADMItem->ItemSetBooleanValue(item, gSettings->previewTool == tool ? 1 : 0);
}

void ApplyInitialSheetSize() {
    // A sheet size the plotter cannot give at open leaves the stored size in
    // place: the dialog opens all the same, so the failure goes no further.
    if (gSettings->sheetRead != 0)
        CatchErrors([] { ReadSheetSizeFromPlotter(PlotItem(4)); });
    else
        ShowPlotItem(4, true);
}

void InstallPlotDialogProcs() {
    SettingsBlock& s = *gSettings;
    sADMDialog->DialogSetDrawProc(s.plotDialog, DrawPlotDialogBanner);
    auto notify = [](int32_t id, hostsdk::ItemNotifyProc proc) {
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetNotifyProc(item, proc);
    };
    auto draw = [](int32_t id, hostsdk::ItemDrawProc proc) {
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetDrawProc(item, proc);
    };
    auto track = [](int32_t id, hostsdk::ItemTrackProc proc, int32_t mask) {
        if (ItemRef item = PlotItem(id)) {
            sADMItem->ItemSetTrackProc(item, proc);
            sADMItem->ItemSetMask(item, mask);
        }
    };
    for (int32_t id : {174, 175, 176, 177, 193, 11, 9, 7, 5, 59, 71, 73, 168, 169, 170}) draw(id, DrawIconButton);
    for (int32_t id = 61; id <= 69; ++id) draw(id, DrawIconButton);
    for (int32_t id : {14, 16, 20, 22, 25, 27, 30, 32, 38, 40, 43, 45, 49, 51, 54, 56}) draw(id, DrawIconButton);
    notify(193, OnSettingNotify);
    notify(11, ClosePlotDialog);
    notify(9, OnPlotNotify);
    notify(7, OnReadSheetNotify);
    notify(5, OnResetLayoutNotify);
    for (int32_t id : {3, 4, 78}) {
        notify(id, OnSheetWarningNotify);
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetCursorID(item, s.pluginRef, 130);
    }
    for (int32_t id : {15, 17, 21, 23, 26, 28, 31, 33, 39, 41, 44, 46, 50, 52, 81, 93, 99, 101})
        notify(id, OnLayoutValueNotify);
    notify(48, OnFrameNotify);
    notify(79, OnMarkCheckNotify);
    notify(80, OnMarkCheckNotify);
    notify(75, OnMirrorNotify);
    notify(76, OnKeepProportionNotify);
    notify(77, OnOriginLockNotify);
    notify(83, OnUnitNotify);
    notify(59, OnRotateNotify);
    for (int32_t id = 61; id <= 69; ++id) notify(id, OnOriginAlignNotify);
    notify(71, OnFitToSheetNotify);
    notify(95, OnTileBuildOrderNotify);
    notify(84, OnMakeTilesNotify);
    notify(98, OnTileMarkNotify);
    notify(85, OnEqualDivisionNotify);
    notify(86, OnEqualDivisionNotify);
    notify(88, OnTileSizeNotify);
    notify(90, OnTileSizeNotify);
    notify(91, OnTileShowSizeNotify);
    InstallRegisterMarkPageProcs();
    notify(160, OnLayoutTabNotify);
    draw(160, DrawLayoutTabStrip);
    track(160, TrackLayoutTab, 0x4);
    notify(164, OnSeparationTabNotify);
    draw(164, DrawSeparationTabStrip);
    track(164, TrackSeparationTab, 0x4);
    notify(187, OnPreviewTabNotify);
    draw(187, DrawPreviewTabStrip);
    track(187, TrackPreviewTab, 0x4);
    draw(178, DrawRuler);
    draw(179, DrawRuler);
#if PLEXANT_HOST_VERSION >= 16
    notify(178, OnRulerNotify);
    notify(179, OnRulerNotify);
#endif
    draw(180, DrawPreviewItem);
    notify(180, OnPreviewNotify);
    track(180, TrackPreview, 0xA600A6);
    for (int32_t id : {181, 182}) notify(id, OnPreviewScrollNotify);
    for (int32_t id : {183, 184, 185, 186, 194, 195}) notify(id, OnZoomNotify);
    for (int32_t id = 174; id <= 177; ++id) notify(id, OnPreviewToolNotify);
    notify(73, RestoreMovedObjects);
    track(173, TrackResizeGrip, 0x60006);
    InstallSeparationListProcs();
    notify(168, OnListMenuNotify);
    notify(169, OnRegisterFavoritesNotify);
    notify(170, OnFavoritesMenuNotify);
}

hostsdk::HostError InitPlotDialog(DialogRef dialog) noexcept {
    initFailure = CatchErrors([dialog] {
        SettingsBlock& s = *gSettings;
        s.plotDialog = dialog;
        BuildDialog(dialog, PlotPreviewLayout());
        CreateRowItems(dialog, PlotDialogRows(PlotPreviewLayout()));
        BuildDialog(dialog, 2);
        CreateRowItems(dialog, kLayout2Rows);
        CachePlotDialogItems();
        SetSpinChildFonts();
        RestorePlotDialogBounds();
        LayoutPlotDialogItems();
        SetModelPicture();
        sADMDialog->DialogSetDefaultItemID(dialog, 0);
        sADMDialog->DialogSetCancelItemID(dialog, 0);
        ShowPlotItem(1, false);
        SetPlotDialogCaption(dialog);
        UpdatePlotItemsEnabled();
        InstallPlotDialogProcs();
        ApplyInitialSheetSize();
        RecalcPlotLayout(kRecalcGeneral);
        InitPlotItemLimits();
        FillUnitAndZoomPopups();
        SetPlotDialogPictures();
        SelectPreviewToolButton();
        SaveOrResetLayout(1);
        if (std::strcmp(s.initDispType, "<kInitDispSheetSizeRadio>") == 0) NotifyPlotItem(183);
        else if (std::strcmp(s.initDispType, "<kInitDispSheetWidthRadio>") == 0) NotifyPlotItem(184);
        else if (std::strcmp(s.initDispType, "<kInitDispObjectSizeRadio>") == 0) NotifyPlotItem(185);
        s.initialZoomFactor = s.previewZoom;
        if (ItemRef focus = PlotItem(2)) sADMItem->ItemActivate(focus);
    });
    if (initFailure != 0) sADMDialog->DialogEndModal(dialog, 0);
    return initFailure;
}

// ---- Exported: procedures of the frame --------------------------------------------------------

void ShowItemsForLayoutTab(ItemRef tabStrip) {
    SettingsBlock& s = *gSettings;
    UpdateTilingMode();
    const bool layout = s.layoutTab == 0, tiling = s.layoutTab == 1, marks = s.layoutTab == 2;
    for (int32_t id = 59; id <= 77; ++id) ShowPlotItem(id, layout);
    for (int32_t id = 79; id <= 83; ++id) ShowPlotItem(id, layout);
    if (layout) ShowMarkSizeItems();
    else ShowPlotItem(78, false);
    const bool noTiles = tiling && s.tomboState == 2;
    for (int32_t id : {85, 86, 87, 88, 89, 90, 91, 95, 96}) ShowPlotItem(id, noTiles);
    for (int32_t id : {84, 92, 93, 94, 97}) ShowPlotItem(id, tiling);
    for (int32_t id = 98; id <= 101; ++id) ShowPlotItem(id, false);
    for (int32_t id : {39, 41, 44, 46}) EnablePlotItem(id, !tiling);
    ShowPlotItem(102, marks);
    for (int32_t id = 103; id <= 159; ++id) ShowPlotItem(id, false);
    UpdateRegisterMarkControls();
    if (tabStrip != nullptr) sADMItem->ItemInvalidate(tabStrip);
}

namespace {

// The keys the plot dialog stores when it ends, in their order; the bounds
// are first taken from the dialog while it is still there.
int32_t StorePlotDialogKeys() {
    SettingsBlock& s = *gSettings;
    return CatchErrors([&s] {
        // The register-mark mode forces no frame and a locked origin: the
        // user's own values are stored, not the forced ones.
        const int32_t frame = s.frame, originLock = s.originLock;
        if (s.tomboState == 1) MarkModeUserPreferences(&s.frame, &s.originLock);
        const int32_t stored = StoreSettings({"Unit", "Frame", "CenterMark", "CornerMark", "Mirror", "OriginLock"});
        s.frame = frame;
        s.originLock = originLock;
        RaiseIfError(stored);
        // A boolean key holds 0 or 1: a tile separation is stored as the
        // colour separation it starts from next time, not read back as layers.
        RaiseIfError(PutBoolPref("Separation", s.separation == 2 ? 0 : s.separation));
        RaiseIfError(StoreSettings({"TomboIDAuthenticateMode", "TomboRepeatType", "TomboReverseMode",
                                    "TomboReverseType", "TomboSizeAdjust", "FrameMarginWidth", "FrameMarginHeight",
                                    "MarkSize", "HorizontalSpace", "VerticalSpace", "TilShowSize", "TilOverlap",
                                    "TilMarkSize", "TilCutMargin", "TilMark", "TilBuildOrder", "TomboWidthRepeat",
                                    "TomboHeightRepeat", "TomboHazaiRepeat", "TomboFirstSearchType",
                                    "TomboSecondSearchType", "TomboTarnSearchType", "TomboReverseCutRepeatMode"}));
        if (s.plotDialog != nullptr) sADMDialog->DialogGetBoundsRect(s.plotDialog, &s.dialogBounds);
        RaiseIfError(StoreSetting("DialogBounds"));
    });
}

// Puts the document back as the plot found it: the plot model freed, the
// preparation undone and, when the selection was kept, that selection again.
// Every step runs, each in its own catch point; the first failure is returned.
int32_t RestoreDocument(hostsdk::ArtSetHandle kept) {
    int32_t first = 0;
    auto step = [&first](auto&& body) {
        const int32_t code = CatchErrors(body);
        if (first == 0) first = code;
    };
    step([] { RaiseIfError(FreeCollectedArtwork()); });
    step([] { RaiseIfError(sAIUndo->UndoChanges()); });
    if (kept == nullptr) return first;
    step([] { RaiseIfError(NotifySelectionChanged()); });
    step([] { RaiseIfError(DeselectAll()); });
    step([kept] { RaiseIfError(SelectArtInSet(kept)); });
    return first;
}

}  // namespace

void ClosePlotDialog(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    SettingsBlock& s = *gSettings;
    if (s.plotDialog != nullptr) sADMDialog->DialogEndModal(s.plotDialog, kCloseItem);
    ReportUnlessCanceled(StorePlotDialogKeys());
}

void OnSettingNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        SettingsBlock& s = *gSettings;
        s.setupTab = 1;
        const int32_t result = sADMDialog->DialogModal(s.pluginRef, "Plexant Setting Dialog", 16003, 0,
                                                       InitSetupDialog, reinterpret_cast<void*>(intptr_t{2}));
        if (result == 1) ApplyInitialSheetSize();
    });
}

int32_t TrackResizeGrip(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    GripDrag& drag = gripDrag;
    SettingsBlock& s = *gSettings;
    sADMItem->ItemSetCursorID(item, s.pluginRef, 134);
    const int32_t action = sADMTracker->TrackerGetAction(tracker);
    IntPoint p{};
    sADMTracker->TrackerGetPoint(tracker, &p);
    sADMItem->ItemLocalToScreenPoint(item, &p);
    if (action == hostsdk::kTrackLeftDown) {
        drag.pressAt = p;
        hostsdk::DialogRect local{};
        sADMDialog->DialogGetLocalRect(s.plotDialog, &local);
        drag.startSize = {local.right - local.left, local.bottom - local.top};
        drag.pressed = true;
        return 1;
    }
    const bool dragging = sADMTracker->TrackerIsDragging != nullptr && sADMTracker->TrackerIsDragging(tracker) != 0;
    if (!drag.pressed || (action != hostsdk::kTrackLeftUp && !dragging)) return 1;
    if (action == hostsdk::kTrackLeftUp) drag.pressed = false;
    const IntPoint size = GripClientSize(drag.startSize, p.h - drag.pressAt.h, p.v - drag.pressAt.v);
    const int32_t paneW = size.h - kPlotDialogWidth + kPreviewPaneWidth;
    const int32_t paneH = size.v - kPlotDialogHeight + kPreviewPaneHeight;
    if (paneW == s.previewPaneWidth && paneH == s.previewPaneHeight) return 1;
    s.previewPaneWidth = paneW;
    s.previewPaneHeight = paneH;
    const IntPoint extra{size.h - kPlotDialogWidth, size.v - kPlotDialogHeight};
    RelayoutRows(s.plotDialog, PlotDialogRows(PlotPreviewLayout()), extra);
    RelayoutRows(s.plotDialog, kLayout2Rows, extra);
    auto ranges = [](int32_t id, float pane) {
        if (ItemRef bar = PlotItem(id)) {
            sADMItem->ItemSetMaxFloatValue(bar, kMaxPlotLength - pane);
            sADMItem->ItemSetSmallIncrement(bar, pane / 30);
            sADMItem->ItemSetLargeIncrement(bar, pane / 2);
        }
    };
    ranges(181, static_cast<float>(paneW));
    ranges(182, static_cast<float>(paneH));
    NotifyPlotItem(186);
    sADMDialog->DialogSize(s.plotDialog, size.h, size.v);
    sADMDialog->DialogInvalidate(s.plotDialog);
    return 1;
}

// ---- Exported: the plot commands ----------------------------------------------------------------

int32_t OpenPlotDialog(int32_t mode) {
    if (!DialogSuitesServed()) return ShowNotAvailable();
    SettingsBlock& s = *gSettings;
    ScopedArtSet kept;
    bool layersStay = false;
    const int32_t code = CatchErrors([&] {
        s.collected.plotSelectionOnly = mode;
        ResetPlotDialogState();
        int32_t count = 0;
        RaiseIfError(GetSelectedArtSet(kept.Receive(), &count));
        RaiseIfError(AnalyzeArtwork());
        if (s.collected.layerCount == 0) RaiseIfError(NoDataError);
        initFailure = 0;
        const int32_t ended =
            sADMDialog->DialogModal(s.pluginRef, kPlotDialogName, kPlotDialogResource, 0, InitPlotDialog, nullptr);
        s.plotDialog = nullptr;
        RaiseIfError(initFailure);
        // Ended another way than by Close (the close box, Escape): the
        // settings of the session are kept all the same.
        if (ended != kCloseItem) ReportUnlessCanceled(StorePlotDialogKeys());
        if (s.tilingForcedExit != 0) {
            ReleasePlotModelBlocks();
            layersStay = true;
        }
    });
    s.plotDialog = nullptr;
    if (layersStay) return 0;
    ReportUnlessCanceled(code);
    ReportUnlessCanceled(RestoreDocument(kept.get()));
    return 0;
}

}  // namespace plexant
