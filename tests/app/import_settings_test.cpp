// The one-time import of the previous version's settings at start-up.
#include "app/import_settings.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "shell/errors.h"
#include "shell/preferences.h"
#include "support/plugin_folder_fixture.h"

namespace plexant::testing {
namespace {

using standin::PreferenceValue;

// CP932 bytes: カッター3 and ロール (a Japanese "roll" text for the series).
constexpr const char* kCutter3 = "\x83\x4A\x83\x62\x83\x5E\x81\x5B" "3";
// These same bytes serve as the Japanese file's text for <kRovaSeries> and as the Plotter in the
// old store, so the two must stay identical for the text to be found and turned into its key.
constexpr const char* kJapaneseRova = "\x83\x8D\x81\x5B\x83\x8B";

// Fixture with two language files and helpers for the two preference stores. A test fills the old
// store, calls Start(), which runs the import and then the load, and compares the current store
// and gSettings with what it expects.
class ImportTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        // "Rova series" stands in two sections under different keys on purpose. Plotter has to
        // arrive as <kRovaSeries>, not <kRovaOther>, and Unit, seeded with the same text, must
        // take neither key, so the lookup has to respect sections.
        WriteLanguageFile("English.tfd",
                          "[SETUP_DIALOG]\n<kRovaSeries>=Rova series\n<k8bitsData>=8bits\n"
                          "[HEAD_MOVE_DIALOG]\n<kHeadMoveWidthOriginType>=Origin\n<kRovaOther>=Rova series\n"
                          "[DIALOG_COMMON]\n<kUnitMm>=mm\n");
        WriteLanguageFile("Japanese.tfd", std::string("[SETUP_DIALOG]\n<kRovaSeries>=") + kJapaneseRova + "\n");
    }
    static void Old(const char* key, const PreferenceValue& value) {
        standin::SetPreference(kPreviousPrefix, key, value);
    }
    static void Current(const char* key, const PreferenceValue& value) {
        standin::SetPreference(kCurrentPrefix, key, value);
    }
    // Gives null for a key that is not in the current store, which is how the tests show that
    // something was not imported.
    static const PreferenceValue* Stored(const char* key) { return standin::FindPreference(kCurrentPrefix, key); }
    // Fills the old store with values that each take a different path through the import: a text
    // to translate, a tool name, a plain copy, or a value the load has to correct. The datalength
    // text also sets the language of the import.
    void SeedOldStore(const char* datalength) {
        Old("VersionNumber", PreferenceValue::String("2.0.3"));
        Old("Datalength", PreferenceValue::String(datalength));
        // Mirrors the length rule of the import: "8bits" has five characters and gets the English
        // text, while "8bit" with four or "8bitsx" with six gets the Japanese one. Plotter must
        // match the file the import will read, or it would not be translated.
        Old("Plotter", PreferenceValue::String(std::strlen(datalength) == 5 ? "Rova series" : kJapaneseRova));
        Old("Command", PreferenceValue::String("Korvel-1"));
        Old("StepSize", PreferenceValue::String("0.025mm"));  // a Korvel-2 step
        // Far above the accepted range, so the load has to bring it down to 144566.92.
        Old("HeadMoveHeightAdder", PreferenceValue::Real(1e6));
        Old("Unit", PreferenceValue::String("Rova series"));  // a text of another section only
        Old("HeadMoveWidthType", PreferenceValue::String("Origin"));
        Old("PlotTool", PreferenceValue::String(kCutter3));
        Old("RovaDefaultTool", PreferenceValue::String("Knife"));
        Old("Frame", PreferenceValue::Bool(true));
        Old("PlotSpeed", PreferenceValue::Int(44));
        // Stored as an integer here but expected back as the real 12.0, so the import converts the
        // type for this key.
        Old("TarnexDefaultSpeed", PreferenceValue::Int(12));
        Old("MarkSize", PreferenceValue::Real(10.5));
        // Three different components, so that a mix-up among them would show when the blue of 3 is
        // read back.
        const ColourRGB16 colour{1, 2, 3};
        Old("ShadowColor", PreferenceValue::Block(&colour, sizeof colour));
        Old("DialogBounds", PreferenceValue::Rect({5, 6, 7, 8}));
    }
};

