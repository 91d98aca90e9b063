// The settings dialog and the intro on the stand-in host's headless dialog
// manager: the tabs a mask shows, the model and language rules, OK and
// Cancel with what they keep, the sheet-size spins, the port popups, and the
// communication test's messages and what it leaves behind.
#include "setup/setup_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "setup/communication_test.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "support/dialog_fixture.h"
#include "support/pty_pair.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

constexpr const char* kSetup = "Plexant Setting Dialog";
constexpr const char* kCaution = "Plexant Caution Dialog";

class SetupDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ::setenv("PLEXANT_COM_DIR", ports_.path().c_str(), 1);
        SettingsBlock& s = *gSettings;
        Set(s.plotter, ModelKeyText(ModelKey::RovaN));
        Set(s.command, "<Korvel-2>");
        Set(s.stepSize, "0.025mm");
        Set(s.approximation, "<kLineApproximation>");
        Set(s.baudrate, "9600bps");
        s.portType = 0;
        standin::ClearPreferences();
        standin::ClearAlerts();
    }
    void TearDown() override {
        ::unsetenv("PLEXANT_COM_DIR");
        DialogTest::TearDown();
    }
    static void Set(char (&field)[64], const char* text) { std::snprintf(field, sizeof field, "%s", text); }

    static void Script(const char* dialog, std::initializer_list<const char*> actions) {
        QueueDialogActions(dialog, actions);
    }
    // Opens the dialog with the mask on the tab and returns how it ended.
    static int32_t Open(intptr_t mask, int16_t tab) {
        gSettings->setupTab = tab;
        return sADMDialog->DialogModal(gSettings->pluginRef, kSetup, 16003, 0, InitSetupDialog,
                                       reinterpret_cast<void*>(mask));
    }
    static const standin::DialogRun& Last(const char* name) {
        const auto& runs = standin::DialogRuns();
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            if (it->name == name) return *it;
        static standin::DialogRun none;
        ADD_FAILURE() << "no run of " << name;
        return none;
    }
    static const standin::DialogItemState& Item(const standin::DialogRun& run, int32_t id) {
        for (const auto& item : run.items)
            if (item.id == id) return item;
        static standin::DialogItemState none;
        ADD_FAILURE() << "no item " << id;
        return none;
    }
    static std::string Active(const standin::DialogItemState& item) {
        return item.activeEntry >= 0 ? item.entries[item.activeEntry] : std::string("(none)");
    }
    static std::vector<std::string> Texts(std::initializer_list<const char*> keys) {
        std::vector<std::string> out;
        for (const char* key : keys) out.emplace_back(Localize(key));
        return out;
    }
    static int ErrorAlerts() {
        int n = 0;
        for (const auto& alert : standin::Alerts()) n += alert.kind == "error";
        return n;
    }

    TempFolder ports_{"plexant-com"};
};

// ---- Tabs -------------------------------------------------------------------------------

TEST_F(SetupDialogTest, TheCommunicationOnlyDialogKeepsItsItemsWhenItsOneTabIsPressed) {
    // The single drawn tab sits at position 0 but is tab 1 (edges as a drawing leaves them).
    gSettings->setupTabEdges[0] = 5;
    gSettings->setupTabEdges[1] = 105;
    gSettings->setupTab = 0;
    Script(kSetup, {"drag 62 10 5 10 5", "click 62", "end 2"});
    EXPECT_EQ(Open(kCommunicationTabBit, 1), 2);
    const standin::DialogRun& run = Last(kSetup);
    EXPECT_TRUE(run.problems.empty()) << run.problems[0];
    EXPECT_EQ(gSettings->setupTab, 1);
    EXPECT_EQ(gSettings->setupTabStrip.count, 1);
    for (int32_t id = 7; id <= 61; ++id) {
        const bool communication = (id >= 16 && id <= 32) || id == 45 || id == 46;
        EXPECT_EQ(Item(run, id).visible, communication) << id;
    }
}

TEST_F(SetupDialogTest, TheOthersTabShowsTheFavouritesOnlyForFlatbedCutters) {
    struct Case {
        ModelKey model;
        bool favourites;
    } cases[] = {{ModelKey::Tarn, true}, {ModelKey::Osk, true}, {ModelKey::Tarn3Milling, false},
                 {ModelKey::RovaN, false}};
    for (const Case& c : cases) {
        Set(gSettings->plotter, ModelKeyText(c.model));
        Script(kSetup, {"end 2"});
        Open(31, 4);
        const standin::DialogRun& run = Last(kSetup);
        EXPECT_TRUE(Item(run, 53).visible);
        EXPECT_FALSE(Item(run, 53).enabled);
        for (int32_t id = 54; id <= 60; ++id) EXPECT_EQ(Item(run, id).visible, c.favourites) << ModelKeyText(c.model);
        EXPECT_FALSE(Item(run, 8).visible);
    }
}

