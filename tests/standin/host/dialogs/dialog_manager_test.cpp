// The stand-in host's headless dialog manager: scripted and unscripted modal
// dialogs, item values with units, lists, timers, tracking, and the drawer's
// pixels.
#include <cmath>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"

namespace {

// The procs below are plain functions without a context argument, so they reach the suites through
// this object, and the fixture is given its address for the same reason.
DialogManagerSuites s;

// What the procs of the test dialog saw; procs are plain functions.
std::vector<std::string> gLog;

// Logs the item's id and its text as it is when the notification arrives. An item without text
// leaves a trailing blank, which is why the expected logs hold strings like "notify 1 ". A
// notifier that is not of the user-changed type adds a suffix, so it breaks the comparison of the
// log.
void OnNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    char text[64];
    s.item->ItemGetText(item, text, sizeof text);
    gLog.push_back("notify " + std::to_string(s.item->ItemGetID(item)) + " " + text +
                   (s.notifier->NotifierIsType(notifier, hostsdk::kUserChangedNotifier) ? "" : " (other type)"));
    // Button 5 ends the dialog with item 7 from its notify proc.
    if (s.item->ItemGetID(item) == 5) s.dialog->DialogEndModal(s.item->ItemGetDialog(item), 7);
}

// Logs the entry's id, not its position: the second entry of the popup in the test dialog shows as
// "entry 20".
void OnEntryNotify(hostsdk::EntryRef entry, hostsdk::NotifierRef) noexcept {
    gLog.push_back("entry " + std::to_string(s.entry->EntryGetID(entry)));
}

// Logs the action, the point as "h,v" and whether the tracker says it is dragging. A press at 5,6
// gives "track 2 5,6" and the release at 50,60 gives "track -2 50,60".
int32_t OnTrack(hostsdk::ItemRef, hostsdk::TrackerRef tracker) noexcept {
    hostsdk::DialogPoint p{};
    s.tracker->TrackerGetPoint(tracker, &p);
    gLog.push_back("track " + std::to_string(s.tracker->TrackerGetAction(tracker)) + " " + std::to_string(p.h) + "," +
                   std::to_string(p.v) + (s.tracker->TrackerIsDragging(tracker) ? " dragging" : ""));
    return 1;
}

int32_t OnTimer(hostsdk::ItemRef, hostsdk::TimerRef) noexcept {
    gLog.push_back("tick");
    return 1;
}

// The action is logged as a number so that a test can tell with what value the timer was ended.
void OnAbort(hostsdk::ItemRef, hostsdk::TimerRef, int32_t action) noexcept {
    gLog.push_back("abort " + std::to_string(action));
}

// Creates an item whose place does not matter to most callers. The rectangle is left, top, right,
// bottom, so the default is 80 wide and 20 high.
hostsdk::ItemRef Make(hostsdk::DialogRef dialog, int32_t id, const char* type,
                      hostsdk::DialogRect rect = {0, 0, 80, 20}) {
    return s.dialog->DialogCreateItem(dialog, id, type, &rect, nullptr, nullptr);
}

// Buttons 1, 2 and 5, an edit field 3, a check box 4, a popup 6 of three
// entries, a user item 8 with a track proc and a timer.
hostsdk::HostError InitTestDialog(hostsdk::DialogRef dialog) noexcept {
    // The order of creation is the order of the items in a recorded run: ids 1, 2, 5, 3, 4, 6, 8
    // become indices 0 to 6. The first test reads the edit field at index 3 and the popup at index
    // 5, so moving a line here breaks it.
    for (int32_t id : {1, 2, 5}) s.item->ItemSetNotifyProc(Make(dialog, id, hostsdk::kTextPushButtonType), OnNotify);
    s.item->ItemSetNotifyProc(Make(dialog, 3, hostsdk::kTextEditType), OnNotify);
    s.item->ItemSetNotifyProc(Make(dialog, 4, hostsdk::kTextCheckBoxType), OnNotify);
    hostsdk::ItemRef popup = Make(dialog, 6, hostsdk::kPopupListType);
    s.item->ItemSetNotifyProc(popup, OnNotify);
    hostsdk::ListRef list = s.item->ItemGetList(popup);
    for (int32_t i = 1; i <= 3; ++i) {
        hostsdk::EntryRef entry = s.entry->EntryCreate(list);
        // Ids 10, 20 and 30 differ from the positions, so a log or a lookup that mixes up the two
        // is noticed.
        s.entry->EntrySetID(entry, i * 10);
        s.entry->EntrySetText(entry, ("choice " + std::to_string(i)).c_str());
    }
    s.list->ListSetEntryNotifyProc(list, OnEntryNotify);
    hostsdk::ItemRef user = Make(dialog, 8, hostsdk::kUserType, {0, 0, 100, 100});
    s.item->ItemSetTrackProc(user, OnTrack);
    // The mask asks for the press and the release but not for the moves between them, so a drag
    // reaches OnTrack twice.
    s.item->ItemSetMask(user, 0x4 | 0x40000);
    // The script verb "tick" needs this timer. On an item without one, such as the edit field 3,
    // the action is recorded as a problem.
    s.item->ItemCreateTimer(user, 100, 0, OnTimer, OnAbort);
    return 0;
}

