// The host's dialog manager, headless: "ADM Dialog Suite". A modal dialog
// runs its init proc, then the script actions queued for its name, and ends
// as the script says, else as the modal hook says, else as if its default
// button were pressed. Every modal dialog is recorded as it ended.
// Divisions: the manager's state and floating redraws; the dialog's window
// (presses and pictures arranged while busy); dialog objects; the Dialog suite;
// the control functions (queued actions, presses while busy, modeless dialogs,
// descriptions of runs).
#include <algorithm>
#include <cstdio>

#include "dialog_model.h"
#include "host/runtime/room.h"
#include "room.h"

namespace standin {
namespace detail {

// ---- The manager's state and floating redraws ---------------------------------------

DialogManagerState& Dm() {
    // The state is created on first use and kept in State(). If that pointer is reset, the next
    // call starts with an empty manager, so references from here must not be kept across a reset.
    auto& shared = State().dialogManager;
    if (!shared) shared = std::make_shared<DialogManagerState>();
    return *shared;
}

// The pointer is looked up by address and not followed, so a reference to an object already
// destroyed can be tested without reading freed memory.
bool IsLive(const void* object) { return object != nullptr && Dm().live.contains(object); }

DmDialog* ToDialog(hostsdk::DialogRef dialog) {
    return IsLive(dialog) ? reinterpret_cast<DmDialog*>(dialog) : nullptr;
}
DmItem* ToItem(hostsdk::ItemRef item) { return IsLive(item) ? reinterpret_cast<DmItem*>(item) : nullptr; }
DmList* ToList(hostsdk::ListRef list) { return IsLive(list) ? reinterpret_cast<DmList*>(list) : nullptr; }
DmEntry* ToEntry(hostsdk::EntryRef entry) { return IsLive(entry) ? reinterpret_cast<DmEntry*>(entry) : nullptr; }

// Turns a floating dialog's visible items into one ProgressState for the observer: static texts
// become the message, and the first painted user item becomes the bar. Liveness is tested first,
// before any field of the dialog is read.
void ReportFloatingRedraw(DmDialog* dialog) {
    if (!IsLive(dialog) || dialog->modal || !dialog->shown || !dialog->visible) return;
    const auto observer = State().progressObserver;  // a copy, so that it may replace itself
    if (!observer) return;
    ProgressState shown;
    shown.shown = true;
    bool bar = false;
    for (auto& item : dialog->items) {
        if (!item->visible) continue;
        if (item->type == hostsdk::kTextStaticType && !item->text.empty()) {
            // Texts are joined in item order with single spaces: "Saving" and "page 2" give
            // "Saving page 2".
            shown.text += (shown.text.empty() ? "" : " ") + item->text;
        } else if (!bar && item->type == hostsdk::kUserType && PaintedSurface(item.get()) != nullptr) {
            // The bar fills its trough from the left in the highlight colour:
            // its pixels along the middle, read again only from a new picture.
            bar = true;
            // The picture counter acts as a cache key: while it is unchanged, the earlier counts
            // are reused and no pixels are read.
            if (item->barReadFrom != item->pictures) {
                // Half the item's height, counted from its own top, since the picture covers the
                // item alone: bounds from 100 to 120 give row 10.
                const int32_t middle = (item->bounds.bottom - item->bounds.top) / 2;
                item->barDone = RowPixelsOf(item->painted.get(), middle, kHighlightPixel, &item->barTotal);
                item->barReadFrom = item->pictures;
            }
            shown.total = item->barTotal;
            shown.done = item->barDone;
        }
    }
    // Remembered so that DestroyDialogObject sends an empty state when this dialog closes. It is
    // set before the observer runs, as nothing after that call touches the dialog.
    dialog->showsProgress = true;
    observer(shown);
}

}  // namespace detail

namespace {

using namespace detail;

// Declared early because the snapshot code needs it before its definition near the descriptions.
std::string Quoted(const std::string& text);

// The first item with the id wins. A null dialog is accepted so that callers can pass the result
// of ToDialog straight in.
DmItem* FindItem(DmDialog* dialog, int32_t id) {
    if (dialog == nullptr) return nullptr;
    for (auto& item : dialog->items)
        if (item->id == id) return item.get();
    return nullptr;
}

// ---- The dialog's window ------------------------------------------------------------

DmDialog* OfWindow(DialogManagerState& dm, hostsdk::PlatformWindow* window) {
    for (auto& dialog : dm.dialogs)
        if (&dialog->window == window) return dialog.get();
    return nullptr;
}

// A dialog's items are the dialog manager's, not child controls.
hostsdk::HostError AddControl(hostsdk::PlatformWindow*, int32_t, int32_t, const hostsdk::IntRect*, int32_t,
                              const char*) {
    return hostsdk::kBadParameterError;
}
// The procedure is not kept, and null is returned as the previous one.
hostsdk::WindowProc SetWindowProc(hostsdk::PlatformWindow*, hostsdk::WindowProc) { return nullptr; }

// A press arranged by PressWhileBusy arrives at its look: a left press and
// release at the centre of the item, in screen pixels.
void DeliverArrangedPress(DialogManagerState& dm, DmDialog* dialog) {
    // A pressAt of zero means nothing is arranged. Modal dialogs and those of other names do not
    // use up looks.
    if (dm.pressAt == 0 || dialog->modal || dialog->name != dm.pressDialog) return;
    // With pressAt at 3, the first two looks return here and the third goes on.
    if (++dm.pressLooks < dm.pressAt) return;
    // Cleared before the item is searched, so the press happens once at most and counts as used
    // even when no item has the id.
    dm.pressAt = 0;
    const DmItem* item = nullptr;
    for (auto& candidate : dialog->items)
        if (candidate->id == dm.pressItem) item = candidate.get();
    if (item == nullptr) return;
    // Item bounds are relative to the dialog, so its origin is added: a dialog at left 200 with an
    // item from 10 to 90 gives x = 250.
    const hostsdk::IntPoint point{dialog->bounds.left + (item->bounds.left + item->bounds.right) / 2,
                                  dialog->bounds.top + (item->bounds.top + item->bounds.bottom) / 2};
    // Down must be queued before up. TakeMouseMessage hands out one message per call, so the press
    // takes two calls to collect.
    dialog->mouseMessages.push_back({hostsdk::kLeftButtonDownMessage, point});
    dialog->mouseMessages.push_back({hostsdk::kLeftButtonUpMessage, point});
}

// A picture arranged by SnapshotWhileBusy is taken at its look.
void TakeArrangedSnapshot(DialogManagerState& dm, DmDialog* dialog) {
    // Counted like the arranged press but with its own counter, so a press and a picture can be
    // set for different looks or dialogs.
    if (dm.snapshotAt == 0 || dialog->modal || dialog->name != dm.snapshotDialog) return;
    if (++dm.snapshotLooks < dm.snapshotAt) return;
    dm.snapshotAt = 0;
    // Pending changes are painted first, so the file shows the dialog's state at this look and not
    // an older picture.
    PaintPending(dialog);
    const Surface surface = DialogSurface(dialog);
    // A failed write does not interrupt the operation; it is noted here and listed later by
    // UnusedDialogActions.
    if (!FromSurface(surface.get()).SavePng(dm.snapshotFile))
        dm.busyProblems.push_back("busy " + Quoted(dialog->name) + " snapshot 0: cannot write " + dm.snapshotFile);
}

}  // namespace

// Answers for a progress display that has no modeless dialog of the arranged name. It shares
// pressAt and pressLooks with DeliverArrangedPress, and the search for an open dialog leaves the
// counting to that function when there is one.
bool detail::ProgressCancelPressedNow() {
    DialogManagerState& dm = Dm();
    if (dm.pressAt == 0 || FindModelessDialog(dm.pressDialog) != nullptr) return false;
    if (++dm.pressLooks < dm.pressAt) return false;
    dm.pressAt = 0;
    // Any arranged item other than 1 still uses up the press but does not count as a cancel.
    return dm.pressItem == 1;
}

namespace {

// One call is one look. Arranged work is done before the queue is read, so a press set for look 3
// gives its down message from the third call and its up message from the fourth. Returns 1 with a
// message filled in, or 0 with the message untouched.
int32_t TakeMouseMessage(hostsdk::PlatformWindow* window, hostsdk::MouseMessage* message) {
    STANDIN_COUNT("Dialog Window.TakeMouseMessage");
    DialogManagerState& dm = Dm();  // one look-up for the many looks of a long operation
    DmDialog* dialog = OfWindow(dm, window);
    if (dialog == nullptr || message == nullptr) return 0;
    DeliverArrangedPress(dm, dialog);
    TakeArrangedSnapshot(dm, dialog);
    if (dialog->mouseMessages.empty()) return 0;
    *message = dialog->mouseMessages.front();
    dialog->mouseMessages.pop_front();
    return 1;
}

// Filled by position, so the order must follow the fields of PlatformWindowOps. NewDialog points
// each dialog's window at this one table.
constexpr hostsdk::PlatformWindowOps kDialogWindowOps{AddControl, SetWindowProc, TakeMouseMessage};

// ---- Dialog objects -----------------------------------------------------------------

DmDialog* NewDialog(hostsdk::PluginRef plugin, const char* name, int32_t resourceId, int32_t style,
                    void* userData) {
    auto dialog = std::make_unique<DmDialog>();
    dialog->window.ops = &kDialogWindowOps;
    dialog->plugin = plugin;
    // A null name becomes an empty one, as a std::string cannot be made from a null pointer.
    dialog->name = name ? name : "";
    dialog->resourceId = resourceId;
    dialog->style = style;
    dialog->userData = userData;
    DmDialog* raw = dialog.get();
    Dm().live.insert(raw);
    Dm().dialogs.push_back(std::move(dialog));
    return raw;
}

DialogRun Snapshot(DmDialog* dialog);

// Shared end of modal and modeless dialogs. The order matters: callbacks and the snapshot need the
// dialog and its items intact, then the items go, then the registration, and the object itself
// last.
void DestroyDialogObject(DmDialog* dialog) {
    // Called while the reference is still live, so the procedure can still reach the dialog and
    // its items through the suites.
    if (dialog->notifyProc != nullptr) dialog->notifyProc(Ref(dialog));
    if (dialog->showsProgress) {
        const auto observer = State().progressObserver;  // a copy, so that it may replace itself
        if (observer) observer(ProgressState{});
    }
    // Kept by name for ModelessDialogState; a later dialog of the same name replaces the record.
    // It must be taken before the items are destroyed below.
    if (!dialog->modal) Dm().closedModeless[dialog->name] = Snapshot(dialog);
    for (auto& item : dialog->items) DestroyItemObject(item.get());
    dialog->items.clear();
    Dm().live.erase(dialog);
    auto& dialogs = Dm().dialogs;
    // Erasing the owning pointer frees the dialog, so the pointer must not be used after this.
    std::erase_if(dialogs, [dialog](const auto& d) { return d.get() == dialog; });
}

// ---- Dialog suite -----------------------------------------------------------------

hostsdk::DialogRef DialogCreate(hostsdk::PluginRef plugin, const char* name, int32_t resourceId, int32_t style,
                                hostsdk::DialogInitProc init, void* userData) {
    // A call that is refused returns before a dialog exists, so there is nothing to clean up.
    if (EnterCall("ADM Dialog Suite.DialogCreate") != hostsdk::kNoError) return nullptr;
    DmDialog* dialog = NewDialog(plugin, name, resourceId, style, userData);
    if (init != nullptr) init(Ref(dialog));
    // The init proc may have destroyed the dialog, so liveness is tested before the visible flag
    // is read. A dialog still hidden is painted when DialogShow first shows it.
    if (IsLive(dialog) && dialog->visible) PaintDialog(dialog);
    return Ref(dialog);
}

// Clicks first, because the button's own procedure may end the dialog with a different item. If it
// does not, or the button is missing, hidden or disabled, the dialog ends with the default id, so
// a modal run cannot be left open.
void PressDefaultButton(DmDialog* dialog) {
    DmItem* button = FindItem(dialog, dialog->defaultId);
    if (button != nullptr && button->visible && button->enabled) ClickItem(button);
    if (!dialog->ended) {
        dialog->ended = true;
        dialog->endItem = dialog->defaultId;
    }
}

// Copies the state into a value that outlives the dialog. Items are read through their references,
// so it must run before they are destroyed. The end item and script problems are left for
// DialogModal to fill in.
DialogRun Snapshot(DmDialog* dialog) {
    DialogRun run;
    run.name = dialog->name;
    run.resourceId = dialog->resourceId;
    run.userData = dialog->userData;
    run.caption = dialog->caption;
    run.bounds = dialog->bounds;
    run.snapshots = dialog->snapshots;
    for (auto& item : dialog->items) run.items.push_back(ItemState(Ref(item.get())));
    return run;
}

// Runs the whole life of a modal dialog in one call: build, init, paint, scripted actions, end,
// record, destroy. There is no waiting for input, so it returns as soon as an end item is settled.
int32_t DialogModal(hostsdk::PluginRef plugin, const char* name, int32_t resourceId, int32_t style,
                    hostsdk::DialogInitProc init, void* userData) {
    if (EnterCall("ADM Dialog Suite.DialogModal") != hostsdk::kNoError) return -1;
    const ModalCall call{name ? name : "", resourceId, userData};
    // Recorded before the init proc runs, so an outer dialog comes before one opened inside it.
    // DialogRuns has the opposite order, as a run is added when it ends.
    State().modalCalls.push_back(call);

    DmDialog* dialog = NewDialog(plugin, name, resourceId, style, userData);
    dialog->modal = true;
    dialog->visible = true;
    if (init != nullptr) init(Ref(dialog));
    // An id of -1 counts as not set. This comes after the init proc, so ids chosen there win over
    // the usual 1 and 2.
    if (dialog->defaultId == -1) dialog->defaultId = 1;
    if (dialog->cancelId == -1) dialog->cancelId = 2;
    PaintDialog(dialog);

    std::vector<std::string> problems;
    // A reference, not a copy: actions taken here are gone from the queue. What is left over waits
    // for the next modal dialog of this name and is listed by UnusedDialogActions until then.
    auto& queue = Dm().scripts[call.name];
    while (!dialog->ended && !queue.empty()) {
        const DialogAction action = queue.front();
        // Removed before it runs, so a dialog of the same name opened by the action takes the next
        // one instead of repeating it.
        queue.pop_front();
        std::string error;
        // A failed action is noted in the run and the script goes on with the next.
        if (!RunDialogAction(Ref(dialog), action, &error)) problems.push_back(error);
        // Leaves the loop after an "end" whether or not it succeeded, so actions queued behind it
        // stay for the next run. If the dialog is still open, the hook or default button settles
        // it.
        if (action.verb == "end") break;
    }
    if (!dialog->ended) {
        // Copied, so the hook may replace itself while it runs.
        const auto hook = State().modalHook;
        if (hook) {
            // Set before the hook is called, so a DialogEndModal made from inside it changes
            // nothing; the hook's return value is the end item.
            dialog->ended = true;
            dialog->endItem = hook(call);
        } else {
            PressDefaultButton(dialog);
        }
    }
    // Paints what the script, hook or button changed while the dialog still exists.
    PaintPending(dialog);
    DialogRun run = Snapshot(dialog);
    run.endItem = dialog->endItem;
    run.problems = std::move(problems);
    // Read now because the dialog is freed on the next line.
    const int32_t result = dialog->endItem;
    DestroyDialogObject(dialog);
    Dm().runs.push_back(run);
    const auto observer = Dm().observer;
    // The observer gets the local run and not the element in the list, so a dialog it opens can
    // make the list grow without disturbing it.
    if (observer) observer(run);
    return result;
}

void DialogDestroy(hostsdk::DialogRef ref) {
    CountCall("ADM Dialog Suite.DialogDestroy");
    if (DmDialog* dialog = ToDialog(ref)) DestroyDialogObject(dialog);
}

void DialogSetDrawProc(hostsdk::DialogRef ref, hostsdk::DialogDrawProc proc) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    dialog->drawProc = proc;
    // Marks the dialog and paints nothing itself; the picture is brought up to date at the next
    // PaintPending, for instance from DialogUpdate.
    dialog->needsPaint = true;
}
hostsdk::DialogDrawProc DialogGetDrawProc(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    return dialog ? dialog->drawProc : nullptr;
}
void DialogDefaultDraw(hostsdk::DialogRef, hostsdk::DrawerRef) {}
void DialogSetNotifyProc(hostsdk::DialogRef ref, hostsdk::DialogNotifyProc proc) {
    if (DmDialog* dialog = ToDialog(ref)) dialog->notifyProc = proc;
}
hostsdk::DialogNotifyProc DialogGetNotifyProc(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    return dialog ? dialog->notifyProc : nullptr;
}
void DialogSetUserData(hostsdk::DialogRef ref, void* userData) {
    if (DmDialog* dialog = ToDialog(ref)) dialog->userData = userData;
}
void* DialogGetUserData(hostsdk::DialogRef ref) {
    CountCall("ADM Dialog Suite.DialogGetUserData");
    DmDialog* dialog = ToDialog(ref);
    return dialog ? dialog->userData : nullptr;
}
hostsdk::PluginRef DialogGetPluginRef(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    return dialog ? dialog->plugin : nullptr;
}
void* DialogGetWindowRef(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    return dialog ? &dialog->window : nullptr;
}
void DialogShow(hostsdk::DialogRef ref, int32_t show) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    // Painting happens on the change from hidden to visible only; showing a visible dialog again
    // does not repaint it. The flag is updated before the paint below.
    const bool appears = show != 0 && !dialog->visible;
    dialog->visible = show != 0;
    if (appears) PaintDialog(dialog);
}
int32_t DialogIsVisible(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    return dialog && dialog->visible ? 1 : 0;
}
// Takes only the size from the rectangle and keeps the dialog's position. Bounds
// (100,100)-(300,200) given (0,0)-(250,80) become (100,100)-(350,180).
void DialogSetLocalRect(hostsdk::DialogRef ref, const hostsdk::DialogRect* rect) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr || rect == nullptr) return;
    dialog->bounds.right = dialog->bounds.left + (rect->right - rect->left);
    dialog->bounds.bottom = dialog->bounds.top + (rect->bottom - rect->top);
    dialog->needsPaint = true;
}
// Left and top are zero in the result, right and bottom are width and height. A dead dialog gives
// an empty rectangle.
void DialogGetLocalRect(hostsdk::DialogRef ref, hostsdk::DialogRect* rect) {
    DmDialog* dialog = ToDialog(ref);
    if (rect == nullptr) return;
    *rect = {};
    if (dialog == nullptr) return;
    rect->right = dialog->bounds.right - dialog->bounds.left;
    rect->bottom = dialog->bounds.bottom - dialog->bounds.top;
}
void DialogSetBoundsRect(hostsdk::DialogRef ref, const hostsdk::DialogRect* rect) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr || rect == nullptr) return;
    dialog->bounds = *rect;
    dialog->needsPaint = true;
}
void DialogGetBoundsRect(hostsdk::DialogRef ref, hostsdk::DialogRect* rect) {
    DmDialog* dialog = ToDialog(ref);
    if (rect != nullptr) *rect = dialog ? dialog->bounds : hostsdk::DialogRect{};
}
void DialogMove(hostsdk::DialogRef ref, int32_t x, int32_t y) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    // The size is worked out before the bounds are overwritten: (10,20)-(110,70) moved to 50, 60
    // becomes (50,60)-(150,110). As the size stays the same, no repaint is marked, unlike in
    // DialogSize.
    const int32_t w = dialog->bounds.right - dialog->bounds.left;
    const int32_t h = dialog->bounds.bottom - dialog->bounds.top;
    dialog->bounds = {x, y, x + w, y + h};
}
void DialogSize(hostsdk::DialogRef ref, int32_t width, int32_t height) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    dialog->bounds.right = dialog->bounds.left + width;
    dialog->bounds.bottom = dialog->bounds.top + height;
    dialog->needsPaint = true;
}
void DialogInvalidate(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    ++dialog->invalidations;
    dialog->needsPaint = true;
}
void DialogUpdate(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    // Must come before the report, which reads the progress bar's length from the painted pixels.
    PaintPending(dialog);
    ReportFloatingRedraw(dialog);
}
void DialogSetText(hostsdk::DialogRef ref, const char* text) {
    if (DmDialog* dialog = ToDialog(ref)) dialog->caption = text ? text : "";
}
hostsdk::ItemRef DialogGetItem(hostsdk::DialogRef ref, int32_t id) {
    DmItem* item = FindItem(ToDialog(ref), id);
    return item ? Ref(item) : nullptr;
}
// Handed to the item suite's own record, so items made through either suite are created the same
// way.
hostsdk::ItemRef DialogCreateItem(hostsdk::DialogRef ref, int32_t id, const char* type,
                                  const hostsdk::DialogRect* rect, hostsdk::ItemInitProc init, void* userData) {
    return ADMItemSuiteRecord()->ItemCreate(ref, id, type, rect, init, userData);
}
// Setting -1 from a modal dialog's init proc is the same as setting nothing: DialogModal then puts
// in 1.
void DialogSetDefaultItemID(hostsdk::DialogRef ref, int32_t id) {
    if (DmDialog* dialog = ToDialog(ref)) dialog->defaultId = id;
}
int32_t DialogGetDefaultItemID(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    return dialog ? dialog->defaultId : -1;
}
void DialogSetCancelItemID(hostsdk::DialogRef ref, int32_t id) {
    if (DmDialog* dialog = ToDialog(ref)) dialog->cancelId = id;
}
int32_t DialogGetCancelItemID(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    return dialog ? dialog->cancelId : -1;
}
// Only marks the dialog as ended. DialogModal notices when control returns to it and does the
// destroying, so the reference stays usable in the procedure that called this. Returns 0 for a
// dead or modeless dialog.
int32_t DialogEndModal(hostsdk::DialogRef ref, int32_t id) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr || !dialog->modal) return 0;
    // The first end wins, as a modal loop stops at the first end request.
    if (!dialog->ended) {
        dialog->ended = true;
        dialog->endItem = id;
    }
    // Also returned when an earlier end already stands: after ends with 5 and then 2, both calls
    // give 1 and the end item is 5.
    return 1;
}

