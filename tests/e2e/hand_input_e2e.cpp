// The host-19 build's dialogs under the display's own pointer and keyboard
// (xdotool's XTest events, on a display of the program's own), each run
// beside the same run made by the dialog script: a scale typed into the plot
// dialog and its Plot picture button pressed plots at that scale, a zoom
// typed into its zoom field zooms the preview; a hot folder typed into the
// output dialog receives the jobs; a double click on a medium of the tool
// set-up opens its name dialog, whose field has the keyboard, and Return
// renames it; a firmware file's path typed into the update wizard enables
// Next. A spin arrow held down repeats.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "conditions/condition_list.h"
#include "conditions/condition_store.h"
#include "dialogmgr/emulation.h"
#include "dialogmgr/toolkit_input.h"
#include "plotdialog/plot_dialog.h"
#include "ripexport/rip_output.h"
#include "setup/firmware_wizard.h"
#include "setup/media_commands.h"
#include "setup/output_condition_dialog.h"
#include "shell/dialog_ids/firmware_wizard.h"
#include "shell/dialog_ids/plot.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/condition_fixture.h"
#include "support/dialog_fixture.h"
#include "support/files.h"
#include "support/rip_export_fixture.h"

extern char** environ;

namespace plexant::testing {
namespace {

// ---- The display's pointer and keyboard -----------------------------------------------

// xdotool with these arguments, to its end; its exit status.
int Xdotool(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = "xdotool";
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

dm::WxADMDialog* ShownDialog(const std::string& name) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<dm::WxADMDialog*>(window);
        if (dialog != nullptr && dialog->name == name && dialog->IsShown()) return dialog;
    }
    return nullptr;
}

// The pointer moved to the middle of the window on the screen and the first
// button clicked there (twice: a double click).
void ClickOnScreen(wxWindow* window, int clicks = 1) {
    const wxPoint at = window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
    ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)}), 0);
    ASSERT_EQ(Xdotool({"click", "--repeat", std::to_string(clicks), "--delay", "1", "1"}), 0);
}

// The dialog's window given the keyboard, as a window manager gives it to a
// window a person works in, and the toolkit told so.
void GiveKeyboard(wxWindow* dialog) {
    auto windowOf = dm::Toolkit<void* (*)(void*)>("gtk_widget_get_window");
    auto xid = dm::Toolkit<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
    auto active = dm::Toolkit<int (*)(void*)>("gtk_window_is_active");
    ASSERT_TRUE(windowOf && xid && active);
    ASSERT_EQ(Xdotool({"windowfocus", "--sync", std::to_string(xid(windowOf(dialog->GetHandle())))}), 0);
    ASSERT_TRUE(RunUntil([dialog, active] { return active(dialog->GetHandle()) != 0; })) << "the window's keyboard";
}

// Keys as xdotool names them ("ctrl+a", "Return").
void Keys(const std::string& keys) { ASSERT_EQ(Xdotool({"key", "--clearmodifiers", keys}), 0); }
void TypeKeys(const std::string& text) { ASSERT_EQ(Xdotool({"type", "--delay", "1", text}), 0); }

// The toolkit's own text of the field that a person types into.
std::string ShownText(dm::WxADMDialog* dialog, int32_t id) {
    dm::WxADMItem* item = dm::FindItem(dialog, id);
    auto entryText = dm::Toolkit<const char* (*)(void*)>("gtk_entry_get_text");
    const char* text = entryText ? entryText(EntryOf(item)) : nullptr;
    return text != nullptr ? text : "";
}

// A click into the field, all it holds selected and the text typed; back
// once the field shows it.
void TypeIntoField(dm::WxADMDialog* dialog, int32_t id, const std::string& text) {
    dm::WxADMItem* item = dm::FindItem(dialog, id);
    wxWindow* field = dm::SpinText(item) != nullptr ? static_cast<wxWindow*>(dm::SpinText(item)) : item->control;
    ClickOnScreen(field);
    Keys("ctrl+a");
    TypeKeys(text);
    EXPECT_TRUE(RunUntil([dialog, id, &text] { return ShownText(dialog, id) == text; }))
        << "the field shows " << ShownText(dialog, id);
}

