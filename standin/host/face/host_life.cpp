// The life of the stand-in host: its one state record, made on first use with
// every room's suites registered, the reset of every room, and the host
// version it plays. The runtime declares State(); it is defined here, above
// the rooms, because making the record registers what each of them serves.
#include "host/dialogs/room.h"
#include "host/document/room.h"
#include "host/files/room.h"
#include "host/geometry/room.h"
#include "host/plugins/room.h"
#include "host/runtime/host_state.h"
#include "host/runtime/room.h"
#include "standin_host.h"

namespace standin {
namespace detail {
namespace {

// The record of a suite the plug-in acquires but does not call yet.
template <class Suite>
inline constexpr Suite kEmptyRecord{};

template <class Suite>
void Serve(HostState& state, const Suite* record) {
    state.suites[SuiteKey{Suite::kName, Suite::kVersion}] = record;
    state.suites[SuiteKey{Suite::kName, Suite::kVersion - 1}] = record;
}

template <class Suite>
void ServeEmpty(HostState& state) {
    Serve(state, &kEmptyRecord<Suite>);
}

void RegisterSuites(HostState& state) {
    using namespace hostsdk;
    // Dialog manager (served only while the host's major version is 15 or lower).
    Serve(state, ADMBasicSuiteRecord());
    ServeEmpty<ADMDialogGroupSuite>(state);
    Serve(state, ADMDialogSuiteRecord());
    Serve(state, ADMDrawerSuiteRecord());
    Serve(state, ADMEntrySuiteRecord());
    Serve(state, ADMHostSuiteRecord());
    ServeEmpty<ADMIconSuite>(state);
    Serve(state, ADMImageSuiteRecord());
    Serve(state, ADMItemSuiteRecord());
    Serve(state, ADMListSuiteRecord());
    Serve(state, ADMNotifierSuiteRecord());
    Serve(state, ADMTrackerSuiteRecord());
    Serve(state, DialogScriptSuiteRecord());
    // Plug-in services.
    Serve(state, AccessSuiteRecord());
    Serve(state, BlocksSuiteRecord());
    Serve(state, InterfaceSuiteRecord());
    Serve(state, PluginsSuiteRecord());
    // Application.
    Serve(state, PluginSuiteRecord());
    Serve(state, RuntimeSuiteRecord());
    Serve(state, UserSuiteRecord());
    Serve(state, HostBlockSuiteRecord());
    Serve(state, MdMemorySuiteRecord());
    Serve(state, ArtStyleSuiteRecord());
    Serve(state, BlendStyleSuiteRecord());
    Serve(state, ExpandSuiteRecord());
    Serve(state, ActionManagerSuiteRecord());
    Serve(state, ContextSuiteRecord());
    Serve(state, ArtSetSuiteRecord());
    Serve(state, ArtSuiteRecord());
    Serve(state, ColorConversionSuiteRecord());
    Serve(state, CustomColorSuiteRecord());
    Serve(state, DocumentSuiteRecord());
    Serve(state, DrawArtSuiteRecord());
    Serve(state, LayerSuiteRecord());
    Serve(state, MenuSuiteRecord());
    Serve(state, SwatchListSuiteRecord());
    Serve(state, DocumentViewSuiteRecord());
    Serve(state, FileFormatSuiteRecord());
    Serve(state, GroupSuiteRecord());
    Serve(state, HitTestSuiteRecord());
    Serve(state, MatchingArtSuiteRecord());
    Serve(state, NotifierSuiteRecord());
    Serve(state, PathConstructionSuiteRecord());
    Serve(state, PathfinderSuiteRecord());
    Serve(state, PathStyleSuiteRecord());
    Serve(state, PathSuiteRecord());
    Serve(state, PluginGroupSuiteRecord());
    Serve(state, PreferenceSuiteRecord());
    Serve(state, RealBezierSuiteRecord());
    Serve(state, RealMathSuiteRecord());
    Serve(state, ShapeConstructionSuiteRecord());
    Serve(state, SymbolSuiteRecord());
    Serve(state, TagSuiteRecord());
    Serve(state, LegacyTextSuiteRecord());
    Serve(state, TextFrameSuiteRecord());
    Serve(state, TransformArtSuiteRecord());
    Serve(state, UndoSuiteRecord());
    ServeEmpty<AIURLSuite>(state);
    Serve(state, ToolSuiteRecord());
    Serve(state, AnnotatorSuiteRecord());
    ServeEmpty<AIUnicodeStringSuite>(state);
    ServeEmpty<AIFilePathSuite>(state);
    Serve(state, PanelSuiteRecord());
    Serve(state, AnnotatorDrawerSuiteRecord());
    ServeEmpty<AIFoldersSuite>(state);
}

}  // namespace

HostState& State() {
    static HostState* state = [] {
        auto* fresh = new HostState;  // never destroyed: suites may be called during exit
        RegisterSuites(*fresh);
        ResetUiRegistries();
        InstallHostPlugins(*fresh);
        return fresh;
    }();
    return *state;
}

}  // namespace detail

void ResetHost() {
    detail::HostState& state = detail::State();
    detail::FreeAllBlocks(state);
    detail::ResetDrawPorts();
    state = detail::HostState{};
    detail::ForgetCallSites();
    detail::RegisterSuites(state);
    detail::ResetDocumentState();
    detail::ResetDocumentSideState();
    detail::ResetUiRegistries();
    detail::ResetViewState();
    detail::ResetHostPlugins();
    detail::InstallHostPlugins(state);
}

void SetHostVersion(int32_t major, int32_t minor) {
    detail::State().hostMajor = major;
    detail::State().hostMinor = minor;
    // The host's own plug-ins' menu items follow the version.
    detail::InstallHostPlugins(detail::State());
}

}  // namespace standin