// Ties the suites to the host's fixture and gives the tests a short way to queue script lines and
// to run the test dialog. Queued actions are kept by dialog name, so the name in a line has to
// match the title passed to DialogModal.
class DialogManagerTest : public DialogHostTest {
protected:
    DialogManagerTest() : DialogHostTest(&s) {}
    void SetUp() override {
        // A fatal failure in the base set-up returns from this function too, instead of going on
        // with a host that is not ready.
        ASSERT_NO_FATAL_FAILURE(DialogHostTest::SetUp());
        // The log is a global and outlives a single test, so lines of an earlier one have to go.
        gLog.clear();
    }

    // Parses one line and queues it. The ASSERT returns from this helper, not from the calling
    // test: a bad line marks the test as failed, is not queued, and the test goes on.
    static void Script(const std::string& line) {
        std::string name, error;
        standin::DialogAction action;
        ASSERT_TRUE(standin::ParseDialogAction(line, &name, &action, &error)) << line << ": " << error;
        standin::QueueDialogAction(name, action);
    }
    // Runs the dialog to its end and returns the id of the item that ended it. The resource id 500
    // is what the modal hook and the described run are checked against.
    static int32_t RunTestDialog() {
        return s.dialog->DialogModal(standin::GetPluginRef(), "Test Dialog", 500, 0, InitTestDialog, nullptr);
    }
};

TEST_F(DialogManagerTest, AModalDialogRunsItsScriptAndEndsAsTheScriptSays) {
    // The last line stands after "end 2" on purpose: it must not run in the first dialog but stay
    // queued for the second one below.
    for (const char* line : {"\"Test Dialog\" set 3 \"12.5 mm\"", "\"Test Dialog\" click 4",
                             "\"Test Dialog\" choose 6 2", "\"Test Dialog\" drag 8 5 6 50 60", "\"Test Dialog\" tick 8",
                             "\"Test Dialog\" end 2", "\"Test Dialog\" click 1"}) {
        Script(line);
    }
    EXPECT_EQ(RunTestDialog(), 2);
    // Choosing an entry runs the entry's proc first and the popup's notify proc after it. By then
    // the popup's text is already the new choice.
    const std::vector<std::string> expected{"notify 3 12.5 mm", "notify 4 ", "entry 20", "notify 6 choice 2",
                                            "track 2 5,6", "track -2 50,60", "tick"};
    EXPECT_EQ(gLog, expected) << "a drag with the mask of down and up reports no moves";
    ASSERT_EQ(standin::DialogRuns().size(), 1u);
    const standin::DialogRun& run = standin::DialogRuns()[0];
    EXPECT_EQ(run.endItem, 2);
    ASSERT_EQ(run.items.size(), 7u);
    EXPECT_EQ(run.items[3].text, "12.5 mm");
    EXPECT_EQ(run.items[4].boolValue, 1);
    // The script counts entries from 1 and the record counts from 0, so "choose 6 2" leaves active
    // entry 1.
    EXPECT_EQ(run.items[5].activeEntry, 1);
    EXPECT_EQ(run.items[5].text, "choice 2");
    const std::string described = standin::DescribeDialogRun(run);
    EXPECT_NE(described.find("dialog \"Test Dialog\" (resource 500) ended with item 2"), std::string::npos)
        << described;
    // The star marks the active entry in the description.
    EXPECT_NE(described.find("[\"choice 1\", \"choice 2\"*, \"choice 3\"]"), std::string::npos) << described;

    // The action after `end` waits for the next dialog of that name.
    gLog.clear();
    // The left-over "click 1" now runs and ends the dialog with item 1, through the button's
    // notify proc.
    EXPECT_EQ(RunTestDialog(), 1);
    EXPECT_EQ(gLog, std::vector<std::string>{"notify 1 "});
}

