// The Join Path dialog: the tolerance within which two ends meet.
#include "tools/join_path_dialog.h"

#include "art/plot_units.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/join_path.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

// Runs a modal dialog around one number, the joinPathErrRange setting. The init procedure builds
// the items, limits the field and loads the current setting into it; the OK item's notifier reads
// the field back and stores it. The dialog reference and the init failure pass between these
// callbacks and the runner through two file-level variables, so they describe one run at a time.
constexpr float kLeastRange = 0.028346457f;   // 0.01 mm
constexpr float kLargestRange = kMillimetrePt;
constexpr float kSmallStep = 0.14173229f;     // 0.05 mm
constexpr float kLargeStep = 0.28346458f;     // 0.1 mm

hostsdk::DialogRef gJoinDialog = nullptr;
int32_t gInitFailure = 0;

}  // namespace

int32_t RunJoinPathDialog() {
    gInitFailure = 0;
    const int32_t ended = sADMDialog->DialogModal(gSettings->pluginRef, kJoinPathDialogName, kJoinPathDialogResource,
                                                  0, InitJoinPathDialog, nullptr);
    gJoinDialog = nullptr;
    // Tested before the end item: a failed init ends the dialog through Cancel and would otherwise
    // pass for the user's own choice.
    if (gInitFailure != 0) return gInitFailure;
    return ended == kJoinOkItem ? 0 : UserCanceled;
}

hostsdk::HostError InitJoinPathDialog(hostsdk::DialogRef dialog) noexcept {
    gJoinDialog = dialog;
    gInitFailure = CatchErrors([dialog] {
        BuildDialog(dialog, kJoinPathLayout);
        if (hostsdk::ItemRef range = sADMDialog->DialogGetItem(dialog, kJoinRangeItem)) {
            sADMItem->ItemSetUnits(range, hostsdk::kUnitMillimetres);
            sADMItem->ItemSetPrecision(range, 2);
            sADMItem->ItemSetSmallIncrement(range, kSmallStep);
            sADMItem->ItemSetLargeIncrement(range, kLargeStep);
            // Limits, steps and value are in points although the field shows millimetres, so
            // 0.028346457 stands for 0.01 mm.
            sADMItem->ItemSetMinFloatValue(range, kLeastRange);
            sADMItem->ItemSetMaxFloatValue(range, kLargestRange);
            sADMItem->ItemSetFloatValue(range, gSettings->joinPathErrRange);
        }
        SetItemNotify(sADMDialog->DialogGetItem(dialog, kJoinOkItem), OnJoinErrRangeChanged);
    });
    // The host is told kNoError below, so the dialog is closed here and the error waits in
    // gInitFailure for RunJoinPathDialog.
    if (gInitFailure != 0) sADMDialog->DialogEndModal(dialog, kJoinCancelItem);
    return hostsdk::kNoError;
}

void OnJoinErrRangeChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        hostsdk::ItemRef range =
            gJoinDialog != nullptr ? sADMDialog->DialogGetItem(gJoinDialog, kJoinRangeItem) : nullptr;
        if (range == nullptr) return;
        gSettings->joinPathErrRange = TakeItemFloat(range, gSettings->joinPathErrRange);
        RaiseIfError(StoreSetting("JoinPathErrRange"));
    });
}

}  // namespace plexant
