// "AI Draw Art Suite": the host draws document art into off-screen ports
// with cairo, as the previews of the plug-in need it. The record's matrix
// maps (x, -y) of document points to port pixels. Art of hidden layers is
// drawn (the plug-in's working layers are hidden); art hidden itself and
// guides are not. Text is drawn as its glyphs' outlines. Fills, strokes (never thinner than one pixel), compound
// paths with even-odd holes, clip groups and opacity are drawn without
// anti-aliasing, so that every covered pixel carries its art's own colour;
// the pixel data are handed out with the colour divided back out of the
// coverage, in the memory order coverage, red, green, blue: in the port's
// own memory, which takes cairo's form back before it is drawn into again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <map>
#include <memory>
#include <vector>

#include "art_handles.h"
#include "host/runtime/cairo_surface.h"
#include "host/runtime/pixel_memory.h"
#include "room.h"

namespace standin {
namespace detail {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;

constexpr int32_t kLargestPort = 16384;

struct DrawPort {
    int32_t width = 0, height = 0;
    Surface surface;              // ARGB32, premultiplied as cairo keeps it
    // The surface's memory holds the pixel data handed out (coverage, red,
    // green, blue, the colour divided out) instead of cairo's pixels.
    bool handedOut = false;
    int drawing = 0;              // BeginDrawArt calls not yet ended
};

std::map<const DrawPort*, std::unique_ptr<DrawPort>>& Ports() {
    static std::map<const DrawPort*, std::unique_ptr<DrawPort>> ports;
    return ports;
}

DrawPort* FindPort(hostsdk::DrawPortHandle handle) {
    auto it = Ports().find(reinterpret_cast<const DrawPort*>(handle));
    return it == Ports().end() ? nullptr : it->second.get();
}

// ---- Drawing one art ------------------------------------------------------------------

void AddPath(cairo_t* cr, const Art& path) {
    const auto& s = path.segments;
    if (s.empty()) return;
    cairo_move_to(cr, s[0].p.h, s[0].p.v);
    const size_t curves = path.closed ? s.size() : s.size() - 1;
    for (size_t i = 0; i < curves; ++i) {
        const Segment& from = s[i];
        const Segment& to = s[(i + 1) % s.size()];
        cairo_curve_to(cr, from.out.h, from.out.v, to.in.h, to.in.v, to.p.h, to.p.v);
    }
    if (path.closed) cairo_close_path(cr);
}

void SetColour(cairo_t* cr, const Color& colour) {
    double rgb[3];
    ColorToScreen(colour, rgb);
    cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
}

// A stroke in its style's joins, caps, miter limit and dashes, never thinner
// than one pixel, as the host draws hairlines.
void Stroke(cairo_t* cr, const PathStyle& style) {
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    const double pixelsPerPoint = std::hypot(dx, dy);
    double width = style.strokeWidth;
    if (pixelsPerPoint > 0 && width * pixelsPerPoint < 1) width = 1 / pixelsPerPoint;
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, style.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                            : style.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                            : CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr, style.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                           : style.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                          : CAIRO_LINE_CAP_BUTT);
    cairo_set_miter_limit(cr, std::max(1.0, style.miterLimit));
    // Dashes that cairo refuses (a negative length, none but zeros), which would
    // stop all drawing on this port, stroke solid, as SVG says.
    const std::vector<double>& dash = style.dash.get();
    const bool dashed = std::all_of(dash.begin(), dash.end(), [](double d) { return d >= 0 && std::isfinite(d); }) &&
                        std::any_of(dash.begin(), dash.end(), [](double d) { return d > 0; });
    cairo_set_dash(cr, dashed ? dash.data() : nullptr, dashed ? static_cast<int>(dash.size()) : 0, style.dashOffset);
    SetColour(cr, style.strokeColor);
    cairo_stroke(cr);
}

// Paint one path or compound path: the members' outlines in one cairo path.
void PaintShape(cairo_t* cr, const Document& doc, ArtId id, const Art& art) {
    const bool compound = art.type == ArtType::CompoundPath;
    const auto outline = [&] {
        cairo_new_path(cr);
        if (!compound) {
            AddPath(cr, art);
            return;
        }
        for (ArtId child = doc.FirstChild(id); child != 0; child = doc.NextSibling(child)) {
            const Art* member = doc.GetArt(child);
            if (member != nullptr && member->type == ArtType::Path) AddPath(cr, *member);
        }
    };
    if (art.style->fill && art.style->fillColor.kind != Color::Kind::None) {
        outline();
        cairo_set_fill_rule(cr, compound ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        SetColour(cr, art.style->fillColor);
        cairo_fill(cr);
    }
    if (art.style->stroke && art.style->strokeColor.kind != Color::Kind::None) {
        outline();
        Stroke(cr, art.style);
    }
    cairo_new_path(cr);
}

// Text: its glyphs' outlines, each run of one paint filled and stroked in
// its span's style, at its paint's opacity.
void PaintText(cairo_t* cr, const Art& art) {
    const std::vector<GlyphContours>& glyphs = art.leaf.get().glyphs;
    for (const GlyphRun& run : GlyphRuns(art)) {
        const PathStyle& style = *run.style;
        const bool fill = style.fill && style.fillColor.kind != Color::Kind::None;
        const bool stroke = style.stroke && style.strokeColor.kind != Color::Kind::None;
        if (!fill && !stroke) continue;
        const auto outline = [&] {
            cairo_new_path(cr);
            for (size_t g = run.first; g < run.last; ++g) {
                for (const std::vector<Segment>& s : glyphs[g]) {
                    cairo_move_to(cr, s[0].p.h, s[0].p.v);
                    for (size_t i = 0; i < s.size(); ++i) {
                        const Segment& from = s[i];
                        const Segment& to = s[(i + 1) % s.size()];
                        cairo_curve_to(cr, from.out.h, from.out.v, to.in.h, to.in.v, to.p.h, to.p.v);
                    }
                    cairo_close_path(cr);
                }
            }
        };
        const bool translucent = run.opacity < 1;
        if (translucent) cairo_push_group(cr);
        if (fill) {
            outline();
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            SetColour(cr, style.fillColor);
            cairo_fill(cr);
        }
        if (stroke) {
            outline();
            Stroke(cr, style);
        }
        cairo_new_path(cr);
        if (translucent) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, std::clamp(run.opacity, 0.0, 1.0));
        }
    }
}

