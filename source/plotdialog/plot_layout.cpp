// The plot layout model and the dialog work that shows it.
//
// Divisions: item helpers; sizes and recalculation; limits and tests;
// enabling and showing values; snapshot and reset; rotation, frame, marks
// and unit; sheet from the plotter; tiling mode.
#include "plotdialog/plot_layout.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/artwork_analysis.h"
#include "engine/model_capabilities.h"
#include "engine/plotter_queries.h"
#include "plotdialog/plot_items.h"
#include "setup/favorites.h"
#include "shell/dialog_builder.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ItemRef;
using hostsdk::RealRect;

// Goes to ItemSetUnits for the two scale items, 31 and 33.
constexpr int32_t kUnitPercent = 6;
constexpr int32_t kUnitNone = 0;
constexpr int32_t kUnitPopupList = 162;

// While a pointer is null the built-in source answers: PlotBounds for the artwork's bounds,
// QueryCuttingArea for the sheet.
LayoutBoundsProc boundsProc = nullptr;
CuttingAreaProc cuttingAreaProc = nullptr;

// What the reset button returns to: the values at the end of the init.
struct LayoutSnapshot {
    // Scales, mirror, copies and rotation have no field here, because a reset gives them fixed
    // values such as 100 % and one copy. A new field needs a line in both TakeSnapshot and
    // RestoreSnapshotValues.
    int32_t originLock, frame, cornerMark, centerMark;
    float frameMarginWidth, frameMarginHeight;
    int32_t tomboIDAuthenticateMode, tomboRepeatType, tomboWidthRepeat, tomboHeightRepeat, tomboHazaiRepeat;
    int32_t tomboFirstSearchType, tomboSecondSearchType, tomboSizeAdjust, tomboTarnSearchType;
    int32_t tomboReverseMode, tomboReverseType, tomboReverseCutRepeatMode;
    int32_t separation, tilShowSize, tilMark;
    // The origin and the two spaces are written back by SaveOrResetLayout itself, the remaining
    // fields by RestoreSnapshotValues.
    float originX, originY, horizontalSpace, verticalSpace, markSize;
    float tilOverlap, tilMarkSize, tilCutMargin;
    int32_t tilBuildOrder;
    char unit[64];
};
// Holds zeros until SaveOrResetLayout has run with mode 1, so that call has to come before the
// first reset.
LayoutSnapshot snapshot{};

// The copies in force before the tiling mode forced 1 x 1.
int32_t keptCopiesX = 1;
// Kept outside the settings block, so the pair lasts until the tiling mode is left or a reset sets
// both to 1.
int32_t keptCopiesY = 1;

// The rectangle is cleared first, so a source that writes nothing yields an extent of 0, which
// ScaleFromTotal handles without dividing.
void Bounds(RealRect* bounds) {
    *bounds = RealRect{0, 0, 0, 0};
    if (boundsProc != nullptr)
        boundsProc(bounds);
    else
        PlotBounds(bounds);
}

// ---- Item helpers -------------------------------------------------------------------

void SetMinFloat(int32_t id, float value) {
    if (ItemRef item = PlotItem(id)) sADMItem->ItemSetMinFloatValue(item, value);
}
void SetLimits(int32_t id, float min, float max) {
    if (ItemRef item = PlotItem(id)) {
        sADMItem->ItemSetMinFloatValue(item, min);
        sADMItem->ItemSetMaxFloatValue(item, max);
    }
}
void SetUnitsAndSteps(int32_t id, int32_t unit, float small, float large) {
    if (ItemRef item = PlotItem(id)) {
        sADMItem->ItemSetUnits(item, unit);
        sADMItem->ItemSetSmallIncrement(item, small);
        sADMItem->ItemSetLargeIncrement(item, large);
    }
}
void SetPictures(int32_t id, int32_t normal, int32_t selected) {
    if (ItemRef item = PlotItem(id)) {
        sADMItem->ItemSetPictureID(item, normal);
        sADMItem->ItemSetSelectedPictureID(item, selected);
    }
}
// One radio of a group on, the others off.
void SetRadioGroup(const int32_t* ids, const int32_t* values, int count, int32_t current) {
    // Values may repeat in a list, and then several ids go on together: for items 152 to 158 a
    // current value of 5 checks 154, 157 and 158. A value that is not in the list clears the whole
    // group.
    for (int i = 0; i < count; ++i) SetPlotItemBool(ids[i], values[i] == current);
}

void ShowTotals() {
    // While nothing is included these two calls do nothing, and the zeros from
    // UpdatePlotItemsEnabled stay visible.
    SetPlotItemFloat(55, gSettings->totalWidth);
    SetPlotItemFloat(57, gSettings->totalHeight);
}

// The size-of-one-copy items take no less than 1 % of the object.
void SetSizeMinima() {
    // The minima depend on the selection size, so they are set again after a rotation swaps width
    // and height. A selection 500 pt wide gives a minimum of 5 pt.
    SetMinFloat(26, gSettings->selectionWidth / 100.0f);
    SetMinFloat(28, gSettings->selectionHeight / 100.0f);
}

// ---- Sizes -----------------------------------------------------------------------------

float TileTotalHeight(float single) {
    // The height when separation is 2. The single height already covers the stacked tiles, so only
    // frames and cut margins are added. With a single height of 300, two included tiles, a cut
    // margin of 10 and a frame margin of 5, the loop adds 2 x (10 + 10) and the last margin comes
    // off again: 330.
    const SettingsBlock& s = *gSettings;
    const float frameH = s.frame != 0 ? 2.0f * s.frameMarginHeight : 0.0f;
    // With one tile current, the height passed in is that tile's own, so just its frame is added
    // and no cut margin.
    if (s.collected.currentTile >= 0) return single + frameH;
    float total = single;
    const auto* tiles = static_cast<const TileEntry*>(s.collected.tiles);
    for (int16_t i = 0; i < s.collected.tileCount && tiles != nullptr; ++i)
        if (tiles[i].included != 0) total += s.tilCutMargin + frameH;
    return total - s.tilCutMargin;
}

