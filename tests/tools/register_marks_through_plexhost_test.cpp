// The register-mark command as a user runs it through plexhost: a script
// selects the base rectangle, makes the marks through the dialog and saves
// the document; the saved marks carry their tags and spot colour, the saved
// file is well-formed XML, and a plot of the saved document through plotsim
// cuts the corner marks where the base rectangle's corners were; the dialog
// shows the drawing's ruler units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "host/files/room.h"
#include "support/files.h"
#include "support/plexhost_plot.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

// The base rectangle (200 x 150 mm at 20, 20 mm) on its own layer, and a
// 20 mm square to cut inside it. SVG points, y down from the page top.
constexpr const char* kDocument = R"(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="800pt" height="600pt" viewBox="0 0 800 600">
<g inkscape:groupmode="layer" inkscape:label="Art">
  <path d="M 200 200 L 256.692913 200 L 256.692913 256.692913 L 200 256.692913 Z" fill="none" stroke="black"/>
</g>
<g inkscape:groupmode="layer" inkscape:label="Base">
  <path d="M 56.692913 56.692913 L 623.622047 56.692913 L 623.622047 481.889764 L 56.692913 481.889764 Z"
        fill="none" stroke="black"/>
</g>
</svg>)";

class RegisterMarksThroughPlexhost : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(folder_.File("doc.svg"), kDocument);
        ::setenv("PLEXHOST_CONFIG_DIR", folder_.path().c_str(), 1);
        ::setenv("PLEXANT_USER_DATA_DIR", folder_.path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("PLEXHOST_CONFIG_DIR");
        ::unsetenv("PLEXANT_USER_DATA_DIR");
    }
    // Makes the marks for `model` with the dialog actions; the saved file.
    std::string MakeMarks(const std::string& model, const std::vector<std::string>& actions, std::string* output) {
        WriteFile(folder_.File("preferences.txt"), "plexhost preferences 1\nPlexant51\tPlotter\tstring\t" + model +
                                                       "\nPlexant51\tCommand\tstring\t<Korvel-2>\n");
        std::string script = "select layer Base\n";
        for (const std::string& action : actions) script += "dialog \"Plexant Tombo Dialog\" " + action + "\n";
        script += "menu \"Plexant Make Tombo\"\n";
        WriteFile(folder_.File("script"), script);
        const std::string saved = folder_.File("saved.svg");
        const int status = RunPlexhost("--open '" + folder_.File("doc.svg") + "' --script '" + folder_.File("script") +
                                           "' --save '" + saved + "' --print-dialogs",
                                       output);
        EXPECT_EQ(status, 0) << *output;
        return saved;
    }
    TempFolder folder_{"plexant-marks"};
};

struct Family {
    const char* model;
    std::vector<std::string> actions;
    const char* tag;      // the tag of the four corner marks
    size_t tagged;        // paths carrying it
};

TEST_F(RegisterMarksThroughPlexhost, EveryFamilyMakesTaggedSpotColouredMarksAndTheBaseIsGone) {
    const Family families[] = {
        {"<kRovaSeries>", {R"(set 11 "10 mm")"}, "OrventoPlexantTomboTag", 4},
        {"<kRovaWSeries>", {"click 21"}, "OrventoPlexantTomboTag", 4},
        {"<kPella-BSeries>", {"click 28", "set 33 3"}, "OrventoPlexantMidReviseTomboTag", 8},
        {"<kTarn2Series>", {"click 7", "click 22"}, "OrventoPlexantSquareSepTomboTag", 2},
        {"<kTarnexR>", {"click 22"}, "OrventoPlexantMidReviseTomboTag", 4},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.model);
        std::string output;
        const std::string saved = MakeMarks(family.model, family.actions, &output);
        EXPECT_EQ(RunCommand("xmllint --noout '" + saved + "' 2>&1; echo $?"), "0\n");
        standin::Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvgFile(saved, &doc, &error)) << error;
        size_t tagged = 0, untagged = 0;
        for (standin::ArtId id : doc.AllArt()) {
            const standin::Art& art = *doc.GetArt(id);
            if (art.type != standin::ArtType::Path) continue;
            if (art.tags.get().count(family.tag) != 0) ++tagged;
            if (art.tags.get().empty()) ++untagged;
        }
        EXPECT_EQ(tagged, family.tagged) << output;
        // Only the square to cut carries no tag: the base rectangle was consumed.
        EXPECT_EQ(untagged, 1u);
        EXPECT_NE(ReadFile(saved).find("Orvento Register Mark"), std::string::npos);
    }
}

