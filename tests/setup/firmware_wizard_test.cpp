// The firmware update wizard on the stand-in host's headless dialog manager,
// sending through a fake serial port: what each step shows, the ROM path and
// Next, the update itself and its failures, the link (only web addresses
// open), the banner; and the "Plexant FilePlot" command.
#include "setup/firmware_wizard.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/fake_serial.h"
#include "engine/plotter_ports.h"
#include "os/serial_port.h"
#include "os/shell_open.h"
#include "setup/plot_file_sending.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "support/dialog_fixture.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/progress_display.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

// Drives the wizard without a screen: a test queues textual actions for the dialog by name, opens
// the wizard, which plays them, and then examines the last recorded state of its items. What
// leaves the wizard is caught at two edges set up here, a fake serial port whose writes Sent joins
// and a shell script whose arguments Opened reads back. Actions have to be queued before the
// wizard opens, since the call returns only once the dialog has ended. Alerts, serial writes and
// opened addresses accumulate within a test, so tests with several passes clear them or count on
// what is already there.
class FirmwareWizardTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Set(gSettings->plotter, "<kRovaNSeries>");
        Set(gSettings->command, "<Korvel-2>");
        Set(gSettings->language, "JAPANESE");  // the wizard's UI; no identity check before the update
        gSettings->portType = 0;
        Set(gSettings->port, "COM1");
        serial_ = &InstallFakeSerial();
        // The script ends each argument with a NUL byte, so an argument holding spaces or line
        // breaks still reads back whole, and it appends, so several openings add up. The unnamed
        // stream closes at the end of this statement, which leaves the script complete before it
        // is made executable.
        std::ofstream(opener_) << "#!/bin/sh\nprintf '%s\\0' \"$@\" >> '" << record_.string() << "'\n";
        ::chmod(opener_.c_str(), 0755);
        ::setenv("PLEXANT_SHELL_OPEN", opener_.c_str(), 1);
    }
    void TearDown() override {
        CancelProgressAfter(0);
        // The port is closed while the fake is still installed, so that the close reaches the fake
        // and not whatever replaces it.
        CloseSerialPort();
        SetSerialApi(nullptr);
        ::unsetenv("PLEXANT_SHELL_OPEN");
        DialogTest::TearDown();
    }
    // Taking the field as an array reference gives its real size, so a text of N characters or
    // more is cut to N - 1 and still terminated.
    template <size_t N>
    static void Set(char (&field)[N], const char* text) {
        std::snprintf(field, N, "%s", text);
    }
    static void Script(const std::vector<std::string>& actions) { QueueDialogActions(kFirmwareDialogName, actions); }
    // Runs the wizard through the actions, then Cancel; its last state.
    const standin::DialogRun& Run(const std::vector<std::string>& actions) {
        Script(actions);
        // This closing action is queued after the caller's, so the actions passed in must leave
        // the dialog open.
        Script({"end 2"});
        EXPECT_EQ(RunFirmwareUpdateWizard(), 2);
        const standin::DialogRun& run = standin::DialogRuns().back();
        EXPECT_EQ(run.name, kFirmwareDialogName);
        EXPECT_TRUE(run.problems.empty()) << ::testing::PrintToString(run.problems);
        return run;
    }
    // The items of 1, 3, 4 and 7 to 12 that the run showed.
    static std::set<int32_t> Shown(const standin::DialogRun& run) {
        // Items 2, 5 and 6 are left out so that the expected sets list only what varies by step;
        // the text of 6 is compared on its own, and 5 has the banner test.
        std::set<int32_t> shown;
        for (const auto& item : run.items)
            if (item.visible && item.id != 2 && item.id != 5 && item.id != 6) shown.insert(item.id);
        return shown;
    }
    std::string MakeFile(const fs::path& path, size_t size) {
        fs::create_directories(path.parent_path());
        std::string bytes;
        // As 37 is odd, any 256 consecutive bytes are all different (11, 48, 85 and so on), so a
        // lost, repeated or swapped piece shows in a comparison. The values include NUL and line
        // ends, hence the binary stream.
        for (size_t k = 0; k < size; ++k) bytes += static_cast<char>((k * 37 + 11) & 0xFF);
        std::ofstream(path, std::ios::binary) << bytes;
        return bytes;
    }
    std::string Sent() const {
        // Joining the writes makes the comparison independent of how the data was split into
        // blocks.
        std::string sent;
        for (const std::string& write : serial_->writes) sent += write;
        return sent;
    }
    std::vector<std::string> Opened() const {
        std::ifstream in(record_, std::ios::binary);
        std::vector<std::string> args;
        // If nothing was opened the record does not exist, the first read fails and the list stays
        // empty.
        for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
        return args;
    }
    // Steps to the update step with the path typed in.
    static std::vector<std::string> ToUpdateStep(const std::string& path) {
        // Two presses of Next reach step 3, where item 10 takes the path; three more reach step 6,
        // whose item 12 starts the update.
        return {"click 4", "click 4", "set 10 \"" + path + "\"", "click 4", "click 4", "click 4"};
    }

    FakeSerialState* serial_ = nullptr;
    TempFolder temp_{"plexant-firmware"};
    // Members are initialised in the order of declaration, so this must stay below temp_ and above
    // the two paths built from it.
    const fs::path folder_{temp_.path()};
    const fs::path opener_{folder_ / "opener.sh"};
    const fs::path record_{folder_ / "opened"};
};

