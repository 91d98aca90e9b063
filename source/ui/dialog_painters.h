// Painters and small procedures shared by the dialogs: the tab strip with its
// hit test and tracking, the picture button, the plot dialog's banner, the
// two rulers, and the empty procedures.
#pragma once
#include <cstdint>
#include <vector>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr int32_t kTabRowHeight = 15;   // pixels
constexpr int32_t kFirstTabX = 5;
constexpr int32_t kBannerPicture = 451;

// Paints `count` tabs along the top of the drawer's area, the first from x
// firstTabX, and the panel below them; edges receives count + 1 x positions
// (each tab's start, then the end of the last).
void DrawTabStrip(hostsdk::DrawerRef drawer, const char* const* labels, int32_t count, int32_t selected,
                  int32_t* edges, bool enabled, int32_t rightInset, int32_t firstTabX = kFirstTabX);

// The tab whose edges enclose x (left inclusive, right exclusive) for a
// point in the tab row; -1 for none.
int32_t HitTab(const int32_t* edges, int32_t count, hostsdk::DialogPoint point);

// Whether the host's drawer suite is there to paint with.
bool HaveDrawer();

// A tab strip's tracking: a left press in the tab row of a strip that accepts
// clicks selects the tab under it into *selected (1); then default tracking.
int32_t TrackTabs(hostsdk::ItemRef item, hostsdk::TrackerRef tracker, const int32_t* edges, int32_t count,
                  bool accepts, int32_t* selected);

// Only the item's default notification.
void DefaultNotifyOnly(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

// A picture button: its fill (the RGB colour its user data points to, else
// the window background) and the picture of its state.
void DrawIconButton(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
// The picture DrawIconButton draws for the item's state; 0 when hidden.
int32_t IconButtonPicture(hostsdk::ItemRef item);
void DrawNothing(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void DrawPlotDialogBanner(hostsdk::DialogRef dialog, hostsdk::DrawerRef drawer) noexcept;

// The floating remainder of a / b, rounded to float.
float FloatFmod(float a, float b);

// Where a ruler's ticks and labels fall: positions in pixels from the
// ruler's origin edge.
struct RulerTicks {
    int32_t labelStep = 1;        // n: units between labels
    double majorSpacing = 0;      // v, points
    std::vector<int32_t> minor;   // every v / 10
    std::vector<int32_t> half;    // halfway between major ticks
    std::vector<int32_t> major;
    std::vector<long> labels;     // one per major tick
};
// lengthPixels: the ruler's length; scale: pixels per point (> 0); scroll:
// the start offset in points; unitStep: points per unit.
RulerTicks ComputeRulerTicks(int32_t lengthPixels, double scale, double scroll, double unitStep);
// Points per unit of a unit key ("<kUnitCm>", ...); 1 for points and others.
double RulerUnitStep(const char* unitKey);
// A ruler drawer's size; the wider drawer is a horizontal ruler.
struct RulerFrame {
    int32_t width = 0, height = 0;
    bool horizontal = false;
};
// Opens a ruler's paint: the drawer's bounds filled white, then the small
// font and black for the ticks and labels.
RulerFrame BeginRuler(hostsdk::DrawerRef drawer);
// Paints the ticks and labels on a ruler drawer already filled, in the
// drawer's colour and font: the wider drawer is a horizontal ruler, counted
// from the right edge when right, else from the left; a vertical one
// counts upwards.
void PaintRuler(hostsdk::DrawerRef drawer, const RulerTicks& ticks, bool right);
// The ruler items 178 and 179: the wider one is the horizontal ruler.
void DrawRuler(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;

}  // namespace plexant
