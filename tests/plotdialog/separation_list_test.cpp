// The separation list on a small plot dialog of the stand-in's headless
// dialog manager: moving records, the drag target and its row pitch, the
// click columns and cursors, the row painters and the drop marker through
// the draw log, the include toggle with the layout it changes, the
// deferred condition popup, and the list menus with the favourites.
#include "plotdialog/separation_list.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "conditions/condition_store.h"
#include "conditions/favorites.h"
#include "engine/layout_model.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/list_menus.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "support/dialog_fixture.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

// The layout bounds are a constant 200 by 100 and do not depend on which rows are included. A
// width of 0 in item 55 therefore has to come from the handling of an empty selection, not from
// these bounds.
hostsdk::RealRect gBounds{0, 100, 200, 0};
void TestBounds(hostsdk::RealRect* bounds) { *bounds = gBounds; }

// Builds a plot dialog with just the items the separation list touches, on the global settings
// block. The rows live in vectors owned by the tests, and gSettings->collected holds raw pointers
// into them, so resizing a vector after hooking it up leaves the list reading freed memory. Tests
// prepare records and settings, send mouse lines through Act, then compare the records, the list
// entries and the draw log.
class SeparationListTest : public DialogTest {
protected:
    // The base set-up has to run first, because the lines below read gSettings and the dialog
    // suites. The settings get known values here so that no test depends on what an earlier one
    // left behind.
    void SetUp() override {
        DialogTest::SetUp();
        ::setenv("PLEXANT_USER_DATA_DIR", userData_.path().c_str(), 1);
        SetLayoutBoundsProc(TestBounds);
        SettingsBlock& s = *gSettings;
        dialog_ = sADMDialog->DialogCreate(s.pluginRef, "Plexant Plot Dialog", 0, 0, nullptr, nullptr);
        s.plotDialog = dialog_;
        auto item = [this](int32_t id, const char* type, hostsdk::DialogRect r) {
            gSettings->plotDialogItems[id] = sADMItem->ItemCreate(dialog_, id, type, &r, nullptr, nullptr);
        };
        // The list is 785 - 587 = 198 pixels wide, and the column positions in the tests follow
        // from that width. Changing this rectangle moves the condition column and its button.
        item(171, hostsdk::kListBoxType, {587, 114, 785, 498});
        item(172, hostsdk::kUserType, {587, 114, 587, 114});
        for (int32_t id : {164, 180}) item(id, hostsdk::kUserType, {0, 0, 10, 10});
        for (int32_t id : {9, 168, 169, 170}) item(id, hostsdk::kPicturePushButtonType, {766, 60, 782, 76});
        for (int32_t id : {26, 28}) item(id, hostsdk::kSpinEditType, {0, 0, 60, 20});
        for (int32_t id : {55, 57}) item(id, hostsdk::kTextStaticType, {0, 0, 60, 20});
        s.separation = 1;
        s.colorAssignMode = s.layerAssignMode = 0;
        s.listDragState = 0;
        // 1 shows the fill names in colour rows, 0 the stroke names.
        s.colorNameSide = 1;
        s.scaleX = s.scaleY = 100;
        s.copiesX = s.copiesY = 1;
        s.tomboState = 0;
        // With 1, switching an assignment on through the list menu can open a caution dialog. A
        // test that does so must queue an answer first or set this to 0.
        s.cutConditionCheck = 1;
        std::snprintf(s.plotter, sizeof s.plotter, "%s", ModelKeyText(ModelKey::Rova));
        std::snprintf(s.command, sizeof s.command, "<Korvel-2>");
        // The items must be in plotDialogItems by now, since the notify procs below are attached
        // through that table.
        InstallSeparationListProcs();
        sADMItem->ItemSetNotifyProc(s.plotDialogItems[168], OnListMenuNotify);
        sADMItem->ItemSetNotifyProc(s.plotDialogItems[169], OnRegisterFavoritesNotify);
        sADMItem->ItemSetNotifyProc(s.plotDialogItems[170], OnFavoritesMenuNotify);
        standin::ClearDrawLog();
    }
    // Undoes the set-up from the inside out: the settings let go of the records and items, then
    // the dialog is destroyed, and the base tear-down comes last. gSettings is checked because
    // set-up may have stopped before it existed.
    void TearDown() override {
        if (gSettings != nullptr) {
            CollectedArtwork& m = gSettings->collected;
            // Tile records are locals of the test bodies and have already been destroyed at this
            // point, so the pointers must be cleared before destroying the dialog can cause
            // anything to read them.
            m.layers = m.colors = m.tiles = nullptr;
            m.layerCount = m.colorCount = m.tileCount = 0;
            gSettings->plotDialog = nullptr;
            for (auto& item : gSettings->plotDialogItems) item = nullptr;
        }
        if (dialog_ != nullptr) sADMDialog->DialogDestroy(dialog_);
        SetLayoutBoundsProc(nullptr);
        ::unsetenv("PLEXANT_USER_DATA_DIR");
        DialogTest::TearDown();
    }

