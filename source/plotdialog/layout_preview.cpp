// The layout preview's painter.
//
// Divisions: constants and the entries of the separation; geometry (stroke
// width, visible copies, plot outline); the art with its temporary styles;
// marks and dashes; the picture; the item's draw procedure.
#include "plotdialog/layout_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/model_capabilities.h"
#include "engine/plot_model.h"
#include "engine/plot_transforms.h"
#include "plotdialog/layout_model.h"
#include "plotdialog/plot_dialog.h"
#include "plotdialog/plot_items.h"
#include "plotdialog/tile_preview.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::DialogPoint;
using hostsdk::DialogRGB;
using hostsdk::DrawerRef;
using hostsdk::IntRect;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

constexpr DialogRGB kMarkModeColour{0x7400, 0x7800, 0xB200};
constexpr int32_t kCutAreaColour = 16;  // red
constexpr int32_t kCutAreaCount = 5;
constexpr float kDrawArtThreshold = 10.0f;
constexpr float kHighlightWidthFactor = 4.0f;

// ---- The entries of the separation --------------------------------------------------

struct EntryView {
    bool included = false;
    hostsdk::ArtHandle group = nullptr;
    PlotArtItem* items = nullptr;
    int32_t itemCount = 0;
};

int32_t EntryCount() {
    const CollectedArtwork& m = gSettings->collected;
    switch (gSettings->separation) {
        case 0: return m.colors != nullptr ? m.colorCount : 0;
        case 1: return m.layers != nullptr ? m.layerCount : 0;
        default: return m.tiles != nullptr ? m.tileCount : 0;
    }
}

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
    if (count <= 0 || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(pitch)) return;
    if (pitch == 0) {
        // Every copy in one place: one of them is the same picture.
        if (lo < paneHi && hi > paneLo) *end = 1;
        return;
    }
    // k * pitch lies strictly between paneLo - hi and paneHi - lo.
    double a = (paneLo - hi) / pitch, b = (paneHi - lo) / pitch;
    if (a > b) std::swap(a, b);
    const double from = std::max(0.0, std::floor(a) + 1);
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
    const int32_t l = std::clamp(inner.left, outer.left, outer.right);
    const int32_t r = std::clamp(inner.right, outer.left, outer.right);
    const int32_t t = std::clamp(inner.top, outer.top, outer.bottom);
    const int32_t b = std::clamp(inner.bottom, outer.top, outer.bottom);
    if (l >= r || t >= b) {
        sADMDrawer->DrawerFillRect(drawer, &outer);
        return;
    }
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
    const int64_t lo = horizontal ? visible.left : visible.top, hi = horizontal ? visible.right : visible.bottom;
    const int64_t acrossLo = horizontal ? visible.top : visible.left;
    const int64_t acrossHi = horizontal ? visible.bottom : visible.right;
    if (at < acrossLo || at > acrossHi) return;
    const int64_t period = 2 * int64_t{dash};
    int64_t first = from;
    // The first dash that reaches lo: the ones before it show nothing.
    const int64_t gap = lo - (first + dash - 1);
    if (gap > 0) first += (gap + period - 1) / period * period;
    for (int64_t p = first; p <= to && p <= hi; p += period) {
        const auto start = static_cast<int32_t>(p);
        const auto stop = static_cast<int32_t>(std::min<int64_t>(p + dash - 1, to));
        if (horizontal) Line(drawer, start, at, stop, at);
        else Line(drawer, at, start, at, stop);
    }
}

// ---- The picture -----------------------------------------------------------------------