hostsdk::ADMDialogSuite MakeDialogSuite() {
    hostsdk::ADMDialogSuite s{};
    s.DialogCreate = DialogCreate;
    s.DialogModal = DialogModal;
    s.DialogDestroy = DialogDestroy;
    s.DialogSetDrawProc = DialogSetDrawProc;
    s.DialogGetDrawProc = DialogGetDrawProc;
    s.DialogDefaultDraw = DialogDefaultDraw;
    s.DialogSetNotifyProc = DialogSetNotifyProc;
    s.DialogGetNotifyProc = DialogGetNotifyProc;
    s.DialogSetUserData = DialogSetUserData;
    s.DialogGetUserData = DialogGetUserData;
    s.DialogGetPluginRef = DialogGetPluginRef;
    s.DialogGetWindowRef = DialogGetWindowRef;
    s.DialogShow = DialogShow;
    s.DialogIsVisible = DialogIsVisible;
    s.DialogSetLocalRect = DialogSetLocalRect;
    s.DialogGetLocalRect = DialogGetLocalRect;
    s.DialogSetBoundsRect = DialogSetBoundsRect;
    s.DialogGetBoundsRect = DialogGetBoundsRect;
    s.DialogMove = DialogMove;
    s.DialogSize = DialogSize;
    s.DialogInvalidate = DialogInvalidate;
    s.DialogUpdate = DialogUpdate;
    s.DialogSetText = DialogSetText;
    s.DialogGetItem = DialogGetItem;
    s.DialogCreateItem = DialogCreateItem;
    s.DialogSetDefaultItemID = DialogSetDefaultItemID;
    s.DialogGetDefaultItemID = DialogGetDefaultItemID;
    s.DialogSetCancelItemID = DialogSetCancelItemID;
    s.DialogGetCancelItemID = DialogGetCancelItemID;
    s.DialogEndModal = DialogEndModal;
    return s;
}

