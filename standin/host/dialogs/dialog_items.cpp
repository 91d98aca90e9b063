// "ADM Item Suite" of the headless dialog manager: items of every type hold
// their text, values, units, limits, pictures, bounds and procs; and
// ItemState, an item as a script reads it.
// Divisions: the Item suite; ItemState.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dialog_model.h"
#include "room.h"

namespace standin {
namespace detail {
namespace {

// ---- Item suite -------------------------------------------------------------------

// clang-format off
const char* const kItemTypes[] = {
    hostsdk::kTextStaticType,       hostsdk::kTextEditType,          hostsdk::kTextPushButtonType,
    hostsdk::kPicturePushButtonType, hostsdk::kSpinEditType,         hostsdk::kPopupListType,
    hostsdk::kTextEditPopupType,    hostsdk::kListBoxType,           hostsdk::kTextCheckBoxType,
    hostsdk::kTextRadioButtonType,  hostsdk::kPictureRadioButtonType, hostsdk::kPictureStaticType,
    hostsdk::kFrameType,            hostsdk::kUserType,              hostsdk::kScrollbarType,
    hostsdk::kSliderType,           hostsdk::kPictureCheckBoxButtonType,
};
// clang-format on

hostsdk::ItemRef ItemCreate(hostsdk::DialogRef dialogRef, int32_t id, const char* type, const hostsdk::DialogRect* rect,
                            hostsdk::ItemInitProc init, void* userData) {
    // A result other than kNoError ends the creation here, before anything is allocated or added
    // to the dialog, so there is nothing to undo. The caller gets null, as for an unknown type or
    // a dialog that does not resolve.
    if (EnterCall("ADM Item Suite.ItemCreate") != hostsdk::kNoError) return nullptr;
    DmDialog* dialog = ToDialog(dialogRef);
    if (dialog == nullptr || type == nullptr) return nullptr;
    // Types are compared by their characters, not by address, so a plug-in may pass its own copy
    // of a type name. A name outside kItemTypes creates nothing.
    const bool known = std::any_of(std::begin(kItemTypes), std::end(kItemTypes),
                                   [type](const char* t) { return std::strcmp(t, type) == 0; });
    if (!known) return nullptr;
    auto item = std::make_unique<DmItem>();
    // Set before any use of the item: Origin, ItemActivate and ItemGetPluginRef follow this
    // pointer without a null check.
    item->dialog = dialog;
    item->id = id;
    item->type = type;
    item->userData = userData;
    // The rectangle is stored as given, with no pixel added, unlike in ItemSetBoundsRect. An item
    // created with {10, 10, 110, 30} therefore reads back from ItemGetBoundsRect as {10, 10, 109,
    // 29}. Without a rectangle the bounds keep their default.
    if (rect != nullptr) item->bounds = *rect;
    // Of the two types with a position, only the slider gets a starting one here; a scrollbar
    // keeps the field's default.
    if (Is(item.get(), hostsdk::kSliderType)) item->intValue = 254;
    // These three types own a list, and for every other type created here ItemGetList answers
    // null. The item holds the list through a unique_ptr, so the two are freed together.
    if (Is(item.get(), hostsdk::kPopupListType) || Is(item.get(), hostsdk::kTextEditPopupType) ||
        Is(item.get(), hostsdk::kListBoxType)) {
        item->list = std::make_unique<DmList>();
        item->list->item = Ref(item.get());
        item->list->listBox = Is(item.get(), hostsdk::kListBoxType);
        // The entry rectangle is local to the list: an item from 10 to 110 across gives {0, 0,
        // 100, 20}. The width is taken once; the functions below that resize the item do not
        // update it.
        item->list->entryRect = {0, 0, item->bounds.right - item->bounds.left, 20};
        Dm().live.insert(item->list.get());
    }
    // Taken before the move, which leaves the unique_ptr empty. The object itself stays at the
    // same address when the dialog's container moves its pointers, so raw and the refs made from
    // it remain good.
    DmItem* raw = item.get();
    Dm().live.insert(raw);
    dialog->items.push_back(std::move(item));
    // Runs last, when the item is registered and already among the dialog's items, so that the
    // proc can use the other suite functions on it. Whatever text or values the proc sets are in
    // place when the caller gets the ref.
    if (init != nullptr) init(Ref(raw));
    return Ref(raw);
}

void ItemDestroy(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Read out first, so that the erase below need not go through the item after its teardown.
    DmDialog* dialog = item->dialog;
    DestroyItemObject(item);
    // This erase frees the DmItem through its unique_ptr, so it has to come after
    // DestroyItemObject, which still needs the object.
    std::erase_if(dialog->items, [item](const auto& i) { return i.get() == item; });
}

// A new draw proc changes what the item looks like, hence the repaint. The track proc, notify proc
// and mask change only how it reacts, so their setters just store the value.
void ItemSetDrawProc(hostsdk::ItemRef ref, hostsdk::ItemDrawProc proc) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->drawProc = proc;
    Invalidate(item);
}
hostsdk::ItemDrawProc ItemGetDrawProc(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->drawProc : nullptr;
}
void ItemDefaultDraw(hostsdk::ItemRef ref, hostsdk::DrawerRef drawer) {
    DmItem* item = ToItem(ref);
    DmDrawer* d = ToDrawer(drawer);
    if (item != nullptr && d != nullptr) DrawPlainLook(item, d);
}
void ItemSetTrackProc(hostsdk::ItemRef ref, hostsdk::ItemTrackProc proc) {
    if (DmItem* item = ToItem(ref)) item->trackProc = proc;
}
hostsdk::ItemTrackProc ItemGetTrackProc(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->trackProc : nullptr;
}
// Answers 1 for every event and reads neither ref, so a track proc that hands its event on here
// gets the same result for any item.
int32_t ItemDefaultTrack(hostsdk::ItemRef, hostsdk::TrackerRef) { return 1; }
void ItemSetMask(hostsdk::ItemRef ref, int32_t mask) {
    if (DmItem* item = ToItem(ref)) item->mask = mask;
}
int32_t ItemGetMask(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->mask : 0;
}
void ItemSetNotifyProc(hostsdk::ItemRef ref, hostsdk::ItemNotifyProc proc) {
    if (DmItem* item = ToItem(ref)) item->notifyProc = proc;
}
hostsdk::ItemNotifyProc ItemGetNotifyProc(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->notifyProc : nullptr;
}
void ItemDefaultNotify(hostsdk::ItemRef, hostsdk::NotifierRef) {}
// As the user's change would, but never ending the dialog. A user item
// without a notify proc of its own gets the host's default handling, which
// repaints it (the plot dialog's rulers follow the zoom so).
void ItemNotify(hostsdk::ItemRef ref, hostsdk::NotifierRef) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Only marks the item for repaint; control still goes on to NotifyItem at the end.
    if (Is(item, hostsdk::kUserType) && item->notifyProc == nullptr) Invalidate(item);
    // The button is switched on before the notification, so that a notify proc reading its value
    // already sees 1. A check box is not toggled: it is notified with the value it has.
    if (Is(item, hostsdk::kTextRadioButtonType) || Is(item, hostsdk::kPictureRadioButtonType)) item->boolValue = 1;
    // A list box notifies through its entries. The first selected one in list order is reported,
    // and with no selection nothing is notified at all.
    if (Is(item, hostsdk::kListBoxType) && item->list) {
        for (auto& entry : item->list->entries)
            if (entry->selected) {
                NotifyEntry(item->list.get(), entry.get());
                // One entry is enough, and leaving at once means the loop does not touch the
                // entries again after the call.
                break;
            }
        // Returns whether or not an entry was found, so a list box with a list does not reach
        // NotifyItem as well.
        return;
    }
    NotifyItem(item);
}
// An item has room for one timer: a second call overwrites the procs and the interval of the
// first. The unnamed third argument is ignored. Nothing is called from here; the fields only
// record that the timer runs.
hostsdk::TimerRef ItemCreateTimer(hostsdk::ItemRef ref, int32_t milliseconds, int32_t, hostsdk::ItemTimerProc proc,
                                  hostsdk::ItemTimerAbortProc abortProc) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return nullptr;
    item->timerProc = proc;
    item->timerAbortProc = abortProc;
    item->timerMilliseconds = milliseconds;
    item->timerRunning = true;
    // The timer has no object of its own. Its handle is the item's address under another type, so
    // it lasts no longer than the item.
    return reinterpret_cast<hostsdk::TimerRef>(item);
}
void ItemAbortTimer(hostsdk::ItemRef ref, hostsdk::TimerRef timer) {
    DmItem* item = ToItem(ref);
    // A timer that is not running is left alone, so aborting twice in a row calls the abort proc
    // once.
    if (item == nullptr || timer == nullptr || !item->timerRunning) return;
    // Cleared before the proc is called: if the proc aborts the same timer again, the check above
    // returns instead of recursing.
    item->timerRunning = false;
    if (item->timerAbortProc != nullptr) item->timerAbortProc(ref, timer, 2147483647);
}
void ItemSetUserData(hostsdk::ItemRef ref, void* userData) {
    if (DmItem* item = ToItem(ref)) item->userData = userData;
}
void* ItemGetUserData(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->userData : nullptr;
}
int32_t ItemGetID(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    // A ref that resolves to no item gives -1, which keeps it apart from an item whose id is 0.
    return item ? item->id : -1;
}
hostsdk::DialogRef ItemGetDialog(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? Ref(item->dialog) : nullptr;
}
hostsdk::ListRef ItemGetList(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item && item->list ? Ref(item->list.get()) : nullptr;
}
// The index is ignored: a valid item answers with itself whatever child is asked for, and an
// invalid ref gives null.
hostsdk::ItemRef ItemGetChildItem(hostsdk::ItemRef ref, int32_t) { return ToItem(ref) ? ref : nullptr; }
hostsdk::PluginRef ItemGetPluginRef(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->dialog->plugin : nullptr;
}
const char* ItemGetType(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    // The pointer is into the item's own string, so a caller that needs the type after the item is
    // destroyed must copy it.
    return item ? item->type.c_str() : "";
}
void ItemSetStyle(hostsdk::ItemRef ref, int32_t style) {
    if (DmItem* item = ToItem(ref)) item->style = style;
}
int32_t ItemGetStyle(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->style : 0;
}
void ItemShow(hostsdk::ItemRef ref, int32_t show) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->visible = show != 0;
    Invalidate(item);
}
int32_t ItemIsVisible(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item && item->visible ? 1 : 0;
}
void ItemEnable(hostsdk::ItemRef ref, int32_t enable) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->enabled = enable != 0;
    Invalidate(item);
}
int32_t ItemIsEnabled(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item && item->enabled ? 1 : 0;
}
void ItemActivate(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    // At most one item of a dialog is active. The loop clears this item too, so its own flag must
    // be set after the loop.
    for (auto& other : item->dialog->items) other->active = false;
    item->active = true;
}
// Rectangles as the host answers them: the last pixel's coordinates on the
// right and at the bottom, so a rectangle set as bounds or as the local
// rectangle reads back the same.
void ItemSetLocalRect(hostsdk::ItemRef ref, const hostsdk::DialogRect* rect) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || rect == nullptr) return;
    // Only the size is taken from the rectangle; the item's top left corner stays. With bounds
    // starting at 10, a local rectangle from 0 to 99 gives a right edge of 10 + 99 + 1 = 110, and
    // ItemGetLocalRect reads back 110 - 10 - 1 = 99.
    item->bounds.right = item->bounds.left + (rect->right - rect->left) + 1;
    item->bounds.bottom = item->bounds.top + (rect->bottom - rect->top) + 1;
    Invalidate(item);
}
void ItemGetLocalRect(hostsdk::ItemRef ref, hostsdk::DialogRect* rect) {
    DmItem* item = ToItem(ref);
    if (rect == nullptr) return;
    *rect = {};
    // The rectangle has been zeroed by now, so a caller with an invalid ref reads zeros and not
    // its own old contents.
    if (item == nullptr) return;
    rect->right = item->bounds.right - item->bounds.left - 1;
    rect->bottom = item->bounds.bottom - item->bounds.top - 1;
}
void ItemSetBoundsRect(hostsdk::ItemRef ref, const hostsdk::DialogRect* rect) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || rect == nullptr) return;
    // Stored edges lie one past the last pixel: {10, 20, 109, 39} is kept as {10, 20, 110, 40},
    // and ItemGetBoundsRect takes the 1 off again.
    item->bounds = {rect->left, rect->top, rect->right + 1, rect->bottom + 1};
    Invalidate(item);
}
void ItemGetBoundsRect(hostsdk::ItemRef ref, hostsdk::DialogRect* rect) {
    DmItem* item = ToItem(ref);
    if (rect == nullptr) return;
    *rect = item ? hostsdk::DialogRect{item->bounds.left, item->bounds.top, item->bounds.right - 1,
                                      item->bounds.bottom - 1}
                 : hostsdk::DialogRect{};
}
void ItemGetBestSize(hostsdk::ItemRef ref, hostsdk::DialogPoint* size) {
    DmItem* item = ToItem(ref);
    if (size == nullptr) return;
    *size = {};
    if (item == nullptr) return;
    // GetText decides what is measured. Types without a text, such as pictures and list boxes,
    // keep the size 0 by 0, and a popup list is measured by its active entry alone, not by its
    // widest one.
    const std::string text = GetText(item);
    if (text.empty()) return;
    size->h = TextWidth(text, item->font);
    size->v = FontHeight(item->font) * TextLineCount(text);
}
void ItemSize(hostsdk::ItemRef ref, int32_t width, int32_t height) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Width and height are plain extents, so no pixel is added: a width of 100 at left 10 gives a
    // right edge of 110, which ItemGetLocalRect then answers as 99.
    item->bounds.right = item->bounds.left + width;
    item->bounds.bottom = item->bounds.top + height;
    Invalidate(item);
}
// The item's top left corner on screen, the offset shared by the four conversions below. With the
// dialog at 100 and the item at 10 within it, the offset is 110, so local 5 is screen 115. Needs a
// non-null item.
hostsdk::DialogPoint Origin(const DmItem* item) {
    return {item->dialog->bounds.left + item->bounds.left, item->dialog->bounds.top + item->bounds.top};
}
void ItemLocalToScreenPoint(hostsdk::ItemRef ref, hostsdk::DialogPoint* p) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || p == nullptr) return;
    const auto o = Origin(item);
    p->h += o.h;
    p->v += o.v;
}
void ItemScreenToLocalPoint(hostsdk::ItemRef ref, hostsdk::DialogPoint* p) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || p == nullptr) return;
    const auto o = Origin(item);
    p->h -= o.h;
    p->v -= o.v;
}
// Both corners move by the same offset, so the size is kept. No pixel is added or taken off here,
// unlike in the bounds functions.
void ItemLocalToScreenRect(hostsdk::ItemRef ref, hostsdk::DialogRect* r) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || r == nullptr) return;
    const auto o = Origin(item);
    *r = {r->left + o.h, r->top + o.v, r->right + o.h, r->bottom + o.v};
}
void ItemScreenToLocalRect(hostsdk::ItemRef ref, hostsdk::DialogRect* r) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || r == nullptr) return;
    const auto o = Origin(item);
    *r = {r->left - o.h, r->top - o.v, r->right - o.h, r->bottom - o.v};
}
void ItemInvalidate(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Counts requests made through this function. The setters in this file call Invalidate
    // directly and so do not add to the count here that ItemState reports.
    ++item->invalidations;
    Invalidate(item);
}
void ItemUpdate(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    // Paints at once, but only what is due: the dialog must be shown, the item visible and a
    // repaint pending. Otherwise the call does nothing.
    if (item == nullptr || !item->dialog->shown || !item->visible || !item->needsPaint) return;
    // Kept before painting, so that the report afterwards does not read the item again.
    DmDialog* dialog = item->dialog;
    PaintItem(item);
    ReportFloatingRedraw(dialog);
}
int32_t ItemSetCursorID(hostsdk::ItemRef ref, hostsdk::PluginRef, int32_t id) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return 0;
    item->cursorId = id;
    return 1;
}
void ItemGetCursorID(hostsdk::ItemRef ref, hostsdk::PluginRef, int32_t* id) {
    DmItem* item = ToItem(ref);
    if (id != nullptr) *id = item ? item->cursorId : 0;
}
// Defines the setter and getter of one picture slot. Setting repaints the item even if the id is
// the same; an invalid ref is ignored by the setter and read as 0 by the getter.
#define PICTURE_SLOTS(SET, GET, FIELD)                       \
    void SET(hostsdk::ItemRef ref, int32_t id) {             \
        DmItem* item = ToItem(ref);                          \
        if (item == nullptr) return;                         \
        item->FIELD = id;                                    \
        Invalidate(item);                                    \
    }                                                        \
    int32_t GET(hostsdk::ItemRef ref) {                      \
        DmItem* item = ToItem(ref);                          \
        return item ? item->FIELD : 0;                       \
    }
