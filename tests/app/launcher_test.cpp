// The launcher's life on the stand-in host, in the form of this build (the
// floating dialog of host 15, the panel of host 19): a failure at any host
// call of its opening leaves it closed with nothing held; its hold on the
// suites outlives an unload and reload and ends with the shut-down; a click
// while a command of the plug-in runs is ignored; the dialog form's place.
#include "app/launcher.h"

#include <gtest/gtest.h>

#include <string>

#include "app/startup.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

constexpr bool kPanel = PLEXANT_HOST_VERSION >= 16;

class LauncherTest : public DialogTest {
protected:
    static int Modals(const char* name) {
        int n = 0;
        for (const auto& call : standin::ModalCalls()) n += call.name == name;
        return n;
    }
    static bool Click(int32_t button, std::string* error) {
        standin::DialogLine what = standin::DialogLine::Queued;
        return standin::RunDialogLine("\"Plexant Launcher Dialog\" click " + std::to_string(button), &what, error) &&
               what == standin::DialogLine::Ran;
    }
    static void ExpectClosedAndLetGo(const std::string& what) {
        EXPECT_EQ(gSettings->launcher, nullptr) << what;
        EXPECT_EQ(gSettings->launcherAccess, nullptr) << what;
        EXPECT_FALSE(LauncherHoldsSuites()) << what;
        EXPECT_EQ(gSuiteNestingCount, 1) << what << ": only the test's own hold";
        EXPECT_EQ(standin::HeldPluginCount(), 0) << what;
        EXPECT_EQ(standin::AppContextDepth(), 0) << what;
    }
};

TEST_F(LauncherTest, AFailureAtAnyHostCallOfTheOpeningLeavesItClosedWithNothingHeld) {
    // clang-format off
    const char* const calls[] = {
        "SP Access Suite.AcquirePlugin",    "AI Context Suite.PushAppContext", "AI Panel Suite.Create",
        "AI Panel Suite.GetPlatformWindow", "Panel Window.AddControl",         "ADM Dialog Suite.DialogCreate",
        "ADM Dialog Suite.DialogCreateItem", "ADM Item Suite.ItemCreate",
    };
    // clang-format on
    int failures = 0;
    for (const char* call : calls) {
        for (int nth : {1, 2, 9, 17}) {
            const std::string what = std::string(call) + " #" + std::to_string(nth);
            standin::ClearAlerts();
            const int before = standin::CallCount(call);
            standin::FailCall(call, hostsdk::kOutOfMemoryError, nth);
            EXPECT_EQ(OpenLauncher(), 0) << what;
            const bool reached = standin::CallCount(call) - before >= nth;
            standin::FailCall(call, hostsdk::kNoError, 1);  // an unreached fault is forgotten
            if (!reached) {
                CloseLauncher();
                continue;
            }
            ++failures;
            // The push of the context is not needed for the opening; the rest is.
            if (std::string(call) == "AI Context Suite.PushAppContext") {
                EXPECT_NE(gSettings->launcher, nullptr) << what;
                CloseLauncher();
            }
            ExpectClosedAndLetGo(what);
            // The panel form is silent; the dialog form reports its initialisation's failure.
            if (kPanel) {
                EXPECT_TRUE(standin::Alerts().empty()) << what;
            }
        }
    }
    EXPECT_GT(failures, 3);
    // And an opening without faults, closed again.
    ASSERT_EQ(OpenLauncher(), 0);
    EXPECT_NE(gSettings->launcher, nullptr);
    EXPECT_TRUE(IsLauncherShown());
    CloseLauncher();
    ExpectClosedAndLetGo("closed");
}

