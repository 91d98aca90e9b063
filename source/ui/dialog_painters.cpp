// The shared dialog painters: tab strips and their hit tests, picture
// buttons, the banner, the rulers and the empty procedures. All drawing goes
// through the dialog manager's drawer; the painters raise nothing.
#include "ui/dialog_painters.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "art/plot_units.h"
#include "engine/plot_transforms.h"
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

// Draws inside the bounds of the drawer it is handed and keeps no state of its own. A tab strip's
// layout lives in the caller's edges array: DrawTabStrip fills it while painting, and TrackTabs
// hands it to HitTab to turn a press into a tab, so the strip must be painted before it is
// tracked. A ruler takes three steps: BeginRuler clears the drawer and sets font and colour,
// ComputeRulerTicks works out positions without drawing, and PaintRuler places them. DrawRuler
// chains these with the unit, scroll and preview matrix in gSettings, rebuilding that matrix on
// the way.
constexpr hostsdk::DialogRGB kTabOutline{0x5555, 0x5555, 0x5555};
constexpr int32_t kRightSlant = kTabRowHeight;  // the slanted edge: one pixel right per pixel down

void Line(hostsdk::DrawerRef d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const hostsdk::DialogPoint a{x1, y1}, b{x2, y2};
    sADMDrawer->DrawerDrawLine(d, &a, &b);
}

void Polyline(hostsdk::DrawerRef d, std::initializer_list<hostsdk::DialogPoint> points) {
    sADMDrawer->DrawerFramePolygon(d, points.begin(), static_cast<int32_t>(points.size()));
}

void Text(hostsdk::DrawerRef d, const char* text, int32_t x, int32_t y) {
    const hostsdk::DialogPoint at{x, y};
    sADMDrawer->DrawerDrawText(d, text, &at);
}

}  // namespace

bool HaveDrawer() { return sADMDrawer != nullptr && sADMDrawer->DrawerDrawLine != nullptr; }

// Returns 1 for a press on any tab, the one already selected included; a miss leaves *selected
// alone. The default tracking runs in either case.
int32_t TrackTabs(hostsdk::ItemRef item, hostsdk::TrackerRef tracker, const int32_t* edges, int32_t count,
                  bool accepts, int32_t* selected) {
    bool changed = false;
    if (accepts && sADMTracker != nullptr && sADMTracker->TrackerGetAction(tracker) == hostsdk::kTrackLeftDown) {
        hostsdk::DialogPoint p{};
        sADMTracker->TrackerGetPoint(tracker, &p);
        const int32_t tab = HitTab(edges, count, p);
        if (tab >= 0) {
            *selected = tab;
            changed = true;
        }
    }
    sADMItem->ItemDefaultTrack(item, tracker);
    return changed ? 1 : 0;
}


// ---- Tab strips ---------------------------------------------------------------------