// Reads the selection size and the scale, so both must be up to date before the call.
void TotalWidthFromScale() { gSettings->totalWidth = ConvertCopiesSize(kTotalWidthFromSingle, SingleWidth()); }
void TotalHeightFromScale() { gSettings->totalHeight = ConvertCopiesSize(kTotalHeightFromSingle, SingleHeight()); }

// The selection size from the bounds, turned with the rotation.
void TakeSelectionSize() {
    RealRect b{};
    Bounds(&b);
    // The vertical axis points up, hence top minus bottom.
    float w = b.right - b.left, h = b.top - b.bottom;
    // The bounds are those of the unturned artwork. A quarter or three-quarter turn makes its
    // height the width on the sheet, so the rotation must be stored before this runs.
    if (gSettings->rotation == 90 || gSettings->rotation == 270) std::swap(w, h);
    gSettings->selectionWidth = w;
    gSettings->selectionHeight = h;
}

// A linked scale follows the other through the kept ratio.
void LinkScaleY() {
    // The ratio is X over Y: with a ratio of 2, a scaleX of 100 gives a scaleY of 50. A ratio of 0
    // would divide by zero, so scaleY then stays as it is.
    if (gSettings->scaleUnlinked == 0 && gSettings->scaleRatio != 0) {
        gSettings->scaleY = gSettings->scaleX / gSettings->scaleRatio;
        // The other axis has just changed scale, so its total has to follow or the two would
        // disagree.
        TotalHeightFromScale();
    }
}
void LinkScaleX() {
    if (gSettings->scaleUnlinked == 0) {
        // The inverse of LinkScaleY: with a ratio of 2, a scaleY of 50 gives a scaleX of 100.
        gSettings->scaleX = gSettings->scaleY * gSettings->scaleRatio;
        TotalWidthFromScale();
    }
}

// A new total along one axis sets that axis' scale. An object without extent
// along the axis (a straight line) keeps its scale: no size can be divided by 0.
void ScaleFromTotal(bool across) {
    SettingsBlock& s = *gSettings;
    const float object = across ? s.selectionWidth : s.selectionHeight;
    // The caller has already stored the new total. Frames and spaces are taken out first, because
    // the scale applies to the object alone.
    float single = ConvertCopiesSize(across ? kSingleWidthFromTotal : kSingleHeightFromTotal,
                                     across ? s.totalWidth : s.totalHeight);
    // Written as a negated comparison so that a NaN extent also takes this way out. The entered
    // total is replaced by the one the kept scale gives.
    if (!(object > 0)) {
        if (across) TotalWidthFromScale(); else TotalHeightFromScale();
        return;
    }
    // The floor lies slightly above 1 % of the object, so the resulting scale does not fall under
    // the minimum of 1 that the scale items have.
    const float minimum = object / 100.0f + kMinSingleSizeExtra;
    if (single < minimum) {
        single = minimum;
        // The single size was raised, so the total is worked out again from it. Otherwise total
        // and scale would describe different layouts.
        if (across) s.totalWidth = ConvertCopiesSize(kTotalWidthFromSingle, single);
        else s.totalHeight = ConvertCopiesSize(kTotalHeightFromSingle, single);
    }
    // An object 200 wide with two copies, a space of 30 and a total of 430 gives a single width of
    // (430 + 30) / 2 - 30 = 200, so the scale is 100.
    const float scale = single / object * 100.0f;
    if (across) {
        s.scaleX = scale;
        // The link changes the other axis and its total without coming back here, so the two
        // scales cannot chase each other.
        LinkScaleY();
    } else {
        s.scaleY = scale;
        LinkScaleX();
    }
}

// The origin that puts the register-mark area where the plotter found the marks.
void OriginFromMarks() {
    SettingsBlock& s = *gSettings;
    RealRect b{};
    Bounds(&b);
    const RealRect& m = s.markRect;
    // How far the mark area lies inside the artwork on each side, measured before rotation and
    // mirroring.
    float dL = m.left - b.left, dR = b.right - m.right, dT = b.top - m.top, dB = m.bottom - b.bottom;
    // Mirroring flips the layout along the sheet's x axis. That is left and right at 0 and 180
    // degrees, but top and bottom once the artwork is turned by 90 or 270.
    if (s.mirror != 0) {
        if (s.rotation == 0 || s.rotation == 180) std::swap(dL, dR);
        else std::swap(dT, dB);
    }
    // With the origin on the right, x is measured from the opposite side, so each case below picks
    // the opposite inset.
    const bool left = s.originOnLeft != 0;
    float x = 0, y = 0;
    switch (s.rotation) {
        case 0: x = left ? dL : dR; y = dB; break;
        case 90: x = left ? dB : dT; y = dR; break;
        case 180: x = left ? dR : dL; y = dT; break;
        case 270: x = left ? dT : dB; y = dL; break;
        // For another angle the origin keeps its old value.
        default: return;
    }
    // The layout moves back by the inset, so the corner of the mark area lands on the sheet's
    // origin. Marks 20 in from the left and 15 up from the bottom, unturned and with the origin on
    // the left, give an origin of -20, -15.
    s.originX = -x;
    s.originY = -y;
}

}  // namespace

// ---- Exported: model --------------------------------------------------------------------

void SetLayoutBoundsProc(LayoutBoundsProc proc) { boundsProc = proc; }
// Passing null brings the built-in query back.
void SetCuttingAreaProc(CuttingAreaProc proc) { cuttingAreaProc = proc; }

// Scales are percentages: a selection 200 wide at a scale of 150 is 300 wide. Spaces and frame
// margins are not part of it.
float SingleWidth() { return gSettings->selectionWidth * gSettings->scaleX / 100.0f; }
float SingleHeight() { return gSettings->selectionHeight * gSettings->scaleY / 100.0f; }

