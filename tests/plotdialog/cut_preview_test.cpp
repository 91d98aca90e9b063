// The cut preview's pieces: the fit of the imported art into the preview
// item, the delivery step, and the drawing of the simulation from
// hand-made point lists, read back from the drawer's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plotdialog/cut_preview.h"
#include "plotdialog/cut_simulation_dialog.h"
#include "shell/host_memory.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

using hostsdk::IntRect;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

constexpr IntRect kItem{0, 0, 584, 514};

class CutPreviewTest : public DialogTest {
protected:
    void TearDown() override {
        FreePreviewPointLists(&paths_);
        DialogTest::TearDown();
    }

    void Add(const std::vector<std::pair<int32_t, int32_t>>& points, int32_t clockwise = 0) {
        PreviewPath path{0, nullptr, clockwise};
        for (const auto& [x, y] : points) {
            const int32_t xy[2] = {x, y};
            ASSERT_EQ(AppendToBlockArray(xy, &path.points, sizeof xy, path.pointCount), 0);
            ++path.pointCount;
        }
        paths_.push_back(path);
    }

    // The simulation's drawer calls at a tool position.
    std::vector<std::string> Draw(float position) {
        gCutPreviewState.totalLength = 0;
        for (const PreviewPath& p : paths_)
            for (int32_t i = 1; i < p.pointCount; ++i) {
                const auto a = PreviewPoint(p, i - 1), b = PreviewPoint(p, i);
                gCutPreviewState.totalLength += std::hypot(float(b.h - a.h), float(b.v - a.v));
            }
        gCutPreviewState.position = position;
        hostsdk::ImageRef image = sADMImage->ImageCreate(584, 514);
        hostsdk::DrawerRef d = sADMImage->ImageBeginDrawer(image);
        standin::ClearDrawLog();
        EXPECT_EQ(DrawCutSimulation(0, d, paths_), 0);
        std::vector<std::string> log = standin::DrawLog();
        sADMImage->ImageEndDrawer(image);
        sADMImage->ImageDestroy(image);
        return log;
    }

