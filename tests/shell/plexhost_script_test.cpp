// plexhost runs a script of host actions between start-up and shut-down and
// refuses a bad script, naming its line, before the plug-in runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/plexhost_runner.h"
#include "support/temp_folder.h"

namespace plexant {
namespace {

using testing::RunPlexhost;
namespace fs = std::filesystem;

// Each case writes a script into a temporary folder, hands the script and that folder to plexhost,
// and judges the run by its exit status and captured text. Run() does the first two steps for
// every test. Order is proved by comparing where the echoed lines stand in the output, refusal by
// the status together with text that must or must not appear.
class PlexhostScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
    }

    int Run(const std::string& script, std::string* output) {
        const fs::path file = folder_ / "actions.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before plexhost is started on it.
        std::ofstream(file) << script;
        return RunPlexhost("--config '" + folder_.string() + "' --script '" + file.string() + "'", output);
    }

    // Declared before folder_, which is initialised from it: members are built in the order of
    // their declaration.
    plexant::testing::TempFolder temp_{"plexhost-script"};
    const fs::path folder_{temp_.path()};
};

TEST_F(PlexhostScriptTest, RunsMenuCommandsAndNotifiersInOrder) {
    std::string output;
    ASSERT_EQ(Run("# a first document\nnotify \"AI Document Opened Notifier\"\n\nmenu \"Plexant About\"\n"
                  "menu Plexant Setup\n",
                  &output),
              0)
        << output;
    const size_t notify = output.find("notify AI Document Opened Notifier -> 1 notifier(s)");
    const size_t about = output.find("menu Plexant About -> 0");
    const size_t setup = output.find("menu Plexant Setup -> 0");
    EXPECT_NE(notify, std::string::npos) << output;
    EXPECT_LT(notify, about) << output;
    EXPECT_LT(about, setup) << output;
}

TEST_F(PlexhostScriptTest, BadScriptsAreRefusedWithTheirLine) {
    struct Case {
        const char* script;
        int expectedStatus;
        const char* expectedText;
        const char* unexpectedText;  // null: none
    };
    // Status 2 is a script refused as a whole, status 1 an action that failed while the script
    // ran.
    const Case cases[] = {
        {"# fine\nmenu \"Plexant About\"\njump\n", 2, "actions.txt:3: not a script line: jump", nullptr},
        {"menu\n", 2, "actions.txt:1:", nullptr},
        {"menu \"Plexant About\n", 2, "actions.txt:1:", nullptr},
        // The host's own failure, not the plug-in's.
        {"menu \"No Such Item\"\n", 1, "script line 1: nothing took menu No Such Item", "the plug-in reported"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(Run(c.script, &output), c.expectedStatus) << c.script << output;
        EXPECT_NE(output.find(c.expectedText), std::string::npos) << c.script << output;
        if (c.unexpectedText != nullptr) {
            EXPECT_EQ(output.find(c.unexpectedText), std::string::npos) << output;
        }
        // A refused script must leave no trace of the plug-in's start in the output.
        if (c.expectedStatus == 2) {
            EXPECT_EQ(output.find("Startup"), std::string::npos) << output;
        }
    }
}

}  // namespace
}  // namespace plexant