TEST_F(DialogManagerTest, UnscriptedDialogsPressTheirDefaultButton) {
    // InitTestDialog names no default button, and the dialog ends with item 1.
    EXPECT_EQ(RunTestDialog(), 1);
    EXPECT_EQ(gLog, std::vector<std::string>{"notify 1 "}) << "the default button's notify proc runs";

    // A notify proc that ends the dialog wins over the button's own id.
    Script("\"Test Dialog\" click 5");
    gLog.clear();
    // The click on button 5 makes OnNotify call DialogEndModal with 7, so the result is 7 and not
    // 5.
    EXPECT_EQ(RunTestDialog(), 7);

    // The modal hook decides when the script does not.
    standin::SetModalHook([](const standin::ModalCall& call) { return call.resourceId == 500 ? 9 : 1; });
    gLog.clear();
    EXPECT_EQ(RunTestDialog(), 9);
    EXPECT_TRUE(gLog.empty());
    // Left in place, the hook would also decide the next run, which has to fall back to the
    // default button and return 1.
    standin::SetModalHook(nullptr);

    // Problems of a script are recorded with the run, and the dialog still ends.
    Script("\"Test Dialog\" choose 6 4");
    // All three lines parse, and they fail when they are run: the popup has three entries, there
    // is no item 42, and item 3 has no timer. The problems are kept in the order of the lines.
    Script("\"Test Dialog\" click 42");
    Script("\"Test Dialog\" tick 3");
    EXPECT_EQ(RunTestDialog(), 1);
    // The runs of this test add up in the list, so the latest is at the back.
    const auto& problems = standin::DialogRuns().back().problems;
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("no entry 4"), std::string::npos);
    EXPECT_NE(problems[1].find("no such item"), std::string::npos);
    EXPECT_NE(problems[2].find("no timer"), std::string::npos);
}

// Buttons 3 (default) and 4 (cancel), as the init proc chooses them.
hostsdk::HostError InitKeysDialog(hostsdk::DialogRef dialog) noexcept {
    for (int32_t id : {3, 4}) s.item->ItemSetNotifyProc(Make(dialog, id, hostsdk::kTextPushButtonType), OnNotify);
    // Neither id is 1, so a result of 3 or 4 shows that the ids set here are used rather than the
    // first button of the other test dialog.
    s.dialog->DialogSetDefaultItemID(dialog, 3);
    s.dialog->DialogSetCancelItemID(dialog, 4);
    return 0;
}

// Runs the dialog once per case with one queued key or close action, and compares both the ending
// item and the log. The log tells an ending through the button, which notifies, from one that
// merely returns the button's id.
TEST_F(DialogManagerTest, EnterEscapeAndTheCloseBoxEndAsTheirButtonsDo) {
    const struct {
        const char* line;
        bool cancelEnabled;
        int32_t ended;
        std::vector<std::string> log;
    } cases[] = {
        {"K enter", true, 3, {"notify 3 "}},
        {"K escape", true, 4, {"notify 4 "}},
        {"K close", true, 4, {"notify 4 "}},
        // A disabled cancel button takes no Escape (the dialog then ends unscripted,
        // by its default button); the close box still ends it, without the button.
        {"K escape", false, 3, {"notify 3 "}},
        {"K close", false, 4, {}},
    };
    for (const auto& c : cases) {
        gLog.clear();
        Script(c.line);
        const int32_t ended = s.dialog->DialogModal(
            standin::GetPluginRef(), "K", 501, 0,
            c.cancelEnabled ? InitKeysDialog : [](hostsdk::DialogRef dialog) noexcept -> hostsdk::HostError {
                InitKeysDialog(dialog);
                s.item->ItemEnable(s.dialog->DialogGetItem(dialog, 4), 0);
                return 0;
            },
            nullptr);
        EXPECT_EQ(ended, c.ended) << c.line;
        EXPECT_EQ(gLog, c.log) << c.line;
    }
}

