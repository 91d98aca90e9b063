// The cut preview end to end: plexhost opens it from the plot parameter
// dialog, plays it with scripted timer ticks and ends it, and the picture it
// drew of the whole job is compared with what plotsim cuts for the same
// drawing when the same run then plots it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "support/files.h"
#include "support/plexhost_plot.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

// A square, a circle and an open zigzag.
constexpr const char* kShapes = R"(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="360pt" height="216pt" viewBox="0 0 360 216">
  <g inkscape:groupmode="layer" inkscape:label="Cut">
    <rect x="10" y="150" width="30" height="30" fill="none" stroke="#000000"/>
    <circle cx="150" cy="100" r="40" fill="none" stroke="#000000"/>
    <path d="M 220 40 L 260 90 L 300 40 L 340 90" fill="none" stroke="#000000"/>
  </g>
</svg>)";

// One straight 300 pt line: the fit stretches it across the item, 564 px.
constexpr const char* kLine = R"(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="360pt" height="216pt" viewBox="0 0 360 216">
  <g inkscape:groupmode="layer" inkscape:label="Cut">
    <path d="M 30 100 L 330 100" fill="none" stroke="#000000"/>
  </g>
</svg>)";

constexpr int kItemWidth = 584;
constexpr int kItemHeight = 514;

fs::path Folder() {
    const fs::path folder = fs::path(PLEXANT_BIN_DIR) / "cut_preview";
    fs::create_directories(folder);
    return folder;
}

std::string Document(const std::string& name, const char* svg) {
    const std::string path = (Folder() / name).string();
    std::ofstream(path) << svg;
    return path;
}

std::string Preview(const std::string& action) { return "dialog \"Plexant Cut Preview Dialog\" " + action; }

// The plot dialog's Plot, the parameter dialog's cut preview with `actions`,
// then the parameter dialog's `paramEnd` (1 plots, 2 cancels).
std::vector<std::string> CutPreviewScript(const std::vector<std::string>& actions, int paramEnd) {
    std::vector<std::string> script = {"dialog \"Plexant Plot Dialog\" click 9",
                                       "dialog \"Plexant Plot Param Dialog\" click 3"};
    for (const std::string& action : actions) script.push_back(Preview(action));
    script.push_back("dialog \"Plexant Plot Param Dialog\" click " + std::to_string(paramEnd));
    script.push_back("dialog \"Plexant Plot Dialog\" click 11");
    script.push_back("menu \"Plexant Plot\"");
    return script;
}

std::vector<std::string> Prefs(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<std::string> lines;
    for (const auto& [key, typed] : values) lines.push_back("Plexant51\t" + key + "\t" + typed);
    return lines;
}

// Marks off, paths black: the picture holds only the cut polylines.
const std::vector<std::pair<std::string, std::string>> kPlainDisplay = {
    {"PVCutDirection", "bool\t0"}, {"PVStartPosition", "bool\t0"}, {"PVEndPosition", "bool\t0"},
    {"PVToolPosition", "bool\t0"}, {"PVOriginal", "bool\t0"}};

bool Dark(const standin::Picture& p, int x, int y) {
    const uint32_t c = p.At(x, y);
    return ((c >> 16) & 0xFF) < 96 && ((c >> 8) & 0xFF) < 96 && (c & 0xFF) < 96 && (c >> 24) != 0;
}

bool DarkNear(const standin::Picture& p, double x, double y, int reach) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (Dark(p, cx + dx, cy + dy)) return true;
    return false;
}

// The recorded cut (plotter x right, y up) fitted into the item as the
// preview fits it: 10 px margin, centred, y down.
struct Fit {
    double left, bottom, scale, offsetX, offsetY;
    std::pair<double, double> operator()(double x, double y) const {
        return {10 + offsetX + (x - left) * scale, 10 + offsetY - (y - bottom) * scale};
    }
};

Fit FitOf(const std::vector<RecordedPath>& paths) {
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    for (const RecordedPath& path : paths)
        for (const auto& [x, y] : path.points) {
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
        }
    const double w = kItemWidth - 20.0, h = kItemHeight - 20.0;
    const double scale = std::min(w / (right - left), h / (top - bottom));
    return Fit{left, bottom, scale, (w - scale * (right - left)) / 2, h - (h - scale * (top - bottom)) / 2};
}

double DistanceToSegment(double px, double py, std::pair<double, double> a, std::pair<double, double> b) {
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - a.first) * dx + (py - a.second) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.first + t * dx), py - (a.second + t * dy));
}

class CutPreviewEndToEnd : public ::testing::Test {};

