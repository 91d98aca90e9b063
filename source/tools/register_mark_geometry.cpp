// The register marks around the base rectangle: the mark layer and group,
// the marks by model family, their surround fills, the direction mark, the
// frame, and the spot colours and styles that paint them.
//
// Divisions: settings and model helpers; colours and styles; paths; square
// marks; corner marks; surround fills; direction mark; the mark set.
#include "tools/register_mark_geometry.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "art/art_access.h"
#include "art/plot_units.h"
#include "art/selection_preparation.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "tools/pattern_id_marks.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::PathStyle;
using hostsdk::RealPoint;

// Picked in AddCornerMark ahead of both line widths from the settings, so on a flatbed those two
// widths have no effect on the corner marks.
constexpr float kFlatbedMarkStroke = kMillimetrePt;  // every flatbed
// Width in points of the two diagonals that AddSquareMark draws over each filled square.
constexpr float kSquareLineStroke = 0.001f;
constexpr double kDirectionMarkRadius = 4.903937;    // 1.73 mm
constexpr double kIdBandReach = 140.59842;           // 49.6 mm: the pattern-id band with outer marks
// Added to the mark size to give the band's reach with inner marks: a 10 mm mark gives 10 + 49.6 =
// 59.6 mm, about 168.94 pt. Outer marks use kIdBandReach alone, whatever their size.
constexpr double kIdBandInnerExtra = 28.346457 + 112.25197;  // 10 mm + 39.6 mm
constexpr float kStyleResolution = 800.0f;
constexpr float kMarkMiterLimit = 2.0f;
// Room for a layer title with its number and the closing null; NewMarkLayer raises UnknownError
// for a title that does not fit.
constexpr size_t kTitleSize = 256;

// A spot colour's name with its process components as fractions of 1. The name is the key by which
// EnsureSpotColor finds both the colour and its swatch again.
struct SpotColor {
    const char* name;
    float cyan, magenta, yellow, black;
};
constexpr SpotColor kRegisterColor{kRegisterMarkColorName, 0, 0, 0, 1};
constexpr SpotColor kSurroundColor{kSurroundColorName, 0, 1, 1, 0};

// ---- Settings and model helpers -------------------------------------------------------------

bool IsRovaW() { return std::strcmp(gSettings->plotter, ModelKeyText(ModelKey::RovaW)) == 0; }
// Both the model and the setting have to agree. The corner marks, their tag values and the
// surround fills all ask this one function, so they switch to mid-revise together.
bool MidReviseOn() { return SupportsMidRegisterMarks() != 0 && gSettings->tomboMidRevise != 0; }

// ---- Colours and styles ---------------------------------------------------------------------

// (raises) The spot colour with its fixed definition (made, or reset when the
// document has one of that name) and a swatch of the same name showing it.
hostsdk::CustomColorHandle EnsureSpotColor(const SpotColor& spot) {
    hostsdk::CustomColor definition{};
    definition.kind = hostsdk::kCustomProcessDefinition;
    definition.process = {spot.cyan, spot.magenta, spot.yellow, spot.black};
    definition.spot = true;
    hostsdk::CustomColorHandle color = nullptr;
    // The handle starts as null, and null after the lookup is what selects creation. An existing
    // colour is redefined in place, so art already painted with it keeps its reference.
    RaiseIfError(sAICustomColor->FindCustomColor(spot.name, &color));
    if (color == nullptr) RaiseIfError(sAICustomColor->NewCustomColor(&definition, spot.name, &color));
    else RaiseIfError(sAICustomColor->SetCustomColor(color, &definition));

    hostsdk::Color paint{};
    paint.kind = hostsdk::kCustomColor;
    paint.custom = {color, 0.0f};
    hostsdk::SwatchListHandle list = nullptr;
    RaiseIfError(sAISwatchList->GetSwatchList(nullptr, &list));
    hostsdk::SwatchHandle swatch = nullptr;
    RaiseIfError(sAISwatchList->GetSwatchByName(list, spot.name, &swatch));
    if (swatch != nullptr) {
        RaiseIfError(sAISwatchList->SetSwatchColor(swatch, &paint));
    } else {
        // The count serves as the insert position, so the new swatch goes behind the existing
        // ones: with 12 swatches it is inserted at 12. It gets its name last, and by that name the
        // next call finds it instead of adding another.
        int32_t count = 0;
        RaiseIfError(sAISwatchList->CountSwatches(list, &count));
        RaiseIfError(sAISwatchList->InsertNthSwatch(list, count, &swatch));
        RaiseIfError(sAISwatchList->SetSwatchColor(swatch, &paint));
        RaiseIfError(sAISwatchList->SetSwatchName(swatch, spot.name));
    }
    return color;
}

