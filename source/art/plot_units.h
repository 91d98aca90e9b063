// Units and the constants every length and angle is measured with: points
// per millimetre, π at single precision, the curve parameters near a
// segment's ends, and the display units the dialogs show lengths in. The
// conversion from document points to plotter steps is in engine/step_size.h.
#pragma once
#include <cstdint>
#include <numbers>

namespace plexant {

// ---- Constants ---------------------------------------------------------------------

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerMm = 72.0 / kMmPerInch;  // 2.834645669291339
constexpr double kMmPerPoint = kMmPerInch / 72.0;   // 0.35277777777777775
constexpr float kMillimetrePt = static_cast<float>(kPointsPerMm);       // 2.8346457f
constexpr float kCentimetrePt = static_cast<float>(10 * kPointsPerMm);  // 28.346457f

// π and the quarter turns, counter-clockwise in the y-up page, at single
// precision: the angles are held in floats wherever they are used.
constexpr float kPi = std::numbers::pi_v<float>;  // 3.1415927410125732
constexpr float kTwoPi = 2 * kPi;
constexpr float kQuarterTurn = kPi / 2;
constexpr float kHalfTurn = kPi;
constexpr float kThreeQuarterTurn = 3 * kPi / 2;
// π to seven figures in double precision: the divide cut has always measured
// its turn angles in degrees with it, and its split decisions stay as they were.
constexpr double kPiSevenFigures = 3.1415927;

// The curve parameters at which a segment's direction near its start and
// near its end is taken.
constexpr float kNearStartT = 0.1f;
constexpr float kNearEndT = 0.9f;

// ---- Display units -----------------------------------------------------------------

// A unit the dialogs show lengths in, by the key the "Unit" setting holds.
struct DisplayUnit {
    const char* key;             // "<kUnitCm>", "<kUnitMm>", "<kUnitInch>" or "<kUnitPt>"
    double perPoint;             // shown value = points x perPoint, rounded to single precision
    double rulerStep;            // points per counted unit on the rulers, to seven figures
    int32_t itemUnitCode;        // the unit code of the dialog items (hostsdk::kUnit...)
    float sizeSmall, sizeLarge;  // item increments of sheet, origin, size and tile-size items, points
    float fineSmall, fineLarge;  // of margins, spacing, mark sizes, overlap and cut margin, points
};

// The unit of a key; points for any other key, null included.
const DisplayUnit& DisplayUnitFor(const char* key);

// Points to millimetres, rounded to single precision.
float PointsToMm(float points);

}  // namespace plexant
