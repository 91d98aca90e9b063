// "ADM Item Suite" of the emulated dialog manager. Every item keeps its own
// state (text, values, units, limits, pictures, procs) and shows it on one
// control: the toolkit's own where it must stay native (text fields, push
// buttons for Enter and Escape, check boxes, popups, scroll bars and
// sliders) or must lie under the other items (frames), a self-drawn window
// everywhere the dialog code paints or the toolkit would not let it paint
// (statics, pictures, radio buttons, user items, lists): item_canvas.cpp draws those,
// spin_edit.cpp is the spin edit, item_events.cpp makes the controls and
// turns their events into the item's.
//
// Divisions: values and texts (units, numbers, text copies); the suite's
// functions and its record; the item's record and text for the other files.
#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dialogmgr/emulation.h"
#include "shell/text_copy.h"

namespace plexant::dm {

namespace {

// ---- Values and texts ---------------------------------------------------------------

// clang-format off
const char* const kItemTypes[] = {
    hostsdk::kTextStaticType,        hostsdk::kTextEditType,          hostsdk::kTextPushButtonType,
    hostsdk::kPicturePushButtonType, hostsdk::kSpinEditType,          hostsdk::kPopupListType,
    hostsdk::kTextEditPopupType,     hostsdk::kListBoxType,           hostsdk::kTextCheckBoxType,
    hostsdk::kTextRadioButtonType,   hostsdk::kPictureRadioButtonType, hostsdk::kPictureStaticType,
    hostsdk::kFrameType,             hostsdk::kUserType,              hostsdk::kScrollbarType,
    hostsdk::kSliderType,            hostsdk::kPictureCheckBoxButtonType,
};
// clang-format on

bool HasNoText(const WxADMItem* item) {
    // These types neither hold nor give a text: ItemText answers "" for them and SetItemText drops
    // what it is given. The slider is not among them, so SetFloat leaves a formatted text on it
    // beside its position.
    return Is(item, hostsdk::kPicturePushButtonType) || Is(item, hostsdk::kListBoxType) ||
           Is(item, hostsdk::kPictureRadioButtonType) || Is(item, hostsdk::kPictureStaticType) ||
           Is(item, hostsdk::kUserType) || Is(item, hostsdk::kScrollbarType) ||
           Is(item, hostsdk::kPictureCheckBoxButtonType);
}

// Gates ItemSetBooleanValue and ItemGetBooleanValue: on other types a set changes nothing and a
// get answers 0.
bool HasBoolean(const WxADMItem* item) {
    return Is(item, hostsdk::kTextCheckBoxType) || Is(item, hostsdk::kTextRadioButtonType) ||
           Is(item, hostsdk::kPictureRadioButtonType) || Is(item, hostsdk::kPictureCheckBoxButtonType);
}

// For these the value lives in intValue, and GetFloat and ItemGetIntValue take it from there
// without looking at a text.
bool HasPosition(const WxADMItem* item) { return Is(item, hostsdk::kSliderType) || Is(item, hostsdk::kScrollbarType); }

// Used in both directions: FormatItemNumber appends it, and ReadItemNumber compares it with the
// last two bytes of a text. The one-byte "%" can therefore be shown but never matches when a text
// is read.
const char* UnitSuffix(int32_t unit) {
    switch (unit) {
        case hostsdk::kUnitPoints: return "pt";
        case hostsdk::kUnitInches: return "in";
        case hostsdk::kUnitMillimetres: return "mm";
        case hostsdk::kUnitCentimetres: return "cm";
        case hostsdk::kUnitPercent: return "%";
        default: return "";
    }
}

// The decimal separator of the locale this thread runs under.
char DecimalPoint() {
    // strtod and snprintf follow the same C locale, so what is found here is the separator they
    // read and write. A missing or empty entry counts as a point.
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && *point != '\0' ? *point : '.';
}

// Turns points into the item's unit and writes number, blank and suffix. With inches and a
// precision of 2, 36 points become 0.5, are printed as "0.50", lose the trailing zero and come
// back as "0.5 in".
std::string FormatItemNumber(const WxADMItem* item, float points) {
    // The quotient is narrowed to float so that rounding noise does not hide a whole number. One
    // millimetre stored as a float of points divides to about 1.00000003 in double; as a float it
    // is exactly 1 and prints without decimals.
    const double value = static_cast<float>(points / UnitFactor(item->units));
    // Wide enough for the longest case: a float has at most 39 digits before the separator, the
    // factors are never below 1, and the precision is held to 20 decimals.
    char text[128];
    if (value == std::trunc(value)) {
        // No digits after the point means no separator either, so 72 points in inches read "1 in"
        // whatever the precision is.
        std::snprintf(text, sizeof text, "%.f", value);
    } else {
        // The item stores its precision as it was given, so it is only here that a negative one
        // becomes 0 and a large one is kept within the buffer.
        std::snprintf(text, sizeof text, "%.*f", std::clamp(item->precision, 0, 20), value);
        std::string s = text;
        // Zeros may go only behind a separator. With precision 0, 99.6 prints as "100", and
        // stripping that would leave "1". Both separators are looked for because snprintf writes
        // the locale's.
        if (s.find_first_of(".,") != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            // When all the decimals were zeros the separator is left bare: 2.001 at precision 2
            // goes from "2.00" to "2." and then to "2".
            if (!s.empty() && (s.back() == '.' || s.back() == ',')) s.pop_back();
        }
        // The return below builds its result from the buffer, so the shortened text has to go back
        // into it.
        CopyUtf8Cut(text, sizeof text, s.c_str());
    }
    // A unit without a suffix still gets the blank: "0.3 ".
    return std::string(text) + " " + UnitSuffix(item->units);
}

// A number as the user typed it, with a unit suffix of its own; under a
// comma locale a point is read as the separator too. False for a text that
// holds no number (nothing read, or not a number at all) and for one whose
// number stops at a comma, which the locale does not read as the separator
// ("0,4" is never 0); *points is then 0.
bool ReadItemNumber(const WxADMItem* item, std::string text, float* points) {
    // The text is a copy, so the caller's string keeps its points. After this "0.4" and "0,4" read
    // alike under a comma locale.
    if (DecimalPoint() == ',') std::replace(text.begin(), text.end(), '.', ',');
    char* end = nullptr;
    // strtod skips leading blanks and stops at the first character that does not belong to the
    // number; end marks that place and is judged below.
    const double value = std::strtod(text.c_str(), &end);
    // A text without a suffix of its own counts in the item's unit; one with a suffix overrides it
    // for this reading only. In an item set to millimetres "1 in" gives 72 points, and the item
    // stays in millimetres.
    int32_t unit = item->units;
    // Something must stand before the suffix, so a bare "mm" is not searched for a unit.
    if (text.size() > 2) {
        const std::string tail = text.substr(text.size() - 2);
        // Walks the unit codes from points up to centimetres. A code UnitSuffix does not know
        // yields "", which cannot equal a two-byte tail, so it does no harm to the search.
        for (int32_t u = hostsdk::kUnitPoints; u <= hostsdk::kUnitCentimetres; ++u)
            if (tail == UnitSuffix(u)) unit = u;
    }
    // Three ways to hold no number: strtod did not move ("abc"), it stopped at a comma ("0,4"
    // under a point locale, where it has read only the 0), or it read the word "nan".
    const bool number = end != text.c_str() && *end != ',' && !std::isnan(value);
    *points = number ? static_cast<float>(value * UnitFactor(unit)) : 0.0f;
    // The flag lets a caller tell a typed 0 from a text without a number, as both leave 0 in
    // *points.
    return number;
}

// For callers that need no such distinction: a text without a number simply reads as 0.
float ParseItemNumber(const WxADMItem* item, const std::string& text) {
    float points = 0.0f;
    ReadItemNumber(item, text, &points);
    return points;
}

// At most length - 1 bytes, never half a character.
void CopyOut(const std::string& text, char* buffer, int32_t length) {
    // With no room even for the terminator nothing is written, so the caller's buffer stays as it
    // was.
    if (buffer == nullptr || length <= 0) return;
    // One byte is kept for the terminator. If the cut would fall inside a character, the loop
    // below steps back to its first byte: a two-byte character with a length of 2 starts at n = 1,
    // goes back to 0 and yields an empty string.
    size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// What the item's value reads as: the exact value last set while the text
// still shows it, else the text read; a spin edit's text that holds no
// number reads as the value its commit keeps.
float GetFloat(const WxADMItem* item) {
    // Comes before any look at the text, since a slider also carries one that may show decimals
    // its position does not have.
    if (HasPosition(item)) return static_cast<float>(item->intValue);
    // A spin edit falls back to its last value where the other types would read 0.
    if (Is(item, hostsdk::kSpinEditType)) return CommittedValue(item);
    const std::string text = ItemText(item);
    // The shown text is rounded and must not be read back while it is unchanged. One point in
    // inches at precision 2 shows "0.01 in", which would parse as 0.72 points; the stored pair
    // still answers 1. An empty exactText means there is no such pair.
    if (!item->exactText.empty() && text == item->exactText) return item->exactValue;
    return ParseItemNumber(item, text);
}

}  // namespace

// Values are kept in points, so this multiplies when reading a text and divides when showing one.
// Percent, no unit and unknown codes count one to one. The result is never 0, which lets callers
// divide without a test.
double UnitFactor(int32_t unit) {  // points per unit
    switch (unit) {
        case hostsdk::kUnitInches: return 72.0;
        case hostsdk::kUnitMillimetres: return 2.834645669291339;
        case hostsdk::kUnitCentimetres: return 28.346456692913385;
        default: return 1.0;
    }
}

// The value a spin edit takes when its text is committed: the number shown
// or typed, or, for a text that holds none, the last value it was given.
float CommittedValue(const WxADMItem* item) {
    // Read through ItemText, the same way exactText was recorded, so the comparison below sets
    // like against like.
    const std::string text = ItemText(item);
    // Committing an untouched field must not change the value: the rounded text would parse to
    // something slightly different from what was set.
    if (!item->exactText.empty() && text == item->exactText) return item->exactValue;
    float points = 0.0f;
    // Needs the flag and not just the number, so that a typed "0" is taken as 0 while an emptied
    // field goes back to exactValue.
    return ReadItemNumber(item, text, &points) ? points : item->exactValue;
}

// The one path by which a float value enters an item. It limits the points, writes them as text in
// the item's unit, and records the exact value together with the text that stands for it. GetFloat
// and CommittedValue depend on those two being set as a pair.
void SetFloat(WxADMItem* item, float points) {
    // Cleared here as in ItemSetText, because the text that follows comes from the program and not
    // from the keyboard.
    item->typed = false;
    // std::clamp requires the lower bound not to exceed the upper. Should the maximum lie below
    // the minimum, the inner max makes both the minimum: with 10 and 0, every value becomes 10.
    float value = std::clamp(points, item->minimum, std::max(item->minimum, item->maximum));
    if (HasPosition(item)) {
        // Only at the limits is the fraction treated specially: the minimum drops it, and the
        // maximum goes up to the next whole number. A maximum of 10.3 becomes 11, while a whole 10
        // stays 10 because 10.9999 is cut again.
        if (value == item->minimum) value = std::trunc(value);
        else if (value == item->maximum) value = std::trunc(value + 0.9999f);
        // Between the limits the cast drops the fraction, so 5.7 is kept as position 5, and
        // GetFloat later answers 5.
        item->intValue = static_cast<int32_t>(value);
        // Asked for here because SetItemText returns before its own Invalidate for a scroll bar.
        Invalidate(item);
    }
    const std::string text = FormatItemNumber(item, value);
    SetItemText(item, text);
    // Also the value a spin edit returns to when the user leaves a text without a number, so it is
    // set even where the text is not used.
    item->exactValue = value;
    // Taken back from the item after the text was set, not copied from the string above. A type
    // without text yields "" here, which switches the exact reading off.
    item->exactText = ItemText(item);
    // Last, once text, position and exact pair agree, so that the control is brought in line with
    // a finished state.
    SyncControl(item);
}

namespace {

// ---- The suite's functions ----------------------------------------------------------

class ItemTimer : public wxTimer {
public:
    // Keeps a plain pointer and does not own the item; the item holds the timer in its timer
    // field.
    explicit ItemTimer(WxADMItem* item) : item_(item) {}
    void Notify() override {
        // The pointer is looked up among the live items first, since a tick may come when the item
        // is gone.
        if (IsLive(item_)) FireTimer(item_);
    }

private:
    WxADMItem* item_;
};

// The selection of a list box: the first selected row, -1 none.
int32_t SelectedRow(const WxADMList* list) {
    // The rows carry the selection themselves, so with several selected the topmost one answers.
    for (size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i]->selected) return static_cast<int32_t>(i);
    // ItemNotify and ItemRecord both rely on the negative value to mean no row.
    return -1;
}

// Builds the item completely, registers it, hands it to its dialog, makes the control, and only
// then calls the plug-in's init proc. That order matters because the proc may use the other suite
// functions on the new item, and they need it to be live and to have its control.
hostsdk::ItemRef ItemCreate(hostsdk::DialogRef dialogRef, int32_t id, const char* type, const hostsdk::DialogRect* rect,
                            hostsdk::ItemInitProc init, void* userData) {
    WxADMDialog* dialog = ToDialog(dialogRef);
    if (dialog == nullptr || type == nullptr) return nullptr;
    // A named point at which a failure can be provoked. It comes before anything is allocated, so
    // this return has nothing to undo.
    if (InjectedFault("ADM Item Suite.ItemCreate") != hostsdk::kNoError) return nullptr;
    // The caller's type is matched by its characters, as its string need not be the same object as
    // the table's.
    const char* const* known = std::find_if(std::begin(kItemTypes), std::end(kItemTypes),
                                            [type](const char* t) { return std::strcmp(t, type) == 0; });
    // An unknown type ends here, so the items made below carry one of the listed types.
    if (known == std::end(kItemTypes)) return nullptr;
    auto item = std::make_unique<WxADMItem>();
    item->dialog = dialog;
    item->id = id;
    // The table's own string is stored, which lasts as long as the program; the caller's may be
    // gone after the call.
    item->type = *known;
    item->userData = userData;
    // Taken as it is, with right and bottom one past the last pixel, unlike in ItemSetBoundsRect.
    // A rectangle of 0, 0, 100, 20 makes an item 100 wide, and ItemGetBoundsRect answers 99 and 19
    // for its far edges.
    if (rect != nullptr) item->bounds = *rect;
    if (Is(item.get(), hostsdk::kSliderType)) item->intValue = 254;
    // Only these three types get a list; elsewhere item->list stays null, and the code that uses
    // it has to test for that.
    if (Is(item.get(), hostsdk::kPopupListType) || Is(item.get(), hostsdk::kTextEditPopupType) ||
        Is(item.get(), hostsdk::kListBoxType)) {
        item->list = std::make_unique<WxADMList>();
        // The list points back at its item without owning it; the item owns the list.
        item->list->item = item.get();
        // Decides later where the current row comes from: the rows' selected flags in a list box,
        // the active index otherwise.
        item->list->listBox = Is(item.get(), hostsdk::kListBoxType);
        // Rows start as wide as the item, measured from their own corner.
        item->list->entryRect = {0, 0, item->bounds.right - item->bounds.left, 20};
        // Registered apart from the item, because ItemGetList hands the list out as a reference of
        // its own.
        Live().insert(item->list.get());
    }
    // The plain pointer must be taken before the move below, which leaves the unique pointer
    // empty.
    WxADMItem* raw = item.get();
    Live().insert(raw);
    // From here on the dialog owns the item; the erase in ItemDestroy is what frees it.
    dialog->items.push_back(std::move(item));
    CreateControl(raw);
    if (init != nullptr) init(Ref(raw));
    // The init proc may have destroyed the item, so it is touched again only if it is still live.
    if (IsLive(raw)) SyncControl(raw);
    return Ref(raw);
}

void ItemDestroy(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Dialog and control are read out first, so the steps after DestroyItemObject do not depend on
    // what it leaves in the item.
    WxADMDialog* dialog = item->dialog;
    wxWindow* control = item->control;
    DestroyItemObject(item);
    if (control != nullptr) control->Destroy();
    // Must come last: dropping the dialog's unique pointer frees the item. The dialog was fetched
    // above because it can no longer be asked of the item at that point.
    std::erase_if(dialog->items, [item](const auto& i) { return i.get() == item; });
}

void ItemSetDrawProc(hostsdk::ItemRef ref, hostsdk::ItemDrawProc proc) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->drawProc = proc;
    if (Is(item, hostsdk::kFrameType)) SyncControl(item);  // its own drawing takes the toolkit's place
    // The change of proc shows only with a new painting, so one is requested.
    Invalidate(item);
}
hostsdk::ItemDrawProc ItemGetDrawProc(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->drawProc : nullptr;
}
// The item's standard look (its picture or label) under a draw proc of its own.
void ItemDefaultDraw(hostsdk::ItemRef ref, hostsdk::DrawerRef drawerRef) {
    WxADMItem* item = ToItem(ref);
    WxADMDrawer* drawer = ToDrawer(drawerRef);
    // A drawer may be without a device context; then there is nothing to paint on.
    if (item == nullptr || drawer == nullptr || drawer->dc == nullptr) return;
    DefaultDraw(item, *drawer->dc, drawer->width, drawer->height);
}
void ItemSetTrackProc(hostsdk::ItemRef ref, hostsdk::ItemTrackProc proc) {
    if (WxADMItem* item = ToItem(ref)) item->trackProc = proc;
}
hostsdk::ItemTrackProc ItemGetTrackProc(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->trackProc : nullptr;
}
// Answers 1 without looking at the item or the tracker.
int32_t ItemDefaultTrack(hostsdk::ItemRef, hostsdk::TrackerRef) { return 1; }
void ItemSetMask(hostsdk::ItemRef ref, int32_t mask) {
    if (WxADMItem* item = ToItem(ref)) item->mask = mask;
}
int32_t ItemGetMask(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->mask : 0;
}
void ItemSetNotifyProc(hostsdk::ItemRef ref, hostsdk::ItemNotifyProc proc) {
    if (WxADMItem* item = ToItem(ref)) item->notifyProc = proc;
}
hostsdk::ItemNotifyProc ItemGetNotifyProc(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->notifyProc : nullptr;
}
void ItemDefaultNotify(hostsdk::ItemRef, hostsdk::NotifierRef) {}
// As the user's change would, but never ending the dialog.
void ItemNotify(hostsdk::ItemRef ref, hostsdk::NotifierRef) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    // The button is marked before the notify proc runs, so a proc that asks for the boolean value
    // already reads 1. The other buttons of a group are not touched here.
    if (Is(item, hostsdk::kTextRadioButtonType) || Is(item, hostsdk::kPictureRadioButtonType)) {
        item->boolValue = 1;
        Invalidate(item);
    }
    // A list box passes the event on to its selected row and does not notify for itself; with no
    // row selected nothing happens.
    if (Is(item, hostsdk::kListBoxType) && item->list) {
        const int32_t row = SelectedRow(item->list.get());
        if (row >= 0) NotifyEntry(item->list.get(), item->list->entries[row].get());
        return;
    }
    // A spin edit takes the same way as a change made in it, through SpinChanged, instead of a
    // bare notification.
    if (Is(item, hostsdk::kSpinEditType)) {
        SpinChanged(item);
        return;
    }
    NotifyItem(item);
}
// One timer an item: a second replaces the first, which stops at once.
hostsdk::TimerRef ItemCreateTimer(hostsdk::ItemRef ref, int32_t milliseconds, int32_t, hostsdk::ItemTimerProc proc,
                                  hostsdk::ItemTimerAbortProc abortProc) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return nullptr;
    if (item->timer != nullptr) {
        item->timer->Stop();
        delete item->timer;
    }
    // Both procs are in place before the timer can start, so the first tick finds them.
    item->timerProc = proc;
    item->timerAbortProc = abortProc;
    auto* timer = new ItemTimer(item);
    item->timer = timer;
    // Scripted runs tick by their script only, as the headless host does.
    if (ScriptSuite() == nullptr) timer->Start(std::max(1, milliseconds));
    // An item has one timer, so its own address is enough to name it. The reference is not the
    // address of the wxTimer and must not be used as one.
    return reinterpret_cast<hostsdk::TimerRef>(item);
}
void ItemAbortTimer(hostsdk::ItemRef ref, hostsdk::TimerRef timer) {
    WxADMItem* item = ToItem(ref);
    // With no timer running the abort proc is not called, so a second abort is silent.
    if (item == nullptr || timer == nullptr || item->timer == nullptr) return;
    wxTimer* running = item->timer;
    // Cleared before anything else runs, so that an abort proc which creates a new timer finds the
    // place empty and its timer is kept.
    item->timer = nullptr;
    running->Stop();
    // Deleted once the tick that may be calling this has returned.
    wxTheApp->CallAfter([running] { delete running; });
    // The last step, with the item not used after it, since the proc belongs to the plug-in and
    // may do anything to the item.
    if (item->timerAbortProc != nullptr) item->timerAbortProc(ref, timer, 2147483647);
}
void ItemSetUserData(hostsdk::ItemRef ref, void* userData) {
    if (WxADMItem* item = ToItem(ref)) item->userData = userData;
}
void* ItemGetUserData(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->userData : nullptr;
}
int32_t ItemGetID(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    // The answer for a null item; the id itself is stored unchecked, so an item created with -1
    // reads the same.
    return item ? item->id : -1;
}
hostsdk::DialogRef ItemGetDialog(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? Ref(item->dialog) : nullptr;
}
hostsdk::ListRef ItemGetList(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item && item->list ? Ref(item->list.get()) : nullptr;
}
// An item has no parts of its own here: whatever child is asked for, the item itself is the
// answer.
hostsdk::ItemRef ItemGetChildItem(hostsdk::ItemRef ref, int32_t) { return ToItem(ref) ? ref : nullptr; }
hostsdk::PluginRef ItemGetPluginRef(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->dialog->plugin : nullptr;
}
const char* ItemGetType(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    // An empty string and not null, so a caller can compare the result directly.
    return item ? item->type : "";
}
void ItemSetStyle(hostsdk::ItemRef ref, int32_t style) {
    if (WxADMItem* item = ToItem(ref)) item->style = style;
}
int32_t ItemGetStyle(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->style : 0;
}
void ItemShow(hostsdk::ItemRef ref, int32_t show) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    // The item's own flag is the truth that ItemIsVisible answers from; SyncControl then carries
    // it over to the control.
    item->visible = show != 0;
    SyncControl(item);
}
int32_t ItemIsVisible(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item && item->visible ? 1 : 0;
}
void ItemEnable(hostsdk::ItemRef ref, int32_t enable) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->enabled = enable != 0;
    SyncControl(item);
}
int32_t ItemIsEnabled(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item && item->enabled ? 1 : 0;
}
// Before its dialog shows (in its init proc) the item is remembered and gets
// the keyboard as the window shows.
void ItemActivate(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || item->control == nullptr) return;
    // A window that is not shown yet cannot take the keyboard, so the wish is left with the
    // dialog. A later call replaces it, so the last item activated wins.
    if (!item->dialog->IsShown()) {
        item->dialog->focusItem = item;
        return;
    }
    // Drops a wish left from before the window showed, so it cannot override the focus given now.
    item->dialog->focusItem = nullptr;
    item->control->SetFocus();
}
// Rectangles as the host answers them: the last pixel's coordinates on the
// right and at the bottom, so a rectangle set as bounds reads back the same.
void ItemSetLocalRect(hostsdk::ItemRef ref, const hostsdk::DialogRect* rect) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || rect == nullptr) return;
    // Only the size is taken; the item keeps its left and top. For an item at 10, a rectangle from
    // 0 to 99 gives a right edge of 110, which is 100 pixels.
    item->bounds.right = item->bounds.left + (rect->right - rect->left) + 1;
    item->bounds.bottom = item->bounds.top + (rect->bottom - rect->top) + 1;
    SyncControl(item);
}
void ItemGetLocalRect(hostsdk::ItemRef ref, hostsdk::DialogRect* rect) {
    WxADMItem* item = ToItem(ref);
    // The result is zeroed before the item is tested, so the caller gets an empty rectangle and
    // not old values when there is none.
    if (rect == nullptr) return;
    *rect = {};
    if (item == nullptr) return;
    // The reverse of ItemSetLocalRect: 100 pixels of width answer 99.
    rect->right = item->bounds.right - item->bounds.left - 1;
    rect->bottom = item->bounds.bottom - item->bounds.top - 1;
}
void ItemSetBoundsRect(hostsdk::ItemRef ref, const hostsdk::DialogRect* rect) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || rect == nullptr) return;
    // Stored one past the last pixel: 10 to 109 becomes 10 to 110, and ItemGetBoundsRect takes the
    // one off again.
    item->bounds = {rect->left, rect->top, rect->right + 1, rect->bottom + 1};
    SyncControl(item);
}
void ItemGetBoundsRect(hostsdk::ItemRef ref, hostsdk::DialogRect* rect) {
    WxADMItem* item = ToItem(ref);
    if (rect == nullptr) return;
    *rect = item ? hostsdk::DialogRect{item->bounds.left, item->bounds.top, item->bounds.right - 1,
                                      item->bounds.bottom - 1}
                 : hostsdk::DialogRect{};
}
// The text's width and its lines times the font's line height.
void ItemGetBestSize(hostsdk::ItemRef ref, hostsdk::DialogPoint* size) {
    WxADMItem* item = ToItem(ref);
    if (size == nullptr) return;
    *size = {};
    if (item == nullptr) return;
    const std::string text = ItemText(item);
    // An empty text would otherwise count as one line and answer a height without a width.
    if (text.empty()) return;
    // A line break separates two lines, so the count is one more than the breaks: "a\nb" is two
    // lines high.
    const auto lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n') + 1);
    size->h = TextWidth(text, item->font);
    size->v = FontHeight(item->font) * lines;
}
void ItemSize(hostsdk::ItemRef ref, int32_t width, int32_t height) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    // A width is a count of pixels, so nothing is added here as in the rectangle functions: a
    // width of 100 reads back from ItemGetLocalRect as 99.
    item->bounds.right = item->bounds.left + width;
    item->bounds.bottom = item->bounds.top + height;
    SyncControl(item);
}
// The item's top left corner on the screen, shared by the four conversions below so that each pair
// undoes the other. Once the dialog is shown the toolkit is asked, since the window may have
// moved; before that the stored bounds of dialog and item are added up.
hostsdk::DialogPoint Origin(const WxADMItem* item) {
    if (item->control != nullptr && item->dialog->IsShown()) {
        const wxPoint p = item->control->ClientToScreen(wxPoint(0, 0));
        return {p.x, p.y};
    }
    return {item->dialog->bounds.left + item->bounds.left, item->dialog->bounds.top + item->bounds.top};
}
void ItemLocalToScreenPoint(hostsdk::ItemRef ref, hostsdk::DialogPoint* p) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || p == nullptr) return;
    const auto o = Origin(item);
    p->h += o.h;
    p->v += o.v;
}
void ItemScreenToLocalPoint(hostsdk::ItemRef ref, hostsdk::DialogPoint* p) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || p == nullptr) return;
    const auto o = Origin(item);
    p->h -= o.h;
    p->v -= o.v;
}
void ItemLocalToScreenRect(hostsdk::ItemRef ref, hostsdk::DialogRect* r) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || r == nullptr) return;
    const auto o = Origin(item);
    *r = {r->left + o.h, r->top + o.v, r->right + o.h, r->bottom + o.v};
}
void ItemScreenToLocalRect(hostsdk::ItemRef ref, hostsdk::DialogRect* r) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || r == nullptr) return;
    const auto o = Origin(item);
    *r = {r->left - o.h, r->top - o.v, r->right - o.h, r->bottom - o.v};
}
void ItemInvalidate(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Counts only the requests made through the suite, not the internal calls of Invalidate;
    // ItemRecord reports the number.
    ++item->invalidations;
    Invalidate(item);
}
void ItemUpdate(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    // Paints at once what has been invalidated so far, instead of waiting for the event loop.
    if (item != nullptr && item->control != nullptr) item->control->Update();
}
// The control shows the cursor while the pointer is over it (a spin edit's
// field and arrows too); 0 when the plug-in has no such cursor.
int32_t ItemSetCursorID(hostsdk::ItemRef ref, hostsdk::PluginRef, int32_t id) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return 0;
    // Kept even when the cursor cannot be loaded, so ItemGetCursorID answers the id last asked for
    // and not the one in effect.
    item->cursorId = id;
    const wxCursor* cursor = nullptr;
    if (LoadPluginCursor(id, &cursor) != hostsdk::kNoError || cursor == nullptr || item->control == nullptr) return 0;
    item->control->SetCursor(*cursor);
    // Child windows have cursors of their own, so each gets it as well.
    for (wxWindow* part : item->control->GetChildren()) part->SetCursor(*cursor);
    return 1;
}
void ItemGetCursorID(hostsdk::ItemRef ref, hostsdk::PluginRef, int32_t* id) {
    WxADMItem* item = ToItem(ref);
    if (id != nullptr) *id = item ? item->cursorId : 0;
}
// Makes a setter and a getter for one picture id. The setter ends in SyncControl, so the new
// picture reaches the control without a further call.
#define PICTURE_SLOTS(SET, GET, FIELD)           \
    void SET(hostsdk::ItemRef ref, int32_t id) { \
        WxADMItem* item = ToItem(ref);           \
        if (item == nullptr) return;             \
        item->FIELD = id;                        \
        SyncControl(item);                       \
    }                                            \
    int32_t GET(hostsdk::ItemRef ref) {          \
        WxADMItem* item = ToItem(ref);           \
        return item ? item->FIELD : 0;           \
    }
