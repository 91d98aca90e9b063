// A fresh stand-in host for every test, and the plug-in's suite table put
// back as it was afterwards, so that no test sees another's lowered versions
// or held suites; on demand the plug-in started with its suites held.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "app/plugin_main.h"
#include "host/face/standin_host.h"
#include "host/runtime/room.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant::testing {

// Holds the suites for a test that calls the plug-in's functions directly,
// as the launcher does between messages.
class SuitesHeld {
public:
    explicit SuitesHeld(hostsdk::BasicSuite* basic) : basic_(basic) {
        InstallLayerCallbacks();
        AcquireSuites(basic_);
    }
    ~SuitesHeld() { ReleaseSuites(basic_); }

private:
    hostsdk::BasicSuite* basic_;
};

// For its life the plug-in sees no dialog suite, as on a host without a
// dialog manager: its commands take their fallbacks.
class WithoutDialogManager {
public:
    WithoutDialogManager() : saved_(sADMDialog) { sADMDialog = nullptr; }
    ~WithoutDialogManager() { sADMDialog = saved_; }
    WithoutDialogManager(const WithoutDialogManager&) = delete;
    WithoutDialogManager& operator=(const WithoutDialogManager&) = delete;

private:
    const hostsdk::ADMDialogSuite* saved_;
};

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshHost();
        for (int i = 0; i < kHostSuiteCount; ++i) savedTable_[i] = HostSuiteTable[i];
        message_ = standin::NewMessageData();
    }

    void TearDown() override {
        held_.reset();
        if (gSettings != nullptr) Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
        for (int i = 0; i < kHostSuiteCount; ++i) {
            HostSuiteTable[i] = savedTable_[i];
            *HostSuiteTable[i].suite = nullptr;
        }
        gSuiteNestingCount = 0;
        gSettings = nullptr;
    }

    int32_t Send(const char* caller, const char* selector) { return PluginMain(caller, selector, &message_); }
    int32_t Start() { return Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorStartup); }
    // Starts the build of the plug-in beside the tests and holds its suites,
    // as the launcher does between messages, for tests that call its
    // functions directly. The suites are released at the end of the test.
    void StartHoldingSuites() {
        standin::SetPluginFilePath(PluginBesideTheTests());
        ASSERT_EQ(Start(), 0);
        HoldSuites();
    }
    // Holds the suites of a plug-in started otherwise.
    void HoldSuites() { held_ = std::make_unique<SuitesHeld>(message_.basicSuite); }
    int32_t SendMenu(hostsdk::MenuItemHandle item) {
        hostsdk::MenuMessage menu{message_, item};
        return PluginMain(hostsdk::kCallerMenu, hostsdk::kSelectorGo, &menu);
    }

    hostsdk::MessageData message_{};
    std::unique_ptr<SuitesHeld> held_;  // while the test calls the plug-in directly

    // A new stand-in host of this build's version whose plug-in is the one
    // beside the tests, whatever folder the test runs from.
    static void FreshHost() {
        standin::ResetHost();
        standin::SetHostVersion(PLEXANT_HOST_VERSION, 0);
        standin::SetPluginFilePath(PluginBesideTheTests());
    }
    // The built plug-in in the folder of the running test binary: its
    // language files and default lists lie beside it.
    static std::string PluginBesideTheTests() {
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
        return (folder / ("OrventoPlexantAI" + std::to_string(PLEXANT_HOST_VERSION) + ".so")).string();
    }

private:
    std::array<HostSuiteRow, kHostSuiteCount> savedTable_{};
};

}  // namespace plexant::testing