// ---- Model and language rules ---------------------------------------------------------------

// Each row opens the dialog on a stored model and language under a UI
// language, and confirms it unedited: what the popups show is what OK stores.
TEST_F(SetupDialogTest, TheModelDecidesLanguageStepsApproximationsAndPorts) {
    struct Case {
        const char* ui;
        ModelKey stored;
        const char* command;
        int32_t portType;
        std::vector<std::string> languages;
        const char* language;  // shown and stored
        std::vector<std::string> steps;
        std::vector<std::string> approximations;
        const char* approximation;
        bool toolButton;
        int32_t checkedRadio;  // 17 serial, 18 USB, 19 LAN
    };
    const std::vector<std::string> newerSteps = {"0.025mm", "0.01mm"}, olderSteps = {"0.1mm", "0.05mm"};
    const std::vector<std::string> lineAndArc = Texts({"<kLineApproximation>", "<kArcApproximation>"});
    const Case cases[] = {
        // HP-GL is no language of the Rova line: Korvel-2 takes its place.
        {"ENGLISH", ModelKey::Rova, "<HP-GL>", 0, Texts({"<Korvel-2>"}), "<Korvel-2>", newerSteps, lineAndArc,
         "<kLineApproximation>", true, 17},
        // A stored Korvel-1 that the UI's list lacks: an entry of its own, with its steps.
        {"ENGLISH", ModelKey::RovaN, "<Korvel-1>", 1, Texts({"<Korvel-2>", "<Korvel-1>"}), "<Korvel-1>", olderSteps,
         lineAndArc, "<kLineApproximation>", false, 18},
        {"JAPANESE", ModelKey::RovaN, "<Korvel-1>", 0, Texts({"<Korvel-1>", "<Korvel-2>"}), "<Korvel-1>", olderSteps,
         lineAndArc, "<kLineApproximation>", false, 17},
        // A model the Japanese list lacks: shown as an entry of its own.
        {"JAPANESE", ModelKey::RovaQ2, "<Korvel-2>", 0, Texts({"<Korvel-1>", "<Korvel-2>"}), "<Korvel-2>", newerSteps,
         lineAndArc, "<kLineApproximation>", true, 18},
        // The other plotters offer HP-GL and Korvel-2; the one stored stands under either UI.
        {"JAPANESE", ModelKey::OtherPlotterLeft, "<Korvel-2>", 0, Texts({"<HP-GL>", "<Korvel-2>"}), "<Korvel-2>",
         newerSteps, lineAndArc, "<kLineApproximation>", true, 17},
        {"ENGLISH",
         ModelKey::OtherPlotterRight,
         "<HP-GL>",
         0,
         Texts({"<Korvel-2>", "<HP-GL>"}),
         "<HP-GL>",
         {"0.1mm", "0.05mm", "0.025mm", "0.01mm"},
         Texts({"<kLineApproximation>"}),
         "<kLineApproximation>",
         false,
         17},
        {"ENGLISH", ModelKey::Tarn3Milling, "<Korvel-2>", 0, Texts({"<Korvel-2>"}), "<Korvel-2>", newerSteps,
         Texts({"<kSplineApproximation>"}), "<kSplineApproximation>", true, 17},
        // Tarn has a serial port only: a stored LAN kind moves to serial.
        {"ENGLISH", ModelKey::Tarn, "<Korvel-2>", 2, Texts({"<Korvel-2>"}), "<Korvel-2>", newerSteps,
         Texts({"<kLineApproximation>", "<kArcApproximation>", "<kSplineApproximation>"}), "<kLineApproximation>", true,
         17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ui) + " " + ModelKeyText(c.stored) + " " + c.command);
        standin::ClearPreferences();
        Set(gSettings->language, c.ui);
        Set(gSettings->plotter, ModelKeyText(c.stored));
        Set(gSettings->command, c.command);
        Set(gSettings->stepSize, c.steps[0].c_str());
        Set(gSettings->approximation, "<kLineApproximation>");
        gSettings->portType = c.portType;
        Script(kSetup, {"click 1"});
        EXPECT_EQ(Open(31, 0), 1);
        const standin::DialogRun& run = Last(kSetup);
        EXPECT_EQ(Active(Item(run, 8)), Localize(ModelKeyText(c.stored)));
        EXPECT_EQ(Item(run, 10).entries, c.languages);
        EXPECT_EQ(Active(Item(run, 10)), Localize(c.language));
        EXPECT_EQ(Item(run, 12).entries, c.steps);
        EXPECT_EQ(Active(Item(run, 12)), c.steps[0]);
        EXPECT_EQ(Item(run, 14).entries, c.approximations);
        EXPECT_EQ(Active(Item(run, 14)), Localize(c.approximation));
        EXPECT_EQ(Item(run, 15).enabled, c.toolButton);
        for (int32_t radio : {17, 18, 19}) EXPECT_EQ(Item(run, radio).boolValue != 0, radio == c.checkedRadio) << radio;
        EXPECT_STREQ(gSettings->plotter, ModelKeyText(c.stored));
        EXPECT_STREQ(gSettings->command, c.language);
        EXPECT_STREQ(gSettings->stepSize, c.steps[0].c_str());
        ASSERT_NE(standin::FindPreference("Plexant51", "Command"), nullptr);
        EXPECT_EQ(standin::FindPreference("Plexant51", "Command")->bytes, c.language);
        EXPECT_EQ(standin::FindPreference("Plexant51", "Plotter")->bytes, ModelKeyText(c.stored));
    }
    Set(gSettings->language, "ENGLISH");
}

