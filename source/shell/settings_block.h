// The plug-in's one state record, SettingsBlock: the handles of its menus,
// tools and notifiers, the language table, every stored setting, the plot
// layout, the collected artwork, the cut-condition lists and the dialogs'
// working values. The host allocates it as a raw memory block ("globals") that
// start-up zero-fills; SetFactoryDefaults then gives the stored settings their
// factory values before the stored preferences are read over them.
//
// Also here: the descriptor table of the stored settings (key, type, place in
// the record, factory value), which drives the factory defaults and the
// loading of preferences; the import of old settings takes its defaults
// from it (its keys are the old store's, listed there).
//
// Conventions of the record: lengths, positions and sizes are 32-bit floats in
// points (72 per inch) unless stated; flags are int32_t holding 0 or 1; texts
// are NUL-terminated char arrays and every writer keeps within their widths.
//
// Divisions: 1 shell and host, 2 plotter and communication, 3 settings-dialog
// preferences, 4 plot layout and plot options, 5 per-family tool defaults,
// 6 head move and auto cut, 7 artwork tools, 8 cut preview, 9 print-and-cut
// output, 10 working state that is not stored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "hostsdk/handles.h"
#include "hostsdk/types.h"
#include "shell/favorite_record.h"
#include "shell/plot_model.h"
#include "shell/tool_defaults.h"

namespace hostsdk {
struct BasicSuite;
}

class wxWindow;

namespace plexant {

class DOMTree;

// A colour setting: 16-bit components, stored as a 6-byte block.
struct ColourRGB16 {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};
static_assert(sizeof(ColourRGB16) == 6);

// Geometry of the settings dialog's tab strip, shared by its draw and track procedures.
struct SetupTabStrip {
    int16_t count;    // number of tabs drawn
    int16_t tabs[5];  // tab number of each drawn tab, in drawing order
};

// clang-format off
constexpr int kMenuItemCount = 17;
constexpr int kConditionListCount = 9;   // ConditionListIndex 0..7 and 8, the favourites
constexpr int kHotFolderHistoryCount = 10;
constexpr int kHotFolderPathWidth = 300;
constexpr int kPlotDialogItemCount = 195;
constexpr int kMarkRowCount = 5;         // register-mark rows (cut areas) 1..5
constexpr int kGridRowCount = 17;        // rows of the condition parameter grid
constexpr int kGridEntryCount = 100;     // media entries whose row counts the grid keeps
// clang-format on

struct SettingsBlock {
    // clang-format off
    // ---- 1. Shell and host -------------------------------------------------
    hostsdk::MenuItemHandle menuItems[kMenuItemCount];  // About, Setup, Plot, Select Plot, Filter Overlap, Filter Trapping, Make Tombo, Outline, Join Path, Launcher, Weed Tool, Weed Remove, Shadow, Shadow Remove, FilePlot, Dyelane Output, Move to Cut Layer
    hostsdk::NotifierHandle appStartedNotifier;         // on "AI Application Started Notifier"
    hostsdk::NotifierHandle documentOpenedNotifier;     // on "AI Document Opened Notifier"
    hostsdk::ToolHandle startPlotTool;                  // the start-point tool
    hostsdk::ToolHandle cutDirectionTool;               // the cut-direction tool
    hostsdk::AnnotatorHandle startPlotAnnotator;        // "SetStartPlot Annotator"
    hostsdk::AnnotatorHandle cutDirectionAnnotator;     // "SetCutDirection Annotator"
#if PLEXANT_HOST_VERSION >= 16
    hostsdk::PanelHandle launcher;                      // the launcher panel; null when closed
    void* launcherOldWindowProc;                        // the panel window's procedure before ours; restored at shut-down
#else
    hostsdk::DialogRef launcher;                        // the floating launcher dialog; null when closed
#endif
    hostsdk::PluginAccessRef launcherAccess;            // held while the launcher is open
    hostsdk::BasicSuite* basicSuite;                    // the host basic suite from the "Startup" message
    char language[64];                                  // UI language name, e.g. "ENGLISH"; written to "Language", never read back
    hostsdk::HostBlock languageTable;                   // LanguageEntry array in file order
    int32_t languageCount;                              // entries in languageTable
    hostsdk::HostBlock languageTexts;                   // HostBlock array: the blocks that hold the entries' texts
    int32_t languageTextCount;                          // blocks in languageTexts
    int16_t setupTab;                                   // tab the settings dialog opens on: 0 plotter, 1 communication, 2 plot dialog, 3 alert, 4 others
    int32_t setup;                                      // "Setup": first-run set-up done; 0 shows the intro on the first document
    int32_t moveToCutLayerCaution;                      // "MoveToCutLayerCaution": ask before moving art to the cut layer
    int32_t onlineInfoCheck;                            // "OnlineInfoCheck": run the online information check when a document opens
    hostsdk::PluginRef pluginRef;                       // owner of every dialog, menu, tool and notifier
    float hostMajorVersion;                             // host version from the runtime suite
    float hostMinorVersion;
    int16_t osVersionCode;                              // operating-system version code
    char savedLocale[256];                              // run-time library locale in force at start-up
#if PLEXANT_HOST_VERSION >= 16
    wxWindow* hostTopWindow;                            // wraps the host main window; parent of every emulated dialog
#endif

