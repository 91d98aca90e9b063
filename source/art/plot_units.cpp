// The display units and points to millimetres.
#include "art/plot_units.h"

#include <cstring>

#include "hostsdk/adm_suites.h"

namespace plexant {

namespace {

// Looks up a display unit by key in a fixed table of scale factors and item increments, and
// converts points to millimetres with the factor the millimetre entry holds.
constexpr float kCentimetre = kCentimetrePt;
constexpr float kMillimetre = kCentimetre / 10;

// clang-format off
constexpr DisplayUnit kDisplayUnits[] = {
    {"<kUnitCm>", kMmPerPoint / 10, 28.346457, hostsdk::kUnitCentimetres, kCentimetre, 10 * kCentimetre,
     kMillimetre, kCentimetre},
    {"<kUnitMm>", kMmPerPoint, 2.8346457, hostsdk::kUnitMillimetres, kCentimetre, 10 * kCentimetre, kMillimetre,
     kCentimetre},
    {"<kUnitInch>", 1.0 / 72, 72.0, hostsdk::kUnitInches, 72.0f, 720.0f, 7.2f, 72.0f},
    {"<kUnitPt>", 1.0, 1.0, hostsdk::kUnitPoints, 10.0f, 100.0f, 1.0f, 10.0f},
};
// clang-format on
constexpr const DisplayUnit& kPointUnit = kDisplayUnits[3];

}  // namespace

const DisplayUnit& DisplayUnitFor(const char* key) {
    // strcmp needs a real string, so null is answered before the search.
    if (key == nullptr) return kPointUnit;
    for (const DisplayUnit& unit : kDisplayUnits)
        if (std::strcmp(unit.key, key) == 0) return unit;
    // The fallback is bound by position, index 3, so reordering the table would change it.
    return kPointUnit;
}

// Multiplied in double and rounded once at the end: 72 points give 25.4f.
float PointsToMm(float points) { return static_cast<float>(points * kMmPerPoint); }

}  // namespace plexant
