// A fresh stand-in host for every test, and the plug-in's suite table put
// back as it was afterwards, so that no test sees another's lowered versions
// or held suites.
#pragma once
#include <gtest/gtest.h>

#include <array>

#include "shell/plugin_main.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "standin_host.h"

namespace plexant::testing {

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::ResetHost();
        standin::SetHostVersion(PLEXANT_HOST_VERSION, 0);
        for (int i = 0; i < kHostSuiteCount; ++i) savedTable_[i] = HostSuiteTable[i];
        message_ = standin::NewMessageData();
    }

    void TearDown() override {
        if (gSettings != nullptr) Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
        for (int i = 0; i < kHostSuiteCount; ++i) {
            HostSuiteTable[i] = savedTable_[i];
            *HostSuiteTable[i].suite = nullptr;
        }
        suiteNestingCount = 0;
        gSettings = nullptr;
    }

    int32_t Send(const char* caller, const char* selector) { return PluginMain(caller, selector, &message_); }
    int32_t Start() { return Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorStartup); }
    int32_t SendMenu(hostsdk::MenuItemHandle item) {
        hostsdk::MenuMessage menu{message_, item};
        return PluginMain(hostsdk::kCallerMenu, hostsdk::kSelectorGo, &menu);
    }

    hostsdk::MessageData message_{};

private:
    std::array<HostSuiteRow, kHostSuiteCount> savedTable_{};
};

// Holds the suites for a test that calls the plug-in's functions directly,
// as the launcher does between messages.
class SuitesHeld {
public:
    explicit SuitesHeld(hostsdk::BasicSuite* basic) : basic_(basic) { AcquireSuites(basic_); }
    ~SuitesHeld() { ReleaseSuites(basic_); }

private:
    hostsdk::BasicSuite* basic_;
};

}  // namespace plexant::testing