    // ---- 2. Plotter and communication --------------------------------------
    char plotter[64];        // "Plotter": model key, e.g. "<kRovaSeries>"
    char command[64];        // "Command": dialect key "<Korvel-2>", "<Korvel-1>" or "<HP-GL>"
    char stepSize[64];       // "StepSize": step text, e.g. "0.025mm"
    char approximation[64];  // "Approximation": "<kLineApproximation>", "<kArcApproximation>" or "<kSplineApproximation>"
    char port[64];           // "Port": serial port name, e.g. "COM1"
    char usbPort[64];        // "USBPort": USB device name
    char lanPort[64];        // "LANPort": LAN device name
    char ipAddress[64];      // "IPAddress": address as typed
    char baudrate[64];       // "Baudrate": e.g. "9600bps"
    char baudrate384[64];    // "Baudrate384": baud rate of the Rova-T3
    char datalength[64];     // "Datalength": "<k8bitsData>" or "<k7bitsData>"
    char parity[64];         // "Parity": "<kEvenParity>", "<kOddParity>" or "<kNonParity>"
    char handshake[64];      // "Handshake": "<kHardHandshake>" or "<kXonXoffHandshake>"
    int32_t portType;        // "PortType": 0 serial, 1 USB, 2 LAN
    int32_t ipAddressCheck;  // "IPAddressCheck": the LAN port is addressed by ipAddress

    // ---- 3. Settings-dialog preferences ------------------------------------
    float initSheetWidth;       // "InitSheetWidth": sheet width the plot dialog starts with
    float initSheetHeight;      // "InitSheetHeight"
    char initDispType[64];      // "InitDispType": initial preview zoom "<kInitDispSheetSizeRadio>", "<kInitDispSheetWidthRadio>" or "<kInitDispObjectSizeRadio>"
    int32_t sheetRead;          // "SheetRead": read the sheet size from the plotter when the plot dialog opens
    int32_t dispLayerOnly;      // "DispLayerOnly": flag of the artwork analysis
    int32_t openPath;           // "OpenPath": warn about open paths
    int32_t lineWidth;          // "LineWidth": warn about stroke widths
    int32_t otherCheck;         // "OtherCheck": warn about other unplottable art
    int32_t tomboRecog;         // "TomboRecog": ask when the plotter measured no mark width
    int32_t cutConditionCheck;  // "CutConditionCheck": caution after switching per-row assignment on
    int32_t favoriteAutoApply;  // "FavoriteAutoApply": apply favourites when the plot dialog sets up its rows
    int32_t favoriteApplyType;  // "FavoriteApplyType": FavoriteKind applied then, 101..104
    int32_t favoriteNonRegist;  // "FavoriteNonRegist": rows without a favourite are excluded then
    char unit[64];              // "Unit": "<kUnitCm>", "<kUnitMm>", "<kUnitInch>" or "<kUnitPt>"
    int32_t headMove;           // "HeadMove": move the head after plotting
    int32_t sheetFeed;          // "SheetFeed": send the feed length before plotting
    int32_t sortFlg;            // "SortFlg": sort the paths before output
    int32_t sortType;           // "SortType": 0 over everything, 1 within each separation

