// The auto-cut, clamp-press and head-move dialogs on the stand-in host's
// headless dialog manager: lengths in the unit they are shown in and kept in
// points, the popups and the keys they store, the head move's enabling per
// model, and refused preference writes. The host-19 build answers the
// not-available notice until its dialog manager exists.
#include "setup/plot_option_dialogs.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

// Shared start for the tests below: an empty preference store and one fixed model and command, so
// a stored key found later was written by the test itself. A test sets gSettings, queues a script,
// runs the dialog, then compares the recorded run, gSettings and the store.
class OptionDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        standin::ClearPreferences();
        UseModel(ModelKey::RovaN, "<Korvel-2>");
    }
    // The parameter is a reference to the whole array, so sizeof gives 64 and a longer text would
    // be cut to 63 characters plus the terminator. A plain char pointer does not compile here.
    static void Set(char (&field)[64], const char* text) { std::snprintf(field, sizeof field, "%s", text); }
    // Model and command are set as a pair because the head-move dialog's enabling depends on both,
    // as the table in HeadMoveEnablingByModel shows.
    static void UseModel(ModelKey model, const char* command) {
        Set(gSettings->plotter, ModelKeyText(model));
        Set(gSettings->command, command);
    }
    // Only queues the actions. It has to come before the Run call of the same dialog, which then
    // plays them in order.
    static void Script(const char* dialog, std::initializer_list<std::string> actions) {
        QueueDialogActions(dialog, actions);
    }
    // Names the newest run at the time of the call. Fetch it again after another dialog has run,
    // as the tests with two runs do.
    static const standin::DialogRun& LastRun() { return standin::DialogRuns().back(); }
    // Null when the key holds no value, which is how the tests tell "not written" from "written
    // with a default".
    static const standin::PreferenceValue* Stored(const char* key) { return standin::FindPreference("Plexant51", key); }
    // A popup with nothing selected has activeEntry -1. That gives an empty text here instead of
    // an index before the first entry.
    static std::string ActiveText(const standin::DialogItemState& item) {
        return item.activeEntry >= 0 ? item.entries[item.activeEntry] : "";
    }
};

