// The hot-folder output command and its dialog in process: the model check,
// the readied layers and their states taken back, the layout values and
// sizes, the layer list's cells and menus, OK's checks and errors, the
// preview's matrices, zoom, pixels and resize grip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "conditions/condition_list.h"
#include "ripexport/export_leftovers.h"
#include "ripexport/rip_output.h"
#include "ripexport/rip_output_dialog.h"
#include "ripexport/rip_output_preview.h"
#include "shell/dialog_ids/rip_output.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "support/progress_display.h"
#include "support/rip_export_fixture.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

// The quoted title plus a trailing space is the prefix of each queued dialog action, so a queued
// line reads `"Plexant Dyelane Output Dialog" click 5`. The action texts below leave the title
// out, and a line queued directly has to add it.
constexpr const char* kDialog = "\"Plexant Dyelane Output Dialog\" ";

// Base for the tests that drive the command through queued actions. The tests first load a
// drawing, then queue the actions, then call RunRipOutput, which runs the dialog to its end before
// it returns. After that they read the recorded dialog run, the alerts, the hot folder and the
// settings.
class RipOutputTest : public RipExportTest {
protected:
    // Each test starts with a model the command accepts and with zeroed dialog bounds. Zeroed
    // bounds count as a first run, so the dialog opens at the work area; a test about stored
    // bounds or another model sets its own values afterwards.
    void SetUp() override {
        RipExportTest::SetUp();
        Model("<kPella-ASeries>");
        gSettings->dylOutputDialogBounds = hostsdk::IntRect{};
    }
    // Replaces the model key in the settings' fixed buffer; a key longer than the buffer would be
    // cut off, still terminated.
    static void Model(const char* key) { std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", key); }

    // The drawing loaded and selected in a transaction, the actions queued,
    // the command run.
    int32_t Run(const std::string& drawing, std::initializer_list<std::string> actions) {
        // The actions must be queued before the command starts, since control comes back only when
        // the dialog has ended. A list normally ends in "click 4" (OK) or "click 5" (Cancel);
        // without either, the host ends the dialog when the queue runs out.
        Prepare(drawing);
        for (const std::string& a : actions) Queue(std::string(kDialog) + a);
        return RunRipOutput();
    }
    // Needs at least one dialog run on record, because back() on an empty list is undefined. A
    // model that is refused adds no run, so after such a call this would still give the run before
    // it.
    static const standin::DialogRun& LastRun() { return standin::DialogRuns().back(); }
    // The screen's work area as the dialog manager gives it (the display's, on host 19).
    static hostsdk::DialogRect WorkArea() {
        hostsdk::DialogRect work{};
        sADMBasic->GetWorkArea(&work);
        return work;
    }
    // Looks the item up in the last dialog run as it was left at the end. An unknown id fails the
    // test but does not stop it: the caller gets a default state, and the remaining expectations
    // still run. Take the reference after the Run being checked, since it points into that run's
    // record.
    static const standin::DialogItemState& ItemOf(int32_t id) {
        for (const auto& item : LastRun().items)
            if (item.id == id) return item;
        // Static because the function returns a reference, which must outlive the call.
        static const standin::DialogItemState none{};
        ADD_FAILURE() << "no item " << id;
        return none;
    }
    // Counts the files directly in the hot folder and does not look into subfolders. Jobs left by
    // an earlier case count too, which is why the loops below empty the folder before or after
    // each case.
    size_t Jobs() const {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(hot_)) n += entry.is_regular_file() ? 1 : 0;
        return n;
    }
    // Compares the whole localized text, so the key must be one whose message has no parts filled
    // in. An alert still on record from an earlier case would match as well.
    bool Alerted(const char* key) const {
        for (const standin::Alert& alert : standin::Alerts())
            if (alert.text == Localize(key)) return true;
        return false;
    }
};

// "Frame" (the bottom layer) is not printed in the host: a cut row.
std::string CutDrawing(bool marks = false) {
    // The 22 is the length of inkscape:label="Frame": 14 characters for the attribute name, one
    // for the equals sign and seven for the quoted word. It must change with the label. If the
    // drawing lost that label, find would return npos and replace would throw.
    std::string drawing = Drawing(marks);
    drawing.replace(drawing.find(R"(inkscape:label="Frame")"), 22, R"(inkscape:label="Frame" plexant:printable="0")");
    return drawing;
}

// A refused model shows in three places at once: the return code, the alert and the absence of a
// new dialog run. An accepted one gives 0, one more run and no such alert.
TEST_F(RipOutputTest, OnlyPrinterCuttersOpenTheDialog) {
    const struct {
        const char* model;
        bool opens;
    } cases[] = {{"<kRovaNSeries>", false}, {"<kTarnSeries>", false}, {"<kPella-ASeries>", true},
                 {"<kPella-BSeries>", true}, {"<kPella-CSeries>", true}, {"<kVell>", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Model(c.model);
        ClearCautions();
        // The runs pile up over the cases, so the check is on the increase and not on the total.
        const size_t runs = standin::DialogRuns().size();
        const int32_t code = Run(Drawing(false), {"click 5"});
        EXPECT_EQ(code, c.opens ? 0 : FunctionNotSupport);
        EXPECT_EQ(standin::DialogRuns().size(), runs + (c.opens ? 1 : 0));
        EXPECT_EQ(Alerted("<kFunctionNotSupportMsg>"), !c.opens);
        ExpectUnchanged();
    }
}

// Covers the two drawings with nothing to output, which end in an error, and then three ways out
// of a normal run. In each the command has readied the layers for the export and must undo that,
// whether a job was written, the dialog was cancelled or the write failed.
TEST_F(RipOutputTest, TheDocumentAndEveryLayerStateComeBack) {
    // Only a hidden layer, or a visible layer whose only art is hidden: nothing to output.
    for (
        const char* drawing :
        {R"(<g inkscape:groupmode="layer" inkscape:label="H" style="display:none"><rect width="5" height="5"/></g>)",
         R"(<g inkscape:groupmode="layer" inkscape:label="A"><rect width="5" height="5" style="display:none"/></g>)"}) {
        ClearCautions();
        EXPECT_EQ(Run(drawing, {"click 5"}), NoDataError2);
        EXPECT_TRUE(Alerted("<kNoDataError2Msg>"));
        ExpectUnchanged();
    }
    // A hidden, locked, template layer and a visible one with art, for OK, Cancel and a failing export.
    const std::string drawing =
        R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none" plexant:locked="1"><rect width="5" height="5"/></g>)" +
        Drawing(false);
    struct Case {
        const char* name;
        std::initializer_list<std::string> actions;
        const char* fail;
    } cases[] = {
        {"OK", {"set 8 \"" + hot_ + "\"", "click 4"}, nullptr},
        {"Cancel", {"click 5"}, nullptr},
        {"a failing export", {"set 8 \"" + hot_ + "\"", "click 4"}, "AI Document Suite.WriteDocument"},
    };
    // The hidden layer comes first in the drawing and is therefore the bottom one, index 2 above
    // which lie "Frame" and "Sticker".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(drawing);
        ASSERT_EQ(sAILayer->SetLayerIsTemplate(Layer(2), true), 0);
        // The template flag was set after the drawing was prepared, so the snapshot is taken again
        // to include it. Otherwise the comparison would report the test's own change as one made
        // by the command.
        before_ = standin::CurrentDocument().Snapshot();
        // The snapshot compares the document as a whole; the saved states add the flags of each
        // layer, so a mismatch names the flag and the layer index.
        const std::vector<RipLayerState> states = SaveRipLayerStates();
        for (const std::string& a : c.actions) Queue(std::string(kDialog) + a);
        // Armed only after the set-up, so the failure hits the command's own write, and disarmed
        // before the checks, which call the host again.
        if (c.fail != nullptr) standin::FailCall(c.fail, hostsdk::kOutOfMemoryError);
        RunRipOutput();
        standin::FailCall(nullptr, 0);
        ExpectUnchanged();
        const std::vector<RipLayerState> after = SaveRipLayerStates();
        // Stops here if a layer is missing or added, because the loop below indexes both lists
        // with the same i.
        ASSERT_EQ(after.size(), states.size());
        for (size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(after[i].layer, states[i].layer);
            EXPECT_EQ(after[i].visible, states[i].visible) << i;
            EXPECT_EQ(after[i].preview, states[i].preview) << i;
            EXPECT_EQ(after[i].editable, states[i].editable) << i;
            EXPECT_EQ(after[i].printed, states[i].printed) << i;
            EXPECT_EQ(after[i].isTemplate, states[i].isTemplate) << i;
        }
        // The OK case leaves its jobs behind; they are removed so that the next case starts with
        // an empty folder.
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove(entry.path());
    }
}

