// Item work shared by the plot dialog and its parameter dialog.
#include "plotdialog/plot_items.h"

#include <cstring>

#include "shell/settings_block.h"

namespace plexant {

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

int32_t ItemBool(hostsdk::ItemRef item) {
    return item != nullptr && sADMItem->ItemGetBooleanValue(item) != 0 ? 1 : 0;
}

void SetSpinItemFloat(hostsdk::ItemRef item, float value) {
    // A value set while nothing is included would overwrite the zeros UpdatePlotItemsEnabled puts
    // in the totals, so the call ends here.
    if (item == nullptr || gSettings->nothingIncluded != 0) return;
    sADMItem->ItemSetFloatValue(item, value);
    if (std::strcmp(sADMItem->ItemGetType(item), hostsdk::kSpinEditType) == 0) {
        // A spin edit takes the enabled state of its child 3 for the whole item after the new
        // value is in, so the parts agree. The test against the item itself skips a child lookup
        // that returns the same item.
        hostsdk::ItemRef text = sADMItem->ItemGetChildItem(item, 3);
        if (text != nullptr && text != item) sADMItem->ItemEnable(item, sADMItem->ItemIsEnabled(text));
    }
}

hostsdk::ItemRef PlotItem(int32_t id) {
    // Ids start at 1 and index the array directly, so slot 0 is never handed out and an id past
    // the count cannot read beyond the table.
    if (gSettings == nullptr || gSettings->plotDialog == nullptr || id < 1 || id > kPlotDialogItemCount)
        return nullptr;
    return gSettings->plotDialogItems[id];
}

void NotifyPlotItem(int32_t id) {
    // The null second argument leaves the notifier type to the host.
    if (hostsdk::ItemRef item = PlotItem(id)) sADMItem->ItemNotify(item, nullptr);
}

bool IsUserChange(hostsdk::NotifierRef notifier) {
    return sADMNotifier->NotifierIsType(notifier, hostsdk::kUserChangedNotifier) != 0;
}

}  // namespace plexant