// Three independent ids; setting one leaves the other two as they are.
PICTURE_SLOTS(ItemSetPictureID, ItemGetPictureID, pictureId)
PICTURE_SLOTS(ItemSetSelectedPictureID, ItemGetSelectedPictureID, selectedPictureId)
PICTURE_SLOTS(ItemSetDisabledPictureID, ItemGetDisabledPictureID, disabledPictureId)
#undef PICTURE_SLOTS
void ItemSetTipString(hostsdk::ItemRef ref, const char* tip) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->tip = tip ? tip : "";
    if (item->control != nullptr) item->control->SetToolTip(FromUtf8(item->tip));
    // A spin edit's text field is a window of its own and needs the tip too, or it would be
    // missing over the field.
    if (wxTextCtrl* edit = SpinText(item)) edit->SetToolTip(FromUtf8(item->tip));
}
void ItemGetTipString(hostsdk::ItemRef ref, char* buffer, int32_t length) {
    WxADMItem* item = ToItem(ref);
    CopyOut(item ? item->tip : "", buffer, length);
}
// The code is kept: the toolkit's point sizes do not say which it was.
void ItemSetFont(hostsdk::ItemRef ref, int32_t font) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Two codes are told apart: 2 stays 2, and any other becomes 0, which is also what ItemGetFont
    // then answers.
    item->font = font == 2 ? 2 : 0;
    if (item->control != nullptr) item->control->SetFont(ItemFont(item));
    Invalidate(item);
}
int32_t ItemGetFont(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->font : 0;
}
void ItemSetText(hostsdk::ItemRef ref, const char* text) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->typed = false;
    // A null text clears the field. For a popup the text is not stored but selects the entry that
    // reads the same.
    SetItemText(item, text ? text : "");
    SyncControl(item);
}
void ItemGetText(hostsdk::ItemRef ref, char* buffer, int32_t length) {
    WxADMItem* item = ToItem(ref);
    CopyOut(item ? ItemText(item) : "", buffer, length);
}
int32_t ItemGetTextLength(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    // Counted in bytes, not characters, and never more than 255, even where ItemGetText would copy
    // more into a large buffer.
    return item ? static_cast<int32_t>(std::min<size_t>(ItemText(item).size(), 255)) : 0;
}
void ItemSetMaxTextLength(hostsdk::ItemRef ref, int32_t length) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->maxTextLength = length;
    // A spin edit's field is a child of its control, while for a text field the control is the
    // field itself. For other controls, or none, the cast gives null and only the stored length
    // changes.
    wxTextCtrl* edit = Is(item, hostsdk::kSpinEditType) ? SpinText(item) : dynamic_cast<wxTextCtrl*>(item->control);
    // A length of 0 tells the toolkit to lift the limit, and negative lengths are treated the same
    // way.
    if (edit != nullptr) edit->SetMaxLength(std::max(0, length));
}
void ItemSetJustify(hostsdk::ItemRef ref, int32_t justify) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->justify = justify;
    Invalidate(item);
}
int32_t ItemGetJustify(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->justify : 0;
}
void ItemSetUnits(hostsdk::ItemRef ref, int32_t unit) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->units = unit;
    // GetFloat runs after the unit has changed but still finds the exact value, as the text has
    // not. An item set to 72 points goes from "72 pt" to "1 in". A typed number without a suffix
    // is read in the new unit. With unit 0 the text stays untouched.
    if (unit != 0) SetFloat(item, GetFloat(item));
}
int32_t ItemGetUnits(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->units : 0;
}
void ItemSetPrecision(hostsdk::ItemRef ref, int32_t decimals) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->precision = decimals;
    // Formats again from the exact value, so a higher precision brings digits back: one point in
    // inches goes from "0.01 in" at 2 decimals to "0.0139 in" at 4.
    SetFloat(item, GetFloat(item));
}
int32_t ItemGetPrecision(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->precision : 0;
}
void ItemSetBooleanValue(hostsdk::ItemRef ref, int32_t value) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr || !HasBoolean(item)) return;
    // Any value other than 0 is stored as 1.
    item->boolValue = value != 0;
    SyncControl(item);
}
int32_t ItemGetBooleanValue(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item && HasBoolean(item) ? item->boolValue : 0;
}
void ItemSetIntValue(hostsdk::ItemRef ref, int32_t value) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    // The position is taken as given; unlike SetFloat this path does not hold it to the limits.
    if (HasPosition(item)) {
        item->intValue = value;
        SyncControl(item);
        return;
    }
    item->typed = false;
    // Written as the bare number without a suffix, unlike the text SetFloat makes.
    SetItemText(item, std::to_string(value));
    // The integer counts in the unit shown, so the exact value has to be worked out in points: 2
    // in an item set to inches gives 144. Without this the spin edit would fall back to an older
    // value when its text is cleared.
    if (Is(item, hostsdk::kSpinEditType)) {
        item->exactText = ItemText(item);
        item->exactValue = ParseItemNumber(item, item->exactText);
    }
    SyncControl(item);
}
int32_t ItemGetIntValue(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return 0;
    if (HasPosition(item)) return item->intValue;
    // Reads the leading whole number as shown, without converting units: "12.7 mm" answers 12, and
    // a text that does not begin with a number answers 0.
    return std::atoi(ItemText(item).c_str());
}
void ItemSetFloatValue(hostsdk::ItemRef ref, float points) {
    if (WxADMItem* item = ToItem(ref)) SetFloat(item, points);
}
float ItemGetFloatValue(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? GetFloat(item) : 0.0f;
}
// Makes the float and integer accessors for one limit, both on the same float field, so the
// integer getter drops a fraction: 10.9 answers 10. A new limit does not move the current value;
// SetFloat applies it the next time a value is set. Only sliders and scroll bars pass it to their
// control at once.
#define LIMIT_SLOTS(SETF, GETF, SETI, GETI, FIELD)                                   \
    void SETF(hostsdk::ItemRef ref, float v) {                                       \
        WxADMItem* item = ToItem(ref);                                               \
        if (item == nullptr) return;                                                 \
        item->FIELD = v;                                                             \
        if (HasPosition(item)) SyncControl(item);                                    \
    }                                                                                \
    float GETF(hostsdk::ItemRef ref) {                                               \
        WxADMItem* item = ToItem(ref);                                               \
        return item ? item->FIELD : 0.0f;                                            \
    }                                                                                \
    void SETI(hostsdk::ItemRef ref, int32_t v) { SETF(ref, static_cast<float>(v)); } \
    int32_t GETI(hostsdk::ItemRef ref) { return static_cast<int32_t>(GETF(ref)); }
