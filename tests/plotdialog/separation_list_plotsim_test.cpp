// The separation list end to end: plexhost runs the plot dialog on a
// three-layer document, the script reorders, unticks and assigns tools
// through the list and its menus, and plotsim's record shows the cut in
// that order with those tools and speeds; favourites registered through the menu
// survive a restart, and their file is well-formed XML.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/plexhost_plot.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

// Three layers of one square each, told apart by size: 10, 20 and 40 pt.
constexpr const char* kThreeLayers = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
     width="300pt" height="200pt" viewBox="0 0 300 200">
  <g inkscape:groupmode="layer" inkscape:label="Small"><rect x="10" y="10" width="10" height="10" fill="none" stroke="#000"/></g>
  <g inkscape:groupmode="layer" inkscape:label="Middle"><rect x="50" y="10" width="20" height="20" fill="none" stroke="#000"/></g>
  <g inkscape:groupmode="layer" inkscape:label="Large"><rect x="100" y="10" width="40" height="40" fill="none" stroke="#000"/></g>
</svg>
)";

// Each cut path as its square's size in pt (10, 20 or 40), with its tool.
struct Cut {
    int size;
    int tool;
    std::string condition;
};

std::vector<Cut> Squares(const std::vector<RecordedPath>& paths) {
    std::vector<Cut> cuts;
    for (const RecordedPath& path : paths) {
        if (path.points.size() < 2) continue;
        double left = 1e300, right = -1e300;
        for (const auto& [x, y] : path.points) left = std::min(left, x), right = std::max(right, x);
        cuts.push_back({static_cast<int>(std::lround((right - left) * 72 / 25.4)), path.tool, path.condition});
    }
    return cuts;
}

std::string Sizes(const std::vector<Cut>& cuts) {
    std::string out;
    for (const Cut& c : cuts) out += (out.empty() ? "" : ",") + std::to_string(c.size);
    return out;
}

class SeparationListPlotsim : public ::testing::Test {
protected:
    void SetUp() override {
        document_ = folder_.path() + "/three_layers.svg";
        std::ofstream(document_) << kThreeLayers;
    }
    // The plot with the script lines before the plot dialog's own actions.
    std::vector<Cut> Plot(const std::string& name, const std::vector<std::string>& answers,
                          const std::vector<std::string>& actions, const std::string& userData = "",
                          const std::string& model = "<kRovaSeries>") {
        std::vector<std::string> script = answers;
        // The layer tab, the second of the separation strip.
        std::vector<std::string> all = {"click 164 70 8"};
        all.insert(all.end(), actions.begin(), actions.end());
        for (const std::string& line : PlotDialogScript(all)) script.push_back(line);
        std::string output;
        const std::vector<RecordedPath> paths =
            PlotThroughPlotsim(name, model, document_, script, &output, {"Plexant51\tSortType\tint\t1"},
                               userData);
        output_ = output;
        return Squares(paths);
    }
    TempFolder folder_;
    std::string document_;
    std::string output_;
};

// The list shows the layers top first (Large, Middle, Small); the engine
// takes the entries from the last row to the first, so the bottom row is cut first.
TEST_F(SeparationListPlotsim, ReorderingUntickingToolsAndMediaThroughTheListReachThePlotter) {
    const struct {
        const char* name;
        std::vector<std::string> answers;  // popup answers, in the order the menus show
        std::vector<std::string> actions;
        const char* cut;                    // square sizes in cutting order
    } kCases[] = {
        {"base", {}, {}, "10,20,40"},
        // The third row (Small) dragged to the top: Small, Large, Middle.
        {"drag", {}, {"drag 171 100 42 100 2 steps 3"}, "20,40,10"},
        // ... and the row now second (Large) unticked.
        {"drag-untick", {}, {"drag 171 100 42 100 2 steps 3", "click 171 10 25"}, "20,10"},
        // Every row excluded by the list menu, the first (Large) ticked again.
        {"exclude-all", {"popup 2"}, {"click 168", "click 171 10 8"}, "40"},
        // Included all again after the first was unticked.
        {"include-all", {"popup 1"}, {"click 171 10 8", "click 168"}, "10,20,40"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Sizes(Plot(c.name, c.answers, c.actions)), c.cut) << c.name << "\n" << output_;

    // Tools by layer: every row gets CT1, the second row (Middle) CT2 through its popup.
    const std::vector<Cut> tools = Plot("tools", {"popup \"Assign Tools by Layer\"", "popup \"CT2\""},
                                        {"click 168", "click 171 195 25"});
    ASSERT_EQ(Sizes(tools), "10,20,40") << output_;
    EXPECT_EQ(tools[0].tool, tools[2].tool);
    EXPECT_NE(tools[1].tool, tools[0].tool) << output_;

    // Media by layer: every row gets the first medium, the second row another through its popup.
    const std::vector<Cut> media = Plot("media", {"popup \"Assign Media by Layer\"", "popup \"Reflective vinyl\""},
                                        {"click 168", "click 171 195 25"});
    ASSERT_EQ(Sizes(media), "10,20,40") << output_;
    // Vinyl cuts at speed 30 and force 100, reflective vinyl at 20 and 180.
    EXPECT_NE(media[0].condition.find("\"VS\":[30"), std::string::npos) << media[0].condition;
    EXPECT_NE(media[0].condition.find("\"ZF\":[100"), std::string::npos) << media[0].condition;
    EXPECT_EQ(media[2].condition, media[0].condition);
    EXPECT_NE(media[1].condition.find("\"VS\":[20"), std::string::npos) << media[1].condition;
    EXPECT_NE(media[1].condition.find("\"ZF\":[180"), std::string::npos) << media[1].condition;
}

// Favourites are offered on the flatbed cutters; their tools are 1 to 6.
TEST_F(SeparationListPlotsim, FavoritesRegisteredThroughTheMenuSurviveARestart) {
    const std::string user = folder_.path() + "/user";
    const std::string flatbed = "<kTarnSeries>";
    // Tools by layer, the first row (Large) tool 2, registered as favourites.
    const std::vector<Cut> registered = Plot("register", {"popup \"Assign Tools by Layer\"", "popup \"2\""},
                                             {"click 168", "click 171 195 8", "click 169"}, user, flatbed);
    ASSERT_EQ(registered.size(), 3u) << output_;
    std::string file;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user))
        if (entry.path().filename() == "FavoriteCondition.xml") file = entry.path().string();
    ASSERT_FALSE(file.empty()) << output_;
    EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);

    // The next start applies them: every layer matched and given its tool
    // back, in the registered order.
    const std::vector<Cut> plain = Plot("plain", {}, {}, user, flatbed);
    const std::vector<Cut> applied = Plot("apply", {"popup 1"}, {"click 170"}, user, flatbed);
    ASSERT_EQ(applied.size(), 3u) << output_;
    EXPECT_EQ(Sizes(applied), Sizes(registered));
    for (size_t i = 0; i < applied.size(); ++i) EXPECT_EQ(applied[i].tool, registered[i].tool) << i;
    EXPECT_NE(plain[2].tool, registered[2].tool) << "the plain plot has one tool for all";
}

}  // namespace
}  // namespace plexant::testing