TEST_F(CutPreviewEndToEnd, TheWholeJobDrawnIsWhatPlotsimCuts) {
    const std::string picture = (Folder() / "whole_job.png").string();
    fs::remove(picture);
    std::string output;
    const std::vector<RecordedPath> cut =
        PlotThroughPlotsim("whole", "<kTarnSeries>", Document("shapes.svg", kShapes),
                           CutPreviewScript({"snapshot 5 \"" + picture + "\"", "click 3"}, 1), &output,
                           Prefs(kPlainDisplay));
    ASSERT_EQ(cut.size(), 3u) << output;
    EXPECT_NE(output.find("live host blocks: 0"), std::string::npos) << output;
    const standin::Picture p = standin::Picture::ReadPng(picture);
    ASSERT_GE(p.width, kItemWidth);
    ASSERT_GE(p.height, kItemHeight);

    // Every point along plotsim's cut is drawn (within a pixel and a half of rounding).
    const Fit fit = FitOf(cut);
    std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> segments;
    int missed = 0, sampled = 0;
    for (const RecordedPath& path : cut)
        for (size_t i = 1; i < path.points.size(); ++i) {
            const auto a = fit(path.points[i - 1].first, path.points[i - 1].second);
            const auto b = fit(path.points[i].first, path.points[i].second);
            segments.push_back({a, b});
            const int steps = std::max(1, static_cast<int>(std::hypot(b.first - a.first, b.second - a.second)));
            for (int s = 0; s <= steps; ++s, ++sampled) {
                const double t = static_cast<double>(s) / steps;
                if (!DarkNear(p, a.first + t * (b.first - a.first), a.second + t * (b.second - a.second), 1)) ++missed;
            }
        }
    EXPECT_GT(sampled, 500);
    EXPECT_EQ(missed, 0);
    // And nothing else is drawn inside the frame.
    int strays = 0;
    for (int y = 1; y < p.height - 1; ++y)
        for (int x = 1; x < p.width - 1; ++x) {
            if (!Dark(p, x, y)) continue;
            double nearest = 1e300;
            for (const auto& [a, b] : segments) nearest = std::min(nearest, DistanceToSegment(x, y, a, b));
            if (nearest > 2.0) ++strays;
        }
    EXPECT_EQ(strays, 0);
}

struct TimerCase {
    const char* storedRate;  // "PVRate" as stored
    int ticks;               // ticks until the timer stops by itself
};

