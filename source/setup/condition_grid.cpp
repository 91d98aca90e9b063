// The condition parameter grid. Divisions: choice lists and codes; item
// helpers; building; showing a column; reading back; handlers.
#include "setup/condition_grid.h"

#include <cstdio>
#include <cstring>

#include "conditions/condition_list.h"
#include "conditions/condition_params.h"
#include "shell/c_locale.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/output_condition.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/suites.h"
#include "shell/text_copy.h"

namespace plexant {

// Holds the state the functions below share: the dialog, the parameter family, the number of grid
// rows, the scroll position and the availability set by the first column. BuildToolRows fills it
// and must run first. Grid row j stands for row j of the family's parameter table, and grid column
// c, counted from 1, for Condition row scroll + c - 1. ShowConditionColumn brings stored values
// into the items, the handlers keep boxes, editors and picture in step, and
// ReadConditionFromDialog writes the values back. A number that is not available is mostly stored
// as -1.
ConditionGrid gGrid;

namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

constexpr const char* kGridSection = "[TOOL_SETUP_DIALOG]";

// ---- Choice lists and codes -------------------------------------------------------------

const char* const kMillingTools[] = {"<kMediaTarnToolMillngText>", ""};
// The empty string ends each list; FillChoices stops there and would run past the array without
// it.
const char* const kCutDirections[] = {"<kMediaUpCutText>", "<kMediaDownCutText>", ""};
const char* const kDirections[] = {"<kMediaOutToInText>", "<kMediaInToOutText>", ""};
const char* const kPositions[] = {"<kMediaFromEndText>", "<kMediaFromStartText>", ""};

// The keys a popup editor of the family offers for the parameter; null when none.
const char* const* ChoiceKeys(int family, int paramId) {
    // The tool list depends on the family, with families 1 and 7 sharing one; the lists of the
    // other parameters are the same for every family.
    switch (paramId) {
        case CondTool:
            switch (family) {
                case 0: return PopupListRows(164);
                case 1: case 7: return PopupListRows(165);
                case 2: return kMillingTools;
                case 3: return PopupListRows(173);
                case 4: return PopupListRows(175);
                default: return PopupListRows(178);
            }
        case CondCutDirection: return kCutDirections;
        case CondDirection: return kDirections;
        case CondPosition: return kPositions;
        default: return nullptr;
    }
}

// One row pairs a stored code with the key of its text and serves both directions of the
// conversion. Codes repeat between parameters: "0" is up-cut for CondCutDirection but from-the-end
// for CondPosition, so a lookup must compare paramId too.
struct ChoiceCode {
    int paramId;
    const char* code;
    const char* key;
};
constexpr ChoiceCode kChoiceCodes[] = {
    {CondTool, "10", "<kMediaTarnToolPenText>"},         {CondTool, "11", "<kMediaTarnToolSwivelText>"},
    {CondTool, "12", "<kMediaTarnToolThetaCutterText>"}, {CondTool, "13", "<kMediaTarnToolRCutterText>"},
    {CondTool, "14", "<kMediaTarnToolRecCutterText>"},   {CondTool, "15", "<kMediaTarnToolRollerText>"},
    {CondTool, "16", "<kMediaTarnToolMillngText>"},      {CondCutDirection, "0", "<kMediaUpCutText>"},
    {CondCutDirection, "1", "<kMediaDownCutText>"},      {CondDirection, "0", "<kMediaOutToInText>"},
    {CondDirection, "1", "<kMediaInToOutText>"},         {CondPosition, "0", "<kMediaFromEndText>"},
    {CondPosition, "1", "<kMediaFromStartText>"},
};

// ---- Item helpers ---------------------------------------------------------------------------

ItemRef GridItem(int32_t id) { return gGrid.dialog != nullptr ? sADMDialog->DialogGetItem(gGrid.dialog, id) : nullptr; }

// Does no range check: j has to lie below gGrid.rows, or, while building, at or before the row
// that holds CondEnd.
const CondParamRow& Row(int j) { return CondParamTable[gGrid.family][j]; }

bool IsPopup(const CondParamRow& row) { return std::strcmp(row.editorType, hostsdk::kPopupListType) == 0; }

// Packs row and column into the pointer-sized user data, so that a handler finds its cell without
// a search. Labels use column 0, which OnGridCheckBox rejects.
void* CellUserData(int j, int c) { return reinterpret_cast<void*>(static_cast<intptr_t>(j) * 65536 + c); }

// Takes a position and a size and makes the corner rectangle from them. A failed creation raises,
// so callers can use the returned item without a null check.
ItemRef CreateGridItem(int32_t id, const char* type, int32_t left, int32_t top, int32_t width, int32_t height,
                       int j, int c) {
    const hostsdk::DialogRect rect{left, top, left + width, top + height};
    ItemRef item = sADMDialog->DialogCreateItem(gGrid.dialog, id, type, &rect, nullptr, nullptr);
    if (item == nullptr) RaiseIfError(UnknownError);
    sADMItem->ItemSetUserData(item, CellUserData(j, c));
    return item;
}

// Shows a text in a popup; a text that no entry has becomes an extra entry,
// so that reading the popup back gives what was stored.
void SetPopupText(ItemRef popup, const char* text) {
    hostsdk::ListRef list = popup != nullptr ? sADMItem->ItemGetList(popup) : nullptr;
    if (list == nullptr) return;
    // The count is taken before the search and then serves as the place of the extra entry.
    const int32_t count = sADMList->ListNumberOfEntries(list);
    for (int32_t k = 0; k < count; ++k) {
        hostsdk::EntryRef entry = sADMList->ListIndexEntry(list, k);
        char entryText[kConditionTextSize] = {};
        sADMEntry->EntryGetText(entry, entryText, sizeof entryText);
        if (std::strcmp(entryText, text) == 0) {
            sADMEntry->EntryActivate(entry, 1);
            return;
        }
    }
    hostsdk::EntryRef extra = sADMList->ListInsertEntry(list, count);
    if (extra == nullptr) RaiseIfError(UnknownError);
    // IDs run one ahead of the index, as in FillChoices: with three entries, IDs 1 to 3, the extra
    // one gets index 3 and ID 4. It stays in the list, so a later call with the same text finds
    // it.
    sADMEntry->EntrySetID(extra, count + 1);
    sADMEntry->EntrySetText(extra, text);
    sADMEntry->EntryActivate(extra, 1);
}

void FillChoices(ItemRef popup, const char* const* keys) {
    hostsdk::ListRef list = sADMItem->ItemGetList(popup);
    // A parameter without a choice list leaves its popup empty; SetPopupText then adds the stored
    // text as an entry.
    if (list == nullptr || keys == nullptr) return;
    for (int32_t k = 0; keys[k][0] != '\0'; ++k) {
        hostsdk::EntryRef entry = sADMList->ListInsertEntry(list, k);
        if (entry == nullptr) RaiseIfError(UnknownError);
        sADMEntry->EntrySetID(entry, k + 1);
        sADMEntry->EntrySetText(entry, Localize(keys[k]));
    }
    // Activates the first choice, so that the popup shows an entry before a stored value is set.
    // An empty list gives no entry and is left alone.
    if (hostsdk::EntryRef first = sADMList->ListIndexEntry(list, 0)) sADMEntry->EntryActivate(first, 1);
}

float ScanFloat(const char* text) {
    // Text that holds no number leaves the 0 set here.
    float value = 0.0f;
    ScanC(text, "%f", &value);
    return value;
}

// These reals belong to a theta or divide-cut set. The set's head row shows and writes them in one
// piece, so the column loops skip them as single parameters. The range test needs CondTheta1 to
// CondTheta6 to be consecutive values.
bool IsSetMemberReal(const CondParamRow& row) {
    return row.paramId == CondLimit || row.paramId == CondAngle || row.paramId == CondLength ||
           (row.paramId >= CondTheta1 && row.paramId <= CondTheta6);
}

// The two popups inside the divide-cut set, skipped by the column loops for the same reason as the
// reals of a set.
bool IsDivideChoice(const CondParamRow& row) { return row.paramId == CondDirection || row.paramId == CondPosition; }

// The displayed text of a popup turned into its stored code.
void PopupCode(ItemRef popup, int paramId, char* text, size_t size) {
    // Cleared first, so a missing popup gives an empty text. A text that matches no choice passes
    // through unchanged.
    text[0] = '\0';
    if (popup != nullptr) sADMItem->ItemGetText(popup, text, static_cast<int32_t>(size));
    ChoiceTextToCode(paramId, text, size);
}

// A missing editor reads as 0, which keeps the set texts complete.
float EditorFloat(int j, int c) {
    ItemRef editor = GridItem(GridEditorId(j, c));
    return editor != nullptr ? sADMItem->ItemGetFloatValue(editor) : 0.0f;
}

// A row whose check box only the first column has: one availability for
// every Condition row of the entry (the divide-cut head, the milling box, the
// values of the roll cutters' lists).
bool SharesAvailability(const CondParamRow& row) { return row.perColumnCheck == 0 && row.hasCheckBox == 1; }

// Whether the cell of a row ruled by its first column counts as available.
bool CellAvailable(int j, int c) {
    const CondParamRow& row = Row(j);
    // After scrolling, grid column 1 shows a later Condition row and its box is hidden, so the box
    // cannot be asked. With scroll 2, even c = 1 takes the remembered flag; with scroll 0, column
    // 1 reads its own box.
    if (row.perColumnCheck == 0 && (c > 1 || gGrid.scroll > 0)) return gGrid.firstColumnAvailability[j];
    return ItemBool(GridItem(GridCheckId(j, c))) != 0;
}

// Whether the entry's first Condition row has the value of a row set
// (not the unset mark -1).
bool FirstRowAvailable(int entry, const CondParamRow& row) {
    // Reads the stored list, not the dialog, so the answer holds for whichever Condition rows are
    // shown. The value type decides which reader is used; -1 is exact as a float, so the plain
    // comparison works.
    if (row.valueType == CondValueInt) {
        int16_t v = 0;
        RaiseIfError(ReadConditionParamShort(gGrid.family, entry, 0, row.paramId, &v));
        return v != -1;
    }
    float v = 0.0f;
    RaiseIfError(ReadConditionParamFloat(gGrid.family, entry, 0, row.paramId, &v));
    return v != -1.0f;
}

// The divide-cut set of column c as the file keeps it, the availability its head's.
void DivideCutText(int j, int c, char* text, size_t size) {
    // The set's members sit at fixed distances below the head j: direction +1, limit +2, angle +3,
    // position +4, length +5. Callers make sure that j + 5 is still a grid row. A result looks
    // like "Available=1,[0][5.0][30.0][1][2.5]".
    char direction[kConditionTextSize], position[kConditionTextSize];
    PopupCode(GridItem(GridEditorId(j + 1, c)), CondDirection, direction, sizeof direction);
    PopupCode(GridItem(GridEditorId(j + 4, c)), CondPosition, position, sizeof position);
    FormatC(text, size, "Available=%hd,[%s][%.1f][%.1f][%s][%.1f]", static_cast<int16_t>(CellAvailable(j, c)),
            direction, EditorFloat(j + 2, c), EditorFloat(j + 3, c), position, EditorFloat(j + 5, c));
}

// A sunken frame round the label and its text.
void DrawGridLabel(ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    hostsdk::DialogRect rect{};
    sADMDrawer->DrawerGetBoundsRect(drawer, &rect);
    sADMDrawer->DrawerDrawSunkenRect(drawer, &rect);
    char text[kConditionTextSize] = {};
    sADMItem->ItemGetText(item, text, sizeof text);
    sADMDrawer->DrawerSetColour(drawer, 0);
    // Starts the text 3 pixels in from the frame, with its baseline 13 pixels down in the 20-pixel
    // label.
    const hostsdk::DialogPoint baseline{rect.left + 3, rect.top + 13};
    sADMDrawer->DrawerDrawText(drawer, text, &baseline);
}

}  // namespace

