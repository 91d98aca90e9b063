// The stand-in host: serves the host's suites to a plug-in loaded in this
// process, records what the plug-in asked of it, and fails calls on request
// so that tests can reach the plug-in's error paths. One host per process;
// ResetHost() gives a fresh one.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "hostsdk/hostsdk.h"

namespace standin {

// ---- Life of the host -----------------------------------------------------

// Forgets every block, count, record, refusal and injected fault; registers
// every suite again; host version 19.0.
void ResetHost();

// The host version the runtime suite answers. A host of major version 15 or
// lower also serves the dialog-manager suites; a newer one does not.
void SetHostVersion(int32_t major, int32_t minor);
int32_t HostMajorVersion();

// ---- Messages ---------------------------------------------------------------

hostsdk::BasicSuite* GetBasicSuite();
// The name under which the basic suite's functions are counted and failed:
// "SP Basic Suite.AcquireSuite", ".ReleaseSuite", ".IsEqual".
inline constexpr const char* kBasicSuiteName = "SP Basic Suite";
hostsdk::PluginRef GetPluginRef();

// A message header as the host builds it: check value, this plug-in's
// reference, the given globals slot, the basic suite.
hostsdk::MessageData NewMessageData(void* globals = nullptr);

// ---- Suite registry ---------------------------------------------------------

// Every suite is served at its own version and at the version below it.
// Refused (name, version) pairs answer 'S!Fd'.
void RefuseSuiteVersion(const char* name, int32_t version);
// Every later release of this suite fails with the code (0 lifts it); the
// failed release leaves the acquisition outstanding.
void FailReleases(const char* name, hostsdk::HostError code);

struct SuiteRequest {
    std::string name;
    int32_t version;
    bool acquire;       // false for a release
    bool granted;       // the host answered 0
};
const std::vector<SuiteRequest>& SuiteRequests();
void ClearSuiteRequests();

int AcquireCount(const char* name, int32_t version);  // granted acquisitions
int ReleaseCount(const char* name, int32_t version);  // granted releases
// Granted acquisitions not yet released, over all suites.
int OutstandingAcquisitions();

// ---- Fault injection on suite calls -----------------------------------------

// Call `function` (qualified as "SP Blocks Suite.AllocateBlock") fails with
// `code` on its nth call from now (1 = the next), and on every call after it
// when fromThenOn is set.
void FailCall(const char* function, hostsdk::HostError code, int nth = 1, bool fromThenOn = false);
// How often a suite function was called since the reset.
int CallCount(const char* function);

// ---- Memory -------------------------------------------------------------------

int LiveNamedBlockCount();                  // "SP Blocks Suite" blocks not freed
std::vector<std::string> LiveNamedBlocks();  // their debug names
int LiveHostBlockCount();                   // "AI Block Suite" blocks not disposed
size_t LiveHostBlockBytes();                // their sizes together
int LiveDrawPortCount();                    // "AI Draw Art Suite" ports not disposed

// ---- Plug-in file --------------------------------------------------------------

// What "SP Plug-ins Suite" answers as the plug-in's file.
void SetPluginFilePath(const std::string& path);
// The options of the last "AI Plugin Suite".SetPluginOptions call (0 before any).
int32_t LastPluginOptions();
// "SP Access Suite" holds not released, and "AI Context Suite" contexts not popped.
int HeldPluginCount();
int AppContextDepth();
// The entry "SP Interface Suite" sends a plug-in's messages to (null forgets
// it); a reference without one answers kBadParameterError. A sibling plug-in
// is any reference a test makes up, e.g. as the owner of a menu item.
void SetPluginMain(hostsdk::PluginRef ref, hostsdk::PluginMainProc main);

// ---- Alerts -------------------------------------------------------------------------

struct Alert {
    std::string kind;  // "error", "message" or "question"
    std::string text;
};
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
// The answer of the next colour chooser: a colour of 8-bit components, or
// Cancel. Unanswered, it is cancelled.
struct ColourAnswer {
    bool chosen = false;
    uint8_t red = 0, green = 0, blue = 0;
};
void AnswerColourChooser(const ColourAnswer& answer);
// The answer of the next popup menu: the entry at a position from 1, or the
// first entry with a text; position 0 and an empty text dismiss it, as does
// an answer the menu has no entry for. Unanswered, it is dismissed.
struct PopupAnswer {
    int32_t position = 0;
    std::string text;
};
void AnswerPopupMenu(const PopupAnswer& answer);
// The entries of the popup menu shown last, as it showed them: "-" for a
// separator, a leading "*" for a checked entry; empty before the first.
std::vector<std::string> LastPopupMenu();
// Called for every alert as it is raised (plexhost prints them).
void SetAlertObserver(std::function<void(const Alert&)> observer);
// The plug-in cursor resource last set through "ADM Basic Suite"
// SetPluginCursor (the host's, or that of the plug-in's own dialog manager);
// 0 while the host's own cursor shows.
int32_t PluginCursor();

// ---- Dialog manager -----------------------------------------------------------------

struct ModalCall {
    std::string name;
    int32_t resourceId;
    void* userData;
};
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
// Every drawer call since the reset, one line each ("text 5,13 Layout").
const std::vector<std::string>& DrawLog();
void ClearDrawLog();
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

struct ProgressState {
    bool shown = false;  // a text or an update came since the last close
    std::string text;    // the last progress text
    int32_t done = 0;    // the last update
    int32_t total = 0;
    int updates = 0;     // updates since the reset
    int closes = 0;      // closes since the reset
};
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

// ---- Preference store -------------------------------------------------------

// What "AI Preference Suite" answers for an absent key and for a key of
// another type (or a block shorter than asked for).
inline constexpr hostsdk::HostError kPreferenceNotFoundError = hostsdk::FourCC("PRF?");
inline constexpr hostsdk::HostError kPreferenceTypeError = hostsdk::FourCC("PRFt");

enum class PreferenceType { Bool, Int, Real, String, Block, Point, Rect };

struct PreferenceValue {
    PreferenceType type = PreferenceType::Int;
    bool boolValue = false;
    int32_t intValue = 0;
    double realValue = 0.0;
    std::string bytes;  // the text of a String, the bytes of a Block
    hostsdk::IntPoint point{};
    hostsdk::IntRect rect{};

