// The plot job driver.
//
// Divisions: the job's parts (output target, one pass, tiled passes,
// clean-up); RunPlot, under the "C" numeric locale.
#include "engine/plot_job.h"

#include "engine/divide_cut.h"
#include "engine/job_sending.h"
#include "engine/layout_model.h"
#include "engine/plot_data.h"
#include "engine/plot_files.h"
#include "engine/plot_job_state.h"
#include "engine/plot_paths.h"
#include "engine/plot_transforms.h"
#include "engine/plotter_queries.h"
#include "shell/c_locale.h"
#include "shell/dialog_ids/plot.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

namespace {

using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

PlotLayoutProc gLayoutProc = nullptr;

void RecalcLayout(int32_t code) {
    if (gLayoutProc != nullptr)
        gLayoutProc(code);
    else
        RecalcPlotLayout(code);
}

// ---- Parts of the job ----------------------------------------------------------------

// What the clean-up after a failure must put back.
struct JobUndo {
    bool layoutSaved = false;  // a tiled job moved the layout
};

// The output target: the plot file, or a plotter of the maker that reports
// its cutting area. Raises the step's code.
void PrepareOutput() {
    if (gSettings->outputToFile != 0) {
        RaiseIfError(OpenPlotFile());
        RaiseIfError(UpdateCuttingArea());
        return;
    }
    if (RovaWMarksWithIdCheck() == 0 && IsJapaneseUi() == 0) RaiseIfError(CheckPlotterIdentity());
    if (IsFlatbedModel() != 0 || PlotterReadsRegisterMarks() == 0 || IsRegisterMarkMode() == 0)
        RaiseIfError(UpdateCuttingArea());
    if (IsFlatbedFrameCutPass() != 0 && !AskCaution(kCrossCutCaution)) RaiseIfError(UserCanceled);
}

// The plot matrix of the pass in the plotter's axes.
void PassMatrix(RealMatrix* m, RealRect* bounds) {
    BuildPlotMatrix(m, bounds);
    const RealPoint origin{PlotOriginX(), PlotOriginY()};
    ApplyPlotterAxes(m, *bounds, origin);
}

// The passes of a tiled layout, from the last tile to plot to the first.
// *cancelled is set when the user cancelled the sort, the plot data or the
// replay of a tile; no later tile is plotted, the feed still runs.
void RunTiledPasses(JobUndo* undo, int32_t* cancelled) {
    SettingsBlock& s = *gSettings;
    PlotJobState& job = gPlotJob;
    job.savedOriginY = s.originY;
    job.savedTotalWidth = s.totalWidth;
    job.savedTotalHeight = s.totalHeight;
    job.tileFeedHeight = s.totalHeight;
    undo->layoutSaved = true;

    const CollectedArtwork& c = s.collected;
    const auto* tiles = static_cast<const TileEntry*>(c.tiles);
    const int32_t tileCount = tiles != nullptr ? c.tileCount : 0;
    int32_t first = tileCount;
    for (int32_t k = 0; k < tileCount; ++k)
        if (tiles[k].included != 0) {
            first = k;
            break;
        }
    SetLastPass(0);
    SetFirstPass(1);
    for (int32_t k = tileCount - 1; k >= 0; --k) {
        if (tiles[k].included == 0) continue;
        if (k == first) SetLastPass(1);
        s.collected.currentTile = k;
        RecalcLayout(kTileLayoutCode);
        RealMatrix m{};
        RealRect bounds{};
        PassMatrix(&m, &bounds);
        RaiseIfError(CollectAndSortPlotPaths(m, cancelled));
        if (*cancelled != 0) {
            FreePlotPaths();
            break;
        }
        RaiseIfError(PrepareDivideCutPaths(m, static_cast<PlotPathRecord*>(job.pathRecords), job.pathCount));
        RaiseIfError(OpenSpool());
        RaiseIfError(MakePlotData(m, cancelled));
        if (*cancelled == 0) RaiseIfError(SendPlotJob(cancelled));
        // The next tile lies beyond this one and its cutting margin.
        s.originY = s.totalHeight + s.tilCutMargin + s.originY;
        CloseSpool();
        FreePlotPaths();
        SetFirstPass(0);
        if (*cancelled != 0) break;
    }
    RaiseIfError(FeedAfterPlot(s.originY - s.tilCutMargin));
    s.originY = job.savedOriginY;
    s.totalWidth = job.savedTotalWidth;
    s.totalHeight = job.savedTotalHeight;
    undo->layoutSaved = false;
}

// The one pass of an untiled layout.
void RunSinglePass(int32_t* cancelled) {
    PlotJobState& job = gPlotJob;
    SetLastPass(1);
    SetFirstPass(1);
    RealMatrix m{};
    RealRect bounds{};
    PassMatrix(&m, &bounds);
    if (FlatbedMarksWithMidMarks() != 0 || TarnexMarksWithMidMarks() != 0) AlignToRegisterMarks(&m);
    const bool frameCut = IsTarnexFrameCutPass() != 0;
    if (!frameCut) RaiseIfError(CollectAndSortPlotPaths(m, cancelled));
    if (*cancelled == 0) {
        const bool paths = job.pathCount > 0 && !frameCut;
        if (paths)
            RaiseIfError(PrepareDivideCutPaths(m, static_cast<PlotPathRecord*>(job.pathRecords), job.pathCount));
        RaiseIfError(OpenSpool());
        if (paths) RaiseIfError(MakePlotData(m, cancelled));
        if (*cancelled == 0) RaiseIfError(SendPlotJob(cancelled));
        CloseSpool();
    }
    FreePlotPaths();
}

// Deletes the job's plot layer with everything copied into it.
// On failure the layer is kept so that the clean-up can try again.
int32_t DeletePlotLayer() {
    PlotJobState& job = gPlotJob;
    if (job.plotLayer == nullptr) return 0;
    const int32_t code = sAILayer->DeleteLayer(job.plotLayer);
    if (code == 0) job.plotLayer = nullptr;
    return code;
}

// After a failure: nothing of the job is left open or behind. A plot file
// begun is removed (a file of that name from before stays as it was).
void CleanUpFailedJob(const JobUndo& undo) {
    CloseSpool();
    DiscardPlotFile();
    FreePlotPaths();
    DeletePlotLayer();
    gPlotJob.plotLayer = nullptr;
    if (undo.layoutSaved) {
        SettingsBlock& s = *gSettings;
        s.originY = gPlotJob.savedOriginY;
        s.totalWidth = gPlotJob.savedTotalWidth;
        s.totalHeight = gPlotJob.savedTotalHeight;
    }
}

}  // namespace