// Undoes CellUserData: 196610 divided by 65536 gives row 3, and the remainder gives column 2. This
// works as long as columns stay below 65536.
void SplitCellUserData(void* userData, int* row, int* column) {
    const intptr_t value = reinterpret_cast<intptr_t>(userData);
    *row = static_cast<int>(value / 65536);
    *column = static_cast<int>(value % 65536);
}

// Works in place. The text may be the localized wording, found again through its key, or the key
// itself, so both are compared. Without a match it stays as it is, which lets an extra entry made
// by SetPopupText be stored unchanged.
void ChoiceTextToCode(int paramId, char* text, size_t size) {
    const char* key = KeyForText(kGridSection, text);
    for (const ChoiceCode& c : kChoiceCodes)
        if (c.paramId == paramId && (std::strcmp(key, c.key) == 0 || std::strcmp(text, c.key) == 0)) {
            CopyUtf8Cut(text, size, c.code);
            return;
        }
}

// Gives the key and not the wording, so callers pass the result to Localize; "11" becomes
// "<kMediaTarnToolSwivelText>". The buffer must have room for the key, which is longer than the
// code. An unknown code stays unchanged.
void ChoiceCodeToText(int paramId, char* text, size_t size) {
    for (const ChoiceCode& c : kChoiceCodes)
        if (c.paramId == paramId && std::strcmp(text, c.code) == 0) {
            CopyUtf8Cut(text, size, c.key);
            return;
        }
}

