// The plug-in's own progress dialog (the host-15 build): its items, the bar
// redrawn only in steps of more than one percent, the text only when it
// changes, and a Cancel press that nobody dispatched seen at the next look.
#include "shell/progress_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shell/error_frames.h"
#include "shell/progress.h"
#include "support/plugin_folder_fixture.h"
#include "support/progress_display.h"

namespace plexant::testing {
namespace {

#if PLEXANT_HOST_VERSION < 16

class ProgressDialogTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        // The language file has to be written before Start; the layout test expects these two
        // values as the caption and the button text.
        WriteLanguageFile("English.tfd", std::string(kSmallEnglish) +
                                             "<kProgressDlgCaption>=Please Wait\n<kCancelButton>=Cancel\n");
        ASSERT_EQ(Start(), 0);
        held_ = std::make_unique<SuitesHeld>(message_.basicSuite);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the dialog goes while the suites are still held, then the
        // suites, then the base fixture. A test that stops early or never calls EndProgress is
        // cleaned up here.
        EndProgress();
        standin::PressWhileBusy("", 0, 0);
        held_.reset();
        PluginFolderTest::TearDown();
    }
    static hostsdk::DialogRef Dialog() { return standin::FindModelessDialog(kProgressDialogName); }
    static int BarPaints() {
        const hostsdk::ItemRef bar = sADMDialog->DialogGetItem(Dialog(), kProgressBarItem);
        return standin::ItemState(bar).paints;
    }
    std::unique_ptr<SuitesHeld> held_;
};

TEST_F(ProgressDialogTest, BeginShowsTheLayoutEndDestroysItAndClosesTheHostsProgress) {
    BeginProgress();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(sADMDialog->DialogIsVisible(Dialog()));
    const standin::DialogRun* shown = standin::ModelessDialogState(kProgressDialogName);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->resourceId, kProgressDialogResource);
    EXPECT_EQ(shown->caption, "Please Wait");
    EXPECT_EQ(shown->bounds.right - shown->bounds.left, 398);
    EXPECT_EQ(shown->bounds.bottom - shown->bounds.top, 94);
    EXPECT_EQ(sADMDialog->DialogGetDefaultItemID(Dialog()), -1) << "no default item";
    struct Row {
        int32_t id;
        const char* type;
        hostsdk::IntRect bounds;
        const char* text;
    };
    // Rows are compared by index, so their order is the order in which the items are created as
    // well as their ids.
    const Row rows[] = {
        {1, hostsdk::kTextPushButtonType, {282, 61, 379, 82}, "Cancel"},
        {2, hostsdk::kTextStaticType, {12, 13, 290, 43}, ""},
        {3, hostsdk::kUserType, {10, 64, 271, 79}, ""},
    };
    // Must be an ASSERT, since the loop below indexes shown->items by the row count.
    ASSERT_EQ(shown->items.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(shown->items[i].id, rows[i].id);
        EXPECT_EQ(shown->items[i].type, rows[i].type);
        EXPECT_EQ(shown->items[i].bounds.left, rows[i].bounds.left);
        EXPECT_EQ(shown->items[i].bounds.top, rows[i].bounds.top);
        EXPECT_EQ(shown->items[i].bounds.right, rows[i].bounds.right);
        EXPECT_EQ(shown->items[i].bounds.bottom, rows[i].bounds.bottom);
        EXPECT_EQ(shown->items[i].text, rows[i].text);
    }

    BeginProgress();  // a second begin keeps the one dialog
    // Read after the second begin, so the difference counts EndProgress alone: one end closes
    // everything even after two begins.
    const int closes = standin::Progress().closes;
    EndProgress();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(standin::Progress().closes, closes + 1);
    EXPECT_FALSE(IsProgressCancelled());
}

TEST_F(ProgressDialogTest, BarRedrawsOnlyInStepsOfMoreThanOnePercentTextOnlyWhenItChanges) {
    BeginProgress();
    struct Step {
        // Each step is measured from the last drawn value, not the last reported one. After
        // 11/1000 is drawn, 20 is only 0.9 percent further and is skipped, while 22 is 1.1 percent
        // further and redraws. A total of 0 draws nothing, and 2000/1000 draws nothing because the
        // bar is already full.
        int32_t done, total;
        bool redraws;
    };
    // The end is drawn whatever the step to it: the bar ends full.
    const Step steps[] = {{0, 1000, true},    {5, 1000, false},    {9, 1000, false},     {11, 1000, true},
                          {20, 1000, false},  {22, 1000, true},    {5, 0, false},        {995, 1000, true},
                          {1000, 1000, true}, {2000, 1000, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.done) + "/" + std::to_string(step.total));
        const int before = BarPaints();
        UpdateProgress(step.done, step.total);
        EXPECT_EQ(BarPaints() > before, step.redraws);
    }
    // The full bar: colour 2 over the whole item, to its last pixel.
    standin::ClearDrawLog();
    // Rendering right after the log is cleared leaves only this paint in it, so the matches below
    // cannot come from an earlier step.
    standin::RenderItem(sADMDialog->DialogGetItem(Dialog(), kProgressBarItem));
    const auto& log = standin::DrawLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "colour 2"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "fillrect 0,0,262,16"), log.end());

    const hostsdk::ItemRef text = sADMDialog->DialogGetItem(Dialog(), kProgressTextItem);
    SetProgressText("Sorting paths... 0%");
    // The baseline is taken after the first text is set, so repeating that text must leave the
    // count unchanged.
    const int invalidations = standin::ItemState(text).invalidations;
    SetProgressText("Sorting paths... 0%");
    EXPECT_EQ(standin::ItemState(text).invalidations, invalidations);
    SetProgressText("Sorting paths... 1%");
    EXPECT_GT(standin::ItemState(text).invalidations, invalidations);
    EXPECT_EQ(ShownProgressText(), "Sorting paths... 1%");
    EXPECT_FALSE(standin::Progress().shown) << "the host's own display stays closed";
}