void SetPlotLayoutProc(PlotLayoutProc proc) { gLayoutProc = proc; }

// ---- RunPlot --------------------------------------------------------------------------

int32_t RunPlot() {
    if (gSettings == nullptr || sAILayer == nullptr) return hostsdk::kBadParameterError;
    const NumericCLocale locale;
    if (gSettings->previewOutput == 0 && gSettings->overSheetWarningShown != 0 && !AskCaution(kOverSheetCaution))
        return 0;

    JobUndo undo;
    const int32_t code = CatchErrors([&] {
        // The spool folder is this plot's until it ends: a second plot from it is told, not mixed in.
        RaiseIfError(LockSpool());
        SetPlotOrigin(0, 0);
        gPlotJob.plotLayer = nullptr;
        RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &gPlotJob.plotLayer));
        PrepareOutput();
        int32_t cancelled = 0;
        if (SeparationIsTiles() != 0)
            RunTiledPasses(&undo, &cancelled);
        else
            RunSinglePass(&cancelled);
        // A cancelled plot keeps no plot file: the clean-up removes it with the layer.
        if (cancelled != 0) RaiseIfError(UserCanceled);
        if (gSettings->outputToFile != 0) RaiseIfError(ClosePlotFile());
        RaiseIfError(DeletePlotLayer());
    });
    if (code != 0) CleanUpFailedJob(undo);
    UnlockSpool();
    return code;
}

}  // namespace plexant
