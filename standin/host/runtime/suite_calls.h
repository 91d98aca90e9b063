// Counting and failing suite calls: the prologue every suite function runs,
// which counts the call and answers the fault a test injected for it.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace standin::detail {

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
inline CallCounting gCallCounting;

// The call's number since the reset, this call included, by the state
// record's look-up; it leaves the count with the site.
int CountAtSite(CallSite& site, const char* function);
// The fault due for the function at its count-th call (0 when none), used up
// when it fires once.
[[nodiscard]] hostsdk::HostError FaultDue(const char* function, int count);

inline int CountCall(CallSite& site, const char* function) {
    if (site.text == function && site.epoch == gCallCounting.epoch) return ++*site.count;
    return CountAtSite(site, function);
}
// Counts a call of a suite function and answers the fault injected for it
// (0 when none is due). The function's name is a text of static storage.
// Every suite function that can fail calls it first and answers what it
// gives, through STANDIN_ENTER where it answers an error code.
[[nodiscard]] inline hostsdk::HostError EnterCall(CallSite& site, const char* function) {
    const int count = CountCall(site, function);
    return gCallCounting.faultsArmed ? FaultDue(function, count) : hostsdk::kNoError;
}
// The same for a caller without a call site of its own.
[[nodiscard]] hostsdk::HostError EnterCall(const char* function);
// Counts a call of a suite function that cannot fail: a fault injected for
// it never fires.
void CountCall(const char* function);
// Drops what the call sites hold (part of ResetHost).
void ForgetCallSites();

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
