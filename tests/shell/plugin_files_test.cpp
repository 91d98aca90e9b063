// Files beside the plug-in, path joining into a fixed buffer and the
// clearing of a host file record.
#include "shell/plugin_files.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "os/user_folders.h"
#include "shell/errors.h"
#include "support/plugin_folder_fixture.h"

namespace plexant::testing {
namespace {

// Starts the plug-in in a folder with an English language file, then calls the path functions
// directly with the suites held. Each call is checked for both its error code and the text left in
// the buffer, since a refused path must leave an empty string and not a shortened path.
class PluginFilesTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        WriteEnglish();
        ASSERT_EQ(Start(), 0);
    }
};

TEST_F(PluginFilesTest, FilesBesideThePluginUseOneSeparator) {
    SuitesHeld held(message_.basicSuite);
    char path[600];
    ASSERT_EQ(FileBesidePlugin("English.tfd", path, sizeof path), 0);
    EXPECT_EQ(std::string(path), (folder_ / "English.tfd").string());

    // One separator is added, a trailing one is not doubled, and an empty folder adds none.
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } joins[] = {{"/a/b", "c.txt", "/a/b/c.txt"}, {"/a/b/", "c.txt", "/a/b/c.txt"}, {"", "c.txt", "c.txt"}};
    for (const auto& j : joins) {
        ASSERT_EQ(JoinPath(j.folder, j.name, path, sizeof path), 0);
        EXPECT_STREQ(path, j.joined);
    }
    // The joined path has ten characters and needs eleven bytes with its terminator, so eight are
    // too few.
    char small[8];
    EXPECT_EQ(JoinPath("/a/b", "c.txt", small, sizeof small), hostsdk::kBadParameterError);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(FileBesidePlugin("English.tfd", small, sizeof small), PluginPathTooLong);
    EXPECT_STREQ(small, "");
    // A plug-in path the host's record cannot hold.
    standin::SetPluginFilePath("/" + std::string(sizeof(hostsdk::PlatformFileSpec), 'p') + "/OrventoPlexantAI.so");
    EXPECT_EQ(FileBesidePlugin("English.tfd", path, sizeof path), PluginPathTooLong);
    EXPECT_STREQ(path, "");
}

TEST(PluginFiles, FileSpecIsCleared) {
    hostsdk::PlatformFileSpec spec;
    // A non-zero fill makes sure that the zeros found afterwards come from the call.
    std::memset(&spec, 0xA5, sizeof spec);
    ClearFileSpec(&spec);
    EXPECT_TRUE(std::all_of(spec.path, spec.path + sizeof spec.path, [](char c) { return c == 0; }));
}

}  // namespace
}  // namespace plexant::testing
