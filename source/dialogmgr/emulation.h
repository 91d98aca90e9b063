// The emulated dialog manager's objects, shared by the files that serve its
// suites: each dialog is a wxDialog of the widget application, each item
// keeps its own state (text, values, units, limits, procs) and one control
// that shows it. Handles are pointers to these records; every suite function
// checks a handle against the live set first, so the handle of a destroyed
// object is answered with a neutral value instead of a crash.
#pragma once
#include <wx/dialog.h>

#include <dlfcn.h>

#include <clocale>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hostsdk/adm_metrics.h"
#include "hostsdk/adm_suites.h"
#include "hostsdk/dialog_script_suite.h"

class wxBitmap;
class wxColourDialog;
class wxCursor;
class wxFont;
class wxMenu;
class wxDC;
class wxMemoryDC;
class wxPoint;
class wxTextCtrl;
class wxTimer;
class wxWindow;

namespace plexant::dm {

#if defined(__WXGTK__)
// A function of the loaded toolkit (which wx already uses) by its name; null
// where the toolkit has none of that name.
template <class Function>
Function Toolkit(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}
#endif

struct WxADMDialog;
struct WxADMList;

inline constexpr int32_t kAnyItemId = 2147483647;
// Rows of a list box are 17 pixels high, whatever height the dialog code asks for.
inline constexpr int32_t kListRowHeight = 17;
// The dialogs' own background (the host's dialog colour), grey 240: every
// self-drawn item starts from it.
inline constexpr uint8_t kDialogGrey = 240;

struct WxADMEntry {
    WxADMList* list = nullptr;
    int32_t id = 0;
    void* userData = nullptr;
    int32_t value = 0;
    std::string text;
    bool selected = false;   // list boxes: the row's selected state
    bool separator = false;  // menu lists
    bool checked = false;    // menu lists
};

struct WxADMList {
    // clang-format off
    struct WxADMItem* item = nullptr;  // null for a popup-menu list
    bool menuStale = false;            // popups: the entries changed since their toolkit menu was made
    bool syncPending = false;          // popups: a change waits for ShowChangedMenus
    std::vector<std::unique_ptr<WxADMEntry>> entries;
    int32_t active = -1;               // popup lists and menus: the active index
    int32_t mask = ~0x20000;           // which mouse and key events reach the entries
    hostsdk::DialogRect entryRect{};   // x, y, width, height
    hostsdk::EntryDrawProc drawProc = nullptr;
    hostsdk::EntryTrackProc trackProc = nullptr;
    hostsdk::EntryNotifyProc notifyProc = nullptr;
    bool listBox = false;
    WxADMEntry* tracked = nullptr;     // the entry a press went to; it takes the drag and release
    bool pressTaken = false;
    // clang-format on
};

struct WxADMItem {
    // clang-format off
    WxADMDialog* dialog = nullptr;
    int32_t id = 0;
    const char* type = "";             // one of hostsdk's type names
    hostsdk::DialogRect bounds{};      // dialog pixels, right and bottom one past the last
    void* userData = nullptr;
    std::string text;
    std::string tip;
    int32_t boolValue = 0;
    int32_t intValue = 0;              // sliders and scroll bars: the position
    // Sliders and scroll bars while a scripted press holds their thumb: where
    // along the control it was taken and the position it had then (-1: not held).
    int32_t thumbTakenAt = -1;
    int32_t thumbTakenPosition = 0;
    int32_t units = hostsdk::kUnitPoints;
    int32_t precision = 2;
    float minimum = -10000.0f;
    float maximum = 10000.0f;
    float smallIncrement = 1.0f;
    float largeIncrement = 1.0f;
    // The exact value of the last ItemSetFloatValue and the text it showed:
    // re-shown in other units or precision while the user has not typed.
    float exactValue = 0.0f;
    std::string exactText;
    // Spin edits: the arrows' step in the unit shown. Spin edits and combos:
    // whether the user typed a text that the dialog has not taken yet.
    double spinStep = 1.0;
    bool typed = false;
    int32_t justify = 0;
    int32_t font = 0;
    int32_t style = 0;
    int32_t mask = -1;
    int32_t maxTextLength = 0;
    int32_t cursorId = 0;
    int32_t pictureId = 0, selectedPictureId = 0, disabledPictureId = 0;
    bool visible = true;
    bool enabled = true;
    int invalidations = 0;
    int paints = 0;
    hostsdk::ItemDrawProc drawProc = nullptr;
    hostsdk::ItemTrackProc trackProc = nullptr;
    hostsdk::ItemNotifyProc notifyProc = nullptr;
    hostsdk::ItemTimerProc timerProc = nullptr;
    hostsdk::ItemTimerAbortProc timerAbortProc = nullptr;
    wxTimer* timer = nullptr;          // owned; stopped and deleted with the item
    std::unique_ptr<WxADMList> list;   // the three list types
    wxWindow* control = nullptr;       // a child of the dialog, deleted with it
    std::unique_ptr<wxBitmap> backing; // self-drawn items: what they showed when last painted
    bool needsPaint = true;            // self-drawn items: refreshed since; an expose alone only shows the backing
    // clang-format on
};

struct WxADMDialog : wxDialog {
    // clang-format off
    WxADMDialog();
    ~WxADMDialog() override;

