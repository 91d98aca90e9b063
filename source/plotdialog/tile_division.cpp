// The tile division: the lock bracket, the outline paths, the knife and the
// walk over its pieces.
#include "plotdialog/tile_division.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art_access.h"
#include "art/host_art_operations.h"
#include "art/path_geometry.h"
#include "engine/artwork_analysis.h"
#include "engine/plot_transforms.h"
#include "engine/rects.h"
#include "engine/tile_entries.h"
#include "plotdialog/tiling_page.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::LayerHandle;
using hostsdk::RealPoint;
using hostsdk::RealRect;

constexpr const char* kKnifeMenuItem = "Knife Tool2";
constexpr float kPieceTolerance = 0.1f;  // points around the outline's bounds
// A piece whose area is no more than this (pt) times its extent is a sliver
// without area: a knife's cut that follows an edge of the art may leave one
// along the tile's edge, which would cut that edge once more.
constexpr double kNoWidth = 0.001;
constexpr float kAreaFlatness = 0.01f;      // pt, for the area of a piece's curves
constexpr float kAreaPieceLength = 10000.0f;

CollectedArtwork& Model() { return gSettings->collected; }

// The included entries of the separation, as (group, items).
struct EntryArt {
    ArtHandle group;
    const PlotArtItem* items;
    int32_t itemCount;
};

std::vector<EntryArt> IncludedEntries(int32_t separation) {
    std::vector<EntryArt> out;
    const CollectedArtwork& m = Model();
    auto add = [&out](const auto* entries, int32_t count) {
        for (int32_t i = 0; entries != nullptr && i < count; ++i)
            if (entries[i].included != 0)
                out.push_back(EntryArt{entries[i].group, static_cast<const PlotArtItem*>(entries[i].items),
                                       entries[i].items != nullptr ? entries[i].itemCount : 0});
    };
    if (separation == 1) add(static_cast<const LayerEntry*>(m.layers), m.layerCount);
    else add(static_cast<const ColorEntry*>(m.colors), m.colorCount);
    return out;
}

// The document's top-level layers, top first.
std::vector<LayerHandle> Layers() {
    int32_t count = 0;
    RaiseIfError(sAILayer->CountLayers(&count));
    std::vector<LayerHandle> layers;
    for (int32_t i = 0; i < count; ++i) {
        LayerHandle layer = nullptr;
        RaiseIfError(sAILayer->GetNthLayer(i, &layer));
        layers.push_back(layer);
    }
    return layers;
}