void DrawTabStrip(hostsdk::DrawerRef d, const char* const* labels, int32_t count, int32_t selected, int32_t* edges,
                  bool enabled, int32_t rightInset, int32_t firstTabX) {
    // This return leaves edges unwritten, so a caller that hit-tests must have given it values
    // beforehand.
    if (!HaveDrawer() || count <= 0) return;
    hostsdk::DialogRect r{};
    sADMDrawer->DrawerGetBoundsRect(d, &r);
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    const int32_t base = T + kTabRowHeight;
    if (count == 1) selected = 0;

    // The panel below the tabs, and its highlight.
    const hostsdk::DialogRect panel{L, base, R, B};
    sADMDrawer->DrawerSetRGBColour(d, &kTabOutline);
    sADMDrawer->DrawerFrameRect(d, &panel);
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourWhite);
    Line(d, L + 1, base + 1, L + 1, B - 2);
    Line(d, L + 1, base + 1, R - 2, base + 1);

    // The tab row over the panel's top border.
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBackground);
    // Wipes out the panel's top border. The selected tab's outline below draws it again to the
    // left and right of that tab only, which leaves the tab open towards its panel.
    Line(d, L + 1, base, R - 2, base);
    const hostsdk::DialogRect row{L, T, R - rightInset, base};
    sADMDrawer->DrawerFillRect(d, &row);

    int32_t x = L + firstTabX;
    for (int32_t i = 0; i < count; ++i) {
        edges[i] = x;
        const char* label = labels[i];
        const int32_t w = sADMDrawer->DrawerGetTextWidth(d, label);
        if (i == selected) {
            // The slant starts 10 pixels after the label and the next tab 20 after it, so the
            // slant reaches the next tab's left edge 10 pixels down, at base - 5.
            const int32_t top = x + w + 10;
            sADMDrawer->DrawerSetRGBColour(d, &kTabOutline);
            Polyline(d, {{L, base}, {x, base}, {x, T}, {top, T}, {top + kRightSlant, base}, {R, base}});
            sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
            Text(d, label, x + 5, base - 2);
            sADMDrawer->DrawerSetColour(d, hostsdk::kColourWhite);
            Polyline(d, {{L, base + 1}, {x + 1, base + 1}, {x + 1, T + 1}, {top - 1, T + 1}});
            x += w + 20;
        } else {
            sADMDrawer->DrawerSetColour(d, enabled ? hostsdk::kColourBlack : hostsdk::kColourDisabled);
            if (enabled) sADMDrawer->DrawerSetRGBColour(d, &kTabOutline);
            const int32_t top = x + w + 5;
            // A later tab's left edge stops where the slant of the tab before it arrives, 5 pixels
            // above the base; the first tab has no neighbour and runs down to it.
            const int32_t bottom = i == 0 ? base : base - 5;
            const bool nextSelected = i + 1 == selected;
            // Before the selected tab the slant ends at that tab's left edge instead of running 5
            // pixels into it. With x = 5 and a label 30 wide, top is 40, the slant ends at 50, and
            // the next tab starts at 50.
            const int32_t slantEnd = nextSelected ? kRightSlant - 5 : kRightSlant;
            Polyline(d, {{x, bottom}, {x, T}, {top, T}, {top + slantEnd, T + slantEnd}});
            sADMDrawer->DrawerSetColour(d, enabled ? hostsdk::kColourBlack : hostsdk::kColourDisabled);
            Text(d, label, x + 5, base - 2);
            x += w + 15;
        }
    }
    edges[count] = x;
}

// Goes by x alone, so the foot of a slant that reaches under the next tab counts as the next tab.
// With edges {5, 50, 95}, x = 50 gives tab 1 and x = 95 gives -1.
int32_t HitTab(const int32_t* edges, int32_t count, hostsdk::DialogPoint p) {
    if (p.v > kTabRowHeight) return -1;
    for (int32_t i = 0; i < count; ++i)
        if (p.h >= edges[i] && p.h < edges[i + 1]) return i;
    return -1;
}

void DefaultNotifyOnly(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
}

// ---- Pictures ---------------------------------------------------------------------------

int32_t IconButtonPicture(hostsdk::ItemRef item) {
    if (!sADMItem->ItemIsVisible(item)) return 0;
    // The order of the tests sets the priority: a disabled button shows its disabled picture even
    // when it is switched on.
    if (!sADMItem->ItemIsEnabled(item)) return sADMItem->ItemGetDisabledPictureID(item);
    if (sADMItem->ItemGetBooleanValue(item)) return sADMItem->ItemGetSelectedPictureID(item);
    return sADMItem->ItemGetPictureID(item);
}

void DrawIconButton(hostsdk::ItemRef item, hostsdk::DrawerRef d) noexcept {
    if (!HaveDrawer()) return;
    hostsdk::DialogRect r{};
    sADMDrawer->DrawerGetBoundsRect(d, &r);
    // The item's user data must be null or point to a DialogRGB that is still alive at each paint.
    if (const auto* colour = static_cast<const hostsdk::DialogRGB*>(sADMItem->ItemGetUserData(item)))
        sADMDrawer->DrawerSetRGBColour(d, colour);
    else
        sADMDrawer->DrawerSetColour(d, hostsdk::kColourBackground);
    sADMDrawer->DrawerFillRect(d, &r);
    const int32_t picture = IconButtonPicture(item);
    // The fill has been painted by now, so an item without a picture still shows its background.
    if (picture == 0) return;
    const hostsdk::DialogPoint at{r.left, r.top};
    sADMDrawer->DrawerDrawPictureAt(d, gSettings->pluginRef, picture, &at);
}

