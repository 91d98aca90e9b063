// The plot layout: where and how large the collected art lands on the sheet
// (sheet, origin, scales, copies, spacing, frame, marks, mirror, rotation,
// unit), and the rules that keep those SettingsBlock fields consistent: the
// recalculation after each kind of change, copies and total size, the limits
// of the numeric items, the over-sheet test, the 51 m limit, rotation, frame,
// unit, item enabling, the snapshot at open with its reset, the sheet size
// read from the plotter and the switch into and out of the tiling mode.
//
// The arithmetic works on gSettings alone. The dialog parts reach the plot
// dialog's items through gSettings->plotDialogItems and skip an item that is
// not there, so the model runs without an open dialog.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr float kMaxPlotLength = 144566.921875f;  // points: 51 m, the longest plot
constexpr float kOverSheetTolerance = 0.01f;      // points an edge may pass the sheet
constexpr float kMinSingleSizeExtra = 0.1f;       // points above 1 % of the object
constexpr float kCentimetrePt = 28.346457f;
constexpr float kMarkSizeMinPt = 8.503908f;       // 3 mm as the items take it
constexpr float kMarkSizeMaxPt = 85.042206f;      // 3 cm
constexpr float kFrameMarginMaxPt = 72283.46f;    // 25.5 m
constexpr float kItemLengthMaxPt = 144566.92f;
constexpr int32_t kLimitOutCaution = 4;           // "<kLimitOutMsg2>"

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

// The item unit code and step sizes of a unit key.
struct UnitSteps {
    int32_t unitCode;
    float sizeSmall, sizeLarge;  // sheet, origin, size and tile-size items, points
    float fineSmall, fineLarge;  // margins, spacing, mark sizes, overlap, cut margin, points
};
UnitSteps UnitStepsFor(const char* unitKey);

// Whether the mark-size warning (item 78) shows.
bool MarkSizeWarningShown();

// The bounds the layout is computed from (PlotBounds unless replaced).
using LayoutBoundsProc = void (*)(hostsdk::RealRect* bounds);
void SetLayoutBoundsProc(LayoutBoundsProc proc);  // null: PlotBounds
// The cutting-area query of ReadSheetSizeFromPlotter (QueryCuttingArea unless replaced).
using CuttingAreaProc = int32_t (*)(double* x1, double* y1, double* x2, double* y2);
void SetCuttingAreaProc(CuttingAreaProc proc);  // null: QueryCuttingArea

// 1 when no entry of the current separation is included.
int32_t NothingIncluded();

// ---- The dialog's items -----------------------------------------------------------

// Computes nothingIncluded and enables the layout items.
void UpdatePlotItemsEnabled();
// Mode 1 takes the snapshot at open; any other mode resets to it. Both fill every item.
void SaveOrResetLayout(int32_t mode);
// The rotate button (item 59); reports its own failures.
void RotateLayout(hostsdk::ItemRef item);
// The frame check box (item 48).
void ApplyFrame(hostsdk::ItemRef item);
// Shows or hides the mark-size warning (item 78).
void ShowMarkSizeItems();
// The unit popup (item 83).
void ApplyUnit(hostsdk::ItemRef item);
// The sheet size from the plotter; the query's error code, or 0. Raises
// UnknownError for a reversed area.
int32_t ReadSheetSizeFromPlotter(hostsdk::ItemRef item);
// Limits, units and steps of the numeric items at open.
void InitPlotItemLimits();
// Into the tiling mode when the Tiling tab opens without tiles, out of it when another tab opens.
void UpdateTilingMode();

}  // namespace plexant