TEST_F(SetupDialogTest, ChoosingAFlatbedSelectsSplineAndRovaT3ShowsItsOwnRate) {
    Set(gSettings->baudrate, "9600bps");
    Set(gSettings->baudrate384, "38400bps");
    Script(kSetup, {"choose 8 19", "end 2"});  // Tarn
    Open(31, 0);
    EXPECT_EQ(Active(Item(Last(kSetup), 14)), Localize("<kSplineApproximation>"));
    // Choosing Rova-T3 shows its own stored rate.
    Script(kSetup, {"choose 8 1", "end 2"});
    Open(31, 0);
    EXPECT_EQ(Active(Item(Last(kSetup), 24)), "38400bps");
    // Rova-T3 stores the rate in baudrate384; baudrate keeps its value.
    Set(gSettings->plotter, ModelKeyText(ModelKey::RovaT3));
    Script(kSetup, {"choose 24 2", "click 1"});
    Open(kCommunicationTabBit, 1);
    EXPECT_STREQ(gSettings->baudrate384, "19200bps");
    EXPECT_STREQ(gSettings->baudrate, "9600bps");
}

// ---- OK and Cancel ---------------------------------------------------------------------------

TEST_F(SetupDialogTest, OkWritesEveryKeyAndKeepsValuesItsPopupsCannotShow) {
    // Neither is in its list outside a Japanese UI.
    Set(gSettings->plotter, ModelKeyText(ModelKey::OtherPlotterLeft));
    Set(gSettings->command, "<HP-GL>");
    Set(gSettings->baudrate, "57600bps");
    gSettings->setup = 0;
    Script(kSetup, {"click 48", "click 1"});
    EXPECT_EQ(Open(kCommunicationTabBit, 1), 1);
    EXPECT_EQ(ErrorAlerts(), 0);
    EXPECT_STREQ(gSettings->plotter, ModelKeyText(ModelKey::OtherPlotterLeft));
    EXPECT_STREQ(gSettings->baudrate, "57600bps");
    EXPECT_EQ(gSettings->setup, 1);
    const char* keys[] = {"Plotter", "Command", "StepSize", "Approximation", "Port", "USBPort", "LANPort",
                          "IPAddress", "Baudrate", "Baudrate384", "Datalength", "Parity", "Handshake",
                          "InitSheetWidth", "InitSheetHeight", "IPAddressCheck", "DispLayerOnly", "OpenPath",
                          "LineWidth", "OtherCheck", "TomboRecog", "CutConditionCheck", "OnlineInfoCheck",
                          "FavoriteAutoApply", "FavoriteApplyType", "FavoriteNonRegist", "SheetRead",
                          "InitDispType", "PortType", "Setup", "MoveToCutLayerCaution"};
    for (const char* key : keys) EXPECT_NE(standin::FindPreference("Plexant51", key), nullptr) << key;
    EXPECT_EQ(standin::FindPreference("Plexant51", "Plotter")->bytes, ModelKeyText(ModelKey::OtherPlotterLeft));
    EXPECT_EQ(standin::FindPreference("Plexant51", "Baudrate")->bytes, "57600bps");
    EXPECT_TRUE(standin::FindPreference("Plexant51", "Setup")->boolValue);
}