void DrawTree(cairo_t* cr, const Document& doc, ArtId id);

// Children are kept top first: the bottom one is drawn first.
void DrawChildren(cairo_t* cr, const Document& doc, ArtId id, ArtId skip = 0) {
    for (ArtId child = doc.LastChild(id); child != 0; child = doc.PreviousSibling(child))
        if (child != skip) DrawTree(cr, doc, child);
}

void DrawClipGroup(cairo_t* cr, const Document& doc, ArtId group) {
    ArtId clipping = 0;
    for (ArtId child = doc.FirstChild(group); child != 0; child = doc.NextSibling(child)) {
        const Art* a = doc.GetArt(child);
        if (a != nullptr && (a->type == ArtType::Path || a->type == ArtType::CompoundPath) && a->style->clip) {
            clipping = child;
            break;
        }
    }
    cairo_save(cr);
    if (const Art* clip = doc.GetArt(clipping)) {
        cairo_new_path(cr);
        if (clip->type == ArtType::Path) AddPath(cr, *clip);
        for (ArtId member = doc.FirstChild(clipping); member != 0; member = doc.NextSibling(member))
            if (const Art* m = doc.GetArt(member); m != nullptr && m->type == ArtType::Path) AddPath(cr, *m);
        cairo_set_fill_rule(cr,
                            clip->type == ArtType::CompoundPath ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
    }
    DrawChildren(cr, doc, group, clipping);
    cairo_restore(cr);
}

void DrawTree(cairo_t* cr, const Document& doc, ArtId id) {
    const Art* art = doc.GetArt(id);
    if (art == nullptr || (art->attributes & kArtHidden) || art->guide) return;
    const bool translucent = art->opacity < 1;
    if (translucent) cairo_push_group(cr);
    switch (art->type) {
        case ArtType::Path:
        case ArtType::CompoundPath: PaintShape(cr, doc, id, *art); break;
        case ArtType::Group:
            if (art->clipGroup) DrawClipGroup(cr, doc, id);
            else DrawChildren(cr, doc, id);
            break;
        case ArtType::Plugin:
        case ArtType::Symbol: DrawChildren(cr, doc, id); break;
        case ArtType::Text:
        case ArtType::LegacyText: PaintText(cr, *art); break;
        default: break;  // placed, raster and mesh art have no outlines here
    }
    if (translucent) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::clamp(art->opacity, 0.0, 1.0));
    }
}

