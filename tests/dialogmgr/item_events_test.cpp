// The emulated items under the toolkit's own mouse and text events: one
// track call per selected event whatever order the proc and the mask came
// in, the mask's selection, a text edit's notify after the change, item
// timers replaced and aborted from their tick, ItemNotify that never ends a
// dialog, a list box whose pressed entry is replaced during its drag, and
// the cursors items show.
#include <gtest/gtest.h>
#include <wx/cursor.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dialogmgr/emulation.h"
#include "shell/suites.h"
#include "support/dialog_fixture.h"
#include "support/dialog_pixels.h"

namespace plexant::testing {
namespace {

std::vector<int32_t> gActions;  // what the track procs saw
int gNotifies = 0;
std::string gNotifiedText;

int32_t RecordTrack(hostsdk::ItemRef, hostsdk::TrackerRef tracker) noexcept {
    gActions.push_back(sADMTracker->TrackerGetAction(tracker));
    return 1;
}

void CountNotify(hostsdk::ItemRef item, hostsdk::NotifierRef) noexcept {
    ++gNotifies;
    char text[64] = "";
    sADMItem->ItemGetText(item, text, sizeof text);
    gNotifiedText = text;
}

class ItemEventsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dialog_ = sADMDialog->DialogCreate(gSettings->pluginRef, "Events", 0, 0, nullptr, nullptr);
        ASSERT_NE(dialog_, nullptr);
        sADMDialog->DialogShow(dialog_, 1);
        gActions.clear();
        gNotifies = 0;
        gNotifiedText.clear();
    }
    void TearDown() override {
        if (dialog_ != nullptr) sADMDialog->DialogDestroy(dialog_);
        DialogTest::TearDown();
    }
    hostsdk::ItemRef Item(const char* type, hostsdk::DialogRect r = {10, 10, 110, 60}) {
        return sADMItem->ItemCreate(dialog_, ++lastId_, type, &r, nullptr, nullptr);
    }
    // A mouse event as the toolkit delivers it to the item's control.
    static void Mouse(hostsdk::ItemRef item, wxEventType type, int x, int y, bool leftHeld = false) {
        wxWindow* control = dm::ToItem(item)->control;
        wxMouseEvent e(type);
        e.m_x = x;
        e.m_y = y;
        e.m_leftDown = leftHeld || type == wxEVT_LEFT_DOWN;
        e.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(e);
    }
    static void Click(hostsdk::ItemRef item) {
        Mouse(item, wxEVT_LEFT_DOWN, 5, 5);
        Mouse(item, wxEVT_LEFT_UP, 5, 5);
    }

    hostsdk::DialogRef dialog_ = nullptr;
    int32_t lastId_ = 0;
};

TEST_F(ItemEventsTest, OneTrackCallPerSelectedEventWhateverTheOrderOfProcAndMask) {
    struct Case {
        const char* what;
        void (*setUp)(hostsdk::ItemRef);
    };
    const Case cases[] = {
        {"track proc, then mask",
         [](hostsdk::ItemRef i) {
             sADMItem->ItemSetTrackProc(i, RecordTrack);
             sADMItem->ItemSetMask(i, 0x4);
         }},
        {"mask, then track proc",
         [](hostsdk::ItemRef i) {
             sADMItem->ItemSetMask(i, 0x4);
             sADMItem->ItemSetTrackProc(i, RecordTrack);
         }},
        {"track proc twice",
         [](hostsdk::ItemRef i) {
             sADMItem->ItemSetMask(i, 0x4);
             sADMItem->ItemSetTrackProc(i, RecordTrack);
             sADMItem->ItemSetTrackProc(i, RecordTrack);
         }},
    };
    for (const Case& c : cases) {
        gActions.clear();
        hostsdk::ItemRef user = Item(hostsdk::kUserType);
        c.setUp(user);
        Mouse(user, wxEVT_MOTION, 8, 8);
        Click(user);
        Mouse(user, wxEVT_MOTION, 9, 9);
        EXPECT_EQ(gActions, std::vector<int32_t>{hostsdk::kTrackLeftDown}) << c.what;
    }
    // A null track proc lets the click through to the notify proc.
    hostsdk::ItemRef user = Item(hostsdk::kUserType);
    sADMItem->ItemSetNotifyProc(user, CountNotify);
    sADMItem->ItemSetTrackProc(user, RecordTrack);
    sADMItem->ItemSetTrackProc(user, nullptr);
    gActions.clear();
    Click(user);
    EXPECT_TRUE(gActions.empty());
    EXPECT_EQ(gNotifies, 1);
}

