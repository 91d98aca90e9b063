// The plot dialog on the stand-in host's headless dialog manager: the plot
// command on empty and filled documents, the items it builds, Close and the
// keys it stores, the frame's rules (origin side, model picture, bounds,
// grip), the layout handlers behind the items, and the Plot button with its
// parameter dialog in front of a plot job the test counts.
#include "plotdialog/plot_dialog.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "conditions/condition_import.h"
#include "conditions/condition_list.h"
#include "engine/layout_model.h"
#include "engine/tool_commands.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/plot_param_dialog.h"
#include "shell/dialog_ids/plot.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/preferences.h"
#include "support/dialog_fixture.h"
#include "support/document_fixture.h"
#include "support/files.h"
#include "support/plexhost_runner.h"
#include "support/temp_folder.h"
#include "ui/plot_items.h"

namespace plexant::testing {
namespace {

// Points per millimetre, 72 / 25.4. The tests write lengths as a number of millimetres times this,
// because the settings hold points: a margin of 7 mm is 7 * kMm, about 19.84.
constexpr float kMm = 2.834645669291339f;

// One layer with two shapes that differ in colour and kind, a black outline and a red filled
// circle. Tests that need the dialog to open load it, since a document without art gets the
// no-data message and no dialog.
constexpr const char* kStickers = R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
      <rect x="20" y="20" width="100" height="50" fill="none" stroke="#000000"/>
      <circle cx="200" cy="100" r="40" fill="#ff0000"/>
    </g>)";

// File-level rather than a fixture member because the job is installed as a plain function and has
// no fixture to reach. SetUp zeroes it, and tests that loop over cases zero it again for each
// pass.
int jobRuns = 0;
// The value -1 means no job ran. The flag itself is 0 or 1, so a cancelled plot can be told from
// one sent to the device.
int32_t jobOutputToFile = -1;
// Stands in for the plot job. It copies outputToFile while the job is running, because the flag is
// back at 0 by the time the plot command returns and a test could no longer see what the job was
// given.
int32_t CountingJob() {
    ++jobRuns;
    jobOutputToFile = gSettings->outputToFile;
    return 0;
}

// The condition commands the job sends for the saved condition it was given.
std::string jobConditionCommands;
// Builds the commands inside the job, from the condition name the settings hold at that moment.
// Clearing the text and resetting the last tool command first makes each run's text independent of
// the run before. The command builder's code is returned as the job's own result.
int32_t ConditionCommandsJob() {
    ++jobRuns;
    jobConditionCommands.clear();
    ResetLastToolCommand();
    return MakeToolConditionCommand(gSettings->cutConditionName, 0, &jobConditionCommands);
}

// Gives each test a Tarn plotter with Korvel-2 commands, a job that only counts, and an empty
// alert list. Tests queue dialog actions or set a modal hook, call Plot(), and then read the
// recorded dialog run, the stored preferences and the alerts.
class PlotDialogTest : public DocumentTest {
protected:
    // The base SetUp runs first, so the values written here are the ones the test starts with.
    // Tests that need another model or command language overwrite plotter and command themselves.
    void SetUp() override {
        DocumentTest::SetUp();
        jobRuns = 0;
        jobOutputToFile = -1;
        SetPlotJobProc(CountingJob);
        // The default model matters to tests that do not name one: the long-name test, for
        // example, takes its condition list index from this field.
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", ModelKeyText(ModelKey::Tarn));
        std::snprintf(gSettings->command, sizeof gSettings->command, "<Korvel-2>");
        gSettings->sheetRead = 0;
        gSettings->favoriteAutoApply = 0;
        gSettings->openPath = gSettings->lineWidth = gSettings->otherCheck = 0;  // no cautions before the dialog
        // HasErrorAlert() looks through the whole alert list, so an alert left from earlier would
        // fail a test that raised none.
        standin::ClearAlerts();
    }
    // Takes back the two procs before the base class tears the document down, so a later test
    // cannot run this one's job or division. The modal hook and the layout bounds proc are not
    // covered here: a test that sets either must clear it itself.
    void TearDown() override {
        SetPlotJobProc(nullptr);
        SetTileDivisionProc(nullptr);
        DocumentTest::TearDown();
    }

