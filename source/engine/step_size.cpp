// Step size and step-to-point conversion.
#include "engine/step_size.h"

#include <cmath>

#include "art/plot_units.h"
#include "shell/c_locale.h"
#include "shell/settings_block.h"

namespace plexant {

namespace {

constexpr float kDefaultStepMm = 0.025f;

}  // namespace

float StepSizeMm() {
    float step = 0.0f;
    if (gSettings == nullptr || ScanC(gSettings->stepSize, "%f", &step) != 1) return kDefaultStepMm;
    // A step of zero or less (or no finite number) would make every coordinate infinite.
    if (!(step > 0.0f) || !std::isfinite(step)) return kDefaultStepMm;
    return step;
}

float StepsToPoints(double steps, float stepMm) { return static_cast<float>(steps * stepMm * kPointsPerMm); }

float PointsToSteps(float points) { return PointsToMm(points) / StepSizeMm(); }

}  // namespace plexant
