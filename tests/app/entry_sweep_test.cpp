// Every entry of the plug-in as the host sends it, in every state of the
// document (none open, one with nothing selected, one with everything
// selected): each menu command and notifier through plexhost, each tool
// message in a child process. Every one ends with an answer, never a signal;
// plexhost exits 0 or 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/files/room.h"
#include "support/plexhost_runner.h"
#include "support/plugin_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

enum class DocumentState { None, NothingSelected, AllSelected };
constexpr DocumentState kStates[] = {DocumentState::None, DocumentState::NothingSelected, DocumentState::AllSelected};

const char* StateName(DocumentState state) {
    switch (state) {
        case DocumentState::None: return "no document";
        case DocumentState::NothingSelected: return "nothing selected";
        default: return "all selected";
    }
}

const std::string kDocument = PLEXANT_SOURCE_DIR "/examples/sticker_sheet.svg";

class EntrySweep : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        // No port of the machine is touched: the port folder is empty.
        fs::create_directories(Folder() / "com");
        ::setenv("PLEXANT_COM_DIR", (Folder() / "com").c_str(), 1);
        ASSERT_EQ(Start(), 0);
    }
    void TearDown() override {
        PluginTest::TearDown();
        ::unsetenv("PLEXANT_COM_DIR");
        ::unsetenv("PLEXANT_USER_DATA_DIR");
    }
    fs::path Folder() const { return folder_.path(); }

    // plexhost with a store and a per-user folder of its own; its exit
    // status, -1 when it did not exit (a signal).
    int Run(const std::string& script, DocumentState state, std::string* output) {
        const fs::path run = Folder() / std::to_string(runs_++);
        fs::create_directories(run);
        std::ofstream(run / "script") << (state == DocumentState::AllSelected ? "select all\n" : "") << script;
        ::setenv("PLEXANT_USER_DATA_DIR", (run / "data").c_str(), 1);
        const std::string open = state == DocumentState::None ? "" : " --open '" + kDocument + "'";
        const int status = RunPlexhost("--config '" + (run / "config").string() + "' --script '" +
                                           (run / "script").string() + "'" + open + " </dev/null",
                                       output);
        fs::remove_all(run);
        return status;
    }

    TempFolder folder_{"plexant-sweep"};
    int runs_ = 0;
};

TEST_F(EntrySweep, EveryMenuCommandAndNotifierEndsWithAnAnswer) {
    std::vector<std::string> lines;
    for (const standin::MenuItemInfo& item : standin::MenuItems())
        if (item.name.rfind("Plexant", 0) == 0) lines.push_back("menu \"" + item.name + "\"\n");
    for (const standin::NotifierInfo& notifier : standin::Notifiers())
        lines.push_back("notify \"" + notifier.type + "\"\n");
    ASSERT_GE(lines.size(), 18u) << "the menu commands and notifiers";
    for (const std::string& line : lines) {
        for (DocumentState state : kStates) {
            SCOPED_TRACE(line + StateName(state));
            std::string output;
            const int status = Run(line, state, &output);
            EXPECT_TRUE(status == 0 || status == 1) << "exit " << status << "\n" << output;
        }
    }
}

TEST_F(EntrySweep, EveryToolMessageEndsWithAnAnswer) {
    const char* const selectors[] = {"AI Select", "AI Track Cursor", "AI Mouse Down", "AI Mouse Drag",
                                     "AI Mouse Up", "AI Reselect", "AI Deselect"};
    const std::vector<standin::ToolInfo> tools = standin::Tools();
    ASSERT_FALSE(tools.empty());
    for (const standin::ToolInfo& tool : tools) {
        for (DocumentState state : kStates) {
            SCOPED_TRACE(tool.name + ", " + StateName(state));
            const pid_t child = ::fork();
            if (child == 0) {
                std::string error;
                if (state != DocumentState::None && !standin::OpenDocument(kDocument, &error)) ::_exit(3);
                if (state == DocumentState::AllSelected) standin::SelectAll();
                for (const char* selector : selectors) standin::SendToolEvent(PluginMain, tool.name, selector, 10, 10);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
        }
    }
}

}  // namespace
}  // namespace plexant::testing
