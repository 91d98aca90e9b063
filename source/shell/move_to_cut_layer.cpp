// Moving art to the cut layer. Not part of this build yet: it says so.
#include "shell/move_to_cut_layer.h"

#include "shell/not_available.h"

namespace plexant {

int32_t MoveToCutLayer() { return ShowNotAvailable(); }

}  // namespace plexant
