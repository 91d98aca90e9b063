// Sending a saved plot file to the plotter.
#pragma once
#include <cstdint>

namespace plexant {

int32_t SendPlotFileCommand();

}  // namespace plexant
