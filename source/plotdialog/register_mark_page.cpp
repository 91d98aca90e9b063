// The register-mark page of the plot dialog: the ON/OFF button, the layout
// kept while the marks are read, and the mark-size text.
#include "plotdialog/register_mark_page.h"

#include <cstdio>
#include <cstring>

#include "engine/register_marks.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/layout_model.h"
#include "plotdialog/plot_items.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

namespace {

// The layout as ON found it; OFF puts it back.
struct MarkModeLayoutSave {
    float sheetWidth, sheetHeight, originX, originY, scaleX, scaleY;
    int32_t copiesX, copiesY, frame, originLock;
    double previewZoom, previewScrollX, previewScrollY;
    int16_t previewTool;
};
MarkModeLayoutSave saved{};

void SaveLayout(const SettingsBlock& s) {
    saved = {s.sheetWidth, s.sheetHeight, s.originX,     s.originY,     s.scaleX,         s.scaleY,
             s.copiesX,    s.copiesY,     s.frame,       s.originLock,  s.previewZoom,    s.previewScrollX,
             s.previewScrollY, s.previewTool};
}

void RestoreLayout(SettingsBlock& s) {
    s.sheetWidth = saved.sheetWidth, s.sheetHeight = saved.sheetHeight;
    s.originX = saved.originX, s.originY = saved.originY;
    s.scaleX = saved.scaleX, s.scaleY = saved.scaleY;
    s.copiesX = saved.copiesX, s.copiesY = saved.copiesY;
    s.frame = saved.frame, s.originLock = saved.originLock;
    s.previewZoom = saved.previewZoom;
    s.previewScrollX = saved.previewScrollX, s.previewScrollY = saved.previewScrollY;
    s.previewTool = saved.previewTool;
}

// "Mark size:  10 mm", or in inches with two decimals when the unit is inches.
void ShowMarkSizeText() {
    const SettingsBlock& s = *gSettings;
    hostsdk::ItemRef item = PlotItem(103);
    if (item == nullptr) return;
    char text[160];
    if (std::strcmp(s.unit, "<kUnitInch>") == 0)
        std::snprintf(text, sizeof text, "%s:  %.2f in", Localize("<kTomboSizeText>"), s.foundMarkSize / 25.4);
    else
        std::snprintf(text, sizeof text, "%s:  %d mm", Localize("<kTomboSizeText>"), static_cast<int>(s.foundMarkSize));
    sADMItem->ItemSetText(item, text);
}

void ShowLayout() {
    RecalcPlotLayout(kRecalcGeneral);
    ShowLayoutSizes();
    UpdatePlotItemsEnabled();
    ShowLayoutChange();
}

void MarksOn(SettingsBlock& s) {
    hostsdk::RealRect rect{};
    int32_t size = 0;
    RaiseIfError(FindRegisterMarks(&rect, &size));
    // A rectangle without area gives a sheet of width 0 and zero mark distances.
    if (!(rect.right - rect.left > 0) || !(rect.top - rect.bottom > 0)) RaiseIfError(TomboInvalid);
    SaveLayout(s);
    s.markRect = rect;
    s.foundMarkSize = size;
    s.sheetWidth = rect.right - rect.left;
    s.sheetHeight = rect.top - rect.bottom;
    s.scaleX = s.scaleY = 100;
    s.copiesX = s.copiesY = 1;
    s.frame = 0;
    s.originLock = 1;
    s.tomboState = 1;
}

void MarksOff(SettingsBlock& s) {
    RestoreLayout(s);
    s.tomboState = 0;
}

}  // namespace

void ToggleRegisterMarkMode() {
    SettingsBlock& s = *gSettings;
    if (s.tomboState == 1) MarksOff(s);
    else MarksOn(s);
    if (hostsdk::ItemRef button = PlotItem(102))
        sADMItem->ItemSetText(button, Localize(s.tomboState == 1 ? "<kTomboOffButtonName>" : "<kTomboOnButtonName>"));
    SetItemBool(PlotItem(48), s.frame);
    SetItemBool(PlotItem(77), s.originLock);
    ShowLayout();
    UpdateRegisterMarkControls();
}

void OnRegisterMarksOn(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { ToggleRegisterMarkMode(); });
}

void UpdateRegisterMarkControls() {
    const SettingsBlock& s = *gSettings;
    const bool shown = s.layoutTab == 2 && s.tomboState == 1;
    if (shown) ShowMarkSizeText();
    ShowPlotItem(103, shown);
}

void MarkModeUserPreferences(int32_t* frame, int32_t* originLock) {
    *frame = saved.frame;
    *originLock = saved.originLock;
}

}  // namespace plexant
