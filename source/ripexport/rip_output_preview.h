// The preview half of the hot-folder output dialog: the sheet with the used
// art placed at the layout origin, rotated, mirrored and repeated for every
// copy; the part tabs (print, cut, both), the three zoom buttons, the scroll
// bars, the rulers and the resize grip.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr double kRipWorldLimit = 144566.92;  // pt: 51 m across and down
constexpr int32_t kRipPaneWidth = 329;        // pixels at the designed dialog size
constexpr int32_t kRipPaneHeight = 421;
constexpr int32_t kRipPaneWidthInset = 465;   // the pane is the dialog's size less these
constexpr int32_t kRipPaneHeightInset = 113;
constexpr double kRipLeastZoom = 0.002;       // zoom to the layout stays within these
constexpr double kRipMostZoom = 64;

// The preview's state, reset by the dialog's init.
struct RipPreviewState {
    int16_t tab = 2;                     // 0 the print part, 1 the cut part, 2 both
    double zoom = 1.0;                   // pixels per point
    double scrollX = 0, scrollY = 0;     // pt: the sheet point at the pane's lower-right corner
    int32_t paneWidth = kRipPaneWidth;   // pixels
    int32_t paneHeight = kRipPaneHeight;
    int32_t tabEdges[4] = {};            // x of each tab's start, then the end of the last
};

extern RipPreviewState gRipPreview;

// A plain affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct RipMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};
struct RipPoint {
    double x = 0, y = 0;
};
RipPoint ApplyRipMatrix(const RipMatrix& m, RipPoint p);

// Sheet (pt, origin at the pane's lower-right corner, x growing to the left
// and y upwards) to pane pixels, by the preview's zoom and scroll.
RipMatrix RipSheetMatrix();
// The used art to the sheet: its lower-left corner to (0, 0), mirrored and
// rotated within the used width and height, then moved to the layout origin.
RipMatrix RipArtMatrix(const hostsdk::RealRect& used, int32_t rotation, int32_t mirror, double offsetX,
                       double offsetY);
// The used art to the pixels of one copy's image (y down), as the art reads
// on the printed sheet.
RipMatrix RipImageMatrix(const hostsdk::RealRect& used, int32_t rotation, int32_t mirror, double zoom);

// Copy (i, j)'s top-left pixel on the pane, for a copy of width x height pt.
RipPoint RipCopyTopLeft(int32_t i, int32_t j, double width, double height);

// The zoom the buttons 75 (sheet), 76 (sheet width) and 77 (layout, clamped
// to 0.002 .. 64) give; the current zoom for another item or a size of 0.
double RipZoomFor(int32_t item, double sheetWidth, double sheetHeight, double totalWidth, double totalHeight);

// Resets the state for a new dialog of the given client size.
void ResetRipPreview();
// The pane follows the dialog's client size.
void SetRipPaneForDialogSize(int32_t width, int32_t height);

// Installs the procedures of items 69 to 78 and the scroll ranges.
void InstallRipPreviewProcs(hostsdk::DialogRef dialog);
// Restores the stored dialog bounds, or the work area, at least 794 x 534.
void RestoreRipDialogBounds(hostsdk::DialogRef dialog);
// The initial zoom by initDispType (notifies item 75, 76 or 77, or none).
void StartRipPreviewZoom(hostsdk::DialogRef dialog);

// The dialog's procedures.
void DrawRipPreviewItem(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void OnRipPreviewNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipZoom(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipScroll(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipRulerNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void DrawRipRuler(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void DrawRipPartTabs(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
int32_t TrackRipPartTabs(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;
void OnRipPartTabs(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
int32_t TrackRipResizeGrip(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;

}  // namespace plexant
