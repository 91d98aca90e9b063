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
ProgressDialogState gProgress;

ItemRef ProgressItem(int32_t id) {
    return gProgress.dialog != nullptr ? sADMDialog->DialogGetItem(gProgress.dialog, id) : nullptr;
}

hostsdk::HostError InitProgressDialog(DialogRef dialog) noexcept {
    return CatchErrors([dialog] {
        BuildDialog(dialog, kProgressLayout);
        sADMItem->ItemSetNotifyProc(sADMDialog->DialogGetItem(dialog, kProgressCancelItem), NotifyProgressCancel);
        sADMItem->ItemSetDrawProc(sADMDialog->DialogGetItem(dialog, kProgressBarItem), DrawProgressBar);
    });
}

void DestroyProgressDialog() {
    if (gProgress.dialog != nullptr) sADMDialog->DialogDestroy(gProgress.dialog);
    gProgress.dialog = nullptr;
    gProgress.window = nullptr;
}

}  // namespace

void OpenProgressDialog() {
    if (sADMDialog == nullptr || sADMItem == nullptr || gSettings == nullptr)
        RaiseIfError(hostsdk::kSuiteNotFoundError);
    gProgress.lastFraction = -1;
    gProgress.lastText.clear();
    gProgress.cancelPressed = false;
    if (gProgress.dialog != nullptr) return;
    DialogRef dialog = sADMDialog->DialogCreate(gSettings->pluginRef, kProgressDialogName, kProgressDialogResource, 0,
                                                InitProgressDialog, nullptr);
    if (dialog == nullptr) RaiseIfError(gLastError != 0 ? gLastError : UnknownError);
    gProgress.dialog = dialog;
    ItemRef cancel = ProgressItem(kProgressCancelItem);
    if (cancel == nullptr || ProgressItem(kProgressTextItem) == nullptr || ProgressItem(kProgressBarItem) == nullptr) {
        DestroyProgressDialog();
        RaiseIfError(gLastError != 0 ? gLastError : UnknownError);
    }
    sADMDialog->DialogShow(dialog, 1);
    DialogRect rect{};
    sADMItem->ItemGetLocalRect(cancel, &rect);
    sADMItem->ItemLocalToScreenRect(cancel, &rect);
    gProgress.cancelRect = rect;
}

void SetProgressDialogText(const char* text) {
    ItemRef item = ProgressItem(kProgressTextItem);
    if (item == nullptr) return;
    const char* shown = text != nullptr ? text : "";
    if (gProgress.lastText == shown) return;
    sADMItem->ItemSetText(item, shown);
    sADMItem->ItemInvalidate(item);
    sADMItem->ItemUpdate(item);
    gProgress.lastText = shown;
}

void UpdateProgressDialog(int32_t done, int32_t total) {
    ItemRef bar = ProgressItem(kProgressBarItem);
    if (bar == nullptr) return;
    double fraction = total > 0 ? static_cast<double>(done) / total : 0.0;
    if (fraction < 0) fraction = 0;
    if (fraction > 1) fraction = 1;
    // In steps of more than 1 %, and once more when the work is done, so that the bar ends full.
    if (fraction - gProgress.lastFraction <= 0.01 && !(fraction == 1 && gProgress.lastFraction < 1)) return;
    gProgress.lastFraction = fraction;
    DialogRect bounds{};
    sADMItem->ItemGetBoundsRect(bar, &bounds);
    sADMItem->ItemSetBoundsRect(bar, &bounds);
    sADMItem->ItemInvalidate(bar);
    sADMDialog->DialogUpdate(gProgress.dialog);
}

bool IsProgressDialogCancelled() {
    if (gProgress.dialog == nullptr) return false;
    // A look comes before every command sent: the window is asked for once.
    if (gProgress.window == nullptr)
        gProgress.window = static_cast<hostsdk::PlatformWindow*>(sADMDialog->DialogGetWindowRef(gProgress.dialog));
    hostsdk::PlatformWindow* window = gProgress.window;
    if (window == nullptr || window->ops == nullptr || window->ops->TakeMouseMessage == nullptr) return false;
    hostsdk::MouseMessage message{};
    if (window->ops->TakeMouseMessage(window, &message) == 0) return false;
    const DialogRect& r = gProgress.cancelRect;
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
    if (gProgress.lastFraction <= 0) return;
    rect.right = rect.left + static_cast<int32_t>((rect.right - rect.left) * gProgress.lastFraction);
    sADMDrawer->DrawerSetColour(drawer, kProgressBarColour);
    sADMDrawer->DrawerFillRect(drawer, &rect);
}

void NotifyProgressCancel(ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    gProgress.cancelPressed = true;
}

}  // namespace plexant