    hostsdk::PluginRef plugin = nullptr;
    std::string name;
    int32_t resourceId = 0;
    int32_t style = 0;
    void* userData = nullptr;
    std::string caption;
    hostsdk::DialogRect bounds{};      // screen position and client size
    bool modal = false;
    bool visibleFlag = false;
    int32_t defaultId = -1;            // -1: not set
    int32_t cancelId = -1;
    bool ended = false;
    int32_t endItem = 0;
    bool looping = false;              // inside ShowModal
    WxADMItem* pressed = nullptr;      // the item a button was pressed in
    int32_t pressedButton = 0;
    bool doubleClicked = false;        // the held press is a double click's second
    WxADMItem* focusItem = nullptr;    // the item an ItemActivate asked the keyboard for before the window showed
    hostsdk::DialogDrawProc drawProc = nullptr;
    hostsdk::DialogNotifyProc notifyProc = nullptr;
    std::vector<std::unique_ptr<WxADMItem>> items;  // creation order
    std::vector<std::string> problems;              // script actions that could not run
    std::vector<std::string> snapshots;             // whole-dialog pictures a script saved
    // clang-format on
};

// One pass of a draw proc onto a DC.
struct WxADMDrawer {
    wxDC* dc = nullptr;
    int32_t width = 0, height = 0;
    uint8_t red = 0, green = 0, blue = 0;
    int32_t font = 0;
    int32_t mode = 0;
    hostsdk::PluginRef plugin = nullptr;
};

// An image's pixels live in `pixels`, in `drawing`, or in both: each change
// of hands between the two is a whole-image conversion, so each is made only
// when the other side needs the pixels. A new image is white and has neither.
struct WxADMImage {
    // clang-format off
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;        // RGB, rows from the top; empty while the image is blank
    std::unique_ptr<wxBitmap> drawing;  // the bitmap a drawer draws on, kept after it closes
    bool blank = true;                  // never drawn on or written: white
    bool pixelsCurrent = true;          // false while `drawing` holds what `pixels` lacks
    std::unique_ptr<WxADMDrawer> drawer;
    std::unique_ptr<wxMemoryDC> dc;     // open between ImageBeginDrawer and ImageEndDrawer
    // clang-format on
};

struct WxADMNotifier {
    void* object = nullptr;
    const char* type = hostsdk::kUserChangedNotifier;
};

struct WxADMTracker {
    void* object = nullptr;
    hostsdk::DialogPoint point{};
    int32_t action = hostsdk::kTrackOther;
    int32_t modifiers = 0;
};

// ---- Live objects -------------------------------------------------------------------

std::set<const void*>& Live();
bool IsLive(const void* object);
WxADMDialog* ToDialog(hostsdk::DialogRef dialog);
WxADMItem* ToItem(hostsdk::ItemRef item);
WxADMList* ToList(hostsdk::ListRef list);
WxADMEntry* ToEntry(hostsdk::EntryRef entry);
WxADMDrawer* ToDrawer(hostsdk::DrawerRef drawer);
inline hostsdk::DialogRef Ref(WxADMDialog* d) { return reinterpret_cast<hostsdk::DialogRef>(d); }
inline hostsdk::ItemRef Ref(WxADMItem* i) { return reinterpret_cast<hostsdk::ItemRef>(i); }
inline hostsdk::ListRef Ref(WxADMList* l) { return reinterpret_cast<hostsdk::ListRef>(l); }
inline hostsdk::EntryRef Ref(WxADMEntry* e) { return reinterpret_cast<hostsdk::EntryRef>(e); }
inline hostsdk::DrawerRef Ref(WxADMDrawer* d) { return reinterpret_cast<hostsdk::DrawerRef>(d); }

// ---- Widget application (widget_app.cpp) --------------------------------------------

bool WidgetsRunning();
wxWindow* HostTopWindow();
// The user's locale, from the environment; the dialogs run under it on
// their own thread only. (locale_t)0 when it cannot be made.
locale_t UserLocale();
// The stand-in host's script suite, when the host serves one.
const hostsdk::DialogScriptSuite* ScriptSuite();
// The error a host that serves the script suite injects into the call of
// that dialog-manager function (kNoError from any other host).
hostsdk::HostError InjectedFault(const char* function);
// Texts at the suite boundary are UTF-8; invalid bytes become U+FFFD.
wxString FromUtf8(const std::string& text);
std::string ToUtf8(const wxString& text);
// How many of the toolkit's own checks have failed since the process began
// (each is printed as it fails).
int AssertCount();

// ---- Items (item_suite.cpp) --------------------------------------------------------

bool Is(const WxADMItem* item, const char* type);
bool IsPushButton(const WxADMItem* item);
bool IsListBox(const WxADMItem* item);
std::string ItemText(const WxADMItem* item);  // what it shows: a popup's active entry
void SetItemText(WxADMItem* item, const std::string& text);
// Numbers in the item's unit: points per unit; the value a spin edit's text
// commits to (the number shown or typed, else the last value set); a value
// held to the limits and shown with its unit.
double UnitFactor(int32_t unit);
float CommittedValue(const WxADMItem* item);
void SetFloat(WxADMItem* item, float points);
hostsdk::DialogItemRecord ItemRecord(WxADMItem* item, std::vector<const char*>* entryTexts);
std::string ShownText(const WxADMItem* item);

// ---- Self-drawn items (item_canvas.cpp) --------------------------------------------

// Text is measured by the host's fixed metric (hostsdk/adm_metrics.h), as
// the stand-in host's headless dialogs measure it, so that both builds lay
// out their dialogs alike; it is drawn in a font of that size (10 and 8
// pixels).
using hostsdk::FontHeight;
using hostsdk::TextWidth;  // the widest line
wxFont DialogFont(int32_t font);
void ForgetDialogFonts();  // before the toolkit stops
wxFont ItemFont(const WxADMItem* item);
// The item's standard look (its label or picture) on a w x h DC.
void DefaultDraw(WxADMItem* item, wxDC& dc, int32_t w, int32_t h);
// The window of an item the dialog code paints or the toolkit would not let it paint.
wxWindow* NewItemCanvas(wxWindow* parent, WxADMItem* item, const wxRect& rect);
void Invalidate(WxADMItem* item);
// A frame with a draw proc of its own draws on the dialog, under every item,
// where the dialog paints (PaintFrames), instead of the toolkit's group box.
bool FrameDrawsItself(const WxADMItem* item);
void PaintFrames(WxADMDialog* dialog, wxDC& dc);
void PaintItem(WxADMItem* item);      // self-drawn items: into the backing bitmap now
bool NeedsPaint(const WxADMItem* item);  // refreshed since its last painting, or never painted at its size

// ---- Spin edit (spin_edit.cpp) -----------------------------------------------------

wxWindow* NewSpinEdit(wxWindow* parent, WxADMItem* item, const wxRect& rect);
// A spin edit's text field and its arrow buttons (null for other items).
wxTextCtrl* SpinText(const WxADMItem* item);
wxWindow* SpinArrowButtons(const WxADMItem* item);
// The value changed: a typed text is first committed (SyncSpin), so the
// dialog hears of the number as it now shows, as on the stand-in host; an
// untyped value is shown again with its unit after the dialog heard of it.
void SpinChanged(WxADMItem* item);
// The typed text committed as the value, held to the limits and shown with
// its unit; an untyped text the dialog code set stays as it set it.
void SyncSpin(WxADMItem* item);
// Whether a held arrow of the spin edit steps again and again.
bool SpinArrowRepeats(const WxADMItem* item);

// ---- Controls and their events (item_events.cpp) ----------------------------------

void NotifyItem(WxADMItem* item);
void NotifyEntry(WxADMList* list, WxADMEntry* entry);
void ClickItem(WxADMItem* item);  // a click's default handling; may end the dialog
bool ChooseEntry(WxADMItem* item, int32_t position);
// A mouse event or key release delivered through the mask to the track proc
// (list boxes: to the entry under it); 1 when it goes on to the item.
int32_t TrackEvent(WxADMItem* item, int32_t action, hostsdk::DialogPoint point, int32_t modifiers, bool key = false);
// A user's typing of the text into the item: for a spin edit the commit of
// the typed number as the field is left (held to the limits, a text without
// a number keeping the last value), then its notify proc and the key coming up.
void TypeText(WxADMItem* item, const std::string& text);
// What the user typed into the dialog's spin edits and combos and the dialog
// has not taken yet, taken now as leaving the field takes it (but `except`'s):
// a press on an item the dialog manager draws takes no keyboard focus, so no
// field is left before the item acts on the values.
void CommitTyping(WxADMDialog* dialog, const WxADMItem* except);
// Whether leaving the item's field now takes its typing: it has some, and its
// dialog still runs.
bool TakesTypingOnLeaving(const WxADMItem* item);
// A user's press, move and release in the item (its pixels), as the mouse
// and the script make them: tracked, and clicked by the press or the release.
// The press first commits the dialog's typing elsewhere.
void PressItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers, bool right);
void MoveItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers);
void ReleaseItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers);
// The second press of a double click, after the first click's press and
// release, as the mouse and the script make it: tracked as a double click,
// and its release (ReleaseItem) as a release, with no click of their own.
void DoubleClickItem(WxADMItem* item, hostsdk::DialogPoint point, int32_t modifiers);
void FireTimer(WxADMItem* item);      // one tick of its timer
bool TimerRunning(const WxADMItem* item);
void CreateControl(WxADMItem* item);  // the control that shows it
void SyncControl(WxADMItem* item);    // shows the item's state on its control
// A change of the item's list (`entries`: of its entries or their texts, else
// of the active one or a repaint): a list box repaints; a popup's toolkit menu
// shows it once the plug-in's code gives the toolkit back, or as the item is
// synced before that, its entries made again in one go. Made entry by entry,
// n entries would take the toolkit n times the work of all of them.
void ListChanged(WxADMItem* item, bool entries);
// The popups' changes not shown yet, now: before a dialog shows or paints.
void ShowChangedMenus();
void DestroyItemObject(WxADMItem* item);  // stops its timer, forgets it and its list

