// Drawing of the emulated dialog manager: "ADM Drawer Suite" on a device
// context of the toolkit (the item's backing bitmap, or a paint context),
// "ADM Image Suite" (off-screen RGB images with pixel access), and the small
// "ADM Notifier Suite" and "ADM Tracker Suite". Draw mode 1 inverts the
// pixels a shape covers, emulated on a mask because the toolkit's cairo
// contexts ignore inverting logical functions. Shapes are drawn without
// anti-aliasing, as the host's drawer draws them: a slanted line is one
// pixel wide, with no grey fringe.
//
// Divisions: the drawer; images; notifier and tracker.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogmgr/emulation.h"
#include "shell/plugin_files.h"

namespace plexant::dm {

// ---- Drawer ------------------------------------------------------------------------

namespace {

// The toolkit's cairo contexts smooth shapes unless told otherwise; text
// stays smoothed, as on the host.
void SetAntialiasing(wxDC& dc, wxAntialiasMode mode) {
    if (wxGraphicsContext* context = dc.GetGraphicsContext()) context->SetAntialiasMode(mode);
}
void WithoutAntialiasing(wxDC& dc) { SetAntialiasing(dc, wxANTIALIAS_NONE); }

}  // namespace

std::unique_ptr<WxADMDrawer> NewDrawer(wxDC* dc, int32_t width, int32_t height, hostsdk::PluginRef plugin) {
    if (dc != nullptr) WithoutAntialiasing(*dc);
    auto drawer = std::make_unique<WxADMDrawer>();
    drawer->dc = dc;
    drawer->width = width;
    drawer->height = height;
    drawer->plugin = plugin;
    Live().insert(drawer.get());
    return drawer;
}

void FreeDrawer(WxADMDrawer* drawer) {
    if (drawer == nullptr) return;
    Live().erase(drawer);
    drawer->dc = nullptr;
}

WxADMDrawer* ToDrawer(hostsdk::DrawerRef ref) { return IsLive(ref) ? reinterpret_cast<WxADMDrawer*>(ref) : nullptr; }

bool DrawCallsKept() {
    const hostsdk::DialogScriptSuite* script = ScriptSuite();
    return script != nullptr && script->DrawCall != nullptr;
}

void ReportDrawCall(const std::string& line) {
    if (DrawCallsKept()) ScriptSuite()->DrawCall(line.c_str());
}

const wxBitmap* PluginPicture(int32_t id) {
    static std::map<int32_t, wxBitmap> pictures;
    if (id == 0) return nullptr;
    auto it = pictures.find(id);
    if (it == pictures.end()) {
        wxBitmap bitmap;
        char path[4096] = "";
        const std::string name = "Pictures/" + std::to_string(id) + ".png";
        if (FileBesidePlugin(name.c_str(), path, sizeof path) == 0 && wxFileExists(wxString::FromUTF8(path))) {
            wxLogNull quiet;  // a damaged file shows nothing, and nothing is queued for a window
            wxImage image;
            if (image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) bitmap = wxBitmap(image);
        }
        it = pictures.emplace(id, bitmap).first;
    }
    return it->second.IsOk() ? &it->second : nullptr;
}

void DrawPicture(wxDC& dc, int32_t id, int32_t x, int32_t y) {
    if (const wxBitmap* bitmap = PluginPicture(id)) dc.DrawBitmap(*bitmap, x, y, true);
}

namespace {

wxFont DrawerFont(const WxADMDrawer* d) { return DialogFont(d->font); }

// One shape in the drawer's colour, or in draw mode 1 inverting what it covers.
void Shape(WxADMDrawer* d, const std::function<void(wxDC&, const wxColour&)>& draw) {
    const wxColour colour(d->red, d->green, d->blue);
    if (d->mode != 1) {
        draw(*d->dc, colour);
        return;
    }
    const int32_t w = std::max(1, d->width), h = std::max(1, d->height);
    wxBitmap maskBitmap(w, h, 24);
    {
        wxMemoryDC mask(maskBitmap);
        WithoutAntialiasing(mask);
        mask.SetBackground(*wxBLACK_BRUSH);
        mask.Clear();
        mask.SetFont(DrawerFont(d));
        draw(mask, *wxWHITE);
    }
    const wxImage shape = maskBitmap.ConvertToImage();
    const wxPoint origin = d->dc->GetDeviceOrigin();
    wxBitmap under =
        d->dc->GetAsBitmap(nullptr).GetSubBitmap(wxRect(origin.x, origin.y, std::min(w, d->dc->GetSize().x - origin.x),
                                                        std::min(h, d->dc->GetSize().y - origin.y)));
    wxImage pixels = under.ConvertToImage();
    const int iw = pixels.GetWidth(), ih = pixels.GetHeight();
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            if (shape.GetRed(x, y) > 127)
                pixels.SetRGB(x, y, 255 - pixels.GetRed(x, y), 255 - pixels.GetGreen(x, y), 255 - pixels.GetBlue(x, y));
    d->dc->DrawBitmap(wxBitmap(pixels), 0, 0);
}

wxPoint P(const hostsdk::DialogPoint& p) { return {p.h, p.v}; }

// The line `make` writes, reported to a host that keeps a draw log; for any
// other host no line is made.
template <class Make>
void Log(const Make& make) {
    if (DrawCallsKept()) ReportDrawCall(make());
}
std::string Pt(const hostsdk::DialogPoint& p) { return std::to_string(p.h) + "," + std::to_string(p.v); }
std::string Rc(const hostsdk::DialogRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

void DrawerClear(hostsdk::DrawerRef ref) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr) return;
    Log([] { return std::string("clear"); });
    d->dc->SetPen(*wxTRANSPARENT_PEN);
    d->dc->SetBrush(wxBrush(wxColour(240, 240, 240)));
    d->dc->DrawRectangle(0, 0, d->width, d->height);
}
void DrawerGetBoundsRect(hostsdk::DrawerRef ref, hostsdk::DialogRect* rect) {
    WxADMDrawer* d = ToDrawer(ref);
    if (rect != nullptr) *rect = d ? hostsdk::DialogRect{0, 0, d->width, d->height} : hostsdk::DialogRect{};
}
void DrawerSetRGBColour(hostsdk::DrawerRef ref, const hostsdk::DialogRGB* c) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || c == nullptr) return;
    d->red = static_cast<uint8_t>(c->red >> 8);
    d->green = static_cast<uint8_t>(c->green >> 8);
    d->blue = static_cast<uint8_t>(c->blue >> 8);
    Log([&] {
        return "rgb " + std::to_string(d->red) + "," + std::to_string(d->green) + "," + std::to_string(d->blue);
    });
}
// The colour codes as the headless host paints them.
void DrawerSetColour(hostsdk::DrawerRef ref, int32_t code) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr) return;
    uint8_t r = 0, g = 0, b = 0;
    switch (code) {
        case 1: case -1: r = g = b = 255; break;
        case 2: g = 192; b = 255; break;
        case 5: case 10: r = g = b = 240; break;
        case 6: r = g = b = 128; break;
        case 7: r = g = b = 160; break;
        case 16: r = 255; break;
        case 254: b = 254; break;
        default: break;
    }
    d->red = r;
    d->green = g;
    d->blue = b;
    Log([&] { return "colour " + std::to_string(code); });
}
int32_t DrawerSetDrawMode(hostsdk::DrawerRef ref, int32_t mode) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr) return 0;
    d->mode = mode;
    Log([&] { return "mode " + std::to_string(mode); });
    return 0;
}
int32_t DrawerSetFont(hostsdk::DrawerRef ref, int32_t font) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr) return 0;
    d->font = font == 2 ? 2 : 0;
    Log([&] { return "font " + std::to_string(d->font); });
    return 0;
}
void DrawerDrawLine(hostsdk::DrawerRef ref, const hostsdk::DialogPoint* a, const hostsdk::DialogPoint* b) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || a == nullptr || b == nullptr) return;
    Log([&] { return "line " + Pt(*a) + " " + Pt(*b); });
    Shape(d, [&](wxDC& dc, const wxColour& c) {
        dc.SetPen(wxPen(c));
        // Both end points belong to the line, so that a line of one or two pixels shows whole.
        dc.DrawLine(P(*a), P(*b));
        dc.DrawPoint(P(*a));
        dc.DrawPoint(P(*b));
    });
}
// ---- Polylines ----
//
// A polyline is drawn as the toolkit draws its segments one by one, each a
// line of its own with round ends, and its anchors as points; but in one fill
// of the pixels they cover. The toolkit's strokes are drawn without
// anti-aliasing at whole-pixel positions, so the pixels of a segment's stroke
// depend on the segment's run alone, shifted with its start: each short run's
// pixels are taken once from the toolkit's own stroke on a small picture and
// kept. A single stroke of all the segments would not do: the toolkit strokes
// a path of several pieces as one outline, whose pixels are not those of its
// pieces. A longer segment is stroked on its own.

