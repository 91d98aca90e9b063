// The life of the stand-in host: its one state record, the reset, the host
// version it plays and the message header it builds.
#include "host/runtime/host_state.h"

namespace standin {
namespace detail {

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

namespace {
// The host's check value in every message header; the plug-in does not read it.
constexpr uint32_t kMessageCheck = static_cast<uint32_t>(hostsdk::FourCC("PXHC"));
}  // namespace

void ResetHost() {
    detail::HostState& state = detail::State();
    detail::FreeAllBlocks(state);
    detail::ResetDrawPorts();
    state = detail::HostState{};
    detail::ForgetCallSites();
    detail::RegisterSuites(state);
    detail::ResetDocumentState();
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

int32_t HostMajorVersion() { return detail::State().hostMajor; }

hostsdk::MessageData NewMessageData(void* globals) {
    return hostsdk::MessageData{kMessageCheck, GetPluginRef(), globals, GetBasicSuite()};
}

}  // namespace standin
