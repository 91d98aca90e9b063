// The headless dialog manager as a user drives it: painting of what changed
// (items, list rows through the entry draw proc, the dialog), snapshots,
// invert drawing, the mouse and key events the script verbs make, list
// tracking with the pressed entry, the answers of the choosers and popup
// menus, and the host's rectangle conventions.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/cli/room.h"
#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"
#include "support/temp_folder.h"

namespace {

// Gives each test one open dialog with buttons, an edit field, a user item and a list, and drives
// it with the same text lines a script would use. InitEventDialog attaches the procs; events made
// by Run reach them through the host, they append to gLog or paint, and the tests compare the log
// and the pictures with exact values. The procs have no parameter for a context, so the suites,
// the log, the track answer and the paint count are shared at file level, and SetUp resets the
// last three before it creates the dialog. Answers for choosers and popup menus are queued before
// the call that uses them.
DialogManagerSuites s;

// One line for each proc call, in the order of the calls. Tests clear it before a step whose
// events they compare in full.
std::vector<std::string> gLog;
int32_t gTrackAnswer = 1;  // what the track procs answer

// The cast keeps a value with its top bit set from being handled as negative. 0x24 gives "0x24"; 0
// would give a bare "0", but Event leaves out modifiers that are zero.
std::string Hex(int32_t bits) {
    char text[16];
    std::snprintf(text, sizeof text, "%#x", static_cast<unsigned>(bits));
    return text;
}

// Builds a line of who, action, point and modifiers, such as "track 2 5,6 0x24". The modifiers are
// left out when they are 0, so a plain move reads "track 1 7,8".
std::string Event(const char* who, hostsdk::TrackerRef tracker) {
    hostsdk::DialogPoint p{};
    s.tracker->TrackerGetPoint(tracker, &p);
    std::string line = std::string(who) + " " + std::to_string(s.tracker->TrackerGetAction(tracker)) + " " +
                       std::to_string(p.h) + "," + std::to_string(p.v);
    if (const int32_t mods = s.tracker->TrackerGetModifiers(tracker)) line += " " + Hex(mods);
    return line;
}

int32_t OnItemTrack(hostsdk::ItemRef, hostsdk::TrackerRef tracker) noexcept {
    gLog.push_back(Event("track", tracker));
    // The answer steers the host: with 1 a press goes on to the notification, with 0 it ends
    // without one.
    return gTrackAnswer;
}

// The entry's id becomes part of the name, so the log shows which row got the event: "entry3 2
// 2,42 0x4" is row 3.
int32_t OnEntryTrack(hostsdk::EntryRef entry, hostsdk::TrackerRef tracker) noexcept {
    gLog.push_back(Event(("entry" + std::to_string(s.entry->EntryGetID(entry))).c_str(), tracker));
    return gTrackAnswer;
}

// Shared by the buttons, the edit field and the user item; the id in the log line tells them
// apart.
void OnNotify(hostsdk::ItemRef item, hostsdk::NotifierRef) noexcept {
    gLog.push_back("notify " + std::to_string(s.item->ItemGetID(item)));
    // Button 2 makes the user item paint again.
    if (s.item->ItemGetID(item) == 2) s.item->ItemInvalidate(s.dialog->DialogGetItem(s.item->ItemGetDialog(item), 8));
}

void OnEntryNotify(hostsdk::EntryRef entry, hostsdk::NotifierRef) noexcept {
    gLog.push_back("entry notify " + std::to_string(s.entry->EntryGetID(entry)));
}

// The user item paints its paint count in red intensity.
int gUserPaints = 0;
void DrawUser(hostsdk::ItemRef, hostsdk::DrawerRef d) noexcept {
    ++gUserPaints;
    // The count times 40 lands in the high byte of the 16-bit channel: the first paint gives 0x28
    // in a picture, the second 0x50. The seventh would be 280 and no longer fit, so a test can
    // tell six paints apart.
    const hostsdk::DialogRGB colour{static_cast<uint16_t>((gUserPaints * 40) << 8), 0, 0};
    s.drawer->DrawerSetRGBColour(d, &colour);
    const hostsdk::DialogRect all{0, 0, 10, 10};
    s.drawer->DrawerFillRect(d, &all);
}

// Each row paints a band of its id in blue at its own top.
void DrawRow(hostsdk::EntryRef entry, hostsdk::DrawerRef d) noexcept {
    // Row 2 gives 100 in the high byte, which a picture shows as blue 0x64. Ids up to 5 fit into
    // the channel.
    const hostsdk::DialogRGB colour{0, 0, static_cast<uint16_t>((s.entry->EntryGetID(entry) * 50) << 8)};
    s.drawer->DrawerSetRGBColour(d, &colour);
    // Three pixels high: a point 1 below a row's top is in the band, and one 4 below it shows the
    // list's background.
    const hostsdk::DialogRect band{0, 0, 30, 3};
    s.drawer->DrawerFillRect(d, &band);
}

// Marks the corner of the dialog itself, where no item lies, so that a picture of the whole dialog
// can be checked for the dialog's own drawing.
void DrawDialog(hostsdk::DialogRef, hostsdk::DrawerRef d) noexcept {
    s.drawer->DrawerSetColour(d, hostsdk::kColourBlack);
    const hostsdk::DialogRect corner{0, 0, 4, 4};
    s.drawer->DrawerFillRect(d, &corner);
}

// An item that shows this image at (2, 3).
hostsdk::ImageRef gShown = nullptr;
void DrawShown(hostsdk::ItemRef, hostsdk::DrawerRef d) noexcept {
    const hostsdk::DialogPoint at{2, 3};
    s.drawer->DrawerDrawImage(d, gShown, &at);
}

hostsdk::ItemRef Make(hostsdk::DialogRef dialog, int32_t id, const char* type, hostsdk::DialogRect rect) {
    return s.dialog->DialogCreateItem(dialog, id, type, &rect, nullptr, nullptr);
}

// Buttons 1 and 2, an edit field 3 that tracks its keys, a user item 8 at
// (100, 10) that paints itself and tracks every event, a list box 9 of four
// rows at (200, 10) with an entry tracker and painter.
hostsdk::HostError InitEventDialog(hostsdk::DialogRef dialog) noexcept {
    const hostsdk::DialogRect size{0, 0, 300, 120};
    s.dialog->DialogSetLocalRect(dialog, &size);
    s.dialog->DialogSetDrawProc(dialog, DrawDialog);
    for (int32_t id : {1, 2}) {
        // Both buttons are 20 high and 30 apart: button 1 runs from 10 to 30, button 2 from 40 to
        // 60.
        s.item->ItemSetNotifyProc(Make(dialog, id, hostsdk::kTextPushButtonType,
                                       {10, 10 + 30 * (id - 1), 80, 30 + 30 * (id - 1)}),
                                  OnNotify);
    }
    hostsdk::ItemRef edit = Make(dialog, 3, hostsdk::kTextEditType, {10, 80, 80, 100});
    s.item->ItemSetNotifyProc(edit, OnNotify);
    s.item->ItemSetTrackProc(edit, OnItemTrack);
    hostsdk::ItemRef user = Make(dialog, 8, hostsdk::kUserType, {100, 10, 150, 60});
    s.item->ItemSetDrawProc(user, DrawUser);
    s.item->ItemSetTrackProc(user, OnItemTrack);
    s.item->ItemSetNotifyProc(user, OnNotify);
    hostsdk::ItemRef box = Make(dialog, 9, hostsdk::kListBoxType, {200, 10, 280, 110});
    hostsdk::ListRef list = s.item->ItemGetList(box);
    // The ids are the positions counted from 1. Rows are 17 high, so the row with a given id
    // starts at (id - 1) * 17 in the list.
    for (int32_t id = 1; id <= 4; ++id) s.entry->EntrySetID(s.entry->EntryCreate(list), id);
    s.list->ListSetEntryTrackProc(list, OnEntryTrack);
    s.list->ListSetEntryNotifyProc(list, OnEntryNotify);
    s.list->ListSetEntryDrawProc(list, DrawRow);
    return 0;
}

class DialogEventsTest : public DialogHostTest {
protected:
    DialogEventsTest() : DialogHostTest(&s) {}
    void SetUp() override {
        // A fatal failure in the base's SetUp would only leave that function. The wrapper makes it
        // end this one too, before the suites are used.
        ASSERT_NO_FATAL_FAILURE(DialogHostTest::SetUp());
        gLog.clear();
        gTrackAnswer = 1;
        // The log, the answer and the count are reset before the dialog exists, since showing it
        // already runs the draw procs. The first paint must count as 1.
        gUserPaints = 0;
        dialog_ = s.dialog->DialogCreate(standin::GetPluginRef(), "Events", 1, 0, InitEventDialog, nullptr);
        s.dialog->DialogShow(dialog_, 1);
    }
    void TearDown() override {
        // The dialog goes first, while the host set up by the base class is still there.
        s.dialog->DialogDestroy(dialog_);
        DialogHostTest::TearDown();
    }

