// The shared dialog painters: tab strip geometry and pixels, hit tests and
// the strips' states, the rulers in every unit and both origin sides, the
// picture button. Pictures of what they draw are saved as PNG under
// dialog_painters/ in the build's bin folder for people to look at.
#include "plotdialog/plot_tab_strips.h"
#include "ui/dialog_painters.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/dialog_ids/plot.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

// Pixels compare as packed 0xAARRGGBB values: further down, a fill with the RGB triple {0x0000,
// 0x8000, 0x0000} is read back as 0xFF008000, so of each 16-bit channel the high byte is what
// arrives here.
constexpr uint32_t kOutlineGrey = 0xFF555555u;
constexpr uint32_t kBackground = 0xFFF0F0F0u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kDisabledGrey = 0xFFA0A0A0u;
// Points in a centimetre, 72 / 2.54. The ruler tests work in points throughout, so a scale in
// pixels per unit is divided by the unit's size in points before it is passed on.
constexpr double kCentimetre = 28.346457;

// Creating the folder on each call lets a single test run alone, and a folder that exists already
// is no error. The host version in the file name keeps builds for different hosts from overwriting
// each other's pictures.
std::string PictureFile(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(PLEXANT_BIN_DIR) / "dialog_painters";
    std::filesystem::create_directories(folder);
    return (folder / (name + "_ai" + std::to_string(PLEXANT_HOST_VERSION) + ".png")).string();
}

// ---- Pure geometry: every build ---------------------------------------------------------