TEST_F(RegisterMarksThroughPlexhost, ThePlotterCutsTheCornerMarksAtTheBaseCorners) {
    std::string output;
    const std::string saved = MakeMarks("<kRovaSeries>", {R"(set 11 "10 mm")"}, &output);
    // Outside register-mark mode the marks are plotted like any path: four
    // L shapes of 10 mm arms whose corners span the 200 x 150 mm base.
    const std::vector<RecordedPath> cut =
        PlotThroughPlotsim("marks", "<kRovaSeries>", saved, PlotDialogScript({}), &output);
    std::vector<std::pair<double, double>> corners;
    for (const RecordedPath& path : cut) {
        if (path.points.size() != 3) continue;
        const auto& [ax, ay] = path.points[0];
        const auto& [cx, cy] = path.points[1];
        const auto& [bx, by] = path.points[2];
        EXPECT_NEAR(std::hypot(ax - cx, ay - cy), 10, 0.05);
        EXPECT_NEAR(std::hypot(bx - cx, by - cy), 10, 0.05);
        corners.emplace_back(cx, cy);
    }
    ASSERT_EQ(corners.size(), 4u) << output;
    double lowX = 1e9, highX = -1e9, lowY = 1e9, highY = -1e9;
    for (const auto& [x, y] : corners) {
        lowX = std::min(lowX, x), highX = std::max(highX, x);
        lowY = std::min(lowY, y), highY = std::max(highY, y);
    }
    // The plotter's axes may be swapped against the page.
    const double a = highX - lowX, b = highY - lowY;
    EXPECT_NEAR(std::max(a, b), 200, 0.1);
    EXPECT_NEAR(std::min(a, b), 150, 0.1);
}

TEST_F(RegisterMarksThroughPlexhost, ARegisterMarkPlotSendsTheMarkReadingCommandsAndLeavesTheMarksUncut) {
    std::string output, record;
    const std::string saved = MakeMarks("<kRovaT2>", {R"(set 11 "10 mm")"}, &output);
    // The third layout tab, then its ON button.
    const std::vector<RecordedPath> cut = PlotThroughPlotsim(
        "mark-mode", "<kRovaT2>", saved, PlotDialogScript({"click 160 130 5", "click 102"}), &output, &record);
    const std::vector<std::string> commands = RecordedCommands(record);
    std::string all;
    for (const std::string& c : commands) all += c + "\n";
    auto find = [&commands](const std::string& name) {
        return std::find_if(commands.begin(), commands.end(),
                            [&name](const std::string& c) { return c.rfind(name + " ", 0) == 0; });
    };
    ASSERT_NE(find("ZB"), commands.end()) << all << output;
    const auto distance = find("JS");
    ASSERT_NE(distance, commands.end()) << all;
    // The mark distances in 0.025 mm steps: 200 x 150 mm, in either axis order.
    double a = 0, b = 0;
    ASSERT_EQ(std::sscanf(distance->c_str(), "JS %lf,%lf", &a, &b), 2) << *distance;
    EXPECT_NEAR(std::max(a, b), 8000, 2) << *distance;
    EXPECT_NEAR(std::min(a, b), 6000, 2) << *distance;
    EXPECT_NE(find("JD"), commands.end()) << all;
    EXPECT_NE(find("JR"), commands.end()) << all;
    EXPECT_LT(find("ZB"), distance);
    // The marks are read, not cut: only the 20 mm square is.
    ASSERT_EQ(cut.size(), 1u) << all;
    EXPECT_EQ(cut[0].points.size(), 5u);
}

