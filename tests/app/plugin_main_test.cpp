// The plug-in's entry: the life of the plug-in from start-up to shut-down,
// and the host suites held around every message.
#include <cstring>
#include <functional>
#include <string>

#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "shell/errors.h"
#include "shell/length_prefixed.h"
#include "support/plugin_fixture.h"

namespace plexant::testing {
namespace {

// Passing position 0 to rfind allows a match at the very start only, so this is a prefix test: a
// name such as "AI Art Suite" gives npos and false.
bool IsDialogManagerSuite(const std::string& name) { return name.rfind("ADM ", 0) == 0; }

// Every suite the host handed out was released as often, at its version.
void ExpectBalanced() {
    // A total of zero could still hide a suite taken at one version and given back at another. So
    // each table row is compared at its own version and at the ones directly below and above: a
    // row at 17 is checked at 16, 17 and 18, which covers the fallback by one version.
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
    for (const HostSuiteRow& row : HostSuiteTable)
        for (int32_t v : {row.version, row.version - 1, row.version + 1})
            EXPECT_EQ(standin::AcquireCount(row.name, v), standin::ReleaseCount(row.name, v)) << row.name << " v" << v;
}

// Runs one whole life on a single settings block: start-up, a menu message without an item, unload
// and reload, then shut-down. The order matters, because each step starts from the state the one
// before it left.
TEST_F(PluginTest, LifeFromStartupToShutdownLeavesNothingHeld) {
    ASSERT_EQ(Start(), 0);
    ASSERT_NE(gSettings, nullptr);
    EXPECT_STREQ(gSettings->plotter, "<kRovaSeries>");
    EXPECT_EQ(gSettings->basicSuite, message_.basicSuite);
    EXPECT_EQ(gSettings->pluginRef, standin::GetPluginRef());
    EXPECT_EQ(standin::LastPluginOptions(), 2);
    // After start-up the settings block is the sole named block alive, under the name "globals".
    // Shut-down has to bring this list back to empty.
    EXPECT_EQ(standin::LiveNamedBlocks(), std::vector<std::string>{"globals"});
    EXPECT_EQ(SendMenu(nullptr), 0);

    // The address is kept aside because gSettings is cleared by hand below, as if the module had
    // been loaded afresh. Unload has to park the block in message_.globals, and reload has to
    // bring the same address back from there.
    SettingsBlock* block = gSettings;
    EXPECT_EQ(Send(hostsdk::kCallerSPAccess, hostsdk::kSelectorUnload), 0);
    EXPECT_EQ(message_.globals, block);
    gSettings = nullptr;
    EXPECT_EQ(Send(hostsdk::kCallerSPAccess, hostsdk::kSelectorReload), 0);
    EXPECT_EQ(gSettings, block);

    // Shut-down must clear both the global pointer and the slot in the message. A stale address
    // left in either one would point at a block that has been freed.
    EXPECT_EQ(Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown), 0);
    EXPECT_EQ(gSettings, nullptr);
    EXPECT_EQ(message_.globals, nullptr);
    EXPECT_EQ(standin::LiveNamedBlockCount(), 0);
    EXPECT_EQ(standin::LiveHostBlockCount(), 0);
    EXPECT_TRUE(standin::Alerts().empty());
    ExpectBalanced();
    // Balanced counts say nothing about the suite pointers themselves, so each row's pointer must
    // be null as well.
    for (const HostSuiteRow& row : HostSuiteTable) EXPECT_EQ(*row.suite, nullptr) << row.name;
}

// Start has returned here, so no message is in progress: the suite pointer is null again and the
// nesting count is back at zero.
TEST_F(PluginTest, SuitesAreHeldOnlyInsideAMessage) {
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(sAIRuntime, nullptr);
    EXPECT_EQ(gSuiteNestingCount, 0);
    ExpectBalanced();
}

TEST_F(PluginTest, NestedMessageNeitherAcquiresNorReleases) {
    ASSERT_EQ(Start(), 0);
    AcquireSuites(message_.basicSuite);  // an outer message in progress
    // The pointer is remembered to show that the nested message leaves the outer level's suites in
    // place, neither cleared nor replaced.
    const void* runtime = sAIRuntime;
    ASSERT_NE(runtime, nullptr);
    // Drops the requests made by the outer acquire, so that an empty list afterwards speaks for
    // the nested message alone.
    standin::ClearSuiteRequests();
    EXPECT_EQ(SendMenu(nullptr), 0);
    EXPECT_TRUE(standin::SuiteRequests().empty());
    EXPECT_EQ(sAIRuntime, runtime);
    // Pairs with the acquire made by hand above. This is the outermost level, so here the pointers
    // do go back to null.
    ReleaseSuites(message_.basicSuite);
    EXPECT_EQ(sAIRuntime, nullptr);
    ExpectBalanced();
}

TEST_F(PluginTest, SuiteOfferedOnlyAtTheVersionBelowIsKeptThere) {
    // Refused before Start, so that start-up is where the plug-in meets the refusal of 17 and
    // settles on 16. The menu message later shows that the choice was remembered.
    standin::RefuseSuiteVersion("AI Art Suite", 17);
    ASSERT_EQ(Start(), 0);
    // Start-up's own attempts at 17 are dropped here, so the counts below belong to one menu
    // message.
    standin::ClearSuiteRequests();
    ASSERT_EQ(SendMenu(nullptr), 0);
    int asked17 = 0, acquired16 = 0, released16 = 0;
    for (const standin::SuiteRequest& r : standin::SuiteRequests()) {
        if (r.name != "AI Art Suite") continue;
        // A bool adds 0 or 1. Requests for 17 count whether granted or not and whether they
        // acquire or release, while the two counts for 16 take granted requests only.
        asked17 += r.version == 17;
        acquired16 += r.acquire && r.granted && r.version == 16;
        released16 += !r.acquire && r.granted && r.version == 16;
    }
    EXPECT_EQ(asked17, 0) << "the lowered version is asked for directly";
    EXPECT_EQ(acquired16, 1);
    EXPECT_EQ(released16, 1);
    ExpectBalanced();
}

TEST_F(PluginTest, RefusedReleaseDoesNotKeepLaterSuitesHeld) {
    // Set before Start, so the release that ends start-up already fails. The menu message then
    // runs with this suite still held from the message before.
    standin::FailReleases("AI Art Style Suite", hostsdk::kBadParameterError);  // row 12
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(SendMenu(nullptr), 0);
    // Only the refused suite stays held, once: it is not acquired again.
    EXPECT_EQ(standin::OutstandingAcquisitions(), 1);
    // One acquisition across two messages: the second message finds the suite still held and does
    // not ask for it again, so the refused releases do not pile up.
    EXPECT_EQ(standin::AcquireCount("AI Art Style Suite", 7), 1);
    EXPECT_EQ(standin::ReleaseCount("AI Runtime Suite", 12), standin::AcquireCount("AI Runtime Suite", 12));
}

TEST_F(PluginTest, DialogManagerSuitesComeFromTheRightPlace) {
    ASSERT_EQ(Start(), 0);
    standin::ClearSuiteRequests();
    AcquireSuites(message_.basicSuite);
    // The pointer has to be filled in both builds, whether or not the host supplies the suite.
    // Where it came from shows in the requests counted below.
    EXPECT_NE(sADMBasic, nullptr);
    ReleaseSuites(message_.basicSuite);
    EXPECT_EQ(sADMBasic, nullptr);
    bool releasedDialogManager = false;
    for (const standin::SuiteRequest& r : standin::SuiteRequests())
        if (!r.acquire && IsDialogManagerSuite(r.name)) releasedDialogManager = true;
    // The host-15 build takes them from the host and gives them back; the
    // host-19 build's host has none, so nothing of them is released.
    EXPECT_EQ(releasedDialogManager, PLEXANT_HOST_VERSION <= 15);
    ExpectBalanced();
}

// Access messages return 0 and make no suite request, even for a selector the plug-in does not
// know. They still move the settings block to and from the message's globals slot.
TEST_F(PluginTest, AccessMessagesTouchNoSuites) {
    ASSERT_EQ(Start(), 0);
    standin::ClearSuiteRequests();
    EXPECT_EQ(Send(hostsdk::kCallerSPAccess, hostsdk::kSelectorUnload), 0);
    EXPECT_EQ(Send(hostsdk::kCallerSPAccess, "Something Else"), 0);
    SettingsBlock* block = gSettings;
    EXPECT_EQ(Send(hostsdk::kCallerSPAccess, hostsdk::kSelectorReload), 0);
    EXPECT_EQ(gSettings, block);
    EXPECT_TRUE(standin::SuiteRequests().empty());

    // A reload with an empty slot leaves the plug-in without its block.
    message_.globals = nullptr;
    // A count other than zero makes the reset visible: reload has to bring 3 back to 0, or the
    // next message would be taken for a nested one and acquire nothing.
    gSuiteNestingCount = 3;
    EXPECT_EQ(Send(hostsdk::kCallerSPAccess, hostsdk::kSelectorReload), 0);
    EXPECT_EQ(gSettings, nullptr);
    EXPECT_EQ(gSuiteNestingCount, 0);
    gSettings = block;  // so that the fixture can shut down
}

// Each case makes start-up fail at a different point and expects the failure's own code, no live
// block and no suite held. Of the three, only the refused runtime call raises an alert; the
// refused block stays as silent as the old host.
TEST_F(PluginTest, StartupFailures) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int32_t result;
        int liveBlocks;
    };
    // clang-format off
    const Case cases[] = {
        {"block refused", [] { standin::FailCall("SP Blocks Suite.AllocateBlock", hostsdk::kOutOfMemoryError); },
         hostsdk::kOutOfMemoryError, 0},
        // The host sends no shut-down after a failed start-up: the block is freed all the same.
        {"host older than 14 stops silently", [] { standin::SetHostVersion(13, 0); }, UserCanceled, 0},
        {"runtime refused", [] { standin::FailCall("AI Runtime Suite.GetAppMajorVersion", hostsdk::kBadParameterError); },
         hostsdk::kBadParameterError, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling the fixture's steps by hand gives each case a fresh start within one test.
        // Tearing down first keeps the pairs even, since the framework has already set up once and
        // will tear down once more at the end.
        TearDown();
        SetUp();
        // Arranged after SetUp and before Start, so that the failure is in place when start-up
        // meets it and is not lost with the previous fixture.
        c.arrange();
        EXPECT_EQ(Start(), c.result);
        EXPECT_EQ(standin::LiveNamedBlockCount(), c.liveBlocks);
        // Only a failure other than the silent cancel is shown.
        EXPECT_EQ(standin::Alerts().size(), c.result == hostsdk::kBadParameterError ? 1u : 0u);
        // Start-up has to give its suites back on the failing paths too, not just when it runs to
        // the end.
        EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
    }
}