TEST_F(ImportTest, ImportsOnceMappingTextsToKeysAndToolNamesToCodes) {
    SeedOldStore("8bits");
    ASSERT_EQ(Start(), 0);

    EXPECT_EQ(*Stored("Plotter"), PreferenceValue::String("<kRovaSeries>"));
    // Copied without a section, then held by the load as the current store's
    // values are: the old name as its key, the step and the unit to their
    // choices, the adder to its range.
    EXPECT_EQ(*Stored("Command"), PreferenceValue::String("<Korvel-1>"));
    EXPECT_EQ(*Stored("StepSize"), PreferenceValue::String("0.05mm"));
    EXPECT_EQ(*Stored("HeadMoveHeightAdder"), PreferenceValue::Real(144566.92f));
    EXPECT_EQ(*Stored("Datalength"), PreferenceValue::String("<k8bitsData>"));
    EXPECT_EQ(*Stored("Unit"), PreferenceValue::String("<kUnitMm>"));
    EXPECT_EQ(*Stored("HeadMoveWidthType"), PreferenceValue::String("<kHeadMoveWidthOriginType>"));
    EXPECT_EQ(*Stored("PlotTool"), PreferenceValue::String("CT3"));
    // "Knife" is not a name in the tool table, so it passes through unchanged, unlike PlotTool
    // above.
    EXPECT_EQ(*Stored("RovaDefaultTool"), PreferenceValue::String("Knife"));
    EXPECT_EQ(*Stored("Frame"), PreferenceValue::Bool(true));
    EXPECT_EQ(*Stored("PlotSpeed"), PreferenceValue::Int(44));
    EXPECT_EQ(*Stored("MarkSize"), PreferenceValue::Real(10.5));
    EXPECT_EQ(*Stored("TarnexDefaultSpeed"), PreferenceValue::Real(12.0));
    EXPECT_EQ(*Stored("DialogBounds"), PreferenceValue::Rect({5, 6, 7, 8}));
    for (const char* absent : {"Port", "Mirror", "PlotPress", "TrapSize", "RovaMediaList"})
        EXPECT_EQ(Stored(absent), nullptr) << absent;  // not in the old store: not written

    // The settings block sees the imported values.
    EXPECT_STREQ(gSettings->plotter, "<kRovaSeries>");
    EXPECT_STREQ(gSettings->command, "<Korvel-1>");
    EXPECT_STREQ(gSettings->stepSize, "0.05mm");
    EXPECT_STREQ(gSettings->unit, "<kUnitMm>");
    EXPECT_STREQ(gSettings->plotTool, "CT3");
    EXPECT_EQ(gSettings->frame, 1);
    EXPECT_EQ(gSettings->markSize, 10.5f);
    EXPECT_EQ(gSettings->familyToolDefaults[7].realSpeed, 12.0f);
    EXPECT_EQ(gSettings->shadowColor.blue, 3);
    EXPECT_EQ(gSettings->setup, 0);  // the imported version is not this one
    // The import copies the old "2.0.3" first, and a start-up that succeeds then replaces it. A
    // version in the current store is also what keeps later starts from importing again.
    EXPECT_EQ(*Stored("VersionNumber"), PreferenceValue::String(kProgramVersion));

    // A second start imports nothing, even when the old store changes.
    Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    // PlotSpeed came over as 44 and Mirror was absent the first time. A repeated import would
    // therefore show up either as an overwritten value or as a new key.
    Old("PlotSpeed", PreferenceValue::Int(99));
    Old("Mirror", PreferenceValue::Bool(true));
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(gSettings->plotSpeed, 44);
    EXPECT_EQ(Stored("Mirror"), nullptr);
}

TEST_F(ImportTest, ImportLanguageFollowsTheOldDatalengthText) {
    // clang-format off
    const struct {
        const char* datalength;
        bool japaneseFile;
        const char* plotter;  // what arrives; null: nothing imported
    } cases[] = {
        {"8bits", true, "<kRovaSeries>"},
        {"8bit", true, "<kRovaSeries>"},     // not five characters: the Japanese file
        {"8bitsx", false, nullptr},          // Japanese, but no Japanese file: no import
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.datalength);
        // The pass before left a version number in the current store, which would stop the import
        // in this one.
        standin::ClearPreferences();
        // The removal lasts for the rest of the test, so a case without the Japanese file has to
        // come after those that need it.
        if (!c.japaneseFile) std::filesystem::remove(folder_ / "Language" / "Japanese.tfd");
        SeedOldStore(c.datalength);
        ASSERT_EQ(Start(), 0);
        if (c.plotter == nullptr) {
            // PlotSpeed is a number and needs no translation. Its absence shows that a missing
            // language file stops the whole import, not just the texts.
            EXPECT_EQ(Stored("PlotSpeed"), nullptr);
            EXPECT_STREQ(gSettings->plotter, "<kRovaSeries>");  // the factory value
        } else {
            EXPECT_EQ(*Stored("Plotter"), PreferenceValue::String(c.plotter));
        }
        EXPECT_STREQ(gSettings->language, "ENGLISH");  // start-up's own language afterwards
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
}

