// Page-to-plotter transforms: the matrices that carry document art (points,
// y up) onto the plotter sheet for every rotation, mirror, scale, layout
// origin, frame and plotter origin side, the alignment to a register-mark
// row, the plot dialog's preview matrices and the conversions between
// document, sheet and preview through them, rectangle utilities, and points
// in the display unit. All matrix arithmetic goes through the host's
// "AI Real Math Suite"; the layout values come from gSettings.
#pragma once
#include <cstdint>

#include "art/plot_units.h"
#include "hostsdk/types.h"

namespace plexant {

// Clamp of RealRectToIntRect.
constexpr float kIntRectLimit = 32767.0f;

// ---- Plot matrices --------------------------------------------------------------

// Art to sheet points: *bounds = PlotBounds(), and *m takes the bounds' lower
// left corner to the layout origin, rotated, mirrored, scaled and framed as
// the settings say. Raises the error of PlotBounds (*m identity, *bounds 0).
void BuildPlotMatrix(hostsdk::RealMatrix* m, hostsdk::RealRect* bounds);
// The same for given bounds (top >= bottom); cannot fail.
void BuildPlotMatrixForBounds(const hostsdk::RealRect& bounds, hostsdk::RealMatrix* m);

// Appends the plotter's axes: with the origin on the left a shift by the
// cutting-area origin; with the origin on the right a clockwise quarter turn
// with the layout's horizontal offset counted from the right. `bounds` is
// what BuildPlotMatrix gave, `origin` the cutting-area origin in points.
void ApplyPlotterAxes(hostsdk::RealMatrix* m, const hostsdk::RealRect& bounds, const hostsdk::RealPoint& origin);

// Appends the shift that moves register-mark row `markRowIndex` onto
// `markRect`. Leaves *m as it is when the index is not a row (1..kMarkRowCount).
void AlignToRegisterMarks(hostsdk::RealMatrix* m);

// ---- Preview matrices -----------------------------------------------------------

// Art to preview pixels; *bounds as BuildPlotMatrix. Raises the error of PlotBounds.
void BuildArtPreviewMatrix(hostsdk::RealMatrix* m, hostsdk::RealRect* bounds);
void BuildArtPreviewMatrixForBounds(const hostsdk::RealRect& bounds, hostsdk::RealMatrix* m);
// Sheet points to preview pixels.
void BuildSheetPreviewMatrix(hostsdk::RealMatrix* m);
// Art with its y axis pointing down to preview pixels, for the host's art
// drawing: it maps (x, -y) where the art preview matrix maps (x, y).
// `bounds` is what BuildArtPreviewMatrix gave.
void BuildArtDrawingMatrix(hostsdk::RealMatrix* m, const hostsdk::RealRect& bounds);

// ---- Rectangles and points through matrices ---------------------------------------

// Both corners, (left, top) and (right, bottom), through m; not normalised.
void TransformRect(const hostsdk::RealMatrix& m, const hostsdk::RealRect& in, hostsdk::RealRect* out);
// Through the inverse of m (m itself untouched). Raise kSingularMatrixError
// when m has none (*out then 0).
void InverseTransformRect(const hostsdk::RealMatrix& m, const hostsdk::RealRect& in, hostsdk::RealRect* out);
void InverseTransformPoint(const hostsdk::RealMatrix& m, const hostsdk::RealPoint& in, hostsdk::RealPoint* out);

// Between document and sheet through the stored preview matrices
// (`artPreviewMatrix`, `sheetPreviewMatrix`). An error code; *out 0 on failure.
int32_t DocumentRectToSheet(const hostsdk::RealRect& in, hostsdk::RealRect* out);
int32_t SheetPointToDocument(const hostsdk::RealPoint& in, hostsdk::RealPoint* out);
int32_t SheetRectToDocument(const hostsdk::RealRect& in, hostsdk::RealRect* out);

// Sheet points to document points from the layout alone, in double: the
// inverse of the plot matrix of the art's bounds (on a right origin the
// sheet runs from the layout's far edge, as the preview shows it). The same
// map as through the preview matrices, but the same bytes whatever the
// preview's size, zoom and scroll, so that a tiled job does not follow the
// screen the plot dialog opens on.
struct SheetToDocumentMap {
    double a, b, c, d, tx, ty;  // document = (a x + c y + tx, b x + d y + ty)
};
// The map for the current layout: raises the error of PlotBounds, or
// kSingularMatrixError for a layout of zero scale (the map is then 0).
SheetToDocumentMap BuildSheetToDocumentMap();
// The same for given bounds (top >= bottom); false when it has no inverse.
bool SheetToDocumentMapForBounds(const hostsdk::RealRect& bounds, SheetToDocumentMap* map);
hostsdk::RealPoint MapSheetToDocument(const SheetToDocumentMap& map, double x, double y);
// Both corners, (left, top) and (right, bottom), through the map; not normalised.
hostsdk::RealRect MapSheetRectToDocument(const SheetToDocumentMap& map, const hostsdk::RealRect& in);

// A vertical sheet length in preview pixels, with the sign of `length`.
float SheetLengthToPreview(float length);
// A sheet length as document widths along x and y; both 0 when the preview
// matrices cannot be inverted.
void SheetLengthToDocument(float length, float* dx, float* dy);

// ---- Rectangle utilities -----------------------------------------------------------

// Afterwards left <= right and top <= bottom.
void NormalizeIntRect(hostsdk::IntRect* r);
void NormalizeRealRect(hostsdk::RealRect* r);
// Kept as part of the rectangle utilities; nothing calls it yet, since the
// plug-in writes its integer rectangles as IntRect{left, top, right, bottom}.
void SetIntRect(hostsdk::IntRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom);
void SetRealRect(hostsdk::RealRect* r, float left, float top, float right, float bottom);
// Each value clamped to -32767 .. 32767, then + 0.5 truncated toward zero.
void RealRectToIntRect(const hostsdk::RealRect& in, hostsdk::IntRect* out);
// Each value + 0.5 truncated toward zero (saturated at the int32 range, NaN 0).
void RealPointToIntPoint(const hostsdk::RealPoint& in, hostsdk::IntPoint* out);

// A length in points in the `unit` setting (cm, mm, inch; points otherwise).
float PointsToDisplayUnit(float points);

}  // namespace plexant
