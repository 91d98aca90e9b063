// The preview half of the hot-folder output dialog. Divisions: state and
// matrices; drawing the pane; zoom and scroll; rulers; part tabs; the
// resize grip and the dialog bounds.
//
// The used art is drawn once per redraw into an image of one copy, by the
// host's art drawing, the print layers bottom first and then the cut copies
// in a thin black line; that image is then copied onto the pane once per
// copy, only where the drawing touched it, and only for copies that reach
// the pane. The document is not changed: a cut copy's style is set for its
// drawing and put back.
#include "ripexport/rip_output_preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/plot_units.h"
#include "plotdialog/plot_dialog.h"
#include "ripexport/rip_export.h"
#include "ripexport/rip_layer_table.h"
#include "ripexport/rip_output_dialog.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/rip_output.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/dialog_painters.h"

namespace plexant {

// Draws the sheet with its laid-out copies in a pane and handles zoom, scroll, the part tabs and
// resizing of the dialog. This one state object holds the pane size, zoom, scroll offsets and
// selected tab: the notify and track procedures change it and invalidate items, and the draw
// procedures read it back with gRipLayerTable and gSettings. Zoom and scroll meet in the sheet
// matrix, which turns sheet points into pane pixels. The pane size has to be set before the
// procedures are installed, and those before the starting zoom is notified.
RipPreviewState gRipPreview;

namespace {

using hostsdk::ItemRef;
using hostsdk::NotifierRef;

constexpr int32_t kGripCursor = 134;
constexpr int32_t kLeftButtonMask = 0x60006;
constexpr int32_t kMouseDownMask = 0x4;  // the left button going down
// In pane pixels, not points: DrawCutCopy divides it by the zoom so the line looks equally thin at
// each zoom.
constexpr float kCutLinePixels = 0.4f;  // the cut copies' line on the pane
constexpr hostsdk::DialogRGB kBeyondSheet{0xA0A0, 0xA0A0, 0xA0A0};

// Indexed by gRipPreview.tab. RenderRipPreviewArt skips the print layers for tab 1 and the cut
// copies for tab 0, so tab 2 shows both; a change of order here has to be made there too.
const char* const kPartTabKeys[] = {"<kDylOutputPrintTip>", "<kDylOutputCutTip>", "<kDylOutputPrintCutText>"};

// Rejects zero, negative, infinite and NaN zooms. The zoom is a divisor in the cut line width and
// the scroll range, and a sheet size of 0 can produce such values.
bool UsableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0; }

void Redraw(int32_t id) {
    if (ItemRef item = RipDialogItem(id)) sADMItem->ItemInvalidate(item);
}

// Matrix product for points taken as columns, so the order of the arguments matters. Then(Scale(2,
// 2), Translate(10, 0)) takes x = 5 to 20; with the arguments swapped it would give 30.
RipMatrix Then(const RipMatrix& first, const RipMatrix& second) {
    // second after first
    RipMatrix m;
    m.a = second.a * first.a + second.c * first.b;
    m.b = second.b * first.a + second.d * first.b;
    m.c = second.a * first.c + second.c * first.d;
    m.d = second.b * first.c + second.d * first.d;
    m.tx = second.a * first.tx + second.c * first.ty + second.tx;
    m.ty = second.b * first.tx + second.d * first.ty + second.ty;
    return m;
}

RipMatrix Translate(double x, double y) { return RipMatrix{1, 0, 0, 1, x, y}; }
RipMatrix Scale(double x, double y) { return RipMatrix{x, 0, 0, y, 0, 0}; }

// Mirror and rotation of the used art within its width and height, from
// its lower-left corner at (0, 0).
RipMatrix TurnWithinBounds(double w, double h, int32_t rotation, int32_t mirror) {
    // Starts from the default RipMatrix, which has to be the identity, since rotation 0 without
    // mirror returns it as it is.
    RipMatrix m;
    // The mirror comes before the rotation, so it flips the art along its own width. Negating x
    // puts the art left of 0, and the shift by w brings it back to 0..w.
    if (mirror) m = Then(Then(m, Scale(-1, 1)), Translate(w, 0));
    switch (rotation) {
        // A quarter turn takes (x, y) to (-y, x), and the shift by h makes x positive again. With
        // w = 200 and h = 100 the corner (200, 0) lands on (100, 200), so the turned box is 100
        // wide and 200 high.
        case 90: m = Then(Then(m, RipMatrix{0, 1, -1, 0, 0, 0}), Translate(h, 0)); break;
        case 180: m = Then(Then(m, Scale(-1, -1)), Translate(w, h)); break;
        // Here (x, y) becomes (y, -x), so it is y that needs a shift, by the old width w.
        case 270: m = Then(Then(m, RipMatrix{0, -1, 1, 0, 0, 0}), Translate(0, w)); break;
        default: break;
    }
    return m;
}

// Widened before the subtraction so the difference is taken in double, not float.
double Width(const hostsdk::RealRect& r) { return static_cast<double>(r.right) - r.left; }
double Height(const hostsdk::RealRect& r) { return static_cast<double>(r.top) - r.bottom; }

// ---- Drawing the pane ----------------------------------------------------------------------------

// A port's pixels: ARGB, alpha first.
struct PortPixels {
    uint8_t* data = nullptr;
    int32_t rowBytes = 0, width = 0, height = 0;
};

// Draws one art object, with its children when it is a layer's group, into the port already set in
// data. The same data is reused for the next layer; only its art changes.
void DrawArtOnce(hostsdk::DrawArtData* data, hostsdk::ArtHandle art) {
    data->art = art;
    const int32_t code = CatchErrors([&] {
        RaiseIfError(sAIDrawArt->BeginDrawArt(data));
        const int32_t drawn = sAIDrawArt->DrawArt(data);
        // EndDrawArt runs before the result of DrawArt is looked at, so a failed drawing still
        // closes what BeginDrawArt opened.
        RaiseIfError(sAIDrawArt->EndDrawArt(data));
        RaiseIfError(drawn);
    });
    RaiseIfError(code);
}

// The cut copy's paths in the preview's thin black line for the drawing,
// then their own styles again.
void DrawCutCopy(hostsdk::DrawArtData* data, hostsdk::LayerHandle cutLayer, double zoom) {
    // All styles are read before the first one is changed. If a read fails here, the document is
    // still untouched and nothing has to be put back.
    std::vector<std::pair<hostsdk::ArtHandle, hostsdk::PathStyle>> saved;
    for (hostsdk::ArtHandle art :
         ArtOfSet([cutLayer](hostsdk::ArtSetHandle set) { return sAIArtSet->LayerArtSet(cutLayer, set); })) {
        // Art that is not a path keeps its own style and is drawn with it.
        if (ArtTypeOf(art) != hostsdk::kPathArt) continue;
        hostsdk::PathStyle style{};
        RaiseIfError(sAIPathStyle->GetPathStyle(art, &style));
        saved.emplace_back(art, style);
    }
    const int32_t code = CatchErrors([&] {
        for (auto& [art, style] : saved) {
            hostsdk::PathStyle cut = style;
            cut.fillPaint = false;
            cut.fill.color = hostsdk::Color{};
            cut.fill.color.kind = hostsdk::kNoneColor;
            cut.strokePaint = true;
            cut.stroke.color = hostsdk::Color{};
            cut.stroke.color.kind = hostsdk::kProcessColor;
            cut.stroke.color.process = {0, 0, 0, 1};
            // The drawing matrix scales the stroke as well, so the width is given in art units: at
            // zoom 0.5 it is 0.8, which comes out as 0.4 pixel. The zoom must not be 0;
            // DrawRipPreview checks that before it gets here.
            cut.stroke.width = static_cast<float>(kCutLinePixels / zoom);
            cut.stroke.dash = hostsdk::DashStyle{};
            cut.stroke.cap = hostsdk::kButtCap;
            cut.stroke.join = hostsdk::kMiterJoin;
            cut.stroke.miterLimit = 4;
            cut.resolution = 800;
            RaiseIfError(sAIPathStyle->SetPathStyle(art, &cut));
        }
        DrawArtOnce(data, LayerGroupOf(cutLayer));
    });
    // Runs whether or not the drawing failed, and before the error is raised again. The result of
    // each call is ignored so that one path that fails does not stop the others from getting their
    // style back.
    for (auto& [art, style] : saved) (void)sAIPathStyle->SetPathStyle(art, &style);
    RaiseIfError(code);
}

// The used art drawn into the port, one copy with its top-left pixel at (x, y).
void RenderRipPreviewArt(hostsdk::DrawPortHandle port, int32_t w, int32_t h, const hostsdk::RealRect& used,
                         double x, double y) {
    const RipLayerTable& t = gRipLayerTable;
    const RipMatrix m = RipImageMatrix(used, t.rotation, t.mirror, gRipPreview.zoom);
    hostsdk::DrawArtData data{};
    data.version = hostsdk::kDrawArtVersion;
    data.port = port;
    data.portRect = hostsdk::IntRect{0, 0, w, h};
    // The host's art drawing takes art y negated first.
    data.matrix = hostsdk::RealMatrix{static_cast<float>(m.a),       static_cast<float>(m.b),
                                      static_cast<float>(-m.c),      static_cast<float>(-m.d),
                                      static_cast<float>(m.tx + x), static_cast<float>(m.ty + y)};
    if (gRipPreview.tab != 1) {
        // Counts down without letting the unsigned index wrap inside the body: three records are
        // visited as 2, 1, 0, and an empty table not at all.
        for (size_t i = t.records.size(); i-- > 0;) {
            const RipLayerRecord& record = t.records[i];
            if (record.printFlag && IsDocumentLayer(record.layer)) DrawArtOnce(&data, LayerGroupOf(record.layer));
        }
    }
    if (gRipPreview.tab != 0) {
        for (size_t i = t.records.size(); i-- > 0;) {
            const RipLayerRecord& record = t.records[i];
            // A record can be marked for cutting and have no cut copy yet, or hold a layer that
            // IsDocumentLayer does not accept; both are passed over.
            if (record.cutFlag && record.cutLayer != nullptr && IsDocumentLayer(record.cutLayer))
                DrawCutCopy(&data, record.cutLayer, gRipPreview.zoom);
        }
    }
}

// The touched pixels of the port onto the pane image (RGB) at (x, y).
void CopyTouched(const PortPixels& from, uint8_t* pane, int32_t paneW, int32_t paneH, int32_t x, int32_t y) {
    // Clips the image to the pane in the image's own coordinates. An image 100 wide placed at x =
    // -30 in a pane of 400 copies its columns 30 to 99.
    const int32_t top = std::max(0, -y), bottom = std::min(from.height, paneH - y);
    const int32_t left = std::max(0, -x), right = std::min(from.width, paneW - x);
    for (int32_t row = top; row < bottom; ++row) {
        const uint8_t* p = from.data + static_cast<ptrdiff_t>(row) * from.rowBytes;
        // The pane is addressed as packed rows of paneW * 3 bytes, while the port has its own
        // rowBytes. With a negative x this points before the row's start, and col, which begins at
        // -x, makes up for it.
        uint8_t* out = pane + (static_cast<ptrdiff_t>(row + y) * paneW + x) * 3;
        for (int32_t col = left; col < right; ++col) {
            // Alpha 0 means nothing was drawn there, so the background or an earlier copy stays.
            // Any other alpha copies the colour whole, without blending; the + 1 below steps over
            // the alpha byte.
            if (p[col * 4] == 0) continue;
            std::memcpy(out + col * 3, p + col * 4 + 1, 3);
        }
    }
}

// The pixel top-left corners of the copies that reach the pane, w x h each.
std::vector<RipPoint> VisibleCopies(int32_t w, int32_t h, int32_t paneW, int32_t paneH) {
    const RipLayerTable& t = gRipLayerTable;
    std::vector<RipPoint> copies;
    for (int32_t i = 0; i < t.ripCopiesX; ++i) {
        const RipPoint column = RipCopyTopLeft(i, 0, t.objectWidth, t.objectHeight);
        // Higher columns lie further left on the pane because the sheet matrix flips both axes.
        // That is what makes stopping here right, and skipping, not stopping, right for a column
        // still beyond the right edge.
        if (column.x + w <= 0) break;  // this column and the ones after it lie left of the pane
        if (column.x >= paneW) continue;
        for (int32_t j = 0; j < t.ripCopiesY; ++j) {
            const RipPoint at = RipCopyTopLeft(i, j, t.objectWidth, t.objectHeight);
            if (at.y + h <= 0) break;  // the rest of the column lies above the pane
            // Rounded to whole pixels, since CopyTouched places the image by integer positions.
            if (at.y < paneH) copies.push_back(RipPoint{std::round(at.x), std::round(at.y)});
        }
    }
    return copies;
}

// Draws the copies into the pane's pixels. Sizes come from the object size in the table, which
// already allows for rotation, times the zoom, rounded up so a partly covered last pixel is kept.
void DrawCopies(uint8_t* pane, int32_t paneW, int32_t paneH) {
    const RipLayerTable& t = gRipLayerTable;
    hostsdk::RealRect used{};
    UnionOfUsedBounds(&used);
    const double zoom = gRipPreview.zoom;
    const double w = std::ceil(t.objectWidth * zoom), h = std::ceil(t.objectHeight * zoom);
    // Written as a negated test so that NaN sizes leave here as well as sizes below one pixel.
    if (!(w >= 1 && h >= 1)) return;
    // The limit of 1e9 keeps the cast within int32_t at very large zooms; such a copy is far
    // bigger than the pane anyway.
    const std::vector<RipPoint> copies = VisibleCopies(static_cast<int32_t>(std::min(w, 1e9)),
                                                       static_cast<int32_t>(std::min(h, 1e9)), paneW, paneH);
    if (copies.empty()) return;
    // A copy that fits the pane is drawn once and copied to every place; a
    // larger one is drawn at each of its few places straight into a pane-sized port.
    const bool once = w <= paneW && h <= paneH;
    const int32_t portW = once ? static_cast<int32_t>(w) : paneW, portH = once ? static_cast<int32_t>(h) : paneH;
    hostsdk::DrawPortHandle port = nullptr;
    RaiseIfError(sAIDrawArt->CreateImagePort(portW, portH, &port));
    const int32_t code = CatchErrors([&] {
        if (once) {
            RenderRipPreviewArt(port, portW, portH, used, 0, 0);
        } else {
            // The port has the pane's size here, so each copy is drawn at its pane position and
            // may hang over the edges.
            for (const RipPoint& at : copies) RenderRipPreviewArt(port, portW, portH, used, at.x, at.y);
        }
        PortPixels pixels;
        RaiseIfError(sAIDrawArt->GetImagePixelData(port, &pixels.data, &pixels.rowBytes, &pixels.width,
                                                   &pixels.height));
        if (pixels.data == nullptr) RaiseIfError(UnknownError);
        // The host may report a port larger than was asked for; the extra pixels are not part of
        // the copy.
        pixels.width = std::min(pixels.width, portW);
        pixels.height = std::min(pixels.height, portH);
        if (!once) {
            CopyTouched(pixels, pane, paneW, paneH, 0, 0);
            return;
        }
        for (const RipPoint& at : copies)
            CopyTouched(pixels, pane, paneW, paneH, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    });
    // Disposed before the error is raised, so the port is freed on both paths.
    sAIDrawArt->DisposeImagePort(port);
    RaiseIfError(code);
}

// Builds the pane off screen and puts it up in one call. Returns 0 or the error code instead of
// raising, because its caller is a host callback.
int32_t DrawRipPreview(hostsdk::DrawerRef drawer) {
    return CatchErrors([drawer] {
        const int32_t w = gRipPreview.paneWidth, h = gRipPreview.paneHeight;
        // The dialog can be so small that the insets leave no pane; that is not an error.
        if (w <= 0 || h <= 0) return;
        hostsdk::ImageRef image = sADMImage->ImageCreate(w, h);
        if (image == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
        const int32_t code = CatchErrors([&] {
            if (hostsdk::DrawerRef d = sADMImage->ImageBeginDrawer(image)) {
                const hostsdk::DialogRect all{0, 0, w, h};
                sADMDrawer->DrawerSetColour(d, hostsdk::kColourBackground);
                sADMDrawer->DrawerFillRect(d, &all);
                sADMImage->ImageEndDrawer(image);
            }
            // Without a usable zoom the pane shows just the background.
            if (UsableZoom(gRipPreview.zoom)) {
                uint8_t* pane = sADMImage->ImageBeginBaseAddressAccess(image);
                if (pane == nullptr) RaiseIfError(UnknownError);
                const int32_t drawn = CatchErrors([&] { DrawCopies(pane, w, h); });
                // Access to the pixels ends before the next drawer begins on the same image, also
                // when DrawCopies failed.
                sADMImage->ImageEndBaseAddressAccess(image);
                RaiseIfError(drawn);
                // Beyond the sheet's far edges: left of its width, above its height.
                const RipPoint far = ApplyRipMatrix(RipSheetMatrix(), {gSettings->dylOutputSheetWidth,
                                                                       gSettings->dylOutputSheetHeight});
                if (hostsdk::DrawerRef d = sADMImage->ImageBeginDrawer(image)) {
                    sADMDrawer->DrawerSetRGBColour(d, &kBeyondSheet);
                    // With a pane 400 wide, zoom 0.5, no scroll and a sheet 600 wide, the far edge
                    // is at 400 - 300 = 100, so the columns 0 to 99 are filled. The fill comes
                    // after the copies and so covers the parts that hang off the sheet.
                    const int32_t left = static_cast<int32_t>(std::clamp(far.x, 0.0, static_cast<double>(w)));
                    const int32_t top = static_cast<int32_t>(std::clamp(far.y, 0.0, static_cast<double>(h)));
                    if (left > 0) {
                        const hostsdk::DialogRect r{0, 0, left, h};
                        sADMDrawer->DrawerFillRect(d, &r);
                    }
                    if (top > 0) {
                        const hostsdk::DialogRect r{0, 0, w, top};
                        sADMDrawer->DrawerFillRect(d, &r);
                    }
                    sADMImage->ImageEndDrawer(image);
                }
            }
            const hostsdk::DialogPoint origin{0, 0};
            sADMDrawer->DrawerDrawImage(drawer, image, &origin);
        });
        sADMImage->ImageDestroy(image);
        RaiseIfError(code);
    });
}

// ---- Zoom and scroll --------------------------------------------------------------------------

// The scroll bar of an axis for the zoom: disabled when the pane shows the
// whole world along it; the offset at `offset`.
void SetScrollRange(int32_t id, double pane, double offset) {
    ItemRef bar = RipDialogItem(id);
    if (bar == nullptr) return;
    // The length of sheet, in points, that the pane shows at this zoom: 400 pixels at 0.5 show
    // 800.
    const double visible = pane / gRipPreview.zoom;
    if (visible >= kRipWorldLimit) {
        EnableItem(bar, false);
        return;
    }
    EnableItem(bar, true);
    const double most = kRipWorldLimit - visible;
    sADMItem->ItemSetMinFloatValue(bar, 0);
    sADMItem->ItemSetMaxFloatValue(bar, static_cast<float>(most));
    sADMItem->ItemSetLargeIncrement(bar, static_cast<float>(visible / 2));
    sADMItem->ItemSetSmallIncrement(bar, static_cast<float>(visible / 30));
    // The bar runs against the offset, since the sheet's origin is at the right and bottom of the
    // pane. With most = 1000 an offset of 200 sets the bar to 800, and OnRipScroll turns that back
    // into 200.
    sADMItem->ItemSetFloatValue(bar, static_cast<float>(most - std::clamp(offset, 0.0, most)));
    // Leads to OnRipScroll, which stores the offset as clamped here. A disabled bar returns
    // earlier and sends nothing, so its scroll value stays what the caller made it.
    sADMItem->ItemNotify(bar, nullptr);
}

}  // namespace

// ---- State and matrices ---------------------------------------------------------------------------

RipPoint ApplyRipMatrix(const RipMatrix& m, RipPoint p) {
    return RipPoint{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

// The steps come down to x' = w - zoom * (x - scrollX), and the same for y with h. The sheet point
// at the scroll offset therefore sits in the pane's lower-right corner at each zoom. Pane 400
// wide, zoom 0.5, scrollX 100: sheet x = 300 lands on 400 - 100 = 300.
RipMatrix RipSheetMatrix() {
    const RipPreviewState& p = gRipPreview;
    const double w = p.paneWidth, h = p.paneHeight;
    RipMatrix m = Translate(-p.scrollX, -p.scrollY);
    m = Then(m, Scale(-1, -1));
    m = Then(m, Translate(w, h));
    // The zoom about the pane's lower-right corner.
    m = Then(m, Translate(-w, -h));
    m = Then(m, Scale(p.zoom, p.zoom));
    return Then(m, Translate(w, h));
}

RipMatrix RipArtMatrix(const hostsdk::RealRect& used, int32_t rotation, int32_t mirror, double offsetX,
                       double offsetY) {
    // TurnWithinBounds expects the lower-left corner at (0, 0), so the art is moved there first;
    // the offset is added last so that it is not rotated or mirrored.
    RipMatrix m = Translate(-used.left, -used.bottom);
    m = Then(m, TurnWithinBounds(Width(used), Height(used), rotation, mirror));
    return Then(m, Translate(offsetX, offsetY));
}

RipMatrix RipImageMatrix(const hostsdk::RealRect& used, int32_t rotation, int32_t mirror, double zoom) {
    const bool turned = rotation == 90 || rotation == 270;
    // The height after rotation: a quarter turn swaps width and height. Used art of 200 x 100 at
    // 90 degrees is 200 high, so at zoom 0.5 its top edge goes to pixel row 0 and its bottom edge
    // to row 100.
    const double h = turned ? Width(used) : Height(used);
    RipMatrix m = RipArtMatrix(used, rotation, mirror, 0, 0);
    m = Then(m, Scale(zoom, -zoom));
    return Then(m, Translate(0, h * zoom));
}

// Width and height are the object's size after rotation. With offsetX 10, width 100, margin 5 and
// i = 2 the copy starts at x = 220 and ends at 320; in a pane 400 wide at zoom 0.5 without scroll
// its left edge is at 400 - 160 = 240.
RipPoint RipCopyTopLeft(int32_t i, int32_t j, double width, double height) {
    const RipLayerTable& t = gRipLayerTable;
    const double x = t.offsetX + i * (width + gSettings->dylOutputWidthMargin);
    const double y = t.offsetY + j * (height + gSettings->dylOutputHeightMargin);
    // The copy's far corner on the sheet is its top-left on the pane.
    return ApplyRipMatrix(RipSheetMatrix(), {x + width, y + height});
}

double RipZoomFor(int32_t item, double sheetWidth, double sheetHeight, double totalWidth, double totalHeight) {
    const double w = gRipPreview.paneWidth, h = gRipPreview.paneHeight;
    double zoom = gRipPreview.zoom;
    switch (item) {
        // The smaller ratio makes both sides fit: a pane of 400 x 300 and a sheet of 800 x 400
        // give 0.5 and 0.75, so 0.5.
        case kRipZoomSheetItem: zoom = std::min(w / sheetWidth, h / sheetHeight); break;
        case kRipZoomWidthItem: zoom = w / sheetWidth; break;
        case kRipZoomLayoutItem:
            // Only this choice is clamped. If both totals are 0 the ratios are infinite for a pane
            // with a size, and the clamp turns them into kRipMostZoom.
            zoom = std::clamp(std::min(w / totalWidth, h / totalHeight), kRipLeastZoom, kRipMostZoom);
            break;
        default: break;
    }
    // A sheet of no size (typed past its limits) keeps the zoom that was.
    return UsableZoom(zoom) ? zoom : gRipPreview.zoom;
}

void ResetRipPreview() { gRipPreview = RipPreviewState{}; }

// Width and height are those of the dialog's client area. TrackRipResizeGrip subtracts the same
// insets to see whether the pane would change.
void SetRipPaneForDialogSize(int32_t width, int32_t height) {
    gRipPreview.paneWidth = width - kRipPaneWidthInset;
    gRipPreview.paneHeight = height - kRipPaneHeightInset;
}

// An item the dialog does not have is skipped for the grip, rulers, pane and tabs. The scroll
// procedures are set before the ranges at the end, because SetScrollRange notifies the bars.
void InstallRipPreviewProcs(hostsdk::DialogRef) {
    if (ItemRef grip = RipDialogItem(kRipGripItem)) {
        sADMItem->ItemSetTrackProc(grip, TrackRipResizeGrip);
        sADMItem->ItemSetMask(grip, kLeftButtonMask);
    }
    for (int32_t id : {kRipHorizontalRulerItem, kRipVerticalRulerItem}) {
        if (ItemRef ruler = RipDialogItem(id)) {
            sADMItem->ItemSetDrawProc(ruler, DrawRipRuler);
            SetItemNotify(ruler, OnRipRulerNotify);
        }
    }
    if (ItemRef pane = RipDialogItem(kRipPaneItem)) {
        sADMItem->ItemSetDrawProc(pane, DrawRipPreviewItem);
        SetItemNotify(pane, OnRipPreviewNotify);
    }
    for (int32_t id : {kRipHorizontalScrollItem, kRipVerticalScrollItem}) SetItemNotify(RipDialogItem(id), OnRipScroll);
    for (int32_t id : {kRipZoomSheetItem, kRipZoomWidthItem, kRipZoomLayoutItem})
        SetItemNotify(RipDialogItem(id), OnRipZoom);
    if (ItemRef tabs = RipDialogItem(kRipPartTabsItem)) {
        sADMItem->ItemSetDrawProc(tabs, DrawRipPartTabs);
        sADMItem->ItemSetTrackProc(tabs, TrackRipPartTabs);
        sADMItem->ItemSetMask(tabs, kMouseDownMask);
        SetItemNotify(tabs, OnRipPartTabs);
    }
    // At the start: the whole world's range, at offset 0.
    SetScrollRange(kRipHorizontalScrollItem, gRipPreview.paneWidth, 0);
    SetScrollRange(kRipVerticalScrollItem, gRipPreview.paneHeight, 0);
}

// Presses the zoom button that matches the stored choice, so the start takes the same path as a
// click through OnRipZoom. A choice that matches none of the three keys leaves the zoom as it was.
void StartRipPreviewZoom(hostsdk::DialogRef) {
    const char* type = gSettings->initDispType;
    int32_t item = 0;
    if (std::strcmp(type, "<kInitDispSheetSizeRadio>") == 0) item = kRipZoomSheetItem;
    else if (std::strcmp(type, "<kInitDispSheetWidthRadio>") == 0) item = kRipZoomWidthItem;
    else if (std::strcmp(type, "<kInitDispObjectSizeRadio>") == 0) item = kRipZoomLayoutItem;
    if (item == 0) return;
    if (ItemRef button = RipDialogItem(item)) sADMItem->ItemNotify(button, nullptr);
}

// ---- The procedures ---------------------------------------------------------------------------

void DrawRipPreviewItem(ItemRef, hostsdk::DrawerRef drawer) noexcept {
    const int32_t code = DrawRipPreview(drawer);
    if (code == 0) return;
    // A drawing that fails once fails again: say so and close the dialog.
    if (ItemRef preview = RipDialogItem(kRipPaneItem)) sADMItem->ItemSetDrawProc(preview, DrawNothing);
    ReportUnlessCanceled(code);
    if (ItemRef cancel = RipDialogItem(kRipCancelItem)) sADMItem->ItemNotify(cancel, nullptr);
}

void OnRipPreviewNotify(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    sADMItem->ItemInvalidate(item);
}

void OnRipZoom(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        const int32_t id = sADMItem->ItemGetID(item);
        const RipLayerTable& t = gRipLayerTable;
        // Set before the scroll ranges, which are worked out from the zoom.
        gRipPreview.zoom = RipZoomFor(id, gSettings->dylOutputSheetWidth, gSettings->dylOutputSheetHeight,
                                      t.totalWidth, t.totalHeight);
        const bool layout = id == kRipZoomLayoutItem;
        // The layout zoom puts the layout's near corner in the pane's lower-right corner, the
        // other two the sheet's origin. The offsets are stored here because a bar that ends up
        // disabled does not report them back.
        gRipPreview.scrollX = layout ? t.offsetX : 0;
        gRipPreview.scrollY = layout ? t.offsetY : 0;
        SetScrollRange(kRipHorizontalScrollItem, gRipPreview.paneWidth, gRipPreview.scrollX);
        SetScrollRange(kRipVerticalScrollItem, gRipPreview.paneHeight, gRipPreview.scrollY);
        // Needed even though the scroll bars redraw when notified: disabled bars are not notified.
        Redraw(kRipPaneItem);
        Redraw(kRipHorizontalRulerItem);
        Redraw(kRipVerticalRulerItem);
    });
}

void OnRipScroll(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, false, [item] {
        const int32_t id = sADMItem->ItemGetID(item);
        // Undoes the reversal made in SetScrollRange. The maximum is read from the bar, so it
        // belongs to the range the value was set in.
        const double offset =
            static_cast<double>(sADMItem->ItemGetMaxFloatValue(item)) - sADMItem->ItemGetFloatValue(item);
        if (!std::isfinite(offset)) return;
        if (id == kRipHorizontalScrollItem) gRipPreview.scrollX = offset;
        else gRipPreview.scrollY = offset;
        Redraw(kRipPaneItem);
        Redraw(id == kRipHorizontalScrollItem ? kRipHorizontalRulerItem : kRipVerticalRulerItem);
    });
}

// ---- Rulers --------------------------------------------------------------------------------------

void OnRipRulerNotify(ItemRef item, NotifierRef notifier) noexcept { RedrawOnChange(item, notifier); }

void DrawRipRuler(ItemRef, hostsdk::DrawerRef d) noexcept {
    if (sADMDrawer == nullptr) return;
    const RulerFrame frame = BeginRuler(d);
    const bool horizontal = frame.horizontal;
    // No tick step fits a zoom of 0 or one not finite.
    if (!UsableZoom(gRipPreview.zoom)) return;
    const double scroll = horizontal ? gRipPreview.scrollX : gRipPreview.scrollY;
    const RulerTicks ticks =
        ComputeRulerTicks(horizontal ? frame.width : frame.height, gRipPreview.zoom, scroll,
                          RulerUnitStep(gSettings->dylOutputUnit));
    PaintRuler(d, ticks, true);
}

// ---- Part tabs -----------------------------------------------------------------------------------

void DrawRipPartTabs(ItemRef, hostsdk::DrawerRef d) noexcept {
    if (sADMDrawer == nullptr) return;
    const char* labels[3];
    for (int i = 0; i < 3; ++i) labels[i] = Localize(kPartTabKeys[i]);
    // The tabEdges passed here are the ones TrackRipPartTabs tests a click against, so the drawn
    // tabs and the hit areas share one array.
    DrawTabStrip(d, labels, 3, gRipPreview.tab, gRipPreview.tabEdges, true, 0);
}

int32_t TrackRipPartTabs(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    hostsdk::DialogPoint p{};
    sADMTracker->TrackerGetPoint(tracker, &p);
    if (sADMTracker->TrackerGetAction(tracker) == hostsdk::kTrackLeftDown && p.v < kTabRowHeight) {
        const int32_t tab = HitTab(gRipPreview.tabEdges, 3, p);
        // A negative result means no tab was hit. A click on the current tab falls through to the
        // default tracking and causes no redraw.
        if (tab >= 0 && tab != gRipPreview.tab) {
            // Stored before the notification, which leads to OnRipPartTabs and the redraw that
            // reads it.
            gRipPreview.tab = static_cast<int16_t>(tab);
            sADMItem->ItemNotify(item, nullptr);
            return 1;
        }
    }
    return sADMItem->ItemDefaultTrack(item, tracker);
}

void OnRipPartTabs(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    sADMItem->ItemInvalidate(item);
    // The tab decides which layers RenderRipPreviewArt draws, so the pane has to follow the strip.
    Redraw(kRipPaneItem);
}

// ---- The resize grip and the bounds ---------------------------------------------------------------

namespace {
// What a resize measures from: the press in screen coordinates and the client size at that moment.
// It outlives a single call because the track procedure is called anew for each mouse event.
struct GripDrag {
    bool pressed = false;
    hostsdk::IntPoint pressAt{};
    hostsdk::IntPoint startSize{};
};
GripDrag gGripDrag;
}  // namespace

int32_t TrackRipResizeGrip(ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    hostsdk::DialogRef dialog = RipDialog();
    sADMItem->ItemSetCursorID(item, gSettings->pluginRef, kGripCursor);
    if (dialog == nullptr) return 1;
    const int32_t action = sADMTracker->TrackerGetAction(tracker);
    hostsdk::IntPoint p{};
    sADMTracker->TrackerGetPoint(tracker, &p);
    // Screen coordinates, since the grip moves with the dialog's corner while the dialog grows;
    // item coordinates would shift under the drag.
    sADMItem->ItemLocalToScreenPoint(item, &p);
    if (action == hostsdk::kTrackLeftDown) {
        hostsdk::DialogRect local{};
        sADMDialog->DialogGetLocalRect(dialog, &local);
        gGripDrag = GripDrag{true, p, {local.right - local.left, local.bottom - local.top}};
        return 1;
    }
    // The host's suite may lack this call. Dragging then counts as false and the dialog is resized
    // once, on release.
    const bool dragging = sADMTracker->TrackerIsDragging != nullptr && sADMTracker->TrackerIsDragging(tracker) != 0;
    if (!gGripDrag.pressed || (action != hostsdk::kTrackLeftUp && !dragging)) return 1;
    if (action == hostsdk::kTrackLeftUp) gGripDrag.pressed = false;
    // Measured from the press and not from the last event, so rounding or limits do not add up. A
    // press at h = 900 and a pointer now at 950 pass a movement of 50 with the starting size.
    const hostsdk::IntPoint size =
        GripClientSize(gGripDrag.startSize, p.h - gGripDrag.pressAt.h, p.v - gGripDrag.pressAt.v);
    const int32_t paneW = size.h - kRipPaneWidthInset, paneH = size.v - kRipPaneHeightInset;
    // Skips the relayout and redraw for events that leave the size as it is, such as a release
    // where the last drag ended.
    if (paneW == gRipPreview.paneWidth && paneH == gRipPreview.paneHeight) return 1;
    ReportUnlessCanceled(CatchErrors([&] {
        SetRipPaneForDialogSize(size.h, size.v);
        RelayoutDialogItems(dialog, kRipOutputLayout, {size.h - kPlotDialogWidth, size.v - kPlotDialogHeight});
        // A larger pane shows more of the sheet, so the ranges shrink; an offset beyond the new
        // end is pulled back through the bar's notification.
        SetScrollRange(kRipHorizontalScrollItem, paneW, gRipPreview.scrollX);
        SetScrollRange(kRipVerticalScrollItem, paneH, gRipPreview.scrollY);
        sADMDialog->DialogSize(dialog, size.h, size.v);
        sADMDialog->DialogInvalidate(dialog);
    }));
    return 1;
}

void RestoreRipDialogBounds(hostsdk::DialogRef dialog) {
    SettingsBlock& s = *gSettings;
    hostsdk::DialogRect work{};
    const hostsdk::IntPoint topLeft{s.dylOutputDialogBounds.left, s.dylOutputDialogBounds.top};
    const hostsdk::IntPoint bottomRight{s.dylOutputDialogBounds.right, s.dylOutputDialogBounds.bottom};
    const bool tl = sADMBasic->IsPointInWorkArea(&topLeft, &work) != 0;
    const bool br = sADMBasic->IsPointInWorkArea(&bottomRight, &work) != 0;
    // The two point tests above also write to work, so it is filled again here before it is used
    // as the work area.
    sADMBasic->GetWorkArea(&work);
    // The settings take the adjusted bounds first and the dialog is set from them, so the two
    // agree.
    s.dylOutputDialogBounds = UsableDialogBounds(s.dylOutputDialogBounds, work, tl, br);
    sADMDialog->DialogSetBoundsRect(dialog, &s.dylOutputDialogBounds);
}

}  // namespace plexant