// ---- Building ---------------------------------------------------------------------------------

int32_t BuildToolRows(DialogRef dialog) {
    // The dialog and the family are set before anything else, because CreateGridItem, GridItem and
    // Row read them from gGrid.
    gGrid.dialog = dialog;
    gGrid.family = CurrentConditionListIndex();
    // Row uses the family as an index into CondParamTable without a check, so a bad one has to
    // stop here.
    if (gGrid.family < 0 || gGrid.family >= kCondFamilyCount) RaiseIfError(UnknownError);
    gGrid.rows = 0;
    gGrid.scroll = 0;
    // The first grid row has no room set apart for a box: its editors start at the box's place and
    // are 110 wide, the others start 21 pixels further right and are 89 wide. Both end at the same
    // edge, 267 + 110 = 288 + 89 = 377.
    static constexpr int32_t kCheckLeft[] = {267, 395, 524};
    static constexpr int32_t kFirstEditorLeft[] = {267, 395, 524};
    static constexpr int32_t kEditorLeft[] = {288, 416, 545};
    for (int j = 0; j < kGridRowLimit && Row(j).paramId != CondEnd; ++j) {
        const CondParamRow& row = Row(j);
        // Counted up as the rows are built, so if a creation raises, the count covers no row that
        // was not begun.
        gGrid.rows = j + 1;
        gGrid.firstColumnAvailability[j] = true;
        ItemRef label = CreateGridItem(GridLabelId(j), hostsdk::kTextStaticType, 27, 183 + 20 * j,
                                       (j == 13 || j == 14) ? 201 : 219, 20, j, 0);
        sADMItem->ItemSetText(label, Localize(row.labelKey));
        sADMItem->ItemSetDrawProc(label, DrawGridLabel);
        for (int c = 1; c <= kGridColumns; ++c) {
            // Box and editor are created for every cell and hidden where the table has none, so
            // each cell's IDs lead to an item.
            ItemRef box = CreateGridItem(GridCheckId(j, c), hostsdk::kTextCheckBoxType, kCheckLeft[c - 1],
                                         185 + 20 * j, 17, 17, j, c);
            ShowItem(box, row.hasCheckBox == 1);
            SetItemNotify(box, OnGridCheckBox);
            const int32_t top = j == 0 ? 182 : (j == 12 || j == 15) ? 182 + 20 * j : 184 + 20 * j;
            ItemRef editor = CreateGridItem(GridEditorId(j, c), row.editorType,
                                            j == 0 ? kFirstEditorLeft[c - 1] : kEditorLeft[c - 1], top,
                                            j == 0 ? 110 : 89, 18, j, c);
            ShowItem(editor, row.hasEditor == 1);
            if (IsPopup(row)) {
                FillChoices(editor, ChoiceKeys(gGrid.family, row.paramId));
                // The numeric settings below do not apply to a popup.
                continue;
            }
            sADMItem->ItemSetUnits(editor, 0);
            sADMItem->ItemSetSmallIncrement(editor, row.smallStep);
            sADMItem->ItemSetLargeIncrement(editor, row.largeStep);
            // The table keeps limits and default as text. They are scanned as floats for both
            // value types; an integer row then drops the fraction.
            const float low = ScanFloat(row.minText), high = ScanFloat(row.maxText), value = ScanFloat(row.defaultText);
            if (row.valueType == CondValueInt) {
                sADMItem->ItemSetPrecision(editor, 0);
                sADMItem->ItemSetMinIntValue(editor, static_cast<int32_t>(low));
                sADMItem->ItemSetMaxIntValue(editor, static_cast<int32_t>(high));
                sADMItem->ItemSetIntValue(editor, static_cast<int32_t>(value));
            } else if (row.valueType == CondValueReal) {
                sADMItem->ItemSetPrecision(editor, row.decimals);
                sADMItem->ItemSetMinFloatValue(editor, low);
                sADMItem->ItemSetMaxFloatValue(editor, high);
                sADMItem->ItemSetFloatValue(editor, value);
            }
        }
        // Where one editor rules all columns, the first column's gets the handler that copies its
        // value to the others. This waits until the inner loop has created them all.
        if (row.perColumnEditor == 0 && row.hasEditor == 1)
            SetItemNotify(GridItem(GridEditorId(j, 1)), OnSharedEditorChanged);
    }
    return 0;
}

