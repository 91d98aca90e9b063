// The condition parameter grid of the output-condition dialog: one grid row
// per parameter of the current family, three columns for three consecutive
// Condition rows of the selected medium. Builds the grid, shows a column from
// the list, reads the shown columns back and converts choice texts to the
// codes the condition files store.
//
// Item ids: label 1000 + 7j, check box 999 + 7j + 2c, editor 1000 + 7j + 2c
// for row j (0..16) and column c (1..3); each carries user data j * 65536 + c.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr int kGridRowLimit = 17;
constexpr int kGridColumns = 3;

constexpr int32_t kGridColumnStep = 28;

// State of the grid while the dialog is open.
struct ConditionGrid {
    hostsdk::DialogRef dialog = nullptr;
    int family = 0;                               // ConditionListIndex the grid was built for
    int rows = 0;                                 // parameter rows of the family
    int16_t scroll = 0;                           // Condition row shown in column 1
    bool firstColumnAvailability[kGridRowLimit];  // rules rows whose check box is only in column 1
};

extern ConditionGrid gGrid;

inline int32_t GridLabelId(int j) { return 1000 + 7 * j; }
inline int32_t GridCheckId(int j, int c) { return 999 + 7 * j + 2 * c; }
inline int32_t GridEditorId(int j, int c) { return 1000 + 7 * j + 2 * c; }
// (row, column) of a grid item's user data.
void SplitCellUserData(void* userData, int* row, int* column);

// Creates the grid for the current family into dialog.
int32_t BuildToolRows(hostsdk::DialogRef dialog);
// Fills column c (1..3) from Condition row `row` of the entry; raises on a read failure.
void ShowConditionColumn(int entry, int row, int c);
// Shows or hides column c and applies the per-row rules.
void ShowGridColumn(int c, bool show);
// Writes the shown columns (min(3, rowCount)) back into the entry; raises on failure.
void ReadConditionFromDialog(int entry, int rowCount);

// The stored code of a choice text (a displayed text or its key); an
// unmatched text is left as it is.
void ChoiceTextToCode(int paramId, char* text, size_t size);
// The key of a stored code; an unmatched code is left as it is.
void ChoiceCodeToText(int paramId, char* text, size_t size);

// Shows the divide-cut picture (162..165) that the first column's settings
// give, none while the divide cut is off.
void UpdateDivideCutPicture();

// Notify procedures of the grid.
void OnGridCheckBox(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnSharedEditorChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
