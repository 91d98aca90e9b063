// The plot dialog. Not part of this build yet: it says so.
#include "plotdialog/plot_dialog.h"

#include "shell/not_available.h"

namespace plexant {

int32_t OpenPlotDialog(int32_t) { return ShowNotAvailable(); }

}  // namespace plexant
