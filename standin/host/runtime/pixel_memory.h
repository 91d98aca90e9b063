// Memory for the stand-in host's pixel buffers: the image surfaces of
// images and draw ports and the pixel data handed to the plug-in. A pane is
// megabytes that a run fills once, and the kernel maps ordinary memory one
// 4 kB page per fault: so a large buffer is an anonymous mapping of whole
// 2 MB-aligned blocks that the kernel may back with huge pages (one fault
// for 2 MB); a small one comes from the heap. All of it starts zeroed.
#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "cairo_surface.h"

namespace standin::detail {

class PixelBuffer {
public:
    PixelBuffer() = default;
    // `bytes` zeroed bytes; empty when there is no memory for them.
    explicit PixelBuffer(size_t bytes);
    ~PixelBuffer() { Free(); }
    PixelBuffer(PixelBuffer&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    uint8_t* get() const { return data_; }
    size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }
    void reset() { Free(); }

private:
    void Free();
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// An image surface of that format and size whose pixels (all bits 0) are
// pixel memory, freed with the surface; a surface in error when there is no
// memory for it.
Surface NewImageSurface(cairo_format_t format, int32_t width, int32_t height);

}  // namespace standin::detail
