// The emulated items' controls and their events: the control each item
// shows on, the item's state synced onto it, and the user's clicks, picks,
// typing, presses and moves (tracked through the item's mask) turned into
// the item's notifications. Typing waits in a number field or a combo until
// Enter, leaving the field or a press on another item takes it; a key
// coming up in a field reaches the item's key tracking.
//
// Divisions: the user's events turned into notifications; the controls and
// their state.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogmgr/emulation.h"
#include "hostsdk/adm_scroller.h"

namespace plexant::dm {

namespace {

// ---- Events -------------------------------------------------------------------------

bool ClicksOnPress(const WxADMItem* item) {
    return Is(item, hostsdk::kUserType) || Is(item, hostsdk::kTextStaticType) ||
           Is(item, hostsdk::kPictureStaticType) || Is(item, hostsdk::kFrameType);
}

bool Selects(int32_t mask, int32_t action, bool key) {
    const auto bits = static_cast<uint32_t>(mask);
    if (key) return (bits & 0x80000000u) != 0;
    switch (action) {
        case hostsdk::kTrackLeftDown: return (bits & 0x4) != 0;
        case hostsdk::kTrackOther: return (bits & 0x4) != 0;
        case hostsdk::kTrackLeftUp: return (bits & 0x40000) != 0;
        case hostsdk::kTrackRightDown: return (bits & 0x10) != 0;
        case hostsdk::kTrackRightUp: return (bits & 0x100000) != 0;
        case hostsdk::kTrackMouseDrag: return (bits & (0x2 | 0x20000)) != 0;
        case hostsdk::kTrackMouseMove: return (bits & 0x20000) != 0;
        default: return false;
    }
}

int32_t EventBits(int32_t action, bool key) {
    if (key) return 0;
    switch (action) {
        case hostsdk::kTrackLeftDown: return hostsdk::kModLeftButton;
        case hostsdk::kTrackRightDown: return hostsdk::kModRightButton;
        case hostsdk::kTrackOther: return hostsdk::kModDoubleClick;
        default: return 0;
    }
}

int32_t RowAt(const WxADMList* list, hostsdk::DialogPoint point) {
    if (point.v < 0 || point.h < 0 || point.h >= list->entryRect.right) return -1;
    const int32_t row = point.v / kListRowHeight;
    return row < static_cast<int32_t>(list->entries.size()) ? row : -1;
}

int32_t RowIndex(const WxADMList* list, const WxADMEntry* entry) {
    for (size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i].get() == entry) return static_cast<int32_t>(i);
    return -1;
}

int32_t CallEntryTrack(WxADMList* list, WxADMEntry* entry, WxADMTracker* tracker) {
    if (list->trackProc == nullptr) return 1;
    tracker->object = list;
    return list->trackProc(Ref(entry), reinterpret_cast<hostsdk::TrackerRef>(tracker));
}

// A list box's events: the entry under a press takes the drag and the
// release, with v from its row's top, while it is still in the list.
int32_t TrackListEvent(WxADMItem* item, WxADMTracker* tracker, bool key) {
    WxADMList* list = item->list.get();
    if (!Selects(list->mask, tracker->action, key)) return key ? 1 : 0;
    if (key) {
        const int32_t row = RowAt(list, tracker->point);
        if (row >= 0) CallEntryTrack(list, list->entries[row].get(), tracker);
        return 1;
    }
    const bool follows = tracker->action == hostsdk::kTrackMouseDrag || tracker->action == hostsdk::kTrackLeftUp ||
                         tracker->action == hostsdk::kTrackRightUp;
    if (follows && list->tracked != nullptr && IsLive(list->tracked) && RowIndex(list, list->tracked) >= 0) {
        WxADMEntry* entry = list->tracked;
        tracker->point.v -= RowIndex(list, entry) * kListRowHeight;
        const bool release = tracker->action != hostsdk::kTrackMouseDrag;
        const int32_t result = CallEntryTrack(list, entry, tracker);
        if (release && result != 0 && IsLive(list) && list->pressTaken && IsLive(entry)) {
            list->pressTaken = false;
            NotifyEntry(list, entry);
        }
        return result;
    }
    list->tracked = nullptr;
    list->pressTaken = false;
    const int32_t row = RowAt(list, tracker->point);
    if (row < 0) return 0;
    WxADMEntry* entry = list->entries[row].get();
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

void OnUserText(WxADMItem* item, wxTextCtrl* edit) {
    const std::string text = ToUtf8(edit->GetValue());
    if (text == item->text) return;
    item->text = text;
    NotifyItem(item);
}

// A combo's typing is the item's text at once and is taken, notified, by
// Enter or as the field is left; a pick from its list is taken as it is made.
void OnComboText(WxADMItem* item, wxComboBox* combo) {
    const std::string text = ToUtf8(combo->GetValue());
    if (text == item->text) return;
    item->text = text;
    item->typed = true;
}

void CommitComboText(WxADMItem* item) {
    if (!item->typed) return;
    item->typed = false;
    NotifyItem(item);
}

// A key coming up in the item's field reaches its track proc through the
// mask, after the field took the key.
void TrackKeyUp(WxADMItem* item, wxKeyEvent& event) {
    event.Skip();
    if (IsLive(item)) TrackEvent(item, hostsdk::kTrackOther, {event.GetX(), event.GetY()}, 0, true);
}

bool IsScroller(const WxADMItem* item) { return Is(item, hostsdk::kSliderType) || Is(item, hostsdk::kScrollbarType); }

bool IsSlider(const WxADMItem* item) { return Is(item, hostsdk::kSliderType); }

// The lowest and highest position of a slider or scroll bar.
int32_t LowestPosition(const WxADMItem* item) { return hostsdk::LowestScrollerPosition(*item); }
int32_t HighestPosition(const WxADMItem* item) { return hostsdk::HighestScrollerPosition(*item); }
// A scroll bar's page, which is also its thumb's length in positions.
int32_t PageOf(const WxADMItem* item) {
    return std::max(1, static_cast<int32_t>(std::lround(item->largeIncrement)));
}

// The position held to the range; a change is shown and notified.
void MoveScrollerTo(WxADMItem* item, double position) {
    const int32_t held = hostsdk::HeldScrollerPosition(*item, position);
    if (held == item->intValue) return;
    item->intValue = held;
    SyncControl(item);
    NotifyItem(item);
}

// A press and a drag as the stand-in host's controls take them
// (hostsdk/adm_scroller.h), so that a scripted press lands on the same part
// on both builds.
void PressScroller(WxADMItem* item, hostsdk::DialogPoint point) {
    hostsdk::PressScroller(*item, IsSlider(item), point, [item](double to) { MoveScrollerTo(item, to); });
}

void DragScroller(WxADMItem* item, hostsdk::DialogPoint point) {
    hostsdk::DragScroller(*item, IsSlider(item), point, [item](double to) { MoveScrollerTo(item, to); });
}

void ReleaseScroller(WxADMItem* item) {
    if (item->thumbTakenAt < 0) return;
    item->thumbTakenAt = -1;
    NotifyItem(item);  // the thumb's release
}

#if defined(__WXGTK__)
// What the toolkit hands a button press handler (its button event's layout).
struct ToolkitButtonEvent {
    int type;
    void* window;
    int8_t sendEvent;
    uint32_t time;
    double x, y;
    double* axes;
    unsigned state;
    unsigned button;
    void* device;
    double xRoot, yRoot;
};
constexpr int kToolkitButtonPress = 4;
constexpr unsigned kToolkitShiftMask = 1;
constexpr int kToolkitStepBackward = 2, kToolkitStepForward = 3;  // of the toolkit's scroll types

// A scroll bar's press with the first button, before the toolkit takes it,
// as the host's scroll bars take one: on an arrow one step of the small
// increment (the toolkit would glide a fraction of it a frame while held), on
// the track beside the thumb a page towards the press, where the toolkit's
// setting may have it move the thumb to the pointer instead (a press with
// Shift does the other of the two, so the press gets Shift changed). A press
// on the thumb stands as it is.
int OnToolkitBarPress(void* widget, ToolkitButtonEvent* event, void*) {
    static auto settingsOf = Toolkit<void* (*)(void*)>("gtk_widget_get_settings");
    static auto get = Toolkit<void (*)(void*, const char*, ...)>("g_object_get");
    static auto emit = Toolkit<void (*)(void*, const char*, ...)>("g_signal_emit_by_name");
    static auto sliderRange = Toolkit<void (*)(void*, int*, int*)>("gtk_range_get_slider_range");
    static auto orientation = Toolkit<int (*)(void*)>("gtk_orientable_get_orientation");
    static auto allocation = Toolkit<void (*)(void*, int*)>("gtk_widget_get_allocation");
    if (event == nullptr || event->type != kToolkitButtonPress || event->button != 1 || !settingsOf || !get || !emit ||
        !sliderRange || !orientation || !allocation)
        return 0;
    int box[4] = {};  // x, y, width, height
    allocation(widget, box);
    const bool upright = orientation(widget) == 1;
    const double at = upright ? event->y : event->x;
    const int length = upright ? box[3] : box[2];
    const int arrow = upright ? box[2] : box[3];  // the arrows at both ends are as long as the bar is thick
    if (at < arrow || at >= length - arrow) {
        emit(widget, "move-slider", at < arrow ? kToolkitStepBackward : kToolkitStepForward);
        return 1;
    }
    int warps = 0;
    get(settingsOf(widget), "gtk-primary-button-warps-slider", &warps, nullptr);
    int start = 0, end = 0;  // along the bar, from its start
    sliderRange(widget, &start, &end);
    if (warps != 0 && (at < start || at >= end)) event->state ^= kToolkitShiftMask;
    return 0;
}
#endif

// The toolkit control's own scroll events (a person's press, drag, wheel or
// key): the position it shows is the item's, and each event notifies.
void OnToolkitScroll(WxADMItem* item, wxScrollEvent& event) {
    event.Skip();
    if (auto* bar = dynamic_cast<wxScrollBar*>(item->control))
        item->intValue = LowestPosition(item) + bar->GetThumbPosition();
    NotifyItem(item);
}

// A slider's: its release and its changes notify, and with a track proc its
// thumb's drag and its pages as well, so that the dialog follows the thumb;
// each change once (the toolkit follows a page with a change of the same
// position), the thumb's release once more.
void OnToolkitSlider(WxADMItem* item, wxSlider* slider, wxScrollEvent& event) {
    event.Skip();
    const wxEventType type = event.GetEventType();
    const bool tracked =
        type == wxEVT_SCROLL_THUMBTRACK || type == wxEVT_SCROLL_PAGEUP || type == wxEVT_SCROLL_PAGEDOWN;
    if (tracked && item->trackProc == nullptr) return;
    const int32_t position = slider->GetValue();
    if (position == item->intValue && type != wxEVT_SCROLL_THUMBRELEASE) return;
    item->intValue = position;
    NotifyItem(item);
}

}  // namespace

void NotifyItem(WxADMItem* item) {
    if (item->notifyProc == nullptr) return;
    WxADMNotifier notifier{item, hostsdk::kUserChangedNotifier};
    item->notifyProc(Ref(item), reinterpret_cast<hostsdk::NotifierRef>(&notifier));
}

void NotifyEntry(WxADMList* list, WxADMEntry* entry) {
    if (list->notifyProc == nullptr) return;
    WxADMNotifier notifier{list, hostsdk::kUserChangedNotifier};
    list->notifyProc(Ref(entry), reinterpret_cast<hostsdk::NotifierRef>(&notifier));
}

void ClickItem(WxADMItem* item) {
    if (Is(item, hostsdk::kTextCheckBoxType) || Is(item, hostsdk::kPictureCheckBoxButtonType)) {
        item->boolValue = !item->boolValue;
    } else if (Is(item, hostsdk::kTextRadioButtonType) || Is(item, hostsdk::kPictureRadioButtonType)) {
        item->boolValue = 1;
    }
    SyncControl(item);
    WxADMDialog* dialog = item->dialog;
    const int32_t id = item->id;
    const bool button = IsPushButton(item);
    NotifyItem(item);  // may destroy the item
    if (button && IsLive(dialog) && dialog->modal && !dialog->ended &&
        (id == dialog->defaultId || id == dialog->cancelId))
        EndDialog(dialog, id);
}

bool ChooseEntry(WxADMItem* item, int32_t position) {
    WxADMList* list = item->list.get();
    if (list == nullptr || list->listBox || position < 1 || position > static_cast<int32_t>(list->entries.size()))
        return false;
    WxADMEntry* entry = list->entries[position - 1].get();
    if (entry->separator) return false;
    list->active = position - 1;
    if (Is(item, hostsdk::kTextEditPopupType)) {
        // The pick puts its text in the field, and is taken here, not as typing.
        item->text = entry->text;
        item->typed = false;
    }
    SyncControl(item);
    NotifyEntry(list, entry);
    if (IsLive(item)) NotifyItem(item);
    return true;
}

int32_t TrackEvent(WxADMItem* item, int32_t action, hostsdk::DialogPoint point, int32_t modifiers, bool key) {
    WxADMTracker tracker{item, point, key ? hostsdk::kTrackOther : action,
                         key ? 0 : (modifiers | EventBits(action, key))};
    if (IsListBox(item)) return TrackListEvent(item, &tracker, key);
    if (item->trackProc == nullptr || !Selects(item->mask, tracker.action, key)) return 1;
    const int32_t result = item->trackProc(Ref(item), reinterpret_cast<hostsdk::TrackerRef>(&tracker));
    return key ? 1 : result;
}

void TypeText(WxADMItem* item, const std::string& text) {
    item->typed = false;
    SetItemText(item, text);
    // Leaving the field commits what was typed before the dialog hears of it.
    if (Is(item, hostsdk::kSpinEditType)) {
        item->typed = true;
        SyncSpin(item);
    }
    SyncControl(item);
    NotifyItem(item);
    if (IsLive(item)) TrackEvent(item, hostsdk::kTrackOther, {}, 0, true);
}

bool TakesTypingOnLeaving(const WxADMItem* item) {
    return IsLive(item) && item->typed && IsLive(item->dialog) && !item->dialog->ended && item->dialog->IsShown() &&
           !item->dialog->IsBeingDeleted();
}

void CommitTyping(WxADMDialog* dialog, const WxADMItem* except) {
    std::vector<WxADMItem*> typed;
    for (const auto& item : dialog->items)
        if (item->typed && item.get() != except) typed.push_back(item.get());
    // Each notify proc may destroy items or end the dialog.
    for (WxADMItem* item : typed) {
        if (!IsLive(item) || !item->typed) continue;
        if (Is(item, hostsdk::kSpinEditType)) SpinChanged(item);
        else CommitComboText(item);
    }
}

void PressItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers, bool right) {
    WxADMDialog* dialog = item->dialog;
    CommitTyping(dialog, item);
    if (!IsLive(item)) return;
    const int32_t press = right ? hostsdk::kTrackRightDown : hostsdk::kTrackLeftDown;
    dialog->pressed = item;
    dialog->pressedButton = press;
    dialog->doubleClicked = false;
    const bool taken = TrackEvent(item, press, point, modifiers) != 0 && IsLive(item) && !IsListBox(item) &&
                       press == hostsdk::kTrackLeftDown;
    if (taken && IsScroller(item)) PressScroller(item, point);
    else if (taken && ClicksOnPress(item)) ClickItem(item);
}

void DoubleClickItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers) {
    WxADMDialog* dialog = item->dialog;
    CommitTyping(dialog, item);
    if (!IsLive(item)) return;
    dialog->pressed = item;
    dialog->pressedButton = hostsdk::kTrackLeftDown;
    dialog->doubleClicked = true;
    TrackEvent(item, hostsdk::kTrackOther, point, modifiers);
}

void ReleaseItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers) {
    WxADMDialog* dialog = item->dialog;
    const int32_t release = dialog->pressedButton == hostsdk::kTrackRightDown ? hostsdk::kTrackRightUp
                                                                              : hostsdk::kTrackLeftUp;
    const bool doubleClicked = dialog->doubleClicked;
    dialog->pressed = nullptr;
    dialog->pressedButton = 0;
    dialog->doubleClicked = false;
    if (doubleClicked) {
        TrackEvent(item, release, point, modifiers);
        return;
    }
    const bool taken = TrackEvent(item, release, point, modifiers) != 0 && IsLive(item) && !IsListBox(item) &&
                       release == hostsdk::kTrackLeftUp;
    if (taken && IsScroller(item)) ReleaseScroller(item);
    else if (taken && !ClicksOnPress(item)) ClickItem(item);
}

void MoveItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers) {
    const bool held = item->dialog->pressed == item;
    if (TrackEvent(item, held ? hostsdk::kTrackMouseDrag : hostsdk::kTrackMouseMove, point, modifiers) != 0 && held &&
        IsLive(item) && IsScroller(item))
        DragScroller(item, point);
}

