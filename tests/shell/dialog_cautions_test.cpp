// The caution and help dialogs on the stand-in host's dialog manager, and a
// whole run of plexhost whose caution is scripted or not.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/errors.h"
#include "support/dialog_fixture.h"
#include "support/dialog_pixels.h"
#include "support/plexhost_runner.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

// Only five texts are in the language these tests load. A key with no entry is shown as the key
// itself, which is why the tests below expect "<kCaution2DlgCaption>" as a caption and
// "<kShadowColorCautionMsg>" as a text.
class CautionDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        UseLanguage({MakeEntry("[CAUTION]", "<kMoveToCutLayerCautionMsg>", "Move the art?"),
                     MakeEntry("[CAUTION]", "<kOffscaleMsg2>", "Beyond the sheet."),
                     MakeEntry("[CAUTION]", "<kCaution2CheckBox>", "Do not show this message again"),
                     MakeEntry("[CAUTION]", "<kOKButton>", "OK"), MakeEntry("[CAUTION]", "<kCancelButton>", "Cancel")});
    }

    // The actions wait under the dialog's name until a dialog of that name opens, so Script has to
    // come before the call that opens it.
    static void Script(const char* dialog, std::vector<std::string> actions) { QueueDialogActions(dialog, actions); }
};

// These names are both the key for queued actions and the name a run is recorded under. kCaution
// covers two resources: the question and info form 16052 and the notice form 16079, so a test has
// to check resourceId to tell them apart.
constexpr const char* kCaution2 = "Plexant Caution2 Dialog";
constexpr const char* kCaution = "Plexant Caution Dialog";

// Item 1 is OK, item 2 Cancel and item 4 the check box. The result tells which button ended the
// dialog, while showAgain is the reverse of the box and is written on Cancel too: "click 4",
// "click 2" gives false for both.
TEST_F(CautionDialogTest, DontShowAgainBoxAndTheTwoButtons) {
    const struct {
        std::vector<std::string> actions;
        bool result;
        bool showAgain;
    } cases[] = {
        {{"click 4", "click 1"}, true, false},
        {{"click 1"}, true, true},
        {{"click 4", "click 2"}, false, false},
        {{"click 2"}, false, true},
        {{"click 4", "click 4", "click 1"}, true, true},
        {{"end 2"}, false, true},  // the close box
        {{}, true, true},          // unscripted: the default button
    };
    for (const auto& c : cases) {
        Script(kCaution2, c.actions);
        // Starts as the opposite of the expected value, so a call that never writes showAgain
        // fails the case. In the first row it goes in as true and has to come back false.
        bool showAgain = !c.showAgain;
        EXPECT_EQ(AskCautionWithDontShow(43, &showAgain, true), c.result) << ::testing::PrintToString(c.actions);
        EXPECT_EQ(showAgain, c.showAgain) << ::testing::PrintToString(c.actions);
        const standin::DialogRun& run = standin::DialogRuns().back();
        EXPECT_EQ(run.name, kCaution2);
        EXPECT_EQ(run.resourceId, 16057);
        EXPECT_EQ(run.caption, "<kCaution2DlgCaption>");
        EXPECT_EQ(ItemOf(run, 3).text, "Move the art?");
        EXPECT_EQ(ItemOf(run, 5).pictureId, 132);
        EXPECT_TRUE(ItemOf(run, 2).visible);
        EXPECT_TRUE(run.problems.empty());
    }
    // Each call opens exactly one dialog, so seven cases leave seven runs; a caution that was
    // skipped or opened twice shows up here.
    EXPECT_EQ(standin::DialogRuns().size(), std::size(cases));
}

