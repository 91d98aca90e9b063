// The one-time import of the previous version's settings (prefix
// "Plexant20") into the current store: old displayed texts are turned back
// into keys through the language file they were shown in, old tool names
// into tool codes. It runs at every start-up and works only while the
// current store has no "VersionNumber".
#pragma once
#include <cstddef>
#include <cstdint>

namespace plexant {

// Bytes of one legacy media record, and where its tool name lies in it.
constexpr size_t kLegacyMediaRecordSize = 880;
constexpr size_t kLegacyMediaToolOffset = 256;
constexpr size_t kLegacyMediaToolWidth = 32;
constexpr int32_t kLegacyMediaMaxCount = 50;

// 0 when there was nothing to import or all went through, else the code of
// the failure that ended it.
int32_t ImportPreviousSettings();

// Removes the keys of an incompatible old layout when the stored "WeedType"
// is not 0, 1 or 2.
void ResetSettingsIfWeedTypeInvalid();

// Copy one value from the previous to the current store; the code of a
// failed read (nothing is written then) or of the write.
int32_t ImportBoolPref(const char* key, int32_t defaultValue);
int32_t ImportIntPref(const char* key, int32_t defaultValue);
int32_t ImportRealPref(const char* key, float defaultValue);
// With a section, a text equal to an entry's text in that section becomes the
// entry's key; a null section copies the text as it is.
int32_t ImportTextAsKey(const char* key, const char* section);

// Rewrites an old tool name (ASCII or CP932) to its tool code, in place.
void NormalizeToolName(char* text, size_t size);

}  // namespace plexant
