// The register-mark page as a user works it through plexhost: the items each
// model family shows after ON, the options' effects, the size text, the
// turn-over parity of the flatbed reverse cut, and the Rova-K measuring the
// marks through plotsim.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/plexhost_plot.h"
#include "support/plexhost_runner.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

constexpr double kPointsInMm = 2.834645669291339;
// The marks' rectangle: 200 x 150 mm at (20, 20) mm; SVG y runs down from 600.
constexpr double kLeft = 20 * kPointsInMm, kBottom = 20 * kPointsInMm, kRight = 220 * kPointsInMm,
                 kTop = 170 * kPointsInMm;

std::string Points(const std::vector<std::pair<double, double>>& points, bool closed) {
    std::string d;
    char text[64];
    for (size_t k = 0; k < points.size(); ++k) {
        std::snprintf(text, sizeof text, "%s %.4f %.4f", k == 0 ? "M" : " L", points[k].first, 600 - points[k].second);
        d += text;
    }
    return d + (closed ? " Z" : "");
}
std::string TaggedPath(const std::string& d, const char* tag, const std::string& value = "",
                       const char* paint = R"(fill="none" stroke="black")") {
    return "<path d=\"" + d + "\" " + paint + R"(><plexant:tag name=")" + tag + "\" value=\"" + value + "\"/></path>";
}
// The four L marks with arms of `armMm`, corners out.
std::string LMarks(double armMm, const char* tag = "OrventoPlexantTomboTag", const std::string& value = "") {
    std::string marks;
    const double a = armMm * kPointsInMm;
    for (auto [x, y] : {std::pair{kLeft, kBottom}, {kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}}) {
        const double dx = x < 300 ? -a : a, dy = y < 200 ? -a : a;
        marks += TaggedPath(Points({{x + dx, y}, {x, y}, {x, y + dy}}, false), tag, value);
    }
    return marks;
}
std::string Square(double cx, double cy, const char* tag) {
    const double h = 5 * kPointsInMm;
    return TaggedPath(Points({{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}}, true), tag);
}
std::string SquareMarks() {
    std::string marks;
    for (auto [x, y] : {std::pair{kLeft, kBottom}, {kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}})
        marks += Square(x, y, "OrventoPlexantSquareTomboTag");
    return marks;
}
// Separation squares on the top and bottom edges: two mark areas.
std::string SeparationSquares() {
    const double x = (kLeft + kRight) / 2;
    return Square(x, kTop, "OrventoPlexantSquareSepTomboTag") + Square(x, kBottom, "OrventoPlexantSquareSepTomboTag");
}
std::string IdBars(const std::string& value) {
    return TaggedPath(Points({{100, 30}, {140, 30}, {140, 34}, {100, 34}}, true), "OrventoPlexantTomboIDTag", value,
                      R"(fill="black" stroke="none")");
}
std::string Document(const std::string& marks) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape")"
           R"( xmlns:plexant="urn:plexant:document" width="800pt" height="600pt" viewBox="0 0 800 600">)"
           R"(<g inkscape:groupmode="layer" inkscape:label="Art">)"
           R"(<path d="M 200 200 L 256.692913 200 L 256.692913 256.692913 L 200 256.692913 Z" fill="none" stroke="black"/>)" +
           marks + "</g></svg>";
}

// One item of the plot dialog as --print-dialogs showed it when the dialog ended.
struct ItemState {
    bool shown = false, enabled = false;
    std::string line;
};
std::map<int, ItemState> PlotDialogItems(const std::string& output) {
    std::map<int, ItemState> items;
    const size_t start = output.rfind("dialog \"Plexant Plot Dialog\"");
    std::istringstream lines(start == std::string::npos ? std::string() : output.substr(start));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("  item ", 0) != 0) continue;
        int id = 0;
        const std::from_chars_result read = std::from_chars(line.data() + 7, line.data() + line.size(), id);
        if (read.ec != std::errc() || *read.ptr != ' ') continue;
        ItemState& state = items[id];
        state.line = line;
        // The flags follow the item's text.
        const size_t quote = line.rfind('"');
        const std::string flags = quote == std::string::npos ? line : line.substr(quote);
        state.shown = flags.find(" hidden") == std::string::npos;
        state.enabled = flags.find(" disabled") == std::string::npos;
    }
    return items;
}

