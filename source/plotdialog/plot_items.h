// Item work shared by the plot dialog and its parameter dialog: items that
// may be absent (a null item is skipped), the plot dialog's items by id, and
// the frame every notify procedure of the two dialogs runs in.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/suites.h"

namespace plexant {

// ---- Any item ---------------------------------------------------------------------------

void ShowItem(hostsdk::ItemRef item, bool show);
void EnableItem(hostsdk::ItemRef item, bool enable);
void SetItemBool(hostsdk::ItemRef item, int32_t value);  // any nonzero value checks it
void SetItemInt(hostsdk::ItemRef item, int32_t value);
void SetItemNotify(hostsdk::ItemRef item, hostsdk::ItemNotifyProc proc);
// 1 when the item is checked, else 0 (also for a null item).
int32_t ItemBool(hostsdk::ItemRef item);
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

// ---- Notify procedures ----------------------------------------------------------------------

// The notification is a change the user made ("ADM User Changed Notifier").
bool IsUserChange(hostsdk::NotifierRef notifier);

// The frame of a notify procedure: the item's default notification first,
// then body (for a user change only, when userChangesOnly), its failure
// reported unless it is a cancellation.
template <class Body>
void HandleItemNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier, bool userChangesOnly, Body&& body) {
    sADMItem->ItemDefaultNotify(item, notifier);
    if (userChangesOnly && !IsUserChange(notifier)) return;
    ReportUnlessCanceled(CatchErrors(body));
}

}  // namespace plexant
