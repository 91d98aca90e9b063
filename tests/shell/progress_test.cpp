// Progress reaches the host's progress display, and the host's cancel
// request reaches the caller.
#include "shell/progress.h"

#include "plugin_folder_fixture.h"

namespace plexant::testing {
namespace {

using ProgressTest = PluginFolderTest;

TEST_F(ProgressTest, ForwardsTextUpdatesCancelAndClose) {
    WriteEnglish();
    ASSERT_EQ(Start(), 0);
    SuitesHeld held(message_.basicSuite);
    BeginProgress();
    SetProgressText("Sorting paths");
    UpdateProgress(5, 1000);
    EXPECT_TRUE(standin::Progress().shown);
    EXPECT_EQ(standin::Progress().text, "Sorting paths");
    EXPECT_EQ(standin::Progress().done, 5);
    EXPECT_EQ(standin::Progress().total, 1000);

    standin::SetProgressCancelAfter(2);
    EXPECT_FALSE(IsProgressCancelled());
    EXPECT_TRUE(IsProgressCancelled());
    EndProgress();
    EXPECT_FALSE(standin::Progress().shown);
    EXPECT_EQ(standin::Progress().closes, 1);
}

}  // namespace
}  // namespace plexant::testing
