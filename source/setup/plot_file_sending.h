// The "Plexant FilePlot" command: sends a saved plot file to the plotter
// unchanged, as a plot to the port would have sent it.
#pragma once
#include <cstdint>

namespace plexant {

// (frame) Asks for the file with the host's open-file dialog and sends it
// with progress; nothing when the user declines. A failure other than a
// cancel is reported; the code is returned.
int32_t SendPlotFileCommand();

}  // namespace plexant
