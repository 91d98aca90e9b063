// Services of the plot dialog that the plot engine uses: the register-mark
// art filter, and the tile records' mark boxes, bounds and release.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/plot_model.h"

namespace plexant {

// True when the art carries one of the register-mark tags.
bool IsRegisterMarkTag(hostsdk::ArtHandle art);
// True when the art is a register mark: tagged as one, or (on the flatbeds
// that search marks geometrically) one path of a corner-mark pair. usePrior:
// the caller walks art in reverse paint order.
bool IsRegisterMarkArt(hostsdk::ArtHandle art, int32_t usePrior);

// The segment's handles both lie on its anchor.
bool IsDegenerateSegment(const hostsdk::PathSegment& segment);
// Decides whether the art and its next sibling (its prior one with usePrior)
// form a printer's corner mark in the registration colour; true when
// decided, with matched and the mark's corner. The second path of a decided
// pair is decided (not matched) when it comes next.
bool MatchCornerMarkPair(hostsdk::ArtHandle art, hostsdk::RealPoint* corner, bool* matched, int32_t usePrior);

// The pattern-id readers (ReadMarkPatternId, ReadMarkIdNumber) are in
// engine/job_sending.h.

// False only when all four values are exactly 0.
bool RectIsSet(const hostsdk::RealRect& rect);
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