// ---- The plot at a typed scale ----------------------------------------------------------

class HandPlotTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kRovaT2>");
        gSettings->sheetRead = 0;
        gSettings->favoriteAutoApply = 0;
    }
    void TearDown() override {
        standin::SetModalHook(nullptr);
        DocumentTest::TearDown();
    }
    // The sticker sheet, all selected, in the plot dialog: `hand` acts on the
    // dialog once it shows, then the dialog closes.
    void InThePlotDialog(const std::function<void(dm::WxADMDialog*)>& hand) {
        std::string error;
        ASSERT_TRUE(standin::ReadSvgFile(PLEXANT_SOURCE_DIR "/examples/sticker_sheet.svg", &standin::CurrentDocument(),
                                         &error))
            << error;
        standin::SelectAll();
        standin::SetModalHook([hand](const standin::ModalCall& call) {
            if (call.name != kPlotDialogName) return 1;
            dm::WxADMDialog* dialog = ShownDialog(call.name);
            if (dialog == nullptr) ADD_FAILURE() << "the plot dialog on the screen";
            else if (hand) hand(dialog);
            return static_cast<int>(kCloseItem);
        });
        standin::BeginTransaction();
        OpenPlotDialog(kPlotWholeDocument);
        standin::SetModalHook(nullptr);
    }
    // The sticker sheet plotted to the file through the plot dialog, Plot and
    // then the parameter dialog's Plot to File; the dialog's own actions
    // before Plot are the script's, or the hand's once it shows.
    void PlotToFile(const std::string& file, const std::vector<std::string>& script,
                    const std::function<void(dm::WxADMDialog*)>& hand) {
        for (const std::string& action : script) QueueDialogLine("\"Plexant Plot Dialog\" " + action);
        QueueDialogLine("\"Plexant Plot Param Dialog\" click 4");
        standin::AnswerFileDialog(file);
        InThePlotDialog(hand);
    }
    TempFolder files_{"hand-plot"};
};

TEST_F(HandPlotTest, AScaleTypedThenThePlotButtonPlotsAtThatScale) {
    const int asserts = dm::AssertCount();
    const std::string byScript = files_.File("script.dat"), byHand = files_.File("hand.dat");
    PlotToFile(byScript, {"set 31 50", "click 9"}, nullptr);
    PlotToFile(byHand, {}, [&byHand](dm::WxADMDialog* dialog) {
        GiveKeyboard(dialog);
        TypeIntoField(dialog, kScaleXItem, "50");
        ClickOnScreen(dm::FindItem(dialog, kPlotItem)->control);
        EXPECT_TRUE(RunUntil([&byHand] {
            return std::filesystem::exists(byHand) && ShownDialog("Plexant Plot Param Dialog") == nullptr;
        })) << "the plot file";
    });
    const std::string script = ReadFile(byScript), hand = ReadFile(byHand);
    ASSERT_FALSE(script.empty());
    // The sticker sheet is 63.5 mm high: at 50 % the sheet's length is half of it.
    EXPECT_NE(script.find("ZX31.75"), std::string::npos) << script.substr(0, 200);
    EXPECT_EQ(hand, script) << "the plot file made by hand is the one made by script";
    EXPECT_EQ(dm::AssertCount(), asserts) << "the toolkit's own checks";
}

