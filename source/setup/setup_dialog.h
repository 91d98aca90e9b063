// The plotter and user settings dialog "Plexant Setting Dialog" and the
// intro dialog of the first run.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Tab mask bits of the dialog's user data.
constexpr intptr_t kPlotterTabBit = 1;
constexpr intptr_t kCommunicationTabBit = 2;
constexpr intptr_t kPlotDialogTabBit = 4;
constexpr intptr_t kAlertTabBit = 8;
constexpr intptr_t kOthersTabBit = 16;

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

// Initialisation of the settings dialog; its user data says which tabs it
// shows, `setupTab` which one it opens on. A failure is reported and returned.
hostsdk::HostError InitSetupDialog(hostsdk::DialogRef dialog) noexcept;

// The settings dialog on its communication tab alone (modal), for a port that
// cannot be found; nothing without a dialog manager.
void OpenCommunicationSettings();
// Initialisation of the intro dialog "Plexant Intro Dialog" of the first run.
hostsdk::HostError InitIntroDialog(hostsdk::DialogRef dialog) noexcept;

// ---- Used by the communication test ------------------------------------------------

// The active entry's text of a popup into text; false (text untouched) when
// no entry is active.
bool SetupPopupText(hostsdk::DialogRef dialog, int32_t id, char* text, size_t size);
// Takes the model, language, port and line settings shown in the dialog
// into the settings record, as OK does; a popup without an active entry
// keeps its field.
void TakeCommunicationValues(hostsdk::DialogRef dialog);

}  // namespace plexant
