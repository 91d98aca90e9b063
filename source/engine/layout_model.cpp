// The plot layout model.
//
// Divisions: sizes and recalculation; limits and tests; alignment and fit;
// the snapshot at open and the reset to it.
#include "engine/layout_model.h"

#include <cstring>
#include <utility>

#include "conditions/favorites.h"
#include "engine/artwork_analysis.h"
#include "shell/dialog_ids/plot.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"

namespace plexant {
namespace {

using hostsdk::RealRect;

// In points: 0.2 / 25.4 * 72 = 0.5669. AlignedOrigin takes it off an origin, FitLayoutToSheet off
// the size aimed at.
constexpr float kAlignInset = 0.5669291615486145f;  // 0.2 mm kept from the sheet edges

// While this is null, Bounds measures with PlotBounds instead.
LayoutBoundsProc gBoundsProc = nullptr;

// What the reset button returns to: the values at the end of the init.
struct LayoutSnapshot {
    int32_t originLock, frame, cornerMark, centerMark;
    float frameMarginWidth, frameMarginHeight;
    int32_t tomboIDAuthenticateMode, tomboRepeatType, tomboWidthRepeat, tomboHeightRepeat, tomboHazaiRepeat;
    int32_t tomboFirstSearchType, tomboSecondSearchType, tomboSizeAdjust, tomboTarnSearchType;
    int32_t tomboReverseMode, tomboReverseType, tomboReverseCutRepeatMode;
    int32_t separation, tilShowSize, tilMark;
    // The origin and the spaces are put back by ResetLayoutToSnapshot itself; the mark size and
    // the tile values come back through RestoreSnapshotValues.
    float originX, originY, horizontalSpace, verticalSpace, markSize;
    float tilOverlap, tilMarkSize, tilCutMargin;
    int32_t tilBuildOrder;
    char unit[64];
};
// All zero until TakeLayoutSnapshot has run, so a reset before that would write zeros into the
// settings.
LayoutSnapshot gSnapshot{};

// Cleared before the measuring call, so a call that writes nothing leaves an empty extent instead
// of stale numbers.
void Bounds(RealRect* bounds) {
    *bounds = RealRect{0, 0, 0, 0};
    if (gBoundsProc != nullptr)
        gBoundsProc(bounds);
    else
        PlotBounds(bounds);
}

// ---- Sizes -----------------------------------------------------------------------------

float TileTotalHeight(float single) {
    const SettingsBlock& s = *gSettings;
    const float frameH = s.frame != 0 ? 2.0f * s.frameMarginHeight : 0.0f;
    // With a current tile the total covers that tile alone, with its own frame margins and no cut
    // margin.
    if (s.collected.currentTile >= 0) return single + frameH;
    // Otherwise each included tile adds its cut margin and frame margins to the given height, and
    // the margin after the last tile is taken off again. A height of 300 with three tiles, cut
    // margin 10 and frame margins of 20 together gives 300 + 3 * 30 - 10 = 380.
    float total = single;
    const auto* tiles = static_cast<const TileEntry*>(s.collected.tiles);
    for (int32_t i = 0; i < s.collected.tileCount && tiles != nullptr; ++i)
        if (tiles[i].included != 0) total += s.tilCutMargin + frameH;
    return total - s.tilCutMargin;
}

// These two go from scale to total and leave the scale alone; ScaleFromTotal is the way back.
void TotalWidthFromScale() { gSettings->totalWidth = ConvertCopiesSize(kTotalWidthFromSingle, SingleWidth()); }
void TotalHeightFromScale() { gSettings->totalHeight = ConvertCopiesSize(kTotalHeightFromSingle, SingleHeight()); }

// The selection size from the bounds, turned with the rotation.
void TakeSelectionSize() {
    RealRect b{};
    Bounds(&b);
    float w = b.right - b.left, h = b.top - b.bottom;
    // The stored size is along the sheet's axes, so a quarter turn exchanges the measured extents:
    // artwork 100 by 40 is kept as 40 by 100.
    if (gSettings->rotation == 90 || gSettings->rotation == 270) std::swap(w, h);
    gSettings->selectionWidth = w;
    gSettings->selectionHeight = h;
}

// A linked scale follows the other through the kept ratio.
void LinkScaleY() {
    // The ratio is X over Y: with a ratio of 1.5, scale X 150 gives scale Y 100. A ratio of 0 is
    // skipped because it divides here; LinkScaleX multiplies and needs no such test.
    if (gSettings->scaleUnlinked == 0 && gSettings->scaleRatio != 0) {
        gSettings->scaleY = gSettings->scaleX / gSettings->scaleRatio;
        TotalHeightFromScale();
    }
}
void LinkScaleX() {
    // Only the X total is refreshed here. The caller has already brought the Y total and scale
    // into agreement.
    if (gSettings->scaleUnlinked == 0) {
        gSettings->scaleX = gSettings->scaleY * gSettings->scaleRatio;
        TotalWidthFromScale();
    }
}

// A new total along one axis sets that axis' scale. An object without extent
// along the axis (a straight line) keeps its scale: no size can be divided by 0.
void ScaleFromTotal(bool across) {
    SettingsBlock& s = *gSettings;
    const float object = across ? s.selectionWidth : s.selectionHeight;
    // Frame margins, spaces and copies are taken out first, because the scale relates to one bare
    // copy.
    float single = ConvertCopiesSize(across ? kSingleWidthFromTotal : kSingleHeightFromTotal,
                                     across ? s.totalWidth : s.totalHeight);
    // Written as a negation so that a NaN extent also ends here. The total is computed again from
    // the kept scale, which replaces the value entered.
    if (!(object > 0)) {
        if (across) TotalWidthFromScale(); else TotalHeightFromScale();
        return;
    }
    // The smallest copy is 1 % of the object plus a fixed extra, which keeps the scale above zero
    // even when the entered total is less than the margins and spaces. The total is then rewritten
    // to match the raised size.
    const float minimum = object / 100.0f + kMinSingleSizeExtra;
    if (single < minimum) {
        single = minimum;
        if (across) s.totalWidth = ConvertCopiesSize(kTotalWidthFromSingle, single);
        else s.totalHeight = ConvertCopiesSize(kTotalHeightFromSingle, single);
    }
    // A copy of 100 from an object of 200 gives 50 %. A linked other axis follows, and its total
    // with it.
    const float scale = single / object * 100.0f;
    if (across) {
        s.scaleX = scale;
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
    // How far the mark area lies inside each edge of the bounds, in the artwork's own unrotated
    // axes.
    float dL = m.left - b.left, dR = b.right - m.right, dT = b.top - m.top, dB = m.bottom - b.bottom;
    // Mirroring exchanges the two sides that lie across the sheet: left and right when upright or
    // upside down, top and bottom after a quarter turn.
    if (s.mirror != 0) {
        if (s.rotation == 0 || s.rotation == 180) std::swap(dL, dR);
        else std::swap(dT, dB);
    }
    const bool left = s.originOnLeft != 0;
    float x = 0, y = 0;
    // Picks the artwork edges that face the sheet's origin after the rotation. At 90 degrees with
    // the origin on the left, the artwork's bottom edge counts for x and its right edge for y. Any
    // other angle leaves the origin unchanged.
    switch (s.rotation) {
        case 0: x = left ? dL : dR; y = dB; break;
        case 90: x = left ? dB : dT; y = dR; break;
        case 180: x = left ? dR : dL; y = dT; break;
        case 270: x = left ? dT : dB; y = dL; break;
        default: return;
    }
    // Negative, so that the corner of the mark area falls on the plotter's zero point and the
    // artwork outside it reaches below zero. Marks 30 in from the side and 20 up give an origin of
    // (-30, -20).
    s.originX = -x;
    s.originY = -y;
}

// ---- The snapshot ------------------------------------------------------------------------

void TakeSnapshot() {
    SettingsBlock& s = *gSettings;
    LayoutSnapshot& n = gSnapshot;
    n.originLock = s.originLock;
    // On a milling model the snapshot holds the frame as off, while the live setting keeps its
    // value until a reset.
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
    // Cleared in the live settings before it is copied, so tile marks are off on a milling model
    // both now and after a reset.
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
    CopyUtf8Cut(n.unit, sizeof n.unit, s.unit);
}

// Has to run before the sizes are recalculated, since the frame, its margins, the separation and
// the tile cut margin all enter the totals.
void RestoreSnapshotValues() {
    SettingsBlock& s = *gSettings;
    const LayoutSnapshot& n = gSnapshot;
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
    CopyUtf8Cut(s.unit, sizeof s.unit, n.unit);
}

// A copy of an entry array in a block of its own; the old copy is released.
template <class Entry>
void CopyEntries(hostsdk::HostBlock from, int32_t count, hostsdk::HostBlock* to) {
    // The old block is released and the pointer cleared before anything can fail, so an allocation
    // error leaves null and not a dangling pointer.
    if (*to != nullptr) {
        sAIBlock->DisposeBlock(*to);
        *to = nullptr;
    }
    // An empty list is no error: it simply has no saved copy, and RestoreEntries then does
    // nothing.
    if (from == nullptr || count <= 0) return;
    hostsdk::HostBlock copy = nullptr;
    // A failure is raised, so the caller needs a catch point. The pointer is stored only once the
    // copy has been filled.
    RaiseIfError(sAIBlock->AllocateBlock(sizeof(Entry) * count, &copy));
    std::memcpy(copy, from, sizeof(Entry) * count);
    *to = copy;
}

// The entries come back in their order, inclusion and assignment at open.
template <class Entry>
void RestoreEntries(hostsdk::HostBlock saved, int32_t count, hostsdk::HostBlock live) {
    if (saved == nullptr || live == nullptr || count <= 0) return;
    size_t size = 0;
    // The count is today's, not the one at saving. If three entries were saved and five are listed
    // now, the saved block is too small and the live list stays as it is. The live block must hold
    // count entries.
    if (sAIBlock->GetBlockSize(saved, &size) != hostsdk::kNoError || size < sizeof(Entry) * count) return;
    std::memcpy(live, saved, sizeof(Entry) * count);
}

void ApplyFavoritesAtOpen() {
    SettingsBlock& s = *gSettings;
    // Without the option, or on a model that is not a flatbed cutter, the separation and the
    // entries are left alone.
    if (s.favoriteAutoApply == 0 || IsFlatbedCutterModel() == 0) return;
    // The favourites apply to the separation they name, so the list shows it.
    switch (s.favoriteApplyType) {
        // The first argument matches the separation set just before it: 0 for the colour list, 1
        // for the layer list.
        case 101: s.separation = 0; RaiseIfError(ApplyToolFavorites(0, s.favoriteNonRegist)); break;
        case 102: s.separation = 0; RaiseIfError(ApplyMediaFavorites(0, s.favoriteNonRegist)); break;
        case 103: s.separation = 1; RaiseIfError(ApplyToolFavorites(1, s.favoriteNonRegist)); break;
        // Takes every remaining value, so an unknown type applies the media favourites to the
        // layers.
        default: s.separation = 1; RaiseIfError(ApplyMediaFavorites(1, s.favoriteNonRegist)); break;
    }
}

}  // namespace

// ---- Exported: sizes, recalculation, limits and tests ---------------------------------------

void SetLayoutBoundsProc(LayoutBoundsProc proc) { gBoundsProc = proc; }

// One copy without frame margins or spaces; scales are in percent, so 200 at 150 % is 300.
float SingleWidth() { return gSettings->selectionWidth * gSettings->scaleX / 100.0f; }
float SingleHeight() { return gSettings->selectionHeight * gSettings->scaleY / 100.0f; }

float ConvertCopiesSize(int16_t kind, float value) {
    const SettingsBlock& s = *gSettings;
    const bool framed = s.frame != 0;
    switch (kind) {
        case kTotalWidthFromSingle: {
            // There is one space fewer than there are copies: three copies of 100 with spaces of
            // 10 give 110 * 3 - 10 = 320.
            float t = (value + s.horizontalSpace) * s.copiesX - s.horizontalSpace;
            // Every copy has a frame of its own, so margins of 5 add 2 * 5 * 3 = 30 to those 320.
            if (framed) t += 2.0f * s.frameMarginWidth * s.copiesX;
            return t;
        }
        case kTotalHeightFromSingle: {
            // In a tiled plot the included tiles decide the height; the copy count and the
            // vertical space play no part.
            if (s.separation == 2) return TileTotalHeight(value);
            float t = (value + s.verticalSpace) * s.copiesY - s.verticalSpace;
            if (framed) t += 2.0f * s.frameMarginHeight * s.copiesY;
            return t;
        }
        case kSingleWidthFromTotal: {
            // No copies would mean a division by zero. ScaleFromTotal raises the 0 returned here
            // to its minimum size.
            if (s.copiesX <= 0) return 0;
            float t = value;
            if (framed) t -= 2.0f * s.frameMarginWidth * s.copiesX;
            // Undoes the total step by step: 350 less margins of 30 is 320, then (320 + 10) / 3 -
            // 10 = 100.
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

void RecalcPlotLayout(int32_t code) {
    SettingsBlock& s = *gSettings;
    // Except at plot time the current tile is dropped, so that the total height covers all
    // included tiles again.
    if (code != kRecalcPlotTime) s.collected.currentTile = -1;
    switch (code) {
        case kObjectWidthItem: ScaleFromTotal(true); break;
        case kObjectHeightItem: ScaleFromTotal(false); break;
        case kScaleXItem:
            // The changed axis gets its total first, then the linked axis its scale and total.
            TotalWidthFromScale();
            LinkScaleY();
            break;
        case kScaleYItem:
            TotalHeightFromScale();
            LinkScaleX();
            break;
        case kCopiesXItem: case kHorizontalSpaceItem: TotalWidthFromScale(); break;
        case kCopiesYItem: case kVerticalSpaceItem: TotalHeightFromScale(); break;
        // The frame adds to the totals on both axes and leaves the scales as they are.
        case kFrameItem: case kFrameMarginWidthItem: case kFrameMarginHeightItem:
            TotalWidthFromScale();
            TotalHeightFromScale();
            break;
        // Sizes and scales are kept along the sheet's axes, so a quarter turn swaps them, and a
        // linked ratio turns over: 150 by 100 with ratio 1.5 becomes 100 by 150 with ratio 0.667.
        case kRotateItem:
            std::swap(s.scaleX, s.scaleY);
            std::swap(s.selectionWidth, s.selectionHeight);
            if (s.scaleUnlinked == 0 && s.scaleRatio != 0) s.scaleRatio = 1.0f / s.scaleRatio;
            if (s.separation == 2) {
                s.collected.currentTile = -1;
                // Measures by the rotation in the settings, so the caller must have stored the new
                // angle before this call.
                TakeSelectionSize();
            }
            TotalWidthFromScale();
            TotalHeightFromScale();
            break;
        default:
            // Codes without a case of their own measure the artwork again and keep the scales.
            TakeSelectionSize();
            TotalWidthFromScale();
            TotalHeightFromScale();
            // In this state the marks decide the position, and an origin set before the call is
            // overwritten.
            if (s.tomboState == 1) OriginFromMarks();
            break;
    }
}

bool LayoutExceedsSheet() {
    const SettingsBlock& s = *gSettings;
    // The tolerance applies to the far edges only; an origin even slightly below zero counts as
    // outside.
    return s.originX + s.totalWidth > s.sheetWidth + kOverSheetTolerance ||
           s.originY + s.totalHeight > s.sheetHeight + kOverSheetTolerance || s.originX < 0 || s.originY < 0;
}

bool CheckPlotSizeLimit(bool show, int32_t caution) {
    const SettingsBlock& s = *gSettings;
    // Written so that a NaN total fails the test as well.
    const bool fits = s.totalWidth + s.originX <= kMaxPlotLength && s.totalHeight + s.originY <= kMaxPlotLength &&
                      s.copiesX > 0 && s.copiesY > 0;
    // With show off this is a silent test. A length exactly at the limit still fits.
    if (!fits && show) ShowCaution(caution);
    return fits;
}

int32_t NextRotation(int32_t rotation) {
    switch (rotation) {
        case 0: return 90;
        case 90: return 180;
        case 180: return 270;
        case 270: return 0;
        default: return -1;
    }
}

bool MarkSizeWarningShown() {
    const SettingsBlock& s = *gSettings;
    // One margin that is too small is enough to warn. A mark equal to its margin passes, in line
    // with the fit test in WriteFrameAndMarks.
    return s.layoutTab == 0 && s.frame != 0 && (s.cornerMark != 0 || s.centerMark != 0) &&
           (s.markSize > s.frameMarginWidth || s.markSize > s.frameMarginHeight);
}

int32_t NothingIncluded() {
    const CollectedArtwork& m = gSettings->collected;
    // A missing or empty list counts as nothing included and gives 1.
    auto none = [](const auto* entries, int32_t count) {
        for (int32_t i = 0; i < count && entries != nullptr; ++i)
            if (entries[i].included != 0) return 0;
        return 1;
    };
    switch (gSettings->separation) {
        case 0: return none(static_cast<const ColorEntry*>(m.colors), m.colorCount);
        case 1: return none(static_cast<const LayerEntry*>(m.layers), m.layerCount);
        // Any separation other than colours and layers is judged by the tiles.
        default: return none(static_cast<const TileEntry*>(m.tiles), m.tileCount);
    }
}

// ---- Exported: alignment and fit -------------------------------------------------------------

bool AlignedOrigin(int32_t buttonId, float* originX, float* originY) {
    // Buttons 61 to 69 form a grid of three by three, numbered row by row from the top left.
    // Button 65 is place 4: column 1, row 1, the centre. For any other button the outputs stay
    // untouched.
    const int32_t place = buttonId - 61;
    if (place < 0 || place > 8) return false;
    const SettingsBlock& s = *gSettings;
    const float fx = s.sheetWidth - s.totalWidth, fy = s.sheetHeight - s.totalHeight;
    const bool left = s.originOnLeft != 0;
    float x = 0, y = 0;
    switch (place % 3) {
        // x counts from the side where the origin lies, so the left column is 0 with the origin on
        // the left and the whole free width with it on the right.
        case 0: x = left ? 0 : fx; break;
        case 1: x = fx / 2; break;
        default: x = left ? fx : 0; break;
    }
    switch (place / 3) {
        // y counts up from the bottom edge, so the top row takes all the free height.
        case 0: y = fy; break;
        case 1: y = fy / 2; break;
        default: y = 0; break;
    }
    // An origin of 0 is kept, as the inset would push it below zero. A free width of 200 gives
    // 199.433 at the far side and 99.433 in the middle.
    if (x != 0) x -= kAlignInset;
    if (y != 0) y -= kAlignInset;
    *originX = x;
    *originY = y;
    return true;
}

int32_t FitLayoutToSheet() {
    SettingsBlock& s = *gSettings;
    // Kept to undo the attempt, because the recalculations below write totals and scales straight
    // into the settings.
    const float originX = s.originX, originY = s.originY, totalW = s.totalWidth, totalH = s.totalHeight,
                scaleX = s.scaleX, scaleY = s.scaleY;
    // The origin goes to zero first, since LayoutExceedsSheet adds it to the totals.
    s.originX = s.originY = 0;
    s.totalWidth = s.sheetWidth - kAlignInset;
    // Works as if the width had been typed in: the scale follows from the total, and a linked
    // height with it.
    RecalcPlotLayout(kObjectWidthItem);
    // Unlinked scales are fitted one by one. Linked ones take the height only if fitting the width
    // made the layout too tall: an object of 50 by 100 on a sheet of 100 by 100 first grows to
    // about 99.4 by 198.9, then settles at about 49.7 by 99.4.
    if (s.scaleUnlinked != 0 || LayoutExceedsSheet()) {
        s.totalHeight = s.sheetHeight - kAlignInset;
        RecalcPlotLayout(kObjectHeightItem);
    }
    // Can still be too large, for instance when the minimum copy size has raised a total. Origin,
    // totals and scales then all go back to their earlier values.
    if (LayoutExceedsSheet()) {
        s.originX = originX, s.originY = originY, s.totalWidth = totalW, s.totalHeight = totalH;
        s.scaleX = scaleX, s.scaleY = scaleY;
        return FitErr;
    }
    return 0;
}

// Orders 0 to 6 map to pictures 210 to 216; any other value shows 217.
int32_t BuildOrderPicture(int32_t order) { return order >= 0 && order <= 6 ? 210 + order : 217; }

// ---- Exported: the layout at open ----------------------------------------------------------

void TakeLayoutSnapshot() {
    SettingsBlock& s = *gSettings;
    CollectedArtwork& m = s.collected;
    TakeSnapshot();
    SetCurrentConditionListIndex(ConditionListIndex(s.plotter));
    CopyEntries<LayerEntry>(m.layers, m.layerCount, &m.savedLayers);
    CopyEntries<ColorEntry>(m.colors, m.colorCount, &m.savedColors);
    // Comes last, so the snapshot and the saved lists hold the state before the favourites, and a
    // reset returns to that state.
    ApplyFavoritesAtOpen();
}

void ResetLayoutToSnapshot() {
    SettingsBlock& s = *gSettings;
    CollectedArtwork& m = s.collected;
    // Only the contents are copied back into the live blocks; the blocks themselves and their
    // counts stay.
    RestoreEntries<LayerEntry>(m.savedLayers, m.layerCount, m.layers);
    RestoreEntries<ColorEntry>(m.savedColors, m.colorCount, m.colors);
    // Scale, link, mirror, copies and rotation return to fixed starting values and not to those at
    // open.
    s.scaleX = s.scaleY = 100;
    s.scaleUnlinked = 0;
    s.scaleRatio = 1;
    s.mirror = 0;
    s.copiesX = s.copiesY = 1;
    s.originX = gSnapshot.originX;
    s.originY = gSnapshot.originY;
    s.horizontalSpace = gSnapshot.horizontalSpace;
    s.verticalSpace = gSnapshot.verticalSpace;
    s.previewZoom = s.initialZoomFactor;
    s.previewScrollX = s.previewScrollY = 0;
    s.rotation = 0;
    s.layoutTab = 0;
    // State 2 is dropped, but state 1 stays, and the recalculation below then replaces the
    // restored origin with the one from the marks.
    if (s.tomboState == 2) s.tomboState = 0;
    RestoreSnapshotValues();
    // Needs the rotation, scales, copies, spaces and frame to be final, because the selection size
    // and both totals are worked out from them.
    RecalcPlotLayout(kRecalcGeneral);
    // Mark rows count from 1; the job header reads row 1 from the first array element.
    s.markRowIndex = 1;
    s.previewTab = 0;
    s.previewTool = 0;
    s.colorAssignMode = s.layerAssignMode = 0;
}

}  // namespace plexant