// Not a plain lookup: each call goes through EnsureSpotColor, so merely building a style can add
// or reset a colour and a swatch in the document, and can raise.
hostsdk::Color SpotPaint(const SpotColor& spot) {
    hostsdk::Color paint{};
    paint.kind = hostsdk::kCustomColor;
    paint.custom = {EnsureSpotColor(spot), 0.0f};
    return paint;
}

// The part that fill and stroke styles share. The structure is zeroed first, so whatever the
// callers leave unset stays zero.
PathStyle BaseStyle() {
    PathStyle style{};
    style.clip = false;
    style.lockClip = false;
    style.evenOdd = false;
    style.resolution = kStyleResolution;
    return style;
}

// Paints the area only. With the stroke off, the painted shape ends exactly on its path and is not
// widened by a line.
PathStyle FillStyleOf(const SpotColor& spot) {
    PathStyle style = BaseStyle();
    style.fillPaint = true;
    style.fill.color = SpotPaint(spot);
    style.fill.overprint = false;
    style.strokePaint = false;
    return style;
}

// A solid line in the register colour. Butt caps end the line at its last anchor, so a mark arm is
// as long as its path. A right-angled miter needs a ratio of about 1.41, which is below the limit
// of 2, so the corner of an L mark stays pointed and is not bevelled.
PathStyle StrokeStyleOf(float width) {
    PathStyle style = BaseStyle();
    style.fillPaint = false;
    style.strokePaint = true;
    style.stroke.color = SpotPaint(kRegisterColor);
    style.stroke.overprint = false;
    style.stroke.width = width;
    style.stroke.dash.length = 0;
    style.stroke.cap = hostsdk::kButtCap;
    style.stroke.join = hostsdk::kMiterJoin;
    style.stroke.miterLimit = kMarkMiterLimit;
    return style;
}

// ---- Paths ---------------------------------------------------------------------------------

RealPoint At(double x, double y) { return RealPoint{static_cast<float>(x), static_cast<float>(y)}; }

// Raises on failure, so a mark that could not be tagged ends the whole run inside
// CreateTomboMarks's error frame.
void TagArt(ArtHandle art, const char* tag, const char* value) { RaiseIfError(sAITag->SetTag(art, tag, value)); }

// Moves art the host made above the current layer's art into the group.
void MoveIntoGroup(ArtHandle art, ArtHandle group, int16_t placement) {
    // A construction call that gave no art without reporting an error is turned into a raised
    // error here, before the null handle reaches ReorderArt.
    if (art == nullptr) RaiseIfError(hostsdk::kBadParameterError);
    RaiseIfError(sAIArt->ReorderArt(art, placement, group));
}

// ---- Square marks --------------------------------------------------------------------------

void AddSquareMark(ArtHandle group, const char* tag, double x, double y) {
    // The diagonals are laid out around (x, y), h away on each axis: a size of 10 at (100, 200)
    // gives lines between (95, 205) and (105, 195), and between (95, 195) and (105, 205), crossing
    // at the point itself.
    const double s = gSettings->tomboSquareSize, h = s / 2;
    ArtHandle square = nullptr;
    RaiseIfError(sAIShapeConstruction->NewPointSizeRect(static_cast<float>(x), static_cast<float>(y),
                                                        static_cast<float>(s), static_cast<float>(s), false, false,
                                                        &square));
    // The square has to enter the group before the lines are made: each new piece is placed on
    // top, so the diagonals end up above the square.
    MoveIntoGroup(square, group, hostsdk::kPlaceInsideOnTop);
    const PathStyle line = StrokeStyleOf(kSquareLineStroke);
    const RealPoint falling[] = {At(x - h, y + h), At(x + h, y - h)};
    const RealPoint rising[] = {At(x - h, y - h), At(x + h, y + h)};
    AddMarkPath(group, hostsdk::kPlaceInsideOnTop, kSquareTomboLinTag, "", line, falling, 2, false);
    AddMarkPath(group, hostsdk::kPlaceInsideOnTop, kSquareTomboLinTag, "", line, rising, 2, false);
    TagArt(square, tag, "");
    const PathStyle fill = FillStyleOf(kRegisterColor);
    RaiseIfError(sAIPathStyle->SetPathStyle(square, &fill));
}

