// Filling a cut-condition list from outside: a list file (upgraded to the
// current format on load), an exchange file merged into or replacing a list,
// and the legacy media records an earlier installation kept in the host
// preferences.
#pragma once
#include <cstddef>
#include <cstdint>

#include "conditions/condition_files.h"

namespace plexant {

constexpr int kLegacyRecordSize = 104;   // bytes of one stored legacy media record
constexpr int kLegacyRecordsMax = 50;    // records a legacy list may hold

// Preference keys of the two legacy groups: lists 0 and 5 use the Rova keys,
// every other list the Tarn keys.
struct LegacyMediaKeys {
    const char* list;   // bool: a legacy list exists
    const char* count;  // int: records stored
    const char* data;   // block: count x 104 bytes
};
const LegacyMediaKeys& LegacyKeysOf(int index);
// Whether list i is made from legacy records: lists 0 and 5 from the Rova
// records, 1 and 3 from the Tarn records; the other lists of the Tarn group
// had none.
bool HasLegacyRecords(int index);

// One stored legacy media, decoded from its little-endian 104 bytes.
struct LegacyMediaRecord {
    char name[65];  // NUL-terminated; the stored field is 64 bytes and may lack its terminator
    char tool[33];  // likewise, 32 bytes
    int16_t speed;
    int16_t press;
    float offset;
};
LegacyMediaRecord DecodeLegacyMediaRecord(const unsigned char bytes[kLegacyRecordSize]);

// One media with all its values, as written into a list entry.
struct MediaConditionRecord {
    char name[kConditionTextSize];
    char tool[32];
    int16_t speed;
    int16_t press;
    float offset;
    int16_t thetaAvailable;
    float theta[kThetaCount];
    DivideCutSet divideCut;
};
MediaConditionRecord WidenLegacyMediaRecord(const LegacyMediaRecord& legacy);

// List i := the file, upgraded: lists 1 and 3 below version 2 gain the
// DivideCut set in every row; a roll-cutter file loaded as list 5 becomes
// list 5 with the new tool names and is saved as list 5's current file, the
// save's code going to *conversionSaved when given (the list stays loaded
// whether or not it was saved). On failure list i is absent.
int32_t LoadConditionList(int index, const char* path, int32_t* conversionSaved = nullptr);
// Whether loaded list i's root is one that may fill it (list 3 also takes
// the flatbed list's, list 5 the roll cutter's); false when it is absent.
bool ListRootBelongs(int index);
// Appends the file's entries to list i under unique names; 28709 for a file
// of another family, FileContentFailure for a flatbed file whose root has no
// version.
int32_t ImportConditionFile(int index, const char* path);
// Empties list i, then appends the file's entries.
int32_t ReplaceConditionListFromFile(int index, const char* path);
// List i := the legacy records of its group; on failure list i is absent.
int32_t ConvertLegacyMediaList(int index);
// Writes the record as entry n (row 0: a new entry) or as row r of entry n.
int32_t AppendLegacyMediaRecord(int index, int entry, int row, const MediaConditionRecord& record);
// For list 5: the old roll-cutter tool names of every row become the new ones.
int32_t RenameOldToolNames(int index);

}  // namespace plexant
