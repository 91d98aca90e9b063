// The plot model: the document's plottable paths, copied into hidden working
// layers and listed per document layer, per fill/stroke colour combination
// and per tile. The artwork analysis fills it, the plot dialog shows and
// edits its entries, the plot job and the print-and-cut export read it.
//
// Every array is an "AI Block Suite" block grown five elements at a time
// (AppendToBlockArray); records are plain data and are moved whole, and
// FreeEntryArray is the one release of an array with its entries' items.
#pragma once
#include <cstdint>

#include "hostsdk/handles.h"
#include "hostsdk/suites.h"
#include "hostsdk/types.h"
#include "shell/host_memory.h"

namespace plexant {

// Text widths, terminator included.
constexpr int kLayerEntryTitleWidth = 102;
constexpr int kColorEntryNameWidth = 101;
constexpr int kAssignedNameWidth = 65;
constexpr int kTileEntryTitleWidth = 104;

// One copied path.
struct PlotArtItem {
    hostsdk::ArtHandle art;       // the copy in the working layer; this is what is plotted
    hostsdk::ArtHandle crossArt;  // the same path's copy in the other separation; null until linked (tiles: always)
    int32_t styleIndex;           // the copy's style as stored back on it (stroke width 0.001 pt) and its
                                  // opacity: their place in the model's itemStyles, which holds each pair
                                  // once (ItemStyle, ItemOpacity)
    int32_t moved;                // set when the plot dialog's select tool moved the art
    float origLeft;               // left and top of the copy's bounds at collection
    float origTop;
};

// A style of collected items with their opacity, read before their blending
// mode was reset to normal.
struct ItemLook {
    hostsdk::PathStyle style;
    float opacity;
};

// One document layer that holds at least one accepted path.
struct LayerEntry {
    char title[kLayerEntryTitleWidth];  // the layer's title, at most 101 bytes
    uint16_t colour[3];                 // the layer's colour: red, green, blue
    int32_t included;                   // 1 at creation; the plot dialog's list toggles it
    hostsdk::ArtHandle group;           // this entry's group in the layer-copy working layer
    hostsdk::HostBlock items;           // PlotArtItem array
    int32_t itemCount;
    char assignedName[kAssignedNameWidth];  // cut condition or tool assigned to the entry; empty at creation
};

// One combination of fill and stroke.
struct ColorEntry {
    char fillName[kColorEntryNameWidth];    // display names, see MakeColorEntryNames
    char strokeName[kColorEntryNameWidth];
    int32_t fillOn;                         // the style's paint flags
    int32_t strokeOn;
    hostsdk::Color fillColor;
    hostsdk::Color strokeColor;
    int32_t included;                       // 1 at creation
    hostsdk::ArtHandle group;               // this entry's group in the colour-copy working layer
    hostsdk::HostBlock items;               // PlotArtItem array
    int32_t itemCount;
    char assignedName[kAssignedNameWidth];
};

// A tile mark at one corner of a tile, as two points in document coordinates:
// (left, top) is the mark's corner, (right, bottom) a point away from it in
// each axis; only the signs of right - left and bottom - top matter. All four
// values 0: the corner has no mark.
using TileMarkCorner = hostsdk::RealRect;

// One tile of the tiling.
struct TileEntry {
    char title[kTileEntryTitleWidth];  // the tile's name
    int32_t included;                  // 1 when the tile is plotted
    int32_t number;                    // the tile's number, 1-based
    hostsdk::ArtHandle group;          // the tile's group in the tile-copy working layer
    hostsdk::HostBlock items;          // PlotArtItem array; null at creation
    int32_t itemCount;
    hostsdk::RealRect bounds;          // the tile outline's bounds, document coordinates
    TileMarkCorner markCorners[4];     // top-left, top-right, bottom-right, bottom-left
};

// The model itself; the one instance lives in the SettingsBlock
// (gSettings->collected).
struct CollectedArtwork {
    int32_t layerCount;  // entry counts, held in memory only; a traced photograph has tens of thousands of colours
    int32_t colorCount;
    int32_t tileCount;
    hostsdk::HostBlock layers;           // LayerEntry array, document layer order (top first)
    hostsdk::HostBlock colors;           // ColorEntry array, order of first appearance
    hostsdk::HostBlock tiles;            // TileEntry array, made by the tiling
    hostsdk::LayerHandle layerCopyLayer;  // working layers holding the copies; null when absent
    hostsdk::LayerHandle colorCopyLayer;
    hostsdk::LayerHandle tileCopyLayer;
    hostsdk::HostBlock savedLayers;      // copies of the entry arrays the plot dialog keeps for its reset
    hostsdk::HostBlock savedColors;
    int32_t plotSelectionOnly;           // 1 when only the selection is plotted
    int32_t currentTile;                 // tile whose bounds are asked for; -1 all tiles
    hostsdk::HostBlock itemStyles;       // ItemLook array: the items' styles and opacities, each pair once
    int32_t itemStyleCount;
};

// The style of an item's copy as it was collected.
inline const hostsdk::PathStyle& ItemStyle(const CollectedArtwork& model, const PlotArtItem& item) {
    return static_cast<const ItemLook*>(model.itemStyles)[item.styleIndex].style;
}

// The opacity of an item's copy as it was collected.
inline float ItemOpacity(const CollectedArtwork& model, const PlotArtItem& item) {
    return static_cast<const ItemLook*>(model.itemStyles)[item.styleIndex].opacity;
}

// Kinds of CollectEntryItems.
enum EntryKind : int32_t {
    kColorEntries = 0,
    kLayerEntries = 1,
    kTileEntries = 2,
};

// Frees the items of every entry of an entry array (LayerEntry, ColorEntry or
// TileEntry) and the array itself; the array is null and its count 0 after.
// Every block is freed; the first failure is returned.
template <class Entry>
int32_t FreeEntryArray(hostsdk::HostBlock* entries, int32_t* count) {
    int32_t first = 0;
    auto keep = [&first](int32_t code) {
        if (first == 0) first = code;
    };
    auto* records = static_cast<Entry*>(*entries);
    for (int32_t i = 0; i < *count && records != nullptr; ++i) {
        keep(FreeBlock(records[i].items));
        records[i].items = nullptr;
        records[i].itemCount = 0;
    }
    *count = 0;
    keep(FreeBlock(*entries));
    *entries = nullptr;
    return first;
}

}  // namespace plexant