const hostsdk::ADMDialogSuite kADMDialogSuite = MakeDialogSuite();

// The form of %p is up to the C library, so this text can differ between platforms.
std::string Address(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

// %g keeps six significant digits and drops trailing zeros: 10000 gives "10000", 0.5 gives "0.5"
// and 1234567 gives "1.23457e+06".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Null for an unknown unit tells DescribeNumbers to print the number instead.
const char* UnitName(int32_t unit) {
    switch (unit) {
        case hostsdk::kUnitPoints: return "pt";
        case hostsdk::kUnitInches: return "in";
        case hostsdk::kUnitMillimetres: return "mm";
        case hostsdk::kUnitCentimetres: return "cm";
        default: return nullptr;
    }
}

// Unit, precision, limits, steps and position where they are not the
// item's defaults; always the position of sliders and scroll bars.
std::string DescribeNumbers(const DialogItemState& item) {
    std::string text;
    if (item.units != hostsdk::kUnitPoints) {
        const char* name = UnitName(item.units);
        text += " units " + (name ? std::string(name) : std::to_string(item.units));
    }
    if (item.precision != 2) text += " precision " + std::to_string(item.precision);
    // One changed limit prints both: a minimum of 0 with the default maximum gives " range
    // 0..10000".
    if (item.minimum != -10000.0f || item.maximum != 10000.0f)
        text += " range " + Number(item.minimum) + ".." + Number(item.maximum);
    if (item.smallIncrement != 1.0f || item.largeIncrement != 1.0f)
        text += " steps " + Number(item.smallIncrement) + "/" + Number(item.largeIncrement);
    if (item.type == hostsdk::kSliderType || item.type == hostsdk::kScrollbarType)
        text += " position " + std::to_string(item.position);
    return text;
}

// Keeps a text on one line of the description: a line feed becomes a backslash and n, a carriage
// return is dropped and a quote gets a backslash before it. Backslashes already in the text pass
// through unchanged.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') continue;
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

}  // namespace

