// The plot dialog's preview on the stand-in host's headless dialog manager,
// as it paints: its pixels for the layout cases (saved as PNG under preview/
// in the build's bin folder), the plot outline against the sheet, marks and
// dashes, the failure paths of the paint, the zoom and the scroll bars.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/layout_model.h"
#include "engine/plot_transforms.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/layout_preview.h"
#include "plotdialog/plot_dialog.h"
#include "plotdialog/preview_tools.h"
#include "plotdialog/preview_view.h"
#include "preview_fixture.h"
#include "shell/dialog_ids/plot.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "support/dialog_fixture.h"
#include "support/document_fixture.h"
#include "ui/dialog_painters.h"
#include "ui/plot_items.h"

namespace plexant::testing {
namespace {

using hostsdk::DialogPoint;
using hostsdk::IntRect;
using hostsdk::RealPoint;
using hostsdk::RealRect;

// Pixels are packed as alpha, red, green and blue from the top byte down and compared whole, so
// the FF of full opacity is part of each constant. kMarkMode is the ground that the ground test
// spells with 16-bit channels: 0x7400, 0x7800 and 0xB200 keep their high bytes, 74, 78 and B2.
constexpr uint32_t kPane = 0xFF00A0A0u;
constexpr uint32_t kArea = 0xFFA0A0A0u;
constexpr uint32_t kMarkMode = 0xFF7478B2u;
constexpr uint32_t kPreviewWhite = 0xFFFFFFFFu;
constexpr uint32_t kPreviewBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

// The host version goes into the name so that builds for different hosts that share a bin folder
// keep separate pictures. Creating the folder on each call does no harm, since create_directories
// accepts one that exists.
std::string PreviewPictureFile(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(PLEXANT_BIN_DIR) / "preview";
    std::filesystem::create_directories(folder);
    return (folder / (name + "_ai" + std::to_string(PLEXANT_HOST_VERSION) + ".png")).string();
}

// The ranges leave room for anti-aliasing and rounding. The plot outline's (80, 128, 255) would
// pass all three, so a red of exactly 80 is shut out; without that the count of 0 expected with
// the select tool off could pick up the outline.
bool IsLightBlue(uint32_t p) {
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // Not the plot outline's (80, 128, 255).
    return r > 50 && r < 110 && r != 80 && g > 100 && g < 160 && b > 240;
}

// Counts over the whole picture, so a test for a colour that several things share, such as red,
// needs a count to compare with and not just a number above 0.
int CountPixels(const standin::Picture& picture, const std::function<bool(uint32_t)>& test) {
    int n = 0;
    for (uint32_t p : picture.argb) n += test(p) ? 1 : 0;
    return n;
}

// Whether a pixel within one of (x, y) passes the test.
bool Near(const standin::Picture& picture, DialogPoint at, const std::function<bool(uint32_t)>& test) {
    // ToPreview rounds down and edges are anti-aliased, so a line can land a pixel beside the
    // computed point; the block of nine pixels takes that up. Used with EXPECT_FALSE it is the
    // stricter check, as none of the nine may pass.
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (test(picture.At(at.h + dx, at.v + dy))) return true;
    return false;
}

class PreviewTest : public PreviewFixture {};

// ---- Painting ------------------------------------------------------------------------------------

TEST_F(PreviewTest, PaintsTheLayoutCases) {
    // All the cases run in one open dialog, so each sets its state directly, paints, and puts the
    // state back for the next. An ASSERT that fails in here leaves the lambda and not the test:
    // the dialog still closes and the checks after InDialog still run.
    InDialog(kTwoLayers, [] {
        SettingsBlock& s = *gSettings;
        ASSERT_EQ(LayerIndex("A"), 0) << "the top layer is first in the list";
        const int32_t b = LayerIndex("B");
        PlotArtItem& rect = ItemsOf(0)[0];
        const RealRect rb = Bounds(rect.art);
        RealRect cb = Bounds(ItemsOf(b)[0].art);

        standin::Picture p = Paint();
        ASSERT_TRUE(p.SavePng(PreviewPictureFile("normal")));
        // At 100 % the 200 pt sheet covers 200 pixels from the lower left corner of the 284 x 400
        // pane, x below 200 and y from 200 down. So (250, 100) lies outside it on both axes and
        // (190, 210) is just inside its upper right corner.
        EXPECT_EQ(p.At(250, 100), kArea) << "the plotting area beside the 200 pt sheet";
        EXPECT_EQ(p.At(190, 210), kPreviewWhite) << "the sheet";
        // Ten points in from the left edge at mid-height is clear of the circle, which begins 60
        // points in, so the pixel is pure fill with no edge mixed in.
        const DialogPoint inside = ToPreview({rb.left + 10, (rb.top + rb.bottom) / 2});
        EXPECT_EQ(p.At(inside.h, inside.v), kRed);
        // The circle's leftmost point lies on the rectangle: the first layer is drawn on top.
        const DialogPoint overlap = ToPreview({cb.left + 1, (cb.top + cb.bottom) / 2});
        // The circle starts at x = 80 while the rectangle runs from 20 to 120, so both cover this
        // spot. Red has to show and blue has to be absent from the whole block; the mask drops the
        // alpha byte.
        EXPECT_TRUE(Near(p, overlap, [](uint32_t c) { return c == kRed; }));
        EXPECT_FALSE(Near(p, overlap, [](uint32_t c) { return (c & 0xFFFFFF) == 0x0000FF; }));
        // With this plotter the origin is at the lower left: the outline of the plot starts at the
        // pane's left side and ends at its bottom.
        EXPECT_EQ(s.previewPlotRect.left, 0);
        EXPECT_EQ(s.previewPlotRect.bottom, s.previewPaneHeight);

        s.previewZoom = 0.001;  // 51 m in 145 pixels: the pane shows beyond it
        Act("set 186 0.1%");
        // The zoom field raises 0.1% to its smallest zoom of 0.2%, so the smaller value is written
        // again, past the field, before the paint.
        s.previewZoom = 0.001;
        p = Paint();
        // At a zoom of 0.001 the area ends about 145 pixels from the left, so x = 100 is still in
        // it and x = 250 is beyond it.
        EXPECT_EQ(p.At(100, 350), kArea);
        EXPECT_EQ(p.At(250, 100), kPane);
        // The points computed with ToPreview above are used again below, and they hold only at the
        // view they were computed for, so the zoom has to go back to 100 %.
        Act("set 186 100");

        s.tomboState = 1;
        p = Paint();
        ASSERT_TRUE(p.SavePng(PreviewPictureFile("register_mark_mode")));
        // In mark mode the ground is one colour without a plotting area, so the area's grey must
        // be gone from the whole picture and not just from one pixel.
        EXPECT_EQ(CountPixels(p, [](uint32_t c) { return c == kArea; }), 0);
        EXPECT_EQ(p.At(250, 100), kMarkMode);
        s.tomboState = 0;

        s.previewTab = 1;
        p = Paint();
        ASSERT_TRUE(p.SavePng(PreviewPictureFile("cut_line")));
        EXPECT_EQ(p.At(inside.h, inside.v), kPreviewWhite) << "no fill on the Cut line tab";
        const DialogPoint topEdge = ToPreview({rb.left + 10, rb.top});
        EXPECT_TRUE(Near(p, topEdge, [](uint32_t c) { return c == kPreviewBlack; })) << topEdge.h << "," << topEdge.v;
        s.previewTab = 0;

        // The flag is set through the reference, on the collected item itself, which is what the
        // paint reads. Without the select tool a moved item gets no mark.
        rect.moved = 1;
        s.previewTool = 1;
        p = Paint();
        ASSERT_TRUE(p.SavePng(PreviewPictureFile("moved_path")));
        EXPECT_TRUE(Near(p, topEdge, IsLightBlue));
        s.previewTool = 0;
        // The item is still flagged as moved here and just the tool has changed, so the count of 0
        // shows that the tool decides. Clearing the flag first would let this pass for the wrong
        // reason.
        EXPECT_EQ(CountPixels(Paint(), IsLightBlue), 0) << "marks show only with the select tool";
        rect.moved = 0;
        (void)cb;
    });
    // Checked after the dialog has closed, so that alerts from opening, painting and closing count
    // alike. SetUp cleared the list.
    EXPECT_EQ(ErrorAlerts(), 0);
}

// The point is the decimal separator: a number typed with a comma is one the
// field cannot read, and the field keeps the value it had (copies, scale,
// origin and the zoom field alike).
TEST_F(PreviewTest, ANumberTypedWithACommaLeavesTheFieldAsItWas) {
    InDialog(kTwoLayers, [] {
        SettingsBlock& s = *gSettings;
        // The starting values differ from what a half-read number would give: "1,5" cut at the
        // comma is 1 and with the comma dropped 15, while the field holds 2. The same goes for 75
        // against 50, 0 against 10 and 250 against 200.
        Act("set 39 2");
        Act("set 31 50");
        Act("set 21 10");
        Act("set 186 200");
        const struct {
            const char* line;
            const char* value;
            // A function and not a value, because the setting has to be read after the row's
            // action has run; a value in the table would be the one from before it.
            std::function<double()> read;
            double expected;
        } rows[] = {
            {"set 39 1,5", "copies", [&s] { return s.copiesX; }, 2},
            {"set 31 75,5", "scale", [&s] { return s.scaleX; }, 50},
            {"set 21 0,4", "origin", [&s] { return s.originX; }, 10},
            {"set 186 250,5%", "zoom", [&s] { return s.previewZoom; }, 2},
        };
        for (const auto& row : rows) {
            Act(row.line);
            EXPECT_NEAR(row.read(), row.expected, 1e-4) << row.value;
        }
    });
    EXPECT_EQ(ErrorAlerts(), 0);
}

TEST_F(PreviewTest, WithTheOriginOnTheRightCopiesRunLeftwards) {
    // The model is set before the dialog opens, so that the layout is built for this plotter's
    // origin side from the start.
    SetModel(ModelKey::Rova);
    InDialog(kTwoLayers, [] {
        Act("set 39 3");
        const RealRect rb = Bounds(ItemsOf(0)[0].art);
        const standin::Picture p = Paint();
        ASSERT_TRUE(p.SavePng(PreviewPictureFile("origin_right_three_copies")));
        const DialogPoint first = ToPreview({rb.left + 10, (rb.top + rb.bottom) / 2});
        // A third of the total width is the step from copy to copy in sheet points, and the zoom
        // turns it into pixels. The same spot one step to the left must be red again, and one step
        // to the right must not be.
        const float pitch = gSettings->totalWidth / 3 * static_cast<float>(gSettings->previewZoom);
        EXPECT_EQ(p.At(first.h, first.v), kRed);
        EXPECT_EQ(p.At(first.h - static_cast<int32_t>(pitch), first.v), kRed) << "the second copy, to the left";
        EXPECT_NE(p.At(first.h + static_cast<int32_t>(pitch), first.v), kRed);
        // The mirror image of the left-origin case: here the outline of the plot ends at the
        // pane's right side.
        EXPECT_EQ(gSettings->previewPlotRect.right, gSettings->previewPaneWidth);
    });
}

// A quarter turn leaves a and d of the matrix near 0: the stroke width must
// come from the geometric scale, or every outline floods the pane.
TEST_F(PreviewTest, ATurnedLayoutDrawsItsOutlinesAsThinAsAStraightOne) {
    InDialog(kTwoLayers, [] {
        gSettings->previewTab = 1;
        auto dark = [](uint32_t c) { return c == kPreviewBlack; };
        // On the Cut line tab nothing is filled, so the black pixels are the outlines and their
        // number stands for the stroke width. A flooded pane would multiply it.
        const int straight = CountPixels(Paint(), dark);
        Act("click 59");
        ASSERT_EQ(gSettings->rotation, 90);
        const standin::Picture turned = Paint();
        ASSERT_TRUE(turned.SavePng(PreviewPictureFile("cut_line_turned")));
        const int quarter = CountPixels(turned, dark);
        // Two empty pictures would also agree, so the straight one must hold a fair number of
        // outline pixels first. The turned one may then differ by a fifth: for 500 pixels, from
        // 400 to 600.
        EXPECT_GT(straight, 100);
        EXPECT_NEAR(quarter, straight, straight * 0.2);
    });
}

// The expected image is built by a plain loop over single pixels and compared with what
// CopyPortIntoImage makes of the same port and clip. Both start from the same patterned bytes, so
// a pixel missed, copied wrongly or touched outside the clip shows as a difference.
TEST_F(PreviewTest, TheCopyIntoThePictureTakesEveryCoveredPixelInsideTheClipAndNoOther) {
    InDialog(kTwoLayers, [] {
        // A port of odd width holding the rectangle and the ring's anti-aliased edges.
        constexpr int32_t kW = 61, kH = 29;
        hostsdk::DrawPortHandle port = nullptr;
        ASSERT_EQ(sAIDrawArt->CreateImagePort(kW, kH, &port), 0);
        const RealRect rb = Bounds(ItemsOf(0)[0].art);
        // Makes the rectangle 45 pixels wide whatever its size in points. With the offset of 7 in
        // the matrix it spans x from 7 to 52 of 61, which leaves bare pixels on both sides.
        const float scale = 45.0f / (rb.right - rb.left);
        hostsdk::DrawArtData data{};
        data.version = hostsdk::kDrawArtVersion;
        data.port = port;
        data.portRect = IntRect{0, 0, kW, kH};
        // Art points (x, y) land where the matrix maps (x, -y): the rectangle's top 3 pixels down.
        const float top = std::max(rb.top, rb.bottom);
        data.matrix = hostsdk::RealMatrix{scale, 0, 0, scale, 7 - rb.left * scale, 3 + top * scale};
        data.threshold = 10.0f;
        ASSERT_EQ(sAIDrawArt->BeginDrawArt(&data), 0);
        // The ring is drawn after the rectangle, the reverse of the preview's order, so its soft
        // edge falls on red pixels as well as on bare ones. The art is the one field that changes
        // between the calls.
        for (const int32_t layer : {0, 1}) {
            data.art = ItemsOf(layer)[0].art;
            EXPECT_EQ(sAIDrawArt->DrawArt(&data), 0);
        }
        ASSERT_EQ(sAIDrawArt->EndDrawArt(&data), 0);
        uint8_t* pixels = nullptr;
        int32_t rowBytes = 0, pw = 0, ph = 0;
        ASSERT_EQ(sAIDrawArt->GetImagePixelData(port, &pixels, &rowBytes, &pw, &ph), 0);
        // The expectation works on its own copy of the pixels, apart from the port that is copied
        // from later. Rows are found by rowBytes, which the port reports and which need not be the
        // width times 4.
        const std::vector<uint8_t> drawn(pixels, pixels + static_cast<size_t>(rowBytes) * kH);
        // The first of a pixel's four bytes tells whether anything was drawn there, and the other
        // three are its colour. A pixel that an edge touches only slightly counts as covered too.
        int32_t covered = 0;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) covered += drawn[static_cast<size_t>(y) * rowBytes + x * 4] != 0;
        // At least some fifty pixels of each kind must exist, or one of the two outcomes, copied
        // and left alone, would go almost untested.
        ASSERT_GT(covered, 50);
        ASSERT_LT(covered, kW * kH - 50);

        // In turn: the whole picture, a clip beyond it on all sides that has to be cut back to it,
        // one with an odd width inside it, a strip of 8 columns, and a single column of 16 rows.
        const IntRect clips[] = {{0, 0, kW, kH}, {-5, -5, 500, 500}, {3, 1, 58, 27}, {9, 0, 17, kH}, {20, 4, 21, 20}};
        for (const IntRect& clip : clips) {
            SCOPED_TRACE(::testing::Message() << clip.left << "," << clip.top << "," << clip.right << ","
                                              << clip.bottom);
            hostsdk::ImageRef image = sADMImage->ImageCreate(kW, kH);
            uint8_t* base = sADMImage->ImageBeginBaseAddressAccess(image);
            ASSERT_NE(base, nullptr);
            std::vector<uint8_t> expected(static_cast<size_t>(kW) * kH * 3);
            // The ground is a pattern that repeats after 256 bytes, starting 1, 8, 15, so
            // neighbouring bytes differ and a write to the wrong place or a swapped channel is
            // seen. An even colour could hide both.
            for (size_t i = 0; i < expected.size(); ++i) base[i] = expected[i] = static_cast<uint8_t>(i * 7 + 1);
            sADMImage->ImageEndBaseAddressAccess(image);
            for (int32_t y = std::max(clip.top, 0); y < std::min(clip.bottom, kH); ++y)
                for (int32_t x = std::max(clip.left, 0); x < std::min(clip.right, kW); ++x) {
                    const uint8_t* from = &drawn[static_cast<size_t>(y) * rowBytes + x * 4];
                    // A covered pixel replaces the ground whole, with no blending by its coverage;
                    // the three colour bytes after the first are taken as they stand.
                    if (from[0] != 0) std::memcpy(&expected[(static_cast<size_t>(y) * kW + x) * 3], from + 1, 3);
                }
            CopyPortIntoImage(port, image, kW, kH, clip);
            base = sADMImage->ImageBeginBaseAddressAccess(image);
            // The whole image is compared, beyond the clip as well, since the promise is also that
            // no other pixel changes.
            EXPECT_EQ(std::vector<uint8_t>(base, base + expected.size()), expected);
            sADMImage->ImageEndBaseAddressAccess(image);
            sADMImage->ImageDestroy(image);
        }
        EXPECT_EQ(sAIDrawArt->DisposeImagePort(port), 0);
    });
    EXPECT_EQ(ErrorAlerts(), 0);
}

// A copy pitch of a millimetre and 5100 copies each way: only the copies
// that can show are visited, so a repaint stays fast.
TEST_F(PreviewTest, ThousandsOfCopiesPaintOnlyWhatShows) {
    InDialog(R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
          <rect x="10" y="10" width="5.669292" height="5.669292" fill="#ff0000"/></g>)",
             [] {
                 Act("click 48");
                 Act("set 39 5100");
                 Act("set 41 5100");
                 // The check after this makes sure the field took the number. With fewer copies
                 // the limit on drawn images below would hold without showing anything.
                 ASSERT_EQ(gSettings->copiesX, 5100);
                 // Cleared after the actions, so that the log holds the calls of this one paint.
                 standin::ClearDrawLog();
                 const standin::Picture p = Paint();
                 // A loop over every copy would draw 26 million of them.
                 const auto images =
                     std::count_if(standin::DrawLog().begin(), standin::DrawLog().end(),
                                   [](const std::string& call) { return call.rfind("image ", 0) == 0; });
                 EXPECT_LT(images, 100000) << "only the copies that show are drawn";
                 // The upper limit alone would be met by a paint that draws nothing, so red pixels
                 // must be there as well.
                 EXPECT_GT(CountPixels(p, [](uint32_t c) { return c == kRed; }), 100) << "the copies that show";
             });
}

