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

// ---- Shared with the media commands (media_commands.cpp) ---------------------------------

// The open dialog's item; null while it is closed.
hostsdk::ItemRef ToolSetupItem(int32_t id);

// ---- Shared with the plot parameter dialog -------------------------------------------------

// The speed range of a model family; the Tarnex speed is a real in cm/s.
struct SpeedRange {
    bool realSpeed;
    float speedMin, speedMax;
};
// Sets a speed item's increments, precision and range: tenths for a real
// speed, whole numbers otherwise. The value is left to the caller.
void SetSpeedItemLimits(hostsdk::ItemRef item, const SpeedRange& range);
// The selected media entry, or -1.
int SelectedConditionEntry();
// Selects the list entry (none for -1 or past the end).
void SelectConditionEntry(int entry);
// Writes the grid into the medium it shows, so that no edit is lost when
// another medium is shown or the list changes.
void KeepConditionGrid();
// Rebuilds the list box and the row counts from the list; raises on failure.
void FillConditionListBox();
// Shows the entry's rows in the grid (clamping the grid's scroll), or hides the grid for -1.
void ShowSelectedCondition(int entry);
// Condition rows of the medium the grid shows; 0 for none.
int ShownRowCount();
void UpdateConditionButtons();

}  // namespace plexant
