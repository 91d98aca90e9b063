// Names assigned to the plot dialog's colour and layer rows, and the
// favourites applied to those rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "conditions/favorites.h"
#include "conditions/row_conditions.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "support/condition_fixture.h"
#include "ui/popup_menu_list.h"

namespace plexant::testing {
namespace {

// A popup menu that records its entries and answers with a scripted choice.
class FakeMenu : public ChoiceMenu {
public:
    // The text is a copy, so an entry stays readable after the caller's own string is gone.
    struct Entry {
        int32_t id;
        std::string text;
        bool checked;
    };

    // A nonzero failAppend is returned before anything is recorded, so a menu that fails to fill
    // keeps no entries.
    int32_t AppendEntry(int32_t id, const char* text, bool checked) override {
        if (failAppend != 0) return failAppend;
        entries.push_back({id, text, checked});
        return 0;
    }
    // The place is noted before the failure check, so shownAt is set even when failShow is
    // returned. With choice at -1 the chosen text is empty and the result is still 0, which is how
    // a dismissed menu looks. Otherwise choice counts entries in the order they were appended,
    // from 0, and at() throws if there is no such entry.
    int32_t Show(int x, int y, std::string* chosenText) override {
        shownAt = {x, y};
        if (failShow != 0) return failShow;
        *chosenText = choice < 0 ? "" : entries.at(choice).text;
        return 0;
    }

    // Entries are joined by single spaces, so a name that holds a space could not be told from two
    // names.
    std::string Texts() const {
        std::string texts;
        for (const Entry& entry : entries) texts += (texts.empty() ? "" : " ") + entry.text;
        return texts;
    }
    std::string Checked() const {
        std::string checked;
        for (const Entry& entry : entries)
            if (entry.checked) checked += (checked.empty() ? "" : " ") + entry.text;
        return checked;
    }

    // Entries add up over the life of the menu and nothing empties them, so each filling that is
    // compared takes a fresh FakeMenu.
    std::vector<Entry> entries;
    int choice = -1;  // index of the entry chosen; -1 nothing
    int32_t failAppend = 0;
    int32_t failShow = 0;
    std::pair<int, int> shownAt{-1, -1};
};

// One colour row as a test writes it. SetColors copies the three strings into fixed fields without
// a length check, so they must fit there.
struct ColorRow {
    const char* fill;
    const char* stroke;
    const char* name;
};

// Owns the rows in two vectors and lends them to gSettings->collected, where the functions under
// test find and change them. The tests then read the vectors back through ColorState and
// LayerState.
class RowTest : public ConditionTest {
protected:
    // The base sets up first, since Model and the assignments write through gSettings. Tests start
    // with separation 0, which takes the colour rows, and with both assign modes 0; a test that
    // needs anything else sets it itself.
    void SetUp() override {
        ConditionTest::SetUp();
        Model("<kRovaSeries>");
        gSettings->separation = 0;
        gSettings->colorAssignMode = 0;
        gSettings->layerAssignMode = 0;
    }
    // Pointers and counts are cleared together, and before the base's TearDown, so that nothing
    // run there finds the vectors' memory through the settings.
    void TearDown() override {
        // The rows belong to the test, not to host blocks.
        gSettings->collected.colors = nullptr;
        gSettings->collected.layers = nullptr;
        gSettings->collected.colorCount = 0;
        gSettings->collected.layerCount = 0;
        ConditionTest::TearDown();
    }

    // Changes the plotter key and the current condition list together. Setting only the key would
    // leave the media names coming from the list of the model before.
    void Model(const char* key) {
        std::strcpy(gSettings->plotter, key);
        SetCurrentConditionListIndex(ConditionListIndex(key));
    }

