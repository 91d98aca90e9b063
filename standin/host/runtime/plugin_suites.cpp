// The suites that describe the plug-in and the host to the plug-in:
// "SP Access Suite" (its reference, holds on it and its siblings), "AI Plugin Suite" (its options),
// "SP Plug-ins Suite" (its file), "AI Runtime Suite" (the host version) and
// "SP Interface Suite" (messages to a plug-in, the plug-in itself or a sibling).
#include <cstring>

#include "host_state.h"

namespace standin {
namespace {

using detail::State;

// The plug-in's reference: a fixed address that stands for the one plug-in.
char gPluginAnchor;

// The output is cleared before anything else, so a caller sees a null reference, not an old one,
// whenever an error is returned.
hostsdk::HostError GetAccessPluginRef(hostsdk::PluginRef* ref) {
    if (ref != nullptr) *ref = nullptr;
    STANDIN_ENTER("SP Access Suite.GetPluginRef");
    if (ref == nullptr) return hostsdk::kBadParameterError;
    *ref = GetPluginRef();
    return hostsdk::kNoError;
}

// A hold on this plug-in or on a sibling the host knows.
hostsdk::HostError AcquirePlugin(hostsdk::PluginRef plugin, hostsdk::AccessRef* access) {
    if (access != nullptr) *access = nullptr;
    STANDIN_ENTER("SP Access Suite.AcquirePlugin");
    // The plug-in's own reference is accepted even without an entry in pluginMains; a sibling must
    // have been registered through SetPluginMain.
    if (access == nullptr || (plugin != GetPluginRef() && State().pluginMains.count(plugin) == 0))
        return hostsdk::kBadParameterError;
    // The access reference is a number dressed as a pointer, never to be dereferenced. Each
    // acquisition takes a new one, so two holds on the same plug-in are released separately.
    const uintptr_t id = State().nextAccessHold++;
    State().accessHolds[id] = plugin;
    *access = reinterpret_cast<hostsdk::AccessRef>(id);
    return hostsdk::kNoError;
}

// Erasing by number reports whether the hold existed: releasing the same reference twice, or one
// that was never given out, answers kBadParameterError.
hostsdk::HostError ReleasePlugin(hostsdk::AccessRef access) {
    STANDIN_ENTER("SP Access Suite.ReleasePlugin");
    return State().accessHolds.erase(reinterpret_cast<uintptr_t>(access)) == 1 ? hostsdk::kNoError
                                                                               : hostsdk::kBadParameterError;
}

// The reference is ignored and only the latest options are kept, for LastPluginOptions to read.
hostsdk::HostError SetPluginOptions(hostsdk::PluginRef, int32_t options) {
    STANDIN_ENTER("AI Plugin Suite.SetPluginOptions");
    State().lastPluginOptions = options;
    return hostsdk::kNoError;
}

// Copies the path set by SetPluginFilePath, NUL included. A path that does not fit is refused
// whole, not cut, and the caller is left with an empty string.
hostsdk::HostError GetPluginFileSpec(hostsdk::PluginRef, hostsdk::PlatformFileSpec* spec) {
    if (spec != nullptr) spec->path[0] = '\0';
    STANDIN_ENTER("SP Plug-ins Suite.GetPluginFileSpec");
    if (spec == nullptr) return hostsdk::kBadParameterError;
    const std::string& path = State().pluginFilePath;
    if (path.size() >= sizeof spec->path) return hostsdk::kBadParameterError;  // no room for the NUL
    std::memcpy(spec->path, path.c_str(), path.size() + 1);
    return hostsdk::kNoError;
}

hostsdk::HostError GetAppMajorVersion(int32_t* major) {
    if (major != nullptr) *major = 0;
    STANDIN_ENTER("AI Runtime Suite.GetAppMajorVersion");
    if (major == nullptr) return hostsdk::kBadParameterError;
    *major = State().hostMajor;
    return hostsdk::kNoError;
}

hostsdk::HostError GetAppMinorVersion(int32_t* minor) {
    if (minor != nullptr) *minor = 0;
    STANDIN_ENTER("AI Runtime Suite.GetAppMinorVersion");
    if (minor == nullptr) return hostsdk::kBadParameterError;
    *minor = State().hostMinor;
    return hostsdk::kNoError;
}

// Unlike AcquirePlugin, this needs a registered main for the plug-in's own reference too. The
// record is replaced first and the target set afterwards, since the assignment would overwrite it;
// on error the caller's record is untouched.
hostsdk::HostError SetupMessageData(hostsdk::PluginRef plugin, hostsdk::MessageData* data) {
    STANDIN_ENTER("SP Interface Suite.SetupMessageData");
    if (data == nullptr || State().pluginMains.count(plugin) == 0) return hostsdk::kBadParameterError;
    *data = NewMessageData();
    data->pluginRef = plugin;
    return hostsdk::kNoError;
}

// Calls the target's main directly and returns when it does. The return value tells only whether
// the message was delivered; what the plug-in answered is in *result, so a plug-in failure still
// comes back as kNoError here.
hostsdk::HostError SendMessage(hostsdk::PluginRef plugin, const char* caller, const char* selector, void* message,
                               int32_t* result) {
    if (result != nullptr) *result = 0;
    STANDIN_ENTER("SP Interface Suite.SendMessage");
    auto found = State().pluginMains.find(plugin);
    if (found == State().pluginMains.end() || caller == nullptr || selector == nullptr || result == nullptr)
        return hostsdk::kBadParameterError;
    *result = found->second(caller, selector, message);
    return hostsdk::kNoError;
}

hostsdk::HostError EmptyMessageData(hostsdk::PluginRef, hostsdk::MessageData* data) {
    STANDIN_ENTER("SP Interface Suite.EmptyMessageData");
    if (data == nullptr) return hostsdk::kBadParameterError;
    *data = hostsdk::MessageData{};
    return hostsdk::kNoError;
}

// The records are filled by position, so the functions must stay in the order of the suite's
// fields.
const hostsdk::SPInterfaceSuite kInterfaceSuite{SetupMessageData, SendMessage, EmptyMessageData};
const hostsdk::SPAccessSuite kAccessSuite{GetAccessPluginRef, AcquirePlugin, ReleasePlugin};
const hostsdk::AIPluginSuite kPluginSuite{SetPluginOptions};
const hostsdk::SPPluginsSuite kPluginsSuite{GetPluginFileSpec};
// Both functions have the same signature: swapping them would compile and report the minor version
// as the major one.
const hostsdk::AIRuntimeSuite kRuntimeSuite{GetAppMajorVersion, GetAppMinorVersion};

}  // namespace

namespace detail {

// The records are constants with static lifetime, so these pointers stay valid for the whole run
// and are not the caller's to free.
const hostsdk::SPAccessSuite* AccessSuiteRecord() { return &kAccessSuite; }
const hostsdk::AIPluginSuite* PluginSuiteRecord() { return &kPluginSuite; }
const hostsdk::SPPluginsSuite* PluginsSuiteRecord() { return &kPluginsSuite; }
const hostsdk::AIRuntimeSuite* RuntimeSuiteRecord() { return &kRuntimeSuite; }
const hostsdk::SPInterfaceSuite* InterfaceSuiteRecord() { return &kInterfaceSuite; }

}  // namespace detail

// Only the address of the anchor matters: it is non-null, differs from that of any other object
// and stays the same for the run, which makes it usable as a map key.
hostsdk::PluginRef GetPluginRef() { return reinterpret_cast<hostsdk::PluginRef>(&gPluginAnchor); }

int32_t HostMajorVersion() { return State().hostMajor; }

void SetPluginFilePath(const std::string& path) { State().pluginFilePath = path; }

int32_t LastPluginOptions() { return State().lastPluginOptions; }

// Counts holds, not distinct plug-ins: two acquisitions of one plug-in count as 2 until both are
// released.
int HeldPluginCount() { return static_cast<int>(State().accessHolds.size()); }

// A null main removes the registration, after which SendMessage to that reference fails. Holds
// already taken on it stay in accessHolds.
void SetPluginMain(hostsdk::PluginRef ref, hostsdk::PluginMainProc main) {
    if (main == nullptr) {
        State().pluginMains.erase(ref);
    } else {
        State().pluginMains[ref] = main;
    }
}

}  // namespace standin