TEST_F(CautionDialogTest, TheBoxStartsUncheckedAndCancelShowsOnlyWhenAsked) {
    // "end 1" ends the dialog with item 1 directly instead of pressing the button, and the box
    // ticked just before still counts.
    Script(kCaution2, {"click 4", "end 1"});
    bool showAgain = true;
    ASSERT_TRUE(AskCautionWithDontShow(43, &showAgain, false));
    EXPECT_FALSE(showAgain);
    const standin::DialogRun first = standin::DialogRuns().back();
    EXPECT_FALSE(ItemOf(first, 2).visible) << "no Cancel";
    EXPECT_EQ(ItemOf(first, 4).boolValue, 1);
    // Follows the last argument of the call, false here, and is read after the dialog has closed.
    EXPECT_EQ(gCautionCancelShown, 0);

    // A hidden button cannot be clicked: the script says so.
    Script(kCaution2, {"click 2"});
    // The refused click does not end the dialog. With no action left it ends by its default
    // button, hence true although the script asked for Cancel.
    EXPECT_TRUE(AskCautionWithDontShow(43, &showAgain, false));
    // showAgain comes in as false from the first call, so true here proves that the box was read
    // afresh and the earlier tick was not carried over.
    EXPECT_TRUE(showAgain) << "unchecked again at the next open";
    EXPECT_EQ(ItemOf(standin::DialogRuns().back(), 4).boolValue, 0);
    ASSERT_EQ(standin::DialogRuns().back().problems.size(), 1u);
    EXPECT_NE(standin::DialogRuns().back().problems[0].find("hidden"), std::string::npos);
}

TEST_F(CautionDialogTest, QuestionsInfosAndNoticesByNumber) {
    Script(kCaution, {"click 2"});
    EXPECT_FALSE(AskCaution(2));
    Script(kCaution, {"click 1"});
    EXPECT_TRUE(AskCaution(2));
    const standin::DialogRun& asked = standin::DialogRuns().back();
    EXPECT_EQ(asked.resourceId, 16052);
    EXPECT_EQ(asked.caption, "<kCautionDlgCaption>");
    EXPECT_EQ(ItemOf(asked, 3).text, "Beyond the sheet.");
    EXPECT_TRUE(ItemOf(asked, 2).visible);

    // No script is queued from here on, so each dialog ends by its default button. An info uses
    // the question's layout with Cancel, item 2, hidden.
    ShowCautionInfo(27);
    EXPECT_FALSE(ItemOf(standin::DialogRuns().back(), 2).visible);
    EXPECT_EQ(ItemOf(standin::DialogRuns().back(), 3).text, "<kShadowColorCautionMsg>");

    ShowCaution(21);
    const standin::DialogRun& notice = standin::DialogRuns().back();
    EXPECT_EQ(notice.name, kCaution);
    // The notice has its own layout of two items, in which item 2 is the text and not a Cancel
    // button. Code that hides item 2 for want of a Cancel must therefore leave this layout alone.
    EXPECT_EQ(notice.resourceId, 16079);
    EXPECT_EQ(notice.items.size(), 2u);
    EXPECT_EQ(ItemOf(notice, 2).text, "<kPathNotSelectMsg>");
    EXPECT_TRUE(ItemOf(notice, 2).visible) << "a notice's text is never hidden";
    EXPECT_TRUE(ItemOf(notice, 1).visible);
    EXPECT_EQ(notice.endItem, 1);

    // Numbers without a row open nothing.
    const size_t runs = standin::DialogRuns().size();
    bool showAgain = true;
    // 34 is a gap inside the numbers 0 to 47 and 48 is the first one past them. A question that
    // cannot be shown answers false, the same as Cancel, so its caller does not go ahead.
    EXPECT_FALSE(AskCaution(34));
    EXPECT_FALSE(AskCaution(48));
    EXPECT_FALSE(AskCautionWithDontShow(-1, &showAgain, true));
    ShowCaution(100);
    ShowCautionInfo(34);
    EXPECT_EQ(standin::DialogRuns().size(), runs);
    EXPECT_TRUE(standin::Alerts().empty());
}

