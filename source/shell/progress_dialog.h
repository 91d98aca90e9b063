// The plug-in's own progress dialog, shown by the builds whose host has no
// progress display of its own (hosts 8 to 15): a modeless "Plexant Progress"
// with a text line, a bar and a Cancel button. Long operations reach it
// through the progress functions (shell/progress.h), never directly.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr const char* kProgressDialogName = "Plexant Progress";
constexpr int32_t kProgressDialogResource = 16059;
constexpr int32_t kProgressLayout = 4;
constexpr int32_t kProgressCancelItem = 1;
constexpr int32_t kProgressTextItem = 2;
constexpr int32_t kProgressBarItem = 3;
constexpr int32_t kProgressBarColour = 2;  // the dialog manager's colour code of the bar

// Creates and shows the dialog (an open one is reused) and forgets the last
// fraction and text. Raises the dialog manager's failure; a half-made dialog
// is destroyed first.
void OpenProgressDialog();
// Item 2's text, redrawn only when it differs from the last one.
void SetProgressDialogText(const char* text);
// Redraws the bar only when done / total exceeds the last drawn fraction by
// more than one percent (a total of 0 or less counts as nothing done).
void UpdateProgressDialog(int32_t done, int32_t total);
// Takes at most one waiting mouse message of the dialog's window: true only
// for a left-button press inside the Cancel button.
bool IsProgressDialogCancelled();
void CloseProgressDialog();

// The bar's draw procedure: item 3 filled with colour 2 up to the fraction.
void DrawProgressBar(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
// The Cancel button's notification: records that it was pressed.
void NotifyProgressCancel(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