class RegisterMarkPage : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("PLEXHOST_CONFIG_DIR", folder_.path().c_str(), 1);
        ::setenv("PLEXANT_USER_DATA_DIR", folder_.path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("PLEXHOST_CONFIG_DIR");
        ::unsetenv("PLEXANT_USER_DATA_DIR");
    }
    // Opens the plot dialog on the marks for `model`, picks the page, runs
    // the actions and closes the dialog; plexhost's output.
    std::string Run(const std::string& model, const std::string& marks, const std::vector<std::string>& actions,
                    const std::vector<std::string>& preferences = {}) {
        std::string prefs = "plexhost preferences 1\nPlexant51\tPlotter\tstring\t" + model +
                            "\nPlexant51\tCommand\tstring\t<Korvel-2>\n";
        for (const std::string& line : preferences) prefs += line + "\n";
        WriteFile(folder_.File("preferences.txt"), prefs);
        WriteFile(folder_.File("doc.svg"), Document(marks));
        std::string script = "dialog \"Plexant Plot Dialog\" click 160 130 5\n";
        for (const std::string& action : actions) script += "dialog \"Plexant Plot Dialog\" " + action + "\n";
        script += "dialog \"Plexant Plot Dialog\" click 11\nmenu \"Plexant Plot\"\n";
        WriteFile(folder_.File("script"), script);
        std::string output;
        RunPlexhost("--open '" + folder_.File("doc.svg") + "' --script '" + folder_.File("script") +
                        "' --print-dialogs",
                    &output);
        return output;
    }
    TempFolder folder_{"plexant-mark-page"};
};

struct VisibilityCase {
    const char* name;
    const char* model;
    std::string marks;
    std::vector<std::string> preferences;
    std::set<int> shown;  // of 103..159 after ON; the others hidden
};

std::set<int> Range(std::set<int> items, int first, int last) {
    for (int id = first; id <= last; ++id) items.insert(id);
    return items;
}

TEST_F(RegisterMarkPage, EachFamilyShowsItsOwnOptionsAfterOn) {
    const std::string idOn = "Plexant51\tTomboIDAuthenticateMode\tbool\t1";
    // clang-format off
    const VisibilityCase cases[] = {
        {"roll model", "<kRovaT2>", LMarks(10), {}, Range(Range({103, 121, 123, 124, 125}, 126, 129), 131, 143)},
        {"Rova-W with the pattern id", "<kRovaWSeries>", LMarks(10) + IdBars("1234_0"), {idOn},
         {103, 120, 121, 122}},
        {"Rova-W without bars", "<kRovaWSeries>", LMarks(10), {idOn},
         Range(Range({103, 120, 121, 123, 124, 125}, 126, 129), 131, 143)},
        {"flatbed squares", "<kTarn2Series>", SquareMarks(), {},
         Range({103, 121, 144, 147, 148, 150, 151, 152, 153, 154}, 123, 129)},
        {"flatbed squares with areas", "<kTarn2Series>", SquareMarks() + SeparationSquares(), {},
         {103, 121, 144, 145, 146, 147, 148, 150, 151, 152, 153, 154}},
        {"large flatbed", "<kTarnexR>", LMarks(10), {},
         Range({103, 121, 144, 147, 149, 150, 151, 155, 156, 157, 159}, 123, 129)},
    };
    // clang-format on
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = Run(c.model, c.marks, {"click 102"}, c.preferences);
        const auto items = PlotDialogItems(output);
        ASSERT_NE(items.count(102), 0u) << output;
        EXPECT_NE(items.at(102).line.find("\"Register Marks OFF\""), std::string::npos) << output;
        for (int id = 103; id <= 159; ++id)
            EXPECT_EQ(items.at(id).shown, c.shown.count(id) != 0) << items.at(id).line;
    }
}

