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

#include "plugin_fixture.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

// Both tests build these states in their own way: plexhost gets --open and a leading "select all"
// script line, the forked child calls OpenDocument and SelectAll itself.
enum class DocumentState { None, NothingSelected, AllSelected };
constexpr DocumentState kStates[] = {DocumentState::None, DocumentState::NothingSelected, DocumentState::AllSelected};

// Labels for the failure traces only; AllSelected takes the default branch, so each path returns a
// string.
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
        // mkdtemp writes the folder's final name over the X's, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/plexant-sweep-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // No port of the machine is touched: the port folder is empty.
        fs::create_directories(folder_ / "com");
        ::setenv("PLEXANT_COM_DIR", (folder_ / "com").c_str(), 1);
        // The variable is set before Start, so start-up already sees the empty folder, and the
        // processes started later inherit it.
        ASSERT_EQ(Start(), 0);
    }
    void TearDown() override {
        // The plug-in is shut down first, while its folder and the variable still exist.
        PluginTest::TearDown();
        ::unsetenv("PLEXANT_COM_DIR");
        fs::remove_all(folder_);
    }

    // plexhost with its own store and per-user folder; its exit status, -1
    // when it did not exit (a signal).
    int RunPlexhost(const std::string& script, DocumentState state, std::string* output) {
        // Each run gets a numbered folder (0, 1, 2...), so no store or script carries over from
        // one command to the next.
        const fs::path run = folder_ / std::to_string(runs_++);
        fs::create_directories(run);
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before plexhost starts.
        std::ofstream(run / "script") << (state == DocumentState::AllSelected ? "select all\n" : "") << script;
        const std::string bin = PLEXANT_BIN_DIR;
        // The quotes keep paths with blanks in one piece. Input comes from /dev/null, so nothing
        // can wait for a keyboard, and stderr joins the captured output.
        const std::string command =
            "PLEXANT_USER_DATA_DIR='" + (run / "data").string() + "' '" + bin + "/plexhost' --plugin '" + bin +
            "/OrventoPlexantAI" + std::to_string(PLEXANT_HOST_VERSION) + ".so' --config '" + (run / "config").string() +
            "' --script '" + (run / "script").string() + "'" +
            (state == DocumentState::None ? "" : " --open '" + kDocument + "'") + " </dev/null 2>&1";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return -2;
        char buffer[4096];
        // The pipe is read to its end before pclose; otherwise a child with much output could be
        // stopped by a full or closed pipe.
        size_t read;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, read);
        const int status = ::pclose(pipe);
        fs::remove_all(run);
        // popen goes through a shell, which may report a signalled program as an ordinary exit
        // such as 139. That fails the caller's check for 0 or 1 just as -1 and -2 do.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder_;
    int runs_ = 0;
};

TEST_F(EntrySweep, EveryMenuCommandAndNotifierEndsWithAnAnswer) {
    std::vector<std::string> lines;
    // rfind with position 0 is a prefix test: only items whose names begin with "Plexant" are run.
    for (const standin::MenuItemInfo& item : standin::MenuItems())
        if (item.name.rfind("Plexant", 0) == 0) lines.push_back("menu \"" + item.name + "\"\n");
    for (const standin::NotifierInfo& notifier : standin::Notifiers())
        lines.push_back("notify \"" + notifier.type + "\"\n");
    // Without a lower bound, an empty list would let the loops below pass without running
    // anything.
    ASSERT_GE(lines.size(), 18u) << "the menu commands and notifiers";
    for (const std::string& line : lines) {
        for (DocumentState state : kStates) {
            SCOPED_TRACE(line + StateName(state));
            std::string output;
            const int status = RunPlexhost(line, state, &output);
            EXPECT_TRUE(status == 0 || status == 1) << "exit " << status << "\n" << output;
        }
    }
}

TEST_F(EntrySweep, EveryToolMessageEndsWithAnAnswer) {
    // Sent in this order to one child, so what a tool keeps from mouse down is there for the drag
    // and the mouse up.
    const char* const selectors[] = {"AI Select", "AI Track Cursor", "AI Mouse Down", "AI Mouse Drag",
                                     "AI Mouse Up", "AI Reselect", "AI Deselect"};
    const std::vector<standin::ToolInfo> tools = standin::Tools();
    ASSERT_FALSE(tools.empty());
    for (const standin::ToolInfo& tool : tools) {
        for (DocumentState state : kStates) {
            SCOPED_TRACE(tool.name + ", " + StateName(state));
            // The child starts from a copy of the started plug-in, so each tool and state begins
            // alike and a crash leaves the test process running.
            const pid_t child = ::fork();
            if (child == 0) {
                std::string error;
                // _exit skips the test's TearDown and the exit handlers, which belong to the
                // parent. Code 3 tells a document that did not open from a crash.
                if (state != DocumentState::None && !standin::OpenDocument(kDocument, &error)) ::_exit(3);
                if (state == DocumentState::AllSelected) standin::SelectAll();
                for (const char* selector : selectors) standin::SendToolEvent(PluginMain, tool.name, selector, 10, 10);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // WTERMSIG has a meaning only after WIFSIGNALED, hence the guard. The next check also
            // turns the child's exit code 3 into a failure.
            EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
        }
    }
}

}  // namespace
}  // namespace plexant::testing