    // Runs script lines on the open dialog; the problem of the first that fails.
    std::string Run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            std::string name, error;
            standin::DialogAction action;
            // The parser expects the dialog's name at the start of a line, so it is added here.
            // The name it hands back is not used: the action always runs on dialog_.
            if (!standin::ParseDialogAction(std::string("Events ") + line, &name, &action, &error)) return error;
            // Stops at the first problem, so the lines after it do not run. An empty result means
            // that all of them did.
            if (!standin::RunDialogAction(dialog_, action, &error)) return error;
        }
        return "";
    }
    hostsdk::ItemRef Item(int32_t id) { return s.dialog->DialogGetItem(dialog_, id); }

    // Created in SetUp and destroyed in TearDown; a test that destroyed it itself would leave
    // TearDown with a dead handle.
    hostsdk::DialogRef dialog_ = nullptr;
};

TEST_F(DialogEventsTest, ADialogPaintsEverythingOnceThenOnlyWhatChanged) {
    EXPECT_EQ(gUserPaints, 1) << "the first show paints every item";
    // One paint gives red 1 * 40 = 0x28 in opaque ARGB.
    EXPECT_EQ(standin::ItemPicture(Item(8)).At(5, 5), 0xFF280000u);
    const standin::Picture rows = standin::ItemPicture(Item(9));
    for (int32_t id = 1; id <= 4; ++id) {
        // Looks one pixel below each row's top. For row 2 that is y = 18, where the band has blue
        // 100.
        EXPECT_EQ(rows.At(5, (id - 1) * 17 + 1), 0xFF000000u | static_cast<uint32_t>(id * 50)) << "row " << id;
        EXPECT_EQ(rows.At(5, (id - 1) * 17 + 4), 0xFFFFFFFFu) << "row " << id << " on the list's white";
    }

    EXPECT_EQ(Run({"click 1"}), "");
    EXPECT_EQ(gUserPaints, 1) << "nothing invalidated item 8";
    EXPECT_EQ(Run({"click 2"}), "");
    // OnNotify invalidates item 8 for button 2 only, so this click adds exactly one paint.
    EXPECT_EQ(gUserPaints, 2);
    EXPECT_EQ(standin::ItemPicture(Item(8)).At(5, 5), 0xFF500000u);

    // The dialog as it shows: its own corner, the items at their places.
    const standin::Picture whole = standin::DialogPicture(dialog_);
    EXPECT_EQ(whole.width, 300);
    EXPECT_EQ(whole.At(1, 1), 0xFF000000u);
    // Item 8 starts at (100, 10), so this is its own point (5, 5), with the colour of the second
    // paint.
    EXPECT_EQ(whole.At(105, 15), 0xFF500000u);
    // The list starts at (200, 10). One row of 17 and one pixel further down is the band of row 2:
    // 2 * 50 = 0x64.
    EXPECT_EQ(whole.At(201, 11 + 17), 0xFF000064u);

    const plexant::testing::TempFolder folder("plexhost-snapshot");
    const std::filesystem::path file = folder.File("snapshot.png");
    // The joined string is a temporary that lives until the end of the full statement, so the
    // pointer in the list stays valid while Run uses it.
    EXPECT_EQ(Run({("snapshot 0 " + file.string()).c_str()}), "");
    char signature[8] = {};
    std::ifstream(file, std::ios::binary).read(signature, 8);
    // A PNG file starts with a byte outside ASCII, followed by the letters PNG, hence the start at
    // 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_NE(Run({"snapshot 42 x.png"}).find("no such item"), std::string::npos);
}

