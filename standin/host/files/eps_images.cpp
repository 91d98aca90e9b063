// The images the EPS writer prints: their bytes from a data URL or the
// linked file (a regular file within a bound, never a FIFO or a device),
// decoded (PNG through cairo, its premultiplied alpha divided out and a mask
// where pixels are transparent; JPEG as it is, from its frame header), in
// ASCII85 for the PostScript, and how an image is named where it is left
// out; and the linked images whose files are not there (MissingImages).
#include <cairo.h>
#include <fcntl.h>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "eps_writer.h"
#include "host/document/document.h"
#include "room.h"

namespace standin::eps {

// Bytes in ASCII85, lines of at most 76 characters, with its end mark.
std::string Ascii85(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 5 / 4 + bytes.size() / 38 + 8);
    size_t column = 0;
    auto put = [&](char c) {
        out += c;
        if (++column == 76) {
            out += kEol;
            column = 0;
        }
    };
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const size_t n = std::min<size_t>(4, bytes.size() - i);
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = word << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        if (word == 0 && n == 4) {
            put('z');
            continue;
        }
        char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + word % 85);
            word /= 85;
        }
        for (size_t k = 0; k < n + 1; ++k) put(digits[k]);
    }
    out += "~>";
    return out;
}

namespace {

std::string Base64Decoded(std::string_view text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+' || c == '-') v = 62;
        else if (c == '/' || c == '_') v = 63;
        else if (c == '=') break;
        if (v < 0) continue;
        bits = bits << 6 | static_cast<uint32_t>(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// The most an image may hold, as a file and as decoded pixels: the bound of
// the SVG reader's files, far above any picture a drawing places.
constexpr size_t kMaxImageBytes = size_t{256} << 20;

// A regular file's bytes within the bound. Anything else is refused before a
// byte is read: a FIFO (opened without blocking, so no writer is waited for),
// a device, a folder; what was opened is checked again, in case the name was
// swapped meanwhile.
Problem ReadImageFile(const std::string& path, std::string* bytes) {
    const auto failed = [](const char* what) { return std::string(what) + ": " + std::strerror(errno); };
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "not found" : failed("cannot be read");
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failed("cannot be read");
    struct Close {
        int fd;
        ~Close() { close(fd); }
    } closing{fd};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return "not a regular file";
    const std::string tooLarge = "larger than " + std::to_string(kMaxImageBytes >> 20) + " MB";
    if (static_cast<uint64_t>(st.st_size) > kMaxImageBytes) return tooLarge;
    bytes->clear();
    bytes->reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    while (true) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed("cannot be read");
        if (got == 0) return {};
        // A file that grows as it is read (or tells no size, as /proc does) is held to the bound too.
        if (bytes->size() + static_cast<size_t>(got) > kMaxImageBytes) return tooLarge;
        bytes->append(chunk, static_cast<size_t>(got));
    }
}

// A data URL's bytes: base64, or the URL's own escapes.
std::string DataUrlBytes(std::string_view url) {
    const size_t comma = url.find(',');
    if (comma == std::string_view::npos) return {};
    const std::string_view head = url.substr(0, comma), data = url.substr(comma + 1);
    if (head.find(";base64") != std::string_view::npos) return Base64Decoded(data);
    std::string bytes;
    for (size_t i = 0; i < data.size(); ++i) {
        unsigned value = 0;
        if (data[i] == '%' && i + 2 < data.size() &&
            std::from_chars(data.data() + i + 1, data.data() + i + 3, value, 16).ptr == data.data() + i + 3) {
            bytes += static_cast<char>(value);
            i += 2;
        } else {
            bytes += data[i];
        }
    }
    return bytes;
}

// The file an image links to (a path or a file: URL, relative to the
// document's folder); empty for an embedded image or a link of another scheme.
std::string LinkedFile(const std::string& href, const std::string& documentPath) {
    if (href.rfind("data:", 0) == 0) return {};
    std::string file = href;
    if (file.rfind("file://", 0) == 0) file = file.substr(7);
    if (file.empty() || (file.find(':') != std::string::npos && file.find(':') < file.find('/'))) return {};
    namespace fs = std::filesystem;
    fs::path path(file);
    if (path.is_relative() && !documentPath.empty()) path = fs::path(documentPath).parent_path() / path;
    return path.string();
}

}  // namespace

// An image's bytes: a data URL's, or the linked file's; or why there are none.
Problem ImageBytes(const std::string& href, const std::string& documentPath, std::string* bytes) {
    if (href.rfind("data:", 0) == 0) {
        *bytes = DataUrlBytes(href);
        return {};
    }
    const std::string file = LinkedFile(href, documentPath);
    return file.empty() ? "not a local file" : ReadImageFile(file, bytes);
}

// The link of an image element: href, or XLink's.
std::string Href(const pugi::xml_node& image) {
    const char* href = image.attribute("xlink:href").value();
    return *href != '\0' ? href : image.attribute("href").value();
}

// How an image is named in the line of what is left out: the file's name, or
// "an embedded image"; one line, at most 60 bytes, cut between characters.
std::string ImageName(const std::string& href) {
    if (href.rfind("data:", 0) == 0) return "an embedded image";
    std::filesystem::path path(href);
    std::string name = (path.has_filename() ? path.filename() : path.parent_path().filename()).string();
    if (name.empty()) name = href;
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    }
    constexpr size_t kLongest = 60;
    if (name.size() <= kLongest) return name;
    size_t end = kLongest;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end) + "...";
}