// PlotSpeed is the probe in both halves: the old store holds 44 throughout, so its absence from
// the current store means that the import did not run at all.
TEST_F(ImportTest, NothingToImportWithoutAnOldVersionOrWithACurrentOne) {
    SeedOldStore("8bits");
    Old("VersionNumber", PreferenceValue::String(""));
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(Stored("PlotSpeed"), nullptr);
    Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);

    Old("VersionNumber", PreferenceValue::String("2.0.3"));
    // The old version is back in place, so what holds the import off here is the version in the
    // current store.
    Current("VersionNumber", PreferenceValue::String("5.0.0"));
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(Stored("PlotSpeed"), nullptr);
}

TEST_F(ImportTest, InvalidWeedTypeRemovesExactlyTheIncompatibleKeys) {
    const char* incompatible[] = {
        "RovaDefaultTool", "PortType", "TomboWidthRepeat", "TomboHeightRepeat", "TomboHazaiRepeat",
        "TomboFirstSearchType", "TomboSecondSearchType", "CutConditionType", "PlotSpeed", "PlotPress",
        "WeedType", "WeedHorizontalDivide", "WeedVerticalDivide", "WeedDirection", "WeedWidthOffset",
        "WeedHeightOffset", "WeedWidthDistance", "WeedHeightDistance", "ShadowFunction", "ShadowEdgeMiterLimit",
        "ShadowEdgeOffset", "ShadowScale", "ShadowHeightOffset", "ShadowWidthOffset", "ShadowEdgeJoin",
        "RovaDefaultSpeed", "TarnDefaultSpeed", "TarnexDefaultSpeed", "RovaDefaultPress", "TarnDefaultPress",
        "ShadowColor", "PlotTool", "AutoCut", "AutoCutLineCut", "AutoCutPosition"};
    // Two weed types outside the valid values, one on each side, and then 2, which is valid and
    // must leave the store as it is.
    for (int32_t weedType : {7, -1, 2}) {
        SCOPED_TRACE(weedType);
        standin::ClearPreferences();
        // The value 1 is a mere placeholder, since the test looks at which keys remain and not at
        // what they hold.
        for (const char* key : incompatible) Current(key, PreferenceValue::Int(1));
        // WeedType is in the list too, so this has to follow the loop or the 1 would replace the
        // value under test.
        Current("WeedType", PreferenceValue::Int(weedType));
        Current("Mirror", PreferenceValue::Bool(true));
        ASSERT_EQ(Start(), 0);
        {
            // The function is called directly and not through a message, so the test holds the
            // suites itself. The block ends that hold before the shut-down below.
            SuitesHeld held(message_.basicSuite);
            ResetSettingsIfWeedTypeInvalid();  // start-up ran it too; a second run changes nothing more
        }
        std::set<std::string> left;
        for (const std::string& key : standin::PreferenceKeys(kCurrentPrefix)) left.insert(key);
        if (weedType == 2) {
            EXPECT_TRUE(left.contains("PlotSpeed"));
            // The list has 35 keys, so 39 are expected in all.
            EXPECT_EQ(left.size(), std::size(incompatible) + 4);  // + Mirror, VersionNumber, Setup, Language
        } else {
            // Comparing whole sets catches both a listed key that stayed and another key, such as
            // Mirror, that was removed by mistake.
            EXPECT_EQ(left, (std::set<std::string>{"Mirror", "VersionNumber", "Setup", "Language"}));
            EXPECT_EQ(gSettings->weedType, 0);
        }
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
}

// Names match whole and by case: "pen" and "Cut6" stay as they are. The byte strings are split
// before a digit because a hex escape takes in every hex digit after it, so \x5B followed directly
// by 5 would read as \x5B5.
TEST(ImportToolNames, OldNamesBecomeToolCodes) {
    // clang-format off
    const char* cases[][2] = {
        {"Pen", "PEN"}, {"\x83\x79\x83\x93", "PEN"}, {"Cutter", "CT1"}, {"\x83\x4A\x83\x62\x83\x5E\x81\x5B", "CT1"},
        {"Cut1", "CT1"}, {"Cut2", "CT2"}, {"Cut5", "CT5"}, {kCutter3, "CT3"},
        {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "5", "CT5"}, {"Pin", "PIN"}, {"\x83\x73\x83\x93", "PIN"},
        {"Half", "HLF"}, {"\x83\x6E\x81\x5B\x83\x74", "HLF"}, {"Knife", "Knife"}, {"pen", "pen"}, {"Cut6", "Cut6"},
        {"", ""},
        // The same names in UTF-8, as this build's texts are.
        {"ペン", "PEN"}, {"カッター", "CT1"}, {"カッター1", "CT1"}, {"カッター2", "CT2"}, {"カッター3", "CT3"},
        {"カッター4", "CT4"}, {"カッター5", "CT5"}, {"ピン", "PIN"}, {"ハーフ", "HLF"}, {"カッター6", "カッター6"},
        {"カッター１", "カッター１"},  // a full-width digit: not a name of the table
    };
    // clang-format on
    for (const auto& [old, code] : cases) {
        // The name is rewritten in place, so each case needs a writable copy. The longest, four
        // kana and a full-width digit in UTF-8, takes 15 bytes and its terminator.
        char text[32];
        std::snprintf(text, sizeof text, "%s", old);
        NormalizeToolName(text, sizeof text);
        EXPECT_STREQ(text, code) << old;
    }
}

// Legacy media records of 880 bytes with the tool name at byte 256.
std::string MediaRecords(const std::vector<std::string>& tools, bool terminated = true) {
    // The zero fill terminates the tool names, which are copied below without their terminator,
    // and makes unused bytes predictable so that whole blocks can be compared.
    std::string data(tools.size() * kLegacyMediaRecordSize, '\0');
    for (size_t i = 0; i < tools.size(); ++i) {
        char* record = data.data() + i * kLegacyMediaRecordSize;
        std::snprintf(record, 64, "media %zu", i);
        std::memcpy(record + kLegacyMediaToolOffset, tools[i].data(), tools[i].size());
        // Fills the rest of the field with x, so that no terminator is found within its width.
        if (!terminated)
            std::memset(record + kLegacyMediaToolOffset + tools[i].size(), 'x',
                        kLegacyMediaToolWidth - tools[i].size());
        // Guard bytes: a rewrite that ran past the tool field would change them and fail the
        // comparison of the block.
        std::memset(record + kLegacyMediaToolOffset + kLegacyMediaToolWidth, 'Q', 8);  // the field after the name
    }
    return data;
}

// A Japanese store whose texts are in UTF-8, the encoding of this build's
// language files: its texts become keys through the Japanese file and its
// tool names, the plot's and the media list's, tool codes.
TEST_F(ImportTest, AJapaneseStoreInUtf8ImportsItsTextsAsKeysAndItsToolsAsCodes) {
    // Replaces the CP932 file from SetUp. The seed's "8ビット" is 10 bytes long, not five, so the
    // import picks this file; the Plotter seeded in CP932 must then be overwritten with the UTF-8
    // text.
    WriteLanguageFile("Japanese.tfd", "[SETUP_DIALOG]\n<kRovaSeries>=ロール\n<k8bitsData>=8ビット\n");
    SeedOldStore("8ビット");
    Old("Plotter", PreferenceValue::String("ロール"));
    Old("PlotTool", PreferenceValue::String("カッター3"));
    Old("RovaDefaultTool", PreferenceValue::String("ペン"));
    const std::string rova = MediaRecords({"ハーフ", "カッター"});
    Old("RovaMediaList", PreferenceValue::Bool(true));
    Old("RovaMediaCount", PreferenceValue::Int(2));
    Old("RovaMediaData", PreferenceValue::Block(rova.data(), rova.size()));
    ASSERT_EQ(Start(), 0);

    EXPECT_EQ(*Stored("Plotter"), PreferenceValue::String("<kRovaSeries>"));
    EXPECT_EQ(*Stored("Datalength"), PreferenceValue::String("<k8bitsData>"));
    EXPECT_EQ(*Stored("PlotTool"), PreferenceValue::String("CT3"));
    EXPECT_EQ(*Stored("RovaDefaultTool"), PreferenceValue::String("PEN"));
    EXPECT_EQ(Stored("RovaMediaData")->bytes, MediaRecords({"HLF", "CT1"}));
    EXPECT_STREQ(gSettings->plotTool, "CT3");
}

TEST_F(ImportTest, MediaListsAreCopiedWithRollCutterToolsNormalised) {
    SeedOldStore("8bits");
    const std::string rova = MediaRecords({"Cutter", kCutter3, "Knife", "Pen"});
    // Both names are in the tool table, yet this list is expected back byte for byte, which shows
    // that the Tarn list is not normalised.
    const std::string tarn = MediaRecords({"Cutter", "Half"});
    Old("RovaMediaList", PreferenceValue::Bool(true));
    Old("RovaMediaCount", PreferenceValue::Int(4));
    Old("RovaMediaData", PreferenceValue::Block(rova.data(), rova.size()));
    Old("TarnMediaList", PreferenceValue::Bool(true));
    Old("TarnMediaCount", PreferenceValue::Int(2));
    Old("TarnMediaData", PreferenceValue::Block(tarn.data(), tarn.size()));
    ASSERT_EQ(Start(), 0);

    EXPECT_EQ(*Stored("RovaMediaList"), PreferenceValue::Bool(true));
    EXPECT_EQ(*Stored("RovaMediaCount"), PreferenceValue::Int(4));
    const std::string expected = MediaRecords({"CT1", "CT3", "Knife", "PEN"});
    // Equal bytes also require the tail of a longer old name to be cleared: "Cutter" must become
    // "CT1" followed by zeros, without a leftover "er".
    EXPECT_EQ(Stored("RovaMediaData")->bytes, expected);
    EXPECT_EQ(Stored("TarnMediaData")->bytes, tarn);
}

TEST_F(ImportTest, UnterminatedToolNameOrShortMediaDataIsLeftAlone) {
    SeedOldStore("8bits");
    const std::string unterminated = MediaRecords({"Cutter"}, false);
    const std::string shortData = MediaRecords({"Pen"});
    Old("RovaMediaList", PreferenceValue::Bool(true));
    Old("RovaMediaCount", PreferenceValue::Int(1));
    Old("RovaMediaData", PreferenceValue::Block(unterminated.data(), unterminated.size()));
    Old("TarnMediaList", PreferenceValue::Bool(true));
    // Two records would need 1760 bytes and only 880 are stored. The count is still copied, but
    // the data is not written.
    Old("TarnMediaCount", PreferenceValue::Int(2));  // but one record stored
    Old("TarnMediaData", PreferenceValue::Block(shortData.data(), shortData.size()));
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(Stored("RovaMediaData")->bytes, unterminated);
    EXPECT_EQ(*Stored("TarnMediaCount"), PreferenceValue::Int(2));
    EXPECT_EQ(Stored("TarnMediaData"), nullptr);
}

TEST_F(ImportTest, MediaCountOutOfRangeFailsStartupAfterTheEarlierKeysAndIsNotRetried) {
    SeedOldStore("8bits");
    Old("RovaMediaList", PreferenceValue::Bool(true));
    // A count of 51 is refused. The media lists come after the plain keys, so PlotSpeed and
    // MarkSize are already in the current store when the import fails.
    Old("RovaMediaCount", PreferenceValue::Int(51));
    EXPECT_EQ(Start(), UnknownError);
    EXPECT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(*Stored("PlotSpeed"), PreferenceValue::Int(44));
    EXPECT_EQ(*Stored("MarkSize"), PreferenceValue::Real(10.5));
    // Still the old version, as start-up failed before writing its own. Its presence makes the
    // next start skip the import, although the old store still holds the bad count.
    EXPECT_EQ(*Stored("VersionNumber"), PreferenceValue::String("2.0.3"));
    EXPECT_EQ(Stored("RovaMediaCount"), nullptr);
    Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);

    standin::ClearAlerts();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(standin::Alerts().empty());
    EXPECT_EQ(*Stored("VersionNumber"), PreferenceValue::String(kProgramVersion));
}

}  // namespace
}  // namespace plexant::testing
