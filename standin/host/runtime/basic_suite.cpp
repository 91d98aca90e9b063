// The basic suite and the suite registry: acquisition and release of the
// suites the host serves with their counts, refusals and request log, the
// host's string comparison, and the message header the host builds.
#include <cstring>
#include <string_view>

#include "host_state.h"

namespace standin {
namespace {

using detail::HostState;
using detail::State;
using detail::SuiteKey;

// The host's check value in every message header; the plug-in does not read it.
constexpr uint32_t kMessageCheck = static_cast<uint32_t>(hostsdk::FourCC("PXHC"));

// The dialog-manager suites belong to hosts of major version 15 and lower;
// the script suite to the newer ones, whose plug-in runs its own dialogs.
bool IsServedByThisHost(const std::string& name) {
    // Only the name and the host's major version decide, never the suite version. At major 19 a
    // name starting with "ADM " is turned down and the script suite is served; at 15 it is the
    // other way round.
    if (name == hostsdk::DialogScriptSuite::kName) return State().hostMajor >= 16;
    return !std::string_view(name).starts_with("ADM ") || State().hostMajor <= 15;
}

void LogRequest(const std::string& name, int32_t version, bool acquire, bool granted) {
    State().requests.push_back(SuiteRequest{name, version, acquire, granted});
}

hostsdk::HostError AcquireSuite(const char* name, int32_t version, const void** suite) {
    const hostsdk::HostError injected = detail::EnterCall(STANDIN_CALL_SITE(), "SP Basic Suite.AcquireSuite");
    HostState& state = State();
    // A null name becomes an empty string because a std::string cannot be built from null; the
    // name itself is still tested below.
    const SuiteKey key{name ? name : "", version};
    if (suite != nullptr) *suite = nullptr;

    hostsdk::HostError result = injected;
    const void* record = nullptr;
    if (result == hostsdk::kNoError) {
        auto it = state.suites.find(key);
        // This test comes before the one for a null out pointer, so an unknown suite asked for
        // with a null pointer answers kSuiteNotFoundError, not kBadParameterError.
        if (name == nullptr || it == state.suites.end() || state.refused.contains(key) ||
            !IsServedByThisHost(key.first)) {
            result = hostsdk::kSuiteNotFoundError;
        } else if (suite == nullptr) {
            result = hostsdk::kBadParameterError;
        } else {
            record = it->second;
        }
    }
    // Counts move only on a grant, while the log below also takes refused and injected failures.
    if (result == hostsdk::kNoError) {
        *suite = record;
        ++state.acquired[key];
        ++state.outstanding[key];
    }
    LogRequest(key.first, version, true, result == hostsdk::kNoError);
    return result;
}

hostsdk::HostError ReleaseSuite(const char* name, int32_t version) {
    const hostsdk::HostError injected = detail::EnterCall(STANDIN_CALL_SITE(), "SP Basic Suite.ReleaseSuite");
    HostState& state = State();
    const SuiteKey key{name ? name : "", version};

    hostsdk::HostError result = injected;
    if (result == hostsdk::kNoError) {
        auto held = state.outstanding.find(key);
        auto failing = state.failReleases.find(key.first);
        // An entry stays in the map at zero after its last release, so a missing entry and a zero
        // count both mean nothing is held. The refused set is not consulted: a suite acquired
        // before it was refused can still be released.
        if (name == nullptr || held == state.outstanding.end() || held->second == 0) {
            result = hostsdk::kNotAcquiredError;
        } else if (failing != state.failReleases.end()) {
            // The count is left as it was, so a failed release still shows in
            // OutstandingAcquisitions.
            result = failing->second;
        } else {
            --held->second;
            ++state.released[key];
        }
    }
    LogRequest(key.first, version, false, result == hostsdk::kNoError);
    return result;
}

bool IsEqual(const char* a, const char* b) {
    STANDIN_COUNT("SP Basic Suite.IsEqual");
    // Two null pointers are equal and one null is not; strcmp must not be given either.
    if (a == nullptr || b == nullptr) return a == b;
    return std::strcmp(a, b) == 0;
}

hostsdk::BasicSuite gBasicSuite{AcquireSuite, ReleaseSuite, IsEqual};

// Looks up with find, so that asking about a suite never acquired adds no entry to the map.
int CountOf(const std::map<SuiteKey, int>& counts, const char* name, int32_t version) {
    if (name == nullptr) return 0;
    auto it = counts.find(SuiteKey{name, version});
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

hostsdk::BasicSuite* GetBasicSuite() { return &gBasicSuite; }

hostsdk::MessageData NewMessageData(void* globals) {
    return hostsdk::MessageData{kMessageCheck, GetPluginRef(), globals, GetBasicSuite()};
}

void RefuseSuiteVersion(const char* name, int32_t version) {
    if (name != nullptr) State().refused.insert(SuiteKey{name, version});
}

// Applies to every version of the named suite, until kNoError is passed to lift it.
void FailReleases(const char* name, hostsdk::HostError code) {
    if (name == nullptr) return;
    if (code == hostsdk::kNoError) {
        State().failReleases.erase(name);
    } else {
        State().failReleases[name] = code;
    }
}

// The reference is to the live log: later suite calls append to it and may move its elements.
const std::vector<SuiteRequest>& SuiteRequests() { return State().requests; }
void ClearSuiteRequests() { State().requests.clear(); }

int AcquireCount(const char* name, int32_t version) { return CountOf(State().acquired, name, version); }
int ReleaseCount(const char* name, int32_t version) { return CountOf(State().released, name, version); }

// Two acquisitions of one suite and one of another, less one release, give 2.
int OutstandingAcquisitions() {
    int total = 0;
    for (const auto& [key, count] : State().outstanding) total += count;
    return total;
}

}  // namespace standin