// The single-to-total cases and the total-to-single cases undo each other for plain copies. Spaces
// and margins are lengths on the sheet and are not scaled.
float ConvertCopiesSize(int16_t kind, float value) {
    const SettingsBlock& s = *gSettings;
    const bool framed = s.frame != 0;
    switch (kind) {
        case kTotalWidthFromSingle: {
            // There is one space fewer than there are copies, so a space is added to each copy and
            // one taken off at the end. Three copies of 100 with a space of 10 give 110 x 3 - 10 =
            // 320.
            float t = (value + s.horizontalSpace) * s.copiesX - s.horizontalSpace;
            // Each copy has its own frame with a margin on both sides: a margin of 5 adds 30 to
            // the 320 of three copies.
            if (framed) t += 2.0f * s.frameMarginWidth * s.copiesX;
            return t;
        }
        case kTotalHeightFromSingle: {
            // Tiles are stacked by their own rule, so copiesY and the vertical space play no part
            // in this height.
            if (s.separation == 2) return TileTotalHeight(value);
            float t = (value + s.verticalSpace) * s.copiesY - s.verticalSpace;
            if (framed) t += 2.0f * s.frameMarginHeight * s.copiesY;
            return t;
        }
        case kSingleWidthFromTotal: {
            // Zero copies would divide by zero; the answer is then a size of 0.
            if (s.copiesX <= 0) return 0;
            float t = value;
            if (framed) t -= 2.0f * s.frameMarginWidth * s.copiesX;
            // Back from a total of 350 for three copies: 30 for the frames leaves 320, and (320 +
            // 10) / 3 - 10 = 100.
            return (t + s.horizontalSpace) / s.copiesX - s.horizontalSpace;
        }
        case kSingleHeightFromTotal: {
            if (s.copiesY <= 0) return 0;
            float t = value;
            if (framed) t -= 2.0f * s.frameMarginHeight * s.copiesY;
            return (t + s.verticalSpace) / s.copiesY - s.verticalSpace;
        }
        default:
            return 0;
    }
}

// Brings the dependent sizes in line after a change. The listed codes are the ids of the items
// whose value changed, and the caller stores the new value before the call. The settings are
// changed here but no item is, so showing the results is left to the caller.
void RecalcPlotLayout(int32_t code) {
    SettingsBlock& s = *gSettings;
    // Away from plot time no single tile is current. A leftover index would make TileTotalHeight
    // return the height of one tile instead of the stack.
    if (code != kRecalcPlotTime) s.collected.currentTile = -1;
    switch (code) {
        // These two start from the total the caller has stored and derive the scale. The cases
        // after them go from scale to total.
        case 26: ScaleFromTotal(true); break;
        case 28: ScaleFromTotal(false); break;
        case 31:
            TotalWidthFromScale();
            // Comes after the own axis and, when the scales are linked, brings scaleY and the
            // total height along.
            LinkScaleY();
            break;
        case 33:
            TotalHeightFromScale();
            LinkScaleX();
            break;
        // A copy count or a space affects the total along its own axis and leaves the scale alone.
        case 39: case 44: TotalWidthFromScale(); break;
        case 41: case 46: TotalHeightFromScale(); break;
        // The frame and its margins enter both totals, whichever of the three changed.
        case 48: case 50: case 52:
            TotalWidthFromScale();
            TotalHeightFromScale();
            break;
        case 59:
            // A quarter turn makes the axes trade places, and the scales travel with them. A
            // second call undoes the first, which RotateLayout uses to go back.
            std::swap(s.scaleX, s.scaleY);
            std::swap(s.selectionWidth, s.selectionHeight);
            // The ratio is X over Y, so it inverts with the swap: scales of 200 and 100 with ratio
            // 2 become 100 and 200 with ratio 0.5.
            if (s.scaleUnlinked == 0 && s.scaleRatio != 0) s.scaleRatio = 1.0f / s.scaleRatio;
            if (s.separation == 2) {
                s.collected.currentTile = -1;
                // Replaces the swapped size with one read from the bounds. It depends on the
                // rotation, which must already hold the new angle.
                TakeSelectionSize();
            }
            TotalWidthFromScale();
            TotalHeightFromScale();
            break;
        default:
            // A code without a case of its own reads the bounds again and keeps the scales, so the
            // totals follow a changed selection.
            TakeSelectionSize();
            TotalWidthFromScale();
            TotalHeightFromScale();
            // Done after the sizes and just for these codes; an edit of a single value above
            // leaves the origin untouched.
            if (s.tomboState == 1) OriginFromMarks();
            break;
    }
}

bool LayoutExceedsSheet() {
    const SettingsBlock& s = *gSettings;
    // The tolerance applies to the far edges alone. An origin below 0 on either axis counts as
    // outside however small it is.
    return s.originX + s.totalWidth > s.sheetWidth + kOverSheetTolerance ||
           s.originY + s.totalHeight > s.sheetHeight + kOverSheetTolerance || s.originX < 0 || s.originY < 0;
}

// Compares with the longest possible plot, not with the sheet; LayoutExceedsSheet does that.
// Nothing is corrected here: a caller that gets false has to take its change back.
bool CheckPlotSizeLimit(bool show, int32_t caution) {
    const SettingsBlock& s = *gSettings;
    // Written so that a NaN total fails the test as well.
    const bool fits = s.totalWidth + s.originX <= kMaxPlotLength && s.totalHeight + s.originY <= kMaxPlotLength &&
                      s.copiesX > 0 && s.copiesY > 0;
    if (!fits && show) ShowCaution(caution);
    return fits;
}

// Anything but the four right angles gives -1, which RotateLayout turns into an error before it
// changes a setting.
int32_t NextRotation(int32_t rotation) {
    switch (rotation) {
        case 0: return 90;
        case 90: return 180;
        case 180: return 270;
        case 270: return 0;
        default: return -1;
    }
}

// The increments are in points whatever unit is displayed. The first pair is for sizes and
// positions, the second, a tenth of it, for margins, spaces and marks.
UnitSteps UnitStepsFor(const char* unitKey) {
    const float mm = kCentimetrePt / 10.0f;
    if (std::strcmp(unitKey, "<kUnitCm>") == 0)
        return {hostsdk::kUnitCentimetres, kCentimetrePt, 10 * kCentimetrePt, mm, kCentimetrePt};
    if (std::strcmp(unitKey, "<kUnitMm>") == 0)
        return {hostsdk::kUnitMillimetres, kCentimetrePt, 10 * kCentimetrePt, mm, kCentimetrePt};
    // 72 points make an inch, so sizes step by 1 and 10 inches and the fine items by a tenth and
    // by 1 inch.
    if (std::strcmp(unitKey, "<kUnitInch>") == 0) return {hostsdk::kUnitInches, 72.0f, 720.0f, 7.2f, 72.0f};
    // A key that matches none of the three above is treated as points.
    return {hostsdk::kUnitPoints, 10.0f, 100.0f, 1.0f, 10.0f};
}

