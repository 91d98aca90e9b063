// The register-mark command: one selected axis-aligned rectangle becomes the
// base of a set of register marks. The command chooses the base rectangle,
// runs the register-mark dialog in the variant of the model family (roll and
// printer/cutter, large flatbed, flatbed series), checks the minimum area
// and has the marks made; any failure is undone.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

inline constexpr const char* kTomboDialogName = "Plexant Tombo Dialog";
inline constexpr int32_t kTomboDialogResource = 16064;
inline constexpr int32_t kTomboRollLayout = 14;
inline constexpr int32_t kTomboLargeFlatbedLayout = 15;
inline constexpr int32_t kTomboFlatbedLayout = 16;

// MakeTomboCommand is declared with the other artwork commands
// (tools/artwork_commands.h).

// (frame) The one selected path, when it is an axis-aligned rectangle with
// two sides of non-zero length; otherwise caution 22 and UserCanceled.
int32_t GetTomboBaseRectangle(hostsdk::ArtHandle* art);
// A closed path of 4 corner anchors whose consecutive anchors share x or y.
bool IsAxisAlignedRectangle(hostsdk::ArtHandle art);
// (frame) |anchor 2 - anchor 0| in x and y, each rounded to float.
int32_t MeasureBaseRectangle(hostsdk::ArtHandle art, double* width, double* height);
// True when the base rectangle (tomboBaseWidth, tomboBaseHeight) leaves
// every mark area at least 49.999 mm wide and high on the models and
// settings that need it.
bool CheckTomboArea();

// The shown mark size: the length rounded up to whole millimetres; and the
// shown line width, rounded down to tenths of a millimetre. Both first round
// the millimetres to 0.001 mm, so that a value typed in whole (or tenth)
// millimetres reopens as typed.
float CeilToWholeMillimetre(float points);
float FloorToTenthMillimetre(float points);

// The stored shape (0..2) and division counts (2..5, 2..10) when valid, else
// their factory values; an old store that kept the shape as a boolean is
// read as such.
void ValidateTomboSettings();

// The recommended mark size in mm for the dialog's current items.
int32_t RecommendedTomboSize(hostsdk::DialogRef dialog);
// Refreshes the recommended-size text (item 14) and the flag (item 13).
void ShowRecommendedTomboSize(hostsdk::DialogRef dialog);

hostsdk::HostError InitTomboDialogRoll(hostsdk::DialogRef dialog) noexcept;
hostsdk::HostError InitTomboDialogLargeFlatbed(hostsdk::DialogRef dialog) noexcept;
hostsdk::HostError InitTomboDialogFlatbed(hostsdk::DialogRef dialog) noexcept;

}  // namespace plexant
