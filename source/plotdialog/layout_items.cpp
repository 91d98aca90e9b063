// The layout controls: the layout shown in the items, and their notify
// procedures.
//
// Divisions: helpers; showing the layout; rotation, frame, marks and unit;
// sheet from the plotter; limits at open; tiling mode; fonts and sizes; the
// numeric edits; check boxes and buttons; tiles.
#include "plotdialog/layout_items.h"

#include <cstdio>
#include <cstring>

#include "art/plot_units.h"
#include "engine/layout_model.h"
#include "engine/plotter_queries.h"
#include "engine/tile_entries.h"
#include "plotdialog/plot_dialog.h"
#include "plotdialog/tile_division.h"
#include "plotdialog/tiling_page.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/plot.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "ui/plot_items.h"

namespace plexant {
namespace {

using hostsdk::ItemRef;
using hostsdk::NotifierRef;
using hostsdk::RealRect;

// ---- Helpers ------------------------------------------------------------------------------

constexpr int32_t kUnitPercent = 6;
// A unit code of 0 marks items that count things rather than measure lengths, such as copies,
// repeats and the tile build order.
constexpr int32_t kUnitNone = 0;
constexpr int32_t kUnitPopupList = 162;


// The division the make-tiles button runs; tests put their own in.
TileDivisionProc gTileDivision = nullptr;

// The separation in force before tiles were made.
int32_t gSeparationBeforeTiles = 0;

// While this is null, ReadSheetSizeFromPlotter asks the plotter through QueryCuttingArea; a
// procedure set here is called in its place.
CuttingAreaProc gCuttingAreaProc = nullptr;

// The copies in force before the tiling mode forced 1 x 1.
int32_t gKeptCopiesX = 1;
int32_t gKeptCopiesY = 1;

// An id for which PlotItem gives no item is skipped without an error, here and in the three
// helpers below, so callers need not check which controls exist.
void SetMinFloat(int32_t id, float value) {
    if (ItemRef item = PlotItem(id)) sADMItem->ItemSetMinFloatValue(item, value);
}
// Sets only the float limits. Items that are read as integers get theirs in InitPlotItemLimits,
// which sets both kinds.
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
    // Entries may share a value, and then all of them go on together: with the values {0, 0, 1} a
    // current value of 0 turns on the first two. A current value that matches no entry turns the
    // whole group off.
    for (int i = 0; i < count; ++i) SetPlotItemBool(ids[i], values[i] == current);
}

// Shows the totals as they stand in the settings and calculates nothing. A caller that changed the
// layout has to run RecalcPlotLayout first, or the old totals stay on screen.
void ShowTotals() {
    SetPlotItemFloat(kTotalWidthItem, gSettings->totalWidth);
    SetPlotItemFloat(kTotalHeightItem, gSettings->totalHeight);
}

// The size-of-one-copy items take no less than 1 % of the object.
void SetSizeMinima() {
    // An object 250 pt wide gives a minimum of 2.5 pt. This agrees with the lower limit of 1 that
    // InitPlotItemLimits gives the scale items, so that neither way of entering a size goes below
    // the other.
    SetMinFloat(kObjectWidthItem, gSettings->selectionWidth / 100.0f);
    SetMinFloat(kObjectHeightItem, gSettings->selectionHeight / 100.0f);
}

}  // namespace

// ---- Exported: showing the layout ---------------------------------------------------------

void UpdateOverSheetWarning() {
    // The warning is held back in register mark mode even when the layout exceeds the sheet. The
    // result is also kept in the settings, so that it can be read without asking the item.
    const bool shown = LayoutExceedsSheet() && IsRegisterMarkMode() == 0;
    gSettings->overSheetWarningShown = shown ? 1 : 0;
    ShowPlotItem(kOverSheetWarningItem, shown);
}

// The last step of most layout handlers. The new values must already be in the settings and
// recalculated, since both the warning and the preview work from the stored state and get no
// arguments here.
void ShowLayoutChange() {
    UpdateOverSheetWarning();
    NotifyPlotItem(kPreviewItem);
}

// Passing null goes back to the plotter query.
void SetCuttingAreaProc(CuttingAreaProc proc) { gCuttingAreaProc = proc; }

// Derives what can be used from three things: whether anything is included, tomboState and
// separation. It also refreshes s.nothingIncluded, which UpdateTilingMode later reads to choose
// between the sheet and the totals, so it has to run after a change of what is included.
void UpdatePlotItemsEnabled() {
    SettingsBlock& s = *gSettings;
    s.nothingIncluded = NothingIncluded();
    const bool some = s.nothingIncluded == 0;
    // State 1 takes origin, size, scale and frame out of the user's hands. States 2 and 3 belong
    // to the tiling mode, before and after the tiles are made, and do not count here.
    const bool marks = s.tomboState == 1;
    EnablePlotItem(kOriginXItem, some && !marks);
    EnablePlotItem(kOriginYItem, some && !marks);
    // OnMakeTilesNotify sets separation to 2 once tiles exist. From then on the size and scale
    // stay locked, because the tiles were divided from the layout as it was.
    const bool sizes = some && !marks && s.separation != 2;
    for (int32_t id : {kObjectWidthItem, kObjectHeightItem, kScaleXItem, kScaleYItem}) EnablePlotItem(id, sizes);
    EnablePlotItem(kFrameItem, some && !marks && IsMillingModel() == 0);
    if (s.separation == 2) {
        EnablePlotItem(kRegisterFavoritesItem, false);
        EnablePlotItem(kFavoritesMenuItem, false);
    } else {
        // The assign mode that counts depends on the separation: 0 uses the colour one, any other
        // value reaching this branch the layer one. Registering a favourite needs a mode other
        // than 0 and something included, while the menu stays usable without either.
        const int16_t mode = s.separation == 0 ? s.colorAssignMode : s.layerAssignMode;
        EnablePlotItem(kFavoritesMenuItem, true);
        EnablePlotItem(kRegisterFavoritesItem, mode != 0 && some);
    }
    // The margins and the two mark boxes only mean something together with a frame, so s.frame
    // must be current before this runs.
    const bool frameItems = s.frame != 0 && some && !marks;
    for (int32_t id : {kFrameMarginWidthItem, kFrameMarginHeightItem, kCenterMarkItem, kCornerMarkItem})
        EnablePlotItem(id, frameItems);
    // With nothing included the plot button still works during the Tarnex frame cut pass.
    EnablePlotItem(kPlotItem, some || IsTarnexFrameCutPass() != 0);
    // Only the two items show 0; the totals in the settings keep their values, and the next
    // ShowTotals puts those back on screen.
    if (!some) {
        for (int32_t id : {kTotalWidthItem, kTotalHeightItem})
            if (ItemRef item = PlotItem(id)) sADMItem->ItemSetFloatValue(item, 0);
    }
}

