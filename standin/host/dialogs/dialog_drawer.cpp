// Drawing in the headless dialog manager: "ADM Drawer Suite" on cairo image
// surfaces. Text is measured by the host's fixed metric
// (hostsdk/adm_metrics.h), so layouts come out the same on every machine; it
// is drawn with a real font for people to look at.
// Divisions: text measure and the drawer's life (shared with the other dialog
// files); the Drawer suite.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialog_model.h"
#include "hostsdk/text_wrap.h"
#include "room.h"

// ---- Text measure and the drawer's life -----------------------------------------------

namespace standin {
namespace detail {

int32_t TextLineCount(const std::string& text) {
    if (text.empty()) return 0;
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::vector<std::string> WrapText(const std::string& text, int32_t width, int32_t font) {
    return hostsdk::WrapText(text, width, [font](const std::string& line) { return TextWidth(line, font); });
}

bool& DrawLogKept() {
    static bool kept = true;
    return kept;
}

std::unique_ptr<DmDrawer> NewDrawer(cairo_surface_t* surface, int32_t width, int32_t height) {
    auto drawer = std::make_unique<DmDrawer>();
    drawer->surface = surface;
    drawer->cr = cairo_create(surface);
    cairo_set_antialias(drawer->cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(drawer->cr, 1.0);
    drawer->width = width;
    drawer->height = height;
    drawer->log = DrawLogKept() ? &Dm().drawLog : nullptr;
    Dm().live.insert(drawer.get());
    return drawer;
}

void FreeDrawer(DmDrawer* drawer) {
    if (drawer == nullptr) return;
    Dm().live.erase(drawer);
    cairo_destroy(drawer->cr);
    drawer->cr = nullptr;
}

DmDrawer* ToDrawer(hostsdk::DrawerRef ref) { return IsLive(ref) ? reinterpret_cast<DmDrawer*>(ref) : nullptr; }

// ---- Drawer suite ---------------------------------------------------------------------

namespace {

// The line `make` writes, into the draw log when it is kept; otherwise no
// line is made.
template <class Make>
void Log(DmDrawer* d, const Make& make) {
    if (d->log) d->log->push_back(make());
}

std::string Pt(const hostsdk::DialogPoint& p) { return std::to_string(p.h) + "," + std::to_string(p.v); }
std::string Rc(const hostsdk::DialogRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// One shape of the drawer: in draw mode 1 its pixels are inverted, whatever
// the colour, so that drawing it twice restores them; the shape is gathered
// as a mask first, so that pixels its parts share are inverted once.
class Shape {
public:
    explicit Shape(DmDrawer* d) : d_(d) {
        cairo_save(d->cr);
        if (d->mode == 1) {
            cairo_push_group_with_content(d->cr, CAIRO_CONTENT_ALPHA);
            cairo_set_source_rgba(d->cr, 0, 0, 0, 1);
        } else {
            cairo_set_source_rgb(d->cr, d->red, d->green, d->blue);
        }
        cairo_set_operator(d->cr, CAIRO_OPERATOR_OVER);
    }
    ~Shape() {
        if (d_->mode == 1) {
            cairo_pattern_t* mask = cairo_pop_group(d_->cr);
            cairo_set_source_rgb(d_->cr, 1, 1, 1);
            cairo_set_operator(d_->cr, CAIRO_OPERATOR_DIFFERENCE);
            cairo_mask(d_->cr, mask);
            cairo_pattern_destroy(mask);
        }
        cairo_restore(d_->cr);
    }
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

private:
    DmDrawer* d_;
};

// A channel of a colour as cairo stores it in a pixel of 8 bits a channel:
// its 16-bit value (cairo's scaling) with the low byte dropped.
uint32_t PixelChannel(double value) {
    return static_cast<uint32_t>(static_cast<uint16_t>(std::clamp(value, 0.0, 1.0) * (65536.0 - 1e-5))) >> 8;
}

// A small opaque box of whole pixels drawn on an image (a dialog's picture
// is a recording) with the drawer as it starts, neither turned nor clipped:
// its pixels are written as cairo fills them, without cairo's path and
// compositing machinery (a dashed outline is hundreds of such boxes; large
// areas cairo fills faster). False where cairo has to draw it.
bool FillPixelBox(DmDrawer* d, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    constexpr int64_t kLargestBox = 64;  // pixels
    if (d->mode != 0 || int64_t{right - left} * (bottom - top) > kLargestBox) return false;
    cairo_surface_t* target = cairo_get_target(d->cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
    cairo_matrix_t m;
    cairo_get_matrix(d->cr, &m);
    if (m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1 || m.x0 != 0 || m.y0 != 0) return false;
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    if (offsetX != 0 || offsetY != 0) return false;
    const int32_t width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
    double clip[4];
    cairo_clip_extents(d->cr, &clip[0], &clip[1], &clip[2], &clip[3]);
    if (clip[0] > 0 || clip[1] > 0 || clip[2] < width || clip[3] < height) return false;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    if (left >= right || top >= bottom) return true;
    const uint32_t pixel =
        0xFF000000u | PixelChannel(d->red) << 16 | PixelChannel(d->green) << 8 | PixelChannel(d->blue);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int32_t y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::fill(row + left, row + right, pixel);
    }
    cairo_surface_mark_dirty_rectangle(target, left, top, right - left, bottom - top);
    return true;
}

void ShowText(DmDrawer* d, const std::string& text, double x, double baseline) {
    Shape shape(d);
    cairo_set_antialias(d->cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_move_to(d->cr, x, baseline);
    ShowDialogText(d->cr, text, DialogFontSize(d->font), 1.0);
    cairo_new_path(d->cr);
    cairo_set_antialias(d->cr, CAIRO_ANTIALIAS_NONE);
}

void DrawerClear(hostsdk::DrawerRef ref) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr) return;
    Log(d, [] { return std::string("clear"); });
    cairo_set_operator(d->cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(d->cr, kWindowBackground, kWindowBackground, kWindowBackground);
    cairo_paint(d->cr);
}
void DrawerGetBoundsRect(hostsdk::DrawerRef ref, hostsdk::DialogRect* rect) {
    DmDrawer* d = ToDrawer(ref);
    if (rect != nullptr) *rect = d ? hostsdk::DialogRect{0, 0, d->width, d->height} : hostsdk::DialogRect{};
}
void DrawerSetRGBColour(hostsdk::DrawerRef ref, const hostsdk::DialogRGB* c) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || c == nullptr) return;
    d->red = (c->red >> 8) / 255.0;
    d->green = (c->green >> 8) / 255.0;
    d->blue = (c->blue >> 8) / 255.0;
    Log(d, [&] {
        return "rgb " + std::to_string(c->red >> 8) + "," + std::to_string(c->green >> 8) + "," +
               std::to_string(c->blue >> 8);
    });
}
void DrawerSetColour(hostsdk::DrawerRef ref, int32_t code) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr) return;
    double r = 0, g = 0, b = 0;
    switch (code) {
        case 1: case -1: r = g = b = 1.0; break;
        case 2: g = 192 / 255.0; b = 1.0; break;
        case 5: case 10: r = g = b = kWindowBackground; break;
        case 6: r = g = b = 128 / 255.0; break;
        case 7: r = g = b = 160 / 255.0; break;
        case 16: r = 1.0; break;
        case 254: b = 254 / 255.0; break;
        default: break;  // 0 and unknown codes: black
    }
    d->red = r;
    d->green = g;
    d->blue = b;
    Log(d, [&] { return "colour " + std::to_string(code); });
}
int32_t DrawerSetDrawMode(hostsdk::DrawerRef ref, int32_t mode) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr) return 0;
    d->mode = mode;
    Log(d, [&] { return "mode " + std::to_string(mode); });
    return 0;
}
int32_t DrawerSetFont(hostsdk::DrawerRef ref, int32_t font) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr) return 0;
    d->font = font == 2 ? 2 : 0;
    Log(d, [&] { return "font " + std::to_string(d->font); });
    return 0;
}
void DrawerDrawLine(hostsdk::DrawerRef ref, const hostsdk::DialogPoint* a, const hostsdk::DialogPoint* b) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || a == nullptr || b == nullptr) return;
    Log(d, [&] { return "line " + Pt(*a) + " " + Pt(*b); });
    if (a->h == b->h || a->v == b->v) {  // the pixels from end to end: one box (ruler ticks, frames)
        const int32_t left = std::min(a->h, b->h), top = std::min(a->v, b->v);
        const int32_t right = std::max(a->h, b->h) + 1, bottom = std::max(a->v, b->v) + 1;
        if (FillPixelBox(d, left, top, right, bottom)) return;
        Shape shape(d);
        cairo_rectangle(d->cr, left, top, right - left, bottom - top);
        cairo_fill(d->cr);
        return;
    }
    Shape shape(d);
    cairo_move_to(d->cr, a->h + 0.5, a->v + 0.5);
    cairo_line_to(d->cr, b->h + 0.5, b->v + 0.5);
    cairo_stroke(d->cr);
    // Both end points belong to the line, so that a one-pixel line shows.
    cairo_rectangle(d->cr, a->h, a->v, 1, 1);
    cairo_rectangle(d->cr, b->h, b->v, 1, 1);
    cairo_fill(d->cr);
}
// A polyline's segments are stroked one by one, each a line of its own, and
// its anchors are points; but all is drawn in one fill of the pixels they
// cover. A stroke without anti-aliasing at whole-pixel positions covers
// pixels that depend on the segment's run alone, shifted with its start:
// each short run's pixels are taken once from cairo's own stroke on a small
// surface and kept. One stroke of all the segments would not do: cairo
// strokes a path of several pieces as one outline, whose pixels are not
// those of its pieces. A longer segment, or a drawer in another state, is
// stroked on its own.
constexpr int kKeptRun = 12;  // the longest run across or down that a kept stroke covers, in pixels

