// The item rows of the plot dialog family's layouts, for the layout registry
// (shell/dialog_builder): dialogs reach them through FindDialogLayout.
#pragma once
#include "shell/dialog_builder.h"

namespace plexant {

extern const DialogItemRow kPlotPreviewLeftRows[];   // layout 0
extern const DialogItemRow kPlotPreviewRightRows[];  // layout 1
extern const DialogItemRow kPlotDialogRows[];        // layout 2
extern const DialogItemRow kHeadMoveRows[];          // layout 3
extern const DialogItemRow kPlotParamRows[];         // layout 12
extern const DialogItemRow kCutPreviewRows[];        // layout 13
extern const DialogItemRow kAutoCutRows[];           // layout 18
extern const DialogItemRow kClampPressRows[];        // layout 30

}  // namespace plexant