namespace detail {

const hostsdk::ADMDialogSuite* ADMDialogSuiteRecord() { return &kADMDialogSuite; }

}  // namespace detail

// ---- The control functions ----------------------------------------------------------

const std::vector<ModalCall>& ModalCalls() { return State().modalCalls; }

// An empty function removes the hook, and modal dialogs then end through their default button.
void SetModalHook(std::function<int32_t(const ModalCall&)> hook) { State().modalHook = std::move(hook); }

// The queue is made on first use, so actions can be added before any dialog of the name exists.
// They run in the order added.
void QueueDialogAction(const std::string& dialogName, const DialogAction& action) {
    Dm().scripts[dialogName].push_back(action);
}

// Destroying a dialog erases it from the vector and may run callbacks, so the search starts again
// each time instead of going on with an old iterator. The last match is taken, so dialogs close
// newest first; modal ones stay open.
void CloseModelessDialogs() {
    while (true) {
        DmDialog* open = nullptr;
        for (auto& dialog : Dm().dialogs)
            if (!dialog->modal) open = dialog.get();
        if (open == nullptr) return;
        DestroyDialogObject(open);
    }
}

// An open dialog is preferred to the record of a closed one with the same name. Null means neither
// exists.
const DialogRun* ModelessDialogState(const std::string& name) {
    if (hostsdk::DialogRef open = FindModelessDialog(name)) {
        // Static so that a pointer can be returned, which means the next call for an open dialog
        // overwrites it. Copy the run to keep it.
        static DialogRun live;
        live = Snapshot(ToDialog(open));
        return &live;
    }
    const auto found = Dm().closedModeless.find(name);
    return found != Dm().closedModeless.end() ? &found->second : nullptr;
}