bool TimerRunning(const WxADMItem* item) { return item->timer != nullptr && item->timerProc != nullptr; }

// A tick; a proc answering 0 stops its timer (without the abort proc).
void FireTimer(WxADMItem* item) {
    if (!TimerRunning(item)) return;
    const int32_t more = item->timerProc(Ref(item), reinterpret_cast<hostsdk::TimerRef>(item));
    if (more == 0 && IsLive(item) && item->timer != nullptr) item->timer->Stop();
}

namespace {

// ---- Controls -----------------------------------------------------------------------

std::vector<WxADMItem*>& ChangedMenus() {
    static std::vector<WxADMItem*> items;
    return items;
}

bool ShowsToolkitMenu(const WxADMItem* item) {
    return item->list != nullptr && dynamic_cast<wxControlWithItems*>(item->control) != nullptr;
}

// A popup's entries onto its toolkit menu, when they changed since it was made.
void ShowEntries(WxADMItem* item) {
    WxADMList* list = item->list.get();
    if (list == nullptr || !list->menuStale) return;
    list->menuStale = false;
    std::vector<wxString> texts;
    texts.reserve(list->entries.size());
    for (const auto& entry : list->entries) texts.push_back(FromUtf8(entry->text));
    SetToolkitEntries(item->control, texts);
}

}  // namespace

