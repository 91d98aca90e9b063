// The headless dialog manager's objects: dialogs, items, lists, entries,
// drawers, images, notifiers and trackers, shared by the files that serve
// the dialog-manager suites. Handles are pointers to these records; every
// suite function checks a handle against the live set first, so a handle of
// a destroyed object is answered with a neutral value instead of a crash.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/runtime/cairo_surface.h"
#include "host/runtime/host_state.h"
#include "host/runtime/pixel_memory.h"
#include "hostsdk/adm_metrics.h"
#include "room.h"

namespace standin::detail {

// Rows of a list box are 17 pixels high, whatever the dialog code asks.
inline constexpr int32_t kListRowHeight = 17;
// The window background (colour codes 5 and 10), grey 240.
inline constexpr double kWindowBackground = 240.0 / 255.0;

struct DmDialog;
struct DmList;

struct DmEntry {
    DmList* list = nullptr;
    int32_t id = 0;
    void* userData = nullptr;
    int32_t value = 0;
    std::string text;
    bool selected = false;   // list boxes: the row's selected state
    bool separator = false;  // menu lists
    bool checked = false;    // menu lists
};

struct DmList {
    hostsdk::ItemRef item = nullptr;  // null for a popup-menu list
    std::vector<std::unique_ptr<DmEntry>> entries;
    int32_t active = -1;              // popup lists and menus: the active index; -1 none
    int32_t mask = ~0x20000;          // the entry mask: which mouse and key events reach the entries
    hostsdk::DialogRect entryRect{};  // x, y, width, height
    hostsdk::EntryDrawProc drawProc = nullptr;
    hostsdk::EntryTrackProc trackProc = nullptr;
    hostsdk::EntryNotifyProc notifyProc = nullptr;
    bool listBox = false;             // active = first selected row
    // List boxes: the entry a press went to, which takes the drag and the
    // release; and whether its track proc let the press go on to the list.
    DmEntry* tracked = nullptr;
    bool pressTaken = false;
};

// What an item without a draw proc showed when it was last painted: its
// plain look is drawn from this only when someone reads the picture.
struct DmPlainLook {
    std::string type;
    int32_t width = 0, height = 0;
    bool enabled = true;
    int32_t font = 0;
    int32_t justify = 0;
    std::string text;
    int32_t boolValue = 0;
    int32_t picture = 0;  // the picture of its state
    double position = 0;  // sliders and scroll bars: the value's place in the range, 0 to 1,
    double thumb = 0;     // and a scroll bar's thumb as a part of its track
    bool listBox = false;
    std::vector<std::pair<std::string, bool>> rows;  // list boxes: text, selected
};

struct DmItem {
    DmDialog* dialog = nullptr;
    int32_t id = 0;
    std::string type;
    // Dialog coordinates, right and bottom one past the last pixel: the suite
    // answers right - 1 and bottom - 1 as the host does.
    hostsdk::DialogRect bounds{};
    void* userData = nullptr;
    std::string text;
    std::string tip;
    int32_t boolValue = 0;
    int32_t intValue = 0;          // sliders and scrollbars: the position
    // Sliders and scroll bars while their thumb is held: where along the
    // control it was taken and the position it had then (-1: not held).
    int32_t thumbTakenAt = -1;
    int32_t thumbTakenPosition = 0;
    int32_t units = hostsdk::kUnitPoints;
    int32_t precision = 2;
    float minimum = -10000.0f;
    float maximum = 10000.0f;
    float smallIncrement = 1.0f;
    float largeIncrement = 1.0f;
    // The exact value of the last float set and the text it showed: shown
    // again in other units while the user has not typed over it.
    float exactValue = 0.0f;
    std::string exactText;
    int32_t justify = 0;
    int32_t font = 0;
    int32_t style = 0;
    int32_t mask = -1;
    int32_t maxTextLength = 0;     // 0: no limit
    int32_t cursorId = 0;
    int32_t pictureId = 0, selectedPictureId = 0, disabledPictureId = 0;
    bool visible = true;
    bool enabled = true;
    bool active = false;           // has the keyboard focus
    int invalidations = 0;         // ItemInvalidate calls
    bool needsPaint = true;        // changed since it was last painted
    int paints = 0;                // runs of its draw proc (or of its entries')
    Surface painted;               // what it showed when last painted (see PaintedSurface)
    std::unique_ptr<DmPlainLook> plainLook;  // or its plain look, not yet drawn
    int pictures = 0;              // pictures it was given (PaintItem calls)
    // What a progress bar it shows was read as, from its picture of that
    // number (ReportFloatingRedraw); -1 before it was read.
    int barReadFrom = -1;
    int32_t barDone = 0, barTotal = 0;
    hostsdk::ItemDrawProc drawProc = nullptr;
    hostsdk::ItemTrackProc trackProc = nullptr;
    hostsdk::ItemNotifyProc notifyProc = nullptr;
    hostsdk::ItemTimerProc timerProc = nullptr;
    hostsdk::ItemTimerAbortProc timerAbortProc = nullptr;
    int32_t timerMilliseconds = 0;
    bool timerRunning = false;
    std::unique_ptr<DmList> list;  // the three list types
};

struct DmDialog {
    hostsdk::PlatformWindow window{};  // its window reference
    std::deque<hostsdk::MouseMessage> mouseMessages;  // waiting, not dispatched
    hostsdk::PluginRef plugin = nullptr;
    std::string name;
    int32_t resourceId = 0;
    int32_t style = 0;
    void* userData = nullptr;
    std::string caption;
    hostsdk::DialogRect bounds{};  // screen position and client size
    bool visible = false;
    bool modal = false;
    int32_t defaultId = -1;        // -1: not set
    int32_t cancelId = -1;
    bool ended = false;
    int32_t endItem = 0;
    int invalidations = 0;         // DialogInvalidate calls
    bool shown = false;            // painted once: its items paint as they change
    bool needsPaint = true;
    bool showsProgress = false;    // modeless, redrawn at once while the plug-in worked: reported as progress
    Surface painted;               // its own draw proc's picture, without the items
    DmItem* pressed = nullptr;     // the item a button was pressed in; it takes the moves
    int32_t pressedButton = 0;     // its press action: kTrackLeftDown or kTrackRightDown
    hostsdk::DialogDrawProc drawProc = nullptr;
    hostsdk::DialogNotifyProc notifyProc = nullptr;
    std::vector<std::unique_ptr<DmItem>> items;  // creation order
    std::vector<std::string> snapshots;          // whole-dialog pictures a script saved
};

// One pass of a draw proc into pixels.
struct DmDrawer {
    cairo_surface_t* surface = nullptr;  // not owned
    cairo_t* cr = nullptr;               // owned
    int32_t width = 0, height = 0;
    double red = 0, green = 0, blue = 0;
    int32_t font = 0;
    int32_t mode = 0;
    std::vector<std::string>* log = nullptr;
};

struct DmImage {
    int32_t width = 0, height = 0;
    // RGB24; one reference owned, others held by kept pictures that show it
    // (see DrawerDrawImage).
    cairo_surface_t* surface = nullptr;
    std::unique_ptr<DmDrawer> drawer;    // open between ImageBeginDrawer and ImageEndDrawer
    // During base-address access the surface's memory holds the pixels
    // packed to three bytes (red, green, blue), unpacked at its end.
    bool lent = false;
};

struct DmNotifier {
    void* object = nullptr;  // the item, or the list for entry notifications
    std::string type;
};

struct DmTracker {
    void* object = nullptr;  // the item, or the list for entry tracking
    hostsdk::DialogPoint point{};
    int32_t action = hostsdk::kTrackOther;
    int32_t modifiers = 0;
    bool key = false;        // a key release: action kTrackOther, no modifiers
};

struct DialogManagerState {
    std::unordered_set<const void*> live;  // every dialog, item, list, entry and image not destroyed
    std::vector<std::unique_ptr<DmDialog>> dialogs;  // modeless and modal, until destroyed
    std::vector<std::unique_ptr<DmImage>> images;
    std::vector<std::unique_ptr<DmList>> menus;  // popup-menu lists of the Basic suite
    std::map<std::string, std::deque<DialogAction>> scripts;  // by dialog name
    // A press the user makes while the plug-in is busy (PressWhileBusy):
    // it reaches the queue of the live modeless dialog of that name when the
    // plug-in looks at that queue for the pressAt-th time.
    std::string pressDialog;
    int32_t pressItem = 0;
    int pressAt = 0;     // 0: none
    int pressLooks = 0;  // looks since it was arranged
    // Likewise a picture of such a dialog, taken at its look (SnapshotWhileBusy).
    std::string snapshotDialog, snapshotFile;
    int snapshotAt = 0, snapshotLooks = 0;
    std::vector<std::string> busyProblems;  // pictures taken while busy that could not be saved
    std::vector<DialogRun> runs;
    std::map<std::string, DialogRun> closedModeless;  // by name: as each was destroyed last
    std::function<void(const DialogRun&)> observer;
    std::vector<std::string> drawLog;
    std::string pictureFolder;
};

DialogManagerState& Dm();
bool IsLive(const void* object);

// Whether the drawers write their calls into Dm().drawLog (KeepDrawLog):
// from the start on, through every reset.
bool& DrawLogKept();
// Whether the script suite offers its DrawCall to a plug-in's own dialog
// manager, which then writes its drawer calls out (dialog_script_suite.cpp).
void OfferDrawCalls(bool offer);

// The read-back a plug-in's own dialog manager lent through the script
// suite (dialog_script_suite.cpp): false (-1 for an action) when none was
// lent or the object is not one of its own.
bool LentItemPicture(hostsdk::ItemRef item, bool paint, Picture* picture);
bool LentImagePicture(hostsdk::ImageRef image, Picture* picture);
bool LentDialogPicture(hostsdk::DialogRef dialog, Picture* picture);
bool LentItemState(hostsdk::ItemRef item, DialogItemState* state);
int LentRunAction(hostsdk::DialogRef dialog, const DialogAction& action, std::string* error);
// The plug-in cursor the lent dialog manager made current; 0 without one.
int32_t LentPluginCursor();
// The plug-in looks at the Cancel of the host's progress display: true when
// the press PressWhileBusy arranged arrives there now (dialog_manager.cpp).
bool ProgressCancelPressedNow();
// What LastPopupMenu answers from now (alerts.cpp).
void SetLastPopupMenu(std::vector<std::string> entries);
// The next popup answer, for the menu LastPopupMenu shows; false when none
// is queued. One that names no entry of that menu is kept for PopupAnswerProblems.
bool TakePopupAnswer(PopupAnswer* answer);

DmDialog* ToDialog(hostsdk::DialogRef dialog);
DmItem* ToItem(hostsdk::ItemRef item);
DmList* ToList(hostsdk::ListRef list);
DmEntry* ToEntry(hostsdk::EntryRef entry);
DmDrawer* ToDrawer(hostsdk::DrawerRef drawer);

inline hostsdk::DialogRef Ref(DmDialog* d) { return reinterpret_cast<hostsdk::DialogRef>(d); }
inline hostsdk::ItemRef Ref(DmItem* i) { return reinterpret_cast<hostsdk::ItemRef>(i); }
inline hostsdk::ListRef Ref(DmList* l) { return reinterpret_cast<hostsdk::ListRef>(l); }
inline hostsdk::EntryRef Ref(DmEntry* e) { return reinterpret_cast<hostsdk::EntryRef>(e); }
inline hostsdk::DrawerRef Ref(DmDrawer* d) { return reinterpret_cast<hostsdk::DrawerRef>(d); }

// Deterministic text metrics: per character and per line, by font code
// (hostsdk/adm_metrics.h, the plug-in's own dialog manager measures by it too).
using hostsdk::FontHeight;
using hostsdk::TextWidth;  // the widest line
int32_t TextLineCount(const std::string& text);
// The lines a static text shows in an item of that width, wrapped by the
// dialog manager's rule (hostsdk/text_wrap.h) with the metric.
std::vector<std::string> WrapText(const std::string& text, int32_t width, int32_t font);
// Text drawn on `cr` from now is drawn in the dialogs' face at that size;
// the size of a font code (the small font 2, or the normal one).
void UseDialogFont(cairo_t* cr, double size);
double DialogFontSize(int32_t font);
// A text in the dialogs' faces (the sans face, and the fallback face for
// the characters it lacks) at that size, its glyphs widened by xScale: its
// ink and advance on `cr`, and the text drawn from the current point.
DialogTextExtent DialogTextExtentOn(cairo_t* cr, const std::string& text, double size, double xScale);
void ShowDialogText(cairo_t* cr, const std::string& text, double size, double xScale);

// Item behaviour shared with the script runner.
void NotifyItem(DmItem* item);                     // the user changed it: its notify proc
void NotifyEntry(DmList* list, DmEntry* entry);    // the entry notify proc
void SetItemText(DmItem* item, const std::string& text);
// A user's typing of the text into the item: a spin edit's number is
// committed (held to its limits, a text without a number keeping the last
// value), then the notify proc runs and the key comes up.
void TypeText(DmItem* item, const std::string& text);
void ClickItem(DmItem* item);                      // a click's default handling
// Sliders and scroll bars as the host's controls take a left button: a
// press on an arrow steps by the small increment, on a scroll bar's track
// beside the thumb by the large one, on a slider's track it puts the thumb
// there; a press on the thumb takes it and a drag moves it by the travel.
// Each change of the position notifies, and so does the thumb's release.
bool IsScroller(const DmItem* item);
void PressScroller(DmItem* item, hostsdk::DialogPoint point);
void DragScroller(DmItem* item, hostsdk::DialogPoint point);
void ReleaseScroller(DmItem* item);
bool ChooseEntry(DmItem* item, int32_t position);  // popup lists: false when there is no such entry
void DestroyItemObject(DmItem* item);              // forgets it and its list
std::string ItemValueText(const DmItem* item);
bool IsListBox(const DmItem* item);
// A mouse event in an item (in its pixels) or a key release (action
// kTrackOther, kind key), delivered as the host delivers it: through the
// item's mask to its track proc, or for a list box through the entry mask
// to the entry under the press, which then takes the drag and the release
// in its own row's coordinates. The track proc's answer; 1 when no track
// proc took the event, 0 when the event was consumed.
int32_t TrackEvent(DmItem* item, int32_t action, hostsdk::DialogPoint point, int32_t modifiers, bool key = false);

// Items' types, values and text, shared by the Item suite and a user's
// actions (dialog_item_values.cpp).
bool Is(const DmItem* item, const char* type);
bool HasNoText(const DmItem* item);    // the types that show no text of their own
bool HasBoolean(const DmItem* item);   // check boxes and radio buttons
bool HasPosition(const DmItem* item);  // sliders and scroll bars
bool IsPushButton(const DmItem* item);
// The number the text holds, in points; 0 for a text that holds none.
float ParseItemNumber(const DmItem* item, const std::string& text);
// The text the item shows: a popup list's is its active entry's.
std::string GetText(const DmItem* item);
// The text into a caller's buffer of that length, cut to whole characters.
void CopyOut(const std::string& text, char* buffer, int32_t length);
float CommittedValue(const DmItem* item);  // a spin edit's value as the user leaves it
float GetFloat(const DmItem* item);        // what the item's value reads as, in points
// The value held to the item's limits, shown in its units and precision.
void SetFloat(DmItem* item, float points);

// Painting. An item needs painting again when it changed; the dialog then
// paints it (after each user action, before the next event) through its
// draw proc, or a list box its rows through the entry draw proc, each row
// with its top as the drawer's origin.
void Invalidate(DmItem* item);
void PaintItem(DmItem* item);
// The plain look of the item (its picture of its state, its text) through
// a drawer, as a draw proc asks for with ItemDefaultDraw.
void DrawPlainLook(DmItem* item, DmDrawer* drawer);
// What the item showed when last painted; null before its first paint.
cairo_surface_t* PaintedSurface(DmItem* item);
void PaintDialog(DmDialog* dialog);   // everything: when it first shows
void PaintPending(DmDialog* dialog);  // what changed since the last paint
// The dialog as it shows: its own picture with every visible item's last
// painted picture on it.
Surface DialogSurface(DmDialog* dialog);
// A shown modeless dialog that the plug-in redraws at once (DialogUpdate,
// ItemUpdate) is what the user watches while the plug-in works: it goes to
// the progress observer as the host's own display does, its visible static
// texts as the text and its first painted user item as the bar.
void ReportFloatingRedraw(DmDialog* dialog);

// Drawers over a cairo surface.
std::unique_ptr<DmDrawer> NewDrawer(cairo_surface_t* surface, int32_t width, int32_t height);
// The surface's pixels as they are now (opaque).
Picture FromSurface(cairo_surface_t* surface);
// How many pixels of the surface's row `row` (opaque) are of `colour`; the
// row's width in `width`.
int32_t RowPixelsOf(cairo_surface_t* surface, int32_t row, uint32_t colour, int32_t* width);
// The pixel (opaque) of the drawer's colour 2, the highlight a progress bar is drawn in.
constexpr uint32_t kHighlightPixel = 0xFF00C0FFu;
void FreeDrawer(DmDrawer* drawer);
// The plug-in's picture of that id (ID.png in its picture folder); empty
// when it has none.
Surface LoadPluginPicture(int32_t id);

}  // namespace standin::detail
