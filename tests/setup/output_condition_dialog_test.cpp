// The output-condition dialog on the stand-in host's headless dialog
// manager: what each ending keeps of the edits, edits kept across a change
// of the selected medium, and lists longer than a hundred media.
#include "setup/output_condition_dialog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "conditions/condition_list.h"
#include "conditions/condition_params.h"
#include "conditions/condition_store.h"
#include "setup/media_commands.h"
#include "shell/c_locale.h"
#include "shell/model_capabilities.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "support/condition_fixture.h"
#include "support/dialog_fixture.h"
#include "support/files.h"

namespace plexant::testing {
namespace {

constexpr int kRova = 0;
constexpr const char* kSpeedEditor = "1009";  // row 1 (Speed), column 1 of family 0

class OutputConditionDialogTest : public ConditionTest {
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
        FreeConditionStore();
        ::unsetenv("PLEXANT_USER_DATA_DIR");
        ConditionTest::TearDown();
    }

    // A saved Rova list of n media named M1..Mn, loaded as the current list.
    void SavedList(int n) {
        ASSERT_EQ(NewConditionList(kRova), 0);
        for (int i = 1; i <= n; ++i)
            ASSERT_EQ(AddConditionWithDefaults(kRova, ConditionCount(kRova), ("M" + std::to_string(i)).c_str()), 0);
        ASSERT_EQ(SaveCurrentConditions(kRova), 0);
    }
    static void Script(std::initializer_list<std::string> actions, const char* dialog = kToolSetupDialogName) {
        QueueDialogActions(dialog, actions);
    }
    static void NameScript(std::initializer_list<std::string> actions) { Script(actions, kMediaNameDialogName); }
    // The list's media names, comma-separated.
    static std::string MediaNames() {
        std::string names;
        for (int n = 0; n < ConditionCount(kRova); ++n) {
            char name[kConditionTextSize];
            names += std::string(n ? "," : "") + ConditionName(kRova, n, name, sizeof name);
        }
        return names;
    }
    static int Run(int16_t entry = -1) { return RunOutputConditionDialog(&entry); }
    static std::string PerUserFile(int index = kRova) {
        std::string path;
        EXPECT_EQ(PerUserConditionPath(CurrentConditionFileName(index), &path), 0);
        return path;
    }
    static int Speed(int entry) {
        int16_t v = 0;
        EXPECT_EQ(ReadConditionParamShort(kRova, entry, 0, CondSpeed, &v), 0);
        return v;
    }
    // The speed of the entry as the next start reads it from the per-user file
    // (replaces the list in memory).
    static int StoredSpeed(int entry) {
        EXPECT_EQ(LoadCurrentConditions(kRova), 0);
        return Speed(entry);
    }
};

TEST_F(OutputConditionDialogTest, OnlyOkKeepsAnEdit) {
    struct Case {
        const char* ending;  // "" leaves the dialog to its default ending
        int endItem;
        bool kept;
    };
    for (const Case& c : {Case{"click 166", 166, true}, Case{"click 167", 167, false}, Case{"end 2", 2, false},
                          Case{"end 167", 167, false}, Case{"", 1, false}}) {
        SCOPED_TRACE(c.ending);
        SavedList(3);
        const int before = Speed(1);
        // Choosing another medium writes the edit into the list in memory.
        Script({"choose 3 2", std::string("set ") + kSpeedEditor + " 77", "choose 3 3"});
        if (c.ending[0] != '\0') Script({c.ending});
        int16_t entry = -1;
        EXPECT_EQ(RunOutputConditionDialog(&entry), c.endItem);
        EXPECT_EQ(Speed(1), c.kept ? 77 : before);
        EXPECT_EQ(StoredSpeed(1), c.kept ? 77 : before);
        EXPECT_EQ(entry, c.kept ? 2 : -1);
        EXPECT_TRUE(standin::DialogRuns().back().problems.empty());
    }
}

// What shows stands apart, whatever the family's grid: no item covers
// another (a frame holds what it frames) and none lies outside the dialog.
TEST_F(OutputConditionDialogTest, NoShownItemCoversAnotherInAnyFamilysGrid) {
    for (int index = 0; index <= 7; ++index) {
        SCOPED_TRACE("list " + std::to_string(index));
        SetCurrentConditionListIndex(index);
        ASSERT_EQ(NewConditionList(index), 0);
        for (int i = 1; i <= 30; ++i)
            ASSERT_EQ(AddConditionWithDefaults(index, ConditionCount(index), ("M" + std::to_string(i)).c_str()), 0);
        Script({"click 166"});
        Run(0);
        const standin::DialogRun& run = standin::DialogRuns().back();
        const int32_t width = run.bounds.right - run.bounds.left, height = run.bounds.bottom - run.bounds.top;
        std::vector<const standin::DialogItemState*> shown;
        for (const auto& item : run.items)
            if (item.visible && item.type != hostsdk::kFrameType) shown.push_back(&item);
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& a = shown[i]->bounds;
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right < width && a.bottom < height) << "item " << shown[i]->id;
            // Neighbours may share their edge pixel: the builder's items are a pixel larger than their rows.
            for (size_t k = i + 1; k < shown.size(); ++k) {
                const auto& b = shown[k]->bounds;
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << "items " << shown[i]->id << " and " << shown[k]->id;
            }
        }
    }
}