// ---- Showing a column ----------------------------------------------------------------------------

void ShowConditionColumn(int entry, int row, int c) {
    // The caller passes the Condition row that belongs to this column, gGrid.scroll + c - 1,
    // because ReadConditionFromDialog writes the column back to that row. Set heads fill the
    // editors of the rows below them, and those rows are skipped when their turn comes.
    const int index = gGrid.family;
    char text[kConditionTextSize] = {};
    // Condition rows are numbered from 1 for the user: with scroll 2, column 1 shows "3".
    std::snprintf(text, sizeof text, "%d", gGrid.scroll + c);
    if (ItemRef number = GridItem(kColumnNumberItem + kGridColumnStep * (c - 1))) sADMItem->ItemSetText(number, text);
    for (int j = 0; j < gGrid.rows; ++j) {
        const CondParamRow& p = Row(j);
        ItemRef box = GridItem(GridCheckId(j, c));
        ItemRef editor = GridItem(GridEditorId(j, c));
        bool available = true;
        switch (p.valueType) {
            case CondValueList:
                if (IsDivideChoice(p)) continue;
                RaiseIfError(ReadConditionParamText(index, entry, row, p.paramId, text));
                ChoiceCodeToText(p.paramId, text, sizeof text);
                // The stored code has become a key by now, and Localize turns it into the wording
                // the popup lists. A code without a choice ends up as an extra entry.
                SetPopupText(editor, Localize(text));
                EnableItem(editor, true);
                break;
            case CondValueInt: {
                int16_t v = 0;
                RaiseIfError(ReadConditionParamShort(index, entry, row, p.paramId, &v));
                // With a shared check box the entry's first Condition row decides, whichever row
                // is shown, so the flag kept for column 1 stays right after scrolling.
                available = SharesAvailability(p) ? FirstRowAvailable(entry, p) : v != -1;
                // The unset mark is not shown: a stored -1 with a default of 5 appears as a
                // disabled 5 with the box off. Switching the box on then starts from the default.
                if (v == -1) v = static_cast<int16_t>(ScanFloat(p.defaultText));
                sADMItem->ItemSetIntValue(editor, v);
                SetItemBool(box, available);
                EnableItem(editor, available);
                break;
            }
            case CondValueReal: {
                if (IsSetMemberReal(p)) continue;
                float v = 0.0f;
                RaiseIfError(ReadConditionParamFloat(index, entry, row, p.paramId, &v));
                available = SharesAvailability(p) ? FirstRowAvailable(entry, p) : v != -1.0f;
                if (v == -1.0f) v = ScanFloat(p.defaultText);
                sADMItem->ItemSetFloatValue(editor, v);
                SetItemBool(box, available);
                EnableItem(editor, available);
                break;
            }
            case CondValueThetaSet: {
                int16_t on = 0;
                float corrections[kThetaCount] = {};
                RaiseIfError(ReadThetaSet(index, entry, row, &on, corrections));
                available = on != 0;
                // The corrections go into the rows directly below the head; the second condition
                // stops at the end of the grid if the set is cut short.
                for (int k = 0; k < kThetaCount && j + 1 + k < gGrid.rows; ++k) {
                    ItemRef member = GridItem(GridEditorId(j + 1 + k, c));
                    sADMItem->ItemSetFloatValue(member, corrections[k]);
                    EnableItem(member, available);
                }
                SetItemBool(box, available);
                break;
            }
            case CondValueDivideSet: {
                // One set for the whole medium: every column shows the first row's.
                DivideCutSet set{};
                RaiseIfError(ReadDivideCutSet(index, entry, 0, &set));
                available = set.available != 0;
                // A set cut short by the grid's end fills none of its members, but its
                // availability is still recorded after the switch.
                if (j + 5 >= gGrid.rows) break;
                // The codes become their keys, which are longer than the set's code fields.
                char direction[kConditionTextSize], position[kConditionTextSize];
                CopyUtf8Cut(direction, sizeof direction, set.direction);
                CopyUtf8Cut(position, sizeof position, set.position);
                ChoiceCodeToText(CondDirection, direction, sizeof direction);
                ChoiceCodeToText(CondPosition, position, sizeof position);
                SetPopupText(GridItem(GridEditorId(j + 1, c)), Localize(direction));
                sADMItem->ItemSetFloatValue(GridItem(GridEditorId(j + 2, c)), set.limit);
                sADMItem->ItemSetFloatValue(GridItem(GridEditorId(j + 3, c)), set.angle);
                SetPopupText(GridItem(GridEditorId(j + 4, c)), Localize(position));
                sADMItem->ItemSetFloatValue(GridItem(GridEditorId(j + 5, c)), set.length);
                for (int k = 1; k <= 5; ++k) EnableItem(GridItem(GridEditorId(j + k, c)), available);
                SetItemBool(box, available);
                break;
            }
            default: break;
        }
        // A group head has no editor of its own: its availability is the group's flag.
        if (p.perColumnCheck == 0 && c == 1) gGrid.firstColumnAvailability[j] = available;
    }
}