// The longest run across or down that a kept stroke covers, in pixels.
constexpr int kKeptRun = 12;

// The pixels of one segment's stroke from its start, row by row: each run of
// covered pixels as its row, its first column and its length.
struct RunPixels {
    struct Span {
        int8_t row, column, length;
    };
    std::vector<Span> spans;
};

// The pixels of the stroke from (0, 0) by (dx, dy), as the toolkit's stroke on
// a picture covers them.
RunPixels StrokePixels(int dx, int dy) {
    constexpr int kMiddle = kKeptRun + 2;
    constexpr int kSide = 2 * kMiddle + 1;
    wxBitmap picture(kSide, kSide, 24);
    {
        wxMemoryDC dc(picture);
        WithoutAntialiasing(dc);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(*wxBLACK));
        dc.DrawLine(wxPoint(kMiddle, kMiddle), wxPoint(kMiddle + dx, kMiddle + dy));
    }
    const wxImage image = picture.ConvertToImage();
    RunPixels pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide;) {
            if (image.GetRed(x, y) > 127) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < kSide && image.GetRed(x, y) <= 127) ++x;
            pixels.spans.push_back({static_cast<int8_t>(y - kMiddle), static_cast<int8_t>(first - kMiddle),
                                    static_cast<int8_t>(x - first)});
        }
    return pixels;
}