PICTURE_SLOTS(ItemSetPictureID, ItemGetPictureID, pictureId)
PICTURE_SLOTS(ItemSetSelectedPictureID, ItemGetSelectedPictureID, selectedPictureId)
PICTURE_SLOTS(ItemSetDisabledPictureID, ItemGetDisabledPictureID, disabledPictureId)
#undef PICTURE_SLOTS
void ItemSetTipString(hostsdk::ItemRef ref, const char* tip) {
    // A null tip clears the text, since a std::string must not be assigned a null pointer.
    if (DmItem* item = ToItem(ref)) item->tip = tip ? tip : "";
}
void ItemGetTipString(hostsdk::ItemRef ref, char* buffer, int32_t length) {
    DmItem* item = ToItem(ref);
    // An invalid ref still writes an empty string, so the buffer is terminated whenever it has
    // room. CopyOut counts the terminator in length: a buffer of 8 takes at most 7 bytes of text.
    CopyOut(item ? item->tip : "", buffer, length);
}
void ItemSetFont(hostsdk::ItemRef ref, int32_t font) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Two fonts are told apart, 2 and 0. Any other number is stored as 0, so setting 5 reads back
    // as 0.
    item->font = font == 2 ? 2 : 0;
    Invalidate(item);
}
int32_t ItemGetFont(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->font : 0;
}
void ItemSetText(hostsdk::ItemRef ref, const char* text) {
    // For an item without a position, GetFloat later compares the text with exactText, so a text
    // that differs from the one SetFloat left is read as a new number.
    if (DmItem* item = ToItem(ref)) SetItemText(item, text ? text : "");
}
void ItemGetText(hostsdk::ItemRef ref, char* buffer, int32_t length) {
    DmItem* item = ToItem(ref);
    CopyOut(item ? GetText(item) : "", buffer, length);
}
int32_t ItemGetTextLength(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    // A length in bytes, not characters, and capped in the answer only: a text of 300 bytes
    // reports 255 but is not shortened.
    return item ? static_cast<int32_t>(std::min<size_t>(GetText(item).size(), 255)) : 0;
}
void ItemSetMaxTextLength(hostsdk::ItemRef ref, int32_t length) {
    // Only stores the limit; a text already in the item is not cut here.
    if (DmItem* item = ToItem(ref)) item->maxTextLength = length;
}
void ItemSetJustify(hostsdk::ItemRef ref, int32_t justify) {
    if (DmItem* item = ToItem(ref)) item->justify = justify;
}
int32_t ItemGetJustify(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->justify : 0;
}
void ItemSetUnits(hostsdk::ItemRef ref, int32_t unit) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Set before GetFloat runs, so a typed number without a unit is read in the new one: after a
    // change to inches, "2" counts as 144 points.
    item->units = unit;
    // Shows the same value in the new unit: 72 points shown as "72 pt" still match exactText, so
    // the exact 72 is formatted again as "1 in". Unit 0 leaves the text as it stands.
    if (unit != 0) SetFloat(item, GetFloat(item));
}
int32_t ItemGetUnits(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->units : 0;
}
void ItemSetPrecision(hostsdk::ItemRef ref, int32_t decimals) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    // Stored as given and read back so; FormatItemNumber limits it to 0 to 20 when it prints.
    item->precision = decimals;
    // Reformats from the exact value, not from the rounded text. In points, and within its limits,
    // 0.125 shows as "0.1 pt" at precision 1, and going back to 3 shows "0.125 pt" again.
    SetFloat(item, GetFloat(item));
}
int32_t ItemGetPrecision(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->precision : 0;
}
void ItemSetBooleanValue(hostsdk::ItemRef ref, int32_t value) {
    DmItem* item = ToItem(ref);
    // Types without a boolean ignore the call, and the getter answers 0 for them whatever the
    // field holds.
    if (item == nullptr || !HasBoolean(item)) return;
    item->boolValue = value != 0;
    Invalidate(item);
}
int32_t ItemGetBooleanValue(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item && HasBoolean(item) ? item->boolValue : 0;
}
void ItemSetIntValue(hostsdk::ItemRef ref, int32_t value) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    if (HasPosition(item)) {
        // The position is stored as given, while SetFloat clamps it to the limits first.
        item->intValue = value;
        Invalidate(item);
        return;
    }
    // The text becomes bare digits, with no unit and no clamping, where SetFloat would write the
    // unit after the number.
    SetItemText(item, std::to_string(value));
    if (Is(item, hostsdk::kSpinEditType)) {
        // Read back through GetText, so that the later comparison is with the text the item really
        // holds. The number counts in the item's units: 2 in an item in inches gives an exact
        // value of 144 points. Without this refresh, a text that holds no number would later fall
        // back to an older value.
        item->exactText = GetText(item);
        item->exactValue = ParseItemNumber(item, item->exactText);
    }
}
int32_t ItemGetIntValue(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return 0;
    if (HasPosition(item)) return item->intValue;
    // Reads the leading whole number of the shown text, in the item's units and not in points:
    // "1.75 in" gives 1, while ItemGetFloatValue gives 126. A text with no leading number gives 0.
    return std::atoi(GetText(item).c_str());
}
void ItemSetFloatValue(hostsdk::ItemRef ref, float points) {
    if (DmItem* item = ToItem(ref)) SetFloat(item, points);
}
float ItemGetFloatValue(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? GetFloat(item) : 0.0f;
}
// Defines the four accessors of one limit. The integer pair works through the float pair, so both
// share one float field: a limit set to 2.75 reads as 2 through the integer getter, which
// truncates. Setting a limit does not move the current value; the next SetFloat applies it.
#define LIMIT_SLOTS(SETF, GETF, SETI, GETI, FIELD)                           \
    void SETF(hostsdk::ItemRef ref, float v) {                               \
        if (DmItem* item = ToItem(ref)) item->FIELD = v;                     \
    }                                                                        \
    float GETF(hostsdk::ItemRef ref) {                                       \
        DmItem* item = ToItem(ref);                                          \
        return item ? item->FIELD : 0.0f;                                    \
    }                                                                        \
    void SETI(hostsdk::ItemRef ref, int32_t v) { SETF(ref, static_cast<float>(v)); } \
    int32_t GETI(hostsdk::ItemRef ref) { return static_cast<int32_t>(GETF(ref)); }