TEST_F(DialogManagerTest, DialogScriptLinesAreCheckedWhenRead) {
    // Parsing checks the form of a line and not the dialog: "X tick 20" passes although no dialog
    // X exists. Names with blanks need quotes, and an open quote is refused. A point needs both
    // numbers, so "X click 1 5" fails while "X click 1 5 6 right" passes. 99999999999 is above the
    // largest int32_t, 2147483647, and is refused too.
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"\"Plexant Plot Dialog\" set 12 \"3.5\"", true}, {"X click 1", true}, {"X choose 14 2", true},
        {"X tick 20", true}, {"X end 1", true}, {"X drag 1 0 0 10 -5", true},
        {"", false}, {"X", false}, {"X press 1", false}, {"X click", false}, {"X click one", false},
        {"X set 1", false}, {"X choose 1 two", false}, {"X end 1 2", false}, {"\"X click 1", false},
        {"X drag 1 2 3", false}, {"X click 99999999999", false},
        {"X press 1 2 3 shift control", true}, {"X drag 1 0 0 5 5 steps 3 alt right", true},
        {"X click 1 5 6 right", true}, {"X doubleclick 9 2", true}, {"X snapshot 0 \"a b.png\"", true},
        {"X hover 1 2 3", true}, {"X move 1 2 3", true}, {"X release 1 2 3 right", true},
        {"X drag 1 0 0 5 5 steps 0", false}, {"X drag 1 0 0 5 5 steps", false}, {"X click 1 5", false},
        {"X hover 1 2 3 right", false}, {"X move 1 2 3 bogus", false}, {"X snapshot 1", false},
        {"X choose 1 2 shift", true}, {"X set 1 a shift", false},
        {"X enter", true}, {"X escape", true}, {"X close", true}, {"X close 1", false},
    };
    for (const auto& c : cases) {
        std::string name, error;
        standin::DialogAction action;
        EXPECT_EQ(standin::ParseDialogAction(c.line, &name, &action, &error), c.ok) << c.line << ": " << error;
        if (!c.ok) {
            // A refused line has to come with a reason, since Script prints that text when a line
            // fails.
            EXPECT_FALSE(error.empty()) << c.line;
        }
    }
}

// Float values are in points whatever unit the item shows. With 72 points to 25.4 mm, 28.5 points
// are 10.054 mm and show as "10.05 mm" at precision 2. Trailing zeros after the decimal point are
// dropped, so 0.999 rounds to "1 pt", but the zero of "10 pt" stays. 20000 is held to 10000.
TEST_F(DialogManagerTest, NumbersShowInTheItemsUnitAndReadBack) {
    hostsdk::DialogRef dialog = s.dialog->DialogCreate(standin::GetPluginRef(), "Numbers", 1, 0, nullptr, nullptr);
    hostsdk::ItemRef edit = Make(dialog, 1, hostsdk::kTextEditType);
    const struct {
        int32_t unit;
        int32_t precision;
        float points;
        const char* shown;
    } cases[] = {
        {hostsdk::kUnitMillimetres, 2, 28.346457f, "10 mm"}, {hostsdk::kUnitMillimetres, 2, 28.5f, "10.05 mm"},
        {hostsdk::kUnitPoints, 2, 12.5f, "12.5 pt"},         {hostsdk::kUnitPoints, 2, 12.0f, "12 pt"},
        {hostsdk::kUnitPoints, 0, 10.4f, "10 pt"},           {hostsdk::kUnitPoints, 3, 2.5f, "2.5 pt"},
        {hostsdk::kUnitPoints, 2, 0.999f, "1 pt"},           {hostsdk::kUnitPoints, 2, 20000.0f, "10000 pt"},
        {hostsdk::kUnitInches, 2, 36.0f, "0.5 in"},          {hostsdk::kUnitCentimetres, 1, 28.346457f, "1 cm"},
    };
    char text[64];
    for (const auto& c : cases) {
        s.item->ItemSetUnits(edit, c.unit);
        s.item->ItemSetPrecision(edit, c.precision);
        s.item->ItemSetFloatValue(edit, c.points);
        s.item->ItemGetText(edit, text, sizeof text);
        EXPECT_STREQ(text, c.shown) << c.points;
    }
    // The reads below depend on this unit: a number typed without one is taken as millimetres, so
    // "3.5" gives 3.5 * 72 / 25.4 = 9.9213 points. A typed unit wins over the item's, upper or
    // lower case, and text that is no number reads as 0.
    s.item->ItemSetUnits(edit, hostsdk::kUnitMillimetres);
    const struct {
        const char* typed;
        float points;
    } reads[] = {{"3.5 cm", 99.2126f}, {"3.5", 9.9213f}, {"5 MM", 14.1732f}, {"junk", 0.0f}, {"12.7 mm", 36.0f}};
    for (const auto& r : reads) {
        s.item->ItemSetText(edit, r.typed);
        EXPECT_NEAR(s.item->ItemGetFloatValue(edit), r.points, 0.001) << r.typed;
    }
    s.item->ItemSetText(edit, "12.7 mm");
    // The integer value is in the item's unit, not in points, and is cut rather than rounded: 12.7
    // mm gives 12, while the float value of the same text is 36.
    EXPECT_EQ(s.item->ItemGetIntValue(edit), 12);

    // Texts are cut to the caller's buffer.
    s.item->ItemSetText(edit, "abcdefgh");
    // The buffer is filled with x so that a missing terminator shows. Four bytes hold three
    // characters and the closing zero.
    char small[4] = {'x', 'x', 'x', 'x'};
    s.item->ItemGetText(edit, small, sizeof small);
    EXPECT_STREQ(small, "abc");
    s.dialog->DialogDestroy(dialog);
    EXPECT_EQ(s.item->ItemGetID(edit), -1) << "a destroyed item's handle is answered, not followed";
}

