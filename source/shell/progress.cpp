// Progress through the host's "AI User Suite" where the host has a progress
// display (hosts 16 and up; it shows on the first text or update, so
// beginning needs no call of its own), else through the plug-in's own
// progress dialog, whose end closes the host's progress too.
#include "shell/progress.h"

#include "shell/suites.h"
#include "shell/text_format.h"
#if PLEXANT_HOST_VERSION < 16
#include "shell/progress_dialog.h"
#endif

namespace plexant {

void SetHostProgressText(const char* text) {
    if (sAIUser != nullptr && sAIUser->SetProgressText != nullptr) sAIUser->SetProgressText(text ? text : "");
}

namespace {

bool IsHostProgressCancelled() {
    return sAIUser != nullptr && sAIUser->IsProgressCancelled != nullptr && sAIUser->IsProgressCancelled();
}

}  // namespace

void PercentProgress::Update(int32_t done, int32_t total) {
    const auto percent = static_cast<int16_t>(static_cast<double>(done) / total * 100.0);
    if (percent != shownPercent_) {
        char text[512];
        FormatWithInt(text, sizeof text, format_, percent);
        SetProgressText(text);
        shownPercent_ = percent;
    }
    UpdateProgress(done, total);
}

#if PLEXANT_HOST_VERSION >= 16

void BeginProgress() {}

void SetProgressText(const char* text) { SetHostProgressText(text); }

void UpdateProgress(int32_t done, int32_t total) {
    if (sAIUser != nullptr && sAIUser->UpdateProgress != nullptr) sAIUser->UpdateProgress(done, total);
}

bool IsProgressCancelled() { return IsHostProgressCancelled(); }

bool IsProgressCancelledOnAnyDisplay() { return IsHostProgressCancelled(); }

void EndProgress() {
    if (sAIUser != nullptr && sAIUser->CloseProgress != nullptr) sAIUser->CloseProgress();
}

#else

void BeginProgress() { OpenProgressDialog(); }

void SetProgressText(const char* text) { SetProgressDialogText(text); }

void UpdateProgress(int32_t done, int32_t total) { UpdateProgressDialog(done, total); }

bool IsProgressCancelled() { return IsProgressDialogCancelled(); }

bool IsProgressCancelledOnAnyDisplay() { return IsProgressDialogCancelled() || IsHostProgressCancelled(); }

void EndProgress() {
    if (sAIUser != nullptr && sAIUser->CloseProgress != nullptr) sAIUser->CloseProgress();
    CloseProgressDialog();
}

#endif

}  // namespace plexant
