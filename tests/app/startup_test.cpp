// Start-up registrations, the routing of menu, notifier, tool and annotation
// messages, the first-run sequence and the shut-down of the user interface.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "os/os_version.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "support/plugin_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

// Gives PluginMain a plain function address with a noexcept signature, which the test host calls
// to deliver menu, tool, notifier and annotation messages.
int32_t Main(const char* caller, const char* selector, void* message) noexcept {
    return PluginMain(caller, selector, message);
}

// Keeps the order in which the host lists its items, so a comparison with an expected list checks
// the order of registration as well as the names.
std::vector<std::string> ItemNames() {
    std::vector<std::string> names;
    for (const standin::MenuItemInfo& item : standin::MenuItems()) names.push_back(item.name);
    return names;
}

int AlertCount(const char* kind) {
    int count = 0;
    for (const standin::Alert& alert : standin::Alerts()) count += alert.kind == kind ? 1 : 0;
    return count;
}

// The plug-in's items in the order they are registered. The item that carries the submenu,
// "Plexant Group", is left out because a sibling may have made it. With that item at the front, an
// entry here sits one place later in the host's list: "Plexant Plot" is entry 1 here and item 2
// there.
const std::vector<std::string> kOwnItems = {
    "Plexant About",          "Plexant Plot",           "Plexant Select Plot",       "Plexant Setup",
    "Plexant Filter Overlap", "Plexant Filter Trapping", "Plexant Outline",          "Plexant Join Path",
    "Plexant Make Tombo",     "Plexant Weed Tool",      "Plexant Weed Remove",       "Plexant Shadow",
    "Plexant Shadow Remove",  "Plexant FilePlot",       "Plexant Dyelane Output",    "Plexant Move to Cut Layer",
    "Plexant Launcher"};

// Lets a test call the menu suite outside a message. The suite is released at once so that the
// acquisition counts stay even, and the returned table is used after that release.
const hostsdk::AIMenuSuite* Menus() {
    const void* suite = nullptr;
    standin::GetBasicSuite()->AcquireSuite(hostsdk::AIMenuSuite::kName, hostsdk::AIMenuSuite::kVersion, &suite);
    standin::GetBasicSuite()->ReleaseSuite(hostsdk::AIMenuSuite::kName, hostsdk::AIMenuSuite::kVersion);
    return static_cast<const hostsdk::AIMenuSuite*>(suite);
}

