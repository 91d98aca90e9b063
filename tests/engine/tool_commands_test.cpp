// Tool numbers and the tool/condition commands of every list, as bytes.
#include "engine/tool_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/localize.h"
#include "support/condition_fixture.h"

namespace plexant::testing {
namespace {

// How the entries of the plot get their conditions.
enum class Source { MediaPerEntry, ToolPerEntry, Named, PlotValues };

// Gives each source of a value its own numbers, so the expected bytes show where a value was read.
// An entry made by MakeList usually yields speed 30, press 100, offset 0.30; the list defaults are
// 25, 90, 0.25 and the plot settings 40, 150, 0.50. SetUp also clears the remembered command, so
// no test starts with a key left by the one before.
class ToolCommandTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        ResetLastToolCommand();
        for (int i = 0; i < kCondFamilyCount; ++i) {
            // Lists 1, 3 and 7 take a plain number as the default tool, the others a tool name.
            // The cases without a name show both forms: "CT2" gives SP3 in list 0, "2" gives SP2
            // in list 7.
            SetDefaultToolName(i, i == 1 || i == 3 || i == 7 ? "2" : "CT2");
            SetDefaultSpeed(i, 25);
            SetDefaultPress(i, 90);
            SetDefaultOffset(i, 0.25f);
            // Kept apart from the whole-number default of 25 so that a mix-up shows: list 7 must
            // print VS12.5, list 0 VS25.
            SetDefaultSpeedReal(i, 12.5f);
        }
        std::strcpy(gSettings->plotTool, "CT3");
        gSettings->plotSpeed = 40;
        gSettings->plotTarnexSpeed = 7.5f;
        gSettings->plotPress = 150;
        gSettings->plotOffset = 0.5f;
        gSettings->plotSpeedEnable = gSettings->plotPressEnable = gSettings->plotOffsetEnable = 1;
        // Matches the entry UseList makes. The Named cases find it through this setting, whatever
        // name is passed to the command.
        std::strcpy(gSettings->cutConditionName, "M");
    }

    // List `list` current, with one entry "M" made from the defaults.
    void UseList(int list, Source source, const char* plotter = "") {
        std::strcpy(gSettings->plotter, plotter);
        SetCurrentConditionListIndex(list);
        MakeList(list, {"M"});
        gSettings->separation = 0;
        // Named differs from the two per-entry sources only in the assign mode, as all three have
        // condition type 1. A mode of 1 or 2 therefore has to win over the named condition.
        gSettings->colorAssignMode = source == Source::MediaPerEntry ? 1 : source == Source::ToolPerEntry ? 2 : 0;
        gSettings->cutConditionType = source == Source::PlotValues ? 2 : 1;
    }

    std::string Command(const char* name, long pass = 0) {
        // The filler text tells an output that was emptied from one that was never written; an
        // empty result means there is nothing to send.
        std::string out = "unchanged";
        EXPECT_EQ(MakeToolConditionCommand(name, pass, &out), 0);
        return out;
    }
};