TEST_F(SetupDialogTest, AFailedWriteIsReportedOnceAndTheOtherKeysAreStillWritten) {
    standin::FailCall("AI Preference Suite.PutStringPreference", hostsdk::kOutOfMemoryError, 5);
    Script(kSetup, {"click 1"});
    Open(31, 0);
    EXPECT_EQ(ErrorAlerts(), 1);
    EXPECT_EQ(standin::FindPreference("Plexant51", "Port"), nullptr);
    for (const char* key : {"Plotter", "USBPort", "Handshake", "PortType", "Setup", "MoveToCutLayerCaution"})
        EXPECT_NE(standin::FindPreference("Plexant51", key), nullptr) << key;
}

TEST_F(SetupDialogTest, CancelAfterChangingEverythingKeepsTheSettingsAndTheConditionList) {
    SetCurrentConditionListIndex(ConditionListIndex(gSettings->plotter));
    const SettingsBlock before = *gSettings;
    // Tarn3M, then the tool button, which switches the condition list while its dialog is open.
    Script(kSetup, {"choose 8 15", "click 15", "end 2"});
    Script("Plexant Tool Setup Dialog", {"end 167"});
    EXPECT_EQ(Open(31, 0), 2);
    EXPECT_TRUE(Last(kSetup).problems.empty()) << Last(kSetup).problems[0];
    // The tool set-up dialog showed the displayed model's list: the milling picture.
    const standin::DialogRun& tools = Last("Plexant Tool Setup Dialog");
    EXPECT_TRUE(Item(tools, 161).visible);
    EXPECT_EQ(tools.resourceId, 16056);
    EXPECT_STREQ(gSettings->plotter, before.plotter);
    EXPECT_STREQ(gSettings->command, before.command);
    EXPECT_EQ(CurrentConditionListIndex(), ConditionListIndex(before.plotter));
    EXPECT_EQ(standin::FindPreference("Plexant51", "Plotter"), nullptr);
}

TEST_F(SetupDialogTest, TheSheetSizeIsShownInMetresAndStoredInPoints) {
    gSettings->initSheetWidth = 144566.92f;
    Script(kSetup, {"set 38 1.3", "click 1"});
    Open(31, 2);
    EXPECT_EQ(std::stod(Item(Last(kSetup), 35).text), 51.0);
    EXPECT_NEAR(gSettings->initSheetHeight, 3685.0393, 0.01);
    EXPECT_NEAR(gSettings->initSheetWidth, 144566.92, 1.0);
}

// ---- Ports ---------------------------------------------------------------------------------

TEST_F(SetupDialogTest, TheSerialPopupListsThePortsThatExistAndSelectsTheStoredOne) {
    Set(gSettings->port, "COM3");
    Script(kSetup, {"end 2"});
    Open(31, 1);
    EXPECT_EQ(Item(Last(kSetup), 20).entries, std::vector<std::string>{Localize("<kPortNotFoundMenu>")});
    for (const char* name : {"COM1", "COM3"}) std::ofstream(ports_.File(name)).put('\n');
    Script(kSetup, {"end 2"});
    Open(31, 1);
    const standin::DialogItemState& serial = Item(Last(kSetup), 20);
    EXPECT_EQ(serial.entries, (std::vector<std::string>{"COM1", "COM3"}));
    EXPECT_EQ(Active(serial), "COM3");
    EXPECT_STREQ(gSettings->port, "COM3");
}