// Whether 64 bytes (sixteen pixels) are all 0, in four 16-byte loads.
bool NoBits64(const uint32_t* pixels) {
    const auto* at = reinterpret_cast<const __m128i*>(pixels);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                     _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
}

// Whether every one of sixteen pixels is uncovered (coverage 0) or wholly
// covered (255), whose colour then needs no division; the coverage is the
// top byte of cairo's pixel, the low one of a handed-out one.
bool OpaqueOrEmpty64(const uint32_t* pixels, bool cairoForm) {
    const auto* at = reinterpret_cast<const __m128i*>(pixels);
    const __m128i none = _mm_setzero_si128(), full = _mm_set1_epi32(255);
    __m128i all = _mm_set1_epi32(-1);
    for (int i = 0; i < 4; ++i) {
        const __m128i word = _mm_loadu_si128(at + i);
        const __m128i coverage = cairoForm ? _mm_srli_epi32(word, 24) : _mm_and_si128(word, full);
        all = _mm_and_si128(all, _mm_or_si128(_mm_cmpeq_epi32(coverage, none), _mm_cmpeq_epi32(coverage, full)));
    }
    return _mm_movemask_epi8(all) == 0xFFFF;
}

// The two forms of a pixel, each read and written as one word of memory:
// cairo's 0xAARRGGBB with the colour multiplied by the coverage, and the
// handed-out bytes coverage, red, green, blue with the colour divided out
// (rounded; multiplied again and rounded it is cairo's pixel as it was).
// Uncovered and wholly covered pixels are their bytes in the other order.
uint32_t HandedOutPixel(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return __builtin_bswap32(p);
    uint32_t out = a;
    for (int c = 0; c < 3; ++c) {
        const uint32_t premultiplied = (p >> (16 - 8 * c)) & 0xFF;
        out |= std::min<uint32_t>(255, (premultiplied * 255 + a / 2) / a) << (8 + 8 * c);
    }
    return out;
}

uint32_t CairoPixel(uint32_t bytes) {
    const uint32_t a = bytes & 0xFF;
    if (a == 0) return 0;
    if (a == 255) return __builtin_bswap32(bytes);
    uint32_t p = a << 24;
    for (int c = 0; c < 3; ++c) p |= ((((bytes >> (8 + 8 * c)) & 0xFF) * a + 127) / 255) << (16 - 8 * c);
    return p;
}

// Sixteen pixels' bytes each in the other order.
void Swap64(uint32_t* pixels) {
    auto* at = reinterpret_cast<__m128i*>(pixels);
    for (int i = 0; i < 4; ++i) {
        __m128i w = _mm_loadu_si128(at + i);
        w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));  // the bytes of each half
        w = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, 0xB1), 0xB1);     // the halves of each pixel
        _mm_storeu_si128(at + i, w);
    }
}

// The port's memory from one form into the other: an undrawn row (all 0 in
// both forms) and sixteen undrawn pixels are passed over, sixteen
// uncovered or wholly covered ones byte-swapped.
void ConvertPort(DrawPort* port, bool toHandOut) {
    cairo_surface_t* surface = port->surface.get();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto convert = toHandOut ? HandedOutPixel : CairoPixel;
    const std::vector<uint32_t> undrawn(static_cast<size_t>(port->width));
    for (int32_t y = 0; y < port->height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        if (std::memcmp(row, undrawn.data(), undrawn.size() * 4) == 0) continue;
        uint32_t* const end = row + port->width;
        for (; end - row >= 16; row += 16) {
            if (NoBits64(row)) continue;
            if (OpaqueOrEmpty64(row, toHandOut)) {
                Swap64(row);
                continue;
            }
            for (int i = 0; i < 16; ++i) row[i] = convert(row[i]);
        }
        for (; row != end; ++row) *row = convert(*row);
    }
    cairo_surface_mark_dirty(surface);
    port->handedOut = toHandOut;
}

bool ValidData(const hostsdk::DrawArtData* data) {
    return data != nullptr && data->version == hostsdk::kDrawArtVersion && FindPort(data->port) != nullptr;
}

