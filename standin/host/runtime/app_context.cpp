// "AI Context Suite": the host's application context, pushed and popped in
// pairs around a plug-in's work outside a host message, and the host's main
// window.
#include "host_state.h"

namespace standin {
namespace detail {
namespace {

// The host's main window: an address that stands for it.
char gMainWindowAnchor;

hostsdk::HostError PushAppContext(hostsdk::PluginRef, hostsdk::AppContextHandle* context) {
    if (context != nullptr) *context = nullptr;
    STANDIN_ENTER("AI Context Suite.PushAppContext");
    if (context == nullptr) return hostsdk::kBadParameterError;
    const uintptr_t id = State().nextAppContext++;
    State().appContexts.push_back(id);
    *context = reinterpret_cast<hostsdk::AppContextHandle>(id);
    return hostsdk::kNoError;
}

hostsdk::HostError PopAppContext(hostsdk::AppContextHandle context) {
    STANDIN_ENTER("AI Context Suite.PopAppContext");
    auto& contexts = State().appContexts;
    if (contexts.empty() || contexts.back() != reinterpret_cast<uintptr_t>(context)) return hostsdk::kBadParameterError;
    contexts.pop_back();
    return hostsdk::kNoError;
}

hostsdk::HostError GetPlatformAppWindow(void** window) {
    if (window != nullptr) *window = nullptr;
    STANDIN_ENTER("AI Context Suite.GetPlatformAppWindow");
    if (window == nullptr) return hostsdk::kBadParameterError;
    *window = &gMainWindowAnchor;
    return hostsdk::kNoError;
}

constexpr hostsdk::AIContextSuite kContextSuite{PushAppContext, PopAppContext, GetPlatformAppWindow};

}  // namespace

const hostsdk::AIContextSuite* ContextSuiteRecord() { return &kContextSuite; }

}  // namespace detail

int AppContextDepth() { return static_cast<int>(detail::State().appContexts.size()); }

}  // namespace standin