// Both limits are set independently and in either order; SetFloat copes with a minimum above the
// maximum in between.
LIMIT_SLOTS(ItemSetMinFloatValue, ItemGetMinFloatValue, ItemSetMinIntValue, ItemGetMinIntValue, minimum)
LIMIT_SLOTS(ItemSetMaxFloatValue, ItemGetMaxFloatValue, ItemSetMaxIntValue, ItemGetMaxIntValue, maximum)
#undef LIMIT_SLOTS
// Spin edits step by it in the unit they show now.
void ItemSetSmallIncrement(hostsdk::ItemRef ref, float step) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->smallIncrement = step;
    // The step arrives in points and is converted once, here: 36 points in an item set to inches
    // become a step of 0.5. ItemSetUnits does not convert it again, so the units are to be set
    // before the increment.
    if (Is(item, hostsdk::kSpinEditType)) item->spinStep = step / UnitFactor(item->units);
    if (HasPosition(item)) SyncControl(item);  // a scroll bar's arrow step
}
float ItemGetSmallIncrement(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->smallIncrement : 0.0f;
}
void ItemSetLargeIncrement(hostsdk::ItemRef ref, float step) {
    WxADMItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->largeIncrement = step;
    if (HasPosition(item)) SyncControl(item);  // a scroll bar's page
}
float ItemGetLargeIncrement(hostsdk::ItemRef ref) {
    WxADMItem* item = ToItem(ref);
    return item ? item->largeIncrement : 0.0f;
}