// Holds one press at a time: a new call replaces the old one and restarts the count. An atLook of
// zero or less cancels it.
void PressWhileBusy(const std::string& dialogName, int32_t item, int atLook) {
    DialogManagerState& dm = Dm();
    dm.pressDialog = dialogName;
    dm.pressItem = item;
    dm.pressAt = atLook > 0 ? atLook : 0;
    dm.pressLooks = 0;
}

void SnapshotWhileBusy(const std::string& dialogName, const std::string& file, int atLook) {
    DialogManagerState& dm = Dm();
    dm.snapshotDialog = dialogName;
    dm.snapshotFile = file;
    dm.snapshotAt = atLook > 0 ? atLook : 0;
    dm.snapshotLooks = 0;
}

// Lists what was arranged but has not happened, followed by the pictures that could not be
// written. Nothing is cleared, so a second call gives the same list.
std::vector<std::string> UnusedDialogActions() {
    DialogManagerState& dm = Dm();
    std::vector<std::string> unused;
    for (const auto& [name, queue] : dm.scripts) {
        for (const DialogAction& action : queue)
            unused.push_back("dialog " + (action.line.empty() ? Quoted(name) + " " + action.verb : action.line));
    }
    // A look number still above zero means the press was never made, as it is cleared when the
    // press happens.
    if (dm.pressAt != 0) unused.push_back("busy " + Quoted(dm.pressDialog) + " click " + std::to_string(dm.pressItem));
    if (dm.snapshotAt != 0) unused.push_back("busy " + Quoted(dm.snapshotDialog) + " snapshot 0 " + dm.snapshotFile);
    for (const std::string& problem : dm.busyProblems) unused.push_back(problem);
    return unused;
}