bool LayerPresent(LayerHandle layer) {
    if (layer == nullptr) return false;
    const std::vector<LayerHandle> layers = Layers();
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

// Sheet to document for the division's layout, set when a division begins.
SheetToDocumentMap gSheetMap{};

RealPoint ToDocument(double x, double y) { return MapSheetToDocument(gSheetMap, x, y); }

// A sheet mark record as its corner and direction point in the document.
TileMarkCorner MarkToDocument(const RealRect& mark) {
    if (!RectIsSet(mark)) return TileMarkCorner{0, 0, 0, 0};
    const RealPoint corner = ToDocument(mark.left, mark.top);
    const RealPoint direction = ToDocument(mark.right, mark.bottom);
    return TileMarkCorner{corner.h, corner.v, direction.h, direction.v};
}

bool Overlaps(const RealRect& a, const RealRect& b) {
    const RealRect x = NormalizedRect(a), y = NormalizedRect(b);
    return x.left <= y.right && y.left <= x.right && x.bottom <= y.top && y.bottom <= x.top;
}

// The area the path's outline encloses, its curves flattened, summed in
// double about its first point, so that a sliver far from the origin keeps
// its small area.
double OutlineArea(ArtHandle path) {
    std::vector<hostsdk::PathSegment> segments = SegmentsOf(path);
    if (segments.size() < 2) return 0;
    segments.push_back(segments.front());
    const std::vector<RealPoint> points = FlattenCurves(segments, kAreaPieceLength, kAreaFlatness);
    if (points.empty()) return 0;
    const double x0 = points[0].h, y0 = points[0].v;
    double twice = 0;
    for (size_t k = 1; k + 1 < points.size(); ++k)
        twice += (points[k].h - x0) * (points[k + 1].v - y0) - (points[k + 1].h - x0) * (points[k].v - y0);
    return std::fabs(twice) / 2;
}

// Whether the piece (a path or compound path) has area: more than kNoWidth
// times its extent (the width and height of its bounds).
bool PieceHasArea(ArtHandle art) {
    double area = 0;
    if (ArtTypeOf(art) == hostsdk::kPathArt) {
        area = OutlineArea(art);
    } else {
        for (ArtHandle member = FirstChildOf(art); member != nullptr; member = NextSiblingOf(member))
            if (ArtTypeOf(member) == hostsdk::kPathArt) area += OutlineArea(member);
    }
    RealRect bounds{};
    RaiseIfError(sAIArt->GetArtBounds(art, &bounds));
    const RealRect b = NormalizedRect(bounds);
    return area > kNoWidth * ((static_cast<double>(b.right) - b.left) + (static_cast<double>(b.top) - b.bottom));
}

void SetWorkingLayersEditable(bool editable) {
    const CollectedArtwork& m = Model();
    for (LayerHandle layer : {m.layerCopyLayer, m.colorCopyLayer, m.tileCopyLayer})
        if (layer != nullptr) RaiseIfError(sAILayer->SetLayerEditable(layer, editable));
}

// Every working layer still in the document: the knife may have removed one.
bool WorkingLayersPresent() {
    const CollectedArtwork& m = Model();
    for (LayerHandle layer : {m.layerCopyLayer, m.colorCopyLayer, m.tileCopyLayer})
        if (layer != nullptr && !LayerPresent(layer)) return false;
    return true;
}

void CheckClosedPaths(int32_t separation) {
    for (const EntryArt& entry : IncludedEntries(separation)) {
        for (int32_t k = 0; k < entry.itemCount; ++k) {
            hostsdk::PathStyle style = ItemStyle(Model(), entry.items[k]);
            RaiseIfError(sAIPathStyle->SetPathStyle(entry.items[k].art, &style));
            if (!IsPathClosed(entry.items[k].art)) RaiseIfError(TillingError);
        }
    }
}

// What the division holds while it runs; each cleared as it is given up.
struct Division {
    LayerHandle tileLayer = nullptr;  // the current cell's layer
    ArtList selection;
    LayerHandle userLayer = nullptr;  // current when the division began
};

// One cell: its copies cut along its outline, the pieces kept in a new entry.
void DivideCell(int32_t column, int32_t row, int32_t separation, Division* d) {
    CollectedArtwork& m = Model();
    const int32_t number = TileNumber(column, row);
    TileShape shape{};
    TileOutline(column, row, &shape);

    RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &d->tileLayer));
    RaiseIfError(sAILayer->SetCurrentLayer(d->tileLayer));
    const ArtHandle g = LayerGroupOf(d->tileLayer);
    const ArtHandle outline = NewTileOutlinePath(shape.polygon);
    RealRect b{};
    RaiseIfError(sAIArt->GetArtBounds(outline, &b));

    bool hasArt = false;
    const std::vector<EntryArt> entries = IncludedEntries(separation);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        ArtHandle copy = nullptr;
        RaiseIfError(sAIArt->DuplicateArt(entry->group, hostsdk::kPlaceInsideOnTop, g, &copy));
        for (int32_t k = 0; k < entry->itemCount && !hasArt; ++k) {
            RealRect bounds{};
            RaiseIfError(sAIArt->GetArtBounds(entry->items[k].art, &bounds));
            hasArt = Overlaps(bounds, b);
        }
    }
    RaiseIfError(DeselectAll());
    RaiseIfError(sAIArt->ReorderArt(outline, hostsdk::kPlaceInsideOnTop, g));
    RaiseIfError(sAIArt->SetArtUserAttr(outline, hostsdk::kArtSelected, hostsdk::kArtSelected));

    SetWorkingLayersEditable(false);
    if (hasArt) RaiseIfError(InvokeHostMenuCommand(kKnifeMenuItem, hostsdk::kCallerMenu, hostsdk::kSelectorGo));
    if (!WorkingLayersPresent()) RaiseIfError(TillingForceExit);
    SetWorkingLayersEditable(true);

    RaiseIfError(CollectSelectedArt(&d->selection));
    std::vector<ArtHandle> taken;
    ArtHandle group = nullptr;
    for (int32_t i = 0; i < d->selection.count; ++i) {
        ArtHandle art = ArtListAt(d->selection, i);
        // The outline is the cutter, never a piece, also when the knife left it selected.
        if (art == outline) continue;
        int16_t type = ArtTypeOf(art);
        if (type == hostsdk::kPathArt) {
            // A member stands for its compound path, which is taken whole.
            const ArtHandle parent = ParentOf(art);
            if (parent != nullptr && ArtTypeOf(parent) == hostsdk::kCompoundPathArt) {
                art = parent;
                type = hostsdk::kCompoundPathArt;
            }
        }
        if (type != hostsdk::kPathArt && type != hostsdk::kCompoundPathArt) continue;
        if (std::find(taken.begin(), taken.end(), art) != taken.end()) continue;
        if (!PieceBelongsToTile(art, b, shape) || !PieceHasArea(art)) continue;
        taken.push_back(art);
        if (group == nullptr) {
            const ArtHandle tileCopies = LayerGroupOf(m.tileCopyLayer);
            RaiseIfError(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceInsideOnBottom, tileCopies, &group));
            TileEntry tile{};
            TileTitle(number, tile.title, sizeof tile.title);
            tile.included = 1;
            tile.number = number;
            tile.group = group;
            tile.bounds = b;
            for (int32_t c = 0; c < 4; ++c) tile.markCorners[c] = MarkToDocument(shape.marks[c]);
            RaiseIfError(AppendToBlockArray(&tile, &m.tiles, sizeof tile, m.tileCount));
            ++m.tileCount;
        }
        ArtHandle copy = nullptr;
        RaiseIfError(sAIArt->DuplicateArt(art, hostsdk::kPlaceInsideOnBottom, group, &copy));
    }
    FreeArtList(&d->selection);
    const LayerHandle done = d->tileLayer;
    d->tileLayer = nullptr;
    RaiseIfError(sAILayer->DeleteLayer(done));
}

