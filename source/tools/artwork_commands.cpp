// The artwork tools' menu commands not part of this build yet: each says so.
// The others live in their tools' own files.
#include "tools/artwork_commands.h"

#include "shell/not_available.h"

namespace plexant {

int32_t MakeTomboCommand(hostsdk::MenuMessage*) { return ShowNotAvailable(); }

}  // namespace plexant
