// The About dialog on the stand-in's dialog manager, and ShellOpen through a
// recording opener (PLEXANT_SHELL_OPEN), so that nothing is really opened.
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/about.h"
#include "app/startup.h"
#include "os/shell_open.h"
#include "shell/errors.h"
#include "shell/links.h"
#include "shell/localize.h"
#include "shell/text_format.h"
#include "support/dialog_fixture.h"
#include "support/plexhost_runner.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

// Runs ShellOpen and the About dialog against a shell script that stands in for the opener, then
// checks what reached it. SetUp writes the script and names it in PLEXANT_SHELL_OPEN; each opener
// started from then on appends its arguments to the record file, which Recorded reads back.
// Openers run beside the test, so WaitForOpeners has to come before the record is read or the
// fixture goes. The dialog tests build on the same fixture and queue their clicks before the
// dialog is shown.
class ShellOpenTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The recorder writes each argument it got, NUL-terminated.
        WriteOpener("printf '%s\\0' \"$@\" >> '" + record_.string() + "'\n");
    }
    void TearDown() override {
        // Waits first, so that no opener is still writing to the folder when the fixture's members
        // are destroyed.
        WaitForOpeners();
        // The variable belongs to the whole process; left set, it would reach later tests in the
        // same program.
        unsetenv("PLEXANT_SHELL_OPEN");
        DialogTest::TearDown();
    }

    // Opening the stream truncates the file, so a test can call this again to replace the recorder
    // from SetUp. The stream is a temporary and closes at the end of its statement: the script is
    // complete, and no longer open for writing, before anything can run it.
    void WriteOpener(const std::string& body) {
        std::ofstream(opener_) << "#!/bin/sh\n" << body;
        chmod(opener_.c_str(), 0755);
        setenv("PLEXANT_SHELL_OPEN", opener_.c_str(), 1);
    }

    // Every argument the recorder got since the test began.
    std::vector<std::string> Recorded() {
        WaitForOpeners();
        std::ifstream in(record_, std::ios::binary);
        // Splitting at NUL keeps spaces and line breaks inside an argument. "a", NUL, "b", NUL
        // gives two entries: after the last NUL nothing is left, so getline fails and adds no
        // empty one. A record that was never written gives an empty list.
        std::vector<std::string> args;
        for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
        return args;
    }

    // The file has to exist because ShellOpen refuses a missing one. The name may hold shell
    // characters, but no subfolder that is not there yet.
    std::string MakeFile(const std::string& name) {
        const fs::path file = folder_ / name;
        std::ofstream(file) << "%PDF-1.4\n";
        return file.string();
    }

    // Members are initialised in the order declared, and each path is built from one above it, so
    // this order must stay.
    TempFolder temp_{"plexant-open"};
    const fs::path folder_{temp_.path()};
    const fs::path opener_{folder_ / "opener.sh"};
    const fs::path record_{folder_ / "record"};
};

TEST_F(ShellOpenTest, EachTargetReachesTheOpenerAsOneUntouchedArgument) {
    // A shell that saw these names unquoted would split "a b.pdf" into two arguments and replace
    // "$(id)" with a command's output; either would make the record differ from this list.
    std::vector<std::string> targets = {MakeFile("a b.pdf"), MakeFile("x;rm -rf ~"), MakeFile("$(id)"),
                                        MakeFile("取扱説明書.pdf"), "https://www.orvento.example/a?b=1&c=$(id)",
                                        "http://host.example/"};
    for (const std::string& target : targets) EXPECT_EQ(ShellOpen(target.c_str(), nullptr), 0) << target;
    // The openers run side by side: their order is not kept.
    std::vector<std::string> recorded = Recorded();
    std::sort(recorded.begin(), recorded.end());
    std::sort(targets.begin(), targets.end());
    // Comparing the sorted lists checks the count too: a target split in two or opened twice
    // leaves more than six entries.
    EXPECT_EQ(recorded, targets);
    EXPECT_TRUE(standin::Alerts().empty());
}