// Reads back what start-up left in the host, one kind at a time: items, groups, tools, annotators,
// notifiers and finally the stored version.
TEST_F(PluginTest, StartupRegistersMenusToolsAnnotatorsAndNotifiersInOrder) {
    // A placeholder item the host keeps until the real items are in.
    hostsdk::MenuItemHandle dummy = nullptr;
    // Added under the plug-in's own reference before Start, so that start-up has a dummy item to
    // remove.
    ASSERT_EQ(Menus()->AddMenuItem(standin::GetPluginRef(), "Plexant Dummy Menu", "Export Document", "-", 0, &dummy),
              0);
    ASSERT_EQ(Start(), 0);

    // The submenu's item has to come first. Comparing the whole list also catches an item that is
    // extra, missing or out of place.
    std::vector<std::string> expected = {"Plexant Group"};
    expected.insert(expected.end(), kOwnItems.begin(), kOwnItems.end());
    EXPECT_EQ(ItemNames(), expected);  // the dummy item is gone

    // The indexes follow from the expected list above: 0 is the submenu's item, 1 is About, 2 is
    // Plot, 4 is Setup, 16 is Move to Cut Layer and 17 is the Launcher.
    const auto items = standin::MenuItems();
    EXPECT_EQ(items[0].group, "Export Document");
    EXPECT_EQ(items[0].text, "Plexant");
    EXPECT_EQ(items[2].text, Localize("<kPlotMenuText>"));
    EXPECT_EQ(items[2].commandKey, 'F');
    EXPECT_EQ(items[2].commandModifiers, 2);
    EXPECT_EQ(items[4].group, "Plexant Setup Group");
    EXPECT_EQ(items[16].group, "Plexant Dyelane Group");
    // The Launcher goes into a group that is not among the plug-in's own groups listed below,
    // unlike the other items, which are reached through the submenu.
    EXPECT_EQ(items[17].group, "Tool Palettes");
    EXPECT_EQ(items[17].options, 1);
    EXPECT_EQ(items[1].options, 2);
    for (const auto& item : items) EXPECT_TRUE(item.enabled) << item.name;
    // Every slot holds the handle of its item.
    EXPECT_EQ(gSettings->menuItems[kSetupSlot], standin::FindMenuItem("Plexant Setup"));
    EXPECT_EQ(gSettings->menuItems[kLauncherSlot], standin::FindMenuItem("Plexant Launcher"));

    // The host's own groups are skipped, so the comparison covers the groups the plug-in added, in
    // the order it added them.
    std::vector<std::string> groups;
    for (const auto& group : standin::MenuGroups())
        if (!group.hostGroup) groups.push_back(group.name);
    EXPECT_EQ(groups, (std::vector<std::string>{"Plexant Group", "Plexant About Group", "Plexant Plot Group",
                                                "Plexant Setup Group", "Plexant Filter Group", "Plexant Tombo Group",
                                                "Plexant Weed Group", "Plexant Shadow Group",
                                                "Plexant FilePlot Group", "Plexant Dyelane Group"}));
    // These indexes count in the unfiltered list, host groups included, so they are not positions
    // in the list of names just compared.
    EXPECT_EQ(standin::MenuGroups()[3].parentItem, "Plexant Group");
    EXPECT_EQ(standin::MenuGroups()[4].options, 0);
    EXPECT_EQ(standin::MenuGroups()[5].options, 2);
    EXPECT_EQ(standin::MenuGroups()[5].nearGroup, "Plexant Group");

    const auto tools = standin::Tools();
    ASSERT_EQ(tools.size(), 2u);
    // Compared with the localized text and not with a literal, so the expectation follows
    // whichever language is loaded.
    EXPECT_EQ(tools[0].name, Localize("<kToolSetStartPlotTip>"));
    EXPECT_EQ(tools[0].iconId, 467);
    EXPECT_EQ(tools[1].iconId, 473);
    EXPECT_EQ(tools[1].alternateIconId, 473);
    EXPECT_EQ(tools[0].group, hostsdk::kNoToolNumber);  // looked up before the first tool exists
    // The second tool joins the first one's group by its number. That number exists only once the
    // first tool has been added, so the order of the two registrations matters.
    EXPECT_EQ(tools[1].group, tools[0].number);
    EXPECT_EQ(tools[1].toolset, -2);
    EXPECT_EQ(tools[1].options, 1);

    const auto annotators = standin::Annotators();
    ASSERT_EQ(annotators.size(), 2u);
    EXPECT_EQ(annotators[0].name, "SetStartPlot Annotator");
    EXPECT_EQ(annotators[1].name, "SetCutDirection Annotator");
    // Both annotators are registered switched off. Choosing a tool is what switches one on, as the
    // tool test further down shows for the first of them.
    EXPECT_FALSE(annotators[0].active);
    EXPECT_FALSE(annotators[1].active);

    const auto notifiers = standin::Notifiers();
    ASSERT_EQ(notifiers.size(), 2u);
    EXPECT_EQ(notifiers[0].name, "notifierName");
    EXPECT_EQ(notifiers[0].type, "AI Application Started Notifier");
    EXPECT_EQ(notifiers[1].name, "Plexant Open Document");
    EXPECT_EQ(notifiers[1].type, "AI Document Opened Notifier");
    EXPECT_EQ(notifiers[1].owner, standin::GetPluginRef());

    // Empty store: the version is stored and the first-run set-up is due.
    ASSERT_NE(standin::FindPreference(kCurrentPrefix, "VersionNumber"), nullptr);
    EXPECT_EQ(gSettings->setup, 0);
    EXPECT_TRUE(standin::Alerts().empty());
}

