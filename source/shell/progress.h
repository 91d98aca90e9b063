// Progress of long operations (the plot job, joining paths, the print-and-cut
// export), shown through the host's own progress display in every build.
#pragma once
#include <cstdint>

namespace plexant {

void BeginProgress();
// The line above the bar; callers pass localised texts.
void SetProgressText(const char* text);
// The bar shows done of total.
void UpdateProgress(int32_t done, int32_t total);
// True when the user asked to cancel; the caller then raises UserCanceled.
bool IsProgressCancelled();
void EndProgress();

}  // namespace plexant
