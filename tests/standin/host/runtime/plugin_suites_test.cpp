// The suites that describe the plug-in and the host, and loading a plug-in.
#include <string>

#include "standin/host/host_fixture.h"

namespace {

using PluginSuitesTest = HostTest;

// Tells the host something through its control functions, then asks for it back through the suites
// that a plug-in would use, and compares the two. The path test works at the edge of a fixed-size
// record, and the second test changes the version while the suites are already held. The loader
// test uses no fixture: it only needs two files that cannot be loaded as a plug-in and looks at
// the reason given.
TEST_F(PluginSuitesTest, PluginFilePathMustFitTheRecord) {
    auto* plugins = Acquire<hostsdk::SPPluginsSuite>();
    ASSERT_NE(plugins, nullptr);
    hostsdk::PlatformFileSpec spec{};
    const std::string fits = "/" + std::string(sizeof spec.path - 2, 'p');  // 599 bytes and the NUL
    standin::SetPluginFilePath(fits);
    ASSERT_EQ(plugins->GetPluginFileSpec(standin::GetPluginRef(), &spec), hostsdk::kNoError);
    EXPECT_EQ(std::string(spec.path), fits);

    // One letter more makes 600 characters, which leaves no byte for the NUL. The path is refused,
    // not cut.
    standin::SetPluginFilePath(fits + "x");
    EXPECT_EQ(plugins->GetPluginFileSpec(standin::GetPluginRef(), &spec), hostsdk::kBadParameterError);
    // The record still held the path that fitted, so an empty string here shows that the failed
    // call cleared it.
    EXPECT_EQ(spec.path[0], '\0');
}

TEST_F(PluginSuitesTest, RuntimeAndPluginSuitesAnswerWhatTheHostWasTold) {
    auto* runtime = Acquire<hostsdk::AIRuntimeSuite>();
    auto* plugin = Acquire<hostsdk::AIPluginSuite>();
    auto* access = Acquire<hostsdk::SPAccessSuite>();
    ASSERT_TRUE(runtime && plugin && access);
    int32_t major = 0;
    int32_t minor = 0;
    ASSERT_EQ(runtime->GetAppMajorVersion(&major), hostsdk::kNoError);
    EXPECT_EQ(major, 19);
    // The suite was acquired before this change, and the same record must answer the new numbers.
    standin::SetHostVersion(15, 2);
    runtime->GetAppMajorVersion(&major);
    runtime->GetAppMinorVersion(&minor);
    EXPECT_EQ(major, 15);
    EXPECT_EQ(minor, 2);

    EXPECT_EQ(plugin->SetPluginOptions(standin::GetPluginRef(), 0x42), hostsdk::kNoError);
    EXPECT_EQ(standin::LastPluginOptions(), 0x42);
    hostsdk::PluginRef ref = nullptr;
    EXPECT_EQ(access->GetPluginRef(&ref), hostsdk::kNoError);
    EXPECT_EQ(ref, standin::GetPluginRef());
    EXPECT_EQ(standin::NewMessageData().pluginRef, standin::GetPluginRef());
}

TEST(PluginLoaderTest, RefusesWithAReason) {
    const struct {
        const char* path;
        const char* reasonMentions;
    } cases[] = {
        {"/nonexistent/OrventoPlexantAI15.so", "No such file"},
        {"libm.so.6", "PluginMain"},  // a library, but not a plug-in
    };
    // The first path cannot be opened at all. The second names a real library, which is refused
    // for want of PluginMain.
    for (const auto& c : cases) {
        standin::LoadedPlugin plugin;
        std::string error;
        EXPECT_FALSE(standin::LoadPlugin(c.path, &plugin, &error)) << c.path;
        EXPECT_NE(error.find(c.reasonMentions), std::string::npos) << error;
        // Both fields stay null after either refusal, so the caller has no library to close and no
        // entry to call.
        EXPECT_EQ(plugin.library, nullptr);
        EXPECT_EQ(plugin.main, nullptr);
    }
}

}  // namespace
