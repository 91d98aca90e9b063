// Per-family default tool values in the SettingsBlock.
#include "setup/tool_defaults.h"

#include <cassert>

#include "shell/settings_block.h"
#include "shell/text_copy.h"

namespace plexant {

namespace {

// The entry of a family index, or null outside 0..7.
FamilyToolDefault* Entry(int index) {
    assert(gSettings != nullptr);
    // Setters pass a caller's index and getters the stored familyIndex, so this one check keeps
    // both inside the array: -1 or 8 gives null.
    if (index < 0 || index >= kFamilyCount) return nullptr;
    return &gSettings->familyToolDefaults[index];
}

// Looked up afresh on each call, so a change of familyIndex shows in the next getter.
const FamilyToolDefault* CurrentEntry() { return Entry(gSettings->familyIndex); }

}  // namespace

// The result is 0 even when the index is out of range and nothing was stored, as in the other
// setters.
int32_t SetDefaultToolName(int index, const char* name) {
    FamilyToolDefault* entry = Entry(index);
    if (entry == nullptr) return 0;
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

// Kept apart from the integer speed: setting one leaves the other as it was.
int32_t SetDefaultSpeedReal(int index, float speed) {
    if (FamilyToolDefault* entry = Entry(index)) entry->realSpeed = speed;
    return 0;
}

int32_t SetDefaultOffset(int index, float offset) {
    if (FamilyToolDefault* entry = Entry(index)) entry->offset = offset;
    return 0;
}

// The pointer leads into the settings block itself, so a later SetDefaultToolName for the same
// family changes the text behind it.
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

// A result of 0 may be a stored offset or mean that familyIndex has no entry.
float DefaultOffset() {
    const FamilyToolDefault* entry = CurrentEntry();
    return entry != nullptr ? entry->offset : 0.0f;
}

}  // namespace plexant