namespace {

// Copies in one direction, from the settings to the items, and is used both after taking a
// snapshot and after going back to one. The order matters at the end: the notifications come after
// every item has its value.
void FillLayoutItems() {
    SettingsBlock& s = *gSettings;
    if (ItemRef zoom = PlotItem(kZoomFieldItem)) {
        char text[64];
        // previewZoom is a factor, not a percentage: 0.5 is shown as "50.00%".
        std::snprintf(text, sizeof text, "%.2f%%", s.previewZoom * 100.0);
        sADMItem->ItemSetText(zoom, text);
    }
    // The scroll positions are taken from the items' own maximum, so InitPlotItemLimits has to set
    // the ranges before this runs. The vertical bar starts at its maximum; the horizontal one
    // starts at 0 with the origin on the left and at its maximum otherwise.
    if (ItemRef v = PlotItem(kVerticalScrollItem)) sADMItem->ItemSetFloatValue(v, sADMItem->ItemGetMaxFloatValue(v));
    if (ItemRef h = PlotItem(kHorizontalScrollItem))
        sADMItem->ItemSetFloatValue(h, s.originOnLeft != 0 ? 0.0f : sADMItem->ItemGetMaxFloatValue(h));
    // Relies on the four tool items having consecutive ids in the order of the previewTool values
    // 0 to 3.
    for (int32_t tool = 0; tool < 4; ++tool) SetPlotItemBool(kLayoutToolItem + tool, s.previewTool == tool);
    UpdateOverSheetWarning();

    SetPlotItemFloat(kSheetWidthItem, s.sheetWidth);
    SetPlotItemFloat(kSheetHeightItem, s.sheetHeight);
    SetPlotItemFloat(kOriginXItem, s.originX);
    SetPlotItemFloat(kOriginYItem, s.originY);
    SetPlotItemFloat(kObjectWidthItem, SingleWidth());
    SetPlotItemFloat(kObjectHeightItem, SingleHeight());
    SetPlotItemFloat(kScaleXItem, s.scaleX);
    SetPlotItemFloat(kScaleYItem, s.scaleY);
    SetPlotItemInt(kCopiesXItem, s.copiesX);
    SetPlotItemInt(kCopiesYItem, s.copiesY);
    SetPlotItemFloat(kHorizontalSpaceItem, s.horizontalSpace);
    SetPlotItemFloat(kVerticalSpaceItem, s.verticalSpace);
    // On a milling model the box shows off whatever s.frame holds, in line with
    // UpdatePlotItemsEnabled, which disables it there.
    SetPlotItemBool(kFrameItem, IsMillingModel() != 0 ? 0 : s.frame);
    SetPlotItemFloat(kFrameMarginWidthItem, s.frameMarginWidth);
    SetPlotItemFloat(kFrameMarginHeightItem, s.frameMarginHeight);
    ShowTotals();
    // The two link pictures stand for joined scales, so they are visible while scaleUnlinked is 0.
    ShowPlotItem(kScaleLinkTopItem, s.scaleUnlinked == 0);
    ShowPlotItem(kScaleLinkBottomItem, s.scaleUnlinked == 0);
    SetPlotItemBool(kCenterMarkItem, s.centerMark);
    SetPlotItemBool(kCornerMarkItem, s.cornerMark);
    SetPlotItemFloat(kMarkSizeItem, s.markSize);
    SetPlotItemBool(kMirrorItem, s.mirror);
    SetPlotItemBool(kOriginLockItem, s.originLock);
    SetPlotItemBool(kUnlinkScaleItem, s.scaleUnlinked);
    // FillPopup is given the dialog and an id instead of an item, so the presence of the popup is
    // checked here first.
    if (PlotItem(kUnitItem) != nullptr) FillPopup(s.plotDialog, kUnitItem, s.unit, kUnitPopupList, true);

    SetPlotItemBool(kTileShowSizeItem, s.tilShowSize);
    EnablePlotItem(kTileMarkItem, IsMillingModel() == 0);
    SetPlotItemBool(kTileMarkItem, s.tilMark);
    SetPlotItemFloat(kTileWidthItem, s.tileWidth);
    SetPlotItemFloat(kTileHeightItem, s.tileHeight);
    SetPlotItemFloat(kTileOverlapItem, s.tilOverlap);
    SetPlotItemInt(kTileBuildOrderItem, s.tilBuildOrder);
    SetPlotItemFloat(kTileMarkSizeItem, s.tilMarkSize);
    SetPlotItemFloat(kTileCutMarginItem, s.tilCutMargin);
    // The mark size of the tiles can be edited only while tile marks are on; OnTileMarkNotify
    // keeps the same rule when the box changes.
    EnablePlotItem(kTileMarkSizeItem, s.tilMark != 0);

    SetPlotItemBool(kMarkIdModeItem, s.tomboIDAuthenticateMode);
    static const int32_t repeatIds[] = {kRollRepeatItem, kSheetRepeatItem}, repeatValues[] = {0, 1};
    SetRadioGroup(repeatIds, repeatValues, 2, s.tomboRepeatType);
    SetPlotItemInt(kWidthRepeatItem, s.tomboWidthRepeat);
    SetPlotItemInt(kHeightRepeatItem, s.tomboHeightRepeat);
    SetPlotItemInt(kHazaiRepeatItem, s.tomboHazaiRepeat);
    SetPlotItemInt(kCutAreaNumberItem, s.markRowIndex);
    static const int32_t firstIds[] = {kFirstSearchType1Item, kFirstSearchType2Item, kFirstSearchType3Item,
                                       kFirstSearchType4Item, kFirstSearchType5Item},
                         secondIds[] = {kSecondSearchType1Item, kSecondSearchType2Item, kSecondSearchType3Item,
                                        kSecondSearchType4Item, kSecondSearchType5Item},
                         searchValues[] = {1, 2, 3, 4, 5};
    // The first and second search have separate radios and settings but share one value table, so
    // both id lists must keep the order of the types 1 to 5.
    SetRadioGroup(firstIds, searchValues, 5, s.tomboFirstSearchType);
    SetRadioGroup(secondIds, searchValues, 5, s.tomboSecondSearchType);
    SetPlotItemBool(kMarkSizeAdjustItem, s.tomboSizeAdjust);
    static const int32_t flatIds[] = {kFlatbedSearchType1Item, kFlatbedSearchType2Item, kFlatbedSearchType5Item,
                                      kTarnexSearchType1Item,  kTarnexSearchType2Item,  kTarnexSearchType5Item,
                                      kTarnexReverseSearchItem},
                         flatValues[] = {1, 2, 5, 1, 2, 5, 5};
    // The flatbed and the Tarnex radios show the same setting, so a value turns on a radio in each
    // set: 2 turns on both type 2 items, and 5 turns on both type 5 items and the Tarnex reverse
    // search item as well.
    SetRadioGroup(flatIds, flatValues, 7, s.tomboTarnSearchType);
    SetPlotItemBool(kReverseModeItem, s.tomboReverseMode);
    static const int32_t reverseIds[] = {kMarkCutItem, kOuterFrameCutItem, kReverseCutItem},
                         reverseValues[] = {0, 0, 1};
    // Type 0 turns on both the mark cut and the outer frame cut item; type 1 turns on the reverse
    // cut item alone.
    SetRadioGroup(reverseIds, reverseValues, 3, s.tomboReverseType);
    EnablePlotItem(kDropMarkerItem, false);
    // The favourites controls are shown on flatbed cutter models only; UpdatePlotItemsEnabled
    // decides separately whether they can be used.
    const bool favourites = IsFlatbedCutterModel() != 0;
    ShowPlotItem(kRegisterFavoritesItem, favourites);
    ShowPlotItem(kFavoritesMenuItem, favourites);
    // Notified last, so that handlers find the items already filled. ApplyFrame and ApplyUnit, for
    // example, read the value of the item back into the settings and would store an old one if it
    // had not been set yet.
    for (int32_t id : {kSeparationTabStripItem, kUnitItem, kFrameItem, kTileBuildOrderItem, kLayoutTabStripItem,
                       kPreviewTabStripItem})
        NotifyPlotItem(id);
}

}  // namespace