void AddSquareMarks(ArtHandle group, const TomboBaseRect& r) {
    const SettingsBlock& s = *gSettings;
    // The four corners carry kSquareTomboTag and the division points below carry
    // kSquareSepTomboTag, which keeps the two kinds apart for whoever reads the tags.
    AddSquareMark(group, kSquareTomboTag, r.x1, r.y2);
    AddSquareMark(group, kSquareTomboTag, r.x2, r.y2);
    AddSquareMark(group, kSquareTomboTag, r.x1, r.y1);
    AddSquareMark(group, kSquareTomboTag, r.x2, r.y1);
    if (s.tomboSeparation == 0) return;
    const int32_t n = s.tomboSeparationCount;
    assert(n >= 2);
    // The count is the number of fields, so there are count - 1 division points: for x1 = 0, x2 =
    // 300 and a count of 3, marks go at 100 and 200. The corners at i = 0 and i = n are left out
    // because they already have their marks.
    for (int32_t i = 1; i < n; ++i) {
        // Direction 1 divides the width and puts a pair of marks on the bottom and top edges; any
        // other value divides the height and marks the left and right edges.
        if (s.tomboSepDirection == 1) {
            const double x = r.x1 + (r.x2 - r.x1) / n * i;
            AddSquareMark(group, kSquareSepTomboTag, x, r.y1);
            AddSquareMark(group, kSquareSepTomboTag, x, r.y2);
        } else {
            const double y = r.y1 + (r.y2 - r.y1) / n * i;
            AddSquareMark(group, kSquareSepTomboTag, r.x1, y);
            AddSquareMark(group, kSquareSepTomboTag, r.x2, y);
        }
    }
}

// ---- Corner marks --------------------------------------------------------------------------

void AddCornerMark(ArtHandle group, const char* tag, double x, double y, double dx, double dy) {
    const SettingsBlock& s = *gSettings;
    // The order matters: the flatbed test comes first, then models with mid marks take the fat
    // line width, and the remaining ones take the ordinary line width.
    const float width = IsFlatbedModel() != 0      ? kFlatbedMarkStroke
                        : SupportsMidRegisterMarks() ? s.tomboFatLineWidth
                                                     : s.tomboLineWidth;
    // The tag value stays empty unless mid-revise is on. Then it holds direction and count, such
    // as "1:3", and the four corner marks carry it as well as the division marks.
    char value[32] = "";
    if (MidReviseOn())
        std::snprintf(value, sizeof value, "%d:%d", static_cast<int>(s.tomboMidSepDirection),
                      static_cast<int>(s.tomboMidSeparationCount));
    // The signs of dx and dy choose the quadrant. For a corner at (100, 200) with dx = -10 and dy
    // = 10 the path runs (90, 200), (100, 200), (100, 210), one open line with its bend on the
    // rectangle's corner.
    const RealPoint points[] = {At(x + dx, y), At(x, y), At(x, y + dy)};
    AddMarkPath(group, hostsdk::kPlaceInsideOnTop, tag, value, StrokeStyleOf(width), points, 3, false);
}

// Two L marks at each division point of one edge pair: a bar along the edge
// with one arm across it.
void AddDivisionCornerMarks(ArtHandle group, const TomboBaseRect& r, double s, int32_t direction, int32_t n) {
    assert(n >= 2);
    for (int32_t i = 1; i < n; ++i) {
        if (direction == 1) {
            const double x = r.x1 + (r.x2 - r.x1) / n * i;
            // Both L marks of a pair bend at the same point, so their arms across the edge
            // coincide and the arms along it join into a bar of twice the arm length. For inner
            // marks s is negative, which turns the cross arm into the rectangle.
            AddCornerMark(group, kMidReviseTomboTag, x, r.y1, -s, -s);
            AddCornerMark(group, kMidReviseTomboTag, x, r.y1, +s, -s);
            AddCornerMark(group, kMidReviseTomboTag, x, r.y2, -s, +s);
            AddCornerMark(group, kMidReviseTomboTag, x, r.y2, +s, +s);
        } else {
            const double y = r.y1 + (r.y2 - r.y1) / n * i;
            AddCornerMark(group, kMidReviseTomboTag, r.x1, y, -s, +s);
            AddCornerMark(group, kMidReviseTomboTag, r.x1, y, -s, -s);
            AddCornerMark(group, kMidReviseTomboTag, r.x2, y, +s, +s);
            AddCornerMark(group, kMidReviseTomboTag, r.x2, y, +s, -s);
        }
    }
}