TEST_F(DialogManagerTest, ListsFindActivateAndRemoveEntries) {
    hostsdk::DialogRef dialog = s.dialog->DialogCreate(standin::GetPluginRef(), "Lists", 1, 0, nullptr, nullptr);
    for (const char* type : {hostsdk::kListBoxType, hostsdk::kPopupListType}) {
        // Both rounds use item id 1 in the same dialog. That does no harm because the list is
        // taken from the item Make returns and not looked up by id.
        hostsdk::ListRef list = s.item->ItemGetList(Make(dialog, 1, type, {0, 0, 100, 82}));
        ASSERT_NE(list, nullptr) << type;
        hostsdk::EntryRef first = s.list->ListInsertEntry(list, 0);
        // EntryCreate appends, so this entry has index 1 after the one inserted at 0.
        hostsdk::EntryRef second = s.entry->EntryCreate(list);
        s.entry->EntrySetID(first, 5);
        s.entry->EntrySetID(second, 5);
        EXPECT_EQ(s.list->ListFindEntry(list, 5), second) << "the last of equal ids";
        // Two entries have the indices 0 and 1, so 2 is just past the end and answers null.
        EXPECT_EQ(s.list->ListIndexEntry(list, 2), nullptr);
        s.entry->EntryActivate(second, 1);
        EXPECT_EQ(s.list->ListGetActiveEntry(list), second);
        EXPECT_TRUE(s.entry->EntryIsActive(second));
        // Switching off the active entry leaves the list with none and does not fall back to
        // another.
        s.entry->EntryActivate(second, 0);
        EXPECT_EQ(s.list->ListGetActiveEntry(list), nullptr) << type;
        s.list->ListRemoveEntry(list, 0);
        EXPECT_EQ(s.list->ListNumberOfEntries(list), 1);
        // The remaining entry moves up from index 1 to 0, and its handle stays good.
        EXPECT_EQ(s.entry->EntryGetIndex(second), 0);
        EXPECT_EQ(s.entry->EntryGetIndex(first), -1) << "a removed entry";
    }
    s.dialog->DialogDestroy(dialog);
}

TEST_F(DialogManagerTest, TimersTickUntilAbortedAndTheAbortProcRunsOnce) {
    // The dialog is created but not run modally, so the test drives it directly with
    // RunDialogAction and no script is queued.
    hostsdk::DialogRef dialog =
        s.dialog->DialogCreate(standin::GetPluginRef(), "Test Dialog", 1, 0, InitTestDialog, nullptr);
    hostsdk::ItemRef user = s.dialog->DialogGetItem(dialog, 8);
    std::string error;
    standin::DialogAction tick;
    // The same action as the script line "tick 8", filled in by hand.
    tick.verb = "tick";
    tick.item = 8;
    EXPECT_TRUE(standin::RunDialogAction(dialog, tick, &error)) << error;
    // Three abort calls follow, one with a null timer and two with the item's own handle in the
    // timer's place. Together they log a single abort.
    s.item->ItemAbortTimer(user, nullptr);
    s.item->ItemAbortTimer(user, reinterpret_cast<hostsdk::TimerRef>(user));
    s.item->ItemAbortTimer(user, reinterpret_cast<hostsdk::TimerRef>(user));
    // With the timer gone, the tick is refused and OnTimer is not called, so the log below holds
    // one "tick".
    EXPECT_FALSE(standin::RunDialogAction(dialog, tick, &error));
    // 2147483647 is the largest int32_t, the action the abort proc gets here.
    EXPECT_EQ(gLog, (std::vector<std::string>{"tick", "abort 2147483647"}));
    s.dialog->DialogDestroy(dialog);
}

