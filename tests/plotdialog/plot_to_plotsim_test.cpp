// The whole road: plexhost opens the sample sticker sheet, "Plexant Plot"
// runs the plot dialog with a scripted layout change, Plot and the parameter
// dialog's Plot send the job over a pty to plotsim, and the cut plotsim
// recorded is compared with the document's geometry as the layout placed it:
// origin, scale, copies, rotation and mirror, each against the plain plot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/plexhost_runner.h"

extern char** environ;

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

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

// The paths of plotsim's JSON record, in mm: "points": [[x,y],...] per path.
Cut ReadCut(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    Cut cut;
    double step = 0.025;
    std::smatch m;
    if (std::regex_search(json, m, std::regex("\"step_mm\": ([0-9.eE+-]+)"))) step = std::stod(m[1]);
    const size_t paths = json.find("\"paths\"");
    if (paths == std::string::npos) return cut;
    const std::regex pathRe("\"points\": \\[(.*?)\\]\\}");
    const std::regex pointRe("\\[([0-9.eE+-]+),([0-9.eE+-]+)\\]");
    const std::string rest = json.substr(paths);
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), pathRe); it != std::sregex_iterator(); ++it) {
        const std::string points = (*it)[1];
        Box box;
        int count = 0;
        for (auto p = std::sregex_iterator(points.begin(), points.end(), pointRe); p != std::sregex_iterator(); ++p) {
            const double x = std::stod((*p)[1]) * step, y = std::stod((*p)[2]) * step;
            box.Add(x, y);
            cut.all.Add(x, y);
            ++count;
        }
        if (count > 1) cut.paths.push_back(box);
    }
    return cut;
}

// Variables set for the scope's life, then put back.
class EnvironmentFor {
public:
    explicit EnvironmentFor(std::vector<std::pair<std::string, std::string>> values) {
        for (auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~EnvironmentFor() {
        for (auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    EnvironmentFor(const EnvironmentFor&) = delete;
    EnvironmentFor& operator=(const EnvironmentFor&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Runs one plot with the given plot-dialog actions; the cut plotsim recorded.
Cut PlotWith(const std::string& name, const std::vector<std::string>& actions) {
    // A folder (and a port link) of this process's own: test processes run side by side.
    const fs::path work =
        fs::path(PLEXANT_BIN_DIR) / "plot_to_plotsim" / (std::to_string(::getpid()) + "-ai" + std::to_string(PLEXANT_HOST_VERSION)) / name;
    fs::remove_all(work);
    fs::create_directories(work / "com");
    fs::create_directories(work / "config");
    fs::create_directories(work / "user");
    {
        std::ofstream prefs(work / "config" / "preferences.txt");
        prefs << "plexhost preferences 1\n"
              << "Plexant51\tPlotter\tstring\t<kTarnSeries>\n"
              << "Plexant51\tCommand\tstring\t<Korvel-2>\n"
              << "Plexant51\tPortType\tint\t0\n"
              << "Plexant51\tPort\tstring\tCOM1\n"
              << "Plexant51\tSetup\tbool\t1\n";
        std::ofstream script(work / "plot.script");
        for (const std::string& action : actions) script << "dialog \"Plexant Plot Dialog\" " << action << "\n";
        script << "dialog \"Plexant Plot Dialog\" click 9\n"
               << "dialog \"Plexant Plot Param Dialog\" click 1\n"
               << "dialog \"Plexant Plot Dialog\" click 11\n"
               << "menu \"Plexant Plot\"\n";
    }
    const EnvironmentFor environment({{"PLEXANT_COM_DIR", (work / "com").string()},
                                      {"PLEXHOST_CONFIG_DIR", (work / "config").string()},
                                      {"PLEXANT_USER_DATA_DIR", (work / "user").string()}});

    const std::string plotsim = std::string(PLEXANT_BIN_DIR) + "/plotsim";
    const std::string json = (work / "cut.json").string();
    // plotsim stays until plexhost is done (a pty cannot tell two quick
    // connections apart, so neither a connection count nor a short linger
    // says when a plot is over), then is asked to stop.
    std::vector<std::string> args = {plotsim, "--model", "<kTarnSeries>", "--dialect", "korvel2", "--pty", "COM1",
                                     "--json", json, "--timeout", "60", "--linger", "60000"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t sim = 0;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (work / "plotsim.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(posix_spawn(&sim, plotsim.c_str(), &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    for (int i = 0; i < 200 && !fs::exists(work / "com" / "COM1"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::string output;
    const int status = RunPlexhost("--open '" + std::string(PLEXANT_SOURCE_DIR) + "/examples/sticker_sheet.svg' --script '" +
                                       (work / "plot.script").string() + "'",
                                   &output);
    EXPECT_EQ(status, 0) << name << "\n" << output;
    ::kill(sim, SIGTERM);
    int simStatus = 0;
    waitpid(sim, &simStatus, 0);
    EXPECT_TRUE(WIFEXITED(simStatus) && WEXITSTATUS(simStatus) == 0) << name;
    Cut cut = ReadCut(json);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::remove(work.parent_path(), ignored);  // once empty
    return cut;
}

constexpr double kTolerance = 0.05;  // mm: a step or two

class PlotToPlotsim : public ::testing::Test {
protected:
    // The host-15 build: its dialogs run on the stand-in host's headless dialog manager.
    static void SetUpTestSuite() {
        if (PLEXANT_HOST_VERSION <= 15) base_ = PlotWith("base", {});
    }
    void SetUp() override {
        if (PLEXANT_HOST_VERSION > 15) GTEST_SKIP() << "this build's dialog manager is not there yet";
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
