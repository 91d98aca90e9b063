// The preference store as the plug-in sees it: typed accessors, the start-up
// load of the settings block (with a foreign or damaged store), the stores of
// its fields, and settings that survive a restart of the host.
#include "shell/preferences.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/tool_commands.h"
#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "support/plugin_folder_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

using standin::PreferenceValue;

// Plants values straight into the host's preference store, starts the plug-in, and compares the
// settings block and the store with what the load should have made of them. Later tests go the
// other way, from the block or the accessors into the store. The tables of cases are checked
// against the plug-in's own descriptor table, so that a new setting cannot be added without a case
// here. Seeding has to come before the start, because the values are read during start-up.
class PreferencesTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        WriteEnglish();
    }
    // Goes past the plug-in's accessors, so a test can plant a value of the wrong type or size
    // under a real key.
    static void Seed(const char* key, const PreferenceValue& value) {
        standin::SetPreference(kCurrentPrefix, key, value);
    }
    // Null when the key is absent, so a test asserts on the pointer first wherever a missing entry
    // is a possible outcome.
    static const PreferenceValue* Stored(const char* key) { return standin::FindPreference(kCurrentPrefix, key); }
    // Starts the plug-in anew on the same store, after the seeding.
    template <class Seeding>
    void Restart(Seeding seed) {
        // A settings block exists only while the plug-in runs, so the first call of a test goes
        // straight to the seeding. The old session ends before the seeding, so that only the new
        // one meets the seeded values.
        if (gSettings != nullptr) Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
        seed();
        ASSERT_EQ(Start(), 0);
    }
};

TEST_F(PreferencesTest, StartupLoadsEveryStoredTypeIntoItsField) {
    const ColourRGB16 colour{1, 2, 3};
    const hostsdk::IntRect bounds{10, 20, 300, 400};
    int32_t pattern[20];
    // Twenty different numbers, 100 to 119, so that a shifted or shortened copy shows in the
    // comparison.
    for (int i = 0; i < 20; ++i) pattern[i] = 100 + i;
    Seed("Plotter", PreferenceValue::String("<kTarnSeries>"));
    Seed("PortType", PreferenceValue::Int(2));
    Seed("SheetRead", PreferenceValue::Bool(false));
    Seed("FrameMarginWidth", PreferenceValue::Real(12.5));
    Seed("ShadowColor", PreferenceValue::Block(&colour, sizeof colour));
    Seed("DialogBounds", PreferenceValue::Rect(bounds));
    Seed("TomboPastPatternID", PreferenceValue::Block(pattern, sizeof pattern));
    Seed("DylOutputPathHistory7", PreferenceValue::String("/srv/hot"));
    Seed("RovaDefaultSpeed", PreferenceValue::Int(40));
    Seed("TarnDefaultTool", PreferenceValue::String("3"));
    Seed("TarnexDefaultSpeed", PreferenceValue::Real(25.5));
    Seed("TarnDefaultOffset", PreferenceValue::Real(0.75));
    ASSERT_EQ(Start(), 0);

    EXPECT_STREQ(gSettings->plotter, "<kTarnSeries>");
    EXPECT_EQ(gSettings->portType, 2);
    EXPECT_EQ(gSettings->sheetRead, 0);
    // 12.5 is exact in binary, so the stored double and the float field compare equal. The factory
    // value below is not, and needs its f suffix to match the field.
    EXPECT_EQ(gSettings->frameMarginWidth, 12.5f);
    EXPECT_EQ(gSettings->frameMarginHeight, 28.346f);  // absent: the factory value
    EXPECT_EQ(std::memcmp(&gSettings->shadowColor, &colour, sizeof colour), 0);
    EXPECT_EQ(std::memcmp(&gSettings->dialogBounds, &bounds, sizeof bounds), 0);
    EXPECT_EQ(std::memcmp(gSettings->tomboPastPatternID, pattern, sizeof pattern), 0);
    // The digit at the end of the key picks the array element: 7 is filled and its neighbour 6
    // stays empty.
    EXPECT_STREQ(gSettings->dylOutputPathHistory[7], "/srv/hot");
    EXPECT_STREQ(gSettings->dylOutputPathHistory[6], "");
    // One stored family key reaches several entries. RovaDefaultSpeed 40 fills entries 0 and 5
    // while entry 1 keeps 30, and TarnDefaultOffset 0.75 fills entries 1 and 7 while entry 0 keeps
    // 0.3.
    const FamilyToolDefault* family = gSettings->familyToolDefaults;
    EXPECT_EQ(family[0].speed, 40);
    EXPECT_EQ(family[5].speed, 40);
    EXPECT_EQ(family[1].speed, 30);
    EXPECT_STREQ(family[1].tool, "3");
    EXPECT_STREQ(family[7].tool, "3");
    EXPECT_EQ(family[7].realSpeed, 25.5f);
    EXPECT_EQ(family[1].offset, 0.75f);
    EXPECT_EQ(family[7].offset, 0.75f);
    EXPECT_EQ(family[0].offset, 0.3f);
}