struct StrokeSpan {
    int8_t row, column, length;  // a run of covered pixels from the segment's start
};

// The pixels cairo's stroke from (0, 0) by (dx, dy) covers in the drawer's
// pen (see KeepsStrokes).
std::vector<StrokeSpan> StrokeSpans(int dx, int dy) {
    constexpr int kMiddle = kKeptRun + 2;
    constexpr int kSide = 2 * kMiddle + 1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, kMiddle + 0.5, kMiddle + 0.5);
    cairo_line_to(cr, kMiddle + dx + 0.5, kMiddle + dy + 0.5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<StrokeSpan> spans;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide;) {
            if (data[y * stride + x] == 0) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < kSide && data[y * stride + x] != 0) ++x;
            spans.push_back({static_cast<int8_t>(y - kMiddle), static_cast<int8_t>(first - kMiddle),
                             static_cast<int8_t>(x - first)});
        }
    cairo_surface_destroy(surface);
    return spans;
}

const std::vector<StrokeSpan>& KeptStroke(int dx, int dy) {
    constexpr int kWidth = 2 * kKeptRun + 1;
    static std::vector<std::unique_ptr<std::vector<StrokeSpan>>> kept(kWidth * kWidth);
    auto& spans = kept[static_cast<size_t>((dy + kKeptRun) * kWidth + dx + kKeptRun)];
    if (spans == nullptr) spans = std::make_unique<std::vector<StrokeSpan>>(StrokeSpans(dx, dy));
    return *spans;
}

