// "ADM Dialog Suite" on the widget application: a modal dialog is a wxDialog
// child of the hidden host window, filled by its init proc, run in the
// toolkit's modal loop under the user's locale (on this thread only), and
// destroyed before DialogModal returns. Enter clicks the default button
// (except in a number field or a combo, which take it themselves), Escape
// and the close box the cancel one; the item the init proc activated has the
// keyboard once the window shows.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

#include "dialogmgr/emulation.h"
#include "shell/suites.h"

namespace plexant::dm {

// Implements the dialog half of the host's suite interface on top of wxWidgets. Callers hold
// opaque handles that are the objects' own addresses, and the suite functions turn a handle back
// into an object only while this set contains it, so a stale handle yields null and the call does
// nothing. A modal run goes from NewDialog through the init proc, placement and ShowModal to
// RecordRun and DestroyDialogObject. EndDialog is where the end is recorded, in `ended` and
// `endItem`, and DialogModal returns that item id instead of the toolkit's own return code.
std::set<const void*>& Live() {
    // Created on first use, so it is ready whichever source file asks for it first.
    static std::set<const void*> live;
    return live;
}
// Looks up the address without dereferencing it, so it can be asked about an object that a
// callback may just have destroyed.
bool IsLive(const void* object) { return object != nullptr && Live().contains(object); }
// The set holds addresses without their kind, so each of these four conversions must be given a
// handle of its own kind: an item's address passed as a dialog would pass the check and be cast
// wrongly.
WxADMDialog* ToDialog(hostsdk::DialogRef d) { return IsLive(d) ? reinterpret_cast<WxADMDialog*>(d) : nullptr; }
WxADMItem* ToItem(hostsdk::ItemRef i) { return IsLive(i) ? reinterpret_cast<WxADMItem*>(i) : nullptr; }
WxADMList* ToList(hostsdk::ListRef l) { return IsLive(l) ? reinterpret_cast<WxADMList*>(l) : nullptr; }
WxADMEntry* ToEntry(hostsdk::EntryRef e) { return IsLive(e) ? reinterpret_cast<WxADMEntry*>(e) : nullptr; }

WxADMDialog::WxADMDialog() = default;
WxADMDialog::~WxADMDialog() = default;

// Linear search; with duplicate ids the item earliest in the list wins. A null dialog is accepted,
// which lets DialogGetItem pass the result of ToDialog straight in.
WxADMItem* FindItem(WxADMDialog* dialog, int32_t id) {
    if (dialog == nullptr) return nullptr;
    for (auto& item : dialog->items)
        if (item->id == id) return item.get();
    return nullptr;
}

// The first end wins: a later call changes neither the flag nor the item id. Outside the ShowModal
// call only the two fields are set, which is how an init proc's early end reaches DialogModal.
void EndDialog(WxADMDialog* dialog, int32_t itemId) {
    if (dialog->ended) return;
    dialog->ended = true;
    dialog->endItem = itemId;
    // The code given to EndModal carries no meaning, since DialogModal ignores what ShowModal
    // returns and reads endItem.
    if (dialog->looping && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
}

namespace {

// The host window takes no input while any of our modal dialogs runs.
int gModalDepth = 0;

// Only the step from 0 to 1 disables the host window. With a second dialog opened from the first,
// the depth goes 1, 2, 1, and the host stays disabled until the outer one leaves and brings it to
// 0.
void EnterModal() {
    if (gModalDepth++ == 0 && HostTopWindow() != nullptr) HostTopWindow()->Enable(false);
}
void LeaveModal() {
    if (--gModalDepth == 0 && HostTopWindow() != nullptr) HostTopWindow()->Enable(true);
}

// Enter clicks the default push button, Escape and the close box the cancel
// one; the close box ends the dialog with the cancel id also without it.
void EndByKey(WxADMDialog* dialog, const std::string& key) {
    const int32_t id = key == "enter" ? dialog->defaultId : dialog->cancelId;
    // The id may name no item, or one that is hidden, disabled or no push button; Enter and Escape
    // then do nothing.
    WxADMItem* button = FindItem(dialog, id);
    if (button != nullptr && IsPushButton(button) && button->visible && button->enabled) ClickItem(button);
    // The click may have run a callback that destroyed the dialog, so IsLive has to be asked
    // before `ended` is read. If the click already ended the dialog, its item id stays.
    if (key == "close" && IsLive(dialog) && !dialog->ended) EndDialog(dialog, dialog->cancelId);
}

// Whether the key went to a field that takes Enter itself: a spin edit's
// text or a combo's.
bool TakesEnter(WxADMDialog* dialog, const wxObject* key) {
    const auto* window = dynamic_cast<const wxWindow*>(key);
    // A key event whose source is no window counts as not taken, so Enter goes on to the default
    // button.
    if (window == nullptr) return false;
    for (const auto& item : dialog->items)
        if ((Is(item.get(), hostsdk::kSpinEditType) && SpinText(item.get()) == window) ||
            (Is(item.get(), hostsdk::kTextEditPopupType) && item->control == window))
            return true;
    return false;
}

void OnCharHook(WxADMDialog* dialog, wxKeyEvent& event) {
    const bool enter = event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
    if (event.GetKeyCode() == WXK_ESCAPE) {
        EndByKey(dialog, "escape");
    } else if (enter && !TakesEnter(dialog, event.GetEventObject())) {
        EndByKey(dialog, "enter");
    } else {
        // Skip hands the key on to the focused control; without it no typing would reach the
        // fields. The handled keys are not skipped, so the toolkit does not act on them a second
        // time.
        event.Skip();
    }
}

// The item the init proc activated gets the keyboard once the window shows.
void FocusActivatedItem(WxADMDialog* dialog) {
    WxADMItem* item = dialog->focusItem;
    // Cleared before use, so the activation is applied once and a later init event does not pull
    // the keyboard back.
    dialog->focusItem = nullptr;
    // The item may have been destroyed since it was activated, hence the check before its control
    // is touched.
    if (IsLive(item) && item->control != nullptr) item->control->SetFocus();
}

WxADMDialog* NewDialog(hostsdk::PluginRef plugin, const char* name, int32_t resourceId, int32_t style,
                       void* userData) {
    auto* dialog = new WxADMDialog;
    dialog->Create(HostTopWindow(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, 100),
                   wxDEFAULT_DIALOG_STYLE, "dialog");
    dialog->SetBackgroundColour(wxColour(kDialogGrey, kDialogGrey, kDialogGrey));
    StyleDialogWindow(dialog);
    dialog->plugin = plugin;
    dialog->name = name ? name : "";
    dialog->resourceId = resourceId;
    dialog->style = style;
    dialog->userData = userData;
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& e) { OnCharHook(dialog, e); });
    dialog->Bind(wxEVT_INIT_DIALOG, [dialog](wxInitDialogEvent& e) {
        // Lets the toolkit's own handling of the init event run as well.
        e.Skip();
        FocusActivatedItem(dialog);
    });
    // The event is not skipped, so the toolkit's default closing does not happen; the dialog ends
    // through EndDialog like any other way out.
    dialog->Bind(wxEVT_CLOSE_WINDOW, [dialog](wxCloseEvent&) { EndByKey(dialog, "close"); });
    // From here on the handle is accepted by the suite functions, so this has to come before any
    // init proc is called with it.
    Live().insert(dialog);
    return dialog;
}

// The notify proc runs once, before the items go; then the items and the window.
void DestroyDialogObject(WxADMDialog* dialog) {
    if (!IsLive(dialog)) return;
    // The dialog and its items are still live here, so the notify proc can query them through the
    // suites a last time.
    if (dialog->notifyProc != nullptr) dialog->notifyProc(Ref(dialog));
    for (auto& item : dialog->items) DestroyItemObject(item.get());
    dialog->items.clear();
    // Taken out of the set only after the items are gone; from here on every suite call with this
    // handle is ignored.
    Live().erase(dialog);
    dialog->Destroy();
    delete dialog;
}

// Hands the script suite a picture of the finished run. The record is made of pointers into the
// dialog and into the local vectors, so it is valid only during the ModalEnded call, and it must
// be made before DestroyDialogObject frees the items.
void RecordRun(WxADMDialog* dialog) {
    const hostsdk::DialogScriptSuite* script = ScriptSuite();
    if (script == nullptr || script->ModalEnded == nullptr) return;
    std::vector<hostsdk::DialogItemRecord> items;
    // Both vectors get their full size up front: the records keep pointers into their elements,
    // and growing a vector would move the strings and leave those pointers dangling.
    std::vector<std::vector<const char*>> entryTexts(dialog->items.size());
    std::vector<std::string> texts(dialog->items.size());
    for (size_t i = 0; i < dialog->items.size(); ++i) {
        WxADMItem* item = dialog->items[i].get();
        texts[i] = ShownText(item);
        hostsdk::DialogItemRecord record = ItemRecord(item, &entryTexts[i]);
        record.text = texts[i].c_str();
        items.push_back(record);
    }
    // These point into the dialog's own strings, which do not change before the call below.
    std::vector<const char*> problems, snapshots;
    for (const std::string& p : dialog->problems) problems.push_back(p.c_str());
    for (const std::string& s : dialog->snapshots) snapshots.push_back(s.c_str());
    const hostsdk::DialogRunRecord run{dialog->name.c_str(),
                                       dialog->resourceId,
                                       dialog->userData,
                                       dialog->caption.c_str(),
                                       dialog->bounds,
                                       static_cast<int32_t>(items.size()),
                                       items.data(),
                                       dialog->endItem,
                                       static_cast<int32_t>(problems.size()),
                                       problems.data(),
                                       static_cast<int32_t>(snapshots.size()),
                                       snapshots.data()};
    script->ModalEnded(&run);
}

// The size in `bounds` is that of the client area, while its left and top place the window. Bounds
// of {10, 20, 310, 220} give a 300 x 200 client area and a window moved to (10, 20). An empty or
// inverted rectangle still gives at least one pixel each way.
void PlaceDialog(WxADMDialog* dialog) {
    const hostsdk::DialogRect& b = dialog->bounds;
    dialog->SetClientSize(std::max(1, b.right - b.left), std::max(1, b.bottom - b.top));
    dialog->Move(b.left, b.top);
}

void OnDialogPaint(WxADMDialog* dialog) {
    // Created even when there is no draw proc, because a paint handler must construct a wxPaintDC
    // for the damaged area to count as painted.
    wxPaintDC dc(dialog);
    if (dialog->drawProc != nullptr) {
        const wxSize size = dialog->GetClientSize();
        // The drawer works on `dc` and is gone at the end of this block, so a draw proc must not
        // keep its handle.
        std::unique_ptr<WxADMDrawer> drawer = NewDrawer(&dc, size.x, size.y, dialog->plugin);
        dialog->drawProc(Ref(dialog), Ref(drawer.get()));
        FreeDrawer(drawer.get());
    }
    // Frames go on after the draw proc, over what it drew; the check covers a proc that destroyed
    // the dialog.
    if (IsLive(dialog)) PaintFrames(dialog, dc);
}

// ---- Dialog suite -----------------------------------------------------------------

constexpr const char* kNoDisplayText = "The dialogs cannot open: there is no display.";

hostsdk::DialogRef DialogCreate(hostsdk::PluginRef plugin, const char* name, int32_t resourceId, int32_t style,
                                hostsdk::DialogInitProc init, void* userData) {
    if (!WidgetsRunning() || InjectedFault("ADM Dialog Suite.DialogCreate") != hostsdk::kNoError) return nullptr;
    WxADMDialog* dialog = NewDialog(plugin, name, resourceId, style, userData);
    // A nonzero result from the init proc means failure: the dialog is destroyed, which also calls
    // a notify proc set by then, and the caller gets null.
    if (init != nullptr && init(Ref(dialog)) != 0) {
        DestroyDialogObject(dialog);
        return nullptr;
    }
    // Placed after the init proc, so the bounds it chose take effect.
    PlaceDialog(dialog);
    return Ref(dialog);
}

// Returns the id of the item that ended the dialog, 2 when there is no display and -1 on an
// injected fault; neither of those two cases builds a dialog or reports to the script suite.
int32_t DialogModal(hostsdk::PluginRef plugin, const char* name, int32_t resourceId, int32_t style,
                    hostsdk::DialogInitProc init, void* userData) {
    if (!WidgetsRunning()) {
        if (sAIUser != nullptr && sAIUser->ErrorAlert != nullptr) sAIUser->ErrorAlert(kNoDisplayText);
        return 2;
    }
    if (InjectedFault("ADM Dialog Suite.DialogModal") != hostsdk::kNoError) return -1;
    const hostsdk::DialogScriptSuite* script = ScriptSuite();
    if (script != nullptr && script->ModalStarted != nullptr)
        script->ModalStarted(name ? name : "", resourceId, userData);

    WxADMDialog* dialog = NewDialog(plugin, name, resourceId, style, userData);
    dialog->modal = true;
    dialog->visibleFlag = true;
    // The dialog's own numbers show in the user's locale; the host's thread
    // and every other thread keep theirs.
    const locale_t previous = UserLocale() != static_cast<locale_t>(0) ? uselocale(UserLocale()) : nullptr;
    const hostsdk::HostError initResult = init != nullptr ? init(Ref(dialog)) : 0;
    // -1 means that the init proc chose no id. The fallbacks are set before the failure check
    // below, which uses cancelId: a failed init without its own choice ends with item 2.
    if (dialog->defaultId == -1) dialog->defaultId = 1;
    if (dialog->cancelId == -1) dialog->cancelId = 2;
    if (initResult != 0 && !dialog->ended) {
        // A half-built dialog does not run; an end item the init chose stays.
        dialog->ended = true;
        dialog->endItem = dialog->cancelId;
    }
    // A dialog ended during init skips the window and the loop, but is still recorded and
    // destroyed below.
    if (!dialog->ended) {
        PlaceDialog(dialog);
        for (auto& item : dialog->items) SyncControl(item.get());
        ShowChangedMenus();
        // Bound only now, so the draw proc is not called for a paint while the init proc is still
        // building the dialog.
        dialog->Bind(wxEVT_PAINT, [dialog](wxPaintEvent&) { OnDialogPaint(dialog); });
        // Only queued here, since ShowModal blocks: the script starts once the modal loop handles
        // pending events, and so acts on a running dialog.
        if (script != nullptr) dialog->CallAfter([dialog] { RunScript(dialog); });
        EnterModal();
        // Set around ShowModal so that EndDialog knows there is a loop to leave.
        dialog->looping = true;
        dialog->ShowModal();
        dialog->looping = false;
        LeaveModal();
    }
    // Restored before the record and the notify proc, so both run under the locale the caller had.
    if (previous != nullptr) uselocale(previous);
    // Read before the dialog is destroyed.
    const int32_t result = dialog->endItem;
    RecordRun(dialog);
    DestroyDialogObject(dialog);
    return result;
}

void DialogDestroy(hostsdk::DialogRef ref) {
    if (WxADMDialog* dialog = ToDialog(ref)) DestroyDialogObject(dialog);
}

void DialogSetDrawProc(hostsdk::DialogRef ref, hostsdk::DialogDrawProc proc) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    dialog->drawProc = proc;
    dialog->Refresh();
}
hostsdk::DialogDrawProc DialogGetDrawProc(hostsdk::DialogRef ref) {
    WxADMDialog* dialog = ToDialog(ref);
    return dialog ? dialog->drawProc : nullptr;
}
// Nothing to add here: OnDialogPaint paints the frames itself, whether or not a draw proc calls
// this.
void DialogDefaultDraw(hostsdk::DialogRef, hostsdk::DrawerRef) {}
void DialogSetNotifyProc(hostsdk::DialogRef ref, hostsdk::DialogNotifyProc proc) {
    if (WxADMDialog* dialog = ToDialog(ref)) dialog->notifyProc = proc;
}
hostsdk::DialogNotifyProc DialogGetNotifyProc(hostsdk::DialogRef ref) {
    WxADMDialog* dialog = ToDialog(ref);
    return dialog ? dialog->notifyProc : nullptr;
}
void DialogSetUserData(hostsdk::DialogRef ref, void* userData) {
    if (WxADMDialog* dialog = ToDialog(ref)) dialog->userData = userData;
}
void* DialogGetUserData(hostsdk::DialogRef ref) {
    WxADMDialog* dialog = ToDialog(ref);
    return dialog ? dialog->userData : nullptr;
}
hostsdk::PluginRef DialogGetPluginRef(hostsdk::DialogRef ref) {
    WxADMDialog* dialog = ToDialog(ref);
    return dialog ? dialog->plugin : nullptr;
}
// An opaque handle that the popup menus map back to the dialog.
void* DialogGetWindowRef(hostsdk::DialogRef ref) { return ToDialog(ref); }
void DialogShow(hostsdk::DialogRef ref, int32_t show) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    dialog->visibleFlag = show != 0;
    ShowChangedMenus();
    // For a modal dialog only the flag changes, because ShowModal controls its window.
    if (!dialog->modal) dialog->Show(show != 0);
}
int32_t DialogIsVisible(hostsdk::DialogRef ref) {
    WxADMDialog* dialog = ToDialog(ref);
    return dialog && dialog->visibleFlag ? 1 : 0;
}
void DialogSetLocalRect(hostsdk::DialogRef ref, const hostsdk::DialogRect* rect) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr || rect == nullptr) return;
    // Only the size of the rectangle counts; the position stays. With bounds {100, 50, 400, 250},
    // a rectangle {0, 0, 200, 120} gives {100, 50, 300, 170}.
    dialog->bounds.right = dialog->bounds.left + (rect->right - rect->left);
    dialog->bounds.bottom = dialog->bounds.top + (rect->bottom - rect->top);
    PlaceDialog(dialog);
}
void DialogGetLocalRect(hostsdk::DialogRef ref, hostsdk::DialogRect* rect) {
    WxADMDialog* dialog = ToDialog(ref);
    if (rect == nullptr) return;
    *rect = {};
    // The rectangle is zeroed first, so a stale handle gives an empty one instead of leaving the
    // caller's old values. For a live dialog left and top stay 0.
    if (dialog == nullptr) return;
    rect->right = dialog->bounds.right - dialog->bounds.left;
    rect->bottom = dialog->bounds.bottom - dialog->bounds.top;
}
void DialogSetBoundsRect(hostsdk::DialogRef ref, const hostsdk::DialogRect* rect) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr || rect == nullptr) return;
    dialog->bounds = *rect;
    PlaceDialog(dialog);
}
void DialogGetBoundsRect(hostsdk::DialogRef ref, hostsdk::DialogRect* rect) {
    WxADMDialog* dialog = ToDialog(ref);
    if (rect != nullptr) *rect = dialog ? dialog->bounds : hostsdk::DialogRect{};
}
void DialogMove(hostsdk::DialogRef ref, int32_t x, int32_t y) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    // Width and height are taken before the bounds are overwritten, so a move keeps the size.
    const int32_t w = dialog->bounds.right - dialog->bounds.left;
    const int32_t h = dialog->bounds.bottom - dialog->bounds.top;
    dialog->bounds = {x, y, x + w, y + h};
    PlaceDialog(dialog);
}
void DialogSize(hostsdk::DialogRef ref, int32_t width, int32_t height) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    dialog->bounds.right = dialog->bounds.left + width;
    dialog->bounds.bottom = dialog->bounds.top + height;
    PlaceDialog(dialog);
}
void DialogInvalidate(hostsdk::DialogRef ref) {
    // Refresh only marks the window for a later paint; DialogUpdate carries out the pending paints
    // at once.
    if (WxADMDialog* dialog = ToDialog(ref)) dialog->Refresh();
}
void DialogUpdate(hostsdk::DialogRef ref) {
    if (WxADMDialog* dialog = ToDialog(ref)) dialog->Update();
}
void DialogSetText(hostsdk::DialogRef ref, const char* text) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    // The caption is kept beside the window title because RecordRun reports it; a null text clears
    // both.
    dialog->caption = text ? text : "";
    dialog->SetTitle(FromUtf8(dialog->caption));
}
hostsdk::ItemRef DialogGetItem(hostsdk::DialogRef ref, int32_t itemId) {
    return Ref(FindItem(ToDialog(ref), itemId));
}
hostsdk::ItemRef DialogCreateItem(hostsdk::DialogRef ref, int32_t id, const char* type, const hostsdk::DialogRect* rect,
                                  hostsdk::ItemInitProc init, void* userData) {
    // Forwards to the item suite, so an item is created the same way through either suite.
    return ItemSuiteRecord()->ItemCreate(ref, id, type, rect, init, userData);
}
// A default push button also becomes the toolkit's default, which Enter presses.
void DialogSetDefaultItemID(hostsdk::DialogRef ref, int32_t itemId) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return;
    // Kept even if no such item exists yet: EndByKey looks the id up when the key is pressed, so
    // the item may be created later.
    dialog->defaultId = itemId;
    WxADMItem* item = FindItem(dialog, itemId);
    if (item != nullptr && item->control != nullptr)
        if (auto* button = dynamic_cast<wxButton*>(item->control)) button->SetDefault();
}
int32_t DialogGetDefaultItemID(hostsdk::DialogRef ref) {
    WxADMDialog* dialog = ToDialog(ref);
    return dialog ? dialog->defaultId : 0;
}
void DialogSetCancelItemID(hostsdk::DialogRef ref, int32_t itemId) {
    if (WxADMDialog* dialog = ToDialog(ref)) dialog->cancelId = itemId;
}
int32_t DialogGetCancelItemID(hostsdk::DialogRef ref) {
    WxADMDialog* dialog = ToDialog(ref);
    return dialog ? dialog->cancelId : 0;
}
// Before the loop runs (an init proc ending its own dialog) the request is
// kept and the loop does not start.
int32_t DialogEndModal(hostsdk::DialogRef ref, int32_t itemId) {
    WxADMDialog* dialog = ToDialog(ref);
    if (dialog == nullptr) return 0;
    // If the dialog has already ended, this changes nothing and the caller still gets 1; 0 means a
    // stale handle.
    EndDialog(dialog, itemId);
    return 1;
}

hostsdk::ADMDialogSuite MakeDialogSuite() {
    // Zeroed first, so an entry that is not assigned below is a null pointer, not garbage.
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

const hostsdk::ADMDialogSuite kDialogSuite = MakeDialogSuite();

}  // namespace

// Points to one constant table that lives as long as the program, so the caller must not free it.
const hostsdk::ADMDialogSuite* DialogSuiteRecord() { return &kDialogSuite; }

}  // namespace plexant::dm
