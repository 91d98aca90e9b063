// The auto-cut, clamp-press and head-move dialogs.
//
// Divisions: helpers (length spins, popup keys, the preference writes); the
// auto-cut dialog; the clamp-press dialog; the head-move dialog.
#include "setup/plot_option_dialogs.h"

#include <initializer_list>

#include "art/plot_units.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/plot_options.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "ui/dialog_painters.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;


// Runs three modal option dialogs that share one pattern. A Run function opens the dialog through
// RunOptionDialog, its init procedure fills the items from the settings record and attaches the OK
// procedure, and that procedure reads the items back into the record before WriteEverySetting
// stores them by key. Until OK the edits live in the items alone. The head-move dialog adds a
// dependency: ApplyOriginRenewal ties the width items to the origin-renewal box, once at init and
// again when the box notifies. The procedures are noexcept, so their work runs inside CatchErrors
// or HandleItemNotify.
constexpr const char* kClampPressSection = "[CLAMP_PRESS_DIALOG]";
constexpr const char* kHeadMoveSection = "[HEAD_MOVE_DIALOG]";
constexpr int32_t kHeightPopupList = 171;
constexpr int32_t kWidthPopupList = 170;
constexpr int32_t kClampPressList = 176;
constexpr int32_t kClampPressWithOffList = 177;
// TakePopupKey writes up to this many bytes into whichever field it is given, so the popup fields
// must share one size; the assertion below ties a head-move field to a clamp-press one.
constexpr size_t kKeySize = sizeof(SettingsBlock::clampPressPrint);
static_assert(kKeySize == sizeof(SettingsBlock::headMoveWidthType));

// A length spin in the unit of the key: that unit's code, 0 to 51 m, one
// unit and ten units a step, the value in points.
void SetUpLengthSpin(ItemRef item, const char* unitKey, float points) {
    if (item == nullptr) return;
    const DisplayUnit& unit = DisplayUnitFor(unitKey);
    // perPoint counts units in one point, so its inverse is the length of one unit in points. A
    // unit with perPoint 0.5 would step by 2 points, and by 20 for the large step.
    const auto oneUnit = static_cast<float>(1.0 / unit.perPoint);
    sADMItem->ItemSetUnits(item, unit.itemUnitCode);
    sADMItem->ItemSetMinFloatValue(item, 0);
    sADMItem->ItemSetMaxFloatValue(item, kOptionLengthMax);
    sADMItem->ItemSetSmallIncrement(item, oneUnit);
    sADMItem->ItemSetLargeIncrement(item, 10 * oneUnit);
    sADMItem->ItemSetFloatValue(item, points);
}

// The key of the popup's selected text through the language section into
// field; the field keeps its key while nothing is selected.
void TakePopupKey(DialogRef dialog, int32_t id, const char* section, char* field) {
    ItemRef item = DialogItem(dialog, id);
    hostsdk::ListRef list = item != nullptr ? sADMItem->ItemGetList(item) : nullptr;
    hostsdk::EntryRef entry = list != nullptr ? sADMList->ListGetActiveEntry(list) : nullptr;
    // A missing item, a missing list and an empty selection all end here as a null entry, before
    // the field is touched.
    if (entry == nullptr) return;
    char text[kKeySize] = {};
    sADMEntry->EntryGetText(entry, text, sizeof text);
    CopyUtf8Cut(field, kKeySize, KeyForText(section, text));
}

// Writes every key in order and raises the first failure once all are
// written, so that one refused write loses no other setting.
void WriteEverySetting(std::initializer_list<const char*> keys) {
    int32_t first = 0;
    for (const char* key : keys) {
        const int32_t code = StoreSetting(key);
        // Keeps the earliest failure only: codes 0, 5, 0, 7 leave first at 5, and the loop still
        // reaches the last key.
        if (first == 0) first = code;
    }
    RaiseIfError(first);
}

int32_t RunOptionDialog(const char* name, int32_t resource, hostsdk::DialogInitProc init, void* userData) {
    // Without a dialog manager the suite pointer must not be used, so the notice is shown and its
    // result stands in for the item number.
    if (!HaveDialogs()) return ShowNotAvailable();
    return sADMDialog->DialogModal(gSettings->pluginRef, name, resource, 0, init, userData);
}

}  // namespace

// ---- Auto cut ---------------------------------------------------------------------------