// True when the drawer strokes as StrokeSpans does: without anti-aliasing, a
// plain line of width 1 with cairo's other defaults, moved by whole pixels only.
bool KeepsStrokes(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE && cairo_get_line_width(cr) == 1.0 &&
           cairo_get_line_cap(cr) == CAIRO_LINE_CAP_BUTT && cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER &&
           cairo_get_miter_limit(cr) == 10.0 && cairo_get_tolerance(cr) == 0.1 && cairo_get_dash_count(cr) == 0 &&
           m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
}

void DrawerFramePolygon(hostsdk::DrawerRef ref, const hostsdk::DialogPoint* points, int32_t count) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || points == nullptr || count < 1) return;
    Log(d, [&] {
        std::string line = "polyline";
        for (int32_t i = 0; i < count; ++i) line += " " + Pt(points[i]);
        return line;
    });
    Shape shape(d);
    const bool kept = KeepsStrokes(d->cr);
    // Each covered pixel once, rows first: (row << 32) + column, both shifted
    // to stay positive.
    static std::vector<uint64_t> covered;
    covered.clear();
    const auto cover = [](int64_t x, int64_t y) {
        covered.push_back((static_cast<uint64_t>(y + INT32_MAX) << 32) | static_cast<uint64_t>(x + INT32_MAX));
    };
    for (int32_t i = 0; i + 1 < count; ++i) {
        const hostsdk::DialogPoint& a = points[i];
        const hostsdk::DialogPoint& b = points[i + 1];
        const int64_t dx = int64_t{b.h} - a.h, dy = int64_t{b.v} - a.v;
        if (!kept || dx < -kKeptRun || dx > kKeptRun || dy < -kKeptRun || dy > kKeptRun) {
            cairo_move_to(d->cr, a.h + 0.5, a.v + 0.5);
            cairo_line_to(d->cr, b.h + 0.5, b.v + 0.5);
            cairo_stroke(d->cr);
            continue;
        }
        for (const StrokeSpan& span : KeptStroke(static_cast<int>(dx), static_cast<int>(dy)))
            for (int k = 0; k < span.length; ++k) cover(int64_t{a.h} + span.column + k, int64_t{a.v} + span.row);
    }
    for (int32_t i = 0; i < count; ++i) cover(points[i].h, points[i].v);
    std::sort(covered.begin(), covered.end());
    covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
    for (size_t k = 0; k < covered.size();) {
        const uint64_t first = covered[k];
        size_t next = k + 1;
        while (next < covered.size() && covered[next] == first + (next - k)) ++next;
        const double x = static_cast<double>(static_cast<int64_t>(first & 0xffffffffu) - INT32_MAX);
        const double y = static_cast<double>(static_cast<int64_t>(first >> 32) - INT32_MAX);
        cairo_rectangle(d->cr, x, y, static_cast<double>(next - k), 1);
        k = next;
    }
    cairo_set_fill_rule(d->cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(d->cr);
}
void DrawerFillPolygon(hostsdk::DrawerRef ref, const hostsdk::DialogPoint* points, int32_t count) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || points == nullptr || count < 3) return;
    Log(d, [&] { return "fillpolygon " + std::to_string(count); });
    Shape shape(d);
    cairo_set_fill_rule(d->cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(d->cr, points[0].h, points[0].v);
    for (int32_t i = 1; i < count; ++i) cairo_line_to(d->cr, points[i].h, points[i].v);
    cairo_close_path(d->cr);
    cairo_fill(d->cr);
}
void DrawerFrameRect(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr) return;
    Log(d, [&] { return "framerect " + Rc(*r); });
    Shape shape(d);
    cairo_rectangle(d->cr, r->left + 0.5, r->top + 0.5, r->right - r->left - 1, r->bottom - r->top - 1);
    cairo_stroke(d->cr);
}
void DrawerFillRect(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr) return;
    Log(d, [&] { return "fillrect " + Rc(*r); });
    if (r->left <= r->right && r->top <= r->bottom && FillPixelBox(d, r->left, r->top, r->right, r->bottom)) return;
    Shape shape(d);
    cairo_rectangle(d->cr, r->left, r->top, r->right - r->left, r->bottom - r->top);
    cairo_fill(d->cr);
}
void Edges(DmDrawer* d, const hostsdk::DialogRect* r, double topLeft, double bottomRight) {
    cairo_set_operator(d->cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(d->cr, topLeft, topLeft, topLeft);
    cairo_move_to(d->cr, r->left + 0.5, r->bottom + 0.5);
    cairo_line_to(d->cr, r->left + 0.5, r->top + 0.5);
    cairo_line_to(d->cr, r->right + 0.5, r->top + 0.5);
    cairo_stroke(d->cr);
    cairo_set_source_rgb(d->cr, bottomRight, bottomRight, bottomRight);
    cairo_move_to(d->cr, r->right + 0.5, r->top + 0.5);
    cairo_line_to(d->cr, r->right + 0.5, r->bottom + 0.5);
    cairo_line_to(d->cr, r->left + 0.5, r->bottom + 0.5);
    cairo_stroke(d->cr);
}
void DrawerDrawSunkenRect(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr) return;
    Log(d, [&] { return "sunken " + Rc(*r); });
    Edges(d, r, 128 / 255.0, 1.0);
}
void DrawerDrawRaisedRect(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr) return;
    Log(d, [&] { return "raised " + Rc(*r); });
    Edges(d, r, 1.0, 128 / 255.0);
}
void DrawerFillOval(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr || r->right <= r->left || r->bottom <= r->top) return;
    Log(d, [&] { return "filloval " + Rc(*r); });
    Shape shape(d);
    cairo_save(d->cr);
    cairo_translate(d->cr, (r->left + r->right) / 2.0, (r->top + r->bottom) / 2.0);
    cairo_scale(d->cr, (r->right - r->left) / 2.0, (r->bottom - r->top) / 2.0);
    cairo_arc(d->cr, 0, 0, 1, 0, 6.283185307179586);
    cairo_restore(d->cr);
    cairo_fill(d->cr);
}

