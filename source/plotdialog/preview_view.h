// The layout preview's view: the zoom (three fit buttons, the zoom field
// with its presets and the two step buttons), the two scroll bars that hold
// the sheet position shown, and the notify procedures of the preview and its
// rulers, which repaint them and show the over-sheet warning. The mouse tools
// (preview_tools.h) change the view through the same functions.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr double kMinPreviewZoom = 0.002;  // pixels per point: 0.2 %
constexpr double kMaxPreviewZoom = 64;     // 6400 %
constexpr double kPreviewExtent = 144566.921875;  // points: the 51 m plotting area
constexpr int32_t kZoomPresetList = 166;
constexpr int32_t kZoomTextLength = 64;

// ---- Notify procedures --------------------------------------------------------------

// Items 183 to 186 on every notification, 194 and 195 on a user change.
void OnZoomNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
// Items 181 and 182: the position the bar holds becomes the view.
void OnPreviewScrollNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
// Items 178 and 179 on hosts 16 to 19: repaint the ruler.
void OnRulerNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
// Item 180 on a user change: repaint, and the over-sheet warning follows the layout.
void OnPreviewNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

// ---- The view, shared with the mouse tools ---------------------------------------------

// A zoom text as "%f%%" reads it in the calling thread's locale, in percent;
// under a comma locale a point is read as the separator too. False when it
// does not start with a number, the number stops at a comma the locale does
// not read ("12,5%" under a point locale) or it is not finite ("nan", "inf",
// "1e999").
bool ReadZoomPercent(const char* text, double* percent);
// The zoom field's number in percent; false as ReadZoomPercent.
bool ZoomFieldPercent(double* percent);
// The preset of list 166 the step buttons and the zoom tool go to: scanning
// from the smallest preset, the first p > percent + tolerance (larger), or
// from the largest, the first p < percent - tolerance; false when none.
bool NextZoomPreset(double percent, double tolerance, bool larger, double* preset);
// Writes previewZoom x 100 into the zoom field as "%.2f%%" in the calling
// thread's locale; unless `always`, a field that already holds that number
// and ends with "%" keeps its text.
void ShowZoomField(bool always);
// The bars' ranges for the zoom: enabled with the visible extent's room
// while it is under 51 m, disabled otherwise.
void SetScrollRanges();
// The bars set to the sheet position (x, y) (each clamped to its bar), then
// notified, which stores what they hold as the view and repaints.
void ScrollViewTo(double x, double y);
// The bar's maximum (0 for a missing bar).
double ScrollBarMaximum(int32_t id);

}  // namespace plexant
