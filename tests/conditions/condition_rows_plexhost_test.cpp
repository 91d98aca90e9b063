// Cut-condition rows and list files as a person meets them through plexhost:
// media imported into the tool set-up and saved, a medium's divide-cut set and
// milling box edited in the grid and saved, and the messages of files that
// cannot be read. The saved lists are checked against the schema with xmllint.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/condition_fixture.h"
#include "support/files.h"
#include "support/plexhost_plot.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

// Runs plexhost as a separate program and judges it by its printed output and the list files it
// leaves. A test plants files if it needs them, RunToolSetup turns dialog actions into a script
// and runs it, and RowTexts or ShownLimits picks the values out of the saved file or the output.
// The run's name ties these together: it selects the user folder, so files must be planted under
// the same name and before the run. Each run has its own folders, so cases do not see each other's
// settings.
constexpr const char* kToolSetup = "dialog \"Plexant Tool Setup Dialog\" ";

// A run of plexhost on its own user folder: the parameter dialog's tool
// set-up opened with `actions`, then closed without a plot.
class ConditionRowsPlexhost : public ::testing::Test {
protected:
    // The folder of the per-user lists of the run named `name`.
    std::string Lists(const std::string& name) {
        // This path must stay in step with the user data folder that RunToolSetup passes on: the
        // program adds the part after "user-" and the name by itself.
        return folder_.File("user-" + name) + "/Orvento/Plexant/AI" + std::to_string(PLEXANT_HOST_VERSION) + "/ENGLISH";
    }
    // plexhost's output; `file` answers the file dialog of an import.
    std::string RunToolSetup(const std::string& name, const char* model, const std::vector<std::string>& actions,
                             const std::string& file = "") {
        // The script holds the answers first and the menu command last, so they are in place when
        // the menu opens the dialogs. The actions stand between opening and closing the set-up, in
        // the order given; the last one should close it, as "click 166" does in the tests here.
        std::vector<std::string> lines;
        if (!file.empty()) lines.push_back("file \"" + file + "\"");
        lines.insert(lines.end(),
                     {"dialog \"Plexant Plot Dialog\" click 9", "dialog \"Plexant Plot Param Dialog\" click 6",
                      "dialog \"Plexant Plot Param Dialog\" click 9"});
        for (const std::string& action : actions) lines.push_back(kToolSetup + action);
        lines.insert(lines.end(), {"dialog \"Plexant Plot Param Dialog\" end 2", "dialog \"Plexant Plot Dialog\" end 2",
                                   "menu \"Plexant Plot\""});
        std::string script;
        for (const std::string& line : lines) script += line + "\n";
        const std::string scriptFile = folder_.File(name + ".script");
        WriteFile(scriptFile, script);
        const std::string run = folder_.File("run-" + name);
        std::filesystem::create_directories(run + "/config");
        // Set before the program starts and kept in a named local until this method returns, so
        // that the run below sees these folders and not the user's own.
        const EnvironmentFor environment({{"PLEXHOST_CONFIG_DIR", run + "/config"},
                                          {"PLEXANT_USER_DATA_DIR", folder_.File("user-" + name)},
                                          {"PLEXANT_COM_DIR", run + "/com"}});
        std::string output;
        // The single quotes keep a path, or a model name with its angle brackets, together as one
        // argument. None of these values may contain a single quote itself.
        RunPlexhost("--open '" PLEXANT_SOURCE_DIR "/examples/sticker_sheet.svg' --script '" + scriptFile +
                        "' --print-dialogs --preference Plexant51 Plotter string '" + model + "'",
                    &output);
        // A scripted step that no dialog took would leave the test checking a run that did
        // something else. This has to be EXPECT, because ASSERT works only in functions that
        // return void.
        EXPECT_EQ(output.find("no dialog took"), std::string::npos) << output;
        return output;
    }
    // The texts of `element` in each Condition of the medium `medium` of the file.
    static std::vector<std::string> RowTexts(const std::string& file, const std::string& medium,
                                             const std::string& element) {
        // The matches below point into this string and into body, so both must be named locals
        // that outlive them.
        const std::string text = ReadFile(file);
        std::smatch m;
        // The lazy group ends at the first closing CutCondition, which keeps later media out. The
        // dot does not match a line break, so this needs the entry on one line, as the program
        // saves it. The medium goes into the pattern unescaped, so its name must hold no regex
        // characters.
        if (!std::regex_search(text, m, std::regex("<CutCondition><Name>" + medium + "</Name>(.*?)</CutCondition>")))
            return {"(no medium " + medium + ")"};
        const std::string body = m[1].str();
        std::vector<std::string> texts;
        // Gives one text per element found, an empty one for an empty element. A row that lacks
        // the element adds nothing, so the size of the result tells how many elements the medium's
        // rows hold.
        const std::regex value("<" + element + ">([^<]*)</" + element + ">");
        for (std::sregex_iterator v(body.begin(), body.end(), value), end; v != end; ++v)
            texts.push_back((*v)[1].str());
        return texts;
    }

