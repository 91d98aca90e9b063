// The host's EPS writer: the document as encapsulated PostScript with DSC
// header comments, spot colours as custom colours (DocumentCustomColors,
// CMYKCustomColor, findcmykcustomcolor / setcustomcolor, which the prolog
// defines as Separation colour spaces), and the DOS binary header with a TIFF
// preview on request. Clip groups clip (and bound what they print); text is
// written as its glyphs' outlines; gradients as PostScript level 3 shadings
// (axial and radial, their stops a stitched function), a stroke's clipped to
// the stroke's outline, patterns in their mean colour; images (PNG and JPEG,
// embedded or linked) with the image operator at their place and size,
// smoothed as SVG draws them, a PNG's transparent pixels masked out. What
// PostScript cannot print (masks, filters, markers, blend modes,
// transparency) and the images that cannot be read are named in one line for
// the caller.
// Divisions: numbers and text; images; the writer; DOS EPS and TIFF.
#include <cairo.h>
#include <fcntl.h>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/document/document.h"
#include "room.h"
#include "svg_numbers.h"

namespace standin {
namespace {

// ---- Numbers and text -----------------------------------------------------------

constexpr const char* kEol = "\r\n";

std::string Num(double v) {
    if (std::fabs(v) < 5e-7) v = 0;
    char buffer[40];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    (void)ec;
    std::string text(buffer, end);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// A PostScript string literal's content.
std::string PsString(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Text for a DSC comment line of prefix: one line, as DSC lines must be: control
// characters become "_", and the line is cut to 255 bytes at a character boundary.
std::string DscLine(const std::string& prefix, const std::string& text) {
    constexpr size_t kDscLineLimit = 255;
    std::string line = prefix;
    for (unsigned char c : text) line += c < 0x20 || c == 0x7F ? '_' : static_cast<char>(c);
    if (line.size() <= kDscLineLimit) return line;
    size_t end = kDscLineLimit;
    while (end > prefix.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    return line.substr(0, end);
}

// What two bounds share; empty where they do not meet.
Bounds Intersection(const Bounds& b, const Bounds& c) {
    if (b.empty || c.empty) return Bounds{};
    const Bounds both{std::max(b.left, c.left), std::min(b.top, c.top), std::min(b.right, c.right),
                      std::max(b.bottom, c.bottom), false};
    return both.left <= both.right && both.bottom <= both.top ? both : Bounds{};
}

void Add(Bounds* b, const Bounds& c) {
    if (c.empty) return;
    if (b->empty) {
        *b = c;
        return;
    }
    b->left = std::min(b->left, c.left);
    b->right = std::max(b->right, c.right);
    b->bottom = std::min(b->bottom, c.bottom);
    b->top = std::max(b->top, c.top);
}

// A spot colour's process values (cyan, magenta, yellow, black 0..1).
void SpotCmyk(const Color& c, double cmyk[4]) {
    if (!c.spotRgb) {
        for (int i = 0; i < 4; ++i) cmyk[i] = c.values[i];
        return;
    }
    const double k = 1 - std::max({c.values[0], c.values[1], c.values[2]});
    for (int i = 0; i < 3; ++i) cmyk[i] = k >= 1 ? 0 : (1 - c.values[i] - k) / (1 - k);
    cmyk[3] = k;
}

// ---- Images ---------------------------------------------------------------------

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

// Why an image is not printed, or empty.
using Problem = std::string;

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

// A decoded image: its size in pixels and how PostScript reads its data.
struct Picture {
    int width = 0, height = 0;
    int components = 3;
    // 8 bits each, rows top first (PNG), or the JPEG file itself; where
    // masked, each pixel's colour follows its mask sample.
    std::string samples;
    bool jpeg = false;
    bool masked = false;   // some pixels are transparent: a mask sample of 255 paints the pixel, 0 leaves it out
    bool partial = false;  // some pixels are partly transparent: painted where at least half opaque
};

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

// The image's bytes decoded; or why they cannot be printed.
Problem Decode(const std::string& bytes, Picture* picture) {
    if (IsPng(bytes)) {
        if (PngTooLarge(bytes)) return "larger than " + std::to_string(kMaxImageBytes >> 20) + " MB once decoded";
        return ReadPng(bytes, picture) ? Problem{} : "not decodable";
    }
    if (bytes.rfind("\xFF\xD8", 0) == 0) return ReadJpeg(bytes, picture) ? Problem{} : "not decodable";
    return "not a PNG or JPEG";
}

// ---- The writer -------------------------------------------------------------------

class Writer {
public:
    Writer(const Document& doc, const EpsOptions& options) : doc_(doc), options_(options) {}

    // What was not printed, in one line; empty when everything was.
    std::string LeftOut() const {
        static const char* const kNames[4][2] = {{" mask", " masks"},
                                                 {" filter", " filters"},
                                                 {" art with markers", " art with markers"},
                                                 {" blend mode", " blend modes"}};
        std::string text;
        for (int i = 0; i < 4; ++i) {
            if (leftOut_[i] == 0) continue;
            text += (text.empty() ? "" : ", ") + std::to_string(leftOut_[i]) + kNames[i][leftOut_[i] == 1 ? 0 : 1];
        }
        const auto add = [&](int count, const std::string& what) {
            if (count > 0) text += (text.empty() ? "" : ", ") + what;
        };
        add(transparent_, "the transparency of " + std::to_string(transparent_) + " art (printed opaque)");
        add(partlyTransparent_, "the partial transparency of " + std::to_string(partlyTransparent_) +
                                    (partlyTransparent_ == 1 ? " image" : " images") +
                                    " (printed where at least half opaque)");
        add(flatTextStrokes_, "the gradient of " + std::to_string(flatTextStrokes_) +
                                  (flatTextStrokes_ == 1 ? " text's stroke (printed in its mean colour)"
                                                         : " texts' strokes (printed in their mean colours)"));
        if (!text.empty()) text = "left out, as PostScript cannot print them: " + text;
        if (notPrinted_.count > 0) {
            text += (text.empty() ? "" : "; ") + std::to_string(notPrinted_.count) +
                    (notPrinted_.count == 1 ? " image" : " images") + " not printed: ";
            for (size_t i = 0; i < notPrinted_.first.size(); ++i) text += (i == 0 ? "" : ", ") + notPrinted_.first[i];
            if (notPrinted_.count > static_cast<int>(notPrinted_.first.size())) text += ", ...";
        }
        return text;
    }

    std::string Write() {
        for (int i = doc_.LayerCount() - 1; i >= 0; --i) WriteLayer(doc_.NthLayer(i));
        std::string out;
        Line(&out, "%!PS-Adobe-3.0 EPSF-3.0");
        Line(&out, "%%Creator: plexhost");
        Line(&out, DscLine("%%Title: ", options_.title));
        char date[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
        Line(&out, std::string("%%CreationDate: ") + date);
        Bounds b = bounds_;
        if (b.empty) b = Bounds{0, 0, 0, 0, false};
        Line(&out, "%%BoundingBox: " + std::to_string(static_cast<long>(std::floor(b.left))) + " " +
                       std::to_string(static_cast<long>(std::floor(b.bottom))) + " " +
                       std::to_string(static_cast<long>(std::ceil(b.right))) + " " +
                       std::to_string(static_cast<long>(std::ceil(b.top))));
        Line(&out, "%%HiResBoundingBox: " + Num(b.left) + " " + Num(b.bottom) + " " + Num(b.right) + " " + Num(b.top));
        Line(&out, "%%Pages: 1");
        if (!spots_.empty()) {
            // The names over as many lines as the DSC limit of 255 bytes needs, at least one on each. A
            // colour whose line cannot be held to the limit is written whole: a line of the DSC comments
            // cannot be broken inside a name, and the reader must see the name.
            constexpr size_t kDscLineLimit = 255;
            std::string names = "%%DocumentCustomColors:";
            bool empty = true;
            for (const auto& [name, cmyk] : spots_) {
                const std::string item = " (" + PsString(name) + ")";
                if (!empty && names.size() + item.size() > kDscLineLimit) {
                    Line(&out, names);
                    names = "%%+";
                }
                names += item;
                empty = false;
            }
            Line(&out, names);
            for (const auto& [name, cmyk] : spots_) {
                Line(&out, "%%CMYKCustomColor: " + Num(cmyk[0]) + " " + Num(cmyk[1]) + " " + Num(cmyk[2]) + " " +
                               Num(cmyk[3]) + " (" + PsString(name) + ")");
            }
        }
        Line(&out, "%%EndComments");
        Line(&out, "%%BeginProlog");
        Line(&out, "/PlexhostEps 16 dict def PlexhostEps begin");
        Line(&out, "/m { moveto } bind def /c { curveto } bind def");
        Line(&out, "/findcmykcustomcolor { 5 array astore } bind def");
        // colour tint setcustomcolor: tint 1 is full colour.
        // Over several lines: a DSC line holds at most 255 bytes.
        Line(&out, "/setcustomcolor { exch aload pop cvn /sN exch def /sK exch def /sY exch def /sM exch def");
        Line(&out, "/sC exch def [ /Separation sN /DeviceCMYK [ /dup load sC /mul load /exch load /dup load sM");
        Line(&out, "/mul load /exch load /dup load sY /mul load /exch load sK /mul load ] cvx ] setcolorspace");
        Line(&out, "setcolor } bind def");
        Line(&out, "end");
        Line(&out, "%%EndProlog");
        Line(&out, "%%Page: 1 1");
        Line(&out, "PlexhostEps begin save");
        out += body_;
        Line(&out, "restore end");
        Line(&out, "showpage");
        Line(&out, "%%Trailer");
        Line(&out, "%%EOF");
        return out;
    }

private:
    static void Line(std::string* out, const std::string& text) { out->append(text).append(kEol); }

    void WriteLayer(LayerId id) {
        const Layer* layer = doc_.GetLayer(id);
        if (layer == nullptr || !layer->visible) return;
        const Art& root = *doc_.GetArt(layer->root);
        for (int i = 0; i < 3; ++i) leftOut_[i] += (root.leftOut >> i) & 1;
        WriteChildren(layer->root);
    }

    // Paint order: the lowest child first.
    void WriteChildren(ArtId id) {
        for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) WriteArt(child);
    }

    void WriteArt(ArtId id) {
        const Art& art = *doc_.GetArt(id);
        if (art.ownsLayer != 0) {
            WriteLayer(art.ownsLayer);
            return;
        }
        if (art.attributes & kArtHidden) return;
        for (int i = 0; i < 3; ++i) leftOut_[i] += (art.leftOut >> i) & 1;
        if (art.blendMode != 0) ++leftOut_[3];
        if (Transparent(art)) ++transparent_;
        switch (art.type) {
            case ArtType::Group:
                if (art.clipGroup) {
                    // What it prints lies inside its clipping paths.
                    const Bounds outside = bounds_;
                    Bounds clip;
                    bool clips = false;
                    bounds_ = Bounds{};
                    Line(&body_, "gsave");
                    for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) {
                        const Art* c = doc_.GetArt(child);
                        if (c->style->clip && (c->type == ArtType::Path || c->type == ArtType::CompoundPath)) {
                            Outline(child);
                            Line(&body_, c->style->evenOdd ? "eoclip newpath" : "clip newpath");
                            clip = clips ? Intersection(clip, doc_.CurveBounds(child)) : doc_.CurveBounds(child);
                            clips = true;
                        }
                    }
                    WriteChildren(id);
                    Line(&body_, "grestore");
                    const Bounds inside = clips ? Intersection(bounds_, clip) : bounds_;
                    bounds_ = outside;
                    Add(&bounds_, inside);
                } else {
                    WriteChildren(id);
                }
                return;
            case ArtType::Plugin:
            case ArtType::Symbol:
            case ArtType::Unknown: WriteChildren(id); return;
            case ArtType::Path:
            case ArtType::CompoundPath: WritePath(id, art); return;
            case ArtType::Text:
            case ArtType::LegacyText:
                if (Gradient g; art.style->stroke && GradientOf(art.style->strokeColor, &g)) ++flatTextStrokes_;
                WriteText(id, art);
                return;
            case ArtType::Placed:
            case ArtType::Raster: WriteImage(id, art); return;
            default: return;
        }
    }

    void Segments(const Art& path) {
        const auto& segs = path.segments;
        if (segs.empty()) return;
        Line(&body_, Num(segs[0].p.h) + " " + Num(segs[0].p.v) + " m");
        const size_t curves = path.closed ? segs.size() : segs.size() - 1;
        for (size_t i = 0; i < curves; ++i) {
            const Segment& a = segs[i];
            const Segment& z = segs[(i + 1) % segs.size()];
            Line(&body_, Num(a.out.h) + " " + Num(a.out.v) + " " + Num(z.in.h) + " " + Num(z.in.v) + " " + Num(z.p.h) +
                             " " + Num(z.p.v) + " c");
        }
        if (path.closed) Line(&body_, "closepath");
    }

    void Outline(ArtId id) {
        const Art& art = *doc_.GetArt(id);
        Line(&body_, "newpath");
        if (art.type == ArtType::CompoundPath) {
            for (ArtId member = doc_.LastChild(id); member != 0; member = doc_.PreviousSibling(member))
                Segments(*doc_.GetArt(member));
        } else {
            Segments(art);
        }
    }

    // The colour operators; false for a colour that paints nothing.
    bool SetColor(const Color& c) {
        switch (c.kind) {
            case Color::Kind::None: return false;
            case Color::Kind::Grey: Line(&body_, Num(1 - c.values[0]) + " setgray"); return true;
            case Color::Kind::RGB:
                Line(&body_, Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " setrgbcolor");
                return true;
            case Color::Kind::Process:
                Line(&body_, Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " " +
                                 Num(c.values[3]) + " setcmykcolor");
                return true;
            case Color::Kind::Spot: {
                double cmyk[4];
                SpotCmyk(c, cmyk);
                spots_.emplace(c.name, std::array<double, 4>{cmyk[0], cmyk[1], cmyk[2], cmyk[3]});
                Line(&body_, Num(cmyk[0]) + " " + Num(cmyk[1]) + " " + Num(cmyk[2]) + " " + Num(cmyk[3]) + " (" +
                                 PsString(c.name) + ") findcmykcustomcolor " + Num(1 - c.tint) + " setcustomcolor");
                return true;
            }
            case Color::Kind::Pattern:
            case Color::Kind::Gradient:
                // Where no shading paints it: the mean colour the host shows.
                Line(&body_, Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " setrgbcolor");
                return true;
        }
        return false;
    }

    // Whether the art is seen through: its opacity, or a stop of a gradient it paints with.
    bool Transparent(const Art& art) const {
        if (art.opacity < 1) return true;
        if (art.type != ArtType::Path && art.type != ArtType::CompoundPath && art.type != ArtType::Text &&
            art.type != ArtType::LegacyText)
            return false;
        const PathStyle& s = art.style;
        for (const Color* c : {s.fill ? &s.fillColor : nullptr, s.stroke ? &s.strokeColor : nullptr}) {
            Gradient gradient;
            if (c != nullptr && GradientOf(*c, &gradient) &&
                std::any_of(gradient.stops.begin(), gradient.stops.end(),
                            [](const GradientStop& stop) { return stop.opacity < 1; }))
                return true;
        }
        return false;
    }

    // The gradient a fill names, as a shading; false where it is none.
    bool GradientOf(const Color& c, Gradient* gradient) const {
        if (c.kind != Color::Kind::Gradient) return false;
        const auto it = doc_.paintServers.find(c.name);
        return it != doc_.paintServers.end() && ReadGradient(it->second, gradient);
    }

    // The outline clips, and the gradient fills what it leaves: an axial or
    // radial shading, its stops a stitched function of linear pieces (each
    // colour held before the first stop and after the last).
    void Shade(const std::function<void()>& outline, bool evenOdd, const Gradient& g) {
        Line(&body_, "gsave");
        outline();
        Line(&body_, evenOdd ? "eoclip newpath" : "clip newpath");
        Line(&body_, "[" + Num(g.matrix[0]) + " " + Num(g.matrix[1]) + " " + Num(g.matrix[2]) + " " + Num(g.matrix[3]) +
                         " " + Num(g.matrix[4]) + " " + Num(g.matrix[5]) + "] concat");
        auto rgb = [](const GradientStop& s) {
            return "[" + Num(s.rgb[0]) + " " + Num(s.rgb[1]) + " " + Num(s.rgb[2]) + "]";
        };
        std::vector<std::string> pieces;
        std::vector<double> bounds;
        const std::vector<GradientStop>& stops = g.stops;
        double from = 0;
        auto piece = [&](double to, const GradientStop& a, const GradientStop& b) {
            if (to <= from) return;
            if (!pieces.empty()) bounds.push_back(from);
            pieces.push_back("<< /FunctionType 2 /Domain [0 1] /C0 " + rgb(a) + " /C1 " + rgb(b) + " /N 1 >>");
            from = to;
        };
        piece(stops.front().offset, stops.front(), stops.front());
        for (size_t i = 1; i < stops.size(); ++i) piece(stops[i].offset, stops[i - 1], stops[i]);
        piece(1, stops.back(), stops.back());
        if (pieces.empty())
            pieces.push_back("<< /FunctionType 2 /Domain [0 1] /C0 " + rgb(stops.back()) + " /C1 " + rgb(stops.back()) +
                             " /N 1 >>");
        std::string coords;
        for (int i = 0; i < (g.radial ? 6 : 4); ++i) coords += (i == 0 ? "" : " ") + Num(g.coords[i]);
        Line(&body_, std::string("<< /ShadingType ") + (g.radial ? "3" : "2") + " /ColorSpace /DeviceRGB /Coords [" +
                         coords + "] /Extend [true true]");
        if (pieces.size() == 1) {
            Line(&body_, "/Function " + pieces[0]);
        } else {
            Line(&body_, "/Function << /FunctionType 3 /Domain [0 1] /Functions [");
            for (const std::string& p : pieces) Line(&body_, p);
            std::string b, encode;
            for (double x : bounds) b += (b.empty() ? "" : " ") + Num(x);
            for (size_t i = 0; i < pieces.size(); ++i) encode += i == 0 ? "0 1" : " 0 1";
            Line(&body_, "] /Bounds [" + b + "] /Encode [" + encode + "] >>");
        }
        Line(&body_, ">> shfill");
        Line(&body_, "grestore");
    }

    // An image at its place and size: its element's rectangle in the user
    // space it was read in, fitted as preserveAspectRatio says.
    void WriteImage(ArtId id, const Art& art) {
        const LeafContent& leaf = art.leaf.get();
        pugi::xml_document parsed;
        if (!parsed.load_string(leaf.opaque.c_str())) return;
        const pugi::xml_node image = parsed.first_child();
        if (std::strcmp(image.name(), "image") != 0) return;
        const std::string href = Href(image);
        double x = 0, y = 0, w = 0, h = 0;
        svg::Matrix own;
        try {
            const svg::LengthBase base;
            x = svg::AttrNumber(image, "x", 0, svg::Axis::X, base);
            y = svg::AttrNumber(image, "y", 0, svg::Axis::Y, base);
            w = svg::AttrNumber(image, "width", 0, svg::Axis::X, base);
            h = svg::AttrNumber(image, "height", 0, svg::Axis::Y, base);
            own = svg::ParseTransform(image.attribute("transform").value());
        } catch (const std::exception&) {
            return;
        }
        if (!(w > 0) || !(h > 0) || href.empty()) return;  // SVG draws no picture
        std::string bytes;
        Picture picture;
        Problem problem = ImageBytes(href, doc_.filePath, &bytes);
        if (problem.empty()) problem = Decode(bytes, &picture);
        if (!problem.empty()) {
            notPrinted_.Add(ImageName(href) + " (" + problem + ")");
            return;
        }
        Add(&bounds_, doc_.ArtBounds(id));
        // The picture fitted into its rectangle: one scale, aligned (the middle by default), unless none.
        std::string align = "xMidYMid", meetOrSlice = "meet";
        if (const char* aspect = image.attribute("preserveAspectRatio").value(); *aspect != '\0') {
            std::string text = aspect;
            const size_t space = text.find(' ');
            align = text.substr(0, space);
            if (space != std::string::npos) meetOrSlice = text.substr(space + 1);
        }
        double px = x, py = y, pw = w, ph = h;
        if (align != "none") {
            const double sx = w / picture.width, sy = h / picture.height;
            const double scale = meetOrSlice == "slice" ? std::max(sx, sy) : std::min(sx, sy);
            pw = picture.width * scale;
            ph = picture.height * scale;
            const double ax = align.compare(0, 4, "xMin") == 0 ? 0 : align.compare(0, 4, "xMax") == 0 ? 1 : 0.5;
            const double ay = align.size() < 8 || align.compare(4, 4, "YMid") == 0 ? 0.5
                              : align.compare(4, 4, "YMin") == 0                   ? 0
                                                                                   : 1;
            px = x + (w - pw) * ax;
            py = y + (h - ph) * ay;
        }
        const double* m = leaf.matrix;
        Line(&body_, "gsave");
        Line(&body_, "[" + Num(m[0]) + " " + Num(m[1]) + " " + Num(m[2]) + " " + Num(m[3]) + " " + Num(m[4]) + " " +
                         Num(m[5]) + "] concat");
        Line(&body_, "[" + Num(own.a) + " " + Num(own.b) + " " + Num(own.c) + " " + Num(own.d) + " " + Num(own.e) +
                         " " + Num(own.f) + "] concat");
        // A slice shows what lies inside the rectangle.
        if (meetOrSlice == "slice") {
            Line(&body_, Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + " rectclip");
        }
        Line(&body_, "[" + Num(pw) + " 0 0 " + Num(-ph) + " " + Num(px) + " " + Num(py + ph) + "] concat");
        const char* space = picture.components == 1   ? "/DeviceGray"
                            : picture.components == 4 ? "/DeviceCMYK"
                                                      : "/DeviceRGB";
        std::string decode = picture.components == 4   ? "[1 0 1 0 1 0 1 0]"
                             : picture.components == 1 ? "[0 1]"
                                                       : "[0 1 0 1 0 1]";
        Line(&body_, std::string(space) + " setcolorspace");
        const std::string size = " /Width " + std::to_string(picture.width) + " /Height " +
                                 std::to_string(picture.height) + " /BitsPerComponent 8";
        const std::string matrix = " /ImageMatrix [" + std::to_string(picture.width) + " 0 0 -" +
                                   std::to_string(picture.height) + " 0 " + std::to_string(picture.height) + "]";
        const std::string data =
            std::string(" /DataSource currentfile /ASCII85Decode filter") + (picture.jpeg ? " /DCTDecode filter" : "");
        const std::string colours =
            "<< /ImageType 1" + size + " /Decode " + decode + matrix + (Smooth(image) ? " /Interpolate true" : "");
        if (picture.partial) ++partlyTransparent_;
        if (picture.masked) {
            // Each pixel's mask sample before its colour, in one stream; the mask paints where it is 255.
            Line(&body_, "<< /ImageType 3 /InterleaveType 1");
            Line(&body_, "/DataDict " + colours + data + " >>");
            Line(&body_, "/MaskDict << /ImageType 1" + size + " /Decode [1 0]" + matrix + " >>");
            Line(&body_, ">> image");
        } else {
            Line(&body_, colours);
            Line(&body_, data.substr(1) + " >> image");
        }
        Line(&body_, Ascii85(picture.samples));
        Line(&body_, "grestore");
    }

    // Whether an image is drawn smoothed as it is scaled, as SVG draws it
    // unless its image-rendering (its own, in its style or attribute) asks for
    // speed or its pixels.
    static bool Smooth(const pugi::xml_node& image) {
        std::string rendering = image.attribute("image-rendering").value();
        const std::string style = image.attribute("style").value();
        if (const size_t at = style.rfind("image-rendering"); at != std::string::npos) {
            const size_t colon = style.find(':', at), end = style.find(';', at);
            if (colon != std::string::npos && colon < end) {
                rendering = style.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
                rendering.erase(0, rendering.find_first_not_of(" \t"));
                rendering.erase(rendering.find_last_not_of(" \t") + 1);
            }
        }
        return rendering != "optimizeSpeed" && rendering != "pixelated" && rendering != "crisp-edges";
    }

    // Text as its glyphs' outlines, each run of one paint filled and stroked
    // in its span's style; a paint seen through is printed opaque and counted.
    void WriteText(ArtId id, const Art& art) {
        const std::vector<GlyphContours>& glyphs = art.leaf.get().glyphs;
        if (glyphs.empty()) return;
        Add(&bounds_, doc_.ArtBounds(id));
        bool seenThrough = false;
        for (const GlyphRun& run : GlyphRuns(art)) {
            const PathStyle& s = *run.style;
            const auto outline = [&] {
                Line(&body_, "newpath");
                for (size_t g = run.first; g < run.last; ++g) {
                    for (const std::vector<Segment>& c : glyphs[g]) {
                        Line(&body_, Num(c[0].p.h) + " " + Num(c[0].p.v) + " m");
                        for (size_t i = 0; i < c.size(); ++i) {
                            const Segment& a = c[i];
                            const Segment& z = c[(i + 1) % c.size()];
                            Line(&body_, Num(a.out.h) + " " + Num(a.out.v) + " " + Num(z.in.h) + " " + Num(z.in.v) +
                                             " " + Num(z.p.h) + " " + Num(z.p.v) + " c");
                        }
                        Line(&body_, "closepath");
                    }
                }
            };
            const bool fill = s.fill && s.fillColor.kind != Color::Kind::None;
            const bool stroke = s.stroke && s.strokeColor.kind != Color::Kind::None;
            seenThrough = seenThrough || ((fill || stroke) && run.opacity < 1);
            Gradient gradient;
            if (fill && GradientOf(s.fillColor, &gradient)) {
                Shade(outline, false, gradient);
                seenThrough = seenThrough || std::any_of(gradient.stops.begin(), gradient.stops.end(),
                                                         [](const GradientStop& stop) { return stop.opacity < 1; });
            } else if (fill) {
                Line(&body_, "gsave");
                outline();
                if (SetColor(s.fillColor)) Line(&body_, "fill");
                Line(&body_, "grestore");
            }
            if (stroke) {
                Line(&body_, "gsave");
                outline();
                if (SetColor(s.strokeColor)) Line(&body_, Num(s.strokeWidth) + " setlinewidth stroke");
                Line(&body_, "grestore");
            }
        }
        // Counted once with the art's own transparency.
        if (seenThrough && !Transparent(art)) ++transparent_;
    }

    void WritePath(ArtId id, const Art& art) {
        const PathStyle& s = art.style;
        if (s.clip) return;  // clips its group
        Add(&bounds_, doc_.ArtBounds(id));
        const bool fill = s.fill && s.fillColor.kind != Color::Kind::None;
        const bool stroke = s.stroke && s.strokeColor.kind != Color::Kind::None;
        if (!fill && !stroke) return;
        Gradient gradient;
        if (fill && GradientOf(s.fillColor, &gradient)) {
            Shade([&] { Outline(id); }, s.evenOdd, gradient);
        } else if (fill) {
            Line(&body_, "gsave");
            Outline(id);
            if (SetColor(s.fillColor)) Line(&body_, s.evenOdd ? "eofill" : "fill");
            Line(&body_, "grestore");
        }
        if (stroke && GradientOf(s.strokeColor, &gradient)) {
            // The stroke's outline clips the shading.
            const auto outline = [&] {
                Line(&body_, Pen(s));
                Outline(id);
                Line(&body_, "strokepath");
            };
            Shade(outline, false, gradient);
        } else if (stroke) {
            Line(&body_, "gsave");
            Outline(id);
            if (SetColor(s.strokeColor)) Line(&body_, Pen(s) + " stroke");
            Line(&body_, "grestore");
        }
    }

    // The operators that set how a path is stroked: its width, caps, joins, miter limit and dashes.
    static std::string Pen(const PathStyle& s) {
        std::string dash = "[";
        for (double d : s.dash.get()) dash += " " + Num(d);
        return Num(s.strokeWidth) + " setlinewidth " + std::to_string(static_cast<int>(s.cap)) + " setlinecap " +
               std::to_string(static_cast<int>(s.join)) + " setlinejoin " + Num(std::max(1.0, s.miterLimit)) +
               " setmiterlimit " + dash + " ] " + Num(s.dashOffset) + " setdash";
    }

    const Document& doc_;
    const EpsOptions& options_;
    Bounds bounds_;
    std::string body_;
    std::map<std::string, std::array<double, 4>> spots_;
    int leftOut_[4] = {0, 0, 0, 0};  // art with masks, filters, markers; blend modes
    int transparent_ = 0;            // art printed opaque that is seen through
    int partlyTransparent_ = 0;      // images printed opaque where at least half opaque, else not at all
    int flatTextStrokes_ = 0;        // text kept as text whose stroke's gradient is printed in its mean colour
    // The images not printed: how many, and the first few named with the reason.
    struct {
        int count = 0;
        std::vector<std::string> first;
        void Add(const std::string& named) {
            if (++count <= 3) first.push_back(named);
        }
    } notPrinted_;
};

void Put32(std::string* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}
void Put16(std::string* bytes, size_t at, uint16_t value) {
    (*bytes)[at] = static_cast<char>(value);
    (*bytes)[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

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
        const std::string href = Href(parsed.first_child());
        const std::string file = LinkedFile(href, documentPath);
        if (file.empty() || !looked.insert(file).second) continue;
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) continue;
        if (++count <= 3) named += (count == 1 ? ": " : ", ") + ImageName(href);
    }
    if (count == 0) return {};
    return std::to_string(count) + (count == 1 ? " linked image" : " linked images") + " not found" + named +
           (count > 3 ? ", ..." : "");
}

std::string WriteEps(const Document& doc, const EpsOptions& options, std::string* leftOut) {
    Writer writer(doc, options);
    const std::string postscript = writer.Write();
    if (leftOut) *leftOut = writer.LeftOut();
    if (!options.tiffPreview) return postscript;
    return DosEpsFile(postscript, "", GreyTiff(8, 8, 0xFF));
}

// ---- DOS EPS and TIFF -----------------------------------------------------------

std::string DosEpsFile(const std::string& postscript, const std::string& metafile, const std::string& tiff) {
    constexpr size_t kHeader = 30;
    std::string out(kHeader, '\0');
    out[0] = static_cast<char>(0xC5);
    out[1] = static_cast<char>(0xD0);
    out[2] = static_cast<char>(0xD3);
    out[3] = static_cast<char>(0xC6);
    Put32(&out, 4, kHeader);
    Put32(&out, 8, static_cast<uint32_t>(postscript.size()));
    out += postscript;
    if (!metafile.empty()) {
        Put32(&out, 12, static_cast<uint32_t>(out.size()));
        Put32(&out, 16, static_cast<uint32_t>(metafile.size()));
        out += metafile;
    }
    if (!tiff.empty()) {
        Put32(&out, 20, static_cast<uint32_t>(out.size()));
        Put32(&out, 24, static_cast<uint32_t>(tiff.size()));
        out += tiff;
    }
    Put16(&out, 28, 0xFFFF);
    return out;
}

std::string GreyTiff(int width, int height, unsigned char grey) {
    // Little-endian TIFF: header, one IFD of eight entries, then the pixels.
    constexpr uint16_t kEntries = 8;
    constexpr uint32_t kIfd = 8;
    const uint32_t pixelsAt = kIfd + 2 + kEntries * 12 + 4;
    const uint32_t pixelCount = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    std::string out(pixelsAt, '\0');
    out[0] = out[1] = 'I';
    Put16(&out, 2, 42);
    Put32(&out, 4, kIfd);
    Put16(&out, kIfd, kEntries);
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    const Entry entries[kEntries] = {{256, 4, static_cast<uint32_t>(width)}, {257, 4, static_cast<uint32_t>(height)},
                                     {258, 3, 8},                            {259, 3, 1},
                                     {262, 3, 1},                            {273, 4, pixelsAt},
                                     {278, 4, static_cast<uint32_t>(height)}, {279, 4, pixelCount}};
    for (int i = 0; i < kEntries; ++i) {
        const size_t at = kIfd + 2 + 12 * static_cast<size_t>(i);
        Put16(&out, at, entries[i].tag);
        Put16(&out, at + 2, entries[i].type);
        Put32(&out, at + 4, 1);
        if (entries[i].type == 3) Put16(&out, at + 8, static_cast<uint16_t>(entries[i].value));
        else Put32(&out, at + 8, entries[i].value);
    }
    out.append(pixelCount, static_cast<char>(grey));
    return out;
}

}  // namespace standin