hostsdk::ADMItemSuite MakeItemSuite() {
    // Zeroed first, so a slot that is not assigned below is null. A function added to the suite
    // has to be assigned here as well.
    hostsdk::ADMItemSuite s{};
    s.ItemCreate = ItemCreate;
    s.ItemDestroy = ItemDestroy;
    s.ItemSetDrawProc = ItemSetDrawProc;
    s.ItemGetDrawProc = ItemGetDrawProc;
    s.ItemDefaultDraw = ItemDefaultDraw;
    s.ItemSetTrackProc = ItemSetTrackProc;
    s.ItemGetTrackProc = ItemGetTrackProc;
    s.ItemDefaultTrack = ItemDefaultTrack;
    s.ItemSetMask = ItemSetMask;
    s.ItemGetMask = ItemGetMask;
    s.ItemSetNotifyProc = ItemSetNotifyProc;
    s.ItemGetNotifyProc = ItemGetNotifyProc;
    s.ItemDefaultNotify = ItemDefaultNotify;
    s.ItemNotify = ItemNotify;
    s.ItemCreateTimer = ItemCreateTimer;
    s.ItemAbortTimer = ItemAbortTimer;
    s.ItemSetUserData = ItemSetUserData;
    s.ItemGetUserData = ItemGetUserData;
    s.ItemGetID = ItemGetID;
    s.ItemGetDialog = ItemGetDialog;
    s.ItemGetList = ItemGetList;
    s.ItemGetChildItem = ItemGetChildItem;
    s.ItemGetPluginRef = ItemGetPluginRef;
    s.ItemGetType = ItemGetType;
    s.ItemSetStyle = ItemSetStyle;
    s.ItemGetStyle = ItemGetStyle;
    s.ItemShow = ItemShow;
    s.ItemIsVisible = ItemIsVisible;
    s.ItemEnable = ItemEnable;
    s.ItemIsEnabled = ItemIsEnabled;
    s.ItemActivate = ItemActivate;
    s.ItemSetLocalRect = ItemSetLocalRect;
    s.ItemGetLocalRect = ItemGetLocalRect;
    s.ItemSetBoundsRect = ItemSetBoundsRect;
    s.ItemGetBoundsRect = ItemGetBoundsRect;
    s.ItemGetBestSize = ItemGetBestSize;
    s.ItemSize = ItemSize;
    s.ItemLocalToScreenPoint = ItemLocalToScreenPoint;
    s.ItemScreenToLocalPoint = ItemScreenToLocalPoint;
    s.ItemLocalToScreenRect = ItemLocalToScreenRect;
    s.ItemScreenToLocalRect = ItemScreenToLocalRect;
    s.ItemInvalidate = ItemInvalidate;
    s.ItemUpdate = ItemUpdate;
    s.ItemSetCursorID = ItemSetCursorID;
    s.ItemGetCursorID = ItemGetCursorID;
    s.ItemSetPictureID = ItemSetPictureID;
    s.ItemGetPictureID = ItemGetPictureID;
    s.ItemSetSelectedPictureID = ItemSetSelectedPictureID;
    s.ItemGetSelectedPictureID = ItemGetSelectedPictureID;
    s.ItemSetDisabledPictureID = ItemSetDisabledPictureID;
    s.ItemGetDisabledPictureID = ItemGetDisabledPictureID;
    s.ItemSetTipString = ItemSetTipString;
    s.ItemGetTipString = ItemGetTipString;
    s.ItemSetFont = ItemSetFont;
    s.ItemGetFont = ItemGetFont;
    s.ItemSetText = ItemSetText;
    s.ItemGetText = ItemGetText;
    s.ItemGetTextLength = ItemGetTextLength;
    s.ItemSetMaxTextLength = ItemSetMaxTextLength;
    s.ItemSetJustify = ItemSetJustify;
    s.ItemGetJustify = ItemGetJustify;
    s.ItemSetUnits = ItemSetUnits;
    s.ItemGetUnits = ItemGetUnits;
    s.ItemSetPrecision = ItemSetPrecision;
    s.ItemGetPrecision = ItemGetPrecision;
    s.ItemSetBooleanValue = ItemSetBooleanValue;
    s.ItemGetBooleanValue = ItemGetBooleanValue;
    s.ItemSetIntValue = ItemSetIntValue;
    s.ItemGetIntValue = ItemGetIntValue;
    s.ItemSetFloatValue = ItemSetFloatValue;
    s.ItemGetFloatValue = ItemGetFloatValue;
    s.ItemSetMinIntValue = ItemSetMinIntValue;
    s.ItemGetMinIntValue = ItemGetMinIntValue;
    s.ItemSetMaxIntValue = ItemSetMaxIntValue;
    s.ItemGetMaxIntValue = ItemGetMaxIntValue;
    s.ItemSetMinFloatValue = ItemSetMinFloatValue;
    s.ItemGetMinFloatValue = ItemGetMinFloatValue;
    s.ItemSetMaxFloatValue = ItemSetMaxFloatValue;
    s.ItemGetMaxFloatValue = ItemGetMaxFloatValue;
    s.ItemSetSmallIncrement = ItemSetSmallIncrement;
    s.ItemGetSmallIncrement = ItemGetSmallIncrement;
    s.ItemSetLargeIncrement = ItemSetLargeIncrement;
    s.ItemGetLargeIncrement = ItemGetLargeIncrement;
    return s;
}

