// Stored texts of a fixed set of choices as a plot and the set-up dialog meet
// them, end to end: plexhost starts on a store that holds them, plots to
// plotsim (a plotter of the dialect and step the held text names), then opens
// the set-up dialog; the cut is the drawing at its size, the spline commands
// go only to the models that offer them, and the dialog shows what the job used.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/plexhost_plot.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

// A 100 x 50 pt rectangle (35.28 x 17.64 mm) and a circle of 40 pt.
constexpr const char* kDrawing =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="300pt" height="200pt" viewBox="0 0 300 200">)"
    R"(<path d="M20,20 H120 V70 H20 Z" fill="none" stroke="#000"/>)"
    R"(<circle cx="220" cy="100" r="40" fill="none" stroke="#000"/></svg>)";
constexpr double kRectangleMm[2] = {100 * 25.4 / 72, 50 * 25.4 / 72};

struct HeldCase {
    const char* name;
    const char* model;
    const char* command;   // stored
    const char* stepSize;  // stored; null: absent
    const char* approximation;
    const char* dialect;      // plotsim's
    const char* plotterStep;  // plotsim's step, mm
    bool splineSent;
    const char* shownStep;  // the set-up dialog's item 12; null: not shown in this UI (Korvel-1, HP-GL)
};

// clang-format off
const HeldCase kCases[] = {
    {"big-step", "<kRovaNSeries>", "<Korvel-2>", "100mm", "<kLineApproximation>", "korvel2", "0.025", false, "0.025mm"},
    {"tiny-step", "<kRovaNSeries>", "<Korvel-2>", "0.001mm", "<kLineApproximation>", "korvel2", "0.025", false, "0.025mm"},
    {"fine-step", "<kRovaNSeries>", "<Korvel-2>", "0.01mm", "<kLineApproximation>", "korvel2", "0.01", false, "0.01mm"},
    {"korvel1-factory-step", "<kRovaSeries>", "<Korvel-1>", nullptr, "<kLineApproximation>", "korvel1", "0.05", false, nullptr},
    {"korvel1-korvel2-step", "<kRovaSeries>", "<Korvel-1>", "0.025mm", "<kLineApproximation>", "korvel1", "0.05", false, nullptr},
    {"roll-spline", "<kRovaNSeries>", "<Korvel-2>", "0.025mm", "<kSplineApproximation>", "korvel2", "0.025", false, "0.025mm"},
    {"roll-unknown-curve", "<kRovaNSeries>", "<Korvel-2>", "0.025mm", "<kBezier>", "korvel2", "0.025", false, "0.025mm"},
    {"flatbed-spline", "<kTarnSeries>", "<Korvel-2>", "0.025mm", "<kSplineApproximation>", "korvel2", "0.025", true, "0.025mm"},
};
// clang-format on

// The quoted text of one item in what --print-dialogs printed for the last
// run of the dialog.
std::string ShownText(const std::string& output, const std::string& dialog, int item) {
    const size_t run = output.rfind("dialog \"" + dialog + "\"");
    if (run == std::string::npos) return "(no dialog)";
    std::smatch m;
    const std::string rest = output.substr(run);
    if (!std::regex_search(rest, m, std::regex("\\n  item " + std::to_string(item) + " [^\\n]*?\\) \"([^\"]*)\"")))
        return "(no item)";
    return m[1];
}

TEST(HeldSettingsPlotsim, AStoredTextOutsideItsChoicesIsCutShownAndSentAsItsHeldChoice) {
    TempFolder folder("plexant-held");
    const std::string drawing = folder.File("drawing.svg");
    WriteFile(drawing, kDrawing);
    for (const HeldCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> preferences = {std::string("Plexant51\tCommand\tstring\t") + c.command,
                                                std::string("Plexant51\tApproximation\tstring\t") + c.approximation};
        if (c.stepSize != nullptr) preferences.push_back(std::string("Plexant51\tStepSize\tstring\t") + c.stepSize);
        std::vector<std::string> script = PlotDialogScript({});
        script.push_back("dialog \"Plexant Setting Dialog\" end 2");
        script.push_back("menu \"Plexant Setup\"");
        std::string output, record;
        const std::vector<RecordedPath> paths =
            PlotThroughPlotsim(c.name, c.model, drawing, script, &output, preferences, "", &record,
                               {"--dialect", c.dialect, "--step", c.plotterStep}, "--print-dialogs");
        ASSERT_EQ(paths.size(), 2u) << output;
        // The rectangle, whichever way the model turns it, at its size.
        double least[2] = {1e300, 1e300}, most[2] = {-1e300, -1e300};
        for (const auto& [x, y] : paths[0].points.size() <= 6 ? paths[0].points : paths[1].points) {
            least[0] = std::min(least[0], x), most[0] = std::max(most[0], x);
            least[1] = std::min(least[1], y), most[1] = std::max(most[1], y);
        }
        double sides[2] = {most[0] - least[0], most[1] - least[1]};
        std::sort(sides, sides + 2);
        EXPECT_NEAR(sides[1], kRectangleMm[0], 0.1);
        EXPECT_NEAR(sides[0], kRectangleMm[1], 0.1);
        EXPECT_EQ(record.find("\"name\": \"ZS\"") != std::string::npos, c.splineSent);
        EXPECT_EQ(record.find("\"name\": \"ZD\"") != std::string::npos, c.splineSent);
        if (c.shownStep != nullptr) {
            EXPECT_EQ(ShownText(output, "Plexant Setting Dialog", 12), c.shownStep);
        }
    }
}

}  // namespace
}  // namespace plexant::testing