// Mode 1 takes the snapshot that a later reset returns to, and any other value does the reset, so
// a call with 1 has to come first. The items are refilled in both cases.
void SaveOrResetLayout(int32_t mode) {
    if (mode == 1) {
        TakeLayoutSnapshot();
    } else {
        // Leaving the tiling mode here: its kept copies must not come back
        // over the 1 x 1 of the reset when the Layout tab is shown again.
        gKeptCopiesX = gKeptCopiesY = 1;
        ResetLayoutToSnapshot();
    }
    FillLayoutItems();
}

// ---- Exported: rotation, frame, marks, unit ----------------------------------------------

namespace {

void ShowSizesAndScales() {
    SetPlotItemFloat(kObjectWidthItem, SingleWidth());
    SetPlotItemFloat(kObjectHeightItem, SingleHeight());
    ShowTotals();
    SetPlotItemFloat(kScaleXItem, gSettings->scaleX);
    SetPlotItemFloat(kScaleYItem, gSettings->scaleY);
}

}  // namespace

// Tries the next rotation and goes back to the old one when the plot would exceed the size limit.
// With a null item the button's pictures are set through its id instead, so the function can also
// be called without a notification.
void RotateLayout(ItemRef item) {
    ReportUnlessCanceled(CatchErrors([item] {
        SettingsBlock& s = *gSettings;
        const int32_t old = s.rotation;
        const int32_t next = NextRotation(old);
        // A negative result means there is no next rotation. Raising here, before s.rotation is
        // written, leaves the layout untouched.
        if (next < 0) RaiseIfError(UnknownError);
        s.rotation = next;
        RecalcPlotLayout(kRotateItem);
        // The minima come from the selection size in the settings, so they are renewed after each
        // recalculation, also after the one that undoes the rotation.
        SetSizeMinima();
        if (!CheckPlotSizeLimit(true, kLimitOutCaution)) {
            // Putting back the angle alone is not enough: the sizes were already calculated for
            // the new one, so the layout and the minima are worked out again.
            s.rotation = old;
            RecalcPlotLayout(kRotateItem);
            SetSizeMinima();
        }
        // Read from s.rotation after the possible undo, so the picture shows the rotation in
        // force. At 0 the pictures are 328 and 332, at 90 they are 329 and 333, at 270 they are
        // 331 and 335.
        const int32_t step = s.rotation / 90;
        if (item != nullptr) {
            sADMItem->ItemSetPictureID(item, 328 + step);
            sADMItem->ItemSetSelectedPictureID(item, 332 + step);
        } else {
            SetPictures(kRotateItem, 328 + step, 332 + step);
        }
        ShowSizesAndScales();
        ShowLayoutChange();
    }));
}

void ApplyFrame(ItemRef item) {
    SettingsBlock& s = *gSettings;
    // A null item applies the frame setting as stored; otherwise the check box decides.
    s.frame = item != nullptr ? sADMItem->ItemGetBooleanValue(item) : s.frame;
    RecalcPlotLayout(kFrameItem);
    if (!CheckPlotSizeLimit(true, kLimitOutCaution)) {
        // A frame that makes the plot too large is switched off in the box and in the settings,
        // and the layout is recalculated without it, so that the item, the setting and the totals
        // agree again.
        if (item != nullptr) sADMItem->ItemSetBooleanValue(item, 0);
        s.frame = 0;
        RecalcPlotLayout(kFrameItem);
    }
    const bool on = s.frame != 0;
    for (int32_t id : {kFrameMarginWidthItem, kFrameMarginHeightItem, kCenterMarkItem, kCornerMarkItem})
        EnablePlotItem(id, on);
    // A mark size is of use only with a frame and at least one of the two kinds of mark.
    EnablePlotItem(kMarkSizeItem, on && (s.cornerMark != 0 || s.centerMark != 0));
    ShowTotals();
    ShowMarkSizeItems();
    ShowLayoutChange();
}

