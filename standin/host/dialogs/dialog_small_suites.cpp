// The small suites of the headless dialog manager: "ADM Notifier Suite" and
// "ADM Tracker Suite" (what a notify or track proc reads of the event it is
// given) and "ADM Host Suite" (the application's name).
#include <cstdint>
#include <cstdio>
#include <string>

#include "dialog_model.h"
#include "room.h"

namespace standin {
namespace detail {
namespace {

// Answers what a callback asks about the event it was just given, by casting the opaque reference
// back to the DmNotifier or DmTracker behind it and reading a field. Nothing is copied or kept, so
// a reference is good only while the caller's struct exists. A null reference gets a neutral
// answer, such as a null item or no modifiers. The constant tables at the end publish these
// functions, and the application name comes from the user suite.
hostsdk::ItemRef NotifierGetItem(hostsdk::NotifierRef ref) {
    return ref ? static_cast<hostsdk::ItemRef>(reinterpret_cast<DmNotifier*>(ref)->object) : nullptr;
}
int32_t NotifierIsType(hostsdk::NotifierRef ref, const char* type) {
    return ref && type && reinterpret_cast<DmNotifier*>(ref)->type == type ? 1 : 0;
}
// A null reference still returns 1, with an empty string. A type longer than the buffer is cut to
// length - 1 characters.
int32_t NotifierGetType(hostsdk::NotifierRef ref, char* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0) return 0;
    const std::string type = ref ? reinterpret_cast<DmNotifier*>(ref)->type : "";
    std::snprintf(buffer, static_cast<size_t>(length), "%s", type.c_str());
    return 1;
}

const DmTracker* T(hostsdk::TrackerRef ref) { return reinterpret_cast<const DmTracker*>(ref); }
void TrackerGetPoint(hostsdk::TrackerRef ref, hostsdk::DialogPoint* point) {
    // Without a reference the point is zeroed, so the caller does not go on with an unset one.
    if (point != nullptr) *point = ref ? T(ref)->point : hostsdk::DialogPoint{};
}
int32_t TrackerGetAction(hostsdk::TrackerRef ref) { return ref ? T(ref)->action : hostsdk::kTrackOther; }
int32_t TrackerGetModifiers(hostsdk::TrackerRef ref) { return ref ? T(ref)->modifiers : 0; }
// Returns the matching bits themselves, not 1: modifiers 6 with mask 2 give 2. Non-zero means that
// at least one bit of the mask is set.
int32_t TrackerTestModifier(hostsdk::TrackerRef ref, int32_t mask) { return TrackerGetModifiers(ref) & mask; }
int32_t TrackerIsDragging(hostsdk::TrackerRef ref) { return ref && T(ref)->action == hostsdk::kTrackMouseDrag; }

void GetAppName(char* buffer, int32_t size) {
    if (buffer != nullptr && size > 0) UserSuiteRecord()->GetApplicationName(buffer, static_cast<size_t>(size));
}

// One getter fills the first two slots, so both return the notifier's object.
const hostsdk::ADMNotifierSuite kNotifierSuite{NotifierGetItem, NotifierGetItem, NotifierIsType, NotifierGetType};
const hostsdk::ADMTrackerSuite kTrackerSuite{TrackerGetPoint,     TrackerGetAction,   TrackerGetModifiers, {nullptr},
                                             TrackerTestModifier, {nullptr, nullptr}, TrackerIsDragging};
hostsdk::ADMHostSuite MakeHostSuite() {
    // Zeroed first, so the slots that are not filled in here read as null.
    hostsdk::ADMHostSuite s{};
    s.GetAppName = GetAppName;
    return s;
}
const hostsdk::ADMHostSuite kHostSuite = MakeHostSuite();

}  // namespace

const hostsdk::ADMNotifierSuite* ADMNotifierSuiteRecord() { return &kNotifierSuite; }
const hostsdk::ADMTrackerSuite* ADMTrackerSuiteRecord() { return &kTrackerSuite; }
const hostsdk::ADMHostSuite* ADMHostSuiteRecord() { return &kHostSuite; }

}  // namespace detail
}  // namespace standin
