// Pixel memory: heap blocks below 1 MB, aligned huge-page mappings above
// (see pixel_memory.h).
#include "pixel_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace standin::detail {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Under AddressSanitizer every buffer comes from the heap, where its bounds are
// checked: a mapping has none.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STANDIN_PIXELS_ON_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(STANDIN_PIXELS_ON_HEAP)
constexpr size_t kMappedFrom = SIZE_MAX;
#else
constexpr size_t kMappedFrom = size_t{1} << 20;
#endif

size_t MappedLength(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// Whole huge pages at a huge-page boundary: the mapping is made one huge
// page longer and the ends beyond the boundaries are given back.
uint8_t* MapBlocks(size_t length) {
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(raw, aligned - start);
    if (const uintptr_t tail = start + length + kHugePage - (aligned + length); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    auto* block = reinterpret_cast<uint8_t*>(aligned);
    // Advice only: without it (or without huge pages) the pages are ordinary ones.
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

const cairo_user_data_key_t kSurfaceMemory{};

}  // namespace

PixelBuffer::PixelBuffer(size_t bytes) {
    if (bytes == 0) return;
    data_ = bytes >= kMappedFrom ? MapBlocks(MappedLength(bytes)) : static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (data_ != nullptr) size_ = bytes;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    if (this != &other) {
        Free();
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

void PixelBuffer::Free() {
    if (data_ == nullptr) return;
    if (size_ >= kMappedFrom) munmap(data_, MappedLength(size_));
    else std::free(data_);
    data_ = nullptr;
    size_ = 0;
}

Surface NewImageSurface(cairo_format_t format, int32_t width, int32_t height) {
    const int stride = cairo_format_stride_for_width(format, width);
    if (stride <= 0 || width <= 0 || height <= 0) return Surface(cairo_image_surface_create(format, width, height));
    auto* memory = new (std::nothrow) PixelBuffer(static_cast<size_t>(stride) * static_cast<size_t>(height));
    if (memory == nullptr || !*memory) {
        delete memory;
        return Surface(cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0));  // a surface in error
    }
    Surface surface(cairo_image_surface_create_for_data(memory->get(), format, width, height, stride));
    const auto release = [](void* held) { delete static_cast<PixelBuffer*>(held); };
    if (cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_set_user_data(surface.get(), &kSurfaceMemory, memory, release) == CAIRO_STATUS_SUCCESS)
        return surface;
    surface.reset();
    delete memory;
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0));
}

}  // namespace standin::detail