// ---- Dialogs (emulated_dialog.cpp) --------------------------------------------------

void EndDialog(WxADMDialog* dialog, int32_t itemId);
WxADMItem* FindItem(WxADMDialog* dialog, int32_t id);

// ---- The toolkit's controls (toolkit_style.cpp) --------------------------------------

// The dialog's own controls of the toolkit take the compact look the layouts are made for.
void StyleDialogWindow(wxWindow* dialog);

// ---- Scripts (dialog_script.cpp) ----------------------------------------------------

// Runs the host's queued actions for the dialog, then ends it as the host
// says or by its default button. Called inside the modal loop.
void RunScript(WxADMDialog* dialog);
bool RunAction(WxADMDialog* dialog, const hostsdk::DialogScriptAction& action, std::string* error);
// The dialog as it shows: its window's content as the toolkit draws it,
// once it has drawn every change asked for.
wxBitmap DialogBitmap(WxADMDialog* dialog);

// ---- A scripted user's picks in the toolkit's widgets (toolkit_picks.cpp) ----------

// Whether this toolkit lets a script pick in its open menus and colour dialog.
bool ToolkitPicks();
// Once the menu shows, the entry at that position (from 0) is clicked; any
// other position, or a separator's, dismisses the menu. *opened says whether
// it showed: the toolkit shows none while another program holds the pointer.
void PickWhenShown(wxMenu* menu, int position, bool* opened);
struct ScriptedColour {
    bool ok = false;  // false: Cancel
    uint8_t red = 0, green = 0, blue = 0;
};
// The dialog's modal result; with an answer, that colour is set in the
// dialog once it shows and the dialog closes by OK or Cancel.
int ShowColourDialog(wxColourDialog* dialog, const ScriptedColour* answer);