// The one error names what could not be opened, or the opener that could
// not be started, before the system's reason.
TEST_F(ShellOpenTest, RefusedTargetsAndAMissingOpenerShowOneErrorAndAnswerTheSilentCode) {
    const std::string missing = (folder_ / "none.pdf").string();
    const std::string noOpener = (folder_ / "no-such-opener").string();
    const struct {
        std::string target;
        bool openerThere;
    } cases[] = {
        {missing, true},                    // a missing file is checked before the opener runs
        {"-x", true},                       // would be an option
        {"Operation Manual(E).pdf", true},  // relative
        {"file:///etc/passwd", true},       // only http and https addresses
        {"", true},
        {MakeFile("there.pdf"), false},
    };
    for (const auto& c : cases) {
        standin::ClearAlerts();
        // The setting is not put back within the loop, so the case without an opener has to stay
        // last.
        if (!c.openerThere) setenv("PLEXANT_SHELL_OPEN", noOpener.c_str(), 1);
        EXPECT_EQ(ShellOpen(c.target.c_str(), nullptr), UserCanceled) << c.target;
        // Fatal, because the lines below read the first alert.
        ASSERT_EQ(standin::Alerts().size(), 1u) << c.target;
        EXPECT_EQ(standin::Alerts()[0].kind, "error");
        // Formatting with an empty reason gives the message up to where the reason begins. This
        // works as a prefix only while the reason comes last in the text.
        const std::string named = c.openerThere ? FormatLocalized(Localize("<kOpenFailedMsg>"), c.target.c_str(), "")
                                                : FormatLocalized(Localize("<kOpenerFailedMsg>"), noOpener.c_str(), "");
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test.
        EXPECT_EQ(standin::Alerts()[0].text.rfind(named, 0), 0u) << standin::Alerts()[0].text;
        EXPECT_GT(standin::Alerts()[0].text.size(), named.size()) << "and the reason";
    }
    // In the first five cases the recorder was in place, so an empty record shows that none of
    // them got as far as starting it.
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(ShellOpenTest, TheOpenerIsNotWaitedFor) {
    // The opener blocks until the test writes to the pipe: ShellOpen
    // returning at all shows that it did not wait.
    const fs::path fifo = folder_ / "fifo";
    // A pipe rather than a file, because opening it for reading blocks until someone opens it for
    // writing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path done = folder_ / "done";
    WriteOpener("read line < '" + fifo.string() + "'\necho \"$1\" > '" + done.string() + "'\n");
    ASSERT_EQ(ShellOpen("https://www.orvento.example/", nullptr), 0);
    // No race here: the script cannot get past its read before the line below opens the pipe.
    EXPECT_FALSE(fs::exists(done));
    // This open blocks in turn until the script has the pipe open for reading, so the two sides
    // meet here whichever comes first.
    std::ofstream(fifo) << "go\n";
    WaitForOpeners();
    std::ifstream in(done);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "https://www.orvento.example/");
}

class AboutDialogTest : public ShellOpenTest {
protected:
    void SetUp() override {
        ShellOpenTest::SetUp();
    }

    // A fatal failure inside a helper returns from that helper alone, so it is checked for after
    // each line. The calling test still goes on after Script returns.
    static void Script(std::vector<std::string> actions) {
        for (const std::string& text : actions) {
            QueueDialogLine(text);
            if (HasFatalFailure()) return;
        }
    }

    // Changes the shared settings in place, so call it before showing the dialog. snprintf cuts
    // the text to the array and ends it with NUL.
    void UseJapanese(bool japanese) {
        std::snprintf(gSettings->language, sizeof gSettings->language, "%s", japanese ? "JAPANESE" : "ENGLISH");
    }
};