// The table as the host shows it: id, place, picture and tip of each button.
TEST_F(LauncherTest, EachButtonShowsItsPictureAndTipAtItsPlace) {
    const struct {
        int32_t control, item, icon;
        const char* tip;
        hostsdk::IntRect bounds;
    } rows[] = {
        {3, 3, 183, "<kLauncherPlotTip>", {3, 29, 27, 53}},
        {2, 2, 474, "<kLauncherAboutTip>", {178, 29, 202, 53}},
        {11, 11, 363, "<kLauncherMakeWeedTip>", {3, 54, 27, 78}},
        {13, 13, 417, "<kLauncherImportPlotFileTip>", {53, 54, 77, 78}},
        {185, 5, 185, "<kLauncherSetupTip>", {178, 54, 202, 78}},
    };
    ASSERT_EQ(OpenLauncher(), 0);
#if PLEXANT_HOST_VERSION >= 16
    const auto controls = standin::PanelControls(gSettings->launcher);
    ASSERT_EQ(controls.size(), 17u) << "the banner and sixteen buttons";
    EXPECT_EQ(controls[0].pictureId, 181);
    EXPECT_EQ(controls[0].kind, hostsdk::kStaticPictureControl);
    for (const auto& row : rows) {
        bool found = false;
        for (const auto& control : controls) {
            if (control.id != row.control) continue;
            found = true;
            EXPECT_EQ(control.kind, hostsdk::kIconButtonControl) << row.control;
            EXPECT_EQ(control.pictureId, row.icon) << row.control;
            EXPECT_EQ(control.tip, Localize(row.tip)) << row.control;
            EXPECT_EQ(control.bounds.left, row.bounds.left) << row.control;
            EXPECT_EQ(control.bounds.top, row.bounds.top) << row.control;
            EXPECT_EQ(control.bounds.right, row.bounds.right) << row.control;
            EXPECT_EQ(control.bounds.bottom, row.bounds.bottom) << row.control;
        }
        EXPECT_TRUE(found) << row.control;
    }
#else
    hostsdk::ItemRef banner = sADMDialog->DialogGetItem(gSettings->launcher, 1);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(sADMItem->ItemGetPictureID(banner), 181);
    EXPECT_FALSE(sADMItem->ItemIsEnabled(banner));
    for (const auto& row : rows) {
        hostsdk::ItemRef item = sADMDialog->DialogGetItem(gSettings->launcher, row.item);
        ASSERT_NE(item, nullptr) << row.item;
        EXPECT_EQ(sADMItem->ItemGetPictureID(item), row.icon) << row.item;
        char tip[256] = {};
        sADMItem->ItemGetTipString(item, tip, sizeof tip);
        EXPECT_STREQ(tip, Localize(row.tip)) << row.item;
        hostsdk::DialogRect bounds{};
        sADMItem->ItemGetBoundsRect(item, &bounds);
        EXPECT_EQ(bounds.left, row.bounds.left) << row.item;
        EXPECT_EQ(bounds.top, row.bounds.top) << row.item;
        EXPECT_EQ(bounds.right, row.bounds.right) << row.item;
        EXPECT_EQ(bounds.bottom, row.bounds.bottom) << row.item;
    }
    EXPECT_EQ(sADMDialog->DialogGetItem(gSettings->launcher, 185), nullptr);
#endif
    CloseLauncher();
}

TEST_F(LauncherTest, ItsHoldOnTheSuitesOutlivesAnUnloadAndEndsWithTheShutDown) {
    ASSERT_EQ(OpenLauncher(), 0);
    ASSERT_TRUE(LauncherHoldsSuites());
    ASSERT_EQ(Send(hostsdk::kCallerSPAccess, hostsdk::kSelectorUnload), 0);
    ASSERT_EQ(Send(hostsdk::kCallerSPAccess, hostsdk::kSelectorReload), 0);
    EXPECT_EQ(gSuiteNestingCount, 1) << "the launcher's hold";
    EXPECT_NE(sADMBasic, nullptr);
    // A click after the reload, outside any message, runs its command with the suites there.
    std::string error;
    EXPECT_TRUE(Click(2, &error)) << error;
    EXPECT_EQ(Modals("About Dialog"), 1);
    AcquireSuites(message_.basicSuite);  // the test's own hold again, which the fixture releases
    held_.reset();
    ASSERT_EQ(Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown), 0);
    EXPECT_EQ(gSuiteNestingCount, 0);
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
    EXPECT_EQ(standin::HeldPluginCount(), 0);
}