// Old bare names become keys; a text that is no dialect of the model is the
// model's default one. What the load changed is written back.
TEST_F(PreferencesTest, OldDialectNamesBecomeKeys) {
    // clang-format off
    const struct {
        const char* model;
        // Matching is exact: "Korvel-1" becomes a key on <kRovaSeries>, but "korvel-1" in small
        // letters falls to the default <Korvel-2>.
        const char* stored;
        const char* loaded;
    } cases[] = {
        {"<kRovaSeries>", "Korvel-1", "<Korvel-1>"}, {"<kRovaSeries>", "Korvel-2", "<Korvel-2>"},
        {"<kOtherPlotterLeft>", "HP-GL", "<HP-GL>"}, {"<kRovaSeries>", "<Korvel-1>", "<Korvel-1>"},
        {"<kRovaSeries>", "XYZ", "<Korvel-2>"}, {"<kRovaSeries>", "korvel-1", "<Korvel-2>"},
        {"<kRovaSeries>", "HP-GL", "<Korvel-2>"}, {"<kOtherPlotterRight>", "XYZ", "<HP-GL>"},
        {"<kTarnSeries>", "<Korvel-1>", "<Korvel-2>"}, {"<kPella-BSeries>", "<HP-GL>", "<Korvel-2>"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.stored);
        // The model is seeded too because it decides what is valid: <Korvel-1> is kept for
        // <kRovaSeries> but becomes <Korvel-2> for <kTarnSeries>. The store is not cleared between
        // passes, as both keys are overwritten in each.
        Seed("Plotter", PreferenceValue::String(c.model));
        Seed("Command", PreferenceValue::String(c.stored));
        ASSERT_EQ(Start(), 0);
        EXPECT_STREQ(gSettings->command, c.loaded);
        // The store is checked as well as the field, since a corrected name that stayed in memory
        // would be corrected again at every start.
        EXPECT_EQ(*Stored("Command"), PreferenceValue::String(c.loaded));
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
}

// A store written by something else: every value of the wrong type or size
// leaves its factory value, an over-long text is cut to its field, and the
// sound values around them still load.
TEST_F(PreferencesTest, ForeignTypedValuesLeaveFactoryValuesAndLoseNoOtherSetting) {
    const std::string longText(5000, 'x');
    const uint16_t shortColour = 7;
    // Nothing is converted between types: the text "55" does not become a speed of 55, the integer
    // 1 does not switch Frame on, and the integer 2 is not widened to an offset of 2.
    Seed("PlotSpeed", PreferenceValue::String("55"));
    Seed("Frame", PreferenceValue::Int(1));
    Seed("PlotOffset", PreferenceValue::Int(2));
    Seed("Plotter", PreferenceValue::Int(3));
    // The type is right but the size is not: two bytes cannot fill a whole colour, and a partial
    // copy would mix stored and factory parts.
    Seed("ShadowColor", PreferenceValue::Block(&shortColour, sizeof shortColour));
    Seed("DialogBounds", PreferenceValue::Point({1, 2}));
    Seed("Command", PreferenceValue::String(longText));
    Seed("PlotTool", PreferenceValue::String(longText));
    Seed("PlotPress", PreferenceValue::Int(77));
    Seed("StepSize", PreferenceValue::String("0.01mm"));
    ASSERT_EQ(Start(), 0);

    EXPECT_EQ(gSettings->plotSpeed, 30);
    EXPECT_EQ(gSettings->frame, 0);
    EXPECT_EQ(gSettings->plotOffset, 0.3f);
    EXPECT_STREQ(gSettings->plotter, "<kRovaSeries>");
    EXPECT_EQ(gSettings->shadowColor.red, 32768);
    EXPECT_EQ(gSettings->dialogBounds.right, 0);
    EXPECT_STREQ(gSettings->command, "<Korvel-2>");  // cut to its field, it is no dialect
    // The cut keeps one byte less than the field's size, which leaves room for the terminator.
    EXPECT_EQ(std::string(gSettings->plotTool), longText.substr(0, sizeof gSettings->plotTool - 1));
    EXPECT_EQ(gSettings->plotSpeed, 30);  // the field after plotTool is untouched
    EXPECT_STREQ(gSettings->stepSize, "0.01mm");
    EXPECT_EQ(gSettings->plotPress, 77);
    // Unusable values are passed over silently, without an alert to the user at start-up.
    EXPECT_TRUE(standin::Alerts().empty());
}

// Reals that no setting can hold (damaged or hand-edited stores) leave the
// factory value, so that nothing unusable reaches a plot.
TEST_F(PreferencesTest, NonFiniteAndOutOfRangeRealsLeaveFactoryValues) {
    // A NaN compares false with both ends of a range, so a plain clamp could let it through. It
    // has to be refused on its own.
    const double nan = std::nan("");
    Seed("HorizontalSpace", PreferenceValue::Real(nan));
    Seed("HeadMoveWidthAdder", PreferenceValue::Real(HUGE_VAL));
    // Finite, but so far out that it counts as damage: the field keeps 28.346. A milder -1e6 under
    // the same key is instead held to the lower end, 0, as the table of held cases shows.
    Seed("FrameMarginWidth", PreferenceValue::Real(-1e30));
    Seed("TarnexDefaultSpeed", PreferenceValue::Real(nan));
    Seed("FrameMarginHeight", PreferenceValue::Real(12.5));  // sound values still load
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(gSettings->horizontalSpace, 28.346f);
    EXPECT_EQ(gSettings->headMoveWidthAdder, 0.0f);
    EXPECT_EQ(gSettings->frameMarginWidth, 28.346f);
    EXPECT_FALSE(std::isnan(gSettings->familyToolDefaults[7].realSpeed));
    EXPECT_EQ(gSettings->frameMarginHeight, 12.5f);
    float value = 7.0f;
    // The accessor reports the failure itself and leaves the caller's 7 in place.
    EXPECT_NE(GetRealPref("HorizontalSpace", &value), 0);
    EXPECT_EQ(value, 7.0f);
}

// Every stored number is held when the store is read to the range of the
// dialog item that edits it (a choice it does not offer becomes the factory
// value), and the load writes the held value back: a stored value from
// another version, a hand edit or a damaged store is never used as it stands.
// The ranges are the dialogs' (points for lengths), for a roll cutter.
struct HeldCase {
    const char* key;
    double least;  // what a value far below becomes
    double most;   // what a value far above becomes
};

// Points in a millimetre, 72 / 25.4. A least mark size of 3 mm is therefore about 8.504 points.
constexpr double kMm = 2.834645669291339;
// Every whole-number or real row of the descriptor table needs an entry here, or the test below
// fails for its key. Equal ends mark a choice, where a value too low and a value too high both
// give the same factory value. Limits written as plain numbers are points too: 72283.46 is about
// 25500 mm and 144566.92 about 51000 mm.
const HeldCase kHeldCases[] = {
    {"PortType", 0, 0},  // choices: the factory value
    {"InitSheetWidth", 500 * kMm, 51000 * kMm},
    {"InitSheetHeight", 500 * kMm, 51000 * kMm},
    {"FavoriteApplyType", 101, 101},
    {"SortType", 0, 0},
    {"FrameMarginWidth", 0, 72283.46},
    {"FrameMarginHeight", 0, 72283.46},
    {"HorizontalSpace", 0, 144566.92},
    {"VerticalSpace", 0, 144566.92},
    {"MarkSize", 3 * kMm, 30 * kMm},
    {"TilOverlap", 0, 30 * kMm},
    {"TilMarkSize", 3 * kMm, 30 * kMm},
    {"TilCutMargin", 0, 144566.92},
    {"TilBuildOrder", 0, 0},
    {"TomboWidthRepeat", 1, 99},
    {"TomboHeightRepeat", 1, 9999},
    {"TomboHazaiRepeat", 1, 9999},
    {"TomboFirstSearchType", 5, 5},
    {"TomboSecondSearchType", 3, 3},
    {"TomboTarnSearchType", 5, 5},
    {"CutConditionType", 0, 0},
    {"PlotSpeed", 1, 120},
    {"PlotPress", 1, 500},
    {"PlotOffset", 0, 2.5},
    {"PlotTarnexSpeed", 0.2, 30},
    {"MicroJointNumber", 1, 10},
    {"MicroJointLength", 0.5, 500},
    {"MicroJointHeight", 0.1, 10},
    {"HeadMoveWidthAdder", 0, 144566.92},
    {"HeadMoveHeightAdder", 0, 144566.92},
    {"AutoCutPosition", 0, 144566.92},
    {"TrapSize", 0.1 * kMm, 1000 * kMm},
    {"TomboShape", 1, 1},
    {"TomboSize", 4 * kMm, 40 * kMm},
    {"TomboSquareSize", 5 * kMm, 30 * kMm},
    {"TomboLineWidth", 0.3 * kMm, 1.0 * kMm},
    {"TomboFatLineWidth", 0.5 * kMm, 2.0 * kMm},
    {"TomboSeparationCount", 2, 5},
    {"TomboMidSeparationCount", 2, 10},
    {"WeedWidthOffset", 0, 1000 * kMm},
    {"WeedHeightOffset", 0, 1000 * kMm},
    {"WeedType", 1, 1},  // seeded 1: a weed type outside its choices resets the weed keys before the load
    {"WeedHorizontalDivide", 1, 100},
    {"WeedVerticalDivide", 1, 100},
    {"WeedWidthDistance", 1 * kMm, 1000 * kMm},
    {"WeedHeightDistance", 1 * kMm, 1000 * kMm},
    {"ShadowFunction", 0, 0},
    {"ShadowWidthOffset", -1000 * kMm, 1000 * kMm},
    {"ShadowHeightOffset", -1000 * kMm, 1000 * kMm},
    {"ShadowScale", 1.1, 1000},
    {"ShadowEdgeOffset", 0, 1000 * kMm},
    {"ShadowEdgeMiterLimit", 1, 500},
    {"JoinPathErrRange", 0.01 * kMm, 1 * kMm},
    {"ExtractFrameOffset", -16000, 16000},
    {"ExtractFrameMiterLimit", -16000, 16000},
    {"PVRate", 1, 10},
    {"DylOutputSheetWidth", 10 * kMm, 144566.92},
    {"DylOutputSheetHeight", 10 * kMm, 144566.92},
    {"DylOutputWidthMargin", 0, 1000 * kMm},
    {"DylOutputHeightMargin", 0, 1000 * kMm},
    {"DylOutputWaitTime", 0, 32767},
};

// Reads a field through its byte offset in the live settings block. It is meant for Int and Real
// rows only, because anything that is not Real is read as a 32-bit integer.
double FieldValue(const SettingDescriptor& row) {
    const unsigned char* field = reinterpret_cast<const unsigned char*>(gSettings) + row.offset;
    return row.type == SettingType::Real ? *reinterpret_cast<const float*>(field)
                                         : *reinterpret_cast<const int32_t*>(field);
}

TEST_F(PreferencesTest, EveryStoredNumberIsHeldToItsRangeWhenTheStoreIsRead) {
    std::vector<std::string> covered;
    // The keys are compared first, with a non-fatal check, so that one run names every setting
    // that has no case.
    for (const HeldCase& c : kHeldCases) covered.push_back(c.key);
    for (const SettingDescriptor& row : SettingDescriptors())
        if (row.type == SettingType::Int || row.type == SettingType::Real) {
            EXPECT_NE(std::find(covered.begin(), covered.end(), row.key), covered.end()) << row.key << " is not held";
        }

    for (int above = 0; above < 2; ++above) {
        SCOPED_TRACE(above != 0 ? "far above" : "far below");
        // Each pass starts the plug-in anew, since the holding happens during the load and not
        // when a field is read.
        Restart([&] {
            for (const SettingDescriptor& row : SettingDescriptors()) {
                if (row.type == SettingType::Int) Seed(row.key, PreferenceValue::Int(above != 0 ? 100000 : -100000));
                // A million lies beyond the widest real limits in the table, about 144567 above
                // and -16000 below, yet is not so large that the value is thrown away as damaged.
                if (row.type == SettingType::Real) Seed(row.key, PreferenceValue::Real(above != 0 ? 1e6 : -1e6));
            }
            // Comes after the loop so that it replaces the out-of-range weed type the loop has
            // just seeded.
            Seed("WeedType", PreferenceValue::Int(1));
        });
        SuitesHeld held(message_.basicSuite);
        for (const HeldCase& c : kHeldCases) {
            const SettingDescriptor* row = nullptr;
            for (const SettingDescriptor& r : SettingDescriptors())
                if (std::strcmp(r.key, c.key) == 0) row = &r;
            // The reverse of the check at the top: a key in the held table that no descriptor
            // carries fails here and does not pass unseen.
            ASSERT_NE(row, nullptr) << c.key;
            const double expected = above != 0 ? c.most : c.least;
            // The tolerance is one part in ten thousand, and never less than 0.0001. For a limit
            // of 144566.92 that is about 14.5 points, which covers the rounded table figures and
            // the float fields.
            EXPECT_NEAR(FieldValue(*row), expected, 1e-4 * std::max(1.0, std::fabs(expected))) << c.key;
            // The load wrote the held value back: the store agrees without a dialog's store.
            const PreferenceValue* stored = Stored(c.key);
            ASSERT_NE(stored, nullptr) << c.key;
            // This comparison is exact. FieldValue widened the float to a double without loss, so
            // casting back gives the very number that the load should have stored.
            EXPECT_EQ(*stored, row->type == SettingType::Real
                                   ? PreferenceValue::Real(static_cast<float>(FieldValue(*row)))
                                   : PreferenceValue::Int(static_cast<int32_t>(FieldValue(*row))))
                << c.key;
        }
    }
}

// Every text of a fixed set of choices is held when the store is read to what
// the popup or radios that edit it offer, after the model and dialect read
// before it (a text shown in the UI's language is its key), and the held text
// is written back; an absent text whose factory value the dialect does not
// offer is held too, and stays absent.
TEST_F(PreferencesTest, EveryTextOfAFixedSetIsHeldToItsChoicesWhenTheStoreIsRead) {
    // Adds translations for two keys, so that the cases which store the shown text, "Line" and
    // "mm", can be recognised and turned back into <kLineApproximation> and <kUnitMm>.
    WriteLanguageFile("English.tfd",
                      std::string(kSmallEnglish) + "<kLineApproximation>=Line\n[DIALOG_COMMON]\n<kUnitMm>=mm\n");
    struct TextCase {
        // The model narrows the choices: <kSplineApproximation> is kept for <kTarnSeries> with
        // <Korvel-2>, but becomes <kLineApproximation> for <kRovaNSeries> with the same dialect.
        const char* model;
        // The dialect does so too. A StepSize of "0.05mm" falls back to "0.025mm" under
        // <Korvel-2>, while under <Korvel-1> it is the other way round.
        const char* command;
        const char* key;
        const char* stored;  // null: absent
        const char* loaded;
    };
    // clang-format off
    const TextCase cases[] = {
        {"<kRovaSeries>", "<Korvel-2>", "StepSize", "100mm", "0.025mm"},
        {"<kRovaSeries>", "<Korvel-2>", "StepSize", "0.001mm", "0.025mm"},
        {"<kRovaSeries>", "<Korvel-2>", "StepSize", "0.01mm", "0.01mm"},
        {"<kRovaSeries>", "<Korvel-2>", "StepSize", "0.05mm", "0.025mm"},
        {"<kRovaSeries>", "<Korvel-1>", "StepSize", "0.025mm", "0.05mm"},
        {"<kRovaSeries>", "<Korvel-1>", "StepSize", nullptr, "0.05mm"},
        {"<kRovaSeries>", "<Korvel-1>", "StepSize", "0.1mm", "0.1mm"},
        {"<kOtherPlotterLeft>", "<HP-GL>", "StepSize", "0.1mm", "0.1mm"},
        {"<kOtherPlotterLeft>", "<HP-GL>", "StepSize", "1e-9mm", "0.025mm"},
        {"<kRovaNSeries>", "<Korvel-2>", "Approximation", "<kSplineApproximation>", "<kLineApproximation>"},
        {"<kRovaNSeries>", "<Korvel-2>", "Approximation", "<kArcApproximation>", "<kArcApproximation>"},
        {"<kRovaNSeries>", "<Korvel-2>", "Approximation", "curves", "<kLineApproximation>"},
        {"<kRovaNSeries>", "<Korvel-2>", "Approximation", "Line", "<kLineApproximation>"},
        {"<kRovaSeries>", "<Korvel-1>", "Approximation", "<kSplineApproximation>", "<kLineApproximation>"},
        {"<kTarnSeries>", "<Korvel-2>", "Approximation", "<kSplineApproximation>", "<kSplineApproximation>"},
        {"<kTarn3Milling>", "<Korvel-2>", "Approximation", nullptr, "<kSplineApproximation>"},
        {"<kTarn3Milling>", "<Korvel-2>", "Approximation", "<kArcApproximation>", "<kSplineApproximation>"},
        {"<kOtherPlotterRight>", "<HP-GL>", "Approximation", "<kArcApproximation>", "<kLineApproximation>"},
        {"<kNoSuchModel>", "<Korvel-2>", "Plotter", "<kNoSuchModel>", "<kRovaSeries>"},
        {"<kOtherPlotterLeft>", "<HP-GL>", "Plotter", "<kOtherPlotterLeft>", "<kOtherPlotterLeft>"},
        {"<kRovaSeries>", "<Korvel-2>", "Baudrate", "57600bps", "9600bps"},
        {"<kRovaSeries>", "<Korvel-2>", "Baudrate384", "19200bps", "19200bps"},
        {"<kRovaSeries>", "<Korvel-2>", "Datalength", "9 bits", "<k8bitsData>"},
        {"<kRovaSeries>", "<Korvel-2>", "Parity", "<kOddParity>", "<kOddParity>"},
        {"<kRovaSeries>", "<Korvel-2>", "Handshake", "", "<kHardHandshake>"},
        {"<kRovaSeries>", "<Korvel-2>", "InitDispType", "<kZoom>", "<kInitDispSheetWidthRadio>"},
        {"<kRovaSeries>", "<Korvel-2>", "Unit", "mm", "<kUnitMm>"},
        {"<kRovaSeries>", "<Korvel-2>", "Unit", "<kUnitFurlong>", "<kUnitMm>"},
        {"<kRovaSeries>", "<Korvel-2>", "HeadMoveWidthType", "<kHeadMoveWidthMaxType>", "<kHeadMoveWidthMaxType>"},
        {"<kRovaSeries>", "<Korvel-2>", "HeadMoveHeightType", "far", "<kHeadMoveHeightMaxType>"},
        {"<kRovaSeries>", "<Korvel-2>", "ClampPressPrint", "<kClampPressOffType>", "<kClampPressHighType>"},
        {"<kRovaSeries>", "<Korvel-2>", "ClampPressCutEnds", "x", "<kClampPressHighType>"},
        {"<kRovaSeries>", "<Korvel-2>", "ClampPressCutInner", "<kClampPressLowType>", "<kClampPressLowType>"},
        {"<kRovaSeries>", "<Korvel-2>", "ShadowEdgeJoin", "<kSquareJoinType>", "<kRoundJoinType>"},
        {"<kRovaSeries>", "<Korvel-2>", "ExtractFrameJoin", "<kMiterJoinType>", "<kMiterJoinType>"},
        {"<kRovaSeries>", "<Korvel-2>", "DylOutputUnit", "<kUnitPt>", "<kUnitPt>"},
    };
    // clang-format on
    std::vector<std::string> covered;
    for (const TextCase& c : cases) covered.push_back(c.key);
    covered.push_back("Command");  // OldDialectNamesBecomeKeys
    // A row without textChoices holds free text, which has no set to be held to and needs no case.
    for (const SettingDescriptor& row : SettingDescriptors())
        if (row.textChoices != nullptr) {
            EXPECT_NE(std::find(covered.begin(), covered.end(), row.key), covered.end()) << row.key << " is not held";
        }

    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.command + " " + c.key + " " + (c.stored ? c.stored : "absent"));
        Restart([&] {
            // Without this, a key stored by an earlier case would still be there when a later case
            // needs it absent.
            standin::ClearPreferences();
            Seed("Plotter", PreferenceValue::String(c.model));
            Seed("Command", PreferenceValue::String(c.command));
            // Seeded last, so that in the cases about Plotter itself the stored text replaces the
            // model seeded above.
            if (c.stored != nullptr) Seed(c.key, PreferenceValue::String(c.stored));
        });
        const SettingDescriptor* row = FindDescriptor(c.key);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(gSettings) + row->offset, c.loaded);
        const PreferenceValue* stored = Stored(c.key);
        if (c.stored == nullptr) {
            // The field may differ from its factory text while the store stays empty: with
            // <Korvel-1> and no StepSize stored, "0.05mm" is loaded but not written.
            EXPECT_EQ(stored, nullptr);
        } else {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(*stored, PreferenceValue::String(c.loaded));
        }
    }
}