TEST(LengthPrefixedString, ConvertsInPlaceUpTo255Characters) {
    char text[300];
    // 255 characters and the terminator take 256 bytes. The prefixed form needs the same room, one
    // length byte and 255 characters, so the text can move up by one place without growing: the
    // length lands at index 0 and the last character at index 255.
    std::memset(text, 'a', 255);
    text[255] = '\0';
    unsigned char* prefixed = CToLengthPrefixedString(text);
    ASSERT_NE(prefixed, nullptr);
    EXPECT_EQ(prefixed[0], 255);
    EXPECT_EQ(prefixed[255], 'a');
    EXPECT_EQ(std::strlen(LengthPrefixedToCString(prefixed)), 255u);

    // 256 does not fit in a single length byte. The conversion has to refuse with null before it
    // moves anything, which is why the text is checked to be unchanged afterwards.
    std::memset(text, 'b', 256);
    text[256] = '\0';
    EXPECT_EQ(CToLengthPrefixedString(text), nullptr);
    EXPECT_EQ(text[0], 'b');
    EXPECT_EQ(std::strlen(text), 256u);

    char empty[4] = "";
    unsigned char copy[256];
    // The target has 256 bytes, one for the length and 255 for characters, which is room for the
    // longest string of this form.
    CopyLengthPrefixedString(copy, CToLengthPrefixedString(empty));
    EXPECT_EQ(copy[0], 0);
}

}  // namespace
}  // namespace plexant::testing
