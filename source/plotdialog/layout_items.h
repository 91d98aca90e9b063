// The plot dialog's layout controls: the layout model (layout_model.h)
// shown in the items, item limits and enabling, the sheet size read from the
// plotter, the switch into and out of the tiling mode, and the notify
// procedures of the numeric edits of the size panel and the tiling page,
// mirror, origin lock, linked scales, frame and marks, rotate, the
// alignment grid, fit to sheet, reset, read sheet, the warning pictures,
// the unit popup, tile marks, the tile numbering order and the make/cancel
// tiles button. An item that is not there is skipped.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// ---- Showing the layout in the items -------------------------------------------------

// Computes nothingIncluded and enables the layout items.
void UpdatePlotItemsEnabled();
// A new text for one of the plot dialog's items, fitted again to it as the
// dialog's build fitted the first (SetFittedText).
void SetPlotItemText(int32_t id, const char* text);
// After any change of the layout: the over-sheet warning follows it, and the
// preview is notified to repaint.
void ShowLayoutChange();
// Shows the over-sheet warning (item 3) while the layout exceeds the sheet
// outside register-mark mode, and keeps the record's flag of it, which the
// plot asks before it starts.
void UpdateOverSheetWarning();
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
// The cutting-area query of ReadSheetSizeFromPlotter (QueryCuttingArea unless replaced).
using CuttingAreaProc = int32_t (*)(double* x1, double* y1, double* x2, double* y2);
void SetCuttingAreaProc(CuttingAreaProc proc);  // null: QueryCuttingArea

// ---- Notify procedures ----------------------------------------------------------------

void OnLayoutValueNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnMirrorNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnOriginLockNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnKeepProportionNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnFrameNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnMarkCheckNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnUnitNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRotateNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnOriginAlignNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnFitToSheetNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnResetLayoutNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnReadSheetNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnSheetWarningNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnTileMarkNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnTileBuildOrderNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnMakeTilesNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

// The small font in the text part of every numeric item and the zoom popup.
void SetSpinChildFonts();
void SetSpinChildFont(hostsdk::ItemRef item, int32_t child);
// The tiling page after tiles were made or cancelled.
void UpdateTileButtons();
// Items 26, 28 (single sizes), 55, 57 (totals), 31, 33 (scales).
void ShowLayoutSizes();

// The tile division run by the make-tiles button (separation as argument);
// replaceable for tests. Null puts the built-in one back.
using TileDivisionProc = int32_t (*)(int32_t separation);
void SetTileDivisionProc(TileDivisionProc proc);

}  // namespace plexant
