// The tile preview and the division grid.
#include "plotdialog/tile_preview.h"

#include <algorithm>
#include <cstdio>

#include "engine/plot_transforms.h"
#include "engine/rects.h"
#include "engine/tile_entries.h"
#include "plotdialog/layout_preview.h"
#include "plotdialog/tile_geometry.h"
#include "plotdialog/tiling_page.h"
#include "shell/error_frames.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::DialogPoint;
using hostsdk::DrawerRef;
using hostsdk::IntRect;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

constexpr int32_t kNumberInset = 12;  // pixels from the tile's or cell's edge to its number
constexpr int32_t kNumberRise = 10;   // pixels from the bottom edge to the number's baseline

// Converts first and orders the edges afterwards, so what the callers fill, frame or copy is an
// ordered pixel rectangle.
IntRect ToIntRect(const RealRect& r) {
    IntRect out{};
    RealRectToIntRect(r, &out);
    NormalizeIntRect(&out);
    return out;
}

// Moves each negative edge to 0 and leaves the others: left -5, right 8 becomes 0 to 8, and a
// strip wholly below 0 shrinks to no width. There is no upper limit here.
IntRect ClampedAtZero(IntRect r) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::max(r.right, 0);
    r.bottom = std::max(r.bottom, 0);
    return r;
}

// Centres nothing: (x, y) is where the text is anchored, in preview pixels, rounded to whole ones
// by the point conversion. The buffer has room for the longest int32_t, 11 characters and the
// terminator.
void DrawNumber(DrawerRef d, int32_t number, double x, double y) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    hostsdk::IntPoint at{};
    RealPointToIntPoint(RealPoint{static_cast<float>(x), static_cast<float>(y)}, &at);
    const DialogPoint p{at.h, at.v};
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
    sADMDrawer->DrawerDrawText(d, text, &p);
}

// Changes the matrix in place and along y only, so a tile keeps its horizontal position in the
// stack.
void Translated(RealMatrix* m, float dy) { sAIRealMath->ConcatTranslate(m, 0, dy); }

