// The plot layout model: where and how large the collected art lands on the
// sheet (sheet, origin, scales, copies, spacing, frame, marks, mirror,
// rotation, unit), and the rules that keep those SettingsBlock fields
// consistent: the recalculation after each kind of change, copies and total
// size, the over-sheet test, the 51 m limit, rotation, alignment and fit,
// and the snapshot at open with its reset. It works on gSettings alone and
// calls no item of the dialog (layout_items.h shows it in the items).
#pragma once
#include <cstdint>

#include "art/plot_units.h"
#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr float kMaxPlotLength = 144566.921875f;  // points: 51 m, the longest plot
constexpr float kOverSheetTolerance = 0.01f;      // points an edge may pass the sheet
constexpr float kMinSingleSizeExtra = 0.1f;       // points above 1 % of the object
constexpr float kMarkSizeMinPt = 8.503908f;       // 3 mm as the items take it
constexpr float kMarkSizeMaxPt = 85.042206f;      // 3 cm
constexpr float kFrameMarginMaxPt = 72283.46f;    // 25.5 m
constexpr float kItemLengthMaxPt = 144566.92f;

// Change codes of RecalcPlotLayout besides the item ids.
constexpr int32_t kRecalcGeneral = 0;
constexpr int32_t kRecalcPlotTime = 9;

// ConvertCopiesSize kinds.
enum CopiesSizeKind : int16_t {
    kSingleWidthFromTotal = 0,
    kSingleHeightFromTotal = 1,
    kTotalWidthFromSingle = 2,
    kTotalHeightFromSingle = 3,
};

// ---- The model ------------------------------------------------------------------

// Converts between the size of one copy and the size of all copies (with
// spacing and frames; tiles by their cut margins). Rounded to float.
float ConvertCopiesSize(int16_t kind, float value);

// The single sizes: the object size at the current scales.
float SingleWidth();
float SingleHeight();

// Recomputes what depends on the change `code` (an item id, 9 at plot time,
// anything else the general rule). Raises only what PlotBounds raises.
void RecalcPlotLayout(int32_t code);

// The plot passes the sheet by more than 0.01 pt, or starts before it.
bool LayoutExceedsSheet();

// True when the plot stays within 51 m and has copies; otherwise shows the
// caution when asked and answers false.
bool CheckPlotSizeLimit(bool show, int32_t caution);

// 90 after 0, 180 after 90, 270 after 180, 0 after 270; -1 for any other.
int32_t NextRotation(int32_t rotation);

// Whether the mark-size warning (item 78) shows.
bool MarkSizeWarningShown();

// The bounds the layout is computed from (PlotBounds unless replaced).
using LayoutBoundsProc = void (*)(hostsdk::RealRect* bounds);
void SetLayoutBoundsProc(LayoutBoundsProc proc);  // null: PlotBounds

// 1 when no entry of the current separation is included.
int32_t NothingIncluded();

// The origin that the alignment button `buttonId` (61..69) gives; false for another id.
bool AlignedOrigin(int32_t buttonId, float* originX, float* originY);
// Fits the plot to the sheet; FitErr with the layout as it was when it cannot fit.
int32_t FitLayoutToSheet();
// The tile numbering order's picture.
int32_t BuildOrderPicture(int32_t order);

// ---- The layout at open -------------------------------------------------------------

// Takes the snapshot the reset returns to and copies of the layer and colour
// entries (order, inclusion, assignment), and applies the favourites when
// they are set to apply at open.
void TakeLayoutSnapshot();
// Back to the layout at open: scales, copies, mirror, rotation, zoom, tabs
// and tools reset, the snapshot's values and entries back, the tiling mode
// left, the layout recomputed.
void ResetLayoutToSnapshot();

}  // namespace plexant
