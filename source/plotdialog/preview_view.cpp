// The layout preview's view.
//
// Divisions: reading zoom texts and presets; the field, the bars and the
// position; the notify procedures.
#include "plotdialog/preview_view.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/layout_model.h"
#include "plotdialog/layout_items.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/plot_items.h"

namespace plexant {
namespace {

using hostsdk::ItemRef;
using hostsdk::NotifierRef;

constexpr double kPresetTolerance = 0.1;  // percentage points

// A zoom that a fit gives: a finite, positive one; anything else leaves the zoom.
bool UsableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0; }

// The zoom the item's choice gives; false leaves the zoom as it is.
bool ChosenZoom(int32_t id, const char* fieldText, double* zoom) {
    const SettingsBlock& s = *gSettings;
    const double paneW = s.previewPaneWidth, paneH = s.previewPaneHeight;
    double z = 0;
    switch (id) {
        // The sheet fits are not clamped: a very large sheet may need less than 0.2 %.
        case kZoomSheetItem: z = std::min(paneW / s.sheetWidth, paneH / s.sheetHeight); break;
        case kZoomSheetWidthItem: z = paneW / s.sheetWidth; break;
        case kZoomLayoutItem:
            z = std::clamp(std::min(paneW / s.totalWidth, paneH / s.totalHeight), kMinPreviewZoom, kMaxPreviewZoom);
            break;
        case kZoomFieldItem: {
            double percent = 0;
            if (!ReadZoomPercent(fieldText, &percent)) return false;
            z = std::clamp(percent / 100.0, kMinPreviewZoom, kMaxPreviewZoom);
            break;
        }
        case kZoomInItem:
        case kZoomOutItem: {
            double preset = 0;
            if (!NextZoomPreset(s.previewZoom * 100.0, kPresetTolerance, id == kZoomInItem, &preset)) return false;
            z = preset / 100.0;
            break;
        }
        default: return false;
    }
    if (!UsableZoom(z)) return false;
    *zoom = z;
    return true;
}

void SetBarRange(int32_t id, double visible) {
    ItemRef bar = PlotItem(id);
    if (bar == nullptr) return;
    // The maximum is kept up to date also while the bar is disabled, so that
    // a later resize of the pane does not make the view jump.
    sADMItem->ItemSetMaxFloatValue(bar, static_cast<float>(std::max(0.0, kPreviewExtent - visible)));
    const bool scrolls = visible < kPreviewExtent;
    if (scrolls) {
        sADMItem->ItemSetLargeIncrement(bar, static_cast<float>(visible / 2));
        sADMItem->ItemSetSmallIncrement(bar, static_cast<float>(visible / 30));
    }
    sADMItem->ItemEnable(bar, scrolls ? 1 : 0);
}

void InvalidatePlotItem(int32_t id) {
    if (ItemRef item = PlotItem(id)) sADMItem->ItemInvalidate(item);
}

// The decimal separator of the calling thread's locale: the dialog's own
// while its procedures run, as its number fields read and show numbers.
char ThreadDecimalPoint() {
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && *point != '\0' ? *point : '.';
}

}  // namespace

// ---- Exported: zoom texts and presets -------------------------------------------------------

bool ReadZoomPercent(const char* text, double* percent) {
    float value = 0;
    char next = '\0';
    if (text == nullptr) return false;
    // Under a comma locale the point is read as the separator too.
    std::string local = text;
    if (ThreadDecimalPoint() == ',') std::replace(local.begin(), local.end(), '.', ',');
    const int read = std::sscanf(local.c_str(), "%f%c", &value, &next);
    if (read < 1 || (read == 2 && next == ',')) return false;
    if (!std::isfinite(value)) return false;
    *percent = value;
    return true;
}

bool ZoomFieldPercent(double* percent) {
    ItemRef field = PlotItem(kZoomFieldItem);
    if (field == nullptr) return false;
    char text[kZoomTextLength + 1] = {};
    sADMItem->ItemGetText(field, text, sizeof text);
    return ReadZoomPercent(text, percent);
}

