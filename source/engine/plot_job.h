// The plot job: what the plot dialog's Plot button and the cut preview run.
// It checks the output target (the plot file, or the plotter's identity and
// cutting area), then runs one pass for the whole layout, or one pass per
// tile to plot from the last tile to the first: plot matrix, collection and
// sort of the paths, divide cut, spool, plot data, job sending. Every way
// out puts back the numeric locale, the layout values a tiled job moves, and
// the document (the job's plot layer is deleted, no spool is left behind).
#pragma once
#include <cstdint>

namespace plexant {

// RecalcPlotLayout code that lays out the tile `currentTile`.
constexpr int32_t kTileLayoutCode = 9;

// Runs the job. 0 when it completed or the over-sheet question was
// declined; UserCanceled when the user cancelled the sort, the plot data or
// the replay (which ends at a path boundary with the tool up and the job's
// trailer) or declined the cross-cut question; otherwise the code of the
// failing step. A cancelled plot to a file leaves the file of that name as
// it was. Shows no error itself: the caller reports the code.
int32_t RunPlot();

// The layout of one tile before its pass: the plot dialog's
// RecalcPlotLayout unless a test sets another procedure (null sets it back).
using PlotLayoutProc = void (*)(int32_t code);
void SetPlotLayoutProc(PlotLayoutProc proc);

}  // namespace plexant
