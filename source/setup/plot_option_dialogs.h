// The three small option dialogs of a plot: the auto-cut feed (distance and
// line cut), the clamp pressure levels of a printer/cutter, and the head
// move after plotting. Each shows the stored settings and writes them to the
// settings record and the preferences on OK only; Cancel changes nothing.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr const char* kAutoCutDialogName = "Plexant AutoCut Setup Dialog";
constexpr int32_t kAutoCutDialogResource = 16067;
constexpr int32_t kAutoCutLayout = 18;
constexpr const char* kClampPressDialogName = "Plexant Clamp Press Setup Dialog";
constexpr int32_t kClampPressDialogResource = 16074;
constexpr int32_t kClampPressLayout = 30;
constexpr const char* kHeadMoveDialogName = "Plexant Head Move Dialog";
constexpr int32_t kHeadMoveDialogResource = 16060;
constexpr int32_t kHeadMoveLayout = 3;

// The largest length the spins take: 51 m, in points.
constexpr float kOptionLengthMax = 144566.92f;

// The modal dialogs. The auto-cut dialog shows its length in the unit whose
// key it is given (the plot dialog passes the `unit` setting); the head-move
// dialog in the `unit` setting's. The item the dialog ended with, or 0
// after the not-available notice when this build has no dialog manager.
int32_t RunAutoCutDialog(const char* unitKey);
int32_t RunClampPressDialog();
int32_t RunHeadMoveDialog();

// Init procedures (the auto-cut dialog's user data is its unit key text):
// a failure is reported and returned.
hostsdk::HostError InitAutoCutDialog(hostsdk::DialogRef dialog) noexcept;
hostsdk::HostError InitClampPressDialog(hostsdk::DialogRef dialog) noexcept;
hostsdk::HostError InitHeadMoveDialog(hostsdk::DialogRef dialog) noexcept;

// OK (item 1): the shown values into the settings record, then every key
// written in order; the first write that fails is reported once the others
// are written. A popup without a selection keeps its stored key.
void ConfirmAutoCutDialog(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void ConfirmClampPressDialog(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void ConfirmHeadMoveDialog(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

// The head-move dialog's origin-renewal box (item 7): while it is enabled,
// the width type and adder (3, 4) are enabled exactly when it is unchecked.
void ApplyOriginRenewal(hostsdk::ItemRef renewal);
void OnOriginRenewalCheck(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