void PaintPicture(DmDrawer* d, cairo_surface_t* picture, int32_t x, int32_t y) {
    cairo_set_operator(d->cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(d->cr, picture, x, y);
    cairo_paint(d->cr);
}

void DrawerDrawPictureAt(hostsdk::DrawerRef ref, hostsdk::PluginRef, int32_t id, const hostsdk::DialogPoint* at) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || at == nullptr || id == 0) return;
    Log(d, [&] { return "picture " + std::to_string(id) + " " + Pt(*at); });
    if (Surface picture = LoadPluginPicture(id)) PaintPicture(d, picture.get(), at->h, at->v);
}
void DrawerDrawPictureCentred(hostsdk::DrawerRef ref, hostsdk::PluginRef, int32_t id, const hostsdk::DialogRect* r) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr || id == 0) return;
    Log(d, [&] { return "picture " + std::to_string(id) + " centred " + Rc(*r); });
    if (Surface picture = LoadPluginPicture(id)) {
        const int32_t w = cairo_image_surface_get_width(picture.get());
        const int32_t h = cairo_image_surface_get_height(picture.get());
        PaintPicture(d, picture.get(), r->left + (r->right - r->left - w) / 2, r->top + (r->bottom - r->top - h) / 2);
    }
}
int32_t DrawerGetTextWidth(hostsdk::DrawerRef ref, const char* text) {
    DmDrawer* d = ToDrawer(ref);
    return d && text ? TextWidth(text, d->font) : 0;
}
void DrawerDrawText(hostsdk::DrawerRef ref, const char* text, const hostsdk::DialogPoint* at) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || text == nullptr || at == nullptr) return;
    Log(d, [&] { return "text " + Pt(*at) + " " + text; });
    ShowText(d, text, at->h, at->v - 2);
}
void DrawerDrawTextAt(hostsdk::DrawerRef ref, const char* text, const hostsdk::DialogPoint* at) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || text == nullptr || at == nullptr) return;
    Log(d, [&] { return "textat " + Pt(*at) + " " + text; });
    ShowText(d, text, at->h, at->v + FontHeight(d->font) - 2);
}
void DrawerDrawTextCentered(hostsdk::DrawerRef ref, const char* text, const hostsdk::DialogRect* r) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || text == nullptr || r == nullptr) return;
    Log(d, [&] { return "textcentred " + Rc(*r) + " " + text; });
    const int32_t x = r->left + (r->right - r->left + 1 - TextWidth(text, d->font)) / 2;
    ShowText(d, text, x, r->top + FontHeight(d->font) - 2);
}
// A kept picture (a recording surface) that shows an image refers to the
// image's surface itself, through a raster source that holds a reference
// to it, instead of a cairo snapshot: cairo copies a snapshot's pixels (a
// pane's are megabytes) when the image changes or goes, even after the
// picture is gone. The image takes a new surface before it changes
// (TakeBack), so the picture shows it as it was.
cairo_surface_t* AcquireHeld(cairo_pattern_t*, void* held, cairo_surface_t*, const cairo_rectangle_int_t*) {
    return cairo_surface_reference(static_cast<cairo_surface_t*>(held));
}
void ReleaseHeld(cairo_pattern_t*, void*, cairo_surface_t* surface) { cairo_surface_destroy(surface); }
cairo_status_t CopyHeld(cairo_pattern_t*, void* held, const cairo_pattern_t*) {
    cairo_surface_reference(static_cast<cairo_surface_t*>(held));
    return CAIRO_STATUS_SUCCESS;
}
void FinishHeld(cairo_pattern_t*, void* held) { cairo_surface_destroy(static_cast<cairo_surface_t*>(held)); }

