// "ADM List Suite" and "ADM Entry Suite" of the headless dialog manager: the
// entries of list boxes, popup lists and popup menus.
#include <algorithm>
#include <cstring>

#include "dialog_model.h"
#include "room.h"

namespace standin::detail {
namespace {

// Finds the entry by address in its own list, so two entries with equal text or id are still told
// apart. EntryDestroy and EntryGetIndex count on the position being worked out afresh, because
// inserts and removals shift it.
int32_t IndexOf(const DmEntry* entry) {
    const DmList* list = entry->list;
    for (size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i].get() == entry) return static_cast<int32_t>(i);
    return -1;
}

// The active entry is kept in two ways: list boxes carry a selected flag on the entries, while
// popups and menus keep one index in the list. With several flags set, the first flagged entry
// counts as active. Both ways give -1 for none.
int32_t ActiveIndex(const DmList* list) {
    if (!list->listBox) return list->active;
    for (size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i]->selected) return static_cast<int32_t>(i);
    return -1;
}

// An entry repaints with its list.
void InvalidateList(DmList* list) {
    // ToItem checks that the owning item is still registered, so a list without an item, or with
    // one already gone, skips the repaint.
    if (DmItem* item = ToItem(list->item)) Invalidate(item);
}

// Shared by ListInsertEntry and EntryCreate. The list owns the new entry through a unique_ptr, so
// the raw pointer handed back stays valid when the vector grows or shifts.
DmEntry* Insert(DmList* list, int32_t index) {
    // Out-of-range positions are pulled to the nearest end: with three entries, 99 becomes 3
    // (append) and -5 becomes 0. The insert below needs an iterator within the vector.
    index = std::clamp(index, 0, static_cast<int32_t>(list->entries.size()));
    auto entry = std::make_unique<DmEntry>();
    entry->list = list;
    DmEntry* raw = entry.get();
    list->entries.insert(list->entries.begin() + index, std::move(entry));
    // Keeps the index on the same entry after the shift. With active at 2, inserting at 1 or 2
    // makes it 3, while inserting at 3 leaves it. An active of -1 is below every clamped index, so
    // none stays none. List boxes need nothing here, as their flags move with the entries.
    if (!list->listBox && list->active >= index) ++list->active;
    // ToEntry accepts registered addresses only, so without this the new reference would be
    // treated as dead by the entry functions.
    Dm().live.insert(raw);
    InvalidateList(list);
    return raw;
}

// ---- List suite ---------------------------------------------------------------------