TEST_F(LauncherTest, AClickWhileACommandRunsIsIgnored) {
    ASSERT_EQ(OpenLauncher(), 0);
    held_.reset();  // between messages: only the launcher holds the suites
    // While the About dialog is open, the launcher's Setup and About are clicked.
    standin::SetModalHook([](const standin::ModalCall& call) {
        if (call.name == "About Dialog") {
            std::string error;
            Click(kPanel ? 185 : 5, &error);
            Click(2, &error);
        }
        return 1;
    });
    std::string error;
    EXPECT_TRUE(Click(2, &error)) << error;
    standin::SetModalHook(nullptr);
    EXPECT_EQ(Modals("About Dialog"), 1);
    EXPECT_EQ(Modals("Plexant Setting Dialog"), 0);
    CloseLauncher();
}

TEST_F(LauncherTest, TheMenuItemTogglesItAndTheShutDownClosesItOpen) {
    ASSERT_EQ(ToggleLauncher(), 0) << "a closed launcher opens";
    ASSERT_NE(gSettings->launcher, nullptr);
    EXPECT_TRUE(IsLauncherShown());
    ToggleLauncher();
    EXPECT_FALSE(IsLauncherShown());
    ToggleLauncher();
    EXPECT_TRUE(IsLauncherShown());
    // The shut-down with the launcher open: closed, its place kept, nothing held.
    held_.reset();
    ASSERT_EQ(Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown), 0);
    EXPECT_EQ(gSettings, nullptr);
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
    EXPECT_EQ(standin::HeldPluginCount(), 0);
    EXPECT_EQ(standin::AppContextDepth(), 0);
    if (!kPanel) {
        EXPECT_EQ(standin::FindModelessDialog("Plexant Launcher Dialog"), nullptr);
        EXPECT_NE(standin::FindPreference("Plexant51", "LauncherVisible"), nullptr);
    } else {
        EXPECT_EQ(standin::FindPanel("Plexant Launcher Dialog"), nullptr);
    }
}

#if PLEXANT_HOST_VERSION < 16
TEST_F(LauncherTest, TheDialogOpensAtItsStoredPlaceOnlyWhenThatIsOnTheWorkArea) {
    struct Case {
        hostsdk::IntPoint stored;
        bool store;
        hostsdk::IntRect expected;
    } cases[] = {
        {{0, 0}, false, {1703, 970, 1908, 1048}},
        {{100, 200}, true, {100, 200, 305, 278}},
        {{5000, 200}, true, {1703, 970, 1908, 1048}},  // a display since removed
    };
    for (const Case& c : cases) {
        standin::ClearPreferences();
        if (c.store) standin::SetPreference("Plexant51", "LauncherLocation", standin::PreferenceValue::Point(c.stored));
        ASSERT_EQ(OpenLauncher(), 0);
        hostsdk::DialogRect bounds{};
        sADMDialog->DialogGetBoundsRect(gSettings->launcher, &bounds);
        EXPECT_EQ(bounds.left, c.expected.left) << c.stored.h;
        EXPECT_EQ(bounds.top, c.expected.top) << c.stored.h;
        EXPECT_EQ(bounds.right, c.expected.right) << c.stored.h;
        EXPECT_EQ(bounds.bottom, c.expected.bottom) << c.stored.h;
        CloseLauncher();
        const standin::PreferenceValue* kept = standin::FindPreference("Plexant51", "LauncherLocation");
        ASSERT_NE(kept, nullptr);
    }
}
#endif  // the host keeps a panel's place

}  // namespace
}  // namespace plexant::testing