TEST_F(RegisterMarkPage, TheOptionsShowWhatTheMarksAllow) {
    const std::string idOn = "Plexant51\tTomboIDAuthenticateMode\tbool\t1";
    // The pattern id of the bars.
    auto items = PlotDialogItems(Run("<kRovaWSeries>", LMarks(10) + IdBars("1234_0"), {"click 102"}, {idOn}));
    EXPECT_NE(items.at(122).line.find("\"Pattern ID = 1234\""), std::string::npos) << items.at(122).line;
    EXPECT_TRUE(items.at(120).enabled);
    // No bars: the id check is off and cannot be set.
    items = PlotDialogItems(Run("<kRovaWSeries>", LMarks(10), {"click 102"}, {idOn}));
    EXPECT_NE(items.at(120).line.find("\" off"), std::string::npos) << items.at(120).line;
    EXPECT_FALSE(items.at(120).enabled);
    // Two mark areas: the cut area takes at most 2.
    items = PlotDialogItems(Run("<kTarn2Series>", SquareMarks() + SeparationSquares(), {"click 102", "set 146 5"}));
    EXPECT_NE(items.at(146).line.find("\"2\""), std::string::npos) << items.at(146).line;
    EXPECT_NE(items.at(146).line.find("range 1..2"), std::string::npos) << items.at(146).line;
    // The offcut repeat shows its own count.
    items = PlotDialogItems(Run("<kRovaT2>", LMarks(10), {"click 102", "click 124", "set 130 500"}));
    EXPECT_TRUE(items.at(130).shown);
    EXPECT_FALSE(items.at(127).shown);
    const std::string prefs = ReadFile(folder_.File("preferences.txt"));
    EXPECT_NE(prefs.find("Plexant51\tTomboRepeatType\tbool\t1\n"), std::string::npos) << prefs;
    // Intermediate marks on a printer/cutter: only search type 5 applies, and
    // only the roll repeat.
    items = PlotDialogItems(Run("<kPella-BSeries>", LMarks(10, "OrventoPlexantTomboTag", "1:3"), {"click 102"}));
    for (int id : {133, 134, 135, 136, 139, 140, 141, 142}) EXPECT_FALSE(items.at(id).enabled) << items.at(id).line;
    for (int id : {137, 143}) EXPECT_NE(items.at(id).line.find(" on"), std::string::npos) << items.at(id).line;
    EXPECT_FALSE(items.at(124).enabled);
    // Without them every type can be picked again.
    items = PlotDialogItems(Run("<kPella-BSeries>", LMarks(10), {"click 102"}));
    for (int id : {133, 134, 135, 136, 139, 140, 141, 142}) EXPECT_TRUE(items.at(id).enabled) << items.at(id).line;
    // A search type picked is the one stored.
    Run("<kRovaT2>", LMarks(10), {"click 102", "click 134", "click 142"});
    const std::string searched = ReadFile(folder_.File("preferences.txt"));
    EXPECT_NE(searched.find("Plexant51\tTomboFirstSearchType\tint\t2\n"), std::string::npos) << searched;
    EXPECT_NE(searched.find("Plexant51\tTomboSecondSearchType\tint\t4\n"), std::string::npos) << searched;
}

TEST_F(RegisterMarkPage, TheMarkSizeInInchesIsCutAndAChangedScaleIsReset) {
    const std::string inch = "Plexant51\tUnit\tstring\t<kUnitInch>";
    for (const auto& [arm, text] : {std::pair{10.0, "\"Mark size:  0.39 in\""}, {5.0, "\"Mark size:  0.19 in\""}}) {
        const auto items = PlotDialogItems(Run("<kRovaT2>", LMarks(arm), {"click 102"}, {inch}));
        EXPECT_NE(items.at(103).line.find(text), std::string::npos) << items.at(103).line;
    }
    const std::string output = Run("<kRovaT2>", LMarks(10), {"set 31 150", "click 102"});
    EXPECT_NE(output.find("In register-mark mode the artwork is plotted at full size."), std::string::npos) << output;
    const auto items = PlotDialogItems(output);
    EXPECT_NE(items.at(31).line.find("\"100"), std::string::npos) << items.at(31).line;
}

