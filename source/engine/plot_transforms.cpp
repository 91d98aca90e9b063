// Page-to-plotter transforms. Each builder lists its steps in the order in
// which they act on a point: every Concat appends to what is already there.
#include "engine/plot_transforms.h"

#include <cmath>
#include <limits>
#include <utility>

#include "art/plot_units.h"
#include "engine/artwork_analysis.h"
#include "shell/error_frames.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::IntPoint;
using hostsdk::IntRect;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

constexpr RealMatrix kIdentity{1, 0, 0, 1, 0, 0};

// Offsets are worked out in double by the callers and narrowed to the suite's float here, once per
// step.
void Translate(RealMatrix* m, double tx, double ty) {
    sAIRealMath->ConcatTranslate(m, static_cast<float>(tx), static_cast<float>(ty));
}
void Scale(RealMatrix* m, double sx, double sy) {
    sAIRealMath->ConcatScale(m, static_cast<float>(sx), static_cast<float>(sy));
}
void Rotate(RealMatrix* m, float angle) { sAIRealMath->ConcatRotate(m, angle); }

RealPoint Transform(const RealMatrix& m, RealPoint p) {
    RealPoint out{};
    sAIRealMath->TransformPoint(&m, &p, &out);
    return out;
}

float Width(const RealRect& r) { return r.right - r.left; }
// Positive only for document bounds, where y points up and top >= bottom. A rectangle that has
// been through NormalizeRealRect has top <= bottom and would give a negative height.
float Height(const RealRect& r) { return r.top - r.bottom; }

// The extent along x after the rotation: the height for a quarter turn.
float RotatedWidth(const RealRect& r) { return RotationIs90() || RotationIs270() ? Height(r) : Width(r); }

// Step 2 of the art preview: the art laid out from the right edge of the pane.
double RightOriginPaneShift(const RealRect& r) {
    const SettingsBlock& s = *gSettings;
    double shift = s.previewPaneWidth - RotatedWidth(r) * s.scaleX / 100.0 - 2.0 * s.originX;
    if (s.frame) shift -= 2.0 * s.frameMarginWidth;
    return shift;
}

// Step 5 of the art preview: the zoom about the pane corner.
void ZoomAboutPaneCorner(RealMatrix* m) {
    const SettingsBlock& s = *gSettings;
    if (OriginIsLeft()) {
        Translate(m, 0, -s.previewPaneHeight);
        Scale(m, s.previewZoom, s.previewZoom);
        Translate(m, 0, s.previewPaneHeight);
    } else {
        Translate(m, -s.previewPaneWidth, -s.previewPaneHeight);
        Scale(m, s.previewZoom, s.previewZoom);
        Translate(m, s.previewPaneWidth, s.previewPaneHeight);
    }
}

// A copy of m inverted; raises when it has none.
RealMatrix Inverted(const RealMatrix& m) {
    // InvertMatrix works in place, so the copy keeps the caller's matrix intact.
    RealMatrix inverse = m;
    RaiseIfError(sAIRealMath->InvertMatrix(&inverse));
    return inverse;
}

