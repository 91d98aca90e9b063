// The item rows of every dialog's layouts, for the layout registry
// (shell/dialog_builder): dialogs reach them through FindDialogLayout.
#pragma once
#include "shell/dialog_builder.h"

namespace plexant {

// clang-format off
extern const DialogItemRow kPlotPreviewLeftRows[];   // layout 0
extern const DialogItemRow kPlotPreviewRightRows[];  // layout 1
extern const DialogItemRow kPlotDialogRows[];        // layout 2
extern const DialogItemRow kHeadMoveRows[];          // layout 3
extern const DialogItemRow kProgressRows[];          // layout 4
extern const DialogItemRow kSetupRows[];             // layout 5
extern const DialogItemRow kToolSetupRows[];         // layout 6
extern const DialogItemRow kToolSetupGridRows[];     // layout 7
extern const DialogItemRow kToolSetupPictureRows[];  // layout 8
extern const DialogItemRow kMediaNameRows[];         // layout 9
extern const DialogItemRow kLauncherRows[];          // layout 10
extern const DialogItemRow kTrappingRows[];          // layout 11
extern const DialogItemRow kPlotParamRows[];         // layout 12
extern const DialogItemRow kCutPreviewRows[];        // layout 13
extern const DialogItemRow kTomboRollRows[];         // layout 14
extern const DialogItemRow kTomboLargeFlatbedRows[]; // layout 15
extern const DialogItemRow kTomboFlatbedRows[];      // layout 16
extern const DialogItemRow kAboutRows[];             // layout 17
extern const DialogItemRow kAutoCutRows[];           // layout 18
extern const DialogItemRow kFirmwareRows[];          // layout 19
extern const DialogItemRow kWeedRows[];              // layout 20
extern const DialogItemRow kShadowRows[];            // layout 21
extern const DialogItemRow kCaution2Rows[];          // layout 22
extern const DialogItemRow kCautionRows[];           // layout 23
extern const DialogItemRow kCautionNoticeRows[];     // layout 24
extern const DialogItemRow kRipOutputRows[];         // layout 29
extern const DialogItemRow kClampPressRows[];        // layout 30
extern const DialogItemRow kJoinPathRows[];          // layout 31
extern const DialogItemRow kIntroRows[];             // layout 32
extern const DialogItemRow kExtractFrameRows[];      // layout 33
extern const DialogItemRow kLimitHelpRows[];         // layout 34
extern const DialogItemRow kAngleHelpRows[];         // layout 35
// clang-format on

}  // namespace plexant