// One margin that is too small is enough: a mark of 12 with margins of 15 and 10 warns, a mark of
// 10 does not. Without a frame or without marks there is nothing to compare.
bool MarkSizeWarningShown() {
    const SettingsBlock& s = *gSettings;
    return s.layoutTab == 0 && s.frame != 0 && (s.cornerMark != 0 || s.centerMark != 0) &&
           (s.markSize > s.frameMarginWidth || s.markSize > s.frameMarginHeight);
}

int32_t NothingIncluded() {
    const CollectedArtwork& m = gSettings->collected;
    // One test for the three entry types, which share the included field. An empty or missing
    // array counts as nothing included.
    auto none = [](const auto* entries, int16_t count) {
        for (int16_t i = 0; i < count && entries != nullptr; ++i)
            if (entries[i].included != 0) return 0;
        return 1;
    };
    switch (gSettings->separation) {
        case 0: return none(static_cast<const ColorEntry*>(m.colors), m.colorCount);
        case 1: return none(static_cast<const LayerEntry*>(m.layers), m.layerCount);
        // Any separation other than 0 and 1 is judged by the tiles.
        default: return none(static_cast<const TileEntry*>(m.tiles), m.tileCount);
    }
}

// ---- Exported: items ---------------------------------------------------------------------

void UpdatePlotItemsEnabled() {
    SettingsBlock& s = *gSettings;
    // Stored before the items are touched, because SetSpinItemFloat reads it. After entries are
    // included or excluded, this has to run before values are shown, or the items would stay at
    // their old numbers.
    s.nothingIncluded = NothingIncluded();
    const bool some = s.nothingIncluded == 0;
    const bool marks = s.tomboState == 1;
    // With marks in use the origin comes from OriginFromMarks, so the user may not enter one.
    EnablePlotItem(21, some && !marks);
    EnablePlotItem(23, some && !marks);
    // Sizes and scales are also closed when separation is 2, on top of the conditions for the
    // origin.
    const bool sizes = some && !marks && s.separation != 2;
    for (int32_t id : {26, 28, 31, 33}) EnablePlotItem(id, sizes);
    EnablePlotItem(48, some && !marks && IsMillingModel() == 0);
    if (s.separation == 2) {
        EnablePlotItem(169, false);
        EnablePlotItem(170, false);
    } else {
        // Colours and layers keep separate assignment modes, so the one belonging to the list in
        // use decides about item 169.
        const int16_t mode = s.separation == 0 ? s.colorAssignMode : s.layerAssignMode;
        EnablePlotItem(170, true);
        EnablePlotItem(169, mode != 0 && some);
    }
    const bool frameItems = s.frame != 0 && some && !marks;
    for (int32_t id : {50, 52, 79, 80}) EnablePlotItem(id, frameItems);
    // A frame cut pass leaves item 9 enabled even with no entry included.
    EnablePlotItem(9, some || IsTarnexFrameCutPass() != 0);
    if (!some) {
        for (int32_t id : {55, 57})
            if (ItemRef item = PlotItem(id)) sADMItem->ItemSetFloatValue(item, 0);
    }
}

// ---- Exported: snapshot and reset ---------------------------------------------------------

