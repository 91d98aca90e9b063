// The host's preference store: typed accessors under the current prefix
// "Plexant51" and read-only ones under the previous version's "Plexant20";
// LoadPreferences, which fills the SettingsBlock from the store, and
// StoreSetting, which writes a field back; both follow the descriptor table.
//
// Every accessor returns the host's code (0 when the value was found or
// stored); a getter leaves its destination unchanged on failure. Texts are
// read through a temporary and copied into the destination cut to its size
// and NUL-terminated, so a stored text never overruns a field.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "hostsdk/types.h"

namespace plexant {

constexpr const char* kCurrentPrefix = "Plexant51";
constexpr const char* kPreviousPrefix = "Plexant20";

// Bytes of the temporary a stored text is read into (terminator included).
constexpr size_t kPrefTextCapacity = 1024;

int32_t GetBoolPref(const char* key, int32_t* value);  // 0 or 1
int32_t GetPreviousBoolPref(const char* key, int32_t* value);
int32_t PutBoolPref(const char* key, int32_t value);  // stored as value != 0

int32_t GetIntPref(const char* key, int32_t* value);
int32_t GetPreviousIntPref(const char* key, int32_t* value);
int32_t PutIntPref(const char* key, int32_t value);

// Reals are doubles in the store: read into a double seeded with *value and
// narrowed only on success; written widened.
int32_t GetRealPref(const char* key, float* value);
int32_t GetPreviousRealPref(const char* key, float* value);
int32_t PutRealPref(const char* key, float value);

// size is the destination's size; the text is cut to size-1 bytes.
int32_t GetStringPref(const char* key, char* buffer, size_t size);
int32_t GetPreviousStringPref(const char* key, char* buffer, size_t size);
int32_t PutStringPref(const char* key, const char* text);

int32_t GetBlockPref(const char* key, void* buffer, size_t length);
int32_t GetPreviousBlockPref(const char* key, void* buffer, size_t length);
// Removes the key, then stores the block; the result is that of the store.
int32_t ReplaceBlockPref(const char* key, const void* buffer, size_t length);

int32_t GetPointPref(const char* key, hostsdk::IntPoint* value);
int32_t PutPointPref(const char* key, const hostsdk::IntPoint& value);
int32_t GetRectPref(const char* key, hostsdk::IntRect* value);
int32_t GetPreviousRectPref(const char* key, hostsdk::IntRect* value);
int32_t PutRectPref(const char* key, const hostsdk::IntRect& value);

int32_t RemovePref(const char* key);

// Overwrites every setting of *gSettings that the current store holds; a key
// the store lacks, or holds with another type or a shorter size, leaves the
// field as it is.
void LoadPreferences();

// Stores the field of *gSettings that the descriptor table keys `key`, as the
// type the table gives it. The host's code; kBadParameterError for a key the
// table lacks.
int32_t StoreSetting(const char* key);

// Stores the keys in their order and stops at the first that fails; its code.
int32_t StoreSettings(std::initializer_list<const char*> keys);
// Stores every key in its order, also past a failure, so that one refused
// write loses no other setting; the first failure's code.
int32_t StoreEverySetting(std::initializer_list<const char*> keys);

}  // namespace plexant