TEST_F(OutputConditionDialogTest, AnEditSurvivesChoosingAnotherMedium) {
    SavedList(3);
    Script({"choose 3 1", std::string("set ") + kSpeedEditor + " 55", "choose 3 3",
            std::string("set ") + kSpeedEditor + " 66", "click 166"});
    int16_t entry = -1;
    EXPECT_EQ(RunOutputConditionDialog(&entry), 166);
    EXPECT_EQ(StoredSpeed(0), 55);
    EXPECT_EQ(StoredSpeed(2), 66);
    EXPECT_EQ(entry, 2);
}

TEST_F(OutputConditionDialogTest, ADoubleClickRenamesTheMediumItHits) {
    SavedList(3);
    // The edit of the medium shown before the double click is kept too.
    Script({"choose 3 1", std::string("set ") + kSpeedEditor + " 55", "doubleclick 3 2", "click 166"});
    NameScript({"set 3 Banner", "click 1"});
    EXPECT_EQ(Run(), 166);
    EXPECT_EQ(MediaNames(), "M1,Banner,M3");
    EXPECT_EQ(StoredSpeed(0), 55);
}

TEST_F(OutputConditionDialogTest, AListOfMoreThanAHundredMediaIsShownAndSaved) {
    SavedList(150);
    int16_t entry = 149;
    Script({std::string("set ") + kSpeedEditor + " 44", "click 166"});
    EXPECT_EQ(RunOutputConditionDialog(&entry), 166);
    EXPECT_EQ(entry, 149);
    EXPECT_EQ(StoredSpeed(149), 44);
    EXPECT_EQ(ConditionCount(kRova), 150);
}

TEST_F(OutputConditionDialogTest, OkWithoutAnEditKeepsEveryFamilysFile) {
    for (int family = 0; family < kCondFamilyCount; ++family) {
        SCOPED_TRACE("family " + std::to_string(family));
        SetCurrentConditionListIndex(static_cast<int16_t>(family));
        ::unlink(PerUserFile(family).c_str());
        ASSERT_EQ(LoadCurrentConditions(family), 0);  // the default file beside the plug-in
        ASSERT_GT(ConditionCount(family), 0);
        if (FindCondParam(family, CondDivideCut) != nullptr) {
            // Divide cut on, with the other codes, in a medium of two rows.
            ASSERT_EQ(DuplicateConditionOrRow(family, 0, 0, 1), 0);
            ASSERT_EQ(DuplicateConditionOrRow(family, 1, 0, 2), 0);
            for (int row = 0; row < 2; ++row)
                ASSERT_EQ(WriteConditionParam(family, 1, row, CondDivideCut, "Available=1,[0][50.0][45.0][0][12.5]"),
                          0);
        }
        ASSERT_EQ(SaveCurrentConditions(family), 0);
        const std::string before = ReadFile(PerUserFile(family));
        // Every medium shown, then OK.
        for (int n = 1; n <= ConditionCount(family); ++n) Script({"choose 3 " + std::to_string(n)});
        Script({"click 166"});
        EXPECT_EQ(Run(), 166);
        EXPECT_EQ(ReadFile(PerUserFile(family)), before);
        EXPECT_TRUE(standin::DialogRuns().back().problems.empty());
    }
}

TEST_F(OutputConditionDialogTest, ClearingACheckBoxStoresNotUsed) {
    SavedList(1);
    int16_t entry = 0;
    Script({"click 1008", "click 166"});  // the Speed box of column 1
    EXPECT_EQ(RunOutputConditionDialog(&entry), 166);
    EXPECT_EQ(StoredSpeed(0), -1);
}