TEST_F(RegisterMarkPage, OnThenOffPutsTheWholeLayoutBack) {
    // A layout of the user's own: scale, copies, frame, the hand tool.
    const std::vector<std::string> layout = {"set 31 80", "set 39 2", "click 176"};
    auto withPresses = layout;
    withPresses.insert(withPresses.end(), {"click 102", "click 102"});
    const auto before = PlotDialogItems(Run("<kRovaT2>", LMarks(10), layout, {"Plexant51\tFrame\tbool\t1"}));
    const auto after = PlotDialogItems(Run("<kRovaT2>", LMarks(10), withPresses, {"Plexant51\tFrame\tbool\t1"}));
    // Sheet, origin, scale, copies, frame, origin lock, preview tool and zoom.
    for (int id : {15, 17, 21, 23, 31, 33, 39, 41, 48, 77, 174, 175, 176, 177, 186}) {
        ASSERT_NE(before.count(id), 0u) << id;
        // A value the program wrote back may be spaced otherwise than the one typed, and carry its unit.
        auto unspaced = [](std::string line) {
            line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ' ' || c == '%'; }),
                       line.end());
            return line;
        };
        EXPECT_EQ(unspaced(after.at(id).line), unspaced(before.at(id).line));
    }
    EXPECT_NE(after.at(176).line.find(" on"), std::string::npos) << after.at(176).line;
}

TEST_F(RegisterMarkPage, TheReverseCutTurnsTheArtOverAndOffTurnsItBack) {
    // Reverse mode, then the reverse-cut type: mirrored and turned by 180.
    auto items = PlotDialogItems(Run("<kTarn2Series>", SquareMarks(), {"click 102", "click 147", "click 150"}));
    EXPECT_NE(items.at(75).line.find("\" on"), std::string::npos) << items.at(75).line;
    EXPECT_NE(items.at(59).line.find("picture 330"), std::string::npos) << items.at(59).line;
    EXPECT_TRUE(items.at(150).enabled);
    // OFF undoes both.
    items = PlotDialogItems(Run("<kTarn2Series>", SquareMarks(), {"click 102", "click 147", "click 150", "click 102"}));
    EXPECT_NE(items.at(75).line.find("\" off"), std::string::npos) << items.at(75).line;
    EXPECT_NE(items.at(59).line.find("picture 328"), std::string::npos) << items.at(59).line;
}

// The Rova-K reads no marks: ON asks the plotter for the distances it measured.
struct MeasureCase {
    const char* name;
    const char* reply;           // plotsim's answer to the position query: along, across (0.025 mm steps)
    std::vector<std::string> cautions;  // actions on the caution with the show-again box
    const char* error;           // shown, or null
    bool markMode;
    const char* correction;      // item 117 when in mark mode
};

TEST_F(RegisterMarkPage, TheRovaKMeasuresTheMarksThroughThePlotter) {
    WriteFile(folder_.File("doc.svg"), Document(LMarks(10)));
    // The design: 200 x 150 mm.
    const MeasureCase cases[] = {
        {"within 5 %", "5980,7640", {}, nullptr, true, "\"+4.71 %\""},
        {"more than 5 % off", "6000,7560", {}, "differ too much", false, nullptr},
        {"nothing measured", "0,0", {}, "could not detect the register marks", false, nullptr},
        {"no width, cancelled", "6000,0", {"click 4", "click 2"}, nullptr, false, nullptr},
        {"no width, continued", "6000,0", {"click 1"}, nullptr, true, "\"-----\""},
        {"no height", "0,8000", {}, "differ too much", false, nullptr},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> script = {"dialog \"Plexant Plot Dialog\" click 160 130 5",
                                           "dialog \"Plexant Plot Dialog\" click 102"};
        for (const std::string& action : c.cautions) script.push_back("dialog \"Plexant Caution2 Dialog\" " + action);
        script.push_back("dialog \"Plexant Plot Dialog\" click 11");
        script.push_back("menu \"Plexant Plot\"");
        std::string output;
        int status = 0;
        // The open paths of the marks are no question here: the only caution is the page's.
        PlotThroughPlotsim("rova-k", "<kRovaKSeries>", folder_.File("doc.svg"), script, &output,
                           {"Plexant51\tOpenPath\tbool\t0", "Plexant51\tLineWidth\tbool\t0"}, "", nullptr,
                           {"--position-reply", c.reply}, "--print-dialogs", &status);
        EXPECT_EQ(status, c.error != nullptr ? 1 : 0) << output;
        EXPECT_EQ(output.find("The plotter measured no width") != std::string::npos, !c.cautions.empty()) << output;
        if (c.error != nullptr) {
            EXPECT_NE(output.find(c.error), std::string::npos) << output;
        }
        const auto items = PlotDialogItems(output);
        ASSERT_NE(items.count(102), 0u) << output;
        EXPECT_EQ(items.at(102).line.find("\"Register Marks OFF\"") != std::string::npos, c.markMode) << output;
        if (!c.markMode) continue;
        for (int id = 104; id <= 119; ++id) EXPECT_TRUE(items.at(id).shown) << items.at(id).line;
        EXPECT_NE(items.at(117).line.find(c.correction), std::string::npos) << items.at(117).line;
        EXPECT_NE(items.at(112).line.find("\"200"), std::string::npos) << items.at(112).line;
        EXPECT_NE(items.at(114).line.find("\"150"), std::string::npos) << items.at(114).line;
    }
}