namespace {

void TakeSnapshot() {
    SettingsBlock& s = *gSettings;
    LayoutSnapshot& n = snapshot;
    n.originLock = s.originLock;
    // On a milling model the copy holds no frame, so a reset cannot bring one back. The live
    // setting keeps its value here.
    n.frame = IsMillingModel() != 0 ? 0 : s.frame;
    n.cornerMark = s.cornerMark;
    n.centerMark = s.centerMark;
    n.frameMarginWidth = s.frameMarginWidth;
    n.frameMarginHeight = s.frameMarginHeight;
    n.tomboIDAuthenticateMode = s.tomboIDAuthenticateMode;
    n.tomboRepeatType = s.tomboRepeatType;
    n.tomboWidthRepeat = s.tomboWidthRepeat;
    n.tomboHeightRepeat = s.tomboHeightRepeat;
    n.tomboHazaiRepeat = s.tomboHazaiRepeat;
    n.tomboFirstSearchType = s.tomboFirstSearchType;
    n.tomboSecondSearchType = s.tomboSecondSearchType;
    n.tomboSizeAdjust = s.tomboSizeAdjust;
    n.tomboTarnSearchType = s.tomboTarnSearchType;
    n.tomboReverseMode = s.tomboReverseMode;
    n.tomboReverseType = s.tomboReverseType;
    n.tomboReverseCutRepeatMode = s.tomboReverseCutRepeatMode;
    n.separation = s.separation;
    n.tilShowSize = s.tilShowSize;
    // Unlike the frame, this mark is cleared in the live settings too, and before it is copied.
    if (IsMillingModel() != 0) s.tilMark = 0;
    n.tilMark = s.tilMark;
    n.originX = s.originX;
    n.originY = s.originY;
    n.horizontalSpace = s.horizontalSpace;
    n.verticalSpace = s.verticalSpace;
    n.markSize = s.markSize;
    n.tilOverlap = s.tilOverlap;
    n.tilMarkSize = s.tilMarkSize;
    n.tilCutMargin = s.tilCutMargin;
    n.tilBuildOrder = s.tilBuildOrder;
    // A longer text is cut to fit, and the result is always terminated.
    std::snprintf(n.unit, sizeof n.unit, "%s", s.unit);
}

// Covers what is not written by SaveOrResetLayout itself. The totals are out of date afterwards
// and need a recalculation, as frame, margins and separation enter them.
void RestoreSnapshotValues() {
    SettingsBlock& s = *gSettings;
    const LayoutSnapshot& n = snapshot;
    s.originLock = n.originLock;
    s.frame = n.frame;
    s.cornerMark = n.cornerMark;
    s.centerMark = n.centerMark;
    s.frameMarginWidth = n.frameMarginWidth;
    s.frameMarginHeight = n.frameMarginHeight;
    s.tomboIDAuthenticateMode = n.tomboIDAuthenticateMode;
    s.tomboRepeatType = n.tomboRepeatType;
    s.tomboWidthRepeat = n.tomboWidthRepeat;
    s.tomboHeightRepeat = n.tomboHeightRepeat;
    s.tomboHazaiRepeat = n.tomboHazaiRepeat;
    s.tomboFirstSearchType = n.tomboFirstSearchType;
    s.tomboSecondSearchType = n.tomboSecondSearchType;
    s.tomboSizeAdjust = n.tomboSizeAdjust;
    s.tomboTarnSearchType = n.tomboTarnSearchType;
    s.tomboReverseMode = n.tomboReverseMode;
    s.tomboReverseType = n.tomboReverseType;
    s.tomboReverseCutRepeatMode = n.tomboReverseCutRepeatMode;
    s.separation = n.separation;
    s.tilShowSize = n.tilShowSize;
    s.tilMark = n.tilMark;
    s.markSize = n.markSize;
    s.tilOverlap = n.tilOverlap;
    s.tilMarkSize = n.tilMarkSize;
    s.tilCutMargin = n.tilCutMargin;
    s.tilBuildOrder = n.tilBuildOrder;
    std::snprintf(s.unit, sizeof s.unit, "%s", n.unit);
}

// A copy of an entry array in a block of its own; the old copy is released.
template <class Entry>
void CopyEntries(hostsdk::HostBlock from, int16_t count, hostsdk::HostBlock* to) {
    // The old block goes first and its pointer is cleared, so a failed allocation below leaves
    // null instead of a pointer to released memory.
    if (*to != nullptr) {
        sAIBlock->DisposeBlock(*to);
        *to = nullptr;
    }
    // With no entries the saved pointer stays null, and RestoreEntries then leaves the live array
    // alone.
    if (from == nullptr || count <= 0) return;
    hostsdk::HostBlock copy = nullptr;
    RaiseIfError(sAIBlock->AllocateBlock(sizeof(Entry) * count, &copy));
    // A plain byte copy: the entry types must stay trivially copyable, and a pointer inside one
    // would be shared by both arrays.
    std::memcpy(copy, from, sizeof(Entry) * count);
    *to = copy;
}

// The entries come back in their order, inclusion and assignment at open.
template <class Entry>
void RestoreEntries(hostsdk::HostBlock saved, int16_t count, hostsdk::HostBlock live) {
    if (saved == nullptr || live == nullptr || count <= 0) return;
    size_t size = 0;
    // The count is the present one. If it has grown since the copy was taken, the saved block is
    // too short to read from, and the live entries stay as they are.
    if (sAIBlock->GetBlockSize(saved, &size) != hostsdk::kNoError || size < sizeof(Entry) * count) return;
    std::memcpy(live, saved, sizeof(Entry) * count);
}

void ApplyFavoritesAtOpen() {
    SettingsBlock& s = *gSettings;
    // Needs both the automatic setting and a flatbed cutter; otherwise the separation is not
    // changed either.
    if (s.favoriteAutoApply == 0 || IsFlatbedCutterModel() == 0) return;
    // The favourites apply to the separation they name, so the list shows it.
    switch (s.favoriteApplyType) {
        case 101: s.separation = 0; RaiseIfError(ApplyToolFavorites(0, s.favoriteNonRegist)); break;
        case 102: s.separation = 0; RaiseIfError(ApplyMediaFavorites(0, s.favoriteNonRegist)); break;
        case 103: s.separation = 1; RaiseIfError(ApplyToolFavorites(1, s.favoriteNonRegist)); break;
        // Any value other than 101 to 103 is handled as media favourites for layers.
        default: s.separation = 1; RaiseIfError(ApplyMediaFavorites(1, s.favoriteNonRegist)); break;
    }
}

// Writes the settings into the items, at open and again after a reset. The sizes, totals and
// nothingIncluded must be settled before, because they are shown here, not computed.
void FillLayoutItems() {
    SettingsBlock& s = *gSettings;
    if (ItemRef zoom = PlotItem(186)) {
        char text[64];
        // The zoom is a factor: 1.25 is shown as 125.00%.
        std::snprintf(text, sizeof text, "%.2f%%", s.previewZoom * 100.0);
        sADMItem->ItemSetText(zoom, text);
    }
    // Reads the item's own maximum, so the limits must be set before the bar can start at its end.
    if (ItemRef v = PlotItem(182)) sADMItem->ItemSetFloatValue(v, sADMItem->ItemGetMaxFloatValue(v));
    if (ItemRef h = PlotItem(181))
        sADMItem->ItemSetFloatValue(h, s.originOnLeft != 0 ? 0.0f : sADMItem->ItemGetMaxFloatValue(h));
    // Tools 0 to 3 belong to items 174 to 177, and a tool outside that range leaves all four off.
    for (int32_t tool = 0; tool < 4; ++tool) SetPlotItemBool(174 + tool, s.previewTool == tool);
    // OriginFromMarks usually gives negative origins, which count as outside the sheet, so item 3
    // stays hidden while marks are in use.
    ShowPlotItem(3, LayoutExceedsSheet() && s.tomboState != 1);

    SetPlotItemFloat(15, s.sheetWidth);
    SetPlotItemFloat(17, s.sheetHeight);
    SetPlotItemFloat(21, s.originX);
    SetPlotItemFloat(23, s.originY);
    SetPlotItemFloat(26, SingleWidth());
    SetPlotItemFloat(28, SingleHeight());
    SetPlotItemFloat(31, s.scaleX);
    SetPlotItemFloat(33, s.scaleY);
    SetPlotItemInt(39, s.copiesX);
    SetPlotItemInt(41, s.copiesY);
    SetPlotItemFloat(44, s.horizontalSpace);
    SetPlotItemFloat(46, s.verticalSpace);
    // A milling model shows the box unchecked even if the setting still holds a frame.
    SetPlotItemBool(48, IsMillingModel() != 0 ? 0 : s.frame);
    SetPlotItemFloat(50, s.frameMarginWidth);
    SetPlotItemFloat(52, s.frameMarginHeight);
    ShowTotals();
    // Items 34 and 35 are visible while the scales are linked.
    ShowPlotItem(34, s.scaleUnlinked == 0);
    ShowPlotItem(35, s.scaleUnlinked == 0);
    SetPlotItemBool(79, s.centerMark);
    SetPlotItemBool(80, s.cornerMark);
    SetPlotItemFloat(81, s.markSize);
    SetPlotItemBool(75, s.mirror);
    SetPlotItemBool(77, s.originLock);
    SetPlotItemBool(76, s.scaleUnlinked);
    if (PlotItem(83) != nullptr) FillPopup(s.plotDialog, 83, s.unit, kUnitPopupList, true);

    SetPlotItemBool(91, s.tilShowSize);
    EnablePlotItem(98, IsMillingModel() == 0);
    SetPlotItemBool(98, s.tilMark);
    SetPlotItemFloat(88, s.tileWidth);
    SetPlotItemFloat(90, s.tileHeight);
    SetPlotItemFloat(93, s.tilOverlap);
    SetPlotItemInt(95, s.tilBuildOrder);
    SetPlotItemFloat(99, s.tilMarkSize);
    SetPlotItemFloat(101, s.tilCutMargin);
    EnablePlotItem(99, s.tilMark != 0);

    SetPlotItemBool(120, s.tomboIDAuthenticateMode);
    static const int32_t repeatIds[] = {123, 124}, repeatValues[] = {0, 1};
    SetRadioGroup(repeatIds, repeatValues, 2, s.tomboRepeatType);
    SetPlotItemInt(127, s.tomboHazaiRepeat);
    SetPlotItemInt(129, s.tomboWidthRepeat);
    SetPlotItemInt(130, s.tomboHeightRepeat);
    SetPlotItemInt(146, s.markRowIndex);
    static const int32_t firstIds[] = {133, 134, 135, 136, 137}, secondIds[] = {139, 140, 141, 142, 143},
                         searchValues[] = {1, 2, 3, 4, 5};
    SetRadioGroup(firstIds, searchValues, 5, s.tomboFirstSearchType);
    SetRadioGroup(secondIds, searchValues, 5, s.tomboSecondSearchType);
    SetPlotItemBool(144, s.tomboSizeAdjust);
    static const int32_t flatIds[] = {152, 153, 154, 155, 156, 157, 158}, flatValues[] = {1, 2, 5, 1, 2, 5, 5};
    SetRadioGroup(flatIds, flatValues, 7, s.tomboTarnSearchType);
    SetPlotItemBool(147, s.tomboReverseMode);
    // Items 148 and 149 share the value 0, so both go on for type 0 and item 150 goes on for type
    // 1.
    static const int32_t reverseIds[] = {148, 149, 150}, reverseValues[] = {0, 0, 1};
    SetRadioGroup(reverseIds, reverseValues, 3, s.tomboReverseType);
    EnablePlotItem(172, false);
    const bool favourites = IsFlatbedCutterModel() != 0;
    ShowPlotItem(169, favourites);
    ShowPlotItem(170, favourites);
    // Kept last, so that the procedures of these items find the values above already in place.
    for (int32_t id : {164, 83, 48, 95, 160, 187}) NotifyPlotItem(id);
}

}  // namespace