// The pane's pixels (RGB) of an image drawn by `draw` over white.
std::vector<uint8_t> WhitePicture(int32_t w, int32_t h, const std::function<void(hostsdk::ImageRef)>& draw) {
    // The direct access is ended before draw gets the image, so draw is free to open a drawer or
    // its own access. The bytes are copied out before the image is destroyed, three for each pixel
    // with no gap between rows.
    hostsdk::ImageRef image = sADMImage->ImageCreate(w, h);
    uint8_t* base = sADMImage->ImageBeginBaseAddressAccess(image);
    std::memset(base, 0xFF, static_cast<size_t>(w) * h * 3);
    sADMImage->ImageEndBaseAddressAccess(image);
    draw(image);
    base = sADMImage->ImageBeginBaseAddressAccess(image);
    std::vector<uint8_t> out(base, base + static_cast<size_t>(w) * h * 3);
    sADMImage->ImageEndBaseAddressAccess(image);
    sADMImage->ImageDestroy(image);
    return out;
}

// Copies of three pixels and of one, set down from each layer's pictures at
// a sixteenth of a pixel, show the picture of every copy drawn by the host:
// nearly every pixel the same, each colour about as often. (Copies far
// smaller than a pixel draw a moire of their places that no rounding of
// the places keeps; they are not compared.)
TEST_F(PreviewTest, ManySmallCopiesSetDownShowWhatEachCopyDrawnShows) {
    const struct {
        const char* copies;
        const char* spacing;
        int differing;  // at most one covered pixel in this many differs
    } rows[] = {{"90", "20", 40}, {"300", "0", 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.copies) + " copies, spacing " + row.spacing);
        // If the body is not run, or an ASSERT leaves it early, the comparison is skipped. The
        // flag is set as its last step, so the test can tell a comparison that passed from one
        // that did not finish.
        bool checked = false;
        InDialog(kTwoLayers, [&row, &checked] {
            Act(std::string("set 39 ") + row.copies);
            Act(std::string("set 41 ") + row.copies);
            Act(std::string("set 44 ") + row.spacing);
            Act(std::string("set 46 ") + row.spacing);
            Act("click 185");
            // A full paint goes first, so the pane size and the layout are read in the state that
            // a paint leaves behind.
            Paint();
            const SettingsBlock& s = *gSettings;
            const int32_t w = s.previewPaneWidth, h = s.previewPaneHeight;
            const IntRect pane{0, 0, w, h};
            const PreviewLayout layout = BuildPreviewLayout();
            const CopyRange range = VisibleCopies(layout.first, layout.pitch, pane);
            // Makes sure that the copies are small enough, at this zoom, for the paint to choose
            // setting them down. Otherwise the test would compare a way of drawing that the dialog
            // would not use here.
            ASSERT_TRUE(PaintsCopiesAsStamps(layout.first, range, pane));
            // The reference: the host draws the entries into a port the size of the pane, and the
            // covered pixels are then copied over white. The stamped picture starts from the same
            // layout and the same white, so the two differ just by how the copies get there.
            const std::vector<uint8_t> drawn = WhitePicture(w, h, [&](hostsdk::ImageRef image) {
                hostsdk::DrawPortHandle port = nullptr;
                ASSERT_EQ(sAIDrawArt->CreateImagePort(w, h, &port), 0);
                EXPECT_EQ(DrawPreviewEntries(layout.drawing, layout.pitch, port, pane), 0);
                CopyPortIntoImage(port, image, w, h, pane);
                EXPECT_EQ(sAIDrawArt->DisposeImagePort(port), 0);
            });
            const std::vector<uint8_t> stamped = WhitePicture(w, h, [&](hostsdk::ImageRef image) {
                const CopyPlaces places = VisibleCopyPlaces(range, layout.pitch);
                EXPECT_EQ(StampPreviewEntries(layout.drawing, places, image, w, h, pane), 0);
            });
            // Each pixel is packed as 0xRRGGBB so that it can serve as a key. Covered means not
            // white in the reference; a pixel coloured just in the stamped picture still counts as
            // differing.
            std::map<uint32_t, int> drawnColours, stampedColours;
            int covered = 0, differ = 0;
            for (size_t i = 0; i < drawn.size(); i += 3) {
                const uint32_t a = drawn[i] << 16 | drawn[i + 1] << 8 | drawn[i + 2];
                const uint32_t b = stamped[i] << 16 | stamped[i + 1] << 8 | stamped[i + 2];
                ++drawnColours[a], ++stampedColours[b];
                covered += a != 0xFFFFFF;
                differ += a != b;
            }
            // A quarter of the pane must be covered, 28400 pixels of 284 x 400, so that the shares
            // below mean something. With 40000 covered, fewer than 1000 may differ in the first
            // row and fewer than 4000 in the second.
            ASSERT_GT(covered, w * h / 4);
            EXPECT_LT(differ, covered / row.differing);
            // Colours on no more than a fiftieth of the covered pixels are left out: they are
            // mostly blends at edges, whose few pixels could shift by more than a tenth. A
            // frequent colour absent from the stamped picture reads as 0 from the map and fails.
            for (const auto& [colour, count] : drawnColours)
                if (count > covered / 50) {
                    EXPECT_NEAR(stampedColours[colour], count, count / 10) << std::hex << colour;
                }
            checked = true;
        });
        EXPECT_TRUE(checked) << "the dialog ran the comparison to its end";
    }
}

