// Stored texts of a fixed set of choices as a plot and the set-up dialog meet
// them, end to end: plexhost starts on a store that holds them under an
// English or a Japanese UI, plots to plotsim (a plotter of the dialect and
// step the held text names), opens the set-up dialog and confirms it
// unedited, then plots again; both cuts are the drawing at its size in the
// plotter's dialect, the spline commands go only to the models that offer
// them, and the dialog shows what the jobs used.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
    bool japanese;  // the UI language
    const char* model;
    const char* command;   // stored
    const char* stepSize;  // stored; null: absent
    const char* approximation;
    const char* dialect;      // plotsim's
    const char* plotterStep;  // plotsim's step, mm
    bool splineSent;
    // The set-up dialog's items 8, 10 and 12 as shown (the English file serves both UIs).
    const char* shownModel;
    const char* shownCommand;
    const char* shownStep;
};

// clang-format off
const HeldCase kCases[] = {
    {"big-step", false, "<kRovaNSeries>", "<Korvel-2>", "100mm", "<kLineApproximation>", "korvel2", "0.025", false, "Rova-N series", "Korvel-2", "0.025mm"},
    {"tiny-step", false, "<kRovaNSeries>", "<Korvel-2>", "0.001mm", "<kLineApproximation>", "korvel2", "0.025", false, "Rova-N series", "Korvel-2", "0.025mm"},
    {"fine-step", false, "<kRovaNSeries>", "<Korvel-2>", "0.01mm", "<kLineApproximation>", "korvel2", "0.01", false, "Rova-N series", "Korvel-2", "0.01mm"},
    // Korvel-1, which the English lists lack, is kept and shown as its own entry.
    {"korvel1-factory-step", false, "<kRovaSeries>", "<Korvel-1>", nullptr, "<kLineApproximation>", "korvel1", "0.05", false, "Rova series", "Korvel-1", "0.05mm"},
    {"korvel1-korvel2-step", false, "<kRovaSeries>", "<Korvel-1>", "0.025mm", "<kLineApproximation>", "korvel1", "0.05", false, "Rova series", "Korvel-1", "0.05mm"},
    {"korvel1-coarse-step", false, "<kRovaNSeries>", "<Korvel-1>", "0.1mm", "<kLineApproximation>", "korvel1", "0.1", false, "Rova-N series", "Korvel-1", "0.1mm"},
    {"korvel1-japanese", true, "<kRovaNSeries>", "<Korvel-1>", "0.1mm", "<kLineApproximation>", "korvel1", "0.1", false, "Rova-N series", "Korvel-1", "0.1mm"},
    // A flatbed speaks Korvel-2 only.
    {"korvel1-flatbed", false, "<kTarnSeries>", "<Korvel-1>", "0.1mm", "<kLineApproximation>", "korvel2", "0.025", false, "Tarn series", "Korvel-2", "0.025mm"},
    // A model the English model list lacks, and the other plotters' two languages.
    {"other-hpgl-english", false, "<kOtherPlotterLeft>", "<HP-GL>", "0.025mm", "<kLineApproximation>", "hpgl", "0.025", false, "Other plotter (origin left)", "HP-GL", "0.025mm"},
    {"other-korvel2-japanese", true, "<kOtherPlotterRight>", "<Korvel-2>", "0.025mm", "<kLineApproximation>", "korvel2", "0.025", false, "Other plotter (origin right)", "Korvel-2", "0.025mm"},
    {"roll-spline", false, "<kRovaNSeries>", "<Korvel-2>", "0.025mm", "<kSplineApproximation>", "korvel2", "0.025", false, "Rova-N series", "Korvel-2", "0.025mm"},
    {"roll-unknown-curve", false, "<kRovaNSeries>", "<Korvel-2>", "0.025mm", "<kBezier>", "korvel2", "0.025", false, "Rova-N series", "Korvel-2", "0.025mm"},
    {"flatbed-spline", false, "<kTarnSeries>", "<Korvel-2>", "0.025mm", "<kSplineApproximation>", "korvel2", "0.025", true, "Tarn series", "Korvel-2", "0.025mm"},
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

// A plug-in folder whose Japanese language file (a copy of the English one)
// a host of the Japanese locale chooses: the plug-in and the files beside it
// linked from the build.
std::string JapanesePlugin(const TempFolder& folder) {
    namespace fs = std::filesystem;
    const fs::path bin = PLEXANT_BIN_DIR;
    const fs::path plug = folder.File("ja");
    fs::create_directories(plug / "Language");
    for (const fs::directory_entry& entry : fs::directory_iterator(bin))
        if (entry.path().filename() != "Language") fs::create_symlink(entry.path(), plug / entry.path().filename());
    for (const char* file : {"English.tfd", "Japanese.tfd"})
        fs::copy_file(bin / "Language" / "English.tfd", plug / "Language" / file);
    return (plug / fs::path(BuiltPlugin()).filename()).string();
}

TEST(HeldSettingsPlotsim, AStoredTextOutsideItsChoicesIsCutShownAndSentAsItsHeldChoice) {
    TempFolder folder("plexant-held");
    const std::string drawing = folder.File("drawing.svg");
    WriteFile(drawing, kDrawing);
    const std::string japanese = JapanesePlugin(folder);
    for (const HeldCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> preferences = {std::string("Plexant51\tCommand\tstring\t") + c.command,
                                                std::string("Plexant51\tApproximation\tstring\t") + c.approximation};
        if (c.stepSize != nullptr) preferences.push_back(std::string("Plexant51\tStepSize\tstring\t") + c.stepSize);
        // A plot, the set-up dialog's OK untouched, a second plot.
        std::vector<std::string> script = PlotDialogScript({});
        script.push_back("dialog \"Plexant Setting Dialog\" click 1");
        script.push_back("menu \"Plexant Setup\"");
        for (const std::string& line : PlotDialogScript({})) script.push_back(line);
        std::string output, record;
        const std::vector<RecordedPath> paths =
            PlotThroughPlotsim(c.name, c.model, drawing, script, &output, preferences, "", &record,
                               {"--dialect", c.dialect, "--step", c.plotterStep},
                               c.japanese ? "--print-dialogs --locale ja_JP" : "--print-dialogs", nullptr,
                               c.japanese ? japanese : "");
        ASSERT_EQ(paths.size(), 4u) << output;
        // Each plot's rectangle, whichever way the model turns it, at its size.
        for (size_t plot = 0; plot < 2; ++plot) {
            const RecordedPath& a = paths[2 * plot];
            const RecordedPath& b = paths[2 * plot + 1];
            double least[2] = {1e300, 1e300}, most[2] = {-1e300, -1e300};
            for (const auto& [x, y] : a.points.size() <= 6 ? a.points : b.points) {
                least[0] = std::min(least[0], x), most[0] = std::max(most[0], x);
                least[1] = std::min(least[1], y), most[1] = std::max(most[1], y);
            }
            double sides[2] = {most[0] - least[0], most[1] - least[1]};
            std::sort(sides, sides + 2);
            EXPECT_NEAR(sides[1], kRectangleMm[0], 0.1) << "plot " << plot;
            EXPECT_NEAR(sides[0], kRectangleMm[1], 0.1) << "plot " << plot;
        }
        EXPECT_EQ(record.find("\"name\": \"ZS\"") != std::string::npos, c.splineSent);
        EXPECT_EQ(record.find("\"name\": \"ZD\"") != std::string::npos, c.splineSent);
        EXPECT_EQ(ShownText(output, "Plexant Setting Dialog", 8), c.shownModel);
        EXPECT_EQ(ShownText(output, "Plexant Setting Dialog", 10), c.shownCommand);
        EXPECT_EQ(ShownText(output, "Plexant Setting Dialog", 12), c.shownStep);
    }
}

// The stored port is kept by an OK made for another reason while a second
// plotter of its kind is found (plotsim on COM1, the stored COM2 switched
// off): the plot then fails as the port is not found, and the set-up it
// opens lets the person choose the plotter found, to which the next plot goes.
TEST(HeldSettingsPlotsim, AnOkMadeForAnotherReasonKeepsAStoredPortThatIsNotFound) {
    TempFolder folder("plexant-held-port");
    const std::string drawing = folder.File("drawing.svg");
    WriteFile(drawing, kDrawing);
    std::vector<std::string> script = {
        // The Alert tab, one switch changed, OK.
        "dialog \"Plexant Setting Dialog\" click 62 285 5",
        "dialog \"Plexant Setting Dialog\" click 48",
        "dialog \"Plexant Setting Dialog\" click 1",
        "menu \"Plexant Setup\"",
        // A plot to the stored port; the set-up its message opens, COM1 chosen there; the plot again.
        "dialog \"Plexant Plot Dialog\" click 9",
        "dialog \"Plexant Plot Param Dialog\" click 1",
        "dialog \"Plexant Setting Dialog\" choose 20 1",
        "dialog \"Plexant Setting Dialog\" click 1",
    };
    for (const std::string& line : PlotDialogScript({})) script.push_back(line);
    std::string output;
    int status = 0;
    const std::vector<RecordedPath> paths =
        PlotThroughPlotsim("kept-port", "<kRovaT2>", drawing, script, &output, {"Plexant51\tPort\tstring\tCOM2"}, "",
                           nullptr, {}, "--print-dialogs", &status);
    EXPECT_EQ(status, 1) << output;  // the message of the first plot
    EXPECT_NE(output.find("error: The port was not found."), std::string::npos) << output;
    const size_t first = output.find("dialog \"Plexant Setting Dialog\"");
    ASSERT_NE(first, std::string::npos) << output;
    // The first run shows the stored port as not found, beside the one found.
    EXPECT_EQ(ShownText(output.substr(0, output.find("error: The port")), "Plexant Setting Dialog", 20),
              "COM2 (not found)");
    EXPECT_NE(output.find(R"x("COM2 (not found)" ["COM1", "COM2 (not found)"*])x", first), std::string::npos) << output;
    EXPECT_EQ(ShownText(output, "Plexant Setting Dialog", 20), "COM1");
    EXPECT_EQ(paths.size(), 2u) << output;  // one plot's rectangle and circle
}

}  // namespace
}  // namespace plexant::testing