void SaveOrResetLayout(int32_t mode) {
    // Mode 1 records the state at open; any other mode goes back to it. Both end by filling the
    // items.
    SettingsBlock& s = *gSettings;
    CollectedArtwork& m = s.collected;
    if (mode == 1) {
        TakeSnapshot();
        SetCurrentConditionListIndex(ConditionListIndex(s.plotter));
        CopyEntries<LayerEntry>(m.layers, m.layerCount, &m.savedLayers);
        CopyEntries<ColorEntry>(m.colors, m.colorCount, &m.savedColors);
        // Runs after the snapshot and the entry copies, so a reset returns to the assignments and
        // separation from before the favourites.
        ApplyFavoritesAtOpen();
    } else {
        // Entries come back before the recalculation, since the included tiles and entries decide
        // what is counted and shown.
        RestoreEntries<LayerEntry>(m.savedLayers, m.layerCount, m.layers);
        RestoreEntries<ColorEntry>(m.savedColors, m.colorCount, m.colors);
        s.scaleX = s.scaleY = 100;
        s.scaleUnlinked = 0;
        s.scaleRatio = 1;
        s.mirror = 0;
        s.copiesX = s.copiesY = 1;
        s.originX = snapshot.originX;
        s.originY = snapshot.originY;
        s.horizontalSpace = snapshot.horizontalSpace;
        s.verticalSpace = snapshot.verticalSpace;
        s.previewZoom = s.initialZoomFactor;
        s.previewScrollX = s.previewScrollY = 0;
        // Must be 0 before the recalculation, which reads it to decide whether width and height
        // trade places.
        s.rotation = 0;
        s.layoutTab = 0;
        // Leaving the tiling mode here: its kept copies must not come back
        // over the 1 x 1 of the reset when the Layout tab is shown again.
        if (s.tomboState == 2) s.tomboState = 0;
        keptCopiesX = keptCopiesY = 1;
        // Comes before the recalculation because the totals depend on the frame, its margins and
        // the separation restored here.
        RestoreSnapshotValues();
        RecalcPlotLayout(kRecalcGeneral);
        s.markRowIndex = 1;
        s.previewTab = 0;
        s.previewTool = 0;
        s.colorAssignMode = s.layerAssignMode = 0;
    }
    FillLayoutItems();
}

// ---- Exported: rotation, frame, marks, unit ----------------------------------------------

namespace {

void ShowSizesAndScales() {
    SetPlotItemFloat(26, SingleWidth());
    SetPlotItemFloat(28, SingleHeight());
    ShowTotals();
    SetPlotItemFloat(31, gSettings->scaleX);
    SetPlotItemFloat(33, gSettings->scaleY);
}

}  // namespace