TEST(TabHitTest, LeftEdgeInclusiveRightEdgeExclusiveAndOnlyInTheTabRow) {
    // Three tabs need four edges: tab i covers edges[i] up to but not including edges[i + 1]. So
    // 60 is still tab 0, 61 is already tab 1, and 157, the closing edge, belongs to no tab. Row 15
    // is the last that hits, row 16 misses.
    const int32_t edges[] = {5, 61, 112, 157};
    // clang-format off
    const struct {
        hostsdk::DialogPoint p;
        int32_t tab;
    } cases[] = {
        {{5, 0}, 0},   {{60, 15}, 0}, {{61, 3}, 1}, {{111, 3}, 1}, {{112, 3}, 2},
        {{157, 3}, -1}, {{4, 3}, -1}, {{20, 16}, -1}, {{300, 0}, -1},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(HitTab(edges, 3, c.p), c.tab) << c.p.h << "," << c.p.v;
}

// In each case the chosen step is wide enough that labels stand more than 55 pixels apart. At 12
// pixels a unit, step 5 gives 60 and is kept; at 11 it gives just 55, so the step goes up to 10,
// which gives 110.
TEST(RulerTicks, TheLabelStepClimbsTheLadderAsTheZoomFalls) {
    // clang-format off
    const struct {
        double pixelsPerUnit;
        double unit;
        int32_t step;
    } cases[] = {
        {100, kCentimetre, 1}, {56, kCentimetre, 1}, {55, kCentimetre, 5}, {12, kCentimetre, 5}, {11, kCentimetre, 10},
        {100, 72.0, 1},        {5, 1.0, 50},          {0.0001, 1.0, 640000},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The second argument is pixels per point, hence the division: 100 pixels a centimetre
        // becomes about 3.53 pixels a point. The scroll is 0, so only the zoom and the unit decide
        // the step.
        const RulerTicks ticks = ComputeRulerTicks(300, c.pixelsPerUnit / c.unit, 0, c.unit);
        EXPECT_EQ(ticks.labelStep, c.step) << c.pixelsPerUnit << " px a unit of " << c.unit;
    }
}

// The scroll is given in points and may be negative. Truncation toward zero decides the first
// label, so the first tick can lie before the ruler's start: at 1.5 cm the label is 1 and its tick
// is at -50 pixels, while at -1.5 cm the label is -1 and its tick is at +50.
TEST(RulerTicks, FirstTickAndLabelFollowTheScrollBothWays) {
    const double s = 100 / kCentimetre;  // 1 cm = 100 px
    const struct {
        double scrollCm;
        long firstLabel;  // (t / v, truncated toward zero) x n
    } cases[] = {{0, 0}, {2, 2}, {1.5, 1}, {-1.5, -1}, {0.25, 0}, {-0.25, 0}, {-7.75, -7}};
    for (const auto& c : cases) {
        const double t = c.scrollCm * kCentimetre;
        const RulerTicks ticks = ComputeRulerTicks(300, s, t, kCentimetre);
        // Fatal on purpose, since the checks below index the first entries. A 300 pixel ruler with
        // a label every 100 pixels has at least three.
        ASSERT_GE(ticks.major.size(), 3u);
        EXPECT_EQ(ticks.labels[0], c.firstLabel) << c.scrollCm;
        // Every label names the place of its tick, within a pixel.
        for (size_t i = 0; i < ticks.major.size(); ++i) {
            // Turns the tick's pixel back into points and compares it with the label's value in
            // points. The tolerance 1 / s is one pixel expressed in points, which leaves room for
            // ticks rounded to whole pixels.
            EXPECT_NEAR(ticks.labels[i] * kCentimetre, t + ticks.major[i] / s, 1.0 / s) << c.scrollCm << " tick " << i;
        }
        // The first tick may start less than one label interval before the ruler, but no further:
        // a scroll of 0.25 cm puts it at -25, a scroll of -7.75 cm at +75.
        EXPECT_GT(ticks.major[0], -100) << c.scrollCm;
        EXPECT_LE(ticks.major[0], 100) << c.scrollCm;
        // Minor ticks every tenth, half ticks halfway, within the rounding.
        for (size_t i = 1; i < ticks.minor.size(); ++i) EXPECT_NEAR(ticks.minor[i] - ticks.minor[i - 1], 10, 1);
        EXPECT_NEAR(ticks.half[0] - ticks.major[0], 50, 1) << c.scrollCm;
    }
    // The remainder keeps the sign of the dividend: -5.5 is -2 times 2 with -1.5 left over, not
    // 0.5.
    EXPECT_FLOAT_EQ(FloatFmod(-5.5f, 2.0f), -1.5f);
    // A unit's step is its size in points, looked up by the key text that the settings also hold
    // in their unit field.
    EXPECT_DOUBLE_EQ(RulerUnitStep("<kUnitMm>"), 2.8346457);
    EXPECT_DOUBLE_EQ(RulerUnitStep("<kUnitInch>"), 72.0);
    EXPECT_DOUBLE_EQ(RulerUnitStep("<kUnitPt>"), 1.0);
}

// ---- Drawing: the builds with the host's dialog manager ------------------------------------

class PainterTest : public DialogTest {
protected:
    // The tab texts are set to fixed words because the strips' edges depend on text widths, and
    // the expected pixel numbers hold just for these words. The log is cleared last, so that it
    // starts empty for the test body.
    void SetUp() override {
        DialogTest::SetUp();
        UseLanguage({MakeEntry("[PLOT]", "<kLayoutTabText>", "Layout"),
                     MakeEntry("[PLOT]", "<kTilingTabText>", "Tiling"), MakeEntry("[PLOT]", "<kTomboTabText>", "Marks"),
                     MakeEntry("[PLOT]", "<kColorTabText>", "Color"), MakeEntry("[PLOT]", "<kLayerTabText>", "Layer"),
                     MakeEntry("[PLOT]", "<kTileTabText>", "Tile")});
        dialog_ = sADMDialog->DialogCreate(gSettings->pluginRef, "Painters", 1, 0, nullptr, nullptr);
        standin::ClearDrawLog();
    }
    void TearDown() override {
        // The dialog goes before the base fixture is torn down, the reverse of the order in SetUp.
        // The null check covers a dialog that could not be created.
        if (dialog_ != nullptr) sADMDialog->DialogDestroy(dialog_);
        DialogTest::TearDown();
    }

    // Makes a plain user item whose look comes entirely from the given draw procedure. Tests don't
    // destroy these items themselves; only the dialog is destroyed, in TearDown.
    hostsdk::ItemRef UserItem(int32_t id, hostsdk::DialogRect rect, hostsdk::ItemDrawProc draw) {
        hostsdk::ItemRef item = sADMDialog->DialogCreateItem(dialog_, id, hostsdk::kUserType, &rect, nullptr, nullptr);
        sADMItem->ItemSetDrawProc(item, draw);
        return item;
    }

    // Draws a strip into an image and returns its pixels.
    standin::Picture Strip(std::vector<const char*> labels, int32_t selected, bool enabled, int32_t inset,
                           std::vector<int32_t>* edges) {
        hostsdk::ImageRef image = sADMImage->ImageCreate(300, 60);
        hostsdk::DrawerRef d = sADMImage->ImageBeginDrawer(image);
        // A strip of n labels has n + 1 edges. Filling them with -1 first makes an edge that
        // DrawTabStrip fails to write show up in the tests' comparisons.
        edges->assign(labels.size() + 1, -1);
        DrawTabStrip(d, labels.data(), static_cast<int32_t>(labels.size()), selected, edges->data(), enabled, inset);
        // Drawing has to be ended before the pixels are read, and the pixels have to be read
        // before the image is destroyed.
        sADMImage->ImageEndDrawer(image);
        standin::Picture picture = standin::ImagePicture(image);
        sADMImage->ImageDestroy(image);
        return picture;
    }

    // Matches a whole log line exactly, position and text included, anywhere in the log since it
    // was last cleared.
    bool Logged(const std::string& line) const {
        const auto& log = standin::DrawLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    hostsdk::DialogRef dialog_ = nullptr;
};

// A slanted line (as a tab's side), a filled triangle and an oval in black on white.
void DrawSlantedShapes(hostsdk::ItemRef, hostsdk::DrawerRef d) noexcept {
    const hostsdk::DialogRect all{0, 0, 60, 30}, oval{40, 5, 58, 25};
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourWhite);
    // The white fill covers the whole item, so that each pixel has a known colour and the test can
    // demand that it is either pure black or pure white.
    sADMDrawer->DrawerFillRect(d, &all);
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
    const hostsdk::DialogPoint a{2, 2}, b{14, 27};
    sADMDrawer->DrawerDrawLine(d, &a, &b);
    const hostsdk::DialogPoint triangle[] = {{18, 27}, {36, 27}, {27, 3}};
    sADMDrawer->DrawerFillPolygon(d, triangle, 3);
    sADMDrawer->DrawerFillOval(d, &oval);
}

TEST_F(PainterTest, ShapesAreDrawnWithoutSmoothing) {
    // Both dialog managers draw shapes as the host does: whole pixels, no grey fringe to tell them apart by.
    const standin::Picture p = standin::RenderItem(UserItem(40, {0, 0, 60, 30}, DrawSlantedShapes));
    // Saved ahead of the pixel checks, so that a failing run still leaves the picture to look at.
    ASSERT_TRUE(p.SavePng(PictureFile("slanted_shapes")));
    int32_t black = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            ASSERT_TRUE(p.At(x, y) == kBlack || p.At(x, y) == kWhite)
                << x << "," << y << ": " << std::hex << p.At(x, y);
            black += p.At(x, y) == kBlack ? 1 : 0;
        }
    EXPECT_EQ(p.At(2, 2), kBlack);
    EXPECT_EQ(p.At(14, 27), kBlack) << "both ends of a line are drawn";
    EXPECT_EQ(p.At(27, 20), kBlack);
    EXPECT_EQ(p.At(49, 15), kBlack);
    // A loose floor against missing shapes: the triangle covers about 216 pixels and the oval
    // about 283, with the line on top of that.
    EXPECT_GT(black, 250);
}

