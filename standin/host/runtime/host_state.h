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
#include "host/face/standin_host.h"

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

    // ---- Locale and progress
    std::string hostLocale = "en_US";                      // what GetLocaleName answers
    ProgressState progress;
    int progressCancelAt = 0;                              // cancel query count from which "cancelled" is answered; 0 never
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

// ---- Call counting
// Every suite call is counted, so each call site keeps the count of the
// name text it counted last: a call from there counts without a look-up
// while the counts it points into stand. The state record's counts go with
// ResetHost, which moves `epoch` on.
struct CallSite {
    const char* text = nullptr;  // the name text counted last here
    uint32_t epoch = 0;          // CallCounting::epoch when `count` was found
    int* count = nullptr;        // that text's entry of HostState::callCounts
};
struct CallCounting {
    uint32_t epoch = 1;        // moves on when the counts are dropped
    bool faultsArmed = false;  // HostState::faults holds an entry
};
inline CallCounting callCounting;

// The call's number since the reset, this call included, by the state
// record's look-up; it leaves the count with the site.
int CountAtSite(CallSite& site, const char* function);
// The fault due for the function at its count-th call (0 when none), used up
// when it fires once.
[[nodiscard]] hostsdk::HostError FaultDue(const char* function, int count);

inline int CountCall(CallSite& site, const char* function) {
    if (site.text == function && site.epoch == callCounting.epoch) return ++*site.count;
    return CountAtSite(site, function);
}
// Counts a call of a suite function and answers the fault injected for it
// (0 when none is due). The function's name is a text of static storage.
// Every suite function that can fail calls it first and answers what it
// gives, through STANDIN_ENTER where it answers an error code.
[[nodiscard]] inline hostsdk::HostError EnterCall(CallSite& site, const char* function) {
    const int count = CountCall(site, function);
    return callCounting.faultsArmed ? FaultDue(function, count) : hostsdk::kNoError;
}
// The same for a caller without a call site of its own.
[[nodiscard]] hostsdk::HostError EnterCall(const char* function);
// Counts a call of a suite function that cannot fail: a fault injected for
// it never fires.
void CountCall(const char* function);
// Drops what the call sites hold (part of ResetHost).
void ForgetCallSites();

// Fills the registry with every suite record at its version and the one below.
void RegisterSuites(HostState& state);
// Frees every live block of both memory suites.
void FreeAllBlocks(HostState& state);