// The limits may be set in either order. While the maximum is below the minimum, SetFloat uses the
// minimum for both: with 10 and 5, every value becomes 10.
LIMIT_SLOTS(ItemSetMinFloatValue, ItemGetMinFloatValue, ItemSetMinIntValue, ItemGetMinIntValue, minimum)
LIMIT_SLOTS(ItemSetMaxFloatValue, ItemGetMaxFloatValue, ItemSetMaxIntValue, ItemGetMaxIntValue, maximum)
#undef LIMIT_SLOTS
void ItemSetSmallIncrement(hostsdk::ItemRef ref, float step) {
    if (DmItem* item = ToItem(ref)) item->smallIncrement = step;
}
float ItemGetSmallIncrement(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->smallIncrement : 0.0f;
}
void ItemSetLargeIncrement(hostsdk::ItemRef ref, float step) {
    if (DmItem* item = ToItem(ref)) item->largeIncrement = step;
}
float ItemGetLargeIncrement(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->largeIncrement : 0.0f;
}

// Fills the table of functions that plug-ins call through. It starts zeroed, so an entry not
// assigned here stays null; a new suite function must be added here as well as defined above.
hostsdk::ADMItemSuite MakeItemSuite() {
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

// One table serves every caller. It is filled by a function call, so the initialiser of a global
// in another source file may run before it is ready.
const hostsdk::ADMItemSuite kADMItemSuite = MakeItemSuite();

}  // namespace

