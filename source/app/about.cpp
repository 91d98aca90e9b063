// The About dialog: version, rights notice, the maker's link and the manual,
// online information, FAQ and firmware buttons (the link items are shell/links.h).
#include "app/about.h"

#include "app/online_info.h"
#include "app/startup.h"
#include "setup/firmware_wizard.h"
#include "shell/dialog_builder.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/links.h"
#include "shell/localize.h"
#include "shell/not_available.h"
#include "shell/plugin_files.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

// Runs a modal dialog whose init callback lays out the items, fills in the version and attaches
// the handlers. Button presses then reach one notifier, which picks the action by item number.
// Both callbacks are noexcept, so they run their work inside CatchErrors, which turns a raised
// error into a code.
constexpr const char* kAboutDialogName = "About Dialog";
constexpr int32_t kAboutDialogResource = 16050;
constexpr int32_t kVersionItem = 3;
// These numbers must match the items of kAboutLayout, since both the lookups and the notifier's
// switch rely on them.
constexpr int32_t kManualItem = 6;
constexpr int32_t kOnlineInfoItem = 7;
constexpr int32_t kFaqItem = 8;
constexpr int32_t kFirmwareItem = 9;
constexpr int32_t kLinkItem = 11;
constexpr int32_t kLinkWidening = 10;

// A failed path lookup raises before ShellOpen, so an unfilled path is never opened.
void OpenManual() {
    char path[4096];
    RaiseIfError(FileBesidePlugin(IsJapaneseUi() ? kJapaneseManualFile : kEnglishManualFile, path, sizeof path));
    RaiseIfError(ShellOpen(path, nullptr));
}

// Declining the caution returns normally, so it counts as no error.
void UpdateFirmware() {
    if (!AskCaution(kFirmwareCaution)) return;
    RunFirmwareUpdateWizard();
}

void NotifyAboutButton(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    // The default handling runs for every notification, before the filter below drops all but user
    // changes.
    sADMItem->ItemDefaultNotify(item, notifier);
    if (!sADMNotifier->NotifierIsType(notifier, hostsdk::kUserChangedNotifier)) return;
    const int32_t code = CatchErrors([&] {
        switch (sADMItem->ItemGetID(item)) {
            case kManualItem: OpenManual(); break;
            case kOnlineInfoItem: RaiseIfError(CheckOnlineInfo()); break;
            case kFaqItem: RaiseIfError(ShellOpen(Localize("<kAboutFAQURL>"), nullptr)); break;
            case kFirmwareItem: UpdateFirmware(); break;
            default: break;
        }
    });
    ReportUnlessCanceled(code);
}

hostsdk::HostError InitAboutDialog(hostsdk::DialogRef dialog) noexcept {
    return CatchErrors([&] {
        // The layout comes first because the lookups below need its items.
        BuildDialog(dialog, kAboutLayout);
        auto item = [&](int32_t id) { return sADMDialog->DialogGetItem(dialog, id); };
        sADMItem->ItemSetText(item(kVersionItem), kProgramVersion);
        // The FAQ and firmware buttons are shown only in the Japanese UI.
        if (!IsJapaneseUi()) {
            sADMItem->ItemShow(item(kFaqItem), 0);
            sADMItem->ItemShow(item(kFirmwareItem), 0);
        }
        sADMItem->ItemEnable(item(kOnlineInfoItem), 0);
        hostsdk::ItemRef link = item(kLinkItem);
        hostsdk::DialogRect bounds;
        sADMItem->ItemGetBoundsRect(link, &bounds);
        // Only the right edge moves: a right of 200 becomes 210, and the left edge stays aligned.
        bounds.right += kLinkWidening;
        sADMItem->ItemSetBoundsRect(link, &bounds);
        sADMItem->ItemSetDrawProc(link, DrawFirmwareLink);
        sADMItem->ItemSetNotifyProc(link, OpenFirmwareLink);
        for (int32_t id : {kManualItem, kOnlineInfoItem, kFaqItem, kFirmwareItem})
            sADMItem->ItemSetNotifyProc(item(id), NotifyAboutButton);
    });
}

}  // namespace

// Without a dialog manager the notice's result is returned and no dialog opens.
int32_t ShowAboutDialog() {
    if (!HaveDialogs()) return ShowNotAvailable();
    return sADMDialog->DialogModal(gSettings->pluginRef, kAboutDialogName, kAboutDialogResource, 0, InitAboutDialog,
                                   nullptr);
}

}  // namespace plexant