    // ---- 4. Plot layout and plot options -----------------------------------
    float sheetWidth;               // media size of the current layout
    float sheetHeight;
    float originX;                  // offset of the plot from the plotter's origin corner
    float originY;
    float totalWidth;               // extent of the whole layout: copies, spacing, frames
    float totalHeight;
    float scaleX;                   // scale of the art, percent
    float scaleY;
    float frameMarginWidth;         // "FrameMarginWidth": art to frame on each side
    float frameMarginHeight;        // "FrameMarginHeight"
    int32_t copiesX;                // copies across
    int32_t copiesY;                // copies along
    float horizontalSpace;          // "HorizontalSpace": gap between copies
    float verticalSpace;            // "VerticalSpace"
    float selectionWidth;           // size of the art at 100 %, after the rotation
    float selectionHeight;
    int32_t frame;                  // "Frame": frame around every copy
    int32_t cornerMark;             // "CornerMark": corner marks on the frame
    int32_t centerMark;             // "CenterMark": centre marks on the frame
    int32_t mirror;                 // "Mirror": mirror the plot
    int32_t originLock;             // "OriginLock": plot bounds taken over all entries, included or not
    int32_t rotation;               // degrees: 0, 90, 180 or 270
    int32_t separation;             // "Separation" (boolean accessors): 0 by colour, 1 by layer, 2 tiles
    hostsdk::IntRect dialogBounds;  // "DialogBounds": plot dialog position; all 0 = not yet placed
    float markSize;                 // "MarkSize": size of the frame's marks
    int32_t tilShowSize;            // "TilShowSize": write each tile's size into the preview
    float tilOverlap;               // "TilOverlap": overlap of neighbouring tiles
    float tilMarkSize;              // "TilMarkSize": side of a tile mark box
    int32_t tilMark;                // "TilMark": cut tile marks at the tile corners
    float tilCutMargin;             // "TilCutMargin": gap between tiles plotted one after another
    int32_t tilBuildOrder;          // "TilBuildOrder": tile numbering order, 0..7
    float tileWidth;                // tile size of equal division
    float tileHeight;
    float verticalTileLines[20];    // sheet x of the tile division lines, ascending
    float horizontalTileLines[20];  // sheet y of the tile division lines, ascending
    int32_t tileEqualDivision;      // 1: the lines follow tileWidth/tileHeight; 0: dragged
    int32_t tomboIDAuthenticateMode;    // "TomboIDAuthenticateMode": check the mark pattern id
    int32_t tomboRepeatType;            // "TomboRepeatType": 0 roll repeat, 1 offcut repeat
    int32_t tomboWidthRepeat;           // "TomboWidthRepeat": mark repeats across
    int32_t tomboHeightRepeat;          // "TomboHeightRepeat": mark repeats along
    int32_t tomboHazaiRepeat;           // "TomboHazaiRepeat": offcut repeats
    int32_t tomboFirstSearchType;       // "TomboFirstSearchType": first mark search pattern, 1..5
    int32_t tomboSecondSearchType;      // "TomboSecondSearchType": second mark search pattern, 1..5
    int32_t tomboTarnSearchType;        // "TomboTarnSearchType": flatbed mark search type, 1, 2 or 5
    int32_t tomboSizeAdjust;            // "TomboSizeAdjust": size correction by the marks
    int32_t tomboReverseMode;           // "TomboReverseMode": flatbed frame / reverse cut on
    int32_t tomboReverseType;           // "TomboReverseType": 0 frame (mark) cut pass, 1 reverse cut pass
    int32_t tomboReverseCutRepeatMode;  // "TomboReverseCutRepeatMode": Tarnex-R repeated reverse cut; no factory value
    int32_t autoCut;                    // "AutoCut": cut the media off after plotting
    int32_t cutConditionType;           // "CutConditionType": 0 plotter's own, 1 saved condition cutConditionName, 2 plotTool and values
    char cutConditionName[65];          // "CutConditionName": saved condition of the current list
    char plotTool[35];                  // "PlotTool": tool of condition source 2
    int32_t plotSpeed;                  // "PlotSpeed": speed of source 2, cm/s
    int32_t plotPress;                  // "PlotPress": press of source 2, g
    float plotOffset;                   // "PlotOffset": blade offset of source 2, mm
    float plotTarnexSpeed;              // "PlotTarnexSpeed": speed of source 2 for Tarnex-R, cm/s; no factory value
    int32_t plotSpeedEnable;            // "PlotSpeedEnable": send plotSpeed
    int32_t plotPressEnable;            // "PlotPressEnable": send plotPress
    int32_t plotOffsetEnable;           // "PlotOffsetEnable": send plotOffset
    int32_t optimizeStart;              // "OptimizeStart": flatbeds: optimise path start points
    int32_t optimizeCutDirect;          // "OptimizeCutDirect": flatbeds: optimise the cut direction
    int32_t reverseInOutSide;           // "ReverseInOutSide": swap inside and outside paths
    int32_t reverseOffset;              // "ReverseOffset": milling: reverse the side of the tool-radius offset
    int32_t offsetJointLength;          // "OffsetJointLength": milling: lead-in point, last micro-joint 2 mm shorter
    int32_t microJoint;                 // "MicroJoint": milling: leave micro-joints
    int32_t microJointNumber;           // "MicroJointNumber": micro-joints per path
    float microJointLength;             // "MicroJointLength": length of each micro-joint gap, mm
    float microJointHeight;             // "MicroJointHeight": tool height over the micro-joints, mm
    int32_t microJointSuspend;          // "MicroJointSuspend": cut the micro-joints last, after a pause