// The kept strokes by their run; made as they are first met.
const RunPixels& KeptStroke(int dx, int dy) {
    constexpr int kWidth = 2 * kKeptRun + 1;
    static std::vector<std::unique_ptr<RunPixels>> kept(kWidth * kWidth);
    std::unique_ptr<RunPixels>& pixels = kept[static_cast<size_t>((dy + kKeptRun) * kWidth + dx + kKeptRun)];
    if (pixels == nullptr) pixels = std::make_unique<RunPixels>(StrokePixels(dx, dy));
    return *pixels;
}

// True when the device context strokes as the pictures of KeptStroke do: a
// memory picture of the toolkit's graphics context at whole-pixel scale.
bool StrokesAsKept(wxDC& dc) {
    if (dc.GetGraphicsContext() == nullptr || dynamic_cast<wxMemoryDC*>(&dc) == nullptr) return false;
    double x = 0, y = 0;
    dc.GetUserScale(&x, &y);
    if (x != 1 || y != 1) return false;
    dc.GetLogicalScale(&x, &y);
    return x == 1 && y == 1 && dc.GetContentScaleFactor() == 1;
}

void FramePolyline(wxDC& dc, const wxColour& c, const hostsdk::DialogPoint* points, int32_t count) {
    dc.SetPen(wxPen(c));
    if (!StrokesAsKept(dc)) {
        for (int32_t i = 0; i + 1 < count; ++i) dc.DrawLine(P(points[i]), P(points[i + 1]));
        for (int32_t i = 0; i < count; ++i) dc.DrawPoint(P(points[i]));
        return;
    }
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
        if (dx < -kKeptRun || dx > kKeptRun || dy < -kKeptRun || dy > kKeptRun) {
            dc.DrawLine(P(a), P(b));
            continue;
        }
        for (const RunPixels::Span& span : KeptStroke(static_cast<int>(dx), static_cast<int>(dy)).spans)
            for (int k = 0; k < span.length; ++k) cover(int64_t{a.h} + span.column + k, int64_t{a.v} + span.row);
    }
    // A point is its own pixel.
    for (int32_t i = 0; i < count; ++i) cover(points[i].h, points[i].v);
    std::sort(covered.begin(), covered.end());
    covered.erase(std::unique(covered.begin(), covered.end()), covered.end());

    wxGraphicsContext* context = dc.GetGraphicsContext();
    wxGraphicsPath pixels = context->CreatePath();
    for (size_t k = 0; k < covered.size();) {
        const uint64_t first = covered[k];
        size_t next = k + 1;
        while (next < covered.size() && covered[next] == first + (next - k)) ++next;
        const double x = static_cast<double>(static_cast<int64_t>(first & 0xffffffffu) - INT32_MAX);
        const double y = static_cast<double>(static_cast<int64_t>(first >> 32) - INT32_MAX);
        pixels.AddRectangle(x, y, static_cast<double>(next - k), 1);
        k = next;
    }
    // Filled as the toolkit fills a point: in the pen's colour, without a pen.
    const wxDCBrushChanger brush(dc, wxBrush(c));
    const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    context->FillPath(pixels, wxWINDING_RULE);
}

