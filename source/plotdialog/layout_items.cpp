// The layout controls' notify procedures.
//
// Divisions: helpers; pure rules (alignment, fit, build order); the numeric
// edits; check boxes and buttons; tiles.
#include "plotdialog/layout_items.h"

#include <cstring>

#include "engine/model_capabilities.h"
#include "plotdialog/plot_items.h"
#include "plotdialog/plot_layout.h"
#include "engine/tile_entries.h"
#include "shell/dialog_builder.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ItemRef;
using hostsdk::NotifierRef;

constexpr float kAlignInset = 0.5669291615486145f;  // 0.2 mm kept from the sheet edges
constexpr int32_t kGroupShift = 30;                  // pixels the rotate and alignment group moves in tiled mode


// No tile division is built into this build: the button says so.
int32_t NoTileDivision(int32_t) { return FunctionNotSupport; }
TileDivisionProc tileDivision = nullptr;

// The separation in force before tiles were made.
int32_t separationBeforeTiles = 0;

// Items 59 to 70 move below the tiling controls while tiles exist, and back.
void ShiftPlotItemGroup(bool down) {
    for (int32_t id = 59; id <= 70; ++id)
        if (ItemRef item = PlotItem(id)) OffsetDialogItem(item, 0, down ? kGroupShift : -kGroupShift);
}

}  // namespace

// ---- Exported: pure rules -------------------------------------------------------------

bool AlignedOrigin(int32_t buttonId, float* originX, float* originY) {
    const int32_t place = buttonId - 61;
    if (place < 0 || place > 8) return false;
    const SettingsBlock& s = *gSettings;
    const float fx = s.sheetWidth - s.totalWidth, fy = s.sheetHeight - s.totalHeight;
    const bool left = s.originOnLeft != 0;
    float x = 0, y = 0;
    switch (place % 3) {
        case 0: x = left ? 0 : fx; break;
        case 1: x = fx / 2; break;
        default: x = left ? fx : 0; break;
    }
    switch (place / 3) {
        case 0: y = fy; break;
        case 1: y = fy / 2; break;
        default: y = 0; break;
    }
    if (x != 0) x -= kAlignInset;
    if (y != 0) y -= kAlignInset;
    *originX = x;
    *originY = y;
    return true;
}

int32_t FitLayoutToSheet() {
    SettingsBlock& s = *gSettings;
    const float originX = s.originX, originY = s.originY, totalW = s.totalWidth, totalH = s.totalHeight,
                scaleX = s.scaleX, scaleY = s.scaleY;
    s.originX = s.originY = 0;
    s.totalWidth = s.sheetWidth - kAlignInset;
    RecalcPlotLayout(26);
    if (s.scaleUnlinked != 0 || LayoutExceedsSheet()) {
        s.totalHeight = s.sheetHeight - kAlignInset;
        RecalcPlotLayout(28);
    }
    if (LayoutExceedsSheet()) {
        s.originX = originX, s.originY = originY, s.totalWidth = totalW, s.totalHeight = totalH;
        s.scaleX = scaleX, s.scaleY = scaleY;
        return FitErr;
    }
    return 0;
}

int32_t BuildOrderPicture(int32_t order) { return order >= 0 && order <= 6 ? 210 + order : 217; }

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
            case 26: storeScale(&s.scaleX, value, s.selectionWidth), RecalcPlotLayout(31); break;
            case 28: storeScale(&s.scaleY, value, s.selectionHeight), RecalcPlotLayout(33); break;
            case 31: store(&s.scaleX, value), RecalcPlotLayout(31); break;
            case 33: store(&s.scaleY, value), RecalcPlotLayout(33); break;
            case 50: store(&s.frameMarginWidth, value), RecalcPlotLayout(50), ShowMarkSizeItems(); break;
            case 52: store(&s.frameMarginHeight, value), RecalcPlotLayout(52), ShowMarkSizeItems(); break;
            case 81: store(&s.markSize, value), ShowMarkSizeItems(); break;
            case 39: storeInt(&s.copiesX, sADMItem->ItemGetIntValue(item)), RecalcPlotLayout(39); break;
            case 41: storeInt(&s.copiesY, sADMItem->ItemGetIntValue(item)), RecalcPlotLayout(41); break;
            case 44: store(&s.horizontalSpace, value), RecalcPlotLayout(44); break;
            case 46: store(&s.verticalSpace, value), RecalcPlotLayout(46); break;
            case 93: store(&s.tilOverlap, value); break;
            case 99: store(&s.tilMarkSize, value), RecalcPlotLayout(kRecalcGeneral); break;
            case 101: store(&s.tilCutMargin, value), RecalcPlotLayout(kRecalcGeneral); break;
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
        NotifyPlotItem(180);
    });
}

// ---- Exported: check boxes and buttons ------------------------------------------------------

void OnMirrorNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        gSettings->mirror = ItemBool(item);
        NotifyPlotItem(180);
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
        NotifyPlotItem(180);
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
        NotifyPlotItem(180);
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
        NotifyPlotItem(180);
    });
}

void OnFitToSheetNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        RaiseIfError(FitLayoutToSheet());
        ShowLayoutSizes();
        SetPlotItemFloat(21, gSettings->originX);
        SetPlotItemFloat(23, gSettings->originY);
        NotifyPlotItem(180);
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
            case 3: ShowCaution(0); break;
            case 78: ShowCaution(18); break;
            case 4:
                if (AskCaution(1)) {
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
        NotifyPlotItem(180);
    });
}

void OnTileBuildOrderNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        s.tilBuildOrder = sADMItem->ItemGetIntValue(item);
        if (ItemRef picture = PlotItem(96)) sADMItem->ItemSetPictureID(picture, BuildOrderPicture(s.tilBuildOrder));
        NotifyPlotItem(180);
    });
}

void OnMakeTilesNotify(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    SettingsBlock& s = *gSettings;
    const int16_t mode = s.tomboState;
    const int32_t code = CatchErrors([&s, mode] {
        if (mode == 2) {
            separationBeforeTiles = s.separation;
            RaiseIfError((tileDivision != nullptr ? tileDivision : NoTileDivision)(s.separation));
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
    ShiftPlotItemGroup(tiled);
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
