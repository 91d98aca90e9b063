// The emulated dialogs under a person's own mouse and keyboard: the
// toolkit's events on the toolkit's windows (typing, Return, Tab, clicks,
// double clicks, a thumb's drag, a held arrow) reach each item as a change,
// a notification or a track, as the dialog's script makes them; typing is
// taken before a press on a self-drawn item acts; and the item a dialog's
// set-up activates holds the keyboard when the window shows.
#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dialogmgr/emulation.h"
#include "dialogmgr/toolkit_input.h"
#include "shell/suites.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

using hostsdk::DialogRect;

// The dialog's items (ids) and where they lie.
constexpr int32_t kOk = 1, kCancel = 2, kSpin = 3, kCombo = 4, kText = 5, kList = 6, kUser = 7, kButton = 8,
                  kTrackedSlider = 9, kPlainSlider = 10, kRadio = 11;
// What the modal hook ends a dialog with that the person's actions left open.
constexpr int32_t kLeftOpen = 99;

std::vector<std::string> gLog;  // notifications and tracks, in order
int32_t gActivateInInit = 0;    // the item the init activates (0: none)
bool gHideDefault = false;
hostsdk::DialogRef gDialog = nullptr;

std::string TextOf(int32_t id) {
    char text[128] = "";
    sADMItem->ItemGetText(sADMDialog->DialogGetItem(gDialog, id), text, sizeof text);
    return text;
}

void Log(const std::string& line) { gLog.push_back(line); }

void LogNotify(hostsdk::ItemRef item, hostsdk::NotifierRef) noexcept {
    const int32_t id = sADMItem->ItemGetID(item);
    if (id == kTrackedSlider || id == kPlainSlider)
        Log("notify " + std::to_string(id) + " " + std::to_string(sADMItem->ItemGetIntValue(item)));
    else if (id == kSpin || id == kCombo || id == kText) Log("notify " + std::to_string(id) + " " + TextOf(id));
    else  // a button's action: what the fields hold as it acts
        Log("notify " + std::to_string(id) + " sees " + TextOf(kSpin) + "|" + TextOf(kCombo) + "|" + TextOf(kText));
}

std::string TrackLine(const char* who, hostsdk::TrackerRef tracker) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %d %#x", who, sADMTracker->TrackerGetAction(tracker),
                  static_cast<unsigned>(sADMTracker->TrackerGetModifiers(tracker)));
    return line;
}

int32_t LogUserTrack(hostsdk::ItemRef, hostsdk::TrackerRef tracker) noexcept {
    Log(TrackLine("track 7", tracker));
    return 1;
}