// Compares whole strings, so order, separators and number formats count as well as values. Lists
// 2, 3, 4 and 6 begin with DF1. In list 2, JZ is thickness less cutting depth in tenths: 3.0 and
// 0.7 give 23, and a depth of -1 drops JZ altogether.
TEST_F(ToolCommandTest, EveryListAndSourceGivesItsBytes) {
    // clang-format off
    const struct {
        int list;
        const char* plotter;
        Source source;
        const char* name;
        const char* edits;  // "Element=text;..." written into row 0 of "M"
        const char* expected;
    } cases[] = {
        // Media per entry: the entry's row, list defaults for unset values where the list has them.
        {0, "", Source::MediaPerEntry, "M", "", "SP1;VS30,1;ZF100,1;ZO0.30;"},
        {0, "", Source::MediaPerEntry, "M", "Speed=-1;Press=-1;Offset=-1.000000", "SP1;VS25,1;ZF90,1;ZO0.25;"},
        {1, "", Source::MediaPerEntry, "M", "Tool=3", "SP3;VS30,3;ZF100,3;ZO0.30;"},
        {1, "", Source::MediaPerEntry, "M", "Theta=Available=1,[0.5][0.0][-0.2][1.0][0.0][2.5]",
         "SP1;VS30,1;ZF100,1;ZO0.30;ZG0.5,1;ZG0.0,2;ZG-0.2,3;ZG1.0,4;ZG0.0,5;ZG2.5,6;"},
        {2, "", Source::MediaPerEntry, "M", "", "DF1;SP16;JW30;JZ0;JM30;VS3.0,16;JV10;"},
        {2, "", Source::MediaPerEntry, "M", "Thickness=3.0;CuttingDepth=0.7", "DF1;SP16;JW30;JZ23;JM30;VS3.0,16;JV10;"},
        {2, "", Source::MediaPerEntry, "M", "Thickness=3.0;CuttingDepth=0.5;Rpm=-1;Speed=-1.000000;ZSpeed=-1",
         "DF1;SP16;JW30;JZ25;"},
        {2, "", Source::MediaPerEntry, "M", "Thickness=0.7;CuttingDepth=-1", "DF1;SP16;JW7;JM30;VS3.0,16;JV10;"},
        // Tenths are truncated, not rounded: 2.36 mm is 23 tenths.
        {2, "", Source::MediaPerEntry, "M", "Thickness=2.36;CuttingDepth=0.0", "DF1;SP16;JW23;JZ23;JM30;VS3.0,16;JV10;"},
        {3, "", Source::MediaPerEntry, "M", "Tool=12", "DF1;SP12;VS30,12;ZF100,12;ZO0.30;"},
        {3, "", Source::MediaPerEntry, "M", "Speed=-1;Press=-1;Offset=-1.000000", "DF1;SP1;"},
        {4, "<kPella-ASeries>", Source::MediaPerEntry, "M", "", "DF1;SP1;VS20,1;ZF100,1;ZO0.30;"},
        {5, "<kRovaT3Series>", Source::MediaPerEntry, "M", "Tool=PEN", "SP2;VS30,2;ZF100,2;ZO0.30;"},
        {6, "<kPella-CSeries>", Source::MediaPerEntry, "M", "Tool=CT7", "DF1;SP8;VS20,8;ZF100,8;ZO0.30;"},
        {7, "<kTarnexR>", Source::MediaPerEntry, "M", "Speed=2.5", "SP1;VS2.5,1;ZF100,1;ZO0.30;"},
        {7, "<kTarnexR>", Source::MediaPerEntry, "M", "Speed=-1.000000", "SP1;VS12.5,1;ZF100,1;ZO0.30;"},
        // Media per entry without a name: the list defaults.
        {0, "", Source::MediaPerEntry, nullptr, "", "SP3;VS25,3;ZF90,3;ZO0.25;"},
        {7, "<kTarnexR>", Source::MediaPerEntry, nullptr, "", "SP2;VS12.5,2;ZF90,2;ZO0.25;"},
        {2, "", Source::MediaPerEntry, nullptr, "", "DF1;"},
        // The named condition: unset values are never replaced.
        {0, "", Source::Named, "ignored", "Speed=-1", "SP1;ZF100,1;ZO0.30;"},
        {1, "", Source::Named, nullptr, "", "SP1;VS30,1;ZF100,1;ZO0.30;"},
        // The plot settings.
        {0, "", Source::PlotValues, nullptr, "", "SP4;VS40,4;ZF150,4;ZO0.50;"},
        {4, "<kPella-ASeries>", Source::PlotValues, "x", "", "DF1;SP4;VS40,4;ZF150,4;ZO0.50;"},
        {7, "<kTarnexR>", Source::PlotValues, nullptr, "", "SP0;VS7.5,0;ZF150,0;ZO0.50;"},
        // A tool per entry.
        {0, "", Source::ToolPerEntry, "PIN", "", "SP5;"},
        {0, "", Source::ToolPerEntry, nullptr, "", "SP3;"},
        {3, "", Source::ToolPerEntry, "12", "", "DF1;SP12;"},
        {6, "<kPella-CSeries>", Source::ToolPerEntry, nullptr, "", "DF1;"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A null name must be replaced here, because appending a null pointer to a std::string is
        // undefined.
        SCOPED_TRACE(std::to_string(c.list) + " " + (c.name ? c.name : "(none)") + " " + c.edits);
        UseList(c.list, c.source, c.plotter);
        std::string edits = c.edits;
        while (!edits.empty()) {
            const size_t end = edits.find(';');
            const std::string edit = edits.substr(0, end);
            // The last edit has no semicolon, so end is npos. Adding 1 to that would wrap to 0,
            // return the same text again and keep the loop from ending.
            edits = end == std::string::npos ? "" : edits.substr(end + 1);
            const std::string element = edit.substr(0, edit.find('='));
            // Splits at the first equals sign only, so the Theta text keeps its own "Available=1"
            // part.
            const std::string text = edit.substr(edit.find('=') + 1);
            // Thickness is stored once for the media; the other elements edited here belong to a
            // row.
            const int scope = element == "Thickness" ? CondScopePerMedia : CondScopePerRow;
            ASSERT_EQ(WriteConditionElementText(c.list, 0, 0, scope, element.c_str(), text.c_str()), 0) << element;
        }
        // Neighbouring cases often share the name "M" and pass 0. Without the reset the second
        // would count as a repeat and give an empty string.
        ResetLastToolCommand();
        EXPECT_EQ(Command(c.name), c.expected);
    }
}

TEST_F(ToolCommandTest, ADamagedValueNeverReachesThePlotter) {
    // -1e30 is finite and negative, yet it must be reported as an overflow and not taken for the
    // unset value -1.
    for (const char* offset : {"nan", "inf", "-1e30"}) {
        SCOPED_TRACE(offset);
        UseList(0, Source::MediaPerEntry);
        ASSERT_EQ(WriteConditionElementText(0, 0, 0, CondScopePerRow, "Offset", offset), 0);
        ResetLastToolCommand();
        std::string out = "unchanged";
        EXPECT_EQ(MakeToolConditionCommand("M", 0, &out), FixedOverflow);
        // Only the offset command is ruled out; the test leaves open what else the output holds
        // after the error.
        EXPECT_EQ(out.find("ZO"), std::string::npos) << out;
    }
}

TEST_F(ToolCommandTest, AnUnchangedCommandIsNotRepeated) {
    UseList(0, Source::MediaPerEntry);
    ASSERT_EQ(DuplicateConditionOrRow(0, 0, 0, 2), 0);
    // The pass selects the row. With speed 10 in the second row, pass 0 gives VS30 and pass 1
    // gives VS10, so a change of pass alone must produce a new command.
    ASSERT_EQ(WriteConditionParam(0, 0, 1, CondSpeed, "10"), 0);
    EXPECT_EQ(Command("M", 0), "SP1;VS30,1;ZF100,1;ZO0.30;");
    EXPECT_EQ(Command("M", 0), "");
    EXPECT_STREQ(LastToolCommandKey(), "M,0");
    EXPECT_EQ(Command("M", 1), "SP1;VS10,1;ZF100,1;ZO0.30;");
    EXPECT_EQ(Command("M", 1), "");
    EXPECT_EQ(Command(nullptr, 1), "SP3;VS25,3;ZF90,3;ZO0.25;");  // no name is not the same as "M"
    EXPECT_EQ(Command(nullptr, 1), "");
    ResetLastToolCommand();
    EXPECT_EQ(Command(nullptr, 1), "SP3;VS25,3;ZF90,3;ZO0.25;");
    // No reset is needed here: the last key was for pass 1, and the next call uses pass 0.
    UseList(0, Source::MediaPerEntry);
    // An entry whose name is empty can still be found by "", which yields its own values, while a
    // null name yields the list defaults. Both calls use pass 0, so the remembered key must tell
    // them apart too.
    ASSERT_EQ(SetConditionName(0, 0, ""), 0);
    EXPECT_EQ(Command(nullptr, 0), "SP3;VS25,3;ZF90,3;ZO0.25;");
    EXPECT_EQ(Command("", 0), "SP1;VS30,1;ZF100,1;ZO0.30;");  // "" and no name differ
}

TEST_F(ToolCommandTest, OtherDialectsSendNothing) {
    for (const char* dialect : {"<Korvel-1>", "<HP-GL>"}) {
        UseList(0, Source::MediaPerEntry);
        std::strcpy(gSettings->command, dialect);
        EXPECT_EQ(Command("M"), "") << dialect;
        // A dialect that gets no command also leaves no key behind, although the call succeeds.
        EXPECT_STREQ(LastToolCommandKey(), "");
    }
}

TEST_F(ToolCommandTest, AFailedReadLeavesTheKey) {
    UseList(0, Source::Named);
    // No entry has this name, so the lookup itself fails.
    std::strcpy(gSettings->cutConditionName, "Absent");
    std::string out;
    EXPECT_EQ(MakeToolConditionCommand("x", 0, &out), UnknownError);
    EXPECT_EQ(out, "");
    EXPECT_STREQ(LastToolCommandKey(), "");
    UseList(0, Source::MediaPerEntry);
    ASSERT_EQ(RemoveConditionOrRow(0, 0, 0), 0);
    ASSERT_EQ(AddConditionWithDefaults(0, 0, "M"), 0);
    XmlNodeRef root, tool;
    DOMTree* list = gSettings->conditionLists[0];
    ASSERT_EQ(list->GetDocumentElement(&root), 0);
    ASSERT_EQ(list->GetElementByTagName(root, "Press", 0, &tool), 0);
    // The entry is still found by name, but its Press element is gone, so the failure comes while
    // its values are being read.
    ASSERT_EQ(list->RemoveNode(tool), 0);
    EXPECT_EQ(MakeToolConditionCommand("M", 0, &out), UnknownError);
    // Had the key been stored despite the error, a second try with the same name and pass would
    // look like a repeat and send nothing.
    EXPECT_STREQ(LastToolCommandKey(), "");
}

// The same text can give different numbers by list and plotter: "PIN" is 5 in list 0 but 0 in the
// cases for lists 4 and 5. List 2 gives 16 even for unknown text, and list 3 accepts digits, the
// text key or its localized form. Elsewhere, unmatched text such as "ct1" or "x" gives 0.
TEST_F(ToolCommandTest, ToolNumbers) {
    // clang-format off
    const struct {
        int list;
        const char* plotter;
        const char* tool;
        int number;
    } cases[] = {
        {0, "", "PIN", 5},           {0, "", "HLF", 6},        {0, "", "CT5", 8},         {0, "", "ct1", 0},
        {4, "<kVell>", "PIN", 0},    {4, "<kVell>", "HLF", 6}, {5, "<kRovaT3Series>", "PIN", 0},
        {5, "<kRovaT3Series>", "CT7", 8}, {6, "<kPella-BSeries>", "PEN", 2},
        {1, "", "4", 4},             {7, "<kTarnexR>", "x", 0}, {2, "", "anything", 16},
        {3, "", "12", 12},           {3, "", "<kMediaTarnToolThetaCutterText>", 12},
        {3, "", Localize("<kMediaTarnToolThetaCutterText>"), 12}, {3, "", "Blade", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::strcpy(gSettings->plotter, c.plotter);
        SetCurrentConditionListIndex(c.list);
        EXPECT_EQ(ToolNumber(c.tool), c.number) << c.list << " " << c.tool;
    }
}

// With media per entry the name must match a condition exactly, including case. In mode 2 the
// entry names a tool, so "m" passes although no condition has that name.
TEST_F(ToolCommandTest, AssignedConditionAvailability) {
    UseList(0, Source::MediaPerEntry);
    EXPECT_TRUE(IsAssignedConditionAvailable("M"));
    EXPECT_FALSE(IsAssignedConditionAvailable("m"));
    gSettings->colorAssignMode = 2;
    EXPECT_TRUE(IsAssignedConditionAvailable("m"));
}

}  // namespace
}  // namespace plexant::testing