// A zoom typed into the zoom field and Return zooms the preview as the
// script's set does.
TEST_F(HandPlotTest, AZoomTypedThenReturnZoomsThePreview) {
    const int asserts = dm::AssertCount();
    double scripted = 0, byHand = 0;
    std::string shown;
    InThePlotDialog([&](dm::WxADMDialog* dialog) {
        dm::TypeText(dm::FindItem(dialog, kZoomFieldItem), "200");
        scripted = gSettings->previewZoom;
        dm::TypeText(dm::FindItem(dialog, kZoomFieldItem), "50");
        GiveKeyboard(dialog);
        TypeIntoField(dialog, kZoomFieldItem, "200");
        Keys("Return");
        EXPECT_TRUE(RunUntil([] { return gSettings->previewZoom != 0.5; })) << "zoomed";
        byHand = gSettings->previewZoom;
        shown = ShownText(dialog, kZoomFieldItem);
    });
    EXPECT_DOUBLE_EQ(scripted, 2.0);
    EXPECT_DOUBLE_EQ(byHand, scripted);
    EXPECT_EQ(shown, "200.00%");
    EXPECT_EQ(dm::AssertCount(), asserts) << "the toolkit's own checks";
}

// The upper arrow of the copies held down by the pointer: the copies go up
// one at a time while it is held, and stop when it is let go.
TEST_F(HandPlotTest, AHeldCopiesArrowStepsUntilItIsLetGo) {
    const int asserts = dm::AssertCount();
    gSettings->copiesX = 1;
    int32_t held = 0, after = 0;
    bool repeatsAfter = true;
    std::string shown;
    InThePlotDialog([&](dm::WxADMDialog* dialog) {
        dm::WxADMItem* copies = dm::FindItem(dialog, kCopiesXItem);
        wxWindow* arrows = dm::SpinArrowButtons(copies);
        const wxPoint upper = arrows->ClientToScreen(wxPoint(arrows->GetClientSize().x / 2, 2));
        EXPECT_EQ(Xdotool({"mousemove", "--sync", std::to_string(upper.x), std::to_string(upper.y)}), 0);
        EXPECT_EQ(Xdotool({"mousedown", "1"}), 0);
        EXPECT_TRUE(RunUntil([] { return gSettings->copiesX >= 5; })) << "still " << gSettings->copiesX;
        held = gSettings->copiesX;
        EXPECT_EQ(Xdotool({"mouseup", "1"}), 0);
        EXPECT_TRUE(RunUntil([copies] { return !dm::SpinArrowRepeats(copies); })) << "let go";
        RunPending();
        after = gSettings->copiesX;
        repeatsAfter = dm::SpinArrowRepeats(copies);
        shown = ShownText(dialog, kCopiesXItem);
    });
    EXPECT_GE(held, 5);
    EXPECT_LE(after - held, 2) << "no more than the steps already due as it was let go";
    EXPECT_FALSE(repeatsAfter);
    EXPECT_EQ(shown, std::to_string(after)) << "the field shows the copies";
    EXPECT_EQ(dm::AssertCount(), asserts) << "the toolkit's own checks";
}

// ---- The export to a typed hot folder ---------------------------------------------------

