// The whole road: plexhost opens the sample sticker sheet, "Plexant Plot"
// runs the plot dialog with a scripted layout change, Plot and the parameter
// dialog's Plot send the job over a pty to plotsim, and the cut plotsim
// recorded is compared with the document's geometry as the layout placed it:
// origin, scale, copies, rotation and mirror, each against the plain plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/plexhost_plot.h"

namespace plexant::testing {
namespace {

struct Box {
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    void Add(double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    }
    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
};

struct Cut {
    Box all;
    std::vector<Box> paths;  // each path's box, mm
};

// Runs one plot of the sticker sheet with the given plot-dialog actions; the
// boxes of the cut plotsim recorded.
Cut PlotWith(const std::string& name, const std::vector<std::string>& actions) {
    const std::vector<RecordedPath> paths =
        PlotThroughPlotsim(name, "<kTarnSeries>", std::string(PLEXANT_SOURCE_DIR) + "/examples/sticker_sheet.svg",
                           PlotDialogScript(actions));
    Cut cut;
    for (const RecordedPath& path : paths) {
        Box box;
        for (const auto& [x, y] : path.points) {
            box.Add(x, y);
            cut.all.Add(x, y);
        }
        if (path.points.size() > 1) cut.paths.push_back(box);
    }
    return cut;
}

constexpr double kTolerance = 0.05;  // mm: a step or two

class PlotToPlotsim : public ::testing::Test {
protected:
    // Both builds run the plot dialog; host 19 on its own dialog manager.
    static void SetUpTestSuite() {
        base_ = PlotWith("base", {});
    }
    static Cut base_;
};
Cut PlotToPlotsim::base_;

TEST_F(PlotToPlotsim, ThePlainPlotIsTheArtAtTheOrigin) {
    // The sticker sheet's art spans 306 x 180 pt.
    ASSERT_EQ(base_.paths.size(), 7u);
    EXPECT_NEAR(base_.all.Width(), 306 * 25.4 / 72, kTolerance);
    EXPECT_NEAR(base_.all.Height(), 180 * 25.4 / 72, kTolerance);
    EXPECT_NEAR(base_.all.left, 0, 0.2);
    EXPECT_NEAR(base_.all.bottom, 0, 0.2);
}

TEST_F(PlotToPlotsim, OriginScaleCopiesRotationAndMirrorPlaceTheCut) {
    const double w = base_.all.Width(), h = base_.all.Height();
    {
        const Cut cut = PlotWith("origin", {"set 21 20", "set 23 10"});
        EXPECT_NEAR(cut.all.left - base_.all.left, 20, kTolerance);
        EXPECT_NEAR(cut.all.bottom - base_.all.bottom, 10, kTolerance);
        EXPECT_NEAR(cut.all.Width(), w, kTolerance);
    }
    {
        const Cut cut = PlotWith("scale", {"set 31 50"});
        EXPECT_NEAR(cut.all.Width(), w / 2, kTolerance);
        EXPECT_NEAR(cut.all.Height(), h / 2, kTolerance);
    }
    {
        const Cut cut = PlotWith("copies", {"set 39 2", "set 44 10"});
        EXPECT_EQ(cut.paths.size(), 2 * base_.paths.size());
        EXPECT_NEAR(cut.all.Width(), 2 * w + 10, kTolerance);
        EXPECT_NEAR(cut.all.Height(), h, kTolerance);
    }
    {
        const Cut cut = PlotWith("rotation", {"click 59"});
        EXPECT_NEAR(cut.all.Width(), h, kTolerance);
        EXPECT_NEAR(cut.all.Height(), w, kTolerance);
        ASSERT_EQ(cut.paths.size(), base_.paths.size());
        // Every path turned: its box's sides exchanged.
        std::vector<std::pair<double, double>> a, b;
        for (const Box& p : base_.paths) a.emplace_back(std::round(p.Height() * 10), std::round(p.Width() * 10));
        for (const Box& p : cut.paths) b.emplace_back(std::round(p.Width() * 10), std::round(p.Height() * 10));
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].first, b[i].first, 1) << i;
            EXPECT_NEAR(a[i].second, b[i].second, 1) << i;
        }
    }
    {
        const Cut cut = PlotWith("mirror", {"click 75"});
        EXPECT_NEAR(cut.all.Width(), w, kTolerance);
        ASSERT_EQ(cut.paths.size(), base_.paths.size());
        // Every path's box, reflected across the plot's middle, is one of the plain plot's.
        const double axis = base_.all.left + base_.all.right;
        for (const Box& p : cut.paths) {
            const double left = axis - p.right, right = axis - p.left;
            const bool found = std::any_of(base_.paths.begin(), base_.paths.end(), [&](const Box& q) {
                return std::abs(q.left - left) < 0.1 && std::abs(q.right - right) < 0.1 &&
                       std::abs(q.bottom - p.bottom) < 0.1 && std::abs(q.top - p.top) < 0.1;
            });
            EXPECT_TRUE(found) << p.left << ".." << p.right;
        }
    }
}

}  // namespace
}  // namespace plexant::testing
