// Fault injection on suite calls: a call of a named suite function fails
// with a chosen code on its nth call, once or from then on, and every call
// is counted (mostly through its call site's cache, see host_state.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "host_state.h"

namespace standin {
namespace detail {

namespace {

// The call's number since the reset, this call included.
int Count(HostState& state, const char* function) {
    const auto address = reinterpret_cast<uintptr_t>(function);
    HostState::CountSlot& slot = state.recentCounts[(address ^ address >> 9) % state.recentCounts.size()];
    if (slot.text == function) return ++*slot.count;
    int*& count = state.countOfText[function];
    if (count == nullptr) {
        const std::string_view name(function);
        auto counted = state.callCounts.find(name);
        if (counted == state.callCounts.end()) counted = state.callCounts.emplace(std::string(name), 0).first;
        count = &counted->second;
    }
    slot = HostState::CountSlot{function, count};
    return ++*count;
}

// The count the state record's cache holds for the text after Count.
int* CountOf(HostState& state, const char* function) {
    const auto address = reinterpret_cast<uintptr_t>(function);
    return state.recentCounts[(address ^ address >> 9) % state.recentCounts.size()].count;
}

}  // namespace

int CountAtSite(CallSite& site, const char* function) {
    HostState& state = State();
    const int count = Count(state, function);
    site = CallSite{function, gCallCounting.epoch, CountOf(state, function)};
    return count;
}

hostsdk::HostError FaultDue(const char* function, int count) {
    HostState& state = State();
    auto it = state.faults.find(std::string_view(function));
    if (it == state.faults.end() || count < it->second.failAt) return hostsdk::kNoError;
    const hostsdk::HostError code = it->second.code;
    if (!it->second.fromThenOn) state.faults.erase(it);
    gCallCounting.faultsArmed = !state.faults.empty();
    return code;
}

// Callers without a site of their own share one: a run of calls of one
// function (mouse messages) still counts without a look-up.
CallSite gSharedSite;

void CountCall(const char* function) { CountCall(gSharedSite, function); }

hostsdk::HostError EnterCall(const char* function) { return EnterCall(gSharedSite, function); }

void ForgetCallSites() {
    ++gCallCounting.epoch;
    gCallCounting.faultsArmed = false;
}

}  // namespace detail

void FailCall(const char* function, hostsdk::HostError code, int nth, bool fromThenOn) {
    if (function == nullptr) return;
    detail::HostState& state = detail::State();
    const int calls = state.callCounts[function];
    state.faults[function] = detail::InjectedFault{code, calls + (nth < 1 ? 1 : nth), fromThenOn};
    detail::gCallCounting.faultsArmed = true;
}

int CallCount(const char* function) {
    if (function == nullptr) return 0;
    const auto& counts = detail::State().callCounts;
    auto it = counts.find(function);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace standin