void DrawNothing(hostsdk::ItemRef, hostsdk::DrawerRef) noexcept {}

void DrawPlotDialogBanner(hostsdk::DialogRef dialog, hostsdk::DrawerRef d) noexcept {
    if (!HaveDrawer()) return;
    const hostsdk::DialogPoint at{52, 10};
    sADMDrawer->DrawerDrawPictureAt(d, gSettings->pluginRef, kBannerPicture, &at);
    // Comes after the banner, so that the dialog's default drawing lands on top of it.
    if (sADMDialog != nullptr) sADMDialog->DialogDefaultDraw(dialog, d);
}

// ---- Rulers -----------------------------------------------------------------------------

float FloatFmod(float a, float b) { return static_cast<float>(std::fmod(a, b)); }

double RulerUnitStep(const char* unitKey) { return DisplayUnitFor(unitKey).rulerStep; }

// s is pixels per point, t the scroll in points and u points per unit. u must be positive as well,
// or v would never grow enough to end the ladder loop.
RulerTicks ComputeRulerTicks(int32_t lengthPixels, double s, double t, double u) {
    assert(s > 0);  // the preview's zoom keeps the scale positive
    RulerTicks ticks;
    // The extra point keeps a tick that falls exactly on the far edge, since the loops below stop
    // at p < length.
    const double length = lengthPixels / s + 1;
    static constexpr long kLadder[] = {1, 5, 10, 50, 100, 500, 1000, 5000, 10000};
    long n = 1;
    double v = u;
    // Widens the label step until minor ticks lie more than 5.5 pixels apart. With s = 1 and u =
    // 1, n = 50 gives 5 pixels and goes on, n = 100 gives 10 and stops. Past the ladder's end n
    // doubles: 20000, 40000.
    for (size_t step = 1; v * s / 10 + 0.5 <= 6; ++step) {
        n = step < std::size(kLadder) ? kLadder[step] : n * 2;
        v = u * n;
    }
    ticks.labelStep = static_cast<int32_t>(n);
    ticks.majorSpacing = v;
    const double c = v / 10;
    auto pixel = [s](double points) { return static_cast<int32_t>(points * s + 0.5); };
    // Starts at the first minor position after the origin: for t = 25 and c = 10 that is 5. At t =
    // 0 it is c, as the major tick takes the origin.
    for (double p = (1 - FloatFmod(static_cast<float>(t), static_cast<float>(c)) / c) * c; p < length; p += c)
        ticks.minor.push_back(pixel(p));
    // Label of the last major tick at or before the origin. For t = 250, v = 100 and n = 100 it is
    // 200 at p = -50, followed by 300 at p = 50. That first tick may lie off the ruler, but its
    // half tick can still be visible.
    long label = static_cast<long>(t / v) * n;
    for (double p = -FloatFmod(static_cast<float>(t), static_cast<float>(v)); p < length; p += v, label += n) {
        ticks.major.push_back(pixel(p));
        ticks.labels.push_back(label);
        if (p + v / 2 < length) ticks.half.push_back(pixel(p + v / 2));
    }
    return ticks;
}

// Must run before PaintRuler, which sets neither font nor colour and measures label widths in the
// current font. A square drawer counts as vertical.
RulerFrame BeginRuler(hostsdk::DrawerRef d) {
    hostsdk::DialogRect r{};
    sADMDrawer->DrawerGetBoundsRect(d, &r);
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourWhite);
    sADMDrawer->DrawerFillRect(d, &r);
    sADMDrawer->DrawerSetFont(d, kSmallFont);
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
    return RulerFrame{w, h, w > h};
}

