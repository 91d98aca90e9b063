// The records the host passes to PluginMain, and the caller and selector
// texts it sends.
#pragma once
#include <cstdint>

#include "hostsdk/handles.h"

namespace hostsdk {

struct BasicSuite;

// The header of every message.
struct MessageData {
    uint32_t check;           // host's check value; not read by the plug-in
    PluginRef pluginRef;      // this plug-in
    void* globals;            // slot owned by the host; the plug-in parks one pointer here across an unload
    BasicSuite* basicSuite;   // acquires every other suite
};

struct MenuMessage {
    MessageData d;
    MenuItemHandle menuItem;  // the chosen item
};

struct NotifierMessage {
    MessageData d;
    NotifierHandle notifier;
    const char* type;         // the notifier type, e.g. "AI Document Opened Notifier"
    void* notifyData;
};

struct ToolMessage {
    MessageData d;
    ToolHandle tool;
    double cursorX;           // document points
    double cursorY;
    int32_t modifiers;        // host modifier-key bits
};

struct AnnotatorMessage {
    MessageData d;
    AnnotatorHandle annotator;
    DocumentViewHandle view;        // the document view to draw in
    AnnotatorDrawerHandle drawer;   // draws over that view (AI Annotator Drawer Suite)
};

// Callers and selectors.
inline constexpr const char* kCallerSPAccess = "SP Access";
inline constexpr const char* kSelectorUnload = "Unload";
inline constexpr const char* kSelectorReload = "Reload";
inline constexpr const char* kCallerSPInterface = "SP Interface";
inline constexpr const char* kSelectorStartup = "Startup";
inline constexpr const char* kSelectorAbout = "About";
inline constexpr const char* kSelectorShutdown = "Shutdown";
inline constexpr const char* kCallerMenu = "AI Menu";
inline constexpr const char* kSelectorGo = "AI Go";
inline constexpr const char* kSelectorUpdate = "AI Update";
inline constexpr const char* kCallerNotifier = "AI Notifier";
inline constexpr const char* kSelectorNotify = "AI Notify";
inline constexpr const char* kCallerTool = "AI Tool";
inline constexpr const char* kCallerAnnotation = "AI Annotation";
// Selectors of tool messages.
inline constexpr const char* kSelectorToolSelect = "AI Select";
inline constexpr const char* kSelectorToolReselect = "AI Reselect";
inline constexpr const char* kSelectorToolDeselect = "AI Deselect";
inline constexpr const char* kSelectorMouseDown = "AI Mouse Down";
inline constexpr const char* kSelectorMouseUp = "AI Mouse Up";
inline constexpr const char* kSelectorTrackCursor = "AI Track Cursor";
// The selector of annotation messages: draw the annotations.
inline constexpr const char* kSelectorDrawAnnotation = "AI Draw";

// The plug-in's one export; no exception may leave it.
using PluginMainProc = int32_t (*)(const char* caller, const char* selector, void* message) noexcept;

}  // namespace hostsdk
