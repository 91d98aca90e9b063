// Previews of document art in a dialog's user item: the art drawn by the
// host's art drawing into an image port, hairlines kept thin, and the port's
// pixels copied over the item's background.
#pragma once
#include <cstdint>
#include <functional>

#include "hostsdk/hostsdk.h"

namespace plexant {

// One art drawn into the port with the data's matrix; a path's stroke is
// drawn hairlineWidth pixels wide when hairlineWidth > 0.
void DrawArtInPreview(hostsdk::DrawArtData* data, hostsdk::ArtHandle art, float hairlineWidth);

// What the art of a preview lies on.
enum class PreviewGround { kWindow, kWhiteSunken };

// A width x height preview on the window's background (or on white in a
// sunken frame): drawArt draws into the port (data holds the port and its
// rectangle; the matrix is the caller's to set); then extra (when set) draws
// over the result with the drawer. Raises what fails.
void DrawArtPreview(hostsdk::DrawerRef drawer, int32_t width, int32_t height,
                    const std::function<void(hostsdk::DrawArtData*)>& drawArt,
                    const std::function<void(hostsdk::DrawerRef)>& extra = nullptr,
                    PreviewGround ground = PreviewGround::kWindow);

}  // namespace plexant