void PaintRuler(hostsdk::DrawerRef d, const RulerTicks& ticks, bool right) {
    hostsdk::DialogRect r{};
    sADMDrawer->DrawerGetBoundsRect(d, &r);
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    const bool horizontal = w > h;
    char label[32];

    if (horizontal) {
        // Mirrors positions for an origin at the right: with w = 300, position 100 lands on x =
        // 199.
        auto X = [&](int32_t p) { return right ? w - 1 - p : p; };
        Line(d, 0, 0, w - 1, 0);
        for (int32_t p : ticks.minor) Line(d, X(p), 0, X(p), 2);
        for (int32_t p : ticks.half) Line(d, X(p), 0, X(p), 4);
        for (size_t i = 0; i < ticks.major.size(); ++i) {
            const int32_t x = X(ticks.major[i]);
            if (ticks.major[i] != 0) Line(d, x, 0, x, h - 1);
            std::snprintf(label, sizeof label, "%ld", ticks.labels[i]);
            // The label goes on the side of the tick away from the origin, so a mirrored ruler
            // needs its width to end it just left of the tick.
            const int32_t tx = right ? x - sADMDrawer->DrawerGetTextWidth(d, label) - 1 : x + 2;
            Text(d, label, tx, 13);
        }
        return;
    }
    // Drawer y grows downwards while the ruler counts upwards, so position 0 is the bottom row, h
    // - 1.
    auto Y = [&](int32_t p) { return h - 1 - p; };
    const int32_t baseX = right ? 0 : w - 2;
    Line(d, baseX, 0, baseX, h - 1);
    for (int32_t p : ticks.minor) {
        if (right) Line(d, 0, Y(p), 2, Y(p));
        else Line(d, w - 1, Y(p), w - 3, Y(p));
    }
    for (int32_t p : ticks.half) {
        if (right) Line(d, 0, Y(p), 4, Y(p));
        else Line(d, w - 1, Y(p), w - 5, Y(p));
    }
    for (size_t i = 0; i < ticks.major.size(); ++i) {
        const int32_t y = Y(ticks.major[i]);
        if (ticks.major[i] != 0) Line(d, 0, y, w - 1, y);
        std::snprintf(label, sizeof label, "%ld", ticks.labels[i]);
        const int32_t length = static_cast<int32_t>(std::strlen(label));
        // Stacks the label's characters 9 pixels apart, the last one just above the tick: "150" at
        // y = 100 puts them at 80, 89 and 98.
        for (int32_t k = 0; k < length; ++k) {
            const char one[2] = {label[k], '\0'};
            Text(d, one, right ? 6 : 4, y - 2 - 9 * (length - 1 - k));
        }
    }
}

void DrawRuler(hostsdk::ItemRef, hostsdk::DrawerRef d) noexcept {
    if (!HaveDrawer()) return;
    const RulerFrame frame = BeginRuler(d);
    const bool horizontal = frame.horizontal;

    // The view as it is now: the preview builds the matrix as it paints, and
    // a ruler painted before it (its first paint, or right after a zoom)
    // would read the matrix of the view before.
    BuildSheetPreviewMatrix(&gSettings->sheetPreviewMatrix);
    const hostsdk::RealMatrix& m = gSettings->sheetPreviewMatrix;
    // The matrix may flip an axis; only the size of the scale matters here.
    const double scale = std::fabs(horizontal ? m.a : m.d);
    // Written as a negation so that NaN is caught too. The ruler then stays blank, and
    // ComputeRulerTicks gets the positive scale it asserts.
    if (!(scale > 0)) return;
    const double scroll = horizontal ? gSettings->previewScrollX : gSettings->previewScrollY;
    const RulerTicks ticks =
        ComputeRulerTicks(horizontal ? frame.width : frame.height, scale, scroll, RulerUnitStep(gSettings->unit));
    PaintRuler(d, ticks, OriginIsRight() != 0);
}

}  // namespace plexant
