// Per-family default tool values in the SettingsBlock.
#include "shell/tool_defaults.h"

#include <cassert>
#include <cstring>

#include "shell/settings_block.h"
#include "shell/text_copy.h"

namespace plexant {

namespace {

// The entry of a family index, or null outside 0..7.
FamilyToolDefault* Entry(int index) {
    assert(gSettings != nullptr);
    if (index < 0 || index >= kFamilyCount) return nullptr;
    // The pointer goes straight into the settings block, so what a setter writes through it is the
    // stored value itself.
    return &gSettings->familyToolDefaults[index];
}

// The family index is read on every call, so the getters follow a change of family at once.
const FamilyToolDefault* CurrentEntry() { return Entry(gSettings->familyIndex); }

// Family 5's tool names and family 0's names of the same tool numbers.
struct RovaToolPair {
    const char* family5;
    const char* family0;
};
// CT4 and CT5 stand in both columns for different tools, so a lookup may compare only the column
// it translates from.
constexpr RovaToolPair kRovaToolPairs[] = {{"CT4", "PIN"}, {"CT5", "HLF"}, {"CT6", "CT4"}, {"CT7", "CT5"}};

}  // namespace

// The first match is returned and not looked up again: for family 5, CT6 gives CT4 and not PIN.
// The result is a table literal or tool itself, so the caller's text must outlive it.
const char* SharedRovaToolName(int index, const char* tool) {
    if (index == 5)
        for (const RovaToolPair& pair : kRovaToolPairs)
            if (std::strcmp(tool, pair.family5) == 0) return pair.family0;
    return tool;
}

// The same table read the other way: for family 5 a stored CT4 gives CT6, and PIN gives CT4.
const char* FamilyRovaToolName(int index, const char* stored) {
    if (index == 5)
        for (const RovaToolPair& pair : kRovaToolPairs)
            if (std::strcmp(stored, pair.family0) == 0) return pair.family5;
    return stored;
}

int32_t SetDefaultToolName(int index, const char* name) {
    FamilyToolDefault* entry = Entry(index);
    if (entry == nullptr) return 0;
    // sizeof sees the array, not a pointer: a 40-byte ASCII name keeps its first 31 bytes.
    CopyUtf8Cut(entry->tool, sizeof entry->tool, name);
    return 0;
}

int32_t SetDefaultSpeed(int index, int32_t speed) {
    if (FamilyToolDefault* entry = Entry(index)) entry->speed = speed;
    return 0;
}

int32_t SetDefaultPress(int index, int32_t press) {
    if (FamilyToolDefault* entry = Entry(index)) entry->press = press;
    return 0;
}

// realSpeed is a field apart from speed; setting one leaves the other as it was.
int32_t SetDefaultSpeedReal(int index, float speed) {
    if (FamilyToolDefault* entry = Entry(index)) entry->realSpeed = speed;
    return 0;
}

int32_t SetDefaultOffset(int index, float offset) {
    if (FamilyToolDefault* entry = Entry(index)) entry->offset = offset;
    return 0;
}

// The result points into the settings, so a later SetDefaultToolName for this family changes the
// text seen through it.
const char* DefaultToolName() {
    const FamilyToolDefault* entry = CurrentEntry();
    return entry != nullptr ? entry->tool : "";
}

int32_t DefaultSpeed() {
    const FamilyToolDefault* entry = CurrentEntry();
    return entry != nullptr ? entry->speed : 0;
}

int32_t DefaultPress() {
    const FamilyToolDefault* entry = CurrentEntry();
    return entry != nullptr ? entry->press : 0;
}

float DefaultSpeedReal() {
    const FamilyToolDefault* entry = CurrentEntry();
    return entry != nullptr ? entry->realSpeed : 0.0f;
}

float DefaultOffset() {
    const FamilyToolDefault* entry = CurrentEntry();
    return entry != nullptr ? entry->offset : 0.0f;
}

}  // namespace plexant