// ---- The suite --------------------------------------------------------------------------

HostError CreateImagePort(int32_t width, int32_t height, hostsdk::DrawPortHandle* port) {
    if (port) *port = nullptr;
    STANDIN_ENTER("AI Draw Art Suite.CreateImagePort");
    if (port == nullptr || width <= 0 || height <= 0 || width > kLargestPort || height > kLargestPort)
        return kBadParameterError;
    auto made = std::make_unique<DrawPort>();
    made->width = width;
    made->height = height;
    made->surface = NewImageSurface(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(made->surface.get()) != CAIRO_STATUS_SUCCESS) return hostsdk::kOutOfMemoryError;
    *port = reinterpret_cast<hostsdk::DrawPortHandle>(made.get());
    Ports()[made.get()] = std::move(made);
    return kNoError;
}

HostError DisposeImagePort(hostsdk::DrawPortHandle port) {
    STANDIN_ENTER("AI Draw Art Suite.DisposeImagePort");
    if (FindPort(port) == nullptr) return kBadParameterError;
    Ports().erase(reinterpret_cast<const DrawPort*>(port));
    return kNoError;
}

HostError GetImagePixelData(hostsdk::DrawPortHandle handle, uint8_t** pixels, int32_t* rowBytes, int32_t* width,
                            int32_t* height) {
    if (pixels) *pixels = nullptr;
    STANDIN_ENTER("AI Draw Art Suite.GetImagePixelData");
    DrawPort* port = FindPort(handle);
    if (port == nullptr || pixels == nullptr) return kBadParameterError;
    if (!port->handedOut) ConvertPort(port, true);
    *pixels = cairo_image_surface_get_data(port->surface.get());
    if (rowBytes) *rowBytes = cairo_image_surface_get_stride(port->surface.get());
    if (width) *width = port->width;
    if (height) *height = port->height;
    return kNoError;
}

HostError BeginDrawArt(hostsdk::DrawArtData* data) {
    STANDIN_ENTER("AI Draw Art Suite.BeginDrawArt");
    if (!ValidData(data)) return kBadParameterError;
    ++FindPort(data->port)->drawing;
    return kNoError;
}

HostError DrawArt(hostsdk::DrawArtData* data) {
    STANDIN_ENTER("AI Draw Art Suite.DrawArt");
    if (!ValidData(data) || FindArt(data->art) == nullptr) return kBadParameterError;
    DrawPort* port = FindPort(data->port);
    if (port->drawing == 0) return kBadParameterError;
    if (port->handedOut) ConvertPort(port, false);  // the pixel data handed out are no longer valid
    const hostsdk::RealMatrix& m = data->matrix;
    cairo_t* cr = cairo_create(port->surface.get());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const hostsdk::IntRect& r = data->portRect;
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    // Art points (x, y) land where the matrix maps (x, -y).
    cairo_matrix_t ctm;
    cairo_matrix_init(&ctm, m.a, m.b, -m.c, -m.d, m.tx, m.ty);
    const double determinant = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
    if (std::isfinite(determinant) && determinant != 0) {  // a flat matrix draws nothing
        cairo_set_matrix(cr, &ctm);
        DrawTree(cr, CurrentDocument(), ToId(data->art));
    }
    cairo_destroy(cr);
    return kNoError;
}

HostError EndDrawArt(hostsdk::DrawArtData* data) {
    STANDIN_ENTER("AI Draw Art Suite.EndDrawArt");
    if (!ValidData(data)) return kBadParameterError;
    DrawPort* port = FindPort(data->port);
    if (port->drawing == 0) return kBadParameterError;
    --port->drawing;
    cairo_surface_flush(port->surface.get());
    return kNoError;
}

constexpr hostsdk::AIDrawArtSuite kDrawArtSuite{CreateImagePort, DisposeImagePort, GetImagePixelData,
                                                BeginDrawArt,    DrawArt,          EndDrawArt};

}  // namespace

const hostsdk::AIDrawArtSuite* DrawArtSuiteRecord() { return &kDrawArtSuite; }

void ResetDrawPorts() { Ports().clear(); }

}  // namespace detail

int LiveDrawPortCount() { return static_cast<int>(detail::Ports().size()); }

}  // namespace standin
