// The tile division of the make-tiles button: a copy of the included art is
// cut by the host's knife along every in-area cell's outline, and the pieces
// that belong to each tile become one numbered TileEntry of the plot model.
// The user's layers are locked (and tagged) while the knife runs, so that it
// only cuts the copies, and unlocked again on every path.
#pragma once
#include <cstdint>

#include "art/art_sets.h"
#include "hostsdk/hostsdk.h"
#include "plotdialog/tile_geometry.h"

namespace plexant {

// Marks the top group of every layer the division locked.
inline constexpr const char* kTileTag = "OrventoPlexantTileTag";

// (frame) Makes the tiles of the separation (1 layers, else colours) and
// leaves them sorted by falling number; 0, or TillingError (open path or an
// overlap too wide for the cells), FileNotFound (no knife), TillingForceExit
// (a working layer vanished while the knife ran), TilingDataNotFound (no
// tile got a piece), or the host's failure. Only a success keeps tiles.
int32_t DivideIntoTiles(int32_t separation);

// (raises) An unpainted closed path of the polygon's 10 points (sheet
// coordinates, converted to the document) on top of the current layer.
hostsdk::ArtHandle NewTileOutlinePath(const TileOutlinePolygon& polygon);
// (raises) The piece's bounds lie inside `outline` (document bounds of the
// tile's outline) grown by 0.1 pt, and inside none of the shape's notches.
bool PieceBelongsToTile(hostsdk::ArtHandle art, const hostsdk::RealRect& outline, const TileShape& shape);
// Locks every editable layer but the layer and colour working layers,
// tagging its group; RemoveTileTags unlocks exactly the tagged ones.
int32_t TagTileArt();
int32_t RemoveTileTags();
// The selected art (the host's list, freed) appended in order to the list.
int32_t CollectSelectedArt(ArtList* list);

}  // namespace plexant