    // Colour rows, each included; one spare entry after them shows any write past the last row.
    void SetColors(std::initializer_list<ColorRow> rows) {
        // Replaces every earlier row with zeroed entries, so names and fields not set below start
        // empty. The storage may move, which is why the settings get the pointer again afterwards.
        colors_.assign(rows.size() + 1, ColorEntry{});
        size_t i = 0;
        for (const ColorRow& row : rows) {
            ColorEntry& entry = colors_[i++];
            std::strcpy(entry.fillName, row.fill);
            std::strcpy(entry.strokeName, row.stroke);
            std::strcpy(entry.assignedName, row.name);
            entry.included = 1;
            // The index has already moved on, so rows are numbered from 1: the second row given
            // carries 2 wherever it ends up.
            entry.itemCount = static_cast<int32_t>(i);  // the row's identity once rows move
        }
        std::strcpy(colors_.back().fillName, "spare");
        gSettings->collected.colors = colors_.data();
        // The count leaves out the spare entry, so for two rows colors_ holds three entries and
        // the settings speak of two.
        gSettings->collected.colorCount = static_cast<int32_t>(rows.size());
    }
    // Layer rows are built as the colour rows are, spare entry included, but have only a title,
    // and their assigned names start empty.
    void SetLayers(std::initializer_list<const char*> titles) {
        layers_.assign(titles.size() + 1, LayerEntry{});
        size_t i = 0;
        for (const char* title : titles) {
            LayerEntry& entry = layers_[i++];
            std::strcpy(entry.title, title);
            entry.included = 1;
        }
        std::strcpy(layers_.back().title, "spare");
        gSettings->collected.layers = layers_.data();
        gSettings->collected.layerCount = static_cast<int32_t>(titles.size());
    }

    // "fill/stroke=name" of every colour row (with "-" after an excluded one).
    std::string ColorState() const {
        // Goes by the settings' count but reads the test's own vector. A red row without stroke,
        // named CT1 and excluded, gives "Red/None=CT1-".
        std::string state;
        for (int i = 0; i < gSettings->collected.colorCount; ++i) {
            const ColorEntry& entry = colors_[i];
            state += std::string(i ? " " : "") + entry.fillName + "/" + entry.strokeName + "=" + entry.assignedName +
                     (entry.included ? "" : "-");
        }
        return state;
    }
    std::string LayerState() const {
        std::string state;
        for (int i = 0; i < gSettings->collected.layerCount; ++i) {
            const LayerEntry& entry = layers_[i];
            state += std::string(i ? " " : "") + entry.title + "=" + entry.assignedName + (entry.included ? "" : "-");
        }
        return state;
    }

    // The qualified call reaches the function under test, which this member's name would otherwise
    // hide. An empty list is passed on with a count of 0. A failed ASSERT ends only this helper,
    // not the test that called it.
    void SetFavorites(FavoriteKind kind, std::initializer_list<FavoriteRecord> records) {
        const std::vector<FavoriteRecord> list(records);
        ASSERT_EQ(plexant::SetFavorites(kind, list.data(), static_cast<int>(list.size())), 0);
    }

