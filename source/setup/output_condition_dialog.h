// The output-condition (tool set-up) dialog "Plexant Tool Setup Dialog": the
// media of the current cut-condition list on the left, up to three Condition
// rows of the selected medium in the parameter grid on the right, and the
// family's default tool, speed, press and offset.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr const char* kToolSetupDialogName = "Plexant Tool Setup Dialog";
constexpr int32_t kToolSetupDialogResource = 16056;
constexpr int32_t kToolSetupOkItem = 166;
constexpr int32_t kToolSetupCancelItem = 167;

// Runs the dialog modally on the current list with *entryIndex preselected
// (-1 for none). OK stores the selected entry's index (or -1) in *entryIndex;
// every other ending (Cancel, Escape, the close box, a default ending)
// reloads the list from its per-user file so that no unaccepted edit stays.
// Returns the item the dialog ended with, or the suite's code when there is
// no dialog manager.
int32_t RunOutputConditionDialog(int16_t* entryIndex);

hostsdk::HostError InitOutputConditionDialog(hostsdk::DialogRef dialog) noexcept;

}  // namespace plexant
