// The register marks the plug-in draws around a base rectangle: the mark
// layer and group, corner or square marks, separation and mid-revise marks,
// surround fills, the direction mark and the optional frame, each piece
// tagged and painted in the two register spot colours. The tags and colours
// are what the mark recognition and the plot engine read back.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Tags the marks carry (type "string").
constexpr const char* kTomboTag = "OrventoPlexantTomboTag";
constexpr const char* kSquareTomboTag = "OrventoPlexantSquareTomboTag";
constexpr const char* kSquareSepTomboTag = "OrventoPlexantSquareSepTomboTag";
constexpr const char* kMidReviseTomboTag = "OrventoPlexantMidReviseTomboTag";
constexpr const char* kSquareTomboLinTag = "OrventoPlexantSquareTomboLinTag";
constexpr const char* kTomboRoundTag = "OrventoPlexantTomboRoundTag";
// The direction mark and the pattern-id bars.
constexpr const char* kTomboIdBarTag = "OrventoPlexantTomboIDTag";

// The spot colours of the marks and of their surround fills.
constexpr const char* kRegisterMarkColorName = "Orvento Register Mark";
constexpr const char* kSurroundColorName = "Around Orvento Register Mark";

// The base rectangle from its anchors 0 and 2, with x1 <= x2 and y1 <= y2
// (document points, y up).
struct TomboBaseRect {
    double x1, y1, x2, y2;
};

// (frame) Makes the marks for the selected base rectangle on a new printed
// mark layer, which becomes the current layer. What was made before a
// failure stays for the caller's undo.
int32_t CreateTomboMarks(hostsdk::ArtHandle base);
// (frame) A copy of the base rectangle (still the selection) on a new
// numbered frame layer, tagged as an extract frame.
int32_t AddTomboFrame(hostsdk::ArtHandle base);

// (frame) Path styles in the register colours, each making sure its colour
// and swatch exist and hold their fixed definition: a stroke of `width` pt,
// a fill, and the surround fill.
int32_t RegisterStrokeStyle(hostsdk::PathStyle* style, float width);
// Kept as part of the module's interface; nothing calls it yet, since the
// direction mark takes the same fill inside its own error frame (FillStyleOf).
int32_t RegisterFillStyle(hostsdk::PathStyle* style);
int32_t SurroundFillStyle(hostsdk::PathStyle* style);

// (raises) A new open or closed path of corner anchors inside `group` on top
// (or at the bottom), tagged `tag` with `value` and styled.
hostsdk::ArtHandle AddMarkPath(hostsdk::ArtHandle group, int16_t placement, const char* tag, const char* value,
                               const hostsdk::PathStyle& style, const hostsdk::RealPoint* points, int16_t count,
                               bool closed);

}  // namespace plexant