void AddCornerMarks(ArtHandle group, const TomboBaseRect& r) {
    const SettingsBlock& s = *gSettings;
    // Models that use the flatbed mark search take their arm length from the square size setting,
    // not from the mark size.
    double arm = UsesFlatbedMarkSearch() != 0 ? s.tomboSquareSize : s.tomboSize;
    if (s.tomboShape == 0) arm = -arm;  // inner marks point into the rectangle
    // Written for outer marks, where a positive arm leads away from the rectangle: an arm of 20 at
    // the top left corner ends at x1 - 20 and y2 + 20. The negated arm for inner marks ends at x1
    // + 20 and y2 - 20 instead.
    AddCornerMark(group, kTomboTag, r.x1, r.y2, -arm, +arm);
    AddCornerMark(group, kTomboTag, r.x2, r.y2, +arm, +arm);
    AddCornerMark(group, kTomboTag, r.x1, r.y1, -arm, -arm);
    AddCornerMark(group, kTomboTag, r.x2, r.y1, +arm, -arm);
    // Mid-revise wins over separation, so at most one set of division marks is made.
    // AddMarkSurroundFills makes the same choice, and the two have to stay alike or marks and
    // fills will not match.
    if (MidReviseOn()) AddDivisionCornerMarks(group, r, arm, s.tomboMidSepDirection, s.tomboMidSeparationCount);
    else if (IsTarnexModel() != 0 && s.tomboSeparation != 0)
        AddDivisionCornerMarks(group, r, arm, s.tomboSepDirection, s.tomboSeparationCount);
}

// ---- Surround fills ------------------------------------------------------------------------

void AddSurround(ArtHandle group, const PathStyle& style, const RealPoint* points, int16_t count) {
    // Placed at the bottom of the group, so the fill lies beneath the marks no matter which of
    // them is made first.
    AddMarkPath(group, hostsdk::kPlaceInsideOnBottom, kTomboRoundTag, "", style, points, count, true);
}

void AddCornerSurround(ArtHandle group, const PathStyle& style, double x, double y, double dx, double dy,
                       int32_t shape) {
    // Outer marks get an L-shaped band, one mark length wide, that hugs the outside of the corner.
    // With the corner at (0, 0) and dx = dy = 10 it covers the mark up to (10, 10) and runs back
    // along both edges to -20.
    if (shape == 1) {
        const RealPoint p[] = {At(x + dx, y + dy),     At(x + dx, y - 2 * dy), At(x, y - 2 * dy),
                               At(x, y),               At(x - 2 * dx, y),      At(x - 2 * dx, y + dy)};
        AddSurround(group, style, p, 6);
    } else {
        // Here the fill is a plus of five equal squares. In units of dx and dy the middle square
        // spans 0 to 1 on both axes and holds the mark's two arms; one more square adjoins each of
        // its sides, so the outline reaches from -1 to 2.
        const RealPoint p[] = {At(x + dx, y + dy), At(x + 2 * dx, y + dy), At(x + 2 * dx, y),
                               At(x + dx, y),      At(x + dx, y - dy),     At(x, y - dy),
                               At(x, y),           At(x - dx, y),          At(x - dx, y + dy),
                               At(x, y + dy),      At(x, y + 2 * dy),      At(x + dx, y + 2 * dy)};
        AddSurround(group, style, p, 12);
    }
}

void AddIdSurround(ArtHandle group, const PathStyle& style, double x, double y, double a, double b) {
    // A rectangle with one corner at (x, y). It extends left for a positive a and up for a
    // positive b, and a negative value turns that side round.
    const RealPoint p[] = {At(x, y), At(x - a, y), At(x - a, y + b), At(x, y + b)};
    AddSurround(group, style, p, 4);
}