TEST_F(OutputConditionDialogTest, MediaCommandsChangeTheListAndOkSavesIt) {
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        const char* names;  // after OK
        const char* problem = "";  // what the script could not do
    };
    // clang-format off
    const Case cases[] = {
        {"add proposes the first free number", {"click 169"}, "B,Media 1,A,Media 3,Media 2"},
        {"copy follows its source", {"choose 3 3", "click 171"}, "B,Media 1,A,A-1,Media 3"},
        {"delete", {"choose 3 2", "click 170"}, "B,A,Media 3"},
        {"delete of the last leaves no selection", {"choose 3 4", "click 170", "click 170"}, "B,Media 1,A",
         "dialog \"Plexant Tool Setup Dialog\" item 170: disabled"},
        {"sort", {"click 172"}, "A,B,Media 1,Media 3"},
        {"rename", {"choose 3 1", "click 168"}, "Vinyl,Media 1,A,Media 3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(NewConditionList(kRova), 0);
        for (const char* name : {"B", "Media 1", "A", "Media 3"})
            ASSERT_EQ(AddConditionWithDefaults(kRova, ConditionCount(kRova), name), 0);
        ASSERT_EQ(SaveCurrentConditions(kRova), 0);
        for (const std::string& action : c.actions) Script({action});
        if (std::string(c.name) == "rename") NameScript({"set 3 Vinyl", "click 1"});
        Script({"click 166"});
        EXPECT_EQ(Run(), 166);
        EXPECT_EQ(MediaNames(), c.names);
        EXPECT_EQ(LoadCurrentConditions(kRova), 0);
        EXPECT_EQ(MediaNames(), c.names);
        EXPECT_EQ(XmlLint(PerUserFile(), true), 0);
        const auto& problems = standin::DialogRuns().back().problems;
        EXPECT_EQ(problems.empty() ? "" : problems.front(), c.problem);
    }
}

