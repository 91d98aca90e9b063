// The register-mark command: one selected axis-aligned rectangle becomes the
// base of a set of register marks. The command chooses the base rectangle,
// runs the register-mark dialog (tools/register_mark_dialog.h) in the variant of the model family (roll and
// printer/cutter, large flatbed, flatbed series), checks the minimum area
// and has the marks made; any failure is undone.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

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

// The stored shape (0..2) and division counts (2..5, 2..10) when valid, else
// their factory values; an old store that kept the shape as a boolean is
// read as such.
void ValidateTomboSettings();

}  // namespace plexant
