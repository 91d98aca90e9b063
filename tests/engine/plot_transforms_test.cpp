// Page-to-plotter transforms: where the bounds land for every rotation,
// mirror, frame and origin side; the drawing and preview matrices agreeing;
// round trips to the plotter and through the preview; mark-row alignment;
// the integer conversions and the display units.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/plot_transforms.h"
#include "engine_fixture.h"
#include "host/document/document.h"
#include "shell/error_frames.h"
#include "shell/host_memory.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant::testing {
namespace {

using hostsdk::IntPoint;
using hostsdk::IntRect;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

// One plotter step at the default 0.025 mm, in points.
constexpr double kStepPoints = 0.025 / 0.35277777777777775;

// Art bounds: left 100, top 250, right 300, bottom 200 (w 200, h 50).
constexpr RealRect kBounds{100, 250, 300, 200};

// One combination of layout settings for the grid tests. Tests fill it by position, so reordering
// the fields would silently change what their initializer lists mean.
struct Layout {
    int32_t rotation;
    bool mirror;
    bool frame;
    bool originLeft;
    // Scales are percentages of the sheet axes, taken after the turn: 150 stretches the sheet
    // width by 1.5 whichever side of the art lies along it.
    float scaleX = 100;
    float scaleY = 100;
};

// Gives the tests one known layout in the shared settings block. The transform functions read
// their layout from there rather than from arguments, so a test changes a setting first and builds
// its matrix afterwards.
class PlotTransformsTest : public EngineTest {
protected:
    // The base set-up runs before gSettings is dereferenced. The origin offsets (10 and 20) and
    // the frame margins (6 and 4) differ between the axes, so a swapped axis shows up as a wrong
    // number. The margins are set while the frame is off and count only once a test turns it on.
    void SetUp() override {
        EngineTest::SetUp();
        SettingsBlock& s = *gSettings;
        s.originX = 10;
        s.originY = 20;
        s.scaleX = s.scaleY = 100;
        s.frameMarginWidth = 6;
        s.frameMarginHeight = 4;
        s.frame = 0;
        s.mirror = 0;
        s.rotation = 0;
        s.originOnLeft = 1;
        s.previewZoom = 1;
        s.previewScrollX = s.previewScrollY = 0;
        s.previewPaneWidth = 600;
        s.previewPaneHeight = 400;
    }

    // Writes the six layout fields only. The origin, the margins and the preview's pane, zoom and
    // scroll keep their values, so a test may set the view before or after this call.
    static void Apply(const Layout& l) {
        SettingsBlock& s = *gSettings;
        s.rotation = l.rotation;
        s.mirror = l.mirror;
        s.frame = l.frame;
        s.originOnLeft = l.originLeft ? 1 : 0;
        s.scaleX = l.scaleX;
        s.scaleY = l.scaleY;
    }

    // Maps one point through the host's own math suite, so expectations rest on the host's matrix
    // convention and not on a second copy of it here.
    static RealPoint At(const RealMatrix& m, RealPoint p) {
        RealPoint out{};
        sAIRealMath->TransformPoint(&m, &p, &out);
        return out;
    }