void CreateControl(WxADMItem* item) {
    WxADMDialog* dialog = item->dialog;
    const wxRect r(item->bounds.left, item->bounds.top, std::max(1, item->bounds.right - item->bounds.left),
                   std::max(1, item->bounds.bottom - item->bounds.top));
    wxWindow* control = nullptr;
    if (Is(item, hostsdk::kTextEditType)) {
        auto* edit = new wxTextCtrl(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize());
        edit->Bind(wxEVT_TEXT, [item, edit](wxCommandEvent&) { OnUserText(item, edit); });
        edit->Bind(wxEVT_KEY_UP, [item](wxKeyEvent& e) { TrackKeyUp(item, e); });
        control = edit;
    } else if (Is(item, hostsdk::kSpinEditType)) {
        control = NewSpinEdit(dialog, item, r);
    } else if (Is(item, hostsdk::kTextPushButtonType)) {
        auto* button = new wxButton(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize());
        button->Bind(wxEVT_BUTTON, [item](wxCommandEvent&) { ClickItem(item); });
        control = button;
    } else if (Is(item, hostsdk::kTextCheckBoxType)) {
        auto* box = new wxCheckBox(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize());
        box->Bind(wxEVT_CHECKBOX, [item](wxCommandEvent&) { ClickItem(item); });
        control = box;
    } else if (Is(item, hostsdk::kPopupListType)) {
        auto* choice = new wxChoice(dialog, wxID_ANY, r.GetPosition(), r.GetSize());
        PrepareToolkitPopup(choice);
        choice->Bind(wxEVT_CHOICE, [item, choice](wxCommandEvent&) { ChooseEntry(item, choice->GetSelection() + 1); });
        control = choice;
    } else if (Is(item, hostsdk::kTextEditPopupType)) {
        // Enter is the combo's own (the dialog's Enter key passes it on).
        auto* combo = new wxComboBox(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize(), 0, nullptr,
                                     wxTE_PROCESS_ENTER);
        PrepareToolkitPopup(combo);
        combo->Bind(wxEVT_COMBOBOX, [item, combo](wxCommandEvent&) { ChooseEntry(item, combo->GetSelection() + 1); });
        combo->Bind(wxEVT_TEXT, [item, combo](wxCommandEvent&) { OnComboText(item, combo); });
        combo->Bind(wxEVT_TEXT_ENTER, [item](wxCommandEvent&) { CommitComboText(item); });
        combo->Bind(wxEVT_KILL_FOCUS, [item](wxFocusEvent& e) {
            e.Skip();
            if (TakesTypingOnLeaving(item)) CommitComboText(item);
        });
        combo->Bind(wxEVT_KEY_UP, [item](wxKeyEvent& e) { TrackKeyUp(item, e); });
        control = combo;
    } else if (Is(item, hostsdk::kFrameType)) {
        // The toolkit's group box draws its outline and label on the dialog, under every item; a
        // frame a few pixels thin is a rule, the toolkit's line.
        if (r.GetHeight() <= 3 || r.GetWidth() <= 3)
            control = new wxStaticLine(dialog, wxID_ANY, r.GetPosition(), r.GetSize(),
                                       r.GetHeight() <= 3 ? wxLI_HORIZONTAL : wxLI_VERTICAL);
        else
            control = new wxStaticBox(dialog, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize());
    } else if (Is(item, hostsdk::kScrollbarType)) {
        auto* bar = new wxScrollBar(dialog, wxID_ANY, r.GetPosition(), r.GetSize(),
                                    r.GetWidth() > r.GetHeight() ? wxSB_HORIZONTAL : wxSB_VERTICAL);
        for (const auto& type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                                 wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                                 wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            bar->Bind(type, [item](wxScrollEvent& event) { OnToolkitScroll(item, event); });
#if defined(__WXGTK__)
        if (auto connect = Toolkit<unsigned long (*)(void*, const char*, int (*)(void*, ToolkitButtonEvent*, void*),
                                                     void*, void*, int)>("g_signal_connect_data"))
            connect(bar->GetHandle(), "button-press-event", OnToolkitBarPress, nullptr, nullptr, 0);
#endif
        control = bar;
    } else if (Is(item, hostsdk::kSliderType)) {
        auto* slider = new wxSlider(dialog, wxID_ANY, 254, 2, 254, r.GetPosition(), r.GetSize(), wxSL_HORIZONTAL);
        slider->SetPageSize(1);
        for (const auto& type : {wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_THUMBTRACK,
                                 wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN})
            slider->Bind(type, [item, slider](wxScrollEvent& event) { OnToolkitSlider(item, slider, event); });
        control = slider;
    } else {
        // Pictures and picture buttons too: a picture button's picture is its
        // whole face at the item's size, drawn by its draw proc in the state's
        // picture; a native button's frame and padding would hide it.
        control = NewItemCanvas(dialog, item, r);
    }
    control->SetFont(ItemFont(item));
    item->control = control;
    if (wxTextCtrl* field = SpinText(item)) field->Bind(wxEVT_KEY_UP, [item](wxKeyEvent& e) { TrackKeyUp(item, e); });
}

// What the toolkit's controls take of their width (the compact style of
// toolkit_style.cpp): a field's frame and padding, a popup's arrow button.
constexpr int kFieldPadding = 6, kArrowButton = 22;

// The item's font on a toolkit control that shows `text` in `room` pixels,
// made smaller where the control would cut the text (the layouts' metric is
// narrower than the font there), as a self-drawn item draws it.
void FitControlFont(const WxADMItem* item, wxWindow* control, const wxString& text, int room) {
    wxFont font = ItemFont(item);
    int wide = 0;
    control->GetTextExtent(text, &wide, nullptr, nullptr, nullptr, &font);
    for (int tries = 0; tries < 6 && room > 0 && wide > room; ++tries) {
        font.SetFractionalPointSize(font.GetFractionalPointSize() * std::max(0.8, static_cast<double>(room) / wide));
        control->GetTextExtent(text, &wide, nullptr, nullptr, nullptr, &font);
    }
    if (control->GetFont() != font) control->SetFont(font);
}

// A slider's thumb is placed where the toolkit lays the slider out. The
// layout that a change of its value or range by the program asks for does not
// reach every dialog's window (the cut preview's slider kept its old thumb on
// the screen until the pointer passed over it), so the slider is laid out
// again at once, where it stands.
void PlaceThumb(wxSlider* slider) {
#if defined(__WXGTK__)
    static auto mapped = Toolkit<int (*)(void*)>("gtk_widget_get_mapped");
    static auto allocation = Toolkit<void (*)(void*, int*)>("gtk_widget_get_allocation");
    static auto measure = Toolkit<void (*)(void*, void*, void*)>("gtk_widget_get_preferred_size");
    static auto allocate = Toolkit<void (*)(void*, int*)>("gtk_widget_size_allocate");
    static auto queueDraw = Toolkit<void (*)(void*)>("gtk_widget_queue_draw");
    void* widget = slider->GetHandle();
    if (!mapped || !allocation || !measure || !allocate || !queueDraw || mapped(widget) == 0) return;
    int box[4] = {};  // x, y, width, height
    allocation(widget, box);
    if (box[2] <= 1 || box[3] <= 1) return;
    measure(widget, nullptr, nullptr);  // the toolkit lays out only what it has measured
    allocate(widget, box);
    queueDraw(widget);
#else
    slider->Refresh();
#endif
}

// The item's state onto its control; programmatic changes send no events.
void SyncControl(WxADMItem* item) {
    wxWindow* control = item->control;
    if (control == nullptr) return;
    const wxRect r(item->bounds.left, item->bounds.top, std::max(1, item->bounds.right - item->bounds.left),
                   std::max(1, item->bounds.bottom - item->bounds.top));
    if (control->GetRect() != r) control->SetSize(r);
    control->Show(item->visible && !FrameDrawsItself(item));
    control->Enable(item->enabled);
    const wxString text = FromUtf8(ItemText(item));
    if (wxTextCtrl* field = SpinText(item)) {
        if (field->GetValue() != text) field->ChangeValue(text);
        FitControlFont(item, field, text, field->GetSize().x - kFieldPadding);
        SpinArrowButtons(item)->Refresh(false);
    } else if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
        if (edit->GetValue() != text) edit->ChangeValue(text);
    } else if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
        ShowEntries(item);
        if (combo->GetValue() != text) combo->ChangeValue(text);
        FitControlFont(item, combo, text, r.GetWidth() - kArrowButton - kFieldPadding);
    } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
        ShowEntries(item);
        const int active = item->list ? item->list->active : -1;
        if (choice->GetSelection() != active) choice->SetSelection(active);
        FitControlFont(item, choice, choice->GetStringSelection(), r.GetWidth() - kArrowButton - kFieldPadding);
    } else if (auto* frame = dynamic_cast<wxStaticBox*>(control)) {
        if (frame->GetLabel() != text) frame->SetLabel(text);
    } else if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        if (box->GetLabel() != text) box->SetLabel(text);
        if (box->GetValue() != (item->boolValue != 0)) box->SetValue(item->boolValue != 0);
    } else if (auto* button = dynamic_cast<wxButton*>(control)) {
        if (button->GetLabel() != text) button->SetLabel(text);
    } else if (auto* bar = dynamic_cast<wxScrollBar*>(control)) {
        // The thumb is a page long, so that it shows how much of the whole is in view.
        const int32_t page = PageOf(item), positions = HighestPosition(item) - LowestPosition(item);
        const int32_t at = std::clamp(item->intValue - LowestPosition(item), 0, positions);
        if (bar->GetThumbPosition() != at || bar->GetThumbSize() != page || bar->GetRange() != positions + page ||
            bar->GetPageSize() != page)
            bar->SetScrollbar(at, page, positions + page, page);
#if defined(__WXGTK__)
        // An arrow steps by the small increment and the track by the page (the
        // toolkit's own steps are 1 and the page).
        static auto adjustmentOf = Toolkit<void* (*)(void*)>("gtk_range_get_adjustment");
        static auto stepOf = Toolkit<double (*)(void*)>("gtk_adjustment_get_step_increment");
        static auto pageOf = Toolkit<double (*)(void*)>("gtk_adjustment_get_page_increment");
        static auto setIncrements = Toolkit<void (*)(void*, double, double)>("gtk_range_set_increments");
        if (adjustmentOf && stepOf && pageOf && setIncrements) {
            void* adjustment = adjustmentOf(bar->GetHandle());
            const double step = hostsdk::ScrollerStep(item->smallIncrement);
            if (adjustment != nullptr && (stepOf(adjustment) != step || pageOf(adjustment) != page))
                setIncrements(bar->GetHandle(), step, page);
        }
#endif
    } else if (auto* slider = dynamic_cast<wxSlider*>(control)) {
        bool moved = false;
        if (slider->GetMin() != LowestPosition(item) || slider->GetMax() != HighestPosition(item)) {
            slider->SetRange(LowestPosition(item), HighestPosition(item));
            moved = true;
        }
        if (slider->GetValue() != item->intValue) {
            slider->SetValue(item->intValue);
            moved = true;
        }
        if (moved) PlaceThumb(slider);
    } else {
        control->Refresh(false);
    }
}