bool PaintHeldPicture(DmDrawer* d, cairo_surface_t* picture, int32_t x, int32_t y) {
    cairo_pattern_t* source = cairo_pattern_create_raster_source(
        picture, CAIRO_CONTENT_COLOR, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture));
    if (cairo_pattern_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(source);
        return false;
    }
    cairo_surface_reference(picture);  // the pattern's, given back by FinishHeld
    cairo_raster_source_pattern_set_acquire(source, AcquireHeld, ReleaseHeld);
    cairo_raster_source_pattern_set_copy(source, CopyHeld);
    cairo_raster_source_pattern_set_finish(source, FinishHeld);
    cairo_matrix_t at;
    cairo_matrix_init_translate(&at, -x, -y);
    cairo_pattern_set_matrix(source, &at);
    cairo_set_operator(d->cr, CAIRO_OPERATOR_OVER);
    cairo_set_source(d->cr, source);
    cairo_paint(d->cr);
    cairo_pattern_destroy(source);
    return true;
}

void DrawerDrawImage(hostsdk::DrawerRef ref, hostsdk::ImageRef imageRef, const hostsdk::DialogPoint* at) {
    DmDrawer* d = ToDrawer(ref);
    if (d == nullptr || at == nullptr || !IsLive(imageRef)) return;
    auto* image = reinterpret_cast<DmImage*>(imageRef);
    Log(d,
        [&] { return "image " + std::to_string(image->width) + "x" + std::to_string(image->height) + " " + Pt(*at); });
    if (image->lent) return;  // its memory holds the lent-out pixels, not a picture
    cairo_surface_flush(image->surface);
    // An image with its drawer open changes under the picture: a snapshot.
    if (image->drawer || cairo_surface_get_type(d->surface) != CAIRO_SURFACE_TYPE_RECORDING ||
        !PaintHeldPicture(d, image->surface, at->h, at->v)) {
        PaintPicture(d, image->surface, at->h, at->v);
    }
}