// A polyline (the cut preview's paths) has the pixels of its segments drawn
// one by one as lines, each with both its ends: short and long runs, runs
// along an axis, repeated anchors and runs over the image's edges.
TEST_F(PainterTest, APolylineHasThePixelsOfItsSegmentsDrawnOneByOne) {
    constexpr int32_t kSide = 64;
    // The hand-picked cases: a single point, a repeated anchor at the start and at the end,
    // anchors outside the image on several sides, and a small closed loop.
    std::vector<std::vector<hostsdk::DialogPoint>> polylines = {
        {{10, 10}},
        {{5, 5}, {5, 5}, {9, 5}, {9, 20}, {3, 27}},
        {{-6, 30}, {40, 2}, {70, 50}, {30, 40}, {30, 40}},
        {{20, 20}, {21, 22}, {23, 21}, {22, 19}, {20, 20}},
    };
    // A fixed seed gives the same polylines on every run, so a failure can be repeated. The
    // arithmetic is unsigned, where wrapping round is well defined, and the shift drops the low
    // bits, which vary least in such a generator.
    uint32_t seed = 7;
    const auto next = [&seed](int32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int line = 0; line < 40; ++line) {
        std::vector<hostsdk::DialogPoint> points{{next(kSide), next(kSide)}};
        // Even lines take short steps and odd lines long ones. The offset next(2 * reach + 1) -
        // reach lies between -reach and reach, so -4 to 4 for the short ones. Nothing holds the
        // points inside the image, which also exercises clipping.
        const int32_t reach = line % 2 == 0 ? 4 : 30;
        for (int k = 0, n = 2 + next(12); k < n; ++k)
            points.push_back({points.back().h + next(2 * reach + 1) - reach,
                              points.back().v + next(2 * reach + 1) - reach});
        polylines.push_back(points);
    }
    const hostsdk::DialogRGB red{0xFF00, 0x2000, 0x1000};
    // Draws all the polylines into a fresh image, either with one call for each polyline or
    // segment by segment, so that the two results can be compared pixel by pixel.
    const auto draw = [&](bool whole) {
        hostsdk::ImageRef image = sADMImage->ImageCreate(kSide, kSide);
        hostsdk::DrawerRef d = sADMImage->ImageBeginDrawer(image);
        sADMDrawer->DrawerSetRGBColour(d, &red);
        for (const auto& points : polylines) {
            const auto count = static_cast<int32_t>(points.size());
            if (whole) {
                sADMDrawer->DrawerFramePolygon(d, points.data(), count);
                continue;
            }
            // A single point still gets one pass: with count 1 the loop runs for i = 0, and the
            // end index is min(1, 0) = 0, so a line from the point to itself is drawn. A
            // single-point polyline must therefore leave the same mark as such a line.
            for (int32_t i = 0; i + 1 < std::max(count, 2); ++i)
                sADMDrawer->DrawerDrawLine(d, &points[i], &points[std::min(i + 1, count - 1)]);
        }
        sADMImage->ImageEndDrawer(image);
        standin::Picture picture = standin::ImagePicture(image);
        sADMImage->ImageDestroy(image);
        return picture;
    };
    const standin::Picture whole = draw(true), pieces = draw(false);
    ASSERT_TRUE(whole.SavePng(PictureFile("polylines")));
    int32_t drawn = 0;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            ASSERT_EQ(whole.At(x, y), pieces.At(x, y)) << x << "," << y;
            drawn += whole.At(x, y) != kWhite ? 1 : 0;
        }
    // Two blank images would also be equal, so this makes sure that something was drawn.
    EXPECT_GT(drawn, 500);
}

