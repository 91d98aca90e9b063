// Start-up of the plug-in and routing of the host's messages.
#include "shell/startup.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/import_settings.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

namespace {

// Keeps the run-time library's locale for the dialogs, then runs it under
// "C" so that numbers are read and written with a point.
void SwitchToCLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    std::snprintf(gSettings->savedLocale, sizeof gSettings->savedLocale, "%s", current ? current : "C");
    std::setlocale(LC_ALL, "C");
}

// A store written by another version brings the first-run set-up back.
void CheckStoredVersion() {
    char stored[kPrefTextCapacity] = "";
    GetStringPref("VersionNumber", stored, sizeof stored);
    if (std::strcmp(stored, kProgramVersion) == 0) return;
    RaiseIfError(PutStringPref("VersionNumber", kProgramVersion));
    gSettings->setup = 0;
    RaiseIfError(PutBoolPref("Setup", 0));
}

}  // namespace

int32_t StartPlugin(hostsdk::MessageData* message) {
    const int32_t code = CatchErrors([&] {
        gSettings->pluginRef = message->pluginRef;
        if (sAIRuntime == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
        int32_t major = 0;
        int32_t minor = 0;
        RaiseIfError(sAIRuntime->GetAppMajorVersion(&major));
        RaiseIfError(sAIRuntime->GetAppMinorVersion(&minor));
        gSettings->hostMajorVersion = static_cast<float>(major);
        gSettings->hostMinorVersion = static_cast<float>(minor);
        if (gSettings->hostMajorVersion < kOldestHostMajorVersion) RaiseIfError(UserCanceled);

        RaiseIfError(ImportPreviousSettings());
        RaiseIfError(InitLanguage());
        SwitchToCLocale();
        SetFactoryDefaults();
        LoadPreferences();
        CheckStoredVersion();
        RaiseIfError(PutStringPref("Language", gSettings->language));
    });
    if (code != 0 && code != UserCanceled) ReportError(code);
    return code;
}

int32_t DispatchPluginMessage(const char*, const char*, hostsdk::MessageData*) { return 0; }

void ShutdownUserInterface() {}

}  // namespace plexant
