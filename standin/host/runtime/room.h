// What the runtime offers the rooms above it and the tests: the basic suite
// and the suite registry, fault injection, the memory suites, the plug-in's
// file and its loading, the preference store, and the values the host's state
// keeps for the rooms above (alerts, chooser answers, modal calls, progress).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hostsdk/hostsdk.h"

namespace standin {

// ---- Messages ---------------------------------------------------------------

hostsdk::BasicSuite* GetBasicSuite();
// The name under which the basic suite's functions are counted and failed:
// "SP Basic Suite.AcquireSuite", ".ReleaseSuite", ".IsEqual".
inline constexpr const char* kBasicSuiteName = "SP Basic Suite";
hostsdk::PluginRef GetPluginRef();
// The host's major version (see SetHostVersion).
int32_t HostMajorVersion();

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

// ---- What the state keeps for the rooms above ------------------------------

// An alert as the dialogs room raised it (see Alerts()).
struct Alert {
    std::string kind;  // "error", "message" or "question"
    std::string text;
};
// The answer of the next colour chooser: a colour of 8-bit components, or
// Cancel. Unanswered, it is cancelled.
struct ColourAnswer {
    bool chosen = false;
    uint8_t red = 0, green = 0, blue = 0;
};
// The answer of the next popup menu: the entry at a position from 1, or the
// first entry with a text; position 0 and an empty text dismiss it, as does
// an answer the menu has no entry for. Unanswered, it is dismissed.
struct PopupAnswer {
    int32_t position = 0;
    std::string text;
};
// A modal dialog the plug-in ran (see ModalCalls()).
struct ModalCall {
    std::string name;
    int32_t resourceId;
    void* userData;
};
// The host's own progress display (see Progress()).
struct ProgressState {
    bool shown = false;  // a text or an update came since the last close
    std::string text;    // the last progress text
    int32_t done = 0;    // the last update
    int32_t total = 0;
    int updates = 0;     // updates since the reset
    int closes = 0;      // closes since the reset
};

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
// either cannot be read, with *why (when given) saying which.
bool ParsePreferenceValue(const std::string& typeName, const std::string& text, PreferenceValue* value,
                          std::string* why = nullptr);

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

namespace standin::detail {

struct HostState;

// The suite records this room serves, one getter per suite.
const hostsdk::SPBlocksSuite* BlocksSuiteRecord();
const hostsdk::AIBlockSuite* HostBlockSuiteRecord();
const hostsdk::AIMdMemorySuite* MdMemorySuiteRecord();
const hostsdk::SPAccessSuite* AccessSuiteRecord();
const hostsdk::AIPluginSuite* PluginSuiteRecord();
const hostsdk::SPPluginsSuite* PluginsSuiteRecord();
const hostsdk::AIRuntimeSuite* RuntimeSuiteRecord();
const hostsdk::SPInterfaceSuite* InterfaceSuiteRecord();
const hostsdk::AIPreferenceSuite* PreferenceSuiteRecord();
const hostsdk::AIContextSuite* ContextSuiteRecord();

// Frees every live block of both memory suites.
void FreeAllBlocks(HostState& state);

}  // namespace standin::detail
