// The plot model's tile entries: mark boxes, bounds with marks, release.
#include "engine/tile_entries.h"

#include <cmath>

#include "engine/plot_transforms.h"
#include "engine/rects.h"
#include "shell/error_frames.h"
#include "shell/host_memory.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

namespace {

// A sheet length as document widths along x and y through the plot matrix,
// so that the size follows the scale and turn of the layout as plotted, not
// the preview matrices as last painted. Both 0 when the matrix cannot be
// inverted (a scale of 0).
void PlotLengthToDocument(float length, float* w, float* h) {
    *w = *h = 0;
    hostsdk::RealMatrix m{};
    BuildPlotMatrixForBounds(hostsdk::RealRect{0, 0, 0, 0}, &m);
    hostsdk::RealRect document{};
    if (CatchErrors([&] { InverseTransformRect(m, hostsdk::RealRect{0, 0, length, length}, &document); }) != 0) return;
    *w = std::fabs(document.right - document.left);
    *h = std::fabs(document.bottom - document.top);
}

}  // namespace

void MarkBoxFromCorner(const TileMarkCorner& corner, hostsdk::RealRect* box) {
    float w = 0, h = 0;
    PlotLengthToDocument(gSettings->tilMarkSize, &w, &h);
    const float sx = corner.right < corner.left ? -1.0f : 1.0f;
    const float sy = corner.bottom < corner.top ? -1.0f : 1.0f;
    *box = NormalizedRect(hostsdk::RealRect{corner.left, corner.top, corner.left + w * sx, corner.top + h * sy});
}

void TileBoundsWithMarks(int32_t index, hostsdk::RealRect* bounds) {
    *bounds = hostsdk::RealRect{0, 0, 0, 0};
    const CollectedArtwork& model = gSettings->collected;
    if (index < 0 || index >= model.tileCount || model.tiles == nullptr) return;
    const TileEntry& tile = static_cast<const TileEntry*>(model.tiles)[index];
    if (gSettings->tilMark == 0) {
        RaiseIfError(sAIArt->GetArtBounds(tile.group, bounds));
        return;
    }
    *bounds = tile.bounds;
    for (const TileMarkCorner& corner : tile.markCorners) {
        if (!RectIsSet(corner)) continue;
        hostsdk::RealRect box{};
        MarkBoxFromCorner(corner, &box);
        UniteRect(bounds, box);
    }
}

int32_t FreeTileEntries() {
    CollectedArtwork& model = gSettings->collected;
    int32_t first = FreeEntryArray<TileEntry>(&model.tiles, &model.tileCount);
    if (model.tileCopyLayer != nullptr) {
        const int32_t code = sAILayer->DeleteLayer(model.tileCopyLayer);
        if (first == 0) first = code;
        if (code == 0) model.tileCopyLayer = nullptr;
    }
    return first;
}

}  // namespace plexant
