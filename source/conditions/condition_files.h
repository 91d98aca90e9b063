// The cut-condition file format: the root element and version of each list,
// the names of the default files beside the plug-in, and the text forms of
// the Theta and DivideCut sets. Element names and value types of the rows
// come from the condition parameter table.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plexant {

constexpr int kConditionNameMax = 64;     // bytes of a media name made unique
constexpr int kConditionTextSize = 256;   // buffer of a value or name read from a list
constexpr int kConditionRowsMax = 100;    // rows an entry may grow to in the media dialog
constexpr int kThetaCount = 6;            // corrections of the Theta set

// New-entry and upgrade texts of the sets.
constexpr const char* kNewThetaText = "Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]";
constexpr const char* kNewDivideCutText = "Available=0,[1][30.0][20.0][1][10.0]";
constexpr const char* kUpgradeDivideCutText = "Available=0,[0][30.0][30.0][0][10.0]";

// Root element of list 0..8, or null outside.
const char* ConditionListRootName(int index);
// The version a new list of that index gets (2 for lists 1 and 3, else 1).
int ConditionListVersion(int index);
// File name of a family's default list beside the plug-in (0..7), or null.
const char* DefaultConditionFileName(int index);

// The Theta set. Scanning stops where the text stops matching and leaves
// the fields after that point as they were; it returns the count scanned.
int ScanThetaSet(const char* text, int16_t* available, float corrections[kThetaCount]);
void FormatThetaSet(char* text, size_t size, int16_t available, const float corrections[kThetaCount]);

// The DivideCut set; direction and position are decimal code texts ("0"/"1").
struct DivideCutSet {
    int16_t available;
    char direction[16];
    float limit;   // mm
    float angle;   // degrees
    char position[16];
    float length;  // mm
};
int ScanDivideCutSet(const char* text, DivideCutSet* set);
void FormatDivideCutSet(char* text, size_t size, const DivideCutSet& set);

}  // namespace plexant