void AddMidSurround(ArtHandle group, const PathStyle& style, double x, double y, double a, double b,
                    bool alongWidth) {
    if (alongWidth) {
        // A stepped block: 4a wide on the y - b side of the edge and 2a wide on the other. With a
        // = b = 10 this is a strip 40 wide below the edge and a block 20 wide above it. A negative
        // b swaps the two sides.
        const RealPoint p[] = {At(x - 2 * a, y - b), At(x - 2 * a, y), At(x - a, y), At(x - a, y + b),
                               At(x + a, y + b),     At(x + a, y),     At(x + 2 * a, y), At(x + 2 * a, y - b)};
        AddSurround(group, style, p, 8);
    } else {
        // The same stepped block turned for a vertical edge: 4b tall on the x - a side and 2b tall
        // on the x + a side, so here the sign of a decides which side is the larger.
        const RealPoint p[] = {At(x - a, y - 2 * b), At(x, y - 2 * b), At(x, y - b), At(x + a, y - b),
                               At(x + a, y + b),     At(x, y + b),     At(x, y + 2 * b), At(x - a, y + 2 * b)};
        AddSurround(group, style, p, 8);
    }
}

void AddDivisionSurrounds(ArtHandle group, const PathStyle& style, const TomboBaseRect& r, int32_t direction,
                          int32_t n) {
    assert(n >= 2);
    const double t = gSettings->tomboSize;
    const bool outer = gSettings->tomboShape == 1;
    for (int32_t i = 1; i < n; ++i) {
        if (direction == 1) {
            const double x = r.x1 + (r.x2 - r.x1) / n * i;
            // The sign puts the wide strip on the side where the marks' cross arms are: below the
            // bottom edge for outer marks, above it for inner ones. The opposite edge takes the
            // opposite sign.
            AddMidSurround(group, style, x, r.y1, t, outer ? t : -t, true);
            AddMidSurround(group, style, x, r.y2, t, outer ? -t : t, true);
        } else {
            const double y = r.y1 + (r.y2 - r.y1) / n * i;
            AddMidSurround(group, style, r.x1, y, outer ? t : -t, t, false);
            AddMidSurround(group, style, r.x2, y, outer ? -t : t, t, false);
        }
    }
}

void AddMarkSurroundFills(ArtHandle group, const TomboBaseRect& r) {
    const SettingsBlock& s = *gSettings;
    PathStyle style{};
    // SurroundFillStyle has its own error frame and returns a code, so the code is raised again
    // here. The style is made once and shared by all fills of this call.
    RaiseIfError(SurroundFillStyle(&style));
    // The sign carries the mark shape into the calls below: negative for inner marks, so that
    // their fills go into the rectangle.
    const double size = s.tomboShape == 0 ? -s.tomboSize : s.tomboSize;
    AddCornerSurround(group, style, r.x1, r.y2, -size, +size, s.tomboShape);
    AddCornerSurround(group, style, r.x2, r.y2, +size, +size, s.tomboShape);
    AddCornerSurround(group, style, r.x1, r.y1, -size, -size, s.tomboShape);
    AddCornerSurround(group, style, r.x2, r.y1, +size, -size, s.tomboShape);
    if (IsRovaW() && s.tomboPatternInfo != 0) {
        const double e = s.tomboShape != 0 ? kIdBandReach : s.tomboSize + kIdBandInnerExtra;
        // The four bands follow each other clockwise: from the top left corner to the right, from
        // the top right down, from the bottom left up and from the bottom right to the left. Each
        // is e long and one mark size deep, outside the edge for outer marks and inside for inner
        // ones.
        AddIdSurround(group, style, r.x1, r.y2, -e, size);
        AddIdSurround(group, style, r.x2, r.y2, -size, -e);
        AddIdSurround(group, style, r.x1, r.y1, size, e);
        AddIdSurround(group, style, r.x2, r.y1, e, -size);
    }
    if (MidReviseOn()) AddDivisionSurrounds(group, style, r, s.tomboMidSepDirection, s.tomboMidSeparationCount);
    else if (IsTarnexModel() != 0 && s.tomboSeparation != 0)
        AddDivisionSurrounds(group, style, r, s.tomboSepDirection, s.tomboSeparationCount);
}

// ---- Direction mark ------------------------------------------------------------------------