    static PreferenceValue Bool(bool value);
    static PreferenceValue Int(int32_t value);
    static PreferenceValue Real(double value);
    static PreferenceValue String(const std::string& text);
    static PreferenceValue Block(const void* data, size_t length);
    static PreferenceValue Point(hostsdk::IntPoint value);
    static PreferenceValue Rect(hostsdk::IntRect value);
    bool operator==(const PreferenceValue& other) const;
};

// Seeds or inspects the store directly, as another version of the program
// (or the user) would have left it.
void SetPreference(const std::string& prefix, const std::string& key, const PreferenceValue& value);
// Null when absent; valid until the store changes.
const PreferenceValue* FindPreference(const std::string& prefix, const std::string& key);
std::vector<std::string> PreferenceKeys(const std::string& prefix);  // sorted
void ClearPreferences();

// A value as the store's file writes it: a type name ("bool", "int", "real",
// "string", "block", "point" or "rect") and the value's text; false when
// either cannot be read.
bool ParsePreferenceValue(const std::string& typeName, const std::string& text, PreferenceValue* value);

// The stand-in host's configuration folder: $PLEXHOST_CONFIG_DIR, else
// $XDG_CONFIG_HOME/plexhost, else $HOME/.config/plexhost.
std::string DefaultConfigFolder();
// The store's file in a configuration folder.
std::string PreferenceFilePath(const std::string& folder);

struct PreferenceLoadReport {
    bool damaged = false;               // some part of the file could not be read
    std::vector<std::string> problems;  // one line each, for people
    std::string keptAs;                 // where the damaged file was moved; empty when it was not
};
// Replaces the store with the file's values. A missing file gives an empty
// store. A damaged file keeps every entry that can be read, is moved aside
// (never overwritten) and is reported.
PreferenceLoadReport LoadPreferenceStore(const std::string& folder);
// Writes the store to a temporary file in the folder (made when missing) and
// renames it over the store's file; false with a reason on failure.
bool SavePreferenceStore(const std::string& folder, std::string* error);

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
// What the pathfinder effects the stand-in does not do answer (all but
// unite, trim, merge and trap).
inline constexpr hostsdk::HostError kPathfinderEffectNotServed = hostsdk::FourCC("PFX?");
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

// ---- The host's own plug-ins ----------------------------------------------------

// The host's outline-stroke command (menu item "OffsetPath v22" on hosts 14
// and later, "OffsetPath2" before) and its knife ("Knife Tool2") are
// installed with every reset and follow SetHostVersion. See host_plugins.cpp.
inline constexpr const char* kKnifeMenuItem = "Knife Tool2";
const char* OutlineStrokeMenuItem();  // the name for the host version in force
// Fault switches, cleared by ResetHost: the plug-in answers `code` without
// doing anything (0 lifts it); the knife deletes the layer of that title
// before it cuts; the knife's menu item is left out (as on a host without it);
// the knife keeps the slivers a cut along an edge of the art leaves (pieces
// without area that it otherwise drops), as another host's knife may.
void FailHostPlugin(const char* menuItem, hostsdk::HostError code);
void KnifeDeletesLayer(const std::string& title);
void RemoveKnife();
void KnifeKeepsSlivers(bool keep);

// ---- Sibling plug-ins ------------------------------------------------------------

// The sibling plug-in "Plexant Import Plot File" installed beside the
// plug-in: its menu item (in "Export Document") and its entry. Its command
// reads a plot file (with the preference "OrventoImportPlotFile"/"HideDialog"
// true the one named by "DeliveryFilePath", otherwise the one the user
// picks in the open-file dialog), reads it as a plotter would, with steps of
// "DeliveryStepSize" mm (default 0.025), and places each cut as a stroked
// path on top of the current layer; a command longer than the simulator
// reads is left out, and so is a cut that reaches beyond what a document can
// hold (kImportLimit), each named in a message alert. It answers 0 (also when
// the user cancels the file dialog), kPlotFileUnreadable for a file that
// cannot be read, kNoDocumentError without a layer. Answers its plug-in reference.
inline constexpr const char* kImporterMenuItem = "Plexant Import Plot File";
inline constexpr hostsdk::HostError kPlotFileUnreadable = hostsdk::FourCC("PLF?");
hostsdk::PluginRef InstallImporterPlugin();
// The farthest an imported point may lie from the origin, in points: half of
// what a saved drawing can hold, so that any page and unit the writer puts
// around it still fits.
inline constexpr double kImportLimit = 5e8;
// The importer's reading and placing without its file and its alert: the
// bytes read as a plotter would, with steps of stepMm, and every cut they
// make placed on top of the layer but those the importer leaves out. The
// text of the alert that names what was left out, "" when nothing was.
std::string ImportPlotBytes(Document& doc, LayerId layer, const std::string& bytes, double stepMm);

// ---- Document -----------------------------------------------------------------

// The current document (see document.h: CurrentDocument()) replaced by an SVG
// file's content; false with a reason, the current document unchanged, when
// the file cannot be read.
bool OpenDocument(const std::string& path, std::string* error);
// Writes the current document as SVG (temporary file, then rename).
bool SaveDocument(const std::string& path, std::string* error);
// Selection as the user makes it: only art in visible, unlocked layers that
// is neither locked nor hidden. SelectLayer is false when no layer has the title.
void SelectAll();
void SelectNone();
bool SelectLayer(const std::string& title);

// The host's cancel test ("AI User Suite".CancelRequested): the nth query from
// now and every later one answer "cancel" (0: never, the default).
void SetUserCancelAfter(int queries);

// Undo. Every message the host sends begins a transaction: the document as it
// was then is kept. UndoLastMessage restores it (as the host's Undo command
// would); false when no message was sent since the reset or the last undo.
void BeginTransaction();
bool UndoLastMessage();

// Spot colours of the current document (see "AI Custom Color Suite").
hostsdk::CustomColorHandle AddSpotColor(const std::string& name, const hostsdk::CustomColor& definition);
// Art sets made and not yet disposed.
int LiveArtSetCount();
// The action names the Action Manager was asked to play, in order.
const std::vector<std::string>& PlayedActions();

// ---- plexhost scripts ----------------------------------------------------------

// One action: `menu NAME` or `notify TYPE` (NAME and TYPE bare or in double
// quotes), or `dialog NAME VERB ...` (argument: everything after `dialog`),
// or `select all`, `select none`, `select layer TITLE` (argument "all",
// "none" or "layer TITLE", the title bare or in double quotes), or the
// answer of the next chooser: `file PATH`, `folder PATH`, `popup N` or
// `popup TEXT`, `colour R G B`, each also `... cancel` (argument empty).
struct ScriptLine {
    int number;  // 1-based line in the file
    std::string verb;
    std::string argument;
    // `tool NAME ACTION [X Y]` (argument: NAME; ACTION select, reselect,
    // deselect, down, up, click or track; X Y artwork points), `view ZOOM X Y`
    // (the document view; argument empty), `annotate OUT.png` (argument: the file).
    std::string action{};
    double x = 0, y = 0, zoom = 0;
    // `busy NAME click ITEM [at LOOK]` (argument: NAME): PressWhileBusy;
    // `busy NAME snapshot 0 FILE [at LOOK]` (file: FILE): SnapshotWhileBusy.
    int32_t item = 0;
    std::string file{};
    int look = 1;
};
// Reads every action; blank lines and `#` comments are skipped. False with
// "FILE:LINE: ..." for the first line that is not an action.
bool ReadScript(const std::string& path, std::vector<ScriptLine>* lines, std::string* error);
// Queues the answer of a `file`, `folder`, `popup` or `colour` line for the
// next chooser or popup menu; false for a line of another verb.
bool RunAnswerLine(const ScriptLine& line);
// Runs a `select all`, `select none` or `select layer TITLE` line on the
// current document (as the user selects: see SelectAll); false with a reason
// when no layer has the title.
bool RunSelectLine(const ScriptLine& line, std::string* error);

// ---- Loading a plug-in -------------------------------------------------------

struct LoadedPlugin {
    void* library = nullptr;
    hostsdk::PluginMainProc main = nullptr;
    std::string path;
};
// dlopen the file and find PluginMain; false with a reason on failure.
bool LoadPlugin(const std::string& path, LoadedPlugin* plugin, std::string* error);
void UnloadPlugin(LoadedPlugin* plugin);

}  // namespace standin
