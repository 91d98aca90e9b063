// The item rows of every dialog's layouts: the plot dialog family first (the
// plot dialog 0, 1 and 2, the plot parameter dialog 12, the cut preview 13
// and the plot options: head move 3, auto cut 18, clamp pressures 30), then
// the other dialogs. The layout registry of the dialog builder names them.
//
// Divisions: the item types; the plot dialog family; the other dialogs.
#include "shell/dialog_layouts.h"

#include "shell/dialog_ids/cut_preview.h"
#include "shell/dialog_ids/extract_frame.h"
#include "shell/dialog_ids/firmware_wizard.h"
#include "shell/dialog_ids/join_path.h"
#include "shell/dialog_ids/media_name.h"
#include "shell/dialog_ids/output_condition.h"
#include "shell/dialog_ids/plot.h"
#include "shell/dialog_ids/plot_options.h"
#include "shell/dialog_ids/plot_param.h"
#include "shell/dialog_ids/register_mark.h"
#include "shell/dialog_ids/rip_output.h"
#include "shell/dialog_ids/setup.h"
#include "shell/dialog_ids/shadow.h"
#include "shell/dialog_ids/trapping.h"
#include "shell/dialog_ids/weed.h"

namespace plexant {
namespace {

// ---- The item types -------------------------------------------------------------------

constexpr const char* kStatic = hostsdk::kTextStaticType;
// The text key of such a row is the caption, and the option is 0 in each of them. kFitNoShrink
// decides whether the drawn width outlives the fitting: the parameter dialog's four command
// buttons carry it and stay one column 140 wide however short their captions are, while
// kHeadMoveSetItem leaves it out and may end narrower than its 100. Two buttons can hold one
// rectangle when a dialog shows them in turn, as the wizard's Finish and Next do at 245, 215. A
// row has no field for visibility, so the owning dialog has to hide whichever does not apply.
constexpr const char* kButton = hostsdk::kTextPushButtonType;
// Each check box of kPlotDialogRows has kFitNoShrink; those of the parameter dialog do not. Widths
// are limited by the neighbour: kMirrorItem runs from 340 to 450 and kUnlinkScaleItem starts at
// 452, so only 2 units are free between them. In the parameter dialog kSheetFeedItem,
// kReverseInOutSideItem and kReverseOffsetItem all start at 253, 225 and are alternatives for that
// spot. Options that depend on a box are set in by 20 below it: kMicroJointItem is at 253, its
// rows start at 273 and follow at 300, 323, 346 and 369, a step of 23 to keep when one is added.
constexpr const char* kCheck = hostsdk::kTextCheckBoxType;
// The ids of a group run in the order of its choices, so renumbering one changes its meaning while
// moving its row does not. In the settings dialog the port kinds are 17 to 19 and each kind's
// popup has its radio's id plus 3: kUsbRadioItem 18 goes with popup 21. The popups lie 2 higher
// than their radios because they are 20 high and not 16: 85 + 8 and 83 + 10 both put the centre at
// 93. Radios that depend on a check box are set in, as kSortAllItem and kSortEachTileItem at 60
// are under kSortItem at 40.
constexpr const char* kRadio = hostsdk::kTextRadioButtonType;
// The option is the picture's id, and the rectangle is chosen apart from it: 145 stands in places
// of 12 by 12, 9 by 9 and 20 by 20. In the size rows 145 goes before the width field and 146
// before the height field, so exchanging the two options would mislabel the values. The tool
// set-up pictures 161 to 165 all lie at 887, 300 with 110 by 110, so they are alternatives for one
// spot, and the owning dialog picks the one to show. The head move pictures 8 and 9 have option 0,
// unlike the other rows of this type.
constexpr const char* kPicture = hostsdk::kPictureStaticType;
// The text key of a picture button is its tip, not a caption. A visible caption is a static text
// row of its own, centred by option 1, and the two have to be moved together: kPlotItem has its
// centre at 604 + 25 = 629 and kPlotTextItem at 594 + 35 = 629. The alignment grid is nine such
// buttons with pictures 368 to 376, going left to right and then down; cells of 11 at a step of 12
// (392, 404, 416 across and 379, 391, 403 down) leave one unit between neighbours. Exchanging two
// options there would show the wrong direction on a button.
constexpr const char* kPictureButton = hostsdk::kPicturePushButtonType;
// As with picture buttons, the option is the picture and the key the tip. The first and the second
// mark search use the same five pictures, 300 to 304, in two rows of their own ids, so a choice is
// told by its item and not by its picture. Their step is 26 for buttons 24 wide: 402, 428, 454,
// 480, 506. The five shadow functions stand without a gap, 11 + 4 * 102 = 419 for the last, which
// ends at 521, one unit inside the frame that ends at 522. A taller button would need a taller
// frame.
constexpr const char* kPictureRadio = hostsdk::kPictureRadioButtonType;
// The option is the frame's style and the key its title. Many frames are plain lines with a width
// or height of 1 or 0, and several make an open box: 161 and 162 run down from 376 to 530, where
// 163 closes the tab page, while the strip forms the top. In the tool set-up grid column 1 goes
// from 262 to 262 + 121 = 383 and from 175 to 525. Columns 2 and 3 start at 390 and 519, steps of
// 128 and 129, although their ids step evenly by 28, so a position cannot be had by multiplying.
constexpr const char* kFrame = hostsdk::kFrameType;
// Such a row gives only the place of a number field: it has no member for limits, digits or step.
// Those have to be set on the item before TakeItemFloat or TakeItemInt reads it, since both hold
// the number to the limits they find there. The unit is a static text of its own: kSpeedItem ends
// at 310 + 70 = 380 and its cm/s starts at 385. Range texts such as (4-40mm) are labels too, and
// changing one changes no limit. A label 16 high starts 2 below a field 20 high to share its
// centre, as 300 and 298 do for kMicroJointNumberItem.
constexpr const char* kSpin = hostsdk::kSpinEditType;
// The rectangle is that of the closed popup, 20 high in each of these rows, and the row does not
// say which entries belong in it. They come later, for the fixed lists from FillPopup, which has
// to be given the list id along with the item id, so a new popup row needs that call or a filling
// of its own. The label beside a popup has to end before it: in the raster output dialog label 46
// ends at 452 + 54 = 506 and kRipUnitItem starts at 511, which leaves 5 units for a change of
// either.
constexpr const char* kPopup = hostsdk::kPopupListType;
// A popup whose text can also be typed; two rows use it, the zoom field of the plot dialog and the
// hot folder of the raster output. Their anchors differ with their neighbours: the zoom field has
// 3 and goes down with the zoom buttons beside it, the hot folder has 2 and goes right with the
// options around it. Neither gets wider, so the hot folder keeps its 354 in a larger dialog, and
// its right edge, 412 + 354 = 766, stays level with that of kRipOkItem, 680 + 86, which has the
// same anchor.
constexpr const char* kEditPopup = hostsdk::kTextEditPopupType;
constexpr const char* kListBox = hostsdk::kListBoxType;
// No member of the row gives the direction; the two kinds differ here in shape, 300 by 16 and 16
// by 416. The plot dialog's pair meets in a corner: the horizontal bar ends at 8 + 300 = 308,
// where the vertical one starts, and that one ends at 64 + 416 = 480, the top of the first.
// Anchors 6 and 8 keep it so. After a growth of 100 by 50 the horizontal bar is at 8, 530 with
// width 400 and the vertical one at 408, 64 with height 466, and 8 + 400 = 408 and 64 + 466 = 530
// still agree.
constexpr const char* kScrollbar = hostsdk::kScrollbarType;
// Used once, for the simulation of the cut preview. The row has no member for the range or the
// start value, so the dialog sets both. The slider leaves 10 units on each side inside frame 32:
// 614 - 604 on the left and 784 - 774 on the right. It lies between the buttons, which end at 345
// + 24 = 369, and the rate field at 395, so with its height of 20 from 375 there is no room for
// another row.
constexpr const char* kSlider = hostsdk::kSliderType;
// The dialog itself draws these items, so their rows have neither text nor picture: previews,
// rulers, tab strips, colour swatches, drag markers and the progress bar. Both plot previews fill
// 8 to 308, with the ruler at 8 or at 292, so the scroll bars of layout 2 fit either. The anchors
// have to differ, though. In layout 1 a growth of 100 makes the preview 384 wide, ending at 392,
// and anchor 8 takes the ruler from 292 to 392 as well. With anchor 7, right for layout 0, it
// would stay at 292 and lie across the preview.
constexpr const char* kUser = hostsdk::kUserType;
// Free text, where kSpin takes numbers; three rows use it: the address in the settings, the media
// name and the wizard's path. The key is empty in each, so the first content comes from the
// dialog. The wizard's path starts at 20, 140 like the link, port and execute items, which take
// turns at that place. It ends at 330, leaving 10 before the choose button, which in turn ends at
// 430 like the message above. The address field ends at 340 + 110 = 450, level with the port
// popups at 150 + 300.
constexpr const char* kEdit = hostsdk::kTextEditType;

// The tables are passed on as bare pointers without a length, so this row is the only thing that
// stops a walk over them. Each table has to end with it: without it CreateRowItems and
// RelayoutRows would read past the array, and a row placed after it would never be created. Only
// the id of -1 matters to the walk; the other members are filled so that the strings are empty and
// not null. For the same reason no real item can have the id -1.
constexpr DialogItemRow kEndRow{-1, 0, 0, 0, 0, "", 0, "", 0, 0};

}  // namespace

// ---- The plot dialog family -------------------------------------------------------------

// clang-format off
// Anchors (how an item follows the plot dialog's size): 0 fixed, 1 moves
// right and down, 2 moves right, 3 moves down, 4 grows both ways, 5 grows in
// width, 6 grows in width and moves down, 7 grows in height, 8 moves right
// and grows in height.

// The plot dialog: the preview with its rulers (layout 0 with the origin on
// the left, layout 1 with it on the right), then everything else (layout 2).

// Origin on the left: the vertical ruler left of the preview.
const DialogItemRow kPlotPreviewLeftRows[] = {
    {kHiddenDefaultItem, 0, 0, 0, 0, kButton, 0, "", 0, 0},
    {kHorizontalRulerItem, 24, 464, 284, 16, kUser, 6, "", 0, 0},
    {kVerticalRulerItem, 8, 64, 16, 400, kUser, 7, "", 0, 0},
    {kPreviewItem, 24, 64, 284, 400, kUser, 4, "", 0, 0},
    kEndRow,
};

// Origin on the right: the vertical ruler right of the preview.
const DialogItemRow kPlotPreviewRightRows[] = {
    {kHiddenDefaultItem, 0, 0, 0, 0, kButton, 0, "", 0, 0},
    {kHorizontalRulerItem, 8, 464, 284, 16, kUser, 6, "", 0, 0},
    {kVerticalRulerItem, 292, 64, 16, 400, kUser, 8, "", 0, 0},
    {kPreviewItem, 8, 64, 284, 400, kUser, 4, "", 0, 0},
    kEndRow,
};

// A row of the size panel: label, X marker, X edit, Y marker, Y edit.
#define SIZE_ROW(LABEL, Y, KEY)                               \
    {LABEL, 340, Y + 2, 70, 16, kStatic, 2, KEY, 0, 0},       \
    {LABEL + 1, 412, Y + 4, 12, 12, kPicture, 2, "", 145, 0}, \
    {LABEL + 2, 426, Y, 62, 20, kSpin, 2, "", 0, 0},          \
    {LABEL + 3, 492, Y + 4, 12, 12, kPicture, 2, "", 146, 0}, \
    {LABEL + 4, 506, Y, 62, 20, kSpin, 2, "", 0, 0}

// SIZE_ROW takes the five ids from its base on, so bases have to be at least 5 apart: 13 uses 13
// to 17, frame 18 follows, and 19, 24 and 29 adjoin. Its offsets centre the parts on a field 20
// high: 2 for a label of 16, 4 for a marker of 12. The tab pages share the area between 376 and
// 530, so their rows overlap and the dialog shows one page at a time. Resizing starts from these
// numbers again and not from the items' bounds, so a place changed at run time, as by
// ShiftPlotItemGroup, has to be applied anew.
const DialogItemRow kPlotDialogRows[] = {
    {kFocusItem, 340, 0, 1, 1, kStatic, 2, "", 0, 0},
    // Warnings and command buttons.
    {kOverSheetWarningItem, 584, 24, 16, 16, kPicture, 2, "", 129, 0},
    {kSheetReadWarningItem, 470, 88, 16, 16, kPicture, 2, "", 129, 0},
    {kResetLayoutItem, 340, 80, 32, 32, kPictureButton, 2, "", 342, 0},
    {kResetLayoutTextItem, 326, 114, 60, 14, kStatic, 2, "<kInitialText>", 1, 0},
    {kReadSheetItem, 430, 80, 32, 32, kPictureButton, 2, "", 339, 0},
    {kReadSheetTextItem, 410, 114, 72, 14, kStatic, 2, "<kSheetSizeText>", 1, 0},
    {kPlotItem, 604, 8, 50, 50, kPictureButton, 2, "", 336, 0},
    {kPlotTextItem, 594, 60, 70, 14, kStatic, 2, "<kPlotText>", 1, 0},
    {kCloseItem, 680, 8, 50, 50, kPictureButton, 2, "", 345, 0},
    {kCloseTextItem, 670, 60, 70, 14, kStatic, 2, "<kEndText>", 1, 0},
    // Size panel.
    SIZE_ROW(13, 140, "<kSheetText>"),
    {18, 336, 164, 238, 1, kFrame, 2, "", 0, 0},
    SIZE_ROW(19, 168, "<kOriginText>"),
    SIZE_ROW(24, 192, "<kObjectSizeText>"),
    SIZE_ROW(29, 216, "<kScaleText>"),
    {kScaleLinkTopItem, 570, 212, 6, 12, kPicture, 2, "", 133, 0},
    {kScaleLinkBottomItem, 570, 226, 6, 12, kPicture, 2, "", 133, 0},
    {36, 336, 240, 238, 1, kFrame, 2, "", 0, 0},
    SIZE_ROW(37, 244, "<kCountText>"),
    SIZE_ROW(42, 268, "<kMarginText>"),
    {47, 336, 292, 238, 1, kFrame, 2, "", 0, 0},
    {kFrameItem, 340, 298, 70, 16, kCheck, 2, "<kFrameCheckBox>", 0, kFitNoShrink},
    {kFrameMarginWidthMarkerItem, 412, 300, 12, 12, kPicture, 2, "", 145, 0},
    {kFrameMarginWidthItem, 426, 296, 62, 20, kSpin, 2, "", 0, 0},
    {kFrameMarginHeightMarkerItem, 492, 300, 12, 12, kPicture, 2, "", 146, 0},
    {kFrameMarginHeightItem, 506, 296, 62, 20, kSpin, 2, "", 0, 0},
    {53, 336, 320, 238, 1, kFrame, 2, "", 0, 0},
    {kTotalWidthMarkerItem, 412, 328, 12, 12, kPicture, 2, "", 145, 0},
    {kTotalWidthItem, 426, 326, 62, 16, kStatic, 2, "", 0, kFitNoShrink},
    {kTotalHeightMarkerItem, 492, 328, 12, 12, kPicture, 2, "", 146, 0},
    {kTotalHeightItem, 506, 326, 62, 16, kStatic, 2, "", 0, kFitNoShrink},
    {58, 334, 134, 242, 214, kFrame, 2, "", 0, 0},
    // Layout tab page; the move pad ends where its caption begins.
    {kRotateItem, 340, 380, 32, 32, kPictureButton, 2, "", 328, 0},
    {kRotateTextItem, 330, 414, 52, 14, kStatic, 2, "<kTurnText>", 1, 0},
    {kOriginAlignFirstItem, 392, 379, 11, 11, kPictureButton, 2, "", 368, 0},
    {62, 404, 379, 11, 11, kPictureButton, 2, "", 369, 0},
    {63, 416, 379, 11, 11, kPictureButton, 2, "", 370, 0},
    {64, 392, 391, 11, 11, kPictureButton, 2, "", 371, 0},
    {65, 404, 391, 11, 11, kPictureButton, 2, "", 372, 0},
    {66, 416, 391, 11, 11, kPictureButton, 2, "", 373, 0},
    {67, 392, 403, 11, 11, kPictureButton, 2, "", 374, 0},
    {68, 404, 403, 11, 11, kPictureButton, 2, "", 375, 0},
    {kOriginAlignLastItem, 416, 403, 11, 11, kPictureButton, 2, "", 376, 0},
    {kOriginAlignTextItem, 384, 414, 52, 14, kStatic, 2, "<kMoveText>", 1, 0},
    {kFitToSheetItem, 446, 380, 32, 32, kPictureButton, 2, "", 314, 0},
    {kFitToSheetTextItem, 436, 414, 52, 14, kStatic, 2, "<kFitText>", 1, 0},
    {kOriginalLayoutItem, 500, 380, 32, 32, kPictureButton, 2, "", 316, 0},
    {kOriginalLayoutTextItem, 486, 414, 86, 14, kStatic, 2, "<kOriginalLayoutText>", 1, 0},
    {kMirrorItem, 340, 436, 110, 16, kCheck, 2, "<kMirrorCheckBox>", 0, kFitNoShrink},
    {kUnlinkScaleItem, 452, 436, 120, 16, kCheck, 2, "<kChainCheckBox>", 0, kFitNoShrink},
    {kOriginLockItem, 340, 456, 230, 16, kCheck, 2, "<kOriginLockCheckBox>", 0, kFitNoShrink},
    {kMarkSizeWarningItem, 526, 498, 16, 16, kPicture, 2, "", 129, 0},
    {kCenterMarkItem, 340, 476, 110, 16, kCheck, 2, "<kCenterMarkCheckBox>", 0, kFitNoShrink},
    {kCornerMarkItem, 452, 476, 120, 16, kCheck, 2, "<kCornerMarkCheckBox>", 0, kFitNoShrink},
    {kMarkSizeItem, 452, 496, 70, 20, kSpin, 2, "", 0, 0},
    {kUnitTextItem, 340, 510, 40, 16, kStatic, 2, "<kUnitText>", 2, 0},
    {kUnitItem, 384, 508, 62, 20, kPopup, 2, "", 0, 0},
    // Tiling tab page.
    {kMakeTilesItem, 340, 380, 110, 20, kButton, 2, "<kTileMakeButton>", 0, kFitNoShrink},
    {kTileEqualDivisionItem, 340, 404, 110, 16, kRadio, 2, "<kTileAllRadio>", 0, kFitNoShrink},
    {kTileSelectDivisionItem, 452, 404, 120, 16, kRadio, 2, "<kTileSelectRadio>", 0, kFitNoShrink},
    {kTileWidthMarkerItem, 340, 428, 12, 12, kPicture, 2, "", 145, 0},
    {kTileWidthItem, 354, 424, 70, 20, kSpin, 2, "", 0, 0},
    {kTileHeightMarkerItem, 430, 428, 12, 12, kPicture, 2, "", 146, 0},
    {kTileHeightItem, 444, 424, 70, 20, kSpin, 2, "", 0, 0},
    {kTileShowSizeItem, 340, 448, 230, 16, kCheck, 2, "<kTileShowSizeCheckBox>", 0, kFitNoShrink},
    {kTileOverlapTextItem, 340, 472, 90, 16, kStatic, 2, "<kTileOverlapText>", 2, 0},
    {kTileOverlapItem, 434, 470, 70, 20, kSpin, 2, "", 0, 0},
    {kTileBuildOrderTextItem, 340, 496, 90, 16, kStatic, 2, "<kTileBuildOrderText>", 2, 0},
    {kTileBuildOrderItem, 434, 494, 50, 20, kSpin, 2, "", 0, 0},
    {kTileBuildOrderPictureItem, 490, 492, 24, 24, kPicture, 2, "", 210, 0},
    {kTilePageRuleItem, 336, 466, 238, 1, kFrame, 2, "", 0, 0},
    {kTileMarkItem, 460, 410, 110, 16, kCheck, 2, "<kTileMarkCheckBox>", 0, kFitNoShrink},
    {kTileMarkSizeItem, 460, 430, 70, 20, kSpin, 2, "", 0, 0},
    // The cut margin inside the page's frame (163 at 530), its label ending short of its field.
    {kTileCutMarginTextItem, 426, 512, 90, 14, kStatic, 2, "<kTileCutMarginText>", 2, 0},
    {kTileCutMarginItem, 520, 510, 54, 18, kSpin, 2, "", 0, 0},
    // Register-mark tab page; the page shows the items that apply to the model.
    {kRegisterMarksItem, 340, 380, 120, 20, kButton, 2, "<kTomboOnButtonName>", 0, kFitNoShrink},
    {kMarkSizeTextItem, 466, 382, 106, 16, kStatic, 2, "<kTomboSizeText>", 0, 0},
    {kMarkSizeValueItem, 528, 382, 44, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {kMarkInfoTitleItem, 340, 404, 230, 16, kStatic, 2, "<kTomboInfoTitleText>", 0, 0},
    {kMeasuredTextItem, 340, 422, 60, 16, kStatic, 2, "<kTomboPlotterText>", 0, 0},
    {kMeasuredWidthItem, 416, 422, 54, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {kMeasuredHeightMarkerItem, 474, 424, 12, 12, kPicture, 2, "", 146, 0},
    {kMeasuredHeightItem, 488, 422, 54, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {kMeasuredWidthMarkerItem, 402, 424, 12, 12, kPicture, 2, "", 145, 0},
    {kDesignTextItem, 340, 440, 60, 16, kStatic, 2, "<kTomboDataText>", 0, 0},
    {kDesignWidthItem, 416, 440, 54, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {kDesignHeightMarkerItem, 474, 442, 12, 12, kPicture, 2, "", 146, 0},
    {kDesignHeightItem, 488, 440, 54, 16, kStatic, 2, "***mm", 0, kFitNoShrink},
    {kDesignWidthMarkerItem, 402, 442, 12, 12, kPicture, 2, "", 145, 0},
    {kCorrectionTextItem, 340, 458, 60, 16, kStatic, 2, "<kTomboReviseText>", 0, 0},
    {kWidthCorrectionItem, 416, 458, 54, 16, kStatic, 2, "***%", 0, kFitNoShrink},
    {kCorrectionMarkerItem, 402, 460, 12, 12, kPicture, 2, "", 145, 0},
    {kHeightCorrectionItem, 488, 458, 54, 16, kStatic, 2, "***%", 0, kFitNoShrink},
    {kMarkIdModeItem, 340, 478, 230, 16, kCheck, 2, "<kTombo2IDModeCheckBox>", 0, kFitNoShrink},
    // The page's rule below the mark search rows (their buttons end at 500).
    {kMarkPageRuleItem, 336, 501, 238, 1, kFrame, 2, "", 0, 0},
    {kMarkPatternIdItem, 340, 502, 230, 16, kStatic, 2, "<kTombo2PatternIDText>", 0, 0},
    {kRollRepeatItem, 340, 404, 24, 24, kPictureRadio, 2, "<kTombo2RollRadioTip>", 305, 0},
    {kSheetRepeatItem, 368, 404, 24, 24, kPictureRadio, 2, "<kTombo2HazaiRadioTip>", 306, 0},
    {kRepeatTextItem, 400, 408, 60, 16, kStatic, 2, "<kTombo2RepeatText>", 0, 0},
    {kWidthRepeatMarkerItem, 462, 410, 12, 12, kPicture, 2, "", 145, 0},
    {kWidthRepeatItem, 476, 406, 40, 20, kSpin, 2, "", 0, 0},
    {kHeightRepeatMarkerItem, 518, 410, 12, 12, kPicture, 2, "", 146, 0},
    {kHeightRepeatItem, 532, 406, 40, 20, kSpin, 2, "", 0, 0},
    {kHazaiRepeatItem, 530, 430, 44, 20, kSpin, 2, "", 0, 0},
    {kSearchTextItem, 340, 434, 60, 16, kStatic, 2, "<kTombo2SearchText>", 0, 0},
    {kFirstSearchTextItem, 340, 454, 60, 16, kStatic, 2, "<kTombo2FirstSearchText>", 0, 0},
    {kFirstSearchType1Item, 402, 450, 24, 24, kPictureRadio, 2, "", 300, 0},
    {kFirstSearchType2Item, 428, 450, 24, 24, kPictureRadio, 2, "", 301, 0},
    {kFirstSearchType3Item, 454, 450, 24, 24, kPictureRadio, 2, "", 302, 0},
    {kFirstSearchType4Item, 480, 450, 24, 24, kPictureRadio, 2, "", 303, 0},
    {kFirstSearchType5Item, 506, 450, 24, 24, kPictureRadio, 2, "", 304, 0},
    {kSecondSearchTextItem, 340, 480, 60, 16, kStatic, 2, "<kTombo2SecondSearchText>", 0, 0},
    {kSecondSearchType1Item, 402, 476, 24, 24, kPictureRadio, 2, "", 300, 0},
    {kSecondSearchType2Item, 428, 476, 24, 24, kPictureRadio, 2, "", 301, 0},
    {kSecondSearchType3Item, 454, 476, 24, 24, kPictureRadio, 2, "", 302, 0},
    {kSecondSearchType4Item, 480, 476, 24, 24, kPictureRadio, 2, "", 303, 0},
    {kSecondSearchType5Item, 506, 476, 24, 24, kPictureRadio, 2, "", 304, 0},
    {kMarkSizeAdjustItem, 340, 504, 230, 16, kCheck, 2, "<kTombo2SizeAdjustCheckBox>", 0, kFitNoShrink},
    {kCutAreaNumberTextItem, 340, 406, 120, 16, kStatic, 2, "<kTombo2CutAreaNumborText>", 0, 0},
    {kCutAreaNumberItem, 466, 404, 50, 20, kSpin, 2, "", 0, 0},
    {kReverseModeItem, 340, 428, 230, 16, kCheck, 2, "<kTombo2ReverseModeCheckBox>", 0, kFitNoShrink},
    {kMarkCutItem, 356, 448, 214, 16, kRadio, 2, "<kTombo2TomboCutRadioButton>", 0, kFitNoShrink},
    {kOuterFrameCutItem, 356, 466, 214, 16, kRadio, 2, "<kTomboOuterFrameCuttRadioButton>", 0, kFitNoShrink},
    {kReverseCutItem, 356, 484, 214, 16, kRadio, 2, "<kTombo2ReverseCutRadioButton>", 0, kFitNoShrink},
    {kMarkSearchTextItem, 340, 406, 60, 16, kStatic, 2, "<kTombo2SearchText>", 0, 0},
    {kFlatbedSearchType1Item, 402, 402, 24, 24, kPictureRadio, 2, "", 414, 0},
    {kFlatbedSearchType2Item, 428, 402, 24, 24, kPictureRadio, 2, "", 410, 0},
    {kFlatbedSearchType5Item, 454, 402, 24, 24, kPictureRadio, 2, "", 411, 0},
    {kTarnexSearchType1Item, 402, 428, 24, 24, kPictureRadio, 2, "", 471, 0},
    {kTarnexSearchType2Item, 428, 428, 24, 24, kPictureRadio, 2, "", 472, 0},
    {kTarnexSearchType5Item, 454, 428, 24, 24, kPictureRadio, 2, "", 304, 0},
    {kTarnexReverseSearchItem, 480, 428, 24, 24, kPictureRadio, 2, "", 304, 0},
    {kReverseCutRepeatItem, 340, 504, 230, 16, kCheck, 2, "<kTombo2TarnexReverseCutCheckBox>", 0, kFitNoShrink},
    // Layout tab strip and its panel.
    {kLayoutTabStripItem, 334, 354, 242, 22, kUser, 2, "", 0, 0},
    {161, 334, 376, 1, 154, kFrame, 2, "", 0, 0},
    {162, 575, 376, 1, 154, kFrame, 2, "", 0, 0},
    {163, 334, 530, 242, 1, kFrame, 2, "", 0, 0},
    // Separation list.
    // The strip's tabs leave its right end to the list menu button (17) and, on
    // the flatbed cutters, to the favourites buttons left of it (98), which
    // stand on the tab row's bottom and rise above the strip.
    {kSeparationTabStripItem, 586, 100, 200, 34, kUser, 2, "", 0, 0},
    {165, 586, 134, 1, 364, kFrame, 8, "", 0, 0},
    {166, 785, 134, 1, 364, kFrame, 8, "", 0, 0},
    {167, 586, 498, 200, 1, kFrame, 1, "", 0, 0},
    {kListMenuItem, 769, 100, 16, 16, kPictureButton, 2, "", 152, 0},
    {kRegisterFavoritesItem, 687, 77, 40, 40, kPictureButton, 2, "", 479, 0},
    {kFavoritesMenuItem, 728, 77, 40, 40, kPictureButton, 2, "", 482, 0},
    {kSeparationListItem, 587, 134, 198, 364, kListBox, 8, "", 0, 0},
    {kDropMarkerItem, 587, 134, 0, 0, kUser, 8, "", 0, 0},
    {kResizeGripItem, 778, 518, 13, 13, kPicture, 1, "", 180, 0},
    // Preview tools (right of the banner the dialog draws at 52, 10), scroll bars, zoom and tabs.
    {kLayoutToolItem, 186, 6, 32, 32, kPictureRadio, 0, "<kPlotArrowToolTip>", 161, 0},
    {kSelectToolItem, 220, 6, 32, 32, kPictureRadio, 0, "<kPlotDirectArrowToolTip>", 209, 0},
    {kHandToolItem, 254, 6, 32, 32, kPictureRadio, 0, "<kPlotHandToolTip>", 163, 0},
    {kZoomToolItem, 288, 6, 32, 32, kPictureRadio, 0, "<kPlotZoomToolTip>", 165, 0},
    {kHorizontalScrollItem, 8, 480, 300, 16, kScrollbar, 6, "", 0, 0},
    {kVerticalScrollItem, 308, 64, 16, 416, kScrollbar, 8, "", 0, 0},
    {kZoomSheetItem, 8, 504, 16, 16, kPictureButton, 3, "<kZoomSheetSizeTip>", 321, 0},
    {kZoomSheetWidthItem, 28, 504, 16, 16, kPictureButton, 3, "<kZoomSheetWidthTip>", 322, 0},
    {kZoomLayoutItem, 48, 504, 16, 16, kPictureButton, 3, "<kZoomObjectSizeTip>", 323, 0},
    {kZoomFieldItem, 112, 502, 80, 20, kEditPopup, 3, "", 0, 0},
    {kPreviewTabStripItem, 8, 44, 316, 20, kUser, 5, "", 0, 0},
    {188, 7, 64, 1, 433, kFrame, 7, "", 0, 0},
    {189, 324, 64, 1, 433, kFrame, 8, "", 0, 0},
    {190, 7, 497, 318, 1, kFrame, 6, "", 0, 0},
    {kPlotterNameItem, 396, 26, 180, 16, kStatic, 2, "", 1, kFitNoShrink},
    {kPlotterPictureItem, 340, 8, 50, 50, kPicture, 2, "", 454, 0},
    {kSettingMenuItem, 290, 500, 32, 32, kPictureButton, 3, "<kSettingMenuText>", 453, 0},
    {kZoomInItem, 72, 504, 16, 16, kPictureButton, 3, "", 461, 0},
    {kZoomOutItem, 92, 504, 16, 16, kPictureButton, 3, "", 462, 0},
    kEndRow,
};
#undef SIZE_ROW

// The plot parameter dialog (layout 12), in the order it creates them (34 before 46, 47, 35).
const DialogItemRow kPlotParamRows[] = {
    {kParamPlotItem, 495, 26, 140, 20, kButton, 0, "<kPPPlotButton>", 0, kFitNoShrink},
    {kParamCancelItem, 495, 66, 140, 20, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {kParamPreviewItem, 495, 106, 140, 20, kButton, 0, "<kPPPreviewButton>", 0, kFitNoShrink},
    {kParamFileItem, 495, 146, 140, 20, kButton, 0, "<kPPFileButton>", 0, kFitNoShrink},
    {kPlotterConditionItem, 40, 40, 200, 16, kRadio, 0, "<kPPPlotterCutConditionRadio>", 0, 0},
    {kNamedConditionItem, 40, 65, 150, 16, kRadio, 0, "<kPPNameSelectRadio>", 0, 0},
    {kCustomConditionItem, 40, 90, 150, 16, kRadio, 0, "<kPPCustomRadio>", 0, 0},
    {kConditionNameItem, 190, 65, 150, 20, kPopup, 0, "", 0, 0},
    {kConditionEditItem, 350, 65, 80, 20, kButton, 0, "<kEditButton>", 0, kFitNoShrink},
    {kToolTextItem, 190, 95, 105, 16, kStatic, 0, "<kToolText>", 0, 0},
    {kToolItem, 310, 93, 90, 20, kPopup, 0, "", 0, 0},
    {kSpeedEnableItem, 190, 118, 120, 16, kCheck, 0, "<kSpeedText>", 0, 0},
    {kSpeedItem, 310, 117, 70, 20, kSpin, 0, "", 0, 0},
    {kSpeedUnitItem, 385, 119, 45, 16, kStatic, 0, "cm/s", 0, 0},
    {kPressEnableItem, 190, 138, 120, 16, kCheck, 0, "<kPressText>", 0, 0},
    {kPressItem, 310, 137, 70, 20, kSpin, 0, "", 0, 0},
    {kPressUnitItem, 385, 139, 45, 16, kStatic, 0, "g", 0, 0},
    {kOffsetEnableItem, 190, 158, 120, 16, kCheck, 0, "<kOffsetText>", 0, 0},
    {kOffsetItem, 310, 157, 70, 20, kSpin, 0, "", 0, 0},
    {kOffsetUnitItem, 385, 159, 45, 16, kStatic, 0, "mm", 0, 0},
    {kConditionFrameItem, 20, 18, 465, 172, kFrame, 0, "<kPPCutConditionText>", 0, 0},
    {kSortItem, 40, 225, 210, 16, kCheck, 0, "<kPPSortCheckBox>", 0, 0},
    {kSortAllItem, 60, 250, 190, 16, kRadio, 0, "<kPPAllSortRadio>", 0, 0},
    {kSortEachTileItem, 60, 275, 190, 16, kRadio, 0, "<kPPEachTileSortRadio>", 0, kFitNoShrink},
    {kHeadMoveItem, 40, 300, 210, 16, kCheck, 0, "<kPPHeadMoveCheckBox>", 0, 0},
    {kHeadMoveSetItem, 60, 325, 100, 20, kButton, 0, "<kSetButton>", 0, 0},
    {kSheetFeedItem, 253, 225, 210, 16, kCheck, 0, "<kPPSheetFeedCheckBox>", 0, 0},
    {kAutoCutItem, 253, 250, 210, 16, kCheck, 0, "<kPPAutoCutCheckBox>", 0, 0},
    {kAutoCutSetItem, 273, 275, 100, 20, kButton, 0, "<kSetButton>", 0, 0},
    {kOptimizeStartItem, 40, 350, 210, 22, kCheck, 0, "<kPPOptimizeStartCheckBox>", 0, 0},
    {kOptimizeStartInfoItem, 20, 350, 16, 16, kPicture, 0, "", 129, 0},
    {kOptimizeCutDirectItem, 40, 375, 210, 22, kCheck, 0, "<kPPOptimizeCutDirectCheckBox>", 0, 0},
    {kOptimizeCutDirectInfoItem, 20, 375, 16, 16, kPicture, 0, "", 129, 0},
    {kReverseInOutSideItem, 253, 225, 210, 22, kCheck, 0, "<kPPReverseOffsetCheckBox>", 0, 0},
    {kReverseOffsetItem, 253, 225, 210, 22, kCheck, 0, "<kPPReverseOffsetCheckBox>", 0, 0},
    {kOffsetJointLengthItem, 253, 250, 210, 22, kCheck, 0, "<kPPStartEndRevisionCheckBox>", 0, 0},
    {kMicroJointItem, 253, 275, 210, 22, kCheck, 0, "<kPPMicroJointCheckBox>", 0, 0},
    {kMicroJointNumberTextItem, 273, 300, 90, 16, kStatic, 0, "<kPPMicroJointNumberText>", 0, 0},
    {kMicroJointNumberItem, 363, 298, 55, 20, kSpin, 0, "", 0, 0},
    {kMicroJointNumberUnitItem, 423, 300, 55, 16, kStatic, 0, "<kPPMicroJointNumberUnitText>", 0, 0},
    {kMicroJointLengthTextItem, 273, 323, 90, 16, kStatic, 0, "<kPPMicroJointLengthText>", 0, 0},
    {kMicroJointLengthItem, 363, 321, 55, 20, kSpin, 0, "", 0, 0},
    {kMicroJointLengthUnitItem, 423, 323, 30, 16, kStatic, 0, "mm", 0, 0},
    {kMicroJointHeightTextItem, 273, 346, 90, 16, kStatic, 0, "<kPPMicroJointHeightText>", 0, 0},
    {kMicroJointHeightItem, 363, 344, 55, 20, kSpin, 0, "", 0, 0},
    {kMicroJointHeightUnitItem, 423, 346, 30, 16, kStatic, 0, "mm", 0, 0},
    {kMicroJointSuspendItem, 273, 369, 190, 16, kCheck, 0, "<kPPMicroJointSuspendCheckBox>", 0, 0},
    {48, 20, 203, 465, 200, kFrame, 0, "<kPPOptionText>", 0, 0},
    kEndRow,
};

// The cut preview dialog (layout 13).
const DialogItemRow kCutPreviewRows[] = {
    {kCutPreviewDefaultItem, 604, 10, 180, 20, kButton, 0, "", 0, 0},
    {kCutPreviewCancelItem, 604, 10, 180, 20, kButton, 0, "", 0, 0},
    {kCutPreviewCloseItem, 604, 10, 180, 20, kButton, 0, "<kCPCloseButton>", 0, kFitNoShrink},
    {4, 684, 504, 100, 20, kPicture, 0, "", 136, 0},
    {kCutPreviewItem, 10, 10, 584, 514, kUser, 0, "", 0, 0},
    {25, 604, 40, 180, 275, kFrame, 0, "<kCPSetupFrameText>", 0, 0},
    {kCutDirectionItem, 609, 60, 165, 22, kCheck, 0, "<kCPCutDirectionCheckBox>", 0, 0},
    {kCounterClockwiseTextItem, 629, 88, 110, 16, kStatic, 0, "<kCPCounterClockWiseText>", 0, 0},
    {kCounterClockwiseColorItem, 745, 85, 30, 16, kUser, 0, "", 0, 0},
    {kClockwiseTextItem, 629, 113, 110, 16, kStatic, 0, "<kCPClockWiseText>", 0, 0},
    {kClockwiseColorItem, 745, 110, 30, 16, kUser, 0, "", 0, 0},
    {kArrowItem, 629, 135, 100, 22, kCheck, 0, "<kCPArrowCheckBox>", 0, 0},
    {kArrowColorItem, 745, 135, 30, 16, kUser, 0, "", 0, 0},
    {kStartPositionItem, 609, 160, 120, 22, kCheck, 0, "<kCPStartPositionCheckBox>", 0, 0},
    {kStartPositionColorItem, 745, 160, 30, 16, kUser, 0, "", 0, 0},
    {kEndPositionItem, 609, 185, 120, 22, kCheck, 0, "<kCPEndPositionCheckBox>", 0, 0},
    {kEndPositionColorItem, 745, 185, 30, 16, kUser, 0, "", 0, 0},
    {kToolUpItem, 609, 210, 120, 22, kCheck, 0, "<kCPToolUpCheckBox>", 0, 0},
    {kToolUpColorItem, 745, 210, 30, 16, kUser, 0, "", 0, 0},
    {kCutOrderItem, 609, 235, 120, 22, kCheck, 0, "<kCPCutOrderCheckBox>", 0, 0},
    {kCutOrderColorItem, 745, 235, 30, 16, kUser, 0, "", 0, 0},
    {kToolPositionItem, 609, 260, 120, 22, kCheck, 0, "<kCPToolPositionCheckBox>", 0, 0},
    {kToolPositionColorItem, 745, 260, 30, 16, kUser, 0, "", 0, 0},
    {kOriginalItem, 609, 285, 120, 22, kCheck, 0, "<kCPOriginalCheckBox>", 0, 0},
    {kOriginalColorItem, 745, 285, 30, 16, kUser, 0, "", 0, 0},
    {32, 604, 325, 180, 105, kFrame, 0, "<kCPSimulationFrameText>", 0, 0},
    {kRewindItem, 614, 345, 24, 24, kPictureButton, 0, "<kCPRewindButtonTip>", 419, 0},
    {kPlayItem, 682, 345, 24, 24, kPictureButton, 0, "<kCPStartButtonTip>", 421, 0},
    {kToEndItem, 751, 345, 24, 24, kPictureButton, 0, "<kCPTerminateButtonTip>", 425, 0},
    {kSliderItem, 614, 375, 160, 20, kSlider, 0, "", 0, 0},
    {30, 614, 397, 105, 16, kStatic, 0, "<kCPSimulationRateText>", 1, 0},
    {kRateItem, 719, 395, 55, 20, kSpin, 0, "", 0, 0},
    kEndRow,
};

// The auto-cut set-up (layout 18).
const DialogItemRow kAutoCutRows[] = {
    {kAutoCutOkItem, 110, 130, 90, 21, kButton, 0, "<kSettingButton>", 0, kFitNoShrink},
    {2, 208, 130, 90, 21, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 20, 27, 125, 16, kStatic, 0, "<kAutoCutPositionText>", 0, 0},
    {kAutoCutPositionItem, 150, 25, 100, 20, kSpin, 0, "", 0, 0},
    {kAutoCutLineCutItem, 20, 65, 270, 16, kCheck, 0, "<kAutoCutLineCutCheckBox>", 0, 0},
    kEndRow,
};

// The clamp pressures (layout 30).
const DialogItemRow kClampPressRows[] = {
    {kClampPressOkItem, 110, 130, 90, 21, kButton, 0, "<kOKButton>", 0, kFitNoShrink},
    {2, 208, 130, 90, 21, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 15, 20, 80, 16, kStatic, 0, "<kClampPressPrintText>", 0, 0},
    {4, 100, 20, 80, 16, kStatic, 0, "<kClampPressAllText>", 0, 0},
    {kClampPressPrintItem, 185, 18, 110, 20, kPopup, 0, "", 0, 0},
    {6, 15, 55, 80, 16, kStatic, 0, "<kClampPressCutText>", 0, 0},
    {7, 100, 55, 80, 16, kStatic, 0, "<kClampPressEndsText>", 0, 0},
    {kClampPressCutEndsItem, 185, 53, 110, 20, kPopup, 0, "", 0, 0},
    {9, 100, 85, 80, 16, kStatic, 0, "<kClampPressInnerText>", 0, 0},
    {kClampPressCutInnerItem, 185, 83, 110, 20, kPopup, 0, "", 0, 0},
    kEndRow,
};

// The head move after the plot (layout 3).
const DialogItemRow kHeadMoveRows[] = {
    {kHeadMoveOkItem, 150, 145, 90, 21, kButton, 0, "<kOKButton>", 0, kFitNoShrink},
    {2, 248, 145, 90, 21, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {kHeadMoveWidthTypeItem, 15, 15, 150, 20, kPopup, 0, "", 0, 0},
    {kHeadMoveWidthAdderItem, 190, 15, 90, 20, kSpin, 0, "", 0, 0},
    {kHeadMoveHeightTypeItem, 15, 48, 150, 20, kPopup, 0, "", 0, 0},
    {kHeadMoveHeightAdderItem, 190, 48, 90, 20, kSpin, 0, "", 0, 0},
    {kOriginRenewalItem, 15, 82, 320, 16, kCheck, 0, "<kHeadMoveRenewalCheckBox>", 0, 0},
    {kWidthPictureItem, 295, 10, 40, 30, kPicture, 0, "", 0, 0},
    {9, 295, 43, 40, 30, kPicture, 0, "", 0, 0},
    {10, 172, 17, 14, 16, kStatic, 0, "+", 1, kFitNoShrink},
    {11, 172, 50, 14, 16, kStatic, 0, "+", 1, kFitNoShrink},
    {kOriginRenewalTextItem, 35, 102, 300, 32, kStatic, 0, "<kHeadMoveRenewalText>", 0, 0},
    kEndRow,
};

// ---- The other dialogs -------------------------------------------------------------

// The About dialog; item 4 is not used.
const DialogItemRow kAboutRows[] = {
    {1, 414, 218, 86, 20, kButton, 0, "<kOKButton>", 0, 0},
    {2, 248, 26, 128, 25, kPicture, 0, "", 367, 0},
    {10, 129, 30, 109, 20, kPicture, 0, "", 147, 0},
    {11, 20, 226, 318, 16, kStatic, 0, "<kAboutOrventoURL>", 0, 0},
    {3, 386, 38, 164, 16, kStatic, 0, "Version", 0, kFitNoShrink},
    {5, 20, 109, 433, 35, kStatic, 0, "<kAboutRightsText>", 0, 0},
    {6, 20, 145, 230, 20, kButton, 0, "<kAboutManualButton>", 0, 0},
    {7, 270, 145, 230, 20, kButton, 0, "<kAboutOnlineInfoButton>", 0, 0},
    {8, 20, 180, 230, 20, kButton, 0, "<kAboutFAQButton>", 0, 0},
    {9, 270, 180, 230, 20, kButton, 0, "<kAboutFWUpdateButton>", 0, 0},
    kEndRow,
};

// The caution with the do-not-show-again box.
const DialogItemRow kCaution2Rows[] = {
    {1, 272, 140, 90, 20, kButton, 0, "<kOKButton>", 0, 0},
    {2, 148, 140, 90, 20, kButton, 0, "<kCancelButton>", 0, 0},
    {3, 68, 12, 304, 116, kStatic, 0, "", 0, 0},
    {4, 8, 168, 364, 16, kCheck, 0, "<kCaution2CheckBox>", 0, 0},
    {5, 8, 8, 32, 32, kPicture, 0, "", 132, 0},
    kEndRow,
};

// The OK/Cancel caution.
const DialogItemRow kCautionRows[] = {
    {1, 240, 128, 90, 20, kButton, 0, "<kOKButton>", 0, 0},
    {2, 124, 128, 90, 20, kButton, 0, "<kCancelButton>", 0, 0},
    {3, 68, 12, 264, 100, kStatic, 0, "", 0, 0},
    {4, 8, 8, 32, 32, kPicture, 0, "", 132, 0},
    kEndRow,
};

// The one-button notice.
const DialogItemRow kCautionNoticeRows[] = {
    {1, 190, 84, 90, 20, kButton, 0, "<kOKButton>", 0, 0},
    {2, 68, 12, 214, 56, kStatic, 0, "", 0, 0},
    kEndRow,
};

// Help on the divide-cut limit.
const DialogItemRow kLimitHelpRows[] = {
    {1, 375, 230, 80, 21, kButton, 0, "<kCPCloseButton>", 0, 0},
    {2, 20, 20, 400, 32, kStatic, 0, "<kLLHelpMainText>", 0, 0},
    {3, 20, 90, 173, 128, kPicture, 0, "", 475, 0},
    {4, 20, 60, 400, 16, kStatic, 0, "<kLLHelpExpTitleText>", 0, 0},
    {5, 225, 98, 220, 96, kStatic, 0, "<kLLHelpExpMainText>", 0, 0},
    {6, 35, 195, 85, 16, kStatic, 0, "<kProductText>", 0, 0},
    {7, 55, 145, 50, 16, kStatic, 0, "<kLLHelpExp20mmText>", 2, 0},
    kEndRow,
};

// Help on the divide-cut angles; each example's labels lie on its picture.
const DialogItemRow kAngleHelpRows[] = {
    {1, 375, 400, 80, 21, kButton, 0, "<kCPCloseButton>", 0, 0},
    {2, 20, 20, 400, 64, kStatic, 0, "<kLAHelpMainText>", 0, 0},
    {3, 20, 115, 173, 96, kPicture, 0, "", 476, 0},
    {4, 20, 270, 173, 91, kPicture, 0, "", 477, 0},
    {5, 20, 85, 400, 16, kStatic, 0, "<kLAHelpExp1TitleText>", 0, 0},
    {6, 20, 240, 400, 16, kStatic, 0, "<kLAHelpExp2TitleText>", 0, 0},
    {7, 225, 115, 220, 96, kStatic, 0, "<kLAHelpExp1MainText>", 0, 0},
    {8, 225, 265, 220, 112, kStatic, 0, "<kLAHelpExp2MainText>", 0, 0},
    {9, 90, 120, 115, 16, kStatic, 0, "<kLAHelpCutDirectionText>", 0, 0},
    {10, 30, 276, 115, 16, kStatic, 0, "<kLAHelpCutDirectionText>", 0, 0},
    {11, 30, 185, 90, 16, kStatic, 0, "<kProductText>", 0, 0},
    {12, 30, 330, 90, 16, kStatic, 0, "<kProductText>", 0, 0},
    {13, 120, 185, 60, 16, kStatic, 0, "<kLAHelpExpDeg30Text>", 0, 0},
    {14, 130, 335, 60, 16, kStatic, 0, "<kLAHelpExpDeg30Text>", 0, 0},
    {15, 125, 162, 60, 16, kStatic, 0, "<kLAHelpExp1Deg60Text>", 0, 0},
    {16, 125, 315, 60, 16, kStatic, 0, "<kLAHelpExp2Deg120Text>", 0, 0},
    kEndRow,
};

// Trapping: the trap width and the colours from top to bottom; item 6 draws
// the drag marker.
const DialogItemRow kTrappingRows[] = {
    {kTrapOkItem, 130, 240, 85, 21, kButton, 0, "<kOKButton>", 0, 0},
    {kTrapCancelItem, 25, 240, 85, 21, kButton, 0, "<kCancelButton>", 0, 0},
    {3, 10, 14, 115, 16, kStatic, 0, "<kTrappingSizeText>", 2, 0},
    {kTrapWidthItem, 130, 10, 70, 20, kSpin, 0, "", 0, 0},
    {kTrapListItem, 10, 50, 220, 180, kListBox, 0, "", 0, 0},
    {kTrapMarkerItem, 1, 1, 1, 1, kUser, 0, "", 0, 0},
    kEndRow,
};

// Join paths: the tolerance.
const DialogItemRow kJoinPathRows[] = {
    {kJoinOkItem, 170, 80, 90, 21, kButton, 0, "<kOKButton>", 0, 0},
    {kJoinCancelItem, 60, 80, 90, 21, kButton, 0, "<kCancelButton>", 0, 0},
    {3, 10, 24, 130, 16, kStatic, 0, "<kJoinPathErrRangeText>", 2, 0},
    {kJoinRangeItem, 150, 23, 80, 18, kSpin, 0, "", 0, 0},
    kEndRow,
};

// The extract frame's offset, line join and miter limit.
const DialogItemRow kExtractFrameRows[] = {
    {kFrameOkItem, 190, 13, 80, 21, kButton, 0, "<kOKButton>", 0, 0},
    {kFrameCancelItem, 190, 43, 80, 21, kButton, 0, "<kCancelButton>", 0, 0},
    {kFrameOffsetItem, 95, 14, 80, 18, kSpin, 0, "", 0, 0},
    {kFrameJoinItem, 95, 43, 80, 20, kPopup, 0, "", 0, 0},
    {kFrameMiterLimitItem, 95, 74, 80, 18, kSpin, 0, "", 0, 0},
    {6, 5, 15, 85, 16, kStatic, 0, "<kExtractFrameOffsetText>", 2, 0},
    {7, 5, 45, 85, 16, kStatic, 0, "<kExtractFrameJoinsText>", 2, 0},
    {kFrameMiterLabelItem, 5, 75, 85, 16, kStatic, 0, "<kExtractFrameMiterLimitText>", 2, 0},
    kEndRow,
};

// The settings dialog; the tab page lies below the strip (20, 40) .. (574, 360).
const DialogItemRow kSetupRows[] = {
    {kSetupOkItem, 380, 378, 90, 22, kButton, 0, "<kSettingButton>", 0, kFitNoShrink},
    {2, 484, 378, 90, 22, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {5, 20, 372, 32, 32, kPicture, 0, "", 367, 0},
    {6, 60, 372, 120, 32, kPicture, 0, "", 147, 0},
    {kSetupTabStripItem, 20, 25, 554, 15, kUser, 0, "", 0, 0},
    {63, 20, 40, 1, 320, kFrame, 0, "", 0, 0},
    {64, 573, 40, 1, 320, kFrame, 0, "", 0, 0},
    {65, 20, 359, 554, 1, kFrame, 0, "", 0, 0},
    // Plotter
    {kModelLabelItem, 60, 80, 160, 16, kStatic, 0, "<kPlotterKindText>", 0, 0},
    {kModelPopupItem, 230, 78, 240, 20, kPopup, 0, "", 0, 0},
    {9, 60, 120, 160, 16, kStatic, 0, "<kPlotterCommandText>", 0, 0},
    {kCommandPopupItem, 230, 118, 240, 20, kPopup, 0, "", 0, 0},
    {11, 60, 160, 160, 16, kStatic, 0, "<kStepSizeText>", 0, 0},
    {kStepSizePopupItem, 230, 158, 240, 20, kPopup, 0, "", 0, 0},
    {13, 60, 200, 160, 16, kStatic, 0, "<kApproximationText>", 0, 0},
    {kApproximationPopupItem, 230, 198, 240, 20, kPopup, 0, "", 0, 0},
    {kToolSetupButtonItem, 230, 250, 160, 22, kButton, 0, "<kToolButton>", 0, kFitNoShrink},
    // Communication
    {kPortLabelItem, 40, 60, 120, 16, kStatic, 0, "<kPortText>", 0, 0},
    {kSerialRadioItem, 60, 85, 80, 16, kRadio, 0, "<kSerialTypeRadio>", 0, 0},
    {kUsbRadioItem, 60, 110, 80, 16, kRadio, 0, "<kUSBTypeRadio>", 0, 0},
    {kLanRadioItem, 60, 135, 80, 16, kRadio, 0, "<kLANTypeRadio>", 0, 0},
    {kSerialPortPopupItem, 150, 83, 300, 20, kPopup, 0, "", 0, 0},
    {kUsbPortPopupItem, 150, 108, 300, 20, kPopup, 0, "", 0, 0},
    {kLanPortPopupItem, 150, 133, 300, 20, kPopup, 0, "", 0, 0},
    {kIpAddressCheckItem, 150, 160, 180, 16, kCheck, 0, "<kIPAddressCheckBox>", 0, 0},
    {kIpAddressEditItem, 340, 158, 110, 20, kEdit, 0, "", 0, 0},
    {kBaudrateLabelItem, 60, 210, 120, 16, kStatic, 0, "<kBaudrateText>", 0, 0},
    {kBaudratePopupItem, 190, 208, 140, 20, kPopup, 0, "", 0, 0},
    {25, 60, 235, 120, 16, kStatic, 0, "<kDataLengthText>", 0, 0},
    {kDataLengthPopupItem, 190, 233, 140, 20, kPopup, 0, "", 0, 0},
    {27, 60, 260, 120, 16, kStatic, 0, "<kParityText>", 0, 0},
    {kParityPopupItem, 190, 258, 140, 20, kPopup, 0, "", 0, 0},
    {29, 60, 285, 120, 16, kStatic, 0, "<kHandShakeText>", 0, 0},
    {kHandshakePopupItem, 190, 283, 140, 20, kPopup, 0, "", 0, 0},
    {31, 40, 195, 320, 120, kFrame, 0, "", 0, 0},
    {kCommTestButton, 380, 290, 170, 22, kButton, 0, "<kCommTestButton>", 0, kFitNoShrink},
    // Plot dialog
    {kInitSheetLabelItem, 40, 60, 200, 16, kStatic, 0, "<kInitSheetSizeText>", 0, 0},
    {34, 60, 85, 20, 20, kPicture, 0, "", 145, 0},
    {kInitSheetWidthItem, 90, 85, 80, 20, kSpin, 0, "", 0, 0},
    {36, 175, 87, 20, 16, kStatic, 0, "m", 0, 0},
    {37, 220, 85, 20, 20, kPicture, 0, "", 146, 0},
    {kInitSheetHeightItem, 250, 85, 80, 20, kSpin, 0, "", 0, 0},
    {39, 335, 87, 20, 16, kStatic, 0, "m", 0, 0},
    {kInitDispSheetSizeItem, 60, 150, 200, 16, kRadio, 0, "<kInitDispSheetSizeRadio>", 0, 0},
    {kInitDispSheetWidthItem, 60, 172, 200, 16, kRadio, 0, "<kInitDispSheetWidthRadio>", 0, 0},
    {kInitDispObjectSizeItem, 60, 194, 200, 16, kRadio, 0, "<kInitDispObjectSizeRadio>", 0, 0},
    {kInitDispFrameItem, 40, 125, 300, 95, kFrame, 0, "<kInitDispTypeText>", 0, 0},
    {kSheetReadCheckItem, 40, 240, 500, 16, kCheck, 0, "<kInitSheetReadCheckBox>", 0, 0},
    {kLayerOnlyCheckItem, 40, 265, 500, 16, kCheck, 0, "<kLayerCheckBox>", 0, 0},
    // Alert
    {kOpenPathCheckItem, 40, 65, 500, 16, kCheck, 0, "<kOpenPathCheckBox>", 0, 0},
    {kLineWidthCheckItem, 40, 90, 500, 16, kCheck, 0, "<kLineWidthCheckBox>", 0, 0},
    {kOtherCheckItem, 40, 115, 500, 16, kCheck, 0, "<kOtherCheckCheckBox>", 0, 0},
    {kTomboRecogCheckItem, 40, 140, 500, 16, kCheck, 0, "<kTomboRecogCheckBox>", 0, 0},
    {kCutConditionCheckItem, 40, 165, 500, 16, kCheck, 0, "<kCutConditionCheckBox>", 0, 0},
    {kMoveToCutLayerCheckItem, 40, 190, 500, 16, kCheck, 0, "<kMoveToCutLayerCheckBox>", 0, 0},
    // Others
    {kOnlineInfoCheckItem, 40, 65, 500, 16, kCheck, 0, "<kOnlineInfoCheckCheckBox>", 0, 0},
    {kFavoriteAutoApplyItem, 40, 95, 500, 16, kCheck, 0, "<kFavoriteAutoApplyCheckBox>", 0, 0},
    {kFavoriteToolColorItem, 70, 130, 300, 16, kRadio, 0, "<kFavoriteToolColorRadio>", 0, 0},
    {kFavoriteMediaColorItem, 70, 152, 300, 16, kRadio, 0, "<kFavoriteMediaColorRadio>", 0, 0},
    {kFavoriteToolLayerItem, 70, 174, 300, 16, kRadio, 0, "<kFavoriteToolLayerRadio>", 0, 0},
    {kFavoriteMediaLayerItem, 70, 196, 300, 16, kRadio, 0, "<kFavoriteMediaLayerRadio>", 0, 0},
    {kFavoriteNonRegistItem, 70, 225, 400, 16, kCheck, 0, "<kFavoriteNonRegistCheckBox>", 0, 0},
    {kFavoriteFrameItem, 55, 118, 480, 130, kFrame, 0, "", 0, 0},
    kEndRow,
};

// The intro of the first run.
const DialogItemRow kIntroRows[] = {
    {1, 110, 140, 100, 22, kButton, 0, "<kIntroOKButton>", 0, kFitNoShrink},
    {2, 220, 140, 90, 22, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 20, 20, 280, 100, kStatic, 0, "<kIntroText>", 0, 0},
    kEndRow,
};

// The tool set-up dialog: the parameter grid (items 1000 and up, built at
// run time with their label column from x 27) in the "Cut condition" frame on
// the left, the media list with the family defaults below it in the middle,
// the buttons on the right.
const DialogItemRow kToolSetupRows[] = {
    {kHiddenOkItem, 0, 0, 1, 1, kButton, 0, "", 0, kFitNoShrink},
    {kHiddenCancelItem, 1, 0, 1, 1, kButton, 0, "", 0, kFitNoShrink},
    {kMediaListItem, 665, 40, 200, 386, kListBox, 0, "", 0, 0},
    {4, 665, 20, 200, 16, kStatic, 0, "<kMediaMakeNameText>", 0, 0},
    {kDefaultsFrameItem, 655, 430, 220, 115, kFrame, 0, "<kMediaDefaultText>", 0, 0},  // before what it frames
    {kDefaultToolTextItem, 665, 445, 60, 16, kStatic, 0, "<kToolText>", 0, 0},
    {kDefaultToolItem, 730, 443, 80, 20, kPopup, 0, "", 0, 0},
    {13, 665, 470, 60, 16, kStatic, 0, "<kSpeedText>", 0, 0},
    {kDefaultSpeedItem, 730, 468, 70, 20, kSpin, 0, "", 0, 0},
    {15, 805, 470, 40, 16, kStatic, 0, "cm/s", 0, 0},
    {16, 665, 495, 60, 16, kStatic, 0, "<kPressText>", 0, 0},
    {kDefaultPressItem, 730, 493, 70, 20, kSpin, 0, "", 0, 0},
    {18, 805, 495, 40, 16, kStatic, 0, "g", 0, 0},
    {19, 665, 520, 60, 16, kStatic, 0, "<kOffsetText>", 0, 0},
    {kDefaultOffsetItem, 730, 518, 70, 20, kSpin, 0, "", 0, 0},
    {21, 805, 520, 40, 16, kStatic, 0, "mm", 0, 0},
    {160, 10, 40, 640, 510, kFrame, 0, "<kCutConditionTitleText>", 0, 0},
    {166, 890, 20, 105, 20, kButton, 0, "<kSettingButton>", 0, kFitNoShrink},
    {167, 890, 50, 105, 20, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {kRenameMediaItem, 890, 90, 105, 20, kButton, 0, "<kEditButton>", 0, kFitNoShrink},
    {kAddMediaItem, 890, 120, 105, 20, kButton, 0, "<kMediaAddButton>", 0, kFitNoShrink},
    {kDeleteMediaItem, 890, 150, 105, 20, kButton, 0, "<kMediaDeleteButton>", 0, kFitNoShrink},
    {kCopyMediaItem, 890, 180, 105, 20, kButton, 0, "<kCountText>", 0, kFitNoShrink},
    {kSortMediaItem, 890, 210, 105, 20, kButton, 0, "<kPPSortCheckBox>", 0, kFitNoShrink},
    {kImportMediaItem, 890, 240, 105, 20, kButton, 0, "<kMediaImportButton>", 0, kFitNoShrink},
    {kExportMediaItem, 890, 270, 105, 20, kButton, 0, "<kMediaExportButton>", 0, kFitNoShrink},
    kEndRow,
};

// Its grid's row-count label, column headers, frame lines and scroll bar.
const DialogItemRow kToolSetupGridRows[] = {
    {kRowCountItem, 250, 20, 300, 16, kStatic, 0, "", 0, 0},
    {kColumn1NumberItem, 267, 150, 110, 20, kStatic, 0, "", 1, kFitNoShrink},
    {76, 265, 148, 114, 24, kFrame, 0, "", 0, 0},
    {kColumn1CopyItem, 267, 128, 20, 20, kPictureButton, 0, "", 415, 0},
    {kColumn1DeleteItem, 290, 128, 20, 20, kPictureButton, 0, "", 416, 0},
    {kColumn1LinesItem, 262, 175, 1, 350, kFrame, 0, "", 0, 0},
    {100, 383, 175, 1, 350, kFrame, 0, "", 0, 0},
    {101, 262, 175, 121, 1, kFrame, 0, "", 0, 0},
    {kLastColumnLineItem, 262, 525, 121, 1, kFrame, 0, "", 0, 0},
    {kColumn2NumberItem, 395, 150, 110, 20, kStatic, 0, "", 1, kFitNoShrink},
    {104, 393, 148, 114, 24, kFrame, 0, "", 0, 0},
    {kColumn2CopyItem, 395, 128, 20, 20, kPictureButton, 0, "", 415, 0},
    {kColumn2DeleteItem, 418, 128, 20, 20, kPictureButton, 0, "", 416, 0},
    {kColumn2LinesItem, 390, 175, 1, 350, kFrame, 0, "", 0, 0},
    {128, 511, 175, 1, 350, kFrame, 0, "", 0, 0},
    {129, 390, 175, 121, 1, kFrame, 0, "", 0, 0},
    {130, 390, 525, 121, 1, kFrame, 0, "", 0, 0},
    {kColumn3NumberItem, 524, 150, 110, 20, kStatic, 0, "", 1, kFitNoShrink},
    {132, 522, 148, 114, 24, kFrame, 0, "", 0, 0},
    {kColumn3CopyItem, 524, 128, 20, 20, kPictureButton, 0, "", 415, 0},
    {kColumn3DeleteItem, 547, 128, 20, 20, kPictureButton, 0, "", 416, 0},
    {kColumn3LinesItem, 519, 175, 1, 350, kFrame, 0, "", 0, 0},
    {156, 640, 175, 1, 350, kFrame, 0, "", 0, 0},
    {157, 519, 175, 121, 1, kFrame, 0, "", 0, 0},
    {158, 519, 525, 121, 1, kFrame, 0, "", 0, 0},
    {kRowScrollItem, 267, 530, 370, 16, kScrollbar, 0, "", 0, 0},
    kEndRow,
};

// Its milling and divide-cut pictures and the two help buttons, each at the
// end of its row's shortened label (divide-cut limit, row 13, and angle, row 14).
const DialogItemRow kToolSetupPictureRows[] = {
    {kMillingPictureItem, 887, 300, 110, 110, kPicture, 0, "", 429, 0},
    {kDivideCutPictureFirstItem, 887, 300, 110, 110, kPicture, 0, "", 463, 0},
    {163, 887, 300, 110, 110, kPicture, 0, "", 464, 0},
    {164, 887, 300, 110, 110, kPicture, 0, "", 465, 0},
    {kDivideCutPictureLastItem, 887, 300, 110, 110, kPicture, 0, "", 466, 0},
    {kDivideCutHelpItem, 230, 443, 20, 20, kPictureButton, 0, "", 468, 0},
    {kAngleHelpItem, 230, 463, 20, 20, kPictureButton, 0, "", 468, 0},
    kEndRow,
};

// The launcher's dialog form: the banner and two rows of icon buttons (item 5 is Setup).
const DialogItemRow kLauncherRows[] = {
    {1, 0, 0, 206, 26, kPicture, 0, "", 181, 0},
    {3, 3, 29, 24, 24, kPictureButton, 0, "<kLauncherPlotTip>", 183, 0},
    {4, 28, 29, 24, 24, kPictureButton, 0, "<kLauncherSelectPlotTip>", 184, 0},
    {6, 53, 29, 24, 24, kPictureButton, 0, "<kLauncherRecogniteTip>", 186, 0},
    {7, 78, 29, 24, 24, kPictureButton, 0, "<kLauncherTrappingTip>", 187, 0},
    {8, 103, 29, 24, 24, kPictureButton, 0, "<kLauncherFrameTip>", 188, 0},
    {9, 128, 29, 24, 24, kPictureButton, 0, "<kLauncherJoinPathTip>", 447, 0},
    {10, 153, 29, 24, 24, kPictureButton, 0, "<kLauncherTomboTip>", 189, 0},
    {2, 178, 29, 24, 24, kPictureButton, 0, "<kLauncherAboutTip>", 474, 0},
    {11, 3, 54, 24, 24, kPictureButton, 0, "<kLauncherMakeWeedTip>", 363, 0},
    {12, 28, 54, 24, 24, kPictureButton, 0, "<kLauncherMakeShadowTip>", 365, 0},
    {13, 53, 54, 24, 24, kPictureButton, 0, "<kLauncherImportPlotFileTip>", 417, 0},
    {14, 78, 54, 24, 24, kPictureButton, 0, "<kLauncherOutputPlotFileTip>", 418, 0},
    {15, 103, 54, 24, 24, kPictureButton, 0, "<kLauncherAutoTraceTip>", 387, 0},
    {16, 128, 54, 24, 24, kPictureButton, 0, "<kLauncherDylOutputTip>", 432, 0},
    {17, 153, 54, 24, 24, kPictureButton, 0, "<kLauncherMoveToCutLayerTip>", 478, 0},
    {5, 178, 54, 24, 24, kPictureButton, 0, "<kLauncherSetupTip>", 185, 0},
    kEndRow,
};

// The media name dialog.
const DialogItemRow kMediaNameRows[] = {
    {kMediaNameOkItem, 340, 20, 90, 20, kButton, 0, "<kOKButton>", 0, kFitNoShrink},
    {kMediaNameCancelItem, 340, 55, 90, 20, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {kMediaNameEditItem, 20, 45, 300, 20, kEdit, 0, "", 0, 0},
    {8, 20, 20, 300, 16, kStatic, 0, "<kMediaMakeNameText>", 0, 0},
    kEndRow,
};

// The register-mark dialog. Layout 14: roll cutters and printer/cutters.
#define TOMBO_HEAD(okTop)                                                        \
    {kTomboOkItem, 250, okTop, 85, 20, kButton, 0, "<kOKButton>", 0, 0},         \
    {kTomboCancelItem, 140, okTop, 85, 20, kButton, 0, "<kCancelButton>", 0, 0}, \
    {3, 10, 22, 130, 16, kStatic, 0, "<kTomboShapeText>", 2, 0},                 \
    {kTomboOuterRadioItem, 150, 15, 24, 24, kPictureRadio, 0, "", 204, 0},       \
    {kTomboInnerRadioItem, 190, 15, 24, 24, kPictureRadio, 0, "", 205, 0},       \
    {kTomboPreviewItem, 260, 60, 60, 60, kPicture, 0, "", 206, 0},               \
    {9, 10, 57, 130, 16, kStatic, 0, "<kTomboSizeText>", 2, 0}
// Shared by layouts 14 and 15, and kept apart from TOMBO_HEAD because the range text between them
// differs: 4 to 40 mm in one and 5 to 30 mm in the other. The last row has no comma, so the place
// of use adds it. The recommendation is right-justified and ends at 10 + 210 = 220, the right edge
// of the size field at 150 + 70; kFitNoShrink keeps that edge from moving with a shorter text. The
// flag starts 2 further on, and its 16 units from 62 have the field's centre, 70. Layout 16 writes
// its own rows, since its size field is kTomboSquareSizeItem.
#define TOMBO_SIZE_ROWS                                             \
    {kTomboSizeItem, 150, 60, 70, 20, kSpin, 0, "", 0, 0},          \
    {kTomboSizeFlagItem, 222, 62, 16, 16, kPicture, 0, "", 129, 0}, \
    {kTomboRecommendTextItem, 10, 97, 210, 16, kStatic, 0, "<kTomboRecommendSizeText>", 2, kFitNoShrink}
// The argument of TOMBO_HEAD is the top of the two buttons and has to follow the last row: the
// count field ends at 299 + 20 = 319 and the buttons start 19 lower at 338, just as in layout 15
// with 299 and 318. The middle correction (28 to 33) here has the pattern of the separation group
// (22 to 27) there, with its parts 19, 23, 49 and 51 below the check box. Items of the other
// layouts do not exist in this one, so DialogItem gives null for kTomboSeparationItem and the
// setters skip it, which lets one piece of code serve the three layouts.
const DialogItemRow kTomboRollRows[] = {
    TOMBO_HEAD(338),
    {kTomboRangeTextItem, 10, 73, 130, 16, kStatic, 0, "       (4-40mm)", 2, 0},
    TOMBO_SIZE_ROWS,
    {15, 10, 127, 130, 16, kStatic, 0, "<kTomboLineWidthText>", 2, 0},
    {kTomboLineRangeTextItem, 10, 143, 130, 16, kStatic, 0, "     (0.3-1.0mm)", 2, 0},
    {kTomboLineWidthItem, 150, 130, 70, 20, kSpin, 0, "", 0, 0},
    {kTomboMakeFrameItem, 20, 170, 340, 16, kCheck, 0, "<kTomboMakeFrameCheckBox>", 0, 0},
    {kTomboDirectionMarkItem, 20, 190, 340, 16, kCheck, 0, "<kTomboAddMarkCheckBox>", 0, 0},
    {kTomboRoundFillItem, 20, 210, 340, 16, kCheck, 0, "<kTomboRoundFillCheckBox>", 0, 0},
    {kTomboPatternInfoItem, 20, 230, 340, 16, kCheck, 0, "<kTomboPatternInfoCheckBox>", 0, 0},
    {kTomboMidReviseItem, 20, 250, 340, 16, kCheck, 0, "<kTomboMidReviseCheckBox>", 0, 0},
    {kTomboMidLabelItem, 10, 273, 100, 16, kStatic, 0, "<kTomboSepDirectionText>", 2, 0},
    {kTomboMidWidthRadioItem, 120, 269, 24, 24, kPictureRadio, 0, "", 130, 0},
    {kTomboMidHeightRadioItem, 160, 269, 24, 24, kPictureRadio, 0, "", 131, 0},
    {kTomboMidCountLabelItem, 10, 301, 100, 16, kStatic, 0, "<kTomboSepCountText>", 2, 0},
    {kTomboMidCountItem, 120, 299, 70, 20, kSpin, 0, "", 0, 0},
    kEndRow,
};

// Layout 15: the large flatbed.
const DialogItemRow kTomboLargeFlatbedRows[] = {
    TOMBO_HEAD(318),
    {kTomboRangeTextItem, 10, 73, 130, 16, kStatic, 0, "       (5-30mm)", 2, 0},
    TOMBO_SIZE_ROWS,
    {kTomboMakeFrameItem, 20, 146, 340, 16, kCheck, 0, "<kTomboMakeFrameCheckBox>", 0, 0},
    {kTomboDirectionMarkItem, 20, 174, 340, 16, kCheck, 0, "<kTomboAddMarkCheckBox>", 0, 0},
    {kTomboRoundFillItem, 20, 202, 340, 16, kCheck, 0, "<kTomboRoundFillCheckBox>", 0, 0},
    {kTomboSeparationItem, 20, 230, 340, 16, kCheck, 0, "<kTomboSeparationCheckBox>", 0, 0},
    {kTomboSepLabelItem, 10, 253, 100, 16, kStatic, 0, "<kTomboSepDirectionText>", 2, 0},
    {kTomboSepWidthRadioItem, 120, 249, 24, 24, kPictureRadio, 0, "", 130, 0},
    {kTomboSepHeightRadioItem, 160, 249, 24, 24, kPictureRadio, 0, "", 131, 0},
    {kTomboSepCountLabelItem, 10, 281, 100, 16, kStatic, 0, "<kTomboSepCountText>", 2, 0},
    {kTomboSepCountItem, 120, 279, 70, 20, kSpin, 0, "", 0, 0},
    kEndRow,
};
#undef TOMBO_HEAD
#undef TOMBO_SIZE_ROWS

// Layout 16: the flatbed series.
const DialogItemRow kTomboFlatbedRows[] = {
    {kTomboOkItem, 250, 256, 85, 20, kButton, 0, "<kOKButton>", 0, 0},
    {kTomboCancelItem, 140, 256, 85, 20, kButton, 0, "<kCancelButton>", 0, 0},
    {kTomboPreviewItem, 260, 40, 60, 60, kPicture, 0, "", 389, 0},
    {3, 10, 22, 130, 16, kStatic, 0, "<kTomboShapeText>", 2, 0},
    {kTomboSquareRadioItem, 150, 18, 24, 24, kPictureRadio, 0, "", 388, 0},
    {kTomboFlatbedOuterRadioItem, 190, 18, 24, 24, kPictureRadio, 0, "", 204, 0},
    {9, 10, 57, 130, 16, kStatic, 0, "<kTomboSizeText>", 2, 0},
    {kTomboRangeTextItem, 10, 73, 130, 16, kStatic, 0, "       (5-30mm)", 2, 0},
    {kTomboSquareSizeItem, 150, 60, 70, 20, kSpin, 0, "", 0, 0},
    {kTomboSizeFlagItem, 222, 62, 16, 16, kPicture, 0, "", 129, 0},
    {kTomboRecommendTextItem, 10, 97, 210, 16, kStatic, 0, "<kTomboRecommendSizeText>", 2, kFitNoShrink},
    {kTomboDirectionMarkItem, 20, 128, 340, 28, kCheck, 0, "<kTomboAddMarkCheckBox>", 0, 0},
    {kTomboSeparationItem, 20, 156, 340, 28, kCheck, 0, "<kTomboSeparationCheckBox>", 0, 0},
    {kTomboSepLabelItem, 10, 191, 100, 16, kStatic, 0, "<kTomboSepDirectionText>", 2, 0},
    {kTomboSepWidthRadioItem, 120, 187, 24, 24, kPictureRadio, 0, "", 130, 0},
    {kTomboSepHeightRadioItem, 160, 187, 24, 24, kPictureRadio, 0, "", 131, 0},
    {kTomboSepCountLabelItem, 10, 219, 100, 16, kStatic, 0, "<kTomboSepCountText>", 2, 0},
    {kTomboSepCountItem, 120, 217, 70, 20, kSpin, 0, "", 0, 0},
    kEndRow,
};

// The weed tool: the preview (item 10), margins, weed type and values, the
// direction of lines added by clicking, Clear. Items 1 and 2 stay hidden.
const DialogItemRow kWeedRows[] = {
    {kWeedHiddenDefaultItem, 684, 10, 100, 20, kButton, 0, "", 0, 0},
    {kWeedHiddenCancelItem, 684, 10, 100, 20, kButton, 0, "", 0, 0},
    {kWeedOkItem, 684, 10, 110, 20, kButton, 0, "<kOKButton>", 0, 0},
    {kWeedCancelItem, 684, 45, 110, 20, kButton, 0, "<kCancelButton>", 0, 0},
    {5, 694, 504, 100, 20, kPicture, 0, "", 136, 0},
    {kWeedClearItem, 684, 90, 110, 20, kButton, 0, "<kWeedClearButton>", 0, 0},
    {7, 694, 138, 100, 16, kStatic, 0, "<kWeedDirectionText>", 0, 0},
    {kWeedHorizontalItem, 694, 160, 100, 16, kRadio, 0, "<kWeedHorizontalDirectionRadio>", 0, 0},
    {kWeedVerticalItem, 694, 180, 109, 16, kRadio, 0, "<kWeedVerticalDirectionRadio>", 0, 0},
    {kWeedPreviewItem, 10, 10, 664, 404, kUser, 0, "", 0, 0},
    {11, 68, 468, 9, 10, kPicture, 0, "", 145, 0},
    {kWeedWidthOffsetItem, 80, 462, 100, 20, kSpin, 0, "", 0, 0},
    {13, 67, 493, 11, 9, kPicture, 0, "", 146, 0},
    {kWeedHeightOffsetItem, 80, 486, 100, 20, kSpin, 0, "", 0, 0},
    {15, 10, 428, 234, 96, kFrame, 0, "<kWeedFrameSizeText>", 4, 0},
    {kWeedFreeItem, 294, 448, 98, 16, kRadio, 0, "<kWeedFreeRadio>", 0, 0},
    {kWeedDivideItem, 294, 472, 98, 16, kRadio, 0, "<kWeedDivideRadio>", 0, 0},
    {kWeedDistanceItem, 294, 496, 98, 16, kRadio, 0, "<kWeedDistanceRadio>", 0, 0},
    {19, 392, 477, 9, 9, kPicture, 0, "", 145, 0},
    {kWeedHorizontalDivideItem, 404, 470, 80, 20, kSpin, 0, "", 0, 0},
    {21, 489, 477, 11, 9, kPicture, 0, "", 146, 0},
    {kWeedVerticalDivideItem, 501, 470, 80, 20, kSpin, 0, "", 0, 0},
    {23, 392, 501, 9, 9, kPicture, 0, "", 145, 0},
    {kWeedWidthDistanceItem, 404, 494, 80, 20, kSpin, 0, "", 0, 0},
    {25, 489, 501, 11, 9, kPicture, 0, "", 146, 0},
    {kWeedHeightDistanceItem, 501, 494, 80, 20, kSpin, 0, "", 0, 0},
    {27, 254, 428, 420, 96, kFrame, 0, "<kWeedIntervalText>", 4, 0},
    kEndRow,
};

// The shadow tool: five function buttons, the colour swatch, the preview
// (item 14) and the options of the function. Items 1 and 2 stay hidden;
// the offsets (16-19) and the edge options (23-27) share one place.
const DialogItemRow kShadowRows[] = {
    {kShadowHiddenDefaultItem, 684, 10, 100, 20, kButton, 0, "", 0, 0},
    {kShadowHiddenCancelItem, 684, 10, 100, 20, kButton, 0, "", 0, 0},
    {kShadowOkItem, 684, 10, 100, 20, kButton, 0, "<kOKButton>", 0, 0},
    {kShadowCancelItem, 684, 45, 100, 20, kButton, 0, "<kCancelButton>", 0, 0},
    {5, 684, 502, 100, 20, kPicture, 0, "", 136, 0},
    {6, 694, 160, 90, 16, kStatic, 0, "<kShadowColorText>", 0, 0},
    {kShadowSwatchItem, 694, 180, 60, 20, kUser, 0, "", 0, 0},
    {kShadowFunctionFrameItem, 10, 10, 100, 512, kFrame, 0, "", 4, 0},
    {kShadowDropItem, 11, 11, 97, 102, kPictureRadio, 0, "", 0, 0},
    {9, 11, 113, 97, 102, kPictureRadio, 0, "", 0, 0},
    {10, 11, 215, 97, 102, kPictureRadio, 0, "", 0, 0},
    {11, 11, 317, 97, 102, kPictureRadio, 0, "", 0, 0},
    {kShadowEdgeItem, 11, 419, 97, 102, kPictureRadio, 0, "", 0, 0},
    {kShadowPreviewItem, 120, 10, 554, 434, kUser, 0, "", 0, 0},
    {15, 134, 474, 103, 16, kStatic, 0, "<kShadowOffsetText>", 2, 0},
    {kShadowWidthMarkItem, 242, 479, 9, 9, kPicture, 0, "", 145, 0},
    {kShadowWidthOffsetItem, 254, 472, 95, 20, kSpin, 0, "", 0, 0},
    // A positive height moves the shadow up: its arrow points up.
    {kShadowHeightMarkItem, 354, 479, 11, 9, kPicture, 0, "", 144, 0},
    {kShadowHeightOffsetItem, 366, 472, 95, 20, kSpin, 0, "", 0, 0},
    {kShadowScaleLabelItem, 134, 496, 103, 16, kStatic, 0, "<kShadowScaleText>", 2, 0},
    {kShadowScaleItem, 254, 494, 95, 20, kSpin, 0, "", 0, 0},
    {kShadowPercentItem, 351, 496, 20, 16, kStatic, 0, "%", 0, 0},
    {kShadowEdgeOffsetItem, 244, 470, 95, 20, kSpin, 0, "", 0, 0},
    {kShadowJoinLabelItem, 384, 472, 88, 16, kStatic, 0, "<kShadowEdgeJoinText>", 2, 0},
    {kShadowJoinItem, 484, 470, 170, 20, kPopup, 0, "", 0, 0},
    {kShadowMiterLabelItem, 344, 496, 128, 16, kStatic, 0, "<kShadowEdgeMiterLimitText>", 2, 0},
    {kShadowMiterLimitItem, 484, 494, 100, 20, kSpin, 0, "", 0, 0},
    {kShadowOptionsFrameItem, 120, 451, 554, 71, kFrame, 0, "<kShadowOptionText>", 4, 0},
    kEndRow,
};

// The progress dialog: Cancel, the text line and the bar (drawn by its dialog).
const DialogItemRow kProgressRows[] = {
    {1, 282, 61, 97, 21, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {2, 12, 13, 278, 30, kStatic, 0, "", 0, kFitNoShrink},
    {3, 10, 64, 261, 15, kUser, 0, "", 0, 0},
    kEndRow,
};

// The firmware update wizard: Finish, Cancel, Back, Next, the banner and the
// message, then the items its steps show in turn at one place.
const DialogItemRow kFirmwareRows[] = {
    {kWizardFinishItem, 245, 215, 90, 22, kButton, 0, "<kFWUpdateOKButton>", 0, kFitNoShrink},
    {2, 345, 215, 90, 22, kButton, 0, "<kCancelButton>", 0, kFitNoShrink},
    {kWizardBackItem, 150, 215, 90, 22, kButton, 0, "<kFWUpdateBackButton>", 0, kFitNoShrink},
    {kWizardNextItem, 245, 215, 90, 22, kButton, 0, "<kFWUpdateNextButton>", 0, kFitNoShrink},
    {kWizardBannerItem, 0, 0, 450, 50, kPicture, 0, "", 324, 0},
    {kWizardMessageItem, 20, 65, 410, 60, kStatic, 0, "", 0, kFitNoShrink},
    {kWizardEndTextItem, 20, 135, 410, 40, kStatic, 0, "", 0, kFitNoShrink},
    {kWizardLinkItem, 20, 140, 410, 16, kStatic, 0, "<kFWUpdateURLText>", 0, 0},
    {kWizardChooseItem, 340, 139, 90, 22, kButton, 0, "<kSetButton>", 0, kFitNoShrink},
    {kWizardPathItem, 20, 140, 310, 20, kEdit, 0, "", 0, 0},
    {kWizardPortItem, 20, 140, 160, 22, kButton, 0, "<kSettingMenuText>", 0, kFitNoShrink},
    {kWizardExecuteItem, 20, 140, 160, 22, kButton, 0, "<kFWUpdateExecuteButton>", 0, kFitNoShrink},
    kEndRow,
};

// The hot-folder output: the options on the right, the layer list below
// them, the preview of the layout on the left (items 69 to 81). Items 1 and
// 2 stay hidden; the frames come first so that what they enclose paints over them.
const DialogItemRow kRipOutputRows[] = {
    {kRipHiddenDefaultItem, 684, 10, 100, 20, kButton, 0, "", 0, 0},
    {kRipHiddenCancelItem, 684, 10, 100, 20, kButton, 0, "", 0, 0},
    {9, 397, 50, 384, 57, kFrame, 2, "", 0, 0},
    {39, 399, 138, 380, 1, kFrame, 2, "", 0, 0},
    {40, 399, 178, 380, 1, kFrame, 2, "", 0, 0},
    {41, 399, 219, 380, 1, kFrame, 2, "", 0, 0},
    {42, 397, 112, 384, 128, kFrame, 2, "", 0, 0},
    {48, 397, 245, 189, 76, kFrame, 2, "", 0, 0},
    {57, 591, 245, 188, 1, kFrame, 2, "", 0, 0},
    {58, 779, 245, 1, 122, kFrame, 2, "", 0, 0},
    {59, 397, 367, 383, 1, kFrame, 2, "", 0, 0},
    {60, 397, 326, 1, 41, kFrame, 2, "", 0, 0},
    {61, 397, 326, 194, 1, kFrame, 2, "", 0, 0},
    {62, 591, 245, 1, 81, kFrame, 2, "", 0, 0},
    {66, 397, 388, 0, 131, kFrame, 8, "", 0, 0},
    {67, 781, 388, 0, 131, kFrame, 8, "", 0, 0},
    {68, 397, 519, 384, 0, kFrame, 1, "", 0, 0},
    {79, 7, 50, 0, 469, kFrame, 7, "", 0, 0},
    {80, 385, 50, 0, 469, kFrame, 8, "", 0, 0},
    {81, 7, 519, 378, 0, kFrame, 6, "", 0, 0},
    {kRipOkItem, 680, 15, 86, 20, kButton, 2, "<kDylOutputOKButton>", 0, 0},
    {kRipCancelItem, 570, 15, 86, 20, kButton, 2, "<kCancelButton>", 0, 0},
    {kRipWarningItem, 770, 17, 16, 16, kPicture, 2, "", 129, 0},
    {kRipFolderButtonItem, 412, 55, 150, 20, kButton, 2, "<kDylOutputSelectFolderButton>", 0, 0},
    {kRipHotFolderItem, 412, 80, 354, 22, kEditPopup, 2, "", 0, 0},
    {10, 419, 120, 136, 16, kStatic, 2, "<kSheetText>", 0, 0},
    {11, 419, 141, 136, 16, kStatic, 2, "<kOriginText>", 0, 0},
    {12, 419, 161, 136, 16, kStatic, 2, "<kObjectSizeText>", 0, 0},
    {13, 419, 182, 136, 16, kStatic, 2, "<kCountText>", 0, 0},
    {14, 419, 201, 136, 16, kStatic, 2, "<kMarginText>", 0, 0},
    {kRipSheetWidthItem, 571, 119, 84, 18, kSpin, 2, "", 0, 0},
    {kRipSheetHeightItem, 682, 119, 84, 18, kSpin, 2, "", 0, 0},
    {kRipOriginXItem, 571, 141, 84, 18, kSpin, 2, "", 0, 0},
    {kRipOriginYItem, 682, 141, 84, 18, kSpin, 2, "", 0, 0},
    {kRipObjectWidthItem, 571, 161, 84, 16, kStatic, 2, "", 0, 0},
    {kRipObjectHeightItem, 682, 161, 84, 16, kStatic, 2, "", 0, 0},
    {kRipCopiesXItem, 571, 181, 84, 18, kSpin, 2, "", 0, 0},
    {kRipCopiesYItem, 682, 181, 84, 18, kSpin, 2, "", 0, 0},
    {kRipWidthMarginItem, 571, 200, 84, 18, kSpin, 2, "", 0, 0},
    {kRipHeightMarginItem, 682, 200, 84, 18, kSpin, 2, "", 0, 0},
    {kRipTotalWidthItem, 571, 222, 84, 16, kStatic, 2, "", 0, 0},
    {kRipTotalHeightItem, 682, 222, 84, 16, kStatic, 2, "", 0, 0},
    {27, 558, 124, 9, 9, kPicture, 2, "", 145, 0},
    {28, 558, 146, 9, 9, kPicture, 2, "", 145, 0},
    {29, 558, 165, 9, 9, kPicture, 2, "", 145, 0},
    {30, 558, 187, 9, 9, kPicture, 2, "", 145, 0},
    {31, 558, 206, 9, 9, kPicture, 2, "", 145, 0},
    {32, 558, 225, 9, 9, kPicture, 2, "", 145, 0},
    {33, 670, 124, 11, 9, kPicture, 2, "", 146, 0},
    {34, 670, 146, 11, 9, kPicture, 2, "", 146, 0},
    {35, 670, 165, 11, 9, kPicture, 2, "", 146, 0},
    {36, 670, 187, 11, 9, kPicture, 2, "", 146, 0},
    {37, 670, 206, 11, 9, kPicture, 2, "", 146, 0},
    {38, 670, 225, 11, 9, kPicture, 2, "", 146, 0},
    {kRipRotateItem, 412, 250, 50, 50, kPictureButton, 2, "", 435, 0},
    {44, 407, 300, 60, 16, kStatic, 2, "<kTurnText>", 0, 0},
    {kRipMirrorItem, 512, 253, 70, 16, kCheck, 2, "<kMirrorCheckBox>", 0, 0},
    {46, 452, 280, 54, 16, kStatic, 2, "<kUnitText>", 2, 0},  // ends short of its popup
    {kRipUnitItem, 511, 278, 65, 20, kPopup, 2, "", 0, 0},
    {49, 400, 340, 116, 16, kStatic, 2, "<kDylOutputWaitTimeText>", 0, 0},
    {kRipWaitTimeItem, 521, 339, 59, 18, kSpin, 2, "", 0, 0},
    {51, 584, 340, 39, 16, kStatic, 2, "<kDylOutputWaitTimeUnit>", 0, 0},
    {kRipSheetFeedItem, 606, 253, 150, 16, kCheck, 2, "<kPPSheetFeedCheckBox>", 0, 0},
    {kRipAutoCutItem, 606, 272, 150, 16, kCheck, 2, "<kPPAutoCutCheckBox>", 0, 0},
    {kRipAutoCutSetItem, 626, 292, 86, 20, kButton, 2, "<kSetButton>", 0, 0},
    {kRipClampPressItem, 606, 318, 150, 16, kCheck, 2, "<kDylOutputClampPressCheckBox>", 0, 0},
    {kRipClampPressSetItem, 626, 338, 86, 20, kButton, 2, "<kSetButton>", 0, 0},
    {kRipLayerListItem, 404, 402, 370, 112, kListBox, 8, "", 0, 0},
    {kRipListMenuItem, 765, 371, 16, 16, kPictureButton, 2, "", 152, 0},
    {kRipListHeaderItem, 397, 373, 368, 15, kUser, 2, "", 0, 0},  // ends where the list menu button 64 begins
    {kRipGripItem, 781, 521, 13, 13, kPicture, 1, "", 180, 0},
    {kRipHorizontalRulerItem, 16, 479, 329, 14, kUser, 6, "", 0, 0},
    {kRipVerticalRulerItem, 345, 58, 14, 421, kUser, 8, "", 0, 0},
    {kRipPaneItem, 16, 58, 329, 421, kUser, 4, "", 0, 0},
    {kRipHorizontalScrollItem, 63, 493, 296, 16, kScrollbar, 6, "", 0, 0},
    {kRipVerticalScrollItem, 359, 58, 16, 436, kScrollbar, 8, "", 0, 0},
    {kRipZoomSheetItem, 15, 493, 16, 16, kPictureButton, 3, "<kZoomSheetSizeTip>", 321, 0},
    {kRipZoomWidthItem, 31, 493, 16, 16, kPictureButton, 3, "<kZoomSheetWidthTip>", 322, 0},
    {kRipZoomLayoutItem, 47, 493, 16, 16, kPictureButton, 3, "<kZoomObjectSizeTip>", 323, 0},
    {kRipPartTabsItem, 7, 35, 378, 15, kUser, 5, "", 0, 0},
    kEndRow,
};

// clang-format on

}  // namespace plexant