// Stacks the tiles upwards from the last included one, each raised by the heights and gaps of
// those already drawn. With heights of 100 and a gap of 10 the offsets are 0, 110 and 220. Errors
// are raised with the image or port still held in res, so the caller has to release them.
void PaintTiles(DrawerRef drawer, PaintResources* res) {
    SettingsBlock& s = *gSettings;
    CollectedArtwork& model = s.collected;
    BuildSheetPreviewMatrix(&s.sheetPreviewMatrix);
    const IntRect sheet = SheetRectInPreview(s.sheetWidth, s.sheetHeight);
    const IntRect area = SheetRectInPreview(kPlotAreaExtent, kPlotAreaExtent);
    const int32_t width = s.previewPaneWidth, height = s.previewPaneHeight;
    const IntRect pane{0, 0, width, height};

    DrawerRef d = res->BeginImage(width, height);
    FillPreviewGround(d, pane, kPreviewPaneColour, &area, sheet);

    const float fw = s.frame != 0 ? SheetLengthToPreview(s.frameMarginWidth) : 0;
    const float fh = s.frame != 0 ? SheetLengthToPreview(s.frameMarginHeight) : 0;
    // Converted to preview lengths because it is added to tile heights measured after mapping.
    const float gap = SheetLengthToPreview(s.tilCutMargin);
    RaiseIfError(sAIDrawArt->CreateImagePort(width, height, &res->port));

    const auto* tiles = static_cast<const TileEntry*>(model.tiles);
    double offset = 0;
    bool any = false;
    RealRect extent{};
    // Without a tile array the index starts at -1 and the loop is skipped. Counting down puts the
    // lowest included index at the top of the stack.
    for (int32_t i = tiles != nullptr ? model.tileCount - 1 : -1; i >= 0; --i) {
        if (tiles[i].included == 0) continue;
        // DrawTileMarkBoxes finds its tile through this index, so it is set before anything of the
        // tile is drawn.
        model.currentTile = i;
        RealRect bounds{};
        // Built afresh for each tile; the offset below is a total, and would add up twice on a
        // matrix kept from the previous round.
        BuildArtPreviewMatrix(&s.artPreviewMatrix, &bounds);
        RealMatrix drawing{};
        BuildArtDrawingMatrix(&drawing, bounds);
        // The mark boxes go through this matrix and the art through the other, so both need the
        // same shift to stay aligned.
        Translated(&s.artPreviewMatrix, static_cast<float>(-offset));
        Translated(&drawing, static_cast<float>(-offset));
        // Mapped after the shift, so the copy, frame, extent and number below all use the tile's
        // place in the stack.
        const RealRect tile = MappedNormalised(s.artPreviewMatrix, bounds);
        const IntRect tilePixels = ToIntRect(tile);

        if (s.tilMark != 0) DrawTileMarkBoxes(d);
        // Only this tile's pixels are copied: the port still holds the
        // earlier tiles, which must not cover what was drawn over them.
        RaiseIfError(DrawPreviewEntries(drawing, RealPoint{0, 0}, res->port, pane));
        CopyPortIntoImage(res->port, res->image, width, height, tilePixels);
        // The frame lies outside the tile by the margins, so it is drawn on the image after the
        // copy: a tile from 50 to 150 with a margin of 5 is framed from 45 to 155. The margins do
        // not enter the stacking offset.
        if (s.frame != 0) {
            const IntRect framed =
                ToIntRect(RealRect{tile.left - fw, tile.top - fh, tile.right + fw, tile.bottom + fh});
            sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
            sADMDrawer->DrawerFrameRect(d, &framed);
        }
        const float tileHeight = tile.bottom - tile.top;
        if (!any) {
            extent = tile;
        } else {
            // The bottom stays that of the first tile drawn; only the top moves up. With top 200,
            // height 80 and gap 5 it becomes 115.
            extent.top -= tileHeight + gap;
            extent.left = std::min(extent.left, tile.left);
            extent.right = std::max(extent.right, tile.right);
        }
        any = true;
        offset += tileHeight + gap;
        DrawNumber(d, tiles[i].number, s.originOnLeft == 1 ? tile.left + kNumberInset : tile.right - kNumberInset,
                   tile.bottom - kNumberRise);
    }
    res->DisposePort();

    // No tile drawn: no extent, rather than a rectangle that was never set.
    s.previewPlotRect = any ? ToIntRect(extent) : IntRect{0, 0, 0, 0};
    if (any) {
        sADMDrawer->DrawerSetRGBColour(d, &kPreviewOutlineColour);
        DrawDashedRect(d, s.previewPlotRect, kPreviewDashLength);
    }
    ShowPreviewImage(drawer, res);
}

}  // namespace

// Catching the error first lets the release run on both paths. A painting error takes precedence
// over a release error, which is reported only when the painting succeeded.
void DrawTilePreview(DrawerRef drawer) {
    PaintResources res;
    const int32_t code = CatchErrors([&] { PaintTiles(drawer, &res); });
    const int32_t released = res.Release();
    RaiseIfError(code != 0 ? code : released);
}

// Draws nothing when there are no tiles or currentTile is out of range. The boxes follow
// artPreviewMatrix as it stands, so PaintTiles shifts it before calling.
void DrawTileMarkBoxes(DrawerRef drawer) {
    const SettingsBlock& s = *gSettings;
    const CollectedArtwork& model = s.collected;
    if (model.tiles == nullptr || model.currentTile < 0 || model.currentTile >= model.tileCount) return;
    const TileEntry& tile = static_cast<const TileEntry*>(model.tiles)[model.currentTile];
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourBlack);
    for (const TileMarkCorner& corner : tile.markCorners) {
        if (!RectIsSet(corner)) continue;
        RealRect box{};
        MarkBoxFromCorner(corner, &box);
        const IntRect r = ToIntRect(MappedNormalised(s.artPreviewMatrix, box));
        if (s.previewTab == 0) sADMDrawer->DrawerFillRect(drawer, &r);
        else sADMDrawer->DrawerFrameRect(drawer, &r);
    }
}