namespace {

// A JPEG's size and components from its frame header; false when it has none.
bool ReadJpeg(const std::string& bytes, Picture* picture) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return false;
    auto at = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    for (size_t i = 2; i + 9 < bytes.size();) {
        if (at(i) != 0xFF) return false;
        const unsigned marker = at(i + 1);
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        const size_t length = at(i + 2) << 8 | at(i + 3);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            picture->height = static_cast<int>(at(i + 5) << 8 | at(i + 6));
            picture->width = static_cast<int>(at(i + 7) << 8 | at(i + 8));
            picture->components = static_cast<int>(at(i + 9));
            picture->samples = bytes;
            picture->jpeg = true;
            return picture->width > 0 && picture->height > 0 &&
                   (picture->components == 1 || picture->components == 3 || picture->components == 4);
        }
        i += 2 + length;
    }
    return false;
}

bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// Whether the PNG's header gives it more pixels than the bound holds (at 4 bytes each, as it is decoded).
bool PngTooLarge(const std::string& bytes) {
    if (bytes.size() < 24) return false;
    auto word = [&](size_t at) {
        uint64_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return word(16) * word(20) * 4 > kMaxImageBytes;
}

// A PNG decoded: its colours (the premultiplied alpha divided out), masked
// where some pixel is less than half opaque; false when it does not decode.
bool ReadPng(const std::string& bytes, Picture* picture) {
    struct Reading {
        const std::string& bytes;
        size_t at = 0;
    } reading{bytes};
    const auto read = [](void* closure, unsigned char* data, unsigned int length) {
        Reading* r = static_cast<Reading*>(closure);
        if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes.data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
    SurfacePtr surface(cairo_image_surface_create_from_png_stream(read, &reading), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    if (width <= 0 || height <= 0) return false;
    cairo_format_t format = cairo_image_surface_get_format(surface.get());
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        // Another cairo may hand deep PNGs over in a wider format: drawn into 8 bits a channel.
        SurfacePtr narrow(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
        cairo_t* cr = cairo_create(narrow.get());
        cairo_set_source_surface(cr, surface.get(), 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        if (cairo_surface_status(narrow.get()) != CAIRO_STATUS_SUCCESS) return false;
        surface = std::move(narrow);
        format = CAIRO_FORMAT_ARGB32;
    }
    cairo_surface_flush(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    if (data == nullptr) return false;
    const auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride); };
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    bool masked = false, partial = false;
    if (format == CAIRO_FORMAT_ARGB32) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned alpha = row(y)[x] >> 24;
                masked = masked || alpha < 128;
                partial = partial || (alpha > 0 && alpha < 255);
            }
        }
    }
    picture->width = width;
    picture->height = height;
    picture->components = 3;
    picture->masked = masked;
    picture->partial = partial;
    picture->samples.resize(pixels * (masked ? 4 : 3));
    char* out = picture->samples.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row(y)[x];
            const unsigned alpha = format == CAIRO_FORMAT_ARGB32 ? p >> 24 : 255;
            if (masked) *out++ = static_cast<char>(alpha >= 128 ? 255 : 0);
            for (int shift : {16, 8, 0}) {
                const unsigned c = (p >> shift) & 0xFF;
                // A pixel that shows nothing keeps white, which a smoothing printer may blend in at the mask's edge.
                *out++ = static_cast<char>(alpha == 0 ? 255 : std::min(255u, (c * 255 + alpha / 2) / alpha));
            }
        }
    }
    return true;
}

}  // namespace

// The image's bytes decoded; or why they cannot be printed.
Problem Decode(const std::string& bytes, Picture* picture) {
    if (IsPng(bytes)) {
        if (PngTooLarge(bytes)) return "larger than " + std::to_string(kMaxImageBytes >> 20) + " MB once decoded";
        return ReadPng(bytes, picture) ? Problem{} : "not decodable";
    }
    if (bytes.rfind("\xFF\xD8", 0) == 0) return ReadJpeg(bytes, picture) ? Problem{} : "not decodable";
    return "not a PNG or JPEG";
}

}  // namespace standin::eps

namespace standin {

std::string MissingImages(const Document& doc, const std::string& documentPath) {
    int count = 0;
    std::string named;
    std::set<std::string> looked;  // each file once, however often it is placed
    const std::vector<ArtId> all = doc.AllArt();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {  // in the file's order: the art is kept top first
        const Art* art = doc.GetArt(*it);
        if (art->type != ArtType::Placed && art->type != ArtType::Raster) continue;
        pugi::xml_document parsed;
        if (!parsed.load_string(art->leaf.get().opaque.c_str())) continue;
        // A link under an xml:base resolves against that base, which the host does not follow.
        if (parsed.first_child().attribute("xml:base")) continue;
        const std::string href = eps::Href(parsed.first_child());
        const std::string file = eps::LinkedFile(href, documentPath);
        if (file.empty() || !looked.insert(file).second) continue;
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) continue;
        if (++count <= 3) named += (count == 1 ? ": " : ", ") + eps::ImageName(href);
    }
    if (count == 0) return {};
    return std::to_string(count) + (count == 1 ? " linked image" : " linked images") + " not found" + named +
           (count > 3 ? ", ..." : "");
}

}  // namespace standin
