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

namespace hostsdk {

// Handed in every message; acquires and releases every other suite.
struct BasicSuite {
    HostError (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    HostError (*ReleaseSuite)(const char* name, int32_t version);
    bool (*IsEqual)(const char* a, const char* b);  // exact byte equality of two NUL-terminated texts
};

// ---- Plug-in services -----------------------------------------------------

struct SPAccessSuite {
    HOSTSDK_SUITE("SP Access Suite", 3);
    HostError (*GetPluginRef)(PluginRef* ref);  // the calling plug-in
};
struct SPBlocksSuite {
    HOSTSDK_SUITE("SP Blocks Suite", 2);
    HostError (*AllocateBlock)(size_t size, const char* debugName, void** block);
    HostError (*FreeBlock)(void* block);
};
struct SPInterfaceSuite { HOSTSDK_SUITE("SP Interface Suite", 2); };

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

struct AIArtStyleSuite { HOSTSDK_SUITE("AI Art Style Suite", 7); };
struct AIBlendStyleSuite { HOSTSDK_SUITE("AI Blend Style Suite", 5); };
struct AIExpandSuite { HOSTSDK_SUITE("AI Expand Suite", 4); };
struct AIActionManagerSuite { HOSTSDK_SUITE("AI Action Manager Suite", 5); };
struct AIContextSuite { HOSTSDK_SUITE("AI Context Suite", 7); };
// ---- Document ---------------------------------------------------------------

// Art types the art suite answers.
constexpr int16_t kGroupArt = 1;
constexpr int16_t kPathArt = 2;
constexpr int16_t kCompoundPathArt = 3;
constexpr int16_t kTextArt = 4;
constexpr int16_t kPlacedArt = 5;
// User attributes of art (bit flags).
constexpr int32_t kArtSelected = 1 << 0;
constexpr int32_t kArtLocked = 1 << 1;
constexpr int32_t kArtHidden = 1 << 2;

// A list of art the host keeps for the plug-in until it is disposed.
using ArtSetHandle = struct ArtSetOpaque*;
struct AIArtSetSuite {
    HOSTSDK_SUITE("AI Art Set Suite", 9);
    HostError (*NewArtSet)(ArtSetHandle* artSet);
    HostError (*DisposeArtSet)(ArtSetHandle* artSet);  // clears the handle
    HostError (*SelectedArtSet)(ArtSetHandle artSet);  // replaces the content with the selected art
    HostError (*CountArtSet)(ArtSetHandle artSet, int32_t* count);
    HostError (*IndexArtSet)(ArtSetHandle artSet, int32_t index, ArtHandle* art);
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
};
struct AIColorConversionSuite { HOSTSDK_SUITE("AI Color Conversion Suite", 10); };
struct AICustomColorSuite { HOSTSDK_SUITE("AI Custom Color Suite", 8); };
struct AIDocumentSuite { HOSTSDK_SUITE("AI Document Suite", 16); };
struct AIDrawArtSuite { HOSTSDK_SUITE("AI Draw Art Suite", 11); };
// Where InsertLayer puts a layer: relative to the reference, or at an end
// (the reference is then ignored).
constexpr int16_t kPlaceAbove = 1;
constexpr int16_t kPlaceBelow = 2;
constexpr int16_t kPlaceAboveAll = 3;
constexpr int16_t kPlaceBelowAll = 4;
// Layers, counted from the top.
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
struct AISwatchListSuite { HOSTSDK_SUITE("AI Swatch List Suite", 7); };
struct AIDocumentViewSuite { HOSTSDK_SUITE("AI Document View Suite", 13); };
struct AIFileFormatSuite { HOSTSDK_SUITE("AI File Format Suite", 13); };
struct AIGroupSuite { HOSTSDK_SUITE("AI Group Suite", 5); };
struct AIHitTestSuite { HOSTSDK_SUITE("AI Hit Test Suite", 6); };
struct AIMatchingArtSuite { HOSTSDK_SUITE("AI Matching Art Suite", 7); };
struct AINotifierSuite {
    HOSTSDK_SUITE("AI Notifier Suite", 4);
    // A new notifier is active.
    HostError (*AddNotifier)(PluginRef owner, const char* name, const char* type, NotifierHandle* notifier);
    HostError (*SetNotifierActive)(NotifierHandle notifier, bool active);
    HostError (*IsNotifierActive)(NotifierHandle notifier, bool* active);
};
struct AIPathfinderSuite { HOSTSDK_SUITE("AI Pathfinder Suite", 6); };
struct AIPathStyleSuite { HOSTSDK_SUITE("AI Path Style Suite", 13); };
// One anchor of a path and its control points; corner is false where the
// path runs smoothly through the anchor.
struct PathSegment {
    RealPoint p;
    RealPoint in;
    RealPoint out;
    bool corner;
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
};
struct AIPluginGroupSuite { HOSTSDK_SUITE("AI Plugin Group Suite", 6); };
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
struct AIShapeConstructionSuite { HOSTSDK_SUITE("AI Shape Construction Suite", 7); };
struct AISymbolSuite { HOSTSDK_SUITE("AI Symbol Suite", 7); };
// Named texts on art.
struct AITagSuite {
    HOSTSDK_SUITE("AI Tag Suite", 4);
    // kTagNotFoundError when absent; the value is cut to size-1 and NUL-terminated.
    HostError (*GetTag)(ArtHandle art, const char* name, char* value, size_t size);
    HostError (*SetTag)(ArtHandle art, const char* name, const char* value);
    HostError (*RemoveTag)(ArtHandle art, const char* name);  // kTagNotFoundError when absent
};
struct AILegacyTextConversionSuite { HOSTSDK_SUITE("AI Legacy Text Conversion Suite", 3); };
struct AITextFrameSuite { HOSTSDK_SUITE("AI Text Frame Suite", 4); };
struct AITransformArtSuite { HOSTSDK_SUITE("AI Transform Art Suite", 3); };
struct AIUndoSuite { HOSTSDK_SUITE("AI Undo Suite", 7); };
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
};
struct AIUnicodeStringSuite { HOSTSDK_SUITE("AI Unicode String Suite", 8); };
struct AIFilePathSuite { HOSTSDK_SUITE("AI File Path Suite", 5); };
struct AIPanelSuite {
    HOSTSDK_SUITE("AI Panel Suite", 2);
    HostError (*IsShown)(PanelHandle panel, bool* shown);
    HostError (*Show)(PanelHandle panel, bool show);
    HostError (*GetPlatformWindow)(PanelHandle panel, void** window);
    HostError (*Destroy)(PanelHandle panel);
};
struct AIAnnotatorDrawerSuite { HOSTSDK_SUITE("AI Annotator Drawer Suite", 5); };
struct AIFoldersSuite { HOSTSDK_SUITE("AI Folders Suite", 5); };

}  // namespace hostsdk
