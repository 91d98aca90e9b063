// The firmware update wizard "Plexant FWUpdate Dialog": seven steps that
// lead the user to a ROM file, a plotter started in update mode and a
// checked connection, then send the ROM file to the plotter unchanged.
// Nothing of it is stored; the step starts at 1 each time it opens.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr const char* kFirmwareDialogName = "Plexant FWUpdate Dialog";
constexpr int32_t kFirmwareDialogResource = 16068;
constexpr int32_t kFirmwareLayout = 19;
constexpr int16_t kFirmwareStepCount = 7;

// The wizard's step, 1 to 7, while it is open.
extern int16_t gFirmwareStep;

// The modal wizard; the item it ended with, or 0 after the not-available
// notice when this build has no dialog manager.
int32_t RunFirmwareUpdateWizard();

// Builds the wizard on step 1; a failure is reported and returned.
hostsdk::HostError InitFirmwareUpdateDialog(hostsdk::DialogRef dialog) noexcept;

// (frame) Shows `gFirmwareStep`: its title in the banner, its message, its
// items, and Next (enabled on step 3 only while a ROM path is given).
// UnknownError for a step outside 1 to 7.
int32_t ShowFirmwareUpdateStep(hostsdk::DialogRef dialog);

// The ROM path edit (item 10) holds text.
bool RomPathGiven(hostsdk::DialogRef dialog);

// Item procedures: Next (4), Back (3), the ROM file chooser (9), the port
// settings (11), the update itself (12).
void NextFirmwareStep(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void PreviousFirmwareStep(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void ChooseRomFile(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OpenPortSettingsFromWizard(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
// Sends the file whose path item 10 holds, whatever its length; an empty
// file is refused with FileToSendEmpty. A cancel is silent; the step stays.
void ExecuteFirmwareUpdate(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
// Typing in the path edit enables Next as choosing a file does.
int32_t TrackRomPathEdit(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;
// The banner (item 5): its picture, a line along its bottom, and the step's
// title in white.
void DrawFirmwareBanner(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;

}  // namespace plexant