hostsdk::ItemRef ListGetItem(hostsdk::ListRef ref) {
    DmList* list = ToList(ref);
    return list ? list->item : nullptr;
}
void ListSetEntryDrawProc(hostsdk::ListRef ref, hostsdk::EntryDrawProc proc) {
    DmList* list = ToList(ref);
    if (list == nullptr) return;
    list->drawProc = proc;
    // A new draw procedure changes how the rows look, hence the repaint; the track and notify
    // setters below need none.
    InvalidateList(list);
}
void ListSetEntryTrackProc(hostsdk::ListRef ref, hostsdk::EntryTrackProc proc) {
    if (DmList* list = ToList(ref)) list->trackProc = proc;
}
void ListSetEntryNotifyProc(hostsdk::ListRef ref, hostsdk::EntryNotifyProc proc) {
    if (DmList* list = ToList(ref)) list->notifyProc = proc;
}
// Rows keep their height of kListRowHeight, as the host's list control does.
void ListSetEntryHeight(hostsdk::ListRef, int32_t) {}
void ListSetEntryRect(hostsdk::ListRef ref, const hostsdk::DialogRect* rect) {
    if (DmList* list = ToList(ref); list && rect) {
        // The stored form differs from the argument's: right and bottom hold width and height. A
        // rectangle (10,20)-(110,36) is kept as 10, 20, 100, 16. EntryDefaultDraw and the entry
        // rectangle functions read this form directly.
        list->entryRect = {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    }
}
void ListGetEntryRect(hostsdk::ListRef ref, hostsdk::DialogRect* rect) {
    DmList* list = ToList(ref);
    // The output is cleared before the list is checked, so a dead list gives an empty rectangle
    // instead of leaving the caller's old values.
    if (rect == nullptr) return;
    *rect = {};
    if (list == nullptr) return;
    const auto& r = list->entryRect;  // x, y, width, height
    *rect = {r.left, r.top, r.left + r.right, r.top + r.bottom};
}
hostsdk::EntryRef ListInsertEntry(hostsdk::ListRef ref, int32_t index) {
    DmList* list = ToList(ref);
    return list ? Ref(Insert(list, index)) : nullptr;
}
void EntryDestroy(hostsdk::EntryRef ref);
void ListRemoveEntry(hostsdk::ListRef ref, int32_t index) {
    DmList* list = ToList(ref);
    if (list == nullptr || index < 0 || index >= static_cast<int32_t>(list->entries.size())) return;
    // Goes through EntryDestroy so that the active index, the tracked pointer and the live set are
    // brought up to date in one place.
    EntryDestroy(Ref(list->entries[index].get()));
}
// The loop does not stop at a match, so when several entries share an id the last one in the list
// is returned.
hostsdk::EntryRef ListFindEntry(hostsdk::ListRef ref, int32_t id) {
    DmList* list = ToList(ref);
    if (list == nullptr) return nullptr;
    DmEntry* found = nullptr;
    for (auto& entry : list->entries)
        if (entry->id == id) found = entry.get();
    return found ? Ref(found) : nullptr;
}
hostsdk::EntryRef ListIndexEntry(hostsdk::ListRef ref, int32_t index) {
    DmList* list = ToList(ref);
    // The negative check also serves ListGetActiveEntry, which passes on -1 when nothing is active
    // and gets null back.
    if (list == nullptr || index < 0 || index >= static_cast<int32_t>(list->entries.size())) return nullptr;
    return Ref(list->entries[index].get());
}
hostsdk::EntryRef ListGetActiveEntry(hostsdk::ListRef ref) {
    DmList* list = ToList(ref);
    if (list == nullptr) return nullptr;
    return ListIndexEntry(ref, ActiveIndex(list));
}
int32_t ListNumberOfEntries(hostsdk::ListRef ref) {
    DmList* list = ToList(ref);
    return list ? static_cast<int32_t>(list->entries.size()) : 0;
}
int32_t ListNumberOfSelectedEntries(hostsdk::ListRef ref) {
    DmList* list = ToList(ref);
    if (list == nullptr) return 0;
    // A popup or menu has one index, so its count is 0 or 1; a list box counts its flags.
    if (!list->listBox) return list->active >= 0 ? 1 : 0;
    return static_cast<int32_t>(std::count_if(list->entries.begin(), list->entries.end(),
                                              [](const auto& e) { return e->selected; }));
}
void ListSetEntryMask(hostsdk::ListRef ref, int32_t mask) {
    if (DmList* list = ToList(ref)) list->mask = mask;
}

// ---- Entry suite --------------------------------------------------------------------

hostsdk::EntryRef EntryCreate(hostsdk::ListRef ref) {
    DmList* list = ToList(ref);
    // The current size is the position after the last entry, so the new entry is appended.
    return list ? Ref(Insert(list, static_cast<int32_t>(list->entries.size()))) : nullptr;
}
// Unhooks the entry from what refers to it, then frees it by erasing it from the vector. A dead
// reference is ignored, so destroying the same entry twice in a row does no harm.
void EntryDestroy(hostsdk::EntryRef ref) {
    DmEntry* entry = ToEntry(ref);
    if (entry == nullptr) return;
    // List and index are read first because the entry is gone after the erase, and the repaint
    // still needs the list.
    DmList* list = entry->list;
    const int32_t index = IndexOf(entry);
    if (!list->listBox) {
        // Removing the active entry leaves none active. Removing an earlier one moves the index
        // down with its entry: active 3 becomes 2 when entry 1 goes. Later removals do not affect
        // it.
        if (list->active == index) list->active = -1;
        else if (list->active > index) --list->active;
    }
    // The list would otherwise keep a pointer to freed memory.
    if (list->tracked == entry) list->tracked = nullptr;
    Dm().live.erase(entry);
    list->entries.erase(list->entries.begin() + index);
    InvalidateList(list);
}
// The entry's text at the top left of the list's entry rectangle (list boxes only).
void EntryDefaultDraw(hostsdk::EntryRef ref, hostsdk::DrawerRef drawer) {
    DmEntry* entry = ToEntry(ref);
    if (entry == nullptr || !entry->list->listBox) return;
    const hostsdk::DialogPoint at{entry->list->entryRect.left, entry->list->entryRect.top};
    ADMDrawerSuiteRecord()->DrawerDrawTextAt(drawer, entry->text.c_str(), &at);
}
int32_t EntryDefaultTrack(hostsdk::EntryRef, hostsdk::TrackerRef) { return 1; }
void EntryDefaultNotify(hostsdk::EntryRef, hostsdk::NotifierRef) {}
int32_t EntryGetIndex(hostsdk::EntryRef ref) {
    DmEntry* entry = ToEntry(ref);
    return entry ? IndexOf(entry) : -1;
}
hostsdk::ListRef EntryGetList(hostsdk::EntryRef ref) {
    DmEntry* entry = ToEntry(ref);
    return entry ? Ref(entry->list) : nullptr;
}
void EntrySetID(hostsdk::EntryRef ref, int32_t id) {
    if (DmEntry* entry = ToEntry(ref)) entry->id = id;
}
int32_t EntryGetID(hostsdk::EntryRef ref) {
    DmEntry* entry = ToEntry(ref);
    return entry ? entry->id : -1;
}
void EntrySetUserData(hostsdk::EntryRef ref, void* userData) {
    if (DmEntry* entry = ToEntry(ref)) entry->userData = userData;
}
void* EntryGetUserData(hostsdk::EntryRef ref) {
    DmEntry* entry = ToEntry(ref);
    return entry ? entry->userData : nullptr;
}
// An entry whose list has no item is left alone. The index or flags are changed before the repaint
// is requested.
void EntryActivate(hostsdk::EntryRef ref, int32_t activate) {
    DmEntry* entry = ToEntry(ref);
    if (entry == nullptr || entry->list->item == nullptr) return;
    DmList* list = entry->list;
    if (list->listBox) {
        // Clearing every flag first keeps activation to a single selected entry. With activate at
        // zero, the list ends up with no selection at all.
        for (auto& e : list->entries) e->selected = false;
        entry->selected = activate != 0;
    } else {
        list->active = activate != 0 ? IndexOf(entry) : -1;
    }
    InvalidateList(list);
}
int32_t EntryIsActive(hostsdk::EntryRef ref) {
    DmEntry* entry = ToEntry(ref);
    // The position of a live entry is 0 or more, so it cannot match the -1 that ActiveIndex gives
    // for none.
    return entry && IndexOf(entry) == ActiveIndex(entry->list) ? 1 : 0;
}
int32_t EntryIsSelected(hostsdk::EntryRef ref) {
    DmEntry* entry = ToEntry(ref);
    if (entry == nullptr) return 0;
    // Differs from EntryIsActive for list boxes: it reads the entry's own flag, so a second
    // flagged entry would be selected yet not active.
    return entry->list->listBox ? entry->selected : IndexOf(entry) == entry->list->active;
}
void EntryCheck(hostsdk::EntryRef ref, int32_t check) {
    if (DmEntry* entry = ToEntry(ref)) entry->checked = check != 0;
}
// The second argument is ignored, so any value, zero included, marks the entry.
void EntryMakeSeparator(hostsdk::EntryRef ref, int32_t) {
    if (DmEntry* entry = ToEntry(ref)) entry->separator = true;
}
void EntryGetLocalRect(hostsdk::EntryRef ref, hostsdk::DialogRect* rect) {
    DmEntry* entry = ToEntry(ref);
    if (entry == nullptr || rect == nullptr) return;
    *rect = {0, 0, entry->list->entryRect.right, kListRowHeight};
}
// Relative to the list's first row, and with inclusive edges, unlike EntryGetLocalRect. At width
// 100, the entry at index 2 spans x from 0 to 99 and y from 2h to 3h - 1, where h is the row
// height.
void EntryGetBoundsRect(hostsdk::EntryRef ref, hostsdk::DialogRect* rect) {
    DmEntry* entry = ToEntry(ref);
    if (entry == nullptr || rect == nullptr) return;
    const int32_t h = kListRowHeight;
    const int32_t top = IndexOf(entry) * h;
    *rect = {0, top, entry->list->entryRect.right - 1, top + h - 1};
}
void EntryInvalidate(hostsdk::EntryRef ref) {
    if (DmEntry* entry = ToEntry(ref)) InvalidateList(entry->list);
}
void EntrySetValue(hostsdk::EntryRef ref, int32_t value) {
    DmEntry* entry = ToEntry(ref);
    if (entry == nullptr) return;
    entry->value = value;
    InvalidateList(entry->list);
}
// The -1 for a dead entry cannot be told from a stored value of -1.
int32_t EntryGetValue(hostsdk::EntryRef ref) {
    DmEntry* entry = ToEntry(ref);
    return entry ? entry->value : -1;
}
void EntrySetText(hostsdk::EntryRef ref, const char* text) {
    DmEntry* entry = ToEntry(ref);
    if (entry == nullptr) return;
    // A null text is stored as empty, since a std::string must not be assigned from a null
    // pointer.
    entry->text = text ? text : "";
    InvalidateList(entry->list);
}
void EntryGetText(hostsdk::EntryRef ref, char* buffer, int32_t length) {
    DmEntry* entry = ToEntry(ref);
    // A length of zero has no room even for the terminator, so nothing is written.
    if (buffer == nullptr || length <= 0) return;
    const std::string text = entry ? entry->text : "";
    // Length counts the terminator: a buffer of 5 takes four bytes, so "Normal" comes out as
    // "Norm". A dead entry gives an empty string.
    const size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

hostsdk::ADMListSuite MakeListSuite() {
    // Value-initialised, so any function pointer not assigned below is null rather than garbage.
    hostsdk::ADMListSuite s{};
    s.ListGetItem = ListGetItem;
    s.ListSetEntryDrawProc = ListSetEntryDrawProc;
    s.ListSetEntryTrackProc = ListSetEntryTrackProc;
    s.ListSetEntryNotifyProc = ListSetEntryNotifyProc;
    s.ListSetEntryHeight = ListSetEntryHeight;
    s.ListSetEntryRect = ListSetEntryRect;
    s.ListGetEntryRect = ListGetEntryRect;
    s.ListInsertEntry = ListInsertEntry;
    s.ListRemoveEntry = ListRemoveEntry;
    s.ListFindEntry = ListFindEntry;
    s.ListIndexEntry = ListIndexEntry;
    s.ListGetActiveEntry = ListGetActiveEntry;
    s.ListNumberOfEntries = ListNumberOfEntries;
    s.ListNumberOfSelectedEntries = ListNumberOfSelectedEntries;
    s.ListSetEntryMask = ListSetEntryMask;
    return s;
}

hostsdk::ADMEntrySuite MakeEntrySuite() {
    hostsdk::ADMEntrySuite s{};
    s.EntryCreate = EntryCreate;
    s.EntryDestroy = EntryDestroy;
    s.EntryDefaultDraw = EntryDefaultDraw;
    s.EntryDefaultTrack = EntryDefaultTrack;
    s.EntryDefaultNotify = EntryDefaultNotify;
    s.EntryGetIndex = EntryGetIndex;
    s.EntryGetList = EntryGetList;
    s.EntrySetID = EntrySetID;
    s.EntryGetID = EntryGetID;
    s.EntrySetUserData = EntrySetUserData;
    s.EntryGetUserData = EntryGetUserData;
    s.EntryActivate = EntryActivate;
    s.EntryIsActive = EntryIsActive;
    s.EntryIsSelected = EntryIsSelected;
    s.EntryCheck = EntryCheck;
    s.EntryMakeSeparator = EntryMakeSeparator;
    s.EntryGetLocalRect = EntryGetLocalRect;
    s.EntryGetBoundsRect = EntryGetBoundsRect;
    s.EntryInvalidate = EntryInvalidate;
    s.EntrySetValue = EntrySetValue;
    s.EntryGetValue = EntryGetValue;
    s.EntrySetText = EntrySetText;
    s.EntryGetText = EntryGetText;
    return s;
}

// Built once during static initialisation; the accessors below hand out these addresses, which
// stay the same for the whole run.
const hostsdk::ADMListSuite kADMListSuite = MakeListSuite();
const hostsdk::ADMEntrySuite kADMEntrySuite = MakeEntrySuite();

}  // namespace

const hostsdk::ADMListSuite* ADMListSuiteRecord() { return &kADMListSuite; }
const hostsdk::ADMEntrySuite* ADMEntrySuiteRecord() { return &kADMEntrySuite; }

}  // namespace standin::detail
