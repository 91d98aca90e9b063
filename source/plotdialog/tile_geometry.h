// The geometry of the tiles: each cell's number in the chosen order and its
// name, the
// overlap toward the later-numbered neighbours, the tile's outline polygon
// with its notches, and the tile marks at the outline's corners. Everything
// here is in sheet coordinates (see tiling_page.h for the grid); the
// division converts to document coordinates.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/types.h"

namespace plexant {

// Side, in sheet points, of the offset that gives a mark record its direction.
constexpr float kTileMarkDirectionLength = 56.692913f;  // 20 mm

// 10 points; a polygon with fewer corners repeats its last point.
struct TileOutlinePolygon {
    double points[10][2];
};

struct TileOverlap {
    float dx, dy;              // signed overlaps
    bool growsPositiveX, growsPositiveY;
};

// A tile's outline in sheet coordinates. A mark is its corner plus a
// direction point kTileMarkDirectionLength away in each axis; a mark that is
// not set is all 0. Notches are {left X, top Y, right X + dx, bottom Y + dy}.
struct TileShape {
    TileOutlinePolygon polygon;
    hostsdk::RealRect marks[4];  // top-left, top-right, bottom-right, bottom-left
    hostsdk::RealRect tileNotchBoxes[2];
    int32_t notchCount;
};

// 0 for cell -1, else 1 + the other lines strictly before the cell's line.
int32_t TileRank(int32_t axis, int32_t index);
// The number of the cell beginning at the given lines (each -1..19), 1-based.
int32_t TileNumber(int32_t column, int32_t row);
// The tile's name from the language's "<kTileIDText>" and its number, cut
// to kTileEntryTitleWidth - 1 bytes at a character boundary. A text that is
// not one integer conversion gives the number alone.
void TileTitle(int32_t number, char* title, size_t titleSize);
TileOverlap TileOverlapSizes();
void TileOutline(int32_t column, int32_t row, TileShape* shape);
// TillingError when the overlap is not narrower than an in-area cell that has
// neighbours on both sides along an axis: the tile's notches would cross.
int32_t CheckTileOverlap();

}  // namespace plexant
