// The stand-in host: serves the host's suites to a plug-in loaded in this
// process, records what the plug-in asked of it, and fails calls on request
// so that tests can reach the plug-in's error paths. One host per process;
// ResetHost() gives a fresh one.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// ---- Plug-in file --------------------------------------------------------------

// What "SP Plug-ins Suite" answers as the plug-in's file.
void SetPluginFilePath(const std::string& path);
// The options of the last "AI Plugin Suite".SetPluginOptions call (0 before any).
int32_t LastPluginOptions();

// ---- Alerts -------------------------------------------------------------------------

struct Alert {
    std::string kind;  // "error", "message" or "question"
    std::string text;
};
const std::vector<Alert>& Alerts();
void ClearAlerts();
// The answer to every later question alert (default true: OK/yes).
void SetQuestionAnswer(bool answer);
// Called for every alert as it is raised (plexhost prints them).
void SetAlertObserver(std::function<void(const Alert&)> observer);

// ---- Dialog manager -----------------------------------------------------------------

struct ModalCall {
    std::string name;
    int32_t resourceId;
    void* userData;
};
const std::vector<ModalCall>& ModalCalls();
// Decides how a modal dialog ends: the hook gets the call and returns the
// ending item id. Without a hook a modal dialog ends with item 1.
void SetModalHook(std::function<int32_t(const ModalCall&)> hook);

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
// Called at every change of the progress display (plexhost prints it).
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