TEST_F(ItemEventsTest, TheMaskSelectsWhichMovesAreReported) {
    struct Case {
        int32_t mask;
        std::vector<int32_t> actions;
    };
    const Case cases[] = {
        {0x4 | 0x40000, {2, -2}},
        {0x4 | 0x40000 | 0x2, {2, 1, -2}},
        {0x4 | 0x40000 | 0x2 | 0x20000, {-1, 2, 1, -2}},
    };
    for (const Case& c : cases) {
        gActions.clear();
        hostsdk::ItemRef user = Item(hostsdk::kUserType);
        sADMItem->ItemSetTrackProc(user, RecordTrack);
        sADMItem->ItemSetMask(user, c.mask);
        Mouse(user, wxEVT_MOTION, 4, 4);  // no button held
        Mouse(user, wxEVT_LEFT_DOWN, 5, 5);
        Mouse(user, wxEVT_MOTION, 20, 6, true);
        Mouse(user, wxEVT_LEFT_UP, 20, 6);
        EXPECT_EQ(gActions, c.actions) << std::hex << c.mask;
    }
}

// The proc reads the text with the change in it; a text set by the dialog
// code tells nobody.
TEST_F(ItemEventsTest, ATextEditNotifiesAfterTheUsersChangeOnly) {
    hostsdk::ItemRef edit = Item(hostsdk::kTextEditType, {10, 10, 110, 30});
    sADMItem->ItemSetNotifyProc(edit, CountNotify);
    auto* field = dynamic_cast<wxTextCtrl*>(dm::ToItem(edit)->control);
    ASSERT_NE(field, nullptr);
    field->SetValue("C:/cut/job.plt");  // as a paste: the field's change event
    EXPECT_EQ(gNotifies, 1);
    EXPECT_EQ(gNotifiedText, "C:/cut/job.plt");
    sADMItem->ItemSetText(edit, "other");
    EXPECT_EQ(gNotifies, 1);
    EXPECT_EQ(field->GetValue(), "other");
}

int gTicksA = 0, gTicksB = 0, gAborts = 0;
int32_t gAbortAction = 0;
hostsdk::TimerRef gTimer = nullptr;
int32_t TickA(hostsdk::ItemRef, hostsdk::TimerRef) noexcept {
    ++gTicksA;
    return 1;
}
int32_t TickBAndAbort(hostsdk::ItemRef item, hostsdk::TimerRef) noexcept {
    if (++gTicksB == 2) sADMItem->ItemAbortTimer(item, gTimer);
    return 1;
}
void Aborted(hostsdk::ItemRef, hostsdk::TimerRef, int32_t action) noexcept {
    ++gAborts;
    gAbortAction = action;
}

TEST_F(ItemEventsTest, ASecondTimerReplacesTheFirstAndAnAbortInsideATickStopsIt) {
    hostsdk::ItemRef button = Item(hostsdk::kPicturePushButtonType);
    gTicksA = gTicksB = gAborts = 0;
    sADMItem->ItemCreateTimer(button, 20, 0, TickA, Aborted);
    gTimer = sADMItem->ItemCreateTimer(button, 20, 0, TickBAndAbort, Aborted);
    ASSERT_NE(gTimer, nullptr);
    dm::WxADMItem* item = dm::ToItem(button);
    for (int i = 0; i < 4 && dm::TimerRunning(item); ++i) dm::FireTimer(item);
    EXPECT_EQ(gTicksA, 0) << "the first timer is gone";
    EXPECT_EQ(gTicksB, 2) << "no tick after the abort";
    EXPECT_EQ(gAborts, 1);
    EXPECT_EQ(gAbortAction, 2147483647);
    EXPECT_FALSE(dm::TimerRunning(item));
    for (int i = 0; i < 5; ++i) wxYield();  // the aborted timer is deleted after its tick
    // A running timer goes with its item, without its procs.
    sADMItem->ItemCreateTimer(button, 20, 0, TickA, Aborted);
    sADMItem->ItemDestroy(button);
    for (int i = 0; i < 5; ++i) wxYield();
    EXPECT_EQ(gAborts, 1);
    EXPECT_EQ(gTicksA, 0);
}

