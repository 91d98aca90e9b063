// The settings dialog's item ids, as its rows (shell/dialog_layouts.cpp)
// number them.
#pragma once
#include <cstdint>

namespace plexant {

// The settings dialog's items (layout 5), tab by tab.
enum SetupDialogItem : int32_t {
    kSetupOkItem = 1,
    // Plotter
    kModelLabelItem = 7,  // the first item of a tab
    kModelPopupItem = 8,
    kCommandPopupItem = 10,
    kStepSizePopupItem = 12,
    kApproximationPopupItem = 14,
    kToolSetupButtonItem = 15,
    // Communication
    kPortLabelItem = 16,
    kSerialRadioItem = 17,  // the port kinds in their order, 17 to 19
    kUsbRadioItem = 18,
    kLanRadioItem = 19,
    kSerialPortPopupItem = 20,  // the kinds' port popups in the same order, 20 to 22
    kUsbPortPopupItem = 21,
    kLanPortPopupItem = 22,
    kBaudrateLabelItem = 23,  // the serial line's labels and popups, 23 to 30
    kBaudratePopupItem = 24,
    kDataLengthPopupItem = 26,
    kParityPopupItem = 28,
    kHandshakePopupItem = 30,
    kCommTestButton = 32,
    kIpAddressEditItem = 45,
    kIpAddressCheckItem = 46,
    // Plot dialog
    kInitSheetLabelItem = 33,
    kInitSheetWidthItem = 35,
    kInitSheetHeightItem = 38,
    kSheetReadCheckItem = 40,
    kInitDispSheetSizeItem = 41,  // the initial display's radios, 41 to 43
    kInitDispSheetWidthItem = 42,
    kInitDispObjectSizeItem = 43,
    kInitDispFrameItem = 44,
    kLayerOnlyCheckItem = 47,
    // Alert
    kOpenPathCheckItem = 48,
    kLineWidthCheckItem = 49,
    kOtherCheckItem = 50,
    kTomboRecogCheckItem = 51,
    kCutConditionCheckItem = 52,
    kMoveToCutLayerCheckItem = 61,  // the last item of a tab
    // Others
    kOnlineInfoCheckItem = 53,
    kFavoriteAutoApplyItem = 54,
    kFavoriteToolColorItem = 55,  // the apply types' radios in their order, 55 to 58
    kFavoriteMediaColorItem = 56,
    kFavoriteToolLayerItem = 57,
    kFavoriteMediaLayerItem = 58,
    kFavoriteNonRegistItem = 59,
    kFavoriteFrameItem = 60,

    kSetupTabStripItem = 62,
};

}  // namespace plexant
