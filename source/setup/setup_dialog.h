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
