// Item work shared by the plot dialog and its parameter dialog: numeric items
// that follow the included rows and the plot dialog's items by id. The item
// helpers of every dialog are in shell/dialog_items.h.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "shell/dialog_ids/plot.h"
#include "shell/dialog_items.h"

namespace plexant {

// ---- Numeric items ---------------------------------------------------------------------------

// Shows a length or scale in a numeric item; nothing while nothing is included.
void SetSpinItemFloat(hostsdk::ItemRef item, float value);

// ---- The plot dialog's items by id --------------------------------------------------------

// The item; null when the dialog or the item is absent.
hostsdk::ItemRef PlotItem(int32_t id);
// A user-changed notification to the item, when it exists.
void NotifyPlotItem(int32_t id);
inline void ShowPlotItem(int32_t id, bool show) { ShowItem(PlotItem(id), show); }
inline void EnablePlotItem(int32_t id, bool enable) { EnableItem(PlotItem(id), enable); }
inline void SetPlotItemBool(int32_t id, int32_t value) { SetItemBool(PlotItem(id), value); }
inline void SetPlotItemInt(int32_t id, int32_t value) { SetItemInt(PlotItem(id), value); }
inline void SetPlotItemFloat(int32_t id, float value) { SetSpinItemFloat(PlotItem(id), value); }

}  // namespace plexant
