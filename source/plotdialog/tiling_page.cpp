// The tiling page: the division lines, their grid queries and the page's
// notify procedures.
#include "plotdialog/tiling_page.h"

#include <cmath>

#include "art/plot_units.h"
#include "engine/layout_model.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/plot_items.h"

namespace plexant {

using hostsdk::ItemRef;
using hostsdk::NotifierRef;

namespace {

// Any axis other than 1 means the horizontal lines. The index is left to the callers to check.
const float* Lines(int32_t axis) {
    return axis == 1 ? gSettings->verticalTileLines : gSettings->horizontalTileLines;
}

float AxisStart(int32_t axis) { return axis == 1 ? gSettings->originX : gSettings->originY; }

float AxisEnd(int32_t axis) {
    const SettingsBlock& s = *gSettings;
    return axis == 1 ? s.originX + s.totalWidth : s.originY + s.totalHeight;
}

}  // namespace

void SetEqualDivision() {
    SettingsBlock& s = *gSettings;
    for (int32_t i = 0; i < kTileLineCount; ++i) {
        s.verticalTileLines[i] = static_cast<float>(i + 1) * s.tileWidth;
        s.horizontalTileLines[i] = static_cast<float>(i + 1) * s.tileHeight;
    }
}

bool DivisionLineValid(int32_t axis, int32_t index) {
    if (index < 0 || index >= kTileLineCount) return false;
    return Lines(axis)[index] < AxisEnd(axis);
}

// A count, not an index limit: dragged lines may leave a valid line after an invalid one, so loops
// over the lines test each index.
int32_t DivisionLineCount(int32_t axis) {
    int32_t count = 0;
    for (int32_t i = 0; i < kTileLineCount; ++i)
        if (DivisionLineValid(axis, i)) ++count;
    return count;
}

bool TileCellInArea(int32_t axis, int32_t index) {
    if (index < -1 || index >= kTileLineCount) return false;
    const float* lines = Lines(axis);
    // The cell's end is the next line by index, and the last line has none, so it passes this
    // test. With the axis starting at 150 and lines at 100 and 200, cell -1 is outside and cell 0
    // inside.
    const bool endsAfterStart = index + 1 >= kTileLineCount || AxisStart(axis) < lines[index + 1];
    const bool startsBeforeEnd = index == -1 || lines[index] < AxisEnd(axis);
    return endsAfterStart && startsBeforeEnd;
}

float NextDivisionLine(int32_t axis, float position) {
    const float end = AxisEnd(axis);
    float next = end;
    for (int32_t i = 0; i < kTileLineCount; ++i) {
        const float line = Lines(axis)[i];
        if (line > position && line <= end && line < next) next = line;
    }
    return next;
}

float TileCellStart(int32_t axis, int32_t index) { return index < 0 ? 0.0f : Lines(axis)[index]; }

float ClampTileSize(float value, float fallback) {
    // Tested first because fmax and fmin drop a NaN operand and would turn it into the lower limit
    // instead of the fallback.
    if (std::isnan(value)) return fallback;
    return std::fmin(std::fmax(value, kCentimetrePt), kItemLengthMaxPt);
}

// Serves both radios, telling them apart by the item. Changing to free division keeps the present
// lines as the starting point for dragging; changing back replaces them with equal steps. Errors
// are caught inside, since none may leave a noexcept function.
void OnEqualDivisionNotify(ItemRef item, NotifierRef) noexcept {
    ReportUnlessCanceled(CatchErrors([item] {
        SettingsBlock& s = *gSettings;
        s.tileEqualDivision = item == PlotItem(kTileEqualDivisionItem) ? 1 : 0;
        SetPlotItemBool(kTileEqualDivisionItem, s.tileEqualDivision);
        SetPlotItemBool(kTileSelectDivisionItem, s.tileEqualDivision == 0);
        EnablePlotItem(kTileWidthItem, s.tileEqualDivision != 0);
        EnablePlotItem(kTileHeightItem, s.tileEqualDivision != 0);
        if (s.tileEqualDivision != 0) SetEqualDivision();
        NotifyPlotItem(kPreviewItem);
    }));
}

void OnTileSizeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        // A typed value beyond the item's limits is held to them and shown:
        // a step under 1 cm or not above 0 breaks the grid's order.
        float& size = sADMItem->ItemGetID(item) == kTileWidthItem ? s.tileWidth : s.tileHeight;
        size = TakeItemFloat(item, size);
        // Recomputes both axes whichever size changed. It would overwrite dragged lines, but
        // OnEqualDivisionNotify disables the size edits during free division.
        SetEqualDivision();
        NotifyPlotItem(kPreviewItem);
    });
}

// Changes only the labels DrawTileGrid writes; the lines stay as they are.
void OnTileShowSizeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        gSettings->tilShowSize = ItemBool(item);
        NotifyPlotItem(kPreviewItem);
    });
}

}  // namespace plexant
