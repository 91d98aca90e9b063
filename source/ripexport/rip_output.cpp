// Print-and-cut export. Not part of this build yet: it says so.
#include "ripexport/rip_output.h"

#include "shell/not_available.h"

namespace plexant {

int32_t RunRipOutput() { return ShowNotAvailable(); }

}  // namespace plexant
