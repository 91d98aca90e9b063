// What the dialogs room offers the rooms above it and the tests: the headless
// dialog manager and its pictures, alerts and choosers, the host's progress
// display and locale, menus, notifiers, tools, annotators and panels, the
// document view.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/runtime/host_state.h"
#include "hostsdk/hostsdk.h"

namespace standin {

// ---- Alerts -------------------------------------------------------------------------

const std::vector<Alert>& Alerts();
void ClearAlerts();
// The answer to every later question alert (default true: OK/yes).
void SetQuestionAnswer(bool answer);
// The answer of the next open or save file dialog: a path, or empty for
// Cancel. Unanswered, a save dialog takes its default name in the current
// folder (its default button) and an open dialog is cancelled (nothing is
// chosen by default).
void AnswerFileDialog(const std::string& path);
// The answer of the next folder chooser: a path, or empty for Cancel.
// Unanswered, it is cancelled.
void AnswerFolderChooser(const std::string& path);
void AnswerColourChooser(const ColourAnswer& answer);
void AnswerPopupMenu(const PopupAnswer& answer);
// The entries of the popup menu shown last, as it showed them: "-" for a
// separator, a leading "*" for a checked entry; empty before the first.
std::vector<std::string> LastPopupMenu();
// The popup answers that chose nothing they meant to, each as a line of
// text: those still queued, which no menu took, then those that named no
// entry of the menu they answered (a position past its end or on a
// separator, a text no entry has); the menu is dismissed for them.
std::vector<std::string> PopupAnswerProblems();
// Called for every alert as it is raised (plexhost prints them).
void SetAlertObserver(std::function<void(const Alert&)> observer);
// The plug-in cursor resource last set through "ADM Basic Suite"
// SetPluginCursor (the host's, or that of the plug-in's own dialog manager);
// 0 while the host's own cursor shows.
int32_t PluginCursor();

// ---- Dialog manager -----------------------------------------------------------------

const std::vector<ModalCall>& ModalCalls();
// Decides how a modal dialog ends when its script does not: the hook gets the
// call and returns the ending item id. Without a hook (and without a script
// that ends it) a modal dialog ends as if its default button were pressed.
void SetModalHook(std::function<int32_t(const ModalCall&)> hook);

// One action of a dialog script, as a user makes it on one item (see
// dialog_script.cpp for the verbs): `set ITEM TEXT`, `click ITEM [X Y]`,
// `doubleclick ITEM [X Y | N]`, `choose ITEM N` (the entry at position N,
// from 1), `press`, `move`, `hover`, `release ITEM X Y`, `drag ITEM X1 Y1
// X2 Y2 [steps N]` (points in item pixels), `tick ITEM` (one timer tick),
// `snapshot ITEM FILE.png`, `end ITEM`, and the dialog's own `enter`,
// `escape`, `close`; the mouse verbs take the modifier words shift,
// control, alt and right.
struct DialogAction {
    std::string verb;
    int32_t item = 0;
    std::string text;   // set: the text; snapshot: the file
    int32_t value = 0;  // choose, doubleclick: the entry position
    hostsdk::IntPoint from{}, to{};  // the point of the mouse verbs; drag: the start and the end
    bool at = false;    // a point was given (else the item's centre)
    int32_t modifiers = 0;  // hostsdk::kModShift, kModControl | kModControl2, kModAlt
    bool right = false;     // the right button
    int32_t steps = 1;      // drag: moves from the start to the end
    std::string line;       // the script's text of it (`"NAME" VERB ...`), for messages
};
// Parses `NAME VERB ARGS...` (NAME bare or in double quotes); false with a reason.
bool ParseDialogAction(const std::string& text, std::string* dialogName, DialogAction* action, std::string* error);
// The next modal dialog of that name runs the queued actions, up to and
// including the first `end`, after its init proc.
void QueueDialogAction(const std::string& dialogName, const DialogAction& action);
// Runs one action on a live dialog as the user would, then paints what it
// changed; false with a reason when the item does not exist or cannot take
// the action.
bool RunDialogAction(hostsdk::DialogRef dialog, const DialogAction& action, std::string* error);
// The live modeless dialog of that name (the newest when several); null
// when none is open.
hostsdk::DialogRef FindModelessDialog(const std::string& name);
// The user presses item `item` of the modeless dialog `dialogName` while
// the plug-in is busy and dispatches nothing: the left press and release
// wait in the dialog window's queue from the atLook-th time (1 = the next)
// the plug-in looks at a queue of a dialog of that name; 0 takes the press
// back. One press is arranged at a time. While no modeless dialog of that
// name is open, the host's own progress display takes it when it shows (a
// plug-in that reports its progress there): item 1 is its Cancel, and the
// plug-in looks at it each time it asks whether the user cancelled.
void PressWhileBusy(const std::string& dialogName, int32_t item, int atLook);
// The picture of the modeless dialog `dialogName` as it shows at the
// plug-in's atLook-th look at its queue, saved as PNG into `file`; 0 takes
// it back. One picture is arranged at a time; the problems of those taken
// (a file that cannot be written) are kept for UnusedDialogActions.
void SnapshotWhileBusy(const std::string& dialogName, const std::string& file, int atLook);
// The script's dialog actions that no dialog took: those still queued, and
// a press or picture arranged while busy that never came, each as a line
// of text; then the problems of the pictures taken while busy.
std::vector<std::string> UnusedDialogActions();
// Destroys every modeless dialog still open, newest first, as the host
// closes its floating palettes when it quits (each runs its notify proc).
void CloseModelessDialogs();
// A `dialog NAME VERB ...` line of a script: for a modeless dialog of that
// name that is open, the action runs at once as one undoable change; a
// click for a panel of that id clicks its button; otherwise the action
// waits for the next modal dialog of that name. False with a reason when
// the line does not parse or an action run at once could not run.
enum class DialogLine { Queued, Ran };
bool RunDialogLine(const std::string& argument, DialogLine* what, std::string* error);

// What a modal dialog showed when it ended.
struct DialogItemState {
    int32_t id = 0;
    std::string type;
    std::string text;                  // the text, or the number text of a value
    int32_t boolValue = 0;
    bool visible = true;
    bool enabled = true;
    hostsdk::IntRect bounds{};
    int32_t font = 0;
    int32_t pictureId = 0;             // the normal picture
    std::vector<std::string> entries;  // lists: the entry texts
    int32_t activeEntry = -1;          // lists: the active index, -1 none
    int32_t units = hostsdk::kUnitPoints;
    int32_t precision = 2;
    float minimum = -10000.0f, maximum = 10000.0f;  // points
    float smallIncrement = 1.0f, largeIncrement = 1.0f;
    int32_t position = 0;              // sliders and scroll bars
    void* userData = nullptr;
    int32_t cursorId = 0;
    int invalidations = 0;             // ItemInvalidate calls
    int paints = 0;                    // runs of its draw proc
};
struct DialogRun {
    std::string name;
    int32_t resourceId = 0;
    void* userData = nullptr;
    std::string caption;
    hostsdk::IntRect bounds{};
    std::vector<DialogItemState> items;  // creation order
    int32_t endItem = 0;
    std::vector<std::string> problems;   // script actions that could not run
    std::vector<std::string> snapshots;  // the files of the whole-dialog pictures a script saved while it ran
};
const std::vector<DialogRun>& DialogRuns();
// The modeless dialog of that name as it is while open, else as it was when
// it was last destroyed (endItem 0); null when none was ever made. Valid
// until the next call.
const DialogRun* ModelessDialogState(const std::string& name);
// Called for every modal dialog as it ends (plexhost prints them).
void SetDialogObserver(std::function<void(const DialogRun&)> observer);
// The run as lines for people: the dialog, then one line per item.
std::string DescribeDialogRun(const DialogRun& run);
// The state of one item of a live dialog.
DialogItemState ItemState(hostsdk::ItemRef item);

// ---- Dialog drawing -------------------------------------------------------------

// Pixels as cairo keeps them: 0xAARRGGBB, rows from the top.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int32_t x, int32_t y) const;  // 0 outside
    bool SavePng(const std::string& path) const;
    // A PNG file's pixels, such as a saved view; 0 x 0 when it cannot be read.
    static Picture ReadPng(const std::string& path);
    // A PNG file with transparent parts as it shows on an opaque colour (0xRRGGBB).
    static Picture ReadPngOn(const std::string& path, uint32_t background);
};
// Paints the item now (its draw proc, or a list box's rows through the entry
// draw proc, on its background) and answers the picture.
Picture RenderItem(hostsdk::ItemRef item);
// The item as last painted (empty before its first paint), and the dialog
// as it shows: its own picture with its visible items' pictures on it.
Picture ItemPicture(hostsdk::ItemRef item);
Picture DialogPicture(hostsdk::DialogRef dialog);
// The image's pixels as they are now.
Picture ImagePicture(hostsdk::ImageRef image);
// Every drawer call since the reset, one line each ("text 5,13 Layout"),
// while the log is kept: from the start on until KeepDrawLog(false), which a
// host that never reads it calls (no line is made then, the plug-in's own
// dialog manager's included).
const std::vector<std::string>& DrawLog();
void ClearDrawLog();
void KeepDrawLog(bool keep);
// A text as the dialogs draw it in their face, in the font of that code (2
// the small one): the width of its ink and its advance, in pixels.
struct DialogTextExtent {
    double ink = 0, advance = 0;
};
DialogTextExtent MeasureDialogText(const std::string& text, int32_t font);
// The lines a static text shows in an item that wide, in the font of that code.
std::vector<std::string> DialogTextLines(const std::string& text, int32_t width, int32_t font);
// Where the plug-in's pictures are found, as ID.png (default: the folder
// "Pictures" beside the plug-in file).
void SetPictureFolder(const std::string& folder);

