// The document's one view and what works on it: "AI Document View Suite"
// (zoom, the artwork point at the top-left pixel, conversions), "AI Hit Test
// Suite" (the topmost art at a point), "AI Annotator Drawer Suite" on a
// cairo image of the view, the annotations' invalidated rectangles, and the
// control functions that set the view and render the active annotators.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog_model.h"
#include "host/document/art_handles.h"
#include "host/document/document.h"
#include "host/geometry/region_geometry.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;
namespace geo = geometry;

// The view's size in pixels.
constexpr int32_t kViewWidth = 800;
// Both sizes count pixels and don't change with the zoom, so the artwork area in view shrinks as
// the zoom grows: at zoom 2 it is 400 by 300 points.
constexpr int32_t kViewHeight = 600;
// How near (view pixels) a point must be to hit an anchor or a curve.
constexpr double kHitTolerancePixels = 3;
// Curves are searched for the nearest point at this many steps.
constexpr int kCurveSteps = 200;

// One record is shared by the three suites and the control functions, so a zoom set through
// SetDocumentView shows at once in conversions, hit tolerance and drawing.
struct ViewState {
    // Several functions divide by this. SetDocumentView keeps it above 0 and at most 10000.
    double zoom = 1;        // view pixels per point
    bool placed = false;    // else the page's top-left corner is at the view's
    Point topLeft;          // artwork point at pixel (0, 0)
    std::vector<hostsdk::IntRect> invalidated;
    std::vector<std::string> drawLog;
    // Results of HitTest by handle number. An entry stays until ReleaseHit or ResetViewState
    // removes it.
    std::map<uintptr_t, hostsdk::HitData> hits;
    // Starts at 1 because the number is cast to a pointer, and 0 would look like a null handle.
    uintptr_t nextHit = 1;
    // The drawer while annotations are drawn into an image; else calls only log.
    cairo_surface_t* surface = nullptr;
    // Set only while AnnotateView runs. The drawer functions test it for null to decide between
    // drawing and logging alone.
    cairo_t* cr = nullptr;
    // The current drawer colour in cairo's range of 0 to 1. It holds from one SetColor to the
    // next, across calls and across annotators within one run.
    double red = 0, green = 0, blue = 0;
};
ViewState& View() {
    static ViewState state;
    return state;
}

char gViewAnchor;    // the view's handle points here
char gDrawerAnchor;  // and the drawer's
// The handle is just an address to compare with; nothing is stored behind it. The two anchors are
// separate objects, so the view's and the drawer's handles differ.
hostsdk::DocumentViewHandle TheView() { return reinterpret_cast<hostsdk::DocumentViewHandle>(&gViewAnchor); }
hostsdk::AnnotatorDrawerHandle TheDrawer() { return reinterpret_cast<hostsdk::AnnotatorDrawerHandle>(&gDrawerAnchor); }

// Artwork v grows upward, so the default origin at v = document height is the page's top-left
// corner. It is worked out on each call and follows a change of document until the view is placed.
Point TopLeft() {
    const ViewState& v = View();
    return v.placed ? v.topLeft : Point{0, CurrentDocument().height};
}

// The v axis flips here: artwork counts up, pixels count down. With zoom 2 and top-left (0, 600),
// the point (10.3, 590) gives 20.6 and 20, so pixel (21, 20). The casts aren't range-checked here.
hostsdk::IntPoint ToView(const Point& p) {
    const Point o = TopLeft();
    const double z = View().zoom;
    return hostsdk::IntPoint{static_cast<int32_t>(std::lround((p.h - o.h) * z)),
                             static_cast<int32_t>(std::lround((o.v - p.v) * z))};
}

// ---- Document View suite ------------------------------------------------------

HostError GetNthDocumentView(int32_t n, hostsdk::DocumentViewHandle* view) {
    // Cleared before the checks, so a caller that ignores an error finds null and not an old
    // value. The other functions with a result parameter do the same.
    if (view) *view = nullptr;
    STANDIN_ENTER("AI Document View Suite.GetNthDocumentView");
    if (view == nullptr || n != 0) return kBadParameterError;
    *view = TheView();
    return kNoError;
}

