// The suites that describe the plug-in and the host to the plug-in:
// "SP Access Suite" (its reference), "AI Plugin Suite" (its options),
// "SP Plug-ins Suite" (its file), "AI Runtime Suite" (the host version) and
// "SP Interface Suite" (messages to a plug-in, the plug-in itself or a sibling).
#include <cstring>

#include "host_state.h"

namespace standin {
namespace {

using detail::State;

// The plug-in's reference: a fixed address that stands for the one plug-in.
char gPluginAnchor;

// The getters here share one order: enter the call, clear the output, return an injected error,
// then check for null. The output is therefore cleared even when the call fails, and an injected
// error wins over a bad parameter.
hostsdk::HostError GetAccessPluginRef(hostsdk::PluginRef* ref) {
    const hostsdk::HostError injected = detail::EnterCall("SP Access Suite.GetPluginRef");
    if (ref != nullptr) *ref = nullptr;
    if (injected != hostsdk::kNoError) return injected;
    if (ref == nullptr) return hostsdk::kBadParameterError;
    *ref = GetPluginRef();
    return hostsdk::kNoError;
}

// The reference is ignored. An injected failure leaves the earlier options in place, so
// LastPluginOptions reports the last call that succeeded.
hostsdk::HostError SetPluginOptions(hostsdk::PluginRef, int32_t options) {
    const hostsdk::HostError injected = detail::EnterCall("AI Plugin Suite.SetPluginOptions");
    if (injected != hostsdk::kNoError) return injected;
    State().lastPluginOptions = options;
    return hostsdk::kNoError;
}

hostsdk::HostError GetPluginFileSpec(hostsdk::PluginRef, hostsdk::PlatformFileSpec* spec) {
    const hostsdk::HostError injected = detail::EnterCall("SP Plug-ins Suite.GetPluginFileSpec");
    // An empty C string is what the caller finds after any failure, including a path that is too
    // long.
    if (spec != nullptr) spec->path[0] = '\0';
    if (injected != hostsdk::kNoError) return injected;
    if (spec == nullptr) return hostsdk::kBadParameterError;
    const std::string& path = State().pluginFilePath;
    // With a buffer of 8 bytes, a path of 7 fits and one of 8 is refused rather than cut short.
    if (path.size() >= sizeof spec->path) return hostsdk::kBadParameterError;  // no room for the NUL
    std::memcpy(spec->path, path.c_str(), path.size() + 1);
    return hostsdk::kNoError;
}

hostsdk::HostError GetAppMajorVersion(int32_t* major) {
    const hostsdk::HostError injected = detail::EnterCall("AI Runtime Suite.GetAppMajorVersion");
    if (major != nullptr) *major = 0;
    if (injected != hostsdk::kNoError) return injected;
    if (major == nullptr) return hostsdk::kBadParameterError;
    *major = State().hostMajor;
    return hostsdk::kNoError;
}

hostsdk::HostError GetAppMinorVersion(int32_t* minor) {
    const hostsdk::HostError injected = detail::EnterCall("AI Runtime Suite.GetAppMinorVersion");
    if (minor != nullptr) *minor = 0;
    if (injected != hostsdk::kNoError) return injected;
    if (minor == nullptr) return hostsdk::kBadParameterError;
    *minor = State().hostMinor;
    return hostsdk::kNoError;
}

// Works only for a reference that has a main entry registered. Unlike the getters, it leaves data
// untouched when it fails.
hostsdk::HostError SetupMessageData(hostsdk::PluginRef plugin, hostsdk::MessageData* data) {
    const hostsdk::HostError injected = detail::EnterCall("SP Interface Suite.SetupMessageData");
    if (injected != hostsdk::kNoError) return injected;
    if (data == nullptr || State().pluginMains.count(plugin) == 0) return hostsdk::kBadParameterError;
    *data = NewMessageData();
    // Must follow the assignment above, which overwrites the whole struct.
    data->pluginRef = plugin;
    return hostsdk::kNoError;
}

// Two answers come back: the return value tells whether the message was delivered, and result
// holds what the main entry returned. An error from the plug-in thus still comes with kNoError.
hostsdk::HostError SendMessage(hostsdk::PluginRef plugin, const char* caller, const char* selector, void* message,
                               int32_t* result) {
    const hostsdk::HostError injected = detail::EnterCall("SP Interface Suite.SendMessage");
    if (result != nullptr) *result = 0;
    if (injected != hostsdk::kNoError) return injected;
    auto found = State().pluginMains.find(plugin);
    // A null message is not refused; it goes to the main entry as it is.
    if (found == State().pluginMains.end() || caller == nullptr || selector == nullptr || result == nullptr)
        return hostsdk::kBadParameterError;
    *result = found->second(caller, selector, message);
    return hostsdk::kNoError;
}

// Resets the fields, pluginRef among them, but releases nothing they may point to.
hostsdk::HostError EmptyMessageData(hostsdk::PluginRef, hostsdk::MessageData* data) {
    const hostsdk::HostError injected = detail::EnterCall("SP Interface Suite.EmptyMessageData");
    if (injected != hostsdk::kNoError) return injected;
    if (data == nullptr) return hostsdk::kBadParameterError;
    *data = hostsdk::MessageData{};
    return hostsdk::kNoError;
}

const hostsdk::SPInterfaceSuite kInterfaceSuite{SetupMessageData, SendMessage, EmptyMessageData};
const hostsdk::SPAccessSuite kAccessSuite{GetAccessPluginRef};
const hostsdk::AIPluginSuite kPluginSuite{SetPluginOptions};
const hostsdk::SPPluginsSuite kPluginsSuite{GetPluginFileSpec};
// The entries are matched by position. These two have the same signature, so the compiler would
// not notice them swapped.
const hostsdk::AIRuntimeSuite kRuntimeSuite{GetAppMajorVersion, GetAppMinorVersion};

}  // namespace

namespace detail {

// The records are constants with static storage, so the pointers stay valid for the whole run and
// callers must not free them.
const hostsdk::SPAccessSuite* AccessSuiteRecord() { return &kAccessSuite; }
const hostsdk::AIPluginSuite* PluginSuiteRecord() { return &kPluginSuite; }
const hostsdk::SPPluginsSuite* PluginsSuiteRecord() { return &kPluginsSuite; }
const hostsdk::AIRuntimeSuite* RuntimeSuiteRecord() { return &kRuntimeSuite; }
const hostsdk::SPInterfaceSuite* InterfaceSuiteRecord() { return &kInterfaceSuite; }

}  // namespace detail

// The address serves only as an identity: it is the same at each call and can be a key in
// pluginMains, but there is no plug-in object behind it to read.
hostsdk::PluginRef GetPluginRef() { return reinterpret_cast<hostsdk::PluginRef>(&gPluginAnchor); }

// The length is not checked here; a path too long for the file spec shows up only when
// GetPluginFileSpec is called.
void SetPluginFilePath(const std::string& path) { State().pluginFilePath = path; }

int32_t LastPluginOptions() { return State().lastPluginOptions; }

// A null main unregisters the reference, after which SetupMessageData and SendMessage refuse it; a
// second main replaces the first. The host's own plug-ins keep their entries in the same map.
void SetPluginMain(hostsdk::PluginRef ref, hostsdk::PluginMainProc main) {
    if (main == nullptr) {
        State().pluginMains.erase(ref);
    } else {
        State().pluginMains[ref] = main;
    }
}

}  // namespace standin
