// Points to plotter steps.
#include "engine/plot_units.h"

#include "engine/step_size.h"

namespace plexant {

float PointsToMm(float points) { return static_cast<float>(points * kMmPerPoint); }

float PointsToSteps(float points) { return PointsToMm(points) / StepSizeMm(); }

}  // namespace plexant