// ---- Cursors (emulated_suites.cpp) --------------------------------------------------

// The plug-in's cursor of that id (Cursors/ID.png beside it, its hot spot
// from the picture's "HotSpot" text, else the top left) in *cursor, null when
// it has none; the host's code when it cannot say where the plug-in is.
hostsdk::HostError LoadPluginCursor(int32_t id, const wxCursor** cursor);
// The hot spot a cursor picture names in its "HotSpot" text chunk ("X Y",
// before its image data); the top left when it names none.
wxPoint CursorHotSpot(const std::string& path);
// The cursor SetPluginCursor made current; 0 while none is.
int32_t CurrentPluginCursor();

// ---- The toolkit's popups (toolkit_popups.cpp) ---------------------------------------

// The control measured by the entry it shows rather than by the widest of
// all, its menu measured without a lookup of each item.
void PrepareToolkitPopup(wxWindow* control);
// The control's menu made of these entries in one go.
void SetToolkitEntries(wxWindow* control, const std::vector<wxString>& texts);
// The function runs once the toolkit's loop next runs, before the input,
// layout and painting waiting there; CancelBeforeToolkitRuns withdraws it.
void BeforeToolkitRuns(void (*function)());
void CancelBeforeToolkitRuns();

// ---- Read-back (read_back.cpp) ------------------------------------------------------