TEST_F(DialogManagerTest, TheDrawerPaintsRealPixels) {
    hostsdk::ImageRef image = s.image->ImageCreate(20, 10);
    ASSERT_NE(image, nullptr);
    hostsdk::DrawerRef d = s.image->ImageBeginDrawer(image);
    // Colours have 16 bits a channel and the picture keeps the high byte of each: 0xFF00, 0x1234,
    // 0x0000 become FF, 12, 00, which is the pixel 0xFFFF1200 below.
    const hostsdk::DialogRGB red{0xFF00, 0x1234, 0x0000};
    s.drawer->DrawerSetRGBColour(d, &red);
    // Covers x from 2 to 5 and y from 2 to 4.
    const hostsdk::DialogRect box{2, 2, 6, 5};
    s.drawer->DrawerFillRect(d, &box);
    s.drawer->DrawerSetColour(d, hostsdk::kColourBlack);
    // Unlike a box, a line includes its end point: the loop below finds all ten rows of column 10
    // black.
    const hostsdk::DialogPoint a{10, 0}, b{10, 9};
    s.drawer->DrawerDrawLine(d, &a, &b);
    // Six pixels a character in the font the drawer starts with, and five in font 2.
    EXPECT_EQ(s.drawer->DrawerGetTextWidth(d, "abc"), 18);
    s.drawer->DrawerSetFont(d, 2);
    EXPECT_EQ(s.drawer->DrawerGetTextWidth(d, "abc"), 15);
    hostsdk::DialogRect bounds{};
    s.drawer->DrawerGetBoundsRect(d, &bounds);
    EXPECT_EQ(bounds.right, 20);
    s.image->ImageEndDrawer(image);

    const standin::Picture picture = standin::ImagePicture(image);
    EXPECT_EQ(picture.At(2, 2), 0xFFFF1200u);
    EXPECT_EQ(picture.At(5, 4), 0xFFFF1200u);
    EXPECT_EQ(picture.At(6, 4), 0xFFFFFFFFu) << "right and bottom are outside";
    EXPECT_EQ(picture.At(2, 5), 0xFFFFFFFFu);
    for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(picture.At(10, y), 0xFF000000u) << y;

    // Pixel access reads and writes the image.
    uint8_t* pixels = s.image->ImageBeginBaseAddressAccess(image);
    ASSERT_NE(pixels, nullptr);
    // The pixels are three bytes each, red, green, blue, row after row without padding. Pixel 2,2
    // of an image 20 wide starts at byte (2 * 20 + 2) * 3 = 126.
    EXPECT_EQ(pixels[(2 * 20 + 2) * 3], 0xFF);
    EXPECT_EQ(pixels[(2 * 20 + 2) * 3 + 1], 0x12);
    pixels[0] = 0x00;
    pixels[1] = 0x80;
    pixels[2] = 0x00;
    s.image->ImageEndBaseAddressAccess(image);
    // The three bytes written above are in the image once the access has ended, with full alpha
    // added.
    EXPECT_EQ(standin::ImagePicture(image).At(0, 0), 0xFF008000u);
    s.image->ImageDestroy(image);
    // The handle of a destroyed image is answered with null, as is a request for an image without
    // width.
    EXPECT_EQ(s.image->ImageBeginDrawer(image), nullptr);
    EXPECT_EQ(s.image->ImageCreate(0, 10), nullptr);
}

// A host that reads no draw log keeps none: the drawer writes no line, and
// the script suite offers no DrawCall to a plug-in's own dialog manager.
TEST_F(DialogManagerTest, ADrawLogIsKeptUntilTheHostStopsIt) {
    // Draws the same short line into a fresh image each time, so the pictures can be compared. The
    // picture is taken before the image is destroyed.
    const auto draw = [] {
        hostsdk::ImageRef image = s.image->ImageCreate(8, 8);
        hostsdk::DrawerRef d = s.image->ImageBeginDrawer(image);
        const hostsdk::DialogPoint points[] = {{1, 1}, {5, 3}};
        s.drawer->DrawerFramePolygon(d, points, 2);
        s.image->ImageEndDrawer(image);
        const standin::Picture picture = standin::ImagePicture(image);
        s.image->ImageDestroy(image);
        return picture;
    };
    // Lines left by earlier drawing would spoil the exact comparison below.
    standin::ClearDrawLog();
    const standin::Picture kept = draw();
    EXPECT_EQ(standin::DrawLog(), (std::vector<std::string>{"polyline 1,1 5,3"}));
    EXPECT_NE(standin::detail::DialogScriptSuiteRecord()->DrawCall, nullptr);

    standin::ClearDrawLog();
    standin::KeepDrawLog(false);
    const standin::Picture unkept = draw();
    EXPECT_TRUE(standin::DrawLog().empty());
    EXPECT_EQ(standin::detail::DialogScriptSuiteRecord()->DrawCall, nullptr);
    EXPECT_EQ(unkept.argb, kept.argb) << "the same pixels";

    // The switch is global, so it goes back on for later tests. The single line after the next
    // draw also shows that nothing drawn while it was off is added afterwards.
    standin::KeepDrawLog(true);
    draw();
    EXPECT_EQ(standin::DrawLog().size(), 1u);
    EXPECT_NE(standin::detail::DialogScriptSuiteRecord()->DrawCall, nullptr);
}

