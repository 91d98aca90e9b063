// Where the host has a progress display (hosts 16 and up), progress reaches
// it, and the host's cancel request reaches the caller.
#include "shell/progress.h"

#include "host/dialogs/room.h"
#include "support/plugin_folder_fixture.h"

namespace plexant::testing {
namespace {

#if PLEXANT_HOST_VERSION >= 16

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

#endif

}  // namespace
}  // namespace plexant::testing