// Key tracks of the fields, counted apart from the log.
int gKeyTracks[12] = {};
int32_t CountKeyTrack(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept {
    if (sADMTracker->TrackerGetAction(tracker) == hostsdk::kTrackOther) ++gKeyTracks[sADMItem->ItemGetID(item)];
    return 1;
}

int32_t LogEntryTrack(hostsdk::EntryRef entry, hostsdk::TrackerRef tracker) noexcept {
    Log(TrackLine(("entry " + std::to_string(sADMEntry->EntryGetIndex(entry))).c_str(), tracker));
    return 1;
}

void LogEntryNotify(hostsdk::EntryRef entry, hostsdk::NotifierRef) noexcept {
    Log("entry notify " + std::to_string(sADMEntry->EntryGetIndex(entry)));
}

int32_t AcceptSliderTrack(hostsdk::ItemRef, hostsdk::TrackerRef) noexcept { return 1; }

hostsdk::ItemRef Make(hostsdk::DialogRef dialog, int32_t id, const char* type, DialogRect r) {
    hostsdk::ItemRef item = sADMDialog->DialogCreateItem(dialog, id, type, &r, nullptr, nullptr);
    sADMItem->ItemSetNotifyProc(item, LogNotify);
    return item;
}

hostsdk::HostError InitHandDialog(hostsdk::DialogRef dialog) noexcept {
    gDialog = dialog;
    const DialogRect local{0, 0, 420, 300}, okRect{300, 260, 400, 282}, cancelRect{190, 260, 290, 282};
    sADMDialog->DialogSetLocalRect(dialog, &local);
    hostsdk::ItemRef ok =
        sADMDialog->DialogCreateItem(dialog, kOk, hostsdk::kTextPushButtonType, &okRect, nullptr, nullptr);
    sADMItem->ItemSetText(ok, "OK");
    if (gHideDefault) sADMItem->ItemShow(ok, 0);
    hostsdk::ItemRef cancel =
        sADMDialog->DialogCreateItem(dialog, kCancel, hostsdk::kTextPushButtonType, &cancelRect, nullptr, nullptr);
    sADMItem->ItemSetText(cancel, "Cancel");
    hostsdk::ItemRef spin = Make(dialog, kSpin, hostsdk::kSpinEditType, {10, 10, 110, 30});
    sADMItem->ItemSetUnits(spin, hostsdk::kUnitPoints);
    sADMItem->ItemSetMinFloatValue(spin, 0);
    sADMItem->ItemSetMaxFloatValue(spin, 1000);
    sADMItem->ItemSetFloatValue(spin, 10);
    hostsdk::ItemRef combo = Make(dialog, kCombo, hostsdk::kTextEditPopupType, {10, 40, 160, 64});
    hostsdk::ListRef picks = sADMItem->ItemGetList(combo);
    for (const char* text : {"50%", "100%"})
        sADMEntry->EntrySetText(sADMList->ListInsertEntry(picks, sADMList->ListNumberOfEntries(picks)), text);
    sADMItem->ItemSetText(combo, "zoom");
    Make(dialog, kText, hostsdk::kTextEditType, {10, 72, 160, 94});
    for (const int32_t id : {kSpin, kCombo, kText})
        sADMItem->ItemSetTrackProc(sADMDialog->DialogGetItem(dialog, id), CountKeyTrack);
    hostsdk::ItemRef list = Make(dialog, kList, hostsdk::kListBoxType, {180, 10, 400, 100});
    hostsdk::ListRef rows = sADMItem->ItemGetList(list);
    sADMList->ListSetEntryTrackProc(rows, LogEntryTrack);
    sADMList->ListSetEntryNotifyProc(rows, LogEntryNotify);
    for (const char* text : {"One", "Two", "Three"})
        sADMEntry->EntrySetText(sADMList->ListInsertEntry(rows, sADMList->ListNumberOfEntries(rows)), text);
    hostsdk::ItemRef user = Make(dialog, kUser, hostsdk::kUserType, {180, 110, 280, 160});
    sADMItem->ItemSetTrackProc(user, LogUserTrack);
    Make(dialog, kButton, hostsdk::kPicturePushButtonType, {290, 110, 340, 160});
    Make(dialog, kRadio, hostsdk::kPictureRadioButtonType, {350, 110, 400, 160});
    for (const int32_t id : {kTrackedSlider, kPlainSlider}) {
        const int32_t top = id == kTrackedSlider ? 110 : 140;
        hostsdk::ItemRef slider = Make(dialog, id, hostsdk::kSliderType, {10, top, 160, top + 24});
        sADMItem->ItemSetMinIntValue(slider, 0);
        sADMItem->ItemSetMaxIntValue(slider, 100);
        sADMItem->ItemSetIntValue(slider, 50);
    }
    hostsdk::ItemRef tracked = sADMDialog->DialogGetItem(dialog, kTrackedSlider);
    sADMItem->ItemSetTrackProc(tracked, AcceptSliderTrack);
    sADMItem->ItemSetMask(tracked, 0x40006);
    if (gActivateInInit != 0) sADMItem->ItemActivate(sADMDialog->DialogGetItem(dialog, gActivateInInit));
    return 0;
}

class HandInputTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        gLog.clear();
        gActivateInInit = 0;
        gHideDefault = false;
        for (int& count : gKeyTracks) count = 0;
    }
    void TearDown() override {
        standin::SetModalHook(nullptr);
        DialogTest::TearDown();
    }

    static dm::WxADMDialog* Dialog() { return dm::ToDialog(gDialog); }
    static dm::WxADMItem* ItemOf(int32_t id) { return dm::FindItem(Dialog(), id); }

    // The dialog run modally; once it shows, `hand` acts on it as a person
    // does. Its end item: kLeftOpen when the hand did not end it.
    static int32_t Run(const std::function<void()>& hand) {
        gLog.clear();
        standin::SetModalHook([hand](const standin::ModalCall&) {
            hand();
            RunPending();
            return kLeftOpen;
        });
        const int32_t result = sADMDialog->DialogModal(gSettings->pluginRef, "Hand", 0, 0, InitHandDialog, nullptr);
        standin::SetModalHook(nullptr);
        return result;
    }

    // Into the field by a click, everything it holds selected, the text typed.
    static void TypeInto(int32_t id, const std::string& text) {
        Activate(Dialog());
        ClickInto(ItemOf(id));
        Key(Dialog(), 'a', kControlBit);
        Type(Dialog(), text);
    }

    static void ClickCanvas(int32_t id) {
        wxWindow* control = ItemOf(id)->control;
        Click(control, control->GetClientSize().x / 2, control->GetClientSize().y / 2);
    }
};