TEST_F(DialogEventsTest, ANotifiedUserItemWithoutItsOwnProcRepaints) {
    // Item 8's own notify proc leaves the painting to it.
    s.item->ItemNotify(Item(8), nullptr);
    // Clicking button 1 does not invalidate item 8 by itself. It only gives the dialog an occasion
    // to paint what the notification may have invalidated.
    EXPECT_EQ(Run({"click 1"}), "");
    EXPECT_EQ(gUserPaints, 1);
    // Without one, the host's default handling repaints it (the plot dialog's rulers on this host).
    s.item->ItemSetNotifyProc(Item(8), nullptr);
    s.item->ItemNotify(Item(8), nullptr);
    EXPECT_EQ(Run({"click 1"}), "");
    EXPECT_EQ(gUserPaints, 2);
}

TEST_F(DialogEventsTest, MouseVerbsReportActionsPointsAndModifiers) {
    // Each case lists script lines and the full log they must leave. A press reports action 2 with
    // 0x4, shift adds 0x20, and the release is -2. The notification follows the press at once,
    // ahead of any move. The drag makes a first move of one pixel and then its two steps, at 6 and
    // 10. Points outside the item, such as 200,-3, are still reported to the item that took the
    // press.
    const struct {
        std::initializer_list<const char*> lines;
        std::vector<std::string> log;
    } cases[] = {
        {{"press 8 5 6 shift", "move 8 7 8", "move 8 200 -3", "release 8 200 -3"},
         {"track 2 5,6 0x24", "notify 8", "track 1 7,8", "track 1 200,-3", "track -2 200,-3"}},
        {{"hover 8 1 2"}, {"track -1 1,2"}},
        {{"click 8 3 4 control right"}, {"track 4 3,4 0x150", "track -4 3,4 0x140"}},
        {{"drag 8 0 0 10 0 steps 2"},
         {"track 2 0,0 0x4", "notify 8", "track 1 1,0", "track 1 6,0", "track 1 10,0", "track -2 10,0"}},
        {{"doubleclick 8 4 4"},
         {"track 2 4,4 0x4", "notify 8", "track -2 4,4", "track 2147483647 4,4 0x800", "track -2 4,4"}},
        {{"set 3 abc"}, {"notify 3", "track 2147483647 0,0"}},
    };
    for (const auto& c : cases) {
        // The dialog stays open from case to case, so each case has to let go of the button it
        // pressed, and the log starts empty.
        gLog.clear();
        EXPECT_EQ(Run(c.lines), "");
        EXPECT_EQ(gLog, c.log) << *c.lines.begin();
    }
    // A track proc that answers 0 ends the press there: no notification.
    gTrackAnswer = 0;
    gLog.clear();
    EXPECT_EQ(Run({"click 8"}), "");
    // A click without a point goes to the middle of the item: item 8 is 50 by 50, which gives
    // 25,25.
    EXPECT_EQ(gLog, (std::vector<std::string>{"track 2 25,25 0x4", "track -2 25,25"}));
    // The mask picks the events: without 0x2 and 0x20000 no moves are reported.
    s.item->ItemSetMask(Item(8), 0x4 | 0x40000);
    gLog.clear();
    EXPECT_EQ(Run({"drag 8 0 0 9 9", "hover 8 3 3"}), "");
    // The moves are gone, and there is no notification either, because gTrackAnswer is still 0.
    EXPECT_EQ(gLog, (std::vector<std::string>{"track 2 0,0 0x4", "track -2 9,9"}));
    // The drag before has already released the button, so a release on its own is a script error.
    EXPECT_NE(Run({"release 8 1 1"}).find("no button is held"), std::string::npos);
}

