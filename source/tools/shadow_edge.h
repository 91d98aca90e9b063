// Shadow and edge ("Plexant Shadow", "Plexant Shadow Remove"): the parts of
// the shadow tool the other artwork tools share, the removal of tagged
// result groups and the deselection of art inside plug-in objects, and the
// Shadow Remove command.
#pragma once
#include <cstdint>
#include <vector>

#include "hostsdk/hostsdk.h"
#include "shell/settings_block.h"

namespace plexant {

inline constexpr const char* kShadowTag = "OrventoPlexantShadowTag";
inline constexpr const char* kShadowDialogName = "Plexant Shadow Dialog";
inline constexpr int32_t kShadowDialogResource = 16070;
inline constexpr int32_t kShadowLayout = 21;

// Shadow functions (shadowFunction).
inline constexpr int32_t kDropShadow = 0;
inline constexpr int32_t kBoxShadow = 1;
inline constexpr int32_t kPerspectiveShadow = 2;
inline constexpr int32_t kCastShadow = 3;
inline constexpr int32_t kEdgeOffsetShadow = 4;

// One run of the Shadow command (the command is modal).
struct ShadowWork {
    hostsdk::ArtHandle sourceGroup = nullptr;    // the result group: art copies and shadow shapes
    std::vector<hostsdk::ArtHandle> artCopies;   // copies of the user's objects, left as they are
    hostsdk::ArtHandle frontGroup = nullptr;     // the united front outline; never transformed
    hostsdk::ArtHandle shadowCopy = nullptr;     // the shadow: frontGroup's paths mapped by ShadowMatrix
    hostsdk::ArtHandle sideGroup = nullptr;      // side faces between the front outline and the shadow
    hostsdk::RealMatrix ShadowMatrix{1, 0, 0, 1, 0, 0};
    hostsdk::RealRect artBounds{};               // bounds of frontGroup
    hostsdk::RealPoint boxCorners[4]{};          // left-top, right-top, right-bottom, left-bottom
    bool colorInGamut = true;
};
extern ShadowWork gShadow;

// The shadow's matrix for the settings and the art's bounds; always finite:
// a cast shadow of art without height is a plain move by the offsets.
hostsdk::RealMatrix ShadowMatrixFor(const SettingsBlock& settings, const hostsdk::RealRect& bounds);

// The shadow set from the untouched front outline for the current settings:
// every path of shadowCopy gets the segments of the same path of frontGroup
// mapped by the matrix, the far ends of every side face follow, the corners
// of the box are moved, and the shadow colour (and the edge stroke) applied.
int32_t ApplyShadowTransform();

// For every path of frontGroup and every segment (curves in five pieces), a
// closed four-anchor face in sideGroup; its first two anchors lie on the
// segment, the last two are set by ApplyShadowTransform.
int32_t BuildShadowSides();

// Deselects every selected art that has plug-in art among its ancestors, so
// that no command moves it out of its plug-in object.
int32_t DeselectPluginArtInternals();

// Of the selection, in set order, every art carrying the tag is disposed; a
// tagged group first gives up its members, which move directly above it in
// their order. Nothing tagged: the caution and UserCanceled. A menu command:
// it reports its failure and reverts the document on one.
int32_t RemoveTaggedArt(const char* tag, int32_t caution);

}  // namespace plexant