void RotateLayout(ItemRef item) {
    // Catches failures at this point so that none leaves the procedure; a cancellation stays
    // silent.
    ReportUnlessCanceled(CatchErrors([item] {
        SettingsBlock& s = *gSettings;
        const int32_t old = s.rotation;
        const int32_t next = NextRotation(old);
        if (next < 0) RaiseIfError(UnknownError);
        // Stored before the recalculation, which reads the new angle when separation is 2.
        s.rotation = next;
        RecalcPlotLayout(59);
        SetSizeMinima();
        // A turn that makes the layout too long is taken back after the caution: the old angle
        // returns, and a second swap restores sizes, scales and ratio.
        if (!CheckPlotSizeLimit(true, kLimitOutCaution)) {
            s.rotation = old;
            RecalcPlotLayout(59);
            SetSizeMinima();
        }
        // Worked out after a possible step back, so the picture shows the angle in force: 90
        // degrees gives pictures 329 and 333.
        const int32_t step = s.rotation / 90;
        if (item != nullptr) {
            sADMItem->ItemSetPictureID(item, 328 + step);
            sADMItem->ItemSetSelectedPictureID(item, 332 + step);
        } else {
            SetPictures(59, 328 + step, 332 + step);
        }
        ShowSizesAndScales();
        // Notified once sizes and scales are final, so its procedure does not see the layout
        // halfway through the turn.
        NotifyPlotItem(180);
    }));
}

void ApplyFrame(ItemRef item) {
    SettingsBlock& s = *gSettings;
    // Without an item the current setting is applied again, which refreshes the totals and the
    // dependent items.
    s.frame = item != nullptr ? sADMItem->ItemGetBooleanValue(item) : s.frame;
    RecalcPlotLayout(48);
    // The frame itself makes the totals larger. If they pass the limit, it is removed from both
    // the item and the setting, and the totals are computed without it.
    if (!CheckPlotSizeLimit(true, kLimitOutCaution)) {
        if (item != nullptr) sADMItem->ItemSetBooleanValue(item, 0);
        s.frame = 0;
        RecalcPlotLayout(48);
    }
    const bool on = s.frame != 0;
    for (int32_t id : {50, 52, 79, 80}) EnablePlotItem(id, on);
    // The mark size needs a frame and at least one kind of mark.
    EnablePlotItem(81, on && (s.cornerMark != 0 || s.centerMark != 0));
    ShowTotals();
    ShowMarkSizeItems();
    NotifyPlotItem(180);
}

void ShowMarkSizeItems() { ShowPlotItem(78, MarkSizeWarningShown()); }

void ApplyUnit(ItemRef item) {
    // Without an item the stored unit is applied again.
    SettingsBlock& s = *gSettings;
    if (item != nullptr) {
        char text[256] = {};
        sADMItem->ItemGetText(item, text, sizeof text);
        // The popup shows translated text, but the key is what gets stored, because UnitStepsFor
        // compares keys and these do not change with the language.
        std::snprintf(s.unit, sizeof s.unit, "%s", KeyForText("[DIALOG_COMMON]", text));
    }
    const UnitSteps steps = UnitStepsFor(s.unit);
    // Lengths and positions get the coarse steps; the margins, spaces and mark sizes after them
    // get the fine ones.
    for (int32_t id : {15, 17, 21, 23, 26, 28, 55, 57, 88, 90})
        SetUnitsAndSteps(id, steps.unitCode, steps.sizeSmall, steps.sizeLarge);
    for (int32_t id : {50, 52, 44, 46, 81, 93, 99, 101})
        SetUnitsAndSteps(id, steps.unitCode, steps.fineSmall, steps.fineLarge);
    UpdatePlotItemsEnabled();
    if (ItemRef tileMark = PlotItem(99)) sADMItem->ItemEnable(tileMark, sADMItem->ItemIsEnabled(tileMark));
    NotifyPlotItem(179);
    NotifyPlotItem(178);
}

// ---- Exported: sheet from the plotter -----------------------------------------------------

int32_t ReadSheetSizeFromPlotter(ItemRef) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const int32_t code = cuttingAreaProc != nullptr ? cuttingAreaProc(&x1, &y1, &x2, &y2)
                                                    : QueryCuttingArea(&x1, &y1, &x2, &y2);
    // On failure the sheet size stays as it was, item 4 becomes visible and the caller gets the
    // code. A later success hides the item again.
    if (code != 0) {
        ShowPlotItem(4, true);
        return code;
    }
    // Corners in the wrong order raise an error out of this function, so the caller needs a frame
    // that catches it. An area of zero extent passes and is raised to 1 cm below.
    if (x2 < x1 || y2 < y1) RaiseIfError(UnknownError);
    SettingsBlock& s = *gSettings;
    // Within what the sheet items accept: 1 cm to 51 m.
    auto clamp = [](double v) {
        return static_cast<float>(v < kCentimetrePt ? kCentimetrePt : v > kMaxPlotLength ? kMaxPlotLength : v);
    };
    s.sheetWidth = clamp(x2 - x1);
    s.sheetHeight = clamp(y2 - y1);
    SetPlotItemFloat(15, s.sheetWidth);
    SetPlotItemFloat(17, s.sheetHeight);
    // Both sizes are stored before the first of these, so no procedure meets a new width with an
    // old height.
    NotifyPlotItem(180);
    NotifyPlotItem(179);
    NotifyPlotItem(178);
    ShowPlotItem(4, false);
    return 0;
}

// ---- Exported: limits at open ---------------------------------------------------------------

