// Item work every dialog shares: items that may be absent (a null item is
// skipped) and the frame a notify procedure runs in.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/suites.h"

namespace plexant {

// The dialog's item of that id; null for none or a null dialog.
hostsdk::ItemRef DialogItem(hostsdk::DialogRef dialog, int32_t id);
void ShowItem(hostsdk::ItemRef item, bool show);
void EnableItem(hostsdk::ItemRef item, bool enable);
void SetItemBool(hostsdk::ItemRef item, int32_t value);  // any nonzero value checks it
void SetItemInt(hostsdk::ItemRef item, int32_t value);
void SetItemNotify(hostsdk::ItemRef item, hostsdk::ItemNotifyProc proc);
// 1 when the item is checked, else 0 (also for a null item).
int32_t ItemBool(hostsdk::ItemRef item);
// The number of a numeric item as it is to be used: the typed value held to
// the item's limits (a text that is no number keeps `current`), shown in the
// item again, so that what it shows is what is used and stored.
float TakeItemFloat(hostsdk::ItemRef item, float current);
int32_t TakeItemInt(hostsdk::ItemRef item);

// The notification is a change the user made ("ADM User Changed Notifier").
bool IsUserChange(hostsdk::NotifierRef notifier);
// A notify procedure: the default notification; a user change also repaints the item.
void RedrawOnChange(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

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