// The bottom is a smaller number than the top, since v grows upward. With top-left (0, 600) and
// zoom 2, the result is left 0, top 600, right 400, bottom 300.
HostError GetDocumentViewBounds(hostsdk::DocumentViewHandle view, hostsdk::RealRect* bounds) {
    if (bounds) *bounds = hostsdk::RealRect{};
    STANDIN_ENTER("AI Document View Suite.GetDocumentViewBounds");
    if (view != TheView() || bounds == nullptr) return kBadParameterError;
    const Point o = TopLeft();
    const double z = View().zoom;
    *bounds = hostsdk::RealRect{static_cast<float>(o.h), static_cast<float>(o.v),
                                static_cast<float>(o.h + kViewWidth / z), static_cast<float>(o.v - kViewHeight / z)};
    return kNoError;
}

HostError GetDocumentViewZoom(hostsdk::DocumentViewHandle view, float* zoom) {
    if (zoom) *zoom = 0;
    STANDIN_ENTER("AI Document View Suite.GetDocumentViewZoom");
    if (view != TheView() || zoom == nullptr) return kBadParameterError;
    *zoom = static_cast<float>(View().zoom);
    return kNoError;
}

HostError ArtworkPointToViewPoint(hostsdk::DocumentViewHandle view, const hostsdk::RealPoint* artwork,
                                  hostsdk::IntPoint* point) {
    if (point) *point = hostsdk::IntPoint{};
    STANDIN_ENTER("AI Document View Suite.ArtworkPointToViewPoint");
    if (view != TheView() || artwork == nullptr || point == nullptr || !std::isfinite(artwork->h) ||
        !std::isfinite(artwork->v)) {
        return kBadParameterError;
    }
    const Point p{artwork->h, artwork->v};
    const Point o = TopLeft();
    // The same sums as in ToView, done first in double so that a result too large for 32 bits is
    // refused before ToView narrows it. The caller's point then stays at its cleared value.
    const double x = (p.h - o.h) * View().zoom, y = (o.v - p.v) * View().zoom;
    if (std::fabs(x) > INT32_MAX || std::fabs(y) > INT32_MAX) return kBadParameterError;
    *point = ToView(p);
    return kNoError;
}

// The inverse of ToView, but without rounding, so a round trip can move a point by up to half a
// pixel. At zoom 2 with top-left (0, 600), pixel (21, 20) gives (10.5, 590), though it may have
// come from 10.3.
HostError ViewPointToArtworkPoint(hostsdk::DocumentViewHandle view, const hostsdk::IntPoint* point,
                                  hostsdk::RealPoint* artwork) {
    if (artwork) *artwork = hostsdk::RealPoint{};
    STANDIN_ENTER("AI Document View Suite.ViewPointToArtworkPoint");
    if (view != TheView() || point == nullptr || artwork == nullptr) return kBadParameterError;
    const Point o = TopLeft();
    const double z = View().zoom;
    *artwork = hostsdk::RealPoint{static_cast<float>(o.h + point->h / z), static_cast<float>(o.v - point->v / z)};
    return kNoError;
}

// ---- Hit Test suite ----------------------------------------------------------------

bool Within(const Document& doc, ArtId id, ArtId scope) {
    // Climbs the parents, starting with the art itself, so an art counts as within itself. Id 0
    // means no parent and ends the climb.
    for (ArtId at = id; at != 0; at = doc.GetArt(at)->parent) {
        if (at == scope) return true;
    }
    return false;
}

double Distance(const Point& a, const Point& b) { return std::hypot(a.h - b.h, a.v - b.v); }

// The point at t on the cubic from a to z, with a's outgoing and z's incoming handle as control
// points. The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8, 1/8.
Point CubicAt(const Segment& a, const Segment& z, double t) {
    const double u = 1 - t, w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return Point{w0 * a.p.h + w1 * a.out.h + w2 * z.in.h + w3 * z.p.h,
                 w0 * a.p.v + w1 * a.out.v + w2 * z.in.v + w3 * z.p.v};
}