TEST_F(FirmwareWizardTest, EachStepShowsItsItems) {
    const std::string next = "click 4";
    // Each row opens a new wizard and replays its way from step 1, so rows do not depend on each
    // other. The three rows on step 3 show that Next follows the text of item 10: off when empty,
    // on once typed, off again when cleared.
    const struct {
        const char* name;
        std::vector<std::string> actions;
        std::set<int32_t> shown;
        bool nextEnabled;
        const char* message;
    } cases[] = {
        {"1", {}, {4}, true, "<kFWUDStartWizardMsg>"},
        {"2", {next}, {3, 4, 8}, true, "<kFWUDGetFWMsg>"},
        {"back from 2", {next, "click 3"}, {4}, true, "<kFWUDStartWizardMsg>"},
        {"3 empty", {next, next}, {3, 4, 9, 10}, false, "<kFWUDGetRomFileMsg>"},
        {"3 typed", {next, next, "set 10 /rom.bin"}, {3, 4, 9, 10}, true, "<kFWUDGetRomFileMsg>"},
        {"3 cleared", {next, next, "set 10 /rom.bin", "set 10 \"\""}, {3, 4, 9, 10}, false, "<kFWUDGetRomFileMsg>"},
        {"4", {next, next, "set 10 /rom.bin", next}, {3, 4}, true, "<kFWUDPlotterBootMsg>"},
        {"5", {next, next, "set 10 /rom.bin", next, next}, {3, 4, 11}, true, "<kFWUDCheckCommMsg>"},
        {"6", {next, next, "set 10 /rom.bin", next, next, next}, {3, 4, 12}, true, "<kFWUDExecuteUpdateMsg>"},
        {"7", {next, next, "set 10 /rom.bin", next, next, next, next}, {1, 3, 7}, true, "<kFWUDEndMsg>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const standin::DialogRun& run = Run(c.actions);
        EXPECT_EQ(run.resourceId, kFirmwareDialogResource);
        EXPECT_EQ(run.caption, Localize("<kFWUpdateDlgCaption>"));
        EXPECT_EQ(Shown(run), c.shown);
        EXPECT_EQ(ItemOf(run, 4).enabled, c.nextEnabled);
        EXPECT_EQ(ItemOf(run, 6).text, Localize(c.message));
    }
    // The rows go as far as step 7 without pressing item 12, so merely stepping through must send
    // nothing.
    EXPECT_TRUE(serial_->writes.empty());
    EXPECT_TRUE(standin::Alerts().empty());
}

TEST_F(FirmwareWizardTest, EachOpeningStartsOnStepOne) {
    // Script is used instead of Run because click 1 ends the dialog itself with result 1, while
    // Run would queue another ending and expect 2.
    Script({"click 4", "click 4", "set 10 /rom.bin", "click 4", "click 4", "click 4", "click 4", "click 1"});
    EXPECT_EQ(RunFirmwareUpdateWizard(), 1);
    EXPECT_EQ(ItemOf(Run({}), 6).text, Localize("<kFWUDStartWizardMsg>"));
}

TEST_F(FirmwareWizardTest, ChoosingTheRomFileFillsThePath) {
    // An empty answer stands for a cancelled file dialog.
    standin::AnswerFileDialog("");
    EXPECT_FALSE(ItemOf(Run({"click 4", "click 4", "click 9"}), 4).enabled) << "cancelled: still no path";
    const std::string rom = (folder_ / "plotter.rom").string();
    standin::AnswerFileDialog(rom);
    const standin::DialogRun& run = Run({"click 4", "click 4", "click 9"});
    EXPECT_EQ(ItemOf(run, 10).text, rom);
    EXPECT_TRUE(ItemOf(run, 4).enabled);
}

TEST_F(FirmwareWizardTest, UpdateSendsTheWholeFileHoweverLongItsPath) {
    // A path well past 300 bytes: no part of it may be lost.
    fs::path deep = folder_;
    // Eight names of 60 characters with their separators make 488, and "/plotter.rom" adds 12, so
    // with the temporary folder in front the path passes 500.
    for (int i = 0; i < 8; ++i) deep /= std::string(60, static_cast<char>('a' + i));
    const fs::path rom = deep / "plotter.rom";
    ASSERT_GT(rom.string().size(), 500u);
    const std::string bytes = MakeFile(rom, 1025);
    std::vector<std::string> actions = ToUpdateStep(rom.string());
    actions.push_back("click 12");
    const standin::DialogRun& run = Run(actions);
    EXPECT_TRUE(standin::Alerts().empty()) << standin::Alerts()[0].text;
    // Compared inside EXPECT_TRUE so that a failure prints a byte count instead of a dump of
    // binary data.
    EXPECT_TRUE(Sent() == bytes) << Sent().size() << " bytes sent";
    // The first write carries a single byte, which leaves 1024 to go out in at least two more.
    ASSERT_GE(serial_->writes.size(), 3u);
    EXPECT_EQ(serial_->writes[0].size(), 1u);
    EXPECT_EQ(serial_->closes, 1);
    EXPECT_TRUE(ItemOf(run, 12).visible) << "the step stays";
}

TEST_F(FirmwareWizardTest, UpdateFailuresAlertOnceAndACancelIsSilent) {
    const fs::path rom = folder_ / "plotter.rom";
    const fs::path empty = folder_ / "empty.rom";
    MakeFile(rom, 4000);
    MakeFile(empty, 0);
    const struct {
        const char* name;
        fs::path path;
        int cancelAfter;
        size_t alerts;
        const char* message;  // the alert's key; null for none
    } cases[] = {
        {"missing file", folder_ / "none.rom", 0, 1, "<kFileToSendNotFoundMsg>"},
        {"folder", folder_, 0, 1, "<kFileToSendIsFolderMsg>"},
        {"empty file", empty, 0, 1, "<kFileToSendEmptyMsg>"},
        {"cancelled", rom, 2, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Alerts and writes of the previous row would otherwise be counted in this one.
        standin::ClearAlerts();
        serial_->writes.clear();
        CancelProgressAfter(c.cancelAfter);
        std::vector<std::string> actions = ToUpdateStep(c.path.string());
        actions.push_back("click 12");
        const standin::DialogRun& run = Run(actions);
        // Reset before the ASSERT below, which can leave the test early.
        CancelProgressAfter(0);
        ASSERT_EQ(standin::Alerts().size(), c.alerts);
        if (c.alerts > 0) {
            EXPECT_EQ(standin::Alerts()[0].kind, "error");
        }
        if (c.message != nullptr) {
            EXPECT_EQ(standin::Alerts()[0].text, Localize(c.message));
        }
        EXPECT_TRUE(ItemOf(run, 12).visible);
        // A cancelled update may already have sent some blocks; only the full 4000 bytes would be
        // wrong.
        EXPECT_LT(Sent().size(), 4000u);
        EXPECT_FALSE(serial_->open);
    }
}

TEST_F(FirmwareWizardTest, PortSettingsOpenOnTheCommunicationTabAlone) {
    std::string name, error;
    standin::DialogAction cancel;
    // Script queues only for the wizard, so the ending of the nested settings dialog is parsed and
    // queued under its own name, before Run blocks.
    ASSERT_TRUE(standin::ParseDialogAction("\"Plexant Setting Dialog\" end 2", &name, &cancel, &error)) << error;
    standin::QueueDialogAction(name, cancel);
    // Starts on another tab, so that the 1 found at the end must have been set on the way.
    gSettings->setupTab = 3;
    Run({"click 4", "click 4", "set 10 /rom.bin", "click 4", "click 4", "click 11"});
    std::vector<std::string> names;
    for (const auto& call : standin::ModalCalls()) names.push_back(call.name);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.end()[-2], kFirmwareDialogName);
    EXPECT_EQ(names.back(), "Plexant Setting Dialog");
    // The user data carries the plain number 2 in a pointer, not an address.
    EXPECT_EQ(standin::ModalCalls().back().userData, reinterpret_cast<void*>(2));
    EXPECT_EQ(gSettings->setupTab, 1);
}

TEST_F(FirmwareWizardTest, TheLinkOpensOnlyAWebAddress) {
    Run({"click 4", "click 8"});
    // The script writes its record from a process of its own, so the record is read only after
    // waiting for it.
    WaitForOpeners();
    EXPECT_EQ(Opened(), std::vector<std::string>{Localize("<kFWUpdateURLText>")});
    EXPECT_TRUE(standin::Alerts().empty());

    // A language file whose link names a local program.
    for (const char* text : {"/bin/sh", "-e /bin/sh", "file:///bin/sh"}) {
        SCOPED_TRACE(text);
        std::vector<LanguageEntry> entries = LoadedLanguage();
        // The entry goes in front of the loaded one with the same key, which stays in the list.
        entries.insert(entries.begin(), MakeEntry("[FWUPDATE_DIALOG]", "<kFWUpdateURLText>", text));
        UseLanguage(entries);
        standin::ClearAlerts();
        Run({"click 4", "click 8"});
        WaitForOpeners();
        // The record is not cleared between passes, so the one entry is the web address opened
        // above.
        EXPECT_EQ(Opened().size(), 1u) << "nothing more opened";
        ASSERT_EQ(standin::Alerts().size(), 1u);
        EXPECT_EQ(standin::Alerts()[0].kind, "error");
    }
}

TEST_F(FirmwareWizardTest, TheBannerDrawsTheStepTitleInWhite) {
    hostsdk::DialogRef dialog = sADMDialog->DialogCreate(gSettings->pluginRef, kFirmwareDialogName,
                                                         kFirmwareDialogResource, 0, InitFirmwareUpdateDialog, nullptr);
    ASSERT_NE(dialog, nullptr);
    hostsdk::ItemRef banner = sADMDialog->DialogGetItem(dialog, 5);
    // White, or nearly so where a smoothed glyph covers most of a pixel:
    // lighter than any colour of the dark band (picture 324) behind it.
    auto Whiter = [](uint32_t p) {
        return ((p >> 16) & 0xFF) >= 0xC0 && ((p >> 8) & 0xFF) >= 0xC0 && (p & 0xFF) >= 0xC0;
    };
    auto whitePixels = [&Whiter](const standin::Picture& picture, int32_t fromX) {
        int count = 0;
        for (int32_t y = 0; y < picture.height - 2; ++y)
            for (int32_t x = fromX; x < picture.width; ++x) count += Whiter(picture.At(x, y));
        return count;
    };
    const standin::Picture picture = standin::RenderItem(banner);
    // Sampled at x = 10, left of where the title starts, so the pixel is pure background. The
    // limit of 3 * 0x60 = 288 means an average below 96 per colour channel.
    const uint32_t band = picture.At(10, picture.height / 2);
    EXPECT_LT(((band >> 16) & 0xFF) + ((band >> 8) & 0xFF) + (band & 0xFF), 3u * 0x60) << "the band is dark";
    EXPECT_GT(whitePixels(picture, 20), 8);
    // Equal counts mean that columns 0 to 19 hold no light pixel.
    EXPECT_EQ(whitePixels(picture, 0), whitePixels(picture, 20)) << "the title starts 20 pixels in";
    // Out of range, the step is refused and nothing changes.
    gFirmwareStep = 8;
    // The steps run from 1 to 7, so 8 is the first value past the end.
    EXPECT_EQ(ShowFirmwareUpdateStep(dialog), UnknownError);
    sADMDialog->DialogDestroy(dialog);
}

TEST_F(FirmwareWizardTest, WithoutADialogManagerTheNoticeAnswers) {
    const WithoutDialogManager noDialogs;
    // 0 is distinct from the 1 and 2 with which the dialog itself ends.
    EXPECT_EQ(RunFirmwareUpdateWizard(), 0);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(standin::Alerts()[0].text, Localize("<kNotAvailableMsg>"));
}

// ---- The plot-file command ------------------------------------------------------------

// The identity check before the file is proved against plotsim end to end.
TEST_F(FirmwareWizardTest, PlotFileCommandSendsTheChosenFileUnchanged) {
    const fs::path file = folder_ / "PXCommand.dat";
    const std::string bytes = MakeFile(file, 2000);

    standin::AnswerFileDialog("");
    EXPECT_EQ(SendPlotFileCommand(), 0);
    // Declining returns 0 just as a finished sending does, so only the untouched port tells them
    // apart.
    EXPECT_TRUE(serial_->opened.empty()) << "declined: no port opened";

    standin::AnswerFileDialog(file.string());
    EXPECT_EQ(SendPlotFileCommand(), 0);
    EXPECT_TRUE(Sent() == bytes) << Sent().size() << " bytes sent";
    EXPECT_TRUE(standin::Alerts().empty());

    // A file that went away: one error alert, and the code.
    serial_->writes.clear();
    standin::AnswerFileDialog((folder_ / "gone.dat").string());
    EXPECT_NE(SendPlotFileCommand(), 0);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(standin::Alerts()[0].kind, "error");
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace plexant::testing
