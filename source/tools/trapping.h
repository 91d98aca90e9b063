// Trapping ("Plexant Filter Trapping", TrappingCommand in
// tools/artwork_commands.h): for artwork cut from coloured sheets laid on top
// of each other, each colour's pieces are enlarged under the colours above
// it by the trap width. The user orders the colours from top to bottom in the
// Trapping dialog; from the bottom colour up, the host's trap effect builds
// the band between the colour and every colour above it and the band is
// united with the colour's pieces; at the end every piece has its own colour
// again and all pieces are stacked in one new group in the chosen order.
#pragma once
#include <cstdint>

#include "art/art_sets.h"
#include "hostsdk/hostsdk.h"

namespace plexant {

inline constexpr const char* kTrapTag = "OrventoPlexantTrapTag";
inline constexpr size_t kTrapColorTextSize = 104;

// One distinct fill colour of the pieces, as the dialog lists it.
struct TrapColorEntry {
    hostsdk::Color color;
    char text[kTrapColorTextSize];  // DescribeTrapColor
};

// One piece of the work.
struct TrapArtEntry {
    int16_t type;               // kPathArt or kCompoundPathArt
    hostsdk::ArtHandle art;     // null once consumed
    hostsdk::PathStyle style;   // the piece's style when it came in
    int32_t level;              // 0 the bottom colour .. n - 1 the top one; -1 consumed
};

// UserCanceled when a selected path has a stroke and the user refuses the
// caution that says only the fills are used.
int32_t ConfirmStrokedTrapArt();
// The list cleared, then the selected paths and compound paths (a compound
// path standing for its members), last of the host's list first.
int32_t CollectSelectedPathsForTrap(ArtList* pieces);
// The colour table of the pieces (closed filled ones; others are left out
// and stay as they are), the Trapping dialog (tools/trapping_dialog.h), then
// the art table by level.
int32_t BuildTrapColorTable(const ArtList& pieces);
// The style on a path, or on every member of a compound path.
int32_t SetStyleDeep(hostsdk::ArtHandle art, const hostsdk::PathStyle& style);
// The style of a path, or of the first member of a compound path.
int32_t GetStyleOfPathOrFirstChild(hostsdk::ArtHandle art, hostsdk::PathStyle* style);
// "Gray=25", "C=10 M=20 Y=30 K=40", "R=255 G=128 B=0", a spot colour's
// name (at most 100 bytes, whole characters), "Pattern" or "Gradient".
int32_t DescribeTrapColor(const hostsdk::Color& color, char (&text)[kTrapColorTextSize]);

}  // namespace plexant
