// A script's answers to popup menus and the colour chooser go through the
// toolkit's own menu and colour dialog: they open, the answer is picked in
// them, and the dialog code reads it as it would a user's.
#include <gtest/gtest.h>
#include <wx/colordlg.h>
#include <wx/eventfilter.h>

#include <string>
#include <vector>

#include "dialogmgr/emulation.h"
#include "shell/suites.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

// Counts the toolkit's menus and colour dialogs as they open.
class OpenedWidgets : public wxEventFilter {
public:
    // Registered for the object's own lifetime, so the counts cover just the calls made while it
    // exists; a new object starts again from zero.
    OpenedWidgets() { wxEvtHandler::AddFilter(this); }
    ~OpenedWidgets() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MENU_OPEN) ++menus;
        // wxEVT_SHOW is sent when a window hides as well as when it shows, so without IsShown() a
        // dialog that opened and closed would count twice.
        if (event.GetEventType() == wxEVT_SHOW && dynamic_cast<wxColourDialog*>(event.GetEventObject()) != nullptr &&
            static_cast<wxShowEvent&>(event).IsShown())
            ++colourDialogs;
        // Event_Skip lets the event go on to its usual handlers, so counting changes nothing in
        // how the menu or dialog behaves.
        return Event_Skip;
    }
    int menus = 0, colourDialogs = 0;
};

class ToolkitPicksTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dialog_ = sADMDialog->DialogCreate(gSettings->pluginRef, "Menus", 0, 0, nullptr, nullptr);
        ASSERT_NE(dialog_, nullptr);
        sADMDialog->DialogShow(dialog_, 1);
        // Runs the events pending after the show before a test opens a menu over the window.
        for (int i = 0; i < 10; ++i) wxYield();
    }
    void TearDown() override {
        // TearDown runs even when the ASSERT in SetUp has failed, and dialog_ is then still null.
        if (dialog_ != nullptr) sADMDialog->DialogDestroy(dialog_);
        DialogTest::TearDown();
    }
    hostsdk::DialogRef dialog_ = nullptr;
};

TEST_F(ToolkitPicksTest, APopupMenusAnswerIsPickedInTheToolkitsMenu) {
    struct Case {
        const char* what;
        standin::PopupAnswer answer;
        int32_t activeId;  // 0: no active entry
    };
    // The answer's number is a position counted from 1 with the separator included: 3 picks
    // "second", whose ID is 13, and 2 falls on the separator, which must leave no entry active.
    // With 0 the text decides, and with no text either the menu is dismissed.
    const Case cases[] = {
        {"dismissed", {0, ""}, 0},
        {"the second entry", {3, ""}, 13},
        {"by its text", {0, "third"}, 14},
        {"the separator", {2, ""}, 0},
    };
    for (const Case& c : cases) {
        // On the display the tests share, GTK cannot open a menu while another
        // process holds the pointer: a menu that did not open is tried again.
        for (int attempt = 1;; ++attempt) {
            hostsdk::ListRef menu = nullptr;
            ASSERT_EQ(sADMBasic->CreatePopupMenuList(&menu), 0);
            const struct {
                int32_t id;
                const char* text;
            } entries[] = {{11, "first"}, {12, ""}, {13, "second"}, {14, "third"}};
            for (const auto& e : entries) {
                hostsdk::EntryRef entry = sADMEntry->EntryCreate(menu);
                sADMEntry->EntrySetID(entry, e.id);
                sADMEntry->EntrySetText(entry, e.text);
                if (e.id == 12) sADMEntry->EntryMakeSeparator(entry, 1);
            }
            // Given before the menu shows, and given anew on each attempt along with a new menu.
            standin::AnswerPopupMenu(c.answer);
            OpenedWidgets opened;
            EXPECT_EQ(sADMBasic->ShowPopupMenuList(menu, sADMDialog->DialogGetWindowRef(dialog_), 40, 40), 0);
            // Attempts 1 to 4 may retry; the fifth falls through to the checks, so a menu that
            // never opens fails the test instead of looping.
            if (opened.menus == 0 && attempt < 5) {
                // The continue below skips the destroy at the loop's end, so this attempt's menu
                // is released here.
                sADMBasic->DestroyPopupMenuList(menu);
                for (int k = 0; k < 10; ++k) wxYield();
                continue;
            }
            EXPECT_EQ(opened.menus, 1) << c.what << ": the toolkit's menu opened";
            hostsdk::EntryRef active = sADMList->ListGetActiveEntry(menu);
            // No entry has ID 0, so 0 can stand for a null active entry.
            EXPECT_EQ(active != nullptr ? sADMEntry->EntryGetID(active) : 0, c.activeId) << c.what;
            EXPECT_EQ(standin::LastPopupMenu(), (std::vector<std::string>{"first", "-", "second", "third"})) << c.what;
            sADMBasic->DestroyPopupMenuList(menu);
            break;
        }
    }
}

TEST_F(ToolkitPicksTest, AColourChosenInTheToolkitsDialogComesBackScaledToSixteenBits) {
    const hostsdk::DialogRGB seed{0x1100, 0x2200, 0x3300};
    hostsdk::DialogRGB chosen{};
    {
        standin::AnswerColourChooser({true, 10, 255, 0});
        OpenedWidgets opened;
        EXPECT_EQ(sADMBasic->ChooseColour(-1, -1, &seed, &chosen), 1);
        EXPECT_EQ(opened.colourDialogs, 1) << "the toolkit's colour dialog opened";
        // Multiplying by 257 maps 0..255 onto 0..65535 exactly: 10 becomes 2570 and 255 becomes
        // 0xFFFF, where a shift by 8 would stop at 0xFF00.
        EXPECT_EQ(chosen.red, 10 * 257);
        EXPECT_EQ(chosen.green, 0xFFFF) << "full on is full on";
        EXPECT_EQ(chosen.blue, 0);
    }
    // Values unlike the seed and the first choice, so a Cancel that wrote either into red would
    // show.
    chosen = {1, 2, 3};
    standin::AnswerColourChooser({false, 0, 0, 0});
    OpenedWidgets opened;
    EXPECT_EQ(sADMBasic->ChooseColour(-1, -1, &seed, &chosen), 0) << "Cancel";
    EXPECT_EQ(opened.colourDialogs, 1);
    EXPECT_EQ(chosen.red, 1) << "Cancel leaves the caller's colour";
}

}  // namespace
}  // namespace plexant::testing
