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
// True when the user pressed Cancel on whichever progress display shows:
// the plug-in's own dialog (hosts up to 15) or the host's, where
// SetHostProgressText's steps show on every build.
bool IsProgressCancelledOnAnyDisplay();
void EndProgress();
// The bar with a text of its percentage: `format` (localised, one "%d") is
// made into the text and set only when the percentage of done of total changes.
class PercentProgress {
public:
    explicit PercentProgress(const char* format) : format_(format) {}
    void Update(int32_t done, int32_t total);

private:
    const char* format_;
    int16_t shownPercent_ = -1;
};
// The host's own progress text in every build, for steps of work that run
// without a display of the plug-in's (the host shows it while it works).
void SetHostProgressText(const char* text);

}  // namespace plexant
