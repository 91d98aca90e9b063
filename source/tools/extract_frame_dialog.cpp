// The Extract Frame dialog: the frame's distance, join and miter limit.
#include "tools/extract_frame_dialog.h"

#include <cstring>

#include "art/host_art_operations.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/extract_frame.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "tools/overlap_and_frame.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

constexpr int32_t kJoinPopupList = 172;
constexpr float kLargestOffset = 16000.0f;  // pt, either way

// The join texts are shared with the shadow dialog.
constexpr const char* kJoinSection = "[SHADOW_DIALOG]";
constexpr size_t kPopupTextSize = 128;

DialogRef gFrameDialog = nullptr;
int32_t gInitFailure = 0;  // what the dialog's init failed with

ItemRef Item(int32_t id) { return DialogItem(gFrameDialog, id); }

// The join key of the popup's text; null when the text is none of the joins.
const char* ChosenJoinKey() {
    char text[kPopupTextSize] = "";
    if (ItemRef popup = Item(kFrameJoinItem)) sADMItem->ItemGetText(popup, text, sizeof text);
    const char* key = KeyForText(kJoinSection, text);
    return IsJoinTypeKey(key) ? key : nullptr;
}

}  // namespace

int32_t RunExtractFrameDialog() {
    gInitFailure = 0;
    const int32_t ended = sADMDialog->DialogModal(gSettings->pluginRef, kExtractFrameDialogName,
                                                  kExtractFrameDialogResource, 0, InitExtractFrameDialog, nullptr);
    gFrameDialog = nullptr;
    if (gInitFailure != 0) return gInitFailure;
    return ended == kFrameOkItem ? 0 : UserCanceled;
}

hostsdk::HostError InitExtractFrameDialog(DialogRef dialog) noexcept {
    gFrameDialog = dialog;
    gInitFailure = CatchErrors([dialog] {
        SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kExtractFrameLayout);
        KeepJoinValid(s.extractFrameJoin);
        if (ItemRef offset = Item(kFrameOffsetItem)) {
            const int32_t units = sADMBasic->GetAppUnits != nullptr ? sADMBasic->GetAppUnits() : 0;
            sADMItem->ItemSetUnits(offset, units != 0 ? units : hostsdk::kUnitPoints);
            sADMItem->ItemSetPrecision(offset, 3);
            sADMItem->ItemSetMinFloatValue(offset, -kLargestOffset);
            sADMItem->ItemSetMaxFloatValue(offset, kLargestOffset);
            sADMItem->ItemSetFloatValue(offset, s.extractFrameOffset);
        }
        if (ItemRef limit = Item(kFrameMiterLimitItem)) {
            // A limit below 1 means nothing, and the host refuses a negative one.
            sADMItem->ItemSetUnits(limit, 0);
            sADMItem->ItemSetPrecision(limit, 2);
            sADMItem->ItemSetMinFloatValue(limit, kLeastMiterLimit);
            sADMItem->ItemSetMaxFloatValue(limit, kLargestMiterLimit);
            sADMItem->ItemSetFloatValue(limit, s.extractFrameMiterLimit);
        }
        RaiseIfError(FillPopup(dialog, kFrameJoinItem, s.extractFrameJoin, kJoinPopupList, true));
        SetItemNotify(Item(kFrameOkItem), SaveExtractFrameSettings);
        if (ItemRef join = Item(kFrameJoinItem)) {
            SetItemNotify(join, OnExtractFrameJoinChanged);
            sADMItem->ItemNotify(join, nullptr);
        }
    });
    if (gInitFailure != 0) sADMDialog->DialogEndModal(dialog, kFrameCancelItem);
    return hostsdk::kNoError;
}

void OnExtractFrameJoinChanged(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        const char* key = ChosenJoinKey();
        const bool miter = key != nullptr && std::strcmp(key, kMiterJoinKey) == 0;
        EnableItem(Item(kFrameMiterLimitItem), miter);
        EnableItem(Item(kFrameMiterLabelItem), miter);
    });
}

void SaveExtractFrameSettings(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        SettingsBlock& s = *gSettings;
        // What is stored and used is held to the edits' limits.
        s.extractFrameOffset = TakeItemFloat(Item(kFrameOffsetItem), s.extractFrameOffset);
        s.extractFrameMiterLimit = TakeItemFloat(Item(kFrameMiterLimitItem), s.extractFrameMiterLimit);
        // Only a join key is stored; any other text keeps the join as it was.
        if (const char* key = ChosenJoinKey()) CopyUtf8Cut(s.extractFrameJoin, sizeof s.extractFrameJoin, key);
        RaiseIfError(StoreSettings({"ExtractFrameOffset", "ExtractFrameJoin", "ExtractFrameMiterLimit"}));
    });
}

}  // namespace plexant