// The warning depends on more than the mark size itself, so the handlers of the frame margins and
// of the mark boxes call this too, as does ApplyFrame.
void ShowMarkSizeItems() { ShowPlotItem(kMarkSizeWarningItem, MarkSizeWarningShown()); }

// With an item, takes the unit chosen in the popup; with null, only sets up the numeric items for
// the unit already stored.
void ApplyUnit(ItemRef item) {
    SettingsBlock& s = *gSettings;
    if (item != nullptr) {
        char text[256] = {};
        sADMItem->ItemGetText(item, text, sizeof text);
        // The popup shows localized text, but s.unit holds the key that belongs to it, so the
        // stored setting does not depend on the language of the dialog. The copy is cut to the
        // size of the field.
        CopyUtf8Cut(s.unit, sizeof s.unit, KeyForText("[DIALOG_COMMON]", text));
    }
    // The numeric items fall into two groups: sheet, origin, object, total and tile sizes step by
    // the size increments, while margins, spaces, marks and overlap step by the fine ones. A new
    // length item has to be added to one of the lists to follow the unit.
    const DisplayUnit& unit = DisplayUnitFor(s.unit);
    for (int32_t id : {kSheetWidthItem, kSheetHeightItem, kOriginXItem, kOriginYItem, kObjectWidthItem,
                       kObjectHeightItem, kTotalWidthItem, kTotalHeightItem, kTileWidthItem, kTileHeightItem})
        SetUnitsAndSteps(id, unit.itemUnitCode, unit.sizeSmall, unit.sizeLarge);
    for (int32_t id : {kFrameMarginWidthItem, kFrameMarginHeightItem, kHorizontalSpaceItem, kVerticalSpaceItem,
                       kMarkSizeItem, kTileOverlapItem, kTileMarkSizeItem, kTileCutMarginItem})
        SetUnitsAndSteps(id, unit.itemUnitCode, unit.fineSmall, unit.fineLarge);
    UpdatePlotItemsEnabled();
    if (ItemRef tileMark = PlotItem(kTileMarkSizeItem))
        sADMItem->ItemEnable(tileMark, sADMItem->ItemIsEnabled(tileMark));
    NotifyPlotItem(kVerticalRulerItem);
    NotifyPlotItem(kHorizontalRulerItem);
}

// ---- Exported: sheet from the plotter -----------------------------------------------------

int32_t ReadSheetSizeFromPlotter(ItemRef) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const int32_t code = gCuttingAreaProc != nullptr ? gCuttingAreaProc(&x1, &y1, &x2, &y2)
                                                    : QueryCuttingArea(&x1, &y1, &x2, &y2);
    // On failure the stored sheet size stays as it was, the warning is shown and the code goes
    // back to the caller, which decides whether to report it.
    if (code != 0) {
        ShowPlotItem(kSheetReadWarningItem, true);
        return code;
    }
    // The corners must come in ascending order. This case raises instead of returning a code, so
    // callers need error handling around the call. Equal corners pass and end up at the 1 cm
    // minimum below.
    if (x2 < x1 || y2 < y1) RaiseIfError(UnknownError);
    SettingsBlock& s = *gSettings;
    // Within what the sheet items accept: 1 cm to 51 m.
    auto clamp = [](double v) {
        return static_cast<float>(v < kCentimetrePt ? kCentimetrePt : v > kMaxPlotLength ? kMaxPlotLength : v);
    };
    // Only the extent of the cutting area is used, not where it lies: corners at 100 and 700 give
    // a width of 600.
    s.sheetWidth = clamp(x2 - x1);
    s.sheetHeight = clamp(y2 - y1);
    SetPlotItemFloat(kSheetWidthItem, s.sheetWidth);
    SetPlotItemFloat(kSheetHeightItem, s.sheetHeight);
    ShowLayoutChange();
    NotifyPlotItem(kVerticalRulerItem);
    NotifyPlotItem(kHorizontalRulerItem);
    // The warning is taken away only here, once a size has been read and stored, so it stays up
    // until an attempt succeeds.
    ShowPlotItem(kSheetReadWarningItem, false);
    return 0;
}

// ---- Exported: limits at open ---------------------------------------------------------------