// ---- Locale and progress ----------------------------------------------------

// The locale name "AI User Suite".GetLocaleName answers (default "en_US").
void SetHostLocale(const std::string& name);

const ProgressState& Progress();
// The nth cancel query from now and every later one answer "cancelled"
// (0: never, the default).
void SetProgressCancelAfter(int queries);
// Called at every change of the progress display the user sees (plexhost
// prints it): the host's own, or a floating dialog of the plug-in that it
// redraws at once while it works (its static texts as the text, its first
// user item's filled pixels of its width as done of total; closed when the
// dialog is destroyed). Progress() is the host's own display only.
void SetProgressObserver(std::function<void(const ProgressState&)> observer);

// ---- Menus, notifiers, tools, annotators, panels ---------------------------

// A fresh host has the groups "Export Document", "Tool Palettes" and "Palettes".
struct MenuGroupInfo {
    std::string name;
    int32_t options = 0;
    std::string parentItem;  // the item it is the submenu of; empty for others
    std::string nearGroup;   // the group it was placed near; empty for others
    bool hostGroup = false;  // one of the host's own groups
};
struct MenuItemInfo {
    std::string name;   // internal name
    std::string group;
    std::string text;   // visible text
    int32_t options = 0;
    bool enabled = true;
    bool checked = false;
    char commandKey = 0;  // 0: no shortcut
    int16_t commandModifiers = 0;
    hostsdk::PluginRef owner = nullptr;
};
struct NotifierInfo {
    std::string name;
    std::string type;
    bool active = true;
    hostsdk::PluginRef owner = nullptr;
};
struct ToolInfo {
    std::string name, title, tip;
    int32_t options = 0, iconId = 0, alternateIconId = 0, group = 0, toolset = 0;
    int32_t number = 0;  // the host's tool number, in the order added
    hostsdk::PluginRef owner = nullptr;
};
struct AnnotatorInfo {
    std::string name;
    bool active = true;
    hostsdk::PluginRef owner = nullptr;
};

