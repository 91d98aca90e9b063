// PluginMain: the plug-in's only export. Routes every host message and holds
// the host suites acquired around it; creates and frees the SettingsBlock.
#include "app/plugin_main.h"

#include <cstring>
#include <new>

#include "app/about.h"
#include "app/launcher.h"
#include "app/startup.h"
#include "conditions/condition_store.h"
#include "dialogmgr/emulated_suites.h"
#include "setup/setup_dialog.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

namespace {

constexpr const char* kSettingsBlockName = "globals";
constexpr int32_t kPluginOptions = 2;

bool Is(hostsdk::BasicSuite* basic, const char* a, const char* b) { return basic->IsEqual(a, b); }

// Every message but the two "SP Access" ones, with the suites held.
int32_t HandleWithSuites(const char* caller, const char* selector, hostsdk::MessageData* message) {
    hostsdk::BasicSuite* basic = message->basicSuite;
    if (Is(basic, caller, hostsdk::kCallerSPInterface)) {
        if (Is(basic, selector, hostsdk::kSelectorStartup)) return HandleStartup(message);
        if (Is(basic, selector, hostsdk::kSelectorAbout)) return HandleAbout(message);
        if (Is(basic, selector, hostsdk::kSelectorShutdown)) return HandleShutdown(message);
        return 0;
    }
    return DispatchPluginMessage(caller, selector, message);
}

}  // namespace

int32_t HandleStartup(hostsdk::MessageData* message) {
    if (sSPBlocks == nullptr) return hostsdk::kSuiteNotFoundError;
    void* block = nullptr;
    const int32_t code = sSPBlocks->AllocateBlock(sizeof(SettingsBlock), kSettingsBlockName, &block);
    if (code != 0) return code;
    if (block == nullptr) return hostsdk::kOutOfMemoryError;
    // Zero-filled, so that fields without a factory value are defined.
    std::memset(block, 0, sizeof(SettingsBlock));
    gSettings = static_cast<SettingsBlock*>(block);
    gSettings->basicSuite = message->basicSuite;

    hostsdk::PluginRef self = nullptr;
    if (sSPAccess != nullptr) sSPAccess->GetPluginRef(&self);
    if (sAIPlugin != nullptr) sAIPlugin->SetPluginOptions(self, kPluginOptions);
    const int32_t result = StartPlugin(message);
    // The host sends no shut-down after a failed start-up: what it allocated
    // (the settings block, the language table, the lists) is freed here.
    if (result != 0) HandleShutdown(message);
    return result;
}

int32_t HandleShutdown(hostsdk::MessageData* message) {
    ShutdownUserInterface();
    if (gSettings != nullptr) {
        // The language table is in "AI Block Suite" blocks: free them whether
        // or not the blocks suite below can be had.
        FreeConditionStore();
        FreeLanguageTable();
    }
    const void* suite = nullptr;
    const int32_t code =
        message->basicSuite->AcquireSuite(hostsdk::SPBlocksSuite::kName, hostsdk::SPBlocksSuite::kVersion, &suite);
    if (code == 0 && suite != nullptr) {
        const auto* blocks = static_cast<const hostsdk::SPBlocksSuite*>(suite);
        if (gSettings != nullptr) blocks->FreeBlock(gSettings);
        gSettings = nullptr;
        message->basicSuite->ReleaseSuite(hostsdk::SPBlocksSuite::kName, hostsdk::SPBlocksSuite::kVersion);
    }
    message->globals = nullptr;
    return code;
}

int32_t HandleUnload(hostsdk::MessageData* message) {
    if (message->globals != nullptr) UnloadPlugin(message);
    message->globals = gSettings;
    return 0;
}

int32_t HandleReload(hostsdk::MessageData* message) {
    int32_t result = 0;
    if (message->globals != nullptr) result = ReloadPlugin(message);
    gSettings = static_cast<SettingsBlock*>(message->globals);
    // The launcher's own acquisition outlives the unload: messages go on
    // neither acquiring nor releasing while it holds the suites.
    gSuiteNestingCount = LauncherHoldsSuites() ? 1 : 0;
    return result;
}

int32_t HandleAbout(hostsdk::MessageData*) {
    ShowAboutDialog();
    return 0;
}

void InstallLayerCallbacks() {
#if PLEXANT_HOST_VERSION >= 16
    SetDialogManagerSuiteSource(LookupEmulatedSuite);
#endif
    SetCommunicationSettingsOpener(OpenCommunicationSettings);
}

void ReportEntryError(hostsdk::MessageData*, int32_t) {}

void UnloadPlugin(hostsdk::MessageData*) {}

int32_t ReloadPlugin(hostsdk::MessageData*) { return 0; }

}  // namespace plexant

using namespace plexant;

// No exception leaves here: the handlers catch their raises, and anything
// else is turned into a code at this boundary.
extern "C" int32_t PluginMain(const char* caller, const char* selector, void* message) noexcept {
    auto* data = static_cast<hostsdk::MessageData*>(message);
    if (caller == nullptr || selector == nullptr || data == nullptr || data->basicSuite == nullptr)
        return hostsdk::kBadParameterError;
    hostsdk::BasicSuite* basic = data->basicSuite;
    InstallLayerCallbacks();
    if (basic->IsEqual(caller, hostsdk::kCallerSPAccess)) {
        if (basic->IsEqual(selector, hostsdk::kSelectorUnload)) return HandleUnload(data);
        if (basic->IsEqual(selector, hostsdk::kSelectorReload)) return HandleReload(data);
        return 0;
    }
    AcquireSuites(basic);
    ErrorFrame* const framesAtEntry = gErrorFrameTop;
    int32_t result = 0;
    try {
        result = HandleWithSuites(caller, selector, data);
    } catch (const std::bad_alloc&) {
        result = hostsdk::kOutOfMemoryError;
        gErrorFrameTop = framesAtEntry;
    } catch (...) {
        result = UnknownError;
        gErrorFrameTop = framesAtEntry;
    }
    if (result != 0 && result != hostsdk::kSuiteNotFoundError) ReportEntryError(data, result);
    ReleaseSuites(basic);
    return result;
}
