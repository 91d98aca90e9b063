// Progress of long operations (the plot job, joining paths, the print-and-cut
// export): the host's progress display where the host has one, else the
// plug-in's own progress dialog.
#pragma once
#include <cstdint>

namespace plexant {

// Opens the display; may raise when the own dialog cannot be made.
void BeginProgress();
// The line above the bar; callers pass localised texts.
void SetProgressText(const char* text);
// The bar shows done of total.
void UpdateProgress(int32_t done, int32_t total);
// True when the user asked to cancel; the caller then raises UserCanceled.
bool IsProgressCancelled();
void EndProgress();
// The host's own progress text in every build, for steps of work that run
// without a display of the plug-in's (the host shows it while it works).
void SetHostProgressText(const char* text);

}  // namespace plexant
