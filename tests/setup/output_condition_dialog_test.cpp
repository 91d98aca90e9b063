// The output-condition dialog on the stand-in host's headless dialog
// manager: what each ending keeps of the edits, edits kept across a change
// of the selected medium, and lists longer than a hundred media.
#include "setup/output_condition_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/model_capabilities.h"
#include "setup/condition_list.h"
#include "setup/condition_store.h"
#include "shell/settings_block.h"
#include "support/condition_fixture.h"
#include "support/dialog_fixture.h"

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
    static void Script(std::initializer_list<std::string> actions) {
        for (const std::string& text : actions) {
            std::string name, error;
            standin::DialogAction action;
            ASSERT_TRUE(standin::ParseDialogAction(std::string("\"") + kToolSetupDialogName + "\" " + text, &name,
                                                   &action, &error))
                << error;
            standin::QueueDialogAction(name, action);
        }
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
    if (!kHostDialogs) GTEST_SKIP() << "this build's dialog manager is not there yet";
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

TEST_F(OutputConditionDialogTest, AnEditSurvivesChoosingAnotherMedium) {
    if (!kHostDialogs) GTEST_SKIP() << "this build's dialog manager is not there yet";
    SavedList(3);
    Script({"choose 3 1", std::string("set ") + kSpeedEditor + " 55", "choose 3 3",
            std::string("set ") + kSpeedEditor + " 66", "click 166"});
    int16_t entry = -1;
    EXPECT_EQ(RunOutputConditionDialog(&entry), 166);
    EXPECT_EQ(StoredSpeed(0), 55);
    EXPECT_EQ(StoredSpeed(2), 66);
    EXPECT_EQ(entry, 2);
}

TEST_F(OutputConditionDialogTest, AListOfMoreThanAHundredMediaIsShownAndSaved) {
    if (!kHostDialogs) GTEST_SKIP() << "this build's dialog manager is not there yet";
    SavedList(150);
    int16_t entry = 149;
    Script({std::string("set ") + kSpeedEditor + " 44", "click 166"});
    EXPECT_EQ(RunOutputConditionDialog(&entry), 166);
    EXPECT_EQ(entry, 149);
    EXPECT_EQ(StoredSpeed(149), 44);
    EXPECT_EQ(ConditionCount(kRova), 150);
}

TEST_F(OutputConditionDialogTest, ClearingACheckBoxStoresNotUsed) {
    if (!kHostDialogs) GTEST_SKIP() << "this build's dialog manager is not there yet";
    SavedList(1);
    int16_t entry = 0;
    Script({"click 1008", "click 166"});  // the Speed box of column 1
    EXPECT_EQ(RunOutputConditionDialog(&entry), 166);
    EXPECT_EQ(StoredSpeed(0), -1);
}

}  // namespace
}  // namespace plexant::testing