TEST_F(PainterTest, TabStripEdgesAndPixels) {
    std::vector<int32_t> edges;
    // "Layout" and "Tiling" are 36 pixels wide, "Marks" 30.
    const standin::Picture three = Strip({"Layout", "Tiling", "Marks"}, 1, true, 50, &edges);
    // The selected tab is its text width plus 20 pixels, another tab its text width plus 15. With
    // the second selected this gives 5 + 51 = 56, 56 + 56 = 112 and 112 + 45 = 157.
    EXPECT_EQ(edges, (std::vector<int32_t>{5, 56, 112, 157}));
    ASSERT_TRUE(three.SavePng(PictureFile("tab_strip_three")));
    EXPECT_EQ(three.At(70, 0), kOutlineGrey) << "the selected tab's top edge";
    EXPECT_EQ(three.At(56, 8), kOutlineGrey) << "its left side";
    EXPECT_EQ(three.At(70, 1), kWhite) << "its highlight one pixel inside";
    EXPECT_EQ(three.At(0, 40), kOutlineGrey) << "the panel's left border";
    EXPECT_EQ(three.At(1, 40), kWhite) << "the panel's highlight";
    EXPECT_EQ(three.At(299, 40), kOutlineGrey) << "the panel's right border";
    EXPECT_EQ(three.At(200, 5), kBackground) << "the tab row";
    // With an inset of 50 the tab row's background stops at 250 of the 300 pixels, while the panel
    // below still reaches the right border at 299.
    EXPECT_EQ(three.At(270, 5), kWhite) << "the right inset is left alone";
    EXPECT_EQ(three.At(20, 15), kOutlineGrey) << "the baseline left of the selected tab";
    EXPECT_EQ(three.At(90, 15), kBackground) << "the selected tab is open to the panel";
    EXPECT_TRUE(Logged("text 10,13 Layout")) << "labels at (x + 5, T + 13)";
    EXPECT_TRUE(Logged("text 61,13 Tiling"));

    const standin::Picture first = Strip({"Layout", "Tiling"}, 0, false, 0, &edges);
    // The same two words as before, but now the first is selected and takes the wider 56 pixels,
    // which moves the edge between them from 56 to 61.
    EXPECT_EQ(edges, (std::vector<int32_t>{5, 61, 112}));
    EXPECT_EQ(first.At(80, 0), kDisabledGrey) << "a disabled strip's other tab";
    ASSERT_TRUE(first.SavePng(PictureFile("tab_strip_disabled")));

    // One label is drawn as the selected tab whatever the selection says.
    const standin::Picture one = Strip({"Layout"}, 3, true, 0, &edges);
    // The selection 3 is out of range for one label. The width of 56 is that of a selected tab,
    // and the open baseline at row 15 confirms it.
    EXPECT_EQ(edges, (std::vector<int32_t>{5, 61}));
    EXPECT_EQ(one.At(20, 0), kOutlineGrey);
    EXPECT_EQ(one.At(20, 15), kBackground);
    ASSERT_TRUE(one.SavePng(PictureFile("tab_strip_one")));
}

