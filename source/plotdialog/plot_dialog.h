// The plot dialog "Plexant Plot Dialog".
#pragma once
#include <cstdint>

namespace plexant {

enum PlotDialogMode : int32_t {
    kPlotWholeDocument = 0,
    kPlotSelection = 1,
};

// Plots the document or the selection through the plot dialog.
int32_t OpenPlotDialog(int32_t mode);

}  // namespace plexant