// The dialog shows lengths in the drawing's own units (Inkscape's document
// units): millimetres, or inches with their own range texts and limits.
TEST_F(RegisterMarksThroughPlexhost, TheDialogShowsTheDrawingsRulerUnits) {
    const struct {
        const char* units;
        std::vector<std::string> items;  // as the dialog ended
    } rows[] = {
        {"mm",
         {"item 10 ADM Text Static Type (50,73)-(140,89) \"       (4-40mm)\"", "\"10 mm\" units mm range 11.3386..",
          "\"0.4 mm\" units mm"}},
        {"in",
         {"item 10 ADM Text Static Type (50,73)-(140,89) \"(0.16-1.57in)\"", "\"0.39 in\" units in range 11.232..",
          "item 16 ADM Text Static Type (44,143)-(140,159) \"(0.012-0.04in)\"", "\"0.016 in\" units in precision 3"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.units);
        std::string drawing = kDocument;
        drawing.insert(drawing.find("<g "), std::string("<sodipodi:namedview xmlns:sodipodi=") +
                                                "\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" " +
                                                "inkscape:document-units=\"" + r.units + "\"/>\n");
        WriteFile(folder_.File("doc.svg"), drawing);
        std::string output;
        MakeMarks("<kRovaSeries>", {}, &output);
        std::string dialog = output.substr(std::min(output.find("dialog \"Plexant Tombo Dialog\""), output.size()));
        for (const std::string& item : r.items)
            EXPECT_NE(dialog.find(item), std::string::npos) << item << "\n" << output;
    }
}

// The plot dialog opened on `document` with the user's frame on and origin
// lock off, the register-mark page's button pressed `presses` times and the
// dialog closed; plexhost's output with the dialogs as they ended.
struct MarkModeRun {
    const char* name;
    bool marked;       // the document carries the marks the command made
    int presses;       // of the ON/OFF button
    bool error;        // the search's error is shown
    const char* button;
    const char* frame;  // item 48 as the dialog ended
};

TEST_F(RegisterMarksThroughPlexhost, OnAndOffKeepTheUsersLayoutAndClosingStoresTheUsersSettings) {
    std::string output;
    const std::string marked = MakeMarks("<kRovaT2>", {R"(set 11 "10 mm")"}, &output);
    const MarkModeRun runs[] = {
        {"on", true, 1, false, "\"Register Marks OFF\"", "\"Frame\" off disabled"},
        {"on and off", true, 2, false, "\"Register Marks ON\"", "\"Frame\" on"},
        {"no marks", false, 1, true, "\"Register Marks ON\"", "\"Frame\" on"},
    };
    for (const MarkModeRun& run : runs) {
        SCOPED_TRACE(run.name);
        WriteFile(folder_.File("preferences.txt"), "plexhost preferences 1\nPlexant51\tPlotter\tstring\t<kRovaT2>\n"
                                                   "Plexant51\tCommand\tstring\t<Korvel-2>\n"
                                                   "Plexant51\tFrame\tbool\t1\nPlexant51\tOriginLock\tbool\t0\n"
                                                   "Plexant51\tTomboWidthRepeat\tint\t3\n"
                                                   "Plexant51\tTomboHeightRepeat\tint\t40\n"
                                                   "Plexant51\tTomboHazaiRepeat\tint\t500\n");
        std::string script = "dialog \"Plexant Plot Dialog\" click 160 130 5\n";
        for (int i = 0; i < run.presses; ++i) script += "dialog \"Plexant Plot Dialog\" click 102\n";
        script += "dialog \"Plexant Plot Dialog\" click 11\nmenu \"Plexant Plot\"\n";
        WriteFile(folder_.File("script"), script);
        const std::string document = run.marked ? marked : folder_.File("doc.svg");
        std::string text;
        RunPlexhost("--open '" + document + "' --script '" + folder_.File("script") + "' --print-dialogs", &text);
        EXPECT_EQ(text.find("error: No register marks were found.") != std::string::npos, run.error) << text;
        EXPECT_NE(text.find("item 102 ADM Text Push Button Type (1450,380)-(1570,400) " + std::string(run.button)),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(std::string("Type (1450,298)-(1520,314) ") + run.frame), std::string::npos) << text;
        // The repeat counts across, along and of the offcut, each in its own item.
        for (const char* item : {"item 127 ADM Spin Edit Type (1586,406)-(1626,426) \"3\"",
                                 "item 129 ADM Spin Edit Type (1642,406)-(1682,426) \"40\"",
                                 "item 130 ADM Spin Edit Type (1640,430)-(1684,450) \"500\""})
            EXPECT_NE(text.find(item), std::string::npos) << item;
        // Whatever the mode at close, the stored preferences are the user's.
        const std::string prefs = ReadFile(folder_.File("preferences.txt"));
        EXPECT_NE(prefs.find("Plexant51\tFrame\tbool\t1\n"), std::string::npos) << prefs;
        EXPECT_NE(prefs.find("Plexant51\tOriginLock\tbool\t0\n"), std::string::npos) << prefs;
        EXPECT_NE(prefs.find("Plexant51\tTomboHazaiRepeat\tint\t500\n"), std::string::npos) << prefs;
        // The mark size shows while the marks are read (a shown item's line ends at its text).
        EXPECT_EQ(text.find("\"Mark size:  10 mm\"\n") != std::string::npos, run.marked && run.presses == 1) << text;
    }
}

}  // namespace
}  // namespace plexant::testing