void ShowGridColumn(int c, bool show) {
    // The items of neighbouring columns lie kGridColumnStep IDs apart, so one offset moves both ID
    // ranges to column c. ShowConditionColumn has to fill column 1 beforehand, since the flags
    // used further down come from there.
    const int32_t offset = kGridColumnStep * (c - 1);
    for (int32_t id = kColumnNumberItem + offset; id <= kRemoveRowItem + offset; ++id) ShowItem(GridItem(id), show);
    for (int32_t id = kFirstColumnLineItem + offset; id <= kLastColumnLineItem + offset; ++id)
        ShowItem(GridItem(id), show);
    // Runs after the loop above because it overrides what that did to the remove button. Copying
    // is offered in families 1, 2, 3 and 7, and removing once the grid is scrolled away from the
    // first Condition row.
    if (c == 1) {
        const int f = gGrid.family;
        ShowItem(GridItem(kCopyRowItem), show && (f == 1 || f == 2 || f == 3 || f == 7));
        ShowItem(GridItem(kRemoveRowItem), show && gGrid.scroll != 0);
    }
    for (int j = 0; j < gGrid.rows; ++j) {
        const CondParamRow& row = Row(j);
        ItemRef box = GridItem(GridCheckId(j, c));
        ItemRef editor = GridItem(GridEditorId(j, c));
        ShowItem(editor, show && row.hasEditor == 1);
        ShowItem(box, show && row.hasCheckBox == 1);
        // The same test as in CellAvailable: the cell is not in the entry's first Condition row,
        // so the first column's flags rule it.
        const bool ruledByFirst = c > 1 || gGrid.scroll > 0;
        if (row.perColumnCheck == 0 && ruledByFirst) {
            ShowItem(box, false);
            if (row.hasEditor == 1) EnableItem(editor, gGrid.firstColumnAvailability[j]);
        }
        // Comes last because the block above may have just enabled this editor; a shared value can
        // be edited in the first Condition row's column alone.
        if (row.perColumnEditor == 0 && ruledByFirst) EnableItem(editor, false);
    }
}