// OK keeps the stored name of each port kind unless the person chose an
// entry of that kind's popup: with the stored port found, with it missing
// beside another port of its kind (a second plotter, the first switched off),
// and with none of its kind found.
TEST_F(SetupDialogTest, OkKeepsTheStoredPortUnlessAnotherIsChosen) {
    TempFolder lines("plexant-lines");
    Set(gSettings->plotter, ModelKeyText(ModelKey::RovaT3));  // a model of the three kinds
    enum class Found { kStored, kOther, kNone };
    const struct {
        const char* kind;
        char (SettingsBlock::*field)[64];
        const char* key;
        const char* variable;  // the port library's configuration; null: serial ports in the COM folder
        const char* stored;
        const char* other;  // another port of the kind
    } kinds[] = {
        {"serial", &SettingsBlock::port, "Port", nullptr, "COM1", "COM4"},
        {"USB", &SettingsBlock::usbPort, "USBPort", "PLEXANT_USBLINE_CONFIG", "Rova-N-00", "Rova-N-07"},
        {"LAN", &SettingsBlock::lanPort, "LANPort", "PLEXANT_LANLINE_CONFIG", "LAN-Office", "LAN-Shop"},
    };
    for (const auto& kind : kinds) {
        const int32_t kindIndex = static_cast<int32_t>(&kind - kinds);
        for (Found found : {Found::kStored, Found::kOther, Found::kNone}) {
            for (bool chosen : {false, true}) {
                SCOPED_TRACE(std::string(kind.kind) + ", found " + std::to_string(static_cast<int>(found)) +
                             (chosen ? ", the other chosen" : ", untouched"));
                standin::ClearPreferences();
                for (const auto& each : kinds) Set(gSettings->*each.field, each.stored);
                std::vector<std::string> present;
                if (found == Found::kStored) present = {kind.stored, kind.other};
                if (found == Found::kOther) present = {kind.other};
                const std::string config = lines.File(std::string(kind.kind) + ".conf");
                if (kind.variable != nullptr) {
                    std::ofstream file(config);
                    for (const std::string& name : present) file << name << " = 127.0.0.1:9\n";
                    ::setenv(kind.variable, config.c_str(), 1);
                } else {
                    for (const std::string& name : present) std::ofstream(ports_.File(name)).put('\n');
                }
                // Chosen: the kind's radio, then the other port in its popup (after
                // the stored one when that is found; "No port found" when none is).
                // Untouched: OK on the Alert tab after a change there.
                if (chosen) {
                    const std::string radio = "click " + std::to_string(17 + kindIndex);
                    const std::string choose =
                        "choose " + std::to_string(20 + kindIndex) + (found == Found::kStored ? " 2" : " 1");
                    Script(kSetup, {radio.c_str(), choose.c_str(), "click 1"});
                    EXPECT_EQ(Open(31, 1), 1);
                } else {
                    Script(kSetup, {"click 48", "click 1"});
                    EXPECT_EQ(Open(31, 3), 1);
                }
                if (kind.variable != nullptr) ::unsetenv(kind.variable);
                for (const std::string& name : present) std::filesystem::remove(ports_.File(name));
                const std::string expected = chosen && found != Found::kNone ? kind.other : kind.stored;
                EXPECT_EQ(gSettings->*kind.field, expected);
                ASSERT_NE(standin::FindPreference("Plexant51", kind.key), nullptr);
                EXPECT_EQ(standin::FindPreference("Plexant51", kind.key)->bytes, expected);
                // What the popup showed at the end is what was stored.
                const standin::DialogItemState& popup = Item(Last(kSetup), 20 + kindIndex);
                const std::string shown = Active(popup);
                if (found == Found::kNone) EXPECT_EQ(shown, Localize("<kPortNotFoundMenu>"));
                else if (found == Found::kOther && !chosen) EXPECT_EQ(shown, std::string(kind.stored) + " (not found)");
                else EXPECT_EQ(shown, expected);
                EXPECT_EQ(ErrorAlerts(), 0);
            }
        }
    }
}

// ---- The communication test ------------------------------------------------------------

class CommunicationTest : public SetupDialogTest {
protected:
    void SetUp() override {
        SetupDialogTest::SetUp();
        Set(gSettings->usbPort, "stored-usb");
        before_ = *gSettings;
    }
    // The test's messages, then Cancel of the set-up dialog.
    std::vector<standin::Alert> RunTest(std::initializer_list<const char*> cautionActions) {
        for (const char* action : cautionActions) Script(kCaution, {action});
        Script(kSetup, {"click 32", "end 2"});
        Open(kCommunicationTabBit, 1);
        return standin::Alerts();
    }
    void ExpectSettingsUnchanged() const {
        EXPECT_STREQ(gSettings->plotter, before_.plotter);
        EXPECT_STREQ(gSettings->port, before_.port);
        EXPECT_STREQ(gSettings->usbPort, before_.usbPort);
        EXPECT_EQ(gSettings->portType, before_.portType);
        EXPECT_EQ(standin::FindPreference("Plexant51", "Port"), nullptr);
    }
    static int Modals(const char* name) {
        int n = 0;
        for (const auto& call : standin::ModalCalls()) n += call.name == name;
        return n;
    }
    SettingsBlock before_{};
};

