// A flatbed cutter's condition file whose rows lack an element, end to end:
// plexhost starts on a user folder holding it, plots a rectangle with the
// saved cut condition to plotsim, and the plotter gets the row's own values
// and, for each element missing, what a new entry holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/plexhost_plot.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

constexpr const char* kDrawing =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="300pt" height="200pt" viewBox="0 0 300 200">)"
    R"(<path d="M20,20 H120 V70 H20 Z" fill="none" stroke="#000"/></svg>)";

constexpr const char* kTheta = "<Theta>Available=1,[0.5][0.0][-0.2][0.0][0.0][0.0]</Theta>";
constexpr const char* kDivideCut = "<DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut>";

struct MissingCase {
    const char* name;
    std::string row;        // the children of the one Condition
    const char* condition;  // what plotsim holds in force for the rectangle, in part
    bool thetaSent;
};

TEST(MissingConditionElements, ARowWithoutAnElementPlotsWithWhatANewEntryHolds) {
    TempFolder folder("plexant-missing");
    const std::string drawing = folder.File("drawing.svg");
    WriteFile(drawing, kDrawing);
    const std::string tool = "<Tool>1</Tool>", speed = "<Speed>40</Speed>", press = "<Press>120</Press>",
                      offset = "<Offset>0.300000</Offset>";
    // clang-format off
    const MissingCase cases[] = {
        {"whole", tool + speed + press + offset + kTheta + kDivideCut, "\"VS\":[40,1],\"ZF\":[120,1]", true},
        {"no-theta", tool + speed + press + offset + kDivideCut, "\"VS\":[40,1],\"ZF\":[120,1]", false},
        {"no-divide-cut", tool + speed + press + offset + kTheta, "\"VS\":[40,1],\"ZF\":[120,1]", true},
        {"neither", tool + speed + press + offset, "\"VS\":[40,1],\"ZF\":[120,1]", false},
        {"no-speed-no-theta", tool + press + offset + kDivideCut, "\"VS\":[30,1],\"ZF\":[120,1]", false},
    };
    // clang-format on
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string user = folder.File(std::string("user-") + c.name);
        const std::string lists = user + "/Orvento/Plexant/AI" + std::to_string(PLEXANT_HOST_VERSION) + "/ENGLISH";
        std::filesystem::create_directories(lists);
        WriteFile(lists + "/CurrentTarnCondition.xml",
                  std::string(R"(<?xml version="1.0"?><TarnCutConditionList version="2.00">)") +
                      "<CutCondition><Name>Vinyl</Name><Condition>" + c.row +
                      "</Condition></CutCondition></TarnCutConditionList>");
        const std::vector<std::string> script = {"dialog \"Plexant Plot Dialog\" click 9",
                                                 "dialog \"Plexant Plot Param Dialog\" click 6",
                                                 "dialog \"Plexant Plot Param Dialog\" click 1",
                                                 "dialog \"Plexant Plot Dialog\" click 11", "menu \"Plexant Plot\""};
        std::string output;
        const std::vector<RecordedPath> paths =
            PlotThroughPlotsim(c.name, "<kTarnSeries>", drawing, script, &output, {}, user);
        EXPECT_EQ(output.find("An unexpected error occurred."), std::string::npos) << output;
        ASSERT_EQ(paths.size(), 1u) << output;
        EXPECT_NE(paths[0].condition.find(c.condition), std::string::npos) << paths[0].condition;
        EXPECT_EQ(paths[0].condition.find("\"ZG1\":[0.5]") != std::string::npos, c.thetaSent) << paths[0].condition;
        EXPECT_EQ(paths[0].condition.find("\"ZG3\":[-0.2]") != std::string::npos, c.thetaSent) << paths[0].condition;
    }
}

}  // namespace
}  // namespace plexant::testing