void AddDirectionMark(ArtHandle group, const TomboBaseRect& r) {
    const SettingsBlock& s = *gSettings;
    // The triangle's centre sits one radius above the level the marks reach down to. That is the
    // edge itself for inner marks, half a square below it for square marks and a full arm below it
    // for outer marks: with y1 = 100 and an arm of 28.35, y is about 76.55.
    double y = r.y1 + kDirectionMarkRadius;
    if (s.tomboShape == 2) y = r.y1 - s.tomboSquareSize / 2 + kDirectionMarkRadius;
    else if (s.tomboShape == 1)
        y = r.y1 - (UsesFlatbedMarkSearch() != 0 ? s.tomboSquareSize : s.tomboSize) + kDirectionMarkRadius;
    double x = (r.x1 + r.x2) / 2;
    // A division of the width can put a mark at the middle of the bottom edge, as a count of 2
    // does. The triangle then moves to the middle of the first field: for 0 to 300 and a count of
    // 2 it stands at 75 instead of 150.
    if (s.tomboSeparation != 0 && s.tomboSepDirection == 1 && (s.tomboShape == 2 || IsTarnexModel() != 0)) {
        assert(s.tomboSeparationCount >= 2);
        x = r.x1 + (r.x2 - r.x1) / s.tomboSeparationCount * 0.5;
    }
    ArtHandle triangle = nullptr;
    // Built around the origin on purpose: the rotation further down then turns the triangle about
    // its own centre, and only afterwards is it moved to its place. Moved first, it would swing
    // around the origin.
    RaiseIfError(sAIShapeConstruction->NewRegularPolygon(3, 0.0f, 0.0f, static_cast<float>(kDirectionMarkRadius),
                                                         true, &triangle));
    const PathStyle fill = FillStyleOf(kRegisterColor);
    RaiseIfError(sAIPathStyle->SetPathStyle(triangle, &fill));
    MoveIntoGroup(triangle, group, hostsdk::kPlaceInsideOnBottom);
    TagArt(triangle, kTomboIdBarTag, "");
    hostsdk::RealMatrix turn{};
    sAIRealMath->SetMatrixIdentity(&turn);
    sAIRealMath->ConcatRotate(&turn, kHalfTurn);
    sAIRealMath->ConcatTranslate(&turn, static_cast<float>(x), static_cast<float>(y));
    RaiseIfError(sAITransformArt->TransformArt(triangle, &turn, 1.0f, hostsdk::kTransformObjects));
}

// ---- The mark set ---------------------------------------------------------------------------

TomboBaseRect ReadBaseRect(ArtHandle base) {
    // Type and anchor count are checked before the segments are read, so that indexes 0 and 2
    // below exist.
    if (ArtTypeOf(base) != hostsdk::kPathArt || SegmentCountOf(base) != 4) RaiseIfError(hostsdk::kBadParameterError);
    const std::vector<hostsdk::PathSegment> segments = SegmentsOf(base);
    TomboBaseRect r{segments[0].p.h, segments[0].p.v, segments[2].p.h, segments[2].p.v};
    // Sorting makes the result independent of where and in which direction the path was drawn:
    // anchors (200, 50) and (100, 150) give x 100 to 200 and y 50 to 150. The marks' outward
    // directions rely on this order.
    if (r.x1 > r.x2) std::swap(r.x1, r.x2);
    if (r.y1 > r.y2) std::swap(r.y1, r.y2);
    return r;
}

// A new printed, visible top layer titled "<title>n" with the first n no
// layer has, made the current layer.
hostsdk::LayerHandle NewMarkLayer() {
    const char* base = Localize("<kTomboLayerName>");
    char title[kTitleSize];
    // Takes the lowest free number, so gaps are filled: with layers 1 and 3 present the new one
    // becomes 2.
    for (int n = 1;; ++n) {
        // snprintf returns the length the full title would need, so a cut title is caught here.
        // Otherwise the number could be lost and the loop would look up the same title again and
        // again.
        const int length = std::snprintf(title, sizeof title, "%s%d", base, n);
        if (length < 0 || static_cast<size_t>(length) >= sizeof title) RaiseIfError(UnknownError);
        hostsdk::LayerHandle existing = nullptr;
        RaiseIfError(sAILayer->GetLayerByTitle(&existing, title));
        if (existing == nullptr) break;
    }
    hostsdk::LayerHandle layer = nullptr;
    RaiseIfError(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &layer));
    RaiseIfError(sAILayer->SetLayerTitle(layer, title));
    RaiseIfError(sAILayer->SetLayerVisible(layer, true));
    RaiseIfError(sAILayer->SetLayerPrintable(layer, true));
    RaiseIfError(sAILayer->SetCurrentLayer(layer));
    return layer;
}

}  // namespace

