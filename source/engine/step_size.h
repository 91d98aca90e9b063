// The plotter step size and the conversions between plotter steps and points.
#pragma once

namespace plexant {

// The `stepSize` setting (e.g. "0.025mm") in mm, read in the "C" locale;
// 0.025 when it holds no number or one not above zero.
float StepSizeMm();

// Plotter steps to points: v x step x 72 / 25.4, rounded to single precision.
float StepsToPoints(double steps, float stepMm);

// Points to steps: (points x mm per point, as a float) / StepSizeMm(), as a float.
float PointsToSteps(float points);

}  // namespace plexant
