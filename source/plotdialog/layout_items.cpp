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
#include "plotdialog/tile_division.h"
#include "plotdialog/tiling_page.h"
#include "shell/dialog_builder.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/plot_items.h"

namespace plexant {
namespace {

using hostsdk::ItemRef;
using hostsdk::NotifierRef;
using hostsdk::RealRect;

constexpr int32_t kUnitPercent = 6;
constexpr int32_t kUnitNone = 0;
constexpr int32_t kUnitPopupList = 162;


// The division the make-tiles button runs; tests put their own in.
TileDivisionProc tileDivision = nullptr;

// The separation in force before tiles were made.
int32_t separationBeforeTiles = 0;

CuttingAreaProc cuttingAreaProc = nullptr;

// The copies in force before the tiling mode forced 1 x 1.
int32_t keptCopiesX = 1;
int32_t keptCopiesY = 1;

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
    for (int i = 0; i < count; ++i) SetPlotItemBool(ids[i], values[i] == current);
}

void ShowTotals() {
    SetPlotItemFloat(55, gSettings->totalWidth);
    SetPlotItemFloat(57, gSettings->totalHeight);
}

// The size-of-one-copy items take no less than 1 % of the object.
void SetSizeMinima() {
    SetMinFloat(26, gSettings->selectionWidth / 100.0f);
    SetMinFloat(28, gSettings->selectionHeight / 100.0f);
}

}  // namespace

// ---- Exported: showing the layout ---------------------------------------------------------

void ShowLayoutChange() {
    ShowPlotItem(3, LayoutExceedsSheet() && gSettings->tomboState != 1);
    NotifyPlotItem(180);
}

void SetCuttingAreaProc(CuttingAreaProc proc) { cuttingAreaProc = proc; }

void UpdatePlotItemsEnabled() {
    SettingsBlock& s = *gSettings;
    s.nothingIncluded = NothingIncluded();
    const bool some = s.nothingIncluded == 0;
    const bool marks = s.tomboState == 1;
    EnablePlotItem(21, some && !marks);
    EnablePlotItem(23, some && !marks);
    const bool sizes = some && !marks && s.separation != 2;
    for (int32_t id : {26, 28, 31, 33}) EnablePlotItem(id, sizes);
    EnablePlotItem(48, some && !marks && IsMillingModel() == 0);
    if (s.separation == 2) {
        EnablePlotItem(169, false);
        EnablePlotItem(170, false);
    } else {
        const int16_t mode = s.separation == 0 ? s.colorAssignMode : s.layerAssignMode;
        EnablePlotItem(170, true);
        EnablePlotItem(169, mode != 0 && some);
    }
    const bool frameItems = s.frame != 0 && some && !marks;
    for (int32_t id : {50, 52, 79, 80}) EnablePlotItem(id, frameItems);
    EnablePlotItem(9, some || IsTarnexFrameCutPass() != 0);
    if (!some) {
        for (int32_t id : {55, 57})
            if (ItemRef item = PlotItem(id)) sADMItem->ItemSetFloatValue(item, 0);
    }
}

namespace {

void FillLayoutItems() {
    SettingsBlock& s = *gSettings;
    if (ItemRef zoom = PlotItem(186)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f%%", s.previewZoom * 100.0);
        sADMItem->ItemSetText(zoom, text);
    }
    if (ItemRef v = PlotItem(182)) sADMItem->ItemSetFloatValue(v, sADMItem->ItemGetMaxFloatValue(v));
    if (ItemRef h = PlotItem(181))
        sADMItem->ItemSetFloatValue(h, s.originOnLeft != 0 ? 0.0f : sADMItem->ItemGetMaxFloatValue(h));
    for (int32_t tool = 0; tool < 4; ++tool) SetPlotItemBool(174 + tool, s.previewTool == tool);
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
    SetPlotItemBool(48, IsMillingModel() != 0 ? 0 : s.frame);
    SetPlotItemFloat(50, s.frameMarginWidth);
    SetPlotItemFloat(52, s.frameMarginHeight);
    ShowTotals();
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
    SetPlotItemInt(127, s.tomboWidthRepeat);
    SetPlotItemInt(129, s.tomboHeightRepeat);
    SetPlotItemInt(130, s.tomboHazaiRepeat);
    SetPlotItemInt(146, s.markRowIndex);
    static const int32_t firstIds[] = {133, 134, 135, 136, 137}, secondIds[] = {139, 140, 141, 142, 143},
                         searchValues[] = {1, 2, 3, 4, 5};
    SetRadioGroup(firstIds, searchValues, 5, s.tomboFirstSearchType);
    SetRadioGroup(secondIds, searchValues, 5, s.tomboSecondSearchType);
    SetPlotItemBool(144, s.tomboSizeAdjust);
    static const int32_t flatIds[] = {152, 153, 154, 155, 156, 157, 158}, flatValues[] = {1, 2, 5, 1, 2, 5, 5};
    SetRadioGroup(flatIds, flatValues, 7, s.tomboTarnSearchType);
    SetPlotItemBool(147, s.tomboReverseMode);
    static const int32_t reverseIds[] = {148, 149, 150}, reverseValues[] = {0, 0, 1};
    SetRadioGroup(reverseIds, reverseValues, 3, s.tomboReverseType);
    EnablePlotItem(172, false);
    const bool favourites = IsFlatbedCutterModel() != 0;
    ShowPlotItem(169, favourites);
    ShowPlotItem(170, favourites);
    for (int32_t id : {164, 83, 48, 95, 160, 187}) NotifyPlotItem(id);
}

}  // namespace