void InitPlotItemLimits() {
    // Has to run before the items are filled: FillLayoutItems reads the scroll maxima set here,
    // and the copies and the overlap are later held to their items' limits. The settings must
    // already hold the selection size and the size of the preview pane.
    SettingsBlock& s = *gSettings;
    SetLimits(kSheetWidthItem, kCentimetrePt, kItemLengthMaxPt);
    SetLimits(kSheetHeightItem, kCentimetrePt, kItemLengthMaxPt);
    // The origin may lie on either side of zero, unlike the lengths, whose lower limits are zero
    // or more.
    SetLimits(kOriginXItem, -kItemLengthMaxPt, kItemLengthMaxPt);
    SetLimits(kOriginYItem, -kItemLengthMaxPt, kItemLengthMaxPt);
    // The same 1 % rule as in SetSizeMinima, which renews these two minima after a rotation.
    SetLimits(kObjectWidthItem, s.selectionWidth / 100.0f, kItemLengthMaxPt);
    SetLimits(kObjectHeightItem, s.selectionHeight / 100.0f, kItemLengthMaxPt);
    for (int32_t id : {kScaleXItem, kScaleYItem}) {
        SetLimits(id, 1, 10000000);
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetUnits(item, kUnitPercent);
    }
    // Counts are shown without unit or decimals. The limits are set both as integers and as
    // floats, so that the item keeps one range whichever kind of value is read or written.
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
    integer(kCopiesXItem, 1, 5100);
    integer(kCopiesYItem, 1, 5100);
    SetLimits(kHorizontalSpaceItem, 0, kItemLengthMaxPt);
    SetLimits(kVerticalSpaceItem, 0, kItemLengthMaxPt);
    SetLimits(kFrameMarginWidthItem, 0, kFrameMarginMaxPt);
    SetLimits(kFrameMarginHeightItem, 0, kFrameMarginMaxPt);
    // Only an upper limit is set here, as UpdatePlotItemsEnabled writes 0 into the totals when
    // nothing is included.
    for (int32_t id : {kTotalWidthItem, kTotalHeightItem})
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetMaxFloatValue(item, kItemLengthMaxPt);
    SetLimits(kMarkSizeItem, kMarkSizeMinPt, kMarkSizeMaxPt);
    SetLimits(kTileWidthItem, kCentimetrePt, kItemLengthMaxPt);
    SetLimits(kTileHeightItem, kCentimetrePt, kItemLengthMaxPt);
    SetLimits(kTileOverlapItem, 0, kMarkSizeMaxPt);
    if (ItemRef item = PlotItem(kTileBuildOrderItem)) {
        sADMItem->ItemSetUnits(item, kUnitNone);
        // The build order is a choice among eight values, 0 to 7, which BuildOrderPicture turns
        // into the picture shown beside it.
        SetLimits(kTileBuildOrderItem, 0, 7);
    }
    SetLimits(kTileMarkSizeItem, kMarkSizeMinPt, kMarkSizeMaxPt);
    SetLimits(kTileCutMarginItem, 0, kItemLengthMaxPt);
    integer(kWidthRepeatItem, 1, 99);
    // A roll-fed model allows up to 9999 repeats along the height and of the hazai count; the
    // others stop at 99. The width repeat is limited to 99 on every model.
    const int32_t repeats = IsRollFedModel() != 0 ? 9999 : 99;
    integer(kHeightRepeatItem, 1, repeats);
    integer(kHazaiRepeatItem, 1, repeats);
    integer(kCutAreaNumberItem, 1, 5);
    const float paneW = static_cast<float>(s.previewPaneWidth), paneH = static_cast<float>(s.previewPaneHeight);
    if (ItemRef h = PlotItem(kHorizontalScrollItem)) {
        // The range ends one pane short of the longest plot, so that at the far end the pane still
        // shows plot area instead of running past it. The steps follow the pane: one 600 wide
        // scrolls by 20 or by 300.
        SetLimits(kHorizontalScrollItem, 0, kMaxPlotLength - paneW);
        sADMItem->ItemSetSmallIncrement(h, paneW / 30);
        sADMItem->ItemSetLargeIncrement(h, paneW / 2);
    }
    if (ItemRef v = PlotItem(kVerticalScrollItem)) {
        SetLimits(kVerticalScrollItem, 0, kMaxPlotLength - paneH);
        sADMItem->ItemSetSmallIncrement(v, paneH / 30);
        sADMItem->ItemSetLargeIncrement(v, paneH / 2);
    }
}

// ---- Exported: tiling mode ----------------------------------------------------------------

void UpdateTilingMode() {
    // Acts only when the tab and the state disagree: tab 1 with state 0 enters the tiling mode,
    // another tab with state 2 leaves it. A repeated call changes nothing, and states 1 and 3 are
    // left alone, so made tiles survive a change of tab.
    SettingsBlock& s = *gSettings;
    if (s.layoutTab == 1 && s.tomboState == 0) {
        // Set before the copies items are notified, so that a call arriving from their handlers
        // finds the mode already entered and does not keep the forced 1 x 1 as the user's copies.
        s.tomboState = 2;
        gKeptCopiesX = s.copiesX;
        gKeptCopiesY = s.copiesY;
        // Through the items, as the user would, so that the totals follow.
        if (PlotItem(kCopiesXItem) != nullptr && PlotItem(kCopiesYItem) != nullptr) {
            SetPlotItemInt(kCopiesXItem, 1);
            NotifyPlotItem(kCopiesXItem);
            SetPlotItemInt(kCopiesYItem, 1);
            NotifyPlotItem(kCopiesYItem);
        }
        // Written again directly, since the items may not exist, and their handler stops early
        // when the value has not changed. Either way the settings hold 1 x 1 before the totals are
        // used for the tile size.
        s.copiesX = s.copiesY = 1;
        RecalcPlotLayout(kCopiesXItem);
        RecalcPlotLayout(kCopiesYItem);
        // Without anything included the totals describe no plot, so the tile size is taken from
        // the sheet. The start value is two thirds of the length: a total of 900 pt asks for tiles
        // of 600 pt.
        const bool none = s.nothingIncluded != 0;
        // Within the edits' limits: a plot under 15 mm would give cells
        // narrower than 1 cm. Written directly, also while nothing is included.
        s.tileWidth = ClampTileSize((none ? s.sheetWidth : s.totalWidth) * 2.0f / 3.0f, s.tileWidth);
        s.tileHeight = ClampTileSize((none ? s.sheetHeight : s.totalHeight) * 2.0f / 3.0f, s.tileHeight);
        if (ItemRef width = PlotItem(kTileWidthItem)) sADMItem->ItemSetFloatValue(width, s.tileWidth);
        if (ItemRef height = PlotItem(kTileHeightItem)) sADMItem->ItemSetFloatValue(height, s.tileHeight);
        // Equal division is the choice the mode starts with. The item is notified after both
        // radios are set, so its handler sees the pair in its final state.
        SetPlotItemBool(kTileEqualDivisionItem, 1);
        SetPlotItemBool(kTileSelectDivisionItem, 0);
        NotifyPlotItem(kTileEqualDivisionItem);
    } else if (s.layoutTab != 1 && s.tomboState == 2) {
        // As on entry, the state changes before the items are notified, so a nested call does not
        // leave the mode a second time.
        s.tomboState = 0;
        if (PlotItem(kCopiesXItem) != nullptr && PlotItem(kCopiesYItem) != nullptr) {
            SetPlotItemInt(kCopiesXItem, gKeptCopiesX);
            NotifyPlotItem(kCopiesXItem);
            SetPlotItemInt(kCopiesYItem, gKeptCopiesY);
            NotifyPlotItem(kCopiesYItem);
        }
        // The kept copies are also stored directly, for the same reason as on entry: the items may
        // be absent or their handler may have stopped early.
        s.copiesX = gKeptCopiesX;
        s.copiesY = gKeptCopiesY;
        RecalcPlotLayout(kCopiesXItem);
        RecalcPlotLayout(kCopiesYItem);
        ShowTotals();
        ShowLayoutChange();
    }
}