TEST_F(CautionDialogTest, LongTextsAreBoundedAndFitted) {
    // Replaces the short text of caution 2 with 600 letters, of which 511 reach the item, one less
    // than 512.
    UseLanguage({MakeEntry("[CAUTION]", "<kOffscaleMsg2>", std::string(600, 'w'))});
    EXPECT_TRUE(AskCaution(2));
    const standin::DialogItemState& text = ItemOf(standin::DialogRuns().back(), 3);
    EXPECT_EQ(text.text.size(), 511u);
    EXPECT_EQ(text.font, 2) << "too long for the normal font";
}

TEST_F(CautionDialogTest, HelpDialogsCarryTheirLayout) {
    for (int32_t layout : {34, 35}) {
        ShowHelpDialog(layout);
        const standin::DialogRun& run = standin::DialogRuns().back();
        EXPECT_EQ(run.name, "Plexant Help Dialog");
        EXPECT_EQ(run.resourceId, 16078);
        // The layout number itself travels in the user data pointer; it is not an address and must
        // not be dereferenced.
        EXPECT_EQ(reinterpret_cast<intptr_t>(run.userData), layout);
        EXPECT_EQ(run.items.size(), layout == 34 ? 7u : 16u);
        EXPECT_EQ(ItemOf(run, 3).pictureId, layout == 34 ? 475 : 476);
        EXPECT_EQ(run.endItem, 1);
    }
    const size_t runs = standin::DialogRuns().size();
    // A number without a help layout opens no dialog, so the count of runs stays as it was.
    ShowHelpDialog(23);
    EXPECT_EQ(standin::DialogRuns().size(), runs);
}

// ---- As a person sees them ---------------------------------------------------------------

// Every caution in the English texts, each shown as its callers show it (a
// number no caller shows as a question), saved as a picture: its whole text
// is drawn in its item. The pictures go to $PLEXANT_CAUTION_PICTURES when it
// is set (the dialog gallery keeps them), else to a folder of the test's.
class CautionPicturesTest : public DialogTest {};

TEST_F(CautionPicturesTest, EveryCautionTextIsDrawnWhole) {
    enum Kind { kNotice, kQuestion, kInfo, kDontShow, kDontShowWithoutCancel };
    // Picks the call that shows each number. The lists do not overlap, and a number in none of
    // them counts as a question, so a new caution of another kind has to be added to its list
    // here.
    const auto kindOf = [](int32_t n) {
        for (int32_t notice : {0, 3, 4, 18, 20, 21, 22, 28, 29, 31, 36, 38, 45})
            if (n == notice) return kNotice;
        for (int32_t info : {27, 39, 41, 42, 44, 46})
            if (n == info) return kInfo;
        if (n == 6 || n == 7 || n == 8 || n == 9 || n == 43) return kDontShow;
        if (n >= 23 && n <= 26) return kDontShowWithoutCancel;  // a row's cut condition, from the separation list
        return kQuestion;
    };
    TempFolder temp("caution-pictures");
    const char* kept = std::getenv("PLEXANT_CAUTION_PICTURES");
    // An empty variable counts as unset. The temporary folder is made either way, but goes unused
    // when the pictures are to be kept.
    const std::string folder = kept != nullptr && kept[0] != '\0' ? kept : temp.path();
    int shown = 0;
    for (int32_t number = 0; number < 48; ++number) {
        if (number == 34) continue;
        const Kind kind = kindOf(number);
        const bool box = kind == kDontShow || kind == kDontShowWithoutCancel;
        // Numbers below ten get a leading zero so that the files sort by number: 7 becomes
        // caution-07.png.
        const std::string file = folder + "/caution-" + (number < 10 ? "0" : "") + std::to_string(number) + ".png";
        // The snapshot has to be queued before the action that ends the dialog. Questions end with
        // item 2 even where Cancel is hidden: "end" is not a click, so it records no problem,
        // whereas "click 2" would.
        QueueDialogActions(box ? kCaution2 : kCaution,
                           std::vector<std::string>{"snapshot 0 \"" + file + "\"",
                                                    kind == kNotice || kind == kInfo ? "end 1" : "end 2"});
        bool showAgain = true;
        switch (kind) {
            case kNotice: ShowCaution(number); break;
            case kQuestion: AskCaution(number); break;
            case kInfo: ShowCautionInfo(number); break;
            case kDontShow: AskCautionWithDontShow(number, &showAgain, true); break;
            case kDontShowWithoutCancel: AskCautionWithDontShow(number, &showAgain, false); break;
        }
        const standin::DialogRun& run = standin::DialogRuns().back();
        EXPECT_TRUE(run.problems.empty()) << number << ": " << ::testing::PrintToString(run.problems);
        const standin::Picture picture = standin::Picture::ReadPng(file);
        // A missing picture reads as width 0. This stops the whole test, since there would be no
        // pixels to compare with the items.
        ASSERT_GT(picture.width, 0) << number << ": no picture " << file;
        const std::vector<std::string> faults =
            DialogPixels(picture, std::string(PLEXANT_BIN_DIR) + "/Pictures").Faults(run.items);
        EXPECT_TRUE(faults.empty()) << "caution " << number << " (" << file << "):\n"
                                    << ::testing::PrintToString(faults);
        ++shown;
    }
    // 48 numbers less the gap at 34.
    EXPECT_EQ(shown, 47);
}

