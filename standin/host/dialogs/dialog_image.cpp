// "ADM Image Suite" of the headless dialog manager: off-screen images of
// opaque pixels that a drawer draws on and the plug-in reads and writes
// through base-address access (three bytes a pixel, packed in the surface's
// own memory), and that a kept picture shows as they were when it was taken.
#include <bit>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <memory>
#include <tmmintrin.h>
#include <vector>

#include "dialog_model.h"
#include "room.h"

namespace standin {
namespace detail {
namespace {

// A pixel (0xAARRGGBB) and the bytes red, green, blue (and one more) in
// memory order, read or written as one little-endian word.
static_assert(std::endian::native == std::endian::little);
uint32_t RedGreenBlueBytes(uint32_t pixel) { return __builtin_bswap32(pixel << 8); }
uint32_t PixelOfBytes(uint32_t bytes) { return 0xFF000000u | __builtin_bswap32(bytes) >> 8; }

// A row of pixels packed to three bytes a pixel and back, four pixels at a
// time by a byte shuffle where the processor has one. Packing may write the
// 4 bytes after the packed row, unpacking read the 3 after it (the memory
// a surface keeps holds them).
__attribute__((target("ssse3"))) void PackRowShuffled(const uint32_t* from, uint8_t* to, int32_t width) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int32_t x = 0;
    for (; width - x >= 4; x += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 3 * x), _mm_shuffle_epi8(four, order));
    }
    for (; x < width; ++x) {
        const uint32_t rgb = RedGreenBlueBytes(from[x]);
        std::memcpy(to + 3 * x, &rgb, 4);
    }
}
__attribute__((target("ssse3"))) void UnpackRowShuffled(const uint8_t* from, uint32_t* to, int32_t width) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int32_t x = width;
    for (; x % 4 != 0; --x) {  // from the end: each pixel's place lies at or after its packed bytes
        uint32_t rgb;
        std::memcpy(&rgb, from + 3 * (x - 1), 4);
        to[x - 1] = PixelOfBytes(rgb);
    }
    for (x -= 4; x >= 0; x -= 4) {
        const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_or_si128(_mm_shuffle_epi8(packed, order), opaque));
    }
}
void PackRow(const uint32_t* from, uint8_t* to, int32_t width) {
    static const bool shuffle = __builtin_cpu_supports("ssse3");
    if (shuffle) return PackRowShuffled(from, to, width);
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t rgb = RedGreenBlueBytes(from[x]);
        std::memcpy(to + 3 * x, &rgb, 4);
    }
}
void UnpackRow(const uint8_t* from, uint32_t* to, int32_t width) {
    static const bool shuffle = __builtin_cpu_supports("ssse3");
    if (shuffle) return UnpackRowShuffled(from, to, width);
    for (int32_t x = width - 1; x >= 0; --x) {
        uint32_t rgb;
        std::memcpy(&rgb, from + 3 * x, 4);
        to[x] = PixelOfBytes(rgb);
    }
}

DmImage* ToImage(hostsdk::ImageRef ref) { return IsLive(ref) ? reinterpret_cast<DmImage*>(ref) : nullptr; }

// The image's own surface, before the image changes, when a kept picture
// holds its present one: a new one, with the image's pixels when `copy`
// (else the caller writes all of them). Should there be no memory for it,
// the image goes on with the present one (and pictures that hold it change).
// While its drawer is open no picture holds it (the drawer holds it too).
void TakeBack(DmImage* image, bool copy) {
    if (image->drawer || cairo_surface_get_reference_count(image->surface) <= 1) return;
    Surface fresh = NewImageSurface(CAIRO_FORMAT_RGB24, image->width, image->height);
    if (cairo_surface_status(fresh.get()) != CAIRO_STATUS_SUCCESS) return;
    if (copy) {
        cairo_surface_flush(image->surface);
        std::memcpy(cairo_image_surface_get_data(fresh.get()), cairo_image_surface_get_data(image->surface),
                    static_cast<size_t>(cairo_image_surface_get_stride(fresh.get())) * image->height);
        cairo_surface_mark_dirty(fresh.get());
    }
    cairo_surface_destroy(image->surface);
    image->surface = fresh.release();
}