void SaveOrResetLayout(int32_t mode) {
    if (mode == 1) {
        TakeLayoutSnapshot();
    } else {
        // Leaving the tiling mode here: its kept copies must not come back
        // over the 1 x 1 of the reset when the Layout tab is shown again.
        keptCopiesX = keptCopiesY = 1;
        ResetLayoutToSnapshot();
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
    ReportUnlessCanceled(CatchErrors([item] {
        SettingsBlock& s = *gSettings;
        const int32_t old = s.rotation;
        const int32_t next = NextRotation(old);
        if (next < 0) RaiseIfError(UnknownError);
        s.rotation = next;
        RecalcPlotLayout(59);
        SetSizeMinima();
        if (!CheckPlotSizeLimit(true, kLimitOutCaution)) {
            s.rotation = old;
            RecalcPlotLayout(59);
            SetSizeMinima();
        }
        const int32_t step = s.rotation / 90;
        if (item != nullptr) {
            sADMItem->ItemSetPictureID(item, 328 + step);
            sADMItem->ItemSetSelectedPictureID(item, 332 + step);
        } else {
            SetPictures(59, 328 + step, 332 + step);
        }
        ShowSizesAndScales();
        ShowLayoutChange();
    }));
}

void ApplyFrame(ItemRef item) {
    SettingsBlock& s = *gSettings;
    s.frame = item != nullptr ? sADMItem->ItemGetBooleanValue(item) : s.frame;
    RecalcPlotLayout(48);
    if (!CheckPlotSizeLimit(true, kLimitOutCaution)) {
        if (item != nullptr) sADMItem->ItemSetBooleanValue(item, 0);
        s.frame = 0;
        RecalcPlotLayout(48);
    }
    const bool on = s.frame != 0;
    for (int32_t id : {50, 52, 79, 80}) EnablePlotItem(id, on);
    EnablePlotItem(81, on && (s.cornerMark != 0 || s.centerMark != 0));
    ShowTotals();
    ShowMarkSizeItems();
    ShowLayoutChange();
}

void ShowMarkSizeItems() { ShowPlotItem(78, MarkSizeWarningShown()); }

void ApplyUnit(ItemRef item) {
    SettingsBlock& s = *gSettings;
    if (item != nullptr) {
        char text[256] = {};
        sADMItem->ItemGetText(item, text, sizeof text);
        std::snprintf(s.unit, sizeof s.unit, "%s", KeyForText("[DIALOG_COMMON]", text));
    }
    const DisplayUnit& unit = DisplayUnitFor(s.unit);
    for (int32_t id : {15, 17, 21, 23, 26, 28, 55, 57, 88, 90})
        SetUnitsAndSteps(id, unit.itemUnitCode, unit.sizeSmall, unit.sizeLarge);
    for (int32_t id : {50, 52, 44, 46, 81, 93, 99, 101})
        SetUnitsAndSteps(id, unit.itemUnitCode, unit.fineSmall, unit.fineLarge);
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
    if (code != 0) {
        ShowPlotItem(4, true);
        return code;
    }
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
    ShowLayoutChange();
    NotifyPlotItem(179);
    NotifyPlotItem(178);
    ShowPlotItem(4, false);
    return 0;
}

// ---- Exported: limits at open ---------------------------------------------------------------

void InitPlotItemLimits() {
    SettingsBlock& s = *gSettings;
    SetLimits(15, kCentimetrePt, kItemLengthMaxPt);
    SetLimits(17, kCentimetrePt, kItemLengthMaxPt);
    SetLimits(21, -kItemLengthMaxPt, kItemLengthMaxPt);
    SetLimits(23, -kItemLengthMaxPt, kItemLengthMaxPt);
    SetLimits(26, s.selectionWidth / 100.0f, kItemLengthMaxPt);
    SetLimits(28, s.selectionHeight / 100.0f, kItemLengthMaxPt);
    for (int32_t id : {31, 33}) {
        SetLimits(id, 1, 10000000);
        if (ItemRef item = PlotItem(id)) sADMItem->ItemSetUnits(item, kUnitPercent);
    }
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
    const int32_t repeats = IsRollFedModel() != 0 ? 9999 : 99;
    integer(129, 1, repeats);
    integer(130, 1, repeats);
    integer(146, 1, 5);
    const float paneW = static_cast<float>(s.previewPaneWidth), paneH = static_cast<float>(s.previewPaneHeight);
    if (ItemRef h = PlotItem(181)) {
        SetLimits(181, 0, kMaxPlotLength - paneW);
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
    if (s.layoutTab == 1 && s.tomboState == 0) {
        s.tomboState = 2;
        keptCopiesX = s.copiesX;
        keptCopiesY = s.copiesY;
        // Through the items, as the user would, so that the totals follow.
        if (PlotItem(39) != nullptr && PlotItem(41) != nullptr) {
            SetPlotItemInt(39, 1);
            NotifyPlotItem(39);
            SetPlotItemInt(41, 1);
            NotifyPlotItem(41);
        }
        s.copiesX = s.copiesY = 1;
        RecalcPlotLayout(39);
        RecalcPlotLayout(41);
        const bool none = s.nothingIncluded != 0;
        // Within the edits' limits: a plot under 15 mm would give cells
        // narrower than 1 cm. Written directly, also while nothing is included.
        s.tileWidth = ClampTileSize((none ? s.sheetWidth : s.totalWidth) * 2.0f / 3.0f, s.tileWidth);
        s.tileHeight = ClampTileSize((none ? s.sheetHeight : s.totalHeight) * 2.0f / 3.0f, s.tileHeight);
        if (ItemRef width = PlotItem(88)) sADMItem->ItemSetFloatValue(width, s.tileWidth);
        if (ItemRef height = PlotItem(90)) sADMItem->ItemSetFloatValue(height, s.tileHeight);
        SetPlotItemBool(85, 1);
        SetPlotItemBool(86, 0);
        NotifyPlotItem(85);
    } else if (s.layoutTab != 1 && s.tomboState == 2) {
        s.tomboState = 0;
        if (PlotItem(39) != nullptr && PlotItem(41) != nullptr) {
            SetPlotItemInt(39, keptCopiesX);
            NotifyPlotItem(39);
            SetPlotItemInt(41, keptCopiesY);
            NotifyPlotItem(41);
        }
        s.copiesX = keptCopiesX;
        s.copiesY = keptCopiesY;
        RecalcPlotLayout(39);
        RecalcPlotLayout(41);
        ShowTotals();
        ShowLayoutChange();
    }
}

// ---- Exported: fonts and sizes ---------------------------------------------------------------

void SetTileDivisionProc(TileDivisionProc proc) { tileDivision = proc; }

void ShowLayoutSizes() {
    SetPlotItemFloat(26, SingleWidth());
    SetPlotItemFloat(28, SingleHeight());
    SetPlotItemFloat(55, gSettings->totalWidth);
    SetPlotItemFloat(57, gSettings->totalHeight);
    SetPlotItemFloat(31, gSettings->scaleX);
    SetPlotItemFloat(33, gSettings->scaleY);
}

void SetSpinChildFont(ItemRef item, int32_t child) {
    if (item == nullptr) return;
    if (ItemRef text = sADMItem->ItemGetChildItem(item, child)) sADMItem->ItemSetFont(text, kSmallFont);
}

void SetSpinChildFonts() {
    for (int32_t id : {15, 17, 21, 23, 26, 28, 31, 33, 50, 52, 81, 39, 41, 44, 46, 88, 90, 93, 99, 101, 127, 129,
                       130, 186})
        SetSpinChildFont(PlotItem(id), 3);
}

// ---- Exported: the numeric edits ---------------------------------------------------------

void OnLayoutValueNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        const int32_t id = sADMItem->ItemGetID(item);
        const float value = sADMItem->ItemGetFloatValue(item);
        // Stores the value; an unchanged one ends the handler quietly.
        auto store = [](float* field, float v) {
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
            if (!(object > 0)) RaiseIfError(UserCanceled);
            store(scale, size / object * 100.0f);
        };
        switch (id) {
            case 15: store(&s.sheetWidth, value); break;
            case 17: store(&s.sheetHeight, value); break;
            case 21: store(&s.originX, value); break;
            case 23: store(&s.originY, value); break;
            case 26:
                storeScale(&s.scaleX, value, s.selectionWidth);
                RecalcPlotLayout(31);
                break;
            case 28:
                storeScale(&s.scaleY, value, s.selectionHeight);
                RecalcPlotLayout(33);
                break;
            case 31:
                store(&s.scaleX, value);
                RecalcPlotLayout(31);
                break;
            case 33:
                store(&s.scaleY, value);
                RecalcPlotLayout(33);
                break;
            case 50:
                store(&s.frameMarginWidth, value);
                RecalcPlotLayout(50);
                ShowMarkSizeItems();
                break;
            case 52:
                store(&s.frameMarginHeight, value);
                RecalcPlotLayout(52);
                ShowMarkSizeItems();
                break;
            case 81:
                store(&s.markSize, value);
                ShowMarkSizeItems();
                break;
            // The copies and the overlap are held to their items' limits and shown as they are used.
            case 39:
                storeInt(&s.copiesX, TakeItemInt(item));
                RecalcPlotLayout(39);
                break;
            case 41:
                storeInt(&s.copiesY, TakeItemInt(item));
                RecalcPlotLayout(41);
                break;
            case 44:
                store(&s.horizontalSpace, value);
                RecalcPlotLayout(44);
                break;
            case 46:
                store(&s.verticalSpace, value);
                RecalcPlotLayout(46);
                break;
            case 93: store(&s.tilOverlap, TakeItemFloat(item, s.tilOverlap)); break;
            case 99:
                store(&s.tilMarkSize, value);
                RecalcPlotLayout(kRecalcGeneral);
                break;
            case 101:
                store(&s.tilCutMargin, value);
                RecalcPlotLayout(kRecalcGeneral);
                break;
            default: RaiseIfError(UnknownError);
        }
        auto among = [id](std::initializer_list<int32_t> ids) {
            for (int32_t i : ids)
                if (i == id) return true;
            return false;
        };
        if (among({28, 31, 33, 39, 44, 50, 99, 101})) {
            SetPlotItemFloat(26, SingleWidth());
            SetPlotItemFloat(55, s.totalWidth);
            SetPlotItemFloat(57, s.totalHeight);
        }
        if (among({26, 31, 33, 41, 46, 52})) {
            SetPlotItemFloat(28, SingleHeight());
            SetPlotItemFloat(57, s.totalHeight);
            SetPlotItemFloat(55, s.totalWidth);
        }
        if (among({26, 28, 33})) SetPlotItemFloat(31, s.scaleX);
        if (among({26, 28, 31})) SetPlotItemFloat(33, s.scaleY);
        ShowLayoutChange();
    });
}

