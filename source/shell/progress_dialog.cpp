// The own progress dialog: built from its layout, the Cancel button's screen
// rectangle kept for the hit test of a press that nobody dispatched while the
// long operation ran.
#include "shell/progress_dialog.h"

#include <cstring>
#include <string>

#include "hostsdk/platform_window.h"
#include "shell/dialog_builder.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::DialogRect;
using hostsdk::DialogRef;
using hostsdk::ItemRef;

struct ProgressDialogState {
    DialogRef dialog = nullptr;
    DialogRect cancelRect{};  // screen
    hostsdk::PlatformWindow* window = nullptr;  // the dialog's window, once asked for
    double lastFraction = -1;
    std::string lastText;
    bool cancelPressed = false;  // the Cancel button's notification ran
};
ProgressDialogState sProgress;

ItemRef ProgressItem(int32_t id) {
    return sProgress.dialog != nullptr ? sADMDialog->DialogGetItem(sProgress.dialog, id) : nullptr;
}

hostsdk::HostError InitProgressDialog(DialogRef dialog) noexcept {
    return CatchErrors([dialog] {
        BuildDialog(dialog, kProgressLayout);
        sADMItem->ItemSetNotifyProc(sADMDialog->DialogGetItem(dialog, kProgressCancelItem), NotifyProgressCancel);
        sADMItem->ItemSetDrawProc(sADMDialog->DialogGetItem(dialog, kProgressBarItem), DrawProgressBar);
    });
}

void DestroyProgressDialog() {
    if (sProgress.dialog != nullptr) sADMDialog->DialogDestroy(sProgress.dialog);
    sProgress.dialog = nullptr;
    sProgress.window = nullptr;
}

}  // namespace

void OpenProgressDialog() {
    if (sADMDialog == nullptr || sADMItem == nullptr || gSettings == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
    sProgress.lastFraction = -1;
    sProgress.lastText.clear();
    sProgress.cancelPressed = false;
    if (sProgress.dialog != nullptr) return;
    DialogRef dialog = sADMDialog->DialogCreate(gSettings->pluginRef, kProgressDialogName, kProgressDialogResource, 0,
                                                InitProgressDialog, nullptr);
    if (dialog == nullptr) RaiseIfError(lastError != 0 ? lastError : UnknownError);
    sProgress.dialog = dialog;
    ItemRef cancel = ProgressItem(kProgressCancelItem);
    if (cancel == nullptr || ProgressItem(kProgressTextItem) == nullptr || ProgressItem(kProgressBarItem) == nullptr) {
        DestroyProgressDialog();
        RaiseIfError(lastError != 0 ? lastError : UnknownError);
    }
    sADMDialog->DialogShow(dialog, 1);
    DialogRect rect{};
    sADMItem->ItemGetLocalRect(cancel, &rect);
    sADMItem->ItemLocalToScreenRect(cancel, &rect);
    sProgress.cancelRect = rect;
}

void SetProgressDialogText(const char* text) {
    ItemRef item = ProgressItem(kProgressTextItem);
    if (item == nullptr) return;
    const char* shown = text != nullptr ? text : "";
    if (sProgress.lastText == shown) return;
    sADMItem->ItemSetText(item, shown);
    sADMItem->ItemInvalidate(item);
    sADMItem->ItemUpdate(item);
    sProgress.lastText = shown;
}

void UpdateProgressDialog(int32_t done, int32_t total) {
    ItemRef bar = ProgressItem(kProgressBarItem);
    if (bar == nullptr) return;
    double fraction = total > 0 ? static_cast<double>(done) / total : 0.0;
    if (fraction < 0) fraction = 0;
    if (fraction > 1) fraction = 1;
    // In steps of more than 1 %, and once more when the work is done, so that the bar ends full.
    if (fraction - sProgress.lastFraction <= 0.01 && !(fraction == 1 && sProgress.lastFraction < 1)) return;
    sProgress.lastFraction = fraction;
    DialogRect bounds{};
    sADMItem->ItemGetBoundsRect(bar, &bounds);
    sADMItem->ItemSetBoundsRect(bar, &bounds);
    sADMItem->ItemInvalidate(bar);
    sADMDialog->DialogUpdate(sProgress.dialog);
}

bool IsProgressDialogCancelled() {
    if (sProgress.dialog == nullptr) return false;
    // A look comes before every command sent: the window is asked for once.
    if (sProgress.window == nullptr)
        sProgress.window = static_cast<hostsdk::PlatformWindow*>(sADMDialog->DialogGetWindowRef(sProgress.dialog));
    hostsdk::PlatformWindow* window = sProgress.window;
    if (window == nullptr || window->ops == nullptr || window->ops->TakeMouseMessage == nullptr) return false;
    hostsdk::MouseMessage message{};
    if (window->ops->TakeMouseMessage(window, &message) == 0) return false;
    const DialogRect& r = sProgress.cancelRect;
    const hostsdk::IntPoint p = message.screenPoint;
    return message.message == hostsdk::kLeftButtonDownMessage && p.h >= r.left && p.h <= r.right && p.v >= r.top &&
           p.v <= r.bottom;
}

void CloseProgressDialog() { DestroyProgressDialog(); }

void DrawProgressBar(ItemRef, hostsdk::DrawerRef drawer) noexcept {
    if (sADMDrawer == nullptr) return;
    // The drawer's area, whose right edge is past the last pixel: the trough, white in a grey
    // edge, then the bar over it; a whole bar fills the item.
    DialogRect rect{};
    sADMDrawer->DrawerGetBoundsRect(drawer, &rect);
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourWhite);
    sADMDrawer->DrawerFillRect(drawer, &rect);
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourDisabled);
    sADMDrawer->DrawerFrameRect(drawer, &rect);
    if (sProgress.lastFraction <= 0) return;
    rect.right = rect.left + static_cast<int32_t>((rect.right - rect.left) * sProgress.lastFraction);
    sADMDrawer->DrawerSetColour(drawer, kProgressBarColour);
    sADMDrawer->DrawerFillRect(drawer, &rect);
}

void NotifyProgressCancel(ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    sProgress.cancelPressed = true;
}

}  // namespace plexant