TEST_F(CommunicationTest, MessagesByPortAndAnswer) {
    // No serial port: the popup shows the no-port entry.
    auto alerts = RunTest({"end 1"});
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts.back().text.find(Localize("<kSerialPortNotFoundErrMsg>")), std::string::npos)
        << alerts.back().text;
    ExpectSettingsUnchanged();

    // A listed port whose device goes away while the start question is open:
    // not selected, and no second set-up dialog.
    standin::ClearAlerts();
    std::ofstream(ports_.File("COM3")).put('\n');
    const std::string com3 = ports_.File("COM3");
    standin::SetModalHook([com3](const standin::ModalCall&) {
        std::filesystem::remove(com3);
        return 1;
    });
    const int setups = Modals(kSetup);
    alerts = RunTest({});
    standin::SetModalHook(nullptr);
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts.back().text.find(Localize("<kPortNotSelectedErrMsg>")), std::string::npos)
        << alerts.back().text;
    EXPECT_EQ(Modals(kSetup), setups + 1);
    ExpectSettingsUnchanged();
}

TEST_F(CommunicationTest, DecliningTheStartQuestionSendsNothing) {
    PtyPlotter plotter("COM3");
    ASSERT_TRUE(plotter.ok());
    plotter.Start([](std::string& received) {
        received.clear();
        return std::string();
    });
    RunTest({"end 2"});
    EXPECT_EQ(ErrorAlerts(), 0);
    plotter.Stop();
    EXPECT_EQ(plotter.Received(), "");
    ExpectSettingsUnchanged();
}

TEST_F(CommunicationTest, AnAnsweringSerialPlotterIsASuccess) {
    Set(gSettings->port, "COM3");
    before_ = *gSettings;
    PtyPlotter plotter("COM3");
    ASSERT_TRUE(plotter.ok());
    plotter.Start([](std::string& received) {
        if (received.find("OH;") == std::string::npos) return std::string();
        received.clear();
        return std::string("0,0,20000,40000\r");
    });
    Script(kCaution, {"end 1"});  // the start question
    Script(kCaution, {"end 1"});  // the success notice
    Script(kSetup, {"click 32", "end 2"});
    Open(kCommunicationTabBit, 1);
    plotter.Stop();
    EXPECT_EQ(ErrorAlerts(), 0);
    EXPECT_NE(plotter.Received().find("OH;"), std::string::npos);
    const auto& runs = standin::DialogRuns();
    int cautions = 0;
    for (const auto& run : runs) cautions += run.name == kCaution;
    EXPECT_GE(cautions, 2);
    ExpectSettingsUnchanged();
}

TEST_F(CommunicationTest, AMissingUsbDriverOffersTheInstallerAndSendsNothing) {
    TempFolder system("plexant-system");
    ::setenv("PLEXANT_SYSTEM_DIR", system.path().c_str(), 1);
    gSettings->osVersionCode = 9;
    gSettings->portType = 1;
    before_ = *gSettings;
    // The installer is missing beside the plug-in: its code, never the port-not-found path.
    RunTest({"end 1", "end 1"});
    EXPECT_EQ(ErrorAlerts(), 1);
    EXPECT_EQ(Modals(kSetup), 1);
    ExpectSettingsUnchanged();

    // With the package of the model's generation in the store, the test goes on to the port.
    standin::ClearAlerts();
    std::filesystem::create_directories(system.File("DriverStore/FileRepository"));
    std::ofstream(system.File("DriverStore/FileRepository/qzusb20.inf")).put('\n');
    gSettings->osVersionCode = 9;
    EXPECT_EQ(IsUsbDriverInstalled(), 0);  // Rova-N needs the newer package
    std::ofstream(system.File("DriverStore/FileRepository/qzusb.inf")).put('\n');
    EXPECT_EQ(IsUsbDriverInstalled(), 1);
    // Pella-A needs the older one.
    Set(gSettings->plotter, ModelKeyText(ModelKey::PellaA));
    EXPECT_EQ(IsUsbDriverInstalled(), 1);
    std::filesystem::remove(system.File("DriverStore/FileRepository/qzusb20.inf"));
    EXPECT_EQ(IsUsbDriverInstalled(), 0);
    ::unsetenv("PLEXANT_SYSTEM_DIR");
}

}  // namespace
}  // namespace plexant::testing
