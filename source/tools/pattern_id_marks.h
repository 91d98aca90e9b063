// The pattern id of the register marks on the Rova-W series: a 12-bit id
// (1 to 4094) drawn as a bar code at each corner of the base rectangle with
// the corner's angle and a parity bar, and the history of the last 20 ids,
// which a new id never repeats.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "tools/register_mark_geometry.h"

namespace plexant {

constexpr int32_t kLargestPatternId = 4094;
constexpr int32_t kPatternIdHistory = 20;

// (frame) Draws a new id and its four bar codes (angles 0, 90, 180, 270 at
// the bottom-right, top-right, top-left and bottom-left corners).
int32_t AddPatternIdMarks(hostsdk::ArtHandle group, const TomboBaseRect& r);
// (frame) A new id none of the history holds; the history, newest first, is
// shifted, takes the id and is stored as the block "TomboPastPatternID".
int32_t NextPatternId(int32_t* id);
// (frame) The bar code of id for the corner (x, y) at angle 0, 90, 180 or 270.
int32_t AddPatternIdBars(hostsdk::ArtHandle group, double x, double y, int32_t id, int32_t angle);

// The source of the draws, seeded once per load: the C library's generator
// unless a test puts its own (null puts the C library's back). A draw is a
// non-negative number; the id is draw mod 4094 + 1.
using PatternIdSource = int (*)();
void SetPatternIdSource(PatternIdSource source);

}  // namespace plexant