TEST_F(PainterTest, StripsAcceptClicksOnlyInTheirStates) {
    hostsdk::ItemRef layout = UserItem(kLayoutTabStripItem, {0, 0, 300, 60}, DrawLayoutTabStrip);
    sADMItem->ItemSetTrackProc(layout, TrackLayoutTab);
    hostsdk::ItemRef separation = UserItem(kSeparationTabStripItem, {0, 100, 300, 160}, DrawSeparationTabStrip);
    sADMItem->ItemSetTrackProc(separation, TrackSeparationTab);
    // Both strips have to be drawn before the first press, because drawing is what fills the edges
    // in the settings.
    standin::RenderItem(layout);
    standin::RenderItem(separation);
    EXPECT_EQ(gSettings->layoutTabEdges[1], 61) << "the edges come from the drawing";

    // A press is a drag that ends where it began. The position is relative to the item: the
    // separation strip starts at y 100 in the dialog, yet is pressed at y 5.
    auto press = [&](int32_t item, int32_t x, int32_t y) {
        std::string error;
        standin::DialogAction drag;
        drag.verb = "drag";
        drag.item = item;
        drag.from = drag.to = {x, y};
        EXPECT_TRUE(standin::RunDialogAction(dialog_, drag, &error)) << error;
    };
    const struct {
        int16_t layoutMode;
        int16_t tiles;
        int16_t layoutTab;    // after a press on the second layout tab
        int32_t separation;  // after a press on the third separation tab's place
    } cases[] = {
        {0, 0, 1, 0}, {2, 0, 1, 0}, {1, 0, 0, 0}, {3, 1, 0, 0}, {0, 1, 1, 2},
    };
    // Each case starts from the first tab in both strips, so a value of 0 afterwards means the
    // press was ignored. The layout strip reacts with tomboState 0 and 2 but not with 1 and 3; in
    // these cases the separation strip reacts only with tomboState 0 and one tile.
    for (const auto& c : cases) {
        gSettings->tomboState = c.layoutMode;
        gSettings->collected.tileCount = c.tiles;
        gSettings->layoutTab = 0;
        gSettings->separation = 0;
        // The press below takes its place from separationTabEdges, so the strip is drawn again
        // first to bring those edges in line with this case's state.
        standin::RenderItem(separation);
        // 70 lies in the second layout tab whichever of the two is selected: that tab starts at 61
        // when the first is selected and at 56 when it is selected itself.
        press(kLayoutTabStripItem, 70, 5);
        press(kSeparationTabStripItem, gSettings->separationTabEdges[2] + 1, 5);
        EXPECT_EQ(gSettings->layoutTab, c.layoutTab) << c.layoutMode << "/" << c.tiles;
        EXPECT_EQ(gSettings->separation, c.separation) << c.layoutMode << "/" << c.tiles;
    }
    // Back to a state in which the strip does accept presses, so that only the row can be the
    // reason for ignoring this one.
    gSettings->tomboState = 0;
    gSettings->layoutTab = 0;
    press(kLayoutTabStripItem, 70, 16);
    EXPECT_EQ(gSettings->layoutTab, 0) << "below the tab row";
}