    static int Count(const std::vector<std::string>& log, const std::string& prefix) {
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    void AllMarks(bool on) {
        SettingsBlock& s = *gSettings;
        s.pvCutDirection = s.pvArrow = s.pvStartPosition = s.pvEndPosition = s.pvToolUp = s.pvCutOrder =
            s.pvToolPosition = on ? 1 : 0;
    }

    PreviewPathArray paths_;
};

TEST_F(CutPreviewTest, TheFitKeepsTheArtInsideTheMarginsWithNoNonFiniteValue) {
    // clang-format off
    const struct {
        RealRect art;
        bool originRight;
        bool fits;
    } cases[] = {
        {{0, 10, 1000, 0}, false, true},      // wide
        {{0, 1000, 10, 0}, true, true},       // tall, turned
        {{-50, 20, 250, 20}, false, true},    // no height: a straight cut
        {{30, 400, 30, -100}, true, true},    // no width
        {{5, 5, 5, 5}, false, false},         // a single dot
        {{5, 5, 5, 5}, true, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        RealMatrix m{};
        const bool fits = PreviewMatrixFor(c.art, c.originRight, kItem, &m);
        EXPECT_EQ(fits, c.fits);
        for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) EXPECT_TRUE(std::isfinite(v));
        if (!fits) continue;
        float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
        for (RealPoint corner : {RealPoint{c.art.left, c.art.bottom}, RealPoint{c.art.right, c.art.top},
                                 RealPoint{c.art.left, c.art.top}, RealPoint{c.art.right, c.art.bottom}}) {
            RealPoint p{};
            sAIRealMath->TransformPoint(&m, &corner, &p);
            minX = std::min(minX, p.h), maxX = std::max(maxX, p.h);
            minY = std::min(minY, p.v), maxY = std::max(maxY, p.v);
        }
        EXPECT_GE(minX, 10 - 0.01f);
        EXPECT_LE(maxX, 574 + 0.01f);
        EXPECT_GE(minY, 10 - 0.01f);
        EXPECT_LE(maxY, 504 + 0.01f);
        // Centred: equal margins on both axes.
        EXPECT_NEAR(minX - 10, 574 - maxX, 0.01f);
        EXPECT_NEAR(minY - 10, 504 - maxY, 0.01f);
        if (!c.originRight) {  // y down: the art's top is the picture's smaller y
            RealPoint top{c.art.left, c.art.top}, bottom{c.art.left, c.art.bottom}, a{}, b{};
            sAIRealMath->TransformPoint(&m, &top, &a);
            sAIRealMath->TransformPoint(&m, &bottom, &b);
            EXPECT_LE(a.v, b.v);
        }
    }
}

TEST_F(CutPreviewTest, TheDeliveryStepShrinksOnlyForAUsableRatio) {
    SettingsBlock& s = *gSettings;
    // clang-format off
    const struct {
        float width, height, originX, originY, pageW, pageH, step;
    } cases[] = {
        {200, 100, 0, 0, 400, 400, 0.025f},          // fits the page
        {800, 100, 0, 0, 400, 400, 0.0125f},         // twice as wide as the page
        {200, 100, -200, 0, 400, 400, 0.025f},       // reaches back to its origin: no ratio
        {200, 100, -300, 0, 400, 400, 0.025f},       // beyond it: a negative ratio
        {200, 100, 0, 0, -28.3f, -28.3f, 0.025f},    // a 1 cm page: nothing available
    };
    // clang-format on
    for (const auto& c : cases) {
        s.totalWidth = c.width, s.totalHeight = c.height, s.originX = c.originX, s.originY = c.originY;
        const float step = PreviewDeliveryStep(c.pageW, c.pageH);
        EXPECT_TRUE(std::isfinite(step));
        EXPECT_NEAR(step, c.step, 1e-6f) << c.width << " " << c.originX << " " << c.pageW;
    }
}

TEST_F(CutPreviewTest, ArrowsComeAtTwentyPixelsAndThenEveryHundred) {
    std::vector<std::pair<int32_t, int32_t>> line;
    for (int32_t x = 0; x <= 300; x += 10) line.emplace_back(x + 10, 50);
    Add(line);
    AllMarks(false);
    gSettings->pvCutDirection = gSettings->pvArrow = 1;
    const std::vector<std::string> log = Draw(1000);
    EXPECT_EQ(Count(log, "line 30,50 "), 2);
    EXPECT_EQ(Count(log, "line 130,50 "), 2);
    EXPECT_EQ(Count(log, "line 230,50 "), 2);
    EXPECT_EQ(Count(log, "line "), 6);
}

TEST_F(CutPreviewTest, ThePositionDecidesWhatIsDrawnAndWhichEndsAreMarked) {
    Add({{10, 10}, {110, 10}});
    Add({{10, 100}, {110, 100}, {110, 200}});
    AllMarks(true);
    gSettings->pvArrow = 0;
    {
        const auto log = Draw(0);  // nothing cut yet
        EXPECT_EQ(Count(log, "polyline"), 0);
        EXPECT_EQ(Count(log, "filloval"), 0);
    }
    {
        const auto log = Draw(150);  // inside the second path
        EXPECT_EQ(Count(log, "polyline 10,10 110,10"), 1);
        EXPECT_EQ(Count(log, "polyline 10,100 110,100"), 1);  // its first segment, drawn whole
        EXPECT_EQ(Count(log, "fillrect 108,8,112,12"), 1);    // end of the first
        EXPECT_EQ(Count(log, "fillrect 108,198,112,202"), 0); // none of the second yet
        EXPECT_EQ(Count(log, "line 110,10 10,100"), 1);       // the tool-up move
        EXPECT_EQ(Count(log, "filloval 106,96,114,104"), 1);  // the tool
    }
    {
        const auto log = Draw(299.5f);  // within a pixel of the end
        EXPECT_EQ(Count(log, "fillrect 108,198,112,202"), 1);
    }
}

TEST_F(CutPreviewTest, APathWithoutPointsIsNumberedButNeverRead) {
    Add({{10, 10}, {60, 10}});
    Add({});
    Add({{10, 100}, {60, 100}});
    AllMarks(true);
    const auto log = Draw(1000);
    EXPECT_EQ(Count(log, "polyline"), 2);
    EXPECT_EQ(Count(log, "text 10,5 1"), 1);
    EXPECT_EQ(Count(log, "text 10,95 3"), 1);
    EXPECT_EQ(Count(log, "line 60,10 10,100"), 1);  // the tool-up move skips the empty path
}

TEST_F(CutPreviewTest, AStoredRateOutsideItsRangeIsHeldToIt) {
    for (const auto& [stored, used] : {std::pair{0, 1}, {-5, 1}, {4, 4}, {10, 10}, {11, 10}}) {
        gSettings->pvRate = stored;
        EXPECT_EQ(CutPreviewRate(), used);
    }
}

}  // namespace
}  // namespace plexant::testing
