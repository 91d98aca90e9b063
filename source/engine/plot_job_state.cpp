// The plot job record and its accessors.
#include "engine/plot_job_state.h"

namespace plexant {

PlotJobState gPlotJob;

void SetPlotOrigin(double x, double y) {
    gPlotJob.plotOriginX = x;
    gPlotJob.plotOriginY = y;
}

float PlotOriginX() { return static_cast<float>(gPlotJob.plotOriginX); }
float PlotOriginY() { return static_cast<float>(gPlotJob.plotOriginY); }

}  // namespace plexant