// ---- Typing, then what takes it --------------------------------------------------------

// Each field kind typed into, then left by Return, by Tab or by a press on a
// self-drawn item: the field's notification comes once, with its text as the
// dialog shows it, before the pressed item acts; Return ends the dialog from
// a plain text field only (the number field and the combo take it).
TEST_F(HandInputTest, TypingIsTakenByReturnTabOrAPressOnADrawnItem) {
    struct Case {
        int32_t field;
        const char* typed;
        const char* then;  // "Return", "Tab", or the id of the item clicked
        std::vector<std::string> log;
        int32_t result;
    };
    const std::string spinTaken = "notify 3 50 pt", comboTaken = "notify 4 200%";
    const std::vector<std::string> textTaken = {"notify 5 a", "notify 5 ab"};
    const auto with = [](std::vector<std::string> log, const std::string& line) {
        log.push_back(line);
        return log;
    };
    const Case cases[] = {
        {kSpin, "50", "Return", {spinTaken}, kLeftOpen},
        {kSpin, "50", "Tab", {spinTaken}, kLeftOpen},
        {kSpin, "50", "8", {spinTaken, "notify 8 sees 50 pt|zoom|"}, kLeftOpen},
        {kSpin, "50", "11", {spinTaken, "notify 11 sees 50 pt|zoom|"}, kLeftOpen},
        {kSpin, "50", "7", {spinTaken, "track 7 2 0x4", "notify 7 sees 50 pt|zoom|", "track 7 -2 0"}, kLeftOpen},
        {kCombo, "200%", "Return", {comboTaken}, kLeftOpen},
        {kCombo, "200%", "Tab", {comboTaken}, kLeftOpen},
        {kCombo, "200%", "8", {comboTaken, "notify 8 sees 10 pt|200%|"}, kLeftOpen},
        {kText, "ab", "Return", textTaken, kOk},
        {kText, "ab", "Tab", textTaken, kLeftOpen},
        {kText, "ab", "8", with(textTaken, "notify 8 sees 10 pt|zoom|ab"), kLeftOpen},
    };
    for (const Case& c : cases) {
        const std::string then = c.then;
        SCOPED_TRACE("item " + std::to_string(c.field) + " typed " + c.typed + ", then " + then);
        const int32_t result = Run([&c, &then] {
            TypeInto(c.field, c.typed);
            if (then == "Return") Key(Dialog(), kReturnKey);
            else if (then == "Tab") Key(Dialog(), kTabKey);
            else ClickCanvas(std::stoi(then));
        });
        EXPECT_EQ(gLog, c.log);
        EXPECT_EQ(result, c.result);
    }
}

// An entry picked from the combo's list (as the toolkit's list picks it) is
// taken as it is picked, once: leaving the field afterwards takes nothing more.
TEST_F(HandInputTest, AComboPickIsTakenOnceAsItIsPicked) {
    Run([] {
        Activate(Dialog());
        ClickInto(ItemOf(kCombo));
        auto pick = dm::Toolkit<void (*)(void*, int)>("gtk_combo_box_set_active");
        ASSERT_TRUE(pick);
        pick(ItemOf(kCombo)->control->GetHandle(), 1);
        Key(Dialog(), kTabKey);
    });
    EXPECT_EQ(gLog, std::vector<std::string>{"notify 4 100%"});
}

