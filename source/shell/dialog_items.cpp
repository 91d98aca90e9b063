// Item work every dialog shares.
#include "shell/dialog_items.h"

#include <algorithm>
#include <cmath>

namespace plexant {

// Finds dialog items, sets and reads their values through the suites, and repaints them after a
// user's change. A lookup gives null for a null dialog or while the dialog suite is absent, and
// the setters and readers accept that null, so a caller can chain the two without a test of its
// own. The numeric readers also write: they put the limited number back into the item. Notify
// procedures run the default notification before they ask whether the user made the change, and
// only then repaint.
hostsdk::ItemRef DialogItem(hostsdk::DialogRef dialog, int32_t id) {
    return dialog != nullptr && sADMDialog != nullptr ? sADMDialog->DialogGetItem(dialog, id) : nullptr;
}

void ShowItem(hostsdk::ItemRef item, bool show) {
    if (item != nullptr) sADMItem->ItemShow(item, show ? 1 : 0);
}

void EnableItem(hostsdk::ItemRef item, bool enable) {
    if (item != nullptr) sADMItem->ItemEnable(item, enable ? 1 : 0);
}

void SetItemBool(hostsdk::ItemRef item, int32_t value) {
    if (item != nullptr) sADMItem->ItemSetBooleanValue(item, value != 0 ? 1 : 0);
}

void SetItemInt(hostsdk::ItemRef item, int32_t value) {
    if (item != nullptr) sADMItem->ItemSetIntValue(item, value);
}

void SetItemNotify(hostsdk::ItemRef item, hostsdk::ItemNotifyProc proc) {
    if (item != nullptr) sADMItem->ItemSetNotifyProc(item, proc);
}

// Whatever nonzero value the suite reports comes back as exactly 1, so two results can be compared
// directly.
int32_t ItemBool(hostsdk::ItemRef item) {
    return item != nullptr && sADMItem->ItemGetBooleanValue(item) != 0 ? 1 : 0;
}

// With limits 1 to 100, a typed 250 gives 100 and the field then shows 100. Text that is no number
// falls back to current, which is held to the limits too: a current of 0 gives 1. A null item
// returns current as it is, without limits.
float TakeItemFloat(hostsdk::ItemRef item, float current) {
    if (item == nullptr) return current;
    const float typed = sADMItem->ItemGetFloatValue(item);
    const float least = sADMItem->ItemGetMinFloatValue(item);
    // std::clamp requires a lower bound that is not above the upper one. When an item's maximum
    // lies below its minimum, the minimum becomes the only allowed value.
    const float most = std::max(least, sADMItem->ItemGetMaxFloatValue(item));
    // NaN has to be replaced before the clamp: its comparisons are all false, so std::clamp would
    // hand it through and it would be shown and stored.
    const float value = std::clamp(std::isnan(typed) ? current : typed, least, most);
    sADMItem->ItemSetFloatValue(item, value);
    return value;
}

// There is no current value to fall back on here, so a null item gives 0, even where 0 would lie
// outside the limits of the field.
int32_t TakeItemInt(hostsdk::ItemRef item) {
    if (item == nullptr) return 0;
    const int32_t least = sADMItem->ItemGetMinIntValue(item);
    const int32_t value =
        std::clamp(sADMItem->ItemGetIntValue(item), least, std::max(least, sADMItem->ItemGetMaxIntValue(item)));
    sADMItem->ItemSetIntValue(item, value);
    return value;
}

bool IsUserChange(hostsdk::NotifierRef notifier) {
    return sADMNotifier->NotifierIsType(notifier, hostsdk::kUserChangedNotifier) != 0;
}

void RedrawOnChange(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    // The default handling goes first, so the item has taken in the event before it is painted
    // again.
    sADMItem->ItemDefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    // Invalidating only marks the item as out of date; the update that follows paints it at once.
    sADMItem->ItemInvalidate(item);
    sADMItem->ItemUpdate(item);
}

}  // namespace plexant