    // One folder serves all runs of a test, so the run names within a test must differ.
    TempFolder folder_{"plexant-condition-rows"};
};

// Imports two equal rows that lack elements and checks what the set-up saves. The lint holds the
// saved file to the schema, including the order of elements, so a filled-in Theta must stand
// before DivideCut and not just at the end of its row.
TEST_F(ConditionRowsPlexhost, ImportedRowsLackingElementsAreSavedInTheFormatsOrder) {
    const std::string tool = "<Tool>2</Tool>", speed = "<Speed>12</Speed>", press = "<Press>100</Press>",
                      offset = "<Offset>0.3</Offset>";
    const std::string divideCut = "<DivideCut>Available=1,[0][45.0][20.0][1][10.0]</DivideCut>";
    // Only the third row lacks Speed, and its saved rows must hold the default for this family,
    // 30. The others keep the 12 they came with.
    const struct {
        const char* name;
        const char* version;
        std::string row;
        const char* speed;  // the saved row's
    } cases[] = {
        {"version 1, no Theta", "1.00", tool + speed + press + offset, "12"},
        {"version 2, a DivideCut, no Theta", "2.00", tool + speed + press + offset + divideCut, "12"},
        {"version 2, no Speed, no Theta", "2.00", tool + press + offset + divideCut, "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index comes from the address of the case, so the loop must take its cases by
        // reference; with a copy this subtraction would be meaningless.
        const std::string name = std::to_string(&c - cases);
        const std::string imported = folder_.File("import-" + name + ".xml");
        // Two rows: the second must not take what the first lacks from elsewhere.
        const std::string row = "<Condition>" + c.row + "</Condition>";
        WriteFile(imported, std::string("<?xml version=\"1.0\"?><TarnCutConditionList version=\"") + c.version +
                                "\"><CutCondition><Name>Vinyl</Name>" + row + row +
                                "</CutCondition></TarnCutConditionList>");
        // In this dialog 173 starts the import, whose file dialog is answered with the given file,
        // and 166 is OK, which saves the lists.
        const std::string output = RunToolSetup(name, "<kTarnSeries>", {"click 173", "click 166"}, imported);
        EXPECT_EQ(output.find("error:"), std::string::npos) << output;
        const std::string saved = Lists(name) + "/CurrentTarnCondition.xml";
        EXPECT_EQ(XmlLint(saved, true), 0) << ReadFile(saved);
        // The default list already has a "Vinyl", so the imported medium is saved as "Vinyl-1".
        // Looking up "Vinyl" would check the wrong rows.
        EXPECT_EQ(RowTexts(saved, "Vinyl-1", "Speed"), std::vector<std::string>(2, c.speed));
        EXPECT_EQ(RowTexts(saved, "Vinyl-1", "Theta").size(), 2u);
        EXPECT_EQ(RowTexts(saved, "Vinyl-1", "DivideCut").size(), 2u);
    }
}

// A Tarn list of one medium "Vinyl" of `rows` passes, each pass its own
// divide-cut set (limit 30, 31, ...), as files from before kept them.
std::string TarnList(int rows) {
    // The limit differs from pass to pass, for example 32.0 in the third, so a pass that an edit
    // did not reach still shows its own number.
    std::string text = R"(<?xml version="1.0"?><TarnCutConditionList version="2.00"><CutCondition><Name>Vinyl</Name>)";
    for (int row = 0; row < rows; ++row)
        text +=
            "<Condition><Tool>2</Tool><Speed>12</Speed><Press>100</Press><Offset>0.3</Offset>"
            "<Theta>Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]</Theta><DivideCut>Available=0,[1][" +
            std::to_string(30 + row) + ".0][20.0][1][10.0]</DivideCut></Condition>";
    return text + "</CutCondition></TarnCutConditionList>";
}

// A milling list of one medium "Acrylic" of `rows` passes with tool diameters 1, 2, ...
std::string MillingList(int rows) {
    // Thickness belongs to the medium and stands once before the passes; only Milling differs
    // between them.
    std::string text =
        R"(<?xml version="1.0"?><Tarn3MCutConditionList version="1.00"><CutCondition><Name>Acrylic</Name>)"
        "<Thickness>3.000000</Thickness>";
    for (int row = 0; row < rows; ++row)
        text +=
            "<Condition><Tool>16</Tool><CutDirection>0</CutDirection><Speed>3.000000</Speed><Rpm>30</Rpm>"
            "<CuttingDepth>3.000000</CuttingDepth><ZSpeed>10</ZSpeed><Milling>" +
            std::to_string(row + 1) + ".000000</Milling></Condition>";
    return text + "</CutCondition></Tarn3MCutConditionList>";
}

// The texts of the shown divide-cut limit editors (columns 1 to 3) of the
// tool set-up's last run, as --print-dialogs printed them.
std::vector<std::string> ShownLimits(const std::string& output) {
    // Takes the last printing of the dialog, up to the next line that starts a dialog. If none
    // follows, find gives npos, and the huge length that results makes substr run to the end of
    // the output.
    const size_t run = output.rfind("dialog \"Plexant Tool Setup Dialog\"");
    if (run == std::string::npos) return {"(no dialog)"};
    const std::string rest = output.substr(run, output.find("\ndialog ", run + 1) - run);
    std::vector<std::string> limits;
    // The third group takes the rest of the item's line, where a hidden editor is marked; such
    // columns are skipped. The texts come in the order the items were printed.
    static const std::regex kLimit("\\n  item (1093|1095|1097) ADM Spin Edit Type [^\"]*\"([^\"]*)\"([^\\n]*)");
    for (std::sregex_iterator m(rest.begin(), rest.end(), kLimit), end; m != end; ++m)
        if ((*m)[3].str().find(" hidden") == std::string::npos) limits.push_back((*m)[2].str());
    return limits;
}

// The box and the set are edited in one column, yet every pass of the medium must be saved with
// the edit, including passes out of view at the time and those left after a removal.
TEST_F(ConditionRowsPlexhost, AMediumsDivideCutAndMillingBoxReachEveryPassOfIt) {
    // Together these steps switch the set on, change the direction from 1 to 0 and set the limit
    // to 60. Angle, position and length are not touched and keep 20.0, 1 and 10.0.
    const std::vector<std::string> divideCut = {"click 1078", "choose 1086 1", "set 1093 60"};
    // "click 159 362 8": the right arrow of the pass scroll bar, one pass on;
    // 78, 106, 134: the remove buttons of columns 1, 2 and 3.
    const std::string scroll = "click 159 362 8";
    // Takes the first list by value, so divideCut stays as it is for the other cases and calls can
    // be nested.
    auto then = [](std::vector<std::string> actions, const std::vector<std::string>& more) {
        actions.insert(actions.end(), more.begin(), more.end());
        return actions;
    };
    const std::string edited = "Available=1,[0][60.0][20.0][1][10.0]";
    // Three passes fit in the grid. With five and two scrolls, columns 1 to 3 show passes 3 to 5,
    // so "click 78" removes the third pass and "click 134" the fifth; both leave 4. Without a
    // planted list, the default medium's single pass and three clicks on 77 make 4, and one
    // removal leaves 3.
    const struct {
        const char* name;
        bool milling;
        int rows;  // of the planted list; 0: the default list
        std::vector<std::string> actions;
        int passes;  // after OK
    } cases[] = {
        {"one pass", false, 1, divideCut, 1},
        {"three passes", false, 3, divideCut, 3},
        {"four passes, scrolled", false, 4, then(divideCut, {scroll}), 4},
        {"five passes, scrolled twice, a pass removed", false, 5, then(divideCut, {scroll, scroll, "click 78"}), 4},
        {"four passes made in the dialog, one removed", false, 0,
         then({"click 77", "click 77", "click 77"}, then(divideCut, {"click 106"})), 3},
        {"milling cleared, four passes", true, 4, {"click 1050"}, 4},
        {"milling cleared, five passes, scrolled twice, a pass removed",
         true,
         5,
         {"click 1050", scroll, scroll, "click 134"},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "grid-" + std::to_string(&c - cases);
        const std::string file =
            Lists(name) + (c.milling ? "/CurrentTarn3MCondition.xml" : "/CurrentTarnCondition.xml");
        // With 0 rows nothing is planted, and the program starts from its default list, which has
        // a "Vinyl" too.
        if (c.rows > 0) {
            std::filesystem::create_directories(Lists(name));
            WriteFile(file, c.milling ? MillingList(c.rows) : TarnList(c.rows));
        }
        const std::string output =
            RunToolSetup(name, c.milling ? "<kTarn3Milling>" : "<kTarnSeries>", then(c.actions, {"click 166"}));
        EXPECT_EQ(output.find("error:"), std::string::npos) << output;
        ASSERT_EQ(XmlLint(file, true), 0) << ReadFile(file);
        if (c.milling) {
            // A cleared box is saved as -1 in place of each pass's own diameter, so none of the
            // planted values 1, 2 and so on may remain.
            EXPECT_EQ(RowTexts(file, "Acrylic", "Milling"), std::vector<std::string>(c.passes, "-1.000000"));
        } else {
            EXPECT_EQ(RowTexts(file, "Vinyl", "DivideCut"), std::vector<std::string>(c.passes, edited));
            // The grid must show the edit as well as save it: one limit per visible column, at
            // most three. The blank after 60 is part of the text as printed.
            EXPECT_EQ(ShownLimits(output), std::vector<std::string>(c.passes < 3 ? c.passes : 3, "60 "));
        }
    }
}

// Each of the three failures must name its file and say what happens next. A damaged list or
// favorites file is set aside and replaced, while an import without a version is refused.
TEST_F(ConditionRowsPlexhost, AFileThatCannotBeReadIsNamedInItsMessage) {
    // These names must equal the names of the first two cases below, because the run looks for its
    // files in the folder made from its own name.
    const std::string lists = Lists("damaged-list"), favorites = Lists("damaged-favorites");
    std::filesystem::create_directories(lists);
    std::filesystem::create_directories(favorites);
    // Ends in the middle of a tag, as a write that was broken off would leave it, so the file is
    // not well-formed XML.
    const std::string cutShort = R"(<?xml version="1.0"?><TarnCutConditionList version="2.00"><CutCondition><Na)";
    WriteFile(lists + "/CurrentTarnCondition.xml", cutShort);
    WriteFile(favorites + "/FavoriteCondition.xml", R"(<?xml version="1.0"?><FavoriteCondition)");
    const std::string noVersion = folder_.File("no-version.xml");
    // Removes only the list's version: the declaration says "1.0" and does not match. The file
    // stays well-formed, so the missing version alone causes the message.
    WriteFile(noVersion, std::regex_replace(TarnList(1), std::regex(" version=\"2.00\""), ""));
    const struct {
        const char* name;
        std::vector<std::string> actions;
        std::string file;  // answers the import's file dialog
        std::string message;
    } cases[] = {
        {"damaged-list",
         {"click 166"},
         "",
         "error: The cut-condition list " + lists +
             "/CurrentTarnCondition.xml could not be read: it is damaged, or it is not a list for this plotter type. "
             "The default cut conditions are in use in its place; the damaged file was kept as " +
             lists + "/CurrentTarnCondition.xml.damaged.\n"},
        {"damaged-favorites",
         {"click 166"},
         "",
         "error: The favorites file " + favorites +
             "/FavoriteCondition.xml could not be read: it is damaged. No favorites are set; the damaged file was "
             "kept as " +
             favorites + "/FavoriteCondition.xml.damaged. Your cut-condition lists are not affected.\n"},
        {"no-version",
         {"click 173", "click 166"},
         noVersion,
         "error: " + noVersion +
             " cannot be read as a cut-condition file: it does not say which version of the file format it holds "
             "(its list has no version).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = RunToolSetup(c.name, "<kTarnSeries>", c.actions, c.file);
        // The message is compared as a whole, from "error:" to the line end, so a change of its
        // wording has to be made here too.
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // The general message must not appear in addition to, or instead of, the specific one.
        EXPECT_EQ(output.find("An unexpected error occurred."), std::string::npos) << output;
    }
    // Checked after the loop, since the folders last until the test ends. The messages promise the
    // user these copies.
    EXPECT_TRUE(std::filesystem::exists(lists + "/CurrentTarnCondition.xml.damaged"));
    EXPECT_TRUE(std::filesystem::exists(favorites + "/FavoriteCondition.xml.damaged"));
    // The set-up's OK saved the defaults in the damaged list's place.
    EXPECT_EQ(XmlLint(lists + "/CurrentTarnCondition.xml", true), 0);
    // One row under "Vinyl" is the shape of the default list; the planted file broke off before it
    // named a medium.
    EXPECT_EQ(RowTexts(lists + "/CurrentTarnCondition.xml", "Vinyl", "Tool").size(), 1u);
}

}  // namespace
}  // namespace plexant::testing