hostsdk::ImageRef ImageCreate(int32_t width, int32_t height) {
    if (EnterCall("ADM Image Suite.ImageCreate") != hostsdk::kNoError) return nullptr;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    auto image = std::make_unique<DmImage>();
    image->width = width;
    image->height = height;
    image->surface = NewImageSurface(CAIRO_FORMAT_RGB24, width, height).release();
    if (cairo_surface_status(image->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image->surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(image->surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    DmImage* raw = image.get();
    Dm().live.insert(raw);
    Dm().images.push_back(std::move(image));
    return reinterpret_cast<hostsdk::ImageRef>(raw);
}
void ImageEndDrawer(hostsdk::ImageRef ref);
void ImageDestroy(hostsdk::ImageRef ref) {
    DmImage* image = ToImage(ref);
    if (image == nullptr) return;
    ImageEndDrawer(ref);
    cairo_surface_destroy(image->surface);
    Dm().live.erase(image);
    std::erase_if(Dm().images, [image](const auto& i) { return i.get() == image; });
}
// Pixel access lends the surface's own memory out, packed in place: row y
// moves from y * stride to y * width * 3, never after where it was, so
// packing from the top (and unpacking from the bottom, each row from its
// end) reads every byte before it is overwritten. A row equal to its
// neighbour, both still in place, is copied from it.
uint8_t* ImageBeginBaseAddressAccess(hostsdk::ImageRef ref) {
    DmImage* image = ToImage(ref);
    if (image == nullptr) return nullptr;
    if (image->lent) return cairo_image_surface_get_data(image->surface);
    TakeBack(image, true);  // a kept picture that holds the surface keeps it as it is
    cairo_surface_flush(image->surface);
    unsigned char* data = cairo_image_surface_get_data(image->surface);
    if (data == nullptr) return nullptr;
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(image->surface));
    const size_t packedRow = static_cast<size_t>(image->width) * 3, surfaceRow = static_cast<size_t>(image->width) * 4;
    for (size_t y = 0; y < static_cast<size_t>(image->height); ++y) {
        const unsigned char* row = data + y * stride;
        uint8_t* packed = data + y * packedRow;
        // Row y - 1 is still in place when its packed bytes and the up to 4 bytes
        // packing writes after them end before it.
        if (y > 0 && y * packedRow + 4 <= (y - 1) * stride && std::memcmp(row, row - stride, surfaceRow) == 0) {
            std::memcpy(packed, packed - packedRow, packedRow);
            continue;
        }
        PackRow(reinterpret_cast<const uint32_t*>(row), packed, image->width);
    }
    image->lent = true;
    return data;
}
void ImageEndBaseAddressAccess(hostsdk::ImageRef ref) {
    DmImage* image = ToImage(ref);
    if (image == nullptr || !image->lent) return;
    unsigned char* data = cairo_image_surface_get_data(image->surface);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(image->surface));
    const size_t packedRow = static_cast<size_t>(image->width) * 3, surfaceRow = static_cast<size_t>(image->width) * 4;
    const auto height = static_cast<size_t>(image->height);
    for (size_t y = height; y-- > 0;) {
        const uint8_t* packed = data + y * packedRow;
        unsigned char* row = data + y * stride;
        if (y + 1 < height && (y + 2) * packedRow <= (y + 1) * stride &&
            std::memcmp(packed, packed + packedRow, packedRow) == 0) {
            std::memcpy(row, row + stride, surfaceRow);
            continue;
        }
        UnpackRow(packed, reinterpret_cast<uint32_t*>(row), image->width);
    }
    cairo_surface_mark_dirty(image->surface);
    image->lent = false;
}
hostsdk::DrawerRef ImageBeginDrawer(hostsdk::ImageRef ref) {
    DmImage* image = ToImage(ref);
    if (image == nullptr) return nullptr;
    if (!image->drawer) {
        TakeBack(image, true);
        image->drawer = NewDrawer(image->surface, image->width, image->height);
    }
    return Ref(image->drawer.get());
}
void ImageEndDrawer(hostsdk::ImageRef ref) {
    DmImage* image = ToImage(ref);
    if (image == nullptr || !image->drawer) return;
    FreeDrawer(image->drawer.get());
    image->drawer.reset();
    cairo_surface_flush(image->surface);
}

hostsdk::ADMImageSuite MakeImageSuite() {
    hostsdk::ADMImageSuite s{};
    s.ImageCreate = ImageCreate;
    s.ImageDestroy = ImageDestroy;
    s.ImageBeginBaseAddressAccess = ImageBeginBaseAddressAccess;
    s.ImageEndBaseAddressAccess = ImageEndBaseAddressAccess;
    s.ImageBeginDrawer = ImageBeginDrawer;
    s.ImageEndDrawer = ImageEndDrawer;
    return s;
}

const hostsdk::ADMImageSuite kImageSuite = MakeImageSuite();

}  // namespace

const hostsdk::ADMImageSuite* ADMImageSuiteRecord() { return &kImageSuite; }

}  // namespace detail
}  // namespace standin
