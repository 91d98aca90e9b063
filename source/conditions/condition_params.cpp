// The condition parameter table, written out family by family.
#include "conditions/condition_params.h"

#include "conditions/condition_files.h"

namespace plexant {

// The angle-correction rows (the header and one row per radius band) that
// families 1, 3 and 7 share.
// clang-format off
#define THETA_ROWS \
    {10, "Theta", 1, 0, "ADM Spin Edit Type", "<kMediaHeaderThetaText>", "0", "0", "0", 0.0f, 0.0f, 4, 0, 1, 1, 2}, \
    {11, "Theta1", 0, 1, "ADM Spin Edit Type", "  R < 5", "0.0F", "-20", "20", 0.5f, 0.5f, 3, 2, 1, 1, 2}, \
    {12, "Theta2", 0, 1, "ADM Spin Edit Type", "  5 <= R < 10", "0.0F", "-20", "20", 0.5f, 0.5f, 3, 2, 1, 1, 2}, \
    {13, "Theta3", 0, 1, "ADM Spin Edit Type", "  10 <= R < 20", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, 3, 2, 1, 1, 2}, \
    {14, "Theta4", 0, 1, "ADM Spin Edit Type", "  20 <= R < 50", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, 3, 2, 1, 1, 2}, \
    {15, "Theta5", 0, 1, "ADM Spin Edit Type", "  50 <= R < 100", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, 3, 2, 1, 1, 2}, \
    {16, "Theta6", 0, 1, "ADM Spin Edit Type", "  100 <= R", "0.0F", "-9.8F", "9.8F", 0.2f, 0.2f, 3, 2, 1, 1, 2}

// The divide-cut header and its five rows, which families 1, 3 and 7 share
// but for the least Limit and Length.
#define DIVIDE_CUT_ROWS(LIMIT_MIN, LENGTH_MIN) \
    {17, "DivideCut", 1, 0, "ADM Spin Edit Type", "<kMediaDivideCutText>", "0", "0", "0", 0.0f, 0.0f, 5, 0, 0, 1, 2}, \
    {18, "Direction", 0, 1, "ADM Popup List Type", "<kMediaCuttingDirectionText>", "1", "", "", 0.0f, 0.0f, 1, 0, 1, 0, 2}, \
    {19, "Limit", 0, 1, "ADM Spin Edit Type", "<kMediaCuttingLimitText>", "30", LIMIT_MIN, "1000", 1.0f, 5.0f, 3, 2, 1, 0, 2}, \
    {20, "Angle", 0, 1, "ADM Spin Edit Type", "<kMediaAngleText>", "30", "1", "180", 1.0f, 5.0f, 3, 2, 1, 0, 2}, \
    {21, "Position", 0, 1, "ADM Popup List Type", "<kMediaPositionText>", "1", "", "", 0.0f, 0.0f, 1, 0, 1, 0, 2}, \
    {22, "Length", 0, 1, "ADM Spin Edit Type", "<kMediaLengthText>", "10", LENGTH_MIN, "1000", 1.0f, 5.0f, 3, 2, 1, 0, 2}

// Lists for each condition family the parameters its entries carry, with element name, default and
// bounds, so that reading, writing and creating entries need no code per family. FindCondParam
// turns a family and an id into a row, IsCondSetMember tells which rows only describe a part of a
// set, and NewCondElementText gives the text a new element starts with. Row order matters, because
// AddConditionWithDefaults creates elements in it. Element names are what the lists are searched
// by, so renaming one makes existing lists unreadable for that parameter. Each family must end
// with a CondEnd row, where the loops stop.
const CondParamRow CondParamTable[kCondFamilyCount][kCondFamilySlots] = {
    // Family 0: Rova roll cutters.
    {
        {0, "Tool", 0, 1, "ADM Popup List Type", "<kToolText>", "CT1", "", "", 0.0f, 0.0f, 1, 0, 0, 1, 2},
        {1, "Speed", 1, 1, "ADM Spin Edit Type", "<kMediaSpeedText>", "30", "1", "120", 1.0f, 10.0f, 2, 0, 0, 1, 2},
        {2, "Press", 1, 1, "ADM Spin Edit Type", "<kMediaPressText>", "100", "1", "500", 1.0f, 10.0f, 2, 0, 0, 1, 2},
        {3, "Offset", 1, 1, "ADM Spin Edit Type", "<kMediaOffsetText>", "0.3F", "0.0F", "2.5F", 0.1f, 1.0f, 3, 2, 0, 1, 2},
        {CondEnd, "", 0, 0, "", "", "", "", "", 0.0f, 0.0f, 0, 0, 0, 0, 0},
    },
    // Family 1: Tarn, Tarn2, Osk.
    {
        {0, "Tool", 0, 1, "ADM Popup List Type", "<kToolText>", "1", "", "", 0.0f, 0.0f, 1, 0, 1, 1, 2},
        {1, "Speed", 1, 1, "ADM Spin Edit Type", "<kMediaSpeedText>", "30", "1", "50", 1.0f, 10.0f, 2, 0, 1, 1, 2},
        {2, "Press", 1, 1, "ADM Spin Edit Type", "<kMediaPressText>", "100", "1", "5000", 1.0f, 10.0f, 2, 0, 1, 1, 2},
        {3, "Offset", 1, 1, "ADM Spin Edit Type", "<kMediaOffsetText>", "0.3F", "0.0F", "2.5F", 0.1f, 1.0f, 3, 2, 1, 1, 2},
        THETA_ROWS,
        DIVIDE_CUT_ROWS("5", "2"),
        {CondEnd, "", 0, 0, "", "", "", "", "", 0.0f, 0.0f, 0, 0, 0, 0, 0},
    },
    // Family 2: Tarn3M milling.
    {
        {0, "Tool", 0, 1, "ADM Popup List Type", "<kToolText>", "<kMediaTarnToolMillngText>", "", "", 0.0f, 0.0f, 1, 0, 1, 1, 2},
        {4, "Thickness", 0, 1, "ADM Spin Edit Type", "<kMediaThicknessText>", "3", "0", "55", 1.0f, 5.0f, 3, 1, 1, 0, 1},
        {5, "CutDirection", 0, 1, "ADM Popup List Type", "<kMediaCutDirectionText>", "<kMediaUpCutText>", "", "", 0.0f, 0.0f, 1, 0, 1, 1, 2},
        {1, "Speed", 1, 1, "ADM Spin Edit Type", "<kMediaMillingSpeedText>", "3", "0.1", "50", 0.1f, 10.0f, 3, 1, 1, 1, 2},
        {6, "Rpm", 1, 1, "ADM Spin Edit Type", "<kMediaRpmText>", "30", "5", "60", 1.0f, 10.0f, 2, 0, 1, 1, 2},
        {7, "CuttingDepth", 1, 1, "ADM Spin Edit Type", "<kMediaCuttingDepthText>", "3", "0", "55", 1.0f, 10.0f, 3, 1, 1, 1, 2},
        {8, "ZSpeed", 1, 1, "ADM Spin Edit Type", "<kMediaZSpeedText>", "10", "1", "100", 1.0f, 10.0f, 2, 0, 1, 1, 2},
        {9, "Milling", 1, 1, "ADM Spin Edit Type", "<kMediaMilingText>", "3", "0", "10", 1.0f, 10.0f, 3, 1, 0, 1, 2},
        {CondEnd, "", 0, 0, "", "", "", "", "", 0.0f, 0.0f, 0, 0, 0, 0, 0},
    },
    // Family 3: Tarn3 cutting (family 1 with Limit min 10, Length min 5).
    {
        {0, "Tool", 0, 1, "ADM Popup List Type", "<kToolText>", "1", "", "", 0.0f, 0.0f, 1, 0, 1, 1, 2},
        {1, "Speed", 1, 1, "ADM Spin Edit Type", "<kMediaSpeedText>", "30", "1", "50", 1.0f, 10.0f, 2, 0, 1, 1, 2},
        {2, "Press", 1, 1, "ADM Spin Edit Type", "<kMediaPressText>", "100", "1", "5000", 1.0f, 10.0f, 2, 0, 1, 1, 2},
        {3, "Offset", 1, 1, "ADM Spin Edit Type", "<kMediaOffsetText>", "0.3F", "0.0F", "2.5F", 0.1f, 1.0f, 3, 2, 1, 1, 2},
        THETA_ROWS,
        DIVIDE_CUT_ROWS("10", "5"),
        {CondEnd, "", 0, 0, "", "", "", "", "", 0.0f, 0.0f, 0, 0, 0, 0, 0},
    },
    // Family 4: Pella-A, Vell.
    {
        {0, "Tool", 0, 1, "ADM Popup List Type", "<kToolText>", "CT1", "", "", 0.0f, 0.0f, 1, 0, 0, 1, 2},
        {1, "Speed", 1, 1, "ADM Spin Edit Type", "<kMediaSpeedText>", "20", "1", "30", 1.0f, 10.0f, 2, 0, 0, 1, 2},
        {2, "Press", 1, 1, "ADM Spin Edit Type", "<kMediaPressText>", "100", "10", "350", 1.0f, 10.0f, 2, 0, 0, 1, 2},
        {3, "Offset", 1, 1, "ADM Spin Edit Type", "<kMediaOffsetText>", "0.3F", "0.0F", "2.5F", 0.1f, 1.0f, 3, 2, 0, 1, 2},
        {CondEnd, "", 0, 0, "", "", "", "", "", 0.0f, 0.0f, 0, 0, 0, 0, 0},
    },
    // Family 5: Rova-T3 (equal to family 0).
    {
        {0, "Tool", 0, 1, "ADM Popup List Type", "<kToolText>", "CT1", "", "", 0.0f, 0.0f, 1, 0, 0, 1, 2},
        {1, "Speed", 1, 1, "ADM Spin Edit Type", "<kMediaSpeedText>", "30", "1", "120", 1.0f, 10.0f, 2, 0, 0, 1, 2},
        {2, "Press", 1, 1, "ADM Spin Edit Type", "<kMediaPressText>", "100", "1", "500", 1.0f, 10.0f, 2, 0, 0, 1, 2},
        {3, "Offset", 1, 1, "ADM Spin Edit Type", "<kMediaOffsetText>", "0.3F", "0.0F", "2.5F", 0.1f, 1.0f, 3, 2, 0, 1, 2},
        {CondEnd, "", 0, 0, "", "", "", "", "", 0.0f, 0.0f, 0, 0, 0, 0, 0},
    },
    // Family 6: Pella-C, Pella-B.
    {
        {0, "Tool", 0, 1, "ADM Popup List Type", "<kToolText>", "CT1", "", "", 0.0f, 0.0f, 1, 0, 0, 1, 2},
        {1, "Speed", 1, 1, "ADM Spin Edit Type", "<kMediaSpeedText>", "20", "1", "30", 1.0f, 10.0f, 2, 0, 0, 1, 2},
        {2, "Press", 1, 1, "ADM Spin Edit Type", "<kMediaPressText>", "100", "10", "450", 1.0f, 10.0f, 2, 0, 0, 1, 2},
        {3, "Offset", 1, 1, "ADM Spin Edit Type", "<kMediaOffsetText>", "0.3F", "0.0F", "2.5F", 0.1f, 1.0f, 3, 2, 0, 1, 2},
        {CondEnd, "", 0, 0, "", "", "", "", "", 0.0f, 0.0f, 0, 0, 0, 0, 0},
    },
    // Family 7: Tarnex-R (family 1 with a real Speed, Press max 1500).
    {
        {0, "Tool", 0, 1, "ADM Popup List Type", "<kToolText>", "1", "", "", 0.0f, 0.0f, 1, 0, 1, 1, 2},
        {1, "Speed", 1, 1, "ADM Spin Edit Type", "<kMediaSpeedText>", "20", "0.2", "30", 0.1f, 1.0f, 3, 1, 1, 1, 2},
        {2, "Press", 1, 1, "ADM Spin Edit Type", "<kMediaPressText>", "100", "1", "1500", 1.0f, 10.0f, 2, 0, 1, 1, 2},
        {3, "Offset", 1, 1, "ADM Spin Edit Type", "<kMediaOffsetText>", "0.3F", "0.0F", "2.5F", 0.1f, 1.0f, 3, 2, 1, 1, 2},
        THETA_ROWS,
        DIVIDE_CUT_ROWS("5", "2"),
        {CondEnd, "", 0, 0, "", "", "", "", "", 0.0f, 0.0f, 0, 0, 0, 0, 0},
    },
};
// clang-format on

#undef THETA_ROWS
#undef DIVIDE_CUT_ROWS

// Searches the family's rows in order and returns a pointer into the constant table, which stays
// valid and must not be freed. Null means the family lacks the parameter: Press is found in family
// 1 but not in family 2, which has Rpm and CuttingDepth instead. Callers must test for null before
// reading the row, as ParamRow does.
const CondParamRow* FindCondParam(int family, int paramId) {
    // List indexes run to 8 but the table's families only to 7, so a valid list can still have no
    // family and gets null here. The test must precede the loop, which indexes the table with
    // family. CondEnd marks the end of a family and is never a parameter to look up.
    if (family < 0 || family >= kCondFamilyCount || paramId == CondEnd) return nullptr;
    for (const CondParamRow& row : CondParamTable[family]) {
        // Families 1, 3 and 7 fill 18 slots with their end row, family 0 only 5. The slots left
        // over are zero-filled, and their id 0 is also Tool's, so a loop that ran past CondEnd
        // would take them for Tool rows without a name.
        if (row.paramId == CondEnd) return nullptr;
        if (row.paramId == paramId) return &row;
    }
    return nullptr;
}

// True for rows that describe one value inside a set and have no element of their own. Their
// values sit together in the text of the Theta or DivideCut element, so AddConditionWithDefaults
// skips these rows; creating elements for them would store the same values twice.
bool IsCondSetMember(int paramId) {
    // Relies on the ids of each set being consecutive. In the table Theta1 to Theta6 are 11 to 16
    // and Direction to Length 18 to 22, so the headers 10 and 17 fall outside both ranges and
    // still get their elements. A new member needs an id inside its range, or it would be created
    // as an element.
    return (paramId >= CondTheta1 && paramId <= CondTheta6) || (paramId >= CondDirection && paramId <= CondLength);
}

// A set's header needs a text holding all its members at once, in the form the set scanners read,
// so its own default in the table is passed over. Every other row gives its default unchanged: a
// new Offset starts as 0.3F, with the suffix, and a new Press as 100. Changing a member's default,
// such as Limit's 30, therefore does not change what a new entry stores; that comes from
// kNewDivideCutText.
const char* NewCondElementText(const CondParamRow& row) {
    return row.valueType == CondValueThetaSet    ? kNewThetaText
           : row.valueType == CondValueDivideSet ? kNewDivideCutText
                                                 : row.defaultText;
}

}  // namespace plexant