std::vector<MenuItemInfo> MenuItems();  // live items plug-ins added, in order (not the host's own plug-ins')
std::vector<MenuGroupInfo> MenuGroups();
hostsdk::MenuItemHandle FindMenuItem(const std::string& name);  // null when no live item has it
const MenuItemInfo* MenuItemState(hostsdk::MenuItemHandle item);  // null for a removed or unknown handle
std::vector<NotifierInfo> Notifiers();
std::vector<ToolInfo> Tools();
std::vector<AnnotatorInfo> Annotators();
// A panel as the host makes one for a plug-in, and the panels not destroyed.
hostsdk::PanelHandle NewPanel(bool shown);
int LivePanelCount();
// The newest live panel made with that id; null when none.
hostsdk::PanelHandle FindPanel(const std::string& id);
struct PanelControlInfo {
    int32_t kind = 0;  // hostsdk::kStaticPictureControl or kIconButtonControl
    int32_t id = 0;
    hostsdk::IntRect bounds{};
    int32_t pictureId = 0;
    std::string tip;
};
std::vector<PanelControlInfo> PanelControls(hostsdk::PanelHandle panel);
// A click on a button of a shown panel: one undoable change, its command
// message to the window's procedure; false with a reason when the panel
// has no such button or is hidden.
bool ClickPanelControl(hostsdk::PanelHandle panel, int32_t id, std::string* error);
// The panel's picture, as its controls show, saved as PNG; false with a
// reason when the panel is gone or the file cannot be written.
bool SnapshotPanel(hostsdk::PanelHandle panel, const std::string& file, std::string* error);

// What the delivery functions answer when no item or tool has the name, and
// for a disabled item.
inline constexpr int32_t kMenuCommandNotFound = hostsdk::FourCC("MNU?");
inline constexpr int32_t kMenuCommandDisabled = hostsdk::FourCC("MNU-");
// Sends ("AI Menu", selector) for the live item of that internal name; the
// plug-in's answer.
int32_t DeliverMenuCommand(hostsdk::PluginMainProc main, const std::string& name,
                           const char* selector = hostsdk::kSelectorGo);
// Sends ("AI Notifier", "AI Notify") to every active notifier of the type;
// the last answer (0 when none), and how many were sent.
int32_t FireNotifier(hostsdk::PluginMainProc main, const std::string& type, int* delivered = nullptr);
// ("AI Tool", selector) for the tool of that name.
int32_t SendToolEvent(hostsdk::PluginMainProc main, const std::string& toolName, const char* selector,
                      double x = 0, double y = 0, int32_t modifiers = 0);