    // ---- 5. Default tool condition per model family ------------------------
    // Indexed by ConditionListIndex; set through the accessors of tool_defaults.h.
    FamilyToolDefault familyToolDefaults[kFamilyCount];

    // ---- 6. Head move and auto cut -----------------------------------------
    int32_t headMoveOriginRenewal;  // "HeadMoveOriginRenewal": the head move renews the origin
    char headMoveWidthType[64];     // "HeadMoveWidthType": key of the across position
    char headMoveHeightType[64];    // "HeadMoveHeightType": key of the along position
    float headMoveWidthAdder;       // "HeadMoveWidthAdder": added across
    float headMoveHeightAdder;      // "HeadMoveHeightAdder": added along
    int32_t autoCutLineCut;         // "AutoCutLineCut": auto cut as a line cut
    float autoCutPosition;          // "AutoCutPosition": auto cut distance
    char clampPressPrint[64];       // "ClampPressPrint": clamp press level key while printing
    char clampPressCutEnds[64];     // "ClampPressCutEnds": level key at the media ends while cutting
    char clampPressCutInner[64];    // "ClampPressCutInner": level key inside while cutting

    // ---- 7. Artwork tools ---------------------------------------------------
    float trapSize;                   // "TrapSize": trap thickness
    int32_t tomboShape;               // "TomboShape" (integer; older stores kept it as a boolean): 0 inner corner, 1 outer corner, 2 square marks
    float tomboSize;                  // "TomboSize": arm length of corner marks
    float tomboSquareSize;            // "TomboSquareSize": side of square marks
    float tomboLineWidth;             // "TomboLineWidth": corner-mark stroke
    float tomboFatLineWidth;          // "TomboFatLineWidth": corner-mark stroke on printer/cutters
    int32_t tomboMakeFrame;           // "TomboMakeFrame": add a frame
    int32_t tomboAddMarkInOut;        // "TomboAddMarkInOut": direction mark
    int32_t tomboAddMarkSquare;       // "TomboAddMarkSquare": direction mark of square marks
    int32_t tomboRoundFill;           // "TomboRoundFill": surround fills
    int32_t tomboPatternInfo;         // "TomboPatternInfo": pattern-id bars
    int32_t tomboPastPatternID[20];   // "TomboPastPatternID" (80-byte block): pattern ids drawn, newest first
    int32_t tomboSeparation;          // "TomboSeparation": separated marks
    int32_t tomboSepDirection;        // "TomboSepDirection": 1 the width is divided, 0 the height
    int32_t tomboSeparationCount;     // "TomboSeparationCount": number of segments, 2..5
    int32_t tomboMidRevise;           // "TomboMidRevise": intermediate marks
    int32_t tomboMidSepDirection;     // "TomboMidSepDirection": 1 the width is divided, 0 the height
    int32_t tomboMidSeparationCount;  // "TomboMidSeparationCount": number of segments, 2..10
    double tomboBaseWidth;            // not stored: width of the register-mark command's base rectangle, pt
    double tomboBaseHeight;           // not stored: its height, pt
    float weedWidthOffset;            // "WeedWidthOffset": weed frame margin left and right
    float weedHeightOffset;           // "WeedHeightOffset": weed frame margin above and below
    int32_t weedType;                 // "WeedType": 0 free, 1 divide, 2 distance
    int32_t weedHorizontalDivide;     // "WeedHorizontalDivide": parts of the frame width
    int32_t weedVerticalDivide;       // "WeedVerticalDivide": parts of the frame height
    float weedWidthDistance;          // "WeedWidthDistance": spacing of the vertical lines
    float weedHeightDistance;         // "WeedHeightDistance": spacing of the horizontal lines
    int32_t weedDirection;            // "WeedDirection": line added by clicking: 0 horizontal, 1 vertical
    int32_t shadowFunction;           // "ShadowFunction": shadow or edge function, 0..4
    ColourRGB16 shadowColor;          // "ShadowColor": shadow colour
    float shadowWidthOffset;          // "ShadowWidthOffset": shadow moved right
    float shadowHeightOffset;         // "ShadowHeightOffset": shadow moved up
    float shadowScale;                // "ShadowScale": percent
    float shadowEdgeOffset;           // "ShadowEdgeOffset": edge width
    char shadowEdgeJoin[32];          // "ShadowEdgeJoin": "<kMiterJoinType>", "<kRoundJoinType>" or "<kBevelJoinType>"
    float shadowEdgeMiterLimit;       // "ShadowEdgeMiterLimit": ratio
    float joinPathErrRange;           // "JoinPathErrRange": largest gap joined
    float extractFrameOffset;         // "ExtractFrameOffset": contour offset, positive outside
    char extractFrameJoin[32];        // "ExtractFrameJoin": join-type key
    float extractFrameMiterLimit;     // "ExtractFrameMiterLimit": ratio

