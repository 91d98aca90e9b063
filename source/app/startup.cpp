// Start-up of the plug-in, its menus, tools, annotators and notifiers, the
// routing of the host's messages and the shut-down of the user interface.
#include "app/startup.h"

#include <clocale>
#include <cstring>

#include "os/os_version.h"
#if PLEXANT_HOST_VERSION >= 16
#include "dialogmgr/emulated_suites.h"
#endif
#include "app/about.h"
#include "app/import_settings.h"
#include "app/launcher.h"
#include "app/move_to_cut_layer.h"
#include "app/online_info.h"
#include "conditions/condition_store.h"
#include "engine/plot_files.h"
#include "plotdialog/plot_dialog.h"
#include "ripexport/export_leftovers.h"
#include "ripexport/rip_output.h"
#include "setup/plot_file_sending.h"
#include "setup/setup_dialog.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "tools/artwork_commands.h"
#include "tools/tool_handlers.h"

namespace plexant {

namespace {

// The submenu the product's plug-ins share, in the host's export group.
constexpr const char* kSubmenuName = "Plexant Group";
constexpr const char* kSubmenuText = "Plexant";
constexpr const char* kExportGroup = "Export Document";
constexpr const char* kToolPalettesGroup = "Tool Palettes";
constexpr const char* kDummyItemName = "Plexant Dummy Menu";

struct MenuGroupRow {
    const char* name;
    int32_t options;
};
// The group column of kMenuRows refers to these names as plain text, so a group renamed here must
// be renamed there too.
constexpr MenuGroupRow kMenuGroups[] = {
    {"Plexant About Group", 0},  {"Plexant Plot Group", 2},     {"Plexant Setup Group", 2},
    {"Plexant Filter Group", 2}, {"Plexant Tombo Group", 2},    {"Plexant Weed Group", 2},
    {"Plexant Shadow Group", 2}, {"Plexant FilePlot Group", 2}, {"Plexant Dyelane Group", 2},
};

// One menu item as AddMenuRow hands it to the host: slot is the index in gSettings->menuItems,
// name the fixed internal name that FindLastMenuItem can search for, and textKey the key that
// Localize turns into the visible text.
struct MenuItemRow {
    MenuSlot slot;
    const char* name;
    const char* group;
    const char* textKey;
    int32_t options;
};
// In the order the items are added; the launcher goes to the host's palettes.
constexpr MenuItemRow kMenuRows[] = {
    {kAboutSlot, "Plexant About", "Plexant About Group", "<kAboutMenuText>", 2},
    {kPlotSlot, "Plexant Plot", "Plexant Plot Group", "<kPlotMenuText>", 2},
    {kSelectPlotSlot, "Plexant Select Plot", "Plexant Plot Group", "<kSelectPlotMenuText>", 2},
    {kSetupSlot, "Plexant Setup", "Plexant Setup Group", "<kSettingMenuText>", 2},
    {kFilterOverlapSlot, "Plexant Filter Overlap", "Plexant Filter Group", "<kOverlapMenuText>", 2},
    {kFilterTrappingSlot, "Plexant Filter Trapping", "Plexant Filter Group", "<kTrappingMenuText>", 2},
    {kOutlineSlot, "Plexant Outline", "Plexant Filter Group", "<kOutlineOffsetMenuText>", 2},
    {kJoinPathSlot, "Plexant Join Path", "Plexant Filter Group", "<kJoinPathMenuText>", 2},
    {kMakeTomboSlot, "Plexant Make Tombo", "Plexant Tombo Group", "<kTomboMenuText>", 2},
    {kWeedToolSlot, "Plexant Weed Tool", "Plexant Weed Group", "<kWeedToolMenuText>", 2},
    {kWeedRemoveSlot, "Plexant Weed Remove", "Plexant Weed Group", "<kWeedRemoveMenuText>", 2},
    {kShadowSlot, "Plexant Shadow", "Plexant Shadow Group", "<kShadowMenuText>", 2},
    {kShadowRemoveSlot, "Plexant Shadow Remove", "Plexant Shadow Group", "<kShadowRemoveMenuText>", 2},
    {kFilePlotSlot, "Plexant FilePlot", "Plexant FilePlot Group", "<kFilePlotMenuText>", 2},
    {kDyelaneOutputSlot, "Plexant Dyelane Output", "Plexant Dyelane Group", "<kDyelaneOutputMenuText>", 2},
    {kMoveToCutLayerSlot, "Plexant Move to Cut Layer", "Plexant Dyelane Group", "<kMoveToCutLayerMenuText>", 2},
};
// Kept apart from kMenuRows because its group belongs to the host, not to kMenuGroups, and because
// AddMenus does not make the enabling call for it.
constexpr MenuItemRow kLauncherRow{kLauncherSlot, "Plexant Launcher", kToolPalettesGroup, "<kLauncherDlgCaption>", 1};

// Ctrl+Alt+F on Plot.
constexpr char kPlotCommandKey = 'F';
constexpr int16_t kPlotCommandModifiers = 2;

// Serves twice in AddTools: as the start-point tool's own text and as the name under which the
// group of both tools is looked up.
constexpr const char* kStartPlotToolKey = "<kToolSetStartPlotTip>";
constexpr const char* kCutDirectionToolKey = "<kToolSetCutDirectionTip>";
constexpr int32_t kStartPlotToolIcon = 467;
constexpr int32_t kCutDirectionToolIcon = 473;
constexpr int32_t kToolOptions = 1;
constexpr int32_t kToolSet = -2;

constexpr const char* kStartPlotAnnotatorName = "SetStartPlot Annotator";
constexpr const char* kCutDirectionAnnotatorName = "SetCutDirection Annotator";

constexpr const char* kAppStartedNotifierName = "notifierName";
constexpr const char* kAppStartedNotifierType = "AI Application Started Notifier";
constexpr const char* kDocumentOpenedNotifierName = "Plexant Open Document";
constexpr const char* kDocumentOpenedNotifierType = "AI Document Opened Notifier";

// Tried in this order by GoMenuItem.
// clang-format off
constexpr MenuSlot kGoOrder[] = {
    kAboutSlot,      kSetupSlot,     kPlotSlot,          kSelectPlotSlot,     kFilterOverlapSlot, kFilterTrappingSlot,
    kOutlineSlot,    kJoinPathSlot,  kWeedToolSlot,      kWeedRemoveSlot,     kShadowSlot,        kShadowRemoveSlot,
    kMakeTomboSlot,  kFilePlotSlot,  kDyelaneOutputSlot, kMoveToCutLayerSlot, kLauncherSlot,
};
// clang-format on

void* gWidgetApp = nullptr;

// Call it inside an error frame and before the first use of the suite. The raise then leaves the
// frame, so no call goes through a null suite pointer.
void RequireSuite(const void* suite) {
    if (suite == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
}

// Keeps the run-time library's locale for the dialogs, then runs it under
// "C" so that numbers are read and written with a point.
void SwitchToCLocale() {
    // A null locale argument only asks for the current setting. The text returned belongs to the
    // run-time library and may be overwritten by the next setlocale call, so it is copied before
    // the switch to "C".
    const char* current = std::setlocale(LC_ALL, nullptr);
    CopyUtf8Cut(gSettings->savedLocale, sizeof gSettings->savedLocale, current ? current : "C");
    std::setlocale(LC_ALL, "C");
}

// A store written by another version brings the first-run set-up back.
void CheckStoredVersion() {
    // Starts empty, so a read that leaves the buffer untouched compares as a different version and
    // takes the same path as an old store.
    char stored[kPrefTextCapacity] = "";
    GetStringPref("VersionNumber", stored, sizeof stored);
    if (std::strcmp(stored, kProgramVersion) == 0) return;
    // Once the new text is stored, the next start finds it equal and returns above, so one version
    // change resets the set-up only once.
    RaiseIfError(PutStringPref("VersionNumber", kProgramVersion));
    // Both copies are cleared: HandleNotification tests the one in memory when the first document
    // opens, and the stored one keeps the request for a later session.
    gSettings->setup = 0;
    RaiseIfError(PutBoolPref("Setup", 0));
}

// The last live item of that internal name; null when there is none.
hostsdk::MenuItemHandle FindLastMenuItem(const char* name) {
    int32_t count = 0;
    RaiseIfError(sAIMenu->CountMenuItems(&count));
    // Walks down from the highest index, so of several items with the same name the one with the
    // highest index wins. With a count of 3 it tries 2, 1, 0; with a count of 0 the loop does not
    // run.
    for (int32_t i = count - 1; i >= 0; --i) {
        hostsdk::MenuItemHandle item = nullptr;
        const char* itemName = nullptr;
        RaiseIfError(sAIMenu->GetNthMenuItem(i, &item));
        RaiseIfError(sAIMenu->GetMenuItemName(item, &itemName));
        // The null test must come first, since strcmp on a null name is undefined.
        if (itemName != nullptr && std::strcmp(itemName, name) == 0) return item;
    }
    return nullptr;
}

void AddMenuRow(const MenuItemRow& row) {
    // A reference, so the host writes the new handle straight into the settings block, where
    // GoMenuItem and UpdateLauncherMenuItem later compare it with the item in a message.
    hostsdk::MenuItemHandle& item = gSettings->menuItems[row.slot];
    RaiseIfError(sAIMenu->AddMenuItem(gSettings->pluginRef, row.name, row.group, Localize(row.textKey), row.options,
                                      &item));
}

int32_t RunSetupDialog() {
    gSettings->setupTab = 0;
    if (!DialogSuitesServed()) return ShowNotAvailable();
    // The last argument is a number carried in a pointer-sized user-data field, not an address. It
    // is 31, binary 11111, one bit for each of the five tabs.
    return sADMDialog->DialogModal(gSettings->pluginRef, kSetupDialogName, kSetupDialogResource, 0, InitSetupDialog,
                                   reinterpret_cast<void*>(kSetupDialogAllTabs));
}

// The intro dialog, and the settings dialog when the intro ends with item 1.
void RunFirstRunSequence() {
    if (!DialogSuitesServed()) return;  // unasked: no notice
    const int32_t item = sADMDialog->DialogModal(gSettings->pluginRef, kIntroDialogName, kIntroDialogResource, 0,
                                                 InitIntroDialog, nullptr);
    // Another item number ends the sequence here. This code does not change gSettings->setup, so
    // finishing the intro alone does not mark the set-up as done.
    if (item == 1) RunSetupDialog();
}

// Tells the two notifiers apart by the handles that AddMenus and StartPlugin stored in the
// settings block; a notification from another handle is answered with 0.
int32_t HandleNotification(hostsdk::NotifierMessage* message) {
    if (message->notifier == gSettings->appStartedNotifier) return OpenLauncher();
    if (message->notifier != gSettings->documentOpenedNotifier) return 0;
    // Only the first document after start-up is served.
    int32_t result = sAINotifier->SetNotifierActive(gSettings->documentOpenedNotifier, false);
    // The online check's code, when it runs, takes the place of the code from switching the
    // notifier off. The notifier is already inactive at this point, so a document opened while the
    // dialogs below are up does not start them again.
    if (gSettings->onlineInfoCheck) result = CheckOnlineInfo();
    if (gSettings->setup == 0) RunFirstRunSequence();
    return result;
}

int32_t HandleToolMessage(hostsdk::BasicSuite* basic, const char* selector, hostsdk::ToolMessage* message) {
    if (basic->IsEqual(selector, "AI Track Cursor")) return TrackToolCursor(message);
    if (basic->IsEqual(selector, "AI Mouse Down")) return ToolMouseDown(message);
    if (basic->IsEqual(selector, "AI Mouse Up")) return ToolMouseUp(message);
    // Both selectors take the same path, so choosing the tool that is already in use runs the
    // activation again.
    if (basic->IsEqual(selector, "AI Select") || basic->IsEqual(selector, "AI Reselect"))
        return ActivateToolAnnotator(message);
    if (basic->IsEqual(selector, "AI Deselect")) return DeactivateToolAnnotator(message);
    return 0;
}

// Results of the commands are dropped, as each reports its own errors. The switch has no default
// case, so a compiler that checks switches over enums can point out a slot that was added to
// MenuSlot but not here.
void RunMenuCommand(MenuSlot slot, hostsdk::MenuMessage* message) {
    switch (slot) {
        case kAboutSlot: ShowAboutDialog(); break;
        case kSetupSlot: RunSetupDialog(); break;
        case kPlotSlot: OpenPlotDialog(kPlotWholeDocument); break;
        case kSelectPlotSlot: OpenPlotDialog(kPlotSelection); break;
        case kFilterOverlapSlot: OverlapCommand(); break;
        case kFilterTrappingSlot: TrappingCommand(); break;
        case kMakeTomboSlot: MakeTomboCommand(message); break;
        case kOutlineSlot: ExtractFrameCommand(); break;
        case kJoinPathSlot: JoinPathsCommand(); break;
        case kLauncherSlot: ToggleLauncher(); break;
        case kWeedToolSlot: WeedToolCommand(); break;
        case kWeedRemoveSlot: WeedRemoveCommand(); break;
        case kShadowSlot: ShadowCommand(); break;
        case kShadowRemoveSlot: ShadowRemoveCommand(); break;
        case kFilePlotSlot: SendPlotFileCommand(); break;
        case kDyelaneOutputSlot: RunRipOutput(); break;
        case kMoveToCutLayerSlot: MoveToCutLayer(); break;
    }
}

}  // namespace

int16_t GetOsVersionCode() {
    int32_t major = 0;
    int32_t minor = 0;
    // A failed query gives 0, the same code as a version that none of the tests below covers.
    if (GetOsVersion(&major, &minor) != 0) return 0;
    if (major <= 4) return 5;
    if (major == 5 && minor == 0) return 6;
    if (major == 5 && minor == 1) return 7;
    if (major == 6 && minor == 0) return 8;
    // The order of the tests matters: 6.0 has already returned 8, so 6.1 and 10.0 both arrive here
    // and give 9, while 5.2 matches no test and falls through to 0.
    if (major >= 6) return 9;
    return 0;
}

void SetWidgetApp(void* application) { gWidgetApp = application; }
void* GetWidgetApp() { return gWidgetApp; }

// Builds from the outside in, because each step names the one before: the submenu, then the groups
// inside it, then the items inside the groups. It relies on gSettings->pluginRef, which
// StartPlugin sets first, and not on the message.
int32_t AddMenus(hostsdk::MessageData*) {
    return CatchErrors([&] {
        RequireSuite(sAIMenu);
        // The submenu is shared, so another plug-in may have added it already. It is then used as
        // found, and only this plug-in's groups and items are added to it.
        if (FindLastMenuItem(kSubmenuName) == nullptr) {
            hostsdk::MenuItemHandle submenuItem = nullptr;
            hostsdk::MenuGroupHandle submenu = nullptr;
            RaiseIfError(sAIMenu->AddMenuItem(gSettings->pluginRef, kSubmenuName, kExportGroup, kSubmenuText, 0,
                                              &submenuItem));
            // Success with a null group counts as failure too, since the groups below need a real
            // submenu. In either case the host's own code is replaced by kMenuGroupMissingError.
            if (sAIMenu->AddMenuGroupAsSubMenu(kSubmenuName, 0, submenuItem, &submenu) != hostsdk::kNoError ||
                submenu == nullptr)
                RaiseIfError(hostsdk::kMenuGroupMissingError);
        }
        for (const MenuGroupRow& row : kMenuGroups) {
            hostsdk::MenuGroupHandle group = nullptr;
            RaiseIfError(sAIMenu->AddMenuGroup(row.name, row.options, kSubmenuName, &group));
        }
        for (const MenuItemRow& row : kMenuRows) {
            AddMenuRow(row);
            RaiseIfError(sAIMenu->SetItemEnabled(gSettings->menuItems[row.slot], true));
        }
        AddMenuRow(kLauncherRow);
        // Needs the Plot item's handle, which the loop over kMenuRows has stored by now.
        RaiseIfError(sAIMenu->SetItemCmd(gSettings->menuItems[kPlotSlot], kPlotCommandKey, kPlotCommandModifiers));
        // A missing placeholder is not an error: the search returns null and the removal is
        // skipped.
        if (hostsdk::MenuItemHandle dummy = FindLastMenuItem(kDummyItemName))
            RaiseIfError(sAIMenu->RemoveMenuItem(dummy));
        RequireSuite(sAINotifier);
        // The application-started notifier is registered here with the menus, while the
        // document-opened one is added at the end of StartPlugin. HandleNotification opens the
        // launcher when this one fires.
        RaiseIfError(sAINotifier->AddNotifier(gSettings->pluginRef, kAppStartedNotifierName, kAppStartedNotifierType,
                                              &gSettings->appStartedNotifier));
    });
}

int32_t AddTools(hostsdk::MessageData*) {
    return CatchErrors([&] {
        RequireSuite(sAITool);
        struct ToolRow {
            const char* key;
            int32_t icon;
            hostsdk::ToolHandle* handle;
        };
        // The start-point tool must stay first, because the second row joins the group that the
        // first row's tool creates. The handle column points into the settings block, so AddTool
        // fills the fields there directly.
        const ToolRow rows[] = {{kStartPlotToolKey, kStartPlotToolIcon, &gSettings->startPlotTool},
                                {kCutDirectionToolKey, kCutDirectionToolIcon, &gSettings->cutDirectionTool}};
        for (const ToolRow& row : rows) {
            // Both tools share the start-point tool's group; before that tool
            // exists the host answers its "no tool" number.
            int32_t group = hostsdk::kNoToolNumber;
            // The result is not checked, since the tool is not there yet in the first round and
            // group then keeps its "no tool" value. The lookup works in the second round because
            // the tool was added under this same localized text.
            sAITool->GetToolNumberFromName(Localize(kStartPlotToolKey), &group);
            const char* text = Localize(row.key);
            RaiseIfError(sAITool->AddTool(gSettings->pluginRef, text, text, text, kToolOptions, row.icon, row.icon,
                                          group, kToolSet, row.handle));
        }
    });
}

int32_t AddAnnotators(hostsdk::MessageData*) {
    return CatchErrors([&] {
        RequireSuite(sAIAnnotator);
        RaiseIfError(sAIAnnotator->AddAnnotator(gSettings->pluginRef, kStartPlotAnnotatorName,
                                                &gSettings->startPlotAnnotator));
        RaiseIfError(sAIAnnotator->AddAnnotator(gSettings->pluginRef, kCutDirectionAnnotatorName,
                                                &gSettings->cutDirectionAnnotator));
        // Both annotators start inactive, so nothing is drawn over the document until one is
        // switched on. Adding and switching off are separate host calls, and the handles must
        // exist before the second.
        RaiseIfError(sAIAnnotator->SetAnnotatorActive(gSettings->startPlotAnnotator, false));
        RaiseIfError(sAIAnnotator->SetAnnotatorActive(gSettings->cutDirectionAnnotator, false));
    });
}

int32_t StartPlugin(hostsdk::MessageData* message) {
    const int32_t code = CatchErrors([&] {
        // Must be set before the Add functions run, since they register everything under this
        // reference.
        gSettings->pluginRef = message->pluginRef;
        gSettings->osVersionCode = GetOsVersionCode();
        RequireSuite(sAIRuntime);
        int32_t major = 0;
        int32_t minor = 0;
        RaiseIfError(sAIRuntime->GetAppMajorVersion(&major));
        RaiseIfError(sAIRuntime->GetAppMinorVersion(&minor));
        gSettings->hostMajorVersion = static_cast<float>(major);
        gSettings->hostMinorVersion = static_cast<float>(minor);
        // Host version 13 stops here and 14 goes on. Leaving with the user-cancel code happens
        // before any menu, tool, annotator or notifier has been added.
        if (gSettings->hostMajorVersion < kOldestHostMajorVersion) RaiseIfError(UserCanceled);

        // Comes ahead of LoadPreferences and CheckStoredVersion, so both see the store as the
        // import leaves it.
        RaiseIfError(ImportPreviousSettings());
        // Localize supplies the menu and tool texts, so the language has to be settled before
        // AddMenus and AddTools.
        RaiseIfError(InitLanguage());
#if PLEXANT_HOST_VERSION >= 16
        // The newer hosts' builds run their own dialogs; without a display
        // start-up goes on and the dialogs say that they cannot open.
        StartWidgetApp();
#endif
        // Follows StartWidgetApp, so a locale set by the widget toolkit while it starts is the one
        // saved, and "C" is in force before the preferences are read.
        SwitchToCLocale();
        // Each Add function catches errors in a frame of its own and returns a code; raising that
        // code again ends start-up at the first one that fails.
        RaiseIfError(AddMenus(message));
        RaiseIfError(AddTools(message));
        RaiseIfError(AddAnnotators(message));
        // Defaults go in first so that stored values replace them. In the opposite order they
        // would overwrite what was loaded.
        SetFactoryDefaults();
        LoadPreferences();
        // Has to follow the two calls above, so that nothing they put in the settings block can
        // replace the zero it may write to setup.
        CheckStoredVersion();
        RaiseIfError(PutStringPref("Language", gSettings->language));
        // A list that fails stays empty and start-up goes on; a damaged file
        // that was set aside, or a converted list that could not be saved, is
        // worth telling the user about.
        ReportUnlessCanceled(LoadConditionStore());
        // What print-and-cut exports cut short left: staging files and the print halves of jobs.
        TidyExportLeftovers();
        // What a plot cut short left: its spool files and its plot file's temporary.
        TidyPlotLeftovers();
        RequireSuite(sAINotifier);
        // Registered last, so a start-up that fails earlier never gets the document-opened
        // message, and with it neither the online check nor the first-run dialogs.
        RaiseIfError(sAINotifier->AddNotifier(gSettings->pluginRef, kDocumentOpenedNotifierName,
                                              kDocumentOpenedNotifierType, &gSettings->documentOpenedNotifier));
    });
    ReportUnlessCanceled(code);
    return code;
}

// The caller text tells which structure the message really is, so each cast is made only after its
// caller has matched. Messages from other callers, and selectors that nothing here handles, are
// answered with 0.
int32_t DispatchPluginMessage(const char* caller, const char* selector, hostsdk::MessageData* message) {
    hostsdk::BasicSuite* basic = message->basicSuite;
    // The settings block is read in every branch and the basic suite does all the text comparison,
    // so without either of them the message is passed over.
    if (gSettings == nullptr || basic == nullptr) return 0;
    int32_t result = 0;
    if (basic->IsEqual(caller, hostsdk::kCallerMenu)) {
        auto* menu = reinterpret_cast<hostsdk::MenuMessage*>(message);
        if (basic->IsEqual(selector, hostsdk::kSelectorUpdate)) result = UpdateLauncherMenuItem(menu);
        if (basic->IsEqual(selector, hostsdk::kSelectorGo)) result = GoMenuItem(menu);
    } else if (basic->IsEqual(caller, hostsdk::kCallerNotifier) && basic->IsEqual(selector, hostsdk::kSelectorNotify)) {
        result = HandleNotification(reinterpret_cast<hostsdk::NotifierMessage*>(message));
    }
    if (basic->IsEqual(caller, hostsdk::kCallerTool))
        result = HandleToolMessage(basic, selector, reinterpret_cast<hostsdk::ToolMessage*>(message));
    if (basic->IsEqual(caller, hostsdk::kCallerAnnotation)) {
        auto* annotation = reinterpret_cast<hostsdk::AnnotatorMessage*>(message);
        // The handle decides which drawing routine runs; an annotator that is neither of the two
        // gets 0 and draws nothing.
        if (annotation->annotator == gSettings->startPlotAnnotator) {
            result = DrawStartPointAnnotation(annotation);
        } else if (annotation->annotator == gSettings->cutDirectionAnnotator) {
            result = DrawCutDirectionAnnotation(annotation);
        }
    }
    return result;
}

int32_t GoMenuItem(hostsdk::MenuMessage* message) {
    // A new command needs an entry in MenuSlot, kMenuRows, kGoOrder and RunMenuCommand. Without
    // the one in kGoOrder its item shows in the menu but choosing it does nothing.
    for (MenuSlot slot : kGoOrder) {
        if (message->menuItem != gSettings->menuItems[slot]) continue;
        RunMenuCommand(slot, message);
        break;
    }
    return 0;
}

int32_t UpdateLauncherMenuItem(hostsdk::MenuMessage* message) {
    // Only the launcher item carries a check mark, so update messages for other items pass through
    // unchanged. The mark is read from the launcher's present state at each update.
    if (message->menuItem == gSettings->menuItems[kLauncherSlot] && sAIMenu != nullptr)
        sAIMenu->SetItemChecked(message->menuItem, IsLauncherShown());
    return 0;
}

void ShutdownUserInterface() {
    // The launcher is closed while the widget application still runs, since in builds for the
    // newer hosts the plug-in's dialogs depend on it.
    CloseLauncher();
#if PLEXANT_HOST_VERSION >= 16
    StopWidgetApp();
#endif
}

}  // namespace plexant