// ("AI Annotation", selector) for the annotator of that name, only while it is
// active; delivered says whether it was sent.
int32_t SendAnnotation(hostsdk::PluginMainProc main, const std::string& annotatorName, const char* selector,
                       int* delivered = nullptr);

// How the user chooses a tool. Choosing another tool first deselects the
// one chosen before; selecting the chosen tool again reselects it;
// deselecting a tool that is not chosen sends nothing.
enum class ToolChoice { Select, Reselect, Deselect };
// Sends the tool's ("AI Tool", "AI Select" | "AI Reselect" | "AI Deselect")
// messages; the last answer, and how many messages went out.
int32_t ChooseTool(hostsdk::PluginMainProc main, const std::string& toolName, ToolChoice choice,
                   int* delivered = nullptr);
std::string CurrentToolName();  // empty when no tool is chosen

// ---- The document view and annotations -----------------------------------------

// The view (800 x 600 pixels) at a zoom (pixels per point) with the artwork
// point (left, top) at its top-left pixel; false for a zoom that is not
// positive or coordinates out of range. Until set, zoom 1 with the page's
// top-left corner at the view's.
bool SetDocumentView(double zoom, double left, double top);
// The rectangles (view pixels) plug-ins asked to be drawn again, oldest first.
const std::vector<hostsdk::IntRect>& InvalidatedViewRects();
void ClearInvalidatedViewRects();
// Every annotator drawer call since the reset, one line each ("line 1,2 3,4",
// "rect 1,2 3,4 fill", "ellipse ...", "color 65535,0,0").
const std::vector<std::string>& AnnotationDrawLog();
void ClearAnnotationDrawLog();
// Draws the view: white, the visible paths in light grey, then every active
// annotator's drawing (("AI Annotation", "AI Draw") to each); how many drew.
Picture AnnotateView(hostsdk::PluginMainProc main, int* annotators = nullptr);

}  // namespace standin

namespace standin::detail {

// The suite records this room serves, one getter per suite.
const hostsdk::AIUserSuite* UserSuiteRecord();
const hostsdk::ADMBasicSuite* ADMBasicSuiteRecord();
const hostsdk::ADMDialogSuite* ADMDialogSuiteRecord();
const hostsdk::ADMItemSuite* ADMItemSuiteRecord();
const hostsdk::ADMListSuite* ADMListSuiteRecord();
const hostsdk::ADMEntrySuite* ADMEntrySuiteRecord();
const hostsdk::ADMDrawerSuite* ADMDrawerSuiteRecord();
const hostsdk::ADMImageSuite* ADMImageSuiteRecord();
const hostsdk::ADMNotifierSuite* ADMNotifierSuiteRecord();
const hostsdk::ADMTrackerSuite* ADMTrackerSuiteRecord();
const hostsdk::ADMHostSuite* ADMHostSuiteRecord();
const hostsdk::DialogScriptSuite* DialogScriptSuiteRecord();
const hostsdk::AIDocumentViewSuite* DocumentViewSuiteRecord();
const hostsdk::AIHitTestSuite* HitTestSuiteRecord();
const hostsdk::AIAnnotatorDrawerSuite* AnnotatorDrawerSuiteRecord();
const hostsdk::AIMenuSuite* MenuSuiteRecord();
const hostsdk::AINotifierSuite* NotifierSuiteRecord();
const hostsdk::AIToolSuite* ToolSuiteRecord();
const hostsdk::AIAnnotatorSuite* AnnotatorSuiteRecord();
const hostsdk::AIPanelSuite* PanelSuiteRecord();

// A menu item of one of the host's own plug-ins, in a menu of the host's
// that plug-ins do not add to; and removing all of one plug-in's items.
hostsdk::MenuItemHandle AddHostMenuItem(hostsdk::PluginRef owner, const std::string& name, const std::string& group);
void RemoveHostMenuItems(hostsdk::PluginRef owner);
// The document's one view and the drawer annotators get (view_suites.cpp).
hostsdk::DocumentViewHandle FrontView();
hostsdk::AnnotatorDrawerHandle AnnotatorDrawer();
void InvalidateViewRect(const hostsdk::IntRect& rect);
void ResetViewState();
// Forgets every panel (part of ResetUiRegistries).
void ResetPanels();
// Empties the menu, notifier, tool, annotator and panel registries; the host's own groups stay.
void ResetUiRegistries();

// The locale and progress functions of "AI User Suite".
hostsdk::HostError UserGetLocaleName(char* buffer, size_t size);
void UserSetProgressText(const char* text);
void UserUpdateProgress(int32_t done, int32_t total);
bool UserIsProgressCancelled();
void UserCloseProgress();

}  // namespace standin::detail
