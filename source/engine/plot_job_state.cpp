// The plot job record and its accessors.
#include "engine/plot_job_state.h"

namespace plexant {

// Static storage zeroes the record before the first job: its handles, file pointers and path names
// start empty, pathCount and pendingBytes are 0, and both pass flags are off.
PlotJobState gPlotJob;

void SetPlotOrigin(double x, double y) {
    gPlotJob.plotOriginX = x;
    gPlotJob.plotOriginY = y;
}

// The origin is stored in double precision and narrowed here.
float PlotOriginX() { return static_cast<float>(gPlotJob.plotOriginX); }
float PlotOriginY() { return static_cast<float>(gPlotJob.plotOriginY); }

void SetFirstPass(int first) { gPlotJob.firstPass = first; }
void SetLastPass(int last) { gPlotJob.lastPass = last; }
int IsFirstPass() { return gPlotJob.firstPass != 0 ? 1 : 0; }
int IsLastPass() { return gPlotJob.lastPass != 0 ? 1 : 0; }

}  // namespace plexant
