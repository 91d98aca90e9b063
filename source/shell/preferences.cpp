// Typed accessors of the host's preference store, the start-up load of the
// SettingsBlock and the stores of its fields, driven by the descriptor table
// of the stored settings.
#include "shell/preferences.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/tool_defaults.h"

namespace plexant {

namespace {

// The suite function, or null when the host serves none.
template <class Function>
Function Served(Function hostsdk::AIPreferenceSuite::*function) {
    // Both a missing suite and an empty slot in a present one come out as null, so a caller needs
    // one test before it calls. The argument is a pointer to member, which lets the compiler
    // deduce the exact function type for each accessor.
    return sAIPreference == nullptr ? nullptr : sAIPreference->*function;
}

// The prefix picks the current or the previous set of keys. The host writes into a local bool
// because the field is a 32-bit 0 or 1, and the field changes only when the code is 0.
int32_t GetBool(const char* prefix, const char* key, int32_t* value) {
    auto get = Served(&hostsdk::AIPreferenceSuite::GetBooleanPreference);
    if (get == nullptr) return hostsdk::kSuiteNotFoundError;
    bool stored = false;
    const int32_t code = get(prefix, key, &stored);
    if (code == 0) *value = stored ? 1 : 0;
    return code;
}

int32_t GetInt(const char* prefix, const char* key, int32_t* value) {
    auto get = Served(&hostsdk::AIPreferenceSuite::GetIntegerPreference);
    if (get == nullptr) return hostsdk::kSuiteNotFoundError;
    // Seeded with the caller's value, so a host that answers 0 without writing anything still
    // leaves the field as it was.
    int32_t stored = *value;
    const int32_t code = get(prefix, key, &stored);
    if (code == 0) *value = stored;
    return code;
}

// No stored real is larger: lengths are points (1e6 pt is 353 m), the rest
// are scales, speeds and limits far below it.
constexpr double kLargestStoredReal = 1.0e6;

// A stored real that is not finite or out of range is refused as damaged: the
// field keeps the value it had (its factory value at start-up).
int32_t GetReal(const char* prefix, const char* key, float* value) {
    auto get = Served(&hostsdk::AIPreferenceSuite::GetRealPreference);
    if (get == nullptr) return hostsdk::kSuiteNotFoundError;
    double stored = *value;
    const int32_t code = get(prefix, key, &stored);
    if (code != 0) return code;
    // The finite test has to stand beside the range test: every comparison with NaN is false, so
    // NaN would pass the second half. Exactly 1.0e6 or -1.0e6 is still accepted. Both tests run on
    // the double, before it is narrowed to float.
    if (!std::isfinite(stored) || std::fabs(stored) > kLargestStoredReal) return hostsdk::kBadParameterError;
    *value = static_cast<float>(stored);
    return 0;
}

// The text is read whole into a local buffer and then cut to the caller's size, so a failed read
// leaves the caller's buffer untouched. The size counts the terminator.
int32_t GetString(const char* prefix, const char* key, char* buffer, size_t size) {
    auto get = Served(&hostsdk::AIPreferenceSuite::GetStringPreference);
    if (get == nullptr) return hostsdk::kSuiteNotFoundError;
    if (buffer == nullptr || size == 0) return hostsdk::kBadParameterError;
    char stored[kPrefTextCapacity];
    stored[0] = '\0';
    const int32_t code = get(prefix, key, stored, sizeof stored);
    if (code != 0) return code;
    stored[sizeof stored - 1] = '\0';  // whatever the host left there
    // One byte is kept back for the terminator: with a size of 4, a stored "Korvel-1" arrives as
    // "Kor" and the call still answers 0.
    const size_t length = std::min(std::strlen(stored), size - 1);
    std::memcpy(buffer, stored, length);
    buffer[length] = '\0';
    return 0;
}

// Unlike the other readers this one has no local copy: the host writes straight into the caller's
// buffer, which must hold at least `length` bytes.
int32_t GetBlock(const char* prefix, const char* key, void* buffer, size_t length) {
    auto get = Served(&hostsdk::AIPreferenceSuite::GetBlockPreference);
    if (get == nullptr) return hostsdk::kSuiteNotFoundError;
    return get(prefix, key, buffer, length);
}

int32_t GetRect(const char* prefix, const char* key, hostsdk::IntRect* value) {
    auto get = Served(&hostsdk::AIPreferenceSuite::GetRectPreference);
    if (get == nullptr) return hostsdk::kSuiteNotFoundError;
    hostsdk::IntRect stored = *value;
    const int32_t code = get(prefix, key, &stored);
    if (code == 0) *value = stored;
    return code;
}

// ---- Rows of the descriptor table ----------------------------------------------------

// A stored number is held to what its row allows, so that the field, its
// dialog, the job and the next store agree whatever the store held.
void LoadRow(unsigned char* base, const SettingDescriptor& row) {
    // The row's type decides how these bytes are cast, so a row's offset and type must match the
    // field's declaration; the compiler cannot check it.
    void* field = base + row.offset;
    switch (row.type) {
        // Read codes are not passed on: a key that cannot be read leaves a number, text, point or
        // rectangle field at the value it had before the load.
        case SettingType::Bool: GetBoolPref(row.key, static_cast<int32_t*>(field)); break;
        case SettingType::Int: {
            auto* value = static_cast<int32_t*>(field);
            // HeldValue is applied only to a number that was really read; a field whose read
            // failed is not adjusted here.
            if (GetIntPref(row.key, value) == 0) *value = static_cast<int32_t>(HeldValue(row, *value));
            break;
        }
        case SettingType::Real: {
            auto* value = static_cast<float*>(field);
            // Two limits apply in turn: GetRealPref refuses a value beyond one million in size and
            // keeps the old one, while HeldValue then fits an accepted value to this row.
            if (GetRealPref(row.key, value) == 0) *value = static_cast<float>(HeldValue(row, *value));
            break;
        }
        // For a text row the size is the full width of the field, terminator included, so a longer
        // stored text is cut to fit.
        case SettingType::Text: GetStringPref(row.key, static_cast<char*>(field), row.size); break;
        case SettingType::Block:
        case SettingType::Colour: GetBlockPref(row.key, field, row.size); break;
        case SettingType::Point: GetPointPref(row.key, static_cast<hostsdk::IntPoint*>(field)); break;
        case SettingType::Rect: GetRectPref(row.key, static_cast<hostsdk::IntRect*>(field)); break;
    }
}

// The mirror of LoadRow, with two differences: the field is written as it stands, without
// HeldValue, and the host's code is returned to the caller.
int32_t StoreRow(const unsigned char* base, const SettingDescriptor& row) {
    const void* field = base + row.offset;
    switch (row.type) {
        case SettingType::Bool: return PutBoolPref(row.key, *static_cast<const int32_t*>(field));
        case SettingType::Int: return PutIntPref(row.key, *static_cast<const int32_t*>(field));
        case SettingType::Real: return PutRealPref(row.key, *static_cast<const float*>(field));
        case SettingType::Text: return PutStringPref(row.key, static_cast<const char*>(field));
        case SettingType::Block:
        case SettingType::Colour: return ReplaceBlockPref(row.key, field, row.size);
        case SettingType::Point: return PutPointPref(row.key, *static_cast<const hostsdk::IntPoint*>(field));
        case SettingType::Rect: return PutRectPref(row.key, *static_cast<const hostsdk::IntRect*>(field));
    }
    // Reached only by a type value outside the cases above. With no default label, a compiler can
    // warn when a new SettingType lacks its case here.
    return hostsdk::kBadParameterError;
}

// ---- What the load adds to the table -------------------------------------------------

// Old stores keep the dialect as its bare name.
void MigrateCommand() {
    static constexpr const char* kBareToKey[][2] = {
        {"Korvel-1", "<Korvel-1>"},
        {"Korvel-2", "<Korvel-2>"},
        {"HP-GL", "<HP-GL>"},
    };
    // Only an exact match is replaced, so a text already in key form passes through unchanged. The
    // change is made in memory; the store keeps the bare name until the setting is stored again.
    for (const auto& [bare, key] : kBareToKey) {
        if (std::strcmp(gSettings->command, bare) == 0) {
            std::strcpy(gSettings->command, key);  // every key fits the 64-byte field
            return;
        }
    }
}

// Families 0 and 5 share the "Rova" keys, 1 and 7 the "Tarn" keys; 7 keeps its
// speed as a real under its own key.
bool IsRovaFamily(int index) { return index == 0 || index == 5; }
// Families 2, 3, 4 and 6 are not listed, so this load leaves their defaults alone.
constexpr int kFamilyLoadOrder[] = {0, 1, 7, 5};

// The family defaults are held to the ranges of the tool set-up dialog.
void LoadFamilyToolDefaults() {
    // Four passes follow: tool names, speeds, pressures, offsets. Tool names are set for all
    // listed families before the first range is asked for.
    for (int index : kFamilyLoadOrder) {
        char tool[kDefaultToolNameWidth];
        // Families 0 and 5 read the same stored name, as do 1 and 7, but FamilyRovaToolName is
        // given the index and can answer differently for each. A failed read skips the setter.
        if (GetStringPref(IsRovaFamily(index) ? "RovaDefaultTool" : "TarnDefaultTool", tool, sizeof tool) == 0)
            SetDefaultToolName(index, FamilyRovaToolName(index, tool));
    }
    for (int index : kFamilyLoadOrder) {
        FamilyToolDefault& family = gSettings->familyToolDefaults[index];
        const PlotValueRanges r = FamilyDefaultRanges(index);
        // Family 7 takes its speed from its own key and skips the rest of the pass; otherwise the
        // whole-number speed under the shared "Tarn" key would be applied to it as well.
        if (index == 7) {
            float speed = family.realSpeed;
            if (GetRealPref("TarnexDefaultSpeed", &speed) == 0)
                SetDefaultSpeedReal(index, std::clamp(speed, r.speedMin, r.speedMax));
            continue;
        }
        // The speed limits are reals, and std::clamp needs three arguments of one type, so they
        // are cast to whole numbers below; a limit of 2.5 would count as 2.
        int32_t speed = family.speed;
        if (GetIntPref(IsRovaFamily(index) ? "RovaDefaultSpeed" : "TarnDefaultSpeed", &speed) == 0)
            SetDefaultSpeed(index,
                            std::clamp(speed, static_cast<int32_t>(r.speedMin), static_cast<int32_t>(r.speedMax)));
    }
    // One stored pressure serves two families but is clamped to each one's own range. If 50 were
    // stored and the upper limits were 60 for family 0 and 40 for family 5, they would get 50 and
    // 40.
    for (int index : kFamilyLoadOrder) {
        const PlotValueRanges r = FamilyDefaultRanges(index);
        int32_t press = gSettings->familyToolDefaults[index].press;
        if (GetIntPref(IsRovaFamily(index) ? "RovaDefaultPress" : "TarnDefaultPress", &press) == 0)
            SetDefaultPress(index, std::clamp(press, r.pressMin, r.pressMax));
    }
    // GetRealPref has already refused NaN, which std::clamp would let through unchanged.
    for (int index : kFamilyLoadOrder) {
        const PlotValueRanges r = FamilyDefaultRanges(index);
        float offset = gSettings->familyToolDefaults[index].offset;
        if (GetRealPref(IsRovaFamily(index) ? "RovaDefaultOffset" : "TarnDefaultOffset", &offset) == 0)
            SetDefaultOffset(index, std::clamp(offset, r.offsetMin, r.offsetMax));
    }
}

}  // namespace

// ---- Booleans, integers, reals ------------------------------------------------

int32_t GetBoolPref(const char* key, int32_t* value) { return GetBool(kCurrentPrefix, key, value); }
// The previous prefix is only ever read: the Put functions and RemovePref below work under the
// current one.
int32_t GetPreviousBoolPref(const char* key, int32_t* value) { return GetBool(kPreviousPrefix, key, value); }

// Any nonzero value is stored as true and so reads back as 1: a field holding 5 returns as 1 after
// a store and a load.
int32_t PutBoolPref(const char* key, int32_t value) {
    auto put = Served(&hostsdk::AIPreferenceSuite::PutBooleanPreference);
    return put == nullptr ? hostsdk::kSuiteNotFoundError : put(kCurrentPrefix, key, value != 0);
}

int32_t GetIntPref(const char* key, int32_t* value) { return GetInt(kCurrentPrefix, key, value); }
int32_t GetPreviousIntPref(const char* key, int32_t* value) { return GetInt(kPreviousPrefix, key, value); }

int32_t PutIntPref(const char* key, int32_t value) {
    auto put = Served(&hostsdk::AIPreferenceSuite::PutIntegerPreference);
    return put == nullptr ? hostsdk::kSuiteNotFoundError : put(kCurrentPrefix, key, value);
}

int32_t GetRealPref(const char* key, float* value) { return GetReal(kCurrentPrefix, key, value); }
int32_t GetPreviousRealPref(const char* key, float* value) { return GetReal(kPreviousPrefix, key, value); }

// Widening to double is exact, so an ordinary value reads back unchanged. There is no range test
// here, yet GetReal refuses anything beyond one million in size, so such a value would not load
// again.
int32_t PutRealPref(const char* key, float value) {
    auto put = Served(&hostsdk::AIPreferenceSuite::PutRealPreference);
    return put == nullptr ? hostsdk::kSuiteNotFoundError : put(kCurrentPrefix, key, static_cast<double>(value));
}

// ---- Texts and blocks -------------------------------------------------------------

int32_t GetStringPref(const char* key, char* buffer, size_t size) {
    return GetString(kCurrentPrefix, key, buffer, size);
}
int32_t GetPreviousStringPref(const char* key, char* buffer, size_t size) {
    return GetString(kPreviousPrefix, key, buffer, size);
}

// The text must be terminated. GetString later returns at most kPrefTextCapacity - 1 bytes of it,
// and fewer when the receiving buffer is smaller.
int32_t PutStringPref(const char* key, const char* text) {
    auto put = Served(&hostsdk::AIPreferenceSuite::PutStringPreference);
    return put == nullptr ? hostsdk::kSuiteNotFoundError : put(kCurrentPrefix, key, text);
}

int32_t GetBlockPref(const char* key, void* buffer, size_t length) {
    return GetBlock(kCurrentPrefix, key, buffer, length);
}
int32_t GetPreviousBlockPref(const char* key, void* buffer, size_t length) {
    return GetBlock(kPreviousPrefix, key, buffer, length);
}

// The old block is removed before the new one is put, so when the put fails the earlier value may
// already be gone. Without the put function nothing is removed.
int32_t ReplaceBlockPref(const char* key, const void* buffer, size_t length) {
    auto put = Served(&hostsdk::AIPreferenceSuite::PutBlockPreference);
    if (put == nullptr) return hostsdk::kSuiteNotFoundError;
    RemovePref(key);  // absent is fine: the store below decides
    return put(kCurrentPrefix, key, buffer, length);
}

// ---- Points and rectangles -----------------------------------------------------------

int32_t GetPointPref(const char* key, hostsdk::IntPoint* value) {
    // Points have no reader for the previous prefix, so the read is written out here instead of in
    // a shared helper.
    auto get = Served(&hostsdk::AIPreferenceSuite::GetPointPreference);
    if (get == nullptr) return hostsdk::kSuiteNotFoundError;
    hostsdk::IntPoint stored = *value;
    const int32_t code = get(kCurrentPrefix, key, &stored);
    if (code == 0) *value = stored;
    return code;
}

int32_t PutPointPref(const char* key, const hostsdk::IntPoint& value) {
    auto put = Served(&hostsdk::AIPreferenceSuite::PutPointPreference);
    return put == nullptr ? hostsdk::kSuiteNotFoundError : put(kCurrentPrefix, key, &value);
}

int32_t GetRectPref(const char* key, hostsdk::IntRect* value) { return GetRect(kCurrentPrefix, key, value); }
int32_t GetPreviousRectPref(const char* key, hostsdk::IntRect* value) { return GetRect(kPreviousPrefix, key, value); }

int32_t PutRectPref(const char* key, const hostsdk::IntRect& value) {
    auto put = Served(&hostsdk::AIPreferenceSuite::PutRectPreference);
    return put == nullptr ? hostsdk::kSuiteNotFoundError : put(kCurrentPrefix, key, &value);
}

int32_t RemovePref(const char* key) {
    auto remove = Served(&hostsdk::AIPreferenceSuite::RemovePreference);
    return remove == nullptr ? hostsdk::kSuiteNotFoundError : remove(kCurrentPrefix, key);
}

// ---- Start-up load -----------------------------------------------------------------------

void LoadPreferences() {
    // The settings record must exist and already hold its factory values, since there is no null
    // test and unread fields keep what they have. Row offsets count from its first byte.
    auto* base = reinterpret_cast<unsigned char*>(gSettings);
    for (const SettingDescriptor& row : SettingDescriptors()) {
        LoadRow(base, row);
        // Done directly after the row is read, so the dialect is in key form before later rows and
        // the family defaults are loaded.
        if (std::strcmp(row.key, "Command") == 0) MigrateCommand();
    }
    LoadFamilyToolDefaults();
}

// ---- Stores of fields ----------------------------------------------------------------------

int32_t StoreSetting(const char* key) {
    // The key is the stored name from the descriptor table, such as "Command", not the name of the
    // field. An unknown key writes nothing.
    const SettingDescriptor* row = FindDescriptor(key);
    if (row == nullptr) return hostsdk::kBadParameterError;
    return StoreRow(reinterpret_cast<const unsigned char*>(gSettings), *row);
}

// Stops at the first failure and undoes nothing: with keys A, B, C and a failing B, A stays stored
// and C is not tried. An empty list answers 0.
int32_t StoreSettings(std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (const int32_t code = StoreSetting(key); code != 0) return code;
    return 0;
}

// Tries every key despite failures and returns the first failing code: if B and C of A, B, C fail,
// A is stored and B's code comes back.
int32_t StoreEverySetting(std::initializer_list<const char*> keys) {
    int32_t first = 0;
    for (const char* key : keys)
        if (const int32_t code = StoreSetting(key); code != 0 && first == 0) first = code;
    return first;
}

}  // namespace plexant
