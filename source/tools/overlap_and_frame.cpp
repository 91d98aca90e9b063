// The overlap removal and the extract frame, each one host undo step: a
// failure or a cancel rolls back everything the command did.
//
// The Extract Frame dialog is in tools/extract_frame_dialog.cpp.
#include "tools/overlap_and_frame.h"

#include <algorithm>

#include "art/art_sets.h"
#include "art/host_art_operations.h"
#include "art/selection_preparation.h"
#include "engine/artwork_analysis.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/not_available.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "tools/artwork_commands.h"
#include "tools/extract_frame_dialog.h"

namespace plexant {

void KeepJoinValid(char (&join)[32]) {
    if (!IsJoinTypeKey(join)) CopyUtf8Cut(join, sizeof join, kRoundJoinKey);
}

namespace {

// Ends a failed command: the document as it was, the failure shown.
int32_t RollBack(int32_t code) {
    if (code == 0) return 0;
    ReportUnlessCanceled(code);
    sAIUndo->UndoChanges();
    return code;
}

}  // namespace

// ---- The commands ---------------------------------------------------------------------

int32_t OverlapCommand() {
    return RollBack(CatchErrors([] {
        SetProgressSteps(2);
        RaiseIfError(PrepareAndMergeSelection(1, 0));
    }));
}

int32_t ExtractFrameCommand() {
    if (!HaveDialogs()) return ShowNotAvailable();
    ScopedArtSet outline;
    return RollBack(CatchErrors([&] {
        SettingsBlock& s = *gSettings;
        SetProgressSteps(6);
        RaiseIfError(DeselectUnpaintedPaths());
        hostsdk::LayerHandle frameLayer = nullptr;
        RaiseIfError(NewNumberedLayer(Localize("<kFrameLayerName>"), 0, &frameLayer));
        RaiseIfError(CopySelectionToLayer(frameLayer));
        RaiseIfError(PrepareAndMergeSelection(0, 1));
        StepProgress();
        RaiseIfError(UniteSelection());
        // Art without area leaves no outline: said before the dialog asks for an offset.
        if (CountSelectedPaths() < 1) {
            ShowCaution(kNothingSelectedCaution);
            RaiseIfError(UserCanceled);
        }
        int32_t count = 0;
        RaiseIfError(GetSelectedArtSet(outline.Receive(), &count));

        RaiseIfError(RunExtractFrameDialog());

        StepProgress();
        KeepJoinValid(s.extractFrameJoin);
        const float miterLimit = std::clamp(s.extractFrameMiterLimit, kLeastMiterLimit, kLargestMiterLimit);
        RaiseIfError(OffsetSelection(s.extractFrameOffset, s.extractFrameJoin, miterLimit));
        RaiseIfError(DisposeNonGroupArt(outline.get()));
        hostsdk::ArtSetHandle done = outline.Release();
        RaiseIfError(DisposeArtSet(&done));
        RaiseIfError(NotifySelectionChanged());
        RaiseIfError(UngroupSelection());
        StepProgress();
        RaiseIfError(UniteSelection());
        RaiseIfError(SelectArtOfLayer(frameLayer));
        RaiseIfError(UngroupSelection());
        StepProgress();
        RaiseIfError(UniteSelection());
        // An inward offset that swallowed every shape leaves nothing to cut.
        if (CountSelectedPaths() < 1) {
            ShowCaution(kOffsetTooLargeCaution);
            RaiseIfError(UserCanceled);
        }
        RaiseIfError(TagExtractFrames());
    }));
}

}  // namespace plexant