// Step 7: every copy's frame that shows, with its marks.
void DrawFrames(DrawerRef drawer, const RealRect& first, RealPoint pitch, const IntRect& pane) {
    const SettingsBlock& s = *gSettings;
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourBlack);
    const CopyRange range = VisibleCopies(first, pitch, pane);
    for (int32_t j = range.firstY; j < range.endY; ++j) {
        for (int32_t i = range.firstX; i < range.endX; ++i) {
            const double dx = static_cast<double>(i) * pitch.h, dy = -static_cast<double>(j) * pitch.v;
            const double v[] = {first.left + dx + 0.5, first.top + dy + 0.5, first.right + dx + 0.5,
                                first.bottom + dy + 0.5};
            if (std::any_of(std::begin(v), std::end(v), [](double x) { return !(x >= -32768 && x <= 32767); }))
                continue;
            const IntRect r{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
                            static_cast<int32_t>(v[3])};
            sADMDrawer->DrawerFrameRect(drawer, &r);
            if (s.centerMark != 0 || s.cornerMark != 0) DrawCenterAndCornerMarks(drawer, r);
        }
    }
}

// Step 10: the register-mark cut area; a number outside the areas found
// draws nothing, so that a stale area of an earlier search never shows.
void DrawCutArea(DrawerRef drawer) {
    const SettingsBlock& s = *gSettings;
    if (FlatbedMarksWithMidMarks() == 0 && TarnexMarksWithMidMarks() == 0) return;
    const int32_t number = s.markRowIndex;
    if (number < 1 || number > std::min(kCutAreaCount, s.midMarkPairCount) || number > kMarkRowCount) return;
    IntRect r{};
    RealRectToIntRect(MappedNormalised(s.artPreviewMatrix, s.markRowRects[number - 1]), &r);
    NormalizeIntRect(&r);
    const DialogPoint at{r.left, r.top};
    sADMDrawer->DrawerDrawPictureAt(drawer, s.pluginRef, kCutAreaPictureBase + number, &at);
    sADMDrawer->DrawerSetColour(drawer, kCutAreaColour);
    sADMDrawer->DrawerFrameRect(drawer, &r);
}

void PaintLayout(DrawerRef drawer, PaintResources* res) {
    SettingsBlock& s = *gSettings;
    RealRect artBounds{};
    BuildArtPreviewMatrix(&s.artPreviewMatrix, &artBounds);
    BuildSheetPreviewMatrix(&s.sheetPreviewMatrix);
    RealMatrix drawing{};
    BuildArtDrawingMatrix(&drawing, artBounds);
    // The art's corners change places under a turn or a mirror: normalised
    // once, the frames, the pitch and the plot outline all grow outwards.
    const RealRect art = MappedNormalised(s.artPreviewMatrix, artBounds);
    ComputePreviewTransform(art, &s.previewPlotRect);
    const IntRect sheet = SheetRectInPreview(s.sheetWidth, s.sheetHeight);
    const IntRect area = SheetRectInPreview(kPlotAreaExtent, kPlotAreaExtent);

    const int32_t width = s.previewPaneWidth, height = s.previewPaneHeight;
    const IntRect pane{0, 0, width, height};
    DrawerRef d = res->BeginImage(width, height);

    if (IsRegisterMarkMode() != 0) FillPreviewGround(d, pane, kMarkModeColour, nullptr, sheet);
    else FillPreviewGround(d, pane, kPreviewPaneColour, &area, sheet);

    RealRect first = art;
    if (s.frame != 0) {
        const float fw = SheetLengthToPreview(s.frameMarginWidth), fh = SheetLengthToPreview(s.frameMarginHeight);
        first = RealRect{art.left - fw, art.top - fh, art.right + fw, art.bottom + fh};
    }
    RealPoint pitch{first.right - first.left + SheetLengthToPreview(s.horizontalSpace),
                    first.bottom - first.top + SheetLengthToPreview(s.verticalSpace)};
    if (OriginIsLeft() == 0) pitch.h = -pitch.h;

    RaiseIfError(sAIDrawArt->CreateImagePort(width, height, &res->port));
    RaiseIfError(DrawPreviewEntries(drawing, pitch, res->port, pane));
    CopyPortIntoImage(res->port, res->image, width, height, pane);
    res->DisposePort();

    if (s.frame != 0) DrawFrames(d, first, pitch, pane);
    DrawTileGrid(d);
    SetRgb(d, kPreviewOutlineColour);
    // Only the pane shows: an outline far larger than it is dashed where it crosses the pane.
    DrawDashedRect(d, s.previewPlotRect, kPreviewDashLength, &pane);
    DrawCutArea(d);
    ShowPreviewImage(drawer, res);
}

}  // namespace

