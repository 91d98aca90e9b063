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
    void* view;               // the document view to draw in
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

// The plug-in's one export; no exception may leave it.
using PluginMainProc = int32_t (*)(const char* caller, const char* selector, void* message) noexcept;

}  // namespace hostsdk
