// What a user does to an item of the headless dialog manager: mouse events
// and key releases reach it through its mask and its track proc (a list
// box's through the entry mask to the entry under the press); typing, clicks,
// scroll bars and sliders, and popup entries change it, and a user's change
// calls its notify proc with a "ADM User Changed Notifier".
// Divisions: events (masks, list rows, tracking); what a user does to an
// item (text, clicks, scrollers, entries).
#include <cstdint>
#include <string>

#include "dialog_model.h"
#include "hostsdk/adm_scroller.h"
#include "room.h"

namespace standin {
namespace detail {
namespace {

// ---- Events -----------------------------------------------------------------------

// Whether a mask selects an event: the bits of the host's tracking mask.
bool Selects(int32_t mask, int32_t action, bool key) {
    const auto bits = static_cast<uint32_t>(mask);
    if (key) return (bits & 0x80000000u) != 0;
    switch (action) {
        case hostsdk::kTrackLeftDown: return (bits & 0x4) != 0;
        case hostsdk::kTrackOther: return (bits & 0x4) != 0;  // a left double click
        case hostsdk::kTrackLeftUp: return (bits & 0x40000) != 0;
        case hostsdk::kTrackRightDown: return (bits & 0x10) != 0;
        case hostsdk::kTrackRightUp: return (bits & 0x100000) != 0;
        case hostsdk::kTrackMouseDrag: return (bits & (0x2 | 0x20000)) != 0;
        case hostsdk::kTrackMouseMove: return (bits & 0x20000) != 0;
        default: return false;
    }
}

// The modifier bits the event itself sets: the button of a press, the double click.
int32_t EventBits(int32_t action, bool key) {
    if (key) return 0;
    switch (action) {
        case hostsdk::kTrackLeftDown: return hostsdk::kModLeftButton;
        case hostsdk::kTrackRightDown: return hostsdk::kModRightButton;
        case hostsdk::kTrackOther: return hostsdk::kModDoubleClick;
        default: return 0;
    }
}

int32_t RowAt(const DmList* list, hostsdk::DialogPoint point) {
    if (point.v < 0 || point.h < 0 || point.h >= list->entryRect.right) return -1;
    const int32_t row = point.v / kListRowHeight;
    return row < static_cast<int32_t>(list->entries.size()) ? row : -1;
}

int32_t RowIndex(const DmList* list, const DmEntry* entry) {
    for (size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i].get() == entry) return static_cast<int32_t>(i);
    return -1;
}

// The entry track proc's answer; without one the event goes on to the list.
int32_t CallEntryTrack(DmList* list, DmEntry* entry, DmTracker* tracker) {
    if (list->trackProc == nullptr) return 1;
    tracker->object = list;
    return list->trackProc(Ref(entry), reinterpret_cast<hostsdk::TrackerRef>(tracker));
}

// A list box's events: the entry under a press takes the drag and the
// release with v relative to its row's top; after a press its track proc let
// through the row is selected, and the release that ends that click
// notifies the entry (the host's default handling of a tracked click).
int32_t TrackListEvent(DmItem* item, DmTracker* tracker, bool key) {
    DmList* list = item->list.get();
    if (!Selects(list->mask, tracker->action, key)) return key ? 1 : 0;
    if (key) {
        const int32_t row = RowAt(list, tracker->point);
        if (row >= 0) CallEntryTrack(list, list->entries[row].get(), tracker);
        return 1;
    }
    const bool follows = tracker->action == hostsdk::kTrackMouseDrag || tracker->action == hostsdk::kTrackLeftUp ||
                         tracker->action == hostsdk::kTrackRightUp;
    if (follows && list->tracked != nullptr && IsLive(list->tracked)) {
        DmEntry* entry = list->tracked;
        tracker->point.v -= RowIndex(list, entry) * kListRowHeight;
        const bool release = tracker->action != hostsdk::kTrackMouseDrag;
        const int32_t result = CallEntryTrack(list, entry, tracker);
        if (release && result != 0 && list->pressTaken && IsLive(list) && IsLive(entry)) {
            list->pressTaken = false;
            NotifyEntry(list, entry);
        }
        return result;
    }
    list->tracked = nullptr;
    list->pressTaken = false;
    const int32_t row = RowAt(list, tracker->point);
    if (row < 0) return 0;
    DmEntry* entry = list->entries[row].get();
    list->tracked = entry;
    const int32_t result = CallEntryTrack(list, entry, tracker);
    const bool press = tracker->action != hostsdk::kTrackMouseMove && tracker->action != hostsdk::kTrackMouseDrag;
    if (result != 0 && press && IsLive(list) && IsLive(entry)) {
        for (auto& e : list->entries) e->selected = false;
        entry->selected = true;
        list->pressTaken = tracker->action == hostsdk::kTrackLeftDown;
        Invalidate(item);
    }
    return result;
}

}  // namespace

// ---- What a user does to an item --------------------------------------------------

void SetItemText(DmItem* item, const std::string& text) {
    if (HasNoText(item)) return;
    Invalidate(item);
    if (Is(item, hostsdk::kPopupListType)) {
        DmList* list = item->list.get();
        for (size_t i = 0; list && i < list->entries.size(); ++i) {
            if (list->entries[i]->text == text) {
                list->active = static_cast<int32_t>(i);
                break;
            }
        }
        return;
    }
    item->text = text;
}

void NotifyItem(DmItem* item) {
    if (item->notifyProc == nullptr) return;
    DmNotifier notifier{item, hostsdk::kUserChangedNotifier};
    item->notifyProc(Ref(item), reinterpret_cast<hostsdk::NotifierRef>(&notifier));
}

void NotifyEntry(DmList* list, DmEntry* entry) {
    if (list->notifyProc == nullptr) return;
    DmNotifier notifier{list, hostsdk::kUserChangedNotifier};
    list->notifyProc(Ref(entry), reinterpret_cast<hostsdk::NotifierRef>(&notifier));
}

void ClickItem(DmItem* item) {
    if (Is(item, hostsdk::kTextCheckBoxType) || Is(item, hostsdk::kPictureCheckBoxButtonType)) {
        item->boolValue = !item->boolValue;
        Invalidate(item);
    } else if (Is(item, hostsdk::kTextRadioButtonType) || Is(item, hostsdk::kPictureRadioButtonType)) {
        item->boolValue = 1;
        Invalidate(item);
    }
    DmDialog* dialog = item->dialog;
    const int32_t id = item->id;
    const bool button = IsPushButton(item);
    NotifyItem(item);  // may destroy the item
    if (button && IsLive(dialog) && dialog->modal && !dialog->ended &&
        (id == dialog->defaultId || id == dialog->cancelId)) {
        dialog->ended = true;
        dialog->endItem = id;
    }
}

bool IsScroller(const DmItem* item) { return HasPosition(item); }

namespace {

bool IsSlider(const DmItem* item) { return Is(item, hostsdk::kSliderType); }

// The position held to the range; the item shows and notifies a change.
void MoveScrollerTo(DmItem* item, double position) {
    const int32_t held = hostsdk::HeldScrollerPosition(*item, position);
    if (held == item->intValue) return;
    item->intValue = held;
    Invalidate(item);
    NotifyItem(item);
}

}  // namespace

void PressScroller(DmItem* item, hostsdk::DialogPoint point) {
    hostsdk::PressScroller(*item, IsSlider(item), point, [item](double to) { MoveScrollerTo(item, to); });
}

void DragScroller(DmItem* item, hostsdk::DialogPoint point) {
    hostsdk::DragScroller(*item, IsSlider(item), point, [item](double to) { MoveScrollerTo(item, to); });
}

void ReleaseScroller(DmItem* item) {
    if (item->thumbTakenAt < 0) return;
    item->thumbTakenAt = -1;
    NotifyItem(item);  // the thumb's release
}

void TypeText(DmItem* item, const std::string& text) {
    SetItemText(item, text);
    // The host takes a spin edit's number as the field is left, held to its
    // limits and shown again; a text without a number keeps the last value.
    if (Is(item, hostsdk::kSpinEditType)) SetFloat(item, CommittedValue(item));
    NotifyItem(item);
    if (IsLive(item)) TrackEvent(item, hostsdk::kTrackOther, {}, 0, true);
}

bool ChooseEntry(DmItem* item, int32_t position) {
    DmList* list = item->list.get();
    if (list == nullptr || list->listBox || position < 1 || position > static_cast<int32_t>(list->entries.size()))
        return false;
    DmEntry* entry = list->entries[position - 1].get();
    if (entry->separator) return false;
    list->active = position - 1;
    if (Is(item, hostsdk::kTextEditPopupType)) item->text = entry->text;
    Invalidate(item);
    NotifyEntry(list, entry);
    if (IsLive(item)) NotifyItem(item);
    return true;
}

void DestroyItemObject(DmItem* item) {
    if (item->list) {
        for (auto& entry : item->list->entries) Dm().live.erase(entry.get());
        Dm().live.erase(item->list.get());
    }
    Dm().live.erase(item);
}

std::string ItemValueText(const DmItem* item) { return GetText(item); }

bool IsListBox(const DmItem* item) { return item->list && item->list->listBox; }

int32_t TrackEvent(DmItem* item, int32_t action, hostsdk::DialogPoint point, int32_t modifiers, bool key) {
    DmTracker tracker{item, point, key ? hostsdk::kTrackOther : action, key ? 0 : (modifiers | EventBits(action, key)),
                      key};
    if (IsListBox(item)) return TrackListEvent(item, &tracker, key);
    if (item->trackProc == nullptr || !Selects(item->mask, tracker.action, key)) return 1;
    const int32_t result = item->trackProc(Ref(item), reinterpret_cast<hostsdk::TrackerRef>(&tracker));
    return key ? 1 : result;
}

}  // namespace detail
}  // namespace standin