// The hit on one path, if any.
bool HitPath(const Document& doc, ArtId id, const Point& q, int32_t request, double tolerance, hostsdk::HitData* hit) {
    const Art& path = *doc.GetArt(id);
    const auto& segs = path.segments;
    auto real = [](const Point& p) { return hostsdk::RealPoint{static_cast<float>(p.h), static_cast<float>(p.v)}; };
    int32_t nearest = -1;
    // Starting at the tolerance makes one comparison do two jobs: a candidate must be in reach and
    // no farther than the best so far. A distance equal to the tolerance still hits, and on a tie
    // the later anchor wins.
    double best = tolerance;
    for (size_t i = 0; i < segs.size(); ++i) {
        const double d = Distance(segs[i].p, q);
        if (d <= best) {
            best = d;
            nearest = static_cast<int32_t>(i);
        }
    }
    // An anchor in reach wins outright, even if some point of a curve lies nearer, as the curves
    // haven't been looked at yet.
    if (nearest >= 0) {
        *hit = hostsdk::HitData{hostsdk::kAnchorHitType, detail::ToHandle(id), nearest, 0, real(segs[nearest].p)};
        return true;
    }
    // The test for no segments also protects the next line, where size() - 1 would wrap around for
    // an empty open path.
    if (request == hostsdk::kAnchorHitRequest || segs.empty()) return false;
    // A closed path has one more curve, from the last segment back to the first: four segments
    // make four curves when closed, three when open. An open path with one segment has none.
    const size_t curves = path.closed ? segs.size() : segs.size() - 1;
    best = tolerance;
    for (size_t i = 0; i < curves; ++i) {
        // Both ends are included, so t runs from 0 to 1 in steps of 0.005. The reported point and
        // t are those of the nearest sample.
        for (int k = 0; k <= kCurveSteps; ++k) {
            const double t = static_cast<double>(k) / kCurveSteps;
            const Point p = CubicAt(segs[i], segs[(i + 1) % segs.size()], t);
            const double d = Distance(p, q);
            if (d <= best) {
                best = d;
                *hit = hostsdk::HitData{hostsdk::kCurveHitType, detail::ToHandle(id), static_cast<int32_t>(i),
                                        static_cast<float>(t), real(p)};
                // From here on only a flag that a curve was hit; the curve's index is already in
                // the hit.
                nearest = 0;
            }
        }
    }
    if (nearest >= 0) return true;
    // The filled area, by the fill rule of the path or of its compound path.
    const Art* parent = doc.GetArt(path.parent);
    // Inside a compound path the whole compound's fill is tested, though the hit names the single
    // path. The first member reached therefore takes a fill hit anywhere in the compound's region.
    const ArtId unit = parent != nullptr && parent->type == ArtType::CompoundPath ? path.parent : id;
    if (!doc.GetArt(unit)->style->fill) return false;
    geo::Rings region;
    if (!geo::FillRegion(doc, unit, &region) || !geo::Contains(region, q)) return false;
    *hit = hostsdk::HitData{hostsdk::kFillHitType, detail::ToHandle(id), -1, 0, real(q)};
    return true;
}

// Finding nothing is not an error: the caller still gets a handle, whose data has the type
// kNoHitType. Each successful call makes a new entry, to be given back with ReleaseHit.
HostError HitTest(hostsdk::ArtHandle art, const hostsdk::RealPoint* point, int32_t request, hostsdk::HitHandle* hit) {
    if (hit) *hit = nullptr;
    STANDIN_ENTER("AI Hit Test Suite.HitTest");
    const Document& doc = CurrentDocument();
    // A null art means the whole document; any other must resolve to an existing art.
    if (point == nullptr || hit == nullptr || (art != nullptr && detail::ReadArt(art) == nullptr) ||
        (request != hostsdk::kAnyHitRequest && request != hostsdk::kAnchorHitRequest) || !std::isfinite(point->h) ||
        !std::isfinite(point->v)) {
        return kBadParameterError;
    }
    const Point q{point->h, point->v};
    // Turns pixels into points, so the reach looks the same on screen at any zoom: 1.5 points at
    // zoom 2, 6 points at zoom 0.5.
    const double tolerance = kHitTolerancePixels / View().zoom;
    hostsdk::HitData found{hostsdk::kNoHitType, nullptr, -1, 0, *point};
    // Front to back: the walk meets the topmost art first.
    for (ArtId id : doc.AllArt()) {
        // Art the user can't edit is passed over and doesn't block what lies beneath it.
        if ((art != nullptr && !Within(doc, id, detail::ToId(art))) || !detail::UserCanEdit(doc, id)) continue;
        const Art& a = *doc.GetArt(id);
        if (a.type == ArtType::Path) {
            // The first path hit ends the search, so the fill of an upper path beats an anchor of
            // a lower one.
            if (HitPath(doc, id, q, request, tolerance, &found)) break;
            continue;
        }
        // These kinds are tested by their bounds alone, widened by the tolerance. Groups and
        // compound paths are not among them; they can be hit only through their members.
        const bool leaf = a.type == ArtType::Text || a.type == ArtType::LegacyText || a.type == ArtType::Placed ||
                          a.type == ArtType::Raster || a.type == ArtType::Mesh;
        if (request == hostsdk::kAnyHitRequest && leaf) {
            const Bounds b = doc.ArtBounds(id);
            if (!b.empty && q.h >= b.left - tolerance && q.h <= b.right + tolerance && q.v <= b.top + tolerance &&
                q.v >= b.bottom - tolerance) {
                found = hostsdk::HitData{hostsdk::kFillHitType, detail::ToHandle(id), -1, 0, *point};
                break;
            }
        }
    }
    ViewState& v = View();
    // Numbers aren't used again after a release, so an old handle can't reach a newer hit until
    // the state is reset.
    const uintptr_t handle = v.nextHit++;
    v.hits[handle] = found;
    *hit = reinterpret_cast<hostsdk::HitHandle>(handle);
    return kNoError;
}

