// A cairo image surface owned by the record that holds it.
#pragma once
#include <cairo.h>

#include <memory>

namespace standin::detail {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

}  // namespace standin::detail
