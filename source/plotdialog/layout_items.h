// Notify procedures of the plot dialog's layout controls: the numeric edits
// of the size panel and the tiling page, mirror, origin lock, linked scales,
// frame and marks, rotate, the alignment grid, fit to sheet, reset, read
// sheet, the warning pictures, the unit popup, tile marks, the tile
// numbering order and the make/cancel tiles button.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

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

// Pure rules.
// The origin that the alignment button `buttonId` (61..69) gives; false for another id.
bool AlignedOrigin(int32_t buttonId, float* originX, float* originY);
// Fits the plot to the sheet; FitErr with the layout as it was when it cannot fit.
int32_t FitLayoutToSheet();
// The tile numbering order's picture.
int32_t BuildOrderPicture(int32_t order);

// The tile division run by the make-tiles button (separation as argument);
// replaceable for tests. Null puts the built-in one back.
using TileDivisionProc = int32_t (*)(int32_t separation);
void SetTileDivisionProc(TileDivisionProc proc);

}  // namespace plexant
