// The tiling page: up to 20 vertical and 20 horizontal tile division lines in
// sheet coordinates (equal steps of the tile size, or dragged in the
// preview), the questions the division and the previews ask of that grid,
// and the notify procedures of the equal/free division radios, the tile size
// edits and the size-label check box.
//
// Axis 1 is the vertical lines (x), axis 0 the horizontal lines (y). An axis
// runs from originX (originY) to originX + totalWidth (originY + totalHeight).
// Cell -1 lies between the sheet origin and line 0; cell i between line i and
// the next line (or the end of the axis).
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr int32_t kTileLineCount = 20;

// Every line at (i + 1) times the tile width (height).
void SetEqualDivision();
// The line lies strictly before the end of the axis.
bool DivisionLineValid(int32_t axis, int32_t index);
// The number of valid lines of the axis (lines before its start count).
int32_t DivisionLineCount(int32_t axis);
// The cell that begins at line `index` (-1..19) overlaps the plotted area.
bool TileCellInArea(int32_t axis, int32_t index);
// The smallest line strictly after `position` and not after the end of the
// axis; the end when there is none.
float NextDivisionLine(int32_t axis, float position);
// The cell's first edge: 0 for cell -1, else its line.
float TileCellStart(int32_t axis, int32_t index);

// A tile size taken from an item or the layout, within the limits of the tile
// size edits; `fallback` for NaN.
float ClampTileSize(float value, float fallback);

void OnEqualDivisionNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnTileSizeNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnTileShowSizeNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