// The ranges that follow the plotter model, the family defaults of the tool
// set-up dialog, and a choice that is not a run of numbers.
TEST_F(PreferencesTest, StoredPlotValuesAreHeldToTheModelsRangesAndTheJobSendsThem) {
    const struct {
        const char* model;
        int32_t press;           // a stored 100000
        int32_t speed;           // a stored -5
        // The limit on repeats depends on the model as well: 9999 for <kRovaSeries> but 99 for
        // <kTarnSeries>.
        int32_t heightRepeat;    // a stored 100000
        int32_t familyPress;     // the family's stored default 100000
    } cases[] = {
        {"<kRovaSeries>", 500, 1, 9999, 500},
        {"<kTarnSeries>", 5000, 1, 99, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Restart([&] {
            // The model is part of the seeding because the limits for press and repeat are taken
            // from it during the same load.
            Seed("Plotter", PreferenceValue::String(c.model));
            Seed("PlotPress", PreferenceValue::Int(100000));
            Seed("PlotSpeed", PreferenceValue::Int(-5));
            Seed("PlotOffset", PreferenceValue::Real(7));
            Seed("TomboHeightRepeat", PreferenceValue::Int(100000));
            Seed("RovaDefaultPress", PreferenceValue::Int(100000));
            Seed("TarnDefaultPress", PreferenceValue::Int(100000));
            Seed("TarnexDefaultSpeed", PreferenceValue::Real(1e5));
            // 3 lies among plausible small numbers but is not offered for this setting, so a check
            // of the two ends alone would miss it. It becomes the factory value 5.
            Seed("TomboTarnSearchType", PreferenceValue::Int(3));
            Seed("CutConditionType", PreferenceValue::Int(2));
            Seed("Command", PreferenceValue::String("<Korvel-2>"));
        });
        EXPECT_EQ(gSettings->plotPress, c.press);
        EXPECT_EQ(gSettings->plotSpeed, c.speed);
        EXPECT_EQ(gSettings->plotOffset, 2.5f);
        EXPECT_EQ(gSettings->tomboHeightRepeat, c.heightRepeat);
        // Family defaults are held to the limits of their own family and not to those of the
        // chosen model: entry 0 ends at 500 and entry 1 at 5000 in both passes. Entry 7 has a
        // limit of its own, 1500.
        EXPECT_EQ(gSettings->familyToolDefaults[0].press, 500);
        EXPECT_EQ(gSettings->familyToolDefaults[1].press, 5000);
        EXPECT_EQ(gSettings->familyToolDefaults[7].press, 1500);
        EXPECT_EQ(gSettings->familyToolDefaults[7].realSpeed, 30.0f);
        EXPECT_EQ(gSettings->tomboTarnSearchType, 5);

        SuitesHeld held(message_.basicSuite);
        // The condition list is chosen from the plotter just loaded, and before the command is
        // built, so that the command belongs to the model of this pass.
        SetCurrentConditionListIndex(ConditionListIndex(gSettings->plotter));
        ResetLastToolCommand();
        std::string commands;
        ASSERT_EQ(MakeToolConditionCommand(nullptr, 0, &commands), 0);
        // The comma closes the number. Without it "ZF500" would also be found in "ZF5000", and
        // "VS1" in "VS120".
        EXPECT_NE(commands.find("ZF" + std::to_string(c.press) + ","), std::string::npos) << commands;
        EXPECT_NE(commands.find("VS" + std::to_string(c.speed) + ","), std::string::npos) << commands;
        EXPECT_NE(commands.find("ZO2.50;"), std::string::npos) << commands;
    }
}

TEST_F(PreferencesTest, AccessorsKeepTheDestinationOnFailureAndReplaceStoresAnAbsentBlock) {
    ASSERT_EQ(Start(), 0);
    SuitesHeld held(message_.basicSuite);
    // Recognisable starting values: a failed read must return an error and leave each of them as
    // it is.
    int32_t number = 5;
    float real = 1.25f;
    char text[8] = "keep";
    hostsdk::IntRect rect{1, 2, 3, 4};
    EXPECT_NE(GetIntPref("Nothing", &number), 0);
    EXPECT_NE(GetRealPref("Nothing", &real), 0);
    EXPECT_NE(GetStringPref("Nothing", text, sizeof text), 0);
    EXPECT_NE(GetPreviousRectPref("Nothing", &rect), 0);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(real, 1.25f);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(rect.bottom, 4);

    const char bytes[3] = {1, 2, 3};
    // The key does not exist yet, so replacing has to create the entry.
    ASSERT_EQ(ReplaceBlockPref("NewBlock", bytes, sizeof bytes), 0);
    ASSERT_NE(Stored("NewBlock"), nullptr);
    // The length is given explicitly, as the three bytes have no terminator.
    EXPECT_EQ(Stored("NewBlock")->bytes, std::string(bytes, 3));

    ASSERT_EQ(PutRealPref("Real", 0.1f), 0);
    // 0.1f widened is about 0.100000001, so a comparison with the double 0.1 would fail.
    EXPECT_EQ(Stored("Real")->realValue, static_cast<double>(0.1f));  // widened, not rounded
    // Flags are integers on the plug-in's side. A 2 must be stored as plain true, not as a number.
    ASSERT_EQ(PutBoolPref("Flag", 2), 0);
    EXPECT_EQ(*Stored("Flag"), PreferenceValue::Bool(true));
    ASSERT_EQ(PutPointPref("Where", hostsdk::IntPoint{4, 5}), 0);
    hostsdk::IntPoint point{};
    ASSERT_EQ(GetPointPref("Where", &point), 0);
    EXPECT_EQ(point.v, 5);

    // Planted through the host, under the other prefix, to show that each family of accessors
    // reads its own.
    standin::SetPreference(kPreviousPrefix, "Old", PreferenceValue::Int(9));
    EXPECT_EQ(GetPreviousIntPref("Old", &number), 0);
    EXPECT_EQ(number, 9);
    EXPECT_NE(GetIntPref("Old", &number), 0);  // the prefixes are apart
}

TEST_F(PreferencesTest, ARefusedWriteAtStartupFailsItWithAMessage) {
    // One text write and one flag write, because start-up stores both kinds: the version and
    // language as texts, the set-up state as a flag.
    for (const char* function :
         {"AI Preference Suite.PutStringPreference", "AI Preference Suite.PutBooleanPreference"}) {
        SCOPED_TRACE(function);
        // Emptied so that start-up has its entries to write again and reaches the call that is
        // made to fail.
        standin::ClearPreferences();
        // The pass before left its own message, which would upset the count of one.
        standin::ClearAlerts();
        standin::FailCall(function, hostsdk::kOutOfMemoryError);
        EXPECT_EQ(Start(), hostsdk::kOutOfMemoryError);
        EXPECT_EQ(standin::Alerts().size(), 1u);
        // Sent although the start failed, so that the next pass does not begin on what this one
        // left behind.
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
}

TEST_F(PreferencesTest, StartupWritesVersionSetupAndLanguageAndResetsSetupOnlyForAnotherVersion) {
    const struct {
        // Absent and empty are separate cases with the same outcome: neither equals the running
        // version, so the set-up has to be done again.
        const char* storedVersion;  // null: absent
        bool setupKept;
    } cases[] = {{nullptr, false}, {"", false}, {"5.0.9", false}, {kProgramVersion, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedVersion ? c.storedVersion : "(absent)");
        standin::ClearPreferences();
        // Seeded as true, so that a kept flag can be told from one that was reset.
        Seed("Setup", PreferenceValue::Bool(true));
        if (c.storedVersion) Seed("VersionNumber", PreferenceValue::String(c.storedVersion));
        ASSERT_EQ(Start(), 0);
        EXPECT_EQ(gSettings->setup, c.setupKept ? 1 : 0);
        EXPECT_EQ(*Stored("Setup"), PreferenceValue::Bool(c.setupKept));
        EXPECT_EQ(*Stored("VersionNumber"), PreferenceValue::String(kProgramVersion));
        EXPECT_EQ(*Stored("Language"), PreferenceValue::String("ENGLISH"));
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
}

// Every keyed field, stored from the table and loaded back, comes back as it
// was: the table's type and offset serve both directions.
TEST_F(PreferencesTest, EverySettingStoredFromItsFieldLoadsBackIntoIt) {
    ASSERT_EQ(Start(), 0);
    SuitesHeld held(message_.basicSuite);
    // Taken once and used to the end, which relies on the factory reset and the load refilling
    // this same block in place.
    auto* base = reinterpret_cast<unsigned char*>(gSettings);
    int n = 0;
    for (const SettingDescriptor& row : SettingDescriptors()) {
        unsigned char* field = base + row.offset;
        // The count gives the rows different contents, so that a wrong offset or two swapped rows
        // show in the comparison.
        ++n;
        switch (row.type) {
            // The opposite of the row's own value, so that the field cannot pass by simply being
            // left at it.
            case SettingType::Bool: *reinterpret_cast<int32_t*>(field) = row.intValue == 0 ? 1 : 0; break;
            // A value of its own that the load keeps: inside what the row is held to.
            case SettingType::Int:
                *reinterpret_cast<int32_t*>(field) = static_cast<int32_t>(HeldValue(row, 1000 + n));
                break;
            case SettingType::Real:
                *reinterpret_cast<float*>(field) = static_cast<float>(HeldValue(row, 0.1 * n));
                break;
            // A text of a fixed set: its last choice after the rows before it.
            case SettingType::Text:
                if (row.textChoices != nullptr) {
                    // The choices are asked for here, inside the loop, because they depend on
                    // fields the earlier rows have just set. The walk stops when the next text is
                    // empty, so the list must hold at least one text before its end mark.
                    const char* const* texts = row.textChoices().texts;
                    while (texts[1][0] != '\0') ++texts;
                    std::snprintf(reinterpret_cast<char*>(field), row.size, "%s", *texts);
                } else {
                    // Writes "v12" for the twelfth row, for example. The size limit keeps the text
                    // and its terminator inside the field.
                    std::snprintf(reinterpret_cast<char*>(field), row.size, "v%d", n);
                }
                break;
            case SettingType::Block:
            case SettingType::Colour:
                // The cast wraps beyond 255, which does no harm as the bytes only have to differ
                // from their neighbours.
                for (size_t i = 0; i < row.size; ++i) field[i] = static_cast<unsigned char>(n + i);
                break;
            // Unequal coordinates, so that a swapped pair does not compare equal.
            case SettingType::Point: *reinterpret_cast<hostsdk::IntPoint*>(field) = {n, -n}; break;
            case SettingType::Rect: *reinterpret_cast<hostsdk::IntRect*>(field) = {n, n + 1, n + 2, n + 3}; break;
        }
        ASSERT_EQ(StoreSetting(row.key), 0) << row.key;
    }
    // A copy, because the next call overwrites the block it was taken from.
    const std::vector<unsigned char> stored(base, base + sizeof(SettingsBlock));
    // Without this reset the fields would still hold the stored values, and a load that did
    // nothing would pass.
    SetFactoryDefaults();
    LoadPreferences();
    // Compared row by row, so padding and fields without a key do not count. The whole field is
    // compared, which for a text includes the bytes behind its terminator.
    for (const SettingDescriptor& row : SettingDescriptors())
        EXPECT_EQ(std::memcmp(base + row.offset, stored.data() + row.offset, row.size), 0) << row.key;
    EXPECT_EQ(*Stored("Frame"), PreferenceValue::Bool(gSettings->frame != 0));
}

TEST_F(PreferencesTest, StoringSettingsStopsAtTheFirstRefusalAndAnUnknownKeyIsRefused) {
    ASSERT_EQ(Start(), 0);
    SuitesHeld held(message_.basicSuite);
    // Start-up has written entries of its own, so only an emptied store shows which keys the calls
    // below really reach.
    standin::ClearPreferences();
    EXPECT_EQ(StoreSetting("NoSuchKey"), hostsdk::kBadParameterError);
    // The keys are stored in the order given and nothing is undone: Unit stays stored, the unknown
    // key ends the run, and Frame is not reached.
    EXPECT_EQ(StoreSettings({"Unit", "NoSuchKey", "Frame"}), hostsdk::kBadParameterError);
    EXPECT_NE(Stored("Unit"), nullptr);
    EXPECT_EQ(Stored("Frame"), nullptr);

    standin::FailCall("AI Preference Suite.PutRealPreference", hostsdk::kOutOfMemoryError);
    // Only the real write is made to fail. Mirror goes through, MarkSize is refused, and
    // TilBuildOrder is not tried.
    EXPECT_EQ(StoreSettings({"Mirror", "MarkSize", "TilBuildOrder"}), hostsdk::kOutOfMemoryError);
    EXPECT_NE(Stored("Mirror"), nullptr);
    EXPECT_EQ(Stored("MarkSize"), nullptr);
    EXPECT_EQ(Stored("TilBuildOrder"), nullptr);
    // The failure set up above applied to one call only, so the same list now goes through.
    EXPECT_EQ(StoreSettings({"Mirror", "MarkSize", "TilBuildOrder"}), 0);
}

// The store file is what carries settings from one host session to the next.
TEST_F(PreferencesTest, ASettingChangedThroughTheSuiteSurvivesARestartOfTheHost) {
    const TempFolder folder("plexant-config");
    const std::string& config = folder.path();

    ASSERT_EQ(Start(), 0);
    {
        // The inner scope gives the suites back before the shut-down message is sent, as they
        // would be between messages.
        SuitesHeld held(message_.basicSuite);
        ASSERT_EQ(PutIntPref("PlotSpeed", 45), 0);
        ASSERT_EQ(PutStringPref("Plotter", "<kTarnSeries>"), 0);
    }
    Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    std::string error;
    // Saved once the session is over, so the file holds the store as the plug-in finally left it.
    ASSERT_TRUE(standin::SavePreferenceStore(config, &error)) << error;

    const std::string plugin = (folder_ / "OrventoPlexantAI.so").string();
    // Empties the host's memory, so the values checked below can come only from the file. The host
    // version and the plug-in's path have to be set again for the same reason.
    standin::ResetHost();
    standin::SetHostVersion(PLEXANT_HOST_VERSION, 0);
    standin::SetPluginFilePath(plugin);
    EXPECT_FALSE(standin::LoadPreferenceStore(config).damaged);
    ASSERT_EQ(Start(), 0);
    // Both values come back unchanged, since a speed of 45 is within the limits and needs no
    // holding.
    EXPECT_EQ(gSettings->plotSpeed, 45);
    EXPECT_STREQ(gSettings->plotter, "<kTarnSeries>");
}

}  // namespace
}  // namespace plexant::testing