// Strips and lines are drawn before the numbers and sizes, so no strip's fill covers a label.
void DrawTileGrid(DrawerRef d) {
    const SettingsBlock& s = *gSettings;
    if (s.tomboState != 2) return;
    const RealMatrix& m = s.sheetPreviewMatrix;
    const TileOverlap o = TileOverlapSizes();
    // The line sits at the strip's edge away from the growth, in pixels.
    const bool leftEdge = (!o.growsPositiveX) != (s.originOnLeft == 1);
    for (int32_t i = 0; i < kTileLineCount; ++i) {
        if (!DivisionLineValid(1, i)) continue;
        const float x = s.verticalTileLines[i];
        // The overlap is signed: a line at 300 with dx -10 gives a strip from 290 to 300.
        const IntRect strip = ClampedAtZero(ToIntRect(MappedNormalised(m, RealRect{x, 0, x + o.dx, kPlotAreaExtent})));
        sADMDrawer->DrawerSetColour(d, hostsdk::kColourBackground);
        sADMDrawer->DrawerFillRect(d, &strip);
        const int32_t at = leftEdge ? strip.left : strip.right;
        const DialogPoint a{at, strip.top}, b{at, strip.bottom};
        sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
        sADMDrawer->DrawerDrawLine(d, &a, &b);
    }
    for (int32_t i = 0; i < kTileLineCount; ++i) {
        if (!DivisionLineValid(0, i)) continue;
        const float y = s.horizontalTileLines[i];
        const IntRect strip = ClampedAtZero(ToIntRect(MappedNormalised(m, RealRect{0, y, kPlotAreaExtent, y + o.dy})));
        sADMDrawer->DrawerSetColour(d, hostsdk::kColourBackground);
        sADMDrawer->DrawerFillRect(d, &strip);
        // Sheet y runs up and pixel y down, so for growth towards positive y the line itself is
        // the strip's bottom edge. The origin's side plays no part here.
        const int32_t at = o.growsPositiveY ? strip.bottom : strip.top;
        const DialogPoint a{strip.left, at}, b{strip.right, at};
        sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
        sADMDrawer->DrawerDrawLine(d, &a, &b);
    }
    // Column and row -1 are the cells at the sheet origin; they have no line of their own to test.
    for (int32_t column = -1; column < kTileLineCount; ++column) {
        if (column >= 0 && !DivisionLineValid(1, column)) continue;
        for (int32_t row = -1; row < kTileLineCount; ++row) {
            if (row >= 0 && !DivisionLineValid(0, row)) continue;
            const float x0 = TileCellStart(1, column), y0 = TileCellStart(0, row);
            const float x1 = NextDivisionLine(1, x0), y1 = NextDivisionLine(0, y0);
            RealPoint corner{x0, y0}, p{};
            sAIRealMath->TransformPoint(&m, &corner, &p);
            // The corner is the cell's left edge with the origin on the left, otherwise its right
            // edge; the sign of the inset keeps the number inside the cell.
            DrawNumber(d, TileNumber(column, row), p.h + (s.originOnLeft == 1 ? kNumberInset : -kNumberInset),
                       p.v - kNumberRise);
            if (s.tilShowSize == 0) continue;
            char size[64];
            // The size is the distance between the lines, without the overlap.
            std::snprintf(size, sizeof size, "%.2f x %.2f", PointsToDisplayUnit(x1 - x0), PointsToDisplayUnit(y1 - y0));
            const IntRect cell = ToIntRect(MappedNormalised(m, RealRect{x0, y0, x1, y1}));
            sADMDrawer->DrawerDrawTextCentered(d, size, &cell);
        }
    }
}

}  // namespace plexant