// ---- Exported: fonts and sizes ---------------------------------------------------------------

void SetTileDivisionProc(TileDivisionProc proc) { gTileDivision = proc; }

// Copies sizes, totals and scales from the settings to the items, without the origin, which
// OnFitToSheetNotify shows itself.
void ShowLayoutSizes() {
    SetPlotItemFloat(kObjectWidthItem, SingleWidth());
    SetPlotItemFloat(kObjectHeightItem, SingleHeight());
    SetPlotItemFloat(kTotalWidthItem, gSettings->totalWidth);
    SetPlotItemFloat(kTotalHeightItem, gSettings->totalHeight);
    SetPlotItemFloat(kScaleXItem, gSettings->scaleX);
    SetPlotItemFloat(kScaleYItem, gSettings->scaleY);
}

// The font goes to the child of the spin item, not to the item itself. A missing item or a missing
// child is passed over.
void SetSpinChildFont(ItemRef item, int32_t child) {
    if (item == nullptr) return;
    if (ItemRef text = sADMItem->ItemGetChildItem(item, child)) sADMItem->ItemSetFont(text, kSmallFont);
}

void SetSpinChildFonts() {
    for (int32_t id :
         {kSheetWidthItem,   kSheetHeightItem,  kOriginXItem,     kOriginYItem,          kObjectWidthItem,
          kObjectHeightItem, kScaleXItem,       kScaleYItem,      kFrameMarginWidthItem, kFrameMarginHeightItem,
          kMarkSizeItem,     kCopiesXItem,      kCopiesYItem,     kHorizontalSpaceItem,  kVerticalSpaceItem,
          kTileWidthItem,    kTileHeightItem,   kTileOverlapItem, kTileMarkSizeItem,     kTileCutMarginItem,
          kWidthRepeatItem,  kHeightRepeatItem, kHazaiRepeatItem, kZoomFieldItem})
        SetSpinChildFont(PlotItem(id), 3);
}

// ---- Exported: the numeric edits ---------------------------------------------------------

void OnLayoutValueNotify(ItemRef item, NotifierRef notifier) noexcept {
    // One handler serves all the numeric edits. The item's id picks the field to store,
    // RecalcPlotLayout is told which input changed, and the items whose values may have followed
    // are then shown anew. An edit that uses this handler needs a case in the switch.
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        const int32_t id = sADMItem->ItemGetID(item);
        const float value = sADMItem->ItemGetFloatValue(item);
        // Stores the value; an unchanged one ends the handler quietly.
        auto store = [](float* field, float v) {
            // Raising leaves the whole handler, not just this helper, so the recalculation and the
            // refresh further down are skipped as well. Comparing before writing therefore has to
            // stay the first step.
            if (*field == v) RaiseIfError(UserCanceled);
            *field = v;
        };
        auto storeInt = [](int32_t* field, int32_t v) {
            if (*field == v) RaiseIfError(UserCanceled);
            *field = v;
        };
        // A size of one copy sets the scale; an object without extent along
        // the axis has no scale to set.
        auto storeScale = [&store](float* scale, float size, float object) {
            // Written as a negated comparison so that it stops NaN as well as zero and negative
            // extents before the division.
            if (!(object > 0)) RaiseIfError(UserCanceled);
            // A size of 50 pt for an object 200 pt wide stores a scale of 25 %.
            store(scale, size / object * 100.0f);
        };
        switch (id) {
            // Sheet and origin leave the size of the plot alone, so they need no recalculation;
            // ShowLayoutChange at the end checks the layout against the sheet anew.
            case kSheetWidthItem: store(&s.sheetWidth, value); break;
            case kSheetHeightItem: store(&s.sheetHeight, value); break;
            case kOriginXItem: store(&s.originX, value); break;
            case kOriginYItem: store(&s.originY, value); break;
            case kObjectWidthItem:
                storeScale(&s.scaleX, value, s.selectionWidth);
                // Passes the id of the scale item, not of the size item: the size has been turned
                // into a scale, and from here on the edit takes the same path as a typed scale.
                RecalcPlotLayout(kScaleXItem);
                break;
            case kObjectHeightItem:
                storeScale(&s.scaleY, value, s.selectionHeight);
                RecalcPlotLayout(kScaleYItem);
                break;
            case kScaleXItem:
                store(&s.scaleX, value);
                RecalcPlotLayout(kScaleXItem);
                break;
            case kScaleYItem:
                store(&s.scaleY, value);
                RecalcPlotLayout(kScaleYItem);
                break;
            case kFrameMarginWidthItem:
                store(&s.frameMarginWidth, value);
                RecalcPlotLayout(kFrameMarginWidthItem);
                ShowMarkSizeItems();
                break;
            case kFrameMarginHeightItem:
                store(&s.frameMarginHeight, value);
                RecalcPlotLayout(kFrameMarginHeightItem);
                ShowMarkSizeItems();
                break;
            case kMarkSizeItem:
                store(&s.markSize, value);
                // The mark size has no part in the recalculation here; only its warning and the
                // preview depend on it.
                ShowMarkSizeItems();
                break;
            // The copies and the overlap are held to their items' limits and shown as they are used.
            case kCopiesXItem:
                storeInt(&s.copiesX, TakeItemInt(item));
                RecalcPlotLayout(kCopiesXItem);
                break;
            case kCopiesYItem:
                storeInt(&s.copiesY, TakeItemInt(item));
                RecalcPlotLayout(kCopiesYItem);
                break;
            case kHorizontalSpaceItem:
                store(&s.horizontalSpace, value);
                RecalcPlotLayout(kHorizontalSpaceItem);
                break;
            case kVerticalSpaceItem:
                store(&s.verticalSpace, value);
                RecalcPlotLayout(kVerticalSpaceItem);
                break;
            case kTileOverlapItem: store(&s.tilOverlap, TakeItemFloat(item, s.tilOverlap)); break;
            case kTileMarkSizeItem:
                store(&s.tilMarkSize, value);
                RecalcPlotLayout(kRecalcGeneral);
                break;
            case kTileCutMarginItem:
                store(&s.tilCutMargin, value);
                RecalcPlotLayout(kRecalcGeneral);
                break;
            // An id without a case raises an error instead of passing silently, so a wrongly
            // connected item is noticed at once.
            default: RaiseIfError(UnknownError);
        }
        auto among = [id](std::initializer_list<int32_t> ids) {
            for (int32_t i : ids)
                if (i == id) return true;
            return false;
        };
        // These edits can change the width of a copy. The object width itself is missing from the
        // list, so what the user just typed is not overwritten, while the object height is in it
        // because linked scales can move the width too.
        if (among({kObjectHeightItem, kScaleXItem, kScaleYItem, kCopiesXItem, kHorizontalSpaceItem,
                   kFrameMarginWidthItem, kTileMarkSizeItem, kTileCutMarginItem})) {
            SetPlotItemFloat(kObjectWidthItem, SingleWidth());
            SetPlotItemFloat(kTotalWidthItem, s.totalWidth);
            SetPlotItemFloat(kTotalHeightItem, s.totalHeight);
        }
        // The counterpart for the height, leaving out the object height for the same reason. Both
        // branches renew both totals, as a change along one axis can reach the other, so an id in
        // either list is enough for them.
        if (among({kObjectWidthItem, kScaleXItem, kScaleYItem, kCopiesYItem, kVerticalSpaceItem,
                   kFrameMarginHeightItem})) {
            SetPlotItemFloat(kObjectHeightItem, SingleHeight());
            SetPlotItemFloat(kTotalHeightItem, s.totalHeight);
            SetPlotItemFloat(kTotalWidthItem, s.totalWidth);
        }
        // Each scale is refreshed by the size edits and by the other scale, but not by its own
        // edit. With linked scales, typing one moves the other, and this shows it.
        if (among({kObjectWidthItem, kObjectHeightItem, kScaleYItem})) SetPlotItemFloat(kScaleXItem, s.scaleX);
        if (among({kObjectWidthItem, kObjectHeightItem, kScaleXItem})) SetPlotItemFloat(kScaleYItem, s.scaleY);
        ShowLayoutChange();
    });
}