    // Layer rows titled by the strings, each with its index as item count
    // and "n<index>" as assigned name, all included.
    void Layers(std::vector<std::string> titles) {
        // Replaces the old records completely, so a loop can call this once per case and start
        // from the original order. The pointer in the settings is set again below because assign
        // may move the storage.
        layers_.assign(titles.size(), LayerEntry{});
        for (size_t i = 0; i < titles.size(); ++i) {
            std::snprintf(layers_[i].title, sizeof layers_[i].title, "%s", titles[i].c_str());
            std::snprintf(layers_[i].assignedName, sizeof layers_[i].assignedName, "n%zu", i);
            layers_[i].itemCount = static_cast<int32_t>(i);
            layers_[i].included = 1;
            layers_[i].colour[0] = 0xFFFF;
        }
        gSettings->collected.layers = layers_.data();
        gSettings->collected.layerCount = static_cast<int32_t>(layers_.size());
        // Rebuilds the list entries from the records. The separation must already be 1, otherwise
        // the list shows colours or tiles instead of these layers.
        SwitchSeparationList(nullptr);
    }
    // Reads the records, whereas Entries reads the list. Comparing both shows whether a move kept
    // the two in step.
    std::string Titles() const {
        std::string out;
        for (const LayerEntry& e : layers_) out += std::string(out.empty() ? "" : ",") + e.title;
        return out;
    }
    static hostsdk::ListRef List() { return SeparationList(); }
    // Entry texts with their ids: "A:1,B:2".
    static std::string Entries() {
        std::string out;
        // Indexes run from 0 and the ids from 1, so an untouched list gives "A:1,B:2".
        for (int32_t k = 0; k < sADMList->ListNumberOfEntries(List()); ++k) {
            hostsdk::EntryRef e = sADMList->ListIndexEntry(List(), k);
            // Longer texts would be cut here. The longest title in these tests has 101 bytes and
            // fits.
            char text[128];
            sADMEntry->EntryGetText(e, text, sizeof text);
            out += std::string(k ? "," : "") + text + ":" + std::to_string(sADMEntry->EntryGetID(e));
        }
        return out;
    }
    // Coordinates in a line are local to the item. With rows 17 pixels apart, y 8 lies in the
    // first row (8 / 17 = 0) and y 25 in the second (25 / 17 = 1).
    void Act(const std::string& line) { RunDialogLine(dialog_, "Plexant Plot Dialog", line); }
    static std::string Log() {
        std::string out;
        for (const std::string& line : standin::DrawLog()) out += line + "\n";
        return out;
    }
    // Matches a whole log line anywhere in the log, so it says nothing about order. Checks that
    // depend on order index the log directly.
    static bool Logged(const std::string& line) {
        for (const std::string& l : standin::DrawLog())
            if (l == line) return true;
        return false;
    }
    // Must be called before the action that opens the dialog, because the dialog is answered while
    // that action is still running. In the caution dialogs item 1 is OK and item 2 cancels.
    static void QueueCaution(const char* dialog, int32_t item) {
        standin::DialogAction click;
        click.verb = "click";
        click.item = item;
        standin::QueueDialogAction(dialog, click);
    }

    TempFolder userData_;
    hostsdk::DialogRef dialog_ = nullptr;
    std::vector<LayerEntry> layers_;
    std::vector<ColorEntry> colors_;
};

// ---- Moving records ---------------------------------------------------------------

TEST_F(SeparationListTest, MovingARecordTakesEveryFieldAlongAndRenumbersTheEntries) {
    // The target counts the gaps between rows before the move, from 0 above the first to 4 below
    // the last. Row 1 sent to gap 3 lands between C and D, giving A,C,B,D. Gaps 2 and 3 both
    // border row 2, so either leaves the order alone.
    const struct {
        int32_t from, to;
        const char* order;
    } kCases[] = {
        {0, 4, "B,C,D,A"}, {3, 0, "D,A,B,C"}, {1, 3, "A,C,B,D"}, {2, 2, "A,B,C,D"}, {2, 3, "A,B,C,D"},
    };
    for (const auto& c : kCases) {
        Layers({"A", "B", "C", "D"});
        // Only the moved record is unticked, so its flag shows whether the whole record travelled
        // or just the title.
        layers_[c.from].included = 0;
        MoveListEntry(List(), sADMList->ListIndexEntry(List(), c.from), c.to);
        EXPECT_EQ(Titles(), c.order) << c.from << "->" << c.to;
        std::string expected;
        for (size_t k = 0; k < layers_.size(); ++k)
            expected += std::string(k ? "," : "") + layers_[k].title + ":" + std::to_string(k + 1);
        EXPECT_EQ(Entries(), expected) << c.from << "->" << c.to;
        for (const LayerEntry& e : layers_) {
            // Layers gave each record its index as item count and in its name, so the title's
            // letter recovers the values that must have come along: C must still carry 2 and "n2".
            const int original = e.title[0] - 'A';
            EXPECT_EQ(e.itemCount, original) << e.title;
            EXPECT_EQ(std::string(e.assignedName), "n" + std::to_string(original));
            EXPECT_EQ(e.included, original == c.from ? 0 : 1) << e.title;
        }
    }
}