TEST_F(OutputConditionDialogTest, ARefusedNameReopensTheNameDialogWithTheTypedText) {
    const char* const kTaken = "<kOverlapedMediaNameErrMsg>";
    const char* const kEmpty = "<kMediaNameErrorMsg>";
    struct Case {
        const char* name;
        std::vector<std::string> refused;  // typed before Vinyl, each refused
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        {"taken, then empty", {"M1", "\"\""}, {kTaken, kEmpty}},
        {"empty first", {"\"\""}, {kEmpty}},
        {"empty, then taken", {"\"\"", "M2"}, {kEmpty, kTaken}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::ClearAlerts();
        SavedList(2);
        const size_t runsBefore = standin::DialogRuns().size();
        Script({"click 169", "click 166"});
        for (const std::string& typed : c.refused) NameScript({"set 3 " + typed, "click 1"});
        NameScript({"set 3 Vinyl", "click 1"});
        EXPECT_EQ(Run(), 166);
        EXPECT_EQ(MediaNames(), "M1,M2,Vinyl");
        ASSERT_EQ(standin::Alerts().size(), c.messages.size());
        for (size_t k = 0; k < c.messages.size(); ++k) EXPECT_EQ(standin::Alerts()[k].text, Localize(c.messages[k]));
        // The name dialog came again after each refusal.
        const auto& runs = standin::DialogRuns();
        size_t opened = 0;
        for (size_t k = runsBefore; k < runs.size(); ++k) opened += runs[k].name == kMediaNameDialogName;
        EXPECT_EQ(opened, c.refused.size() + 1);
    }
}

TEST_F(OutputConditionDialogTest, ALongNameIsCutOnACharacterBoundary) {
    SavedList(1);
    std::string name = "ab";
    for (int i = 0; i < 21; ++i) name += "\xE3\x81\x82";
    name += "c";
    Script({"click 169", "click 166"});
    NameScript({"set 3 " + name, "click 1"});
    EXPECT_EQ(Run(), 166);
    char stored[kConditionTextSize];
    ConditionName(kRova, 1, stored, sizeof stored);
    EXPECT_EQ(std::string(stored), name.substr(0, 2 + 20 * 3));
    EXPECT_EQ(XmlLint(PerUserFile(), true), 0);
}

TEST_F(OutputConditionDialogTest, CancelAfterCommandsLeavesTheFileAndTheListAsSaved) {
    SavedList(3);
    const std::string before = ReadFile(PerUserFile());
    const std::string exported = scratch_.File("export.xml");
    standin::AnswerFileDialog(exported);
    Script({"click 169", "choose 3 1", "click 171", "choose 3 3", "click 170", "click 174", "click 167"});
    EXPECT_EQ(Run(), 167);
    EXPECT_EQ(ReadFile(PerUserFile()), before);
    EXPECT_EQ(MediaNames(), "M1,M2,M3");
    // The export wrote the edited list.
    EXPECT_EQ(XmlLint(exported, true), 0);
    ASSERT_EQ(LoadList(kRova, exported), 0);
    EXPECT_EQ(MediaNames(), "M1,M1-1,M3,Media 1");
}

TEST_F(OutputConditionDialogTest, RowButtonsCopyAndRemoveConditionRows) {
    SetCurrentConditionListIndex(1);  // Tarn: copy buttons shown
    ASSERT_EQ(NewConditionList(1), 0);
    ASSERT_EQ(AddConditionWithDefaults(1, 0, "A"), 0);
    ASSERT_EQ(DuplicateConditionOrRow(1, 0, 0, 2), 0);
    ASSERT_EQ(DuplicateConditionOrRow(1, 0, 0, 2), 0);
    for (int row = 0; row < 3; ++row)
        ASSERT_EQ(WriteConditionParam(1, 0, row, CondSpeed, std::to_string(10 + row).c_str()), 0);
    ASSERT_EQ(SaveCurrentConditions(1), 0);
    Script({"click 133", "click 78", "click 166"});  // copy column 3, then remove what column 1 shows
    EXPECT_EQ(Run(0), 166);
    ASSERT_EQ(ConditionRowCount(1, 0), 3);
    std::string speeds;
    for (int row = 0; row < 3; ++row) {
        int16_t v = 0;
        ReadConditionParamShort(1, 0, row, CondSpeed, &v);
        speeds += std::to_string(v) + " ";
    }
    // A, B, C' , C with column 1 scrolled to B; B removed.
    EXPECT_EQ(speeds, "10 12 12 ");
    EXPECT_TRUE(standin::DialogRuns().back().problems.empty());
}

// The settings of a whole medium (the divide-cut set of a flatbed, the
// milling box of the milling list) edited in the first column, the grid then
// scrolled and a row removed, then OK: every row of the medium holds the first
// row's, also the rows no column showed.
TEST_F(OutputConditionDialogTest, AMediumsSharedSettingsReachEveryRowOfIt) {
    struct Case {
        const char* name;
        int family;
        int rows;
        std::vector<std::string> actions;  // before OK
        int paramId;
        const char* expected;  // every row's text after OK
    };
    // "click 159 362 8": the right arrow of the row scroll bar, one row on.
    const std::vector<std::string> divideCut = {"click 1078", "choose 1086 1", "set 1093 60"};
    const std::vector<std::string> millingOff = {"click 1050"};
    auto then = [](std::vector<std::string> actions, std::initializer_list<const char*> more) {
        actions.insert(actions.end(), more.begin(), more.end());
        return actions;
    };
    const char* kEdited = "Available=1,[0][60.0][20.0][1][10.0]";
    const Case cases[] = {
        {"one pass", 1, 1, divideCut, CondDivideCut, kEdited},
        {"three passes", 1, 3, divideCut, CondDivideCut, kEdited},
        {"four passes, scrolled", 1, 4, then(divideCut, {"click 159 362 8"}), CondDivideCut, kEdited},
        {"five passes, scrolled, a row removed", 1, 5,
         then(divideCut, {"click 159 362 8", "click 159 362 8", "click 78"}), CondDivideCut, kEdited},
        {"five passes, a third-column row removed", 1, 5, then(divideCut, {"click 159 362 8", "click 134"}),
         CondDivideCut, kEdited},
        {"milling off, one pass", 2, 1, millingOff, CondMilling, "-1.000000"},
        {"milling off, four passes", 2, 4, millingOff, CondMilling, "-1.000000"},
        {"milling off, five passes, scrolled, a row removed", 2, 5,
         then(millingOff, {"click 159 362 8", "click 159 362 8", "click 106"}), CondMilling, "-1.000000"},
        // Rows that lack the milling value take the default once the first row's box is on.
        {"milling on, rows unset", 2, 5, {"click 159 362 8"}, CondMilling, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentConditionListIndex(c.family);
        ASSERT_EQ(NewConditionList(c.family), 0);
        ASSERT_EQ(AddConditionWithDefaults(c.family, 0, "A"), 0);
        for (int row = 1; row < c.rows; ++row) ASSERT_EQ(DuplicateConditionOrRow(c.family, 0, 0, 2), 0);
        // Each row its own values before the edit, as files from before this kept them: the
        // milling diameters 1, 2, 3 ..., or only the first set where the first row's box stays on.
        for (int row = 0; row < c.rows; ++row) {
            std::string own = "Available=0,[1][" + std::to_string(30 + row) + ".0][20.0][1][10.0]";
            if (c.paramId == CondMilling)
                own = c.expected == nullptr && row > 0 ? "-1.000000" : std::to_string(row + 1) + ".000000";
            ASSERT_EQ(WriteConditionParam(c.family, 0, row, c.paramId, own.c_str()), 0);
        }
        ASSERT_EQ(SaveCurrentConditions(c.family), 0);
        for (const std::string& action : c.actions) Script({action});
        Script({"click 166"});
        EXPECT_EQ(Run(0), 166);
        EXPECT_TRUE(standin::DialogRuns().back().problems.empty()) << standin::DialogRuns().back().problems[0];
        // Every column shown at the end shows the first row's limit.
        if (c.paramId == CondDivideCut) {
            for (const auto& item : standin::DialogRuns().back().items) {
                if ((item.id == 1093 || item.id == 1095 || item.id == 1097) && item.visible) {
                    EXPECT_EQ(std::stod(item.text), 60.0) << "item " << item.id;
                }
            }
        }
        int removed = 0;
        for (const std::string& action : c.actions)
            removed += action == "click 78" || action == "click 106" || action == "click 134";
        ASSERT_EQ(ConditionRowCount(c.family, 0), c.rows - removed);
        // The saved file, as the next start reads it.
        ASSERT_EQ(LoadCurrentConditions(c.family), 0);
        for (int row = 0; row < ConditionRowCount(c.family, 0); ++row) {
            char text[kConditionTextSize] = "";
            ASSERT_EQ(ReadConditionParam(c.family, 0, row, c.paramId, text), 0);
            if (c.expected != nullptr) {
                EXPECT_STREQ(text, c.expected) << "row " << row;
            } else {
                float value = -1.0f;
                ScanC(text, "%f", &value);
                EXPECT_NE(value, -1.0f) << "row " << row << ": " << text;
            }
        }
        EXPECT_EQ(XmlLint(PerUserFile(c.family), true), 0);
    }
}

// The dialog item as the last run of the dialog left it.
const standin::DialogItemState* LastItem(int32_t id) {
    for (const auto& item : standin::DialogRuns().back().items)
        if (item.id == id) return &item;
    return nullptr;
}

TEST_F(OutputConditionDialogTest, DefaultsFollowTheListIndexAndTheirSharedKeys) {
    // A stored Rova-T3 while the dialog edits the Tarn list: the Tarn tools are offered.
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", ModelKeyText(ModelKey::RovaT3));
    for (int index : {1, 5, 7}) {
        SetCurrentConditionListIndex(index);
        ASSERT_EQ(NewConditionList(index), 0);
        ASSERT_EQ(SaveCurrentConditions(index), 0);
    }
    SetCurrentConditionListIndex(1);
    Script({"click 167"});
    Run();
    ASSERT_NE(LastItem(12), nullptr);
    EXPECT_EQ(LastItem(12)->entries, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

    SetCurrentConditionListIndex(7);
    Script({"set 14 12.5", "click 166"});
    EXPECT_EQ(Run(), 166);
    float speed = 0;
    EXPECT_EQ(GetRealPref("TarnexDefaultSpeed", &speed), 0);
    EXPECT_FLOAT_EQ(speed, 12.5f);

    // Family 5's CT4 is stored in family 0's naming, and both families agree after a restart.
    SetCurrentConditionListIndex(5);
    Script({"choose 12 5", "click 166"});  // PEN, CT1, CT2, CT3, CT4
    EXPECT_EQ(Run(), 166);
    char stored[32] = {};
    EXPECT_EQ(GetStringPref("RovaDefaultTool", stored, sizeof stored), 0);
    EXPECT_STREQ(stored, "PIN");
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "while running");
        if (restarted) LoadPreferences();
        EXPECT_STREQ(gSettings->familyToolDefaults[5].tool, "CT4");
        EXPECT_STREQ(gSettings->familyToolDefaults[0].tool, "PIN");
    }
}

TEST_F(OutputConditionDialogTest, ARefusedSaveKeepsTheDialogOpenAndTheDefaults) {
    SavedList(1);
    const int32_t speedBefore = gSettings->familyToolDefaults[kRova].speed;
    // The per-user folder cannot be made: its parent is a file.
    WriteFile(scratch_.File("blocked"), "");
    ::setenv("PLEXANT_USER_DATA_DIR", scratch_.File("blocked").c_str(), 1);
    Script({"set 14 50", "click 166", "click 167"});
    EXPECT_EQ(Run(), 167);
    EXPECT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(gSettings->familyToolDefaults[kRova].speed, speedBefore);
    EXPECT_TRUE(standin::DialogRuns().back().problems.empty());
}

}  // namespace
}  // namespace plexant::testing
