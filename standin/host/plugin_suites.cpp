// The suites that describe the plug-in and the host to the plug-in:
// "SP Access Suite" (its reference), "AI Plugin Suite" (its options),
// "SP Plug-ins Suite" (its file) and "AI Runtime Suite" (the host version).
#include <cstring>

#include "host_state.h"

namespace standin {
namespace {

using detail::State;

// The plug-in's reference: a fixed address that stands for the one plug-in.
char gPluginAnchor;

hostsdk::HostError GetAccessPluginRef(hostsdk::PluginRef* ref) {
    const hostsdk::HostError injected = detail::EnterCall("SP Access Suite.GetPluginRef");
    if (ref != nullptr) *ref = nullptr;
    if (injected != hostsdk::kNoError) return injected;
    if (ref == nullptr) return hostsdk::kBadParameterError;
    *ref = GetPluginRef();
    return hostsdk::kNoError;
}

hostsdk::HostError SetPluginOptions(hostsdk::PluginRef, int32_t options) {
    const hostsdk::HostError injected = detail::EnterCall("AI Plugin Suite.SetPluginOptions");
    if (injected != hostsdk::kNoError) return injected;
    State().lastPluginOptions = options;
    return hostsdk::kNoError;
}

hostsdk::HostError GetPluginFileSpec(hostsdk::PluginRef, hostsdk::PlatformFileSpec* spec) {
    const hostsdk::HostError injected = detail::EnterCall("SP Plug-ins Suite.GetPluginFileSpec");
    if (spec != nullptr) spec->path[0] = '\0';
    if (injected != hostsdk::kNoError) return injected;
    if (spec == nullptr) return hostsdk::kBadParameterError;
    const std::string& path = State().pluginFilePath;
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

const hostsdk::SPAccessSuite kAccessSuite{GetAccessPluginRef};
const hostsdk::AIPluginSuite kPluginSuite{SetPluginOptions};
const hostsdk::SPPluginsSuite kPluginsSuite{GetPluginFileSpec};
const hostsdk::AIRuntimeSuite kRuntimeSuite{GetAppMajorVersion, GetAppMinorVersion};

}  // namespace

namespace detail {

const hostsdk::SPAccessSuite* AccessSuiteRecord() { return &kAccessSuite; }
const hostsdk::AIPluginSuite* PluginSuiteRecord() { return &kPluginSuite; }
const hostsdk::SPPluginsSuite* PluginsSuiteRecord() { return &kPluginsSuite; }
const hostsdk::AIRuntimeSuite* RuntimeSuiteRecord() { return &kRuntimeSuite; }

}  // namespace detail

hostsdk::PluginRef GetPluginRef() { return reinterpret_cast<hostsdk::PluginRef>(&gPluginAnchor); }

void SetPluginFilePath(const std::string& path) { State().pluginFilePath = path; }

int32_t LastPluginOptions() { return State().lastPluginOptions; }

}  // namespace standin