struct RulerCase {
    const char* unit;
    double pixelsPerUnit;
};

TEST_F(PainterTest, RulersInEveryUnitAndOnBothSides) {
    const RulerCase units[] = {{"<kUnitCm>", 100}, {"<kUnitMm>", 12}, {"<kUnitInch>", 96}, {"<kUnitPt>", 3}};
    hostsdk::ItemRef horizontal = UserItem(178, {0, 0, 400, 20}, DrawRuler);
    hostsdk::ItemRef vertical = UserItem(179, {0, 0, 20, 300}, DrawRuler);
    for (const RulerCase& u : units) {
        std::snprintf(gSettings->unit, sizeof gSettings->unit, "%s", u.unit);
        // Pixels per point, the scale that both the preview zoom and ComputeRulerTicks use: 96
        // pixels an inch gives 96 / 72, or about 1.33.
        const double s = u.pixelsPerUnit / RulerUnitStep(u.unit);
        gSettings->previewZoom = static_cast<float>(s);
        gSettings->previewScrollX = gSettings->previewScrollY = 0;
        for (int32_t originLeft : {1, 0}) {
            gSettings->originOnLeft = originLeft;
            // The labels are read from the log further down, so it may hold just the horizontal
            // ruler's drawing. That is also why the vertical ruler is rendered only after they
            // have been read.
            standin::ClearDrawLog();
            const standin::Picture h = standin::RenderItem(horizontal);
            const RulerTicks ticks = ComputeRulerTicks(400, s, 0, RulerUnitStep(u.unit));
            // Cuts the unit's name out of its key for the file name: "<kUnitCm>" has 9 characters,
            // so 2 are taken from position 6, giving "Cm_left" or "Cm_right".
            const std::string name = std::string(u.unit).substr(6, std::string(u.unit).size() - 7) +
                                     (originLeft ? "_left" : "_right");
            ASSERT_TRUE(h.SavePng(PictureFile("ruler_h_" + name)));
            // With the origin on the right the ruler is mirrored within its 400 pixels, so a tick
            // computed at 0 is expected at column 399. The ticks themselves are computed the same
            // way for both sides.
            auto X = [&](int32_t p) { return originLeft ? p : 399 - p; };
            for (size_t i = 1; i < ticks.major.size() && ticks.major[i] < 400; ++i)
                EXPECT_EQ(h.At(X(ticks.major[i]), 18), kBlack) << name << " major " << i;
            // Away from the labels: the third minor tick and the first half tick.
            EXPECT_EQ(h.At(X(ticks.minor[2]), 1), kBlack) << name;
            EXPECT_EQ(h.At(X(ticks.minor[2]), 5), kWhite) << name << " minor ticks are 2 pixels";
            EXPECT_EQ(h.At(X(ticks.half[0]), 3), kBlack) << name;
            EXPECT_EQ(h.At(X(ticks.half[0]), 6), kWhite) << name << " half ticks end at 4";

            // Labels grow away from the origin.
            std::vector<std::pair<int, long>> labels;
            for (const std::string& line : standin::DrawLog()) {
                int x = 0, y = 0;
                long value = 0;
                // Only text lines with a numeric label yield all three values; fills, lines and
                // other text are passed over.
                if (std::sscanf(line.c_str(), "text %d,%d %ld", &x, &y, &value) == 3) labels.push_back({x, value});
            }
            ASSERT_GE(labels.size(), 2u) << name;
            std::sort(labels.begin(), labels.end());
            // After sorting by x, the leftmost label must be the smallest when the origin is on
            // the left and the largest when it is on the right.
            EXPECT_EQ(labels.front().second < labels.back().second, originLeft == 1) << name;

            const standin::Picture v = standin::RenderItem(vertical);
            ASSERT_TRUE(v.SavePng(PictureFile("ruler_v_" + name)));
            const RulerTicks vt = ComputeRulerTicks(300, s, 0, RulerUnitStep(u.unit));
            // The vertical ruler counts upward from its bottom row, 299, for both origin sides.
            // The side only moves its baseline, to column 18 or column 0.
            EXPECT_EQ(v.At(10, 299 - vt.major[1]), kBlack) << name << " major ticks cross the ruler";
            EXPECT_EQ(v.At(originLeft ? 18 : 0, 150), kBlack) << name << " the baseline";
        }
    }
}