// Return in a number field takes the number whether the default button shows
// or not, and presses no default button: the field is formatted, the dialog
// stays open; a second Return, with nothing typed, changes nothing.
TEST_F(HandInputTest, ReturnInANumberFieldCommitsItWithTheDefaultShownOrHidden) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "default hidden" : "default shown");
        gHideDefault = hidden;
        std::string shown;
        const int32_t result = Run([&shown] {
            TypeInto(kSpin, "2000");
            Key(Dialog(), kReturnKey);
            Key(Dialog(), kReturnKey);
            shown = dm::ToUtf8(dm::SpinText(ItemOf(kSpin))->GetValue());
        });
        EXPECT_EQ(gLog, std::vector<std::string>{"notify 3 1000 pt"}) << "held to the maximum";
        EXPECT_EQ(shown, "1000 pt");
        EXPECT_EQ(result, kLeftOpen);
    }
}

// Every key a person types into a field reaches the item's track proc as a
// key, after the field took it, as many as typed: a plain text field, a number
// field and a combo alike.
TEST_F(HandInputTest, EachTypedKeyReachesTheFieldsKeyTracking) {
    for (const int32_t field : {kText, kSpin, kCombo}) {
        SCOPED_TRACE("item " + std::to_string(field));
        for (int& count : gKeyTracks) count = 0;
        std::string text;
        Run([field, &text] {
            Activate(Dialog());
            ClickInto(ItemOf(field));
            Key(Dialog(), 'a', kControlBit);
            const int before = gKeyTracks[field];
            Type(Dialog(), "12");
            EXPECT_EQ(gKeyTracks[field] - before, 2) << "one per key, once each";
            text = TextOf(field);
        });
        if (field == kText) {
            EXPECT_EQ(text, "12") << "the text as typed when the keys are tracked";
        }
        EXPECT_EQ(gKeyTracks[kText] + gKeyTracks[kSpin] + gKeyTracks[kCombo], gKeyTracks[field]);
    }
}

// ---- Double clicks --------------------------------------------------------------------

// A real double click on a list row and on a user item is what the script's
// doubleclick makes: its press and release, then one track of the double
// click (action 2147483647, bit 0x800) and its release.
TEST_F(HandInputTest, ARealDoubleClickIsTheScriptsDoubleClick) {
    struct Case {
        int32_t item;
        const char* script;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {kList,
         "doubleclick 6 2",
         {"entry 1 2 0x4", "entry 1 -2 0", "entry notify 1", "entry 1 2147483647 0x800", "entry 1 -2 0"}},
        {kUser,
         "doubleclick 7",
         {"track 7 2 0x4", "notify 7 sees 10 pt|zoom|", "track 7 -2 0", "track 7 2147483647 0x800", "track 7 -2 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Run([&c] {
            wxWindow* control = ItemOf(c.item)->control;
            // The second row of the list, the middle of the user item.
            const int y =
                c.item == kList ? dm::kListRowHeight + dm::kListRowHeight / 2 : control->GetClientSize().y / 2;
            DoubleClick(control, 20, y);
        });
        const std::vector<std::string> byHand = gLog;
        EXPECT_EQ(byHand, c.log);
        QueueDialogActions("Hand", std::vector<std::string>{c.script});
        Run([] {});
        EXPECT_EQ(gLog, byHand) << "by script";
    }
}

// ---- The slider and the arrows ----------------------------------------------------------