// ---- Exported: check boxes and buttons ------------------------------------------------------

void OnMirrorNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        gSettings->mirror = ItemBool(item);
        // Mirroring changes no size, so the preview is renewed without a recalculation.
        ShowLayoutChange();
    });
}

void OnOriginLockNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        s.originLock = ItemBool(item);
        RecalcPlotLayout(kOriginLockItem);
        // A lock that makes the plot too large is taken back: box and setting go to 0 and the
        // layout is recalculated, so the sizes shown below belong to the state that remains.
        if (!CheckPlotSizeLimit(true, kLimitOutCaution)) {
            sADMItem->ItemSetBooleanValue(item, 0);
            s.originLock = 0;
            RecalcPlotLayout(kOriginLockItem);
        }
        SetPlotItemFloat(kObjectWidthItem, SingleWidth());
        SetPlotItemFloat(kObjectHeightItem, SingleHeight());
        SetPlotItemFloat(kTotalWidthItem, s.totalWidth);
        SetPlotItemFloat(kTotalHeightItem, s.totalHeight);
        ShowLayoutChange();
    });
}

void OnKeepProportionNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        // The box works the other way round from the function's name: checked means that the
        // scales are unlinked.
        s.scaleUnlinked = ItemBool(item);
        ShowPlotItem(kScaleLinkTopItem, s.scaleUnlinked == 0);
        ShowPlotItem(kScaleLinkBottomItem, s.scaleUnlinked == 0);
        // The ratio is taken at the moment the scales are linked: 200 % by 100 % gives 2. With a
        // vertical scale of 0 the former ratio stays, which avoids the division by zero.
        if (s.scaleUnlinked == 0 && s.scaleY != 0) s.scaleRatio = s.scaleX / s.scaleY;
    });
}

void OnFrameNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] { ApplyFrame(item); });
}

void OnMarkCheckNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        // Both mark boxes share this handler, and any item that is not the centre mark box counts
        // as the corner mark box.
        if (sADMItem->ItemGetID(item) == kCenterMarkItem) s.centerMark = ItemBool(item);
        else s.cornerMark = ItemBool(item);
        EnablePlotItem(kMarkSizeItem, s.centerMark != 0 || s.cornerMark != 0);
        ShowMarkSizeItems();
        ShowLayoutChange();
    });
}

void OnUnitNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] { ApplyUnit(item); });
}

void OnRotateNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] { RotateLayout(item); });
}

void OnOriginAlignNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        // The id of the pressed button selects the alignment. When AlignedOrigin does not accept
        // it, the error is raised before the items are touched.
        if (!AlignedOrigin(sADMItem->ItemGetID(item), &s.originX, &s.originY)) RaiseIfError(UnknownError);
        SetPlotItemFloat(kOriginXItem, s.originX);
        SetPlotItemFloat(kOriginYItem, s.originY);
        ShowLayoutChange();
    });
}

void OnFitToSheetNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        // Raised before anything is shown, so a failed fit leaves the items as they are. After a
        // successful one sizes, scales and origin may all be different, and all are shown anew.
        RaiseIfError(FitLayoutToSheet());
        ShowLayoutSizes();
        SetPlotItemFloat(kOriginXItem, gSettings->originX);
        SetPlotItemFloat(kOriginYItem, gSettings->originY);
        ShowLayoutChange();
    });
}

void OnResetLayoutNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [] { SaveOrResetLayout(0); });
}

void OnReadSheetNotify(ItemRef item, NotifierRef notifier) noexcept {
    // ReadSheetSizeFromPlotter has already shown the warning when it returns a code; raising the
    // code here passes the failure on to the error handling of the notification.
    HandleItemNotify(item, notifier, true, [item] { RaiseIfError(ReadSheetSizeFromPlotter(item)); });
}

void OnSheetWarningNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // The three warning items share this handler. Two of them only explain themselves, while
        // the one for a failed sheet reading asks first and then tries the plotter again.
        switch (sADMItem->ItemGetID(item)) {
            case kOverSheetWarningItem: ShowCaution(kOffSheetCaution); break;
            case kMarkSizeWarningItem: ShowCaution(kMarkCaution); break;
            case kSheetReadWarningItem:
                if (AskCaution(kReadSheetCaution)) {
                    const int32_t code = ReadSheetSizeFromPlotter(item);
                    // The dialog is redrawn before the code is raised, so that the sheet size and
                    // the warning are up to date on screen by the time an error is reported.
                    if (gSettings->plotDialog != nullptr) sADMDialog->DialogUpdate(gSettings->plotDialog);
                    RaiseIfError(code);
                }
                break;
            default: break;
        }
    });
}