    // ---- 8. Cut preview ------------------------------------------------------
    // Each key is "PV" followed by the field name without its "pv".
    int32_t pvCutDirection;            // show the cut direction
    ColourRGB16 pvCCWColor;            // counter-clockwise paths
    ColourRGB16 pvCWColor;             // clockwise paths
    int32_t pvArrow;                   // show direction arrows
    ColourRGB16 pvArrowColor;
    int32_t pvStartPosition;           // show start positions
    ColourRGB16 pvStartPositionColor;
    int32_t pvEndPosition;             // show end positions
    ColourRGB16 pvEndPositionColor;
    int32_t pvToolUp;                  // show tool-up moves
    ColourRGB16 pvToolUpColor;
    int32_t pvCutOrder;                // show the cut order
    ColourRGB16 pvCutOrderColor;
    int32_t pvToolPosition;            // show the tool position
    ColourRGB16 pvToolPositionColor;
    int32_t pvOriginal;                // show the original shapes
    ColourRGB16 pvOriginalColor;
    int32_t pvRate;                    // "PVRate": simulation speed, 1..10

    // ---- 9. Print-and-cut output -------------------------------------------
    char dylOutputPath[kHotFolderPathWidth];                                // "DylOutputPath": hot folder
    char dylOutputPathHistory[kHotFolderHistoryCount][kHotFolderPathWidth];  // "DylOutputPathHistory0".."9": recent hot folders, newest first
    char dylOutputUnit[64];                  // "DylOutputUnit": unit key of the output dialog
    float dylOutputSheetWidth;               // "DylOutputSheetWidth"
    float dylOutputSheetHeight;              // "DylOutputSheetHeight"
    float dylOutputWidthMargin;              // "DylOutputWidthMargin"
    float dylOutputHeightMargin;             // "DylOutputHeightMargin"
    int32_t dylOutputSheetFeed;              // "DylOutputSheetFeed": sheet feed in the cut job
    int32_t dylOutputAutoCut;                // "DylOutputAutoCut": auto cut in the job
    int32_t dylOutputClampPress;             // "DylOutputClampPress": clamp press levels in the job
    int32_t dylOutputWaitTime;               // "DylOutputWaitTime": wait before printing, in the dialog's unit
    hostsdk::IntRect dylOutputDialogBounds;  // "DylOutputDialogBounds": output dialog position; all 0 = not yet placed

    // ---- 10. Working state that is not stored -------------------------------
    int16_t familyIndex;  // ConditionListIndex (0..7) of the current model

    // The collected artwork: the plot model (shell/plot_model.h).
    CollectedArtwork collected;