void DrawerFramePolygon(hostsdk::DrawerRef ref, const hostsdk::DialogPoint* points, int32_t count) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || points == nullptr || count < 1) return;
    Log([&] {
        std::string line = "polyline";
        for (int32_t i = 0; i < count; ++i) line += " " + Pt(points[i]);
        return line;
    });
    Shape(d, [&](wxDC& dc, const wxColour& c) { FramePolyline(dc, c, points, count); });
}
void DrawerFillPolygon(hostsdk::DrawerRef ref, const hostsdk::DialogPoint* points, int32_t count) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || points == nullptr || count < 3) return;
    Log([&] { return "fillpolygon " + std::to_string(count); });
    std::vector<wxPoint> pts;
    for (int32_t i = 0; i < count; ++i) pts.push_back(P(points[i]));
    Shape(d, [&](wxDC& dc, const wxColour& c) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(c));
        dc.DrawPolygon(static_cast<int>(pts.size()), pts.data(), 0, 0, wxODDEVEN_RULE);
    });
}
void DrawerFrameRect(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr) return;
    Log([&] { return "framerect " + Rc(*r); });
    Shape(d, [&](wxDC& dc, const wxColour& c) {
        dc.SetPen(wxPen(c));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(r->left, r->top, r->right - r->left, r->bottom - r->top);
    });
}
void DrawerFillRect(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr) return;
    Log([&] { return "fillrect " + Rc(*r); });
    Shape(d, [&](wxDC& dc, const wxColour& c) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(c));
        dc.DrawRectangle(r->left, r->top, r->right - r->left, r->bottom - r->top);
    });
}
void Edges(WxADMDrawer* d, const hostsdk::DialogRect* r, uint8_t topLeft, uint8_t bottomRight) {
    d->dc->SetPen(wxPen(wxColour(topLeft, topLeft, topLeft)));
    d->dc->DrawLine(r->left, r->bottom, r->left, r->top);
    d->dc->DrawLine(r->left, r->top, r->right, r->top);
    d->dc->SetPen(wxPen(wxColour(bottomRight, bottomRight, bottomRight)));
    d->dc->DrawLine(r->right, r->top, r->right, r->bottom);
    d->dc->DrawLine(r->right, r->bottom, r->left, r->bottom);
}
void DrawerDrawSunkenRect(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr) return;
    Log([&] { return "sunken " + Rc(*r); });
    Edges(d, r, 128, 255);
}
void DrawerDrawRaisedRect(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr) return;
    Log([&] { return "raised " + Rc(*r); });
    Edges(d, r, 255, 128);
}
void DrawerFillOval(hostsdk::DrawerRef ref, const hostsdk::DialogRect* r) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr || r->right <= r->left || r->bottom <= r->top) return;
    Log([&] { return "filloval " + Rc(*r); });
    Shape(d, [&](wxDC& dc, const wxColour& c) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(c));
        dc.DrawEllipse(r->left, r->top, r->right - r->left, r->bottom - r->top);
    });
}
void DrawerDrawPictureAt(hostsdk::DrawerRef ref, hostsdk::PluginRef, int32_t id, const hostsdk::DialogPoint* at) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || at == nullptr || id == 0) return;
    Log([&] { return "picture " + std::to_string(id) + " " + Pt(*at); });
    DrawPicture(*d->dc, id, at->h, at->v);
}
void DrawerDrawPictureCentred(hostsdk::DrawerRef ref, hostsdk::PluginRef, int32_t id, const hostsdk::DialogRect* r) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || r == nullptr || id == 0) return;
    Log([&] { return "picture " + std::to_string(id) + " centred " + Rc(*r); });
    if (const wxBitmap* bitmap = PluginPicture(id))
        d->dc->DrawBitmap(*bitmap, r->left + (r->right - r->left - bitmap->GetWidth()) / 2,
                          r->top + (r->bottom - r->top - bitmap->GetHeight()) / 2, true);
}
int32_t DrawerGetTextWidth(hostsdk::DrawerRef ref, const char* text) {
    WxADMDrawer* d = ToDrawer(ref);
    return d && text ? TextWidth(text, d->font) : 0;
}
void ShowText(WxADMDrawer* d, const char* text, int32_t x, int32_t top) {
    const wxString s = FromUtf8(text);
    Shape(d, [&](wxDC& dc, const wxColour& c) {
        dc.SetFont(DrawerFont(d));
        dc.SetTextForeground(c);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        SetAntialiasing(dc, wxANTIALIAS_DEFAULT);
        dc.DrawText(s, x, top);
        WithoutAntialiasing(dc);
    });
}
int32_t LineHeight(WxADMDrawer* d) { return FontHeight(d->font); }
void DrawerDrawText(hostsdk::DrawerRef ref, const char* text, const hostsdk::DialogPoint* at) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || text == nullptr || at == nullptr) return;
    Log([&] { return "text " + Pt(*at) + " " + text; });
    ShowText(d, text, at->h, at->v - LineHeight(d));
}
void DrawerDrawTextAt(hostsdk::DrawerRef ref, const char* text, const hostsdk::DialogPoint* at) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || text == nullptr || at == nullptr) return;
    Log([&] { return "textat " + Pt(*at) + " " + text; });
    ShowText(d, text, at->h, at->v);
}
void DrawerDrawTextCentered(hostsdk::DrawerRef ref, const char* text, const hostsdk::DialogRect* r) {
    WxADMDrawer* d = ToDrawer(ref);
    if (d == nullptr || text == nullptr || r == nullptr) return;
    Log([&] { return "textcentred " + Rc(*r) + " " + text; });
    const int32_t x = r->left + (r->right - r->left + 1 - DrawerGetTextWidth(ref, text)) / 2;
    ShowText(d, text, x, r->top);
}

