// The one conversion from document points to plotter steps. Both steps of
// it round to single precision, as every coordinate the engine writes does.
#pragma once

namespace plexant {

constexpr double kMmPerPoint = 0.35277777777777775;

// Points to steps: (points x mm per point, as a float) / StepSizeMm(), as a float.
float PointsToSteps(float points);

// Points to millimetres, rounded to single precision.
float PointsToMm(float points);

}  // namespace plexant