// Printer's crop marks in the registration colour at the rectangle's corners.
std::string CropMarks() {
    const char* registration =
        R"(fill="none" stroke="black" plexant:stroke-kind="spot" plexant:stroke-name="Registration" plexant:stroke-values="1 1 1 1")";
    std::string marks;
    for (auto [x, y] : {std::pair{kLeft, kBottom}, {kLeft, kTop}, {kRight, kTop}, {kRight, kBottom}}) {
        const double o = x < 300 ? -1 : 1, u = y < 200 ? -1 : 1;
        marks += "<path d=\"" + Points({{x + o * 5, y}, {x + o * 30, y}}, false) + "\" " + registration + "/>";
        marks += "<path d=\"" + Points({{x, y + u * 5}, {x, y + u * 30}}, false) + "\" " + registration + "/>";
    }
    return marks;
}

TEST_F(RegisterMarkPage, MarksFoundByThePageReachThePlotter) {
    const std::vector<std::string> quiet = {"Plexant51\tOpenPath\tbool\t0", "Plexant51\tLineWidth\tbool\t0"};
    {
        // Crop marks on a mark-search flatbed, frame-cut pass: the plotter
        // cuts a cross at each corner the marks span, and nothing else.
        SCOPED_TRACE("crop marks, frame cut");
        WriteFile(folder_.File("doc.svg"), Document(CropMarks()));
        std::vector<std::string> prefs = quiet;
        prefs.push_back("Plexant51\tTomboReverseMode\tbool\t1");
        prefs.push_back("Plexant51\tTomboReverseType\tbool\t0");
        std::string output;
        const std::vector<RecordedPath> cut = PlotThroughPlotsim(
            "crop-frame", "<kTarn2Series>", folder_.File("doc.svg"),
            PlotDialogScript({"click 160 130 5", "click 102"}), &output, prefs);
        ASSERT_EQ(cut.size(), 8u) << output;
        double lowX = 1e9, highX = -1e9, lowY = 1e9, highY = -1e9;
        for (const RecordedPath& line : cut) {
            ASSERT_EQ(line.points.size(), 2u);
            const double x = (line.points[0].first + line.points[1].first) / 2;
            const double y = (line.points[0].second + line.points[1].second) / 2;
            lowX = std::min(lowX, x), highX = std::max(highX, x), lowY = std::min(lowY, y), highY = std::max(highY, y);
        }
        // The crosses' centres span the 200 x 150 mm the marks do, in either axis order.
        const double a = highX - lowX, b = highY - lowY;
        EXPECT_NEAR(std::max(a, b), 200, 0.1);
        EXPECT_NEAR(std::min(a, b), 150, 0.1);
    }
    {
        // The pattern id of the plotted bars goes to the plotter with the id check.
        SCOPED_TRACE("pattern id");
        WriteFile(folder_.File("doc.svg"), Document(LMarks(10) + IdBars("1234_90")));
        std::vector<std::string> prefs = quiet;
        prefs.push_back("Plexant51\tTomboIDAuthenticateMode\tbool\t1");
        std::string output, record;
        PlotThroughPlotsim("pattern-id", "<kRovaWSeries>", folder_.File("doc.svg"),
                           PlotDialogScript({"click 160 130 5", "click 102"}), &output, prefs, "", &record);
        std::string all;
        for (const std::string& c : RecordedCommands(record)) all += c + "\n";
        // The id, and the lowest bar's angle in quarter turns.
        EXPECT_NE(all.find("JI 1234,1\n"), std::string::npos) << all << output;
    }
}

}  // namespace
}  // namespace plexant::testing
