// The dialog builder: the layout registry with the rows of the dialogs
// built so far, BuildDialog with its text fitting, the re-layout of the
// resizable dialogs, and the popup lists with FillPopup.
//
// Divisions: layout rows; layout registry; popup lists; building; fitting;
// re-layout; popups.
#include "shell/dialog_builder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hostsdk/text_wrap.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/dialog_layouts.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::kFrameType;
using hostsdk::kListBoxType;
using hostsdk::kPicturePushButtonType;
using hostsdk::kPictureStaticType;
using hostsdk::kPopupListType;
using hostsdk::kScrollbarType;
using hostsdk::kSpinEditType;
using hostsdk::kTextCheckBoxType;
using hostsdk::kTextEditType;
using hostsdk::kTextPushButtonType;
using hostsdk::kTextRadioButtonType;
using hostsdk::kTextStaticType;
using hostsdk::kUserType;

constexpr DialogItemRow kEndRow{-1, 0, 0, 0, 0, "", 0, "", 0, 0};

// ---- Layout rows ----------------------------------------------------------------------

// The About dialog; item 4 is not used.
const DialogItemRow kAboutRows[] = {
    {1, 414, 218, 86, 20, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {2, 248, 26, 128, 25, kPictureStaticType, 0, "", 367, 0},
    {10, 129, 30, 109, 20, kPictureStaticType, 0, "", 147, 0},
    {11, 20, 226, 318, 16, kTextStaticType, 0, "<kAboutOrventoURL>", 0, 0},
    {3, 386, 38, 164, 16, kTextStaticType, 0, "Version", 0, kFitNoShrink},
    {5, 20, 109, 433, 35, kTextStaticType, 0, "<kAboutRightsText>", 0, 0},
    {6, 20, 145, 230, 20, kTextPushButtonType, 0, "<kAboutManualButton>", 0, 0},
    {7, 270, 145, 230, 20, kTextPushButtonType, 0, "<kAboutOnlineInfoButton>", 0, 0},
    {8, 20, 180, 230, 20, kTextPushButtonType, 0, "<kAboutFAQButton>", 0, 0},
    {9, 270, 180, 230, 20, kTextPushButtonType, 0, "<kAboutFWUpdateButton>", 0, 0},
    kEndRow,
};

// The caution with the do-not-show-again box.
const DialogItemRow kCaution2Rows[] = {
    {1, 272, 140, 90, 20, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {2, 148, 140, 90, 20, kTextPushButtonType, 0, "<kCancelButton>", 0, 0},
    {3, 68, 12, 304, 116, kTextStaticType, 0, "", 0, 0},
    {4, 8, 168, 364, 16, kTextCheckBoxType, 0, "<kCaution2CheckBox>", 0, 0},
    {5, 8, 8, 32, 32, kPictureStaticType, 0, "", 132, 0},
    kEndRow,
};

// The OK/Cancel caution.
const DialogItemRow kCautionRows[] = {
    {1, 240, 128, 90, 20, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {2, 124, 128, 90, 20, kTextPushButtonType, 0, "<kCancelButton>", 0, 0},
    {3, 68, 12, 264, 100, kTextStaticType, 0, "", 0, 0},
    {4, 8, 8, 32, 32, kPictureStaticType, 0, "", 132, 0},
    kEndRow,
};

// The one-button notice.
const DialogItemRow kCautionNoticeRows[] = {
    {1, 190, 84, 90, 20, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {2, 68, 12, 214, 56, kTextStaticType, 0, "", 0, 0},
    kEndRow,
};

// Help on the divide-cut limit.
const DialogItemRow kLimitHelpRows[] = {
    {1, 375, 230, 80, 21, kTextPushButtonType, 0, "<kCPCloseButton>", 0, 0},
    {2, 20, 20, 400, 32, kTextStaticType, 0, "<kLLHelpMainText>", 0, 0},
    {3, 20, 90, 173, 128, kPictureStaticType, 0, "", 475, 0},
    {4, 20, 60, 400, 16, kTextStaticType, 0, "<kLLHelpExpTitleText>", 0, 0},
    {5, 225, 98, 220, 96, kTextStaticType, 0, "<kLLHelpExpMainText>", 0, 0},
    {6, 35, 195, 85, 16, kTextStaticType, 0, "<kProductText>", 0, 0},
    {7, 55, 145, 50, 16, kTextStaticType, 0, "<kLLHelpExp20mmText>", 2, 0},
    kEndRow,
};

// Help on the divide-cut angles; each example's labels lie on its picture.
const DialogItemRow kAngleHelpRows[] = {
    {1, 375, 400, 80, 21, kTextPushButtonType, 0, "<kCPCloseButton>", 0, 0},
    {2, 20, 20, 400, 64, kTextStaticType, 0, "<kLAHelpMainText>", 0, 0},
    {3, 20, 115, 173, 96, kPictureStaticType, 0, "", 476, 0},
    {4, 20, 270, 173, 91, kPictureStaticType, 0, "", 477, 0},
    {5, 20, 85, 400, 16, kTextStaticType, 0, "<kLAHelpExp1TitleText>", 0, 0},
    {6, 20, 240, 400, 16, kTextStaticType, 0, "<kLAHelpExp2TitleText>", 0, 0},
    {7, 225, 115, 220, 96, kTextStaticType, 0, "<kLAHelpExp1MainText>", 0, 0},
    {8, 225, 265, 220, 112, kTextStaticType, 0, "<kLAHelpExp2MainText>", 0, 0},
    {9, 90, 120, 115, 16, kTextStaticType, 0, "<kLAHelpCutDirectionText>", 0, 0},
    {10, 30, 276, 115, 16, kTextStaticType, 0, "<kLAHelpCutDirectionText>", 0, 0},
    {11, 30, 185, 90, 16, kTextStaticType, 0, "<kProductText>", 0, 0},
    {12, 30, 330, 90, 16, kTextStaticType, 0, "<kProductText>", 0, 0},
    {13, 120, 185, 60, 16, kTextStaticType, 0, "<kLAHelpExpDeg30Text>", 0, 0},
    {14, 130, 335, 60, 16, kTextStaticType, 0, "<kLAHelpExpDeg30Text>", 0, 0},
    {15, 125, 162, 60, 16, kTextStaticType, 0, "<kLAHelpExp1Deg60Text>", 0, 0},
    {16, 125, 315, 60, 16, kTextStaticType, 0, "<kLAHelpExp2Deg120Text>", 0, 0},
    kEndRow,
};

// Trapping: the trap width and the colours from top to bottom; item 6 draws
// the drag marker.
const DialogItemRow kTrappingRows[] = {
    {1, 130, 240, 85, 21, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {2, 25, 240, 85, 21, kTextPushButtonType, 0, "<kCancelButton>", 0, 0},
    {3, 10, 14, 115, 16, kTextStaticType, 0, "<kTrappingSizeText>", 2, 0},
    {4, 130, 10, 70, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {5, 10, 50, 220, 180, hostsdk::kListBoxType, 0, "", 0, 0},
    {6, 1, 1, 1, 1, hostsdk::kUserType, 0, "", 0, 0},
    kEndRow,
};

// Join paths: the tolerance.
const DialogItemRow kJoinPathRows[] = {
    {1, 170, 80, 90, 21, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {2, 60, 80, 90, 21, kTextPushButtonType, 0, "<kCancelButton>", 0, 0},
    {3, 10, 24, 130, 16, kTextStaticType, 0, "<kJoinPathErrRangeText>", 2, 0},
    {4, 150, 23, 80, 18, hostsdk::kSpinEditType, 0, "", 0, 0},
    kEndRow,
};

// The extract frame's offset, line join and miter limit.
const DialogItemRow kExtractFrameRows[] = {
    {1, 190, 13, 80, 21, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {2, 190, 43, 80, 21, kTextPushButtonType, 0, "<kCancelButton>", 0, 0},
    {3, 95, 14, 80, 18, hostsdk::kSpinEditType, 0, "", 0, 0},
    {4, 95, 43, 80, 20, hostsdk::kPopupListType, 0, "", 0, 0},
    {5, 95, 74, 80, 18, hostsdk::kSpinEditType, 0, "", 0, 0},
    {6, 5, 15, 85, 16, kTextStaticType, 0, "<kExtractFrameOffsetText>", 2, 0},
    {7, 5, 45, 85, 16, kTextStaticType, 0, "<kExtractFrameJoinsText>", 2, 0},
    {8, 5, 75, 85, 16, kTextStaticType, 0, "<kExtractFrameMiterLimitText>", 2, 0},
    kEndRow,
};

// The settings dialog; the tab page lies below the strip (20, 40) .. (574, 360).
const DialogItemRow kSetupRows[] = {
    {1, 380, 378, 90, 22, kTextPushButtonType, 0, "<kSettingButton>", 0, kFitNoShrink},
    {2, 484, 378, 90, 22, kTextPushButtonType, 0, "<kCancelButton>", 0, kFitNoShrink},
    {5, 20, 372, 32, 32, kPictureStaticType, 0, "", 367, 0},
    {6, 60, 372, 120, 32, kPictureStaticType, 0, "", 147, 0},
    {62, 20, 25, 554, 15, kUserType, 0, "", 0, 0},
    {63, 20, 40, 1, 320, kFrameType, 0, "", 0, 0},
    {64, 573, 40, 1, 320, kFrameType, 0, "", 0, 0},
    {65, 20, 359, 554, 1, kFrameType, 0, "", 0, 0},
    // Plotter
    {7, 60, 80, 160, 16, kTextStaticType, 0, "<kPlotterKindText>", 0, 0},
    {8, 230, 78, 240, 20, kPopupListType, 0, "", 0, 0},
    {9, 60, 120, 160, 16, kTextStaticType, 0, "<kPlotterCommandText>", 0, 0},
    {10, 230, 118, 240, 20, kPopupListType, 0, "", 0, 0},
    {11, 60, 160, 160, 16, kTextStaticType, 0, "<kStepSizeText>", 0, 0},
    {12, 230, 158, 240, 20, kPopupListType, 0, "", 0, 0},
    {13, 60, 200, 160, 16, kTextStaticType, 0, "<kApproximationText>", 0, 0},
    {14, 230, 198, 240, 20, kPopupListType, 0, "", 0, 0},
    {15, 230, 250, 160, 22, kTextPushButtonType, 0, "<kToolButton>", 0, kFitNoShrink},
    // Communication
    {16, 40, 60, 120, 16, kTextStaticType, 0, "<kPortText>", 0, 0},
    {17, 60, 85, 80, 16, kTextRadioButtonType, 0, "<kSerialTypeRadio>", 0, 0},
    {18, 60, 110, 80, 16, kTextRadioButtonType, 0, "<kUSBTypeRadio>", 0, 0},
    {19, 60, 135, 80, 16, kTextRadioButtonType, 0, "<kLANTypeRadio>", 0, 0},
    {20, 150, 83, 300, 20, kPopupListType, 0, "", 0, 0},
    {21, 150, 108, 300, 20, kPopupListType, 0, "", 0, 0},
    {22, 150, 133, 300, 20, kPopupListType, 0, "", 0, 0},
    {46, 150, 160, 180, 16, kTextCheckBoxType, 0, "<kIPAddressCheckBox>", 0, 0},
    {45, 340, 158, 110, 20, kTextEditType, 0, "", 0, 0},
    {23, 60, 210, 120, 16, kTextStaticType, 0, "<kBaudrateText>", 0, 0},
    {24, 190, 208, 140, 20, kPopupListType, 0, "", 0, 0},
    {25, 60, 235, 120, 16, kTextStaticType, 0, "<kDataLengthText>", 0, 0},
    {26, 190, 233, 140, 20, kPopupListType, 0, "", 0, 0},
    {27, 60, 260, 120, 16, kTextStaticType, 0, "<kParityText>", 0, 0},
    {28, 190, 258, 140, 20, kPopupListType, 0, "", 0, 0},
    {29, 60, 285, 120, 16, kTextStaticType, 0, "<kHandShakeText>", 0, 0},
    {30, 190, 283, 140, 20, kPopupListType, 0, "", 0, 0},
    {31, 40, 195, 320, 120, kFrameType, 0, "", 0, 0},
    {32, 380, 290, 170, 22, kTextPushButtonType, 0, "<kCommTestButton>", 0, kFitNoShrink},
    // Plot dialog
    {33, 40, 60, 200, 16, kTextStaticType, 0, "<kInitSheetSizeText>", 0, 0},
    {34, 60, 85, 20, 20, kPictureStaticType, 0, "", 145, 0},
    {35, 90, 85, 80, 20, kSpinEditType, 0, "", 0, 0},
    {36, 175, 87, 20, 16, kTextStaticType, 0, "m", 0, 0},
    {37, 220, 85, 20, 20, kPictureStaticType, 0, "", 146, 0},
    {38, 250, 85, 80, 20, kSpinEditType, 0, "", 0, 0},
    {39, 335, 87, 20, 16, kTextStaticType, 0, "m", 0, 0},
    {41, 60, 150, 200, 16, kTextRadioButtonType, 0, "<kInitDispSheetSizeRadio>", 0, 0},
    {42, 60, 172, 200, 16, kTextRadioButtonType, 0, "<kInitDispSheetWidthRadio>", 0, 0},
    {43, 60, 194, 200, 16, kTextRadioButtonType, 0, "<kInitDispObjectSizeRadio>", 0, 0},
    {44, 40, 125, 300, 95, kFrameType, 0, "<kInitDispTypeText>", 0, 0},
    {40, 40, 240, 500, 16, kTextCheckBoxType, 0, "<kInitSheetReadCheckBox>", 0, 0},
    {47, 40, 265, 500, 16, kTextCheckBoxType, 0, "<kLayerCheckBox>", 0, 0},
    // Alert
    {48, 40, 65, 500, 16, kTextCheckBoxType, 0, "<kOpenPathCheckBox>", 0, 0},
    {49, 40, 90, 500, 16, kTextCheckBoxType, 0, "<kLineWidthCheckBox>", 0, 0},
    {50, 40, 115, 500, 16, kTextCheckBoxType, 0, "<kOtherCheckCheckBox>", 0, 0},
    {51, 40, 140, 500, 16, kTextCheckBoxType, 0, "<kTomboRecogCheckBox>", 0, 0},
    {52, 40, 165, 500, 16, kTextCheckBoxType, 0, "<kCutConditionCheckBox>", 0, 0},
    {61, 40, 190, 500, 16, kTextCheckBoxType, 0, "<kMoveToCutLayerCheckBox>", 0, 0},
    // Others
    {53, 40, 65, 500, 16, kTextCheckBoxType, 0, "<kOnlineInfoCheckCheckBox>", 0, 0},
    {54, 40, 95, 500, 16, kTextCheckBoxType, 0, "<kFavoriteAutoApplyCheckBox>", 0, 0},
    {55, 70, 130, 300, 16, kTextRadioButtonType, 0, "<kFavoriteToolColorRadio>", 0, 0},
    {56, 70, 152, 300, 16, kTextRadioButtonType, 0, "<kFavoriteMediaColorRadio>", 0, 0},
    {57, 70, 174, 300, 16, kTextRadioButtonType, 0, "<kFavoriteToolLayerRadio>", 0, 0},
    {58, 70, 196, 300, 16, kTextRadioButtonType, 0, "<kFavoriteMediaLayerRadio>", 0, 0},
    {59, 70, 225, 400, 16, kTextCheckBoxType, 0, "<kFavoriteNonRegistCheckBox>", 0, 0},
    {60, 55, 118, 480, 130, kFrameType, 0, "", 0, 0},
    kEndRow,
};

// The intro of the first run.
const DialogItemRow kIntroRows[] = {
    {1, 110, 140, 100, 22, kTextPushButtonType, 0, "<kIntroOKButton>", 0, kFitNoShrink},
    {2, 220, 140, 90, 22, kTextPushButtonType, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 20, 20, 280, 100, kTextStaticType, 0, "<kIntroText>", 0, 0},
    kEndRow,
};

// The tool set-up dialog: the parameter grid (items 1000 and up, built at
// run time with their label column from x 27) in the "Cut condition" frame on
// the left, the media list with the family defaults below it in the middle,
// the buttons on the right.
const DialogItemRow kToolSetupRows[] = {
    {1, 0, 0, 1, 1, kTextPushButtonType, 0, "", 0, kFitNoShrink},
    {2, 1, 0, 1, 1, kTextPushButtonType, 0, "", 0, kFitNoShrink},
    {3, 665, 40, 200, 386, kListBoxType, 0, "", 0, 0},
    {4, 665, 20, 200, 16, kTextStaticType, 0, "<kMediaMakeNameText>", 0, 0},
    {22, 655, 430, 220, 115, kFrameType, 0, "<kMediaDefaultText>", 0, 0},  // before what it frames
    {11, 665, 445, 60, 16, kTextStaticType, 0, "<kToolText>", 0, 0},
    {12, 730, 443, 80, 20, kPopupListType, 0, "", 0, 0},
    {13, 665, 470, 60, 16, kTextStaticType, 0, "<kSpeedText>", 0, 0},
    {14, 730, 468, 70, 20, kSpinEditType, 0, "", 0, 0},
    {15, 805, 470, 40, 16, kTextStaticType, 0, "cm/s", 0, 0},
    {16, 665, 495, 60, 16, kTextStaticType, 0, "<kPressText>", 0, 0},
    {17, 730, 493, 70, 20, kSpinEditType, 0, "", 0, 0},
    {18, 805, 495, 40, 16, kTextStaticType, 0, "g", 0, 0},
    {19, 665, 520, 60, 16, kTextStaticType, 0, "<kOffsetText>", 0, 0},
    {20, 730, 518, 70, 20, kSpinEditType, 0, "", 0, 0},
    {21, 805, 520, 40, 16, kTextStaticType, 0, "mm", 0, 0},
    {160, 10, 40, 640, 510, kFrameType, 0, "<kCutConditionTitleText>", 0, 0},
    {166, 890, 20, 105, 20, kTextPushButtonType, 0, "<kSettingButton>", 0, kFitNoShrink},
    {167, 890, 50, 105, 20, kTextPushButtonType, 0, "<kCancelButton>", 0, kFitNoShrink},
    {168, 890, 90, 105, 20, kTextPushButtonType, 0, "<kEditButton>", 0, kFitNoShrink},
    {169, 890, 120, 105, 20, kTextPushButtonType, 0, "<kMediaAddButton>", 0, kFitNoShrink},
    {170, 890, 150, 105, 20, kTextPushButtonType, 0, "<kMediaDeleteButton>", 0, kFitNoShrink},
    {171, 890, 180, 105, 20, kTextPushButtonType, 0, "<kCountText>", 0, kFitNoShrink},
    {172, 890, 210, 105, 20, kTextPushButtonType, 0, "<kPPSortCheckBox>", 0, kFitNoShrink},
    {173, 890, 240, 105, 20, kTextPushButtonType, 0, "<kMediaImportButton>", 0, kFitNoShrink},
    {174, 890, 270, 105, 20, kTextPushButtonType, 0, "<kMediaExportButton>", 0, kFitNoShrink},
    kEndRow,
};

// Its grid's row-count label, column headers, frame lines and scroll bar.
const DialogItemRow kToolSetupGridRows[] = {
    {54, 250, 20, 300, 16, kTextStaticType, 0, "", 0, 0},
    {75, 267, 150, 110, 20, kTextStaticType, 0, "", 1, kFitNoShrink},
    {76, 265, 148, 114, 24, kFrameType, 0, "", 0, 0},
    {77, 267, 128, 20, 20, kPicturePushButtonType, 0, "", 415, 0},
    {78, 290, 128, 20, 20, kPicturePushButtonType, 0, "", 416, 0},
    {99, 262, 175, 1, 350, kFrameType, 0, "", 0, 0},
    {100, 383, 175, 1, 350, kFrameType, 0, "", 0, 0},
    {101, 262, 175, 121, 1, kFrameType, 0, "", 0, 0},
    {102, 262, 525, 121, 1, kFrameType, 0, "", 0, 0},
    {103, 395, 150, 110, 20, kTextStaticType, 0, "", 1, kFitNoShrink},
    {104, 393, 148, 114, 24, kFrameType, 0, "", 0, 0},
    {105, 395, 128, 20, 20, kPicturePushButtonType, 0, "", 415, 0},
    {106, 418, 128, 20, 20, kPicturePushButtonType, 0, "", 416, 0},
    {127, 390, 175, 1, 350, kFrameType, 0, "", 0, 0},
    {128, 511, 175, 1, 350, kFrameType, 0, "", 0, 0},
    {129, 390, 175, 121, 1, kFrameType, 0, "", 0, 0},
    {130, 390, 525, 121, 1, kFrameType, 0, "", 0, 0},
    {131, 524, 150, 110, 20, kTextStaticType, 0, "", 1, kFitNoShrink},
    {132, 522, 148, 114, 24, kFrameType, 0, "", 0, 0},
    {133, 524, 128, 20, 20, kPicturePushButtonType, 0, "", 415, 0},
    {134, 547, 128, 20, 20, kPicturePushButtonType, 0, "", 416, 0},
    {155, 519, 175, 1, 350, kFrameType, 0, "", 0, 0},
    {156, 640, 175, 1, 350, kFrameType, 0, "", 0, 0},
    {157, 519, 175, 121, 1, kFrameType, 0, "", 0, 0},
    {158, 519, 525, 121, 1, kFrameType, 0, "", 0, 0},
    {159, 267, 530, 370, 16, kScrollbarType, 0, "", 0, 0},
    kEndRow,
};

// Its milling and divide-cut pictures and the two help buttons, each at the
// end of its row's shortened label (divide-cut limit, row 13, and angle, row 14).
const DialogItemRow kToolSetupPictureRows[] = {
    {161, 887, 300, 110, 110, kPictureStaticType, 0, "", 429, 0},
    {162, 887, 300, 110, 110, kPictureStaticType, 0, "", 463, 0},
    {163, 887, 300, 110, 110, kPictureStaticType, 0, "", 464, 0},
    {164, 887, 300, 110, 110, kPictureStaticType, 0, "", 465, 0},
    {165, 887, 300, 110, 110, kPictureStaticType, 0, "", 466, 0},
    {175, 230, 443, 20, 20, kPicturePushButtonType, 0, "", 468, 0},
    {176, 230, 463, 20, 20, kPicturePushButtonType, 0, "", 468, 0},
    kEndRow,
};

// The launcher's dialog form: the banner and two rows of icon buttons (item 5 is Setup).
const DialogItemRow kLauncherRows[] = {
    {1, 0, 0, 206, 26, kPictureStaticType, 0, "", 181, 0},
    {3, 3, 29, 24, 24, kPicturePushButtonType, 0, "<kLauncherPlotTip>", 183, 0},
    {4, 28, 29, 24, 24, kPicturePushButtonType, 0, "<kLauncherSelectPlotTip>", 184, 0},
    {6, 53, 29, 24, 24, kPicturePushButtonType, 0, "<kLauncherRecogniteTip>", 186, 0},
    {7, 78, 29, 24, 24, kPicturePushButtonType, 0, "<kLauncherTrappingTip>", 187, 0},
    {8, 103, 29, 24, 24, kPicturePushButtonType, 0, "<kLauncherFrameTip>", 188, 0},
    {9, 128, 29, 24, 24, kPicturePushButtonType, 0, "<kLauncherJoinPathTip>", 447, 0},
    {10, 153, 29, 24, 24, kPicturePushButtonType, 0, "<kLauncherTomboTip>", 189, 0},
    {2, 178, 29, 24, 24, kPicturePushButtonType, 0, "<kLauncherAboutTip>", 474, 0},
    {11, 3, 54, 24, 24, kPicturePushButtonType, 0, "<kLauncherMakeWeedTip>", 363, 0},
    {12, 28, 54, 24, 24, kPicturePushButtonType, 0, "<kLauncherMakeShadowTip>", 365, 0},
    {13, 53, 54, 24, 24, kPicturePushButtonType, 0, "<kLauncherImportPlotFileTip>", 417, 0},
    {14, 78, 54, 24, 24, kPicturePushButtonType, 0, "<kLauncherOutputPlotFileTip>", 418, 0},
    {15, 103, 54, 24, 24, kPicturePushButtonType, 0, "<kLauncherAutoTraceTip>", 387, 0},
    {16, 128, 54, 24, 24, kPicturePushButtonType, 0, "<kLauncherDylOutputTip>", 432, 0},
    {17, 153, 54, 24, 24, kPicturePushButtonType, 0, "<kLauncherMoveToCutLayerTip>", 478, 0},
    {5, 178, 54, 24, 24, kPicturePushButtonType, 0, "<kLauncherSetupTip>", 185, 0},
    kEndRow,
};

// The media name dialog.
const DialogItemRow kMediaNameRows[] = {
    {1, 340, 20, 90, 20, kTextPushButtonType, 0, "<kOKButton>", 0, kFitNoShrink},
    {2, 340, 55, 90, 20, kTextPushButtonType, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 20, 45, 300, 20, kTextEditType, 0, "", 0, 0},
    {8, 20, 20, 300, 16, kTextStaticType, 0, "<kMediaMakeNameText>", 0, 0},
    kEndRow,
};

// The register-mark dialog. Layout 14: roll cutters and printer/cutters.
#define TOMBO_HEAD(okTop)                                                              \
    {1, 250, okTop, 85, 20, kTextPushButtonType, 0, "<kOKButton>", 0, 0},              \
    {2, 140, okTop, 85, 20, kTextPushButtonType, 0, "<kCancelButton>", 0, 0},          \
    {3, 10, 22, 130, 16, kTextStaticType, 0, "<kTomboShapeText>", 2, 0},               \
    {4, 150, 15, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 204, 0},                      \
    {6, 190, 15, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 205, 0},                      \
    {5, 260, 60, 60, 60, kPictureStaticType, 0, "", 206, 0},                           \
    {9, 10, 57, 130, 16, kTextStaticType, 0, "<kTomboSizeText>", 2, 0}
#define TOMBO_SIZE_ROWS                                                                \
    {11, 150, 60, 70, 20, hostsdk::kSpinEditType, 0, "", 0, 0},                        \
    {13, 222, 62, 16, 16, kPictureStaticType, 0, "", 129, 0},                          \
    {14, 10, 97, 210, 16, kTextStaticType, 0, "<kTomboRecommendSizeText>", 2, kFitNoShrink}
const DialogItemRow kTomboRollRows[] = {
    TOMBO_HEAD(338),
    {10, 10, 73, 130, 16, kTextStaticType, 0, "       (4-40mm)", 2, 0},
    TOMBO_SIZE_ROWS,
    {15, 10, 127, 130, 16, kTextStaticType, 0, "<kTomboLineWidthText>", 2, 0},
    {16, 10, 143, 130, 16, kTextStaticType, 0, "     (0.3-1.0mm)", 2, 0},
    {17, 150, 130, 70, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {18, 20, 170, 340, 16, kTextCheckBoxType, 0, "<kTomboMakeFrameCheckBox>", 0, 0},
    {19, 20, 190, 340, 16, kTextCheckBoxType, 0, "<kTomboAddMarkCheckBox>", 0, 0},
    {20, 20, 210, 340, 16, kTextCheckBoxType, 0, "<kTomboRoundFillCheckBox>", 0, 0},
    {21, 20, 230, 340, 16, kTextCheckBoxType, 0, "<kTomboPatternInfoCheckBox>", 0, 0},
    {28, 20, 250, 340, 16, kTextCheckBoxType, 0, "<kTomboMidReviseCheckBox>", 0, 0},
    {29, 10, 273, 100, 16, kTextStaticType, 0, "<kTomboSepDirectionText>", 2, 0},
    {30, 120, 269, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 130, 0},
    {31, 160, 269, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 131, 0},
    {32, 10, 301, 100, 16, kTextStaticType, 0, "<kTomboSepCountText>", 2, 0},
    {33, 120, 299, 70, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    kEndRow,
};

// Layout 15: the large flatbed.
const DialogItemRow kTomboLargeFlatbedRows[] = {
    TOMBO_HEAD(318),
    {10, 10, 73, 130, 16, kTextStaticType, 0, "       (5-30mm)", 2, 0},
    TOMBO_SIZE_ROWS,
    {18, 20, 146, 340, 16, kTextCheckBoxType, 0, "<kTomboMakeFrameCheckBox>", 0, 0},
    {19, 20, 174, 340, 16, kTextCheckBoxType, 0, "<kTomboAddMarkCheckBox>", 0, 0},
    {20, 20, 202, 340, 16, kTextCheckBoxType, 0, "<kTomboRoundFillCheckBox>", 0, 0},
    {22, 20, 230, 340, 16, kTextCheckBoxType, 0, "<kTomboSeparationCheckBox>", 0, 0},
    {23, 10, 253, 100, 16, kTextStaticType, 0, "<kTomboSepDirectionText>", 2, 0},
    {24, 120, 249, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 130, 0},
    {25, 160, 249, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 131, 0},
    {26, 10, 281, 100, 16, kTextStaticType, 0, "<kTomboSepCountText>", 2, 0},
    {27, 120, 279, 70, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    kEndRow,
};
#undef TOMBO_HEAD
#undef TOMBO_SIZE_ROWS

// Layout 16: the flatbed series.
const DialogItemRow kTomboFlatbedRows[] = {
    {1, 250, 256, 85, 20, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {2, 140, 256, 85, 20, kTextPushButtonType, 0, "<kCancelButton>", 0, 0},
    {5, 260, 40, 60, 60, kPictureStaticType, 0, "", 389, 0},
    {3, 10, 22, 130, 16, kTextStaticType, 0, "<kTomboShapeText>", 2, 0},
    {7, 150, 18, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 388, 0},
    {8, 190, 18, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 204, 0},
    {9, 10, 57, 130, 16, kTextStaticType, 0, "<kTomboSizeText>", 2, 0},
    {10, 10, 73, 130, 16, kTextStaticType, 0, "       (5-30mm)", 2, 0},
    {12, 150, 60, 70, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {13, 222, 62, 16, 16, kPictureStaticType, 0, "", 129, 0},
    {14, 10, 97, 210, 16, kTextStaticType, 0, "<kTomboRecommendSizeText>", 2, kFitNoShrink},
    {19, 20, 128, 340, 28, kTextCheckBoxType, 0, "<kTomboAddMarkCheckBox>", 0, 0},
    {22, 20, 156, 340, 28, kTextCheckBoxType, 0, "<kTomboSeparationCheckBox>", 0, 0},
    {23, 10, 191, 100, 16, kTextStaticType, 0, "<kTomboSepDirectionText>", 2, 0},
    {24, 120, 187, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 130, 0},
    {25, 160, 187, 24, 24, hostsdk::kPictureRadioButtonType, 0, "", 131, 0},
    {26, 10, 219, 100, 16, kTextStaticType, 0, "<kTomboSepCountText>", 2, 0},
    {27, 120, 217, 70, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    kEndRow,
};

// The weed tool: the preview (item 10), margins, weed type and values, the
// direction of lines added by clicking, Clear. Items 1 and 2 stay hidden.
const DialogItemRow kWeedRows[] = {
    {1, 684, 10, 100, 20, kTextPushButtonType, 0, "", 0, 0},
    {2, 684, 10, 100, 20, kTextPushButtonType, 0, "", 0, 0},
    {3, 684, 10, 110, 20, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {4, 684, 45, 110, 20, kTextPushButtonType, 0, "<kCancelButton>", 0, 0},
    {5, 694, 504, 100, 20, kPictureStaticType, 0, "", 136, 0},
    {6, 684, 90, 110, 20, kTextPushButtonType, 0, "<kWeedClearButton>", 0, 0},
    {7, 694, 138, 100, 16, kTextStaticType, 0, "<kWeedDirectionText>", 0, 0},
    {8, 694, 160, 100, 16, hostsdk::kTextRadioButtonType, 0, "<kWeedHorizontalDirectionRadio>", 0, 0},
    {9, 694, 180, 109, 16, hostsdk::kTextRadioButtonType, 0, "<kWeedVerticalDirectionRadio>", 0, 0},
    {10, 10, 10, 664, 404, hostsdk::kUserType, 0, "", 0, 0},
    {11, 68, 468, 9, 10, kPictureStaticType, 0, "", 145, 0},
    {12, 80, 462, 100, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {13, 67, 493, 11, 9, kPictureStaticType, 0, "", 146, 0},
    {14, 80, 486, 100, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {15, 10, 428, 234, 96, kFrameType, 0, "<kWeedFrameSizeText>", 4, 0},
    {16, 294, 448, 98, 16, hostsdk::kTextRadioButtonType, 0, "<kWeedFreeRadio>", 0, 0},
    {17, 294, 472, 98, 16, hostsdk::kTextRadioButtonType, 0, "<kWeedDivideRadio>", 0, 0},
    {18, 294, 496, 98, 16, hostsdk::kTextRadioButtonType, 0, "<kWeedDistanceRadio>", 0, 0},
    {19, 392, 477, 9, 9, kPictureStaticType, 0, "", 145, 0},
    {20, 404, 470, 80, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {21, 489, 477, 11, 9, kPictureStaticType, 0, "", 146, 0},
    {22, 501, 470, 80, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {23, 392, 501, 9, 9, kPictureStaticType, 0, "", 145, 0},
    {24, 404, 494, 80, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {25, 489, 501, 11, 9, kPictureStaticType, 0, "", 146, 0},
    {26, 501, 494, 80, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {27, 254, 428, 420, 96, kFrameType, 0, "<kWeedIntervalText>", 4, 0},
    kEndRow,
};

// The shadow tool: five function buttons, the colour swatch, the preview
// (item 14) and the options of the function. Items 1 and 2 stay hidden;
// the offsets (16-19) and the edge options (23-27) share one place.
const DialogItemRow kShadowRows[] = {
    {1, 684, 10, 100, 20, kTextPushButtonType, 0, "", 0, 0},
    {2, 684, 10, 100, 20, kTextPushButtonType, 0, "", 0, 0},
    {3, 684, 10, 100, 20, kTextPushButtonType, 0, "<kOKButton>", 0, 0},
    {4, 684, 45, 100, 20, kTextPushButtonType, 0, "<kCancelButton>", 0, 0},
    {5, 684, 502, 100, 20, kPictureStaticType, 0, "", 136, 0},
    {6, 694, 160, 90, 16, kTextStaticType, 0, "<kShadowColorText>", 0, 0},
    {7, 694, 180, 60, 20, hostsdk::kUserType, 0, "", 0, 0},
    {13, 10, 10, 100, 512, kFrameType, 0, "", 4, 0},
    {8, 11, 11, 97, 102, hostsdk::kPictureRadioButtonType, 0, "", 0, 0},
    {9, 11, 113, 97, 102, hostsdk::kPictureRadioButtonType, 0, "", 0, 0},
    {10, 11, 215, 97, 102, hostsdk::kPictureRadioButtonType, 0, "", 0, 0},
    {11, 11, 317, 97, 102, hostsdk::kPictureRadioButtonType, 0, "", 0, 0},
    {12, 11, 419, 97, 102, hostsdk::kPictureRadioButtonType, 0, "", 0, 0},
    {14, 120, 10, 554, 434, hostsdk::kUserType, 0, "", 0, 0},
    {15, 134, 474, 103, 16, kTextStaticType, 0, "<kShadowOffsetText>", 2, 0},
    {16, 242, 479, 9, 9, kPictureStaticType, 0, "", 145, 0},
    {17, 254, 472, 95, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {18, 354, 479, 11, 9, kPictureStaticType, 0, "", 146, 0},
    {19, 366, 472, 95, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {20, 134, 496, 103, 16, kTextStaticType, 0, "<kShadowScaleText>", 2, 0},
    {21, 254, 494, 95, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {22, 351, 496, 20, 16, kTextStaticType, 0, "%", 0, 0},
    {23, 244, 470, 95, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {24, 384, 472, 88, 16, kTextStaticType, 0, "<kShadowEdgeJoinText>", 2, 0},
    {25, 484, 470, 170, 20, hostsdk::kPopupListType, 0, "", 0, 0},
    {26, 344, 496, 128, 16, kTextStaticType, 0, "<kShadowEdgeMiterLimitText>", 2, 0},
    {27, 484, 494, 100, 20, hostsdk::kSpinEditType, 0, "", 0, 0},
    {28, 120, 451, 554, 71, kFrameType, 0, "<kShadowOptionText>", 4, 0},
    kEndRow,
};

// The progress dialog: Cancel, the text line and the bar (drawn by its dialog).
const DialogItemRow kProgressRows[] = {
    {1, 282, 61, 97, 21, kTextPushButtonType, 0, "<kCancelButton>", 0, kFitNoShrink},
    {2, 12, 13, 278, 30, kTextStaticType, 0, "", 0, kFitNoShrink},
    {3, 10, 64, 261, 15, kUserType, 0, "", 0, 0},
    kEndRow,
};

// The firmware update wizard: Finish, Cancel, Back, Next, the banner and the
// message, then the items its steps show in turn at one place.
const DialogItemRow kFirmwareRows[] = {
    {1, 245, 215, 90, 22, kTextPushButtonType, 0, "<kFWUpdateOKButton>", 0, kFitNoShrink},
    {2, 345, 215, 90, 22, kTextPushButtonType, 0, "<kCancelButton>", 0, kFitNoShrink},
    {3, 150, 215, 90, 22, kTextPushButtonType, 0, "<kFWUpdateBackButton>", 0, kFitNoShrink},
    {4, 245, 215, 90, 22, kTextPushButtonType, 0, "<kFWUpdateNextButton>", 0, kFitNoShrink},
    {5, 0, 0, 450, 50, kPictureStaticType, 0, "", 324, 0},
    {6, 20, 65, 410, 60, kTextStaticType, 0, "", 0, kFitNoShrink},
    {7, 20, 135, 410, 40, kTextStaticType, 0, "", 0, kFitNoShrink},
    {8, 20, 140, 410, 16, kTextStaticType, 0, "<kFWUpdateURLText>", 0, 0},
    {9, 340, 139, 90, 22, kTextPushButtonType, 0, "<kSetButton>", 0, kFitNoShrink},
    {10, 20, 140, 310, 20, kTextEditType, 0, "", 0, 0},
    {11, 20, 140, 160, 22, kTextPushButtonType, 0, "<kSettingMenuText>", 0, kFitNoShrink},
    {12, 20, 140, 160, 22, kTextPushButtonType, 0, "<kFWUpdateExecuteButton>", 0, kFitNoShrink},
    kEndRow,
};

// The hot-folder output: the options on the right, the layer list below
// them, the preview of the layout on the left (items 69 to 81). Items 1 and
// 2 stay hidden; the frames come first so that what they enclose paints over them.
const DialogItemRow kRipOutputRows[] = {
    {1, 684, 10, 100, 20, kTextPushButtonType, 0, "", 0, 0},
    {2, 684, 10, 100, 20, kTextPushButtonType, 0, "", 0, 0},
    {9, 397, 50, 384, 57, kFrameType, 2, "", 0, 0},
    {39, 399, 138, 380, 1, kFrameType, 2, "", 0, 0},
    {40, 399, 178, 380, 1, kFrameType, 2, "", 0, 0},
    {41, 399, 219, 380, 1, kFrameType, 2, "", 0, 0},
    {42, 397, 112, 384, 128, kFrameType, 2, "", 0, 0},
    {48, 397, 245, 189, 76, kFrameType, 2, "", 0, 0},
    {57, 591, 245, 188, 1, kFrameType, 2, "", 0, 0},
    {58, 779, 245, 1, 122, kFrameType, 2, "", 0, 0},
    {59, 397, 367, 383, 1, kFrameType, 2, "", 0, 0},
    {60, 397, 326, 1, 41, kFrameType, 2, "", 0, 0},
    {61, 397, 326, 194, 1, kFrameType, 2, "", 0, 0},
    {62, 591, 245, 1, 81, kFrameType, 2, "", 0, 0},
    {66, 397, 388, 0, 131, kFrameType, 8, "", 0, 0},
    {67, 781, 388, 0, 131, kFrameType, 8, "", 0, 0},
    {68, 397, 519, 384, 0, kFrameType, 1, "", 0, 0},
    {79, 7, 50, 0, 469, kFrameType, 7, "", 0, 0},
    {80, 385, 50, 0, 469, kFrameType, 8, "", 0, 0},
    {81, 7, 519, 378, 0, kFrameType, 6, "", 0, 0},
    {4, 680, 15, 86, 20, kTextPushButtonType, 2, "<kDylOutputOKButton>", 0, 0},
    {5, 570, 15, 86, 20, kTextPushButtonType, 2, "<kCancelButton>", 0, 0},
    {6, 770, 17, 16, 16, kPictureStaticType, 2, "", 129, 0},
    {7, 412, 55, 150, 20, kTextPushButtonType, 2, "<kDylOutputSelectFolderButton>", 0, 0},
    {8, 412, 80, 354, 22, hostsdk::kTextEditPopupType, 2, "", 0, 0},
    {10, 419, 120, 136, 16, kTextStaticType, 2, "<kSheetText>", 0, 0},
    {11, 419, 141, 136, 16, kTextStaticType, 2, "<kOriginText>", 0, 0},
    {12, 419, 161, 136, 16, kTextStaticType, 2, "<kObjectSizeText>", 0, 0},
    {13, 419, 182, 136, 16, kTextStaticType, 2, "<kCountText>", 0, 0},
    {14, 419, 201, 136, 16, kTextStaticType, 2, "<kMarginText>", 0, 0},
    {15, 571, 119, 84, 18, kSpinEditType, 2, "", 0, 0},
    {16, 682, 119, 84, 18, kSpinEditType, 2, "", 0, 0},
    {17, 571, 141, 84, 18, kSpinEditType, 2, "", 0, 0},
    {18, 682, 141, 84, 18, kSpinEditType, 2, "", 0, 0},
    {19, 571, 161, 84, 16, kTextStaticType, 2, "", 0, 0},
    {20, 682, 161, 84, 16, kTextStaticType, 2, "", 0, 0},
    {21, 571, 181, 84, 18, kSpinEditType, 2, "", 0, 0},
    {22, 682, 181, 84, 18, kSpinEditType, 2, "", 0, 0},
    {23, 571, 200, 84, 18, kSpinEditType, 2, "", 0, 0},
    {24, 682, 200, 84, 18, kSpinEditType, 2, "", 0, 0},
    {25, 571, 222, 84, 16, kTextStaticType, 2, "", 0, 0},
    {26, 682, 222, 84, 16, kTextStaticType, 2, "", 0, 0},
    {27, 558, 124, 9, 9, kPictureStaticType, 2, "", 145, 0},
    {28, 558, 146, 9, 9, kPictureStaticType, 2, "", 145, 0},
    {29, 558, 165, 9, 9, kPictureStaticType, 2, "", 145, 0},
    {30, 558, 187, 9, 9, kPictureStaticType, 2, "", 145, 0},
    {31, 558, 206, 9, 9, kPictureStaticType, 2, "", 145, 0},
    {32, 558, 225, 9, 9, kPictureStaticType, 2, "", 145, 0},
    {33, 670, 124, 11, 9, kPictureStaticType, 2, "", 146, 0},
    {34, 670, 146, 11, 9, kPictureStaticType, 2, "", 146, 0},
    {35, 670, 165, 11, 9, kPictureStaticType, 2, "", 146, 0},
    {36, 670, 187, 11, 9, kPictureStaticType, 2, "", 146, 0},
    {37, 670, 206, 11, 9, kPictureStaticType, 2, "", 146, 0},
    {38, 670, 225, 11, 9, kPictureStaticType, 2, "", 146, 0},
    {43, 412, 250, 50, 50, kPicturePushButtonType, 2, "", 435, 0},
    {44, 407, 300, 60, 16, kTextStaticType, 2, "<kTurnText>", 0, 0},
    {45, 512, 253, 70, 16, kTextCheckBoxType, 2, "<kMirrorCheckBox>", 0, 0},
    {46, 452, 280, 54, 16, kTextStaticType, 2, "<kUnitText>", 2, 0},  // ends short of its popup
    {47, 511, 278, 65, 20, kPopupListType, 2, "", 0, 0},
    {49, 400, 340, 116, 16, kTextStaticType, 2, "<kDylOutputWaitTimeText>", 0, 0},
    {50, 521, 339, 59, 18, kSpinEditType, 2, "", 0, 0},
    {51, 584, 340, 39, 16, kTextStaticType, 2, "<kDylOutputWaitTimeUnit>", 0, 0},
    {52, 606, 253, 150, 16, kTextCheckBoxType, 2, "<kPPSheetFeedCheckBox>", 0, 0},
    {53, 606, 272, 150, 16, kTextCheckBoxType, 2, "<kPPAutoCutCheckBox>", 0, 0},
    {54, 626, 292, 86, 20, kTextPushButtonType, 2, "<kSetButton>", 0, 0},
    {55, 606, 318, 150, 16, kTextCheckBoxType, 2, "<kDylOutputClampPressCheckBox>", 0, 0},
    {56, 626, 338, 86, 20, kTextPushButtonType, 2, "<kSetButton>", 0, 0},
    {63, 404, 402, 370, 112, kListBoxType, 8, "", 0, 0},
    {64, 765, 371, 16, 16, kPicturePushButtonType, 2, "", 152, 0},
    {65, 397, 373, 368, 15, kUserType, 2, "", 0, 0},  // ends where the list menu button 64 begins
    {69, 781, 521, 13, 13, kPictureStaticType, 1, "", 180, 0},
    {70, 16, 479, 329, 14, kUserType, 6, "", 0, 0},
    {71, 345, 58, 14, 421, kUserType, 8, "", 0, 0},
    {72, 16, 58, 329, 421, kUserType, 4, "", 0, 0},
    {73, 63, 493, 296, 16, kScrollbarType, 6, "", 0, 0},
    {74, 359, 58, 16, 436, kScrollbarType, 8, "", 0, 0},
    {75, 15, 493, 16, 16, kPicturePushButtonType, 3, "<kZoomSheetSizeTip>", 321, 0},
    {76, 31, 493, 16, 16, kPicturePushButtonType, 3, "<kZoomSheetWidthTip>", 322, 0},
    {77, 47, 493, 16, 16, kPicturePushButtonType, 3, "<kZoomObjectSizeTip>", 323, 0},
    {78, 7, 35, 378, 15, kUserType, 5, "", 0, 0},
    kEndRow,
};

// ---- Layout registry ---------------------------------------------------------------------

// Layouts whose rows belong to dialogs not built yet have none here.
const DialogLayout kLayouts[kDialogLayoutCount] = {
    {794, 534, "<kPlotDlgCaption>", kPlotPreviewLeftRows},   // 0: preview with rulers, origin left
    {794, 534, "<kPlotDlgCaption>", kPlotPreviewRightRows},  // 1: origin right
    {794, 534, "<kPlotDlgCaption>", kPlotDialogRows},        // 2: the plot dialog
    {348, 177, "<kHeadMoveDlgCaption>", kHeadMoveRows},  // 3
    {398, 94, "<kProgressDlgCaption>", kProgressRows},   // 4
    {594, 414, "<kSettingDlgCaption>", kSetupRows},     // 5
    // Wider than designed (785): the grid's label column takes the left, the media list stands beside the grid.
    {1010, 557, "<kToolSetupDlgCaption>", kToolSetupRows},  // 6
    {1010, 557, "<kToolSetupDlgCaption>", kToolSetupGridRows},  // 7
    {1010, 557, "<kToolSetupDlgCaption>", kToolSetupPictureRows},  // 8
    {450, 120, "<kMediaMakeDlgCaption>", kMediaNameRows},  // 9
    {205, 78, "<kLauncherDlgCaption>", kLauncherRows},  // 10
    {240, 270, "<kTrappingDlgCaption>", kTrappingRows},  // 11
    {650, 408, "<kPlotParamsDlgCaption>", kPlotParamRows},  // 12
    {794, 534, "<kCutPreviewDlgCaption>", kCutPreviewRows},  // 13
    {360, 368, "<kTomboDlgCaption>", kTomboRollRows},          // 14
    {360, 348, "<kTomboDlgCaption>", kTomboLargeFlatbedRows},  // 15
    {360, 286, "<kTomboDlgCaption>", kTomboFlatbedRows},       // 16
    {520, 250, "<kAboutDlgCaption>", kAboutRows},       // 17
    {308, 167, "<kAutoCutDlgCaption>", kAutoCutRows},   // 18
    {450, 250, "<kFWUpdateDlgCaption>", kFirmwareRows},  // 19
    {804, 534, "<kWeedDlgCaption>", kWeedRows},         // 20
    {794, 534, "<kShadowDlgCaption>", kShadowRows},     // 21
    {380, 188, "<kCaution2DlgCaption>", kCaution2Rows},  // 22
    {348, 164, "<kCautionDlgCaption>", kCautionRows},    // 23
    {300, 120, "<kCautionDlgCaption>", kCautionNoticeRows},  // 24
    {0, 0, nullptr, nullptr},                           // 25: not used
    {0, 0, nullptr, nullptr},                           // 26: not used
    {0, 0, nullptr, nullptr},                           // 27: not used
    {510, 262, "Plexant Update", nullptr},              // 28: built by no dialog
    {794, 534, "<kDylOutputDlgCaption>", kRipOutputRows},  // 29
    {308, 167, "<kClampPressDlgCaption>", kClampPressRows},  // 30
    {280, 117, "<kJoinPathDlgCaption>", kJoinPathRows},  // 31
    {320, 180, "<kIntroDlgCaption>", kIntroRows},       // 32
    {287, 112, "<kExtractFrameDlgCaption>", kExtractFrameRows},  // 33
    {470, 267, "<kLLHelpDlgCaption>", kLimitHelpRows},  // 34
    {470, 437, "<kLAHelpDlgCaption>", kAngleHelpRows},  // 35
};

// ---- Popup lists ------------------------------------------------------------------------

const char* const kList128Japanese[] = {
    "<kRovaT3Series>", "<kRovaT2>", "<kRovaN2Series>", "<kRovaQ1>", "<kRovaWSeries>", "<kRovaNSeries>",
    "<kRovaKSeries>", "<kRovaSeries>", "-", "<kPella-CSeries>", "<kPella-BSeries>", "<kPella-ASeries>",
    "<kVell>", "-", "<kTarnexR>", "<kTarn3Milling>", "<kTarn3Cut>", "<kTarn2Series>", "<kOskSeries>",
    "<kTarnSeries>", "-", "<kOtherPlotterLeft>", "<kOtherPlotterRight>", ""};
const char* const kList128[] = {
    "<kRovaT3Series>", "<kRovaT2>", "<kRovaN2Series>", "<kRovaQ1>", "<kRovaQ2>", "<kRovaWSeries>",
    "<kRovaNSeries>", "<kRovaKSeries>", "<kRovaSeries>", "-", "<kPella-CSeries>", "<kPella-BSeries>",
    "<kPella-ASeries>", "<kVell>", "-", "<kTarnexR>", "<kTarn3Milling>", "<kTarn3Cut>", "<kTarn2Series>",
    "<kOskSeries>", "<kTarnSeries>", ""};
const char* const kList129Japanese[] = {"<Korvel-1>", "<Korvel-2>", "<HP-GL>", ""};
const char* const kList129[] = {"<Korvel-2>", ""};
const char* const kList130[] = {"0.1mm", "0.05mm", "0.025mm", "0.01mm", ""};
const char* const kList131[] = {""};
const char* const kList132[] = {"38400bps", "19200bps", "9600bps", "4800bps", "2400bps", ""};
const char* const kList133[] = {"<k8bitsData>", "<k7bitsData>", ""};
const char* const kList134[] = {"<kEvenParity>", "<kOddParity>", "<kNonParity>", ""};
const char* const kList135[] = {"<kHardHandshake>", "<kXonXoffHandshake>", ""};
const char* const kList136[] = {"<kLineApproximation>", "<kArcApproximation>", "<kSplineApproximation>", ""};
const char* const kList140[] = {"0.1mm", "0.05mm", ""};
const char* const kList141[] = {"0.025mm", "0.01mm", ""};
const char* const kList142[] = {"<kLineApproximation>", "<kArcApproximation>", ""};
const char* const kList143[] = {"<kSplineApproximation>", ""};
const char* const kList144[] = {"<kLineApproximation>", ""};
const char* const kList145Japanese[] = {"<Korvel-1>", "<Korvel-2>", ""};
const char* const kList145[] = {"<Korvel-2>", ""};
const char* const kList146Japanese[] = {"<HP-GL>", ""};
const char* const kList146[] = {"<Korvel-2>", ""};
const char* const kList147[] = {"<Korvel-2>", ""};
const char* const kList162[] = {"<kUnitCm>", "<kUnitMm>", "<kUnitInch>", "<kUnitPt>", ""};
const char* const kList164[] = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "PIN", "HLF", ""};
const char* const kList165[] = {"1", "2", "3", "4", "5", "6", ""};
const char* const kList166[] = {"6400%", "4800%", "3200%", "2400%", "1600%", "1200%", "800%", "400%", "200%",
                                "100%",  "50%",   "25%",   "10%",   "5%",    "3%",    "2%",   "1%",   ""};
const char* const kList170[] = {"<kHeadMoveWidthOriginType>", "<kHeadMoveWidthMaxType>", ""};
const char* const kList171[] = {"<kHeadMoveHeightOriginType>", "<kHeadMoveHeightMaxType>", ""};
const char* const kList172[] = {"<kMiterJoinType>", "<kRoundJoinType>", "<kBevelJoinType>", ""};
const char* const kList173[] = {"1", "2", "3", "4", "5", "6", "<kMediaTarnToolPenText>", "<kMediaTarnToolSwivelText>",
                                "<kMediaTarnToolThetaCutterText>", "<kMediaTarnToolRCutterText>",
                                "<kMediaTarnToolRecCutterText>", "<kMediaTarnToolRollerText>", ""};
const char* const kList175[] = {"PEN", "CT1", "CT2", "CT3", "HLF", ""};
const char* const kList176[] = {"<kClampPressHighType>", "<kClampPressMiddleType>", "<kClampPressLowType>", ""};
const char* const kList177[] = {"<kClampPressHighType>", "<kClampPressMiddleType>", "<kClampPressLowType>",
                                "<kClampPressOffType>", ""};
const char* const kList178[] = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "CT6", "CT7", ""};
const char* const kList179[] = {"38400bps", "19200bps", "9600bps", "4800bps", "2400bps", ""};

struct PopupList {
    int32_t id;
    const char* const* rows;
    const char* const* japaneseRows;  // null: the same under every UI
};

const PopupList kPopupLists[] = {
    {128, kList128, kList128Japanese}, {129, kList129, kList129Japanese}, {130, kList130, nullptr},
    {131, kList131, nullptr},          {132, kList132, nullptr},          {133, kList133, nullptr},
    {134, kList134, nullptr},          {135, kList135, nullptr},          {136, kList136, nullptr},
    {140, kList140, nullptr},          {141, kList141, nullptr},          {142, kList142, nullptr},
    {143, kList143, nullptr},          {144, kList144, nullptr},          {145, kList145, kList145Japanese},
    {146, kList146, kList146Japanese}, {147, kList147, nullptr},          {162, kList162, nullptr},
    {164, kList164, nullptr},          {165, kList165, nullptr},          {166, kList166, nullptr},
    {170, kList170, nullptr},          {171, kList171, nullptr},          {172, kList172, nullptr},
    {173, kList173, nullptr},          {175, kList175, nullptr},          {176, kList176, nullptr},
    {177, kList177, nullptr},          {178, kList178, nullptr},          {179, kList179, nullptr},
};

constexpr int32_t kPortList = 131;  // filled by its caller; falls back to its first entry
constexpr int32_t kPlotLayout = 2;   // the plot dialog's items beside the preview
// The plot dialog's rotate and alignment group, and how far tiling moves it.
constexpr int32_t kPlotGroupFirst = 59, kPlotGroupLast = 70, kPlotGroupShift = 30;
constexpr int32_t kEntryTextLength = 64;

// ---- Helpers ---------------------------------------------------------------------------

void RequireSuites() {
    if (sADMDialog == nullptr || sADMItem == nullptr || sADMBasic == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
}

bool IsType(const char* type, const char* name) { return type != nullptr && std::strcmp(type, name) == 0; }

bool IsTextType(const char* type) {
    return IsType(type, kTextStaticType) || IsType(type, hostsdk::kTextEditType) ||
           IsType(type, kTextPushButtonType) || IsType(type, kTextCheckBoxType) ||
           IsType(type, hostsdk::kTextRadioButtonType);
}

bool IsPictureType(const char* type) {
    return IsType(type, kPictureStaticType) || IsType(type, hostsdk::kPicturePushButtonType) ||
           IsType(type, hostsdk::kPictureRadioButtonType);
}

bool HasText(hostsdk::ItemRef item) { return sADMItem->ItemGetTextLength(item) > 0; }

}  // namespace

// ---- Building ---------------------------------------------------------------------------

const DialogLayout* FindDialogLayout(int32_t layout) {
    if (layout < 0 || layout >= kDialogLayoutCount || kLayouts[layout].captionKey == nullptr) return nullptr;
    return &kLayouts[layout];
}

void BuildDialog(hostsdk::DialogRef dialog, int32_t layout) {
    const DialogLayout* spec = FindDialogLayout(layout);
    if (spec == nullptr) RaiseIfError(UnknownError);
    RequireSuites();
    sADMDialog->DialogSetText(dialog, Localize(spec->captionKey));
    if (layout != kLauncherLayout) {
        const hostsdk::DialogRect local{0, 0, spec->width, spec->height};
        sADMDialog->DialogSetLocalRect(dialog, &local);
        hostsdk::DialogRect bounds{}, work{};
        sADMDialog->DialogGetBoundsRect(dialog, &bounds);
        sADMBasic->GetWorkArea(&work);
        const int32_t dx = (work.left + work.right) / 2 - (bounds.left + bounds.right) / 2;
        const int32_t dy = (work.top + work.bottom) / 2 - (bounds.top + bounds.bottom) / 2;
        const hostsdk::DialogRect centred{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
        sADMDialog->DialogSetBoundsRect(dialog, &centred);
    }
    CreateRowItems(dialog, spec->rows);
}

void CreateLayoutItems(hostsdk::DialogRef dialog, int32_t layout) {
    const DialogLayout* spec = FindDialogLayout(layout);
    if (spec == nullptr) RaiseIfError(UnknownError);
    CreateRowItems(dialog, spec->rows);
}

void CreateRowItems(hostsdk::DialogRef dialog, const DialogItemRow* rows) {
    RequireSuites();
    for (const DialogItemRow* row = rows; row != nullptr && row->id != -1; ++row) {
        const hostsdk::DialogRect rect{row->left, row->top, row->left + row->width, row->top + row->height};
        hostsdk::ItemRef item = sADMDialog->DialogCreateItem(dialog, row->id, row->type, &rect, nullptr, nullptr);
        if (item == nullptr) RaiseIfError(UnknownError);
        sADMItem->ItemSetBoundsRect(item, &rect);
        if (IsTextType(row->type)) {
            sADMItem->ItemSetText(item, Localize(row->textKey));
            sADMItem->ItemSetJustify(item, row->option);
        } else if (IsPictureType(row->type)) {
            sADMItem->ItemSetPictureID(item, row->option);
            sADMItem->ItemSetSelectedPictureID(item, row->option);
            sADMItem->ItemSetDisabledPictureID(item, row->option);
            sADMItem->ItemSetTipString(item, Localize(row->textKey));
        } else if (IsType(row->type, kFrameType)) {
            sADMItem->ItemSetStyle(item, row->option);
            sADMItem->ItemSetText(item, Localize(row->textKey));
        }
        FitItemToText(item, row->type, row->fitFlags);
    }
}

// ---- Fitting ----------------------------------------------------------------------------

namespace {

// The best size of a static text as the dialog manager shows it in an item
// of that width: wrapped there (each line measured as a static text of its
// own), the widest line by the lines' height.
hostsdk::DialogPoint WrappedBestSize(hostsdk::ItemRef item, int32_t width) {
    hostsdk::DialogPoint best{};
    sADMItem->ItemGetBestSize(item, &best);
    if (best.h <= width || best.v <= 0) return best;  // every line fits as it is
    char text[1024];  // the longest texts (the cautions) are cut to 512 bytes
    sADMItem->ItemGetText(item, text, sizeof text);
    hostsdk::DialogRect b{};
    sADMItem->ItemGetBoundsRect(item, &b);
    hostsdk::ItemRef measure =
        sADMItem->ItemCreate(sADMItem->ItemGetDialog(item), kMeasureItemId, kTextStaticType, &b, nullptr, nullptr);
    if (measure == nullptr) return best;
    sADMItem->ItemSetFont(measure, sADMItem->ItemGetFont(item));
    int32_t lineHeight = 0;
    const auto widthOf = [measure, &lineHeight](const std::string& line) {
        sADMItem->ItemSetText(measure, line.c_str());
        hostsdk::DialogPoint size{};
        sADMItem->ItemGetBestSize(measure, &size);
        lineHeight = std::max(lineHeight, size.v);
        return size.h;
    };
    const std::vector<std::string> lines = hostsdk::WrapText(text, width, widthOf);
    hostsdk::DialogPoint wrapped{0, 0};
    for (const std::string& line : lines) wrapped.h = std::max(wrapped.h, widthOf(line));
    sADMItem->ItemDestroy(measure);
    wrapped.v = static_cast<int32_t>(lines.size()) * lineHeight;
    return wrapped;
}

}  // namespace

void FitItemToText(hostsdk::ItemRef item, const char* type, int32_t fitFlags) {
    RequireSuites();
    hostsdk::DialogRect b{};
    sADMItem->ItemGetBoundsRect(item, &b);
    const bool mayShrink = (fitFlags & kFitNoShrink) == 0;

    if (IsType(type, kTextStaticType)) {
        if (!HasText(item)) return;
        const hostsdk::DialogPoint best = WrappedBestSize(item, b.right - b.left);
        if (best.v <= 0) return;
        const int32_t w = best.h;
        if (best.v > b.bottom - b.top) {  // too many lines even wrapped
            sADMItem->ItemSetFont(item, kSmallFont);
            b.top += 2;
        } else if (mayShrink && w < b.right - b.left) {
            switch (sADMItem->ItemGetJustify(item)) {
                case 2: b.left = b.right - w; break;
                case 1: {
                    const int32_t inset = (b.right - b.left - w) / 2;
                    b.left += inset;
                    b.right -= inset;
                    break;
                }
                default: b.right = b.left + w; break;
            }
        }
        sADMItem->ItemSetBoundsRect(item, &b);
        return;
    }

    const bool check = IsType(type, kTextCheckBoxType) || IsType(type, hostsdk::kTextRadioButtonType);
    const bool button = IsType(type, kTextPushButtonType);
    const bool frame = IsType(type, kFrameType);
    if (check || button || frame) {
        if (!HasText(item)) return;
        // Measured as a static text of the same rectangle and text.
        char text[512];
        sADMItem->ItemGetText(item, text, sizeof text);
        hostsdk::ItemRef measure = sADMItem->ItemCreate(sADMItem->ItemGetDialog(item), kMeasureItemId, kTextStaticType,
                                                        &b, nullptr, nullptr);
        if (measure == nullptr) return;
        sADMItem->ItemSetText(measure, text);
        sADMItem->ItemSetFont(measure, sADMItem->ItemGetFont(item));
        hostsdk::DialogPoint best{};
        sADMItem->ItemGetBestSize(measure, &best);
        sADMItem->ItemDestroy(measure);
        int32_t w = best.h + 20;
        int32_t h = best.v;
        if (button) h += 4;
        if (h <= 0) return;
        const int32_t height = frame ? 16 : b.bottom - b.top;
        if ((b.right - b.left) * (height / h) < w) {
            sADMItem->ItemSetFont(item, kSmallFont);
        } else if (mayShrink && w < b.right - b.left && check) {
            b.right = b.left + w;
        }
        sADMItem->ItemSetBoundsRect(item, &b);
        return;
    }

    if (IsType(type, hostsdk::kListBoxType)) {
        const int32_t rows = std::max(0, (b.bottom - b.top - 6) / kListEntryHeight);
        b.bottom = b.top + 6 + rows * kListEntryHeight;
        if (sADMList != nullptr && sADMList->ListSetEntryHeight != nullptr)
            sADMList->ListSetEntryHeight(sADMItem->ItemGetList(item), kListEntryHeight);
        sADMItem->ItemSetBoundsRect(item, &b);
    }
}

// ---- Re-layout --------------------------------------------------------------------------

hostsdk::IntRect AnchoredRect(const DialogItemRow& row, int32_t dx, int32_t dy) {
    hostsdk::IntRect r{row.left, row.top, row.left + row.width, row.top + row.height};
    switch (row.anchor) {
        case 1: r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; break;
        case 2: r = {r.left + dx, r.top, r.right + dx, r.bottom}; break;
        case 3: r = {r.left, r.top + dy, r.right, r.bottom + dy}; break;
        case 4: r.right += dx; r.bottom += dy; break;
        case 5: r.right += dx; break;
        case 6: r = {r.left, r.top + dy, r.right + dx, r.bottom + dy}; break;
        case 7: r.bottom += dy; break;
        case 8: r = {r.left + dx, r.top, r.right + dx, r.bottom + dy}; break;
        case 9: r = {r.left + dx / 2, r.top, r.right + dx / 2, r.bottom}; break;
        default: break;
    }
    return r;
}

void RelayoutDialogItems(hostsdk::DialogRef dialog, int32_t layout, hostsdk::IntPoint delta) {
    if (layout != 0 && layout != 1 && layout != 2 && layout != 29) RaiseIfError(UnknownError);
    RelayoutRows(dialog, kLayouts[layout].rows, delta);
    // The rows put the group where it stands without tiles.
    if (layout == kPlotLayout && gSettings != nullptr && dialog == gSettings->plotDialog && IsTiledMode() != 0)
        ShiftPlotItemGroup();
}

void ShiftPlotItemGroup() {
    const int32_t dy = IsTiledMode() != 0 ? kPlotGroupShift : -kPlotGroupShift;
    for (int32_t id = kPlotGroupFirst; id <= kPlotGroupLast; ++id)
        if (hostsdk::ItemRef item = gSettings->plotDialogItems[id]) OffsetDialogItem(item, 0, dy);
}

void RelayoutRows(hostsdk::DialogRef dialog, const DialogItemRow* rows, hostsdk::IntPoint delta) {
    RequireSuites();
    for (const DialogItemRow* row = rows; row != nullptr && row->id != -1; ++row) {
        hostsdk::ItemRef item = sADMDialog->DialogGetItem(dialog, row->id);
        if (item == nullptr) continue;
        const hostsdk::IntRect rect = AnchoredRect(*row, delta.h, delta.v);
        sADMItem->ItemSetBoundsRect(item, &rect);
        FitItemToText(item, row->type, row->fitFlags);
    }
}

void OffsetDialogItem(hostsdk::ItemRef item, int32_t dx, int32_t dy) {
    RequireSuites();
    hostsdk::DialogRect b{};
    sADMItem->ItemGetBoundsRect(item, &b);
    const hostsdk::DialogRect moved{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
    sADMItem->ItemSetBoundsRect(item, &moved);
}

// ---- Popups -----------------------------------------------------------------------------

const char* const* PopupListRows(int32_t listId) {
    for (const PopupList& list : kPopupLists) {
        if (list.id != listId) continue;
        return list.japaneseRows != nullptr && IsJapaneseUi() ? list.japaneseRows : list.rows;
    }
    return nullptr;
}

int32_t FillPopup(hostsdk::DialogRef dialog, int32_t itemId, const char* currentKey, int32_t listId, bool rebuild) {
    const char* const* rows = PopupListRows(listId);
    if (rows == nullptr) RaiseIfError(UnknownError);
    RequireSuites();
    if (sADMList == nullptr || sADMEntry == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
    hostsdk::ItemRef item = sADMDialog->DialogGetItem(dialog, itemId);
    hostsdk::ListRef list = item ? sADMItem->ItemGetList(item) : nullptr;
    if (list == nullptr) RaiseIfError(UnknownError);

    if (rebuild) {
        while (sADMList->ListNumberOfEntries(list) > 0) sADMList->ListRemoveEntry(list, 0);
        for (int32_t i = 0; rows[i][0] != '\0'; ++i) {
            if (std::strcmp(rows[i], "-") == 0) continue;
            hostsdk::EntryRef entry = sADMList->ListInsertEntry(list, sADMList->ListNumberOfEntries(list));
            if (entry == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
            sADMEntry->EntrySetID(entry, i + 1);
            sADMEntry->EntrySetText(entry, Localize(rows[i]));
        }
    }
    const int32_t count = sADMList->ListNumberOfEntries(list);
    bool matched = false;
    for (int32_t i = 0; i < count && currentKey != nullptr; ++i) {
        hostsdk::EntryRef entry = sADMList->ListIndexEntry(list, i);
        char text[kEntryTextLength + 1];
        sADMEntry->EntryGetText(entry, text, sizeof text);
        if (CompareLocalized(text, currentKey) == 0) {
            sADMEntry->EntryActivate(entry, 1);
            matched = true;
            break;
        }
    }
    if (!matched && listId == kPortList && count > 0) sADMEntry->EntryActivate(sADMList->ListIndexEntry(list, 0), 1);
    return 0;
}

}  // namespace plexant