// The records with functions, one getter per suite; the files of their
// concepts define them.
const hostsdk::SPBlocksSuite* BlocksSuiteRecord();
const hostsdk::AIBlockSuite* HostBlockSuiteRecord();
const hostsdk::AIMdMemorySuite* MdMemorySuiteRecord();
const hostsdk::SPAccessSuite* AccessSuiteRecord();
const hostsdk::AIPluginSuite* PluginSuiteRecord();
const hostsdk::SPPluginsSuite* PluginsSuiteRecord();
const hostsdk::AIRuntimeSuite* RuntimeSuiteRecord();
const hostsdk::SPInterfaceSuite* InterfaceSuiteRecord();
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
const hostsdk::AIPreferenceSuite* PreferenceSuiteRecord();
const hostsdk::AILayerSuite* LayerSuiteRecord();
const hostsdk::AIArtSuite* ArtSuiteRecord();
const hostsdk::AIPathSuite* PathSuiteRecord();
const hostsdk::AITagSuite* TagSuiteRecord();
const hostsdk::AIArtSetSuite* ArtSetSuiteRecord();
const hostsdk::AIPathStyleSuite* PathStyleSuiteRecord();
const hostsdk::AICustomColorSuite* CustomColorSuiteRecord();
const hostsdk::AIColorConversionSuite* ColorConversionSuiteRecord();
const hostsdk::AIBlendStyleSuite* BlendStyleSuiteRecord();
const hostsdk::AIMatchingArtSuite* MatchingArtSuiteRecord();
const hostsdk::AIUndoSuite* UndoSuiteRecord();
const hostsdk::AIDocumentSuite* DocumentSuiteRecord();
const hostsdk::AIGroupSuite* GroupSuiteRecord();
const hostsdk::AIExpandSuite* ExpandSuiteRecord();
const hostsdk::AIArtStyleSuite* ArtStyleSuiteRecord();
const hostsdk::AIPluginGroupSuite* PluginGroupSuiteRecord();
const hostsdk::AISymbolSuite* SymbolSuiteRecord();
const hostsdk::AITextFrameSuite* TextFrameSuiteRecord();
const hostsdk::AILegacyTextConversionSuite* LegacyTextSuiteRecord();
const hostsdk::AIActionManagerSuite* ActionManagerSuiteRecord();
const hostsdk::AIRealMathSuite* RealMathSuiteRecord();
const hostsdk::AIDrawArtSuite* DrawArtSuiteRecord();
const hostsdk::AITransformArtSuite* TransformArtSuiteRecord();
// "AI Document Suite".GetDocumentFileSpecification (document_control.cpp).
hostsdk::HostError GetDocumentFileSpecification(hostsdk::PlatformFileSpec* file);
// The host's file formats and the document's writing in one of them (file_formats.cpp).
const hostsdk::AIFileFormatSuite* FileFormatSuiteRecord();
hostsdk::HostError GetDocumentFileFormat(hostsdk::FileFormatHandle* format);
hostsdk::HostError SetDocumentFileFormat(hostsdk::FileFormatHandle format);
hostsdk::HostError WriteDocument(const hostsdk::PlatformFileSpec* file, const char* fileFormatName, bool askForParms);
// Forgets every Draw Art port (part of ResetHost).
void ResetDrawPorts();
const hostsdk::AIRealBezierSuite* RealBezierSuiteRecord();
const hostsdk::AIPathConstructionSuite* PathConstructionSuiteRecord();
// ---- Geometry, swatches and views (one file each)
const hostsdk::AIPathfinderSuite* PathfinderSuiteRecord();
const hostsdk::AIShapeConstructionSuite* ShapeConstructionSuiteRecord();
const hostsdk::AISwatchListSuite* SwatchListSuiteRecord();
const hostsdk::AIDocumentViewSuite* DocumentViewSuiteRecord();
const hostsdk::AIHitTestSuite* HitTestSuiteRecord();
const hostsdk::AIAnnotatorDrawerSuite* AnnotatorDrawerSuiteRecord();
// Registers the host's own plug-ins (outline stroke, knife) with their menu
// items for the host version in force (host_plugins.cpp).
void InstallHostPlugins(HostState& state);
bool IsHostPlugin(hostsdk::PluginRef ref);
void ResetHostPlugins();  // lifts every fault switch
// A menu item of one of the host's own plug-ins, in a menu of the host's
// that plug-ins do not add to; and removing all of one plug-in's items.
hostsdk::MenuItemHandle AddHostMenuItem(hostsdk::PluginRef owner, const std::string& name, const std::string& group);
void RemoveHostMenuItems(hostsdk::PluginRef owner);
// The document's one view and the drawer annotators get (view_suites.cpp).
hostsdk::DocumentViewHandle FrontView();
hostsdk::AnnotatorDrawerHandle AnnotatorDrawer();
void InvalidateViewRect(const hostsdk::IntRect& rect);
void ResetViewState();
// The host's offset-path action (offset_action.cpp) on the current selection.
inline constexpr const char* kOffsetActionName = "ai_plugin_offset";
hostsdk::HostError PlayOffsetAction(const hostsdk::ActionParameters* parameters);
// The host's cancel test of "AI User Suite" (see SetUserCancelAfter).
bool UserCancelRequested();
// A fresh empty current document and no art sets.
void ResetDocumentState();
const hostsdk::AIMenuSuite* MenuSuiteRecord();
const hostsdk::AINotifierSuite* NotifierSuiteRecord();
const hostsdk::AIToolSuite* ToolSuiteRecord();
const hostsdk::AIAnnotatorSuite* AnnotatorSuiteRecord();
const hostsdk::AIPanelSuite* PanelSuiteRecord();
const hostsdk::AIContextSuite* ContextSuiteRecord();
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

// The call site of the suite function the macro stands in: constant
// initialised, so reaching it costs no guard.
#define STANDIN_CALL_SITE() ([]() -> ::standin::detail::CallSite& {                                      \
    static ::standin::detail::CallSite site;                                                             \
    return site;                                                                                         \
}())

// The prologue of a suite function that answers an error code: counts the
// call and answers the fault injected for it.
#define STANDIN_ENTER(NAME) STANDIN_ENTER_AT(STANDIN_CALL_SITE(), NAME)
// The same in a helper that serves several functions, with the site its caller passed.
#define STANDIN_ENTER_AT(SITE, NAME)                                                                     \
    if (const ::hostsdk::HostError injectedFault = ::standin::detail::EnterCall(SITE, NAME);             \
        injectedFault != ::hostsdk::kNoError)                                                            \
    return injectedFault

// Counts a call of a suite function that cannot fail.
#define STANDIN_COUNT(NAME) ::standin::detail::CountCall(STANDIN_CALL_SITE(), NAME)