TEST_F(OptionDialogTest, AutoCutLengthShownInItsUnitAndStoredInPoints) {
    const struct {
        const char* unit;
        int32_t code;
        // The spin steps are one and ten of the shown unit, expressed in points: 1 mm is 72 / 25.4
        // = 2.8346457, and 10 inches are 720. The unknown key "xyz" falls back to points, with
        // steps of 1 and 10.
        float small, large;
        const char* shown;  // 28.346457 pt (10 mm)
        float typed15;      // "15" typed, in points
    } cases[] = {
        {"<kUnitMm>", hostsdk::kUnitMillimetres, 2.8346457f, 28.346457f, "10 mm", 42.519685f},
        {"<kUnitCm>", hostsdk::kUnitCentimetres, 28.346457f, 283.46457f, "1 cm", 425.19685f},
        {"<kUnitInch>", hostsdk::kUnitInches, 72, 720, "0.39 in", 1080},
        {"xyz", hostsdk::kUnitPoints, 1, 10, "28.35 pt", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        gSettings->autoCutPosition = 28.346457f;
        // Starts on, so the script's single click on item 5 has to turn it off; the 0 and the
        // stored false below prove that the click arrived.
        gSettings->autoCutLineCut = 1;
        // Empties the store for each unit; otherwise the keys written by the previous case would
        // satisfy the checks.
        standin::ClearPreferences();
        Script(kAutoCutDialogName, {"set 4 15", "click 5", "click 1"});
        EXPECT_EQ(RunAutoCutDialog(c.unit), 1);
        const standin::DialogRun& run = LastRun();
        EXPECT_EQ(run.resourceId, kAutoCutDialogResource);
        EXPECT_EQ(run.caption, Localize("<kAutoCutDlgCaption>"));
        EXPECT_TRUE(run.problems.empty()) << ::testing::PrintToString(run.problems);
        const standin::DialogItemState& spin = ItemOf(run, 4);
        EXPECT_EQ(spin.units, c.code);
        EXPECT_FLOAT_EQ(spin.smallIncrement, c.small);
        EXPECT_FLOAT_EQ(spin.largeIncrement, c.large);
        EXPECT_FLOAT_EQ(spin.minimum, 0);
        // The limits stay in points and are the same for every unit; only the display and the
        // steps change.
        EXPECT_FLOAT_EQ(spin.maximum, kOptionLengthMax);
        EXPECT_NEAR(gSettings->autoCutPosition, c.typed15, 1e-3);
        EXPECT_EQ(gSettings->autoCutLineCut, 0);
        // ASSERT rather than EXPECT, since the next line dereferences the pointer.
        ASSERT_NE(Stored("AutoCutPosition"), nullptr);
        EXPECT_NEAR(Stored("AutoCutPosition")->realValue, c.typed15, 1e-3);
        ASSERT_NE(Stored("AutoCutLineCut"), nullptr);
        EXPECT_FALSE(Stored("AutoCutLineCut")->boolValue);

        // What it showed before the typing: the stored length in the unit.
        gSettings->autoCutPosition = 28.346457f;
        // OK has just replaced the length with the typed one, so it is set back to 10 mm first.
        // Ending without an edit leaves item 4 with its opening text: 28.346457 / 72 = 0.3937
        // shows as "0.39 in", and whole values drop their decimals.
        Script(kAutoCutDialogName, {"end 2"});
        RunAutoCutDialog(c.unit);
        EXPECT_EQ(ItemOf(LastRun(), 4).text, c.shown);
    }
}

TEST_F(OptionDialogTest, CancelLeavesSettingsAndStoreAlone) {
    gSettings->autoCutPosition = 28.346457f;
    Set(gSettings->clampPressPrint, "<kClampPressHighType>");
    // Each script edits before it cancels, so a dialog that wrote while editing, and not only on
    // OK, would fail here.
    Script(kAutoCutDialogName, {"set 4 99", "click 2"});
    EXPECT_EQ(RunAutoCutDialog("<kUnitMm>"), 2);
    Script(kClampPressDialogName, {"choose 5 3", "click 2"});
    EXPECT_EQ(RunClampPressDialog(), 2);
    Script(kHeadMoveDialogName, {"set 6 99", "click 2"});
    // The test sets no height of its own, so the current value is taken before the run for the
    // comparison.
    const float height = gSettings->headMoveHeightAdder;
    EXPECT_EQ(RunHeadMoveDialog(), 2);
    EXPECT_FLOAT_EQ(gSettings->autoCutPosition, 28.346457f);
    EXPECT_STREQ(gSettings->clampPressPrint, "<kClampPressHighType>");
    EXPECT_FLOAT_EQ(gSettings->headMoveHeightAdder, height);
    EXPECT_TRUE(standin::PreferenceKeys("Plexant51").empty());
}

TEST_F(OptionDialogTest, ClampPressOffersOffOnlyInsideAndStoresKeys) {
    Set(gSettings->clampPressPrint, "<kClampPressHighType>");
    Set(gSettings->clampPressCutEnds, "<kClampPressHighType>");
    Set(gSettings->clampPressCutInner, "<kClampPressHighType>");
    // The number after the item counts entries from 1: "choose 5 3" takes the third entry, Low,
    // and "choose 10 4" the fourth, Off. All three fields start at High, so each choice is a real
    // change.
    Script(kClampPressDialogName, {"choose 5 3", "choose 8 2", "choose 10 4", "click 1"});
    EXPECT_EQ(RunClampPressDialog(), 1);
    const standin::DialogRun& run = LastRun();
    EXPECT_EQ(run.resourceId, kClampPressDialogResource);
    EXPECT_EQ(ItemOf(run, 5).entries.size(), 3u);
    EXPECT_EQ(ItemOf(run, 8).entries.size(), 3u);
    // Must hold before entries[3] is read. That index counts from 0, so it is the entry the script
    // calls 4.
    ASSERT_EQ(ItemOf(run, 10).entries.size(), 4u);
    EXPECT_EQ(ItemOf(run, 10).entries[3], Localize("<kClampPressOffType>"));
    const struct {
        const char* key;
        const char* field;
        const char* expected;
    } stored[] = {
        {"ClampPressPrint", gSettings->clampPressPrint, "<kClampPressLowType>"},
        {"ClampPressCutEnds", gSettings->clampPressCutEnds, "<kClampPressMiddleType>"},
        {"ClampPressCutInner", gSettings->clampPressCutInner, "<kClampPressOffType>"},
    };
    // Settings and store both hold the bracketed key, not the localized text the popup shows, so
    // the stored choice does not depend on the language.
    for (const auto& row : stored) {
        EXPECT_STREQ(row.field, row.expected) << row.key;
        ASSERT_NE(Stored(row.key), nullptr) << row.key;
        EXPECT_EQ(Stored(row.key)->bytes, row.expected) << row.key;
    }
}

// OK must not turn "no entry selected" into some entry's key: the old key stays in the settings
// and is written back as it was.
TEST_F(OptionDialogTest, APopupWithoutItsStoredKeyKeepsThatKey) {
    // "Off" has no entry in the printing popup; an unknown head-move key none in its.
    Set(gSettings->clampPressPrint, "<kClampPressOffType>");
    // The counterpart: a key its popup does offer is selected on opening.
    Set(gSettings->clampPressCutEnds, "<kClampPressLowType>");
    Script(kClampPressDialogName, {"click 1"});
    RunClampPressDialog();
    EXPECT_EQ(ItemOf(LastRun(), 5).activeEntry, -1);
    EXPECT_EQ(ActiveText(ItemOf(LastRun(), 8)), Localize("<kClampPressLowType>"));
    EXPECT_STREQ(gSettings->clampPressPrint, "<kClampPressOffType>");
    EXPECT_EQ(Stored("ClampPressPrint")->bytes, "<kClampPressOffType>");

    Set(gSettings->headMoveWidthType, "<kSomethingElse>");
    Script(kHeadMoveDialogName, {"click 1"});
    RunHeadMoveDialog();
    EXPECT_STREQ(gSettings->headMoveWidthType, "<kSomethingElse>");
    EXPECT_EQ(Stored("HeadMoveWidthType")->bytes, "<kSomethingElse>");
}

TEST_F(OptionDialogTest, HeadMoveEnablingByModel) {
    const struct {
        const char* name;
        ModelKey model;
        const char* command;
        bool renewalOn;
        // The rule behind the rows: the renewal box is enabled only for the roll-fed model under
        // Korvel-2, and there the width items are enabled only while renewal is off. The flatbed
        // and Korvel-1 rows keep the width items enabled whatever the flag says; the CT1-CT7 rows
        // disable both groups.
        bool widthEnabled, renewalEnabled;  // 3 and 4; 7 and 12
        // Not read for rows whose renewal box is disabled, since the loop moves on before the
        // toggle.
        bool widthAfterToggle;              // 3 and 4 after a click on 7, when 7 can be clicked
    } cases[] = {
        {"flatbed", ModelKey::Tarn, "<Korvel-2>", true, true, false, true},
        {"roll-fed Korvel-1", ModelKey::Rova, "<Korvel-1>", true, true, false, true},
        {"roll-fed Korvel-2 renewing", ModelKey::Rova, "<Korvel-2>", true, false, true, true},
        {"roll-fed Korvel-2", ModelKey::Rova, "<Korvel-2>", false, true, true, false},
        {"printer/cutter with CT1-CT7", ModelKey::PellaB, "<Korvel-2>", false, false, false, false},
        {"printer/cutter with CT1-CT7 renewing", ModelKey::PellaC, "<Korvel-2>", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseModel(c.model, c.command);
        gSettings->headMoveOriginRenewal = c.renewalOn ? 1 : 0;
        Script(kHeadMoveDialogName, {"end 2"});
        RunHeadMoveDialog();
        const standin::DialogRun& run = LastRun();
        EXPECT_EQ(run.resourceId, kHeadMoveDialogResource);
        EXPECT_EQ(ItemOf(run, 7).boolValue != 0, c.renewalOn) << "the box shows the stored flag";
        for (int32_t id : {3, 4}) EXPECT_EQ(ItemOf(run, id).enabled, c.widthEnabled) << id;
        for (int32_t id : {7, 12}) EXPECT_EQ(ItemOf(run, id).enabled, c.renewalEnabled) << id;
        for (int32_t id : {5, 6}) EXPECT_TRUE(ItemOf(run, id).enabled) << id;
        if (!c.renewalEnabled) {
            // OK writes the flag back unchanged.
            Script(kHeadMoveDialogName, {"click 1"});
            RunHeadMoveDialog();
            EXPECT_EQ(Stored("HeadMoveOriginRenewal")->boolValue, c.renewalOn);
            continue;
        }
        // The first run ended with 2 and changed nothing, so the box opens in its stored state
        // again and the click inverts it: renewing turns off and frees the width items, or turns
        // on and locks them.
        Script(kHeadMoveDialogName, {"click 7", "end 2"});
        RunHeadMoveDialog();
        for (int32_t id : {3, 4}) EXPECT_EQ(ItemOf(LastRun(), id).enabled, c.widthAfterToggle) << id;
    }
}

TEST_F(OptionDialogTest, HeadMoveStoresKeysAndLengthsInPoints) {
    // With renewal off, this model and command leave items 3, 4 and 7 all enabled, so one script
    // can reach every field.
    UseModel(ModelKey::Rova, "<Korvel-2>");
    Set(gSettings->unit, "<kUnitMm>");
    Set(gSettings->headMoveWidthType, "<kHeadMoveWidthOriginType>");
    Set(gSettings->headMoveHeightType, "<kHeadMoveHeightMaxType>");
    gSettings->headMoveWidthAdder = 0;
    gSettings->headMoveHeightAdder = 28.346457f;
    gSettings->headMoveOriginRenewal = 0;
    // Item 7 is clicked last because turning renewal on disables 3 and 4, and an action on a
    // disabled item is recorded as a problem. A typed unit overrides the shown one: "25 mm" gives
    // 25 * 72 / 25.4 = 70.866 points, and 0.4in gives 0.4 * 72 = 28.8 although the dialog shows
    // millimetres.
    Script(kHeadMoveDialogName, {"choose 3 2", "set 4 \"25 mm\"", "choose 5 1", "set 6 0.4in", "click 7", "click 1"});
    EXPECT_EQ(RunHeadMoveDialog(), 1);
    const standin::DialogRun& run = LastRun();
    EXPECT_TRUE(run.problems.empty()) << ::testing::PrintToString(run.problems);
    EXPECT_EQ(ItemOf(run, 4).units, hostsdk::kUnitMillimetres);
    EXPECT_FLOAT_EQ(ItemOf(run, 6).smallIncrement, 2.8346457f);
    EXPECT_STREQ(gSettings->headMoveWidthType, "<kHeadMoveWidthMaxType>");
    EXPECT_STREQ(gSettings->headMoveHeightType, "<kHeadMoveHeightOriginType>");
    EXPECT_NEAR(gSettings->headMoveWidthAdder, 70.866142f, 1e-3);
    EXPECT_NEAR(gSettings->headMoveHeightAdder, 28.8f, 1e-3);
    EXPECT_EQ(gSettings->headMoveOriginRenewal, 1);
    EXPECT_EQ(Stored("HeadMoveWidthType")->bytes, "<kHeadMoveWidthMaxType>");
    EXPECT_EQ(Stored("HeadMoveHeightType")->bytes, "<kHeadMoveHeightOriginType>");
    EXPECT_NEAR(Stored("HeadMoveWidthAdder")->realValue, 70.866142, 1e-3);
    EXPECT_NEAR(Stored("HeadMoveHeightAdder")->realValue, 28.8, 1e-3);
    EXPECT_TRUE(Stored("HeadMoveOriginRenewal")->boolValue);
}

TEST_F(OptionDialogTest, ARefusedWriteIsReportedAndTheOtherKeysAreStillWritten) {
    // clang-format off
    const struct {
        // Each row names the call to refuse and the keys that must still arrive. The refusal hits
        // one call: in the clamp-press row the first string write fails, yet the two later string
        // keys are expected in the store.
        const char* dialog;
        const char* call;
        // A plain function pointer; the captureless lambdas convert to it and hide that the
        // auto-cut dialog takes a unit.
        int (*run)();
        std::initializer_list<const char*> written;
    } cases[] = {
        {kClampPressDialogName, "AI Preference Suite.PutStringPreference", [] { return RunClampPressDialog(); },
         {"ClampPressCutEnds", "ClampPressCutInner"}},
        {kAutoCutDialogName, "AI Preference Suite.PutRealPreference",
         [] { return RunAutoCutDialog("<kUnitMm>"); }, {"AutoCutLineCut"}},
        {kHeadMoveDialogName, "AI Preference Suite.PutStringPreference", [] { return RunHeadMoveDialog(); },
         {"HeadMoveHeightType", "HeadMoveWidthAdder", "HeadMoveHeightAdder", "HeadMoveOriginRenewal"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        standin::ClearPreferences();
        standin::ClearAlerts();
        // Armed after the store and alerts are cleared and just before the run, so the single
        // alert counted below belongs to this dialog.
        standin::FailCall(c.call, hostsdk::kOutOfMemoryError);
        Script(c.dialog, {"click 1"});
        // A refused write does not change the answer: the dialog still reports OK.
        EXPECT_EQ(c.run(), 1);
        ASSERT_EQ(standin::Alerts().size(), 1u);
        EXPECT_EQ(standin::Alerts()[0].kind, "error");
        for (const char* key : c.written) EXPECT_NE(Stored(key), nullptr) << key;
    }
}

// The host-19 build, until its dialog manager exists: each dialog answers
// the not-available notice and stores nothing.
class OptionDialogNoticeTest : public DialogTest {};

TEST_F(OptionDialogNoticeTest, EachDialogAnswersTheNoticeWithoutDialogs) {
    // Needs a name to last until the end of the test; an unnamed temporary would be destroyed at
    // the end of this statement.
    const WithoutDialogManager noDialogs;
    standin::ClearPreferences();
    // The unary plus turns each lambda into a function pointer. Every lambda has its own type, and
    // the braced list needs one common type.
    for (int (*run)() : {+[] { return RunAutoCutDialog("<kUnitMm>"); }, +[] { return RunClampPressDialog(); },
                         +[] { return RunHeadMoveDialog(); }}) {
        standin::ClearAlerts();
        // 0 is neither OK (1) nor Cancel (2), so a caller can tell that no dialog was shown.
        EXPECT_EQ(run(), 0);
        ASSERT_EQ(standin::Alerts().size(), 1u);
        EXPECT_EQ(standin::Alerts()[0].text, Localize("<kNotAvailableMsg>"));
    }
    EXPECT_TRUE(standin::PreferenceKeys("Plexant51").empty());
}

}  // namespace
}  // namespace plexant::testing