// Fails by raising, so it needs an error frame around it. The path is already in the group when
// tag, style and anchors are set, so a failure halfway leaves the partial path in the document.
ArtHandle AddMarkPath(ArtHandle group, int16_t placement, const char* tag, const char* value, const PathStyle& style,
                      const RealPoint* points, int16_t count, bool closed) {
    ArtHandle path = nullptr;
    RaiseIfError(sAIArt->NewArt(hostsdk::kPathArt, placement, group, &path));
    TagArt(path, tag, value);
    RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
    std::vector<hostsdk::PathSegment> segments(static_cast<size_t>(count));
    // Both direction points equal the anchor, which makes each side of the path a straight line.
    for (int16_t i = 0; i < count; ++i) segments[static_cast<size_t>(i)] = {points[i], points[i], points[i], 0};
    // The segment count is set first, so that the path has room for the anchors written next.
    RaiseIfError(sAIPath->SetPathSegmentCount(path, count));
    RaiseIfError(sAIPath->SetPathSegments(path, 0, count, segments.data()));
    RaiseIfError(sAIPath->SetPathClosed(path, closed));
    return path;
}

// The style is assigned only once it is complete; when making the colour or the swatch raises, the
// caller's structure keeps its old content and the code is returned.
int32_t RegisterStrokeStyle(PathStyle* style, float width) {
    return CatchErrors([&] { *style = StrokeStyleOf(width); });
}

int32_t RegisterFillStyle(PathStyle* style) {
    return CatchErrors([&] { *style = FillStyleOf(kRegisterColor); });
}

int32_t SurroundFillStyle(PathStyle* style) {
    return CatchErrors([&] { *style = FillStyleOf(kSurroundColor); });
}

int32_t CreateTomboMarks(ArtHandle base) {
    return CatchErrors([&] {
        const SettingsBlock& s = *gSettings;
        // Read before anything is created, so an unsuitable base ends the run without leaving a
        // new layer behind.
        const TomboBaseRect r = ReadBaseRect(base);
        const hostsdk::LayerHandle layer = NewMarkLayer();
        ArtHandle group = nullptr;
        RaiseIfError(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceInsideOnTop, LayerGroupOf(layer), &group));
        // Square marks take a path of their own: no surround fills and no pattern-id marks. The
        // return leaves only the lambda, so CatchErrors still reports success.
        if (s.tomboShape == 2) {
            TagArt(group, kSquareTomboTag, "");
            AddSquareMarks(group, r);
            if (s.tomboAddMarkSquare != 0) AddDirectionMark(group, r);
            return;
        }
        TagArt(group, kTomboTag, "");
        const bool flatbed = IsFlatbedModel() != 0, tarnex = IsTarnexModel() != 0;
        // Surround fills are for models other than flatbeds, with Tarnex models let through even
        // when they count as flatbeds.
        if (s.tomboRoundFill != 0 && (!flatbed || tarnex)) AddMarkSurroundFills(group, r);
        AddCornerMarks(group, r);
        if (IsRovaW() && s.tomboPatternInfo != 0 && !flatbed) RaiseIfError(AddPatternIdMarks(group, r));
        // Tarnex is tested first, since such a model may also be a flatbed. The remaining models
        // draw the direction mark only while mid-revise is off in the settings.
        const bool direction = tarnex    ? s.tomboAddMarkInOut != 0
                               : flatbed ? s.tomboAddMarkSquare != 0
                                         : s.tomboAddMarkInOut != 0 && s.tomboMidRevise == 0;
        if (direction) AddDirectionMark(group, r);
    });
}

// The argument is unused because the current selection is what gets copied, so the base must still
// be selected at the call. The layer has to exist before the copy, and the first step that fails
// ends the rest.
int32_t AddTomboFrame(ArtHandle) {
    return CatchErrors([] {
        hostsdk::LayerHandle layer = nullptr;
        RaiseIfError(NewNumberedLayer(Localize("<kFrameLayerName>"), 1, &layer));
        RaiseIfError(CopySelectionToLayer(layer));
        RaiseIfError(TagExtractFrames());
    });
}

}  // namespace plexant