TEST_F(DialogEventsTest, TheEntryUnderThePressTakesTheDragAndTheRelease) {
    // A click on row 3: the row's entry tracks it, is selected and notified after.
    EXPECT_EQ(Run({"choose 9 3"}), "");
    // Row 3 starts at 34. The press is reported in the list's coordinates, 34 + 8 = 42, and the
    // release relative to the row, 8.
    EXPECT_EQ(gLog, (std::vector<std::string>{"entry3 2 2,42 0x4", "entry3 -2 2,8", "entry notify 3"}));
    EXPECT_EQ(s.entry->EntryGetID(s.list->ListGetActiveEntry(s.item->ItemGetList(Item(9)))), 3);

    // Dragging from row 4 up to row 1: v relative to row 4's top, negative above it.
    gLog.clear();
    EXPECT_EQ(Run({"drag 9 5 60 5 10"}), "");
    // Row 4 starts at 51. The press at 60 is reported as it is; the first move goes to 59, which
    // is 59 - 51 = 8, and the end at 10 is 10 - 51 = -41. Row 4 also gets the release and the
    // notification, although the pointer is over row 1.
    EXPECT_EQ(gLog, (std::vector<std::string>{"entry4 2 5,60 0x4", "entry4 1 5,8", "entry4 1 5,-41", "entry4 -2 5,-41",
                                              "entry notify 4"}));

    // Below the last row nothing is tracked; a track proc that answers 0 keeps the selection.
    gLog.clear();
    // Four rows of 17 end at 68, so 90 lies in the empty part of the list.
    EXPECT_EQ(Run({"click 9 5 90"}), "");
    EXPECT_TRUE(gLog.empty());
    gTrackAnswer = 0;
    EXPECT_EQ(Run({"choose 9 1", "doubleclick 9 2"}), "");
    // Row 4 is still active from the drag; neither of the two refused presses has moved the
    // selection.
    EXPECT_EQ(s.entry->EntryGetID(s.list->ListGetActiveEntry(s.item->ItemGetList(Item(9)))), 4);
    // The log ends with a release, so no notification followed it.
    EXPECT_EQ(gLog.back(), "entry2 -2 2,8");
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "entry2 2147483647 2,25 0x800"), gLog.end());
    EXPECT_NE(Run({"choose 9 5"}).find("no entry 5"), std::string::npos);

    // Without an entry track proc the click goes on to the list: it selects and notifies its row.
    s.list->ListSetEntryTrackProc(s.item->ItemGetList(Item(9)), nullptr);
    gLog.clear();
    EXPECT_EQ(Run({"choose 9 2"}), "");
    // gTrackAnswer is still 0 here, but with the entry's track proc gone nobody asks it.
    EXPECT_EQ(gLog, std::vector<std::string>{"entry notify 2"});
    EXPECT_EQ(s.entry->EntryGetID(s.list->ListGetActiveEntry(s.item->ItemGetList(Item(9)))), 2);
}