// ---- Images -------------------------------------------------------------------------

std::set<WxADMImage*>& Images() {
    static std::set<WxADMImage*> images;
    return images;
}

}  // namespace

WxADMImage* ToImage(hostsdk::ImageRef ref) {
    auto* image = reinterpret_cast<WxADMImage*>(ref);
    return IsLive(image) ? image : nullptr;
}

namespace {

// The pixels an open drawer draws on, as the toolkit keeps them: a cairo
// image surface of the image's size, one 32-bit word per pixel (0x..RRGGBB,
// opaque); null where the toolkit keeps them otherwise.
cairo_surface_t* DrawnSurface(const WxADMImage* image) {
    if (!image->dc) return nullptr;
    wxGraphicsContext* context = image->dc->GetGraphicsContext();
    auto* cr = context != nullptr ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    cairo_surface_t* surface = cr != nullptr ? cairo_get_target(cr) : nullptr;
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if ((format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) ||
        cairo_image_surface_get_width(surface) != image->width ||
        cairo_image_surface_get_height(surface) != image->height)
        return nullptr;
    cairo_surface_flush(surface);
    return cairo_image_surface_get_data(surface) != nullptr ? surface : nullptr;
}

void CopySurfaceToPixels(cairo_surface_t* surface, WxADMImage* image) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint8_t* out = image->pixels.data();
    for (int32_t y = 0; y < image->height; ++y) {
        const unsigned char* row = data + static_cast<size_t>(y) * stride;
        for (int32_t x = 0; x < image->width; ++x, out += 3) {
            uint32_t pixel;
            std::memcpy(&pixel, row + 4 * static_cast<size_t>(x), 4);
            out[0] = static_cast<uint8_t>(pixel >> 16);
            out[1] = static_cast<uint8_t>(pixel >> 8);
            out[2] = static_cast<uint8_t>(pixel);
        }
    }
}