// Searches from the back, so the newest of several open dialogs with one name is found.
hostsdk::DialogRef FindModelessDialog(const std::string& name) {
    auto& dialogs = Dm().dialogs;
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (!(*it)->modal && (*it)->name == name) return Ref(it->get());
    return nullptr;
}

Picture ItemPicture(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    Picture lent;
    // A reference this manager does not know is offered to the lent items before giving up.
    if (item == nullptr && LentItemPicture(ref, false, &lent)) return lent;
    cairo_surface_t* painted = item ? PaintedSurface(item) : nullptr;
    // An item not painted yet, or no item at all, gives an empty picture.
    return painted ? FromSurface(painted) : Picture{};
}

Picture DialogPicture(hostsdk::DialogRef ref) {
    DmDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) {
        Picture lent;
        // The picture stays empty unless this call fills it.
        LentDialogPicture(ref, &lent);
        return lent;
    }
    // Done before the surface is made, so changes still waiting for a repaint are in the picture.
    PaintPending(dialog);
    Surface surface = DialogSurface(dialog);
    return FromSurface(surface.get());
}

const std::vector<DialogRun>& DialogRuns() { return Dm().runs; }

void SetDialogObserver(std::function<void(const DialogRun&)> observer) { Dm().observer = std::move(observer); }

