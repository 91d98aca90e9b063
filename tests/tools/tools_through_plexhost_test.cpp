// The start-point and cut-direction tools as a user drives them through
// plexhost: a script clicks with them, saves the annotated view and the
// document, and on the host-15 build plots to plotsim, where each path's
// recorded cut starts at the anchor and runs in the sense the clicks set,
// through copies and a rotation in the plot dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "support/files.h"
#include "support/plexhost_plot.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

// A closed pentagon, an open path of three segments and a compound path of
// two squares; points are SVG's, y down from the page's top (200).
constexpr const char* kToolsDocument =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="300pt" height="200pt" viewBox="0 0 300 200">
<path d="M 20 20 L 80 20 L 90 60 L 50 90 L 10 60 Z" fill="none" stroke="black"/>
<path d="M 110 20 L 150 20 L 150 60 L 190 60" fill="none" stroke="black"/>
<path d="M 200 100 L 290 100 L 290 190 L 200 190 Z M 220 120 L 220 170 L 270 170 L 270 120 Z"
      fill="none" stroke="black"/>
</svg>)";

// The paths by their left edges, and their first anchors (document points: y = 200 - SVG y).
enum PathIndex { kPentagon, kOpen, kOuter, kInner, kPathCount };
const double kLeftEdges[kPathCount] = {10, 110, 200, 220};
const std::vector<std::vector<std::pair<double, double>>> kAnchors = {
    {{20, 180}, {80, 180}, {90, 140}, {50, 110}, {10, 140}},
    {{110, 180}, {150, 180}, {150, 140}, {190, 140}},
    {{200, 100}, {290, 100}, {290, 10}, {200, 10}},
    {{220, 80}, {220, 30}, {270, 30}, {270, 80}},
};
// Script lines: a click on an anchor with the start-point tool, on a curve with the direction tool.
std::string StartAt(PathIndex path, int anchor) {
    const auto& a = kAnchors[path][static_cast<size_t>(anchor)];
    return "tool \"Start Point Tool\" click " + std::to_string(a.first) + " " + std::to_string(a.second);
}
std::string ReverseAt(PathIndex path) {
    const auto& a = kAnchors[path][0];
    const auto& b = kAnchors[path][1];
    return "tool \"Cut Direction Tool\" click " + std::to_string((a.first + b.first) / 2) + " " +
           std::to_string((a.second + b.second) / 2);
}

class ToolsThroughPlexhost : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(DocumentFile(), kToolsDocument); }
    std::string DocumentFile() const { return folder_.File("paths.svg"); }
    TempFolder folder_{"plexant-tools"};
};

// Each saved path's anchors as indices of the first ones, such as "34012".
std::vector<std::string> SavedOrders(const std::string& file) {
    standin::Document doc;
    std::string error;
    EXPECT_TRUE(standin::ReadSvgFile(file, &doc, &error)) << error;
    std::vector<std::string> orders(kPathCount);
    for (standin::ArtId id : doc.AllArt()) {
        const standin::Art& art = *doc.GetArt(id);
        if (art.type != standin::ArtType::Path || art.segments.empty()) continue;
        double left = 1e300;
        for (const standin::Segment& s : art.segments) left = std::min(left, s.p.h);
        for (int path = 0; path < kPathCount; ++path) {
            if (std::abs(left - kLeftEdges[path]) > 0.01) continue;
            const auto& anchors = kAnchors[static_cast<size_t>(path)];
            for (const standin::Segment& s : art.segments) {
                char index = '?';
                for (size_t k = 0; k < anchors.size(); ++k)
                    if (std::abs(anchors[k].first - s.p.h) < 0.01 && std::abs(anchors[k].second - s.p.v) < 0.01)
                        index = static_cast<char>('0' + k);
                orders[path] += index;
            }
        }
    }
    return orders;
}