TEST_F(AboutDialogTest, ButtonsAndManualByUiLanguage) {
    // The manuals lie beside the plug-in file.
    standin::SetPluginFilePath((folder_ / "OrventoPlexant.so").string());
    const std::string english = MakeFile(kEnglishManualFile);
    const std::string japanese = MakeFile(kJapaneseManualFile);
    const struct {
        bool japanese;
        const std::string& manual;
    } cases[] = {{false, english}, {true, japanese}};
    for (const auto& c : cases) {
        UseJapanese(c.japanese);
        // Item 6 opens the manual and leaves the dialog open; item 1 is OK, whose number
        // ShowAboutDialog returns.
        Script({"\"About Dialog\" click 6", "\"About Dialog\" click 1"});
        EXPECT_EQ(ShowAboutDialog(), 1);
        const standin::DialogRun& run = standin::DialogRuns().back();
        EXPECT_EQ(run.name, "About Dialog");
        EXPECT_EQ(run.resourceId, 16050);
        EXPECT_EQ(run.caption, Localize("<kAboutDlgCaption>"));
        EXPECT_TRUE(run.problems.empty()) << ::testing::PrintToString(run.problems);
        EXPECT_EQ(ItemOf(run, 3).text, kProgramVersion);
        EXPECT_EQ(ItemOf(run, 2).pictureId, 367);
        EXPECT_EQ(ItemOf(run, 10).pictureId, 147);
        EXPECT_TRUE(ItemOf(run, 6).visible);
        EXPECT_FALSE(ItemOf(run, 7).enabled);
        // Items 8 and 9, the FAQ and firmware buttons, show only in Japanese, while item 6 shows
        // in both languages.
        EXPECT_EQ(ItemOf(run, 8).visible, c.japanese);
        EXPECT_EQ(ItemOf(run, 9).visible, c.japanese);
        // The record is not cleared between the cases, so the newest entry is the last. That order
        // holds because Recorded waits for this case's opener before the next case starts.
        EXPECT_EQ(Recorded().back(), c.manual);
    }
    EXPECT_EQ(Recorded().size(), 2u);
    EXPECT_TRUE(standin::Alerts().empty());
}

TEST_F(AboutDialogTest, FailingButtonsAlertOnceAndTheDialogStaysOpen) {
    standin::SetPluginFilePath((folder_ / "OrventoPlexant.so").string());
    // No manual beside the plug-in: one alert, and the script's OK still ends it.
    Script({"\"About Dialog\" click 6", "\"About Dialog\" click 1"});
    EXPECT_EQ(ShowAboutDialog(), 1);
    EXPECT_EQ(standin::Alerts().size(), 1u);
    // No opener: the same.
    MakeFile(kEnglishManualFile);
    // The manual exists by now, so only the opener can fail.
    setenv("PLEXANT_SHELL_OPEN", (folder_ / "no-such-opener").c_str(), 1);
    standin::ClearAlerts();
    Script({"\"About Dialog\" click 6", "\"About Dialog\" click 1"});
    EXPECT_EQ(ShowAboutDialog(), 1);
    EXPECT_EQ(standin::Alerts().size(), 1u);
    EXPECT_TRUE(standin::DialogRuns().back().problems.empty());
}

TEST_F(AboutDialogTest, LinkFaqAndFirmwareButtons) {
    // The FAQ and firmware buttons are hidden in English.
    UseJapanese(true);
    // The link opens its own text, not that of item 8 (the FAQ button here).
    Script({"\"About Dialog\" click 11", "\"About Dialog\" click 8", "\"About Dialog\" end 1"});
    ShowAboutDialog();
    std::vector<std::string> recorded = Recorded();
    // Two openers ran side by side, so either may have written first.
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(recorded, (std::vector<std::string>{"https://www.orvento.example/",
                                                  "https://www.orvento.example/support/faq/"}));

    // Firmware: the caution first; OK opens the update wizard, Cancel nothing more.
    for (const bool ok : {false, true}) {
        standin::ClearAlerts();
        Script({"\"About Dialog\" click 9", "\"About Dialog\" end 1",
                std::string("\"Plexant Caution Dialog\" click ") + (ok ? "1" : "2")});
        if (ok) Script({"\"Plexant FWUpdate Dialog\" end 2"});
        ShowAboutDialog();
        std::vector<std::string> names;
        for (const auto& call : standin::ModalCalls()) names.push_back(call.name);
        // Counts back from the end, so calls from earlier passes do not matter: with six names and
        // OK chosen, from is 3 and the wizard is the sixth. A wizard opened after Cancel would
        // shift the names and fail the checks below.
        const size_t from = names.size() - (ok ? 3 : 2);
        EXPECT_EQ(names[from], "About Dialog");
        EXPECT_EQ(names[from + 1], "Plexant Caution Dialog");
        if (ok) {
            EXPECT_EQ(names.back(), "Plexant FWUpdate Dialog");
        }
        EXPECT_TRUE(standin::Alerts().empty());
    }
}