    // The plot command inside a host message, as the menu runs it.
    static int32_t Plot() {
        standin::BeginTransaction();
        return OpenPlotDialog(kPlotWholeDocument);
    }
    // Actions are queued per dialog name before the dialog opens. Several calls for the same
    // dialog add up in order, which lets a test build a script one action at a time.
    static void Script(const char* dialog, std::initializer_list<const char*> actions) {
        QueueDialogActions(dialog, actions);
    }
    // Searches from the newest run backwards, because runs of earlier passes stay in the list. The
    // result is null when the dialog did not open, so callers assert on it before use. It points
    // into the host's own list, so fetch it again after another Plot().
    static const standin::DialogRun* LastRun(const std::string& name) {
        const auto& runs = standin::DialogRuns();
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // Counts every recorded run of that name, including those before the step under test. To show
    // that a dialog stayed closed, compare the counts taken before and after.
    static int RunsOf(const std::string& name) {
        int n = 0;
        for (const auto& run : standin::DialogRuns()) n += run.name == name;
        return n;
    }
    // Finds an item's recorded state by id. A missing id is recorded as a test failure and an
    // empty static state is returned, so the caller's reference stays valid and its remaining
    // checks still run.
    static const standin::DialogItemState& ItemOf(const standin::DialogRun& run, int32_t id) {
        for (const auto& item : run.items)
            if (item.id == id) return item;
        static const standin::DialogItemState none{};
        ADD_FAILURE() << "no item " << id;
        return none;
    }
    // Only alerts of kind "error" count; warnings and questions do not. The first error's text is
    // printed, because the bare true or false in a failed expectation would not say what went
    // wrong.
    static bool HasErrorAlert() {
        for (const auto& alert : standin::Alerts())
            if (alert.kind == "error") {
                std::printf("alert: %s\n", alert.text.c_str());
                return true;
            }
        return false;
    }
};

// ---- The plot command -------------------------------------------------------------------

TEST_F(PlotDialogTest, AnEmptyDocumentReportsNoDataAndLeavesTheDocumentAsItWas) {
    // The layer exists but holds no art, so the command has a layer to look at and nothing to
    // plot.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"/>)");
    // Layers, art sets and host blocks are counted before the command and compared after it. A
    // working layer or an allocation left behind on this early way out shows up as a difference.
    const int layers = LayerCount();
    const int sets = standin::LiveArtSetCount();
    const int blocks = standin::LiveHostBlockCount();
    // Having nothing to plot is told to the user in an alert and is not an error code for the
    // host, so the command still returns 0.
    EXPECT_EQ(Plot(), 0);
    EXPECT_EQ(RunsOf(kPlotDialogName), 0);
    ASSERT_FALSE(standin::Alerts().empty());
    EXPECT_NE(standin::Alerts().back().text.find(Localize("<kNoDataErrorMsg>")), std::string::npos)
        << standin::Alerts().back().text;
    EXPECT_EQ(LayerCount(), layers);
    EXPECT_EQ(standin::LiveArtSetCount(), sets);
    EXPECT_EQ(standin::LiveHostBlockCount(), blocks);
}

// A raise inside the init proc must not cross the dialog manager: the init
// ends the dialog, and the command reports the code once and restores the
// document without storing the dialog's keys.
TEST_F(PlotDialogTest, AFailedInitEndsTheDialogAndLeavesTheDocumentAsItWas) {
    // Each case breaks one host call during the init. The third breaks the view update as well, so
    // two error alerts are expected: one for the init's failure and one for the update.
    const struct {
        const char* name;
        const char* failedCall;    // null: the list suite is missing, so the unit popup cannot be filled
        const char* failedUpdate;  // the view update fails too from the start, or null
        int errors;
    } cases[] = {
        {"no list suite", nullptr, nullptr, 1},
        {"an item is not created", "ADM Item Suite.ItemCreate", nullptr, 1},
        {"and the view is not updated", "ADM Item Suite.ItemCreate", "AI Document Suite.RedrawDocument", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is loaded anew for each case, with only the rectangle selected. A restore
        // that lost the selection, or selected everything, would be caught by the last two checks
        // of the pass.
        Load(R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
              <rect x="20" y="20" width="100" height="50" fill="none" stroke="#000000" plexant:selected="1"/>
              <circle cx="200" cy="100" r="40" fill="#ff0000"/>
            </g>)");
        standin::ClearAlerts();
        const int layers = LayerCount();
        const int sets = standin::LiveArtSetCount();
        const int blocks = standin::LiveHostBlockCount();
        // The suite pointer is global, so it is kept here and put back after the command. Without
        // that the next case would fail for the wrong reason.
        const hostsdk::ADMListSuite* lists = sADMList;
        if (c.failedCall == nullptr) sADMList = nullptr;
        else standin::FailCall(c.failedCall, hostsdk::kBadParameterError);
        if (c.failedUpdate != nullptr) standin::FailCall(c.failedUpdate, hostsdk::kBadParameterError, 1, true);
        // Inside a catch point, as the menu runs the command: nothing the
        // restore meets may skip its other steps.
        EXPECT_EQ(CatchErrors([] { RaiseIfError(Plot()); }), 0);
        // The suite and the failing calls are set right before the first assertion. A failed
        // ASSERT leaves the test at once and would otherwise carry the broken host into later
        // tests.
        sADMList = lists;
        if (c.failedCall != nullptr) standin::FailCall(c.failedCall, hostsdk::kNoError);
        if (c.failedUpdate != nullptr) standin::FailCall(c.failedUpdate, hostsdk::kNoError);
        const standin::DialogRun* run = LastRun(kPlotDialogName);
        ASSERT_NE(run, nullptr);
        // Item 0 shows that the init ended the dialog itself; the Close button would have given
        // 11.
        EXPECT_EQ(run->endItem, 0);
        int errors = 0;
        // The comparison adds 0 or 1, so this counts the error alerts. An exact count catches a
        // code reported twice as well as one not reported.
        for (const auto& alert : standin::Alerts()) errors += alert.kind == "error";
        EXPECT_EQ(errors, c.errors);
        // Unit and DialogBounds are among the keys an ordinary Close stores, so their absence
        // shows that the storing step was skipped.
        EXPECT_EQ(standin::FindPreference("Plexant51", "Unit"), nullptr);
        EXPECT_EQ(standin::FindPreference("Plexant51", "DialogBounds"), nullptr);
        EXPECT_EQ(LayerCount(), layers);
        EXPECT_EQ(standin::LiveArtSetCount(), sets);
        EXPECT_EQ(standin::LiveHostBlockCount(), blocks);
        EXPECT_EQ(gSettings->collected.layerCount, 0);
        EXPECT_EQ(gSettings->plotDialog, nullptr);
        // Sorting by left edge gives a fixed order whatever the stacking: the rectangle starts at
        // x 20 and the circle at 200 - 40 = 160, so art[0] is the selected rectangle.
        const std::vector<hostsdk::ArtHandle> art = ByLeft(Children(Root(Layer(0))));
        ASSERT_EQ(art.size(), 2u);
        EXPECT_TRUE(Attr(art[0], hostsdk::kArtSelected));
        EXPECT_FALSE(Attr(art[1], hostsdk::kArtSelected));
    }
}

// Opens the dialog with settings that are easy to recognise, closes it at once, and checks three
// things: the complete set of items, the keys that Close writes or leaves out, and the document
// put back as it was.
TEST_F(PlotDialogTest, TheDialogBuildsAllItsItemsAndCloseStoresItsKeys) {
    Load(kStickers);
    const int layers = LayerCount();
    const int sets = standin::LiveArtSetCount();
    gSettings->separation = 2;  // a tile separation never comes back
    gSettings->frameMarginWidth = 7 * kMm;
    gSettings->tilBuildOrder = 3;
    // An empty rectangle stands for no saved position. The dialog then has to find usable bounds
    // by itself, and the stored DialogBounds are checked for at least the design width.
    gSettings->dialogBounds = {0, 0, 0, 0};
    std::snprintf(gSettings->unit, sizeof gSettings->unit, "<kUnitInch>");
    Script(kPlotDialogName, {"click 11"});
    EXPECT_EQ(Plot(), 0);
    const standin::DialogRun* run = LastRun(kPlotDialogName);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->resourceId, kPlotDialogResource);
    EXPECT_EQ(run->endItem, kCloseItem);
    // The streamed text is evaluated only when the expectation fails, so reading problems[0] is
    // valid there although the list is normally empty.
    EXPECT_TRUE(run->problems.empty()) << run->problems[0];
    std::set<int32_t> ids;
    for (const auto& item : run->items) ids.insert(item.id);
    // A count of 195 distinct ids with 1 as the lowest and 195 as the highest leaves no room for a
    // gap, so these three checks together prove that each id from 1 to 195 exists.
    EXPECT_EQ(ids.size(), 195u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 195);
    // A document never saved: the host's name for it.
    EXPECT_EQ(run->caption, std::string(Localize("<kPlotDlgCaption>")) + "[Untitled-1]");
    EXPECT_FALSE(HasErrorAlert());

    const char* prefix = "Plexant51";
    // The unit popup gives back the key it was filled with.
    EXPECT_STREQ(gSettings->unit, "<kUnitInch>");
    ASSERT_NE(standin::FindPreference(prefix, "Unit"), nullptr);
    EXPECT_EQ(standin::FindPreference(prefix, "Unit")->bytes, "<kUnitInch>");
    ASSERT_NE(standin::FindPreference(prefix, "FrameMarginWidth"), nullptr);
    // The length passes through the dialog as a float before it is stored, so it is compared
    // within a small tolerance and not exactly.
    EXPECT_NEAR(standin::FindPreference(prefix, "FrameMarginWidth")->realValue, 7 * kMm, 1e-3);
    ASSERT_NE(standin::FindPreference(prefix, "TilBuildOrder"), nullptr);
    EXPECT_EQ(standin::FindPreference(prefix, "TilBuildOrder")->intValue, 3);
    ASSERT_NE(standin::FindPreference(prefix, "Separation"), nullptr);
    // The key is a boolean while the setting has more values. The 2 set above has to be stored as
    // false, so the next session starts without a separation.
    EXPECT_FALSE(standin::FindPreference(prefix, "Separation")->boolValue);
    const standin::PreferenceValue* bounds = standin::FindPreference(prefix, "DialogBounds");
    ASSERT_NE(bounds, nullptr);
    EXPECT_GE(bounds->rect.right - bounds->rect.left, kPlotDialogWidth);
    // These values belong to the current plot and not to the user's preferences, so Close must
    // leave their keys unwritten.
    for (const char* unstored : {"SheetWidth", "OriginX", "ScaleX", "CopiesX"})
        EXPECT_EQ(standin::FindPreference(prefix, unstored), nullptr) << unstored;

    // The document is back as it was: no working layers, the art set gone.
    EXPECT_EQ(LayerCount(), layers);
    EXPECT_EQ(standin::LiveArtSetCount(), sets);
    EXPECT_EQ(gSettings->collected.layerCount, 0);
    EXPECT_EQ(gSettings->plotDialog, nullptr);
}

// Ends the dialog with item 2 and with item 0, neither of which is the Close button's 11. Both
// must store the settings just the same.
TEST_F(PlotDialogTest, TheCloseBoxKeepsTheSettingsAsCloseDoes) {
    Load(kStickers);
    for (const char* ending : {"end 2", "end 0"}) {
        // Cleared for each ending, so the keys found afterwards were written in this pass and not
        // by the one before.
        standin::ClearPreferences();
        gSettings->markSize = 6 * kMm;
        Script(kPlotDialogName, {ending});
        EXPECT_EQ(Plot(), 0);
        const standin::PreferenceValue* mark = standin::FindPreference("Plexant51", "MarkSize");
        ASSERT_NE(mark, nullptr) << ending;
        EXPECT_NEAR(mark->realValue, 6 * kMm, 1e-3) << ending;
        EXPECT_NE(standin::FindPreference("Plexant51", "DialogBounds"), nullptr) << ending;
    }
}

// The over-sheet warning, which the plot asks about, follows every change of
// the layout, not only the layout the dialog opened with.
TEST_F(PlotDialogTest, TheOverSheetWarningFollowsTheLayout) {
    Load(kStickers);
    // The plot starts at the sheet's corner, so the origin typed into item 21 is what drives the
    // warning.
    gSettings->originX = gSettings->originY = 0;
    Script(kPlotDialogName, {"set 21 5000"});
    EXPECT_EQ(Plot(), 0);
    const standin::DialogRun* run = LastRun(kPlotDialogName);
    ASSERT_NE(run, nullptr);
    // Item 3 is the warning. It exists whether or not it applies, so its visibility is checked and
    // not its presence.
    bool warned = false;
    for (const auto& item : run->items)
        if (item.id == 3) warned = item.visible;
    EXPECT_TRUE(warned) << "the origin lies 5000 mm beyond the sheet";
}

TEST_F(PlotDialogTest, TheModelDecidesTheOriginSideTheRulerLayoutAndThePicture) {
    // clang-format off
    const struct {
        // Each row ties a model to the side its origin lies on and to the resource id of its
        // picture. Models may share a picture, as Rova and PellaB share 454, so the picture alone
        // does not identify a model.
        ModelKey model;
        int32_t originOnLeft;
        int32_t picture;
    } cases[] = {
        {ModelKey::Rova, 0, 454},     {ModelKey::RovaN2, 0, 454},  {ModelKey::RovaT3, 0, 454},
        {ModelKey::RovaQ1, 0, 455},   {ModelKey::RovaT2, 0, 456},  {ModelKey::PellaB, 0, 454},
        {ModelKey::Tarn, 1, 457},     {ModelKey::Tarn2, 1, 458},   {ModelKey::Osk, 1, 458},
        {ModelKey::Tarn3Cut, 0, 459}, {ModelKey::Tarn3Milling, 0, 459}, {ModelKey::TarnexR, 1, 470},
        {ModelKey::OtherPlotterLeft, 1, 460}, {ModelKey::OtherPlotterRight, 0, 454},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(OriginOnLeftForModel(ModelKeyText(c.model)), c.originOnLeft) << ModelKeyText(c.model);
        EXPECT_EQ(ModelPictureFor(ModelKeyText(c.model)), c.picture) << ModelKeyText(c.model);
        // As the plot dialog asks it: of the plotter field itself.
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", ModelKeyText(c.model));
        EXPECT_EQ(OriginOnLeftForModel(gSettings->plotter), c.originOnLeft) << ModelKeyText(c.model);
        // The lookup was handed the settings field itself, so it must not write into its argument.
        // A lookup that altered the text in place would change the chosen plotter here.
        EXPECT_STREQ(gSettings->plotter, ModelKeyText(c.model));
    }
    EXPECT_EQ(OriginOnLeftForModel(""), 1);
    EXPECT_EQ(ModelPictureFor(""), 454);
    // A name that no model has falls back to picture 454 instead of failing, so a preference with
    // an unknown plotter can still be shown.
    EXPECT_EQ(ModelPictureFor("<kNoSuchModel>"), 454);
}

TEST_F(PlotDialogTest, SavedBoundsAreMadeUsable) {
    // The area of the screen the dialog may use. It is also the result whenever the saved
    // rectangle cannot be used.
    const hostsdk::IntRect work{0, 0, 1200, 900};
    // clang-format off
    const struct {
        // Rectangles are left, top, right, bottom. The smallest usable size is 794 x 534: the
        // saved 100, 50, 700, 450 is 600 x 400 and becomes 100, 50, 894, 584, with its top left
        // corner kept.
        hostsdk::IntRect saved;
        // Whether each saved corner still lies on a screen. If either one does not, the saved
        // position is dropped and the whole work area is used, even when the size would have been
        // large enough.
        bool topLeftIn, bottomRightIn;
        hostsdk::IntRect usable;
    } cases[] = {
        {{0, 0, 0, 0}, true, true, {0, 0, 1200, 900}},
        {{100, 50, 700, 450}, true, true, {100, 50, 894, 584}},    // 600 x 400 widened
        {{100, 50, 1000, 450}, true, true, {100, 50, 894, 584}},   // too low alone widens both
        {{100, 50, 1000, 700}, true, true, {100, 50, 1000, 700}},
        {{100, 50, 1000, 700}, true, false, {0, 0, 1200, 900}},
        {{-50, 50, 900, 700}, false, true, {0, 0, 1200, 900}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // When one side is too small, both go to the design size. A saved 900 x 400 is wide enough
        // but too low, and its width comes back as 794 and not 900.
        const hostsdk::IntRect r = UsableDialogBounds(c.saved, work, c.topLeftIn, c.bottomRightIn);
        EXPECT_EQ(r.left, c.usable.left);
        EXPECT_EQ(r.top, c.usable.top);
        EXPECT_EQ(r.right, c.usable.right) << c.saved.left << "," << c.saved.top;
        EXPECT_EQ(r.bottom, c.usable.bottom) << c.saved.left << "," << c.saved.top;
    }
    // 900 - 500 and 600 - 500 both fall below the design size, so each side stops at its minimum
    // instead of following the pointer.
    const hostsdk::IntPoint clamped = GripClientSize({900, 600}, -500, -500);
    EXPECT_EQ(clamped.h, kPlotDialogWidth);
    EXPECT_EQ(clamped.v, kPlotDialogHeight);
    // Above the minimum the drag is added as it is: 900 + 40 = 940 and 600 + 10 = 610.
    const hostsdk::IntPoint grown = GripClientSize({900, 600}, 40, 10);
    EXPECT_EQ(grown.h, 940);
    EXPECT_EQ(grown.v, 610);
}

TEST_F(PlotDialogTest, TheGripGrowsThePreviewAndNeverShrinksBelowTheDesign) {
    Load(kStickers);
    // Index 0 holds the pane's width and index 1 its height, copied out by the hooks below.
    int32_t paneAfterGrow[2] = {}, paneAfterShrink[2] = {};
    // Drag the grip from inside it, 100 x 50 pixels out, then far back.
    Script(kPlotDialogName, {"drag 173 5 5 105 55"});
    SetPlotJobProc(CountingJob);
    // Read the pane while the dialog is still open: a hook ends it.
    standin::SetModalHook([&](const standin::ModalCall&) {
        paneAfterGrow[0] = gSettings->previewPaneWidth;
        paneAfterGrow[1] = gSettings->previewPaneHeight;
        // The hook's return value is the item the dialog ends with, so this closes it as the Close
        // button would.
        return kCloseItem;
    });
    Plot();
    // The pointer goes about 2000 pixels up and to the left of where it started, far more than any
    // size could lose, so the lower limit must take effect.
    Script(kPlotDialogName, {"drag 173 5 5 -2000 -2000"});
    standin::SetModalHook([&](const standin::ModalCall&) {
        paneAfterShrink[0] = gSettings->previewPaneWidth;
        paneAfterShrink[1] = gSettings->previewPaneHeight;
        return kCloseItem;
    });
    Plot();
    // The hooks capture this function's arrays by reference. They must be gone before the arrays
    // are, or a later dialog would write through dead references.
    standin::SetModalHook(nullptr);
    EXPECT_FALSE(HasErrorAlert());
    ASSERT_NE(LastRun(kPlotDialogName), nullptr);
    const hostsdk::IntRect bounds = LastRun(kPlotDialogName)->bounds;
    EXPECT_GE(bounds.right - bounds.left, kPlotDialogWidth);
    EXPECT_GT(paneAfterGrow[0], kPreviewPaneWidth);
    // Exact equality shows that the shrink stops at the design size and leaves no rounding behind.
    EXPECT_EQ(paneAfterShrink[0], kPreviewPaneWidth);
    EXPECT_EQ(paneAfterShrink[1], kPreviewPaneHeight);
}

// The grip lays the items out again from their rows: in tiled mode the rotate
// and alignment group goes back below the tiling controls.
TEST_F(PlotDialogTest, AResizeWhileTiledKeepsTheRotateGroupBelowTheTilingControls) {
    Load(kStickers);
    // The division reports success without dividing anything, which is enough to switch the dialog
    // to its tiled layout.
    SetTileDivisionProc([](int32_t) { return 0; });
    // The click at 80, 5 on the strip picks the tiling tab and item 84 makes the tiles. Only then
    // is the grip dragged, 100 x 50 pixels in three steps, so the relayout runs several times
    // while tiled.
    Script(kPlotDialogName, {"click 160 80 5", "click 84", "drag 173 6 6 106 56 steps 3", "end 11"});
    Plot();
    EXPECT_FALSE(HasErrorAlert());
    const standin::DialogRun* run = LastRun(kPlotDialogName);
    ASSERT_NE(run, nullptr);
    // The button reads Cancel only once tiles exist. Without this check the positions below might
    // be those of the untiled layout, and the test would show nothing.
    ASSERT_EQ(ItemOf(*run, 84).text, Localize("<kCancelButton>")) << "tiles were made";
    for (int32_t id : {59, 60, 61, 69, 70})
        EXPECT_GT(ItemOf(*run, id).bounds.top, ItemOf(*run, 84).bounds.bottom) << id;
    // The exact distance of 30 pixels catches a group that moves further down with each step of
    // the drag, which the comparison above would let through.
    EXPECT_EQ(ItemOf(*run, 59).bounds.top, ItemOf(*run, 84).bounds.top + 30);
}

// ---- Layout handlers ----------------------------------------------------------------------

TEST_F(PlotDialogTest, AlignmentButtonsPlaceThePlotInTheSheet) {
    // The plot leaves 1000 - 400 = 600 mm free across and 500 - 300 = 200 mm free down. The
    // table's offsets are therefore 0, half of that (300 and 100) or all of it (600 and 200).
    gSettings->sheetWidth = 1000 * kMm;
    gSettings->sheetHeight = 500 * kMm;
    gSettings->totalWidth = 400 * kMm;
    gSettings->totalHeight = 300 * kMm;
    // Taken off an offset that is not zero: centring across gives 300 - 0.2 = 299.8 mm, while an
    // offset of 0 stays exactly 0.
    const float inset = 0.2f * kMm;
    // clang-format off
    const struct {
        int32_t id;
        int32_t left;
        float x, y;  // mm, before the inset
    } cases[] = {
        {65, 1, 300, 100}, {67, 1, 0, 0}, {61, 1, 0, 200}, {69, 1, 600, 0},
        {67, 0, 600, 0},   {69, 0, 0, 0}, {63, 0, 0, 200}, {65, 0, 300, 100}, {66, 0, 0, 100},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The origin's side mirrors the horizontal offset only. Item 67 gives x 0 with the origin
        // on the left and 600 mm with it on the right; centred item 65 gives 300 mm either way.
        gSettings->originOnLeft = c.left;
        // Starting from -1 makes an output that was not written fail, even in the rows that expect
        // 0.
        float x = -1, y = -1;
        ASSERT_TRUE(AlignedOrigin(c.id, &x, &y));
        EXPECT_NEAR(x, c.x == 0 ? 0 : c.x * kMm - inset, 1e-3) << c.id << " left " << c.left;
        EXPECT_NEAR(y, c.y == 0 ? 0 : c.y * kMm - inset, 1e-3) << c.id << " left " << c.left;
    }
    float x = 0, y = 0;
    // Items 60 and 70 have ids close to the alignment buttons but are not among them, so the
    // function must refuse them instead of working out a place.
    EXPECT_FALSE(AlignedOrigin(60, &x, &y));
    EXPECT_FALSE(AlignedOrigin(70, &x, &y));
}

// The fit works on the width first and then checks the height. The cases cover a width that
// decides, a height that decides, copies with frames, a fit that is impossible, and art without
// height.
TEST_F(PlotDialogTest, FitToSheetFitsWidthThenHeightAndRestoresWhenItCannot) {
    SettingsBlock& s = *gSettings;
    hostsdk::RealRect art{0, 100 * kMm, 400 * kMm, 0};  // 400 x 100 mm
    // Static because the proc below is a lambda without captures and can reach only variables with
    // static storage. The last case changes it to swap the art.
    static hostsdk::RealRect bounds;
    bounds = art;
    SetLayoutBoundsProc([](hostsdk::RealRect* b) { *b = bounds; });
    // Puts back every setting that a fit or a case changes, with the scales linked at 100 percent,
    // and recalculates. Without this, one case's scale would be the next one's starting point.
    auto reset = [&s] {
        s.scaleX = s.scaleY = 100, s.scaleRatio = 1, s.scaleUnlinked = 0;
        s.copiesX = s.copiesY = 1, s.frame = 0, s.horizontalSpace = s.verticalSpace = 10 * kMm;
        s.rotation = 0, s.separation = 0, s.tomboState = 0, s.originX = s.originY = 0;
        RecalcPlotLayout(0);
    };
    // A wide object on a narrow sheet: the width fits, the height follows.
    reset();
    s.sheetWidth = 200 * kMm, s.sheetHeight = 1000 * kMm;
    ASSERT_EQ(FitLayoutToSheet(), 0);
    // The 400 mm art goes to 199.8 mm, the sheet less 0.2 mm, which is a scale of 49.95 percent.
    // The height follows to about 50 mm and easily fits into 1000.
    EXPECT_NEAR(s.totalWidth, 199.8f * kMm, 1e-2);
    EXPECT_NEAR(s.scaleY, s.scaleX, 1e-3);
    // A low sheet: the height overflows, is fitted, and the width shrinks with it.
    reset();
    s.sheetWidth = 200 * kMm, s.sheetHeight = 40 * kMm;
    ASSERT_EQ(FitLayoutToSheet(), 0);
    // Fitting the width alone would leave a height of about 50 mm on a 40 mm sheet. The second
    // step brings it to 39.8 mm, and with linked scales the width drops to about 159 mm.
    EXPECT_NEAR(s.totalHeight, 39.8f * kMm, 1e-2);
    EXPECT_LT(s.totalWidth, 199.8f * kMm);
    // Three copies with spacing and frames across.
    reset();
    s.copiesX = 3, s.frame = 1, s.frameMarginWidth = s.frameMarginHeight = 5 * kMm;
    s.sheetWidth = 1000 * kMm, s.sheetHeight = 1000 * kMm;
    RecalcPlotLayout(39);
    ASSERT_EQ(FitLayoutToSheet(), 0);
    EXPECT_NEAR(s.totalWidth, 999.8f * kMm, 1e-2);
    // The spacing and the margins are not scaled, so they come off first: two gaps of 10 mm make
    // 20, and three copies with 5 mm on both sides make 30. The remaining 949.8 mm divided by 3 is
    // 316.6 mm for each copy.
    EXPECT_NEAR(SingleWidth(), (999.8f - 20 - 30) / 3 * kMm, 1e-2);
    // Cannot fit: margins alone are wider than the sheet.
    reset();
    // Margins of 150 mm on both sides take 300 mm of a 200 mm sheet, so no scale, however small,
    // could make it fit.
    s.frame = 1, s.frameMarginWidth = 150 * kMm;
    s.sheetWidth = 200 * kMm, s.sheetHeight = 1000 * kMm;
    RecalcPlotLayout(48);
    const float totalW = s.totalWidth, scaleX = s.scaleX;
    // A mark that is neither the reset value nor an alignment result, so a failed fit that moved
    // the origin is noticed.
    s.originX = 3;
    EXPECT_EQ(FitLayoutToSheet(), FitErr);
    // Compared exactly: after a failed fit the earlier values must be back as they were, not
    // worked out again with a rounding difference.
    EXPECT_EQ(s.totalWidth, totalW);
    EXPECT_EQ(s.scaleX, scaleX);
    EXPECT_EQ(s.originX, 3);
    // A straight line (no height): still finite.
    reset();
    // Top equals bottom, so the art's height is 0, and a scale found by dividing by it would be
    // infinite or not a number.
    bounds = {0, 0, 400 * kMm, 0};
    RecalcPlotLayout(0);
    s.sheetWidth = 200 * kMm, s.sheetHeight = 100 * kMm;
    // The result code is ignored on purpose: whether such a line counts as fitted is left open,
    // and only the scales must stay finite.
    FitLayoutToSheet();
    EXPECT_TRUE(std::isfinite(s.scaleX) && std::isfinite(s.scaleY));
    // TearDown does not remove this proc, so it is removed here. Otherwise later tests would lay
    // out this test's rectangle instead of their document.
    SetLayoutBoundsProc(nullptr);
}

TEST_F(PlotDialogTest, BuildOrderPictures) {
    const struct {
        int32_t order, picture;
    } cases[] = {{0, 210}, {3, 213}, {6, 216}, {7, 217}, {9, 217}, {-1, 217}};
    // The picture is 210 plus the order, so order 3 gives 213. Values outside the known orders,
    // such as 9 and -1, get 217.
    for (const auto& c : cases) EXPECT_EQ(BuildOrderPicture(c.order), c.picture) << c.order;
}

TEST_F(PlotDialogTest, MakingTilesSwitchesToTilesAndCancellingBringsTheSeparationBack) {
    Load(kStickers);
    static int divisions;
    // The static keeps its value when the test is repeated in one process, so it is set to 0 on
    // each run.
    divisions = 0;
    SetTileDivisionProc([](int32_t) {
        ++divisions;
        return 0;
    });
    gSettings->separation = 0;
    // Tiling tab (the strip's tab set by hand, then its notification), make, cancel, close.
    standin::SetModalHook([](const standin::ModalCall& call) {
        // The hook is asked about every modal dialog, so any other one is ended with item 1 and
        // only the plot dialog goes through the steps below.
        if (call.name != kPlotDialogName) return 1;
        SettingsBlock& s = *gSettings;
        s.layoutTab = 1;
        NotifyPlotItem(160);
        // State 2 means that the tiling tab is chosen and no tiles exist yet; state 3 means they
        // have been made. Item 84 switches between the two, making tiles in the one and cancelling
        // them in the other.
        EXPECT_EQ(s.tomboState, 2);
        NotifyPlotItem(84);
        EXPECT_EQ(s.tomboState, 3);
        // While tiles exist the separation is 2. The user's own value, 0 here, has to be kept
        // aside, because cancelling must bring it back.
        EXPECT_EQ(s.separation, 2);
        NotifyPlotItem(84);
        EXPECT_EQ(s.tomboState, 2);
        EXPECT_EQ(s.separation, 0);
        return kCloseItem;
    });
    Plot();
    standin::SetModalHook(nullptr);
    // The second press of item 84 cancels and must not divide again, so a single division is
    // counted for the two presses.
    EXPECT_EQ(divisions, 1);
}

TEST_F(PlotDialogTest, AFailedDivisionKeepsTheModeAndAForcedExitClosesWithoutUndo) {
    Load(kStickers);
    const int layers = LayerCount();
    // Read by the division lambda through static storage, so the same proc serves both halves of
    // the test with a different result in each.
    static int32_t result;
    SetTileDivisionProc([](int32_t) { return result; });
    result = TillingError;
    standin::SetModalHook([](const standin::ModalCall& call) {
        if (call.name != kPlotDialogName) return 1;
        gSettings->layoutTab = 1;
        NotifyPlotItem(160);
        NotifyPlotItem(84);
        // A division that fails is reported, but the dialog stays open in state 2, and the user
        // can change the tiling and try again.
        EXPECT_EQ(gSettings->tomboState, 2);
        return kCloseItem;
    });
    Plot();
    EXPECT_TRUE(HasErrorAlert());
    EXPECT_EQ(LayerCount(), layers);

    result = TillingForceExit;
    // Counted after the first half and before the second dialog opens, so the comparison below
    // covers the forced exit alone.
    const int blocks = standin::LiveHostBlockCount();
    standin::SetModalHook([](const standin::ModalCall& call) {
        if (call.name != kPlotDialogName) return 1;
        gSettings->layoutTab = 1;
        NotifyPlotItem(160);
        NotifyPlotItem(84);
        return 0;  // the forced exit has ended it already
    });
    Plot();
    standin::SetModalHook(nullptr);
    EXPECT_EQ(gSettings->tilingForcedExit, 1);
    // Unlike Close, a forced exit does not take the working layers out again, so the document must
    // have more layers than it started with.
    EXPECT_GT(LayerCount(), layers);  // the document keeps the tiling's layers
    EXPECT_EQ(gSettings->collected.layerCopyLayer, nullptr);
    EXPECT_EQ(standin::LiveHostBlockCount(), blocks);  // nothing of the model is left behind
    // Leaving the document undone does not skip the preferences: the dialog's keys are stored on
    // this way out as well.
    EXPECT_NE(standin::FindPreference("Plexant51", "DialogBounds"), nullptr);
}

// ---- Plot button ----------------------------------------------------------------------------

TEST_F(PlotDialogTest, PlotCancelAndFileInTheParameterDialog) {
    Load(kStickers);
    const struct {
        const char* ending;
        int runs;
        int32_t outputToFile;
    } cases[] = {{"click 1", 1, 0}, {"click 2", 0, -1}, {"click 4", 1, 1}, {"end 2", 0, -1}};
    // One press of Plot for each way of leaving the parameter dialog. Items 1 and 4 run the job,
    // item 4 with the output going to a file, and the other two endings run none.
    for (const auto& c : cases) {
        jobRuns = 0;
        jobOutputToFile = -1;
        standin::ClearPreferences();
        // Item 9 is the Plot button and opens the parameter dialog in the middle of this script.
        // Once that dialog has ended, item 11 closes the plot dialog.
        Script(kPlotDialogName, {"click 9", "click 11"});
        Script(kPlotParamDialogName, {c.ending});
        Plot();
        EXPECT_EQ(jobRuns, c.runs) << c.ending;
        EXPECT_EQ(jobOutputToFile, c.outputToFile) << c.ending;
        // The choice of a file holds for one job only. If it stayed set, the next ordinary plot
        // would go to a file too.
        EXPECT_EQ(gSettings->outputToFile, 0) << c.ending;
        const bool saved = standin::FindPreference("Plexant51", "OffsetJointLength") != nullptr;
        // Any of the buttons stores the parameters, item 2 included, although it runs no job. Only
        // ending the dialog without a button leaves the keys unwritten, so the expected value is
        // read from the action's first word.
        EXPECT_EQ(saved, std::strncmp(c.ending, "click", 5) == 0) << c.ending;
        EXPECT_FALSE(HasErrorAlert()) << c.ending;
    }
}

// Each option shows its setting when the dialog opens (a click turns what it
// shows), and what the user leaves there is the setting the dialog stores.
TEST_F(PlotDialogTest, ParameterOptionsShowTheirSettingsAndStoreWhatTheUserLeavesThere) {
    Load(kStickers);
    using standin::PreferenceValue;
    // A preference key with the value expected there. The value carries its type, so an integer
    // stored where a boolean belongs does not compare equal.
    struct Stored {
        const char* key;
        PreferenceValue value;
    };
    const struct {
        ModelKey model;
        std::vector<const char*> actions;
        std::vector<Stored> stored;
    } cases[] = {
        {ModelKey::PellaB,
         {"click 22", "click 25", "click 27", "click 28"},
         {{"SortFlg", PreferenceValue::Bool(true)},
          {"HeadMove", PreferenceValue::Bool(false)},
          {"SheetFeed", PreferenceValue::Bool(true)},
          {"AutoCut", PreferenceValue::Bool(true)}}},
        {ModelKey::Tarn2,
         {"click 30", "click 32", "click 34"},
         {{"OptimizeStart", PreferenceValue::Bool(true)},
          {"OptimizeCutDirect", PreferenceValue::Bool(false)},
          {"ReverseInOutSide", PreferenceValue::Bool(true)}}},
        {ModelKey::Tarn3Milling,
         {"click 46", "click 47", "click 45", "set 37 4", "set 40 12.5", "set 43 2.5", "click 35"},
         {{"ReverseOffset", PreferenceValue::Bool(true)},
          {"OffsetJointLength", PreferenceValue::Bool(false)},
          {"MicroJointSuspend", PreferenceValue::Bool(true)},
          {"MicroJointNumber", PreferenceValue::Int(4)},
          {"MicroJointLength", PreferenceValue::Real(12.5)},
          {"MicroJointHeight", PreferenceValue::Real(2.5)},
          {"MicroJoint", PreferenceValue::Bool(false)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ModelKeyText(c.model));
        SettingsBlock& s = *gSettings;
        std::snprintf(s.plotter, sizeof s.plotter, "%s", ModelKeyText(c.model));
        // Shown as set here: the clicks above turn each of them.
        s.sortFlg = 0, s.headMove = 1, s.sheetFeed = 0, s.autoCut = 0;
        s.optimizeStart = 0, s.optimizeCutDirect = 1, s.reverseInOutSide = 0;
        s.reverseOffset = 0, s.offsetJointLength = 1, s.microJointSuspend = 0, s.microJoint = 1;
        // Cleared for each model, so a key found below was written by this pass.
        standin::ClearPreferences();
        Script(kPlotDialogName, {"click 9", "click 11"});
        // The actions come from a vector while Script() takes a braced list, so they are queued
        // one at a time, with the click that plots added last.
        for (const char* action : c.actions) Script(kPlotParamDialogName, {action});
        Script(kPlotParamDialogName, {"click 1"});
        Plot();
        const standin::DialogRun* run = LastRun(kPlotParamDialogName);
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->problems.empty()) << run->problems[0];
        for (const Stored& expected : c.stored) {
            const PreferenceValue* value = standin::FindPreference("Plexant51", expected.key);
            ASSERT_NE(value, nullptr) << expected.key;
            // Every click turns an option away from the value set above. An option that opened
            // showing the wrong state would therefore be stored as the opposite of what is
            // expected.
            EXPECT_EQ(*value, expected.value) << expected.key;
        }
        EXPECT_FALSE(HasErrorAlert());
    }
}

// Media names past the 64-byte limit, as a file may hold them: the condition
// chosen in the parameter dialog is the one shown and the one the job cuts with.
TEST_F(PlotDialogTest, AChosenMediaOfALongNameIsTheOneShownAndCut) {
    Load(kStickers);
    SetPlotJobProc(ConditionCommandsJob);
    // In UTF-8 the first takes two bytes and the second three. After 63 letters the accented
    // character lies across the 64-byte limit, and after 64 letters the CJK character starts just
    // past it.
    const std::string e = "\xC3\xA9", zhong = "\xE4\xB8\xAD";
    std::string ab;
    // Each piece is 7 bytes in the file but 3 once the markup is decoded, so 22 of them give a
    // name of 66 bytes from 154 bytes of text.
    for (int i = 0; i < 22; ++i) ab += "A&amp;B";
    // Within a case the names agree over many of their first bytes, so shortening them can make
    // them alike. Both orders of the 64 and 70 byte names are tried, as a search by name might
    // stop at the first match.
    const struct {
        const char* name;
        std::vector<std::string> names;  // as the file spells them
    } cases[] = {
        {"64 and 70 bytes", {std::string(64, 'c'), std::string(70, 'c')}},
        {"70 and 64 bytes", {std::string(70, 'c'), std::string(64, 'c')}},
        {"63 and an e acute, 64 and a CJK character", {std::string(63, 'b') + e, std::string(64, 'b') + zhong}},
        {"66 bytes with markup, alone", {ab}},
    };
    // The two entries differ in speed and in pressure. Names that look the same after shortening
    // can still be told apart by the numbers shown and sent.
    const int speeds[] = {10, 50}, presses[] = {60, 200};
    const int list = ConditionListIndex(gSettings->plotter);
    SetCurrentConditionListIndex(list);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = R"(<?xml version="1.0"?><TarnCutConditionList version="2.00">)";
        for (size_t k = 0; k < c.names.size(); ++k)
            file += "<CutCondition><Name>" + c.names[k] + "</Name><Condition><Tool>1</Tool><Speed>" +
                    std::to_string(speeds[k]) + "</Speed><Press>" + std::to_string(presses[k]) +
                    "</Press><Offset>0.300000</Offset><Theta>Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]</Theta>"
                    "<DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut></Condition></CutCondition>";
        // All cases write to the same path, and each load replaces the list at the same index, so
        // an entry number always refers to the current case's file.
        const std::string path = userData_.File("long-names.xml");
        WriteFile(path, file + "</TarnCutConditionList>");
        ASSERT_EQ(LoadConditionList(list, path.c_str()), 0);
        for (size_t k = 0; k < c.names.size(); ++k) {
            SCOPED_TRACE("entry " + std::to_string(k + 1));
            jobRuns = 0;
            Script(kPlotDialogName, {"click 9", "click 11"});
            // Entries in the script are counted from 1 while k counts from 0, so the first name is
            // chosen with "choose 8 1".
            const std::string choose = "choose 8 " + std::to_string(k + 1);
            Script(kPlotParamDialogName, {"click 6", choose.c_str(), "click 1"});
            Plot();
            ASSERT_EQ(jobRuns, 1);
            const standin::DialogRun* run = LastRun(kPlotParamDialogName);
            ASSERT_NE(run, nullptr);
            // Returns the text an item had in the recorded run. A missing item gives a text that
            // no number equals, so the comparison fails with a clear message.
            const auto shown = [run](int32_t id) {
                for (const auto& item : run->items)
                    if (item.id == id) return item.text;
                return std::string("(no item)");
            };
            EXPECT_EQ(shown(13), std::to_string(speeds[k]));
            EXPECT_EQ(shown(16), std::to_string(presses[k]));
            // The comma is part of the search, so the number must end there: "VS10," is not found
            // in a command that sets 100.
            const std::string vs = "VS" + std::to_string(speeds[k]) + ",";
            const std::string zf = "ZF" + std::to_string(presses[k]) + ",";
            EXPECT_NE(jobConditionCommands.find(vs), std::string::npos) << jobConditionCommands;
            EXPECT_NE(jobConditionCommands.find(zf), std::string::npos) << jobConditionCommands;
            EXPECT_FALSE(HasErrorAlert());
        }
    }
}

TEST_F(PlotDialogTest, APlottedRowWithoutACutConditionStopsBeforeTheParameterDialog) {
    Load(kStickers);
    standin::SetModalHook([](const standin::ModalCall& call) {
        // Had the parameter dialog opened after all, item 2 would cancel it, so the test would not
        // hang and the run count below would show the mistake.
        if (call.name != kPlotDialogName) return 2;
        // Media per colour row, and no row has a condition yet.
        gSettings->separation = 0;
        gSettings->colorAssignMode = 1;
        NotifyPlotItem(kPlotItem);
        return kCloseItem;
    });
    // Taken before the command, because the check is that the number does not change.
    const int params = RunsOf(kPlotParamDialogName);
    Plot();
    standin::SetModalHook(nullptr);
    // The missing condition has to be found before the job starts, so neither the job nor the
    // parameter dialog may have run.
    EXPECT_EQ(jobRuns, 0);
    EXPECT_EQ(RunsOf(kPlotParamDialogName), params);
    ASSERT_FALSE(standin::Alerts().empty());
    EXPECT_NE(standin::Alerts().back().text.find(Localize("<kCutConditionSelectErrMsg>")), std::string::npos)
        << standin::Alerts().back().text;
}

TEST_F(PlotDialogTest, ParameterPredicatesFollowModelAndModes) {
    SettingsBlock& s = *gSettings;
    // The rows vary one thing at a time from the first: the command language, then the layout mode
    // with its repeat type, then the model. The last five columns are the answers expected from
    // the predicates.
    const struct {
        ModelKey model;
        const char* command;
        int16_t layoutMode;
        int32_t repeat, autoCut, headMove;
        bool sheetFeed, canAutoCut, setAutoCut, canHeadMove, setHeadMove;
    } cases[] = {
        {ModelKey::Rova, "<Korvel-2>", 0, 0, 0, 1, true, true, false, true, true},
        {ModelKey::Rova, "<HP-GL>", 0, 0, 1, 1, false, true, true, false, false},
        {ModelKey::Rova, "<Korvel-2>", 1, 1, 1, 1, true, false, false, false, false},
        {ModelKey::Tarn, "<Korvel-2>", 0, 0, 0, 0, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        std::snprintf(s.plotter, sizeof s.plotter, "%s", ModelKeyText(c.model));
        std::snprintf(s.command, sizeof s.command, "%s", c.command);
        s.tomboState = c.layoutMode, s.tomboRepeatType = c.repeat, s.autoCut = c.autoCut, s.headMove = c.headMove;
        const std::string what = std::string(ModelKeyText(c.model)) + c.command;
        EXPECT_EQ(CanSheetFeed(), c.sheetFeed) << what;
        // The other four predicates are checked only for models that have auto cut, so in a row of
        // a model without it only the sheet feed answer counts.
        if (SupportsAutoCut() != 0) {
            EXPECT_EQ(CanAutoCut(), c.canAutoCut) << what;
            EXPECT_EQ(CanSetAutoCut(), c.setAutoCut) << what;
            EXPECT_EQ(CanHeadMove(), c.canHeadMove) << what;
            EXPECT_EQ(CanSetHeadMove(), c.setHeadMove) << what;
        }
    }
    // The cut-condition group: Korvel-2 without per-entry assignment only.
    std::snprintf(s.plotter, sizeof s.plotter, "%s", ModelKeyText(ModelKey::Rova));
    s.tomboState = 0;
    s.separation = 0;
    s.colorAssignMode = 0;
    std::snprintf(s.command, sizeof s.command, "<Korvel-2>");
    EXPECT_TRUE(ConditionGroupUsable());
    // One field at a time is changed from the usable state and then put back, so each false answer
    // has a single cause: first the assignment per colour, then the other command language.
    s.colorAssignMode = 1;
    EXPECT_FALSE(ConditionGroupUsable());
    s.colorAssignMode = 0;
    std::snprintf(s.command, sizeof s.command, "<HP-GL>");
    EXPECT_FALSE(ConditionGroupUsable());
}

TEST_F(PlotDialogTest, ToolNumbersBecomeToolKindsWithinTheirField) {
    // The name replaces the number in the same buffer, which must therefore have room for the
    // longer text.
    char tool[32] = "12";
    ToolKindName(tool, sizeof tool);
    EXPECT_STREQ(tool, Localize("<kMediaTarnToolThetaCutterText>"));
    char small[8] = "16";
    ToolKindName(small, sizeof small);
    // Seven characters and the terminator fill the 8 bytes. The name is cut to fit, and the next
    // line checks that what is left is still its beginning.
    EXPECT_LE(std::strlen(small), 7u);
    EXPECT_EQ(std::strncmp(small, Localize("<kMediaTarnToolMillngText>"), std::strlen(small)), 0);
    char other[32] = "CT1";
    ToolKindName(other, sizeof other);
    // Text that is not a tool number stays as it was.
    EXPECT_STREQ(other, "CT1");
}

// The caption names the opened document's file without its folders.
TEST(PlotDialogCaption, NamesTheOpenedDocumentsFile) {
    TempFolder folder("plexant-caption");
    // The whole program runs here, so it gets a configuration folder of its own and does not read
    // the user's preferences.
    const std::string config = folder.File("config"), data = folder.File("user");
    std::filesystem::create_directories(config);
    WriteFile(config + "/preferences.txt", "plexhost preferences 1\nPlexant51\tSetup\tbool\t1\n");
    // The dialog's action is queued before the menu line that opens it, because the menu command
    // does not return until the dialog has closed.
    WriteFile(folder.File("script"), "dialog \"Plexant Plot Dialog\" click 11\nmenu \"Plexant Plot\"\n");
    std::string output;
    const int status =
        RunPlexhost("--config '" + config +
                        "' --print-dialogs --open '" PLEXANT_SOURCE_DIR "/examples/sticker_sheet.svg' --script '" +
                        folder.File("script") + "'",
                    &output);
    EXPECT_EQ(status, 0) << output;
    // The line break and closing quote are part of the search, so a caption that still held a
    // folder, or had anything after the bracket, would not match.
    EXPECT_NE(output.find("\n  caption \"Plexant Plot[sticker_sheet.svg]\"\n"), std::string::npos) << output;
}

}  // namespace
}  // namespace plexant::testing
