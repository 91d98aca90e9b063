// Sending a saved plot file. Not part of this build yet: it says so.
#include "setup/plot_file_sending.h"

#include "shell/not_available.h"

namespace plexant {

int32_t SendPlotFileCommand() { return ShowNotAvailable(); }

}  // namespace plexant
