// The preference store as the plug-in sees it: typed accessors, the start-up
// load of the settings block (with a foreign or damaged store), the stores of
// its fields, and settings that survive a restart of the host.
#include "shell/preferences.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "support/plugin_folder_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

using standin::PreferenceValue;

class PreferencesTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        WriteEnglish();
    }
    static void Seed(const char* key, const PreferenceValue& value) { standin::SetPreference(kCurrentPrefix, key, value); }
    static const PreferenceValue* Stored(const char* key) { return standin::FindPreference(kCurrentPrefix, key); }
};

TEST_F(PreferencesTest, StartupLoadsEveryStoredTypeIntoItsField) {
    const ColourRGB16 colour{1, 2, 3};
    const hostsdk::IntRect bounds{10, 20, 300, 400};
    int32_t pattern[20];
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
    EXPECT_EQ(gSettings->frameMarginWidth, 12.5f);
    EXPECT_EQ(gSettings->frameMarginHeight, 28.346f);  // absent: the factory value
    EXPECT_EQ(std::memcmp(&gSettings->shadowColor, &colour, sizeof colour), 0);
    EXPECT_EQ(std::memcmp(&gSettings->dialogBounds, &bounds, sizeof bounds), 0);
    EXPECT_EQ(std::memcmp(gSettings->tomboPastPatternID, pattern, sizeof pattern), 0);
    EXPECT_STREQ(gSettings->dylOutputPathHistory[7], "/srv/hot");
    EXPECT_STREQ(gSettings->dylOutputPathHistory[6], "");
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

TEST_F(PreferencesTest, OldDialectNamesBecomeKeys) {
    const struct {
        const char* stored;
        const char* loaded;
    } cases[] = {
        {"Korvel-1", "<Korvel-1>"}, {"Korvel-2", "<Korvel-2>"}, {"HP-GL", "<HP-GL>"},
        {"<Korvel-1>", "<Korvel-1>"}, {"XYZ", "XYZ"}, {"korvel-1", "korvel-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Seed("Command", PreferenceValue::String(c.stored));
        ASSERT_EQ(Start(), 0);
        EXPECT_STREQ(gSettings->command, c.loaded);
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
}

// A store written by something else: every value of the wrong type or size
// leaves its factory value, an over-long text is cut to its field, and the
// sound values around them still load.
TEST_F(PreferencesTest, ForeignTypedValuesLeaveFactoryValuesAndLoseNoOtherSetting) {
    const std::string longText(5000, 'x');
    const uint16_t shortColour = 7;
    Seed("PlotSpeed", PreferenceValue::String("55"));
    Seed("Frame", PreferenceValue::Int(1));
    Seed("PlotOffset", PreferenceValue::Int(2));
    Seed("Plotter", PreferenceValue::Int(3));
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
    EXPECT_EQ(std::string(gSettings->command), longText.substr(0, sizeof gSettings->command - 1));
    EXPECT_EQ(std::string(gSettings->plotTool), longText.substr(0, sizeof gSettings->plotTool - 1));
    EXPECT_EQ(gSettings->plotSpeed, 30);  // the field after plotTool is untouched
    EXPECT_STREQ(gSettings->stepSize, "0.01mm");
    EXPECT_EQ(gSettings->plotPress, 77);
    EXPECT_TRUE(standin::Alerts().empty());
}

// Reals that no setting can hold (damaged or hand-edited stores) leave the
// factory value, so that nothing unusable reaches a plot.
TEST_F(PreferencesTest, NonFiniteAndOutOfRangeRealsLeaveFactoryValues) {
    const double nan = std::nan("");
    Seed("HorizontalSpace", PreferenceValue::Real(nan));
    Seed("HeadMoveWidthAdder", PreferenceValue::Real(HUGE_VAL));
    Seed("FrameMarginWidth", PreferenceValue::Real(-1e30));
    Seed("TarnexDefaultSpeed", PreferenceValue::Real(nan));
    Seed("FrameMarginHeight", PreferenceValue::Real(-12.5));  // sound values still load
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(gSettings->horizontalSpace, 28.346f);
    EXPECT_EQ(gSettings->headMoveWidthAdder, 0.0f);
    EXPECT_EQ(gSettings->frameMarginWidth, 28.346f);
    EXPECT_FALSE(std::isnan(gSettings->familyToolDefaults[7].realSpeed));
    EXPECT_EQ(gSettings->frameMarginHeight, -12.5f);
    float value = 7.0f;
    EXPECT_NE(GetRealPref("HorizontalSpace", &value), 0);
    EXPECT_EQ(value, 7.0f);
}

TEST_F(PreferencesTest, AccessorsKeepTheDestinationOnFailureAndReplaceStoresAnAbsentBlock) {
    ASSERT_EQ(Start(), 0);
    SuitesHeld held(message_.basicSuite);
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
    ASSERT_EQ(ReplaceBlockPref("NewBlock", bytes, sizeof bytes), 0);
    ASSERT_NE(Stored("NewBlock"), nullptr);
    EXPECT_EQ(Stored("NewBlock")->bytes, std::string(bytes, 3));

    ASSERT_EQ(PutRealPref("Real", 0.1f), 0);
    EXPECT_EQ(Stored("Real")->realValue, static_cast<double>(0.1f));  // widened, not rounded
    ASSERT_EQ(PutBoolPref("Flag", 2), 0);
    EXPECT_EQ(*Stored("Flag"), PreferenceValue::Bool(true));
    ASSERT_EQ(PutPointPref("Where", hostsdk::IntPoint{4, 5}), 0);
    hostsdk::IntPoint point{};
    ASSERT_EQ(GetPointPref("Where", &point), 0);
    EXPECT_EQ(point.v, 5);

    standin::SetPreference(kPreviousPrefix, "Old", PreferenceValue::Int(9));
    EXPECT_EQ(GetPreviousIntPref("Old", &number), 0);
    EXPECT_EQ(number, 9);
    EXPECT_NE(GetIntPref("Old", &number), 0);  // the prefixes are apart
}

TEST_F(PreferencesTest, ARefusedWriteAtStartupFailsItWithAMessage) {
    for (const char* function : {"AI Preference Suite.PutStringPreference", "AI Preference Suite.PutBooleanPreference"}) {
        SCOPED_TRACE(function);
        standin::ClearPreferences();
        standin::ClearAlerts();
        standin::FailCall(function, hostsdk::kOutOfMemoryError);
        EXPECT_EQ(Start(), hostsdk::kOutOfMemoryError);
        EXPECT_EQ(standin::Alerts().size(), 1u);
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
}

TEST_F(PreferencesTest, StartupWritesVersionSetupAndLanguageAndResetsSetupOnlyForAnotherVersion) {
    const struct {
        const char* storedVersion;  // null: absent
        bool setupKept;
    } cases[] = {{nullptr, false}, {"", false}, {"5.0.9", false}, {kProgramVersion, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedVersion ? c.storedVersion : "(absent)");
        standin::ClearPreferences();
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
    auto* base = reinterpret_cast<unsigned char*>(gSettings);
    int n = 0;
    for (const SettingDescriptor& row : SettingDescriptors()) {
        unsigned char* field = base + row.offset;
        ++n;
        switch (row.type) {
            case SettingType::Bool: *reinterpret_cast<int32_t*>(field) = row.intValue == 0 ? 1 : 0; break;
            case SettingType::Int: *reinterpret_cast<int32_t*>(field) = 1000 + n; break;
            case SettingType::Real: *reinterpret_cast<float*>(field) = 0.1f * static_cast<float>(n); break;
            case SettingType::Text:
                std::snprintf(reinterpret_cast<char*>(field), row.size, "v%d", n);
                break;
            case SettingType::Block:
            case SettingType::Colour:
                for (size_t i = 0; i < row.size; ++i) field[i] = static_cast<unsigned char>(n + i);
                break;
            case SettingType::Point: *reinterpret_cast<hostsdk::IntPoint*>(field) = {n, -n}; break;
            case SettingType::Rect: *reinterpret_cast<hostsdk::IntRect*>(field) = {n, n + 1, n + 2, n + 3}; break;
        }
        ASSERT_EQ(StoreSetting(row.key), 0) << row.key;
    }
    const std::vector<unsigned char> stored(base, base + sizeof(SettingsBlock));
    SetFactoryDefaults();
    LoadPreferences();
    for (const SettingDescriptor& row : SettingDescriptors())
        EXPECT_EQ(std::memcmp(base + row.offset, stored.data() + row.offset, row.size), 0) << row.key;
    EXPECT_EQ(*Stored("Frame"), PreferenceValue::Bool(gSettings->frame != 0));
}

TEST_F(PreferencesTest, StoringSettingsStopsAtTheFirstRefusalAndAnUnknownKeyIsRefused) {
    ASSERT_EQ(Start(), 0);
    SuitesHeld held(message_.basicSuite);
    standin::ClearPreferences();
    EXPECT_EQ(StoreSetting("NoSuchKey"), hostsdk::kBadParameterError);
    EXPECT_EQ(StoreSettings({"Unit", "NoSuchKey", "Frame"}), hostsdk::kBadParameterError);
    EXPECT_NE(Stored("Unit"), nullptr);
    EXPECT_EQ(Stored("Frame"), nullptr);

    standin::FailCall("AI Preference Suite.PutRealPreference", hostsdk::kOutOfMemoryError);
    EXPECT_EQ(StoreSettings({"Mirror", "MarkSize", "TilBuildOrder"}), hostsdk::kOutOfMemoryError);
    EXPECT_NE(Stored("Mirror"), nullptr);
    EXPECT_EQ(Stored("MarkSize"), nullptr);
    EXPECT_EQ(Stored("TilBuildOrder"), nullptr);
    EXPECT_EQ(StoreSettings({"Mirror", "MarkSize", "TilBuildOrder"}), 0);
}

// The store file is what carries settings from one host session to the next.
TEST_F(PreferencesTest, ASettingChangedThroughTheSuiteSurvivesARestartOfTheHost) {
    const TempFolder folder("plexant-config");
    const std::string& config = folder.path();

    ASSERT_EQ(Start(), 0);
    {
        SuitesHeld held(message_.basicSuite);
        ASSERT_EQ(PutIntPref("PlotSpeed", 55), 0);
        ASSERT_EQ(PutStringPref("Plotter", "<kTarnSeries>"), 0);
    }
    Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    std::string error;
    ASSERT_TRUE(standin::SavePreferenceStore(config, &error)) << error;

    const std::string plugin = (folder_ / "OrventoPlexantAI.so").string();
    standin::ResetHost();
    standin::SetHostVersion(PLEXANT_HOST_VERSION, 0);
    standin::SetPluginFilePath(plugin);
    EXPECT_FALSE(standin::LoadPreferenceStore(config).damaged);
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(gSettings->plotSpeed, 55);
    EXPECT_STREQ(gSettings->plotter, "<kTarnSeries>");
}

}  // namespace
}  // namespace plexant::testing