HostError GetHitData(hostsdk::HitHandle hit, hostsdk::HitData* data) {
    if (data) *data = hostsdk::HitData{};
    STANDIN_ENTER("AI Hit Test Suite.GetHitData");
    // The handle is looked up as a number and never followed as a pointer, so an unknown or
    // released one gives an error.
    auto it = View().hits.find(reinterpret_cast<uintptr_t>(hit));
    if (it == View().hits.end() || data == nullptr) return kBadParameterError;
    *data = it->second;
    return kNoError;
}

HostError ReleaseHit(hostsdk::HitHandle hit) {
    STANDIN_ENTER("AI Hit Test Suite.ReleaseHit");
    // erase returns how many entries it removed, so releasing the same handle twice fails the
    // second time.
    return View().hits.erase(reinterpret_cast<uintptr_t>(hit)) == 1 ? kNoError : kBadParameterError;
}

// ---- Annotator Drawer suite ----------------------------------------------------------

bool IsDrawer(hostsdk::AnnotatorDrawerHandle drawer) { return drawer == TheDrawer(); }

std::string Pt(const hostsdk::IntPoint& p) { return std::to_string(p.h) + "," + std::to_string(p.v); }
std::string Rect(const hostsdk::IntRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

void SetColor(hostsdk::AnnotatorDrawerHandle drawer, const hostsdk::AnnotatorColor* color) {
    STANDIN_COUNT("AI Annotator Drawer Suite.SetColor");
    if (!IsDrawer(drawer) || color == nullptr) return;
    ViewState& v = View();
    // Channels are 16-bit: 65535 becomes 1.0 and 0 stays 0. The log keeps the whole numbers as
    // they were given.
    v.red = color->red / 65535.0;
    v.green = color->green / 65535.0;
    v.blue = color->blue / 65535.0;
    v.drawLog.push_back("color " + std::to_string(color->red) + "," + std::to_string(color->green) + "," +
                        std::to_string(color->blue));
}

void DrawLine(hostsdk::AnnotatorDrawerHandle drawer, const hostsdk::IntPoint* from, const hostsdk::IntPoint* to) {
    STANDIN_COUNT("AI Annotator Drawer Suite.DrawLine");
    if (!IsDrawer(drawer) || from == nullptr || to == nullptr) return;
    ViewState& v = View();
    // Logged before the image is tested, so calls made outside AnnotateView leave a record too.
    v.drawLog.push_back("line " + Pt(*from) + " " + Pt(*to));
    if (v.cr == nullptr) return;
    cairo_set_source_rgb(v.cr, v.red, v.green, v.blue);
    // Adding 0.5 moves the line to pixel centres. A line one pixel wide at v = 5 then covers 5 to
    // 6, exactly one row, instead of straddling two.
    cairo_move_to(v.cr, from->h + 0.5, from->v + 0.5);
    cairo_line_to(v.cr, to->h + 0.5, to->v + 0.5);
    cairo_stroke(v.cr);
}

// Shared body of DrawRect and DrawEllipse. The corners may come in either order; the log keeps
// them as given, the drawing sorts them.
void Shape(const char* what, hostsdk::AnnotatorDrawerHandle drawer, const hostsdk::IntRect* rect, bool fill,
           bool ellipse) {
    if (!IsDrawer(drawer) || rect == nullptr) return;
    ViewState& v = View();
    v.drawLog.push_back(std::string(what) + " " + Rect(*rect) + (fill ? " fill" : ""));
    if (v.cr == nullptr) return;
    // Inclusive of right and bottom, as the drawer says.
    const double left = std::min(rect->left, rect->right), top = std::min(rect->top, rect->bottom);
    // The extra 1 counts the last pixel: from 10 to 20 is 11 pixels wide.
    const double w = std::abs(rect->right - rect->left) + 1, h = std::abs(rect->bottom - rect->top) + 1;
    cairo_set_source_rgb(v.cr, v.red, v.green, v.blue);
    cairo_save(v.cr);
    if (ellipse) {
        // A unit circle is moved and stretched to fit the box. For left 10 and w 11 the centre is
        // 15.5 and the radius 5.5, so it spans 10 to 21.
        cairo_translate(v.cr, left + w / 2, top + h / 2);
        cairo_scale(v.cr, w / 2, h / 2);
        cairo_arc(v.cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
        // Restored before the stroke, or the pen would be stretched along with the circle. The
        // path survives, since cairo doesn't keep it in the saved state.
        cairo_restore(v.cr);
    } else {
        cairo_restore(v.cr);
        if (fill) {
            cairo_rectangle(v.cr, left, top, w, h);
        } else {
            // The outline runs through the centres of the border pixels. For 10 to 20 it goes from
            // 10.5 to 20.5, and a pen one pixel wide covers 10 to 21, the same extent as the fill.
            cairo_rectangle(v.cr, left + 0.5, top + 0.5, w - 1, h - 1);
        }
    }
    // Both cairo_fill and cairo_stroke clear the path, so the next shape starts from an empty one.
    if (fill) {
        cairo_fill(v.cr);
    } else {
        cairo_stroke(v.cr);
    }
}

void DrawRect(hostsdk::AnnotatorDrawerHandle drawer, const hostsdk::IntRect* rect, bool fill) {
    STANDIN_COUNT("AI Annotator Drawer Suite.DrawRect");
    Shape("rect", drawer, rect, fill, false);
}

void DrawEllipse(hostsdk::AnnotatorDrawerHandle drawer, const hostsdk::IntRect* rect, bool fill) {
    STANDIN_COUNT("AI Annotator Drawer Suite.DrawEllipse");
    Shape("ellipse", drawer, rect, fill, true);
}

// The functions are matched to the suite's members by position, so their order here must follow
// the struct's.
constexpr hostsdk::AIDocumentViewSuite kDocumentViewSuite{GetNthDocumentView, GetDocumentViewBounds,
                                                          GetDocumentViewZoom, ArtworkPointToViewPoint,
                                                          ViewPointToArtworkPoint};
constexpr hostsdk::AIHitTestSuite kHitTestSuite{HitTest, GetHitData, ReleaseHit};
constexpr hostsdk::AIAnnotatorDrawerSuite kAnnotatorDrawerSuite{SetColor, DrawLine, DrawRect, DrawEllipse};

// The visible paths of the document in light grey, under the annotations.
void DrawArtOutlines(cairo_t* cr) {
    const Document& doc = CurrentDocument();
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_set_line_width(cr, 1);
    for (ArtId id : doc.AllArt()) {
        const Art& art = *doc.GetArt(id);
        const Layer* layer = doc.GetLayer(art.layer);
        // Hidden art and art on a missing or invisible layer is left out.
        if (art.type != ArtType::Path || (art.attributes & kArtHidden) || layer == nullptr || !layer->visible) continue;
        geo::Polyline line;
        if (!geo::FlattenPath(art, &line) || line.points.empty()) continue;
        for (size_t i = 0; i < line.points.size(); ++i) {
            // Flattened points are on the geometry code's grid; they go back to artwork units,
            // then to whole pixels, as the annotations' coordinates are.
            const hostsdk::IntPoint p = ToView(geo::FromGrid(line.points[i]));
            if (i == 0) {
                cairo_move_to(cr, p.h + 0.5, p.v + 0.5);
            } else {
                cairo_line_to(cr, p.h + 0.5, p.v + 0.5);
            }
        }
        if (line.closed) cairo_close_path(cr);
        cairo_stroke(cr);
    }
}

}  // namespace

namespace detail {
const hostsdk::AIDocumentViewSuite* DocumentViewSuiteRecord() { return &kDocumentViewSuite; }
const hostsdk::AIHitTestSuite* HitTestSuiteRecord() { return &kHitTestSuite; }
const hostsdk::AIAnnotatorDrawerSuite* AnnotatorDrawerSuiteRecord() { return &kAnnotatorDrawerSuite; }

hostsdk::DocumentViewHandle FrontView() { return TheView(); }
hostsdk::AnnotatorDrawerHandle AnnotatorDrawer() { return TheDrawer(); }
// Rectangles are kept in order of arrival, neither merged nor clipped to the view, until they are
// cleared.
void InvalidateViewRect(const hostsdk::IntRect& rect) { View().invalidated.push_back(rect); }

void ResetViewState() {
    ViewState& v = View();
    // The cairo objects must be released before the assignment below, which overwrites the only
    // pointers to them. That assignment also drops all hits and logs and restarts handle numbers
    // at 1.
    if (v.cr != nullptr) cairo_destroy(v.cr);
    if (v.surface != nullptr) cairo_surface_destroy(v.surface);
    v = ViewState{};
}
}  // namespace detail

bool SetDocumentView(double zoom, double left, double top) {
    // Written as !(zoom > 0) so that NaN is refused as well. A refused call leaves the view as it
    // was.
    if (!(zoom > 0) || !std::isfinite(zoom) || zoom > 1e4 || !std::isfinite(left) || !std::isfinite(top) ||
        std::fabs(left) > 1e9 || std::fabs(top) > 1e9) {
        return false;
    }
    ViewState& v = View();
    v.zoom = zoom;
    // From now on the given corner is used instead of the page's, until ResetViewState.
    v.placed = true;
    v.topLeft = Point{left, top};
    return true;
}

// A reference to the live list, not a copy: later invalidations and clearing show through it.
const std::vector<hostsdk::IntRect>& InvalidatedViewRects() { return View().invalidated; }
void ClearInvalidatedViewRects() { View().invalidated.clear(); }
const std::vector<std::string>& AnnotationDrawLog() { return View().drawLog; }
void ClearAnnotationDrawLog() { View().drawLog.clear(); }

// Paints white, then the outlines, then lets each annotator draw through the drawer suite, and
// returns the image. The optional count adds up the deliveries that SendAnnotation reports.
Picture AnnotateView(hostsdk::PluginMainProc main, int* annotators) {
    if (annotators != nullptr) *annotators = 0;
    ViewState& v = View();
    // Kept in the shared state, not in locals, because the drawer functions called during
    // SendAnnotation find the image there.
    v.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kViewWidth, kViewHeight);
    v.cr = cairo_create(v.surface);
    // Without smoothing, pixels take the exact colour or none, with no blended edges.
    cairo_set_antialias(v.cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(v.cr, 1);
    cairo_set_source_rgb(v.cr, 1, 1, 1);
    cairo_paint(v.cr);
    DrawArtOutlines(v.cr);
    // Each run starts in black, whatever colour an earlier run left. It isn't reset between
    // annotators.
    v.red = v.green = v.blue = 0;
    for (const AnnotatorInfo& annotator : Annotators()) {
        int delivered = 0;
        SendAnnotation(main, annotator.name, hostsdk::kSelectorDrawAnnotation, &delivered);
        if (annotators != nullptr) *annotators += delivered;
    }
    // The picture has to be taken while the surface still exists, so this comes before the destroy
    // calls.
    Picture picture = detail::FromSurface(v.surface);
    cairo_destroy(v.cr);
    cairo_surface_destroy(v.surface);
    // Nulling both pointers puts the drawer back to logging only and keeps ResetViewState from
    // destroying them a second time.
    v.cr = nullptr;
    v.surface = nullptr;
    return picture;
}

}  // namespace standin