// The first two cases have all five flags on and all off; the other five switch off one flag each.
// A restore that mixes up two flags, or forces one of them on, fails in at least one of these.
TEST_F(RipOutputTest, EachLayerStateSurvivesTheCommand) {
    struct Flags {
        bool visible, preview, editable, printed, isTemplate;
    } cases[] = {{true, true, true, true, true},   {false, false, false, false, false}, {false, true, true, true, true},
                 {true, false, true, true, true},  {true, true, false, true, true},     {true, true, true, false, true},
                 {true, true, true, true, false}};
    for (const Flags& f : cases) {
        // The trace is the five flags as digits in the order of the struct: 01111 is the layer
        // that is hidden and has the other four flags on.
        SCOPED_TRACE(std::to_string(f.visible) + std::to_string(f.preview) + std::to_string(f.editable) +
                     std::to_string(f.printed) + std::to_string(f.isTemplate));
        Prepare(Drawing(false));
        const hostsdk::LayerHandle top = Layer(0);
        ASSERT_EQ(sAILayer->SetLayerVisible(top, f.visible), 0);
        ASSERT_EQ(sAILayer->SetLayerPreview(top, f.preview), 0);
        ASSERT_EQ(sAILayer->SetLayerEditable(top, f.editable), 0);
        ASSERT_EQ(sAILayer->SetLayerPrintable(top, f.printed), 0);
        ASSERT_EQ(sAILayer->SetLayerIsTemplate(top, f.isTemplate), 0);
        Queue(std::string(kDialog) + "click 5");
        RunRipOutput();
        bool visible = false, preview = false, editable = false, printed = false, isTemplate = false;
        ASSERT_EQ(LayerCount(), 2);
        // The same handle must still be on top: the layer itself has to come back, not a new one
        // with equal flags. The getters below rely on this handle.
        ASSERT_EQ(Layer(0), top);
        ASSERT_EQ(sAILayer->GetLayerVisible(top, &visible), 0);
        ASSERT_EQ(sAILayer->GetLayerPreview(top, &preview), 0);
        ASSERT_EQ(sAILayer->GetLayerEditable(top, &editable), 0);
        ASSERT_EQ(sAILayer->GetLayerPrintable(top, &printed), 0);
        ASSERT_EQ(sAILayer->GetLayerIsTemplate(top, &isTemplate), 0);
        EXPECT_EQ(visible, f.visible);
        EXPECT_EQ(preview, f.preview);
        EXPECT_EQ(editable, f.editable);
        EXPECT_EQ(printed, f.printed);
        EXPECT_EQ(isTemplate, f.isTemplate);
    }
}

// The loop moves the moment of cancelling through five progress queries, so the cut copy is
// interrupted at different points of its making. The outcome must be the same each time: no cut
// copy, no alert, and the print job still written when OK follows.
TEST_F(RipOutputTest, ACancelledCutCopyFromARowLeavesItsFlagAndSaysNothing) {
    for (int query = 1; query <= 5; ++query) {
        SCOPED_TRACE(query);
        ClearCautions();
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove(entry.path());
        // Both layers printed: the press in row 0's cut cell starts the only cut copy.
        CancelProgressAfter(query);
        Run(Drawing(false), {"set 8 \"" + hot_ + "\"", "drag 63 30 5 30 5", "click 4"});
        // Turns the cancelling off again before the checks and for the tests that come later.
        CancelProgressAfter(0);
        EXPECT_TRUE(standin::Alerts().empty());
        // The names tell the parts apart: in these tests a job that goes out alone has 02 in its
        // name, while a print and cut pair both have 01. The 02 below therefore also says that no
        // cut part was exported.
        ASSERT_EQ(Jobs(), 1u) << "the print job alone";
        for (const auto& entry : fs::directory_iterator(hot_))
            EXPECT_EQ(entry.path().filename().string().rfind("KRW_PR_02_", 0), 0u);
        ExpectUnchanged();
    }
}

// Restoring has to go by layer and not by position. Here the readying deletes the hidden layer and
// the undo that should bring it back fails, so the indexes have shifted by one: restoring by index
// would hide "Art" and unlock it. The document does differ afterwards, hence no unchanged check.
TEST_F(RipOutputTest, AnUndoThatFailsGivesNoLayerAnothersStates) {
    Prepare(
        R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none"><rect width="5" height="5"/></g>)"
        R"(<g inkscape:groupmode="layer" inkscape:label="Art" plexant:locked="1"><rect width="5" height="5"/></g>)");
    Queue(std::string(kDialog) + "click 5");
    standin::FailCall("AI Undo Suite.UndoChanges", hostsdk::kBadParameterError, 1, true);
    RunRipOutput();
    standin::FailCall(nullptr, 0);
    // The hidden layer stayed deleted: "Art" is layer 0 now and keeps its own states, not the hidden one's.
    ASSERT_EQ(LayerCount(), 1);
    EXPECT_EQ(Title(Layer(0)), "Art");
    // Both start at the opposite of what is expected, so a getter that wrote nothing would fail
    // the test.
    bool visible = false, editable = true;
    ASSERT_EQ(sAILayer->GetLayerVisible(Layer(0), &visible), 0);
    ASSERT_EQ(sAILayer->GetLayerEditable(Layer(0), &editable), 0);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(editable);
}

