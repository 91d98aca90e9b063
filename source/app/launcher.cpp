// The launcher palette in both forms. While it is open it holds the suites
// (one acquisition more than any message makes, so messages neither acquire
// nor release them) and an access reference to the plug-in, so that its
// buttons, which the host calls outside any message, find both.
//
// Divisions: the buttons; holds; running a button; the panel; the dialog;
// opening, toggling and closing.
#include "app/launcher.h"

#include "app/startup.h"
#include "art/host_art_operations.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

// ---- The buttons -------------------------------------------------------------------------

const LauncherButton kLauncherButtons[kLauncherButtonCount] = {
    {3, 3, 183, "<kLauncherPlotTip>", kPlotSlot, nullptr},
    {4, 4, 184, "<kLauncherSelectPlotTip>", kSelectPlotSlot, nullptr},
    {6, 6, 186, "<kLauncherRecogniteTip>", kFilterOverlapSlot, nullptr},
    {7, 7, 187, "<kLauncherTrappingTip>", kFilterTrappingSlot, nullptr},
    {8, 8, 188, "<kLauncherFrameTip>", kOutlineSlot, nullptr},
    {9, 9, 447, "<kLauncherJoinPathTip>", kJoinPathSlot, nullptr},
    {10, 10, 189, "<kLauncherTomboTip>", kMakeTomboSlot, nullptr},
    {2, 2, 474, "<kLauncherAboutTip>", kAboutSlot, nullptr},
    {11, 11, 363, "<kLauncherMakeWeedTip>", kWeedToolSlot, nullptr},
    {12, 12, 365, "<kLauncherMakeShadowTip>", kShadowSlot, nullptr},
    {13, 13, 417, "<kLauncherImportPlotFileTip>", -1, "Plexant Import Plot File"},
    {14, 14, 418, "<kLauncherOutputPlotFileTip>", kFilePlotSlot, nullptr},
    {15, 15, 387, "<kLauncherAutoTraceTip>", -1, "Plexant Trace"},
    {16, 16, 432, "<kLauncherDylOutputTip>", kDyelaneOutputSlot, nullptr},
    {17, 17, 478, "<kLauncherMoveToCutLayerTip>", kMoveToCutLayerSlot, nullptr},
    {185, 5, 185, "<kLauncherSetupTip>", kSetupSlot, nullptr},
};

