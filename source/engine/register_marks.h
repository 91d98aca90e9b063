// Register marks in the collected art: which art is a register mark (and so
// is not plotted), the search of the four corner marks (tagged marks, and on
// the flatbeds that search marks geometrically printer's crop marks in the
// registration colour), the mark areas of separated and mid-revise marks, and
// the pattern id with its angle.
#pragma once
#include <cstdint>
#include <string>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr const char* kTomboIdTag = "OrventoPlexantTomboIDTag";

// ---- The mark filter -----------------------------------------------------------------------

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
// pair is decided (not matched) when it comes next, and only then.
bool MatchCornerMarkPair(hostsdk::ArtHandle art, hostsdk::RealPoint* corner, bool* matched, int32_t usePrior);
// Forgets a pending pair: every walk over the art starts with it.
void ResetCornerMarkPairs();

// ---- The corner-mark search -----------------------------------------------------------------

// The register-mark page's search: the tagged marks, then on the flatbed
// mark-search models the crop marks. rect spans the four mark points (top >=
// bottom), sizeMm is the tagged marks' size (0 for crop marks). TomboNotFound,
// TooManyTombo, TomboInvalid (also for marks spanning no area) or a host code.
int32_t FindRegisterMarks(hostsdk::RealRect* rect, int32_t* sizeMm);
// The tagged marks alone: the square or circle marks on the flatbed
// mark-search models when there are any (`roundMarks` set), else the L-shaped
// marks. On the models with intermediate marks the fourth mark's value gives
// `midMarkDirection` (0 or 1) and `midMarkRowCount` (2..10), TomboInvalid
// for another value.
int32_t FindTaggedRegisterMarks(hostsdk::RealRect* rect, int32_t* sizeMm);
// The four marks carrying `tag`. (frame)
int32_t ReadTaggedMark(hostsdk::RealRect* rect, int32_t* sizeMm, const char* tag);
// The art holds four square or circle corner marks.
bool FindRoundedMarks();
// Printer's crop marks: four pairs whose corners are the four distinct corners
// of one rectangle. (frame)
int32_t FindCornerMarks(hostsdk::RealRect* rect);
// Grows rect by one L-shaped mark's corner (its middle anchor); the first
// mark (count 0) starts it. TomboInvalid for a path that is not a 3-anchor
// path. (frame)
int32_t ExtendBoundsByMark(hostsdk::ArtHandle mark, int count, hostsdk::RealRect* rect);

// ---- Mark areas -----------------------------------------------------------------------------

// The separated and mid-revise marks between the corners of `markRect`:
// `midMarkPairCount` and `markRowRects` in their order along the rows (as the
// preview shows them), the unused areas zeroed. (frame)
int32_t FindSeparatedMarks();
// The areas of `count` mark points in two rows. TomboInvalid for an odd count
// or points that are not two rows, TooManyTombo for more areas than there
// are rows to keep. (frame)
int32_t ArrangeMarkAreas(hostsdk::RealPoint* points, int count);
// |a - b| < 0.001.
bool NearlyEqual(float a, float b);

// ---- Pattern id -----------------------------------------------------------------------------

// 1 and the text before the first "_" (the whole value when it has none) of
// the first mark id tag in the collected layer entries with a non-empty one;
// else 0 and an empty text. A tag lookup failure is 0.
int ReadMarkPatternId(std::string* text);
// The number after the "_" of the mark id tag whose path's first anchor is
// lowest, among the collected layer entries' paths, plus the layout rotation,
// in 0..359 (degrees); the rotation alone when no tag has a number.
int ReadMarkIdNumber();
// A whole decimal integer, nothing before or after it.
bool ParseDecimal(const std::string& text, int* value);

}  // namespace plexant