// The stored wait time of 12000 is shown as it is for the first model and cut to 9999 for the
// second, whose limit is lower. The rest checks what the dialog fills in from the settings before
// any action.
TEST_F(RipOutputTest, InitShowsTheStoredValuesAndTheModelsLimits) {
    for (const auto& [model, shown] : {std::pair{"<kPella-ASeries>", "12000"}, std::pair{"<kPella-BSeries>", "9999"}}) {
        SCOPED_TRACE(model);
        Model(model);
        gSettings->dylOutputWaitTime = 12000;
        Run(Drawing(false), {"click 5"});
        // Only the start of the text is compared, as the item may show more after the number.
        EXPECT_EQ(ItemOf(50).text.substr(0, std::strlen(shown)), shown);
        EXPECT_EQ(ItemOf(21).text.substr(0, 1), "1");
        EXPECT_EQ(ItemOf(43).pictureId, 435);
        EXPECT_FALSE(ItemOf(1).visible);
        EXPECT_FALSE(ItemOf(2).visible);
        // A first run opens at the work area.
        EXPECT_EQ(LastRun().bounds.right - LastRun().bounds.left, WorkArea().right - WorkArea().left);
    }
    // The history as the hot folder's list, the set-up buttons enabled by their boxes.
    std::snprintf(gSettings->dylOutputPathHistory[0], kHotFolderPathWidth, "%s", "/a");
    // The empty slot between two used ones must be passed over: the list expected below is "/a",
    // "/b" with no blank entry.
    gSettings->dylOutputPathHistory[1][0] = '\0';
    std::snprintf(gSettings->dylOutputPathHistory[2], kHotFolderPathWidth, "%s", "/b");
    // One box on and the other off, so the two set-up buttons must differ: 54 follows the
    // automatic cut and 56 the clamp press.
    gSettings->dylOutputAutoCut = 1;
    gSettings->dylOutputClampPress = 0;
    Run(Drawing(false), {"click 5"});
    EXPECT_EQ(ItemOf(8).entries, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_TRUE(ItemOf(54).enabled);
    EXPECT_FALSE(ItemOf(56).enabled);
    // The folder chooser's folder becomes the hot folder, stored at once.
    standin::AnswerFolderChooser(hot_);
    Run(Drawing(false), {"click 7", "click 55", "click 5"});
    EXPECT_EQ(ItemOf(8).text, hot_);
    // The run ended with Cancel, yet the chosen folder is in the settings. The click on 55 in the
    // same run switched the clamp press on, which is why 56 is enabled now although it was not in
    // the run before.
    EXPECT_STREQ(gSettings->dylOutputPath, hot_.c_str());
    EXPECT_TRUE(ItemOf(56).enabled);
}

// The increments are in points whatever unit is shown: 28.346457 is one centimetre and 72 one
// inch. Centimetres and millimetres share the same steps. The large step is ten times the small
// one, and the two margins use a tenth of both, so with centimetres a margin moves by 2.83 pt, or
// 1 mm.
TEST_F(RipOutputTest, UnitsGiveTheLengthItemsTheirCodeAndSteps) {
    const struct {
        int position;
        const char* key;
        int32_t code;
        float small, large;
    } cases[] = {{1, "<kUnitCm>", hostsdk::kUnitCentimetres, 28.346457f, 283.46457f},
                 {2, "<kUnitMm>", hostsdk::kUnitMillimetres, 28.346457f, 283.46457f},
                 {3, "<kUnitInch>", hostsdk::kUnitInches, 72, 720},
                 {4, "<kUnitPt>", hostsdk::kUnitPoints, 10, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Run(Drawing(false), {"choose 47 " + std::to_string(c.position), "click 5"});
        EXPECT_STREQ(gSettings->dylOutputUnit, c.key);
        // Each item that shows a length must follow the unit, the computed sizes as well as the
        // fields that can be edited; one left out would show its number in the old unit.
        for (int32_t id : {15, 16, 17, 18, 19, 20, 23, 24, 25, 26}) EXPECT_EQ(ItemOf(id).units, c.code) << id;
        EXPECT_NEAR(ItemOf(15).smallIncrement, c.small, 1e-3);
        EXPECT_NEAR(ItemOf(18).largeIncrement, c.large, 1e-3);
        EXPECT_NEAR(ItemOf(23).smallIncrement, c.small / 10, 1e-3);
        EXPECT_NEAR(ItemOf(24).largeIncrement, c.large / 10, 1e-3);
    }
}

// One copy measures 100 + 2 * 1.4173229 = 102.83 pt. Three across with 10 pt between them give 3 *
// 102.83 + 2 * 10 = 328.50: the margin counts between copies, not after the last. On a 100 pt
// sheet the single copy is already too wide, and with the origin at 150 it reaches 252.83 on a
// sheet of 200.
TEST_F(RipOutputTest, SizesWarningAndOkFollowTheLayout) {
    // The used art: 100 x 100 pt ("Sticker" 50..150) and the frame within it, 0.5 mm around each.
    const float art = 100 + 2 * 1.4173229f;
    // clang-format off
    const struct {
        const char* name;
        std::initializer_list<std::string> actions;
        float objectW, objectH, totalW, totalH;
        bool warning;
    } cases[] = {
        {"as it opens", {}, art, art, art, art, false},
        {"three across, two down", {"set 21 3", "set 22 2", "set 23 \"10 pt\"", "set 24 \"0 pt\""}, art, art,
         3 * art + 20, 2 * art, false},
        {"beyond the sheet", {"set 15 \"100 pt\""}, art, art, art, art, true},
        {"origin pushes it off", {"set 16 \"200 pt\"", "set 18 \"150 pt\""}, art, art, art, art, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Points are chosen before anything else, so the texts read back below are in points and
        // can be compared with the computed sizes.
        std::vector<std::string> actions = {"choose 47 4"};
        actions.insert(actions.end(), c.actions.begin(), c.actions.end());
        actions.push_back("click 5");
        Prepare(Drawing(false));
        // The steps of Run are written out here because Run takes an initializer list and these
        // actions are put together in a vector.
        for (const std::string& a : actions) Queue(std::string(kDialog) + a);
        RunRipOutput();
        // stof reads the leading number and leaves whatever follows it, such as a unit.
        EXPECT_NEAR(std::stof(ItemOf(19).text), c.objectW, 1e-2);
        EXPECT_NEAR(std::stof(ItemOf(20).text), c.objectH, 1e-2);
        EXPECT_NEAR(std::stof(ItemOf(25).text), c.totalW, 1e-2);
        EXPECT_NEAR(std::stof(ItemOf(26).text), c.totalH, 1e-2);
        EXPECT_EQ(ItemOf(6).visible, c.warning);
        // The warning does not block OK. A layout beyond the sheet leads to a question when OK is
        // pressed, which a later test refuses.
        EXPECT_TRUE(ItemOf(4).enabled);
    }
}

// Each click turns the layout by one step, and the fourth brings back the first picture. The art
// is 100 x 20 pt on purpose: a square would not show the swap. After one click the size must read
// 22.83 x 102.83 instead of 102.83 x 22.83, and after two it is back.
TEST_F(RipOutputTest, RotationCyclesWithItsPicturesAndSwapsTheSize) {
    const std::string wide =
        R"(<g inkscape:groupmode="layer" inkscape:label="W"><rect x="0" y="0" width="100" height="20" fill="#000"/></g>)";
    const int32_t pictures[] = {435, 436, 437, 438, 435};
    for (int clicks = 0; clicks <= 4; ++clicks) {
        SCOPED_TRACE(clicks);
        std::vector<std::string> actions(static_cast<size_t>(clicks), "click 43");
        // Put in front of the clicks so that the sizes are shown in points.
        actions.insert(actions.begin(), "choose 47 4");
        actions.push_back("click 5");
        Prepare(wide);
        for (const std::string& a : actions) Queue(std::string(kDialog) + a);
        RunRipOutput();
        EXPECT_EQ(ItemOf(43).pictureId, pictures[clicks]);
        // An odd number of clicks means a quarter or three quarter turn, the two positions where
        // width and height change places.
        const bool turned = clicks % 2 == 1;
        EXPECT_NEAR(std::stof(ItemOf(19).text), (turned ? 20 : 100) + 2 * 1.4173229f, 2e-2);
        EXPECT_NEAR(std::stof(ItemOf(20).text), (turned ? 100 : 20) + 2 * 1.4173229f, 2e-2);
    }
}

// A drag that starts and ends at the same point is a press in the list, item 63. Its x picks the
// cell: 10 is the print cell, 30 the cut cell and 335 the condition. Its y picks the row: 5 lies
// in row 0 and 24 in row 1.
TEST_F(RipOutputTest, LayerRowCellsAndTheConditionMenuShapeTheJob) {
    // Row 0 "Sticker" (printed) leaves the print part; row 1 "Frame" (cut) gets the tool mode's CT2.
    standin::AnswerPopupMenu({7, ""});  // the list menu: tool mode
    standin::AnswerPopupMenu({3, ""});  // the row's condition: PEN, CT1, CT2
    Run(CutDrawing(), {"set 8 \"" + hot_ + "\"", "drag 63 10 5 10 5", "click 64", "drag 63 335 24 335 24", "click 4"});
    EXPECT_EQ(LastRun().endItem, 4);
    // The last menu opened was the row's own. The star marks its present condition, so the list is
    // as it was before CT2 was picked.
    const std::vector<std::string> menu = standin::LastPopupMenu();
    const std::vector<std::string> tools = {Localize("PEN"), std::string("*") + Localize("CT1"), Localize("CT2"),
                                            Localize("CT3"), Localize("HLF")};
    EXPECT_EQ(menu, tools) << "every row starts at CT1 in tool mode";
    ASSERT_EQ(Jobs(), 1u) << "a cut job alone";
    for (const auto& entry : fs::directory_iterator(hot_)) {
        EXPECT_EQ(entry.path().filename().string().rfind("KRW_CU_02_", 0), 0u) << entry.path();
        // The [CUT2] in the file shows that the choice made in the row reached the job and not
        // just the dialog.
        EXPECT_NE(ReadFile(entry.path().string()).find("[CUT2]"), std::string::npos);
    }
    ExpectUnchanged();
    // A press in the cut cell of a printed row makes its cut copy, with its progress.
    for (const auto& entry : fs::directory_iterator(hot_)) fs::remove(entry.path());
    Run(Drawing(false), {"set 8 \"" + hot_ + "\"", "drag 63 30 5 30 5", "click 4"});
    // Both layers start printed, so the press adds a cut part to a print part that stays. The two
    // jobs go out as a pair, and both names have 01.
    size_t cut = 0, print = 0;
    for (const auto& entry : fs::directory_iterator(hot_)) {
        cut += entry.path().filename().string().rfind("KRW_CU_01_", 0) == 0 ? 1 : 0;
        print += entry.path().filename().string().rfind("KRW_PR_01_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(cut, 1u);
    EXPECT_EQ(print, 1u);
}

// The rows' flags cannot be read from outside the dialog, so the test judges them by the jobs:
// choice 2 leaves a cut job alone and choice 4 a print job alone. The last case makes three
// choices in a row to show that the final one decides and nothing of the earlier ones remains.
TEST_F(RipOutputTest, TheListMenuSetsEveryRowsFlags) {
    // "Sticker" starts printed, "Frame" cut; the job names say which parts went out.
    const struct {
        std::vector<int> choices;
        std::vector<std::string> jobs;  // name prefixes, sorted
    } cases[] = {
        {{2}, {"KRW_CU_02_"}},
        {{4}, {"KRW_PR_02_"}},
        {{3}, {"KRW_CU_01_", "KRW_PR_01_"}},
        {{2, 1, 4}, {"KRW_PR_02_"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choices.size());
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove(entry.path());
        Prepare(CutDrawing());
        Queue(std::string(kDialog) + "set 8 \"" + hot_ + "\"");
        for (int choice : c.choices) {
            // One answer for each click that opens the menu, given in the same order.
            standin::AnswerPopupMenu({choice, ""});
            Queue(std::string(kDialog) + "click 64");
        }
        Queue(std::string(kDialog) + "click 4");
        RunRipOutput();
        std::vector<std::string> jobs;
        for (const auto& entry : fs::directory_iterator(hot_))
            jobs.push_back(entry.path().filename().string().substr(0, 10));
        // The order in which a directory is listed is not fixed, so the prefixes are sorted before
        // the comparison; the expected lists must be sorted too. Ten characters reach just past
        // the second number, as in KRW_CU_01_.
        std::sort(jobs.begin(), jobs.end());
        EXPECT_EQ(jobs, c.jobs);
        ExpectUnchanged();
    }
}

// That OK was refused is seen from the end item: had "click 4" closed the dialog, the run would
// have ended with 4, and the "click 5" after it would not be what ended it. Only the valid case
// ends with 4, and there both parts are written.
TEST_F(RipOutputTest, OkRefusesWhatCannotBeExportedAndStaysOpen) {
    const std::string tooLong = hot_ + "/" + std::string(300, 'x');
    // clang-format off
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        const char* message;  // the error shown; the dialog stays open for Cancel to end it
        int32_t ended;
        size_t jobs;
        bool marks = false;  // the drawing with register marks on "Sticker"
    } cases[] = {
        {"a hot folder too long to keep", {"set 8 \"" + tooLong + "\"", "click 4", "click 5"},
         "<kHotFolderNotFoundtMsg>", 5, 0},
        {"a hot folder that cannot be written", {"set 8 \"" + hot_ + "/none/such\"", "click 4", "click 5"},
         "<kHotFolderNotFoundtMsg>", 5, 0},
        {"a valid job", {"set 8 \"" + hot_ + "\"", "click 4"}, nullptr, 4, 2},
        // "Sticker" with the marks cut only, "Frame" printed and cut.
        {"register marks outside the print part",
         {"set 8 \"" + hot_ + "\"", "drag 63 10 5 10 5", "drag 63 30 5 30 5", "drag 63 10 24 10 24", "click 4", "click 5"},
         "<kTomboNotInPrintLayerMsg>", 5, 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearCautions();
        // Removes folders too, so that nothing a case may have created under the hot folder is
        // left for the next.
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove_all(entry.path());
        Prepare(CutDrawing(c.marks));
        for (const std::string& a : c.actions) Queue(std::string(kDialog) + a);
        RunRipOutput();
        EXPECT_EQ(LastRun().endItem, c.ended);
        if (c.message != nullptr) {
            EXPECT_TRUE(Alerted(c.message));
        }
        EXPECT_EQ(Jobs(), c.jobs);
        ExpectUnchanged();
    }
    // Off the sheet: the question refused closes the dialog without a job.
    ClearCautions();
    // The art is 102.83 pt wide and the sheet below 50 pt, so OK asks before exporting. Unlike the
    // errors above, a refusal here does not keep the dialog open: it ends with OK, but no job is
    // written.
    for (const auto& entry : fs::directory_iterator(hot_)) fs::remove_all(entry.path());
    AnswerNextCaution(false, "Plexant Caution Dialog");
    standin::SetQuestionAnswer(false);
    Prepare(CutDrawing());
    for (const char* a : {"choose 47 4", "set 15 \"50 pt\"", "click 4"}) Queue(std::string(kDialog) + a);
    RunRipOutput();
    EXPECT_EQ(LastRun().endItem, 4);
    EXPECT_EQ(Jobs(), 0u);
    EXPECT_EQ(Questions(), 1);
    // The answer stays in force until it is changed, so it is set back for the tests that follow.
    standin::SetQuestionAnswer(true);
}

// A write that failed names the file, says whether it lies in the hot
// folder or in the user-data folder, and gives the system's reason; the
// disk-full and read-only texts, which name neither, are not used.
TEST_F(RipOutputTest, WriteFailureMessagesNameTheFileTheFolderAndTheCause) {
    // The same file gets the same wording for each of the four causes, with only the reason at the
    // end differing. Disk full and read-only are among them because those two also have texts of
    // their own.
    const struct {
        WriteFolder folder;
        int error;
        const char* text;
    } cases[] = {
        {WriteFolder::kHotFolder, ENOSPC, "/rip/hot/KRW_PR_01_1.tvxpps could not be written in the hot folder: "},
        {WriteFolder::kHotFolder, EROFS, "/rip/hot/KRW_PR_01_1.tvxpps could not be written in the hot folder: "},
        {WriteFolder::kHotFolder, EACCES, "/rip/hot/KRW_PR_01_1.tvxpps could not be written in the hot folder: "},
        {WriteFolder::kHotFolder, ENOENT, "/rip/hot/KRW_PR_01_1.tvxpps could not be written in the hot folder: "},
        {WriteFolder::kUserData, ENOSPC, "/home/u/Plexant could not be written in Plexant's user-data folder: "},
        {WriteFolder::kUserData, EROFS, "/home/u/Plexant could not be written in Plexant's user-data folder: "},
        {WriteFolder::kUserData, ENOTDIR, "/home/u/Plexant could not be written in Plexant's user-data folder: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + std::to_string(c.error));
        // The path follows from the folder, as the expected texts above have these same two paths
        // written into them.
        const char* path = c.folder == WriteFolder::kHotFolder ? "/rip/hot/KRW_PR_01_1.tvxpps" : "/home/u/Plexant";
        char text[512];
        FormatErrorText(FileWriteFailure(path, c.error, c.folder), text, sizeof text);
        EXPECT_EQ(std::string(text), std::string(c.text) + std::strerror(c.error));
        // The same failure as the plain road made it, said of its folder.
        FormatErrorText(InWriteFolder(FileWriteFailure(path, c.error), c.folder), text, sizeof text);
        EXPECT_EQ(std::string(text), std::string(c.text) + std::strerror(c.error));
    }
    char text[512];
    // A failure reported by the host comes without a system reason, so its message advises what to
    // check instead.
    FormatErrorText(HostWriteFailure("/home/u/Plexant/Export-x/1.tvxcps"), text, sizeof text);
    EXPECT_EQ(std::string(text),
              "The drawing program could not write /home/u/Plexant/Export-x/1.tvxcps in Plexant's user-data folder. "
              "Check that the folder is there, that you may write in it and that its disk has free space, then "
              "export again.");
    // Codes no FileWriteFailure made stay as they are.
    EXPECT_EQ(InWriteFolder(UnknownError, WriteFolder::kUserData), UnknownError);
    EXPECT_EQ(InWriteFolder(HotFolderNotFound, WriteFolder::kUserData), HotFolderNotFound);
}

// The export's failures to write through the command: the host's EPS, a
// user-data folder that is a file, or whose Orvento/Plexant is one. Each
// message names the file or folder; nothing reaches the hot folder.
TEST_F(RipOutputTest, WriteFailuresOfTheExportNameTheFileAndItsFolder) {
    // The fixture's own user-data folder; the cases may point the environment variable elsewhere
    // and must put this one back.
    const std::string user = userData_.path();
    // The export's working folder has an owner mark in its name, so the expected path is built
    // with the same function and not written out.
    const std::string staging = user + "/Orvento/Plexant/Export-" + ExportOwnerMark() + "/";
    // A plain file used as the user-data folder. No folder can be made beneath a file, and the
    // system gives ENOTDIR as the reason.
    const std::string userFile = scratch_.File("user-data-file");
    WriteFile(userFile, "a file");
    const struct {
        const char* name;
        std::string userData;           // PLEXANT_USER_DATA_DIR
        std::string plexantFile;        // a file made in the place of Orvento/Plexant
        bool hostFails;                 // the host's EPS write fails
        std::vector<std::string> told;  // in the message
    } cases[] = {
        {"the host cannot write its EPS",
         user,
         "",
         true,
         {"The drawing program could not write " + staging, ".tvxcps in Plexant's user-data folder."}},
        {"the user-data folder a file",
         userFile,
         "",
         false,
         {userFile + " could not be written in Plexant's user-data folder: " + std::strerror(ENOTDIR)}},
        {"its Orvento/Plexant a file",
         user,
         user + "/Orvento/Plexant",
         false,
         {user + "/Orvento/Plexant could not be written in Plexant's user-data folder: " + std::strerror(ENOTDIR)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearCautions();
        standin::ClearAlerts();
        for (const auto& entry : fs::directory_iterator(hot_)) fs::remove_all(entry.path());
        // An earlier case may have left a folder or a file in this place. It has to go before the
        // next case can put its own file there.
        fs::remove_all(user + "/Orvento/Plexant");
        if (!c.plexantFile.empty()) WriteFile(c.plexantFile, "a file");
        ::setenv("PLEXANT_USER_DATA_DIR", c.userData.c_str(), 1);
        // Only the first case uses the host's failure; in the other two the folder itself must be
        // what stops the export.
        if (c.hostFails) standin::FailCall("AI Document Suite.WriteDocument", hostsdk::kCantWriteFileError);
        Run(CutDrawing(), {"set 8 \"" + hot_ + "\"", "click 4"});
        standin::FailCall(nullptr, 0);
        ::setenv("PLEXANT_USER_DATA_DIR", user.c_str(), 1);
        // The dialog has closed with OK: these failures come up in the export that follows it,
        // unlike the refused choices, which keep the dialog open.
        EXPECT_EQ(LastRun().endItem, kRipOkItem);
        std::string errors;
        // The texts are joined because a case may list several pieces to look for, and the name of
        // the host's file between two of them is not known here. Other kinds of alerts are left
        // out.
        for (const standin::Alert& alert : standin::Alerts()) errors += alert.kind == "error" ? alert.text + "\n" : "";
        for (const std::string& told : c.told) EXPECT_NE(errors.find(told), std::string::npos) << errors;
        EXPECT_FALSE(Alerted("<kDiskFullErrMsg>"));
        EXPECT_EQ(Jobs(), 0u);
        // Stricter than counting jobs: a leftover folder would also be found here.
        EXPECT_TRUE(fs::is_empty(hot_));
        ExpectUnchanged();
    }
    // The last case leaves a plain file where the export wants its folder; it would make later
    // exports fail.
    fs::remove(user + "/Orvento/Plexant");
}

// The stand-in host's EPS write that cannot give its file its name fails,
// and leaves no temporary beside it.
TEST_F(RipOutputTest, TheHostsWriteFailsWhenItsFileCannotBeRenamed) {
    // A file cannot be renamed onto a folder, so the write gets as far as its temporary and fails
    // at the last step. The host must then report the failure, remove the temporary and leave the
    // folder and its contents as they were.
    Prepare(Drawing(false));
    const std::string target = scratch_.File("taken.eps");
    fs::create_directories(target + "/inside");  // a folder in the file's place
    hostsdk::PlatformFileSpec file{};
    std::snprintf(file.path, sizeof file.path, "%s", target.c_str());
    EXPECT_EQ(sAIDocument->WriteDocument(&file, "Adobe Illustrator EPSF", false), hostsdk::kCantWriteFileError);
    EXPECT_FALSE(fs::exists(target + ".tmp"));
    EXPECT_TRUE(fs::is_directory(target + "/inside"));
}

// Calls the check directly on a table built here, without the dialog. Only mode 1 looks at the
// names: the same empty name passes in modes 0 and 2 and is an error in mode 1, and so is a name
// the current list does not have.
TEST_F(RipOutputTest, MediaModeNeedsAMediaOfTheCurrentListForEveryCutRow) {
    Prepare(CutDrawing());
    ASSERT_EQ(BuildRipLayerTable(nullptr), 0);
    RipLayerTable& t = gRipLayerTable;
    ASSERT_EQ(t.records.size(), 2u);
    char first[256] = "";
    // Taken from the list in use, so the test does not depend on what the media are called. If
    // that first entry is empty, the last case expects the error instead of success.
    ConditionName(CurrentConditionListIndex(), 0, first, sizeof first);
    const struct {
        int16_t mode;
        const char* name;
        int32_t expected;
    } cases[] = {{0, "", 0},
                 {2, "", 0},
                 {1, "", CutConditionSelectErr},
                 {1, "No such media", CutConditionSelectErr},
                 {1, first, first[0] != '\0' ? 0 : CutConditionSelectErr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.name);
        t.conditionMode = c.mode;
        for (RipLayerRecord& record : t.records)
            std::snprintf(record.conditionName, sizeof record.conditionName, "%s", c.name);
        // Row 0 is "Sticker", which is printed and not cut. Its name is cleared again in each
        // case, so the final one passes only if print rows are not asked for a media.
        t.records[0].conditionName[0] = '\0';  // a print row needs none
        EXPECT_EQ(CheckRipOutputChoices(), c.expected);
    }
}

// The name has to pass through the list, the row's record and OK's check without losing a
// character: a name cut short on the way would no longer match the list, and OK would refuse it.
TEST_F(RipOutputTest, AMediaOfTheLongestNameAListHoldsIsExported) {
    const std::string longest(kConditionNameMax, 'm');
    // The list is found by the model key, so the name goes into the list that belongs to the model
    // the command runs with.
    const int list = ConditionListIndex(gSettings->plotter);
    ASSERT_EQ(SetConditionName(list, 0, longest.c_str()), 0);
    standin::AnswerPopupMenu({6, ""});  // the list menu: media mode, every row the first media
    Run(CutDrawing(), {"set 8 \"" + hot_ + "\"", "click 64", "click 4"});
    EXPECT_EQ(LastRun().endItem, 4) << "OK took the media";
    ASSERT_EQ(Jobs(), 2u) << "the print and cut jobs";
    for (const auto& entry : fs::directory_iterator(hot_)) {
        // Of the two jobs only the one with this extension is the cut part and has the condition
        // line.
        if (entry.path().extension() == ".tvxcps") {
            EXPECT_NE(ReadFile(entry.path().string()).find("%OrventoCutCondition: KRW_CD_1 [CUT1] 20 100"),
                      std::string::npos)
                << "the cut row has the media's condition";
        }
    }
}

// Cancel drops the job but not the options. The unit is points, so the numbers typed in can be
// looked up unchanged among the stored values.
TEST_F(RipOutputTest, CancelStoresTheOptionsAndWritesNoJob) {
    Run(Drawing(false), {"set 8 \"" + hot_ + "\"", "choose 47 4", "set 15 \"500 pt\"", "set 23 \"3 pt\"", "click 52",
                         "click 55", "set 50 42", "click 5"});
    EXPECT_EQ(Jobs(), 0u);
    const struct {
        const char* key;
        float value;
    } reals[] = {{"DylOutputSheetWidth", 500}, {"DylOutputWidthMargin", 3}};
    for (const auto& r : reals) {
        const standin::PreferenceValue* stored = standin::FindPreference("Plexant51", r.key);
        // Stops before the pointer is used; a key that was not stored gives null.
        ASSERT_NE(stored, nullptr) << r.key;
        EXPECT_NEAR(stored->realValue, r.value, 1e-3) << r.key;
    }
    // Each starts at the opposite of the expected value, so a read that wrote nothing would be
    // noticed. The clicks on 52 and 55 turned the sheet feed off and the clamp press on.
    bool feed = true, clamp = false;
    EXPECT_TRUE(StoredBool("DylOutputSheetFeed", &feed));
    EXPECT_FALSE(feed);
    EXPECT_TRUE(StoredBool("DylOutputClampPress", &clamp));
    EXPECT_TRUE(clamp);
    EXPECT_EQ(gSettings->dylOutputWaitTime, 42);
    EXPECT_STREQ(gSettings->dylOutputUnit, "<kUnitPt>");
    EXPECT_NE(standin::FindPreference("Plexant51", "DylOutputDialogBounds"), nullptr);
    EXPECT_STREQ(gSettings->dylOutputPathHistory[0], hot_.c_str());
}

// The list has no closing click, so the dialog ends by neither OK nor Cancel. In contrast to
// Cancel, the sheet width typed in must then not be stored either.
TEST_F(RipOutputTest, ADialogEndedByTheHostExportsAndStoresNothing) {
    Run(Drawing(false), {"set 8 \"" + hot_ + "\"", "set 15 \"500 pt\""});
    EXPECT_NE(LastRun().endItem, kRipOkItem);
    EXPECT_NE(LastRun().endItem, kRipCancelItem);
    EXPECT_EQ(Jobs(), 0u);
    EXPECT_EQ(standin::FindPreference("Plexant51", "DylOutputSheetWidth"), nullptr);
    ExpectUnchanged();
}

// ---- The preview ------------------------------------------------------------------------------

TEST(RipPreviewMatrixTest, TheArtLandsAtTheOriginTurnedAndMirrored) {
    const hostsdk::RealRect used{10, 50, 110, 20};  // left, top, right, bottom: 100 x 30
    for (int32_t mirror : {0, 1}) {
        for (int32_t rotation : {0, 90, 180, 270}) {
            SCOPED_TRACE(std::to_string(rotation) + (mirror ? " mirrored" : ""));
            const RipMatrix m = RipArtMatrix(used, rotation, mirror, 7, 9);
            const bool turned = rotation == 90 || rotation == 270;
            const double w = turned ? 30 : 100, h = turned ? 100 : 30;
            double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
            for (const RipPoint p : {RipPoint{10, 20}, RipPoint{110, 20}, RipPoint{10, 50}, RipPoint{110, 50}}) {
                const RipPoint q = ApplyRipMatrix(m, p);
                minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
                minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
            }
            EXPECT_NEAR(minX, 7, 1e-9);
            EXPECT_NEAR(maxX, 7 + w, 1e-9);
            EXPECT_NEAR(minY, 9, 1e-9);
            EXPECT_NEAR(maxY, 9 + h, 1e-9);
            // The lower-left corner goes where the turn and mirror take it.
            const RipPoint ll = ApplyRipMatrix(m, {10, 20});
            // Where the lower-left corner goes, by rotation / 90: plain, then mirrored.
            static const char* const kCorner[2][4] = {{"LB", "RB", "RT", "LT"}, {"RB", "RT", "LT", "LB"}};
            // The letters give the side and then the edge. Plain at 90 degrees is "RB", so the
            // corner lands at (37, 9); mirrored at 180 it is "LT", so it lands at (7, 39).
            const std::string corner = kCorner[mirror][rotation / 90];
            const bool right = corner[0] == 'R', top = corner[1] == 'T';
            EXPECT_NEAR(ll.x, right ? 7 + w : 7, 1e-9);
            EXPECT_NEAR(ll.y, top ? 9 + h : 9, 1e-9);
        }
    }
}

// Sheet coordinates run from the lower-right corner to the left and upwards, while the pane's run
// to the right and down. One point on the sheet therefore lowers both pane coordinates by the
// zoom. The corner itself must stay put at any zoom.
TEST(RipPreviewMatrixTest, TheSheetOriginIsThePanesLowerRightCorner) {
    for (double zoom : {0.002, 0.5, 1.0, 64.0}) {
        gRipPreview = RipPreviewState{};
        gRipPreview.zoom = zoom;
        const RipPoint origin = ApplyRipMatrix(RipSheetMatrix(), {0, 0});
        EXPECT_NEAR(origin.x, kRipPaneWidth, 1e-9);
        EXPECT_NEAR(origin.y, kRipPaneHeight, 1e-9);
        const RipPoint one = ApplyRipMatrix(RipSheetMatrix(), {1, 1});
        EXPECT_NEAR(one.x, kRipPaneWidth - zoom, 1e-9);
        EXPECT_NEAR(one.y, kRipPaneHeight - zoom, 1e-9);
    }
    gRipPreview = RipPreviewState{};
    // Scrolling names the sheet position shown at the right edge: with 100, the sheet point x =
    // 100 lies where the origin was.
    gRipPreview.scrollX = 100;
    EXPECT_NEAR(ApplyRipMatrix(RipSheetMatrix(), {100, 0}).x, kRipPaneWidth, 1e-9);
}

// Button 75 takes the smaller of the two ratios so that the whole sheet fits, and 76 looks at the
// width alone. Button 77 uses the layout's size and shows the limits: a layout of 0.1 pt would
// need a far larger zoom and gets 64, while one of 60 m is held at 0.002.
TEST(RipPreviewZoomTest, ButtonsZoomToTheSheetItsWidthOrTheLayout) {
    gRipPreview = RipPreviewState{};
    const double w = kRipPaneWidth, h = kRipPaneHeight;
    EXPECT_NEAR(RipZoomFor(75, 1000, 2000, 10, 10), std::min(w / 1000, h / 2000), 1e-12);
    EXPECT_NEAR(RipZoomFor(76, 1000, 2000, 10, 10), w / 1000, 1e-12);
    EXPECT_NEAR(RipZoomFor(77, 1000, 2000, 0.1, 0.1), 64, 1e-12);
    EXPECT_NEAR(RipZoomFor(77, 1000, 2000, 170078.74, 170078.74), 0.002, 1e-12);  // 60 m
    // A sheet of no size keeps the zoom.
    gRipPreview.zoom = 0.25;
    EXPECT_EQ(RipZoomFor(75, 0, 0, 10, 10), 0.25);
    EXPECT_EQ(RipZoomFor(76, 0, 0, 10, 10), 0.25);
}

// The bar's range is the largest sheet side, 144566.92 pt, less what the pane shows. With 1000 pt
// visible that leaves 143566.92; a small step is a thirtieth of the visible width, 33.33, and a
// large one half of it, 500.
TEST_F(RipOutputTest, ScrollBarsFollowTheZoom) {
    // The whole 51 m sheet in the pane: both bars off.
    Run(Drawing(false), {"choose 47 4", "set 15 \"144566.92 pt\"", "set 16 \"144566.92 pt\"", "click 75", "click 5"});
    EXPECT_FALSE(ItemOf(73).enabled);
    EXPECT_FALSE(ItemOf(74).enabled);
    // A 1000 pt sheet across the pane: the horizontal bar spans the rest of the world.
    Run(Drawing(false), {"choose 47 4", "set 15 \"1000 pt\"", "click 76", "click 5"});
    const standin::DialogItemState& bar = ItemOf(73);
    EXPECT_TRUE(bar.enabled);
    // Measured against the pane's present width, not the designed one, because the dialog opens at
    // the work area and the pane grows with it.
    EXPECT_NEAR(gRipPreview.zoom, gRipPreview.paneWidth / 1000.0, 1e-9);
    EXPECT_NEAR(bar.maximum, 144566.92 - 1000, 0.5);
    EXPECT_NEAR(bar.smallIncrement, 1000.0 / 30, 1e-2);
    EXPECT_NEAR(bar.largeIncrement, 500, 1e-2);
    // The origin is at the right, so an unscrolled view is the far end of the bar and scrolling
    // leftwards lowers the position.
    EXPECT_NEAR(bar.position, bar.maximum, 1) << "offset 0: the bar at its maximum";
}

// Adds pixel checks: a run is driven as before, but the pane is saved to a PNG just before Cancel
// and the colours are read from that.
class RipPreviewTest : public RipOutputTest {
protected:
    void SetUp() override {
        RipOutputTest::SetUp();
        gSettings->initDispType[0] = '\0';  // zoom 1 at the start
    }
    // The pane as the dialog last painted it, through a snapshot before Cancel.
    standin::Picture Pane(const std::string& drawing, std::initializer_list<std::string> actions) {
        const std::string file = scratch_.File("pane.png");
        // A picture from an earlier call in the same test must not be read again if the new
        // snapshot is not written.
        std::filesystem::remove(file);
        Prepare(drawing);
        for (const std::string& a : actions) Queue(std::string(kDialog) + a);
        // Queued after the caller's actions and before Cancel, so it catches the pane with those
        // actions applied while the dialog is still open.
        Queue(std::string(kDialog) + "snapshot 72 \"" + file + "\"");
        Queue(std::string(kDialog) + "click 5");
        RunRipOutput();
        return standin::Picture::ReadPng(file);
    }
    // The limits leave room for smoothed edges, where a pixel is not pure black or red. The alpha
    // byte is not looked at.
    static bool Dark(uint32_t argb) {
        return ((argb >> 16) & 0xFF) < 60 && ((argb >> 8) & 0xFF) < 60 && (argb & 0xFF) < 60;
    }
    static bool Red(uint32_t argb) {
        return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) < 60 && (argb & 0xFF) < 60;
    }
    // Columns holding any pixel of the kind, as runs [start, end).
    template <class Kind>
    static std::vector<std::pair<int, int>> ColumnRuns(const standin::Picture& p, Kind kind) {
        std::vector<std::pair<int, int>> runs;
        int start = -1;
        // Goes one column beyond the picture on purpose. There no pixel is read and the column
        // counts as empty, which closes a run that reaches the right edge; without it the copy at
        // the sheet's origin could be lost.
        for (int x = 0; x <= p.width; ++x) {
            bool any = false;
            for (int y = 0; x < p.width && y < p.height && !any; ++y) any = kind(p.At(x, y));
            if (any && start < 0) start = x;
            if (!any && start >= 0) {
                runs.emplace_back(start, x);
                start = -1;
            }
        }
        return runs;
    }
};

// The red fill belongs to the print part and the thin black line to the cut part, so counting the
// two colours tells which parts a tab shows. The first picture, taken without touching a tab, must
// have both.
TEST_F(RipPreviewTest, TabsShowThePrintPartTheCutPartOrBoth) {
    // Zoom to the layout so the art fills the pane; "Frame" is cut, "Sticker" printed red.
    gSettings->dylOutputUnit[0] = '\0';
    const auto count = [](const standin::Picture& p, auto kind) {
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) n += kind(p.At(x, y)) ? 1 : 0;
        return n;
    };
    const standin::Picture both = Pane(CutDrawing(), {"click 77"});
    ASSERT_GT(both.width, 0);
    // The tabs where the strip painted them.
    const int32_t printX = gRipPreview.tabEdges[0] + 2, cutX = gRipPreview.tabEdges[1] + 2;
    ASSERT_GT(cutX, printX);
    const auto tab = [](int32_t x) { return "drag 78 " + std::to_string(x) + " 5 " + std::to_string(x) + " 5"; };
    const standin::Picture print = Pane(CutDrawing(), {"click 77", tab(printX)});
    const standin::Picture cut = Pane(CutDrawing(), {"click 77", tab(cutX)});
    EXPECT_GT(count(both, Red), 100);
    EXPECT_GT(count(both, Dark), 10);
    EXPECT_GT(count(print, Red), 100);
    EXPECT_EQ(count(cut, Red), 0) << "the cut part has no print colours";
    EXPECT_GT(count(cut, Dark), 10) << "the cut copy as thin black lines";
}

// Nothing is queued to close the dialog, so ending with the Cancel item shows that it closed
// itself. The failure must give a single error message, not one for each attempt to paint, and no
// job.
TEST_F(RipPreviewTest, AFailingPreviewIsReportedOnceAndClosesTheDialog) {
    ClearCautions();
    standin::FailCall("AI Draw Art Suite.CreateImagePort", hostsdk::kOutOfMemoryError, 1, true);
    Prepare(Drawing(false));
    RunRipOutput();
    standin::FailCall(nullptr, 0);
    EXPECT_EQ(LastRun().endItem, kRipCancelItem);
    int errors = 0;
    for (const standin::Alert& alert : standin::Alerts()) errors += alert.kind == "error" ? 1 : 0;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Jobs(), 0u);
    ExpectUnchanged();
}

TEST_F(RipPreviewTest, CopiesRepeatAcrossFromTheOriginAndStopAtThePanesEdge) {
    const std::string square =
        R"(<g inkscape:groupmode="layer" inkscape:label="S"><rect x="0" y="0" width="20" height="20" fill="#f00"/></g>)";
    // Points, zoom 1: three copies 20 + 1.4 pt wide with 10 pt between them.
    const standin::Picture three =
        Pane(square, {"choose 47 4", "set 21 3", "set 22 2", "set 23 \"10 pt\"", "set 24 \"10 pt\""});
    ASSERT_GT(three.width, 0);
    const auto runs = ColumnRuns(three, [](uint32_t c) { return Red(c); });
    // The two rows of copies lie one above the other, so they fall into the same columns and still
    // give three runs.
    ASSERT_EQ(runs.size(), 3u);
    // The first copy ends at the pane's right edge (the sheet origin) and the others follow leftwards.
    EXPECT_NEAR(runs[2].second, three.width - 1.4173229, 2);
    // Between two right edges lie one copy and one margin: 20 + 2.83 + 10 = 32.83 pt, the same
    // number of pixels at zoom 1.
    EXPECT_NEAR(runs[1].second - runs[0].second, 20 + 2 * 1.4173229 + 10, 1.5);
    // Many more copies than fit: the pane fills up to its left edge, and drawing stops there.
    const standin::Picture many = Pane(square, {"choose 47 4", "set 21 330", "set 23 \"10 pt\""});
    const auto manyRuns = ColumnRuns(many, [](uint32_t c) { return Red(c); });
    // The distance of 32.83 is rounded up to 33, so the division gives a count the pane surely
    // holds. The check after it wants the first red column within one such step of the left edge.
    EXPECT_GE(manyRuns.size(), static_cast<size_t>(many.width / 33));
    EXPECT_LE(manyRuns.front().first, 33);
}

// Dragging inwards must leave the dialog at its design of 794 x 534 with the pane at its designed
// size. Dragging outwards gives the gain to the pane, and the items at the right and bottom move
// along by the same amount.
TEST_F(RipPreviewTest, TheGripGrowsThePaneAndNeverShrinksTheDialogBelowItsDesign) {
    // From the designed size at the work area's corner.
    const hostsdk::DialogRect work = WorkArea();
    const hostsdk::IntRect designed{work.left, work.top, work.left + 794, work.top + 534};
    gSettings->dylOutputDialogBounds = designed;
    Run(Drawing(false), {"drag 69 5 5 -300 -300", "click 5"});
    EXPECT_EQ(gSettings->dylOutputDialogBounds.right - gSettings->dylOutputDialogBounds.left, 794);
    EXPECT_EQ(gSettings->dylOutputDialogBounds.bottom - gSettings->dylOutputDialogBounds.top, 534);
    EXPECT_EQ(gRipPreview.paneWidth, kRipPaneWidth);
    // The run before stored its bounds when it closed, so the start is set again to keep the
    // second drag independent of the first.
    gSettings->dylOutputDialogBounds = designed;
    Run(Drawing(false), {"drag 69 5 5 105 55", "click 5"});
    const hostsdk::IntRect& grown = gSettings->dylOutputDialogBounds;
    // The gain is read from the pane and not assumed from the drag. The dialog, the pane's item
    // and the moved items must then all agree with that one number.
    const int32_t dx = gRipPreview.paneWidth - kRipPaneWidth, dy = gRipPreview.paneHeight - kRipPaneHeight;
    EXPECT_GT(dx, 0);
    EXPECT_GT(dy, 0);
    EXPECT_EQ(grown.right - grown.left, 794 + dx);
    EXPECT_EQ(grown.bottom - grown.top, 534 + dy);
    EXPECT_EQ(ItemOf(72).bounds.right - ItemOf(72).bounds.left, gRipPreview.paneWidth);
    EXPECT_EQ(ItemOf(72).bounds.bottom - ItemOf(72).bounds.top, gRipPreview.paneHeight);
    EXPECT_EQ(ItemOf(4).bounds.left, 680 + dx);  // anchored to the right
    EXPECT_EQ(ItemOf(69).bounds.top, 521 + dy);  // and to the bottom
    // Stored bounds off the screen give the work area.
    gSettings->dylOutputDialogBounds = hostsdk::IntRect{5000, 5000, 5800, 5600};
    Run(Drawing(false), {"click 5"});
    EXPECT_EQ(gSettings->dylOutputDialogBounds.left, work.left);
    EXPECT_EQ(gSettings->dylOutputDialogBounds.right, work.right);
}

}  // namespace
}  // namespace plexant::testing