// The slider's thumb dragged by the pointer: with a track proc the dialog
// hears of each position on the way and of the release once more, without
// one only of where it is let go.
TEST_F(HandInputTest, ASlidersThumbDragNotifiesOnTheWayOnlyWithATrackProc) {
    for (const int32_t id : {kTrackedSlider, kPlainSlider}) {
        SCOPED_TRACE(id == kTrackedSlider ? "with a track proc" : "without");
        int32_t before = 0, after = 0;
        size_t duringDrag = 0;
        Run([id, &before, &after, &duringDrag] {
            wxWindow* control = ItemOf(id)->control;
            auto sliderRange = dm::Toolkit<void (*)(void*, int*, int*)>("gtk_range_get_slider_range");
            ASSERT_TRUE(sliderRange);
            int start = 0, end = 0;
            sliderRange(control->GetHandle(), &start, &end);
            ASSERT_LT(start, end) << "the thumb on the screen";
            const int y = control->GetClientSize().y / 2;
            int x = (start + end) / 2;
            before = sADMItem->ItemGetIntValue(sADMDialog->DialogGetItem(gDialog, id));
            void* window = InputWindowOf(control->GetHandle());
            Press(window, x, y);
            for (int step = 0; step < 4; ++step) MoveTo(window, x -= 10, y, true);
            duringDrag = gLog.size();
            Release(window, x, y);
            after = sADMItem->ItemGetIntValue(sADMDialog->DialogGetItem(gDialog, id));
        });
        ASSERT_FALSE(gLog.empty());
        EXPECT_LT(after, before) << "dragged to the left";
        const std::string stays = "notify " + std::to_string(id) + " " + std::to_string(after);
        EXPECT_EQ(gLog.back(), stays) << "the release";
        if (id == kTrackedSlider) {
            // One for each move (each a new position), then the release once more.
            ASSERT_EQ(duringDrag, 4u);
            ASSERT_EQ(gLog.size(), 5u);
            EXPECT_EQ(gLog[3], stays);
            for (size_t i = 1; i < duringDrag; ++i) EXPECT_NE(gLog[i], gLog[i - 1]);
        } else {
            EXPECT_EQ(duringDrag, 0u);
            EXPECT_EQ(gLog.size(), 1u);
        }
    }
}

// A number field's arrow held down repeats until it is let go: the press
// steps once and starts the repeat, each tick while held steps again, the
// release stops it; a tick with the pointer moved off the arrow does not
// step. The ticks are the test's own, so that the press holds the display's
// pointer no longer than a click does (real time: the end-to-end tests).
TEST_F(HandInputTest, AHeldArrowStepsOnEachTickUntilItIsLetGo) {
    bool repeatsWhileHeld = false, repeatsAfter = true;
    Run([&repeatsWhileHeld, &repeatsAfter] {
        dm::WxADMItem* spin = ItemOf(kSpin);
        wxWindow* arrows = dm::SpinArrowButtons(spin);
        const int x = arrows->GetClientSize().x / 2;
        const auto tick = [arrows] {
            wxTimer timer;
            wxTimerEvent event(timer);
            arrows->GetEventHandler()->ProcessEvent(event);
        };
        Press(arrows, x, 2);
        repeatsWhileHeld = dm::SpinArrowRepeats(spin);
        tick();
        tick();
        MoveTo(arrows, x, -20, true);  // off the arrow: no step
        tick();
        MoveTo(arrows, x, 2, true);
        tick();
        Release(arrows, x, 2);
        repeatsAfter = dm::SpinArrowRepeats(spin);
        tick();  // a tick that was already due when the arrow was let go
    });
    EXPECT_TRUE(repeatsWhileHeld);
    EXPECT_FALSE(repeatsAfter) << "let go, the arrow stops";
    EXPECT_EQ(gLog, (std::vector<std::string>{"notify 3 11 pt", "notify 3 12 pt", "notify 3 13 pt", "notify 3 14 pt"}));
}

// ---- The keyboard focus -----------------------------------------------------------------

// The item the set-up activates has the keyboard once the dialog shows (a
// number field's own field), and what a person types goes there; so does
// an item activated while the dialog shows.
TEST_F(HandInputTest, TheItemTheSetUpActivatesHasTheKeyboardWhenTheDialogShows) {
    for (const int32_t id : {kSpin, kText, kCombo}) {
        SCOPED_TRACE("item " + std::to_string(id));
        gActivateInInit = id;
        bool focused = false;
        Run([id, &focused] {
            focused = FocusWidget(Dialog()) == EntryOf(ItemOf(id));
            Activate(Dialog());
            Type(Dialog(), "7");
            Key(Dialog(), kTabKey);
        });
        EXPECT_TRUE(focused);
        const std::string typed = id == kSpin ? "notify 3 7 pt" : "notify " + std::to_string(id) + " 7";
        EXPECT_EQ(gLog, std::vector<std::string>{typed});
    }
    gActivateInInit = 0;
    bool focused = false;
    Run([&focused] {
        sADMItem->ItemActivate(sADMDialog->DialogGetItem(gDialog, kCombo));
        focused = FocusWidget(Dialog()) == EntryOf(ItemOf(kCombo));
    });
    EXPECT_TRUE(focused) << "activated while shown";
}

}  // namespace
}  // namespace plexant::testing