int32_t RunAutoCutDialog(const char* unitKey) {
    // The host carries user data as a plain void pointer, hence the const_cast; the init procedure
    // only reads the text. A null key becomes an empty string, so the init procedure has a string
    // to pass on. The text must outlive the modal call.
    return RunOptionDialog(kAutoCutDialogName, kAutoCutDialogResource, InitAutoCutDialog,
                           const_cast<char*>(unitKey != nullptr ? unitKey : ""));
}

hostsdk::HostError InitAutoCutDialog(DialogRef dialog) noexcept {
    const int32_t code = CatchErrors([dialog] {
        const SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kAutoCutLayout);
        // This is the pointer RunAutoCutDialog passed in; opening this dialog with other user data
        // would make the cast wrong.
        const auto* unitKey = static_cast<const char*>(sADMDialog->DialogGetUserData(dialog));
        SetUpLengthSpin(DialogItem(dialog, kAutoCutPositionItem), unitKey, s.autoCutPosition);
        SetItemBool(DialogItem(dialog, kAutoCutLineCutItem), s.autoCutLineCut);
        SetItemNotify(DialogItem(dialog, kAutoCutOkItem), ConfirmAutoCutDialog);
    });
    ReportUnlessCanceled(code);
    return code;
}

void ConfirmAutoCutDialog(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        DialogRef dialog = sADMItem->ItemGetDialog(item);
        // If the layout has no such item the stored position stays as it was.
        if (ItemRef position = DialogItem(dialog, kAutoCutPositionItem))
            s.autoCutPosition = sADMItem->ItemGetFloatValue(position);
        s.autoCutLineCut = ItemBool(DialogItem(dialog, kAutoCutLineCutItem));
        // StoreSetting is given a key and no value, so the record has to hold the new values
        // before this call.
        WriteEverySetting({"AutoCutPosition", "AutoCutLineCut"});
    });
}

// ---- Clamp press ------------------------------------------------------------------------

int32_t RunClampPressDialog() {
    return RunOptionDialog(kClampPressDialogName, kClampPressDialogResource, InitClampPressDialog, nullptr);
}

hostsdk::HostError InitClampPressDialog(DialogRef dialog) noexcept {
    const int32_t code = CatchErrors([dialog] {
        const SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kClampPressLayout);
        // Print and cut ends offer the same list, while the inner cut uses a list of its own. A
        // failed fill raises at once, so the OK procedure is not attached to a half-filled dialog.
        RaiseIfError(FillPopup(dialog, kClampPressPrintItem, s.clampPressPrint, kClampPressList, true));
        RaiseIfError(FillPopup(dialog, kClampPressCutEndsItem, s.clampPressCutEnds, kClampPressList, true));
        RaiseIfError(FillPopup(dialog, kClampPressCutInnerItem, s.clampPressCutInner, kClampPressWithOffList, true));
        SetItemNotify(DialogItem(dialog, kClampPressOkItem), ConfirmClampPressDialog);
    });
    ReportUnlessCanceled(code);
    return code;
}

void ConfirmClampPressDialog(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        DialogRef dialog = sADMItem->ItemGetDialog(item);
        // All three fields are taken before the first write, so a refused write still leaves the
        // record matching what the dialog showed.
        TakePopupKey(dialog, kClampPressPrintItem, kClampPressSection, s.clampPressPrint);
        TakePopupKey(dialog, kClampPressCutEndsItem, kClampPressSection, s.clampPressCutEnds);
        TakePopupKey(dialog, kClampPressCutInnerItem, kClampPressSection, s.clampPressCutInner);
        WriteEverySetting({"ClampPressPrint", "ClampPressCutEnds", "ClampPressCutInner"});
    });
}

// ---- Head move --------------------------------------------------------------------------

int32_t RunHeadMoveDialog() {
    return RunOptionDialog(kHeadMoveDialogName, kHeadMoveDialogResource, InitHeadMoveDialog, nullptr);
}