bool NextZoomPreset(double percent, double tolerance, bool larger, double* preset) {
    const char* const* rows = PopupListRows(kZoomPresetList);
    if (rows == nullptr) return false;
    int32_t count = 0;
    while (rows[count][0] != '\0') ++count;
    // The list runs from the largest preset down.
    for (int32_t k = 0; k < count; ++k) {
        double p = 0;
        if (!ReadZoomPercent(rows[larger ? count - 1 - k : k], &p)) continue;
        if (larger ? p > percent + tolerance : p < percent - tolerance) {
            *preset = p;
            return true;
        }
    }
    return false;
}

// ---- Exported: the field, the bars and the position ------------------------------------------

void ShowZoomField(bool always) {
    ItemRef field = PlotItem(kZoomFieldItem);
    if (field == nullptr) return;
    const double percent = gSettings->previewZoom * 100.0;
    char text[kZoomTextLength + 1];
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    if (!always) {
        char current[kZoomTextLength + 1] = {};
        sADMItem->ItemGetText(field, current, sizeof current);
        const size_t n = std::strlen(current);
        double typed = 0;
        // A number the user typed in another form ("250%") stays as typed.
        if (n > 0 && current[n - 1] == '%' && ReadZoomPercent(current, &typed) &&
            static_cast<float>(typed) == static_cast<float>(percent))
            return;
    }
    sADMItem->ItemSetText(field, text);
}

void SetScrollRanges() {
    const SettingsBlock& s = *gSettings;
    SetBarRange(kHorizontalScrollItem, s.previewPaneWidth / s.previewZoom);
    SetBarRange(kVerticalScrollItem, s.previewPaneHeight / s.previewZoom);
}

double ScrollBarMaximum(int32_t id) {
    ItemRef bar = PlotItem(id);
    return bar != nullptr ? sADMItem->ItemGetMaxFloatValue(bar) : 0.0;
}

void ScrollViewTo(double x, double y) {
    const double maxX = ScrollBarMaximum(kHorizontalScrollItem), maxY = ScrollBarMaximum(kVerticalScrollItem);
    if (ItemRef v = PlotItem(kVerticalScrollItem)) sADMItem->ItemSetFloatValue(v, static_cast<float>(maxY - y));
    if (ItemRef h = PlotItem(kHorizontalScrollItem))
        sADMItem->ItemSetFloatValue(h, static_cast<float>(OriginIsLeft() != 0 ? x : maxX - x));
    NotifyPlotItem(kHorizontalScrollItem);
    NotifyPlotItem(kVerticalScrollItem);
}

// ---- Exported: notify procedures ---------------------------------------------------------------

void OnZoomNotify(ItemRef item, NotifierRef notifier) noexcept {
    const int32_t id = sADMItem->ItemGetID(item);
    const bool userOnly = id == kZoomInItem || id == kZoomOutItem;
    HandleItemNotify(item, notifier, userOnly, [id] {
        SettingsBlock& s = *gSettings;
        char text[kZoomTextLength + 1] = {};
        if (ItemRef field = PlotItem(kZoomFieldItem)) sADMItem->ItemGetText(field, text, sizeof text);
        double zoom = 0;
        if (ChosenZoom(id, text, &zoom)) s.previewZoom = zoom;
        ShowZoomField(false);
        SetScrollRanges();
        double x = std::clamp(0.0, 0.0, ScrollBarMaximum(kHorizontalScrollItem)),
               y = std::clamp(0.0, 0.0, ScrollBarMaximum(kVerticalScrollItem));
        if (id == kZoomLayoutItem) {
            x += s.originX;
            y += s.originY;
        }
        ScrollViewTo(x, y);
    });
}

void OnPreviewScrollNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        SettingsBlock& s = *gSettings;
        const double m = sADMItem->ItemGetMaxFloatValue(item), v = sADMItem->ItemGetFloatValue(item);
        const int32_t ruler =
                sADMItem->ItemGetID(item) == kVerticalScrollItem ? kVerticalRulerItem : kHorizontalRulerItem;
        if (ruler == kVerticalRulerItem) s.previewScrollY = m - v;
        else s.previewScrollX = OriginIsLeft() != 0 ? v : m - v;
        NotifyPlotItem(kPreviewItem);
        // A ruler without a notify procedure of its own is repainted here.
        InvalidatePlotItem(ruler);
        NotifyPlotItem(ruler);
    });
}

void OnRulerNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] { sADMItem->ItemInvalidate(item); });
}

void OnPreviewNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        sADMItem->ItemInvalidate(item);
        UpdateOverSheetWarning();
    });
}

}  // namespace plexant
