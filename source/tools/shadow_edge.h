// Shadow and edge ("Plexant Shadow", "Plexant Shadow Remove"): the parts of
// the shadow tool the other artwork tools share, the removal of tagged
// result groups and the deselection of art inside plug-in objects, and the
// Shadow Remove command.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

inline constexpr const char* kShadowTag = "OrventoPlexantShadowTag";

// Deselects every selected art that has plug-in art among its ancestors, so
// that no command moves it out of its plug-in object.
int32_t DeselectPluginArtInternals();

// Of the selection, in set order, every art carrying the tag is disposed; a
// tagged group first gives up its members, which move directly above it in
// their order. Nothing tagged: the caution and UserCanceled. A menu command:
// it reports its failure and reverts the document on one.
int32_t RemoveTaggedArt(const char* tag, int32_t caution);

}  // namespace plexant
