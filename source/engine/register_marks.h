// Register marks in the collected art: which art is a register mark (and so
// is not plotted), and the rectangle the tagged marks span.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// (raises) True when the art carries one of the register-mark tags; a tag
// lookup that fails otherwise than "not found" is raised.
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

// The rectangle over the four tagged register marks' points (the centre of
// each round mark's bounds, or the corner anchor of each L-shaped mark) and
// the size of the last in whole millimetres: the square or circle marks on
// the flatbed mark-search models when there are any, else the L-shaped marks.
// TomboNotFound with fewer than four, TooManyTombo with more, TomboInvalid
// for an L-shaped mark that is not a 3-anchor path or for marks spanning no
// area (all on one line).
int32_t FindTaggedMarks(hostsdk::RealRect* rect, int32_t* sizeMm);
// Grows rect by one L-shaped mark's corner (its middle anchor); the first
// mark (count 0) starts it. TomboInvalid for a path that is not a 3-anchor
// path. (frame)
int32_t ExtendBoundsByMark(hostsdk::ArtHandle mark, int count, hostsdk::RealRect* rect);
// The full register-mark search: the tagged marks. Marks drawn as plain
// corner lines are recognised by the plot dialog's mark search, not here.
int32_t FindRegisterMarkRect(hostsdk::RealRect* rect, int32_t* sizeMm);

}  // namespace plexant