TEST_F(DialogEventsTest, AnEntrysDefaultDrawingIsItsTextAtTheEntryRectanglesCorner) {
    hostsdk::ListRef list = s.item->ItemGetList(Item(9));
    // Indexes start at 0, so this is the second row, which in the list would lie at v = 17.
    hostsdk::EntryRef entry = s.list->ListIndexEntry(list, 1);
    s.entry->EntrySetText(entry, "Layer 2");
    // Showing the dialog has drawn a good deal already; the log must hold nothing but the one call
    // under test.
    standin::ClearDrawLog();
    hostsdk::ImageRef image = s.image->ImageCreate(80, 20);
    s.entry->EntryDefaultDraw(entry, s.image->ImageBeginDrawer(image));
    s.image->ImageEndDrawer(image);
    s.image->ImageDestroy(image);
    // The text lands at 0,0 although the row is the second one: default drawing works from the
    // entry's own corner, not from its place in the list.
    EXPECT_EQ(standin::DrawLog(), std::vector<std::string>{"textat 0,0 Layer 2"});
}

TEST_F(DialogEventsTest, RectanglesAndRowsFollowTheHostsConventions) {
    hostsdk::ItemRef item = Make(dialog_, 20, hostsdk::kUserType, {10, 5, 110, 25});
    hostsdk::DialogRect r{};
    s.item->ItemGetLocalRect(item, &r);
    // Rectangles are read back with the last pixel included: a width of 100 gives right = 99, a
    // height of 20 gives bottom = 19.
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{0, 0, 99, 19}));
    s.item->ItemGetBoundsRect(item, &r);
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{10, 5, 109, 24}));
    // Writes back what was just read, 10 to 109. If the host took that as exclusive, the item
    // would lose a pixel each time.
    s.item->ItemSetBoundsRect(item, &r);
    EXPECT_EQ(standin::RenderItem(item).width, 100) << "bounds set as read keep the size";

    hostsdk::ListRef list = s.item->ItemGetList(Item(9));
    s.list->ListSetEntryHeight(list, 19);  // rows keep their height
    s.entry->EntryGetBoundsRect(s.list->ListIndexEntry(list, 2), &r);
    // The third row starts at 2 * 17 = 34 and ends with pixel 50, so the 19 set above has not
    // changed the existing rows.
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{0, 34, 79, 50}));
    s.entry->EntryGetLocalRect(s.list->ListIndexEntry(list, 2), &r);
    // Unlike the bounds, the entry's local rectangle gives the full size, 80 by 17, with exclusive
    // ends.
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{0, 0, 80, 17}));
}

