// The register-mark page of the plot dialog: the ON/OFF button, the layout
// kept while the marks are read, the Rova-K measurement table, and the mark
// options of each model family.
//
// Divisions: the kept layout; texts and the measurement table; turning the
// art over; the ON/OFF button; the controls by model; the notify procedures.
#include "plotdialog/register_mark_page.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "art/plot_units.h"
#include "engine/layout_model.h"
#include "engine/plotter_queries.h"
#include "engine/register_marks.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/preview_view.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/plot_items.h"

namespace plexant {

namespace {

using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// ---- The kept layout ------------------------------------------------------------------------

// The layout values register-mark mode overrides, as ON found them; OFF puts them back.
struct MarkModeLayoutSave {
    float sheetWidth, sheetHeight, originX, originY, scaleX, scaleY;
    int32_t copiesX, copiesY, frame, originLock;
    double previewZoom, previewScrollX, previewScrollY;
    int16_t previewTool;
};
MarkModeLayoutSave saved{};

// Outside register-mark mode keeps the layout, in it puts the kept one back.
void SaveOrRestoreMarkModeLayout() {
    SettingsBlock& s = *gSettings;
    if (s.tomboState != 1) {
        saved = {s.sheetWidth, s.sheetHeight, s.originX,     s.originY,        s.scaleX,
                 s.scaleY,     s.copiesX,     s.copiesY,     s.frame,          s.originLock,
                 s.previewZoom, s.previewScrollX, s.previewScrollY, s.previewTool};
        return;
    }
    s.sheetWidth = saved.sheetWidth, s.sheetHeight = saved.sheetHeight;
    s.originX = saved.originX, s.originY = saved.originY;
    s.scaleX = saved.scaleX, s.scaleY = saved.scaleY;
    s.copiesX = saved.copiesX, s.copiesY = saved.copiesY;
    s.frame = saved.frame, s.originLock = saved.originLock;
    s.previewZoom = saved.previewZoom;
    s.previewScrollX = saved.previewScrollX, s.previewScrollY = saved.previewScrollY;
    s.previewTool = saved.previewTool;
}

// ---- Texts and the measurement table --------------------------------------------------------

void SetPlotItemText(int32_t id, const char* text) {
    if (ItemRef item = PlotItem(id)) sADMItem->ItemSetText(item, text);
}

// "Mark size:  10 mm", or in inches cut (not rounded) to two decimals.
void ShowMarkSizeText() {
    const SettingsBlock& s = *gSettings;
    char text[160];
    if (std::strcmp(s.unit, "<kUnitInch>") == 0)
        std::snprintf(text, sizeof text, "%s:  %.2f in", Localize("<kTomboSizeText>"),
                      std::floor(s.foundMarkSize / kMmPerInch * 100) / 100);
    else
        std::snprintf(text, sizeof text, "%s:  %d mm", Localize("<kTomboSizeText>"), static_cast<int>(s.foundMarkSize));
    SetPlotItemText(103, text);
}

int32_t MeasurementUnitCode() {
    const char* unit = gSettings->unit;
    if (std::strcmp(unit, "<kUnitCm>") == 0) return 4;
    if (std::strcmp(unit, "<kUnitMm>") == 0) return 3;
    if (std::strcmp(unit, "<kUnitInch>") == 0) return 2;
    return 1;
}

void SetDistanceItem(int32_t id, float points, bool dashes) {
    ItemRef item = PlotItem(id);
    if (item == nullptr) return;
    if (dashes) {
        sADMItem->ItemSetText(item, "-----");
        return;
    }
    sADMItem->ItemSetUnits(item, MeasurementUnitCode());
    sADMItem->ItemSetFloatValue(item, points);
}

// "+0.50 %" of the design against the measurement; "-----" for nothing measured.
void SetCorrectionItem(int32_t id, float design, float measured) {
    char text[64];
    if (measured == 0) std::snprintf(text, sizeof text, "-----");
    else std::snprintf(text, sizeof text, "%+.2f %%", (design - measured) / measured * 100.0);
    SetPlotItemText(id, text);
}

// ---- Models ---------------------------------------------------------------------------------

bool IsPellaBOrC() {
    const char* plotter = gSettings->plotter;
    return std::strcmp(plotter, ModelKeyText(ModelKey::PellaB)) == 0 ||
           std::strcmp(plotter, ModelKeyText(ModelKey::PellaC)) == 0;
}

// The cut-area spin takes 1..the number of areas found; the area to cut stays in it.
void LimitCutArea() {
    SettingsBlock& s = *gSettings;
    const int32_t count = s.midMarkPairCount < 1 ? 1 : s.midMarkPairCount > kMarkRowCount ? kMarkRowCount
                                                                                          : s.midMarkPairCount;
    if (ItemRef item = PlotItem(146)) sADMItem->ItemSetMaxIntValue(item, count);
    if (s.markRowIndex < 1) s.markRowIndex = 1;
    if (s.markRowIndex > count) s.markRowIndex = count;
    SetPlotItemInt(146, s.markRowIndex);
}

// Search types 1..4 of the roll models: only type 5 applies while there are
// intermediate marks; otherwise they are the stored types again.
void ApplySearchTypeRadios() {
    const SettingsBlock& s = *gSettings;
    const bool midMarks = SupportsMidRegisterMarks() != 0 && s.midMarkRowCount >= 2;
    for (int32_t first = 133, second = 139, type = 1; type <= 5; ++first, ++second, ++type) {
        if (type < 5) {
            EnablePlotItem(first, !midMarks);
            EnablePlotItem(second, !midMarks);
        }
        SetPlotItemBool(first, midMarks ? type == 5 : type == s.tomboFirstSearchType);
        SetPlotItemBool(second, midMarks ? type == 5 : type == s.tomboSecondSearchType);
    }
}

// The Rova-K's own reading of the marks: the distances the plotter measured
// against the drawing's, within 5 %.
void MeasureMarksThroughPlotter(float designWidth, float designHeight) {
    SettingsBlock& s = *gSettings;
    float width = 0, height = 0;
    RaiseIfError(QueryPenPosition(&width, &height));
    if (width == 0 && height == 0) RaiseIfError(TomboNotDetected);
    if (width == 0 && s.tomboRecog != 0) {
        bool showAgain = true;
        const bool ok = AskCautionWithDontShow(kMarkWidthDetectCaution, &showAgain, true);
        s.tomboRecog = showAgain ? 1 : 0;
        RaiseIfError(StoreSetting("TomboRecog"));
        if (!ok) RaiseIfError(UserCanceled);
    }
    if (width != 0 && std::fabs(designWidth / width - 1) > 0.05) RaiseIfError(TomboSizeError);
    // Nothing measured along while the marks span a height is a size error, not a division by 0.
    if (height == 0 || std::fabs(designHeight / height - 1) > 0.05) RaiseIfError(TomboSizeError);
    FormatMarkScaleText(width, height, designWidth, designHeight);
}

void MarksOn(SettingsBlock& s) {
    SaveOrRestoreMarkModeLayout();
    hostsdk::RealRect rect{};
    int32_t size = 0;
    RaiseIfError(FindRegisterMarks(&rect, &size));
    s.markRect = rect;
    s.foundMarkSize = size;
    ShowMarkSizeText();
    if (s.scaleX != 100 || s.scaleY != 100) ShowCautionInfo(kMarkScaleChangedCaution);
    float designWidth = rect.right - rect.left, designHeight = rect.top - rect.bottom;
    if (s.rotation == 90 || s.rotation == 270) std::swap(designWidth, designHeight);
    ApplySearchTypeRadios();
    if (IsPellaBOrC()) {
        EnablePlotItem(123, true);
        EnablePlotItem(124, false);
        s.tomboRepeatType = 0;
        SetPlotItemBool(123, 1);
        SetPlotItemBool(124, 0);
    }
    bool reverseOff = IsTarnexModel() != 0;  // applied once ON has succeeded
    if (PlotterReadsRegisterMarks() == 0) {
        MeasureMarksThroughPlotter(designWidth, designHeight);
    } else if (SupportsMarkPatternId()) {
        std::string id;
        const bool found = ReadMarkPatternId(&id) != 0;
        EnablePlotItem(120, found);
        if (!found) {
            s.tomboIDAuthenticateMode = 0;
            SetPlotItemBool(120, 0);
        } else {
            char text[320];
            std::snprintf(text, sizeof text, "%s = %s", Localize("<kTombo2PatternIDText>"), id.c_str());
            SetPlotItemText(122, text);
        }
    } else if (UsesFlatbedMarkSearch() || IsTarnexModel()) {
        RaiseIfError(FindSeparatedMarks());
    }
    LimitCutArea();
    if (reverseOff) s.tomboReverseMode = 0;
    s.tomboState = 1;
    s.sheetWidth = designWidth;
    s.sheetHeight = designHeight;
    s.scaleX = s.scaleY = 100;
    s.copiesX = s.copiesY = 1;
    s.frame = 0;
    s.originLock = 1;
    s.previewTool = 3;
    RecalcPlotLayout(102);
}

void MarksOff(SettingsBlock& s) {
    SaveOrRestoreMarkModeLayout();
    s.tomboState = 0;
    RecalcPlotLayout(102);
    // The zoom field and the bars show the view put back.
    ShowZoomField(true);
    SetScrollRanges();
}

}  // namespace

// ---- Texts and the measurement table --------------------------------------------------------

void FormatMarkScaleText(float measuredWidth, float measuredHeight, float designWidth, float designHeight) {
    SetDistanceItem(107, measuredWidth, measuredWidth == 0);
    SetDistanceItem(109, measuredHeight, false);
    SetDistanceItem(112, designWidth, false);
    SetDistanceItem(114, designHeight, false);
    SetCorrectionItem(117, designWidth, measuredWidth);
    SetCorrectionItem(119, designHeight, measuredHeight);
}

// ---- Turning the art over -------------------------------------------------------------------

void RefreshRegisterMarkLayout(int32_t item) {
    SettingsBlock& s = *gSettings;
    const bool turn = (item == 102 && s.tomboReverseMode != 0 && s.tomboReverseType != 0) ||
                      (item == 147 && s.tomboReverseType == 1) || item == 148 || item == 149 || item == 150;
    if (turn) {
        SetPlotItemBool(75, ItemBool(PlotItem(75)) == 0 ? 1 : 0);
        NotifyPlotItem(75);
        RotateLayout(PlotItem(59));
        RotateLayout(PlotItem(59));
        RecalcPlotLayout(item);
    }
    if (IsFlatbedFrameCutPass() && s.tomboTarnSearchType == 1) NotifyPlotItem(153);
    EnablePlotItem(152, IsFlatbedFrameCutPass() == 0);
}

// ---- The ON/OFF button ----------------------------------------------------------------------

void ToggleRegisterMarkMode() {
    SettingsBlock& s = *gSettings;
    ItemRef overSheet = PlotItem(4);
    const bool overSheetShown = overSheet != nullptr && sADMItem->ItemIsVisible(overSheet) != 0;
    const int16_t mode = s.tomboState;
    const int32_t code = CatchErrors([&] {
        if (s.tomboState == 1) MarksOff(s);
        else MarksOn(s);
    });
    if (code != 0) {
        s.tomboState = mode;
        RaiseIfError(code);
        return;
    }
    if ((UsesFlatbedMarkSearch() && s.roundMarks != 0) || IsTarnexModel()) RefreshRegisterMarkLayout(102);
    SetPlotItemBool(48, s.frame);
    SetPlotItemBool(77, s.originLock);
    ShowLayoutSizes();
    UpdateRegisterMarkControls();
    UpdatePlotItemsEnabled();
    ShowLayoutChange();
    if (overSheetShown && s.tomboState != 1) EnablePlotItem(4, true);
}

void MarkModeUserPreferences(int32_t* frame, int32_t* originLock) {
    *frame = saved.frame;
    *originLock = saved.originLock;
}

// ---- The controls by model ------------------------------------------------------------------

void UpdateRegisterMarkControls() {
    SettingsBlock& s = *gSettings;
    const bool marks = s.tomboState == 1;
    const bool page = s.layoutTab == 2;
    SetPlotItemText(102, Localize(marks ? "<kTomboOffButtonName>" : "<kTomboOnButtonName>"));

    // 1. The repeat-type pictures and tips.
    const bool flatbed = UsesFlatbedMarkSearch() != 0;
    const bool tarnexAlone = TarnexMarksWithoutMidMarks() != 0;
    const int32_t pictures[2] = {flatbed ? 412 : 305, flatbed ? 413 : 306};
    const char* tips[2] = {flatbed || tarnexAlone ? "<kTombo2TarnRollRadioTip>" : "<kTombo2RollRadioTip>",
                           flatbed || tarnexAlone ? "<kTombo2TarnHazaiRadioTip>" : "<kTombo2HazaiRadioTip>"};
    for (int k = 0; k < 2; ++k) {
        if (ItemRef item = PlotItem(123 + k)) {
            sADMItem->ItemSetPictureID(item, pictures[k]);
            sADMItem->ItemSetSelectedPictureID(item, pictures[k]);
            sADMItem->ItemSetDisabledPictureID(item, pictures[k]);
            sADMItem->ItemSetTipString(item, Localize(tips[k]));
        }
    }

    // 2. The layout values, which register-mark mode fixes.
    SetPlotItemFloat(15, s.sheetWidth);
    SetPlotItemFloat(17, s.sheetHeight);
    SetPlotItemFloat(21, s.originX);
    SetPlotItemFloat(23, s.originY);
    ShowLayoutSizes();
    SetPlotItemInt(39, s.copiesX);
    SetPlotItemInt(41, s.copiesY);
    for (int32_t id : {5, 7, 15, 17, 174, 175}) EnablePlotItem(id, !marks);
    // The copies and spaces stay off on the tiling tab; the items that also
    // follow the included rows and the frame keep those rules.
    for (int32_t id : {39, 41, 44, 46}) EnablePlotItem(id, !marks && s.layoutTab != 1);
    UpdatePlotItemsEnabled();

    // 3. Reverse mode.
    EnablePlotItem(147, (flatbed && s.roundMarks != 0) || (IsTarnexModel() && s.midMarkPairCount == 0));
    SetPlotItemBool(147, (FlatbedMarksWithoutMidMarks() || tarnexAlone) ? s.tomboReverseMode : 0);
    if (tarnexAlone && s.tomboReverseMode != 0) {
        s.tomboTarnSearchType = 5;
        SetPlotItemBool(158, 1);
    }

    // 4. What is shown.
    const bool reverse = s.tomboReverseMode != 0;
    const bool rowsRead = MarksReadWithoutMidMarks() || tarnexAlone;
    const bool onFlatbed = RegisterMarksOnMarkSearchFlatbed() != 0;
    const bool withMid = FlatbedMarksWithMidMarks() || TarnexMarksWithMidMarks();
    auto show = [page](int32_t id, bool shown) { ShowPlotItem(id, page && shown); };
    show(103, marks);
    for (int32_t id = 104; id <= 119; ++id) show(id, RegisterMarksOnRovaK() != 0);
    show(120, RegisterMarksOnRovaW() != 0);
    show(121, marks && RegisterMarksOnRovaK() == 0);
    show(122, RovaWMarksWithIdCheck() != 0);
    show(123, MarksReadWithoutMidMarks() || (tarnexAlone && !reverse));
    show(124, rowsRead);
    show(125, rowsRead);
    for (int32_t id = 126; id <= 129; ++id) show(id, rowsRead && s.tomboRepeatType == 0);
    show(130, rowsRead && s.tomboRepeatType == 1);
    for (int32_t id = 131; id <= 143; ++id) show(id, RegisterMarksReadByRollModel() != 0);
    for (int32_t id : {144, 151}) show(id, onFlatbed || RegisterMarksOnTarnex());
    for (int32_t id : {145, 146}) show(id, withMid);
    for (int32_t id : {147, 150}) show(id, onFlatbed || tarnexAlone);
    for (int32_t id : {148, 152, 153, 154}) show(id, onFlatbed);
    for (int32_t id : {149, 159}) show(id, tarnexAlone);
    for (int32_t id : {155, 156, 157}) show(id, TarnexMarksWithMidMarks() || (tarnexAlone && !reverse));
    show(158, tarnexAlone && reverse);
    if (marks && page) ShowMarkSizeText();

    // 5. The tab strip and the preview tool.
    if (ItemRef strip = PlotItem(160)) sADMItem->ItemInvalidate(strip);
    for (int32_t tool = 0; tool < 4; ++tool) SetPlotItemBool(174 + tool, s.previewTool == tool);

    // 6. The reverse-cut radios, then the preview on the whole sheet.
    if (marks) {
        SetPlotItemBool(148, s.tomboReverseType == 0 && FlatbedMarksWithoutMidMarks());
        EnablePlotItem(148, reverse && s.roundMarks != 0);
        SetPlotItemBool(149, s.tomboReverseType == 0 && tarnexAlone);
        EnablePlotItem(149, reverse && tarnexAlone);
        EnablePlotItem(150, reverse && (s.roundMarks != 0 || tarnexAlone));
        SetPlotItemText(159, Localize(s.tomboReverseType == 1 ? "<kTombo2TarnexReverseCutCheckBox>"
                                                              : "<kTombo2TarnexFrameTomboCutCheckBox>"));
        SetPlotItemBool(159, s.tomboReverseCutRepeatMode);
        EnablePlotItem(159, reverse && tarnexAlone);
        NotifyPlotItem(183);
    } else {
        for (int32_t id : {180, 179, 178}) NotifyPlotItem(id);
    }
}

// ---- The notify procedures ------------------------------------------------------------------

void OnRegisterMarksOn(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { ToggleRegisterMarkMode(); });
}

void OnMarkIdCheckNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        gSettings->tomboIDAuthenticateMode = ItemBool(item);
        UpdateRegisterMarkControls();
    });
}

void OnMarkRepeatNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        switch (sADMItem->ItemGetID(item)) {
            case 123:
            case 124:
                s.tomboRepeatType = sADMItem->ItemGetID(item) == 124 ? 1 : 0;
                SetPlotItemBool(123, s.tomboRepeatType == 0);
                SetPlotItemBool(124, s.tomboRepeatType == 1);
                UpdateRegisterMarkControls();
                break;
            case 127: s.tomboWidthRepeat = sADMItem->ItemGetIntValue(item); break;
            case 129: s.tomboHeightRepeat = sADMItem->ItemGetIntValue(item); break;
            case 130: s.tomboHazaiRepeat = sADMItem->ItemGetIntValue(item); break;
            default: break;
        }
    });
}

void OnMarkSearchTypeNotify(ItemRef item, NotifierRef notifier) noexcept {
    const int32_t id = sADMItem->ItemGetID(item);
    HandleItemNotify(item, notifier, true, [id] {
        SettingsBlock& s = *gSettings;
        int32_t first = 0, last = 0;
        if (id >= 133 && id <= 137) {
            first = 133, last = 137;
            s.tomboFirstSearchType = id - 132;
        } else if (id >= 139 && id <= 143) {
            first = 139, last = 143;
            s.tomboSecondSearchType = id - 138;
        } else if (id >= 152 && id <= 158) {
            first = 152, last = 158;
            static const int32_t types[] = {1, 2, 5, 1, 2, 5};
            if (id != 158) s.tomboTarnSearchType = types[id - 152];
        } else {
            return;
        }
        for (int32_t k = first; k <= last; ++k) SetPlotItemBool(k, k == id);
    });
}

void OnMarkSizeAdjustNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] { gSettings->tomboSizeAdjust = ItemBool(item); });
}

void OnMarkCountNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        gSettings->markRowIndex = sADMItem->ItemGetIntValue(item);
        LimitCutArea();
        NotifyPlotItem(180);
    });
}

void OnReverseModeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        s.tomboReverseMode = ItemBool(item);
        const bool reverse = s.tomboReverseMode != 0;
        const bool tarnexMarks = IsRegisterMarkMode() && IsTarnexModel();
        if (tarnexMarks) {
            ShowPlotItem(123, !reverse && s.layoutTab == 2);
            SetPlotItemBool(123, !reverse);
            SetPlotItemBool(124, reverse);
            s.tomboRepeatType = reverse ? 1 : 0;
            s.tomboTarnSearchType = 5;
            SetPlotItemBool(158, 1);
            UpdatePlotItemsEnabled();
            UpdateRegisterMarkControls();
        }
        EnablePlotItem(tarnexMarks ? 149 : 148, reverse);
        EnablePlotItem(150, reverse);
        RefreshRegisterMarkLayout(147);
    });
}

void OnReverseTypeNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        const int32_t id = sADMItem->ItemGetID(item);
        const bool tarnexMarks = IsRegisterMarkMode() && IsTarnexModel();
        SetPlotItemBool(tarnexMarks ? 149 : 148, id == (tarnexMarks ? 149 : 148));
        SetPlotItemBool(150, id == 150);
        if (tarnexMarks && s.tomboReverseType == 1 && id == 149) {
            s.tomboReverseType = 0;
            SetPlotItemText(159, Localize("<kTombo2TarnexFrameTomboCutCheckBox>"));
            RefreshRegisterMarkLayout(id);
        } else if (s.tomboReverseType == 0 && id == 150) {
            s.tomboReverseType = 1;
            SetPlotItemText(159, Localize("<kTombo2TarnexReverseCutCheckBox>"));
            RefreshRegisterMarkLayout(id);
        } else if (s.tomboReverseType == 1 && id == 148) {
            s.tomboReverseType = 0;
            RefreshRegisterMarkLayout(id);
        }
        UpdatePlotItemsEnabled();
    });
}

void OnReverseCutRepeatNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] { gSettings->tomboReverseCutRepeatMode = ItemBool(item); });
}

void InstallRegisterMarkPageProcs() {
    auto bind = [](int32_t id, hostsdk::ItemNotifyProc proc) { SetItemNotify(PlotItem(id), proc); };
    bind(102, OnRegisterMarksOn);
    bind(120, OnMarkIdCheckNotify);
    for (int32_t id : {123, 124, 127, 129, 130}) bind(id, OnMarkRepeatNotify);
    for (int32_t id = 133; id <= 143; ++id)
        if (id != 138) bind(id, OnMarkSearchTypeNotify);
    for (int32_t id = 152; id <= 158; ++id) bind(id, OnMarkSearchTypeNotify);
    bind(144, OnMarkSizeAdjustNotify);
    bind(146, OnMarkCountNotify);
    bind(147, OnReverseModeNotify);
    for (int32_t id : {148, 149, 150}) bind(id, OnReverseTypeNotify);
    bind(159, OnReverseCutRepeatNotify);
}

}  // namespace plexant