// What plexhost prints: the host's observer sees the dialog's text and its
// bar's filled width as the user sees them, and the close.
TEST_F(ProgressDialogTest, TheObserverSeesTheTextAndTheFilledBarAsShown) {
    std::vector<std::string> seen;
    // The lambda holds a reference to the local vector, so the observer has to be removed before
    // the test returns; otherwise the EndProgress in TearDown could report into a destroyed
    // vector.
    standin::SetProgressObserver([&seen](const standin::ProgressState& p) {
        seen.push_back(p.shown ? p.text + " " + std::to_string(p.done) + "/" + std::to_string(p.total) : "closed");
    });
    BeginProgress();
    SetProgressText("Sending 0%");
    UpdateProgress(0, 100);
    UpdateProgress(50, 100);
    SetProgressText("Sending 50%");
    EndProgress();
    standin::SetProgressObserver(nullptr);
    // The bar as the stand-in paints it is 262 pixels wide: half of it filled is 131.
    const std::vector<std::string> expected{"Sending 0% 0/262", "Sending 0% 0/262", "Sending 0% 131/262",
                                            "Sending 50% 131/262", "closed", "closed"};
    EXPECT_EQ(seen, expected);
}

TEST_F(ProgressDialogTest, OnlyALeftPressInsideCancelCancels) {
    struct Case {
        const char* name;
        int32_t item;
        // Counts calls of IsProgressCancelled from 1. With look 3, the first two calls return
        // false and the third returns true.
        int look;
        int cancelledAt;  // 0: never within three looks
    };
    const Case cases[] = {
        {"cancel at the first look", kProgressCancelItem, 1, 1},
        {"cancel at the third look", kProgressCancelItem, 3, 3},
        {"a press on the text", kProgressTextItem, 1, 0},
        {"a press on the bar", kProgressBarItem, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginProgress();
        standin::PressWhileBusy(kProgressDialogName, c.item, c.look);
        int cancelledAt = 0;
        // Stops at the first cancelled look, so the check after the loop is the very next look and
        // must find nothing left of the press.
        for (int look = 1; look <= 3 && cancelledAt == 0; ++look)
            if (IsProgressCancelled()) cancelledAt = look;
        EXPECT_EQ(cancelledAt, c.cancelledAt);
        EXPECT_FALSE(IsProgressCancelled()) << "the press was taken once";
        EndProgress();
    }
}

TEST_F(ProgressDialogTest, APressWhileNoProgressCallRunsIsSeenAtTheNextLook) {
    BeginProgress();
    SetProgressText("Plotting");
    UpdateProgress(1, 10);
    // The user presses Cancel between two looks: the press waits in the queue.
    standin::PressWhileBusy(kProgressDialogName, kProgressCancelItem, 1);
    // Neither the bar update nor the text change may swallow the waiting press; it has to survive
    // both until IsProgressCancelled looks.
    UpdateProgress(5, 10);
    SetProgressText("Plotting more");
    EXPECT_TRUE(IsProgressCancelled());
}

TEST_F(ProgressDialogTest, ADialogThatCannotBeMadeRaisesAndLeavesNothingOpen) {
    // The second case fails later than the first: the dialog already exists when its items are
    // made, so a null Dialog() shows that the half-built one was destroyed.
    for (const char* call : {"ADM Dialog Suite.DialogCreate", "ADM Item Suite.ItemCreate"}) {
        SCOPED_TRACE(call);
        standin::FailCall(call, hostsdk::kOutOfMemoryError);
        const int32_t code = CatchErrors([] { BeginProgress(); });
        // The failure is lifted before the checks, so the calls below and the next case run
        // without it.
        standin::FailCall(call, 0, 1);
        EXPECT_NE(code, 0);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_FALSE(IsProgressCancelled());
        // With no dialog open, the text, bar and end calls must simply return; an error raised
        // here would fail the test.
        SetProgressText("no dialog");
        UpdateProgress(1, 2);
        EndProgress();
    }
}

#endif

}  // namespace
}  // namespace plexant::testing