// One constant record for the whole program; ItemSuiteRecord hands out its address, which stays
// valid until exit.
const hostsdk::ADMItemSuite kItemSuite = MakeItemSuite();

}  // namespace

// ---- The item's record and text -----------------------------------------------------

const hostsdk::ADMItemSuite* ItemSuiteRecord() { return &kItemSuite; }

// Compares characters and not addresses, and needs a type that is not null; ItemCreate sees to
// that by storing a string from its table.
bool Is(const WxADMItem* item, const char* type) { return std::strcmp(item->type, type) == 0; }

bool IsPushButton(const WxADMItem* item) {
    return Is(item, hostsdk::kTextPushButtonType) || Is(item, hostsdk::kPicturePushButtonType);
}

// The test for null comes first because most types have no list.
bool IsListBox(const WxADMItem* item) { return item->list && item->list->listBox; }

// A popup has no text of its own: what it reads as is always its active entry's text, so a change
// of entry needs no copying.
std::string ItemText(const WxADMItem* item) {
    if (HasNoText(item)) return "";
    if (Is(item, hostsdk::kPopupListType)) {
        const WxADMList* list = item->list.get();
        // Covers a popup with nothing chosen and an index left beyond the end when entries have
        // gone; the cast keeps the comparison signed, so -1 is not taken for a huge number.
        if (list == nullptr || list->active < 0 || list->active >= static_cast<int32_t>(list->entries.size()))
            return "";
        return list->entries[list->active]->text;
    }
    return item->text;
}

