// The register-mark dialog in its three layouts (roll and printer/cutter,
// large flatbed, flatbed series): the mark shape, size and line width, the
// recommended size for the base rectangle, and the separation and
// mid-mark options of the models that have them.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

inline constexpr const char* kTomboDialogName = "Plexant Tombo Dialog";
inline constexpr int32_t kTomboDialogResource = 16064;
inline constexpr int32_t kTomboRollLayout = 14;
inline constexpr int32_t kTomboLargeFlatbedLayout = 15;
inline constexpr int32_t kTomboFlatbedLayout = 16;

// Runs the modal dialog in the layout of the model family on the settings:
// 0 after OK, UserCanceled for any other end, or what its init failed with
// (reported there).
int32_t RunTomboDialog();

// True when the host's rulers are in inches: the dialog then shows lengths
// in inches.
bool RulerInInches();

// The shown mark size: the length rounded up to whole millimetres; and the
// shown line width, rounded down to tenths of a millimetre. Both first round
// the millimetres to 0.001 mm, so that a value typed in whole (or tenth)
// millimetres reopens as typed.
float CeilToWholeMillimetre(float points);
float FloorToTenthMillimetre(float points);

// The recommended mark size in mm for the dialog's current items.
int32_t RecommendedTomboSize(hostsdk::DialogRef dialog);
// Refreshes the recommended-size text and the size flag, shown when the
// entered size is below the recommended one.
void ShowRecommendedTomboSize(hostsdk::DialogRef dialog);

hostsdk::HostError InitTomboDialogRoll(hostsdk::DialogRef dialog) noexcept;
hostsdk::HostError InitTomboDialogLargeFlatbed(hostsdk::DialogRef dialog) noexcept;
hostsdk::HostError InitTomboDialogFlatbed(hostsdk::DialogRef dialog) noexcept;

}  // namespace plexant