// ---- Reading back ---------------------------------------------------------------------------------

namespace {

// The settings of the whole medium, from the first column into every
// Condition row of the entry, shown or not: the divide-cut set, and the
// availability of the rows whose check box only the first column has (a row
// not shown that becomes available takes the default the grid shows it with).
void WriteMediumSettings(int entry, int rowCount, int columns) {
    const int index = gGrid.family;
    for (int j = 0; j < gGrid.rows; ++j) {
        const CondParamRow& p = Row(j);
        char text[kConditionTextSize] = {};
        if (p.valueType == CondValueDivideSet) {
            if (j + 5 >= gGrid.rows) continue;
            // Column 1 holds the set at every scroll position, since ShowConditionColumn fills it
            // from Condition row 0. The text is built once and written unchanged to all rows.
            DivideCutText(j, 1, text, sizeof text);
            for (int row = 0; row < rowCount; ++row)
                RaiseIfError(WriteConditionParam(index, entry, row, p.paramId, text));
            continue;
        }
        if (!SharesAvailability(p) || (p.valueType != CondValueInt && p.valueType != CondValueReal)) continue;
        const bool available = CellAvailable(j, 1);
        for (int row = 0; row < rowCount; ++row) {
            // With five Condition rows, scroll 1 and three columns, rows 1 to 3 are skipped here,
            // and rows 0 and 4 are brought into line.
            if (row >= gGrid.scroll && row < gGrid.scroll + columns) continue;  // written from its column
            float v = 0.0f;
            if (p.valueType == CondValueInt) {
                int16_t stored = 0;
                RaiseIfError(ReadConditionParamShort(index, entry, row, p.paramId, &stored));
                v = stored;
            } else {
                RaiseIfError(ReadConditionParamFloat(index, entry, row, p.paramId, &v));
            }
            // Touches a row just when its availability changes, so values set earlier survive. If
            // the setting is available, a stored 2.5 stays and a -1 becomes the default; if it is
            // not, 2.5 becomes -1 and a -1 stays.
            if ((v != -1.0f) == available) continue;
            const float written = available ? ScanFloat(p.defaultText) : -1.0f;
            if (p.valueType == CondValueInt) std::snprintf(text, sizeof text, "%hd", static_cast<int16_t>(written));
            else FormatC(text, sizeof text, "%f", written);
            RaiseIfError(WriteConditionParam(index, entry, row, p.paramId, text));
        }
    }
}

}  // namespace