// Lent to a host that serves the script suite while the widgets run.
const hostsdk::DialogReadBack* ReadBackRecord();

// ---- Drawing (emulated_drawer.cpp) --------------------------------------------------

WxADMImage* ToImage(hostsdk::ImageRef image);
// The image's RGB pixels as they stand, rows from the top (brought over from its
// bitmap when that holds newer ones).
const std::vector<uint8_t>& CurrentPixels(WxADMImage* image);
// Reports one drawer call to a host that keeps a draw log, in its line format.
void ReportDrawCall(const std::string& line);
std::unique_ptr<WxADMDrawer> NewDrawer(wxDC* dc, int32_t width, int32_t height, hostsdk::PluginRef plugin);
void FreeDrawer(WxADMDrawer* drawer);
// The plug-in's picture of that id (Pictures/ID.png beside it); null when missing.
const wxBitmap* PluginPicture(int32_t id);
void DrawPicture(wxDC& dc, int32_t id, int32_t x, int32_t y);

// ---- Suite records ------------------------------------------------------------------

const hostsdk::ADMDialogSuite* DialogSuiteRecord();
const hostsdk::ADMItemSuite* ItemSuiteRecord();
const hostsdk::ADMListSuite* ListSuiteRecord();
const hostsdk::ADMEntrySuite* EntrySuiteRecord();
const hostsdk::ADMDrawerSuite* DrawerSuiteRecord();
const hostsdk::ADMImageSuite* ImageSuiteRecord();
const hostsdk::ADMNotifierSuite* NotifierSuiteRecord();
const hostsdk::ADMTrackerSuite* TrackerSuiteRecord();

}  // namespace plexant::dm
