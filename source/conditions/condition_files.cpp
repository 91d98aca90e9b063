// Root names, default file names and the set text forms of condition files.
#include "conditions/condition_files.h"

#include "shell/c_locale.h"

namespace plexant {

namespace {

struct ListFileRow {
    const char* root;
    int version;
    // Null where no default file exists, as in the last row.
    const char* defaultFile;
};

// A row's position is its list index, so reordering rows would pair lists with the wrong files.
// The rows with version 2 must agree with UsesVersionTwo in the import code.
const ListFileRow kListFiles[] = {
    {"RovaCutConditionList", 1, "DefaultRovaCondition.xml"},
    {"TarnCutConditionList", 2, "DefaultTarnCondition.xml"},
    {"Tarn3MCutConditionList", 1, "DefaultTarn3MCondition.xml"},
    {"Tarn3CutConditionList", 2, "DefaultTarn3Condition.xml"},
    {"PellaCutConditionList", 1, "DefaultPellaCondition.xml"},
    {"Rova2CutConditionList", 1, "DefaultRova2Condition.xml"},
    {"RovaPCCutConditionList", 1, "DefaultRovaPCCondition.xml"},
    {"TarnexCutConditionList", 1, "DefaultTarnexCondition.xml"},
    {"FavoriteCutConditionList", 1, nullptr},
};
constexpr int kListFileCount = sizeof kListFiles / sizeof kListFiles[0];

}  // namespace

const char* ConditionListRootName(int index) {
    return index >= 0 && index < kListFileCount ? kListFiles[index].root : nullptr;
}

int ConditionListVersion(int index) { return index >= 0 && index < kListFileCount ? kListFiles[index].version : 1; }

const char* DefaultConditionFileName(int index) {
    return index >= 0 && index < kListFileCount ? kListFiles[index].defaultFile : nullptr;
}

int ScanThetaSet(const char* text, int16_t* available, float c[kThetaCount]) {
    // A full set counts 7, the flag plus six corrections; "Available=1,[0.5][x" gives 2 and sets
    // only c[0].
    const int scanned = ScanC(text, "Available=%hd,[%f][%f][%f][%f][%f][%f]", available, &c[0], &c[1], &c[2], &c[3],
                              &c[4], &c[5]);
    // Scanning empty text can give a negative end-of-input result; callers compare counts, so it
    // becomes 0.
    return scanned < 0 ? 0 : scanned;
}

void FormatThetaSet(char* text, size_t size, int16_t available, const float c[kThetaCount]) {
    // One decimal is kept, so 1.26 is written as 1.3.
    FormatC(text, size, "Available=%hd,[%.1f][%.1f][%.1f][%.1f][%.1f][%.1f]", available, c[0], c[1], c[2], c[3], c[4],
            c[5]);
}

int ScanDivideCutSet(const char* text, DivideCutSet* set) {
    // The codes are scanned as numbers and written back as text, so "[01]" becomes "1" and the
    // result fits the 16-byte fields.
    int direction = 0;
    int position = 0;
    int scanned = ScanC(text, "Available=%hd,[%d][%f][%f][%d][%f]", &set->available, &direction, &set->limit,
                        &set->angle, &position, &set->length);
    if (scanned < 0) scanned = 0;
    // Position is the fifth value: "Available=0,[1][30.0]" returns 3, setting direction but
    // leaving position untouched.
    if (scanned >= 2) FormatC(set->direction, sizeof set->direction, "%d", direction);
    if (scanned >= 5) FormatC(set->position, sizeof set->position, "%d", position);
    return scanned;
}

void FormatDivideCutSet(char* text, size_t size, const DivideCutSet& set) {
    // The codes go out as stored, so both must be terminated strings.
    FormatC(text, size, "Available=%hd,[%s][%.1f][%.1f][%s][%.1f]", set.available, set.direction, set.limit, set.angle,
            set.position, set.length);
}

}  // namespace plexant