    // Plot modes.
    int16_t tomboState;         // LayoutMode: 0 normal, 1 register marks read, 2 tiling tab without tiles, 3 tiles made
    int32_t originOnLeft;       // 1 when the model's media origin is on the left
    int32_t midMarkPairCount;   // intermediate register-mark pairs found
    int32_t outputToFile;       // 1: the plot goes to the plot file instead of the port
    int32_t previewOutput;      // 1: the plot file is the cut-preview spool
    int32_t previewPass;        // pass of the cut preview; 1 leaves out milling offset, lead-ins and micro-joints
    int16_t colorAssignMode;    // EntryAssignMode of the colour separation: 0 none, 1 media per entry, 2 tool per entry
    int16_t layerAssignMode;    // EntryAssignMode of the layer separation
    char previewFilePath[1024];  // full path of the cut-preview spool file
    // The spool and plot-file streams and the spool path belong to the plot job's own state.

    // Favourites and cut-condition lists.
    FavoriteRecord favorites[kFavoriteKindCount][kFavoritesPerKind];  // by kind 101..104, then record
    int32_t favoriteCounts[kFavoriteKindCount];                         // valid records of each kind, 0..10
    DOMTree* conditionLists[kConditionListCount];                       // owned; null = list absent; current is [familyIndex]
    int32_t rovaListFromDefault;                                        // 1 when list 0 was last filled from its default file

    // Settings-dialog tab strip.
    SetupTabStrip setupTabStrip;  // tabs drawn
    int32_t setupTabEdges[6];     // x of each drawn tab's start, then the end of the last; tab i covers [edge i, edge i + 1)

    // Condition parameter grid.
    int16_t entryTrackState;                          // 0 idle, 1 a click is tracked, 2 a double click was seen
    int16_t rowCounts[kGridEntryCount];               // Condition rows of each media entry
    int16_t gridScroll;                               // Condition row shown in grid column 1, from the entry's first row
    int32_t firstColumnAvailability[kGridRowCount];   // per grid row: the first column's check box is on
    char mediaNameBuffer[256];                        // media name being edited

