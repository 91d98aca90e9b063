// Start-up of the plug-in and routing of the host's messages.
#include "shell/startup.h"

#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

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
        SetFactoryDefaults();
    });
    if (code != 0 && code != UserCanceled) ReportError(code);
    return code;
}

int32_t DispatchPluginMessage(const char*, const char*, hostsdk::MessageData*) { return 0; }

void ShutdownUserInterface() {}

}  // namespace plexant