void ListChanged(WxADMItem* item, bool entries) {
    if (!ShowsToolkitMenu(item)) {
        SyncControl(item);
        return;
    }
    if (entries) item->list->menuStale = true;
    if (item->list->syncPending) return;
    item->list->syncPending = true;
    if (ChangedMenus().empty()) BeforeToolkitRuns(ShowChangedMenus);
    ChangedMenus().push_back(item);
}

void ShowChangedMenus() {
    CancelBeforeToolkitRuns();
    std::vector<WxADMItem*> items;
    items.swap(ChangedMenus());
    for (WxADMItem* item : items) {
        if (!IsLive(item) || item->list == nullptr || !item->list->syncPending) continue;
        item->list->syncPending = false;
        SyncControl(item);
    }
}

void DestroyItemObject(WxADMItem* item) {
    // Emptied in one go: the control's own clearing as it goes would take it row by row.
    if (ShowsToolkitMenu(item)) SetToolkitEntries(item->control, {});
    if (item->timer != nullptr) {
        item->timer->Stop();
        delete item->timer;
        item->timer = nullptr;
    }
    if (item->list) {
        for (auto& entry : item->list->entries) Live().erase(entry.get());
        Live().erase(item->list.get());
    }
    if (IsLive(item->dialog) && item->dialog->focusItem == item) item->dialog->focusItem = nullptr;
    Live().erase(item);
}

}  // namespace plexant::dm