int32_t ToIntTruncated(double v) {
    // NaN compares false with both limits, so it needs its own test; casting NaN or an
    // out-of-range double to int32_t is undefined in C++.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

// ---- Plot matrices --------------------------------------------------------------

void BuildPlotMatrix(RealMatrix* m, RealRect* bounds) {
    *m = kIdentity;
    *bounds = RealRect{};
    RealRect measured{};
    // Measuring into a local keeps a partly filled rectangle from reaching the caller: on an error
    // *bounds is still zero and *m still the identity.
    const int32_t code = CatchErrors([&] { PlotBounds(&measured); });
    if (code != 0) {
        RaiseIfError(code);
        return;
    }
    *bounds = measured;
    BuildPlotMatrixForBounds(measured, m);
}

void BuildPlotMatrixForBounds(const RealRect& r, RealMatrix* m) {
    const SettingsBlock& s = *gSettings;
    const float w = Width(r), h = Height(r);
    // Replaces whatever *m held, so the caller need not initialise it. SheetToDocumentMapForBounds
    // repeats these steps in double and must be changed along with them.
    sAIRealMath->SetMatrixTranslate(m, -r.left, -r.bottom);
    // Every rotation leaves the bounds in the positive quadrant, lower left at (0, 0).
    if (RotationIs90()) {
        // A clockwise quarter turn takes (x, y) to (y, -x). Art 100 wide then spans -100..0
        // vertically, and the shift by w brings it back to 0..100.
        Rotate(m, kThreeQuarterTurn);
        Translate(m, 0, w);
    } else if (RotationIs180()) {
        Rotate(m, kHalfTurn);
        Translate(m, w, h);
    } else if (RotationIs270()) {
        Rotate(m, kQuarterTurn);
        Translate(m, h, 0);
    }
    // Mirrors after the turn, so the flip runs along the sheet's x axis whatever the rotation, and
    // the shift back needs the rotated width.
    if (s.mirror) {
        Scale(m, -1, 1);
        Translate(m, RotatedWidth(r), 0);
    }
    // Scaling follows the turn, so scaleX acts along the sheet's x axis; after a quarter turn it
    // stretches the document's height. The origin and frame margins are added later and so are not
    // scaled.
    Scale(m, s.scaleX / 100.0, s.scaleY / 100.0);
    Translate(m, s.originX, s.originY);
    if (s.frame) Translate(m, s.frameMarginWidth, s.frameMarginHeight);
}

void ApplyPlotterAxes(RealMatrix* m, const RealRect& r, const RealPoint& origin) {
    const SettingsBlock& s = *gSettings;
    if (!OriginIsRight()) {
        Translate(m, origin.h, origin.v);
        return;
    }
    // The layout's horizontal offset counts from the right edge.
    Translate(m, -s.originX, 0);
    // The first shift cancels the originX that the plot matrix added, this second one puts it on
    // the other side; the frame margin below is treated the same way. With a scaled width of 200
    // and originX 10, x runs -10..190. The clockwise turn makes that y = 10..-190, and adding 200
    // gives 210..10, so the art's right edge ends 10 from zero.
    Translate(m, -s.originX, 0);
    if (s.frame) {
        Translate(m, -s.frameMarginWidth, 0);
        Translate(m, -s.frameMarginWidth, 0);
    }
    Rotate(m, kThreeQuarterTurn);
    Translate(m, 0, RotatedWidth(r) * s.scaleX / 100.0);
    Translate(m, origin.v, origin.h);  // the cutting-area origin with its values exchanged
}

void AlignToRegisterMarks(RealMatrix* m) {
    const SettingsBlock& s = *gSettings;
    // An index that names no row leaves the plot where it is rather than
    // aligning to a rectangle that does not exist.
    if (s.markRowIndex < 1 || s.markRowIndex > kMarkRowCount) return;
    RealRect a{}, b{};
    TransformRect(*m, s.markRect, &a);
    TransformRect(*m, s.markRowRects[s.markRowIndex - 1], &b);
    // The plot matrix may have turned or mirrored the rectangles, which swaps their corners.
    // Ordering both first ensures that the shift compares the same corner of each.
    NormalizeRealRect(&a);
    NormalizeRealRect(&b);
    Translate(m, static_cast<double>(a.left) - b.left, static_cast<double>(a.top) - b.top);
}

// ---- Preview matrices -----------------------------------------------------------

void BuildArtPreviewMatrix(RealMatrix* m, RealRect* bounds) {
    *m = kIdentity;
    *bounds = RealRect{};
    RealRect measured{};
    const int32_t code = CatchErrors([&] { PlotBounds(&measured); });
    if (code != 0) {
        RaiseIfError(code);
        return;
    }
    *bounds = measured;
    BuildArtPreviewMatrixForBounds(measured, m);
}

void BuildArtPreviewMatrixForBounds(const RealRect& r, RealMatrix* m) {
    const SettingsBlock& s = *gSettings;
    BuildPlotMatrixForBounds(r, m);
    if (OriginIsRight()) Translate(m, RightOriginPaneShift(r), 0);
    if (OriginIsLeft()) {
        Translate(m, -s.previewScrollX, -s.previewScrollY);
    } else {
        // Scroll is added here because the sheet preview subtracts it before negating x; the two
        // must agree or the art would drift from the sheet while scrolling. It acts before the
        // zoom, so it counts in unzoomed units.
        Translate(m, s.previewScrollX, -s.previewScrollY);
    }
    Scale(m, 1, -1);
    Translate(m, 0, s.previewPaneHeight);
    ZoomAboutPaneCorner(m);
}

void BuildSheetPreviewMatrix(RealMatrix* m) {
    const SettingsBlock& s = *gSettings;
    sAIRealMath->SetMatrixTranslate(m, -static_cast<float>(s.previewScrollX), -static_cast<float>(s.previewScrollY));
    if (OriginIsRight()) {
        Scale(m, -1, -1);
        Translate(m, s.previewPaneWidth, s.previewPaneHeight);
        // Cancels the shift just made, so the zoom acts about the sheet's zero point, which then
        // lands on the pane's bottom right corner.
        Translate(m, -s.previewPaneWidth, -s.previewPaneHeight);
        Scale(m, s.previewZoom, s.previewZoom);
        Translate(m, s.previewPaneWidth, s.previewPaneHeight);
    } else {
        // With no scroll, a pane height of 400 and zoom 2, sheet point (10, 20) becomes (10, -20),
        // then (20, -40), and ends at (20, 360).
        Scale(m, 1, -1);
        Translate(m, 0, s.previewPaneHeight);
        Translate(m, 0, -s.previewPaneHeight);
        Scale(m, s.previewZoom, s.previewZoom);
        Translate(m, 0, s.previewPaneHeight);
    }
}

void BuildArtDrawingMatrix(RealMatrix* m, const RealRect& r) {
    const SettingsBlock& s = *gSettings;
    const float w = Width(r), h = Height(r);
    // The incoming y is already negated, so the art lies in -h..0 below the axis. Each step below
    // keeps it there, which is why the vertical shifts have the opposite sign to those in
    // BuildPlotMatrixForBounds.
    sAIRealMath->SetMatrixTranslate(m, -r.left, r.bottom);
    // The art arrives with y pointing down, so every turn runs the other way.
    if (RotationIs90()) {
        Rotate(m, kQuarterTurn);
        Translate(m, 0, -w);
    } else if (RotationIs180()) {
        Rotate(m, kHalfTurn);
        Translate(m, w, -h);
    } else if (RotationIs270()) {
        Rotate(m, kThreeQuarterTurn);
        Translate(m, h, 0);
    }
    if (s.mirror) {
        Scale(m, -1, 1);
        Translate(m, RotatedWidth(r), 0);
    }
    Scale(m, s.scaleX / 100.0, s.scaleY / 100.0);
    Translate(m, s.originX, -s.originY);
    if (s.frame) Translate(m, s.frameMarginWidth, -s.frameMarginHeight);
    if (OriginIsRight()) Translate(m, RightOriginPaneShift(r), 0);
    if (OriginIsLeft()) {
        Translate(m, -s.previewScrollX, s.previewScrollY);
    } else {
        Translate(m, s.previewScrollX, s.previewScrollY);
    }
    // Leaves y as it is, where BuildArtPreviewMatrixForBounds flips it: the input already points
    // down.
    Scale(m, 1, 1);
    Translate(m, 0, s.previewPaneHeight);
    ZoomAboutPaneCorner(m);
}

// ---- Rectangles and points through matrices ---------------------------------------

void TransformRect(const RealMatrix& m, const RealRect& in, RealRect* out) {
    const RealPoint topLeft = Transform(m, RealPoint{in.left, in.top});
    const RealPoint bottomRight = Transform(m, RealPoint{in.right, in.bottom});
    *out = RealRect{topLeft.h, topLeft.v, bottomRight.h, bottomRight.v};
}

// *out is cleared before `in` is read, so the two must not be the same rectangle.
void InverseTransformRect(const RealMatrix& m, const RealRect& in, RealRect* out) {
    *out = RealRect{};
    const RealMatrix inverse = Inverted(m);
    TransformRect(inverse, in, out);
}

void InverseTransformPoint(const RealMatrix& m, const RealPoint& in, RealPoint* out) {
    *out = RealPoint{};
    const RealMatrix inverse = Inverted(m);
    *out = Transform(inverse, in);
}

// Goes forward to preview pixels and back through the inverse of the sheet matrix. Both stored
// matrices must be built for the same pane, zoom and scroll, since only then do these cancel out.
int32_t DocumentRectToSheet(const RealRect& in, RealRect* out) {
    RealRect result{};
    const int32_t code = CatchErrors([&] {
        RealRect preview{};
        TransformRect(gSettings->artPreviewMatrix, in, &preview);
        InverseTransformRect(gSettings->sheetPreviewMatrix, preview, &result);
    });
    *out = code == 0 ? result : RealRect{};
    return code;
}

int32_t SheetPointToDocument(const RealPoint& in, RealPoint* out) {
    RealPoint result{};
    const int32_t code = CatchErrors([&] {
        const RealPoint preview = Transform(gSettings->sheetPreviewMatrix, in);
        InverseTransformPoint(gSettings->artPreviewMatrix, preview, &result);
    });
    *out = code == 0 ? result : RealPoint{};
    return code;
}

int32_t SheetRectToDocument(const RealRect& in, RealRect* out) {
    RealRect result{};
    const int32_t code = CatchErrors([&] {
        RealRect preview{};
        TransformRect(gSettings->sheetPreviewMatrix, in, &preview);
        InverseTransformRect(gSettings->artPreviewMatrix, preview, &result);
    });
    *out = code == 0 ? result : RealRect{};
    return code;
}

namespace {

// An affine map in double: p' = (a x + c y + tx, b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// n acting after m.
Affine Then(const Affine& m, const Affine& n) {
    // The same order as the suite's Concat calls, so a chain of Then reads in the order the steps
    // act on a point.
    return Affine{n.a * m.a + n.c * m.b, n.b * m.a + n.d * m.b,          n.a * m.c + n.c * m.d,
                  n.b * m.c + n.d * m.d, n.a * m.tx + n.c * m.ty + n.tx, n.b * m.tx + n.d * m.ty + n.ty};
}
Affine Shift(double x, double y) { return Affine{1, 0, 0, 1, x, y}; }
Affine Stretch(double x, double y) { return Affine{x, 0, 0, y, 0, 0}; }
// A counter-clockwise turn by a whole number of quarter turns, exact.
Affine QuarterTurns(int turns) {
    // Table values keep the zeros exact, where cos and sin of a rounded angle would leave tiny
    // remainders.
    static const double kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    // The second remainder handles negative counts: -1 gives -1 + 4 = 3, three quarter turns.
    const int k = ((turns % 4) + 4) % 4;
    return Affine{kCos[k], kSin[k], -kSin[k], kCos[k], 0, 0};
}

}  // namespace

bool SheetToDocumentMapForBounds(const RealRect& r, SheetToDocumentMap* map) {
    const SettingsBlock& s = *gSettings;
    *map = SheetToDocumentMap{};
    // Widened before subtracting, so the extents carry no float rounding.
    const double w = static_cast<double>(r.right) - r.left, h = static_cast<double>(r.top) - r.bottom;
    const double rotatedWidth = RotationIs90() || RotationIs270() ? h : w;
    // The steps of BuildPlotMatrixForBounds.
    Affine m = Shift(-static_cast<double>(r.left), -static_cast<double>(r.bottom));
    if (RotationIs90())
        m = Then(Then(m, QuarterTurns(3)), Shift(0, w));
    else if (RotationIs180())
        m = Then(Then(m, QuarterTurns(2)), Shift(w, h));
    else if (RotationIs270())
        m = Then(Then(m, QuarterTurns(1)), Shift(h, 0));
    if (s.mirror) m = Then(Then(m, Stretch(-1, 1)), Shift(rotatedWidth, 0));
    m = Then(m, Stretch(s.scaleX / 100.0, s.scaleY / 100.0));
    m = Then(m, Shift(s.originX, s.originY));
    if (s.frame) m = Then(m, Shift(s.frameMarginWidth, s.frameMarginHeight));
    // The preview lays a right-origin sheet out from the layout's far edge.
    if (OriginIsRight()) {
        // This is the preview's path with the pane width cancelled out. With a scaled width of
        // 200, originX 10 and no frame, the edge is 220, so art at 10..210 maps to 210..10.
        double edge = rotatedWidth * s.scaleX / 100.0 + 2.0 * s.originX;
        if (s.frame) edge += 2.0 * s.frameMarginWidth;
        m = Then(m, Then(Stretch(-1, 1), Shift(edge, 0)));
    }
    const double det = m.a * m.d - m.b * m.c;
    // Written as !(> 0) so that a NaN determinant is refused along with zero; the map stays zero.
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
    *map = SheetToDocumentMap{
        m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det, (m.b * m.tx - m.a * m.ty) / det};
    return true;
}

SheetToDocumentMap BuildSheetToDocumentMap() {
    SheetToDocumentMap map{};
    RealRect bounds{};
    PlotBounds(&bounds);
    if (!SheetToDocumentMapForBounds(bounds, &map)) RaiseIfError(hostsdk::kSingularMatrixError);
    return map;
}

RealPoint MapSheetToDocument(const SheetToDocumentMap& map, double x, double y) {
    // Rounded to float only once, after the whole sum.
    return RealPoint{static_cast<float>(map.a * x + map.c * y + map.tx),
                     static_cast<float>(map.b * x + map.d * y + map.ty)};
}

RealRect MapSheetRectToDocument(const SheetToDocumentMap& map, const RealRect& in) {
    const RealPoint topLeft = MapSheetToDocument(map, in.left, in.top);
    const RealPoint bottomRight = MapSheetToDocument(map, in.right, in.bottom);
    return RealRect{topLeft.h, topLeft.v, bottomRight.h, bottomRight.v};
}

float SheetLengthToPreview(float length) {
    const RealPoint a = Transform(gSettings->sheetPreviewMatrix, RealPoint{0, 0});
    const RealPoint b = Transform(gSettings->sheetPreviewMatrix, RealPoint{0, length});
    // Subtracting two mapped points removes the scroll and pane shifts and leaves only the zoom.
    // The y flip makes the difference negative for a positive length, hence fabs and the sign
    // restored below.
    const float span = std::fabs(b.v - a.v);
    return length < 0 ? -span : span;
}

void SheetLengthToDocument(float length, float* dx, float* dy) {
    // A failed conversion leaves the rectangle zeroed, so the lengths are 0.
    RealRect document{};
    // A square is used because a quarter turn exchanges the axes. With scaleX 200, scaleY 100 and
    // length 10, upright art gives dx = 5 and dy = 10, art turned by 90 gives dx = 10 and dy = 5.
    SheetRectToDocument(RealRect{0, 0, length, length}, &document);
    *dx = std::fabs(document.right - document.left);
    *dy = std::fabs(document.bottom - document.top);
}

// ---- Rectangle utilities -----------------------------------------------------------

void NormalizeIntRect(IntRect* r) {
    if (r->left > r->right) std::swap(r->left, r->right);
    if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

void NormalizeRealRect(RealRect* r) {
    if (r->right < r->left) std::swap(r->left, r->right);
    // Not for document bounds that go on to the matrix builders, which expect top >= bottom.
    if (r->bottom < r->top) std::swap(r->top, r->bottom);
}

void SetIntRect(IntRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    *r = IntRect{left, top, right, bottom};
}

void SetRealRect(RealRect* r, float left, float top, float right, float bottom) {
    *r = RealRect{left, top, right, bottom};
}

void RealRectToIntRect(const RealRect& in, IntRect* out) {
    auto convert = [](float v) {
        // fmin and fmax pass over a NaN, so without the test it would come out as 32767. Adding
        // 0.5 and truncating turns 2.5 into 3 but -2.7 into -2, and the lower clamp of -32767 into
        // -32766.
        const double clamped = std::isnan(v) ? 0.0 : std::fmax(-kIntRectLimit, std::fmin(kIntRectLimit, v));
        return static_cast<int32_t>(clamped + 0.5);
    };
    *out = IntRect{convert(in.left), convert(in.top), convert(in.right), convert(in.bottom)};
}

void RealPointToIntPoint(const RealPoint& in, IntPoint* out) {
    *out = IntPoint{ToIntTruncated(in.h + 0.5), ToIntTruncated(in.v + 0.5)};
}

float PointsToDisplayUnit(float points) {
    // perPoint counts display units per point, so the length is multiplied by it.
    return static_cast<float>(points * DisplayUnitFor(gSettings->unit).perPoint);
}

}  // namespace plexant