// Frames set down, one picture for each size, are the frames with their
// marks drawn one by one, pixel for pixel, at a scale where the marks show
// and where a frame is a pixel or two.
TEST_F(PreviewTest, FramesSetDownAreTheFramesDrawnOneByOne) {
    const struct {
        const char* copies;
        const char* zoom;
    } rows[] = {{"30", "set 186 17%"}, {"200", "click 185"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.copies) + " copies, " + row.zoom);
        bool checked = false;
        InDialog(kPieces, [&row, &checked] {
            Act(std::string("set 39 ") + row.copies);
            Act(std::string("set 41 ") + row.copies);
            // The button is clicked just when the frame is off, because the setting may already be
            // on and a further click could undo it. The ASSERT below confirms the result either
            // way.
            if (gSettings->frame == 0) Act("click 48");
            Act(row.zoom);
            SettingsBlock& s = *gSettings;
            ASSERT_EQ(s.frame, 1);
            s.centerMark = s.cornerMark = 1;
            // The marks must fit the margins to be drawn at all: 15 is less than 19 both ways, so
            // centre and corner marks both appear. A margin under 15 would drop some of them and
            // with them part of the comparison.
            s.markSize = 15, s.frameMarginWidth = s.frameMarginHeight = 19;
            Paint();
            const int32_t w = s.previewPaneWidth, h = s.previewPaneHeight;
            const IntRect pane{0, 0, w, h};
            const PreviewLayout layout = BuildPreviewLayout();
            const std::vector<uint8_t> drawn = WhitePicture(w, h, [&](hostsdk::ImageRef image) {
                hostsdk::DrawerRef d = sADMImage->ImageBeginDrawer(image);
                DrawFrames(d, layout.first, layout.pitch, pane);
                sADMImage->ImageEndDrawer(image);
            });
            const std::vector<uint8_t> stamped = WhitePicture(w, h, [&](hostsdk::ImageRef image) {
                const CopyRange range = VisibleCopies(layout.first, layout.pitch, pane);
                // StampFrames gets the range of visible copies from its caller, while DrawFrames
                // above is given just the first frame, the pitch and the pane. The result 0 says
                // that no error came out of it.
                EXPECT_EQ(CatchErrors([&] { StampFrames(layout.first, layout.pitch, range, image, w, h, pane); }), 0);
            });
            // A black pixel is three zero bytes, hence the factor 3: at least a twentieth of the
            // pane must be black, which for 284 x 400 is 5680 pixels or 17040 bytes. Two white
            // pictures would otherwise agree.
            EXPECT_GT(std::count(drawn.begin(), drawn.end(), 0), w * h / 20 * 3) << "frames that show";
            size_t differ = 0;
            for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != stamped[i];
            EXPECT_EQ(differ, 0u) << "bytes that differ";
            checked = true;
        });
        EXPECT_TRUE(checked) << "the dialog ran the comparison to its end";
    }
}

