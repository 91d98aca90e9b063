// One model of every family and origin side plotted as a user plots: the
// host-15 plug-in in plexhost, the plot dialog and its parameter dialog
// clicked through, the job sent over a pty to the simulator (the other
// makers' plotters, which fail the identity check by design, get a plot file
// that is then sent to the simulator as it stands). What the
// simulator cut is the drawing, untouched for the models whose origin lies
// on the left and turned a quarter clockwise, (x, y) to (y, -x), for the
// others; both compared up to where the layout put them.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/plotsim_record.h"
#include "support/simulator_priority.h"

namespace {

namespace fs = std::filesystem;

struct Point {
    double x, y;
};

// The drawing: a right triangle, its right angle at the top left, 200 x 100 points.
const char* const kDrawing =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" )"
    R"(width="300pt" height="300pt" viewBox="0 0 300 300"><g inkscape:groupmode="layer" inkscape:label="Cut">)"
    R"(<path d="M 20 20 L 220 20 L 20 120 Z" fill="none" stroke="#000"/></g></svg>)";
// Its corners in the host's page (y up, the page 300 high).
const std::vector<Point> kCorners = {{20, 280}, {220, 280}, {20, 180}};
constexpr double kMmPerPoint = 0.35277777777777775;
constexpr double kStepMm = 0.025;  // the plotters' step, which the tolerances below are parts of

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every point of every recorded path, in mm.
std::vector<Point> CutPoints(const std::string& json) {
    std::vector<Point> points;
    for (const plexant::testing::RecordedPath& path : plexant::testing::RecordedPaths(json))
        for (const auto& [x, y] : path.points) points.push_back({x, y});
    return points;
}

// The points moved so that their lowest x and y are 0, in order, without repeats.
std::vector<Point> Normalized(std::vector<Point> points) {
    double minX = 1e300, minY = 1e300;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    for (Point& p : points) p = {p.x - minX, p.y - minY};
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> unique;
    for (const Point& p : points)
        if (unique.empty() || std::hypot(unique.back().x - p.x, unique.back().y - p.y) > 0.05 * kStepMm)
            unique.push_back(p);
    return unique;
}

struct Case {
    const char* model;
    const char* dialect;     // the plug-in's dialect key
    const char* simDialect;  // plotsim's
    bool originRight;
    bool toFile;             // plotted into a file, which is then sent
    bool milled = false;     // cut beside the line with a lead-in: only the extent is the drawing's
};

// The width and height of the points' bounds.
Point Extent(const std::vector<Point>& points) {
    Point extent{0, 0};
    for (const Point& p : points) extent = {std::max(extent.x, p.x), std::max(extent.y, p.y)};
    return extent;
}

class OriginSides : public ::testing::TestWithParam<Case> {};

TEST_P(OriginSides, TheCutIsTheDrawingTurnedAsTheOriginSideSays) {
    const Case& c = GetParam();
    char pattern[] = "/tmp/plexant-origin-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    fs::create_directories(folder / "cfg");
    fs::create_directories(folder / "com");
    std::ofstream(folder / "drawing.svg") << kDrawing;
    std::ofstream(folder / "cfg" / "preferences.txt")
        << "plexhost preferences 1\n"
        << "Plexant51\tPlotter\tstring\t" << c.model << "\n"
        << "Plexant51\tCommand\tstring\t" << c.dialect << "\n"
        << "Plexant51\tSetup\tbool\t1\nPlexant51\tSheetRead\tbool\t0\nPlexant51\tLineWidth\tbool\t0\n"
        << "Plexant51\tPortType\tint\t0\nPlexant51\tPort\tstring\tCOM1\n";
    const fs::path plotFile = folder / "PXCommand.dat";
    std::ofstream(folder / "script") << "file \"" << plotFile.string() << "\"\n"
                                     << "dialog \"Plexant Plot Dialog\" click 9\n"
                                     << "dialog \"Plexant Plot Param Dialog\" click " << (c.toFile ? 4 : 1) << "\n"
                                     << "dialog \"Plexant Plot Dialog\" click 11\n"
                                     << "menu \"Plexant Plot\"\n";
    const std::string bin = PLEXANT_BIN_DIR;
    // The simulator (its process id first) serves until it is stopped once
    // the plot is over: a pty cannot tell the plug-in's close and reopen
    // between the area query and the job from the end, however long they
    // take; the time-out and the linger only guard against a hang. A plot to
    // a file: the area query, then the file fed in after the host has ended.
    const std::string sim = "echo $$; exec '" + bin + "/plotsim' --model '" + c.model + "' --dialect " + c.simDialect +
                            " --pty '" + (folder / "com" / "COM1").string() + "' --json '" +
                            (folder / "cut.json").string() + "' --timeout 3600 --linger 3600000";
    std::FILE* simulator = ::popen(sim.c_str(), "r");
    ASSERT_NE(simulator, nullptr);
    char ready[256] = {};
    ASSERT_NE(std::fgets(ready, sizeof ready, simulator), nullptr) << "the simulator did not start";
    const pid_t simulatorPid = static_cast<pid_t>(std::atol(ready));
    ASSERT_GT(simulatorPid, 0);
    plexant::testing::AnswerPromptly(simulatorPid);
    ASSERT_NE(std::fgets(ready, sizeof ready, simulator), nullptr) << "the simulator did not start";
    const std::string host = "PLEXHOST_CONFIG_DIR='" + (folder / "cfg").string() + "' PLEXANT_COM_DIR='" +
                             (folder / "com").string() + "' PLEXANT_USER_DATA_DIR='" + (folder / "data").string() +
                             "' '" + bin + "/plexhost' --plugin '" + bin + "/OrventoPlexantAI15.so' --open '" +
                             (folder / "drawing.svg").string() + "' --script '" + (folder / "script").string() +
                             "' > '" + (folder / "host.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(host.c_str()), 0) << ReadFile(folder / "host.txt");
    if (c.toFile) {
        const std::string bytes = ReadFile(plotFile);
        EXPECT_FALSE(bytes.empty());
        std::ofstream((folder / "com" / "COM1").string(), std::ios::binary) << bytes;
    }
    ::kill(simulatorPid, SIGTERM);  // reads what had come in, then ends
    ::pclose(simulator);

    std::vector<Point> expected;
    for (const Point& p : kCorners) {
        const Point turned = c.originRight ? Point{p.y, -p.x} : p;
        expected.push_back({turned.x * kMmPerPoint, turned.y * kMmPerPoint});
    }
    const std::vector<Point> want = Normalized(expected);
    const std::vector<Point> cut = Normalized(CutPoints(ReadFile(folder / "cut.json")));
    if (c.milled) {
        // The tool runs beside the line and enters by a lead-in: the extents, within 10 mm,
        // far less than the 35 mm between the drawing's width and height.
        const Point have = Extent(cut), should = Extent(want);
        EXPECT_NEAR(have.x, should.x, 10) << ReadFile(folder / "cut.json");
        EXPECT_NEAR(have.y, should.y, 10);
        fs::remove_all(folder);
        return;
    }
    ASSERT_EQ(cut.size(), want.size()) << ReadFile(folder / "cut.json") << ReadFile(folder / "host.txt");
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(cut[i].x, want[i].x, 0.05 * kStepMm) << i;
        EXPECT_NEAR(cut[i].y, want[i].y, 0.05 * kStepMm) << i;
    }
    fs::remove_all(folder);
}

// Roll cutters, printer/cutters, Tarn3 and the right-origin plotter take the
// layout turned; the flatbeds and the left-origin plotter take it as it is.
const Case kCases[] = {
    {"<kRovaSeries>", "<Korvel-2>", "korvel2", true, false},
    {"<kPella-ASeries>", "<Korvel-2>", "korvel2", true, false},
    {"<kTarn3Cut>", "<Korvel-2>", "korvel2", true, false},
    {"<kTarn3Milling>", "<Korvel-2>", "korvel2", true, false, true},
    {"<kOtherPlotterRight>", "<HP-GL>", "hpgl", true, true},
    {"<kTarnSeries>", "<Korvel-2>", "korvel2", false, false},
    {"<kOskSeries>", "<Korvel-2>", "korvel2", false, false},
    {"<kOtherPlotterLeft>", "<HP-GL>", "hpgl", false, true},
};

INSTANTIATE_TEST_SUITE_P(Models, OriginSides, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.model; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

}  // namespace