void SortByFallingNumber() {
    CollectedArtwork& m = Model();
    auto* tiles = static_cast<TileEntry*>(m.tiles);
    for (int32_t i = 0; tiles != nullptr && i < m.tileCount; ++i)
        for (int32_t j = i + 1; j < m.tileCount; ++j)
            if (tiles[i].number < tiles[j].number) std::swap(tiles[i], tiles[j]);
}

void Divide(int32_t separation, Division* d) {
    SettingsBlock& s = *gSettings;
    CollectedArtwork& m = Model();
    // The outlines go from sheet to document by the layout alone, so that
    // the pieces do not depend on the preview's size, zoom or scroll. The
    // preview matrices are built too, as no paint may have built them for
    // this layout.
    gSheetMap = BuildSheetToDocumentMap();
    RealRect artBounds{};
    BuildArtPreviewMatrix(&s.artPreviewMatrix, &artBounds);
    BuildSheetPreviewMatrix(&s.sheetPreviewMatrix);
    // Refused before anything is made: notches wider than a cell cross.
    RaiseIfError(CheckTileOverlap());
    CheckClosedPaths(separation);

    RaiseIfError(FreeTileEntries());
    RaiseIfError(sAILayer->GetCurrentLayer(&d->userLayer));
    RaiseIfError(TagTileArt());
    m.tileCount = 0;
    RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &m.tileCopyLayer));
    for (int32_t k = -1; k < kTileLineCount; ++k) {
        if (!TileCellInArea(1, k)) continue;
        for (int32_t j = -1; j < kTileLineCount; ++j)
            if (TileCellInArea(0, j)) DivideCell(k, j, separation, d);
    }
    RaiseIfError(RemoveTileTags());
    RaiseIfError(CollectEntryItems(kTileEntries));
    SortByFallingNumber();
    if (m.tileCount == 0) RaiseIfError(TilingDataNotFound);
}

// After a forced exit the working layers are the document's: those still
// there are deleted, and the model forgets them.
void DropWorkingLayers() {
    CollectedArtwork& m = Model();
    for (LayerHandle* layer : {&m.layerCopyLayer, &m.colorCopyLayer, &m.tileCopyLayer}) {
        if (LayerPresent(*layer)) sAILayer->DeleteLayer(*layer);
        *layer = nullptr;
    }
}

}  // namespace