TEST_F(ItemEventsTest, ItemNotifyOnAPushButtonNeverEndsTheDialog) {
    sADMDialog->DialogSetDefaultItemID(dialog_, 0);
    sADMDialog->DialogSetCancelItemID(dialog_, 0);
    for (const char* type : {hostsdk::kTextPushButtonType, hostsdk::kPicturePushButtonType}) {
        hostsdk::ItemRef button = Item(type);
        sADMItem->ItemSetNotifyProc(button, CountNotify);
        gNotifies = 0;
        sADMItem->ItemNotify(button, nullptr);
        EXPECT_EQ(gNotifies, 1) << type;
        EXPECT_FALSE(dm::ToDialog(dialog_)->ended) << type;
    }
}

// The separation list's drop: the released entry is destroyed and a new one
// inserted by the track proc; the next drag and release reach live entries.
std::vector<int32_t> gEntryIds;
int32_t ReinsertOnRelease(hostsdk::EntryRef entry, hostsdk::TrackerRef tracker) noexcept {
    gEntryIds.push_back(sADMEntry->EntryGetID(entry));
    if (sADMTracker->TrackerGetAction(tracker) == hostsdk::kTrackLeftUp) {
        hostsdk::ListRef list = sADMEntry->EntryGetList(entry);
        const int32_t id = sADMEntry->EntryGetID(entry);
        sADMEntry->EntryDestroy(entry);
        hostsdk::EntryRef moved = sADMList->ListInsertEntry(list, 0);
        sADMEntry->EntrySetID(moved, id + 100);
        return 0;
    }
    return 1;
}

