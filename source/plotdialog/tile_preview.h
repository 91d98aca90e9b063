// The plot dialog's preview of tiles: the division grid drawn over the
// layout while the Tiling tab has no tiles yet (overlap strips, lines, cell
// numbers and sizes), and, once the tiles are made, the included tiles
// stacked in the order and with the spacing the plot job cuts them, each
// with its art, mark boxes, frame and number.
#pragma once
#include "hostsdk/hostsdk.h"

namespace plexant {

// (raises) The whole tile picture into the item's drawer; leaves
// currentTile on the first included tile and the extent of the drawn tiles
// in previewPlotRect (empty when none is included). The image and the port
// are released on every path; an image that cannot be made is kOutOfMemoryError.
void DrawTilePreview(hostsdk::DrawerRef drawer);
// The division grid into the layout picture's drawer; nothing unless the
// Tiling tab is open without tiles.
void DrawTileGrid(hostsdk::DrawerRef drawer);
// The mark boxes of tile currentTile through the art preview matrix: filled
// on the Preview tab, outlined on the Cut-line tab.
void DrawTileMarkBoxes(hostsdk::DrawerRef drawer);

}  // namespace plexant
