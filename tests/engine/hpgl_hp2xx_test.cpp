// HP-GL written through the command table, read back by hp2xx: no command
// ignored, and the coordinates hp2xx reports are those written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/plotter_commands.h"
#include "engine_fixture.h"
#include "shell/c_locale.h"
#include "shell/settings_block.h"
#include "support/files.h"

namespace plexant {
namespace {

using testing::RunCommand;

// Positions in plotter units. What hp2xx reports is converted back to these units before it is
// compared with what was written.
struct Point {
    double x;
    double y;
};

// Each Add appends one table row to job_, and the test writes the finished text to a file in one
// go. A private SettingsBlock stands behind gSettings meanwhile, so the dialect set here does not
// leak into other tests.
class HpglTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gSettings;
        block_ = std::make_unique<SettingsBlock>();
        gSettings = block_.get();
        std::snprintf(gSettings->command, sizeof gSettings->command, "<HP-GL>");
    }
    // The pointer goes back before block_ is destroyed with the fixture, or gSettings would point
    // at freed memory.
    void TearDown() override { gSettings = saved_; }

    void Add(int row) { job_ += CommandFormat(row); }
    void Add(int row, double a, double b) {
        char text[128];
        FormatC(text, sizeof text, CommandFormat(row), a, b);
        job_ += text;
    }
    void Add(int row, double a, double b, double c) {
        char text[128];
        FormatC(text, sizeof text, CommandFormat(row), a, b, c);
        job_ += text;
    }

    SettingsBlock* saved_ = nullptr;
    std::unique_ptr<SettingsBlock> block_;
    std::string job_;
};

TEST_F(HpglTest, Hp2xxReadsEveryCommandAtTheCoordinatesWritten) {
    const std::vector<std::vector<Point>> paths = {
        {{100, 200}, {400, 200}, {400, 600}, {100, 600}, {100, 200}},
        {{800.5, 300.25}, {1000.75, 300.25}, {900, 450.5}, {800.5, 300.25}},
    };
    const Point centre{1200, 1200};
    const double radius = 200;

    Add(CmdInitialize);
    for (const auto& path : paths) {
        Add(CmdMoveTo, path[0].x, path[0].y);
        for (size_t i = 1; i < path.size(); ++i) Add(CmdDrawTo, path[i].x, path[i].y);
        Add(CmdPenUp);
    }
    // The arc command carries a centre and an angle but no radius, which follows from where the
    // pen stands: at (1200, 1000), 200 below the centre.
    Add(CmdMoveTo, centre.x, centre.y - radius);
    Add(CmdPenDown);
    Add(CmdArcCentre, centre.x, centre.y, 360.0);
    Add(CmdPenUp);
    Add(CmdTerminator);

    testing::TempFolder folder;
    const std::string file = folder.path() + "/job.hpgl";
    std::ofstream(file, std::ios::binary) << job_;
    const std::string report = RunCommand("hp2xx -t -m gpt -f " + folder.path() + "/out.gpt " + file + " 2>&1");
    ASSERT_NE(report.find("HPGL command(s) ignored: 0"), std::string::npos) << report;

    // hp2xx writes true-size millimetres from the lowest coordinate; one plotter unit is 0.025 mm.
    const double minX = 100, minY = 200;
    std::ifstream gpt(folder.path() + "/out.gpt");
    std::vector<Point> read;
    std::string line;
    while (std::getline(gpt, line)) {
        if (line.empty() || line[0] == '#') continue;
        Point p{};
        std::istringstream(line) >> p.x >> p.y;
        // The written x of 400 is reported as (400 - 100) * 0.025 = 7.5 mm, and 7.5 / 0.025 + 100
        // gives 400 again.
        read.push_back({p.x / 0.025 + minX, p.y / 0.025 + minY});
    }
    size_t next = 0;
    for (const auto& path : paths)
        for (const Point& written : path) {
            ASSERT_LT(next, read.size());
            EXPECT_NEAR(read[next].x, written.x, 0.01);
            EXPECT_NEAR(read[next].y, written.y, 0.01);
            ++next;
        }
    // The two paths use up 5 + 4 = 9 points, so at least 9 more must follow. Without this check a
    // missing circle would pass, as the loop below would have nothing to test.
    ASSERT_GT(read.size(), next + 8) << "the circle is missing";
    for (; next < read.size(); ++next)
        EXPECT_NEAR(std::hypot(read[next].x - centre.x, read[next].y - centre.y), radius, 0.5);
}

}  // namespace
}  // namespace plexant