TEST_F(ToolsThroughPlexhost, ClicksChangeTheSavedPathsAndTheViewShowsThem) {
    const std::string marks = folder_.File("marks.png"), arrows = folder_.File("arrows.png");
    const std::string saved = folder_.File("saved.svg"), script = folder_.File("script");
    WriteFile(script, "view 2 0 200\n"
                      "tool \"Start Point Tool\" track 0 0\n" +
                          StartAt(kPentagon, 3) + "\n" +
                          "tool \"Start Point Tool\" click 20 20\n"  // nothing there
                          "annotate \"" + marks + "\"\n" +
                          ReverseAt(kOpen) + "\n" +
                          "annotate \"" + arrows + "\"\n");
    std::string output;
    ASSERT_EQ(RunPlexhost("--open '" + DocumentFile() + "' --script '" + script + "' --save '" + saved + "'", &output),
              0)
        << output;
    EXPECT_NE(output.find("track -> 0, cursor 145"), std::string::npos) << output;
    const std::vector<std::string> expected = {"34012", "3210", "0123", "0123"};
    EXPECT_EQ(SavedOrders(saved), expected);

    // At view 2 a document point (x, y) is pixel (2x, 2 (200 - y)).
    const standin::Picture start = standin::Picture::ReadPng(marks);
    ASSERT_EQ(start.width, 800);
    EXPECT_EQ(start.At(100, 180), 0xFFFF0000u) << "the red start mark on the clicked anchor";
    EXPECT_EQ(start.At(40, 40), 0xFF0000FFu) << "the former first anchor, a blue square now";
    EXPECT_EQ(start.At(220, 40), 0xFFFF0000u) << "the open path's start";
    const uint32_t inner = start.At(300, 40);
    EXPECT_TRUE(inner != 0xFFFF0000u && inner != 0xFF0000FFu) << "an inner anchor of an open path is not marked";
    // The pentagon runs clockwise: red arrowheads (the factory colour); the open path black ones.
    const standin::Picture direction = standin::Picture::ReadPng(arrows);
    ASSERT_EQ(direction.width, 800);
    int red = 0, black = 0;
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 200; ++x) red += direction.At(x, y) == 0xFFFF0000u ? 1 : 0;
        for (int32_t x = 210; x < 400; ++x) black += direction.At(x, y) == 0xFF000000u ? 1 : 0;
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(black, 20);
}

// ---- To the plotter ------------------------------------------------------------------------

// The recorded paths as the document's, each a string of anchor indices in
// cutting order, such as "340123" for a closed path cut from anchor 3 (back
// to it at the end). Paths are told apart by their point count and size;
// each point is named by the base run's nearest point.
class PlotRecord {
public:
    explicit PlotRecord(const std::vector<RecordedPath>& base) {
        for (const RecordedPath& path : base) base_.push_back(path);
    }
    // For each of the document's paths, the orders of its recorded copies.
    std::vector<std::vector<std::string>> Orders(const std::vector<RecordedPath>& run) const {
        std::vector<std::vector<std::string>> orders(kPathCount);
        for (const RecordedPath& path : run) {
            const int b = MatchingBase(path);
            if (b < 0) {
                ADD_FAILURE() << "a recorded path unlike the base run's";
                continue;
            }
            std::string order;
            for (const auto& p : path.points) order += NearestIndex(base_[static_cast<size_t>(b)], p);
            orders[static_cast<size_t>(Kind(base_[static_cast<size_t>(b)]))].push_back(order);
        }
        return orders;
    }

private:
    struct Box {
        double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    };
    static Box BoxOf(const RecordedPath& path) {
        Box b;
        for (const auto& [x, y] : path.points) {
            b.left = std::min(b.left, x), b.right = std::max(b.right, x);
            b.bottom = std::min(b.bottom, y), b.top = std::max(b.top, y);
        }
        return b;
    }
    // Which document path a base path is: by its points and area.
    int Kind(const RecordedPath& path) const {
        if (path.points.size() == 6) return kPentagon;
        if (path.points.size() == 4) return kOpen;
        const Box b = BoxOf(path);
        double largest = 0;
        for (const RecordedPath& other : base_) {
            const Box o = BoxOf(other);
            if (other.points.size() == 5) largest = std::max(largest, (o.right - o.left) * (o.top - o.bottom));
        }
        return (b.right - b.left) * (b.top - b.bottom) >= largest ? kOuter : kInner;
    }
    int MatchingBase(const RecordedPath& path) const {
        const Box b = BoxOf(path);
        for (size_t i = 0; i < base_.size(); ++i) {
            const Box o = BoxOf(base_[i]);
            const bool sameBox = std::abs(o.left - b.left) < 0.1 && std::abs(o.right - b.right) < 0.1 &&
                                 std::abs(o.bottom - b.bottom) < 0.1 && std::abs(o.top - b.top) < 0.1;
            if (base_[i].points.size() == path.points.size() && sameBox) return static_cast<int>(i);
        }
        return -1;
    }
    static char NearestIndex(const RecordedPath& base, const std::pair<double, double>& p) {
        // The base run cuts a closed path from anchor 0 back to it: its last point is anchor 0 again.
        const size_t anchors = base.points.size() == 4 ? 4 : base.points.size() - 1;
        for (size_t k = 0; k < anchors; ++k)
            if (std::hypot(base.points[k].first - p.first, base.points[k].second - p.second) < 0.1)
                return static_cast<char>('0' + k);
        return '?';
    }
    std::vector<RecordedPath> base_;
};