class HandExportTest : public RipExportTest {
protected:
    void SetUp() override {
        RipExportTest::SetUp();
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kPella-ASeries>");
        gSettings->dylOutputDialogBounds = hostsdk::IntRect{};
        gSettings->dylOutputPath[0] = '\0';  // no folder until one is typed
    }
    void TearDown() override {
        standin::SetModalHook(nullptr);
        RipExportTest::TearDown();
    }
    std::vector<std::string> JobNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(hot_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    void EmptyHotFolder() const {
        for (const auto& entry : std::filesystem::directory_iterator(hot_)) std::filesystem::remove_all(entry.path());
    }
};

TEST_F(HandExportTest, AHotFolderTypedThenOutputSendsTheJobsThere) {
    const int asserts = dm::AssertCount();
    Prepare(Drawing(false));
    std::string error;
    ASSERT_TRUE(standin::SaveDocument(scratch_.File("poster.svg"), &error)) << error;
    QueueDialogLine("\"Plexant Dyelane Output Dialog\" set 8 \"" + hot_ + "\"");
    QueueDialogLine("\"Plexant Dyelane Output Dialog\" click 4");
    ASSERT_EQ(RunRipOutput(), 0);
    const ripsim::Report scripted = Rip();
    ASSERT_FALSE(scripted.jobs.empty());
    EXPECT_EQ(Problems(scripted), "");
    const size_t scriptedJobs = JobNames().size();
    EmptyHotFolder();

    gSettings->dylOutputPath[0] = '\0';
    Prepare(Drawing(false));
    ASSERT_TRUE(standin::SaveDocument(scratch_.File("poster.svg"), &error)) << error;
    const std::string folder = hot_;
    bool ran = false;
    standin::SetModalHook([&ran, &folder](const standin::ModalCall& call) {
        if (call.name != "Plexant Dyelane Output Dialog") return 1;
        ran = true;
        dm::WxADMDialog* dialog = ShownDialog(call.name);
        if (dialog == nullptr) {
            ADD_FAILURE() << "the output dialog on the screen";
            return 5;
        }
        GiveKeyboard(dialog);
        TypeIntoField(dialog, 8, folder);
        Keys("Tab");
        ClickOnScreen(dm::FindItem(dialog, 4)->control);
        EXPECT_TRUE(RunUntil([dialog] { return !dm::IsLive(dialog) || dialog->ended; })) << "Output ends the dialog";
        return 5;  // Cancel, when the hand did not end it
    });
    EXPECT_EQ(RunRipOutput(), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(standin::Alerts().size(), 0u) << (standin::Alerts().empty() ? "" : standin::Alerts().back().text);
    const ripsim::Report byHand = Rip();
    EXPECT_EQ(Problems(byHand), "");
    EXPECT_EQ(JobNames().size(), scriptedJobs) << "the jobs the script's run sent";
    EXPECT_EQ(byHand.jobs.size(), scripted.jobs.size());
    EXPECT_EQ(dm::AssertCount(), asserts) << "the toolkit's own checks";
}

// ---- The firmware file typed into the wizard ---------------------------------------------

class HandWizardTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kRovaNSeries>");
        std::snprintf(gSettings->command, sizeof gSettings->command, "%s", "<Korvel-2>");
        std::snprintf(gSettings->language, sizeof gSettings->language, "%s", "JAPANESE");
    }
    void TearDown() override {
        standin::SetModalHook(nullptr);
        DialogTest::TearDown();
    }
    // The wizard's message as it ended (Cancel) after the actions.
    static std::string EndedAt() { return ItemOf(standin::DialogRuns().back(), kWizardMessageItem).text; }
    TempFolder files_{"hand-wizard"};
};

// The firmware file's path typed into its field enables Next, whose click
// goes on to the next step, as the path set by script does.
TEST_F(HandWizardTest, ATypedFilePathEnablesNext) {
    const int asserts = dm::AssertCount();
    const std::string rom = files_.File("rom.bin");
    std::ofstream(rom) << "ROM";
    QueueDialogActions(kFirmwareDialogName,
                       std::vector<std::string>{"click 4", "click 4", "set 10 \"" + rom + "\"", "click 4", "end 2"});
    EXPECT_EQ(RunFirmwareUpdateWizard(), 2);
    const std::string scripted = EndedAt();

    QueueDialogActions(kFirmwareDialogName, std::vector<std::string>{"click 4", "click 4"});
    bool enabled = false;
    standin::SetModalHook([&enabled, &rom](const standin::ModalCall& call) {
        dm::WxADMDialog* dialog = ShownDialog(call.name);
        if (call.name != kFirmwareDialogName || dialog == nullptr) return 2;
        GiveKeyboard(dialog);
        TypeIntoField(dialog, kWizardPathItem, rom);
        wxWindow* next = dm::FindItem(dialog, kWizardNextItem)->control;
        enabled = next->IsEnabled();
        const std::string before = dm::FindItem(dialog, kWizardMessageItem)->text;
        ClickOnScreen(next);
        EXPECT_TRUE(RunUntil([dialog, &before] { return dm::FindItem(dialog, kWizardMessageItem)->text != before; }))
            << "Next goes on";
        return 2;
    });
    EXPECT_EQ(RunFirmwareUpdateWizard(), 2);
    EXPECT_TRUE(enabled) << "Next, once the path is typed";
    EXPECT_EQ(EndedAt(), scripted);
    EXPECT_EQ(dm::AssertCount(), asserts) << "the toolkit's own checks";
}