    // The stored preview matrices, as the plot dialog paints them.
    static void PaintPreview() {
        // Both matrices are snapshots of the settings at this moment. The sheet and document
        // conversions work from the stored pair, so this must run again after a change to layout,
        // pane, zoom or scroll, or they would answer for the previous view.
        BuildArtPreviewMatrixForBounds(kBounds, &gSettings->artPreviewMatrix);
        BuildSheetPreviewMatrix(&gSettings->sheetPreviewMatrix);
    }
};

// Names the failing combination in a loop test's message. Zoom and scroll are not part of it, so
// tests that vary them add those values themselves.
std::string Describe(const Layout& l) {
    return "rotation " + std::to_string(l.rotation) + (l.mirror ? " mirror" : "") + (l.frame ? " frame" : "") +
           (l.originLeft ? " left" : " right") + " scale " + std::to_string(l.scaleX) + "/" +
           std::to_string(l.scaleY);
}

TEST_F(PlotTransformsTest, ArtCornersGoToTheSheetThenToTheAxesOfEitherOriginSide) {
    RealMatrix m{};
    // With no turn and a scale of 100, the lower-left corner of the bounds goes to the layout
    // origin: (100, 200) becomes (10, 20), and (300, 250) becomes (10 + 200, 20 + 50) = (210, 70).
    BuildPlotMatrixForBounds(kBounds, &m);
    RealPoint a = At(m, {100, 200}), b = At(m, {300, 250});
    EXPECT_NEAR(a.h, 10, 1e-4);
    EXPECT_NEAR(a.v, 20, 1e-4);
    EXPECT_NEAR(b.h, 210, 1e-4);
    EXPECT_NEAR(b.v, 70, 1e-4);

    // ApplyPlotterAxes changes the matrix in place, so each origin side starts from its own copy
    // of the sheet matrix.
    RealMatrix left = m;
    // With the origin on the left the axes stay as they are and the plotter origin is simply
    // added: (10 + 5, 20 + 7) = (15, 27).
    ApplyPlotterAxes(&left, kBounds, RealPoint{5, 7});
    a = At(left, {100, 200});
    b = At(left, {300, 250});
    EXPECT_NEAR(a.h, 15, 1e-4);
    EXPECT_NEAR(a.v, 27, 1e-4);
    EXPECT_NEAR(b.h, 215, 1e-4);
    EXPECT_NEAR(b.v, 77, 1e-4);

    gSettings->originOnLeft = 0;
    RealMatrix right = m;
    // With the origin on the right the axes change places and sheet x is counted back from the
    // art's right edge. For (100, 200), plotter x is 7 + 20 = 27 and plotter y is 5 + 10 + 200 =
    // 215. The right edge itself gets 5 + 10 = 15.
    ApplyPlotterAxes(&right, kBounds, RealPoint{5, 7});
    a = At(right, {100, 200});
    b = At(right, {300, 250});
    EXPECT_NEAR(a.h, 27, 1e-4);
    EXPECT_NEAR(a.v, 215, 1e-4);
    EXPECT_NEAR(b.h, 77, 1e-4);
    EXPECT_NEAR(b.v, 15, 1e-4);
}

// Every rotation, mirror and frame: the bounds fill the box at the layout
// origin with the rotated extent, and the art's top-left corner goes to the
// corner the turn puts it in (90 turns clockwise on the page).
TEST_F(PlotTransformsTest, BoundsLandInTheLayoutBoxTurnedAsTheRotationSays) {
    const float w = 200, h = 50;
    // 45 is not a quarter turn, and the expectations below treat it exactly like 0: the extent is
    // not exchanged and the top-left corner stays top left.
    for (int32_t rotation : {0, 90, 180, 270, 45}) {
        for (bool mirror : {false, true}) {
            for (bool frame : {false, true}) {
                const Layout l{rotation, mirror, frame, true, 150, 50};
                Apply(l);
                RealMatrix m{};
                BuildPlotMatrixForBounds(kBounds, &m);
                const bool quarter = rotation == 90 || rotation == 270;
                // The extent is exchanged before the scales apply. At 90 the box is 50 * 1.5 = 75
                // wide and 200 * 0.5 = 100 high; at 0 it is 300 by 25.
                const double width = (quarter ? h : w) * 1.5, height = (quarter ? w : h) * 0.5;
                // A frame pushes the art inward by its margins, which are not scaled: the box then
                // starts at (16, 24) even though the scales are 150 and 50.
                const double minX = 10 + (frame ? 6 : 0), minY = 20 + (frame ? 4 : 0);
                double loX = INFINITY, hiX = -INFINITY, loY = INFINITY, hiY = -INFINITY;
                // Which corner becomes the minimum depends on the turn and the mirror, so the box
                // is gathered from the four mapped corners instead of being read from a fixed
                // pair.
                for (RealPoint corner : {RealPoint{100, 200}, RealPoint{100, 250}, RealPoint{300, 200},
                                         RealPoint{300, 250}}) {
                    const RealPoint p = At(m, corner);
                    loX = std::fmin(loX, p.h);
                    hiX = std::fmax(hiX, p.h);
                    loY = std::fmin(loY, p.v);
                    hiY = std::fmax(hiY, p.v);
                }
                SCOPED_TRACE(Describe(l));
                EXPECT_NEAR(loX, minX, 1e-3);
                EXPECT_NEAR(loY, minY, 1e-3);
                EXPECT_NEAR(hiX - loX, width, 1e-3);
                EXPECT_NEAR(hiY - loY, height, 1e-3);
                // The top-left corner of the art: right side for 90 and 180, top for 0 and 90.
                const RealPoint topLeft = At(m, {100, 250});
                bool right = rotation == 90 || rotation == 180;
                const bool top = rotation == 0 || rotation == 90 || rotation == 45;
                // The mirror acts on the page after the turn, so it swaps left and right only. At
                // 90 the corner moves from top right to top left, and the vertical expectation
                // stays untouched.
                if (mirror) right = !right;
                EXPECT_NEAR(topLeft.h, right ? hiX : loX, 1e-3);
                EXPECT_NEAR(topLeft.v, top ? hiY : loY, 1e-3);
            }
        }
    }
}

// The plot matrix of the collected artwork: its bounds from the plot model,
// and a host failure while measuring them raised to the caller.
TEST_F(PlotTransformsTest, PlotMatrixMeasuresTheModelAndRaisesItsFailure) {
    standin::Document& doc = standin::CurrentDocument();
    if (doc.LayerCount() == 0) doc.InsertLayer(0, "Layer 1");
    const standin::ArtId group = doc.NewArt(standin::ArtType::Group, doc.NthLayer(0), 0);
    const standin::ArtId path = doc.NewArt(standin::ArtType::Path, doc.NthLayer(0), group);
    // The three points of each segment coincide, so the path is a straight line without handles
    // that could widen it, and its measured bounds are exactly kBounds.
    doc.GetArt(path)->segments = {standin::Segment{{100, 200}, {100, 200}, {100, 200}, 1},
                                  standin::Segment{{300, 250}, {300, 250}, {300, 250}, 1}};
    hostsdk::HostBlock block = nullptr;
    ASSERT_EQ(sAIBlock->AllocateBlock(sizeof(LayerEntry), &block), 0);
    LayerEntry* entry = static_cast<LayerEntry*>(block);
    // The entry is cleared first because the test fills in only two of its fields and the block is
    // raw host memory.
    std::memset(entry, 0, sizeof *entry);
    entry->included = 1;
    entry->group = reinterpret_cast<hostsdk::ArtHandle>(static_cast<uintptr_t>(group));
    CollectedArtwork& model = gSettings->collected;
    model.layers = block;
    model.layerCount = 1;
    gSettings->separation = 1;

    RealMatrix m{};
    RealRect bounds{};
    // Errors are raised out of the builder, and CatchErrors turns them into a code, with 0 meaning
    // that nothing was raised.
    ASSERT_EQ(CatchErrors([&] { BuildPlotMatrix(&m, &bounds); }), 0);
    EXPECT_FLOAT_EQ(bounds.left, kBounds.left);
    EXPECT_FLOAT_EQ(bounds.top, kBounds.top);
    const RealPoint corner = At(m, {100, 200});
    EXPECT_NEAR(corner.h, 10, 1e-4);
    EXPECT_NEAR(corner.v, 20, 1e-4);

    standin::FailCall("AI Art Suite.GetArtBounds", hostsdk::kBadParameterError);
    RealMatrix preview{};
    // Failure must still overwrite both outputs. The bounds hold 300 on the right from the
    // successful call above, and the preview matrix starts as zeros, so the 0 and the 1 checked
    // next can only come from a reset during this call.
    EXPECT_EQ(CatchErrors([&] { BuildArtPreviewMatrix(&preview, &bounds); }), hostsdk::kBadParameterError);
    EXPECT_EQ(bounds.right, 0);
    EXPECT_EQ(preview.a, 1);  // identity, not a half-built matrix
    EXPECT_EQ(preview.tx, 0);

    // The model is detached before the block is freed, so the shared settings never point at
    // released memory.
    model.layers = nullptr;
    model.layerCount = 0;
    FreeBlock(block);
}

TEST_F(PlotTransformsTest, RightOriginCountsTheLayoutOffsetFromTheArtsRightEdge) {
    gSettings->originOnLeft = 0;
    gSettings->scaleX = gSettings->scaleY = 50;
    const RealPoint o{5, 7};
    RealMatrix m{};
    BuildPlotMatrixForBounds(kBounds, &m);
    ApplyPlotterAxes(&m, kBounds, o);
    const RealPoint rightEdge = At(m, {300, 225}), leftEdge = At(m, {100, 225});
    // The 10 point offset is not scaled but the art's width is: at 50 percent the right edge lands
    // at 5 + 10 = 15 and the left edge at 15 + 100 = 115. Plotter y depends on sheet x alone, so
    // the samples' height of 225 plays no part.
    EXPECT_NEAR(rightEdge.v, o.h + 10, 1e-3);
    EXPECT_NEAR(leftEdge.v, o.h + 10 + 200 * 0.5, 1e-3);
    const RealPoint bottom = At(m, {200, 200});
    EXPECT_NEAR(bottom.h, o.v + 20, 1e-3);  // plotter x = O.y + sheet y
}

// The drawing matrix takes art with y pointing down: it must map (x, -y)
// where the preview matrix maps (x, y), for every layout and view.
TEST_F(PlotTransformsTest, DrawingAndPreviewMatricesAgreeOverAGridOfLayouts) {
    // The last two samples lie outside the bounds. Two matrices that agreed only near the art
    // would drift apart there.
    const RealPoint samples[] = {{100, 200}, {300, 250}, {150, 230}, {0, 0}, {-40, 500}};
    int cases = 0;
    for (int32_t rotation : {0, 90, 180, 270}) {
        for (bool mirror : {false, true}) {
            for (bool originLeft : {true, false}) {
                for (bool frame : {false, true}) {
                    for (float scale : {100.0f, 37.5f}) {
                        for (double zoom : {1.0, 2.5}) {
                            // The y scale is twice the x scale, so a matrix that applied the
                            // scales to the wrong axes after a quarter turn would not pass.
                            const Layout l{rotation, mirror, frame, originLeft, scale, scale * 2};
                            Apply(l);
                            gSettings->previewZoom = zoom;
                            gSettings->previewScrollX = 13.25;
                            gSettings->previewScrollY = -8.5;
                            RealMatrix preview{}, drawing{};
                            BuildArtPreviewMatrixForBounds(kBounds, &preview);
                            BuildArtDrawingMatrix(&drawing, kBounds);
                            for (const RealPoint& p : samples) {
                                const RealPoint a = At(preview, p), b = At(drawing, RealPoint{p.h, -p.v});
                                ASSERT_NEAR(a.h, b.h, 1e-2) << Describe(l) << " zoom " << zoom;
                                ASSERT_NEAR(a.v, b.v, 1e-2) << Describe(l) << " zoom " << zoom;
                            }
                            ++cases;
                        }
                    }
                }
            }
        }
    }
    // Four rotations times five two-way choices give 4 * 32 = 128. The count catches a loop list
    // that was shortened or emptied, which would otherwise pass unnoticed.
    EXPECT_EQ(cases, 128);
}

TEST_F(PlotTransformsTest, APointGoesToThePlotterAndBackWithinAStep) {
    // (5000, -3000) is far outside the art, where single-precision rounding in the matrix weighs
    // most. The tolerance is one plotter step, about 0.071 points.
    const RealPoint samples[] = {{100, 200}, {300, 250}, {217.3f, 231.9f}, {5000, -3000}};
    for (int32_t rotation : {0, 90, 180, 270}) {
        for (bool mirror : {false, true}) {
            for (bool originLeft : {true, false}) {
                const Layout l{rotation, mirror, true, originLeft, 123.4f, 81.0f};
                Apply(l);
                RealMatrix m{};
                BuildPlotMatrixForBounds(kBounds, &m);
                ApplyPlotterAxes(&m, kBounds, RealPoint{12.5f, 3.25f});
                for (const RealPoint& p : samples) {
                    RealPoint back{};
                    // The inverse is taken of the complete matrix, axes included, so it also has
                    // to undo the exchange of axes for a right origin.
                    const int32_t code = CatchErrors([&] { InverseTransformPoint(m, At(m, p), &back); });
                    ASSERT_EQ(code, 0);
                    EXPECT_NEAR(back.h, p.h, kStepPoints) << Describe(l);
                    EXPECT_NEAR(back.v, p.v, kStepPoints) << Describe(l);
                }
            }
        }
    }
}

TEST_F(PlotTransformsTest, DocumentAndSheetRoundTripThroughThePreview) {
    for (bool originLeft : {true, false}) {
        Apply(Layout{90, true, true, originLeft, 80, 120});
        gSettings->previewZoom = 1.75;
        gSettings->previewScrollX = 20;
        gSettings->previewScrollY = 30;
        // Painted inside the loop because the round trip must use matrices made for the current
        // origin side.
        PaintPreview();
        const RealRect r{120, 240, 260, 205};
        RealRect sheet{}, back{};
        ASSERT_EQ(DocumentRectToSheet(r, &sheet), 0);
        ASSERT_EQ(SheetRectToDocument(sheet, &back), 0);
        EXPECT_NEAR(back.left, r.left, 1e-2);
        EXPECT_NEAR(back.top, r.top, 1e-2);
        EXPECT_NEAR(back.right, r.right, 1e-2);
        EXPECT_NEAR(back.bottom, r.bottom, 1e-2);
        RealPoint p{};
        // The sheet rectangle keeps its corners in correspondence and is not sorted: its left and
        // top are the image of r's left and top, even after a mirrored quarter turn. Normalizing
        // it on the way would break this check and the round trip above.
        ASSERT_EQ(SheetPointToDocument(RealPoint{sheet.left, sheet.top}, &p), 0);
        EXPECT_NEAR(p.h, r.left, 1e-2);
        EXPECT_NEAR(p.v, r.top, 1e-2);
        // A sheet length is the same document length, scaled back.
        float dx = 0, dy = 0;
        // 40 sheet points are 40 / 0.8 = 50 document points along one axis and 40 / 1.2 = 33.33
        // along the other. The sum, 83.33, holds whichever of the two outputs receives which.
        SheetLengthToDocument(40, &dx, &dy);
        EXPECT_NEAR(dx + dy, 40 / 0.8 + 40 / 1.2, 1e-2);  // quarter turn: the axes exchange scales
    }
}

// The layout's own map from sheet to document is the map through the
// preview matrices for every layout, whatever the preview's size, zoom and
// scroll, which the preview's map follows in its last digits.
TEST_F(PlotTransformsTest, TheLayoutsSheetMapIsThePreviewsWithoutThePreview) {
    const RealPoint samples[] = {{0, 0}, {10, 20}, {141.73f, 113.39f}, {260.5f, 71.25f}, {-35, 400}};
    const struct {
        int32_t paneWidth, paneHeight;
        double zoom, scrollX, scrollY;
    } previews[] = {{600, 400, 1, 0, 0}, {1394, 910, 1, 0, 0}, {754, 854, 1.75, 20, 30}, {1000, 700, 0.37, 500, 2}};
    for (int32_t rotation : {0, 90, 180, 270}) {
        for (bool mirror : {false, true}) {
            for (bool frame : {false, true}) {
                for (bool originLeft : {true, false}) {
                    const Layout l{rotation, mirror, frame, originLeft, 123.4f, 81.0f};
                    SCOPED_TRACE(Describe(l));
                    Apply(l);
                    SheetToDocumentMap map{};
                    // Built once per layout, before any preview is set up, and then compared under
                    // four different views. The map must therefore depend on the layout and the
                    // bounds alone.
                    ASSERT_TRUE(SheetToDocumentMapForBounds(kBounds, &map));
                    for (const auto& v : previews) {
                        SettingsBlock& s = *gSettings;
                        s.previewPaneWidth = v.paneWidth;
                        s.previewPaneHeight = v.paneHeight;
                        s.previewZoom = v.zoom;
                        s.previewScrollX = v.scrollX;
                        s.previewScrollY = v.scrollY;
                        // The reference path goes through the stored matrices, so they have to be
                        // repainted for each view before a point is converted.
                        PaintPreview();
                        for (const RealPoint& p : samples) {
                            RealPoint through{};
                            ASSERT_EQ(SheetPointToDocument(p, &through), 0);
                            const RealPoint mapped = MapSheetToDocument(map, p.h, p.v);
                            EXPECT_NEAR(mapped.h, through.h, 1e-3) << v.paneWidth << " " << p.h << "," << p.v;
                            EXPECT_NEAR(mapped.v, through.v, 1e-3) << v.paneWidth << " " << p.h << "," << p.v;
                        }
                    }
                }
            }
        }
    }
    // One zero scale is enough: it flattens the art to a line, many document points share a sheet
    // point, and no map back exists. The function reports this by returning false.
    gSettings->scaleX = 0;
    SheetToDocumentMap map{};
    EXPECT_FALSE(SheetToDocumentMapForBounds(kBounds, &map));
}

// A zero scale gives matrices without an inverse: the conversions fail with
// a code, write zeros, and the length conversion answers 0, 0.
TEST_F(PlotTransformsTest, ZeroScaleIsReportedNotIgnored) {
    gSettings->scaleX = 0;
    PaintPreview();
    const RealRect r{1, 2, 3, 4};
    // The outputs start with nonzero values so that the zeros checked afterwards prove the failing
    // call wrote them.
    RealRect out{9, 9, 9, 9};
    EXPECT_EQ(SheetRectToDocument(r, &out), hostsdk::kSingularMatrixError);
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.bottom, 0);
    RealPoint p{9, 9};
    EXPECT_EQ(SheetPointToDocument(RealPoint{5, 5}, &p), hostsdk::kSingularMatrixError);
    EXPECT_EQ(p.h, 0);
    float dx = 7, dy = 7;
    SheetLengthToDocument(40, &dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // A singular sheet matrix fails the other direction.
    gSettings->scaleX = 100;
    // Going from document to sheet needs the inverse of the sheet's preview matrix, and a zoom of
    // 0 removes that inverse even though the art scale is valid again.
    gSettings->previewZoom = 0;
    PaintPreview();
    EXPECT_EQ(DocumentRectToSheet(r, &out), hostsdk::kSingularMatrixError);
    EXPECT_EQ(out.right, 0);
}

TEST_F(PlotTransformsTest, MarkRowAlignmentMovesTheRowOntoTheMarksAndSkipsAnIndexOutOfRange) {
    SettingsBlock& s = *gSettings;
    s.markRect = RealRect{50, 400, 250, 100};
    // Each row starts one point further right than the one before, so aligning with a neighbouring
    // row would miss by a full point, far beyond the tolerance.
    for (int i = 0; i < kMarkRowCount; ++i) s.markRowRects[i] = RealRect{52.0f + i, 403.0f - i, 255.0f + i, 98.0f};
    RealMatrix base{};
    BuildPlotMatrixForBounds(kBounds, &base);
    for (int32_t row : {1, 3, kMarkRowCount}) {
        s.markRowIndex = row;
        RealMatrix m = base;
        AlignToRegisterMarks(&m);
        // The row's rectangle, carried by the aligned matrix, lands where
        // the mark rectangle lands with the plain one.
        RealRect want{}, got{};
        TransformRect(base, s.markRect, &want);
        // Row indices count from 1, so row 1 uses the first rectangle.
        TransformRect(m, s.markRowRects[row - 1], &got);
        // Sorting makes top the smaller value, which here is the art's lower edge. For row 1, the
        // mark corner (50, 100) maps to (-40, -80) and the row corner (52, 98) to (-38, -82), so
        // alignment has to bring that corner 2 points left and 2 up.
        NormalizeRealRect(&want);
        NormalizeRealRect(&got);
        EXPECT_NEAR(got.left, want.left, 1e-3) << row;
        EXPECT_NEAR(got.top, want.top, 1e-3) << row;
    }
    // An index outside 1 to kMarkRowCount must leave the matrix bit for bit as it was. The values
    // sit directly beyond both ends as well as far away.
    for (int32_t row : {0, -1, kMarkRowCount + 1, 1000}) {
        s.markRowIndex = row;
        RealMatrix m = base;
        AlignToRegisterMarks(&m);
        EXPECT_EQ(std::memcmp(&m, &base, sizeof m), 0) << row;
    }
}

TEST_F(PlotTransformsTest, IntegerConversionsClampAndTruncate) {
    IntRect r{};
    // The results follow from adding one half and truncating toward zero, so negative halves go
    // up: 2.5 becomes 3 but -2.5 becomes -2. They also fit a limit of -32767 applied before the
    // half is added, which is why the low end comes out as -32766.
    RealRectToIntRect(RealRect{-40000.2f, 0.49f, 2.5f, -2.5f}, &r);
    EXPECT_EQ(r.left, -32766);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, -2);
    // NaN becomes 0 instead of reaching an integer cast, where C++ leaves the result undefined.
    RealRectToIntRect(RealRect{40000, NAN, -1.7f, 32767}, &r);
    EXPECT_EQ(r.left, 32767);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, -1);
    EXPECT_EQ(r.bottom, 32767);

    struct Case {
        RealPoint in;
        IntPoint want;
    };
    // Points round the same way as rectangles but saturate at the full 32-bit range: -1.7 + 0.5 =
    // -1.2 gives -1, and 99.49 + 0.5 = 99.99 gives 99.
    const Case cases[] = {
        {{-0.7f, 1.5f}, {0, 2}},
        {{-1.7f, 99.49f}, {-1, 99}},
        {{3e10f, -3e10f}, {INT32_MAX, INT32_MIN}},  // saturated, never undefined
        {{NAN, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        IntPoint p{};
        RealPointToIntPoint(c.in, &p);
        EXPECT_EQ(p.h, c.want.h);
        EXPECT_EQ(p.v, c.want.v);
    }

    IntRect n{10, 20, 1, 2};
    NormalizeIntRect(&n);
    EXPECT_EQ(n.left, 1);
    EXPECT_EQ(n.bottom, 20);
    RealRect f{};
    SetRealRect(&f, 5, 1, 2, 0);
    // Normalized means left <= right and top <= bottom. Art bounds have the larger value at the
    // top, so normalizing them exchanges their top and bottom.
    NormalizeRealRect(&f);
    EXPECT_EQ(f.left, 2);
    EXPECT_EQ(f.top, 0);
    EXPECT_EQ(f.bottom, 1);
}

TEST_F(PlotTransformsTest, PreviewLengthAndDisplayUnits) {
    gSettings->previewZoom = 2;
    BuildSheetPreviewMatrix(&gSettings->sheetPreviewMatrix);
    // A length keeps its sign and is only multiplied by the zoom, so -10 gives -20 and not 20.
    EXPECT_NEAR(SheetLengthToPreview(-10), -20, 1e-4);
    EXPECT_NEAR(SheetLengthToPreview(10), 20, 1e-4);

    struct Case {
        const char* unit;
        float want;
    };
    // 72 points make one inch, so the expected values are simply the size of an inch in the given
    // unit.
    for (const Case& c : {Case{"<kUnitCm>", 2.54f}, Case{"<kUnitMm>", 25.4f}, Case{"<kUnitInch>", 1.0f},
                          Case{"<kUnitPt>", 72.0f}, Case{"", 72.0f}}) {
        std::strcpy(gSettings->unit, c.unit);
        EXPECT_NEAR(PointsToDisplayUnit(72), c.want, 1e-5) << c.unit;
    }
}

}  // namespace
}  // namespace plexant::testing