void CopyPixelsToSurface(const WxADMImage* image, cairo_surface_t* surface) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* in = image->pixels.data();
    for (int32_t y = 0; y < image->height; ++y) {
        unsigned char* row = data + static_cast<size_t>(y) * stride;
        for (int32_t x = 0; x < image->width; ++x, in += 3) {
            const uint32_t pixel = 0xFF000000u | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
            std::memcpy(row + 4 * static_cast<size_t>(x), &pixel, 4);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

// The pixels, filled white or brought over from the bitmap where they lag
// behind it. An open drawer's bitmap is read where it is drawn, or else taken
// out of its context to be read.
void BringPixelsOver(WxADMImage* image) {
    if (image->blank) {
        image->pixels.assign(static_cast<size_t>(image->width) * image->height * 3, 255);
        image->blank = false;
        image->pixelsCurrent = true;
    }
    if (image->pixelsCurrent && !image->dc) return;
    if (cairo_surface_t* surface = DrawnSurface(image)) {
        image->pixels.resize(static_cast<size_t>(image->width) * image->height * 3);
        CopySurfaceToPixels(surface, image);
        return;
    }
    if (image->dc) image->dc->SelectObject(wxNullBitmap);
    const wxImage converted = image->drawing->ConvertToImage();
    image->pixels.resize(static_cast<size_t>(image->width) * image->height * 3);
    std::memcpy(image->pixels.data(), converted.GetData(), image->pixels.size());
    if (image->dc) image->dc->SelectObject(*image->drawing);
    image->pixelsCurrent = true;
}

const std::vector<uint8_t>& CurrentPixels(WxADMImage* image) {
    BringPixelsOver(image);
    return image->pixels;
}

namespace {

// The bitmap, made from the pixels (or white) when there is none.
wxBitmap& DrawingOf(WxADMImage* image) {
    if (image->drawing) return *image->drawing;
    if (image->blank) {
        image->drawing = std::make_unique<wxBitmap>(image->width, image->height, 24);
        wxMemoryDC white(*image->drawing);
        white.SetBackground(*wxWHITE_BRUSH);
        white.Clear();
    } else {
        image->drawing =
            std::make_unique<wxBitmap>(wxImage(image->width, image->height, image->pixels.data(), true));
    }
    return *image->drawing;
}

void DrawerDrawImage(hostsdk::DrawerRef ref, hostsdk::ImageRef imageRef, const hostsdk::DialogPoint* at) {
    WxADMDrawer* d = ToDrawer(ref);
    WxADMImage* image = ToImage(imageRef);
    if (d == nullptr || image == nullptr || at == nullptr || image->width <= 0 || image->height <= 0) return;
    Log([&] { return "image " + std::to_string(image->width) + "x" + std::to_string(image->height) + " " + Pt(*at); });
    if (image->dc) image->dc->SelectObject(wxNullBitmap);
    d->dc->DrawBitmap(DrawingOf(image), at->h, at->v);
    if (image->dc) image->dc->SelectObject(*image->drawing);
}

hostsdk::ImageRef ImageCreate(int32_t width, int32_t height) {
    if (InjectedFault("ADM Image Suite.ImageCreate") != hostsdk::kNoError) return nullptr;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    auto* image = new WxADMImage;
    image->width = width;
    image->height = height;
    Live().insert(image);
    Images().insert(image);
    return reinterpret_cast<hostsdk::ImageRef>(image);
}
void ImageEndDrawer(hostsdk::ImageRef ref);
void ImageDestroy(hostsdk::ImageRef ref) {
    WxADMImage* image = ToImage(ref);
    if (image == nullptr) return;
    ImageEndDrawer(ref);
    Live().erase(image);
    Images().erase(image);
    delete image;
}
// While a drawer is open the image's pixels live in its bitmap: the access
// takes them out first and puts what was written back in, so that drawing
// and direct writes in one paint keep each other's pixels. Without a drawer
// the pixels written are the image from then on.
uint8_t* ImageBeginBaseAddressAccess(hostsdk::ImageRef ref) {
    WxADMImage* image = ToImage(ref);
    if (image == nullptr) return nullptr;
    BringPixelsOver(image);
    if (!image->dc) image->drawing.reset();
    return image->pixels.data();
}
void ImageEndBaseAddressAccess(hostsdk::ImageRef ref) {
    WxADMImage* image = ToImage(ref);
    if (image == nullptr || !image->dc) return;
    if (cairo_surface_t* surface = DrawnSurface(image)) {
        CopyPixelsToSurface(image, surface);
        return;
    }
    image->dc->SelectObject(wxNullBitmap);
    *image->drawing = wxBitmap(wxImage(image->width, image->height, image->pixels.data(), true));
    image->dc->SelectObject(*image->drawing);
}
hostsdk::DrawerRef ImageBeginDrawer(hostsdk::ImageRef ref) {
    WxADMImage* image = ToImage(ref);
    if (image == nullptr || !WidgetsRunning()) return nullptr;
    if (image->drawer) return Ref(image->drawer.get());
    auto dc = std::make_unique<wxMemoryDC>(DrawingOf(image));
    image->drawer = NewDrawer(dc.get(), image->width, image->height, nullptr);
    image->dc = std::move(dc);
    image->blank = false;
    image->pixelsCurrent = false;
    return Ref(image->drawer.get());
}
void ImageEndDrawer(hostsdk::ImageRef ref) {
    WxADMImage* image = ToImage(ref);
    if (image == nullptr || !image->drawer) return;
    FreeDrawer(image->drawer.get());
    image->drawer.reset();
    image->dc.reset();
}

// ---- Notifier and tracker -----------------------------------------------------------------

WxADMNotifier* ToNotifier(hostsdk::NotifierRef ref) { return reinterpret_cast<WxADMNotifier*>(ref); }
WxADMTracker* ToTracker(hostsdk::TrackerRef ref) { return reinterpret_cast<WxADMTracker*>(ref); }

hostsdk::ItemRef NotifierGetItem(hostsdk::NotifierRef ref) {
    WxADMNotifier* n = ToNotifier(ref);
    return n ? static_cast<hostsdk::ItemRef>(n->object) : nullptr;
}
int32_t NotifierIsType(hostsdk::NotifierRef ref, const char* type) {
    WxADMNotifier* n = ToNotifier(ref);
    return n != nullptr && type != nullptr && std::strcmp(n->type, type) == 0 ? 1 : 0;
}
int32_t NotifierGetType(hostsdk::NotifierRef ref, char* buffer, int32_t length) {
    WxADMNotifier* n = ToNotifier(ref);
    if (buffer == nullptr || length <= 0) return 0;
    const std::string type = n ? n->type : "";
    const size_t count = std::min(type.size(), static_cast<size_t>(length - 1));
    std::memcpy(buffer, type.data(), count);
    buffer[count] = '\0';
    return 1;
}

void TrackerGetPoint(hostsdk::TrackerRef ref, hostsdk::DialogPoint* point) {
    WxADMTracker* t = ToTracker(ref);
    if (point != nullptr) *point = t ? t->point : hostsdk::DialogPoint{};
}
int32_t TrackerGetAction(hostsdk::TrackerRef ref) {
    WxADMTracker* t = ToTracker(ref);
    return t ? t->action : hostsdk::kTrackOther;
}
int32_t TrackerGetModifiers(hostsdk::TrackerRef ref) {
    WxADMTracker* t = ToTracker(ref);
    return t ? t->modifiers : 0;
}
int32_t TrackerTestModifier(hostsdk::TrackerRef ref, int32_t mask) {
    WxADMTracker* t = ToTracker(ref);
    return t ? t->modifiers & mask : 0;
}
int32_t TrackerIsDragging(hostsdk::TrackerRef ref) {
    WxADMTracker* t = ToTracker(ref);
    return t && t->action == hostsdk::kTrackMouseDrag ? 1 : 0;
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
const hostsdk::ADMImageSuite kImageSuite = [] {
    hostsdk::ADMImageSuite s{};
    s.ImageCreate = ImageCreate;
    s.ImageDestroy = ImageDestroy;
    s.ImageBeginBaseAddressAccess = ImageBeginBaseAddressAccess;
    s.ImageEndBaseAddressAccess = ImageEndBaseAddressAccess;
    s.ImageBeginDrawer = ImageBeginDrawer;
    s.ImageEndDrawer = ImageEndDrawer;
    return s;
}();
const hostsdk::ADMNotifierSuite kNotifierSuite{NotifierGetItem, NotifierGetItem, NotifierIsType, NotifierGetType};
const hostsdk::ADMTrackerSuite kTrackerSuite = [] {
    hostsdk::ADMTrackerSuite s{};
    s.TrackerGetPoint = TrackerGetPoint;
    s.TrackerGetAction = TrackerGetAction;
    s.TrackerGetModifiers = TrackerGetModifiers;
    s.TrackerTestModifier = TrackerTestModifier;
    s.TrackerIsDragging = TrackerIsDragging;
    return s;
}();

}  // namespace

const hostsdk::ADMDrawerSuite* DrawerSuiteRecord() { return &kDrawerSuite; }
const hostsdk::ADMImageSuite* ImageSuiteRecord() { return &kImageSuite; }
const hostsdk::ADMNotifierSuite* NotifierSuiteRecord() { return &kNotifierSuite; }
const hostsdk::ADMTrackerSuite* TrackerSuiteRecord() { return &kTrackerSuite; }

}  // namespace plexant::dm