int32_t DivideIntoTiles(int32_t separation) {
    Division d;
    const int32_t code = CatchErrors([&] { Divide(separation, &d); });
    if (code == 0) {
        // The user's current layer again, as the cells' layers took its place.
        CatchErrors([&d] {
            if (LayerPresent(d.userLayer)) sAILayer->SetCurrentLayer(d.userLayer);
        });
        return 0;
    }
    // Clean-up on every failure; each step runs whatever the others did.
    CatchErrors([] { RemoveTileTags(); });
    CatchErrors([&d] {
        if (LayerPresent(d.tileLayer)) sAILayer->DeleteLayer(d.tileLayer);
    });
    d.tileLayer = nullptr;
    FreeArtList(&d.selection);
    if (code == TillingForceExit) {
        CatchErrors([] { DropWorkingLayers(); });
    } else {
        FreeTileEntries();
        CatchErrors([] { SetWorkingLayersEditable(true); });
    }
    CatchErrors([&d] {
        if (LayerPresent(d.userLayer)) sAILayer->SetCurrentLayer(d.userLayer);
    });
    return code;
}

ArtHandle NewTileOutlinePath(const TileOutlinePolygon& polygon) {
    LayerHandle layer = nullptr;
    RaiseIfError(sAILayer->GetCurrentLayer(&layer));
    ArtHandle path = nullptr;
    RaiseIfError(sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceInsideOnTop, LayerGroupOf(layer), &path));
    hostsdk::PathSegment segments[10]{};
    for (int32_t i = 0; i < 10; ++i) {
        const RealPoint p = ToDocument(polygon.points[i][0], polygon.points[i][1]);
        segments[i] = hostsdk::PathSegment{p, p, p, 1};
    }
    RaiseIfError(sAIPath->SetPathSegmentCount(path, 10));
    RaiseIfError(sAIPath->SetPathSegments(path, 0, 10, segments));
    RaiseIfError(sAIPath->SetPathClosed(path, true));
    hostsdk::PathStyle style{};
    RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
    style.fillPaint = false;
    style.strokePaint = false;
    RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
    return path;
}

bool PieceBelongsToTile(ArtHandle art, const RealRect& outline, const TileShape& shape) {
    RealRect bounds{};
    RaiseIfError(sAIArt->GetArtBounds(art, &bounds));
    const RealRect o = NormalizedRect(outline);
    const RealRect grown{o.left - kPieceTolerance, o.top + kPieceTolerance, o.right + kPieceTolerance,
                         o.bottom - kPieceTolerance};
    if (!RectInsideRect(bounds, grown)) return false;
    for (int32_t i = 0; i < shape.notchCount; ++i) {
        const RealRect notch = NormalizedRect(MapSheetRectToDocument(gSheetMap, shape.tileNotchBoxes[i]));
        const RealRect grownNotch{notch.left - kPieceTolerance, notch.top + kPieceTolerance,
                                  notch.right + kPieceTolerance, notch.bottom - kPieceTolerance};
        if (RectInsideRect(bounds, grownNotch)) return false;
    }
    return true;
}

int32_t TagTileArt() {
    return CatchErrors([] {
        const CollectedArtwork& m = Model();
        for (LayerHandle layer : Layers()) {
            if (layer == m.layerCopyLayer || layer == m.colorCopyLayer) continue;
            bool editable = false;
            RaiseIfError(sAILayer->GetLayerEditable(layer, &editable));
            if (!editable) continue;
            RaiseIfError(sAITag->SetTag(LayerGroupOf(layer), kTileTag, ""));
            RaiseIfError(sAILayer->SetLayerEditable(layer, false));
        }
    });
}

int32_t RemoveTileTags() {
    return CatchErrors([] {
        for (LayerHandle layer : Layers()) {
            const ArtHandle group = LayerGroupOf(layer);
            if (!ArtHasTag(group, kTileTag)) continue;
            // Unlocked first: a tag is only gone once its layer is free again.
            RaiseIfError(sAILayer->SetLayerEditable(layer, true));
            RaiseIfError(sAITag->RemoveTag(group, kTileTag));
        }
    });
}

int32_t CollectSelectedArt(ArtList* list) {
    ArtHandle* matches = nullptr;
    int32_t count = 0;
    const int32_t code = CatchErrors([&] {
        RaiseIfError(sAIMatchingArt->GetSelectedArt(&matches, &count));
        for (int32_t i = 0; i < count; ++i) RaiseIfError(AppendToArtList(list, matches[i]));
    });
    FreeHostMemory(matches);
    return code;
}

}  // namespace plexant