// The outline of the whole plot in pixels, as the layout tool's handles use
// it, is the layout's own rectangle on the sheet, whatever the copies,
// spacing, frame, origin side, rotation and mirror.
TEST_F(PreviewTest, ThePlotOutlineIsTheLayoutOnTheSheet) {
    const struct {
        ModelKey model;
        const char* copies;
        const char* spacing;
        bool frame;
        int turns;
        bool mirror;
    } rows[] = {
        {ModelKey::Tarn, "1", "0", false, 0, false}, {ModelKey::Tarn, "3", "10", false, 0, false},
        {ModelKey::Tarn, "3", "10", true, 0, false}, {ModelKey::Rova, "3", "0", true, 0, false},
        {ModelKey::Tarn, "1", "0", false, 1, false}, {ModelKey::Tarn, "3", "10", true, 2, true},
        {ModelKey::Rova, "1", "0", true, 1, true},   {ModelKey::Rova, "3", "10", true, 2, false},
        {ModelKey::Tarn, "2", "0", false, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(ModelKeyText(row.model)) + " copies " + row.copies + " spacing " + row.spacing +
                     (row.frame ? " frame" : "") + " turns " + std::to_string(row.turns) +
                     (row.mirror ? " mirror" : ""));
        // Set before the dialog opens, for each row, because the origin side comes from the model.
        SetModel(row.model);
        InDialog(kTwoLayers, [&row] {
            Act(std::string("set 39 ") + row.copies);
            Act(std::string("set 41 ") + row.copies);
            Act(std::string("set 44 ") + row.spacing);
            Act(std::string("set 46 ") + row.spacing);
            if (row.frame) Act("click 48");
            for (int t = 0; t < row.turns; ++t) Act("click 59");
            if (row.mirror) Act("click 75");
            Paint();
            const SettingsBlock& s = *gSettings;
            // Two opposite corners of the layout in sheet points, sent through the sheet's matrix.
            // The sheet's y runs up while the pane's runs down, and x can run either way with the
            // origin side, so which corner is left or top is settled by min and max below.
            const DialogPoint a = SheetToPreview({s.originX, s.originY});
            const DialogPoint b = SheetToPreview({s.originX + s.totalWidth, s.originY + s.totalHeight});
            const IntRect& r = s.previewPlotRect;
            // The corners are rounded to whole pixels here, apart from the rounding in the paint,
            // so the two may be a pixel apart.
            EXPECT_NEAR(r.left, std::min(a.h, b.h), 1);
            EXPECT_NEAR(r.right, std::max(a.h, b.h), 1);
            EXPECT_NEAR(r.top, std::min(a.v, b.v), 1);
            EXPECT_NEAR(r.bottom, std::max(a.v, b.v), 1);
        });
    }
}