// The sibling's item and group are in place before Start. Start-up has to find them and hang its
// own groups below them.
TEST_F(PluginTest, SubmenuMadeByASiblingIsSharedNotMadeAgain) {
    hostsdk::MenuItemHandle item = nullptr;
    hostsdk::MenuGroupHandle group = nullptr;
    // The host is given this address as the owner's identity. The address of a local variable
    // serves because it differs from the plug-in's own reference.
    auto* sibling = reinterpret_cast<hostsdk::PluginRef>(&item);
    ASSERT_EQ(Menus()->AddMenuItem(sibling, "Plexant Group", "Export Document", "Plexant", 0, &item), 0);
    ASSERT_EQ(Menus()->AddMenuGroupAsSubMenu("Plexant Group", 0, item, &group), 0);
    ASSERT_EQ(Start(), 0);

    const auto names = ItemNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Plexant Group"), 1);
    // The owner is still the sibling, which shows that the item was reused and not removed and
    // added again.
    EXPECT_EQ(standin::MenuItems()[0].owner, sibling);
    int submenus = 0;
    for (const auto& g : standin::MenuGroups()) submenus += g.name == "Plexant Group" ? 1 : 0;
    EXPECT_EQ(submenus, 1);
    // The 17 items of the plug-in and the sibling's one make 18; a second submenu item would make
    // 19.
    EXPECT_EQ(names.size(), kOwnItems.size() + 1);
}

// The host refuses with one code, but start-up reports kMenuGroupMissingError in its place, shows
// one error alert and gives its settings block back.
TEST_F(PluginTest, SubmenuGroupThatCannotBeMadeFailsStartup) {
    standin::FailCall("AI Menu Suite.AddMenuGroupAsSubMenu", hostsdk::kBadParameterError);
    EXPECT_EQ(Start(), hostsdk::kMenuGroupMissingError);
    EXPECT_EQ(AlertCount("error"), 1);
    EXPECT_EQ(standin::LiveNamedBlockCount(), 0) << "a failed start-up frees its settings block";
}

// The refusal must leave nothing behind in the host: no menu item, no notifier, no alert and no
// named block. The caller sees UserCanceled, the code that is not shown to the user.
TEST_F(PluginTest, OldHostIsRefusedSilentlyAndNothingIsRegistered) {
    standin::SetHostVersion(13, 0);
    EXPECT_EQ(Start(), UserCanceled);
    EXPECT_TRUE(standin::MenuItems().empty());
    EXPECT_TRUE(standin::Notifiers().empty());
    EXPECT_TRUE(standin::Alerts().empty());
    EXPECT_EQ(standin::LiveNamedBlockCount(), 0);
}