TEST_F(ItemEventsTest, AListsPressedEntryDestroyedByItsReleaseIsNotTrackedAgain) {
    hostsdk::ItemRef box = Item(hostsdk::kListBoxType, {10, 10, 210, 120});
    hostsdk::ListRef list = sADMItem->ItemGetList(box);
    sADMList->ListSetEntryHeight(list, 19);
    for (int32_t id = 1; id <= 4; ++id) sADMEntry->EntrySetID(sADMList->ListInsertEntry(list, id - 1), id);
    sADMList->ListSetEntryMask(list, 0x4 | 0x2 | 0x40000);
    sADMList->ListSetEntryTrackProc(list, ReinsertOnRelease);
    gEntryIds.clear();
    Mouse(box, wxEVT_LEFT_DOWN, 5, 2 * 19 + 5);  // row 3
    Mouse(box, wxEVT_MOTION, 5, 5, true);        // to row 1
    Mouse(box, wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(gEntryIds, (std::vector<int32_t>{3, 3, 3}));
    // The next press takes the entry now in that row.
    Mouse(box, wxEVT_LEFT_DOWN, 5, 5);
    Mouse(box, wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(gEntryIds, (std::vector<int32_t>{3, 3, 3, 103, 103}));
    EXPECT_EQ(sADMList->ListNumberOfEntries(list), 4);
}

// The plug-in's cursor becomes the control's (a spin edit's parts too); an
// id without a cursor file leaves the control as it was.
TEST_F(ItemEventsTest, AnItemsCursorIsTheControlsCursor) {
    hostsdk::ItemRef user = Item(hostsdk::kUserType);
    hostsdk::ItemRef spin = Item(hostsdk::kSpinEditType, {10, 70, 90, 90});
    EXPECT_EQ(sADMItem->ItemSetCursorID(user, gSettings->pluginRef, 9999), 0);
    EXPECT_FALSE(dm::ToItem(user)->control->GetCursor().IsOk());
    EXPECT_EQ(sADMItem->ItemSetCursorID(user, gSettings->pluginRef, 130), 1);
    EXPECT_TRUE(dm::ToItem(user)->control->GetCursor().IsOk());
    EXPECT_EQ(sADMItem->ItemSetCursorID(spin, gSettings->pluginRef, 131), 1);
    EXPECT_TRUE(dm::SpinText(dm::ToItem(spin))->GetCursor().IsOk());
    int32_t id = 0;
    sADMItem->ItemGetCursorID(user, gSettings->pluginRef, &id);
    EXPECT_EQ(id, 130);
}

// A scroll bar is the toolkit's, vertical when higher than wide, and a
// slider the toolkit's slider; what a person does on them (the toolkit's
// scroll events) is the item's position, and each event notifies.
TEST_F(ItemEventsTest, ScrollBarsAndSlidersAreTheToolkitsAndTheirScrollEventsNotify) {
    hostsdk::ItemRef upright = Item(hostsdk::kScrollbarType, {10, 10, 26, 210});
    hostsdk::ItemRef across = Item(hostsdk::kScrollbarType, {40, 10, 240, 26});
    hostsdk::ItemRef slider = Item(hostsdk::kSliderType, {40, 40, 200, 60});
    for (hostsdk::ItemRef item : {upright, across, slider}) {
        sADMItem->ItemSetMinIntValue(item, 0);
        sADMItem->ItemSetMaxIntValue(item, 100);
        sADMItem->ItemSetLargeIncrement(item, 25);
        sADMItem->ItemSetFloatValue(item, 40);
        sADMItem->ItemSetNotifyProc(item, CountNotify);
    }
    auto* bar = dynamic_cast<wxScrollBar*>(dm::ToItem(upright)->control);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVertical());
    ASSERT_NE(dynamic_cast<wxScrollBar*>(dm::ToItem(across)->control), nullptr);
    EXPECT_FALSE(dynamic_cast<wxScrollBar*>(dm::ToItem(across)->control)->IsVertical());
    auto* toolkitSlider = dynamic_cast<wxSlider*>(dm::ToItem(slider)->control);
    ASSERT_NE(toolkitSlider, nullptr);
    EXPECT_EQ(bar->GetThumbPosition(), 40);
    EXPECT_EQ(bar->GetThumbSize(), 25) << "a page long";
    EXPECT_EQ(toolkitSlider->GetValue(), 40);

    for (const wxEventType type : {wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE}) {
        bar->SetThumbPosition(bar->GetThumbPosition() + 10);
        wxScrollEvent e(type, bar->GetId(), bar->GetThumbPosition(), wxVERTICAL);
        e.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(e);
    }
    EXPECT_EQ(sADMItem->ItemGetIntValue(upright), 70);
    EXPECT_EQ(gNotifies, 3);
    toolkitSlider->SetValue(55);
    wxScrollEvent changed(wxEVT_SCROLL_CHANGED, toolkitSlider->GetId(), 55, wxHORIZONTAL);
    changed.SetEventObject(toolkitSlider);
    toolkitSlider->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(sADMItem->ItemGetIntValue(slider), 55);
    EXPECT_EQ(gNotifies, 4);
}

// The tools' cursors are pictures of their own (start point, cut direction,
// the weed frame's horizontal and vertical line, the shadow's handle), and
// every cursor points with its hot spot, on its ink's bounds: the tools'
// at their cross's centre, where their ink is.
TEST_F(ItemEventsTest, EachCursorIsAPictureOfItsOwnThatPointsWithItsHotSpot) {
    std::set<std::vector<uint32_t>> tools;
    for (int32_t id = 128; id <= 146; ++id) {
        const standin::Picture picture =
            standin::Picture::ReadPng(std::string(PLEXANT_BIN_DIR) + "/Cursors/" + std::to_string(id) + ".png");
        ASSERT_EQ(picture.width, 32) << id;
        const wxCursor* cursor = nullptr;
        ASSERT_EQ(dm::LoadPluginCursor(id, &cursor), hostsdk::kNoError);
        ASSERT_NE(cursor, nullptr) << id;
        // The toolkit does not answer a cursor's hot spot on every display: the one the cursor is made with.
        const wxPoint spot =
            dm::CursorHotSpot(std::string(PLEXANT_BIN_DIR) + "/Cursors/" + std::to_string(id) + ".png");
        int32_t left = 32, top = 32, right = -1, bottom = -1;
        std::vector<uint32_t> ink;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                const bool black = (picture.At(x, y) & 0xFF000000u) != 0 && (picture.At(x, y) & 0xFFFFFFu) == 0;
                ink.push_back(black ? 1 : 0);
                if (!black) continue;
                left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
                bottom = std::max(bottom, y);
            }
        EXPECT_TRUE(spot.x >= left && spot.x <= right && spot.y >= top && spot.y <= bottom)
            << id << ": hot spot " << spot.x << "," << spot.y;
        if (id < 142) continue;
        EXPECT_EQ(spot, wxPoint(15, 15)) << id;
        EXPECT_EQ(ink[15 * 32 + 15], 1u) << id << ": no ink under its hot spot";
        EXPECT_TRUE(tools.insert(ink).second) << id << " looks like another tool's cursor";
    }
}

}  // namespace
}  // namespace plexant::testing