TEST_F(DialogEventsTest, InvertModeInvertsWhateverTheColourAndTwiceRestores) {
    hostsdk::ImageRef image = s.image->ImageCreate(20, 20);
    hostsdk::DrawerRef d = s.image->ImageBeginDrawer(image);
    const hostsdk::DialogRGB red{0xFF00, 0, 0};
    s.drawer->DrawerSetRGBColour(d, &red);
    const hostsdk::DialogRect box{2, 2, 8, 8};
    s.drawer->DrawerFillRect(d, &box);
    s.drawer->DrawerSetDrawMode(d, 1);
    // Black would change nothing in a plain exclusive-or. The pixels have to be inverted all the
    // same.
    s.drawer->DrawerSetColour(d, hostsdk::kColourBlack);
    // Covers white at (1, 1) and part of the red box at (3, 3), so one fill tests both colours.
    const hostsdk::DialogRect over{0, 0, 5, 5};
    const hostsdk::DialogPoint a{10, 10}, b{15, 10};
    s.drawer->DrawerFillRect(d, &over);
    s.drawer->DrawerDrawLine(d, &a, &b);
    // Taken while the drawer is still open, as the second round draws on with it.
    standin::Picture once = standin::ImagePicture(image);
    EXPECT_EQ(once.At(1, 1), 0xFF000000u) << "white inverted";
    EXPECT_EQ(once.At(3, 3), 0xFF00FFFFu) << "red inverted";
    // If the line touched its end point twice, the pixel would be back to white.
    EXPECT_EQ(once.At(10, 10), 0xFF000000u) << "a line's end point is inverted once";
    // The same shapes again: inverting twice must bring back each of the three pixels.
    s.drawer->DrawerFillRect(d, &over);
    s.drawer->DrawerDrawLine(d, &a, &b);
    s.image->ImageEndDrawer(image);
    standin::Picture twice = standin::ImagePicture(image);
    EXPECT_EQ(twice.At(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(twice.At(3, 3), 0xFFFF0000u);
    EXPECT_EQ(twice.At(10, 10), 0xFFFFFFFFu);
    s.image->ImageDestroy(image);
}

TEST_F(DialogEventsTest, ChoosersAndPopupMenusTakeTheScriptedAnswers) {
    // Popup menus: by position, by text, dismissed, and nothing scripted.
    hostsdk::ListRef menu = nullptr;
    s.basic->CreatePopupMenuList(&menu);
    for (const char* text : {"Cut", "Copy", "Paste"}) s.entry->EntrySetText(s.entry->EntryCreate(menu), text);
    // Shows the menu once and gives the chosen entry's index from 0, or -1 when no entry is
    // active. A -1 after an earlier choice shows that the menu does not keep its old active entry.
    const auto chosen = [&] {
        s.basic->ShowPopupMenuList(menu, nullptr, 0, 0);
        hostsdk::EntryRef active = s.list->ListGetActiveEntry(menu);
        return active == nullptr ? -1 : s.entry->EntryGetIndex(active);
    };
    // A position counts from 1, so 2 is "Copy" with index 1. With position 0 the text decides, and
    // with neither the menu is dismissed.
    standin::AnswerPopupMenu({2, ""});
    standin::AnswerPopupMenu({0, "Paste"});
    standin::AnswerPopupMenu({0, "Delete"});
    standin::AnswerPopupMenu({0, ""});
    // Elements of a braced list are evaluated from left to right, so the calls take the answers in
    // the order queued. The third names an entry the menu lacks, and the fifth finds nothing
    // queued.
    EXPECT_EQ((std::vector<int32_t>{chosen(), chosen(), chosen(), chosen(), chosen()}),
              (std::vector<int32_t>{1, 2, -1, -1, -1}));
    // The one that named no entry, as a plexhost run names it; an answer left over, too.
    standin::AnswerPopupMenu({4, ""});
    EXPECT_EQ(standin::PopupAnswerProblems(),
              (std::vector<std::string>{"no menu took popup 4",
                                        "popup \"Delete\": the menu has no such entry (it shows Cut, Copy, Paste)"}));
    s.basic->DestroyPopupMenuList(menu);

    // Colours come back with their 8 bits scaled to 16: 0xFF is 0xFFFF.
    const hostsdk::DialogRGB seed{0x1234, 0x5678, 0x9ABC};
    hostsdk::DialogRGB out = seed;
    standin::AnswerColourChooser({true, 0x12, 0xFF, 0x00});
    // An answer left at its defaults is a cancel.
    standin::AnswerColourChooser({});
    EXPECT_EQ(s.basic->ChooseColour(0, 0, &seed, &out), 1);
    // Each 8-bit value fills both bytes of its channel: 0x12 becomes 0x1212.
    EXPECT_EQ((std::vector<int>{out.red, out.green, out.blue}), (std::vector<int>{0x1212, 0xFFFF, 0}));
    EXPECT_EQ(s.basic->ChooseColour(0, 0, &seed, &out), 0);
    EXPECT_EQ(s.basic->ChooseColour(0, 0, &seed, &out), 0) << "unanswered";
    EXPECT_EQ(out.red, 0x1212) << "a cancel leaves the output alone";

    // Folders: a path, cut never, cancel.
    char path[16] = "old";
    standin::AnswerFolderChooser("/tmp/jobs");
    standin::AnswerFolderChooser("/a/path/longer/than/sixteen");
    standin::AnswerFolderChooser("");
    EXPECT_EQ(s.basic->AskFolder("t", "", path, sizeof path), 1);
    EXPECT_STREQ(path, "/tmp/jobs");
    // The queued path has 27 characters and the buffer 16 bytes. The call reports 0, as for a
    // cancel, instead of a shortened path.
    EXPECT_EQ(s.basic->AskFolder("t", "", path, sizeof path), 0);
    EXPECT_EQ(s.basic->AskFolder("t", "", path, sizeof path), 0);
    // Neither the path that was too long nor the cancel has written to the buffer.
    EXPECT_STREQ(path, "/tmp/jobs");
}

TEST_F(DialogEventsTest, ScriptAnswerLinesQueueTheAnswersInOrder) {
    const plexant::testing::TempFolder folder("plexhost-answers");
    const std::string file = folder.File("answer_script.txt");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // ReadScript opens the file.
    std::ofstream(file) << "popup 2\npopup \"Paste\"\npopup cancel\ncolour 255 128 0\ncolour cancel\n"
                           "folder \"/tmp/hot folder\"\nfolder cancel\n";
    std::vector<standin::ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(standin::ReadScript(file, &lines, &error)) << error;
    // Running a line only queues its answer; the calls below take them up one kind at a time.
    for (const auto& line : lines) EXPECT_TRUE(standin::RunAnswerLine(line)) << line.verb;

    hostsdk::ListRef menu = nullptr;
    s.basic->CreatePopupMenuList(&menu);
    for (const char* text : {"Cut", "Copy", "Paste"}) s.entry->EntrySetText(s.entry->EntryCreate(menu), text);
    std::vector<int32_t> chosen;
    for (int i = 0; i < 3; ++i) {
        s.basic->ShowPopupMenuList(menu, nullptr, 0, 0);
        hostsdk::EntryRef active = s.list->ListGetActiveEntry(menu);
        chosen.push_back(active == nullptr ? -1 : s.entry->EntryGetIndex(active));
    }
    EXPECT_EQ(chosen, (std::vector<int32_t>{1, 2, -1}));
    s.basic->DestroyPopupMenuList(menu);
    hostsdk::DialogRGB out{};
    EXPECT_EQ(s.basic->ChooseColour(0, 0, &out, &out), 1);
    // 128 is 0x80, which fills both bytes as 0x8080.
    EXPECT_EQ((std::vector<int>{out.red, out.green, out.blue}), (std::vector<int>{0xFFFF, 0x8080, 0}));
    EXPECT_EQ(s.basic->ChooseColour(0, 0, &out, &out), 0);
    char path[64] = "";
    EXPECT_EQ(s.basic->AskFolder("t", "", path, sizeof path), 1);
    EXPECT_STREQ(path, "/tmp/hot folder");
    EXPECT_EQ(s.basic->AskFolder("t", "", path, sizeof path), 0);

    // Each line breaks one rule: a colour with a part missing, a value above 255, a word that is
    // no colour, a popup without a choice, and a quote left open. ReadScript refuses them itself,
    // before anything is run.
    for (const char* bad : {"colour 1 2\n", "colour 1 2 300\n", "colour red\n", "popup\n", "folder \"open\n"}) {
        std::ofstream(file) << bad;
        EXPECT_FALSE(standin::ReadScript(file, &lines, &error)) << bad;
    }
}

TEST_F(DialogEventsTest, ADialogRunDescribesRangesStepsUnitsCursorsAndInvalidations) {
    hostsdk::ItemRef spin = Make(dialog_, 30, hostsdk::kSpinEditType, {0, 0, 50, 20});
    s.item->ItemSetUnits(spin, hostsdk::kUnitMillimetres);
    s.item->ItemSetMinFloatValue(spin, 0);
    // 144566.92 points are 51000 mm, and the two steps below are 1 mm and 10 mm. The description
    // names the unit but prints the values as set, in points, rounded to six digits.
    s.item->ItemSetMaxFloatValue(spin, 144566.92f);
    s.item->ItemSetSmallIncrement(spin, 2.8346457f);
    s.item->ItemSetLargeIncrement(spin, 28.346457f);
    s.item->ItemSetCursorID(spin, standin::GetPluginRef(), 130);
    s.item->ItemInvalidate(spin);
    // Invalidated twice on purpose: the description gives the number of calls, not just whether
    // there was one.
    s.item->ItemInvalidate(spin);
    hostsdk::ItemRef bar = Make(dialog_, 31, hostsdk::kScrollbarType, {0, 0, 100, 10});
    s.item->ItemSetIntValue(bar, 7);

    standin::DialogRun run;
    for (hostsdk::ItemRef item : {spin, bar}) run.items.push_back(standin::ItemState(item));
    const std::string text = standin::DescribeDialogRun(run);
    EXPECT_NE(text.find("units mm range 0..144567 steps 2.83465/28.3465 cursor 130 invalidated 2"), std::string::npos)
        << text;
    // The rectangle is printed with the last pixel included, so 100 by 10 ends at (99,9).
    EXPECT_NE(text.find("(0,0)-(99,9) position 7"), std::string::npos) << text;
}

// A kept picture shows an image as it was when drawn, whatever becomes of
// the image; pixel access while the image's drawer is open lands on the
// pixels that drawer goes on drawing on.
TEST_F(DialogEventsTest, APictureShowsAnImageAsItWasWhenDrawn) {
    const auto fill = [](hostsdk::DrawerRef d, hostsdk::DialogRGB colour, hostsdk::DialogRect r) {
        s.drawer->DrawerSetRGBColour(d, &colour);
        s.drawer->DrawerFillRect(d, &r);
    };
    // Writes to the image's memory, whose first bytes are the red, green and blue of pixel (0, 0).
    // Access has to be ended again after each write. A failing ASSERT leaves only the lambda.
    const auto setFirstPixel = [](uint8_t red, uint8_t green, uint8_t blue) {
        uint8_t* pixels = s.image->ImageBeginBaseAddressAccess(gShown);
        ASSERT_NE(pixels, nullptr);
        pixels[0] = red;
        pixels[1] = green;
        pixels[2] = blue;
        s.image->ImageEndBaseAddressAccess(gShown);
    };
    gShown = s.image->ImageCreate(10, 10);
    hostsdk::DrawerRef d = s.image->ImageBeginDrawer(gShown);
    fill(d, {0xFF00, 0, 0}, {0, 0, 10, 10});
    // The drawer is still open here. The blue fill after it must go to the same pixels, or either
    // the green or the blue would be missing from the picture.
    setFirstPixel(0, 0xFF, 0);
    fill(d, {0, 0, 0xFF00}, {5, 5, 10, 10});
    s.image->ImageEndDrawer(gShown);
    hostsdk::ItemRef item = Make(dialog_, 21, hostsdk::kUserType, {10, 5, 30, 25});
    s.item->ItemSetDrawProc(item, DrawShown);
    const standin::Picture drawn = standin::RenderItem(item);
    // The image is drawn at (2, 3), so this is its pixel (0, 0), the green one. The next two are
    // its pixels (2, 2) in red and (9, 9) in blue.
    EXPECT_EQ(drawn.At(2, 3), 0xFF00FF00u);
    EXPECT_EQ(drawn.At(4, 5), 0xFFFF0000u);
    EXPECT_EQ(drawn.At(11, 12), 0xFF0000FFu);
    EXPECT_EQ(drawn.At(1, 1), 0xFFF0F0F0u) << "the item's background";

    d = s.image->ImageBeginDrawer(gShown);
    // Changes the image after it was drawn, once through a drawer and once through its memory,
    // while the item's kept picture must stay as it was.
    fill(d, {0, 0, 0}, {0, 0, 10, 10});
    s.image->ImageEndDrawer(gShown);
    setFirstPixel(0xFF, 0xFF, 0xFF);
    const standin::Picture now = standin::ImagePicture(gShown);
    EXPECT_EQ(now.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(now.At(5, 5), 0xFF000000u);
    // ItemPicture returns what was kept, whereas RenderItem runs the draw proc again. After the
    // image is destroyed only the kept picture may be asked for, because DrawShown would use a
    // dead image.
    EXPECT_EQ(standin::ItemPicture(item).argb, drawn.argb);
    s.image->ImageDestroy(gShown);
    EXPECT_EQ(standin::ItemPicture(item).argb, drawn.argb);
    // The item lies at (10, 5) and the image at (2, 3) in it, which puts the green pixel at (12,
    // 8) of the dialog.
    EXPECT_EQ(standin::DialogPicture(dialog_).At(12, 8), 0xFF00FF00u);

    // Pixel access lends out the image's own memory, packed: also straight
    // after a picture took the image, the picture shows it as it was.
    gShown = s.image->ImageCreate(10, 10);
    // A new image starts out white, so this picture shows white where the image lies.
    const standin::Picture white = standin::RenderItem(item);
    setFirstPixel(0, 0, 0xFF);
    EXPECT_EQ(standin::ImagePicture(gShown).At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(standin::ImagePicture(gShown).At(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(standin::ItemPicture(item).argb, white.argb);
    EXPECT_EQ(white.At(2, 3), 0xFFFFFFFFu);
    // Only now does the draw proc run again and pick up the changed pixel.
    EXPECT_EQ(standin::RenderItem(item).At(2, 3), 0xFF0000FFu);
    s.image->ImageDestroy(gShown);
}

}  // namespace