TEST_F(PluginTest, StoredVersionDecidesWhetherTheFirstRunComesBack) {
    struct Case {
        const char* stored;  // null: absent
        int32_t expectedSetup;
    };
    // Only a stored version equal to the running one keeps the finished set-up. With "4.0.0" or an
    // empty text the flag falls back to 0, and the first-run sequence is due again.
    for (const Case& c : {Case{kProgramVersion, 1}, Case{"4.0.0", 0}, Case{"", 0}}) {
        FreshHost();
        // Setup is stored as done in each round, so a 0 after Start can only come from the
        // comparison of versions and not from a missing preference.
        standin::SetPreference(kCurrentPrefix, "Setup", standin::PreferenceValue::Bool(true));
        standin::SetPreference(kCurrentPrefix, "VersionNumber", standin::PreferenceValue::String(c.stored));
        ASSERT_EQ(Start(), 0);
        EXPECT_EQ(gSettings->setup, c.expectedSetup) << c.stored;
        // Whatever was stored before, start-up leaves the running version in its place, so the
        // next start finds a match.
        EXPECT_EQ(standin::FindPreference(kCurrentPrefix, "VersionNumber")->bytes, kProgramVersion);
        // Each round ends with a shut-down, so that the settings block is given back before the
        // next fresh host is made.
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
}

// Sends each item's command through the real entry point. A row with a dialog checks which dialog
// opened; a row marked as built checks that the command does not end in the not-available notice.
TEST_F(PluginTest, EveryMenuItemRunsItsCommand) {
    ASSERT_EQ(Start(), 0);
    struct Case {
        const char* item;
        const char* dialog;  // the modal dialog it opens; null: the not-available notice
        bool built = false;  // with no dialog: runs on the empty document
    };
    // clang-format off
    const Case cases[] = {
        {"Plexant Setup", "Plexant Setting Dialog"},     {"Plexant Filter Overlap", nullptr, true},
        {"Plexant Filter Trapping", nullptr, true},      {"Plexant Make Tombo", nullptr, true},
        {"Plexant Outline", nullptr, true},              {"Plexant Join Path", nullptr, true},
        {"Plexant Launcher", nullptr, true},             {"Plexant Weed Tool", nullptr, true},
        {"Plexant Weed Remove", nullptr, true},          {"Plexant Shadow", nullptr, true},
        {"Plexant Shadow Remove", nullptr, true},        {"Plexant FilePlot", nullptr, true},
        {"Plexant Dyelane Output", nullptr, true},
        // "Plexant Move to Cut Layer", "Plexant Plot" and "Plexant Select Plot" run for real: their own tests
        // run them through the menu.
    };
    // clang-format on
    for (const Case& c : cases) {
        standin::ClearAlerts();
        // The host's record of modal dialogs grows over the whole loop, so the count before the
        // command is kept and the test looks for exactly one more.
        const size_t modals = standin::ModalCalls().size();
        // A value other than 0, so that the check for 0 after the Setup command proves that the
        // command itself goes back to the first tab.
        gSettings->setupTab = 3;
        EXPECT_EQ(standin::DeliverMenuCommand(Main, c.item), 0) << c.item;
        if (c.dialog != nullptr) {
            EXPECT_EQ(gSettings->setupTab, 0);
            // Asserted and not just expected, because the lines below read the newest entry.
            // Without a new one they would judge an earlier dialog, or read from an empty list.
            ASSERT_EQ(standin::ModalCalls().size(), modals + 1) << c.item;
            EXPECT_EQ(standin::ModalCalls().back().name, c.dialog);
            EXPECT_EQ(standin::ModalCalls().back().resourceId, 16003);
            EXPECT_EQ(standin::ModalCalls().back().userData, reinterpret_cast<void*>(31));
        } else if (c.built) {
            // On an empty document these commands may well show alerts of their own, so their
            // number is not checked. The one text ruled out is the not-available notice.
            for (const standin::Alert& alert : standin::Alerts())
                EXPECT_NE(alert.text, Localize("<kNotAvailableMsg>")) << c.item;
        } else {
            EXPECT_EQ(standin::ModalCalls().size(), modals) << c.item;
            ASSERT_EQ(standin::Alerts().size(), 1u) << c.item;
            EXPECT_EQ(standin::Alerts()[0].text, Localize("<kNotAvailableMsg>"));
        }
    }
    // About runs the About dialog; an unknown item runs nothing.
    standin::ClearAlerts();
    const size_t modals = standin::ModalCalls().size();
    EXPECT_EQ(standin::DeliverMenuCommand(Main, "Plexant About"), 0);
    ASSERT_EQ(standin::ModalCalls().size(), modals + 1);
    EXPECT_EQ(standin::ModalCalls().back().name, "About Dialog");
    EXPECT_TRUE(standin::Alerts().empty());
    standin::ClearAlerts();
    EXPECT_EQ(SendMenu(nullptr), 0);
    EXPECT_TRUE(standin::Alerts().empty());
}

TEST_F(PluginTest, LauncherItemUpdateClearsTheCheckWhileNoLauncherIsOpen) {
    ASSERT_EQ(Start(), 0);
    hostsdk::MenuItemHandle launcher = standin::FindMenuItem("Plexant Launcher");
    // The check is set by hand first, so finding it cleared afterwards proves that the update
    // message did it.
    Menus()->SetItemChecked(launcher, true);
    EXPECT_EQ(standin::DeliverMenuCommand(Main, "Plexant Launcher", hostsdk::kSelectorUpdate), 0);
    EXPECT_FALSE(standin::MenuItemState(launcher)->checked);
}

TEST_F(PluginTest, DocumentOpenedNotifierServesOnlyTheFirstDocument) {
    struct Case {
        int32_t setup;
        int32_t introEnd;
        std::vector<std::string> dialogs;
    };
    // With set-up done, no dialog opens. Otherwise the intro opens, and its result decides what
    // follows: 1 leads on to the settings dialog, 2 ends the sequence there.
    const Case cases[] = {
        {1, 1, {}},
        {0, 1, {"Plexant Intro Dialog", "Plexant Setting Dialog"}},
        {0, 2, {"Plexant Intro Dialog"}},
    };
    for (const Case& c : cases) {
        FreshHost();
        // The running version is stored because start-up sets Setup back to 0 on any other
        // version. The first case, which needs 1, would then open the dialogs after all.
        standin::SetPreference(kCurrentPrefix, "VersionNumber", standin::PreferenceValue::String(kProgramVersion));
        standin::SetPreference(kCurrentPrefix, "Setup", standin::PreferenceValue::Bool(c.setup != 0));
        standin::SetPreference(kCurrentPrefix, "OnlineInfoCheck", standin::PreferenceValue::Bool(false));
        // The intro dialog, resource 16076, ends with the result of this case, and other dialogs
        // end with 1. The hook holds the case by reference, so it is meant for this round only.
        standin::SetModalHook([&](const standin::ModalCall& call) {
            return call.resourceId == 16076 ? c.introEnd : 1;
        });
        ASSERT_EQ(Start(), 0);
        ASSERT_EQ(gSettings->setup, c.setup);
        // Counts how many notifiers the host called: one for the first document and none for the
        // second.
        int delivered = 0;
        EXPECT_EQ(standin::FireNotifier(Main, "AI Document Opened Notifier", &delivered), 0);
        EXPECT_EQ(delivered, 1);
        standin::FireNotifier(Main, "AI Document Opened Notifier", &delivered);
        EXPECT_EQ(delivered, 0);  // switched itself off

        // Collected after both notifications, so a dialog opened again by the second document
        // would show up as an extra name.
        std::vector<std::string> dialogs;
        for (const auto& call : standin::ModalCalls()) dialogs.push_back(call.name);
        EXPECT_EQ(dialogs, c.dialogs) << c.setup << " " << c.introEnd;
        if (!c.dialogs.empty()) {
            EXPECT_EQ(standin::ModalCalls()[0].resourceId, 16076);
            EXPECT_EQ(standin::ModalCalls()[0].userData, nullptr);
        }
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
}

TEST_F(PluginTest, TheHostsStartOpensNoNoticeNobodyAskedFor) {
    ASSERT_EQ(Start(), 0);
    standin::ClearAlerts();
    int delivered = 0;
    EXPECT_EQ(standin::FireNotifier(Main, "AI Application Started Notifier", &delivered), 0);
    // Shows that the notifier really was called. Without this, the missing alerts could simply
    // mean that nothing ran.
    EXPECT_EQ(delivered, 1);
    // The message after the check is evaluated only when the check fails. By then the list has at
    // least one alert, so reading its first entry is within range.
    EXPECT_TRUE(standin::Alerts().empty()) << standin::Alerts()[0].text;
}

TEST_F(PluginTest, ToolAndAnnotationMessagesReachTheirHandlers) {
    ASSERT_EQ(Start(), 0);
    const std::string tool = Localize("<kToolSetStartPlotTip>");
    // Sends one draw request and reports whether exactly one annotator was called. It can be asked
    // again after each change of tool.
    auto drawn = [] {
        int delivered = 0;
        EXPECT_EQ(standin::SendAnnotation(Main, "SetStartPlot Annotator", "AI Draw", &delivered), 0);
        return delivered == 1;
    };
    EXPECT_FALSE(drawn()) << "inactive annotators are not called";
    // Choosing the tool switches its annotator on; a click on an empty page does nothing.
    for (const char* selector : {"AI Select", "AI Track Cursor", "AI Mouse Down", "AI Mouse Up", "AI Reselect"})
        EXPECT_EQ(standin::SendToolEvent(Main, tool, selector), 0) << selector;
    EXPECT_TRUE(drawn());
    // Leaving the tool has to switch its annotator off again; otherwise its marks would still be
    // drawn while another tool is in use.
    EXPECT_EQ(standin::SendToolEvent(Main, tool, "AI Deselect"), 0);
    EXPECT_FALSE(drawn());
    EXPECT_TRUE(standin::Alerts().empty());
}

TEST_F(PluginTest, ShutdownDestroysTheLauncherPanelAndLeavesNothingHeld) {
    ASSERT_EQ(Start(), 0);
#if PLEXANT_HOST_VERSION >= 16
    // The panel is placed in the settings by hand, as if the Launcher were open. The update
    // message must then check the menu item, the opposite of the test with no panel, and shut-down
    // must destroy the panel.
    gSettings->launcher = standin::NewPanel(true);
    EXPECT_EQ(standin::DeliverMenuCommand(Main, "Plexant Launcher", hostsdk::kSelectorUpdate), 0);
    EXPECT_TRUE(standin::MenuItemState(standin::FindMenuItem("Plexant Launcher"))->checked);
#endif
    EXPECT_EQ(Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown), 0);
    EXPECT_EQ(standin::LivePanelCount(), 0);
    EXPECT_EQ(standin::LiveNamedBlockCount(), 0);
    EXPECT_EQ(standin::LiveHostBlockCount(), 0);
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
}

// Each system version maps to a small code. The steps are not even: 5.2 gives 0 although 5.1 and
// 6.0 have codes of their own, and 10.0 gives the same 9 as 6.1.
TEST(OsVersionCode, MapsTheSystemVersion) {
    struct Case {
        int32_t major, minor;
        int16_t code;
    };
    for (const Case& c : {Case{4, 0, 5}, Case{5, 0, 6}, Case{5, 1, 7}, Case{5, 2, 0}, Case{6, 0, 8}, Case{6, 1, 9},
                          Case{10, 0, 9}}) {
        SetOsVersionForTesting(c.major, c.minor);
        EXPECT_EQ(GetOsVersionCode(), c.code) << c.major << "." << c.minor;
    }
    // The override is global state, so 10.0 must not stay set for the tests that run after this
    // one.
    SetOsVersionForTesting(-1, 0);
}

TEST_F(PluginTest, StartupLoadsEveryConditionListFromTheDefaultFiles) {
    // A new folder for the user's data means that start-up finds no lists saved by a user and has
    // to fall back on the default files.
    const TempFolder folder("plexant-user");
    const char* previous = std::getenv("PLEXANT_USER_DATA_DIR");
    // The value is copied because the text behind getenv's pointer may change or vanish once
    // setenv runs. After that, the pointer serves only to tell whether the variable was set at
    // all.
    const std::string saved = previous != nullptr ? previous : "";
    // Must come before Start, since the lists are loaded during start-up.
    setenv("PLEXANT_USER_DATA_DIR", folder.path().c_str(), 1);
    ASSERT_EQ(Start(), 0);
    for (int i = 0; i < 8; ++i) EXPECT_NE(gSettings->conditionLists[i], nullptr) << "list " << i;
    EXPECT_EQ(gSettings->rovaListFromDefault, 1);
    EXPECT_TRUE(standin::Alerts().empty());
    EXPECT_EQ(Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown), 0);
    // An unset variable is removed again and not set to an empty text, because the two can mean
    // different things to code that reads it later.
    if (previous != nullptr) setenv("PLEXANT_USER_DATA_DIR", saved.c_str(), 1); else unsetenv("PLEXANT_USER_DATA_DIR");
}

}  // namespace
}  // namespace plexant::testing