    // Plot dialog: cached handles and working values.
    hostsdk::DialogRef plotDialog;                                  // the open plot dialog
    hostsdk::ItemRef plotDialogItems[kPlotDialogItemCount + 1];     // indexed by item id 1..195; [0] unused
    int32_t overSheetWarningShown;                                  // 1 while the plot dialog shows its over-sheet warning
    hostsdk::RealMatrix artPreviewMatrix;                           // art to preview pixels
    hostsdk::RealMatrix sheetPreviewMatrix;                         // sheet to preview pixels
    double previewZoom;                                             // preview zoom, 0.002..64; 1 after a reset
    double previewScrollX;                                          // preview scroll position
    double previewScrollY;
    int32_t previewPaneWidth;                                       // preview pane, pixels
    int32_t previewPaneHeight;
    int16_t layoutTab;                                              // 0 Layout, 1 Tiling, 2 register marks
    int32_t previewTab;                                             // 0 Preview, 1 Cut line
    int32_t previewTabEdges[3];     // x of each drawn tab of the preview strip, then the end of the last; item pixels
    int32_t layoutTabEdges[4];      // the same for the layout strip
    int32_t separationTabEdges[4];  // the same for the separation strip
    int16_t previewTool;                                            // preview mouse tool: 0 layout, 1 select, 2 hand, 3 zoom
    int32_t scaleUnlinked;                                          // 0 while the X and Y scales are linked
    hostsdk::RealRect markRect;                                     // register marks found
    hostsdk::RealRect markRowRects[kMarkRowCount];                  // separated register-mark rows
    int32_t markRowIndex;                                           // mark row being plotted, 1-based
    int32_t foundMarkSize;                                          // size of the marks found, whole mm
    int16_t midMarkDirection;                                       // from the marks' tag: 1 the width is divided
    int16_t midMarkRowCount;                                        // from the marks' tag: intermediate mark rows
    int32_t roundMarks;                                             // the marks found are four square or circle marks
    float scaleRatio;                                               // scale X / scale Y, kept while the scales are linked
    int32_t nothingIncluded;                                        // 1: no entry of the current separation is included
    double initialZoomFactor;                                       // previewZoom reached at the end of the plot dialog's init
    int32_t colorNameSide;                                          // separation list: which colour name a row shows, 1 at open
    int32_t marqueeShown;                                           // a rubber-band rectangle is drawn in the preview
    hostsdk::IntRect marqueeRect;                                   // the rubber band: press point, then pointer point; preview pixels
    hostsdk::IntRect previewPlotRect;                               // outline of the whole plot as last drawn, preview pixels
    int32_t draggedVerticalLine;                                    // tile division line the layout tool drags; -1 none
    int32_t draggedHorizontalLine;
    int32_t listDragState;                                          // separation-list drag state; 0 idle
    hostsdk::IntPoint listDragPoint;                                // last tracked pointer, in the pressed row's pixels
    int32_t listDragOffset;                                         // drag target row minus the pressed row
    hostsdk::IntRect listDragEntryRect;                             // pressed row's bounds in the list
    int32_t tilingForcedExit;                                       // 1: the tiling ended the plot dialog (TillingForceExit)
    // clang-format on
};

static_assert(std::is_standard_layout_v<SettingsBlock>);
static_assert(std::is_trivially_copyable_v<SettingsBlock>);

// The record; null until start-up allocates it.
extern SettingsBlock* gSettings;

// Gives every stored setting of *gSettings its factory value, and the few
// unstored fields that have one. Fields without a factory value are left as
// they are.
void SetFactoryDefaults();

// ---- Descriptor table of the stored settings ---------------------------------

// The preference type a setting is stored as.
enum class SettingType : uint8_t { Bool, Int, Real, Text, Block, Point, Rect, Colour };

// What a stored value of an Int, Real or Text row is held to when the store
// is read: an amount is clamped into its range, a choice outside its values
// becomes the factory value (a text: its row's fallback).
enum class ValueHold : uint8_t { None, Amount, Choice };

// The texts a Text row of a fixed set of choices offers now, as the popup or
// radios that edit it offer them: the row's keys (or its texts as shown, for
// the rows stored so), ended by "", and what any other text becomes (null:
// the factory value).
struct TextChoices {
    const char* const* texts;
    const char* fallback;
};

struct ValueRange {
    double least;
    // clang-format off
    double most;
};

struct SettingDescriptor {
    const char* key;             // preference key under the current prefix
    SettingType type;
    size_t offset;               // byte offset of the field in SettingsBlock
    size_t size;                 // field size in bytes: the text width (terminator included) or the block length
    bool hasFactoryValue;        // false: the field keeps what the allocation left there
    int32_t intValue;            // factory value of Bool and Int rows
    float realValue;             // of Real rows
    const char* textValue;       // of Text rows
    ColourRGB16 colourValue;     // of Colour rows
    hostsdk::IntRect rectValue;  // of Rect rows
    // The factory value of a Block row is all zero bytes.
    ValueHold hold;              // what a stored value is held to (Int, Real and Text rows)
    ValueRange range;            // the values the field's dialog item takes
    uint32_t choices;            // a choice whose values are not a run: bit n allows n (0: every value in range)
    ValueRange (*rangeNow)();    // a range that follows the plotter model, read after "Plotter"; null: `range`
    TextChoices (*textChoices)();  // a Text row's choices now, which may follow the rows read before it
    // clang-format on
};

// Every keyed setting except the per-family tool defaults (filled through
// their accessors) and the written-only "Language".
std::span<const SettingDescriptor> SettingDescriptors();
// The row of a key; nullptr when the table has none.
const SettingDescriptor* FindDescriptor(const char* key);

// The range a row's stored number is held to now (its model's range for the
// rows that follow the plotter model).
ValueRange HeldRange(const SettingDescriptor& row);
// The stored number held as the row says: clamped into its range, or the
// factory value for a choice it does not offer (value itself for a row without a hold).
double HeldValue(const SettingDescriptor& row, double value);
// A text held as its row says: the text itself when the row offers it (or
// holds no text), the choice whose shown text it is, else the row's fallback.
const char* HeldText(const SettingDescriptor& row, const char* text);

// The plot values' ranges of the plot parameter dialog (speed, pressure,
// offset), by model family and the current plotter model; the speed is a
// real on the Tarnex-R.
struct PlotValueRanges {
    bool realSpeed;
    float speedMin, speedMax;
    int32_t pressMin, pressMax;
    float offsetMin, offsetMax;
};
PlotValueRanges PlotValueRangesFor(int family);
// The family defaults' ranges of the tool set-up dialog, by family.
PlotValueRanges FamilyDefaultRanges(int family);
// Holds plotSpeed, plotPress and plotOffset to the ranges of the plotter
// model's family, as the store's read does: for a model changed since.
void HoldPlotValues();

}  // namespace plexant