TEST_F(ToolsThroughPlexhost, TheRecordedCutStartsAndRunsAsTheToolsSet) {
    const std::string model = "<kRovaSeries>";  // a roll cutter: no start or direction optimisation of its own
    // clang-format off
    struct Case {
        const char* name;
        std::vector<std::string> layout;  // plot-dialog actions
        size_t copies;
        std::vector<std::string> clicks;
        const char* orders[kPathCount];   // of every recorded copy
    } cases[] = {
        {"start points", {}, 1, {StartAt(kPentagon, 3), StartAt(kOpen, 3), StartAt(kInner, 2)},
         {"340123", "3210", "01230", "23012"}},
        {"directions", {}, 1, {ReverseAt(kPentagon), ReverseAt(kOpen), ReverseAt(kOuter)},
         {"043210", "3210", "03210", "01230"}},
        {"a start point kept through a reversal", {}, 1, {StartAt(kPentagon, 3), ReverseAt(kPentagon)},
         {"321043", "0123", "01230", "01230"}},
        {"rotated a quarter turn", {"click 59"}, 1, {StartAt(kPentagon, 3), ReverseAt(kPentagon), ReverseAt(kOuter)},
         {"321043", "0123", "03210", "01230"}},
        {"two copies", {"set 39 2", "set 44 10"}, 2, {StartAt(kPentagon, 3), StartAt(kOpen, 3)},
         {"340123", "3210", "01230", "01230"}},
    };
    // clang-format on
    std::map<std::string, PlotRecord> bases;  // by layout
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string key;
        for (const std::string& action : c.layout) key += action + ";";
        if (bases.count(key) == 0) {
            const std::vector<RecordedPath> base =
                PlotThroughPlotsim("base", model, DocumentFile(), PlotDialogScript(c.layout));
            ASSERT_EQ(base.size(), c.copies * kPathCount);
            bases.emplace(key, PlotRecord(base));
        }
        std::vector<std::string> script = c.clicks;
        for (const std::string& line : PlotDialogScript(c.layout)) script.push_back(line);
        const std::vector<std::vector<std::string>> orders =
            bases.at(key).Orders(PlotThroughPlotsim("run", model, DocumentFile(), script));
        for (int path = 0; path < kPathCount; ++path) {
            SCOPED_TRACE(path);
            ASSERT_FALSE(orders[static_cast<size_t>(path)].empty());
            for (const std::string& order : orders[static_cast<size_t>(path)]) EXPECT_EQ(order, c.orders[path]);
        }
    }
}

}  // namespace
}  // namespace plexant::testing