TEST_F(AboutDialogTest, TheLinkDrawsBlueAndUnderlined) {
    hostsdk::DialogRef dialog = sADMDialog->DialogCreate(gSettings->pluginRef, "Link", 1, 0, nullptr, nullptr);
    const hostsdk::DialogRect rect{0, 0, 328, 16};
    hostsdk::ItemRef link =
        sADMDialog->DialogCreateItem(dialog, 11, hostsdk::kTextStaticType, &rect, nullptr, nullptr);
    sADMItem->ItemSetText(link, "https://www.orvento.example/");
    sADMItem->ItemSetDrawProc(link, DrawFirmwareLink);
    const standin::Picture picture = standin::RenderItem(link);
    // Pixels hold alpha, red, green and blue from the top byte down, so this is opaque pure blue.
    const uint32_t blue = 0xFF0000FF;
    // The text is smoothed: bluish pixels, blue well above red and green.
    auto bluish = [](uint32_t p) { return (p & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80; };
    int textPixels = 0;
    // Leaves out the bottom two rows so that the underline is not counted as text; a picture 16
    // high is searched in rows 0 to 13.
    for (int32_t y = 0; y < picture.height - 2; ++y)
        for (int32_t x = 0; x < picture.width; ++x) textPixels += bluish(picture.At(x, y));
    EXPECT_GT(textPixels, 20);
    int underline = 0;
    // The underline is expected in the bottom row and matched exactly, since unlike the text it is
    // not smoothed.
    for (int32_t x = 0; x < picture.width; ++x) underline += picture.At(x, picture.height - 1) == blue;
    EXPECT_GT(underline, 100) << "a line under the text's width";
    // The top right corner serves as the background sample; a line drawn across the whole width
    // would colour the bottom right one differently.
    EXPECT_EQ(picture.At(picture.width - 1, picture.height - 1), picture.At(picture.width - 1, 0))
        << "the line stops at the text's end";

    // Hidden, only the background is drawn.
    sADMItem->ItemShow(link, 0);
    const standin::Picture hidden = standin::RenderItem(link);
    for (int32_t x = 0; x < hidden.width; ++x) ASSERT_NE(hidden.At(x, hidden.height - 1), blue);
    sADMDialog->DialogDestroy(dialog);
}

TEST_F(AboutDialogTest, TheHostsAboutMessageOpensTheSameDialog) {
    Script({"\"About Dialog\" click 1"});
    EXPECT_EQ(Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorAbout), 0);
    // The answer 0 alone would not show that a dialog opened; the last run tells which one it was
    // and which item closed it.
    EXPECT_EQ(standin::DialogRuns().back().name, "About Dialog");
    EXPECT_EQ(standin::DialogRuns().back().endItem, 1);
}

// A whole run: the About menu item, its link clicked, then OK. The host-19
// build answers the not-available notice until its dialog manager exists.
TEST_F(ShellOpenTest, TheAboutMenuItemThroughPlexhost) {
    const fs::path script = folder_ / "actions.txt";
    // The dialog lines come before the menu line because the dialog runs while the menu command is
    // being carried out, so its clicks must already be queued.
    std::ofstream(script)
        << "dialog \"About Dialog\" click 11\ndialog \"About Dialog\" click 1\nmenu \"Plexant About\"\n";
    std::string output;
    // plexhost is a process of its own and inherits PLEXANT_SHELL_OPEN, so the link clicked there
    // reaches this test's recorder.
    ASSERT_EQ(RunPlexhost("--print-dialogs --config '" + folder_.string() + "' --script '" + script.string() + "'",
                          &output),
              0)
        << output;
    EXPECT_NE(output.find("menu Plexant About -> 0"), std::string::npos) << output;
    EXPECT_NE(output.find("outstanding: 0"), std::string::npos) << output;
    EXPECT_NE(output.find("dialog \"About Dialog\" (resource 16050) ended with item 1"), std::string::npos) << output;
    EXPECT_NE(output.find("\"5.1.0\""), std::string::npos) << output;
    EXPECT_EQ(Recorded(), std::vector<std::string>{"https://www.orvento.example/"});
}

}  // namespace
}  // namespace plexant::testing
