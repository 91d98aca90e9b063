// A plexhost script's popup answers to the plot dialog's list menu, on
// either tab of the separation strip: an answer that names an entry of the
// menu shown chooses it; one that names no entry there, or that no menu
// takes, fails the run and is named.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/plexhost_runner.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

constexpr const char* kLayerTab = "click 164 70 8";

TEST(ListMenuAnswers, AnAnswerThatChoosesNothingFailsTheRunAndIsNamed) {
    const TempFolder folder("list-menu-answers");
    std::ofstream(folder.File("preferences.txt")) << "plexhost preferences 1\nPlexant51\tPlotter\tstring\t<kRovaT2>\n"
                                                     "Plexant51\tSetup\tbool\t1\n";
    std::ofstream(folder.File("art.svg"))
        << R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" )"
           R"(width="200pt" height="200pt" viewBox="0 0 200 200"><g inkscape:groupmode="layer" inkscape:label="Art">)"
           R"(<path d="M 10 10 L 50 10 L 50 50 Z" fill="#000"/></g></svg>)";
    const struct {
        const char* what;
        std::vector<std::string> answers;
        std::vector<std::string> clicks;  // on the plot dialog, before its Close
        int status;
        const char* named;  // in plexhost's output; empty: no popup answer is named
    } kCases[] = {
        // clang-format off
        {"by text on the Color tab", {"popup \"Assign Tools by Color\""}, {"click 168"}, 0, ""},
        {"by text on the Layer tab", {"popup \"Assign Tools by Layer\""}, {kLayerTab, "click 168"}, 0, ""},
        {"by position", {"popup 1"}, {"click 168"}, 0, ""},
        {"dismissed", {"popup cancel"}, {"click 168"}, 0, ""},
        {"the Layer tab's entry on the Color tab", {"popup \"Assign Tools by Layer\""}, {"click 168"}, 1,
         "plexhost: popup \"Assign Tools by Layer\": the menu has no such entry (it shows Include All Colors, "},
        {"past the last entry", {"popup 99"}, {"click 168"}, 1, "plexhost: popup 99: the menu has no such entry"},
        {"a separator", {"popup 3"}, {"click 168"}, 1, "plexhost: popup 3: the menu has no such entry"},
        {"one answer more than menus", {"popup 1", "popup \"Exclude All Colors\""}, {"click 168"}, 1,
         "plexhost: no menu took popup \"Exclude All Colors\""},
        {"no menu at all", {"popup 2"}, {}, 1, "plexhost: no menu took popup 2"},
        // clang-format on
    };
    for (const auto& c : kCases) {
        {
            std::ofstream script(folder.File("script.txt"));
            for (const std::string& answer : c.answers) script << answer << "\n";
            for (const std::string& click : c.clicks) script << "dialog \"Plexant Plot Dialog\" " << click << "\n";
            script << "dialog \"Plexant Plot Dialog\" end 11\nmenu \"Plexant Plot\"\n";
        }
        std::string output;
        const int status = RunPlexhost("--config '" + folder.path() + "' --open '" + folder.File("art.svg") +
                                           "' --script '" + folder.File("script.txt") + "'",
                                       &output);
        EXPECT_EQ(status, c.status) << c.what << "\n" << output;
        if (*c.named != '\0') EXPECT_NE(output.find(c.named), std::string::npos) << c.what << "\n" << output;
        else EXPECT_EQ(output.find("plexhost: "), std::string::npos) << c.what << "\n" << output;
    }
}

}  // namespace
}  // namespace plexant::testing