// ---- Exported: check boxes and buttons ------------------------------------------------------

void OnMirrorNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        gSettings->mirror = ItemBool(item);
        ShowLayoutChange();
    });
}

void OnOriginLockNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        s.originLock = ItemBool(item);
        RecalcPlotLayout(77);
        if (!CheckPlotSizeLimit(true, kLimitOutCaution)) {
            sADMItem->ItemSetBooleanValue(item, 0);
            s.originLock = 0;
            RecalcPlotLayout(77);
        }
        SetPlotItemFloat(26, SingleWidth());
        SetPlotItemFloat(28, SingleHeight());
        SetPlotItemFloat(55, s.totalWidth);
        SetPlotItemFloat(57, s.totalHeight);
        ShowLayoutChange();
    });
}

void OnKeepProportionNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        s.scaleUnlinked = ItemBool(item);
        ShowPlotItem(34, s.scaleUnlinked == 0);
        ShowPlotItem(35, s.scaleUnlinked == 0);
        if (s.scaleUnlinked == 0 && s.scaleY != 0) s.scaleRatio = s.scaleX / s.scaleY;
    });
}

void OnFrameNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] { ApplyFrame(item); });
}

void OnMarkCheckNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        if (sADMItem->ItemGetID(item) == 79) s.centerMark = ItemBool(item);
        else s.cornerMark = ItemBool(item);
        EnablePlotItem(81, s.centerMark != 0 || s.cornerMark != 0);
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
        if (!AlignedOrigin(sADMItem->ItemGetID(item), &s.originX, &s.originY)) RaiseIfError(UnknownError);
        SetPlotItemFloat(21, s.originX);
        SetPlotItemFloat(23, s.originY);
        ShowLayoutChange();
    });
}

void OnFitToSheetNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        RaiseIfError(FitLayoutToSheet());
        ShowLayoutSizes();
        SetPlotItemFloat(21, gSettings->originX);
        SetPlotItemFloat(23, gSettings->originY);
        ShowLayoutChange();
    });
}

void OnResetLayoutNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [] { SaveOrResetLayout(0); });
}

void OnReadSheetNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] { RaiseIfError(ReadSheetSizeFromPlotter(item)); });
}

void OnSheetWarningNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        switch (sADMItem->ItemGetID(item)) {
            case 3: ShowCaution(kOffSheetCaution); break;
            case 78: ShowCaution(kMarkCaution); break;
            case 4:
                if (AskCaution(kReadSheetCaution)) {
                    const int32_t code = ReadSheetSizeFromPlotter(item);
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
        EnablePlotItem(99, s.tilMark != 0);
        RecalcPlotLayout(98);
        SetPlotItemFloat(55, s.totalWidth);
        SetPlotItemFloat(57, s.totalHeight);
        ShowLayoutChange();
    });
}

void OnTileBuildOrderNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        s.tilBuildOrder = sADMItem->ItemGetIntValue(item);
        if (ItemRef picture = PlotItem(96)) sADMItem->ItemSetPictureID(picture, BuildOrderPicture(s.tilBuildOrder));
        ShowLayoutChange();
    });
}