// ---- Exported: tiles -------------------------------------------------------------------------

void OnTileMarkNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        s.tilMark = ItemBool(item);
        EnablePlotItem(kTileMarkSizeItem, s.tilMark != 0);
        // The recalculation is told that the tile marks changed, and the totals are read only
        // after it.
        RecalcPlotLayout(kTileMarkItem);
        SetPlotItemFloat(kTotalWidthItem, s.totalWidth);
        SetPlotItemFloat(kTotalHeightItem, s.totalHeight);
        ShowLayoutChange();
    });
}

void OnTileBuildOrderNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        s.tilBuildOrder = sADMItem->ItemGetIntValue(item);
        if (ItemRef picture = PlotItem(kTileBuildOrderPictureItem))
            sADMItem->ItemSetPictureID(picture, BuildOrderPicture(s.tilBuildOrder));
        ShowLayoutChange();
    });
}

void OnMakeTilesNotify(ItemRef item, NotifierRef notifier) noexcept {
    // Does its own error handling instead of using HandleItemNotify, because a failure must also
    // put back the tiling state, and one error code closes the dialog. The same button makes tiles
    // in state 2 and frees them in state 3; in other states only the buttons are refreshed.
    sADMItem->ItemDefaultNotify(item, notifier);
    SettingsBlock& s = *gSettings;
    const int16_t mode = s.tomboState;
    const int32_t code = CatchErrors([&s, mode] {
        if (mode == 2) {
            // Kept before s.separation becomes 2, as it is needed when the tiles are freed again.
            gSeparationBeforeTiles = s.separation;
            RaiseIfError((gTileDivision != nullptr ? gTileDivision : DivideIntoTiles)(s.separation));
            s.separation = 2;
            // The tab strip is notified with the new separation already stored but with tomboState
            // still at its old value, which changes only afterwards. Freeing the tiles keeps the
            // same order.
            NotifyPlotItem(kSeparationTabStripItem);
            s.tomboState = 3;
        } else if (mode == 3) {
            // If the entries cannot be freed, the error leaves here before the former separation
            // is put back.
            RaiseIfError(FreeTileEntries());
            s.separation = gSeparationBeforeTiles;
            NotifyPlotItem(kSeparationTabStripItem);
            s.tomboState = 2;
        }
        UpdateTileButtons();
    });
    if (code == 0) return;
    // The state returns to what it was before the press, so the next press tries the same action
    // again.
    s.tomboState = mode;
    ReportUnlessCanceled(code);
    if (code == TillingForceExit) {
        // The flag is set before the close item is notified, so that whatever runs on closing can
        // already see that the exit was forced. The error itself has been reported by then.
        s.tilingForcedExit = 1;
        NotifyPlotItem(kCloseItem);
    }
}

void SetPlotItemText(int32_t id, const char* text) {
    SettingsBlock& s = *gSettings;
    ItemRef item = PlotItem(id);
    if (item == nullptr) return;
    // Fitting relies on the plot dialog's own layout, so an item that this dialog does not hold
    // under the id gets its text set plainly.
    if (s.plotDialog == nullptr || sADMDialog->DialogGetItem(s.plotDialog, id) != item) {
        sADMItem->ItemSetText(item, text);
        return;
    }
    hostsdk::DialogRect local{};
    sADMDialog->DialogGetLocalRect(s.plotDialog, &local);
    // How much larger the dialog is than its designed size: 40 units wider at the same height
    // gives {40, 0}. SetFittedText needs it because the layout describes the dialog at the
    // designed size.
    const hostsdk::IntPoint grown{local.right - local.left - kPlotDialogWidth,
                                  local.bottom - local.top - kPlotDialogHeight};
    SetFittedText(s.plotDialog, kPlotDialogLayout, id, text, grown);
}

// Makes the controls follow tomboState, so it has to be called after each change of the state.
// State 2 shows the division controls and state 3 the tile controls; in any other state both
// groups are hidden.
void UpdateTileButtons() {
    SettingsBlock& s = *gSettings;
    const bool noTiles = s.tomboState == 2, tiled = s.tomboState == 3;
    SetPlotItemText(kMakeTilesItem, Localize(noTiles ? "<kTileMakeButton>" : "<kCancelButton>"));
    // These loops run over ranges of ids, so the items of a group must have consecutive numbers.
    // An id placed inside a range is shown and hidden with the group.
    for (int32_t id = kTileEqualDivisionItem; id <= kTileBuildOrderPictureItem; ++id) ShowPlotItem(id, noTiles);
    for (int32_t id = kTileMarkItem; id <= kTileCutMarginItem; ++id) ShowPlotItem(id, tiled);
    for (int32_t id = kRotateItem; id <= kOriginAlignTextItem; ++id) ShowPlotItem(id, tiled);
    ShiftPlotItemGroup();
    // Once tiles are made, sizes and scales, the select tool and the reset are locked, as they
    // would change the layout the tiles came from.
    for (int32_t id :
         {kObjectWidthItem, kObjectHeightItem, kScaleXItem, kScaleYItem, kSelectToolItem, kResetLayoutItem})
        EnablePlotItem(id, noTiles);
    // The select tool has just been disabled for the tiled state. If it was the active one, the
    // preview goes back to the layout tool, since otherwise a tool that can no longer be chosen
    // would stay in use.
    if (tiled && s.previewTool == 1) {
        if (ItemRef layoutTool = PlotItem(kLayoutToolItem)) sADMItem->ItemSetBooleanValue(layoutTool, 1);
        if (ItemRef selectTool = PlotItem(kSelectToolItem)) sADMItem->ItemSetBooleanValue(selectTool, 0);
        s.previewTool = 0;
        NotifyPlotItem(kLayoutToolItem);
    }
    if (ItemRef strip = PlotItem(kLayoutTabStripItem)) sADMItem->ItemInvalidate(strip);
}

}  // namespace plexant
