// The state of the stand-in host, shared by the files that implement its
// suites: one record per process, replaced wholesale by ResetHost(). The
// suites are called from one thread, as the host calls its plug-ins from its
// main thread, so the record carries no lock.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hostsdk/dialog_script_suite.h"
#include "hostsdk/hostsdk.h"
#include "room.h"
#include "suite_calls.h"

namespace standin::detail {

// Every byte of a fresh or grown block, so that a missing zero-fill shows.
constexpr unsigned char kFillPattern = 0xA5;

using SuiteKey = std::pair<std::string, int32_t>;  // (suite name, version)

struct InjectedFault {
    hostsdk::HostError code;  // what the call answers
    int failAt;               // the call count at which it first fails
    bool fromThenOn;          // keeps failing after failAt; else fails once
};

struct NamedBlock {
    std::string name;  // the debug name the plug-in gave
    size_t size;       // bytes requested
    uint64_t serial;   // allocation order, for a stable listing
};

struct HostState {
    // ---- Host version
    int32_t hostMajor = 19;  // <= 15 also serves the "ADM ..." suites
    int32_t hostMinor = 0;

    // ---- Suite registry
    std::map<SuiteKey, const void*> suites;          // every served record
    std::set<SuiteKey> refused;                      // answer 'S!Fd' although registered
    std::map<std::string, hostsdk::HostError> failReleases;  // by suite name
    std::map<SuiteKey, int> acquired;                // granted acquisitions
    std::map<SuiteKey, int> released;                // granted releases
    std::map<SuiteKey, int> outstanding;             // acquired, not yet released
    std::vector<SuiteRequest> requests;              // every acquire and release, in order

    // ---- Fault injection, by qualified function name "<suite>.<function>"
    // Looked up by the caller's text without making a string of it.
    std::map<std::string, InjectedFault, std::less<>> faults;
    std::map<std::string, int, std::less<>> callCounts;  // calls since the reset
    // The count of each name text a suite function passed (a literal), so a
    // call finds its count by the text's address; the counts do not move.
    std::unordered_map<const char*, int*> countOfText;
    // A direct-mapped cache in front of countOfText, by the text's address,
    // for calls that come without a call site of their own.
    struct CountSlot {
        const char* text = nullptr;
        int* count = nullptr;
    };
    std::array<CountSlot, 512> recentCounts{};

    // ---- Memory
    std::map<void*, NamedBlock> namedBlocks;  // live "SP Blocks Suite" blocks
    std::map<void*, size_t> hostBlocks;       // live "AI Block Suite" blocks and their sizes
    uint64_t nextBlockSerial = 0;

    // ---- Plug-in
    std::string pluginFilePath;     // what "SP Plug-ins Suite" answers
    int32_t lastPluginOptions = 0;  // last "AI Plugin Suite".SetPluginOptions value
    std::map<hostsdk::PluginRef, hostsdk::PluginMainProc> pluginMains;  // what "SP Interface Suite" sends to
    std::map<uintptr_t, hostsdk::PluginRef> accessHolds;  // "SP Access Suite" holds not released, by id
    uintptr_t nextAccessHold = 1;
    std::vector<uintptr_t> appContexts;  // "AI Context Suite" contexts pushed, the last on top
    uintptr_t nextAppContext = 1;

    // ---- Alerts
    std::vector<Alert> alerts;
    bool questionAnswer = true;  // answer to question alerts: true for OK/yes
    std::function<void(const Alert&)> alertObserver;
    // Answers for the next file dialogs, oldest first: a path, or empty for Cancel.
    std::deque<std::string> fileDialogAnswers;
    int32_t pluginCursor = 0;  // the cursor resource a plug-in set last ("ADM Basic Suite"); 0: the host's
    std::deque<std::string> folderAnswers;  // the folder chooser's: a path, or empty for Cancel
    std::deque<ColourAnswer> colourAnswers;
    std::deque<PopupAnswer> popupAnswers;
    std::vector<std::string> popupProblems;  // answers that named no entry of the menu they answered

    // ---- Locale and progress
    std::string hostLocale = "en_US";                      // what GetLocaleName answers
    ProgressState progress;
    int progressCancelAt = 0;  // cancel query count from which "cancelled" is answered; 0 never
    int progressCancelQueries = 0;                         // cancel queries since the reset
    bool progressCancelPressed = false;                    // its Cancel was pressed (PressWhileBusy); until it closes
    std::function<void(const ProgressState&)> progressObserver;

    // ---- Preference store, by (prefix, key)
    std::map<std::pair<std::string, std::string>, PreferenceValue> preferences;
    std::string unmovedDamagedFile;  // a damaged store file that could not be moved aside: never overwritten

    // ---- Dialog manager
    std::vector<ModalCall> modalCalls;
    std::function<int32_t(const ModalCall&)> modalHook;  // empty: item 1 ends every dialog
    std::shared_ptr<struct DialogManagerState> dialogManager;  // made on first use
};

HostState& State();

}  // namespace standin::detail
