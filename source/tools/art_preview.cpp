// Previews of document art in dialog items through the host's art drawing.
#include "tools/art_preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "art/art_access.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/suites.h"

namespace plexant {

// The width is changed on the document's own path for the time of the drawing, and the stored
// style is put back afterwards, whether or not the drawing succeeded.
void DrawArtInPreview(hostsdk::DrawArtData* data, hostsdk::ArtHandle art, float hairlineWidth) {
    data->art = art;
    const bool path = ArtTypeOf(art) == hostsdk::kPathArt && hairlineWidth > 0;
    hostsdk::PathStyle stored{};
    if (path) {
        RaiseIfError(sAIPathStyle->GetPathStyle(art, &stored));
        const hostsdk::RealMatrix& m = data->matrix;
        // The longer of the two transformed unit vectors gives the matrix's scale. At a scale of
        // 0.5 a hairline of 1 pixel needs a stroke of 1 / 0.5 = 2, which the matrix brings back to
        // 1. A scale of 0 keeps the stored width, so nothing is divided by zero.
        const float sc = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
        hostsdk::PathStyle thin = stored;
        thin.stroke.width = sc > 0 ? hairlineWidth / sc : stored.stroke.width;
        RaiseIfError(sAIPathStyle->SetPathStyle(art, &thin));
    }
    // Errors are caught here rather than passed on, since the style must be restored first.
    const int32_t code = CatchErrors([&] {
        RaiseIfError(sAIDrawArt->BeginDrawArt(data));
        // The code is held until EndDrawArt has run, so a begun drawing is also ended when DrawArt
        // fails.
        const int32_t drawn = sAIDrawArt->DrawArt(data);
        RaiseIfError(sAIDrawArt->EndDrawArt(data));
        RaiseIfError(drawn);
    });
    // If the restore fails too, its error is the one raised, ahead of the drawing's.
    if (path) RaiseIfError(sAIPathStyle->SetPathStyle(art, &stored));
    RaiseIfError(code);
}

void DrawArtPreview(hostsdk::DrawerRef drawer, int32_t width, int32_t height,
                    const std::function<void(hostsdk::DrawArtData*)>& drawArt,
                    const std::function<void(hostsdk::DrawerRef)>& extra, PreviewGround ground) {
    if (width <= 0 || height <= 0) return;
    hostsdk::ImageRef image = nullptr;
    hostsdk::DrawPortHandle port = nullptr;
    // Everything that can fail runs inside this frame, the callbacks included, so that the port
    // and the image are released below on every path.
    const int32_t code = CatchErrors([&] {
        image = sADMImage->ImageCreate(width, height);
        if (image == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
        if (hostsdk::DrawerRef pane = sADMImage->ImageBeginDrawer(image)) {
            const hostsdk::DialogRect all{0, 0, width, height};
            const bool white = ground == PreviewGround::kWhiteSunken;
            sADMDrawer->DrawerSetColour(pane, white ? hostsdk::kColourWhite : hostsdk::kColourBackground);
            sADMDrawer->DrawerFillRect(pane, &all);
            if (white) sADMDrawer->DrawerDrawSunkenRect(pane, &all);
            sADMImage->ImageEndDrawer(image);
        }
        RaiseIfError(sAIDrawArt->CreateImagePort(width, height, &port));
        hostsdk::DrawArtData data{};
        data.version = hostsdk::kDrawArtVersion;
        data.port = port;
        data.portRect = hostsdk::IntRect{0, 0, width, height};
        drawArt(&data);
        uint8_t* pixels = nullptr;
        int32_t rowBytes = 0, portWidth = 0, portHeight = 0;
        RaiseIfError(sAIDrawArt->GetImagePixelData(port, &pixels, &rowBytes, &portWidth, &portHeight));
        uint8_t* out = sADMImage->ImageBeginBaseAddressAccess(image);
        if (out == nullptr || pixels == nullptr) RaiseIfError(UnknownError);
        // The port may report a size other than the one asked for; the smaller extent keeps both
        // buffers within bounds.
        const int32_t rows = std::min(height, portHeight), columns = std::min(width, portWidth);
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < columns; ++x) {
                // The port has 4 bytes a pixel and its own row stride, which need not be width *
                // 4.
                const uint8_t* p = pixels + static_cast<ptrdiff_t>(y) * rowBytes + x * 4;
                // A first byte of 0 leaves the background pixel; any other value copies the colour
                // whole, without blending.
                if (p[0] == 0) continue;
                // The image is addressed as packed 3-byte pixels without row padding: at width
                // 100, the pixel x = 2, y = 1 starts at byte (100 + 2) * 3 = 306.
                std::memcpy(out + (static_cast<ptrdiff_t>(y) * width + x) * 3, p + 1, 3);
            }
        }
        sADMImage->ImageEndBaseAddressAccess(image);
        const hostsdk::DialogPoint origin{0, 0};
        sADMDrawer->DrawerDrawImage(drawer, image, &origin);
        // Runs after the image is drawn, so its marks lie on top of the art.
        if (extra) extra(drawer);
    });
    if (port != nullptr) sAIDrawArt->DisposeImagePort(port);
    if (image != nullptr) sADMImage->ImageDestroy(image);
    RaiseIfError(code);
}

}  // namespace plexant
