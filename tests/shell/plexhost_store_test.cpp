// plexhost keeps the preference store across its runs: what the plug-in
// wrote in one run is what it reads in the next, and a damaged store file is
// reported, kept aside and replaced by one holding every entry it could read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "host/face/standin_host.h"
#include "host/runtime/room.h"
#include "shell/preferences.h"
#include "support/plexhost_runner.h"
#include "support/temp_folder.h"

namespace plexant {
namespace {

namespace fs = std::filesystem;
using standin::PreferenceValue;

class PlexhostStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::ResetHost();
    }
    void TearDown() override {
        standin::ResetHost();
    }

    // Runs plexhost on this build's plug-in; its exit status and both outputs.
    int RunPlexhost(std::string* output) {
        return plexant::testing::RunPlexhost("--config '" + config_.string() + "'", output);
    }

    // The store as the file holds it now.
    void LoadStore() { ASSERT_FALSE(standin::LoadPreferenceStore(config_.string()).damaged); }
    static const PreferenceValue* Stored(const char* key) { return standin::FindPreference(kCurrentPrefix, key); }

    plexant::testing::TempFolder temp_{"plexhost-config"};
    const fs::path config_{temp_.path()};
};

TEST_F(PlexhostStoreTest, WhatThePluginWritesSurvivesARestart) {
    std::string output;
    ASSERT_EQ(RunPlexhost(&output), 0) << output;
    LoadStore();
    ASSERT_NE(Stored("VersionNumber"), nullptr) << output;
    EXPECT_EQ(*Stored("VersionNumber"), PreferenceValue::String(kProgramVersion));
    EXPECT_EQ(*Stored("Setup"), PreferenceValue::Bool(false));
    EXPECT_EQ(*Stored("Language"), PreferenceValue::String("ENGLISH"));

    // The user finishes the set-up (as the settings dialog would store it).
    standin::SetPreference(kCurrentPrefix, "Setup", PreferenceValue::Bool(true));
    standin::SetPreference(kCurrentPrefix, "PlotSpeed", PreferenceValue::Int(55));
    std::string error;
    ASSERT_TRUE(standin::SavePreferenceStore(config_.string(), &error)) << error;

    // The second run finds the version it wrote, so the set-up stays done.
    output.clear();
    ASSERT_EQ(RunPlexhost(&output), 0) << output;
    LoadStore();
    EXPECT_EQ(*Stored("Setup"), PreferenceValue::Bool(true)) << output;
    EXPECT_EQ(*Stored("PlotSpeed"), PreferenceValue::Int(55));
}

TEST_F(PlexhostStoreTest, DamagedStoreIsReportedKeptAsideAndItsReadableEntriesKept) {
    const std::string damaged =
        "plexhost preferences 1\n"
        "Plexant51\tPlotSpeed\tint\t55\n"
        "Plexant51\tPlotPress\tint\tlots\n";
    std::ofstream(standin::PreferenceFilePath(config_.string()), std::ios::binary) << damaged;

    std::string output;
    EXPECT_EQ(RunPlexhost(&output), 0) << output;
    EXPECT_NE(output.find("damaged"), std::string::npos) << output;
    EXPECT_NE(output.find("kept as"), std::string::npos) << output;
    std::ifstream kept(config_ / "preferences.txt.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);

    LoadStore();
    EXPECT_EQ(*Stored("PlotSpeed"), PreferenceValue::Int(55));
    EXPECT_EQ(Stored("PlotPress"), nullptr);
    EXPECT_EQ(*Stored("VersionNumber"), PreferenceValue::String(kProgramVersion));
}

TEST_F(PlexhostStoreTest, AStoreThatCannotBeSavedFailsTheRun) {
    fs::remove_all(config_);
    std::ofstream(config_.string()) << "a file where the folder should be";
    std::string output;
    EXPECT_EQ(RunPlexhost(&output), 1) << output;
    EXPECT_NE(output.find("cannot save the preference store"), std::string::npos) << output;
    fs::remove(config_);
}

}  // namespace
}  // namespace plexant