// Writes one heading line, then the caption, snapshots, items and script problems, each on an
// indented line. Values that say nothing, such as a zero picture id, are left out to keep the text
// short.
std::string DescribeDialogRun(const DialogRun& run) {
    char head[160];
    // The buffer takes numbers only; the name is added as a string, so its length does not matter.
    std::snprintf(head, sizeof head, " (resource %d) ended with item %d", run.resourceId, run.endItem);
    std::string text = "dialog " + Quoted(run.name) + head;
    if (run.userData != nullptr) text += " userdata " + Address(run.userData);
    text += "\n";
    text += "  caption " + Quoted(run.caption) + "\n";
    for (const std::string& file : run.snapshots) text += "  snapshot " + Quoted(file) + "\n";
    for (const DialogItemState& item : run.items) {
        char line[160];
        std::snprintf(line, sizeof line, "  item %d %s (%d,%d)-(%d,%d)", item.id, item.type.c_str(), item.bounds.left,
                      item.bounds.top, item.bounds.right, item.bounds.bottom);
        text += line;
        if (!item.text.empty()) text += " " + Quoted(item.text);
        if (item.pictureId != 0) text += " picture " + std::to_string(item.pictureId);
        if (item.type == hostsdk::kTextCheckBoxType || item.type == hostsdk::kTextRadioButtonType ||
            item.type == hostsdk::kPictureRadioButtonType || item.type == hostsdk::kPictureCheckBoxButtonType)
            text += item.boolValue ? " on" : " off";
        if (!item.entries.empty()) {
            text += " [";
            for (size_t i = 0; i < item.entries.size(); ++i) {
                if (i > 0) text += ", ";
                text += Quoted(item.entries[i]);
                // A star marks the active entry, as in ["Red", "Blue"*]. With activeEntry at -1 no
                // position matches and no star appears.
                if (static_cast<int32_t>(i) == item.activeEntry) text += "*";
            }
            text += "]";
        }
        text += DescribeNumbers(item);
        if (item.cursorId != 0) text += " cursor " + std::to_string(item.cursorId);
        if (item.userData != nullptr) text += " userdata " + Address(item.userData);
        if (item.invalidations != 0) text += " invalidated " + std::to_string(item.invalidations);
        if (!item.visible) text += " hidden";
        if (!item.enabled) text += " disabled";
        if (item.font == 2) text += " small font";
        text += "\n";
    }
    for (const std::string& problem : run.problems) text += "  script: " + problem + "\n";
    return text;
}

}  // namespace standin