std::string ShownText(const WxADMItem* item) { return ItemText(item); }

void SetItemText(WxADMItem* item, const std::string& text) {
    if (HasNoText(item)) return;
    Invalidate(item);
    if (Is(item, hostsdk::kPopupListType)) {
        WxADMList* list = item->list.get();
        for (size_t i = 0; list && i < list->entries.size(); ++i) {
            // The first entry with this text wins where several read the same. If none does, the
            // active entry stays as it was and the text is dropped.
            if (list->entries[i]->text == text) {
                list->active = static_cast<int32_t>(i);
                break;
            }
        }
        return;
    }
    item->text = text;
}

// Fills a snapshot of the item. The strings and the array it points to are not copied: they belong
// to the item and to entryTexts, so the record holds only while both are left unchanged.
hostsdk::DialogItemRecord ItemRecord(WxADMItem* item, std::vector<const char*>* entryTexts) {
    hostsdk::DialogItemRecord r{};
    r.id = item->id;
    r.type = item->type;
    r.boolValue = item->boolValue;
    r.visible = item->visible;
    r.enabled = item->enabled;
    // Given with the last pixel's coordinates, the same as ItemGetBoundsRect answers.
    r.bounds = {item->bounds.left, item->bounds.top, item->bounds.right - 1, item->bounds.bottom - 1};
    r.font = item->font;
    r.pictureId = item->pictureId;
    // Stays so for items without a list, which keeps them apart from one whose first row, 0, is
    // active.
    r.activeEntry = -1;
    if (item->list) {
        // Appends to the caller's vector, which should come in empty, since its whole size is
        // taken as the entry count. A separator is listed as "-" whatever text it holds.
        for (auto& entry : item->list->entries) entryTexts->push_back(entry->separator ? "-" : entry->text.c_str());
        r.activeEntry = item->list->listBox ? SelectedRow(item->list.get()) : item->list->active;
    }
    r.entryCount = static_cast<int32_t>(entryTexts->size());
    // Read only after the last push_back, because growing the vector may move its storage.
    r.entries = entryTexts->data();
    r.units = item->units;
    r.precision = item->precision;
    r.minimum = item->minimum;
    r.maximum = item->maximum;
    r.smallIncrement = item->smallIncrement;
    r.largeIncrement = item->largeIncrement;
    r.position = item->intValue;
    r.userData = item->userData;
    r.cursorId = item->cursorId;
    r.invalidations = item->invalidations;
    r.paints = item->paints;
    return r;
}

}  // namespace plexant::dm
