// A plug-in test whose plug-in file lies in a temporary folder of its own,
// with the language files the test writes into its "Language" folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/plugin_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {

// A small English file: what start-up needs, and a few keys to look up.
inline constexpr const char* kSmallEnglish =
    "<!-- test English -->\n"
    "[DIALOG_COMMON]\n"
    "<kErrorMsg>=Error %d.\n"
    "[SETUP_DIALOG]\n"
    "<kRovaSeries>=Rova series\n";

class PluginFolderTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        std::filesystem::create_directories(folder_ / "Language");
        standin::SetPluginFilePath((folder_ / "OrventoPlexantAI.so").string());
    }
    // Writes Language/<file> byte for byte.
    void WriteLanguageFile(const std::string& file, const std::string& text) {
        std::ofstream(folder_ / "Language" / file, std::ios::binary) << text;
    }
    void WriteEnglish() { WriteLanguageFile("English.tfd", kSmallEnglish); }

    plexant::testing::TempFolder temp_{"plexant-plugin"};
    const std::filesystem::path folder_{temp_.path()};
};

}  // namespace plexant::testing