// Small boxes (dashes, short lines) are written into an image directly,
// larger ones are filled by cairo: both give every colour the same pixels,
// also where a box runs over the image's edge.
TEST_F(DialogManagerTest, SmallAndLargeBoxesGetTheSamePixels) {
    // The low bytes matter: 0x00FF is 0 when the high byte is taken but 1 when scaled to 8 bits
    // and rounded, so two ways of painting that convert differently would not match.
    const hostsdk::DialogRGB colours[] = {{0xFF00, 0x1234, 0x0000}, {0x0180, 0x7FFF, 0xFEFF},
                                          {0x7400, 0x7800, 0xB200}, {0xFFFF, 0xFFFF, 0xFFFF},
                                          {0x0000, 0x00FF, 0x0100}, {0x8080, 0x4040, 0xC0C0}};
    const int32_t codes[] = {0, 1, 2, 5, 6, 7, 16, 254};
    auto paint = [&](auto setColour, int32_t extra) {
        hostsdk::ImageRef image = s.image->ImageCreate(40, 12);
        hostsdk::DrawerRef d = s.image->ImageBeginDrawer(image);
        setColour(d);
        // With extra 0 the box is 8 by 8, 64 pixels; with extra 1 it is 9 by 8, 72 pixels, and
        // takes the other way.
        const hostsdk::DialogRect box{2, 2, 10 + extra, 10};  // 64 pixels, or more
        s.drawer->DrawerFillRect(d, &box);
        // The short line ends at x = 4. The long one ends at 84, so it runs over the right edge of
        // the 40 pixel image as well.
        const hostsdk::DialogPoint a{-3, 11}, b{4 + 80 * extra, 11};  // over the left edge
        s.drawer->DrawerDrawLine(d, &a, &b);
        s.image->ImageEndDrawer(image);
        standin::Picture picture = standin::ImagePicture(image);
        s.image->ImageDestroy(image);
        return picture;
    };
    auto same = [&](auto setColour) {
        const standin::Picture small = paint(setColour, 0), large = paint(setColour, 1);
        // The comparison is limited to what both pictures share. Column 10 belongs to the larger
        // box alone, so rows stop at 9, and in row 11 the short line covers columns 0 to 4.
        for (int32_t y = 0; y < 12; ++y)  // the small box's columns; the short line's
            for (int32_t x = 0; x < (y == 11 ? 5 : 10); ++x) ASSERT_EQ(small.At(x, y), large.At(x, y)) << x << "," << y;
        // Two pictures of nothing but zeros would be equal too.
        EXPECT_NE(small.At(2, 2), 0u);
    };
    for (const auto& c : colours) {
        // The red values all differ, so this one number tells which colour failed. The ASSERT
        // leaves just the lambda, and the remaining colours are still tried.
        SCOPED_TRACE(c.red);
        same([&](hostsdk::DrawerRef d) { s.drawer->DrawerSetRGBColour(d, &c); });
    }
    for (const int32_t code : codes) {
        SCOPED_TRACE(code);
        same([&](hostsdk::DrawerRef d) { s.drawer->DrawerSetColour(d, code); });
    }
}