void InitPlotItemLimits() {
    // The selection size and the preview pane size are read below and must be known before this
    // runs.
    SettingsBlock& s = *gSettings;
    SetLimits(15, kCentimetrePt, kItemLengthMaxPt);
    SetLimits(17, kCentimetrePt, kItemLengthMaxPt);
    // The origin may be negative, unlike the other lengths, because alignment to marks places it
    // there.
    SetLimits(21, -kItemLengthMaxPt, kItemLengthMaxPt);
    SetLimits(23, -kItemLengthMaxPt, kItemLengthMaxPt);
    SetLimits(26, s.selectionWidth / 100.0f, kItemLengthMaxPt);
    SetLimits(28, s.selectionHeight / 100.0f, kItemLengthMaxPt);
    for (int32_t id : {31, 33}) {
        SetLimits(id, 1, 10000000);
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetUnits(item, kUnitPercent);
    }
    // Sets the limits both as integers and as floats, so the range holds whichever way the item is
    // read or written.
    auto integer = [](int32_t id, int32_t min, int32_t max) {
        if (ItemRef item = PlotItem(id)) {
            sADMItem->ItemSetUnits(item, kUnitNone);
            sADMItem->ItemSetPrecision(item, 0);
            sADMItem->ItemSetMinIntValue(item, min);
            sADMItem->ItemSetMaxIntValue(item, max);
            sADMItem->ItemSetMinFloatValue(item, static_cast<float>(min));
            sADMItem->ItemSetMaxFloatValue(item, static_cast<float>(max));
        }
    };
    integer(39, 1, 5100);
    integer(41, 1, 5100);
    SetLimits(44, 0, kItemLengthMaxPt);
    SetLimits(46, 0, kItemLengthMaxPt);
    SetLimits(50, 0, kFrameMarginMaxPt);
    SetLimits(52, 0, kFrameMarginMaxPt);
    // The totals get an upper limit only, as UpdatePlotItemsEnabled writes 0 into them when
    // nothing is included.
    for (int32_t id : {55, 57})
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetMaxFloatValue(item, kItemLengthMaxPt);
    SetLimits(81, kMarkSizeMinPt, kMarkSizeMaxPt);
    SetLimits(88, kCentimetrePt, kItemLengthMaxPt);
    SetLimits(90, kCentimetrePt, kItemLengthMaxPt);
    SetLimits(93, 0, kMarkSizeMaxPt);
    if (ItemRef item = PlotItem(95)) {
        sADMItem->ItemSetUnits(item, kUnitNone);
        SetLimits(95, 0, 7);
    }
    SetLimits(99, kMarkSizeMinPt, kMarkSizeMaxPt);
    SetLimits(101, 0, kItemLengthMaxPt);
    integer(127, 1, 99);
    // A roll-fed model takes up to 9999 repeats in each direction, another model up to 99.
    const int32_t repeats = IsRollFedModel() != 0 ? 9999 : 99;
    integer(129, 1, repeats);
    integer(130, 1, repeats);
    integer(146, 1, 5);
    const float paneW = static_cast<float>(s.previewPaneWidth), paneH = static_cast<float>(s.previewPaneHeight);
    if (ItemRef h = PlotItem(181)) {
        // The range ends one pane before the longest plot, so at the maximum the pane shows the
        // last stretch and nothing beyond it.
        SetLimits(181, 0, kMaxPlotLength - paneW);
        // A pane 300 wide scrolls by 10 in a small step and by 150, half of what is visible, in a
        // large one.
        sADMItem->ItemSetSmallIncrement(h, paneW / 30);
        sADMItem->ItemSetLargeIncrement(h, paneW / 2);
    }
    if (ItemRef v = PlotItem(182)) {
        SetLimits(182, 0, kMaxPlotLength - paneH);
        sADMItem->ItemSetSmallIncrement(v, paneH / 30);
        sADMItem->ItemSetLargeIncrement(v, paneH / 2);
    }
}

// ---- Exported: tiling mode ----------------------------------------------------------------

void UpdateTilingMode() {
    SettingsBlock& s = *gSettings;
    // State 2 means the tiling mode is in force, so a repeated call changes nothing and cannot
    // overwrite the kept copies with 1. State 1, the marks, is left alone.
    if (s.layoutTab == 1 && s.tomboState == 0) {
        s.tomboState = 2;
        // Saved before the items are notified, since their procedures may store the new count in
        // the settings.
        keptCopiesX = s.copiesX;
        keptCopiesY = s.copiesY;
        // Through the items, as the user would, so that the totals follow.
        if (PlotItem(39) != nullptr && PlotItem(41) != nullptr) {
            SetPlotItemInt(39, 1);
            NotifyPlotItem(39);
            SetPlotItemInt(41, 1);
            NotifyPlotItem(41);
        }
        // Set here as well, so the mode holds 1 x 1 even when the copy items do not exist.
        s.copiesX = s.copiesY = 1;
        RecalcPlotLayout(39);
        RecalcPlotLayout(41);
        const bool none = s.nothingIncluded != 0;
        // A tile starts at two thirds of the layout: a total of 900 gives 600. With nothing
        // included the sheet size takes its place, as the totals then describe no visible artwork.
        s.tileWidth = (none ? s.sheetWidth : s.totalWidth) * 2.0f / 3.0f;
        s.tileHeight = (none ? s.sheetHeight : s.totalHeight) * 2.0f / 3.0f;
        SetPlotItemFloat(88, s.tileWidth);
        SetPlotItemFloat(90, s.tileHeight);
        // Checks item 85 and clears 86 before the notification, so its procedure finds the pair
        // settled.
        SetPlotItemBool(85, 1);
        SetPlotItemBool(86, 0);
        NotifyPlotItem(85);
    } else if (s.layoutTab != 1 && s.tomboState == 2) {
        // Cleared before the notifications below, so the procedures they start already see the
        // tiling mode as left.
        s.tomboState = 0;
        if (PlotItem(39) != nullptr && PlotItem(41) != nullptr) {
            SetPlotItemInt(39, keptCopiesX);
            NotifyPlotItem(39);
            SetPlotItemInt(41, keptCopiesY);
            NotifyPlotItem(41);
        }
        // Repeated directly for the case without items, and followed by both recalculations so the
        // totals match the returned copies.
        s.copiesX = keptCopiesX;
        s.copiesY = keptCopiesY;
        RecalcPlotLayout(39);
        RecalcPlotLayout(41);
        ShowTotals();
        NotifyPlotItem(180);
    }
}

}  // namespace plexant