// The item 29 and 27 lines of the ended cut preview dialog.
std::string ItemLine(const std::string& output, int id) {
    const size_t dialog = output.find("\"Plexant Cut Preview Dialog\" (resource 16072) ended");
    if (dialog == std::string::npos) return "";
    const size_t at = output.find("  item " + std::to_string(id) + " ", dialog);
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// `hostLines` (such as the colour chooser's answer) come first in the script.
std::string RunPreviewOnly(const std::string& name, const std::vector<std::string>& actions,
                           const std::vector<std::string>& preferences, int* status,
                           const std::vector<std::string>& hostLines = {}) {
    const fs::path work = Folder() / (std::to_string(::getpid()) + "-" + name);
    fs::remove_all(work);
    fs::create_directories(work / "config");
    fs::create_directories(work / "user");
    {
        std::ofstream prefs(work / "config" / "preferences.txt");
        prefs << "plexhost preferences 1\nPlexant51\tPlotter\tstring\t<kTarnSeries>\n"
              << "Plexant51\tCommand\tstring\t<Korvel-2>\nPlexant51\tPortType\tint\t0\n"
              << "Plexant51\tPort\tstring\tCOM1\nPlexant51\tSetup\tbool\t1\n";
        for (const std::string& line : preferences) prefs << line << "\n";
        std::ofstream lines(work / "s.script");
        for (const std::string& line : hostLines) lines << line << "\n";
        for (const std::string& line : CutPreviewScript(actions, 2)) lines << line << "\n";
    }
    const EnvironmentFor environment({{"PLEXHOST_CONFIG_DIR", (work / "config").string()},
                                      {"PLEXANT_USER_DATA_DIR", (work / "user").string()}});
    std::string output;
    *status = RunPlexhost("--print-dialogs --open '" + Document("line.svg", kLine) + "' --script '" +
                              (work / "s.script").string() + "'",
                          &output);
    output += "\n--- stored:\n" + ReadFile((work / "config" / "preferences.txt").string());
    fs::remove_all(work);
    return output;
}

TEST_F(CutPreviewEndToEnd, PlayRunsFromTheStartByTenTimesTheRateAndStopsAtTheEnd) {
    // The line is 564 px: 6 ticks of 100 px, 15 of 40, 57 of 10 (a stored 0 is taken as 1).
    for (const TimerCase& c : {TimerCase{"10", 6}, TimerCase{"4", 15}, TimerCase{"0", 57}}) {
        SCOPED_TRACE(std::string("stored rate ") + c.storedRate);
        std::vector<std::string> actions = {"click 27"};  // opened at the end: play starts again from 0
        for (int i = 0; i < c.ticks - 1; ++i) actions.push_back("tick 27");
        actions.push_back("tick 27");  // the last: the timer stops
        actions.push_back("click 3");
        int status = 0;
        const std::string output =
            RunPreviewOnly("timer", actions, {"Plexant51\tPVRate\tint\t" + std::string(c.storedRate)}, &status);
        EXPECT_EQ(status, 0) << output;
        const std::string slider = ItemLine(output, 29);
        EXPECT_NE(slider.find("range 0..564 position 564"), std::string::npos) << slider;
        EXPECT_NE(ItemLine(output, 27).find("picture 421"), std::string::npos) << ItemLine(output, 27);
        EXPECT_NE(output.find("live host blocks: 0"), std::string::npos);
        const std::string rate = std::string(c.storedRate) == "0" ? "1" : c.storedRate;
        EXPECT_NE(output.find("Plexant51\tPVRate\tint\t" + rate + "\n"), std::string::npos) << output;
    }
}

TEST_F(CutPreviewEndToEnd, OneTickFewerIsStillPlayingAndATickAfterTheEndFindsNoTimer) {
    std::vector<std::string> actions = {"click 27"};
    for (int i = 0; i < 5; ++i) actions.push_back("tick 27");
    actions.push_back("click 3");
    int status = 0;
    std::string output = RunPreviewOnly("playing", actions, {"Plexant51\tPVRate\tint\t10"}, &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(ItemLine(output, 29).find("position 500"), std::string::npos) << ItemLine(output, 29);

    actions.insert(actions.end() - 1, {"tick 27", "tick 27"});
    output = RunPreviewOnly("ended", actions, {"Plexant51\tPVRate\tint\t10"}, &status);
    EXPECT_NE(output.find("no timer running"), std::string::npos) << output;
}

TEST_F(CutPreviewEndToEnd, EndingByAnotherItemFreesEverythingAndLeavesNoPreviewLayer) {
    int status = 0;
    const std::string output = RunPreviewOnly("end1", {"click 27", "tick 27", "end 1"}, {}, &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Cut Preview Dialog\" (resource 16072) ended with item 1"), std::string::npos) << output;
    EXPECT_NE(output.find("live host blocks: 0"), std::string::npos) << output;
    // The importer asks again next time.
    EXPECT_NE(output.find("OrventoImportPlotFile\tHideDialog\tbool\t0\n"), std::string::npos) << output;
}

TEST_F(CutPreviewEndToEnd, APickedSwatchColourIsStoredAtCloseAndACancelKeepsIt) {
    int status = 0;
    std::string output =
        RunPreviewOnly("colour", {"click 10", "click 3"}, {}, &status, {"colour 0 128 255"});
    EXPECT_EQ(status, 0) << output;
    // The chooser answers 8 bits a component scaled to 16 (255 is 0xffff); the store shows each low byte first.
    EXPECT_NE(output.find("Plexant51\tPVCWColor\tblock\t00008080ffff\n"), std::string::npos) << output;
    output = RunPreviewOnly("cancel", {"click 10", "click 3"}, {}, &status, {"colour cancel"});
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Plexant51\tPVCWColor\tblock\tffff00000000\n"), std::string::npos) << output;
}

TEST_F(CutPreviewEndToEnd, CutDirectionOffDisablesTheArrowBoxAndItsSwatchWhateverArrowsHold) {
    int status = 0;
    const std::string output =
        RunPreviewOnly("direction", {"click 6", "click 3"}, {"Plexant51\tPVArrow\tbool\t1"}, &status);
    EXPECT_EQ(status, 0) << output;
    for (int id : {7, 8, 9, 10, 11, 12}) EXPECT_NE(ItemLine(output, id).find("disabled"), std::string::npos) << id;
    EXPECT_EQ(ItemLine(output, 14).find("disabled"), std::string::npos);
    EXPECT_NE(output.find("Plexant51\tPVCutDirection\tbool\t0\n"), std::string::npos);
    EXPECT_NE(output.find("Plexant51\tPVArrow\tbool\t1\n"), std::string::npos);
}

// The close box keeps what the user set, as Close does.
TEST_F(CutPreviewEndToEnd, TheCloseBoxStoresTheDisplaySettingsAsCloseDoes) {
    int status = 0;
    const std::string output = RunPreviewOnly("close box", {"click 6", "close"}, {}, &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Plexant51\tPVCutDirection\tbool\t0\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Plexant51\tPVRate\tint\t"), std::string::npos) << output;
}

// The position slider (160 pixels, an 8-pixel thumb, at the end when it
// opens) moves as a person moves it: a press on its track puts the thumb
// there, a drag takes it along by the travel.
TEST_F(CutPreviewEndToEnd, ThePositionSliderMovesUnderAPressAndADrag) {
    const auto position = [](const char* name, const std::vector<std::string>& actions) {
        int status = 0;
        const std::string output = RunPreviewOnly(name, actions, {}, &status);
        EXPECT_EQ(status, 0) << output;
        const std::string line = ItemLine(output, 29);
        const size_t at = line.find("position ");
        return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + 9);
    };
    const double total = position("slider end", {"click 3"});
    ASSERT_GT(total, 100);
    EXPECT_NEAR(position("slider press", {"click 29 80 10", "click 3"}), total * 76 / 152, total / 100 + 1);
    EXPECT_NEAR(position("slider drag", {"drag 29 80 10 42 10 steps 3", "click 3"}), total * 38 / 152,
                total / 100 + 1);
}

}  // namespace
}  // namespace plexant::testing
