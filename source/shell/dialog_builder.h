// The dialog builder: every dialog is an empty host dialog whose items come
// from a static layout table (`DialogItemRow`s), with localised texts,
// pictures and tips, fitted to their texts; and the popup lists, filled from
// static key lists by `FillPopup`. All item work goes through the
// dialog-manager suites.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

struct DialogItemRow {
    int16_t id;           // -1 ends the table
    int32_t left;         // dialog units
    int32_t top;
    int32_t width;
    int32_t height;
    const char* type;     // the dialog manager's item type name
    int32_t anchor;       // how the item follows a size change (RelayoutDialogItems); 0 stays
    const char* textKey;  // localised; "" for none
    int32_t option;       // picture id, frame style, or justification 0 left, 1 centre, 2 right
    int32_t fitFlags;     // bit 0: never shrink the item to its text
};

constexpr int32_t kFitNoShrink = 1;
constexpr int32_t kSmallFont = 2;            // the dialog manager's small font code
constexpr int32_t kMeasureItemId = 2147483647;  // the temporary item that measures a text
constexpr int32_t kListEntryHeight = 19;

// Dialog layouts built here; the others belong to the dialogs that own them.
constexpr int32_t kSetupLayout = 5;
constexpr int32_t kToolSetupLayout = 6;
constexpr int32_t kToolSetupGridLayout = 7;     // added to layout 6 after its grid
constexpr int32_t kToolSetupPictureLayout = 8;  // likewise
constexpr int32_t kMediaNameLayout = 9;
constexpr int32_t kLauncherLayout = 10;
constexpr int32_t kAboutLayout = 17;
constexpr int32_t kCaution2Layout = 22;
constexpr int32_t kCautionLayout = 23;
constexpr int32_t kCautionNoticeLayout = 24;
constexpr int32_t kLimitHelpLayout = 34;
constexpr int32_t kIntroLayout = 32;
constexpr int32_t kAngleHelpLayout = 35;
constexpr int32_t kDialogLayoutCount = 36;

struct DialogLayout {
    int32_t width;
    int32_t height;
    const char* captionKey;     // localised, except the one fixed caption of layout 28
    const DialogItemRow* rows;  // null while the owning dialog has none
};

// The layout's record; null for a number that is no layout (25 to 27, outside 0..35).
const DialogLayout* FindDialogLayout(int32_t layout);

// Caption, size and centring on the work area (not for the launcher, layout
// 10), then every row's item. Raises UnknownError for an unknown layout.
void BuildDialog(hostsdk::DialogRef dialog, int32_t layout);

// The items of a layout's rows in a dialog built from another layout of
// the same size (nothing else of the dialog changes). Raises UnknownError
// for an unknown layout.
void CreateLayoutItems(hostsdk::DialogRef dialog, int32_t layout);

// Creates the items of rows (up to the id -1; none for null) in table order:
// text types get their localised text and justification, picture types
// their picture (normal, selected, disabled) and localised tip, frames their
// style and localised text; then each is fitted to its text. Raises
// UnknownError when the dialog manager makes no item.
void CreateRowItems(hostsdk::DialogRef dialog, const DialogItemRow* rows);

// Shrinks a text item to its text, or switches it to the small font when the
// text does not fit even on several lines.
void FitItemToText(hostsdk::ItemRef item, const char* type, int32_t fitFlags);

// A new text for an item of a layout's rows, fitted again as at build time:
// from its row's rectangle, moved or stretched as the dialog grew by delta,
// so that a longer text gets back the room a shorter one was fitted to. An
// item without a row in the layout keeps its rectangle.
void SetFittedText(hostsdk::DialogRef dialog, int32_t layout, int32_t id, const char* text, hostsdk::IntPoint delta);

// The row's rectangle after a size change of (dx, dy), by its anchor 0..9.
hostsdk::IntRect AnchoredRect(const DialogItemRow& row, int32_t dx, int32_t dy);

// Every existing item of rows: its rectangle recomputed from its row (not
// from its bounds), moved or stretched by its anchor, and fitted to its text.
void RelayoutRows(hostsdk::DialogRef dialog, const DialogItemRow* rows, hostsdk::IntPoint delta);
// RelayoutRows over the rows of a resizable layout: 0, 1, 2 and 29 only;
// after layout 2 in the plot dialog in tiled mode the rotate and alignment
// group goes back below the tiling controls (ShiftPlotItemGroup). Raises
// UnknownError for others.
void RelayoutDialogItems(hostsdk::DialogRef dialog, int32_t layout, hostsdk::IntPoint delta);

// Moves the plot dialog's items 59 to 70 (rotate, alignment grid and their
// labels) 30 pixels down in tiled mode, below the tiling controls, else 30 up.
void ShiftPlotItemGroup();

// Moves an item's bounds by (dx, dy).
void OffsetDialogItem(hostsdk::ItemRef item, int32_t dx, int32_t dy);

// The rows of popup list `listId` (the Japanese variant under a Japanese UI),
// ended by ""; null for an unknown list.
const char* const* PopupListRows(int32_t listId);

// (raises) Fills (with rebuild) the popup of item `itemId` from list `listId`,
// entry ids counting rows from 1 across "-" separators, and activates the
// entry whose text matches `currentKey`. Always returns 0; raises UnknownError
// for an unknown list or an item without a list.
int32_t FillPopup(hostsdk::DialogRef dialog, int32_t itemId, const char* currentKey, int32_t listId, bool rebuild);

}  // namespace plexant
