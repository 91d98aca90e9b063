// The condition parameter table: for each model family (ConditionListIndex
// 0..7) the parameters a cut condition holds, their XML element, how they are
// stored, shown and bounded. The list layer, the grid, the media dialog and
// the command generation all read it.
#pragma once
#include <cstdint>

namespace plexant {

// Parameter kinds.
enum CondParamId : int {
    CondTool = 0,
    CondSpeed = 1,
    CondPress = 2,
    CondOffset = 3,
    CondThickness = 4,
    CondCutDirection = 5,
    CondRpm = 6,
    CondCuttingDepth = 7,
    CondZSpeed = 8,
    CondMilling = 9,
    CondTheta = 10,
    CondTheta1 = 11,
    CondTheta2 = 12,
    CondTheta3 = 13,
    CondTheta4 = 14,
    CondTheta5 = 15,
    CondTheta6 = 16,
    CondDivideCut = 17,
    CondDirection = 18,
    CondLimit = 19,
    CondAngle = 20,
    CondPosition = 21,
    CondLength = 22,
    CondEnd = 23,  // end of a family's rows
};

// How a value is stored.
enum CondValueType : uint16_t {
    CondValueList = 1,       // a code chosen from a popup, kept as text
    CondValueInt = 2,        // "%hd"
    CondValueReal = 3,       // "%f"
    CondValueThetaSet = 4,   // heads the Theta1..Theta6 members
    CondValueDivideSet = 5,  // heads the Direction..Length members
};

// Where the element lives.
enum CondParamScope : int {
    CondScopeEnd = 0,       // the end row
    CondScopePerMedia = 1,  // once per entry, before its rows
    CondScopePerRow = 2,    // once in every Condition row
};

constexpr int kCondFamilyCount = 8;  // families 0..7
constexpr int kCondFamilySlots = 18;  // row slots of each family

struct CondParamRow {
    int paramId;             // CondParamId; CondEnd in the end row
    const char* elementName;  // XML element; "" in the end row and no element for set members
    int hasCheckBox;          // 1: the grid row has an enable check box (a cleared box stores -1)
    int hasEditor;            // 1: the grid row has an editor
    const char* editorType;   // "ADM Popup List Type" or "ADM Spin Edit Type"
    const char* labelKey;     // language key, or the Theta band label itself
    const char* defaultText;  // written unchanged into new entries
    const char* minText;      // editor range; "" for popups
    const char* maxText;
    float smallStep;          // spin steps
    float largeStep;
    uint16_t valueType;       // CondValueType
    uint16_t decimals;        // decimals shown for a real
    int perColumnCheck;       // 1: every condition row has its own check box; 0: only the first
    int perColumnEditor;      // 1: every row has its own editor; 0: the first row's value goes to all
    int scope;                // CondParamScope
};

extern const CondParamRow CondParamTable[kCondFamilyCount][kCondFamilySlots];

// The family's first row of the parameter, or null when the family (0..7)
// lacks it or is out of range.
const CondParamRow* FindCondParam(int family, int paramId);

// Whether the row is a member of a Theta or DivideCut set (no element of its own).
bool IsCondSetMember(int paramId);

// The text a new entry's element of the row holds: the row's default, or for
// the head of a Theta or DivideCut set the whole set's default text.
const char* NewCondElementText(const CondParamRow& row);

}  // namespace plexant
