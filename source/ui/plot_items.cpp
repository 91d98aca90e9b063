// Item work shared by the plot dialog and its parameter dialog.
#include "ui/plot_items.h"

#include <cstring>

#include "shell/settings_block.h"

namespace plexant {

// Sets the values of number items, and finds and notifies the plot dialog's items by id; with no
// plot dialog open the lookup gives null and the notification does nothing.
void SetSpinItemFloat(hostsdk::ItemRef item, float value) {
    if (item == nullptr || gSettings->nothingIncluded != 0) return;
    sADMItem->ItemSetFloatValue(item, value);
    if (std::strcmp(sADMItem->ItemGetType(item), hostsdk::kSpinEditType) == 0) {
        // A spin edit takes on the enabled state of its child item 3, if there is one other than
        // itself.
        hostsdk::ItemRef text = sADMItem->ItemGetChildItem(item, 3);
        if (text != nullptr && text != item) sADMItem->ItemEnable(item, sADMItem->ItemIsEnabled(text));
    }
}

hostsdk::ItemRef PlotItem(int32_t id) {
    if (gSettings == nullptr || gSettings->plotDialog == nullptr || id < 1 || id > kPlotDialogItemCount)
        return nullptr;
    return gSettings->plotDialogItems[id];
}

void NotifyPlotItem(int32_t id) {
    if (hostsdk::ItemRef item = PlotItem(id)) sADMItem->ItemNotify(item, nullptr);
}

}  // namespace plexant