// Pixel access lends out every pixel as the image has it and its end writes
// back what changed anywhere in the image: in rows that repeat the one
// above or below, in a run of four or sixteen pixels and past the last
// whole run, in the first and last rows; every other pixel keeps its colour.
TEST_F(DialogManagerTest, PixelAccessReadsAndWritesBackEveryPixel) {
    // 37 is no multiple of 4 or 16: two runs of sixteen leave five pixels, and nine runs of four
    // leave one, column 36.
    constexpr int32_t kW = 37, kH = 12;
    hostsdk::ImageRef image = s.image->ImageCreate(kW, kH);
    ASSERT_NE(image, nullptr);
    hostsdk::DrawerRef d = s.image->ImageBeginDrawer(image);
    const hostsdk::DialogRGB red{0xFF00, 0x1200, 0x3400}, blue{0x0100, 0x0200, 0xFE00};
    s.drawer->DrawerSetRGBColour(d, &red);
    // Rows 0 to 2 keep the colour of a new image and rows 3 to 11 turn red. The stripe in row 7
    // and the corner in rows 10 and 11 then break up the equal rows.
    const hostsdk::DialogRect lower{0, 3, kW, kH};
    s.drawer->DrawerFillRect(d, &lower);
    s.drawer->DrawerSetRGBColour(d, &blue);
    const hostsdk::DialogRect stripe{5, 7, 34, 8}, corner{33, 10, kW, kH};
    s.drawer->DrawerFillRect(d, &stripe);
    s.drawer->DrawerFillRect(d, &corner);
    s.image->ImageEndDrawer(image);

    const standin::Picture before = standin::ImagePicture(image);
    uint8_t* pixels = s.image->ImageBeginBaseAddressAccess(image);
    ASSERT_NE(pixels, nullptr);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            const uint8_t* at = pixels + (static_cast<size_t>(y) * kW + x) * 3;
            // The lent bytes have no alpha, so full alpha is put in front before comparing with
            // the picture.
            ASSERT_EQ(0xFF000000u | uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2], before.At(x, y))
                << "lent out: " << x << "," << y;
        }
    }
    EXPECT_EQ(s.image->ImageBeginBaseAddressAccess(image), pixels) << "begun twice: the same pixels";
    // Covers the first and last pixel, the same colour in two neighbouring rows, and columns 35
    // and 36 on both sides of the last whole run of four. The write at 17,5 repeats the red
    // already there, so it must change nothing.
    const struct {
        int32_t x, y;
        uint8_t r, g, b;
    } writes[] = {{0, 0, 1, 2, 3},     {0, 1, 1, 2, 3},    {20, 1, 4, 5, 6},   {35, 4, 7, 8, 9},
                  {36, 5, 10, 11, 12}, {17, 5, 0xFF, 0x12, 0x34}, {3, 9, 0, 0, 0}, {36, 11, 13, 14, 15}};
    // Starts from the picture before the writes, so a pixel that changed without being written is
    // found as well.
    std::vector<uint32_t> expected = before.argb;
    for (const auto& w : writes) {
        uint8_t* at = pixels + (static_cast<size_t>(w.y) * kW + w.x) * 3;
        at[0] = w.r;
        at[1] = w.g;
        at[2] = w.b;
        expected[static_cast<size_t>(w.y) * kW + w.x] = 0xFF000000u | uint32_t{w.r} << 16 | uint32_t{w.g} << 8 | w.b;
    }
    s.image->ImageEndBaseAddressAccess(image);
    const standin::Picture after = standin::ImagePicture(image);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            EXPECT_EQ(after.At(x, y), expected[static_cast<size_t>(y) * kW + x]) << x << "," << y;
    // No access is open any more, so this second end must leave the image alone.
    s.image->ImageEndBaseAddressAccess(image);
    EXPECT_EQ(standin::ImagePicture(image).argb, after.argb) << "ended twice";
    s.image->ImageDestroy(image);
}

// Text is drawn in a real face, both sizes, from the baseline the drawer
// was given, and within about the width the drawer reports for it.
TEST_F(DialogManagerTest, TextIsDrawnInARealFace) {
    for (int32_t font : {0, 2}) {
        SCOPED_TRACE(font);
        hostsdk::ImageRef image = s.image->ImageCreate(60, 20);
        hostsdk::DrawerRef d = s.image->ImageBeginDrawer(image);
        s.drawer->DrawerSetFont(d, font);
        s.drawer->DrawerSetColour(d, hostsdk::kColourBlack);
        // The text starts at x = 2 on the baseline y = 14. None of its characters reaches below
        // the baseline, so row 13 is the last that may be dark.
        const hostsdk::DialogPoint at{2, 14};
        s.drawer->DrawerDrawText(d, "Plot 10", &at);
        // Measured with the font set above, as the width differs between the two fonts.
        const int32_t width = s.drawer->DrawerGetTextWidth(d, "Plot 10");
        s.image->ImageEndDrawer(image);
        const standin::Picture picture = standin::ImagePicture(image);
        int dark = 0, outside = 0;
        for (int32_t y = 0; y < 20; ++y) {
            for (int32_t x = 0; x < 60; ++x) {
                // The text is black on white, so the blue byte alone tells dark from light, and
                // faint edge pixels above 128 are passed over.
                if ((picture.At(x, y) & 0xFF) > 128) continue;
                ++dark;
                // Four pixels more than the reported width are allowed on the right, since the
                // drawn face fits that width just roughly.
                if (x < 2 || x > 2 + width + 4 || y > 13) ++outside;
            }
        }
        // Without this an empty picture would pass, having no dark pixel outside the bounds
        // either.
        EXPECT_GT(dark, 25);
        EXPECT_EQ(outside, 0);
        s.image->ImageDestroy(image);
    }
}

}  // namespace