void ReadConditionFromDialog(int entry, int rowCount) {
    const int index = gGrid.family;
    // An entry with fewer Condition rows than grid columns has unused columns, which must not be
    // read. The scroll position has to keep scroll + columns within rowCount, or the loop would
    // write to rows the entry does not have.
    const int columns = rowCount < kGridColumns ? rowCount : kGridColumns;
    for (int c = 1; c <= columns; ++c) {
        const int row = gGrid.scroll + c - 1;
        for (int j = 0; j < gGrid.rows; ++j) {
            const CondParamRow& p = Row(j);
            ItemRef editor = GridItem(GridEditorId(j, c));
            char text[kConditionTextSize] = {};
            switch (p.valueType) {
                case CondValueList:
                    if (IsDivideChoice(p)) continue;
                    sADMItem->ItemGetText(editor, text, sizeof text);
                    ChoiceTextToCode(p.paramId, text, sizeof text);
                    break;
                case CondValueInt: {
                    // A cell that is not available stores -1 and loses the number in its editor,
                    // so a real value of -1 cannot be told from an unset one.
                    const int16_t v =
                        CellAvailable(j, c) ? static_cast<int16_t>(sADMItem->ItemGetIntValue(editor)) : -1;
                    std::snprintf(text, sizeof text, "%hd", v);
                    break;
                }
                case CondValueReal: {
                    if (IsSetMemberReal(p)) continue;
                    float v = -1.0f;
                    // An unavailable cell normally keeps the -1. Where one editor serves all
                    // columns, the value of column 1's editor is stored instead.
                    if (CellAvailable(j, c)) v = sADMItem->ItemGetFloatValue(editor);
                    else if (p.perColumnEditor == 0) v = EditorFloat(j, 1);
                    FormatC(text, sizeof text, "%f", v);
                    break;
                }
                case CondValueThetaSet: {
                    float t[kThetaCount] = {};
                    // Reads the six rows below the head. The format that follows has six fixed
                    // places, so a change of kThetaCount needs a change there too. Values are
                    // rounded to one decimal when stored.
                    for (int k = 0; k < kThetaCount; ++k) t[k] = EditorFloat(j + 1 + k, c);
                    FormatC(text, sizeof text, "Available=%hd,[%.1f][%.1f][%.1f][%.1f][%.1f][%.1f]",
                            static_cast<int16_t>(CellAvailable(j, c)), t[0], t[1], t[2], t[3], t[4], t[5]);
                    break;
                }
                default: continue;  // the divide-cut set is the medium's: below
            }
            RaiseIfError(WriteConditionParam(index, entry, row, p.paramId, text));
        }
    }
    WriteMediumSettings(entry, rowCount, columns);
}