TEST_F(PainterTest, IconButtonsShowThePictureOfTheirState) {
    const hostsdk::DialogRect rect{0, 0, 24, 24};
    hostsdk::ItemRef button =
        sADMDialog->DialogCreateItem(dialog_, 30, hostsdk::kPictureRadioButtonType, &rect, nullptr, nullptr);
    sADMItem->ItemSetDrawProc(button, DrawIconButton);
    sADMItem->ItemSetPictureID(button, 10);
    sADMItem->ItemSetSelectedPictureID(button, 11);
    sADMItem->ItemSetDisabledPictureID(button, 12);
    // clang-format off
    const struct {
        // Hidden comes first and gives no picture, then disabled, which wins over the on state; on
        // and off matter only for a visible, enabled button.
        bool visible, enabled, on;
        int32_t picture;
    } cases[] = {
        {true, true, false, 10}, {true, true, true, 11}, {true, false, true, 12}, {true, false, false, 12},
        {false, true, true, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        sADMItem->ItemShow(button, c.visible);
        sADMItem->ItemEnable(button, c.enabled);
        sADMItem->ItemSetBooleanValue(button, c.on);
        EXPECT_EQ(IconButtonPicture(button), c.picture) << c.visible << c.enabled << c.on;
        standin::ClearDrawLog();
        standin::RenderItem(button);
        const auto& log = standin::DrawLog();
        ASSERT_FALSE(log.empty());
        // Checking the last log line means that the picture has to be drawn on top of whatever
        // precedes it. A hidden button ends with the fill of its whole rectangle instead.
        EXPECT_EQ(log.back(), c.picture ? "picture " + std::to_string(c.picture) + " 0,0" : "fillrect 0,0,24,24");
    }
    // The fill is the colour the user data points to.
    const hostsdk::DialogRGB green{0x0000, 0x8000, 0x0000};
    // The button is still hidden from the last case, so no picture covers the fill at its centre.
    // The item holds a pointer to a local colour, which has to stay alive while the item is
    // rendered.
    sADMItem->ItemSetUserData(button, const_cast<hostsdk::DialogRGB*>(&green));
    EXPECT_EQ(standin::RenderItem(button).At(12, 12), 0xFF008000u);
    sADMItem->ItemSetUserData(button, nullptr);
    // Without user data the fill falls back to the dialog's background grey.
    EXPECT_EQ(standin::RenderItem(button).At(12, 12), kBackground);

    // The banner is the plug-in's own picture 451 (resources/Pictures).
    standin::ClearDrawLog();
    hostsdk::ImageRef image = sADMImage->ImageCreate(260, 60);
    DrawPlotDialogBanner(dialog_, sADMImage->ImageBeginDrawer(image));
    sADMImage->ImageEndDrawer(image);
    const standin::Picture banner = standin::ImagePicture(image);
    sADMImage->ImageDestroy(image);
    EXPECT_TRUE(Logged("picture 451 52,10"));
    // Column 51 is just left of the picture's origin at 52, so the banner must leave it white,
    // while the point checked next lies 12 pixels across and 8 down inside the picture.
    EXPECT_EQ(banner.At(51, 20), kWhite);
    EXPECT_NE(banner.At(52 + 12, 10 + 8), kWhite) << "the picture's mark";
    ASSERT_TRUE(banner.SavePng(PictureFile("banner")));
}

}  // namespace
}  // namespace plexant::testing