// The target is the row index plus v in row heights, with halves rounded away from zero and the
// result kept between 0 and the row count. With 18-pixel rows, 8 pixels stay at gap 0 and 9 reach
// gap 1. From row 2, -9 gives 2 - 1 = 1, while 5000 stops at 12.
TEST_F(SeparationListTest, TheDragTargetIsTheNearestRowBoundary) {
    const struct {
        int32_t index, v, target;
    } kCases[] = {{0, 8, 0}, {0, 9, 1}, {2, -9, 1}, {0, 180, 10}, {0, 5000, 12}, {3, -5000, 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(ListDragTarget(c.index, c.v, 18, 12), c.target) << c.index << "," << c.v;
}

// The stand-in's rows are 17 pixels apart and its bounds inclusive (16
// pixels from top to bottom): a drag ten rows down lands ten rows down.
TEST_F(SeparationListTest, ADragTenRowsDownLandsTenRowsDown) {
    // Twelve rows leave room below the target, so the clamp to the row count cannot hide a wrong
    // pitch.
    Layers({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"});
    // 178 / 17 is about 10.5 and falls short of the half, so the target is gap 10 and A ends up
    // after J. A pitch of 16 would give 178 / 16 = 11.1 and put A after K, one row too far.
    Act("drag 171 100 8 100 178 steps 4");
    EXPECT_EQ(Titles(), "B,C,D,E,F,G,H,I,J,A,K,L");
    // State 3 means the record has been dropped but the marker is still to be erased. The next
    // paint of the marker item returns it to 0.
    EXPECT_EQ(gSettings->listDragState, 3);
    EXPECT_EQ(Entries().substr(0, 8), "B:1,C:2,");
    // A press and release inside one row moves nothing.
    Act("drag 171 100 8 100 10");
    EXPECT_EQ(Titles(), "B,C,D,E,F,G,H,I,J,A,K,L");
}

// ---- Click columns and cursors --------------------------------------------------------

// The condition column lies inside the row whatever its width: the dialog's
// list is 198 pixels wide, the rows were designed 347 wide.
TEST_F(SeparationListTest, ClickColumnsAndCursors) {
    using enum ListClick;
    // Each boundary is tested on both sides: 56 still belongs to the stroke swatch and 57 arms a
    // drag, and 109 arms a drag where 110 picks a condition. Cursor and click are separate
    // functions with separate expectations, as x 20 shows: the click arms a drag while the cursor
    // is still 130.
    const struct {
        int32_t separation;
        bool column;
        int32_t x, width;
        ListClick click;
        int32_t cursor;
    } kCases[] = {
        {1, false, 19, 198, ToggleIncluded, 130}, {0, false, 20, 198, ArmDrag, 130},
        {0, false, 39, 198, ShowFillName, 130},   {0, false, 56, 198, ShowStrokeName, 130},
        {0, false, 57, 198, ArmDrag, 131},        {1, true, 109, 198, ArmDrag, 131},
        {1, true, 110, 198, PickCondition, 130},  {1, true, 197, 198, PickCondition, 130},
        {1, true, 198, 198, ArmDrag, 131},        {1, false, 150, 198, ArmDrag, 131},
        {1, true, 192, 347, PickCondition, 130},  {1, true, 346, 347, PickCondition, 130},
        {1, true, 347, 347, ArmDrag, 131},        {1, true, 191, 347, ArmDrag, 131},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(ListClickAt(c.separation, c.column, c.x, c.width), c.click) << c.separation << " " << c.x;
        EXPECT_EQ(ListCursorAt(c.separation, c.column, c.x, c.width, 0), c.cursor) << c.separation << " " << c.x;
    }
    // During a drag, state 2, the cursor is 132 at a position that would otherwise show 131.
    EXPECT_EQ(ListCursorAt(1, false, 150, 198, 2), 132);
    // The column's line scales with the row width: 190 of 347 becomes 198 * 190 / 347, about 108.
    // The text starts 5 pixels after the line and clicks count from 2 pixels after it, hence 110
    // in the cases above. The button keeps its 18 pixels at the right edge: 347 - 18 = 329 and 198
    // - 18 = 180.
    const ConditionColumn designed = ConditionColumnFor(347), list = ConditionColumnFor(198);
    EXPECT_EQ(designed.line, 190);
    EXPECT_EQ(designed.textLeft, 195);
    EXPECT_EQ(designed.buttonLeft, 329);
    EXPECT_EQ(list.buttonLeft, 180);
    EXPECT_EQ(list.right, 198);
}

TEST_F(SeparationListTest, TheSwatchesChooseTheShownColourName) {
    colors_.assign(2, ColorEntry{});
    for (size_t i = 0; i < colors_.size(); ++i) {
        std::snprintf(colors_[i].fillName, sizeof colors_[i].fillName, "fill%zu", i);
        std::snprintf(colors_[i].strokeName, sizeof colors_[i].strokeName, "stroke%zu", i);
        colors_[i].included = 1;
    }
    gSettings->collected.colors = colors_.data();
    gSettings->collected.colorCount = 2;
    gSettings->separation = 0;
    SwitchSeparationList(nullptr);
    // x 45 lies in the stroke swatch. The click hits the second row only, yet the names of both
    // rows change, because the shown side is one setting for the whole list.
    Act("click 171 45 25");
    EXPECT_EQ(gSettings->colorNameSide, 0);
    EXPECT_EQ(Entries(), "stroke0:1,stroke1:2");
    Act("click 171 30 8");
    EXPECT_EQ(Entries(), "fill0:1,fill1:2");
}

// ---- Painting -------------------------------------------------------------------------

TEST_F(SeparationListTest, RowPaintersDrawSwatchesPicturesAndTheConditionColumn) {
    colors_.assign(1, ColorEntry{});
    ColorEntry& c = colors_[0];
    std::snprintf(c.fillName, sizeof c.fillName, "Pattern");
    c.fillOn = 1;
    c.fillColor.kind = 2;  // pattern
    c.strokeOn = 0;
    c.included = 1;
    gSettings->collected.colors = colors_.data();
    gSettings->collected.colorCount = 1;
    gSettings->separation = 0;
    SwitchSeparationList(nullptr);
    hostsdk::ItemRef list = gSettings->plotDialogItems[171];

    // The draw log accumulates, so it is cleared before each rendering. Otherwise lines from an
    // earlier state could satisfy a check.
    standin::ClearDrawLog();
    standin::RenderItem(list);
    EXPECT_TRUE(Logged("picture 140 25,3")) << Log();
    EXPECT_TRUE(Logged("picture 139 42,3")) << Log();
    EXPECT_TRUE(Logged("picture 128 4,3")) << Log();
    // The button would stand at 198 - 18 = 180 if the column were painted. colorAssignMode is
    // still 0 here, so colour rows have none.
    EXPECT_FALSE(Logged("picture 348 180,0")) << "no condition column without assignment";

    c.strokeOn = 1;
    c.strokeColor.kind = 4;  // gradient
    gSettings->colorNameSide = 0;
    gSettings->colorAssignMode = 1;
    standin::ClearDrawLog();
    standin::RenderItem(list);
    EXPECT_TRUE(Logged("picture 143 42,3")) << Log();
    EXPECT_TRUE(Logged("picture 348 180,0")) << "the drop-down button at the row's end: " << Log();
    // The fill swatch is framed grey, the stroke swatch black, while the stroke name shows.
    const auto& log = standin::DrawLog();
    // The drawing colour is state set by its own log line, so the line before a frame tells what
    // colour the frame was drawn in. The loop starts at 1 because it looks back by one.
    for (size_t i = 1; i < log.size(); ++i) {
        if (log[i] == "framerect 25,3,38,16") {
            EXPECT_EQ(log[i - 1], "rgb 128,128,128");
        }
        if (log[i] == "framerect 42,3,55,16") {
            EXPECT_EQ(log[i - 1], "colour 0");
        }
    }

    // A long name ends a few pixels before the column's line (at 108: 40 + 60 for "A very lon",
    // where "A very long" would end at 106); the assigned name stands in the column.
    gSettings->separation = 1;
    // The separation is set before this call because Layers rebuilds the list for the current one.
    // The assignment mode can follow afterwards, since the painters read it when they draw.
    Layers({"A very long layer title"});
    gSettings->layerAssignMode = 2;
    standin::ClearDrawLog();
    standin::RenderItem(list);
    EXPECT_TRUE(Logged("textat 40,3 A very lon")) << Log();
    EXPECT_TRUE(Logged("textat 113,3 n0")) << Log();

    // Tile rows: the include column and the name, no swatch.
    std::vector<TileEntry> tiles(1);
    // The included flag stays at 0 from value initialization, which is what the missing tick
    // picture below relies on.
    std::snprintf(tiles[0].title, sizeof tiles[0].title, "Tile 1");
    gSettings->collected.tiles = tiles.data();
    gSettings->collected.tileCount = 1;
    gSettings->separation = 2;
    SwitchSeparationList(nullptr);
    standin::ClearDrawLog();
    standin::RenderItem(list);
    EXPECT_TRUE(Logged("textat 25,3 Tile 1")) << Log();
    EXPECT_FALSE(Logged("framerect 25,3,38,16")) << Log();
    EXPECT_FALSE(Logged("picture 128 4,3")) << "not included";
}

// Follows one drag through its states: 2 while the pointer moves, 3 after the drop, 0 once a paint
// has removed the marker. The marker is drawn in an inverting mode, so it disappears only if
// exactly the same lines are drawn a second time.
TEST_F(SeparationListTest, TheDropMarkerIsErasedByDrawingItAgainAndLeavesWithTheDrop) {
    Layers({"A", "B", "C"});
    hostsdk::ItemRef markerItem = gSettings->plotDialogItems[172];
    Act("press 171 100 8");
    Act("move 171 100 30");
    Act("move 171 100 31");
    ASSERT_EQ(gSettings->listDragState, 2);
    standin::ClearDrawLog();
    standin::RenderItem(markerItem);
    const std::vector<std::string> first = standin::DrawLog();
    standin::ClearDrawLog();
    standin::RenderItem(markerItem);
    // The second paint draws the first marker again (erasing it), then the same one.
    std::vector<std::string> second = standin::DrawLog();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "mode 1");
    EXPECT_EQ(first.back(), "mode 0");
    // Both logs have one "mode 1" and one "mode 0" around the marker lines. A first log of n + 2
    // lines becomes 2n + 2 when the marker is drawn twice, which is 2 * (n + 2) - 2. With n = 3,
    // that is 5 lines and then 8.
    ASSERT_EQ(second.size(), 2 * first.size() - 2) << Log();
    // The marker follows the pointer; the insertion line lies after row 2 (the
    // host's row pitch: 17 on the host's own list, the painters' 18 on the plug-in's).
    hostsdk::DialogRect row{};
    // The height is read from the host's own row rectangle rather than written as a number,
    // because it differs between the two kinds of list.
    sADMEntry->EntryGetLocalRect(sADMList->ListIndexEntry(List(), 0), &row);
    const std::string insertion = std::to_string(2 * (row.bottom - row.top) + 1);
    EXPECT_TRUE(Logged("line 4," + insertion + " 198," + insertion)) << Log();
    // 31 pixels below the top of the first row is nearer to gap 2 than to gap 1, so A lands
    // between B and C.
    Act("release 171 100 31");
    EXPECT_EQ(Titles(), "B,A,C");
    EXPECT_EQ(gSettings->listDragState, 3);
    standin::ClearDrawLog();
    // This paint erases the last marker and draws no new one, which completes the drop. Until it
    // runs, the state stays at 3.
    standin::RenderItem(markerItem);
    EXPECT_EQ(gSettings->listDragState, 0);
    standin::ClearDrawLog();
    standin::RenderItem(markerItem);
    EXPECT_EQ(Log(), "mode 1\nmode 0\n") << "no marker remains";
}

// ---- Include toggle -----------------------------------------------------------------------

TEST_F(SeparationListTest, UntickingTheLastIncludedRowEmptiesTheLayoutAndTickingItBackRestoresIt) {
    Layers({"A", "B"});
    layers_[1].included = 0;
    // The flag was changed behind the list's back, so the list and the layout fields have to be
    // brought up to date before the width is taken as reference.
    SwitchSeparationList(nullptr);
    const float width = sADMItem->ItemGetFloatValue(gSettings->plotDialogItems[55]);
    ASSERT_GT(width, 0);
    Act("click 171 10 8");
    EXPECT_EQ(layers_[0].included, 0);
    EXPECT_EQ(gSettings->nothingIncluded, 1);
    EXPECT_FALSE(sADMItem->ItemIsEnabled(gSettings->plotDialogItems[9]));
    // The bounds proc still reports a width of 200, so the 0 shows that an empty selection is
    // handled on its own and not measured.
    EXPECT_EQ(sADMItem->ItemGetFloatValue(gSettings->plotDialogItems[55]), 0);
    EXPECT_EQ(sADMItem->ItemGetFloatValue(gSettings->plotDialogItems[57]), 0);
    Act("click 171 10 8");
    EXPECT_EQ(gSettings->nothingIncluded, 0);
    EXPECT_TRUE(sADMItem->ItemIsEnabled(gSettings->plotDialogItems[9]));
    EXPECT_FLOAT_EQ(sADMItem->ItemGetFloatValue(gSettings->plotDialogItems[55]), width);
}

// ---- The condition popup ------------------------------------------------------------------

TEST_F(SeparationListTest, APressInTheConditionColumnMarksTheRowAndItsNotificationOpensThePopup) {
    Layers({"A", "B"});
    gSettings->layerAssignMode = 2;  // tools: CT1 ... on a roll-fed model
    // An answer with 0 picks the entry by its text, and an answer with a number above 0 picks by
    // position, counted from 1. It has to be queued before the press, since some hosts open the
    // popup right there.
    standin::AnswerPopupMenu({0, "CT2"});
    Act("press 171 195 25");
    hostsdk::EntryRef row = sADMList->ListIndexEntry(List(), 1);
    // Up to version 15 the press only leaves a mark in the entry's user data, and the popup opens
    // from the notification that follows. Later versions open it at the press. The checks after
    // the release are the same for both.
    if (PLEXANT_HOST_VERSION <= 15) {
        EXPECT_NE(sADMEntry->EntryGetUserData(row), nullptr) << "the press only marks the row";
        EXPECT_EQ(std::string(layers_[1].assignedName), "n1");
    } else {
        EXPECT_EQ(std::string(layers_[1].assignedName), "CT2") << "the plug-in's own list opens it at the press";
    }
    Act("release 171 195 25");
    EXPECT_EQ(std::string(layers_[1].assignedName), "CT2");
    // The mark has to be gone after the popup, or a later notification would take the row for
    // pressed again.
    EXPECT_EQ(sADMEntry->EntryGetUserData(row), nullptr);
    const std::vector<std::string> menu = standin::LastPopupMenu();
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.front(), "PEN");

    // A popup that cannot open says so, and the row keeps its name.
    standin::FailCall("ADM Basic Suite.CreatePopupMenuList", hostsdk::kOutOfMemoryError);
    // The alert list keeps earlier alerts, and the count of one below is only meaningful if it
    // starts empty.
    standin::ClearAlerts();
    Act("click 171 195 8");
    EXPECT_EQ(std::string(layers_[0].assignedName), "n0");
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(standin::Alerts()[0].kind, "error");
}

// ---- The list menus -------------------------------------------------------------------

TEST_F(SeparationListTest, TheListMenuOffersWhatTheLanguageModelAndSeparationAllow) {
    std::vector<TileEntry> tiles(1);
    gSettings->collected.tiles = tiles.data();
    gSettings->collected.tileCount = 1;
    colors_.assign(1, ColorEntry{});
    gSettings->collected.colors = colors_.data();
    gSettings->collected.colorCount = 1;
    Layers({"A"});
    auto L = [](const char* key) { return std::string(Localize(key)); };
    // clang-format off
    const struct {
        // In the expected heads "-" is a separator and a leading "*" marks a ticked entry. Mode 1
        // is media and 2 is tools. The first command offers just the include and exclude entries,
        // tiles have no assignment, and the milling model has media but no tool entry.
        const char* command;
        ModelKey model;
        int32_t separation;
        int16_t mode;
        std::vector<std::string> head;  // the first entries
        bool namesFollow;
    } kCases[] = {
        {"<Korvel-1>", ModelKey::Rova, 0, 0, {L("<kAllColorSelectText>"), L("<kAllColorResetText>")}, false},
        {"<Korvel-2>", ModelKey::Rova, 2, 0, {L("<kAllTileSelectText>"), L("<kAllTileResetText>")}, false},
        {"<Korvel-2>", ModelKey::Tarn3Milling, 1, 1,
         {L("<kAllLayerSelectText>"), L("<kAllLayerResetText>"), "-", "*" + L("<kMediaSelectLayerText>"), "-",
          L("<kMediaEditText>"), "-"},
         true},
        {"<Korvel-2>", ModelKey::Rova, 0, 2,
         {L("<kAllColorSelectText>"), L("<kAllColorResetText>"), "-", L("<kMediaSelectColorText>"),
          "*" + L("<kToolSelectColorText>"), "-", L("<kMediaEditText>"), "-", "PEN", "CT1"},
         true},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SettingsBlock& s = *gSettings;
        std::snprintf(s.command, sizeof s.command, "%s", c.command);
        std::snprintf(s.plotter, sizeof s.plotter, "%s", ModelKeyText(c.model));
        s.separation = c.separation;
        s.colorAssignMode = s.layerAssignMode = c.mode;
        standin::AnswerPopupMenu({0, ""});  // dismissed
        Act("click 168");
        const std::vector<std::string> menu = standin::LastPopupMenu();
        // This has to stop the test rather than just report, because the next check builds a range
        // of head.size() entries and would run past the end of a shorter menu.
        ASSERT_GE(menu.size(), c.head.size()) << c.command << " " << c.separation;
        EXPECT_EQ(std::vector<std::string>(menu.begin(), menu.begin() + c.head.size()), c.head);
        // A menu longer than the head carries the assignable names after it. With the assignment
        // off, the head is the whole menu.
        EXPECT_EQ(menu.size() > c.head.size(), c.namesFollow) << menu.size();
    }
    // Including every tile leaves the single sizes as they were.
    gSettings->separation = 2;
    SwitchSeparationList(nullptr);
    // 123 is an arbitrary value that a recalculation of the sizes would overwrite.
    sADMItem->ItemSetFloatValue(gSettings->plotDialogItems[26], 123);
    standin::AnswerPopupMenu({1, ""});
    Act("click 168");
    EXPECT_EQ(tiles[0].included, 1);
    EXPECT_EQ(sADMItem->ItemGetFloatValue(gSettings->plotDialogItems[26]), 123);
}

TEST_F(SeparationListTest, TheMediaAndToolEntriesSwitchTheAssignmentAndResetEveryRow) {
    Layers({"A", "B"});
    // Keeps the caution dialog from opening when a case switches an assignment on, as no answer is
    // queued for it.
    gSettings->cutConditionCheck = 0;
    const std::string media = Localize("<kMediaSelectLayerText>"), tool = Localize("<kToolSelectLayerText>");
    // Choosing the ticked entry switches the assignment off and empties the names: media from mode
    // 1 gives 0 and "". Choosing the other one changes over directly, so tool from mode 1 gives 2.
    // The tool default is CT1, although PEN stands before it in the menu.
    const struct {
        int16_t start;
        std::string entry;
        int16_t mode;
        const char* name;  // null: the first media name of the current list
    } kCases[] = {{0, media, 1, nullptr}, {1, media, 0, ""}, {1, tool, 2, "CT1"}, {2, tool, 0, ""}};
    for (const auto& c : kCases) {
        gSettings->layerAssignMode = c.start;
        standin::AnswerPopupMenu({0, c.entry});
        Act("click 168");
        EXPECT_EQ(gSettings->layerAssignMode, c.mode) << c.start << " " << c.entry;
        for (const LayerEntry& e : layers_) {
            if (c.name != nullptr) {
                EXPECT_STREQ(e.assignedName, c.name);
            } else {
                EXPECT_STRNE(e.assignedName, "") << "the first medium";
            }
        }
    }
    // A name chosen from the menu goes to every row.
    gSettings->layerAssignMode = 2;
    standin::AnswerPopupMenu({0, "CT3"});
    Act("click 168");
    EXPECT_STREQ(layers_[0].assignedName, "CT3");
    EXPECT_STREQ(layers_[1].assignedName, "CT3");
    // Exclude all, include all.
    standin::AnswerPopupMenu({2, ""});
    Act("click 168");
    EXPECT_EQ(layers_[0].included + layers_[1].included, 0);
    EXPECT_EQ(gSettings->nothingIncluded, 1);
    standin::AnswerPopupMenu({1, ""});
    Act("click 168");
    EXPECT_EQ(layers_[0].included + layers_[1].included, 2);
}

TEST_F(SeparationListTest, TheCautionAfterSwitchingOnFollowsTheModelAndItsBoxIsStoredAtOnce) {
    // The caution depends on both model and mode: for the same model, media gives 23 and tools 25.
    // 0 means that no caution is shown, as for the milling model or when the assignment goes off.
    const struct {
        ModelKey model;
        int16_t mode;
        int32_t caution;
    } kCases[] = {{ModelKey::Rova, 1, 23},   {ModelKey::Rova, 2, 25},         {ModelKey::Tarn3Cut, 1, 24},
                  {ModelKey::PellaA, 2, 26}, {ModelKey::Tarn3Milling, 1, 0}, {ModelKey::Rova, 0, 0}};
    for (const auto& c : kCases) {
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", ModelKeyText(c.model));
        EXPECT_EQ(AssignmentCaution(c.mode), c.caution) << ModelKeyText(c.model) << " " << c.mode;
    }
    Layers({"A"});
    // The caution's do-not-show box ticked, then OK.
    standin::DialogAction tick;
    tick.verb = "click";
    tick.item = 4;
    // The actions run in the order they were queued, so the box must be ticked before OK closes
    // the dialog.
    standin::QueueDialogAction("Plexant Caution2 Dialog", tick);
    QueueCaution("Plexant Caution2 Dialog", 1);
    standin::AnswerPopupMenu({0, Localize("<kToolSelectLayerText>")});
    Act("click 168");
    EXPECT_EQ(gSettings->cutConditionCheck, 0);
    // Starts at the opposite of the expected value, so a read that left it untouched would fail
    // the check.
    int32_t stored = 1;
    ASSERT_EQ(GetBoolPref("CutConditionCheck", &stored), 0);
    EXPECT_EQ(stored, 0);
}

// ---- Favourites -------------------------------------------------------------------------

TEST_F(SeparationListTest, RegisteringFavoritesStoresTheIncludedRowsOrRefusesWithNothingStored) {
    std::vector<std::string> titles;
    for (int i = 0; i < 11; ++i) titles.push_back("L" + std::to_string(i));
    Layers(titles);
    gSettings->layerAssignMode = 2;
    // The assignment mode was set directly, so the enabled states are worked out again before the
    // register button is clicked.
    UpdatePlotItemsEnabled();
    std::string file;
    // The path is resolved while the user folder is still the temporary one. The last part of the
    // test points the folder elsewhere.
    ASSERT_EQ(PerUserConditionPath(kFavoriteFileName, &file), 0);
    // The favourites arrays are indexed by kind, counted from ColorTool, which has slot 0.
    const int slot = static_cast<int>(FavoriteKind::LayerTool) - static_cast<int>(FavoriteKind::ColorTool);

    // 11 included rows: error 28721, nothing stored.
    gSettings->favoriteCounts[slot] = 0;
    standin::ClearAlerts();
    Act("click 169");
    EXPECT_EQ(gSettings->favoriteCounts[slot], 0);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_NE(standin::Alerts()[0].text.find(Localize("<kFavoriteSetSizeErrMsg>")), std::string::npos);

    // Ten: caution 47 cancelled stores nothing, OK stores them in plot order.
    layers_[3].included = 0;
    QueueCaution("Plexant Caution Dialog", 2);
    Act("click 169");
    EXPECT_EQ(gSettings->favoriteCounts[slot], 0);
    QueueCaution("Plexant Caution Dialog", 1);
    Act("click 169");
    ASSERT_EQ(gSettings->favoriteCounts[slot], 10);
    // Row 3 is unticked and takes no place, so the fourth favourite is L4: L0, L1, L2, L4.
    EXPECT_STREQ(gSettings->favorites[slot][3].title, "L4");
    EXPECT_STREQ(gSettings->favorites[slot][3].name, "n4");
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string bytes = ReadFile(file);
    EXPECT_NE(bytes.find("L10"), std::string::npos);

    // Media mode with an included row without a name: 28697, the file as it was.
    gSettings->layerAssignMode = 1;
    layers_[0].assignedName[0] = '\0';
    standin::ClearAlerts();
    // No caution answer is queued, because the missing name is refused before the question is
    // asked.
    Act("click 169");
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_NE(standin::Alerts()[0].text.find(Localize("<kCutConditionSelectErrMsg>")), std::string::npos);
    EXPECT_EQ(ReadFile(file), bytes);

    // A file that cannot be written: the error is shown and the favourites in memory stay as they were.
    gSettings->layerAssignMode = 2;
    // Nine rows are left, and the fifth of them is L6 (L0, L1, L2, L4, L6). If the failed attempt
    // reached the settings, the count would be 9 and favourite 4 would be L6 instead of L5.
    layers_[5].included = 0;
    ::setenv("PLEXANT_USER_DATA_DIR", "/dev/null/unwritable", 1);
    standin::ClearAlerts();
    QueueCaution("Plexant Caution Dialog", 1);
    Act("click 169");
    EXPECT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(gSettings->favoriteCounts[slot], 10);
    EXPECT_STREQ(gSettings->favorites[slot][4].title, "L5");
}

TEST_F(SeparationListTest, ALayerTitleOfAHundredAndOneBytesIsRegisteredAndMatchedAgain) {
    // One byte more than a favourite's title keeps. The stored title is cut to 100 bytes, so
    // matching must still find the layer although the two strings differ in length.
    const std::string longTitle(101, 'x');
    Layers({"A", longTitle, "B"});
    gSettings->layerAssignMode = 2;
    UpdatePlotItemsEnabled();
    std::snprintf(layers_[1].assignedName, sizeof layers_[1].assignedName, "CT3");
    // With the other two rows unticked, the long layer is the only favourite, and the order after
    // applying is determined by it alone.
    layers_[0].included = layers_[2].included = 0;
    QueueCaution("Plexant Caution Dialog", 1);
    Act("click 169");
    const int slot = static_cast<int>(FavoriteKind::LayerTool) - static_cast<int>(FavoriteKind::ColorTool);
    ASSERT_EQ(gSettings->favoriteCounts[slot], 1);
    EXPECT_EQ(std::strlen(gSettings->favorites[slot][0].title), 100u);

    // Applying the tool favourites finds the long layer, names it and moves it last.
    std::snprintf(layers_[1].assignedName, sizeof layers_[1].assignedName, "PEN");
    // Name and mode are both moved away from what was registered, so CT3 and mode 2 can only come
    // back through the favourites menu.
    gSettings->layerAssignMode = 0;
    standin::AnswerPopupMenu({1, ""});
    Act("click 170");
    EXPECT_EQ(gSettings->layerAssignMode, 2);
    EXPECT_STREQ(layers_[2].assignedName, "CT3");
    EXPECT_EQ(std::string(layers_[2].title), longTitle);
    EXPECT_EQ(Entries(), "A:1,B:2," + longTitle + ":3") << "the entries follow the records";
}

}  // namespace
}  // namespace plexant::testing