// ---- Divide-cut picture and handlers ------------------------------------------------------------

void UpdateDivideCutPicture() {
    int head = -1;
    for (int j = 0; j < gGrid.rows; ++j)
        if (Row(j).valueType == CondValueDivideSet) head = j;
    // All pictures are hidden before any check, so a family without the set, or a set switched
    // off, is left with none showing.
    for (int32_t id = kDivideCutPictureItem; id <= kLastDivideCutPictureItem; ++id) ShowItem(GridItem(id), false);
    // Position, at head + 4, is the last member the picture needs; the length below it plays no
    // part.
    if (head < 0 || head + 4 >= gGrid.rows || !CellAvailable(head, 1)) return;
    char direction[kConditionTextSize], position[kConditionTextSize];
    PopupCode(GridItem(GridEditorId(head + 1, 1)), CondDirection, direction, sizeof direction);
    PopupCode(GridItem(GridEditorId(head + 4, 1)), CondPosition, position, sizeof position);
    const int d = std::strcmp(direction, "1") == 0 ? 1 : 0;
    const int p = std::strcmp(position, "1") == 0 ? 1 : 0;
    // The pictures are ordered by direction, then position: direction "1" with position "0" gives
    // d = 1 and p = 0, the third picture at offset 2. A code other than "1" counts as 0.
    ShowItem(GridItem(kDivideCutPictureItem + 2 * d + p), true);
}

void OnGridCheckBox(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        int j = 0, c = 0;
        SplitCellUserData(sADMItem->ItemGetUserData(item), &j, &c);
        // Guards the table and the flag array against user data that belongs to no grid cell.
        if (j < 0 || j >= gGrid.rows || c < 1 || c > kGridColumns) return;
        const bool on = ItemBool(item) != 0;
        const CondParamRow& row = Row(j);
        EnableItem(GridItem(GridEditorId(j, c)), on);
        if (row.perColumnCheck == 0 && c == 1) {
            // The flag has to follow the box, because CellAvailable answers from it for the other
            // columns and for a scrolled grid.
            gGrid.firstColumnAvailability[j] = on;
            for (int other = 2; other <= kGridColumns; ++other) EnableItem(GridItem(GridEditorId(j, other)), on);
        }
        // The group's members: six theta bands, five divide-cut settings.
        const int members = row.valueType == CondValueThetaSet    ? kThetaCount
                            : row.valueType == CondValueDivideSet ? 5
                                                                  : 0;
        // The head row's own editor was handled above; this carries the state to the members in
        // the clicked column, up to the end of the grid.
        for (int k = 1; k <= members && j + k < gGrid.rows; ++k) EnableItem(GridItem(GridEditorId(j + k, c)), on);
        const int f = gGrid.family;
        if (f == 1 || f == 3 || f == 7) UpdateDivideCutPicture();
    });
}

void OnSharedEditorChanged(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        // Each grid row takes seven consecutive IDs from 1002 on, so the division drops the place
        // within the row: IDs 1023 to 1029 all give row 3.
        const int j = (sADMItem->ItemGetID(item) - 1002) / 7;
        if (j < 0 || j >= gGrid.rows) return;
        const CondParamRow& row = Row(j);
        // Column 1 is the source, so copying starts at 2. The other columns then show the value
        // that ReadConditionFromDialog will read from their own editors.
        for (int c = 2; c <= kGridColumns; ++c) {
            ItemRef other = GridItem(GridEditorId(j, c));
            if (other == nullptr) continue;
            if (row.valueType == CondValueInt) {
                sADMItem->ItemSetIntValue(other, static_cast<int16_t>(sADMItem->ItemGetIntValue(item)));
            } else if (row.valueType == CondValueReal) {
                sADMItem->ItemSetFloatValue(other, sADMItem->ItemGetFloatValue(item));
            } else if (row.valueType == CondValueList) {
                char text[kConditionTextSize] = {};
                sADMItem->ItemGetText(item, text, sizeof text);
                // If the other popup lacks the text, for instance an extra entry of column 1,
                // SetPopupText adds it there too.
                SetPopupText(other, Localize(text));
            }
        }
        // Direction and position choose the picture, so a change of either one redraws it; other
        // shared rows have no effect on it.
        if (IsDivideChoice(row)) UpdateDivideCutPicture();
    });
}

}  // namespace plexant