// ---- A medium renamed by a double click -------------------------------------------------

constexpr int kRova = 0;

class HandRenameTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        ::setenv("PLEXANT_USER_DATA_DIR", scratch_.path().c_str(), 1);
        std::strcpy(gSettings->language, "ENGLISH");
        HoldSuites();
        standin::ClearAlerts();
        SetCurrentConditionListIndex(kRova);
    }
    void TearDown() override {
        standin::SetModalHook(nullptr);
        FreeConditionStore();
        ::unsetenv("PLEXANT_USER_DATA_DIR");
        ConditionTest::TearDown();
    }
    void SavedList() {
        ASSERT_EQ(NewConditionList(kRova), 0);
        for (const char* name : {"M1", "M2", "M3"})
            ASSERT_EQ(AddConditionWithDefaults(kRova, ConditionCount(kRova), name), 0);
        ASSERT_EQ(SaveCurrentConditions(kRova), 0);
    }
    static std::string MediaNames() {
        std::string names;
        for (int n = 0; n < ConditionCount(kRova); ++n) {
            char name[kConditionTextSize];
            names += std::string(n ? "," : "") + ConditionName(kRova, n, name, sizeof name);
        }
        return names;
    }
};

TEST_F(HandRenameTest, ADoubleClickedMediumIsRenamedByTypingAndReturn) {
    const int asserts = dm::AssertCount();
    SavedList();
    QueueDialogActions(kToolSetupDialogName, std::vector<std::string>{"doubleclick 3 2", "click 166"});
    QueueDialogActions(kMediaNameDialogName, std::vector<std::string>{"set 3 Banner", "click 1"});
    int16_t entry = -1;
    EXPECT_EQ(RunOutputConditionDialog(&entry), 166);
    const std::string scripted = MediaNames();
    EXPECT_EQ(scripted, "M1,Banner,M3");

    SavedList();
    ASSERT_EQ(LoadCurrentConditions(kRova), 0);
    bool named = false;
    standin::SetModalHook([&named](const standin::ModalCall& call) {
        dm::WxADMDialog* dialog = ShownDialog(call.name);
        if (dialog == nullptr) {
            ADD_FAILURE() << call.name << " on the screen";
            return 2;
        }
        if (call.name == kMediaNameDialogName) {
            // No click into the field: its set-up gave it the keyboard.
            named = true;
            GiveKeyboard(dialog);
            TypeKeys("Banner");
            Keys("Return");
            EXPECT_TRUE(RunUntil([dialog] { return !dm::IsLive(dialog) || dialog->ended; })) << "Return ends it";
            return 2;
        }
        if (call.name != kToolSetupDialogName) return 2;
        // The second row of the media list.
        wxWindow* list = dm::FindItem(dialog, 3)->control;
        const wxPoint row = list->ClientToScreen(wxPoint(20, dm::kListRowHeight + dm::kListRowHeight / 2));
        EXPECT_EQ(Xdotool({"mousemove", "--sync", std::to_string(row.x), std::to_string(row.y)}), 0);
        EXPECT_EQ(Xdotool({"click", "--repeat", "2", "--delay", "1", "1"}), 0);
        EXPECT_TRUE(RunUntil([] { return MediaNames() != "M1,M2,M3"; })) << "renamed";
        return 166;
    });
    entry = -1;
    EXPECT_EQ(RunOutputConditionDialog(&entry), 166);
    EXPECT_TRUE(named) << "the name dialog opened";
    EXPECT_EQ(MediaNames(), scripted);
    EXPECT_EQ(dm::AssertCount(), asserts) << "the toolkit's own checks";
}

}  // namespace
}  // namespace plexant::testing