TEST_F(PreviewTest, TheCutAreaShowsOnlyForAnAreaTheSearchFound) {
    SetModel(ModelKey::Tarn2);
    InDialog(kTwoLayers, [] {
        SettingsBlock& s = *gSettings;
        ASSERT_NE(UsesFlatbedMarkSearch(), 0);
        s.tomboState = 1;
        // All the rows get the same rectangle, so whether an area shows depends on the row number
        // and the pair count alone and not on which entry is looked up.
        for (int k = 0; k < kMarkRowCount; ++k) s.markRowRects[k] = RealRect{150, 395, 190, 385};
        s.markRowIndex = 0;
        auto red = [](uint32_t c) { return c == kRed; };
        // The layer's own rectangle is red too, so its pixels are counted first with row number 0,
        // for which no area shows. A row shows the area when the count rises above this.
        const int art = CountPixels(Paint(), red);
        const struct {
            int32_t number, pairs;
            bool shown;
        } rows[] = {{1, 1, true}, {2, 1, false}, {0, 3, false}, {5, 5, true}, {6, 6, false}};
        // An area shows for a number from 1 up to the number of pairs: 1 of 1 does, 2 of 1 and 0
        // of 3 do not. The last two rows add a ceiling: 5 of 5 shows, but 6 of 6 does not,
        // although it is within the pairs.
        for (const auto& row : rows) {
            s.markRowIndex = row.number;
            s.midMarkPairCount = row.pairs;
            const standin::Picture p = Paint();
            EXPECT_EQ(CountPixels(p, red) > art, row.shown)
                << row.number << " of " << row.pairs;
        }
        s.midMarkPairCount = 0;
        s.tomboState = 0;
    });
}

// ---- Marks, dashes: straight onto an image ------------------------------------------------------

class PreviewDrawingTest : public DialogTest {
protected:
    // The drawer stays open from here to TearDown, and black is left as its colour, which the dash
    // test relies on when it draws without setting one.
    void SetUp() override {
        DialogTest::SetUp();
        image_ = sADMImage->ImageCreate(120, 100);
        drawer_ = sADMImage->ImageBeginDrawer(image_);
        const hostsdk::DialogRect all{0, 0, 120, 100};
        sADMDrawer->DrawerSetColour(drawer_, hostsdk::kColourWhite);
        sADMDrawer->DrawerFillRect(drawer_, &all);
        sADMDrawer->DrawerSetColour(drawer_, hostsdk::kColourBlack);
        // One sheet point is one pixel.
        sAIRealMath->SetMatrixIdentity(&gSettings->sheetPreviewMatrix);
        // The sheet's y runs up and the image's runs down, hence the -1. With a scale of 1 a mark
        // size of 8 points is 8 pixels, so the tests can reckon in pixels.
        sAIRealMath->ConcatScale(&gSettings->sheetPreviewMatrix, 1, -1);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so there may be no image yet. The drawer
        // has to be ended before its image is destroyed, and both before the base class takes down
        // the rest.
        if (image_ != nullptr) {
            sADMImage->ImageEndDrawer(image_);
            sADMImage->ImageDestroy(image_);
        }
        DialogTest::TearDown();
    }
    // The drawer is ended so that the image can be read, and a new one begun. drawer_ is then a
    // different handle, so a copy taken before the call must not be used after it, and a colour
    // set on the old one is not set again here.
    standin::Picture Picture() {
        sADMImage->ImageEndDrawer(image_);
        standin::Picture p = standin::ImagePicture(image_);
        drawer_ = sADMImage->ImageBeginDrawer(image_);
        return p;
    }
    hostsdk::ImageRef image_ = nullptr;
    hostsdk::DrawerRef drawer_ = nullptr;
};

