// The plot model's tile entries: their mark boxes, their bounds with the
// marks, and their release.
#pragma once
#include <cstdint>

#include "shell/plot_model.h"

namespace plexant {

// The tile-mark box at the corner record's first point, extending towards
// its second, normalised so that left <= right and top >= bottom.
void MarkBoxFromCorner(const TileMarkCorner& corner, hostsdk::RealRect* box);
// A tile's bounds grown by its mark boxes (with tile marks off: the bounds of
// its group); all 0 for an index that names no tile.
void TileBoundsWithMarks(int32_t index, hostsdk::RealRect* bounds);

// Frees every tile's items and the tile array, and deletes the tile working
// layer when there is one.
int32_t FreeTileEntries();

}  // namespace plexant