void OnMakeTilesNotify(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    SettingsBlock& s = *gSettings;
    const int16_t mode = s.tomboState;
    const int32_t code = CatchErrors([&s, mode] {
        if (mode == 2) {
            separationBeforeTiles = s.separation;
            RaiseIfError((tileDivision != nullptr ? tileDivision : DivideIntoTiles)(s.separation));
            s.separation = 2;
            NotifyPlotItem(164);
            s.tomboState = 3;
        } else if (mode == 3) {
            RaiseIfError(FreeTileEntries());
            s.separation = separationBeforeTiles;
            NotifyPlotItem(164);
            s.tomboState = 2;
        }
        UpdateTileButtons();
    });
    if (code == 0) return;
    s.tomboState = mode;
    ReportUnlessCanceled(code);
    if (code == TillingForceExit) {
        s.tilingForcedExit = 1;
        NotifyPlotItem(11);
    }
}

void UpdateTileButtons() {
    SettingsBlock& s = *gSettings;
    const bool noTiles = s.tomboState == 2, tiled = s.tomboState == 3;
    if (ItemRef button = PlotItem(84))
        sADMItem->ItemSetText(button, Localize(noTiles ? "<kTileMakeButton>" : "<kCancelButton>"));
    for (int32_t id = 85; id <= 96; ++id) ShowPlotItem(id, noTiles);
    for (int32_t id = 98; id <= 101; ++id) ShowPlotItem(id, tiled);
    for (int32_t id = 59; id <= 70; ++id) ShowPlotItem(id, tiled);
    ShiftPlotItemGroup();
    for (int32_t id : {26, 28, 31, 33, 175, 5}) EnablePlotItem(id, noTiles);
    if (tiled && s.previewTool == 1) {
        if (ItemRef layoutTool = PlotItem(174)) sADMItem->ItemSetBooleanValue(layoutTool, 1);
        if (ItemRef selectTool = PlotItem(175)) sADMItem->ItemSetBooleanValue(selectTool, 0);
        s.previewTool = 0;
        NotifyPlotItem(174);
    }
    if (ItemRef strip = PlotItem(160)) sADMItem->ItemInvalidate(strip);
}

}  // namespace plexant