// ---- Whole runs -----------------------------------------------------------------------

class CautionRunTest : public ::testing::Test {
protected:
    // art.svg holds one path marked as selected, so the menu command reaches its caution.
    // blank.svg has nothing to select, so the same command ends in the notice instead.
    void SetUp() override {
        std::ofstream(folder_ / "art.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" )"
               R"(xmlns:plexant="urn:plexant:document" width="200pt" height="200pt" viewBox="0 0 200 200">)"
               R"(<g inkscape:groupmode="layer" inkscape:label="Art">)"
               R"(<path d="M 10 10 L 50 10 L 50 50 Z" plexant:selected="1"/></g></svg>)";
        std::ofstream(folder_ / "blank.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="200pt" viewBox="0 0 200 200"></svg>)";
    }

    // Returns the exit status: 0 for a good run, 1 when a scripted action was not carried out, 2
    // when the script cannot be read. Runs within one test share the config folder, so a setting
    // saved by one is found by the next; only actions.txt is rewritten.
    int Run(const std::string& document, const std::string& script, std::string* output) {
        const fs::path file = folder_ / "actions.txt";
        std::ofstream(file) << script;
        output->clear();
        return RunPlexhost("--print-dialogs --config '" + folder_.string() + "' --open '" +
                               (folder_ / document).string() + "' --script '" + file.string() + "'",
                           output);
    }

    // Has to stay above folder_, which is initialised from its path; members are initialised in
    // the order they are declared.
    plexant::testing::TempFolder temp_{"plexhost-caution"};
    const fs::path folder_{temp_.path()};
};

TEST_F(CautionRunTest, AScriptedCautionAnsweredDontShowAgainIsNotShownAtTheNextRun) {
    std::string output;
    const std::string command = "menu \"Plexant Move to Cut Layer\"\n";
    // Cancelled: the command ends without a message, the caution stays on.
    ASSERT_EQ(Run("art.svg", "dialog \"Plexant Caution2 Dialog\" click 2\n" + command, &output), 0) << output;
    EXPECT_NE(output.find("dialog \"Plexant Caution2 Dialog\" (resource 16057) ended with item 2"), std::string::npos)
        << output;
    // Cancelling is not an error: the command still answers 0, so only the dialog's own line tells
    // this run from one that was confirmed.
    EXPECT_NE(output.find("menu Plexant Move to Cut Layer -> 0"), std::string::npos) << output;
    EXPECT_EQ(output.find("error:"), std::string::npos) << output;

    // Each dialog line carries one action, and the lines for one dialog are taken in order: first
    // the tick in the box, then OK.
    ASSERT_EQ(Run("art.svg",
                  "dialog \"Plexant Caution2 Dialog\" click 4\ndialog \"Plexant Caution2 Dialog\" click 1\n" + command,
                  &output),
              0)
        << output;
    EXPECT_NE(output.find("ended with item 1"), std::string::npos) << output;
    EXPECT_NE(output.find("\"Do not show this message again\" on"), std::string::npos) << output;
    EXPECT_NE(output.find("menu Plexant Move to Cut Layer -> 0"), std::string::npos) << output;

    // No dialog is scripted here. Had the caution opened, it would have ended by its default
    // button and been printed, so the missing name proves that it stayed closed.
    ASSERT_EQ(Run("art.svg", command, &output), 0) << output;
    EXPECT_EQ(output.find("Plexant Caution2 Dialog"), std::string::npos) << output;
    EXPECT_NE(output.find("menu Plexant Move to Cut Layer -> 0"), std::string::npos) << output;
}

TEST_F(CautionRunTest, UnscriptedDialogsEndByTheirDefaultButton) {
    std::string output;
    // Nothing selected: a notice, then the command stops silently.
    EXPECT_EQ(Run("blank.svg", "menu \"Plexant Move to Cut Layer\"\n", &output), 0) << output;
    EXPECT_NE(output.find("menu Plexant Move to Cut Layer -> 0"), std::string::npos) << output;
    EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    EXPECT_NE(output.find("dialog \"Plexant Caution Dialog\" (resource 16079) ended with item 1"), std::string::npos)
        << output;
    // A scripted action the dialog cannot take fails the run.
    EXPECT_EQ(Run("blank.svg", "dialog \"Plexant Caution Dialog\" click 9\nmenu \"Plexant Move to Cut Layer\"\n",
                  &output),
              1)
        << output;
    // The notice has only items 1 and 2, so the click on 9 finds nothing, and the run ends with 1
    // although the dialog itself opened.
    EXPECT_NE(output.find("item 9: no such item"), std::string::npos) << output;
}

TEST_F(CautionRunTest, AnActionNoDialogTookFailsTheRunAndIsNamed) {
    std::string output;
    // A misspelt dialog, and a second action for a dialog that opens once.
    EXPECT_EQ(Run("blank.svg",
                  "dialog \"Plexant No Such Dialog\" click 1\n"
                  "dialog \"Plexant Caution Dialog\" click 1\n"
                  "dialog \"Plexant Caution Dialog\" end 1\n"
                  "menu \"Plexant Move to Cut Layer\"\n",
                  &output),
              1)
        << output;
    EXPECT_NE(output.find("plexhost: no dialog took dialog \"Plexant No Such Dialog\" click 1"), std::string::npos)
        << output;
    // The notice opens once and the click on item 1 closes it, which leaves "end 1" in the queue
    // with nothing to take it.
    EXPECT_NE(output.find("plexhost: no dialog took dialog \"Plexant Caution Dialog\" end 1"), std::string::npos)
        << output;
    // The action that was taken must not be named, so the report lists just the leftovers.
    EXPECT_EQ(output.find("no dialog took dialog \"Plexant Caution Dialog\" click 1"), std::string::npos) << output;
}

TEST_F(CautionRunTest, BadDialogLinesAreRefusedBeforeTheRun) {
    // Among these are a missing name, a missing action, a click without an item, a drag one
    // coordinate short, an end with a number too many and a quote left open.
    for (const char* line : {"dialog", "dialog \"X\"", "dialog X push 1", "dialog X click", "dialog X choose 3",
                             "dialog X drag 1 2 3", "dialog X end 1 2", "dialog \"X click 1"}) {
        std::string output;
        // Status 2 keeps an unreadable script apart from the 1 of a run whose actions failed, and
        // the message gives the file and the line, here always the first.
        EXPECT_EQ(Run("blank.svg", std::string(line) + "\n", &output), 2) << line << "\n" << output;
        EXPECT_NE(output.find("actions.txt:1:"), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace plexant::testing
