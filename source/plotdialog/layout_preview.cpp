// The layout preview's painter.
//
// Divisions: constants; the entries of the separation; geometry; drawing
// helpers; the entries' art; the picture; then the exported functions:
// geometry (stroke width, visible copies, plot outline), the picture's
// resources, the art with its temporary styles, many copies set down from one
// drawing, marks and dashes, and the picture with the item's draw procedure.
#include "plotdialog/layout_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "engine/layout_model.h"
#include "engine/plot_transforms.h"
#include "plotdialog/plot_dialog.h"
#include "plotdialog/tile_preview.h"
#include "shell/dialog_ids/plot.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/plot_items.h"

namespace plexant {
namespace {

using hostsdk::DialogPoint;
using hostsdk::DialogRGB;
using hostsdk::DrawerRef;
using hostsdk::IntRect;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

// Ground of the pane outside the sheet while register-mark mode is on; PaintLayout then passes no
// plot area, so this one colour reaches right up to the sheet. The channels are 16 bits wide.
constexpr DialogRGB kMarkModeColour{0x7400, 0x7800, 0xB200};
constexpr int32_t kCutAreaColour = 16;  // red
constexpr int32_t kCutAreaCount = 5;
constexpr float kDrawArtThreshold = 10.0f;
// Multiplies the stroke width that PreviewStrokeWidth has already converted to art units, so a
// highlighted path keeps the same number of pixels at every zoom.
constexpr float kHighlightWidthFactor = 4.0f;

// ---- The entries of the separation --------------------------------------------------

struct EntryView {
    bool included = false;
    hostsdk::ArtHandle group = nullptr;
    PlotArtItem* items = nullptr;
    int32_t itemCount = 0;
};

// A null array counts as zero entries whatever its stored count says. Entry checks its index
// against this number, so the null array is ruled out there as well and needs no test of its own.
int32_t EntryCount() {
    const CollectedArtwork& m = gSettings->collected;
    switch (gSettings->separation) {
        case 0: return m.colors != nullptr ? m.colorCount : 0;
        case 1: return m.layers != nullptr ? m.layerCount : 0;
        default: return m.tiles != nullptr ? m.tileCount : 0;
    }
}

// Gives colour, layer and tile entries one common shape, so that the painting code need not branch
// on the separation. An index out of range yields a view with a null group and no items, over
// which callers simply do nothing. The pointers are borrowed from the collected artwork and hold
// only as long as it does.
EntryView Entry(int32_t index) {
    const CollectedArtwork& m = gSettings->collected;
    auto view = [](const auto& e) {
        return EntryView{e.included != 0, e.group, static_cast<PlotArtItem*>(e.items), e.items ? e.itemCount : 0};
    };
    if (index < 0 || index >= EntryCount()) return EntryView{};
    switch (gSettings->separation) {
        case 0: return view(static_cast<const ColorEntry*>(m.colors)[index]);
        case 1: return view(static_cast<const LayerEntry*>(m.layers)[index]);
        default: return view(static_cast<const TileEntry*>(m.tiles)[index]);
    }
}

hostsdk::Color RgbColour(float r, float g, float b) {
    hostsdk::Color c{};
    c.kind = hostsdk::kRGBColor;
    c.rgb = {r, g, b};
    return c;
}

hostsdk::Color GreyColour(float grey) {
    hostsdk::Color c{};
    c.kind = hostsdk::kGrayColor;
    c.gray.gray = grey;
    return c;
}

// ---- Geometry ---------------------------------------------------------------------------

// The indices k in [0, count) with lo + k * pitch < paneHi and hi + k * pitch > paneLo.
void VisibleSpan(double lo, double hi, double pitch, double paneLo, double paneHi, int32_t count, int32_t* first,
                 int32_t* end) {
    *first = *end = 0;
    // A degenerate matrix can produce infinite or NaN bounds. They are turned away here, before
    // the divisions and the casts to int32_t below, and the span stays empty.
    if (count <= 0 || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(pitch)) return;
    if (pitch == 0) {
        // Every copy in one place: one of them is the same picture.
        if (lo < paneHi && hi > paneLo) *end = 1;
        return;
    }
    // k * pitch lies strictly between paneLo - hi and paneHi - lo.
    double a = (paneLo - hi) / pitch, b = (paneHi - lo) / pitch;
    // A negative pitch, as with an origin on the right or copies running up the pane, turns the
    // inequality round; after the swap, a is the lower limit in both cases.
    if (a > b) std::swap(a, b);
    // floor(a) + 1 is the first integer strictly above a, and ceil(b) the end just past the last
    // one strictly below b. With lo 10, hi 30, pitch 25, a pane of 0 to 100 and 10 copies, a is
    // -1.2 and b is 3.6, so the span is 0 to 4: copy 3 covers 85 to 105 and still shows, copy 4
    // would start at 110.
    const double from = std::max(0.0, std::floor(a) + 1);
    // The limit by count is applied while the value is still a double, so a tiny pitch with a huge
    // quotient cannot overflow the casts that follow.
    const double to = std::min(static_cast<double>(count), std::ceil(b));
    if (from >= to) return;
    *first = static_cast<int32_t>(from);
    *end = static_cast<int32_t>(to);
}

// ---- Drawing helpers ---------------------------------------------------------------------

void SetRgb(DrawerRef drawer, const DialogRGB& colour) { sADMDrawer->DrawerSetRGBColour(drawer, &colour); }

void Line(DrawerRef drawer, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const DialogPoint a{x1, y1}, b{x2, y2};
    sADMDrawer->DrawerDrawLine(drawer, &a, &b);
}

// The fill closes the shape by itself and takes three points; the frame is given the first point
// again as a fourth, which draws the closing side.
void Triangle(DrawerRef drawer, DialogPoint a, DialogPoint b, DialogPoint c, bool filled) {
    const DialogPoint points[] = {a, b, c, a};
    if (filled) sADMDrawer->DrawerFillPolygon(drawer, points, 3);
    else sADMDrawer->DrawerFramePolygon(drawer, points, 4);
}

void Square(DrawerRef drawer, int32_t left, int32_t top, int32_t m, bool filled) {
    const IntRect r{left, top, left + m, top + m};
    if (filled) sADMDrawer->DrawerFillRect(drawer, &r);
    else sADMDrawer->DrawerFrameRect(drawer, &r);
}

// `outer` less `inner` (both normalised): at most four boxes around the
// part of `inner` inside it.
void FillAround(DrawerRef drawer, const IntRect& outer, const IntRect& inner) {
    // Clamping to the outer box handles a sheet that is larger than the pane or hangs over its
    // edge. std::clamp requires ordered limits, which is why outer has to be normalised.
    const int32_t l = std::clamp(inner.left, outer.left, outer.right);
    const int32_t r = std::clamp(inner.right, outer.left, outer.right);
    const int32_t t = std::clamp(inner.top, outer.top, outer.bottom);
    const int32_t b = std::clamp(inner.bottom, outer.top, outer.bottom);
    // An inner box wholly outside the outer one collapses to zero width or height when clamped;
    // nothing is then left out and the outer box is filled in one piece.
    if (l >= r || t >= b) {
        sADMDrawer->DrawerFillRect(drawer, &outer);
        return;
    }
    // The top and bottom strips take the full width, the side strips only the height between them,
    // so no pixel is filled twice. For an outer box 0, 0, 100, 80 and an inner one 20, 10, 60, 50
    // the parts are 0, 0, 100, 10, then 0, 50, 100, 80, then 0, 10, 20, 50 and 60, 10, 100, 50.
    const IntRect parts[] = {{outer.left, outer.top, outer.right, t},
                             {outer.left, b, outer.right, outer.bottom},
                             {outer.left, t, l, b},
                             {r, t, outer.right, b}};
    for (const IntRect& part : parts)
        if (part.left < part.right && part.top < part.bottom) sADMDrawer->DrawerFillRect(drawer, &part);
}

// Pixels beyond a picture's edge that a line drawn there may still touch.
constexpr int32_t kLineReach = 8;

// Dashes along one edge from `from` to `to` (inclusive) at the fixed
// coordinate; those wholly outside `visible` are left out, the others keep
// their places.
void DashedEdge(DrawerRef drawer, int32_t from, int32_t to, int32_t at, int32_t dash, bool horizontal,
                const IntRect& visible) {
    // The calculation is in 64 bits because DrawDashedRect passes limits near the ends of the
    // int32_t range when no visible box is given, and the differences below would overflow in 32
    // bits.
    const int64_t lo = horizontal ? visible.left : visible.top, hi = horizontal ? visible.right : visible.bottom;
    const int64_t acrossLo = horizontal ? visible.top : visible.left;
    const int64_t acrossHi = horizontal ? visible.bottom : visible.right;
    if (at < acrossLo || at > acrossHi) return;
    // One dash and one gap of equal length. The dash must be at least 1, which DrawDashedRect
    // ensures: a period of 0 would divide by zero below and keep the loop from advancing.
    const int64_t period = 2 * int64_t{dash};
    int64_t first = from;
    // The first dash that reaches lo: the ones before it show nothing.
    const int64_t gap = lo - (first + dash - 1);
    // Moves on by whole periods, rounded up, so the dashes stay where an unclipped edge would have
    // them. With from 0, dash 4 and lo 21 the gap is 18, which rounds up to three periods of 8:
    // the first dash starts at 24, since the one before covers 16 to 19 and ends short of 21.
    if (gap > 0) first += (gap + period - 1) / period * period;
    for (int64_t p = first; p <= to && p <= hi; p += period) {
        const auto start = static_cast<int32_t>(p);
        // The last dash is cut at the end of the edge, so it cannot run past the corner.
        const auto stop = static_cast<int32_t>(std::min<int64_t>(p + dash - 1, to));
        if (horizontal) Line(drawer, start, at, stop, at);
        else Line(drawer, at, start, at, stop);
    }
}

// ---- The entries' art -----------------------------------------------------------------------

// Every included entry of the separation, last to first (the tile
// separation: the current tile alone), its group drawn by `draw` (an error
// code) with the preview's styles on its working copies; whatever fails,
// they get their own styles back before the failure goes on. (raises)
template <class Draw>
void ForEachPreviewEntry(Draw&& draw) {
    const SettingsBlock& s = *gSettings;
    // The matrix must already have been set for this painting, which BuildPreviewLayout does; a
    // width from an earlier zoom would give strokes of the wrong thickness.
    const float width = PreviewStrokeWidth(s.artPreviewMatrix);
    // The restore runs after a failed style change too, because SetPreviewPathStyles may have
    // changed some items before it stopped. The callback has to return its failure as a code: an
    // exception out of it would skip the restore and leave preview styles on the working copies. A
    // drawing error takes precedence over one from restoring.
    auto drawOne = [&](int32_t index) {
        const EntryView e = Entry(index);
        if (e.group == nullptr) return;
        int32_t code = SetPreviewPathStyles(index, width);
        if (code == 0) code = draw(e.group);
        const int32_t restored = RestorePreviewPathStyles(index);
        RaiseIfError(code != 0 ? code : restored);
    };
    // The current tile is drawn without asking whether it is included. If its number is out of
    // range, Entry returns a null group and nothing is drawn.
    if (s.separation == 2) {
        drawOne(s.collected.currentTile);
        return;
    }
    // Going from last to first paints entry 0 at the end, so it lies over the others where they
    // overlap.
    for (int32_t i = EntryCount() - 1; i >= 0; --i)
        if (Entry(i).included) drawOne(i);
}

// Fields not set here stay zero. The matrix is just a starting value: both callers replace it for
// each copy or phase before they call DrawArt, and EntryStamp replaces the port rectangle as well.
hostsdk::DrawArtData PreviewDrawData(hostsdk::ArtHandle group, const RealMatrix& drawing,
                                     hostsdk::DrawPortHandle port, const IntRect& portRect) {
    hostsdk::DrawArtData data{};
    data.version = hostsdk::kDrawArtVersion;
    data.port = port;
    data.portRect = portRect;
    data.matrix = drawing;
    data.art = group;
    data.threshold = kDrawArtThreshold;
    data.selectionColor = {0x4F00, 0x8000, 0xFF00};
    return data;
}

// A port disposed of when it goes.
struct HeldPort {
    // Covers the raising paths in EntryStamp between creating the port and the end of reading its
    // pixels. The error code of the disposal is dropped, because a destructor running during an
    // exception must not raise another.
    hostsdk::DrawPortHandle port = nullptr;
    ~HeldPort() {
        if (port != nullptr) sAIDrawArt->DisposeImagePort(port);
    }
};

// (raises) The group's first copy at each phase, drawn into one port, each
// phase in a tile of its own; the pictures hold what the places can bring
// into the pane.
CopyStamp EntryStamp(hostsdk::ArtHandle group, const RealMatrix& drawing, const CopyPlaces& places,
                     const IntRect& pane) {
    RealRect bounds{};
    RaiseIfError(sAIArt->GetArtBounds(group, &bounds));
    const RealRect b = MappedNormalised(gSettings->artPreviewMatrix, bounds);
    // Dereferencing these results needs at least one place in both directions. StampPreviewEntries
    // returns early when either list is empty.
    const auto [minX, maxX] = std::minmax_element(places.x.begin(), places.x.end());
    const auto [minY, maxY] = std::minmax_element(places.y.begin(), places.y.end());
    // Strokes and their joins reach past the bounds, a phase up to a pixel; only what the places' whole
    // pixels can bring into the pane is kept.
    const double loX = pane.left - std::ceil(static_cast<double>(*maxX) / kStampPhases);
    const double hiX = pane.right - std::floor(static_cast<double>(*minX) / kStampPhases);
    const double loY = pane.top - std::ceil(static_cast<double>(*maxY) / kStampPhases);
    const double hiY = pane.bottom - std::floor(static_cast<double>(*minY) / kStampPhases);
    // The clamp happens in double before the cast, so bounds far outside the int32_t range cannot
    // overflow it. A value that is not finite becomes the low limit; when both edges of a
    // direction are unusable they meet there and the picture is empty.
    const auto edge = [](double v, double lo, double hi) {
        return static_cast<int32_t>(std::clamp(std::isfinite(v) ? v : lo, lo, hi));
    };
    const int32_t left = edge(std::floor(b.left) - kLineReach, loX, hiX);
    // The extra pixel on the right, and likewise at the bottom, makes room for the shift of less
    // than one pixel that a phase adds.
    const int32_t right = edge(std::ceil(b.right) + kLineReach + 1, loX, hiX);
    const int32_t top = edge(std::floor(b.top) - kLineReach, loY, hiY);
    const int32_t bottom = edge(std::ceil(b.bottom) + kLineReach + 1, loY, hiY);
    CopyStamp stamp;
    if (left >= right || top >= bottom) return stamp;
    const int32_t w = right - left, h = bottom - top;
    // A larger picture (a copy far longer one way than the other) is drawn at one phase: the port of
    // every phase would be too large.
    constexpr int32_t kPhasedSide = 256, kPhasedPixels = 64 * 64;
    // A picture of 60 by 60 has 3600 pixels and gets the full set of phases; 100 by 50 has 5000
    // and gets one, as does 300 by 10 because of its side. The product is formed only after both
    // sides have passed their limit, so it cannot overflow.
    stamp.phases = w <= kPhasedSide && h <= kPhasedSide && w * h <= kPhasedPixels ? kStampPhases : 1;
    const int32_t n = stamp.phases;
    HeldPort held;
    RaiseIfError(sAIDrawArt->CreateImagePort(w * n, h * n, &held.port));
    hostsdk::DrawArtData data = PreviewDrawData(group, drawing, held.port, IntRect{0, 0, w * n, h * n});
    RaiseIfError(sAIDrawArt->BeginDrawArt(&data));
    // The middle of each phase's span; a copy rarely lies on a pixel's edge, the span's start often would.
    const auto phase = [n](int32_t q) { return n == 1 ? 0.0 : (q + 0.5) / n; };
    // Errors between BeginDrawArt and EndDrawArt are kept here instead of being raised, so that
    // the drawing is ended whatever happens. The loops stop at the first failure.
    int32_t failure = 0;
    for (int32_t qy = 0; qy < n && failure == 0; ++qy) {
        for (int32_t qx = 0; qx < n && failure == 0; ++qx) {
            // The port rectangle confines this phase to its own tile; without it, strokes could
            // spill into the neighbouring tile and be read back as part of another phase.
            data.portRect = IntRect{qx * w, qy * h, (qx + 1) * w, (qy + 1) * h};
            data.matrix = drawing;
            // Brings the picture's left and top to the tile's corner and adds the phase. With left
            // -8, a width of 40 and four phases, tile 1 is moved by 40 + 8 + 0.375, so what lay at
            // -8 lands at 40.375, just inside the tile that starts at 40.
            sAIRealMath->ConcatTranslate(&data.matrix, static_cast<float>(qx * w - left + phase(qx)),
                                         static_cast<float>(qy * h - top + phase(qy)));
            const int32_t code = sAIDrawArt->DrawArt(&data);
            // A cancelled DrawArt does not count as a failure; the loop goes on with the next
            // phase and the stamp is still built.
            if (code != 0 && code != hostsdk::kCanceledError) failure = code;
        }
    }
    const int32_t ended = sAIDrawArt->EndDrawArt(&data);
    // The drawing error comes first; the code from ending is raised only when the drawing itself
    // went well.
    RaiseIfError(failure != 0 ? failure : ended);
    uint8_t* pixels = nullptr;
    int32_t rowBytes = 0, portW = 0, portH = 0;
    RaiseIfError(sAIDrawArt->GetImagePixelData(held.port, &pixels, &rowBytes, &portW, &portH));
    // The reading loops below index the full set of tiles, so a port smaller than requested must
    // be turned down before they run.
    if (pixels == nullptr || portW < w * n || portH < h * n) RaiseIfError(hostsdk::kOutOfMemoryError);
    stamp.pictures.resize(static_cast<size_t>(n) * n);
    for (int32_t qy = 0; qy < n; ++qy) {
        for (int32_t qx = 0; qx < n; ++qx) {
            // Pictures are stored row by row, qy * n + qx, and StampIntoImage looks them up with
            // the same formula; the two must change together.
            std::vector<StampPixel>& picture = stamp.pictures[static_cast<size_t>(qy) * n + qx];
            for (int32_t y = 0; y < h; ++y) {
                const uint8_t* from =
                    pixels + static_cast<size_t>(qy * h + y) * rowBytes + static_cast<size_t>(qx) * w * 4;
                // A port pixel is its alpha byte followed by three colour bytes. Pixels with zero
                // alpha are left out, which keeps the lists short; the rest keep their colour
                // without the alpha and later replace what lies beneath. The coordinates are those
                // of the first copy in the preview, so a place needs to add just its own movement.
                for (int32_t x = 0; x < w; ++x, from += 4)
                    if (from[0] != 0) picture.push_back(StampPixel{left + x, top + y, {from[1], from[2], from[3]}});
            }
        }
    }
    return stamp;
}

// The picture's pixels moved by (dx, dy) into the image's memory (RGB, `width` pixels a row), within `within`.
void SetDown(const std::vector<StampPixel>& picture, int64_t dx, int64_t dy, uint8_t* base, int32_t width,
             const IntRect& within) {
    for (const StampPixel& p : picture) {
        // The sums are made in 64 bits, because places can lie far outside the pane and are sorted
        // out only by the test on the next line.
        const int64_t x = p.x + dx, y = p.y + dy;
        if (x < within.left || x >= within.right || y < within.top || y >= within.bottom) continue;
        // Rows follow one another without padding, three bytes a pixel. The test against `within`
        // is the sole bounds check before this write, so that box must lie inside the image;
        // callers get it from ImageClip.
        std::memcpy(base + (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3, p.rgb, 3);
    }
}

// The image's pixels that `clip` leaves to be drawn.
IntRect ImageClip(int32_t width, int32_t height, const IntRect& clip) {
    // A clip that misses the image gives a reversed or empty box. SetDown then finds no pixel
    // inside it and writes nothing.
    return IntRect{std::max(clip.left, 0), std::max(clip.top, 0), std::min(width, clip.right),
                   std::min(height, clip.bottom)};
}

// The image's memory, handed back when it goes. (raises)
struct ImageMemory {
    hostsdk::ImageRef image;
    uint8_t* base;
    // When no memory is obtained the constructor raises, and since the object was never completed
    // its destructor does not run: access that was not granted is not ended.
    explicit ImageMemory(hostsdk::ImageRef of) : image(of), base(sADMImage->ImageBeginBaseAddressAccess(of)) {
        if (base == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
    }
    ~ImageMemory() { sADMImage->ImageEndBaseAddressAccess(image); }
    // A copy would end the same access a second time when it goes.
    ImageMemory(const ImageMemory&) = delete;
    ImageMemory& operator=(const ImageMemory&) = delete;
};

// (raises) One frame of width x height with its marks, drawn on white in an
// image of its own: the pixels that are not white, the frame's corner at 0, 0.
std::vector<StampPixel> FramePicture(int32_t w, int32_t h) {
    // Room for the marks' lines around the frame.
    const int32_t iw = w + 2 * kLineReach, ih = h + 2 * kLineReach;
    // Cleans up after a raise at any later step. The drawer is ended before its image is
    // destroyed, and the flag tells whether one is still open.
    struct HeldImage {
        hostsdk::ImageRef image = nullptr;
        bool drawing = false;
        ~HeldImage() {
            if (drawing) sADMImage->ImageEndDrawer(image);
            if (image != nullptr) sADMImage->ImageDestroy(image);
        }
    } held;
    held.image = sADMImage->ImageCreate(iw, ih);
    if (held.image == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
    DrawerRef d = sADMImage->ImageBeginDrawer(held.image);
    if (d == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
    held.drawing = true;
    const IntRect whole{0, 0, iw, ih};
    // The image has no alpha, so the white ground is what later separates drawn pixels from
    // untouched ones.
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourWhite);
    sADMDrawer->DrawerFillRect(d, &whole);
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
    // The frame is set in by the line reach so that the marks' lines to its left and above remain
    // inside the image. For a frame of 50 by 30 the image is 66 by 46 and the frame's corner lies
    // at 8, 8; the loop below subtracts the reach again, which makes that corner 0, 0.
    const IntRect frame{kLineReach, kLineReach, kLineReach + w, kLineReach + h};
    sADMDrawer->DrawerFrameRect(d, &frame);
    const SettingsBlock& s = *gSettings;
    if (s.centerMark != 0 || s.cornerMark != 0) DrawCenterAndCornerMarks(d, frame);
    sADMImage->ImageEndDrawer(held.image);
    // Cleared as soon as the drawer is ended, so the destructor does not end it again if reading
    // the memory raises.
    held.drawing = false;
    std::vector<StampPixel> picture;
    // Declared after the held image and therefore destroyed before it: access to the memory ends
    // while the image still exists.
    const ImageMemory memory(held.image);
    for (int32_t y = 0; y < ih; ++y) {
        const uint8_t* p = memory.base + static_cast<size_t>(y) * iw * 3;
        for (int32_t x = 0; x < iw; ++x, p += 3)
            if (p[0] != 0xFF || p[1] != 0xFF || p[2] != 0xFF)
                picture.push_back(StampPixel{x - kLineReach, y - kLineReach, {p[0], p[1], p[2]}});
    }
    return picture;
}

// ---- The picture -----------------------------------------------------------------------

// Step 10: the register-mark cut area; a number outside the areas found
// draws nothing, so that a stale area of an earlier search never shows.
void DrawCutArea(DrawerRef drawer) {
    const SettingsBlock& s = *gSettings;
    if (FlatbedMarksWithMidMarks() == 0 && TarnexMarksWithMidMarks() == 0) return;
    const int32_t number = s.markRowIndex;
    // Numbers count from 1, so area 3 takes markRowRects[2] and the picture kCutAreaPictureBase +
    // 3. Zero and negative numbers draw nothing.
    if (number < 1 || number > std::min(kCutAreaCount, s.midMarkPairCount) || number > kMarkRowCount) return;
    IntRect r{};
    RealRectToIntRect(MappedNormalised(s.artPreviewMatrix, s.markRowRects[number - 1]), &r);
    NormalizeIntRect(&r);
    const DialogPoint at{r.left, r.top};
    sADMDrawer->DrawerDrawPictureAt(drawer, s.pluginRef, kCutAreaPictureBase + number, &at);
    sADMDrawer->DrawerSetColour(drawer, kCutAreaColour);
    sADMDrawer->DrawerFrameRect(drawer, &r);
}

// Everything is painted into an off-screen image, from back to front: ground, art, frames, tile
// grid, plot outline, cut area. The dialog's own drawer is touched only by the last call, so a
// failure on the way leaves the item without a half-finished picture. Errors are raised with the
// resources still in `res`; RenderLayoutPreview releases them.
void PaintLayout(DrawerRef drawer, PaintResources* res) {
    SettingsBlock& s = *gSettings;
    // Must come first: besides its result it stores both preview matrices and the plot outline in
    // the settings, and the sheet rectangles, the stroke width and the cut area below are computed
    // from them.
    const PreviewLayout layout = BuildPreviewLayout();
    const RealMatrix& drawing = layout.drawing;
    const RealRect& first = layout.first;
    const RealPoint pitch = layout.pitch;
    const IntRect sheet = SheetRectInPreview(s.sheetWidth, s.sheetHeight);
    const IntRect area = SheetRectInPreview(kPlotAreaExtent, kPlotAreaExtent);

    const int32_t width = s.previewPaneWidth, height = s.previewPaneHeight;
    const IntRect pane{0, 0, width, height};
    DrawerRef d = res->BeginImage(width, height);

    if (IsRegisterMarkMode() != 0) FillPreviewGround(d, pane, kMarkModeColour, nullptr, sheet);
    else FillPreviewGround(d, pane, kPreviewPaneColour, &area, sheet);

    // The range comes from the first cell with its frame margins, so a copy of which only the
    // frame reaches the pane is counted too.
    const CopyRange copies = VisibleCopies(first, pitch, pane);
    if (PaintsCopiesAsStamps(first, copies, pane)) {
        RaiseIfError(StampPreviewEntries(drawing, VisibleCopyPlaces(copies, pitch), res->image, width, height, pane));
        if (s.frame != 0) StampFrames(first, pitch, copies, res->image, width, height, pane);
    } else {
        // The ordinary way draws the copies into a port of the pane's size and transfers them to
        // the image. The frames come after the transfer, since they are drawn straight into the
        // image and would otherwise be covered by the art.
        RaiseIfError(sAIDrawArt->CreateImagePort(width, height, &res->port));
        RaiseIfError(DrawPreviewEntries(drawing, pitch, res->port, pane));
        CopyPortIntoImage(res->port, res->image, width, height, pane);
        res->DisposePort();
        if (s.frame != 0) DrawFrames(d, first, pitch, pane);
    }
    DrawTileGrid(d);
    SetRgb(d, kPreviewOutlineColour);
    // Only the pane shows: an outline far larger than it is dashed where it crosses the pane.
    DrawDashedRect(d, s.previewPlotRect, kPreviewDashLength, &pane);
    DrawCutArea(d);
    ShowPreviewImage(drawer, res);
}

}  // namespace

// ---- Exported: geometry ------------------------------------------------------------------

PreviewLayout BuildPreviewLayout() {
    SettingsBlock& s = *gSettings;
    PreviewLayout layout;
    RealRect artBounds{};
    BuildArtPreviewMatrix(&s.artPreviewMatrix, &artBounds);
    BuildSheetPreviewMatrix(&s.sheetPreviewMatrix);
    BuildArtDrawingMatrix(&layout.drawing, artBounds);
    // The art's corners change places under a turn or a mirror: normalised
    // once, the frames, the pitch and the plot outline all grow outwards.
    const RealRect art = MappedNormalised(s.artPreviewMatrix, artBounds);
    // Gets the bare art rectangle, not the one widened by the frame, because
    // ComputePreviewTransform adds the margins itself and would count them twice.
    ComputePreviewTransform(art, &s.previewPlotRect);
    layout.first = art;
    if (s.frame != 0) {
        const float fw = SheetLengthToPreview(s.frameMarginWidth), fh = SheetLengthToPreview(s.frameMarginHeight);
        layout.first = RealRect{art.left - fw, art.top - fh, art.right + fw, art.bottom + fh};
    }
    // The step from one copy to the next is the whole cell plus the gap. Art 100 wide with margins
    // of 5 and a space of 10 gives a cell of 110 and a pitch of 120.
    layout.pitch = RealPoint{layout.first.right - layout.first.left + SheetLengthToPreview(s.horizontalSpace),
                             layout.first.bottom - layout.first.top + SheetLengthToPreview(s.verticalSpace)};
    // With the origin on the right the copies run to the left, so the horizontal step is negative.
    // The vertical step stays positive here, and the code that places copies subtracts it, since
    // they move up the pane.
    if (OriginIsLeft() == 0) layout.pitch.h = -layout.pitch.h;
    return layout;
}

void FillPreviewGround(DrawerRef drawer, const IntRect& pane, const DialogRGB& ground, const IntRect* area,
                       const IntRect& sheet) {
    // With an area there are three zones: the ground outside the area, the area's colour between
    // it and the sheet, and the white sheet. Without one, the ground extends directly to the
    // sheet.
    SetRgb(drawer, ground);
    FillAround(drawer, pane, area != nullptr ? *area : sheet);
    if (area != nullptr) {
        SetRgb(drawer, kPreviewAreaColour);
        FillAround(drawer, *area, sheet);
    }
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourWhite);
    sADMDrawer->DrawerFillRect(drawer, &sheet);
}

// A turn or mirror in the matrix can swap the corners. Widths, margins and visibility tests
// elsewhere rely on left not exceeding right and top not exceeding bottom, which the normalising
// restores.
RealRect MappedNormalised(const RealMatrix& m, const RealRect& r) {
    RealRect out{};
    TransformRect(m, r, &out);
    NormalizeRealRect(&out);
    return out;
}

IntRect SheetRectInPreview(float width, float height) {
    IntRect out{};
    RealRectToIntRect(MappedNormalised(gSettings->sheetPreviewMatrix, RealRect{0, 0, width, height}), &out);
    NormalizeIntRect(&out);
    // Cuts off what lies left of or above the pane: a sheet from -20 to 50 becomes 0 to 50.
    // Raising both edges to the same floor keeps them in order, and a sheet wholly beyond that
    // side shrinks to no width.
    out.left = std::max(out.left, 0);
    out.top = std::max(out.top, 0);
    out.right = std::max(out.right, 0);
    out.bottom = std::max(out.bottom, 0);
    return out;
}

// ---- Exported: the picture's resources --------------------------------------------------------

DrawerRef PaintResources::BeginImage(int32_t width, int32_t height) {
    // The image is stored in the member before its drawer is requested, so Release can destroy it
    // if the second step fails.
    image = sADMImage->ImageCreate(width, height);
    if (image == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
    imageDrawer = sADMImage->ImageBeginDrawer(image);
    if (imageDrawer == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
    return imageDrawer;
}

void PaintResources::DisposePort() {
    const hostsdk::DrawPortHandle held = port;
    // Forgotten before the disposal can raise; otherwise Release would dispose of the same port a
    // second time.
    port = nullptr;
    RaiseIfError(sAIDrawArt->DisposeImagePort(held));
}

void ShowPreviewImage(DrawerRef drawer, PaintResources* res) {
    const SettingsBlock& s = *gSettings;
    DrawerRef d = res->imageDrawer;
    if (s.marqueeShown != 0) {
        // A copy is normalised, because the marquee in the settings may have been dragged up or to
        // the left and should keep its own corners.
        IntRect marquee = s.marqueeRect;
        NormalizeIntRect(&marquee);
        sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
        DrawDashedRect(d, marquee, kPreviewDashLength);
    }
    // The drawer has to be finished before the image is shown. Setting the member to null
    // afterwards tells Release that it is already ended, and means that nothing more can be drawn
    // into this picture.
    sADMImage->ImageEndDrawer(res->image);
    res->imageDrawer = nullptr;
    const DialogPoint origin{0, 0};
    sADMDrawer->DrawerDrawImage(drawer, res->image, &origin);
}

// Works from any stage of the painting, since it handles only what is still held and clears each
// member; a second call does nothing. The drawer is ended before its image is destroyed. The
// port's disposal is the one step whose error code is returned.
int32_t PaintResources::Release() {
    int32_t code = 0;
    if (port != nullptr) code = sAIDrawArt->DisposeImagePort(port);
    port = nullptr;
    if (imageDrawer != nullptr) sADMImage->ImageEndDrawer(image);
    imageDrawer = nullptr;
    if (image != nullptr) sADMImage->ImageDestroy(image);
    image = nullptr;
    return code;
}

void CopyPortIntoImage(hostsdk::DrawPortHandle port, hostsdk::ImageRef image, int32_t width, int32_t height,
                       const IntRect& clip) {
    uint8_t* pixels = nullptr;
    int32_t rowBytes = 0, portW = 0, portH = 0;
    RaiseIfError(sAIDrawArt->GetImagePixelData(port, &pixels, &rowBytes, &portW, &portH));
    uint8_t* base = sADMImage->ImageBeginBaseAddressAccess(image);
    // Access to the image's memory is ended before raising, and only if it was granted, so that
    // the image can still be destroyed by its owner.
    if (base == nullptr || pixels == nullptr) {
        if (base != nullptr) sADMImage->ImageEndBaseAddressAccess(image);
        RaiseIfError(hostsdk::kOutOfMemoryError);
    }
    const int32_t x0 = std::max(clip.left, 0), y0 = std::max(clip.top, 0);
    const int32_t x1 = std::min({width, portW, clip.right}), y1 = std::min({height, portH, clip.bottom});
    // Most of a pane is undrawn: sixteen, then eight pixels at a time are passed over when none of their alpha
    // bytes is set.
    constexpr uint8_t kAlphaBytes[8] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
    // The mask is made by copying bytes rather than written as a number, so it covers the first
    // byte of every four in either byte order.
    uint64_t alphaMask = 0;
    std::memcpy(&alphaMask, kAlphaBytes, sizeof alphaMask);
    // A row of the port with nothing drawn in it is passed over whole.
    const std::vector<uint8_t> undrawn(static_cast<size_t>(std::max(0, x1 - x0)) * 4);
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* from = pixels + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x0) * 4;
        // An empty row width skips the comparison, and the loops below then copy nothing. Drawn
        // rows go on to the tests of the alpha bytes.
        if (!undrawn.empty() && std::memcmp(from, undrawn.data(), undrawn.size()) == 0) continue;
        // The two memories have different layouts: port rows are rowBytes apart with four bytes a
        // pixel, image rows follow each other directly with three.
        uint8_t* to = base + (static_cast<size_t>(y) * width + x0) * 3;
        int32_t x = x0;
        // Sixteen pixels are 64 bytes of the port and 48 of the image. Passing over a block still
        // runs the loop's step, so x and both pointers stay together. A row of 45 pixels is taken
        // as two blocks of 16, one of 8 and five single pixels.
        for (; x1 - x >= 16; x += 16, from += 64, to += 48) {
            uint64_t w[8] = {};
            std::memcpy(w, from, sizeof w);
            // Joining the words with OR leaves an alpha byte set if any pixel of the block has
            // one, so one test covers the sixteen. A single drawn pixel sends the block through
            // the copying loop, which still leaves the undrawn ones as they were.
            if (((w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) & alphaMask) == 0) continue;
            for (int32_t i = 0; i < 16; ++i)
                if (from[4 * i] != 0) std::memcpy(to + 3 * i, from + 4 * i + 1, 3);
        }
        for (; x1 - x >= 8; x += 8, from += 32, to += 24) {
            uint64_t w[4] = {};
            std::memcpy(w, from, sizeof w);
            if (((w[0] | w[1] | w[2] | w[3]) & alphaMask) == 0) continue;
            for (int32_t i = 0; i < 8; ++i)
                if (from[4 * i] != 0) std::memcpy(to + 3 * i, from + 4 * i + 1, 3);
        }
        for (; x < x1; ++x, from += 4, to += 3)
            if (from[0] != 0) std::memcpy(to, from + 1, 3);
    }
    sADMImage->ImageEndBaseAddressAccess(image);
}

float PreviewStrokeWidth(const RealMatrix& m) {
    // These are the lengths of the two unit vectors after mapping, so a quarter turn, where a and
    // d are 0, is measured as well as an upright matrix.
    const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const double scale = std::max(sx, sy);
    // Written as a negated comparison so that NaN is caught along with zero; the width in pixels
    // is then used as it stands.
    if (!(scale > 0) || !std::isfinite(scale)) return kPreviewStrokePixels;
    // The drawing scales the stroke along with the art, and dividing by the scale cancels that. At
    // a scale of 0.25 the style gets four times kPreviewStrokePixels and comes out at that many
    // pixels.
    return static_cast<float>(kPreviewStrokePixels / scale);
}

// The copies form a regular grid, so the two directions are worked out separately. The ends are
// exclusive, and a direction without a visible copy gives equal first and end.
CopyRange VisibleCopies(const RealRect& first, RealPoint pitch, const IntRect& pane) {
    const SettingsBlock& s = *gSettings;
    CopyRange r;
    VisibleSpan(first.left, first.right, pitch.h, pane.left, pane.right, s.copiesX, &r.firstX, &r.endX);
    // Copies along move up the pane: by -j * pitch.
    VisibleSpan(first.top, first.bottom, -static_cast<double>(pitch.v), pane.top, pane.bottom, s.copiesY, &r.firstY,
                &r.endY);
    return r;
}

void ComputePreviewTransform(const RealRect& art, IntRect* plotRect) {
    const SettingsBlock& s = *gSettings;
    const double w = art.right - art.left, h = art.bottom - art.top;
    const double hs = SheetLengthToPreview(s.horizontalSpace), vs = SheetLengthToPreview(s.verticalSpace);
    // Gaps lie between copies, one fewer than there are copies. Three copies 100 wide with a gap
    // of 10 make 300 + 20 = 320; frame margins of 5 on both sides add 2 * 5 * 3 = 30 below, 350 in
    // all.
    double wholeW = w * s.copiesX + (s.copiesX * hs - hs);
    double wholeH = h * s.copiesY + (s.copiesY * vs - vs);
    double left = art.left, right = art.right, bottom = art.bottom;
    const bool originLeft = OriginIsLeft() != 0;
    if (s.frame != 0) {
        const double fw = SheetLengthToPreview(s.frameMarginWidth), fh = SheetLengthToPreview(s.frameMarginHeight);
        wholeW += 2 * fw * s.copiesX;
        wholeH += 2 * fh * s.copiesY;
        // The outline is anchored at the first copy's outer edge on the origin's side, so only
        // that edge moves out by the margin; the far edge follows from the whole width.
        if (originLeft) left -= fw;
        else right += fw;
        bottom += fh;
    }
    RealRect outline{};
    if (originLeft) {
        outline.left = static_cast<float>(left);
        outline.right = static_cast<float>(left + wholeW);
    } else {
        outline.right = static_cast<float>(right);
        outline.left = static_cast<float>(right - wholeW);
    }
    outline.bottom = static_cast<float>(bottom);
    // The bottom edge is fixed and the outline extends to smaller y, because further copies are
    // placed up the pane.
    outline.top = static_cast<float>(bottom - wholeH);
    RealRectToIntRect(outline, plotRect);
}

// ---- Exported: the art -------------------------------------------------------------------

int32_t SetPreviewPathStyles(int32_t entry, float strokeWidth) {
    // Stops at the first item that fails and returns its code, with earlier items already changed.
    // Calls therefore have to be paired with RestorePreviewPathStyles whatever the result, as
    // ForEachPreviewEntry does.
    return CatchErrors([&] {
        const SettingsBlock& s = *gSettings;
        const EntryView e = Entry(entry);
        const bool cutLine = s.previewTab == 1;
        const bool highlight = s.previewTool == 1;
        for (int32_t k = 0; k < e.itemCount; ++k) {
            const PlotArtItem& item = e.items[k];
            // A copy, so the changes below do not reach the stored style that
            // RestorePreviewPathStyles later puts back.
            hostsdk::PathStyle style = ItemStyle(s.collected, item);
            // On this tab a path shows as an outline: the fill goes, a stroke is forced even on
            // paths that had none, and the dash pattern is dropped.
            if (cutLine) {
                style.fillPaint = false;
                style.strokePaint = true;
                style.stroke.color = GreyColour(1.0f);
                style.stroke.dash.length = 0;
            }
            style.stroke.width = strokeWidth;
            // Comes after the cut-line changes so that its colour and width win when both apply. A
            // moved item without a stroke gets one; its fill is left alone.
            if (highlight && item.moved != 0) {
                style.strokePaint = true;
                style.stroke.color = RgbColour(0.3f, 0.5f, 1.0f);
                style.stroke.width = strokeWidth * kHighlightWidthFactor;
            }
            RaiseIfError(sAIPathStyle->SetPathStyle(item.art, &style));
            RaiseIfError(sAIBlendStyle->SetOpacity(item.art, cutLine ? 1.0f : ItemOpacity(s.collected, item)));
        }
    });
}

int32_t RestorePreviewPathStyles(int32_t entry) {
    const EntryView e = Entry(entry);
    int32_t first = 0;
    // Every item gets its style back, also after one of them failed.
    for (int32_t k = 0; k < e.itemCount; ++k) {
        const int32_t code = sAIPathStyle->SetPathStyle(e.items[k].art, &ItemStyle(gSettings->collected, e.items[k]));
        // The first error is the one returned, while the loop carries on with the remaining items.
        // An entry out of range has no items and gives 0.
        if (first == 0) first = code;
    }
    return first;
}

int32_t DrawEntryArt(hostsdk::ArtHandle group, const RealMatrix& drawing, RealPoint pitch,
                     hostsdk::DrawPortHandle port, const IntRect& pane) {
    return CatchErrors([&] {
        hostsdk::DrawArtData data = PreviewDrawData(group, drawing, port, pane);
        RealRect bounds{};
        RaiseIfError(sAIArt->GetArtBounds(group, &bounds));
        // Visibility is judged by this group's own bounds rather than the whole artwork's, so an
        // entry that fills one corner of the art is not drawn for copies where that corner lies
        // outside the pane.
        const CopyRange range = VisibleCopies(MappedNormalised(gSettings->artPreviewMatrix, bounds), pitch, pane);
        if (range.Empty()) return;
        RaiseIfError(sAIDrawArt->BeginDrawArt(&data));
        int32_t failure = 0;
        for (int32_t j = range.firstY; j < range.endY && failure == 0; ++j) {
            for (int32_t i = range.firstX; i < range.endX && failure == 0; ++i) {
                // Every copy starts again from the base matrix, so rounding errors do not add up
                // across the grid. The distance is multiplied in double and narrowed to float
                // once; with a vertical pitch of 50, row 2 is moved by -100, up the pane.
                data.matrix = drawing;
                sAIRealMath->ConcatTranslate(&data.matrix, static_cast<float>(i * static_cast<double>(pitch.h)),
                                             static_cast<float>(-j * static_cast<double>(pitch.v)));
                const int32_t code = sAIDrawArt->DrawArt(&data);
                if (code != 0 && code != hostsdk::kCanceledError) failure = code;
            }
        }
        data.matrix = drawing;
        const int32_t ended = sAIDrawArt->EndDrawArt(&data);
        // Raised only after EndDrawArt has run; CatchErrors turns it into the returned code, which
        // the caller needs so that it can restore the styles.
        RaiseIfError(failure != 0 ? failure : ended);
    });
}

int32_t DrawPreviewEntries(const RealMatrix& drawing, RealPoint pitch, hostsdk::DrawPortHandle port,
                           const IntRect& pane) {
    return CatchErrors([&] {
        ForEachPreviewEntry([&](hostsdk::ArtHandle group) { return DrawEntryArt(group, drawing, pitch, port, pane); });
    });
}

// ---- Exported: many copies ------------------------------------------------------------------

bool PaintsCopiesAsStamps(const RealRect& first, const CopyRange& range, const IntRect& pane) {
    if (range.Empty()) return false;
    // Compares the pane's area per visible copy with kStampedCopyPixels. A pane of 400 by 300
    // showing 600 copies leaves 200 pixels for each, so stamps are used if the constant exceeds
    // 200. The products are in 64 bits because a dense grid can hold very many copies.
    const int64_t copies = int64_t{range.endX - range.firstX} * (range.endY - range.firstY);
    const int64_t pixels = int64_t{pane.right - pane.left} * (pane.bottom - pane.top);
    // A copy larger than the pane keeps its own drawing: its stamp would be larger than the pane.
    return copies * kStampedCopyPixels > pixels && first.right - first.left <= pane.right - pane.left &&
           first.bottom - first.top <= pane.bottom - pane.top;
}

CopyPlaces VisibleCopyPlaces(const CopyRange& range, RealPoint pitch) {
    // The copies' translations as DrawEntryArt makes them, taken down to a phase; equal neighbours once.
    const auto places = [](int32_t from, int32_t to, double step) {
        // Places are whole numbers of 1/kStampPhases pixel. With four phases and a step of 0.1
        // pixel, copies 0 to 3 give 0, 0.4, 0.8 and 1.2, taken down to 0, 0, 0 and 1: four copies
        // become two places. Comparing with the previous place is enough, because the values run
        // in one direction.
        std::vector<int64_t> out;
        for (int32_t k = from; k < to; ++k) {
            const double at = std::floor(static_cast<double>(static_cast<float>(k * step)) * kStampPhases);
            if (out.empty() || out.back() != static_cast<int64_t>(at)) out.push_back(static_cast<int64_t>(at));
        }
        return out;
    };
    return CopyPlaces{places(range.firstX, range.endX, pitch.h), places(range.firstY, range.endY, -pitch.v)};
}

void StampIntoImage(const CopyStamp& stamp, const CopyPlaces& places, hostsdk::ImageRef image, int32_t width,
                    int32_t height, const IntRect& clip) {
    const int64_t n = stamp.phases;
    // The number of pictures must match the phases, since the lookup below relies on it. An empty
    // stamp, from an entry that cannot reach the pane, is meant to paint nothing.
    if (stamp.pictures.size() != static_cast<size_t>(n * n) || places.x.empty() || places.y.empty()) return;
    const ImageMemory memory(image);
    const IntRect within = ImageClip(width, height, clip);
    // A place in 1/kStampPhases of a pixel: its whole pixels and phase, or with one phase the nearest whole pixel.
    const auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    // Division rounds down for negative places too, so that the phase is not negative. With four
    // phases, place -3 becomes whole pixel -1 and phase 1, that is -1 + 0.25 = -0.75. With a
    // single picture half a pixel is added first, which takes the same place to the nearest pixel,
    // -1.
    const auto split = [&](int64_t place, int64_t* whole, int64_t* phase) {
        *whole = n == kStampPhases ? floorDiv(place, kStampPhases) : floorDiv(place + kStampPhases / 2, kStampPhases);
        *phase = n == kStampPhases ? place - *whole * kStampPhases : 0;
    };
    for (const int64_t py : places.y) {
        int64_t dy = 0, qy = 0;
        split(py, &dy, &qy);
        for (const int64_t px : places.x) {
            int64_t dx = 0, qx = 0;
            split(px, &dx, &qx);
            SetDown(stamp.pictures[static_cast<size_t>(qy * n + qx)], dx, dy, memory.base, width, within);
        }
    }
}

int32_t StampPreviewEntries(const RealMatrix& drawing, const CopyPlaces& places, hostsdk::ImageRef image,
                            int32_t width, int32_t height, const IntRect& pane) {
    return CatchErrors([&] {
        // EntryStamp takes the smallest and largest place and needs at least one in both
        // directions.
        if (places.x.empty() || places.y.empty()) return;
        // An entry's stamp is set down at all its places before the next entry is begun, so the
        // stacking of entries is the same across copies as in DrawPreviewEntries.
        ForEachPreviewEntry([&](hostsdk::ArtHandle group) {
            // This inner catch matters: it turns a raise from building or setting down the stamp
            // into a code, so ForEachPreviewEntry gets to restore the entry's styles.
            return CatchErrors([&] {
                StampIntoImage(EntryStamp(group, drawing, places, pane), places, image, width, height, pane);
            });
        });
    });
}

void StampFrames(const RealRect& first, RealPoint pitch, const CopyRange& range, hostsdk::ImageRef image,
                 int32_t width, int32_t height, const IntRect& pane) {
    // Each copy's frame edges as DrawFrames rounds them; equal neighbours once, those out of reach left out.
    struct Span {
        int32_t from, to;
        bool operator==(const Span& o) const { return from == o.from && to == o.to; }
    };
    const auto spans = [](int32_t begin, int32_t end, double step, double lo, double hi) {
        std::vector<Span> out;
        for (int32_t k = begin; k < end; ++k) {
            // The same half-pixel addition and truncation as in DrawFrames, so both ways of
            // painting put a frame's edges on the same pixels.
            const double d = k * step, a = lo + d + 0.5, b = hi + d + 0.5;
            // Leaves out edges beyond the 16-bit range before the cast. The condition is negated
            // so that NaN, which fails every comparison, is left out too.
            if (!(a >= -32768 && a <= 32767 && b >= -32768 && b <= 32767)) continue;
            const Span span{static_cast<int32_t>(a), static_cast<int32_t>(b)};
            if (out.empty() || !(out.back() == span)) out.push_back(span);
        }
        return out;
    };
    const std::vector<Span> across = spans(range.firstX, range.endX, pitch.h, first.left, first.right);
    const std::vector<Span> along =
        spans(range.firstY, range.endY, -static_cast<double>(pitch.v), first.top, first.bottom);
    if (across.empty() || along.empty()) return;
    // The rounding gives a frame one of few sizes: each drawn once.
    std::map<std::pair<int32_t, int32_t>, std::vector<StampPixel>> pictures;
    // Edges of 10.2 and 52.7 with a step of 42.6 round to 10 and 53 for the first copy and to 53
    // and 95 for the second: sizes 43 and 42 from one frame. The map holds a picture for each such
    // size, however many copies share it.
    for (const Span& y : along) {
        for (const Span& x : across) {
            const std::pair<int32_t, int32_t> size{x.to - x.from, y.to - y.from};
            if (pictures.count(size) == 0) pictures.emplace(size, FramePicture(size.first, size.second));
        }
    }
    // The memory is opened after the pictures are made, since making them creates and draws images
    // of their own and may raise. The lookups below use the same spans, so each size is present.
    const ImageMemory memory(image);
    const IntRect within = ImageClip(width, height, pane);
    for (const Span& y : along)
        for (const Span& x : across)
            SetDown(pictures.at({x.to - x.from, y.to - y.from}), x.from, y.from, memory.base, width, within);
}

void DrawFrames(DrawerRef drawer, const RealRect& first, RealPoint pitch, const IntRect& pane) {
    const SettingsBlock& s = *gSettings;
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourBlack);
    const CopyRange range = VisibleCopies(first, pitch, pane);
    for (int32_t j = range.firstY; j < range.endY; ++j) {
        for (int32_t i = range.firstX; i < range.endX; ++i) {
            const double dx = static_cast<double>(i) * pitch.h, dy = -static_cast<double>(j) * pitch.v;
            const double v[] = {first.left + dx + 0.5, first.top + dy + 0.5, first.right + dx + 0.5,
                                first.bottom + dy + 0.5};
            // A frame with even one edge out of range, or not a number, is skipped whole, because
            // the casts below need values that fit.
            if (std::any_of(std::begin(v), std::end(v), [](double x) { return !(x >= -32768 && x <= 32767); }))
                continue;
            const IntRect r{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                            static_cast<int32_t>(v[3])};
            sADMDrawer->DrawerFrameRect(drawer, &r);
            if (s.centerMark != 0 || s.cornerMark != 0) DrawCenterAndCornerMarks(drawer, r);
        }
    }
}

// ---- Exported: marks and dashes ------------------------------------------------------------

void DrawCenterAndCornerMarks(DrawerRef drawer, const IntRect& f) {
    const SettingsBlock& s = *gSettings;
    // The mark's size in whole pixels, with the fraction dropped; the tests for fitting below use
    // the sheet's own units instead and do not depend on the zoom.
    const auto m = static_cast<int32_t>(SheetLengthToPreview(s.markSize));
    const bool filled = s.previewTab == 0;
    // A mark is drawn only where the margin has room for it. With a mark of 5, a height margin of
    // 6 and a width margin of 4, the centre triangles at the top and bottom appear, while those at
    // the sides and the corner squares, which need both margins, do not.
    const bool fitsHeight = s.markSize <= s.frameMarginHeight, fitsWidth = s.markSize <= s.frameMarginWidth;
    if (s.centerMark != 0) {
        const int32_t cx = f.left + (f.right - f.left) / 2, cy = f.top + (f.bottom - f.top) / 2;
        if (fitsHeight) {
            // The tip touches the frame's edge at its middle and the base lies one mark size
            // further in; the other three triangles are built alike, so the marks point outwards
            // from inside the frame.
            Triangle(drawer, {cx, f.top}, {cx - m, f.top + m}, {cx + m, f.top + m}, filled);
            Triangle(drawer, {cx, f.bottom}, {cx - m, f.bottom - m}, {cx + m, f.bottom - m}, filled);
        }
        if (fitsWidth) {
            Triangle(drawer, {f.left, cy}, {f.left + m, cy - m}, {f.left + m, cy + m}, filled);
            Triangle(drawer, {f.right, cy}, {f.right - m, cy - m}, {f.right - m, cy + m}, filled);
        }
    }
    if (s.cornerMark != 0 && fitsHeight && fitsWidth) {
        // The right and lower squares are set back by the mark's size, so all four lie within the
        // frame with one corner on its corner.
        Square(drawer, f.left, f.top, m, filled);
        Square(drawer, f.right - m, f.top, m, filled);
        Square(drawer, f.left, f.bottom - m, m, filled);
        Square(drawer, f.right - m, f.bottom - m, m, filled);
    }
}

void DrawDashedRect(DrawerRef drawer, const IntRect& r, int32_t dash, const IntRect* visible) {
    // DashedEdge divides by twice this length and advances by it, so zero or less cannot be passed
    // on.
    dash = std::max(dash, 1);
    // The largest value is negated for the lower limit instead of using the smallest one, which
    // gives limits of equal size on both sides of zero.
    constexpr int32_t kAll = std::numeric_limits<int32_t>::max();
    const IntRect v = visible != nullptr ? IntRect{visible->left - kLineReach, visible->top - kLineReach,
                                                   visible->right + kLineReach, visible->bottom + kLineReach}
                                         : IntRect{-kAll, -kAll, kAll, kAll};
    // In a flat rectangle the opposite edges coincide and their dashes start at the same point, so
    // the second would merely retrace the first.
    const bool flatX = r.left == r.right, flatY = r.top == r.bottom;
    DashedEdge(drawer, r.left, r.right, r.top, dash, true, v);
    if (!flatY) DashedEdge(drawer, r.left, r.right, r.bottom, dash, true, v);
    DashedEdge(drawer, r.top, r.bottom, r.left, dash, false, v);
    if (!flatX) DashedEdge(drawer, r.top, r.bottom, r.right, dash, false, v);
}

// ---- Exported: the picture -------------------------------------------------------------------

void RenderLayoutPreview(DrawerRef drawer) {
    PaintResources res;
    // The error is held back until Release has run, so the port, drawer and image are given up on
    // failure as well. The painting error outranks one from the release.
    const int32_t code = CatchErrors([&] { PaintLayout(drawer, &res); });
    const int32_t released = res.Release();
    RaiseIfError(code != 0 ? code : released);
}

void DrawLayoutPreview(DrawerRef drawer) {
    // Tiles have a painter of their own; colours and layers share the layout painter.
    if (gSettings->separation == 2) DrawTilePreview(drawer);
    else RenderLayoutPreview(drawer);
}

void DrawPreviewItem(hostsdk::ItemRef, DrawerRef drawer) noexcept {
    // The host calls this as a draw procedure, and an exception leaving a noexcept function would
    // end the process, so failures are turned into a code here.
    const int32_t code = CatchErrors([drawer] { DrawLayoutPreview(drawer); });
    if (code == 0) return;
    ReportUnlessCanceled(code);
    // The close item is notified after any failure, including a cancellation that
    // ReportUnlessCanceled passes over.
    NotifyPlotItem(kCloseItem);
}

}  // namespace plexant
