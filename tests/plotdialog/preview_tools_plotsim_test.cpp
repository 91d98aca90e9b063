// The preview's mouse tools end to end: plexhost runs the plot dialog with
// a script that drags in the preview, Plot sends the job over a pty to
// plotsim, and the cut it recorded is compared with the plain plot: the
// layout tool moves the whole cut, the select tool moves one path against
// the others, and the put-back button gives the plain plot again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/plexhost_plot.h"

namespace plexant::testing {
namespace {

constexpr double kPt = 25.4 / 72;    // mm
constexpr double kToolsTolerance = 0.05;  // mm: a step or two

// Two 30 pt squares 60 pt apart; at 100 % with the origin 50 mm in, the
// left one shows in the preview from x 142 to 172 and y 370 to 400.
constexpr const char* kSquares = R"(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="360pt" height="216pt" viewBox="0 0 360 216">
  <g inkscape:groupmode="layer" inkscape:label="Cut">
    <rect x="10" y="150" width="30" height="30" fill="none" stroke="#000000"/>
    <rect x="100" y="150" width="30" height="30" fill="none" stroke="#000000"/>
  </g>
</svg>)";

struct ToolsBox {
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
};

// The boxes of the paths plotsim recorded, from left to right.
std::vector<ToolsBox> PlotToolsWith(const std::string& name, std::vector<std::string> actions) {
    const std::filesystem::path folder = std::filesystem::path(PLEXANT_BIN_DIR) / "preview";
    std::filesystem::create_directories(folder);
    const std::string document = (folder / "two_squares.svg").string();
    std::ofstream(document) << kSquares;
    // The view at 100 % at the sheet's corner, the plot 50 mm in.
    actions.insert(actions.begin(), {"set 186 100", "set 21 50"});
    const std::vector<RecordedPath> paths =
        PlotThroughPlotsim(name, "<kTarnSeries>", document, PlotDialogScript(actions), nullptr,
                           {"Plexant51\tDialogBounds\trect\t100 100 894 634"});
    std::vector<ToolsBox> boxes;
    for (const RecordedPath& path : paths) {
        if (path.points.size() < 2) continue;
        ToolsBox b;
        for (const auto& [x, y] : path.points) {
            b.left = std::min(b.left, x), b.right = std::max(b.right, x);
            b.bottom = std::min(b.bottom, y), b.top = std::max(b.top, y);
        }
        boxes.push_back(b);
    }
    std::sort(boxes.begin(), boxes.end(), [](const ToolsBox& a, const ToolsBox& b) { return a.left < b.left; });
    return boxes;
}

void ExpectShifted(const ToolsBox& box, const ToolsBox& reference, double dx, double dy, const char* what) {
    EXPECT_NEAR(box.left - reference.left, dx, kToolsTolerance) << what;
    EXPECT_NEAR(box.right - reference.right, dx, kToolsTolerance) << what;
    EXPECT_NEAR(box.bottom - reference.bottom, dy, kToolsTolerance) << what;
    EXPECT_NEAR(box.top - reference.top, dy, kToolsTolerance) << what;
}

class PreviewToolsToPlotsim : public ::testing::Test {
protected:
    void SetUp() override {
        if (base_.empty()) base_ = PlotToolsWith("base", {});
        ASSERT_EQ(base_.size(), 2u);
    }
    static std::vector<ToolsBox> base_;
};
std::vector<ToolsBox> PreviewToolsToPlotsim::base_;

TEST_F(PreviewToolsToPlotsim, TheLayoutToolDragsTheWholeCut) {
    EXPECT_NEAR(base_[0].left, 50, 0.2);
    // 30 pixels right and 20 up at 100 %: the origin moves 30 and 20 points.
    const std::vector<ToolsBox> cut = PlotToolsWith("layout_drag", {"drag 180 156 385 186 365 steps 3"});
    ASSERT_EQ(cut.size(), 2u);
    ExpectShifted(cut[0], base_[0], 30 * kPt, 20 * kPt, "left square");
    ExpectShifted(cut[1], base_[1], 30 * kPt, 20 * kPt, "right square");
}

TEST_F(PreviewToolsToPlotsim, TheSelectToolMovesOnePathAndPutBackGivesThePlainPlot) {
    const std::vector<std::string> move = {"click 175", "drag 180 156 385 136 385 steps 4"};
    const std::vector<ToolsBox> moved = PlotToolsWith("select_move", move);
    ASSERT_EQ(moved.size(), 2u);
    ExpectShifted(moved[0], base_[0], -20 * kPt, 0, "the moved square");
    ExpectShifted(moved[1], base_[1], 0, 0, "the other square stays on the sheet");

    std::vector<std::string> back = move;
    back.push_back("click 73");
    const std::vector<ToolsBox> restored = PlotToolsWith("select_restore", back);
    ASSERT_EQ(restored.size(), 2u);
    ExpectShifted(restored[0], base_[0], 0, 0, "left square back");
    ExpectShifted(restored[1], base_[1], 0, 0, "right square where it was");
}

}  // namespace
}  // namespace plexant::testing