// The way to the table from outside the unnamed namespace. The pointer is to a static object, so
// callers may keep it and must not free it.
const hostsdk::ADMItemSuite* ADMItemSuiteRecord() { return &kADMItemSuite; }

}  // namespace detail

// ---- ItemState --------------------------------------------------------------------

DialogItemState ItemState(hostsdk::ItemRef ref) {
    DialogItemState state;
    detail::DmItem* item = detail::ToItem(ref);
    // A ref that is not one of this manager's items is passed to LentItemState, which gets the
    // default state to fill in.
    if (item == nullptr) {
        detail::LentItemState(ref, &state);
        return state;
    }
    state.id = item->id;
    state.type = item->type;
    state.text = detail::ItemValueText(item);
    state.boolValue = item->boolValue;
    state.visible = item->visible;
    state.enabled = item->enabled;
    // The same convention as ItemGetBoundsRect, with the last pixel's coordinates, so a script and
    // a plug-in see equal bounds.
    state.bounds = {item->bounds.left, item->bounds.top, item->bounds.right - 1, item->bounds.bottom - 1};
    state.font = item->font;
    state.pictureId = item->pictureId;
    state.units = item->units;
    state.precision = item->precision;
    state.minimum = item->minimum;
    state.maximum = item->maximum;
    state.smallIncrement = item->smallIncrement;
    state.largeIncrement = item->largeIncrement;
    // Copied for every type, though it is the item's value only where HasPosition holds; the
    // boolean above is likewise copied without asking HasBoolean.
    state.position = item->intValue;
    state.userData = item->userData;
    state.cursorId = item->cursorId;
    state.invalidations = item->invalidations;
    state.paints = item->paints;
    if (item->list) {
        // A separator takes a place in the list as "-", so that the indices match those of the
        // item's own entries and activeEntry points at the right one.
        for (auto& entry : item->list->entries) state.entries.push_back(entry->separator ? "-" : entry->text);
        state.activeEntry = item->list->active;
        if (item->list->listBox) {
            // A list box goes by its selected flags and not by the list's active index, which is
            // dropped here. The first selected entry is reported, the same one ItemNotify picks:
            // with entries 2 and 4 selected the answer is 2, and with none it is -1.
            state.activeEntry = -1;
            for (size_t i = 0; i < item->list->entries.size(); ++i)
                if (item->list->entries[i]->selected) {
                    state.activeEntry = static_cast<int32_t>(i);
                    break;
                }
        }
    }
    return state;
}

}  // namespace standin