TEST_F(PreviewDrawingTest, MarksDrawWhereTheMarginsHoldThem) {
    // A centre mark at top and bottom needs the margin height to hold it, one at the sides the
    // margin width, and a corner mark both. With a mark of 8, margins of 5 x 10 keep top and
    // bottom but lose the sides and the corners.
    const struct {
        float markSize, marginWidth, marginHeight;
        bool topBottom, leftRight, corners;
    } rows[] = {
        {8, 10, 10, true, true, true},
        {8, 5, 10, true, false, false},  // wider than the side margins: centre marks at top and bottom only
        {8, 10, 5, false, true, false},
        {8, 5, 5, false, false, false},
    };
    // The frame's centre is at (60, 50). The points checked lie two pixels inside its edges: 12 is
    // two after 10, and since the right and bottom edges are exclusive, 107 and 87 are two before
    // the last pixels 109 and 89.
    const IntRect frame{10, 10, 110, 90};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.marginWidth) + " x " + std::to_string(row.marginHeight));
        SettingsBlock& s = *gSettings;
        s.markSize = row.markSize;
        s.frameMarginWidth = row.marginWidth;
        s.frameMarginHeight = row.marginHeight;
        s.centerMark = s.cornerMark = 1;
        s.previewTab = 0;
        // White again for every row, or the marks of the row before would still be there where
        // this one expects none.
        const hostsdk::DialogRect all{0, 0, 120, 100};
        sADMDrawer->DrawerSetColour(drawer_, hostsdk::kColourWhite);
        sADMDrawer->DrawerFillRect(drawer_, &all);
        sADMDrawer->DrawerSetColour(drawer_, hostsdk::kColourBlack);
        DrawCenterAndCornerMarks(drawer_, frame);
        const standin::Picture p = Picture();
        EXPECT_EQ(p.At(60, 12) == kPreviewBlack, row.topBottom);
        EXPECT_EQ(p.At(60, 87) == kPreviewBlack, row.topBottom);
        EXPECT_EQ(p.At(12, 50) == kPreviewBlack, row.leftRight);
        EXPECT_EQ(p.At(107, 50) == kPreviewBlack, row.leftRight);
        for (DialogPoint c : {DialogPoint{12, 12}, DialogPoint{107, 12}, DialogPoint{12, 87}, DialogPoint{107, 87}})
            EXPECT_EQ(p.At(c.h, c.v) == kPreviewBlack, row.corners) << c.h << "," << c.v;
    }
}

TEST_F(PreviewDrawingTest, DashesRunTwoOnTwoOffAlongEachEdge) {
    DrawDashedRect(drawer_, IntRect{0, 0, 10, 6}, 2);
    const standin::Picture p = Picture();
    std::string top, bottom, left, right;
    // The loops include 10 and 6 because a dashed outline lies on the rectangle's right and bottom
    // coordinates themselves, unlike a filled rectangle, which stops before them.
    for (int32_t x = 0; x <= 10; ++x) top += p.At(x, 0) == kPreviewBlack ? '#' : '.';
    for (int32_t x = 0; x <= 10; ++x) bottom += p.At(x, 6) == kPreviewBlack ? '#' : '.';
    for (int32_t y = 0; y <= 6; ++y) left += p.At(0, y) == kPreviewBlack ? '#' : '.';
    for (int32_t y = 0; y <= 6; ++y) right += p.At(10, y) == kPreviewBlack ? '#' : '.';
    // Every edge starts its own pattern with a dash, going right or down. The top draws 0-1, 4-5
    // and 8-9, and x = 10 belongs to the right edge. The lower right corner stays bare, as both
    // edges that meet there are in a gap.
    EXPECT_EQ(top, "##..##..###") << "the right edge's first dash takes the corner";
    EXPECT_EQ(bottom, "##..##..##.");
    EXPECT_EQ(left, "##..###") << "the bottom edge's first dash takes the corner";
    EXPECT_EQ(right, "##..##.");
    // A rectangle without height is one dashed line; nothing loops.
    DrawDashedRect(drawer_, IntRect{20, 40, 30, 40}, 3);
    // With dashes of 3 from x = 20 the line covers 20 to 22 and leaves 23 to 25 free. Top and
    // bottom edge fall on the same row in the same phase, so neither fills the other's gaps.
    EXPECT_EQ(Picture().At(23, 40), kPreviewWhite);
}

TEST_F(PreviewDrawingTest, DashesLeftOutBeyondThePictureChangeNoPixel) {
    // Outlines crossing the 120 x 100 picture, reaching far past it or lying beside it, at odd phases.
    const IntRect rects[] = {{-537, -291, 1003, 877}, {-3, 5, 118, 99}, {7, -1001, 113, 2000}, {130, 10, 900, 90},
                             {-64, 40, 20, 40}};
    const IntRect visible{0, 0, 120, 100};
    // Leaving dashes out must keep the phase. The edge that starts at y = -1001 with dashes of 2
    // repeats every 4 pixels, so a dash begins at -1: row 0 is drawn, 1 and 2 are bare, 3 and 4
    // drawn. Starting afresh at the picture's edge would shift that by one.
    for (const int32_t dash : {1, 2, 3}) {
        for (const IntRect& r : rects) {
            SCOPED_TRACE(::testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                              << " dash " << dash);
            const hostsdk::DialogRect all{0, 0, 120, 100};
            auto draw = [&](const IntRect* clip) {
                sADMDrawer->DrawerSetColour(drawer_, hostsdk::kColourWhite);
                sADMDrawer->DrawerFillRect(drawer_, &all);
                sADMDrawer->DrawerSetColour(drawer_, hostsdk::kColourBlack);
                DrawDashedRect(drawer_, r, dash, clip);
                return Picture().argb;
            };
            // A null clip draws every dash and gives the reference. Each call begins by painting
            // the image white, so it does not matter which argument is evaluated first.
            EXPECT_EQ(draw(&visible), draw(nullptr));
        }
    }
}

