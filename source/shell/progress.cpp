// Progress through the host's "AI User Suite". The host shows the display on
// the first text or update, so beginning needs no call of its own.
#include "shell/progress.h"

#include "shell/suites.h"

namespace plexant {

void BeginProgress() {}

void SetProgressText(const char* text) {
    if (sAIUser != nullptr && sAIUser->SetProgressText != nullptr) sAIUser->SetProgressText(text ? text : "");
}

void UpdateProgress(int32_t done, int32_t total) {
    if (sAIUser != nullptr && sAIUser->UpdateProgress != nullptr) sAIUser->UpdateProgress(done, total);
}

bool IsProgressCancelled() {
    return sAIUser != nullptr && sAIUser->IsProgressCancelled != nullptr && sAIUser->IsProgressCancelled();
}

void EndProgress() {
    if (sAIUser != nullptr && sAIUser->CloseProgress != nullptr) sAIUser->CloseProgress();
}

}  // namespace plexant