hostsdk::HostError InitHeadMoveDialog(DialogRef dialog) noexcept {
    const int32_t code = CatchErrors([dialog] {
        const SettingsBlock& s = *gSettings;
        BuildDialog(dialog, kHeadMoveLayout);
        auto item = [dialog](int32_t id) { return DialogItem(dialog, id); };
        SetUpLengthSpin(item(kHeadMoveWidthAdderItem), s.unit, s.headMoveWidthAdder);
        SetUpLengthSpin(item(kHeadMoveHeightAdderItem), s.unit, s.headMoveHeightAdder);

        // Origin renewal is a Korvel-2 feature of the roll-fed models; the
        // printer/cutters with the tools CT1 to CT7 keep the across position too.
        const bool rollFedKorvel2 = IsRollFedModel() != 0 && IsKorvel2Language() != 0;
        // Disabling the box here also decides the last step of this procedure: ApplyOriginRenewal
        // does nothing for a disabled box, so the width type and adder stay usable on these
        // models.
        if (!rollFedKorvel2) {
            EnableItem(item(kOriginRenewalItem), false);
            EnableItem(item(kOriginRenewalTextItem), false);
        } else if (IsPrintAndCutModel() != 0 && UsesToolSetCt1ToCt7() != 0) {
            // Here the width items are disabled together with the box. ApplyOriginRenewal then
            // returns early and cannot enable them again, even if the stored renewal setting is
            // off.
            for (int32_t id :
                 {kOriginRenewalItem, kOriginRenewalTextItem, kHeadMoveWidthTypeItem, kHeadMoveWidthAdderItem})
                EnableItem(item(id), false);
        }

        RaiseIfError(FillPopup(dialog, kHeadMoveWidthTypeItem, s.headMoveWidthType, kWidthPopupList, true));
        RaiseIfError(FillPopup(dialog, kHeadMoveHeightTypeItem, s.headMoveHeightType, kHeightPopupList, true));
        SetItemBool(item(kOriginRenewalItem), s.headMoveOriginRenewal);

        SetItemNotify(item(kHeadMoveOkItem), ConfirmHeadMoveDialog);
        SetItemNotify(item(kOriginRenewalItem), OnOriginRenewalCheck);
        // The loop walks plain ids, so the items between the width picture and the renewal text
        // must stay consecutive in the layout.
        for (int32_t id = kWidthPictureItem; id <= kOriginRenewalTextItem; ++id)
            SetItemNotify(item(id), DefaultNotifyOnly);
        // Has to follow both the enabling rules above and the loading of the box's value, since it
        // reads the two. A notification is not needed to bring the width items into step at
        // opening.
        ApplyOriginRenewal(item(kOriginRenewalItem));
    });
    ReportUnlessCanceled(code);
    return code;
}

void ApplyOriginRenewal(ItemRef renewal) {
    // A disabled box means the model's rule, set at init, already decided the width items;
    // changing them here would undo it.
    if (renewal == nullptr || !sADMItem->ItemIsEnabled(renewal)) return;
    DialogRef dialog = sADMItem->ItemGetDialog(renewal);
    // ItemBool gives 0 for an unchecked box: unchecked sets free to true and enables both width
    // items, checked disables both.
    const bool free = ItemBool(renewal) == 0;
    EnableItem(DialogItem(dialog, kHeadMoveWidthTypeItem), free);
    EnableItem(DialogItem(dialog, kHeadMoveWidthAdderItem), free);
}

void OnOriginRenewalCheck(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] { ApplyOriginRenewal(item); });
}

void ConfirmHeadMoveDialog(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        DialogRef dialog = sADMItem->ItemGetDialog(item);
        // The values are taken whether or not their items are enabled, so a width type greyed out
        // by origin renewal is stored again and is still there when renewal is switched off.
        TakePopupKey(dialog, kHeadMoveWidthTypeItem, kHeadMoveSection, s.headMoveWidthType);
        TakePopupKey(dialog, kHeadMoveHeightTypeItem, kHeadMoveSection, s.headMoveHeightType);
        // Adders are read in points, the unit SetUpLengthSpin loaded them in, so no conversion
        // belongs here.
        if (ItemRef width = DialogItem(dialog, kHeadMoveWidthAdderItem))
            s.headMoveWidthAdder = sADMItem->ItemGetFloatValue(width);
        if (ItemRef height = DialogItem(dialog, kHeadMoveHeightAdderItem))
            s.headMoveHeightAdder = sADMItem->ItemGetFloatValue(height);
        s.headMoveOriginRenewal = ItemBool(DialogItem(dialog, kOriginRenewalItem));
        WriteEverySetting({"HeadMoveWidthType", "HeadMoveHeightType", "HeadMoveWidthAdder", "HeadMoveHeightAdder",
                           "HeadMoveOriginRenewal"});
    });
}

}  // namespace plexant