// The ground fills each pixel once and gives the pixels of the pane, the
// area and the sheet filled over each other: sheet and area inside, across
// the edges, beyond the pane, one inside the other or apart, and empty.
TEST_F(PreviewDrawingTest, TheGroundIsThePaneTheAreaAndTheSheetFilledOverEachOther) {
    const IntRect pane{0, 0, 120, 100};
    // clang-format off
    const struct {
        // Empty rectangles must leave no pixel, and ones beyond the pane must be cut off: in the
        // fourth row both lie outside and just the ground remains. In the last the area is empty
        // and the sheet is the single pixel in the lower right corner.
        IntRect area, sheet;
    } rows[] = {
        {{10, 10, 110, 90}, {20, 30, 60, 70}},    {{0, 0, 120, 100}, {0, 0, 120, 100}},
        {{-40, 20, 300, 50}, {5, -10, 30, 400}},  {{150, 10, 200, 90}, {130, 120, 140, 130}},
        {{10, 10, 50, 50}, {60, 60, 118, 99}},    {{30, 30, 30, 80}, {40, 40, 40, 40}},
        {{20, 20, 100, 80}, {0, 0, 200, 200}},    {{0, 0, 0, 0}, {119, 99, 120, 100}},
    };
    // clang-format on
    for (const auto& row : rows) {
        for (const bool markMode : {false, true}) {
            SCOPED_TRACE(::testing::Message() << row.area.left << "," << row.area.top << "," << row.area.right << ","
                                              << row.area.bottom << " / " << row.sheet.left << "," << row.sheet.top
                                              << "," << row.sheet.right << "," << row.sheet.bottom << " mark "
                                              << markMode);
            const hostsdk::DialogRGB ground =
                markMode ? hostsdk::DialogRGB{0x7400, 0x7800, 0xB200} : kPreviewPaneColour;
            sADMDrawer->DrawerSetColour(drawer_, hostsdk::kColourBlack);  // none of the ground's colours
            sADMDrawer->DrawerFillRect(drawer_, &pane);
            // A null area stands for mark mode, where the ground has no plotting area. The sheet
            // is passed in both modes.
            FillPreviewGround(drawer_, pane, ground, markMode ? nullptr : &row.area, row.sheet);
            const std::vector<uint32_t> filled = Picture().argb;
            // The expected picture is painted in the plain way, pane, then area, then sheet. The
            // order matters: where they overlap the later one wins, so the sheet covers the area.
            sADMDrawer->DrawerSetRGBColour(drawer_, &ground);
            sADMDrawer->DrawerFillRect(drawer_, &pane);
            if (!markMode) {
                sADMDrawer->DrawerSetRGBColour(drawer_, &kPreviewAreaColour);
                sADMDrawer->DrawerFillRect(drawer_, &row.area);
            }
            sADMDrawer->DrawerSetColour(drawer_, hostsdk::kColourWhite);
            sADMDrawer->DrawerFillRect(drawer_, &row.sheet);
            EXPECT_EQ(filled, Picture().argb);
        }
    }
}

// ---- Failures of the paint ------------------------------------------------------------------------

TEST_F(PreviewTest, AFailedPaintIsReportedClosesTheDialogAndLeavesTheWorkingCopiesAsPlotted) {
    const struct {
        const char* call;
        const char* message;  // null: the host's code as reported
    } rows[] = {
        {"AI Draw Art Suite.DrawArt", nullptr},
        {"ADM Image Suite.ImageCreate", "<kMemFullErrMsg>"},
        {"AI Path Style Suite.SetPathStyle", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.call);
        // One alert is expected for each row, so those of the row before have to go first. The
        // port count is likewise taken before the dialog opens, to have something to hold the
        // count after the failed paint against.
        standin::ClearAlerts();
        const int ports = standin::LiveDrawPortCount();
        InDialog(kTwoLayers, [&row, ports] {
            // The failure is set up with the dialog already open, so it strikes the paint and not
            // the opening.
            standin::FailCall(row.call, hostsdk::kBadParameterError);
            Paint();
            // The paint works with the styles of the working copies, so a failure halfway could
            // leave one changed. Every item's present style is held against the one collected for
            // it, which is what the plot goes by.
            for (int32_t i = 0; i < gSettings->collected.layerCount; ++i)
                for (int32_t k = 0; k < Layers()[i].itemCount; ++k) {
                    const PlotArtItem& item = ItemsOf(i)[k];
                    const hostsdk::PathStyle now = Style(item.art);
                    const hostsdk::PathStyle& collected = ItemStyle(gSettings->collected, item);
                    EXPECT_EQ(now.stroke.width, collected.stroke.width);
                    EXPECT_EQ(now.fillPaint, collected.fillPaint);
                    EXPECT_EQ(now.strokePaint, collected.strokePaint);
                    EXPECT_EQ(now.stroke.color.kind, collected.stroke.color.kind);
                }
            EXPECT_EQ(standin::LiveDrawPortCount(), ports);
        });
        EXPECT_EQ(ErrorAlerts(), 1);
        if (row.message != nullptr) {
            EXPECT_TRUE(ErrorAlertWith(Localize(row.message)));
        }
        const standin::DialogRun* run = LastRun();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->endItem, kCloseItem);
        EXPECT_NE(standin::FindPreference("Plexant51", "DialogBounds"), nullptr) << "closed as by Close";
    }
}

// ---- Zoom, scroll bars, warning ---------------------------------------------------------------------

TEST_F(PreviewTest, TheZoomFieldTakesNumbersOnly) {
    InDialog(kTwoLayers, [] {
        // clang-format off
        const struct {
            const char* typed;
            double zoom;  // 0: unchanged
            const char* shown;
        } rows[] = {
            {"250", 2.5, "250.00%"}, {"250%", 2.5, "250%"},  {"9000%", 64, "6400.00%"}, {"0.1%", 0.002, "0.20%"},
            {"abc", 0, "150.00%"},   {"nan", 0, "150.00%"}, {"inf", 0, "150.00%"},    {"1e999", 0, "150.00%"},
        };
        // clang-format on
        for (const auto& row : rows) {
            SCOPED_TRACE(row.typed);
            // Each row starts from 150, so a refused entry must show both the zoom of 1.5 and the
            // text put back.
            Act("set 186 150");
            Act(std::string("set 186 ") + row.typed);
            const double expected = row.zoom != 0 ? row.zoom : 1.5;
            EXPECT_NEAR(gSettings->previewZoom, expected, 1e-6);
            EXPECT_EQ(standin::ItemState(PlotItem(186)).text, row.shown);
            // A zoom that is not a finite number would carry over into the scroll position, where
            // it would outlast the next valid entry, so the scroll is checked as well.
            EXPECT_TRUE(std::isfinite(gSettings->previewScrollX));
        }
    });
}

