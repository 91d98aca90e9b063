// The host's suites as this project declares them: one record of function
// pointers per suite, with the name and version it is acquired by. Records
// grow as the plug-in comes to call more of a suite; a suite the plug-in
// acquires but does not call yet is an empty record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/errors.h"
#include "hostsdk/handles.h"
#include "hostsdk/types.h"
#include "hostsdk/suite_record.h"
#include "hostsdk/adm_suites.h"
#include "hostsdk/geometry_suites.h"
#include "hostsdk/platform_window.h"

namespace hostsdk {

// Handed in every message; acquires and releases every other suite.
struct BasicSuite {
    HostError (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    HostError (*ReleaseSuite)(const char* name, int32_t version);
    bool (*IsEqual)(const char* a, const char* b);  // exact byte equality of two NUL-terminated texts
};

// ---- Plug-in services -----------------------------------------------------

// A hold on a plug-in: the host does not unload a plug-in while it is held.
using AccessRef = struct AccessOpaque*;
struct SPAccessSuite {
    HOSTSDK_SUITE("SP Access Suite", 3);
    HostError (*GetPluginRef)(PluginRef* ref);  // the calling plug-in
    // The calling plug-in or another one of the host's; kBadParameterError
    // for a reference the host does not know.
    HostError (*AcquirePlugin)(PluginRef plugin, AccessRef* access);
    HostError (*ReleasePlugin)(AccessRef access);
};
struct SPBlocksSuite {
    HOSTSDK_SUITE("SP Blocks Suite", 2);
    HostError (*AllocateBlock)(size_t size, const char* debugName, void** block);
    HostError (*FreeBlock)(void* block);
};
struct MessageData;
struct SPInterfaceSuite {
    HOSTSDK_SUITE("SP Interface Suite", 2);
    // Fills a message header for a message to the plug-in (its reference, its
    // globals, the basic suite).
    HostError (*SetupMessageData)(PluginRef plugin, MessageData* data);
    // Sends (caller, selector, message) to the plug-in; *result is its answer.
    HostError (*SendMessage)(PluginRef plugin, const char* caller, const char* selector, void* message,
                             int32_t* result);
    // Releases what SetupMessageData put in the header and zeroes it.
    HostError (*EmptyMessageData)(PluginRef plugin, MessageData* data);
};

// The host's description of a file: its full path, NUL-terminated.
struct PlatformFileSpec {
    char path[600];
};
struct SPPluginsSuite {
    HOSTSDK_SUITE("SP Plug-ins Suite", 6);
    HostError (*GetPluginFileSpec)(PluginRef ref, PlatformFileSpec* spec);
};

// ---- Application ----------------------------------------------------------

struct AIPluginSuite {
    HOSTSDK_SUITE("AI Plugin Suite", 5);
    HostError (*SetPluginOptions)(PluginRef ref, int32_t options);
};
struct AIRuntimeSuite {
    HOSTSDK_SUITE("AI Runtime Suite", 12);
    HostError (*GetAppMajorVersion)(int32_t* major);
    HostError (*GetAppMinorVersion)(int32_t* minor);
};
struct AIUserSuite {
    HOSTSDK_SUITE("AI User Suite", 12);
    void (*ErrorAlert)(const char* text);
    void (*MessageAlert)(const char* text);
    bool (*YesNoAlert)(const char* text);  // true for yes
    // The host's locale name, e.g. "en_US"; cut to size-1 and NUL-terminated.
    HostError (*GetLocaleName)(char* buffer, size_t size);
    // The host's progress display: a line of text (UTF-8), done of total, the
    // user's cancel request, and closing it.
    void (*SetProgressText)(const char* text);
    void (*UpdateProgress)(int32_t done, int32_t total);
    bool (*IsProgressCancelled)();
    void (*CloseProgress)();
    // The host's file dialogs. The chosen path (UTF-8) goes into path, cut to
    // size-1 and NUL-terminated; 0 when the user chose one, kCanceledError when
    // the user cancelled. The open dialog shows every file; the save dialog
    // starts with defaultName.
    HostError (*OpenFileDialog)(const char* title, char* path, size_t size);
    HostError (*SaveFileDialog)(const char* title, const char* defaultName, char* path, size_t size);
    // The host's cancel test: true when the user has asked to stop (Escape).
    bool (*CancelRequested)();
    // The host's folder dialog, opening at initialPath: as the file dialogs.
    HostError (*FolderDialog)(const char* title, const char* initialPath, char* path, size_t size);
    // The application's name (UTF-8), cut to size-1 and NUL-terminated.
    HostError (*GetApplicationName)(char* buffer, size_t size);
};
struct AIBlockSuite {
    HOSTSDK_SUITE("AI Block Suite", 4);
    HostError (*AllocateBlock)(size_t size, HostBlock* block);
    HostError (*ResizeBlock)(HostBlock block, size_t newSize, HostBlock* resized);
    HostError (*DisposeBlock)(HostBlock block);
    HostError (*GetBlockSize)(HostBlock block, size_t* size);
};
struct AIMdMemorySuite {
    HOSTSDK_SUITE("AI MdMemory Suite", 3);
    HostError (*DisposeHandle)(void* handle);
};

// ---- Art appearance, expansion and actions -----------------------------------

using ArtStyleHandle = struct ArtStyleOpaque*;
struct AIArtStyleSuite {
    HOSTSDK_SUITE("AI Art Style Suite", 7);
    // The art's appearance beyond its plain path style; null when it has none.
    HostError (*GetArtStyle)(ArtHandle art, ArtStyleHandle* style);
    // Replaces the art's appearance by the plain art it draws; the art keeps its place.
    HostError (*ExpandArtStyle)(ArtHandle art);
};
// Blending modes; the host knows more than normal, each a small positive number.
constexpr int16_t kNormalBlendMode = 0;
constexpr int16_t kMultiplyBlendMode = 1;
struct AIBlendStyleSuite {
    HOSTSDK_SUITE("AI Blend Style Suite", 5);
    HostError (*GetOpacity)(ArtHandle art, float* opacity);  // 0..1
    HostError (*SetOpacity)(ArtHandle art, float opacity);
    HostError (*GetBlendingMode)(ArtHandle art, int16_t* mode);
    HostError (*SetBlendingMode)(ArtHandle art, int16_t mode);
    // Isolated blending: the art's content blends only with itself.
    HostError (*GetIsolated)(ArtHandle art, bool* isolated);
    HostError (*SetIsolated)(ArtHandle art, bool isolated);
};
// Flags of Expand: what to expand.
constexpr int32_t kExpandPluginArt = 0x0001;
constexpr int32_t kExpandSymbolInstances = 0x0040;
constexpr int32_t kExpandTextFrames = 0x8000;
struct AIExpandSuite {
    HOSTSDK_SUITE("AI Expand Suite", 4);
    // Replaces plug-in and symbol art by a group of the art it draws, in its
    // place; the art's handle is invalid afterwards. steps: curve steps of blends.
    HostError (*Expand)(ArtHandle art, int32_t flags, int32_t steps);
};
// Parameters of an action: up to eight values by four-character key.
constexpr int16_t kActionRealValue = 1;
constexpr int16_t kActionIntegerValue = 2;
struct ActionValue {
    uint32_t key;  // FourCC, e.g. 'ofst'
    int16_t type;  // kActionRealValue or kActionIntegerValue
    double real;
    int32_t integer;
};
struct ActionParameters {
    int32_t count;
    ActionValue values[8];
};
// How an action shows its dialog.
constexpr int32_t kActionDialogOff = 0;
constexpr int32_t kActionDialogOn = 1;
struct AIActionManagerSuite {
    HOSTSDK_SUITE("AI Action Manager Suite", 5);
    // Plays the action served under eventName; kActionNotFoundError when none serves it.
    HostError (*PlayActionEvent)(const char* eventName, int32_t dialogMode, const ActionParameters* parameters);
};
// The host's application context for a plug-in, around work done outside
// a host message (a palette's window procedure): pushes nest, each popped
// in reverse order.
using AppContextHandle = struct AppContextOpaque*;
struct AIContextSuite {
    HOSTSDK_SUITE("AI Context Suite", 7);
    HostError (*PushAppContext)(PluginRef plugin, AppContextHandle* context);
    // kBadParameterError unless the context is the last one pushed.
    HostError (*PopAppContext)(AppContextHandle context);
    // The native handle of the host's main window.
    HostError (*GetPlatformAppWindow)(void** window);
};
// ---- Document ---------------------------------------------------------------

// Art types the art suite answers.
constexpr int16_t kGroupArt = 1;
constexpr int16_t kPathArt = 2;
constexpr int16_t kCompoundPathArt = 3;
constexpr int16_t kTextArt = 4;
constexpr int16_t kPlacedArt = 5;
constexpr int16_t kRasterArt = 6;
constexpr int16_t kPluginArt = 7;
constexpr int16_t kMeshArt = 8;
constexpr int16_t kSymbolArt = 9;
constexpr int16_t kLegacyTextArt = 10;
constexpr int16_t kMysteryPathArt = 11;  // a path the host keeps inside other art, not editable as a path
constexpr int16_t kUnknownArt = 0;
constexpr int16_t kAnyArt = -1;  // matching-art specs only
// User attributes of art (bit flags).
constexpr int32_t kArtSelected = 1 << 0;
constexpr int32_t kArtLocked = 1 << 1;
constexpr int32_t kArtHidden = 1 << 2;
// Read only: selected, and for a group or compound path every art inside it too.
constexpr int32_t kArtFullySelected = 1 << 3;
// Read only: a path or compound path whose style makes it a clipping path.
constexpr int32_t kArtIsClippingPath = 0x1000;

// Where one art lies against another in the paint order (GetArtOrder).
constexpr int16_t kArtOrderUnknown = 0;   // not in one document tree
constexpr int16_t kArtOrderBefore = 1;    // painted before the other: behind it
constexpr int16_t kArtOrderAfter = 2;     // painted after the other: in front of it
constexpr int16_t kArtOrderInside = 3;    // inside the other
constexpr int16_t kArtOrderAncestor = 4;  // the other lies inside it

// Which art a matching-art query takes: art of the type (kAnyArt: any)
// whose attributes under whichAttr equal attr.
struct MatchingArtSpec {
    int16_t type;
    int32_t whichAttr;
    int32_t attr;
};

// A list of art the host keeps for the plug-in until it is disposed.
using ArtSetHandle = struct ArtSetOpaque*;
struct AIArtSetSuite {
    HOSTSDK_SUITE("AI Art Set Suite", 9);
    HostError (*NewArtSet)(ArtSetHandle* artSet);
    HostError (*DisposeArtSet)(ArtSetHandle* artSet);  // clears the handle
    HostError (*SelectedArtSet)(ArtSetHandle artSet);  // replaces the content with the selected art
    HostError (*CountArtSet)(ArtSetHandle artSet, int32_t* count);
    HostError (*IndexArtSet)(ArtSetHandle artSet, int32_t index, ArtHandle* art);
    // Replaces the content with every art matching any spec, in walk order (layer groups left out).
    HostError (*MatchingArtSet)(const MatchingArtSpec* specs, int16_t numSpecs, ArtSetHandle artSet);
    // Replaces the content with all art of the layer in walk order, its group left out.
    HostError (*LayerArtSet)(LayerHandle layer, ArtSetHandle artSet);
    HostError (*AddArtToArtSet)(ArtSetHandle artSet, ArtHandle art);  // appended; no effect when already in
    HostError (*RemoveArtFromArtSet)(ArtSetHandle artSet, ArtHandle art);  // no effect when not in
    // Puts newArt where oldArt stands; kBadParameterError when oldArt is not in.
    HostError (*ReplaceArtInArtSet)(ArtSetHandle artSet, ArtHandle oldArt, ArtHandle newArt);
};
// Art handles stay comparable after disposal: ValidArt tells whether one
// still names live art; every other call answers kBadParameterError for it.
struct AIArtSuite {
    HOSTSDK_SUITE("AI Art Suite", 17);
    HostError (*GetArtType)(ArtHandle art, int16_t* type);
    HostError (*GetArtParent)(ArtHandle art, ArtHandle* parent);  // null for a layer's group
    HostError (*GetArtFirstChild)(ArtHandle art, ArtHandle* child);  // null when none
    HostError (*GetArtSibling)(ArtHandle art, ArtHandle* sibling);   // the next in paint order; null when none
    HostError (*GetArtUserAttr)(ArtHandle art, int32_t whichAttr, int32_t* attr);
    HostError (*SetArtUserAttr)(ArtHandle art, int32_t whichAttr, int32_t attr);
    HostError (*GetArtBounds)(ArtHandle art, RealRect* bounds);
    HostError (*DisposeArt)(ArtHandle art);  // with everything inside it
    bool (*ValidArt)(ArtHandle art);
    // New art of type kGroupArt, kPathArt or kCompoundPathArt, placed by
    // paintOrder (kPlace...) relative to reference: above or below it, or
    // inside it (a group or compound path) on top or at the bottom.
    HostError (*NewArt)(int16_t type, int16_t paintOrder, ArtHandle reference, ArtHandle* art);
    // A copy of the art and everything inside it, placed as NewArt places.
    HostError (*DuplicateArt)(ArtHandle art, int16_t paintOrder, ArtHandle reference, ArtHandle* copy);
    // Moves the art (with its content) to the place paintOrder names. A
    // layer's group moves its layer: beside a top-level layer's group it
    // becomes a top-level layer, inside a layer's group a sublayer.
    HostError (*ReorderArt)(ArtHandle art, int16_t paintOrder, ArtHandle reference);
    HostError (*GetArtLayer)(ArtHandle art, LayerHandle* layer);
    // Where art1 lies against art2 (kArtOrder...); the same art is kArtOrderUnknown.
    HostError (*GetArtOrder)(ArtHandle art1, ArtHandle art2, int16_t* order);
};
// ---- Colours and path styles -------------------------------------------------------

using CustomColorHandle = struct CustomColorOpaque*;
using PatternHandle = struct PatternOpaque*;
using GradientHandle = struct GradientOpaque*;

// Kinds of colour a path style holds.
constexpr int16_t kGrayColor = 0;
constexpr int16_t kProcessColor = 1;  // CMYK
constexpr int16_t kPatternColor = 2;
constexpr int16_t kCustomColor = 3;   // spot colour with a tint
constexpr int16_t kGradientColor = 4;
constexpr int16_t kRGBColor = 5;
constexpr int16_t kNoneColor = 6;

struct GrayColorValue {
    float gray;  // 0 white .. 1 black
};
struct ProcessColorValue {
    float cyan, magenta, yellow, black;  // 0..1 each
};
struct RGBColorValue {
    float red, green, blue;  // 0..1 each
};
struct CustomColorValue {
    CustomColorHandle color;
    float tint;  // 0 full colour .. 1 white
};
// A colour: kind says which of the members holds it; the others are zero.
struct Color {
    int16_t kind;
    GrayColorValue gray;
    ProcessColorValue process;
    RGBColorValue rgb;
    CustomColorValue custom;
    PatternHandle pattern;
    GradientHandle gradient;
};
struct FillStyle {
    Color color;
    bool overprint;
};
// Dashes: length entries of array, dash and gap lengths in pt, taken in
// turn from offset pt into the pattern; length 0 draws a solid line.
constexpr int16_t kMaxDashEntries = 6;
struct DashStyle {
    int16_t length;
    float offset;
    float array[kMaxDashEntries];
};
// Line caps and joins of a stroke.
constexpr int16_t kButtCap = 0;
constexpr int16_t kRoundCap = 1;
constexpr int16_t kSquareCap = 2;
constexpr int16_t kMiterJoin = 0;
constexpr int16_t kRoundJoin = 1;
constexpr int16_t kBevelJoin = 2;
struct StrokeStyle {
    Color color;
    bool overprint;
    float width;       // pt
    DashStyle dash;
    int16_t cap;       // kButtCap, kRoundCap, kSquareCap
    int16_t join;      // kMiterJoin, kRoundJoin, kBevelJoin
    float miterLimit;  // miter length over the stroke width beyond which a miter is beveled
};
struct PathStyle {
    bool fillPaint;    // the fill is painted
    FillStyle fill;
    bool strokePaint;  // the stroke is painted
    StrokeStyle stroke;
    bool clip;         // the path is a clipping path
    bool lockClip;     // a clipping path the user cannot release
    bool evenOdd;      // fill rule: even-odd; else non-zero winding
    float resolution;  // output resolution (dpi) the host flattens the path for
};
struct AIPathStyleSuite {
    HOSTSDK_SUITE("AI Path Style Suite", 13);
    // Paths and compound paths; setting a compound path's style sets its members' too.
    HostError (*GetPathStyle)(ArtHandle art, PathStyle* style);
    HostError (*SetPathStyle)(ArtHandle art, const PathStyle* style);
};

// How a spot colour is defined.
constexpr int16_t kCustomProcessDefinition = 0;
constexpr int16_t kCustomRGBDefinition = 1;
struct CustomColor {
    int16_t kind;  // kCustomProcessDefinition or kCustomRGBDefinition
    ProcessColorValue process;
    RGBColorValue rgb;
    bool spot;     // printed on a plate of its own; else a global process colour
};
struct AICustomColorSuite {
    HOSTSDK_SUITE("AI Custom Color Suite", 8);
    // A new spot colour of the document; a name already in use is kBadParameterError.
    HostError (*NewCustomColor)(const CustomColor* definition, const char* name, CustomColorHandle* color);
    HostError (*GetCustomColor)(CustomColorHandle color, CustomColor* definition);
    // UTF-8, cut to size-1 and NUL-terminated.
    HostError (*GetCustomColorName)(CustomColorHandle color, char* name, size_t size);
    HostError (*CountCustomColors)(int32_t* count);
    HostError (*GetNthCustomColor)(int32_t index, CustomColorHandle* color);
    // The document's registration colour (printed on every separation); null
    // when the document has none.
    HostError (*GetRegistrationColor)(CustomColorHandle* color);
    // The colour of that name (exact bytes); kNoError with null when none has it.
    HostError (*FindCustomColor)(const char* name, CustomColorHandle* color);
    // Replaces the definition; art painted with the colour shows the new one.
    HostError (*SetCustomColor)(CustomColorHandle color, const CustomColor* definition);
};
// Colour spaces of a sample colour.
constexpr int16_t kGraySpace = 0;  // one value: the level, 0 black .. 1 white
constexpr int16_t kRGBSpace = 1;   // red, green, blue
constexpr int16_t kCMYKSpace = 2;  // cyan, magenta, yellow, black
// The host's conversions, a simple complement model without colour
// management: gray g gives red = green = blue = g (the level copied, so
// 0 -> 0); cyan c, magenta m, yellow y, black k give red = (1-c)(1-k),
// green = (1-m)(1-k), blue = (1-y)(1-k). Inputs are clamped to 0..1.
// RGB to CMYK takes the most black: k = 1 - max(r, g, b), each other ink
// (1 - channel - k) / (1 - k). The press the document is made for carries
// at most 280 % of ink in all: a colour that needs more is out of gamut,
// and its inks are scaled down to that total.
struct AIColorConversionSuite {
    HOSTSDK_SUITE("AI Color Conversion Suite", 10);
    HostError (*GrayToRGB)(float gray, RGBColorValue* rgb);
    HostError (*CMYKToRGB)(const ProcessColorValue* cmyk, RGBColorValue* rgb);
    // One sample between spaces: in holds 1, 3 or 4 values by the source
    // space, out receives them by the target space; *inGamut false when the
    // target cannot show the colour (the nearest one it can is given).
    HostError (*ConvertSampleColor)(int16_t sourceSpace, const float* in, int16_t targetSpace, float* out,
                                    bool* inGamut);
};

// Ruler units of a document, as the host numbers them (0 to 7).
constexpr int16_t kInchesUnits = 1;
constexpr int16_t kCentimetersUnits = 2;
constexpr int16_t kPointsUnits = 3;
constexpr int16_t kPicasUnits = 4;
constexpr int16_t kMillimetersUnits = 5;
constexpr int16_t kPixelsUnits = 6;
constexpr int16_t kLastRulerUnits = 7;
// The colour model of a document: the space new colours and conversions use.
constexpr int16_t kDocumentGrayModel = 0;
constexpr int16_t kDocumentRGBModel = 1;
constexpr int16_t kDocumentCMYKModel = 2;
struct AIDocumentSuite {
    HOSTSDK_SUITE("AI Document Suite", 16);
    // Width and height of the page in points.
    HostError (*GetDocumentPageSize)(RealPoint* size);
    // Redraws the document's views (after selection changes).
    HostError (*RedrawDocument)();
    HostError (*GetDocumentRulerUnits)(int16_t* units);
    HostError (*SetDocumentRulerUnits)(int16_t units);
    HostError (*GetDocumentColorModel)(int16_t* model);
    HostError (*SetDocumentColorModel)(int16_t model);
    // The document's file: its full path, or its name as the host shows it
    // ("Untitled-1") while it was never saved.
    HostError (*GetDocumentFileSpec)(PlatformFileSpec* file);
    // The format the document is saved in (a handle of the AI File Format
    // Suite), and its change with no format parameters.
    HostError (*GetDocumentFileFormat)(FileFormatHandle* format);
    HostError (*SetDocumentFileFormat)(FileFormatHandle format);
    // Writes the document to the file in the named format; askForParms false
    // writes with the format's own options. The document stays bound to its
    // own file.
    HostError (*WriteDocument)(const PlatformFileSpec* file, const char* fileFormatName, bool askForParms);
};
// ---- Drawing art off-screen ------------------------------------------------------

// A picture the host draws art into, in memory.
using DrawPortHandle = struct DrawPortOpaque*;
constexpr int16_t kDrawArtVersion = 11;
// What DrawArt draws and where. The matrix maps (x, -y) of the art's
// document points to port pixels: it takes the art with its y axis pointing
// down. Text smaller than `threshold` pixels is drawn greyed; selected art
// is marked in the selection colour.
struct DrawArtData {
    int16_t version;      // kDrawArtVersion
    DrawPortHandle port;  // the output
    IntRect portRect;     // the part of the port that is drawn into
    RealMatrix matrix;
    ArtHandle art;        // drawn with everything inside it, hidden layers or not
    float threshold;
    struct {
        uint16_t red, green, blue;  // 0..65535
    } selectionColor;
    int32_t flags;        // 0
};
struct AIDrawArtSuite {
    HOSTSDK_SUITE("AI Draw Art Suite", 11);
    // A port of width x height pixels with nothing drawn in it.
    HostError (*CreateImagePort)(int32_t width, int32_t height, DrawPortHandle* port);
    HostError (*DisposeImagePort)(DrawPortHandle port);
    // The port's pixels: 4 bytes a pixel, in memory the coverage (0 where
    // nothing was drawn), then red, green and blue, not multiplied by the
    // coverage; rows from the top, rowBytes apart. Valid until the next
    // drawing on the port or its disposal.
    HostError (*GetImagePixelData)(DrawPortHandle port, uint8_t** pixels, int32_t* rowBytes, int32_t* width,
                                   int32_t* height);
    // Drawing on the port: begin, draw each art, end.
    HostError (*BeginDrawArt)(DrawArtData* data);
    // kCanceledError ("STOP") when the user stopped the drawing.
    HostError (*DrawArt)(DrawArtData* data);
    HostError (*EndDrawArt)(DrawArtData* data);
};
// Where InsertLayer puts a layer: relative to the reference, or at an end
// (the reference is then ignored).
constexpr int16_t kPlaceAbove = 1;
constexpr int16_t kPlaceBelow = 2;
constexpr int16_t kPlaceAboveAll = 3;
constexpr int16_t kPlaceBelowAll = 4;
// Art placement (and, for InsertLayer, a sublayer) inside the reference.
constexpr int16_t kPlaceInsideOnTop = 5;
constexpr int16_t kPlaceInsideOnBottom = 6;
// A layer's colour as the layers panel shows it.
struct LayerColor {
    uint16_t red, green, blue;  // 0..65535
};
// Layers, counted from the top; CountLayers and GetNthLayer see the top-level
// layers only, sublayers are reached through GetLayerFirstChild.
struct AILayerSuite {
    HOSTSDK_SUITE("AI Layer Suite", 13);
    HostError (*CountLayers)(int32_t* count);
    HostError (*GetNthLayer)(int32_t index, LayerHandle* layer);
    // UTF-8, cut to size-1 and NUL-terminated.
    HostError (*GetLayerTitle)(LayerHandle layer, char* title, size_t size);
    HostError (*SetLayerTitle)(LayerHandle layer, const char* title);
    HostError (*GetLayerVisible)(LayerHandle layer, bool* visible);
    HostError (*SetLayerVisible)(LayerHandle layer, bool visible);
    // A new visible, unlocked, printable layer with an empty title.
    HostError (*InsertLayer)(LayerHandle reference, int16_t paintOrder, LayerHandle* layer);
    HostError (*GetFirstArtOfLayer)(LayerHandle layer, ArtHandle* group);  // the layer's group
    HostError (*GetLayerColor)(LayerHandle layer, LayerColor* color);
    HostError (*SetLayerColor)(LayerHandle layer, const LayerColor* color);
    HostError (*GetLayerEditable)(LayerHandle layer, bool* editable);  // false while the layer is locked
    HostError (*SetLayerEditable)(LayerHandle layer, bool editable);
    HostError (*GetLayerPrintable)(LayerHandle layer, bool* printable);
    HostError (*SetLayerPrintable)(LayerHandle layer, bool printable);
    // Deletes the layer with its art and sublayers; their handles become invalid.
    HostError (*DeleteLayer)(LayerHandle layer);
    HostError (*GetLayerParent)(LayerHandle layer, LayerHandle* parent);  // null for a top-level layer
    HostError (*GetLayerFirstChild)(LayerHandle layer, LayerHandle* child);  // the top sublayer; null when none
    HostError (*GetNextLayer)(LayerHandle layer, LayerHandle* next);  // the next below at its level; null when none
    // The current layer, which the layers panel marks and new art goes to:
    // the top layer until another is made current (or after the current one
    // is deleted); null (kNoDocumentError) for a document without layers.
    HostError (*GetCurrentLayer)(LayerHandle* layer);
    HostError (*SetCurrentLayer)(LayerHandle layer);
    // The first layer, top first and sublayers after their parent, whose
    // title is `title`; null (and no error) when no layer has it.
    HostError (*GetLayerByTitle)(LayerHandle* layer, const char* title);
    // Preview (true) or outline view, and the template state (dimmed, never printed).
    HostError (*GetLayerPreview)(LayerHandle layer, bool* preview);
    HostError (*SetLayerPreview)(LayerHandle layer, bool preview);
    HostError (*GetLayerIsTemplate)(LayerHandle layer, bool* isTemplate);
    HostError (*SetLayerIsTemplate)(LayerHandle layer, bool isTemplate);
};
// Menu items and groups. Texts are UTF-8. A group is found by name; an item
// added to a missing group fails with kBadParameterError.
struct AIMenuSuite {
    HOSTSDK_SUITE("AI Menu Suite", 11);
    HostError (*CountMenuItems)(int32_t* count);
    HostError (*GetNthMenuItem)(int32_t n, MenuItemHandle* item);
    HostError (*GetMenuItemName)(MenuItemHandle item, const char** name);  // valid while the item lives
    HostError (*GetMenuItemPlugin)(MenuItemHandle item, PluginRef* owner);
    HostError (*AddMenuItem)(PluginRef owner, const char* name, const char* group, const char* text,
                             int32_t options, MenuItemHandle* item);
    // A group shown as the submenu of an item.
    HostError (*AddMenuGroupAsSubMenu)(const char* name, int32_t options, MenuItemHandle parent,
                                       MenuGroupHandle* group);
    // A group placed near an existing one.
    HostError (*AddMenuGroup)(const char* name, int32_t options, const char* nearGroup, MenuGroupHandle* group);
    HostError (*RemoveMenuItem)(MenuItemHandle item);
    HostError (*SetItemEnabled)(MenuItemHandle item, bool enabled);
    HostError (*SetItemChecked)(MenuItemHandle item, bool checked);
    HostError (*SetItemText)(MenuItemHandle item, const char* text);
    HostError (*SetItemCmd)(MenuItemHandle item, char key, int16_t modifiers);
};
// The file formats the host reads and writes, by index and name.
struct AIFileFormatSuite {
    HOSTSDK_SUITE("AI File Format Suite", 13);
    HostError (*CountFileFormats)(int32_t* count);
    HostError (*GetNthFileFormat)(int32_t n, FileFormatHandle* format);
    HostError (*GetFileFormatName)(FileFormatHandle format, const char** name);  // valid while the host runs
};
struct AIGroupSuite {
    HOSTSDK_SUITE("AI Group Suite", 5);
    // A clip group: its first path clips the rest.
    HostError (*GetGroupClipped)(ArtHandle group, bool* clipped);
    HostError (*SetGroupClipped)(ArtHandle group, bool clipped);
};
// Art lists in a block of the AI Block Suite, which the caller disposes
// through the AI MdMemory Suite; none found gives count 0 and a null block.
struct AIMatchingArtSuite {
    HOSTSDK_SUITE("AI Matching Art Suite", 7);
    // Every art matching any spec, in walk order (layer groups left out).
    HostError (*GetMatchingArt)(const MatchingArtSpec* specs, int16_t numSpecs, ArtHandle** matches, int32_t* count);
    // Every selected art in walk order (layer groups left out): a selected
    // compound path and each of its selected members are listed apart.
    HostError (*GetSelectedArt)(ArtHandle** matches, int32_t* count);
};
struct AINotifierSuite {
    HOSTSDK_SUITE("AI Notifier Suite", 4);
    // A new notifier is active.
    HostError (*AddNotifier)(PluginRef owner, const char* name, const char* type, NotifierHandle* notifier);
    HostError (*SetNotifierActive)(NotifierHandle notifier, bool active);
    HostError (*IsNotifierActive)(NotifierHandle notifier, bool* active);
};
// One anchor of a path and its control points. corner is 0 where the path
// runs smoothly through the anchor; the host keeps it as a flag word and
// leaves any bits a plug-in sets in it as they are.
struct PathSegment {
    RealPoint p;
    RealPoint in;
    RealPoint out;
    int16_t corner;
};
struct AIPathSuite {
    HOSTSDK_SUITE("AI Path Suite", 11);
    HostError (*GetPathSegmentCount)(ArtHandle path, int16_t* count);
    // Grows with corner segments at the origin or cuts from the end.
    HostError (*SetPathSegmentCount)(ArtHandle path, int16_t count);
    // Segments first .. first+count-1; a range outside the path is kBadParameterError.
    HostError (*GetPathSegments)(ArtHandle path, int16_t first, int16_t count, PathSegment* segments);
    HostError (*SetPathSegments)(ArtHandle path, int16_t first, int16_t count, const PathSegment* segments);
    HostError (*GetPathClosed)(ArtHandle path, bool* closed);
    HostError (*SetPathClosed)(ArtHandle path, bool closed);
    // A guide is shown but never printed or cut.
    HostError (*GetPathGuide)(ArtHandle path, bool* isGuide);
    HostError (*SetPathGuide)(ArtHandle path, bool isGuide);
    // The host's equal-paths test: same closed flag and exactly the same segments.
    HostError (*PathsEqual)(ArtHandle path1, ArtHandle path2, bool* equal);
    // Inserts count segments before segment `index` (the count itself appends).
    HostError (*InsertPathSegments)(ArtHandle path, int16_t index, int16_t count, const PathSegment* segments);
    // Removes segments first .. first+count-1.
    HostError (*DeletePathSegments)(ArtHandle path, int16_t first, int16_t count);
    // Reverses the order of the segments and swaps the handles of each, so the
    // geometry stays the same; a corner stays with its anchor.
    HostError (*ReversePathSegments)(ArtHandle path);
    // The area enclosed by the curves, closed from the last anchor to the
    // first; positive when they run counter-clockwise (y up).
    HostError (*GetPathArea)(ArtHandle path, float* area);
};
struct AIPluginGroupSuite {
    HOSTSDK_SUITE("AI Plugin Group Suite", 6);
    // The group the plug-in art is edited through, and the group of what it draws.
    HostError (*GetPluginArtEditArt)(ArtHandle art, ArtHandle* editArt);
    HostError (*GetPluginArtResultArt)(ArtHandle art, ArtHandle* resultArt);
};
// Typed values by (prefix, key). A getter leaves its destination unchanged
// when the key is absent or holds another type, and answers an error.
struct AIPreferenceSuite {
    HOSTSDK_SUITE("AI Preference Suite", 6);
    HostError (*GetBooleanPreference)(const char* prefix, const char* key, bool* value);
    HostError (*PutBooleanPreference)(const char* prefix, const char* key, bool value);
    HostError (*GetIntegerPreference)(const char* prefix, const char* key, int32_t* value);
    HostError (*PutIntegerPreference)(const char* prefix, const char* key, int32_t value);
    HostError (*GetRealPreference)(const char* prefix, const char* key, double* value);
    HostError (*PutRealPreference)(const char* prefix, const char* key, double value);
    // Copies at most size-1 bytes and a NUL.
    HostError (*GetStringPreference)(const char* prefix, const char* key, char* buffer, size_t size);
    HostError (*PutStringPreference)(const char* prefix, const char* key, const char* value);
    // Copies the first `length` bytes; a stored block shorter than that is an error.
    HostError (*GetBlockPreference)(const char* prefix, const char* key, void* buffer, size_t length);
    HostError (*PutBlockPreference)(const char* prefix, const char* key, const void* buffer, size_t length);
    HostError (*GetPointPreference)(const char* prefix, const char* key, IntPoint* value);
    HostError (*PutPointPreference)(const char* prefix, const char* key, const IntPoint* value);
    HostError (*GetRectPreference)(const char* prefix, const char* key, IntRect* value);
    HostError (*PutRectPreference)(const char* prefix, const char* key, const IntRect* value);
    HostError (*RemovePreference)(const char* prefix, const char* key);
};
struct AISymbolSuite {
    HOSTSDK_SUITE("AI Symbol Suite", 7);
    // A group of what the symbol instance draws, placed above the instance; the instance stays.
    HostError (*BreakLinkToSymbol)(ArtHandle instance, ArtHandle* result);
};
// Named texts on art.
struct AITagSuite {
    HOSTSDK_SUITE("AI Tag Suite", 4);
    // kTagNotFoundError when absent; the value is cut to size-1 and NUL-terminated.
    HostError (*GetTag)(ArtHandle art, const char* name, char* value, size_t size);
    HostError (*SetTag)(ArtHandle art, const char* name, const char* value);
    HostError (*RemoveTag)(ArtHandle art, const char* name);  // kTagNotFoundError when absent
};
struct AILegacyTextConversionSuite {
    HOSTSDK_SUITE("AI Legacy Text Conversion Suite", 3);
    // A text frame with the legacy text's content in its place; the legacy art's handle is invalid afterwards.
    HostError (*ConvertToNative)(ArtHandle legacyText, ArtHandle* textFrame);
};
struct AITextFrameSuite {
    HOSTSDK_SUITE("AI Text Frame Suite", 4);
    // A group of paths drawing the text's glyphs, placed above the text; the text stays.
    HostError (*CreateOutline)(ArtHandle textFrame, ArtHandle* outline);
};
// What TransformArt changes besides the anchors and handles.
constexpr int32_t kTransformObjects = 1 << 0;  // the geometry of paths and everything inside groups
constexpr int32_t kTransformScaleLines = 1 << 4;  // stroke widths are multiplied by lineScale
struct AITransformArtSuite {
    HOSTSDK_SUITE("AI Transform Art Suite", 3);
    // Every anchor and handle of the art (and of everything inside it) by the
    // matrix; art without points (text, placed and raster art) is left as it is.
    HostError (*TransformArt)(ArtHandle art, const RealMatrix* matrix, float lineScale, int32_t flags);
};
// Every message the host sends that changes the document is one undoable
// transaction.
struct AIUndoSuite {
    HOSTSDK_SUITE("AI Undo Suite", 7);
    // Restores the document as it was when the current message began; art that
    // existed then is valid again under its old handle, art made since is invalid.
    HostError (*UndoChanges)();
    // The menu texts of the current transaction's undo and redo items.
    HostError (*SetUndoText)(const char* undoText, const char* redoText);
};
struct AIURLSuite { HOSTSDK_SUITE("AI URL Suite", 3); };
// What GetToolNumberFromName answers for a name no tool has.
inline constexpr int32_t kNoToolNumber = -1;
struct AIToolSuite {
    HOSTSDK_SUITE("AI Tool Suite", 15);
    HostError (*AddTool)(PluginRef owner, const char* name, const char* title, const char* tip, int32_t options,
                         int32_t iconId, int32_t alternateIconId, int32_t group, int32_t toolset, ToolHandle* tool);
    // kNoToolNumber and an error when no tool has the name.
    HostError (*GetToolNumberFromName)(const char* name, int32_t* number);
};
struct AIAnnotatorSuite {
    HOSTSDK_SUITE("AI Annotator Suite", 6);
    // A new annotator is active.
    HostError (*AddAnnotator)(PluginRef owner, const char* name, AnnotatorHandle* annotator);
    HostError (*SetAnnotatorActive)(AnnotatorHandle annotator, bool active);
    // The annotations in a rectangle of the view (view pixels) are drawn again.
    HostError (*InvalidateAnnotationRect)(DocumentViewHandle view, const IntRect* rect);
};
struct AIUnicodeStringSuite { HOSTSDK_SUITE("AI Unicode String Suite", 8); };
struct AIFilePathSuite { HOSTSDK_SUITE("AI File Path Suite", 5); };
struct AIPanelSuite {
    HOSTSDK_SUITE("AI Panel Suite", 2);
    HostError (*IsShown)(PanelHandle panel, bool* shown);
    HostError (*Show)(PanelHandle panel, bool show);
    // The panel's native window, a hostsdk::PlatformWindow (platform_window.h).
    HostError (*GetPlatformWindow)(PanelHandle panel, void** window);
    HostError (*Destroy)(PanelHandle panel);
    // A floating panel of the plug-in's: the host keeps its place under the
    // id; width and height in pixels; shown at once.
    HostError (*Create)(PluginRef owner, const char* id, const char* title, int32_t width, int32_t height,
                        int32_t options, PanelHandle* panel);
};
struct AIFoldersSuite { HOSTSDK_SUITE("AI Folders Suite", 5); };

}  // namespace hostsdk

#include "hostsdk/artwork_suites.h"
#include "hostsdk/view_suites.h"