namespace {

// The attribute is needed because the panel build uses kBannerPicture and kPanelOption while the
// dialog build uses kFloatingStyle, so each build leaves some of the three untouched.
[[maybe_unused]] constexpr int32_t kBannerPicture = 181;
// The banner has id 1 in both forms. No button may take it: ButtonOf(1, ...) has to stay null so
// that the banner runs nothing.
constexpr int32_t kBannerItem = 1;
[[maybe_unused]] constexpr int32_t kPanelOption = 1;
[[maybe_unused]] constexpr int32_t kFloatingStyle = 3;

// The two id columns differ only in the setup row: control 185 and item 5 are the same button. The
// panel must search with byControl true and the dialog with false, or Setup is not found. An id
// outside the table gives null.
const LauncherButton* ButtonOf(int32_t id, bool byControl) {
    for (const LauncherButton& button : kLauncherButtons)
        if ((byControl ? button.controlId : button.itemId) == id) return &button;
    return nullptr;
}

// ---- Holds ---------------------------------------------------------------------------------

bool gHoldsSuites = false;

// The flag is set after the acquisition, so that DropSuites gives back only what was really taken.
// A second call would acquire again; OpenLauncher prevents that by returning early while a
// launcher is open.
void HoldSuites() {
    AcquireSuites(gSettings->basicSuite);
    gHoldsSuites = true;
}

// May be called repeatedly: the flag lets only the first call after HoldSuites release. Without
// the settings there is no basic suite pointer to release through, so only the flag is cleared.
void DropSuites() {
    if (!gHoldsSuites) return;
    gHoldsSuites = false;
    if (gSettings != nullptr) ReleaseSuites(gSettings->basicSuite);
}

// The record keeps the access reference under its own opaque handle type.
void AcquireAccess() {
    // The reference goes into the settings only once the host has granted it. After a failure
    // launcherAccess is still null and ReleaseAccess has nothing to give back.
    hostsdk::AccessRef access = nullptr;
    if (sSPAccess == nullptr || sSPAccess->AcquirePlugin == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
    RaiseIfError(sSPAccess->AcquirePlugin(gSettings->pluginRef, &access));
    gSettings->launcherAccess = reinterpret_cast<hostsdk::PluginAccessRef>(access);
}

// A null launcherAccess means nothing is held, which makes repeated calls harmless. It calls
// through a suite pointer, so callers run it before DropSuites.
void ReleaseAccess() {
    if (gSettings == nullptr || gSettings->launcherAccess == nullptr) return;
    if (sSPAccess != nullptr && sSPAccess->ReleasePlugin != nullptr)
        sSPAccess->ReleasePlugin(reinterpret_cast<hostsdk::AccessRef>(gSettings->launcherAccess));
    gSettings->launcherAccess = nullptr;
}

// The host's application context, pushed for the scope when the host has one.
class AppContextScope {
public:
    // A missing suite or a failed push leaves context_ null, and the destructor then pops nothing.
    // The work in the scope goes on without a context.
    AppContextScope() {
        if (sAIContext != nullptr && sAIContext->PushAppContext != nullptr &&
            sAIContext->PushAppContext(gSettings->pluginRef, &context_) != hostsdk::kNoError)
            context_ = nullptr;
    }
    ~AppContextScope() {
        if (context_ != nullptr && sAIContext != nullptr) sAIContext->PopAppContext(context_);
    }
    // A copy would pop the same context a second time.
    AppContextScope(const AppContextScope&) = delete;
    AppContextScope& operator=(const AppContextScope&) = delete;

private:
    hostsdk::AppContextHandle context_ = nullptr;
};

// ---- Running a button ---------------------------------------------------------------------

// A command of the plug-in is running (a modal dialog of it may be open):
// more acquisitions are held than the launcher's own.
bool CommandRunning() { return gSuiteNestingCount > (gHoldsSuites ? 1 : 0); }

// Sends the button's menu message as the host would for its menu item, or
// the sibling's; a sibling that is not installed does nothing.
void RunButton(const LauncherButton& button) {
    // With only the launcher's hold the count is 1, and 1 > 1 is false, so the button runs. The
    // acquisition below makes it 2, so a click arriving while this command's dialog is open ends
    // here.
    if (gSettings == nullptr || CommandRunning()) return;
    AppContextScope context;
    AcquireSuites(gSettings->basicSuite);
    int32_t code = 0;
    if (button.sibling != nullptr) {
        code = InvokeHostMenuCommand(button.sibling, hostsdk::kCallerMenu, hostsdk::kSelectorGo);
        if (code == FileNotFound) code = 0;
    } else {
        // Zero-filled first, since InitMessageData sets only four fields of the record. The slot
        // is used as an index in this branch alone; rows with slot -1 must therefore name a
        // sibling.
        hostsdk::MenuMessage message{};
        InitMessageData(&message.d, 0, gSettings->pluginRef, &gSettings, gSettings->basicSuite);
        message.menuItem = gSettings->menuItems[button.slot];
        // A raise inside the command becomes a code here, so the release below still happens and
        // nothing is thrown into the noexcept window procedure or notifier that led here.
        code = CatchErrors([&message] { GoMenuItem(&message); });
    }
    ReportUnlessCanceled(code);
    ReleaseSuites(gSettings->basicSuite);
}

}  // namespace

// HandleReload reads this to restart the nesting count at 1 or 0.
bool LauncherHoldsSuites() { return gHoldsSuites; }

void InitMessageData(hostsdk::MessageData* record, uint32_t check, hostsdk::PluginRef plugin, void* globals,
                     hostsdk::BasicSuite* basic) {
    record->check = check;
    record->pluginRef = plugin;
    record->globals = globals;
    record->basicSuite = basic;
}

// ---- The panel ------------------------------------------------------------------------------

#if PLEXANT_HOST_VERSION >= 16
namespace {

// Null when there is no panel yet or the host cannot give its window; BuildPanel treats that as a
// failure, TearDownPanel as nothing to restore.
hostsdk::PlatformWindow* PanelWindow() {
    void* native = nullptr;
    if (gSettings == nullptr || gSettings->launcher == nullptr || sAIPanel == nullptr ||
        sAIPanel->GetPlatformWindow(gSettings->launcher, &native) != hostsdk::kNoError)
        return nullptr;
    return static_cast<hostsdk::PlatformWindow*>(native);
}

// Undoes what a panel under construction or an open one holds, in reverse order.
void TearDownPanel() {
    // The old procedure goes back before the panel is destroyed, so that messages sent during
    // destruction no longer pass through LauncherWindowProc. A build that failed early has stored
    // no old procedure, and this step is skipped. Callers have already checked gSettings.
    if (hostsdk::PlatformWindow* window = PanelWindow(); window != nullptr && gSettings->launcherOldWindowProc)
        window->ops->SetWindowProc(window, reinterpret_cast<hostsdk::WindowProc>(gSettings->launcherOldWindowProc));
    gSettings->launcherOldWindowProc = nullptr;
    if (gSettings->launcher != nullptr && sAIPanel != nullptr) sAIPanel->Destroy(gSettings->launcher);
    gSettings->launcher = nullptr;
    ReleaseAccess();
    DropSuites();
}

void BuildPanel() {
    // Each step raises on failure, and OpenLauncher then calls TearDownPanel, which copes with any
    // stage reached. For that, each thing taken must be recorded in the settings or in
    // gHoldsSuites as soon as it exists.
    if (sAIPanel == nullptr || sAIPanel->Create == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
    HoldSuites();
    AppContextScope context;
    AcquireAccess();
    hostsdk::PanelHandle panel = nullptr;
    RaiseIfError(sAIPanel->Create(gSettings->pluginRef, kLauncherName, Localize("<kLauncherDlgCaption>"),
                                  kLauncherWidth, kLauncherHeight, kPanelOption, &panel));
    if (panel == nullptr) RaiseIfError(UnknownError);
    // Stored before any control is added: PanelWindow reads it, and TearDownPanel needs it to
    // destroy a half-built panel.
    gSettings->launcher = panel;
    hostsdk::PlatformWindow* window = PanelWindow();
    if (window == nullptr) RaiseIfError(UnknownError);
    const hostsdk::IntRect banner{0, 0, 206, 26};
    RaiseIfError(window->ops->AddControl(window, hostsdk::kStaticPictureControl, kBannerItem, &banner,
                                         kBannerPicture, nullptr));
    for (int i = 0; i < kLauncherButtonCount; ++i) {
        const LauncherButton& b = kLauncherButtons[i];
        // Two rows of eight, 25 apart. Button 0 is at (3, 29), button 7 at x = 3 + 175 = 178,
        // button 8 at (3, 54). Button 15 ends at (202, 78), which is the full launcher height. A
        // seventeenth would land on button 8.
        const int32_t x = 3 + 25 * (i % 8), y = i < 8 ? 29 : 54;
        const hostsdk::IntRect rect{x, y, x + 24, y + 24};
        RaiseIfError(window->ops->AddControl(window, hostsdk::kIconButtonControl, b.controlId, &rect, b.icon,
                                             Localize(b.tipKey)));
    }
    // Done last, so a failure in any earlier step leaves no replaced procedure behind. The result
    // is kept both for forwarding messages and for TearDownPanel.
    gSettings->launcherOldWindowProc = reinterpret_cast<void*>(window->ops->SetWindowProc(window, LauncherWindowProc));
}

}  // namespace

intptr_t LauncherWindowProc(hostsdk::PlatformWindow* window, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) noexcept {
    // A handled button command stops here with 0. Without a stored old procedure the other
    // messages are answered with 0 too.
    if (HandleLauncherCommand(window, message, wParam, lParam)) return 0;
    const auto old = gSettings != nullptr ? reinterpret_cast<hostsdk::WindowProc>(gSettings->launcherOldWindowProc)
                                          : nullptr;
    return old != nullptr ? old(window, message, wParam, lParam) : 0;
}
#else
// The dialog form gets its clicks through NotifyLauncherButton, so this definition only satisfies
// the shared declaration.
intptr_t LauncherWindowProc(hostsdk::PlatformWindow*, uint32_t, uintptr_t, intptr_t) noexcept { return 0; }
#endif

bool HandleLauncherCommand(hostsdk::PlatformWindow*, uint32_t message, uintptr_t wParam, intptr_t) {
    if (message != hostsdk::kWindowCommandMessage) return false;
    // Only the low 16 bits carry the control id: 0x000100B9 gives 0xB9 = 185, the setup button. An
    // unknown id returns false, and the message goes on to the old procedure.
    const LauncherButton* button = ButtonOf(static_cast<int32_t>(wParam & 0xFFFF), true);
    if (button == nullptr) return false;
    RunButton(*button);
    return true;
}

// ---- The dialog --------------------------------------------------------------------------------

#if PLEXANT_HOST_VERSION < 16
namespace {

void NotifyLauncherButton(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    // The item's default handling comes first, and only then is the command run, which may open a
    // modal dialog. Notifications that are not a user's change stop at the next line.
    sADMItem->ItemDefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    if (const LauncherButton* button = ButtonOf(sADMItem->ItemGetID(item), false)) RunButton(*button);
}

// The destroy procedure: the place and visibility are kept for the next
// start, and the holds dropped. Shut-down destroys the dialog while the
// settings still exist; a later close finds none and only lets go.
void CloseLauncherDialog(hostsdk::DialogRef dialog) noexcept {
    if (gSettings == nullptr) {
        gHoldsSuites = false;
        return;
    }
    // A failure while storing the preferences is caught and its code dropped, so the releases
    // below still run. Only the top left corner is kept; InitLauncherDialog adds the fixed size
    // again.
    CatchErrors([dialog] {
        hostsdk::DialogRect bounds{};
        sADMDialog->DialogGetBoundsRect(dialog, &bounds);
        PutPointPref("LauncherLocation", {bounds.left, bounds.top});
        PutBoolPref("LauncherVisible", sADMDialog->DialogIsVisible(dialog) != 0);
    });
    gSettings->launcher = nullptr;
    ReleaseAccess();
    DropSuites();
}

int32_t gInitCode = 0;  // InitLauncherDialog's result for OpenLauncher

// The edges count as inside. The default place needs this: with a right edge of 1920 it starts at
// 1715, and 1715 + 205 = 1920 must pass when that place is read back.
bool Inside(const hostsdk::DialogRect& area, int32_t x, int32_t y) {
    return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

}  // namespace
#endif

hostsdk::HostError InitLauncherDialog(hostsdk::DialogRef dialog) noexcept {
#if PLEXANT_HOST_VERSION < 16
    const int32_t code = CatchErrors([dialog] {
        // The holds are taken before the destroy procedure is set, so that CloseLauncherDialog
        // finds them to drop. gSettings->launcher is still null during this call; OpenLauncher
        // fills it after success.
        HoldSuites();
        AppContextScope context;
        AcquireAccess();
        sADMDialog->DialogSetNotifyProc(dialog, CloseLauncherDialog);
        hostsdk::DialogRect work{};
        sADMBasic->GetWorkArea(&work);
        hostsdk::IntPoint at{work.right - kLauncherWidth, work.bottom - kLauncherHeight};
        hostsdk::IntPoint stored = at;
        int32_t visible = 1;
        // A place off the work area (a display since removed) falls back to the corner.
        if (GetPointPref("LauncherLocation", &stored) == 0 && Inside(work, stored.h, stored.v) &&
            Inside(work, stored.h + kLauncherWidth, stored.v + kLauncherHeight))
            at = stored;
        GetBoolPref("LauncherVisible", &visible);
        const hostsdk::DialogRect bounds{at.h, at.v, at.h + kLauncherWidth, at.v + kLauncherHeight};
        sADMDialog->DialogSetBoundsRect(dialog, &bounds);
        BuildDialog(dialog, kLauncherLayout);
        // The banner is only a picture, so it is disabled and gets no notifier. This and the
        // lookups below need the items that BuildDialog has just made.
        EnableItem(sADMDialog->DialogGetItem(dialog, kBannerItem), false);
        for (const LauncherButton& button : kLauncherButtons)
            SetItemNotify(sADMDialog->DialogGetItem(dialog, button.itemId), NotifyLauncherButton);
        // A launcher stored as hidden is still built completely, so ToggleLauncher later only has
        // to show it.
        sADMDialog->DialogShow(dialog, visible);
    });
    ReportUnlessCanceled(code);
    // DialogCreate hands back a dialog, not this code, so OpenLauncher learns of a failure through
    // the variable.
    gInitCode = code;
    return code;
#else
    (void)dialog;
    return UnknownError;
#endif
}

// ---- Opening, toggling and closing -----------------------------------------------------------

int32_t OpenLauncher() {
    if (gSettings == nullptr || gSettings->launcher != nullptr) return 0;
#if PLEXANT_HOST_VERSION >= 16
    if (CatchErrors(BuildPanel) != 0) TearDownPanel();
#else
    if (sADMDialog == nullptr || sADMDialog->DialogCreate == nullptr) return 0;
    // Preset to a failure, so that a creation in which InitLauncherDialog never ran does not pass
    // for success.
    gInitCode = UnknownError;
    hostsdk::DialogRef dialog = sADMDialog->DialogCreate(gSettings->pluginRef, kLauncherName,
                                                         kLauncherDialogResource, kFloatingStyle,
                                                         InitLauncherDialog, nullptr);
    if (dialog != nullptr && gInitCode == 0) {
        gSettings->launcher = dialog;
        return 0;
    }
    // A failed initialisation has reported itself: the half-made dialog goes
    // without storing a place, and so do the holds it took.
    if (dialog != nullptr) {
        sADMDialog->DialogSetNotifyProc(dialog, nullptr);
        sADMDialog->DialogDestroy(dialog);
    }
    // Both calls do nothing when the initialisation failed before taking its holds.
    ReleaseAccess();
    DropSuites();
#endif
    return 0;
}

int32_t ToggleLauncher() {
    if (gSettings == nullptr) return 0;
    if (gSettings->launcher == nullptr) return OpenLauncher();
#if PLEXANT_HOST_VERSION >= 16
    if (sAIPanel != nullptr) sAIPanel->Show(gSettings->launcher, !IsLauncherShown());
#else
    sADMDialog->DialogShow(gSettings->launcher, IsLauncherShown() ? 0 : 1);
#endif
    return 0;
}

// A state the host cannot tell counts as hidden, so in the panel form ToggleLauncher then asks for
// the panel to be shown.
bool IsLauncherShown() {
    if (gSettings == nullptr || gSettings->launcher == nullptr) return false;
#if PLEXANT_HOST_VERSION >= 16
    bool shown = false;
    if (sAIPanel == nullptr || sAIPanel->IsShown(gSettings->launcher, &shown) != hostsdk::kNoError) return false;
    return shown;
#else
    return sADMDialog != nullptr && sADMDialog->DialogIsVisible(gSettings->launcher) != 0;
#endif
}

void CloseLauncher() {
    if (gSettings == nullptr) return;
#if PLEXANT_HOST_VERSION >= 16
    if (gSettings->launcher != nullptr) TearDownPanel();
#else
    if (gSettings->launcher != nullptr && sADMDialog != nullptr) sADMDialog->DialogDestroy(gSettings->launcher);
    // Destroying the dialog normally runs CloseLauncherDialog, which has done these three steps
    // already; repeating them is harmless and covers the case where the dialog suite was missing.
    gSettings->launcher = nullptr;
    ReleaseAccess();
    DropSuites();
#endif
}

}  // namespace plexant