TEST_F(PreviewTest, TheStepButtonsGoToTheNextPreset) {
    InDialog(kTwoLayers, [] {
        // Button 194 steps up and 195 down. A zoom within a hair of a preset counts as being on
        // it: 99.95 goes up to 200 and not to 100, 100.05 down to 50. At the ends nothing moves,
        // and 0.5, already below the lowest preset, is not raised by a step down.
        const struct {
            double from;
            int32_t button;
            double to;  // percent
        } rows[] = {{150, 194, 200}, {150, 195, 100}, {99.95, 194, 200}, {100.05, 195, 50},
                    {6400, 194, 6400}, {1, 195, 1},   {0.5, 195, 0.5}};
        for (const auto& row : rows) {
            gSettings->previewZoom = row.from / 100;
            Act("click " + std::to_string(row.button));
            EXPECT_NEAR(gSettings->previewZoom * 100, row.to, 1e-6) << row.from << " " << row.button;
        }
    });
}

TEST_F(PreviewTest, TheFitsFollowTheSheetAndAnUnusableSheetLeavesTheZoom) {
    const struct {
        float sheet;
        double zoom;  // 0: less than the smallest zoom
        bool barsEnabled;
    } rows[] = {{28.346457f, 284 / 28.346457, true}, {144566.92f, 0, false}};
    // A sheet of 28.346457 pt is 10 mm, and the pane's 284 pixels make that a zoom of about 10.02;
    // the width limits it, as the pane is taller than wide. For 144566.92 pt, or 51 m, the fit is
    // about 0.00196, below the smallest zoom, and the bars are switched off.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sheet);
        gSettings->initSheetWidth = gSettings->initSheetHeight = row.sheet;
        InDialog(kTwoLayers, [&row] {
            Act("click 183");
            if (row.zoom != 0) {
                EXPECT_NEAR(gSettings->previewZoom, row.zoom, 0.01);
            } else {
                EXPECT_LT(gSettings->previewZoom, kMinPreviewZoom);
            }
            EXPECT_EQ(standin::ItemState(PlotItem(181)).enabled, row.barsEnabled);
            EXPECT_EQ(standin::ItemState(PlotItem(182)).enabled, row.barsEnabled);
            // The bars hold whole points: the view is at 0 within one.
            EXPECT_NEAR(gSettings->previewScrollX, 0, 1);
            EXPECT_NEAR(gSettings->previewScrollY, 0, 1);
        });
    }
    // A stored sheet of 0 (the plotter not read) gives no zoom at all.
    gSettings->initSheetWidth = gSettings->initSheetHeight = 0;
    // Fitting a sheet of size 0 would divide by zero. Both fit buttons must leave the zoom exactly
    // as it was, which is why it is compared without a tolerance.
    InDialog(kTwoLayers, [] {
        gSettings->previewZoom = 1.5;
        Act("click 183");
        Act("click 184");
        EXPECT_EQ(gSettings->previewZoom, 1.5);
        EXPECT_TRUE(std::isfinite(gSettings->previewScrollX));
    });
}

TEST_F(PreviewTest, OnTheRightOriginTheBarsRunAsTheSheetDoes) {
    SetModel(ModelKey::Rova);
    InDialog(kTwoLayers, [] {
        Act("set 186 100");
        hostsdk::ItemRef h = PlotItem(181), v = PlotItem(182);
        sADMItem->ItemSetFloatValue(h, sADMItem->ItemGetMaxFloatValue(h));
        // The scroll follows from the notification, which reads the bar, so every new value is
        // followed by one. On this plotter the horizontal bar runs against the sheet: the scroll
        // is the maximum less the bar's value, 0 at the right end and 500 at 500 before it.
        NotifyPlotItem(181);
        EXPECT_NEAR(gSettings->previewScrollX, 0, 1) << "the bar's right end shows x = 0";
        sADMItem->ItemSetFloatValue(v, 0);
        NotifyPlotItem(182);
        // The vertical bar is reversed as well: its value 0 stands for the largest scroll, since
        // the sheet's y runs up.
        EXPECT_NEAR(gSettings->previewScrollY, sADMItem->ItemGetMaxFloatValue(v), 1);
        sADMItem->ItemSetFloatValue(h, sADMItem->ItemGetMaxFloatValue(h) - 500);
        NotifyPlotItem(181);
        EXPECT_NEAR(gSettings->previewScrollX, 500, 1);
        const RulerTicks ticks = ComputeRulerTicks(284, 1.0, gSettings->previewScrollX, 1);
        // Stops here if there are no labels, because front() on an empty list is undefined.
        ASSERT_FALSE(ticks.labels.empty());
        EXPECT_GE(ticks.labels.front(), 500) << "the ruler counts from the stored scroll";
    });
}

TEST_F(PreviewTest, TheOverSheetWarningFollowsThePreviewNotification) {
    InDialog(kTwoLayers, [] {
        EXPECT_FALSE(standin::ItemState(PlotItem(3)).visible);
        // The origin is written straight into the settings, so the notification is needed for the
        // dialog to take it up. 150 + 120 is 270, past the sheet's 200; at an origin of 0 the art
        // ends at 120 and fits.
        gSettings->originX = 150;  // the 120 pt art passes the 200 pt sheet
        NotifyPlotItem(kPreviewItem);
        EXPECT_TRUE(standin::ItemState(PlotItem(3)).visible);
        // The origin is still 150 and the art still too far right, so it is the mark mode alone
        // that hides the warning.
        gSettings->tomboState = 1;
        NotifyPlotItem(kPreviewItem);
        EXPECT_FALSE(standin::ItemState(PlotItem(3)).visible);
        gSettings->tomboState = 0;
        gSettings->originX = 0;
        NotifyPlotItem(kPreviewItem);
        EXPECT_FALSE(standin::ItemState(PlotItem(3)).visible);
    });
}

// The record's flag, which the plot asks, is the warning's visibility as each
// of its updates leaves it.
TEST_F(PreviewTest, TheOverSheetFlagIsTheWarningsVisibility) {
    InDialog(kTwoLayers, [] {
        // The last row shows that it is state 1 that hides the warning and not just any state
        // other than 0: with 2 it is shown again.
        const struct {
            float originX;
            int16_t tomboState;
            bool shown;
        } states[] = {{150, 0, true}, {150, 1, false}, {0, 0, false}, {150, 2, true}};
        EXPECT_EQ(gSettings->overSheetWarningShown, 0);
        for (const auto& state : states) {
            gSettings->originX = state.originX;
            gSettings->tomboState = state.tomboState;
            // The warning is updated on two ways, by the preview's notification and by
            // ShowLayoutChange. Both run for each state, and the flag and the visible item must
            // agree after either.
            for (const bool fromLayout : {false, true}) {
                if (fromLayout) ShowLayoutChange();
                else NotifyPlotItem(kPreviewItem);
                EXPECT_EQ(standin::ItemState(PlotItem(3)).visible, state.shown) << state.originX << fromLayout;
                EXPECT_EQ(gSettings->overSheetWarningShown, state.shown ? 1 : 0) << state.originX << fromLayout;
            }
        }
    });
}

}  // namespace
}  // namespace plexant::testing
