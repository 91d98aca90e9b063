// The default tool, speed, press and offset of each model family, used for
// the tool and condition commands when no cut condition is named. The values
// live in gSettings->familyToolDefaults; the setters take the family index,
// the getters read the current family (gSettings->familyIndex).
#pragma once
#include <cstdint>

namespace plexant {

constexpr int kFamilyCount = 8;            // ConditionListIndex 0..7
constexpr int kDefaultToolNameWidth = 32;  // bytes of a default tool name, terminator included

// The factory speed, press and offset of every family; the Tarnex-R family
// (7) has its speed as a real of its own.
constexpr int32_t kFamilyFactorySpeed = 30;
constexpr int32_t kFamilyFactoryPress = 100;
constexpr float kFamilyFactoryOffset = 0.3f;
constexpr float kTarnexFactorySpeed = 20.0f;

// One family's defaults.
struct FamilyToolDefault {
    char tool[kDefaultToolNameWidth];  // default tool name ("CT1", "1", a flatbed tool key ...)
    int32_t speed;                     // default speed, cm/s
    int32_t press;                     // default press, g
    float offset;                      // default blade offset, mm
    float realSpeed;                   // default speed as a real, cm/s; used by the Tarnex-R family (7)
};

// Setters: an index outside 0..7 is ignored. Each returns 0.
// The name is cut to 31 bytes on a UTF-8 character boundary and always terminated.
int32_t SetDefaultToolName(int index, const char* name);
int32_t SetDefaultSpeed(int index, int32_t speed);
int32_t SetDefaultPress(int index, int32_t press);
int32_t SetDefaultSpeedReal(int index, float speed);
int32_t SetDefaultOffset(int index, float offset);

// Families 0 and 5 share one set of stored default keys, but name tool
// numbers apart (family 5's CT4..CT7 are family 0's PIN, HLF, CT4, CT5). The
// stored tool uses family 0's naming: SharedRovaToolName gives the stored
// name of a family's tool, FamilyRovaToolName the family's name of a stored
// one. Other families and names pass unchanged.
const char* SharedRovaToolName(int index, const char* tool);
const char* FamilyRovaToolName(int index, const char* stored);

// Getters of the current family. DefaultToolName returns the stored text
// itself. With no valid current family they give an empty text or 0.
const char* DefaultToolName();
int32_t DefaultSpeed();
int32_t DefaultPress();
float DefaultSpeedReal();
float DefaultOffset();

}  // namespace plexant