// ---- Exported: geometry ------------------------------------------------------------------

void FillPreviewGround(DrawerRef drawer, const IntRect& pane, const DialogRGB& ground, const IntRect* area,
                       const IntRect& sheet) {
    SetRgb(drawer, ground);
    FillAround(drawer, pane, area != nullptr ? *area : sheet);
    if (area != nullptr) {
        SetRgb(drawer, kPreviewAreaColour);
        FillAround(drawer, *area, sheet);
    }
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourWhite);
    sADMDrawer->DrawerFillRect(drawer, &sheet);
}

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
    out.left = std::max(out.left, 0);
    out.top = std::max(out.top, 0);
    out.right = std::max(out.right, 0);
    out.bottom = std::max(out.bottom, 0);
    return out;
}

// ---- Exported: the picture's resources --------------------------------------------------------

DrawerRef PaintResources::BeginImage(int32_t width, int32_t height) {
    image = sADMImage->ImageCreate(width, height);
    if (image == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
    imageDrawer = sADMImage->ImageBeginDrawer(image);
    if (imageDrawer == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
    return imageDrawer;
}

void PaintResources::DisposePort() {
    const hostsdk::DrawPortHandle held = port;
    port = nullptr;
    RaiseIfError(sAIDrawArt->DisposeImagePort(held));
}

void ShowPreviewImage(DrawerRef drawer, PaintResources* res) {
    const SettingsBlock& s = *gSettings;
    DrawerRef d = res->imageDrawer;
    if (s.marqueeShown != 0) {
        IntRect marquee = s.marqueeRect;
        NormalizeIntRect(&marquee);
        sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
        DrawDashedRect(d, marquee, kPreviewDashLength);
    }
    sADMImage->ImageEndDrawer(res->image);
    res->imageDrawer = nullptr;
    const DialogPoint origin{0, 0};
    sADMDrawer->DrawerDrawImage(drawer, res->image, &origin);
}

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
    if (base == nullptr || pixels == nullptr) {
        if (base != nullptr) sADMImage->ImageEndBaseAddressAccess(image);
        RaiseIfError(hostsdk::kOutOfMemoryError);
    }
    const int32_t x0 = std::max(clip.left, 0), y0 = std::max(clip.top, 0);
    const int32_t x1 = std::min({width, portW, clip.right}), y1 = std::min({height, portH, clip.bottom});
    // Most of a pane is undrawn: sixteen, then eight pixels at a time are passed over when none of their alpha
    // bytes is set.
    constexpr uint8_t kAlphaBytes[8] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
    uint64_t alphaMask = 0;
    std::memcpy(&alphaMask, kAlphaBytes, sizeof alphaMask);
    // A row of the port with nothing drawn in it is passed over whole.
    const std::vector<uint8_t> undrawn(static_cast<size_t>(std::max(0, x1 - x0)) * 4);
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* from = pixels + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x0) * 4;
        if (!undrawn.empty() && std::memcmp(from, undrawn.data(), undrawn.size()) == 0) continue;
        uint8_t* to = base + (static_cast<size_t>(y) * width + x0) * 3;
        int32_t x = x0;
        for (; x1 - x >= 16; x += 16, from += 64, to += 48) {
            uint64_t w[8] = {};
            std::memcpy(w, from, sizeof w);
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
    const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    const double scale = std::max(sx, sy);
    if (!(scale > 0) || !std::isfinite(scale)) return kPreviewStrokePixels;
    return static_cast<float>(kPreviewStrokePixels / scale);
}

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
    double wholeW = w * s.copiesX + (s.copiesX * hs - hs);
    double wholeH = h * s.copiesY + (s.copiesY * vs - vs);
    double left = art.left, right = art.right, bottom = art.bottom;
    const bool originLeft = OriginIsLeft() != 0;
    if (s.frame != 0) {
        const double fw = SheetLengthToPreview(s.frameMarginWidth), fh = SheetLengthToPreview(s.frameMarginHeight);
        wholeW += 2 * fw * s.copiesX;
        wholeH += 2 * fh * s.copiesY;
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
    outline.top = static_cast<float>(bottom - wholeH);
    RealRectToIntRect(outline, plotRect);
}

// ---- Exported: the art -------------------------------------------------------------------

int32_t SetPreviewPathStyles(int32_t entry, float strokeWidth) {
    return CatchErrors([&] {
        const SettingsBlock& s = *gSettings;
        const EntryView e = Entry(entry);
        const bool cutLine = s.previewTab == 1;
        const bool highlight = s.previewTool == 1;
        for (int32_t k = 0; k < e.itemCount; ++k) {
            const PlotArtItem& item = e.items[k];
            hostsdk::PathStyle style = item.style;
            if (cutLine) {
                style.fillPaint = false;
                style.strokePaint = true;
                style.stroke.color = GreyColour(1.0f);
                style.stroke.dash.length = 0;
            }
            style.stroke.width = strokeWidth;
            if (highlight && item.moved != 0) {
                style.strokePaint = true;
                style.stroke.color = RgbColour(0.3f, 0.5f, 1.0f);
                style.stroke.width = strokeWidth * kHighlightWidthFactor;
            }
            RaiseIfError(sAIPathStyle->SetPathStyle(item.art, &style));
            RaiseIfError(sAIBlendStyle->SetOpacity(item.art, cutLine ? 1.0f : item.opacity));
        }
    });
}

int32_t RestorePreviewPathStyles(int32_t entry) {
    const EntryView e = Entry(entry);
    int32_t first = 0;
    // Every item gets its style back, also after one of them failed.
    for (int32_t k = 0; k < e.itemCount; ++k) {
        const int32_t code = sAIPathStyle->SetPathStyle(e.items[k].art, &e.items[k].style);
        if (first == 0) first = code;
    }
    return first;
}

int32_t DrawEntryArt(hostsdk::ArtHandle group, const RealMatrix& drawing, RealPoint pitch,
                     hostsdk::DrawPortHandle port, const IntRect& pane) {
    return CatchErrors([&] {
        hostsdk::DrawArtData data{};
        data.version = hostsdk::kDrawArtVersion;
        data.port = port;
        data.portRect = pane;
        data.matrix = drawing;
        data.art = group;
        data.threshold = kDrawArtThreshold;
        data.selectionColor = {0x4F00, 0x8000, 0xFF00};
        RealRect bounds{};
        RaiseIfError(sAIArt->GetArtBounds(group, &bounds));
        const CopyRange range = VisibleCopies(MappedNormalised(gSettings->artPreviewMatrix, bounds), pitch, pane);
        if (range.Empty()) return;
        RaiseIfError(sAIDrawArt->BeginDrawArt(&data));
        int32_t failure = 0;
        for (int32_t j = range.firstY; j < range.endY && failure == 0; ++j) {
            for (int32_t i = range.firstX; i < range.endX && failure == 0; ++i) {
                data.matrix = drawing;
                sAIRealMath->ConcatTranslate(&data.matrix, static_cast<float>(i * static_cast<double>(pitch.h)),
                                             static_cast<float>(-j * static_cast<double>(pitch.v)));
                const int32_t code = sAIDrawArt->DrawArt(&data);
                if (code != 0 && code != hostsdk::kCanceledError) failure = code;
            }
        }
        data.matrix = drawing;
        const int32_t ended = sAIDrawArt->EndDrawArt(&data);
        RaiseIfError(failure != 0 ? failure : ended);
    });
}

int32_t DrawPreviewEntries(const RealMatrix& drawing, RealPoint pitch, hostsdk::DrawPortHandle port,
                           const IntRect& pane) {
    return CatchErrors([&] {
        const SettingsBlock& s = *gSettings;
        const float width = PreviewStrokeWidth(s.artPreviewMatrix);
        auto drawOne = [&](int32_t index) {
            const EntryView e = Entry(index);
            if (e.group == nullptr) return;
            // The working copies are what is plotted: whatever fails, they
            // get their own styles back before the failure goes on.
            int32_t code = SetPreviewPathStyles(index, width);
            if (code == 0) code = DrawEntryArt(e.group, drawing, pitch, port, pane);
            const int32_t restored = RestorePreviewPathStyles(index);
            RaiseIfError(code != 0 ? code : restored);
        };
        if (s.separation == 2) {
            drawOne(s.collected.currentTile);
            return;
        }
        for (int32_t i = EntryCount() - 1; i >= 0; --i)
            if (Entry(i).included) drawOne(i);
    });
}

// ---- Exported: marks and dashes ------------------------------------------------------------

void DrawCenterAndCornerMarks(DrawerRef drawer, const IntRect& f) {
    const SettingsBlock& s = *gSettings;
    const auto m = static_cast<int32_t>(SheetLengthToPreview(s.markSize));
    const bool filled = s.previewTab == 0;
    const bool fitsHeight = s.markSize <= s.frameMarginHeight, fitsWidth = s.markSize <= s.frameMarginWidth;
    if (s.centerMark != 0) {
        const int32_t cx = f.left + (f.right - f.left) / 2, cy = f.top + (f.bottom - f.top) / 2;
        if (fitsHeight) {
            Triangle(drawer, {cx, f.top}, {cx - m, f.top + m}, {cx + m, f.top + m}, filled);
            Triangle(drawer, {cx, f.bottom}, {cx - m, f.bottom - m}, {cx + m, f.bottom - m}, filled);
        }
        if (fitsWidth) {
            Triangle(drawer, {f.left, cy}, {f.left + m, cy - m}, {f.left + m, cy + m}, filled);
            Triangle(drawer, {f.right, cy}, {f.right - m, cy - m}, {f.right - m, cy + m}, filled);
        }
    }
    if (s.cornerMark != 0 && fitsHeight && fitsWidth) {
        Square(drawer, f.left, f.top, m, filled);
        Square(drawer, f.right - m, f.top, m, filled);
        Square(drawer, f.left, f.bottom - m, m, filled);
        Square(drawer, f.right - m, f.bottom - m, m, filled);
    }
}

void DrawDashedRect(DrawerRef drawer, const IntRect& r, int32_t dash, const IntRect* visible) {
    dash = std::max(dash, 1);
    constexpr int32_t kAll = std::numeric_limits<int32_t>::max();
    const IntRect v = visible != nullptr ? IntRect{visible->left - kLineReach, visible->top - kLineReach,
                                                   visible->right + kLineReach, visible->bottom + kLineReach}
                                         : IntRect{-kAll, -kAll, kAll, kAll};
    const bool flatX = r.left == r.right, flatY = r.top == r.bottom;
    DashedEdge(drawer, r.left, r.right, r.top, dash, true, v);
    if (!flatY) DashedEdge(drawer, r.left, r.right, r.bottom, dash, true, v);
    DashedEdge(drawer, r.top, r.bottom, r.left, dash, false, v);
    if (!flatX) DashedEdge(drawer, r.top, r.bottom, r.right, dash, false, v);
}

// ---- Exported: the picture -------------------------------------------------------------------

void RenderLayoutPreview(DrawerRef drawer) {
    PaintResources res;
    const int32_t code = CatchErrors([&] { PaintLayout(drawer, &res); });
    const int32_t released = res.Release();
    RaiseIfError(code != 0 ? code : released);
}

void DrawLayoutPreview(DrawerRef drawer) {
    if (gSettings->separation == 2) DrawTilePreview(drawer);
    else RenderLayoutPreview(drawer);
}

void DrawPreviewItem(hostsdk::ItemRef, DrawerRef drawer) noexcept {
    const int32_t code = CatchErrors([drawer] { DrawLayoutPreview(drawer); });
    if (code == 0) return;
    ReportUnlessCanceled(code);
    NotifyPlotItem(kCloseItem);
}

}  // namespace plexant