    // The settings point into these two vectors, so they must change size only through SetColors
    // and SetLayers, which renew the pointers.
    std::vector<ColorEntry> colors_;
    std::vector<LayerEntry> layers_;
};

// The record starts zeroed, so fields not named here are zero. Layer favourites pass an empty
// stroke.
FavoriteRecord RowFavorite(const char* title, const char* stroke, const char* name) {
    FavoriteRecord record{};
    std::strcpy(record.title, title);
    std::strcpy(record.strokeTitle, stroke);
    std::strcpy(record.name, name);
    return record;
}

// Each of the space-separated keys localised, space-separated.
std::string Localised(const std::string& keys) {
    // Cuts at each space. For "PIN HLF" the first key ends at 3 and the second starts at 4; it
    // ends at 7, the length, so the next start of 8 ends the loop.
    std::string texts;
    for (size_t start = 0; start < keys.size();) {
        size_t end = keys.find(' ', start);
        if (end == std::string::npos) end = keys.size();
        texts += (texts.empty() ? "" : " ") + std::string(Localize(keys.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return texts;
}

// A media name of 70 bytes whose 64th and 65th bytes are one two-byte character.
std::string LongName() { return std::string(63, 'm') + "\xC3\xA9" + "tail"; }

// ---- Row names ---------------------------------------------------------------------

TEST_F(RowTest, RowsAreThoseOfTheCurrentSeparation) {
    SetColors({{"Red", "None", "old"}, {"Blue", "None", ""}});
    SetLayers({"Cut"});
    EXPECT_EQ(RowConditionCount(), 2);
    ASSERT_NE(GetRowConditionName(1), nullptr);
    // This compares addresses, not texts: the name returned is the row's own field and not a copy.
    EXPECT_EQ(GetRowConditionName(1), colors_[1].assignedName);
    // Index 2 equals the count and would be the spare entry, so the bound has to come from the
    // count.
    EXPECT_EQ(GetRowConditionName(2), nullptr);
    EXPECT_EQ(GetRowConditionName(-1), nullptr);

    SetAllRowsConditionName("CT2");
    EXPECT_EQ(ColorState(), "Red/None=CT2 Blue/None=CT2");
    // With separation 0 naming all rows leaves the layer rows alone.
    EXPECT_EQ(LayerState(), "Cut=");

    gSettings->separation = 1;
    SetRowConditionName(0, LongName().c_str());
    // Cut before the two-byte character that would end past the 64th byte.
    EXPECT_EQ(std::string(layers_[0].assignedName), std::string(63, 'm'));
    EXPECT_STREQ(layers_[1].title, "spare");
    SetRowConditionName(5, "ignored");

    gSettings->separation = 2;
    // Separation 2 has neither colour nor layer rows: the count is 0, a name lookup gives null and
    // naming all rows changes nothing.
    EXPECT_EQ(RowConditionCount(), 0);
    EXPECT_EQ(GetRowConditionName(0), nullptr);
    SetAllRowsConditionName("x");
    EXPECT_EQ(ColorState(), "Red/None=CT2 Blue/None=CT2");
}

// Mode 1 gives the first name of the current list, or an empty name if the list is empty. Mode 2
// gives the model's first cutting tool, "1" or "CT1" here. Mode 0 empties the name even though the
// list has entries.
TEST_F(RowTest, ResetGivesTheDefaultOfTheMode) {
    struct Case {
        const char* model;
        int16_t mode;
        bool emptyList;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"<kRovaSeries>", 1, false, "Vinyl"}, {"<kRovaSeries>", 1, true, ""}, {"<kTarnSeries>", 2, false, "1"},
        {"<kRovaSeries>", 2, false, "CT1"},   {"<kRovaSeries>", 0, false, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " mode " + std::to_string(c.mode) + (c.emptyList ? " empty" : ""));
        Model(c.model);
        if (c.emptyList) MakeList(CurrentConditionListIndex(), {});
        else MakeList(CurrentConditionListIndex(), {"Vinyl", "Flock"});
        // Both rows start with other names, so a row that the reset skipped would show its old
        // one.
        SetColors({{"Red", "None", "old"}, {"Blue", "None", "older"}});
        gSettings->colorAssignMode = c.mode;
        ResetRowConditions();
        EXPECT_EQ(ColorState(), std::string("Red/None=") + c.expected + " Blue/None=" + c.expected);
    }
}

// ---- Choices and the popup ---------------------------------------------------------------

TEST_F(RowTest, ChoicesFollowTheModeAndTheModel) {
    struct Case {
        const char* model;
        const char* current;
        const char* texts;  // keys, shown localised
        const char* checked;
    };
    // The tools offered depend on the model, and a current name is ticked only if it is among
    // them: CT4 is not offered for the last model, so nothing is ticked there.
    const Case cases[] = {
        {"<kTarnSeries>", "3", "1 2 3 4 5 6", "3"},
        {"<kTarn3Cut>", "<kMediaTarnToolPenText>",
         "1 2 3 4 5 6 <kMediaTarnToolPenText> <kMediaTarnToolSwivelText> <kMediaTarnToolThetaCutterText> "
         "<kMediaTarnToolRCutterText> <kMediaTarnToolRecCutterText> <kMediaTarnToolRollerText>",
         "<kMediaTarnToolPenText>"},
        {"<kRovaT3Series>", "CT7", "PEN CT1 CT2 CT3 CT4 CT5 CT6 CT7", "CT7"},
        {"<kRovaSeries>", "PIN", "PEN CT1 CT2 CT3 CT4 CT5 PIN HLF", "PIN"},
        {"<kPella-ASeries>", "CT4", "PEN CT1 CT2 CT3 HLF", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Model(c.model);
        SetColors({{"Red", "None", ""}});
        gSettings->colorAssignMode = 2;
        FakeMenu menu;
        // Numbering starts from the caller's value and leaves it one past the last id used. From
        // 7, the five choices of the last model take 7 to 11 and leave 12.
        int32_t nextId = 7;
        ASSERT_EQ(FillConditionChoices(&menu, &nextId, true, c.current), 0);
        EXPECT_EQ(menu.Texts(), Localised(c.texts));
        EXPECT_EQ(menu.Checked(), *c.checked ? Localize(c.checked) : "");
        EXPECT_EQ(menu.entries.front().id, 7);
        EXPECT_EQ(nextId, 7 + static_cast<int32_t>(menu.entries.size()));
    }
    // The flatbed tool kinds are shown in the user's language.
    EXPECT_STRNE(Localize("<kMediaTarnToolPenText>"), "<kMediaTarnToolPenText>");

    // Media mode: the current list's names, compared as they stand; without a mode nothing.
    Model("<kRovaSeries>");
    // Two names that differ only in case: the tick must go to the exact one and not to both.
    MakeList(0, {"Vinyl", "vinyl", "Flock"});
    gSettings->colorAssignMode = 1;
    FakeMenu media;
    int32_t nextId = 1;
    ASSERT_EQ(FillConditionChoices(&media, &nextId, true, "vinyl"), 0);
    EXPECT_EQ(media.Texts(), "Vinyl vinyl Flock");
    EXPECT_EQ(media.Checked(), "vinyl");
    FakeMenu unmarked;
    // The third argument turns ticking off, so even a name that is on the list stays unticked.
    ASSERT_EQ(FillConditionChoices(&unmarked, &nextId, false, "vinyl"), 0);
    EXPECT_EQ(unmarked.Checked(), "");
    gSettings->colorAssignMode = 0;
    FakeMenu none;
    ASSERT_EQ(FillConditionChoices(&none, &nextId, true, ""), 0);
    EXPECT_TRUE(none.entries.empty());
}

TEST_F(RowTest, PickedNameIsCutToTheRowsField) {
    MakeList(0, {"Vinyl", "Flock"});
    // A long name can come from a hand-edited or imported file.
    ASSERT_EQ(SetConditionName(0, 1, LongName().c_str()), 0);
    gSettings->colorAssignMode = 1;
    SetColors({{"Red", "None", "Vinyl"}, {"Blue", "None", ""}});

    FakeMenu menu;
    // Entry 1 is the long name, while the row still holds "Vinyl" and so has that entry ticked.
    menu.choice = 1;
    ASSERT_EQ(PickRowCondition(0, 40, 50, &menu), 0);
    EXPECT_EQ(menu.shownAt, std::make_pair(40, 50));
    EXPECT_EQ(menu.entries.front().id, 1);
    EXPECT_EQ(menu.Checked(), "Vinyl");
    EXPECT_EQ(std::string(colors_[0].assignedName), std::string(63, 'm'));
    // The next row is unchanged, so the long name did not run over the end of the first row's
    // entry.
    EXPECT_STREQ(colors_[1].fillName, "Blue");
    EXPECT_STREQ(colors_[1].assignedName, "");

    // Nothing chosen, or a failing menu: the row keeps its name.
    FakeMenu dismissed;
    ASSERT_EQ(PickRowCondition(1, 0, 0, &dismissed), 0);
    FakeMenu broken;
    // The failing Show returns before it looks at this choice, so no text reaches the caller, only
    // the error code.
    broken.choice = 0;
    broken.failShow = UnknownError;
    EXPECT_EQ(PickRowCondition(1, 0, 0, &broken), UnknownError);
    FakeMenu unfilled;
    unfilled.failAppend = UnknownError;
    EXPECT_EQ(PickRowCondition(1, 0, 0, &unfilled), UnknownError);
    EXPECT_EQ(ColorState(), "Red/None=" + std::string(63, 'm') + " Blue/None=");

    // Index 2 is one past the last row. It is refused with an error, where GetRowConditionName
    // returns null.
    EXPECT_EQ(PickRowCondition(2, 0, 0, &menu), hostsdk::kBadParameterError);
}

TEST_F(RowTest, DialogManagerPopupDismissedLeavesTheRow) {
    MakeList(0, {"Vinyl", "Flock"});
    gSettings->colorAssignMode = 1;
    SetColors({{"Red", "None", "Flock"}});
    SuitesHeld held(message_.basicSuite);
    // Without a menu argument the popup is the host's own. Its result code is checked only for
    // host versions below 16, but the row must keep its name in either case.
    const int32_t code = PickRowCondition(0, 10, 20);
#if PLEXANT_HOST_VERSION < 16
    // The host's headless popup menu is always dismissed.
    EXPECT_EQ(code, 0);
#else
    (void)code;
#endif
    EXPECT_EQ(ColorState(), "Red/None=Flock");
    EXPECT_EQ(PickRowCondition(3, 10, 20), hostsdk::kBadParameterError);
}

// ---- Checks against the current list --------------------------------------------------------

TEST_F(RowTest, UnknownNamesAreClearedOrReset) {
    MakeList(0, {"Vinyl", "Flock"});
    SetColors({{"Red", "None", "Vinyl"}, {"Blue", "None", "vinyl"}, {"Green", "None", "Gone"}});
    SetLayers({"Cut"});
    std::strcpy(layers_[0].assignedName, "Gone");

    // Works on the rows of the current separation only, so the layer's "Gone" stays. Names are
    // compared with case, which is why "vinyl" is emptied although "Vinyl" is listed.
    ClearUnknownRowConditions();
    EXPECT_EQ(ColorState(), "Red/None=Vinyl Blue/None= Green/None=");
    EXPECT_EQ(LayerState(), "Cut=Gone");

    gSettings->separation = 1;
    // An unknown name gives way to the first of the list. The layer mode is still 0 here, so this
    // does not depend on media mode, unlike ResetRowConditions.
    ResetUnknownRowMedia();
    EXPECT_EQ(LayerState(), "Cut=Vinyl");

    // An empty list has no first name to fall back on, so the row ends up without a name.
    MakeList(0, {});
    std::strcpy(layers_[0].assignedName, "Vinyl");
    ResetUnknownRowMedia();
    EXPECT_EQ(LayerState(), "Cut=");
}

TEST_F(RowTest, IncludedRowsNeedAMediaInMediaModeOnly) {
    // The mode that counts is that of the current separation. With {0, 1, 0} the included Blue row
    // lacks a media, giving 0; with {0, 2, 1} colours are in tool mode, so the layers' mode 1 does
    // not matter and the result is 1. Separation 2 has no rows to fail.
    struct Case {
        int separation;
        int16_t colorMode;
        int16_t layerMode;
        int expected;
    };
    // Colour rows: one included without a name. Layer rows: the nameless one excluded.
    const Case cases[] = {
        {0, 1, 0, 0}, {0, 2, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 2, 1}, {2, 1, 1, 1},
    };
    SetColors({{"Red", "None", "Vinyl"}, {"Blue", "None", ""}});
    SetLayers({"Cut", "Crease"});
    std::strcpy(layers_[0].assignedName, "Vinyl");
    layers_[1].included = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.separation << " " << c.colorMode << " " << c.layerMode);
        gSettings->separation = c.separation;
        gSettings->colorAssignMode = c.colorMode;
        gSettings->layerAssignMode = c.layerMode;
        EXPECT_EQ(AllIncludedRowsHaveCondition(), c.expected);
    }
    // The modes are still 1 and 1 from the last case, so including the nameless Crease row is what
    // turns the result to 0.
    layers_[1].included = 1;
    gSettings->separation = 1;
    EXPECT_EQ(AllIncludedRowsHaveCondition(), 0);
}

// ---- Favourites applied to rows --------------------------------------------------------------

TEST_F(RowTest, MatchedRowsMoveToTheEndInFavoriteOrder) {
    SetFavorites(FavoriteKind::ColorTool, {RowFavorite("A", "None", "CT2"), RowFavorite("B", "Black", "CT3")});
    for (int exclusive : {0, 1}) {
        SCOPED_TRACE(exclusive);
        // Y has A's fill but another stroke: both must match.
        SetColors({{"X", "None", "old"}, {"A", "None", ""}, {"A", "Black", ""}, {"B", "Black", ""}});
        // X is excluded beforehand to show that a run with exclusive 0 does not include it again.
        colors_[0].included = 0;
        gSettings->colorAssignMode = 1;
        ASSERT_EQ(ApplyToolFavorites(0, exclusive), 0);
        EXPECT_EQ(gSettings->colorAssignMode, 2);
        // B/Black stays last and A/None goes right before it, so A/Black, matched by no favourite,
        // moves up to second place. Unmatched rows lose their old name for the default tool CT1,
        // and exclusive 1 also excludes them.
        EXPECT_EQ(ColorState(), exclusive ? "X/None=CT1- A/Black=CT1- A/None=CT2 B/Black=CT3"
                                          : "X/None=CT1- A/Black=CT1 A/None=CT2 B/Black=CT3");
        // Whole records move: each keeps its own fields.
        EXPECT_EQ(colors_[2].itemCount, 2);
        EXPECT_STREQ(colors_[4].fillName, "spare");
    }
}

TEST_F(RowTest, RowsMoveBothWaysAndExtraMatchesOnlyName) {
    // Last to first: the second "A" favourite moves the A row to the end, B goes
    // before it, then the first "A" favourite finds the A row behind the rows
    // still to place and brings it forward to the front of the placed ones.
    SetFavorites(FavoriteKind::LayerTool,
                 {RowFavorite("A", "", "first"), RowFavorite("B", "", "b"), RowFavorite("A", "", "last")});
    gSettings->separation = 1;
    SetLayers({"A", "B", "X"});
    ASSERT_EQ(ApplyToolFavorites(1, 1), 0);
    EXPECT_EQ(gSettings->layerAssignMode, 2);
    // From A B X, "last" gives B X A, "b" gives X B A, and "first" takes A to the front: A X B.
    // The A row keeps the name given last, "first", and X is excluded because the second argument
    // is 1.
    EXPECT_EQ(LayerState(), "A=first X=CT1- B=b");

    // More matching favourites than rows: the one row is named and stays.
    SetFavorites(FavoriteKind::LayerTool, {RowFavorite("A", "", "first"), RowFavorite("A", "", "second")});
    SetLayers({"A"});
    ASSERT_EQ(ApplyToolFavorites(1, 0), 0);
    // Favourites are taken from last to first, so "first" overwrites "second" on the only row.
    EXPECT_EQ(LayerState(), "A=first");
    EXPECT_STREQ(layers_[1].title, "spare");

    // No favourites: every row keeps its place with the default tool.
    SetFavorites(FavoriteKind::LayerTool, {});
    SetLayers({"B", "A"});
    Model("<kTarnSeries>");
    ASSERT_EQ(ApplyToolFavorites(1, 0), 0);
    EXPECT_EQ(LayerState(), "B=1 A=1");
}

TEST_F(RowTest, MediaFavoritesKeepToTheCurrentList) {
    MakeList(0, {"Vinyl", "Flock"});
    // "Removed" is not on the current list. Its row still takes the favourite's place but gets the
    // list's first name.
    SetFavorites(FavoriteKind::LayerMedia, {RowFavorite("Cut", "", "Flock"), RowFavorite("Crease", "", "Removed")});
    // A tool favourite for the same title, which must not reach the row when media favourites are
    // applied.
    SetFavorites(FavoriteKind::LayerTool, {RowFavorite("Cut", "", "CT3")});
    gSettings->separation = 1;
    SetLayers({"Crease", "Other", "Cut"});
    ASSERT_EQ(ApplyMediaFavorites(1, 0), 0);
    EXPECT_EQ(gSettings->layerAssignMode, 1);
    // Crease goes last and Cut before it, leaving Other in front. Other has no favourite and so
    // gets the default, "Vinyl", but stays included since the second argument is 0.
    EXPECT_EQ(LayerState(), "Other=Vinyl Cut=Flock Crease=Vinyl");

    // Another target changes nothing.
    gSettings->colorAssignMode = 0;
    // Only targets 0 and 1 stand for rows. Others return 0, not an error, and leave modes, names
    // and order as they were.
    EXPECT_EQ(ApplyMediaFavorites(2, 1), 0);
    EXPECT_EQ(ApplyToolFavorites(-1, 1), 0);
    EXPECT_EQ(gSettings->colorAssignMode, 0);
    EXPECT_EQ(gSettings->layerAssignMode, 1);
    EXPECT_EQ(LayerState(), "Other=Vinyl Cut=Flock Crease=Vinyl");
}

}  // namespace
}  // namespace plexant::testing