hostsdk::ADMDrawerSuite MakeDrawerSuite() {
    hostsdk::ADMDrawerSuite s{};
    s.DrawerClear = DrawerClear;
    s.DrawerGetBoundsRect = DrawerGetBoundsRect;
    s.DrawerSetRGBColour = DrawerSetRGBColour;
    s.DrawerSetColour = DrawerSetColour;
    s.DrawerSetDrawMode = DrawerSetDrawMode;
    s.DrawerSetFont = DrawerSetFont;
    s.DrawerDrawLine = DrawerDrawLine;
    s.DrawerFramePolygon = DrawerFramePolygon;
    s.DrawerFillPolygon = DrawerFillPolygon;
    s.DrawerFrameRect = DrawerFrameRect;
    s.DrawerFillRect = DrawerFillRect;
    s.DrawerDrawSunkenRect = DrawerDrawSunkenRect;
    s.DrawerDrawRaisedRect = DrawerDrawRaisedRect;
    s.DrawerFillOval = DrawerFillOval;
    s.DrawerDrawPictureAt = DrawerDrawPictureAt;
    s.DrawerDrawPictureCentred = DrawerDrawPictureCentred;
    s.DrawerGetTextWidth = DrawerGetTextWidth;
    s.DrawerDrawText = DrawerDrawText;
    s.DrawerDrawTextAt = DrawerDrawTextAt;
    s.DrawerDrawTextCentered = DrawerDrawTextCentered;
    s.DrawerDrawImage = DrawerDrawImage;
    return s;
}

const hostsdk::ADMDrawerSuite kDrawerSuite = MakeDrawerSuite();

}  // namespace

const hostsdk::ADMDrawerSuite* ADMDrawerSuiteRecord() { return &kDrawerSuite; }

}  // namespace detail
}  // namespace standin
