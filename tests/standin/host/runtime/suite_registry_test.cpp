// The registry of the basic suite: what is served at which version and host
// version, refusals and fallback, and the balance of acquire and release.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "standin/host/host_fixture.h"

namespace {

using hostsdk::HostError;

// Checks the host's suite registry against a list parsed from the SDK headers at run time, so the
// expected names and versions are not repeated here. The parsed pairs go through two thin wrappers
// around the basic suite, which hand back the raw error code and pointer where the fixture's typed
// acquire would only give null. The tests then compare the host's counters and its request log
// with what was granted. Acquires and releases must balance for each name and version, and the
// reset before each test starts the counts and the log afresh.
struct DeclaredSuite {
    std::string name;
    int32_t version;
};

// Every suite that the hostsdk headers declare, read from the headers
// themselves so that a suite added there and not served here is caught.
std::vector<DeclaredSuite> SuitesOfTheHeader() {
    const auto folder = std::filesystem::path(PLEXANT_SOURCE_DIR) / "hostsdk/include/hostsdk";
    std::stringstream text;
    for (const char* header : {"suites.h", "adm_suites.h", "geometry_suites.h", "artwork_suites.h", "view_suites.h"}) {
        std::ifstream in(folder / header);
        text << in.rdbuf();
    }
    const std::string source = text.str();
    // HOSTSDK_SUITE("name", version)
    const std::string opening = "HOSTSDK_SUITE(\"";
    std::vector<DeclaredSuite> suites;
    // The headers are joined into one text and searched from just past each find. A place where no
    // quoted name and number follow is skipped.
    for (size_t at = source.find(opening); at != std::string::npos; at = source.find(opening, at + 1)) {
        char name[128] = "";
        int version = 0, length = 0;
        const char* declared = source.c_str() + at + opening.size();
        // The %n is not counted in the result, so 2 means that the name and the version were read.
        // The length stays 0 unless the closing parenthesis matched as well, which rules out a
        // cut-off declaration. The limit of 127 leaves one byte of the buffer for the NUL.
        if (std::sscanf(declared, "%127[^\"]\",%d)%n", name, &version, &length) == 2 && length > 0) {
            suites.push_back({name, version});
        }
    }
    return suites;
}

HostError AcquireByName(const std::string& name, int32_t version, const void** suite) {
    return standin::GetBasicSuite()->AcquireSuite(name.c_str(), version, suite);
}
HostError ReleaseByName(const std::string& name, int32_t version) {
    return standin::GetBasicSuite()->ReleaseSuite(name.c_str(), version);
}

using SuiteRegistryTest = HostTest;

TEST_F(SuiteRegistryTest, EveryDeclaredSuiteIsServedAtItsVersionAndTheOneBelow) {
    const auto suites = SuitesOfTheHeader();
    // Without this lower bound an empty list would pass, since the loop below would check nothing.
    ASSERT_GE(suites.size(), 64u) << "suites.h not found or not parsed";
    // The list includes the dialog manager suites, which are refused from host 16 on.
    standin::SetHostVersion(15, 0);
    for (const auto& suite : suites) {
        // With a declared version of 7, for example, 7 and 6 are served and 8 is refused.
        for (int32_t version : {suite.version, suite.version - 1}) {
            const void* record = nullptr;
            EXPECT_EQ(AcquireByName(suite.name, version, &record), hostsdk::kNoError) << suite.name << " " << version;
            EXPECT_NE(record, nullptr) << suite.name;
            EXPECT_EQ(ReleaseByName(suite.name, version), hostsdk::kNoError) << suite.name;
        }
        // Starts as a valid address, so the null expected below proves that the refusal cleared
        // it.
        const void* record = &suite;
        EXPECT_EQ(AcquireByName(suite.name, suite.version + 1, &record), hostsdk::kSuiteNotFoundError) << suite.name;
        EXPECT_EQ(record, nullptr);
    }
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
}

TEST_F(SuiteRegistryTest, DialogManagerSuitesOnlyForHostsUpTo15) {
    const auto suites = SuitesOfTheHeader();
    const struct {
        int32_t major;
        bool dialogManagerServed;
    } cases[] = {{8, true}, {15, true}, {16, false}, {19, false}};
    for (const auto& c : cases) {
        standin::SetHostVersion(c.major, 0);
        int dialogSuites = 0;
        for (const auto& suite : suites) {
            // The space belongs to the prefix. The suites are told apart by name alone.
            const bool isDialogManager = suite.name.starts_with("ADM ");
            dialogSuites += isDialogManager;
            const void* record = nullptr;
            const HostError result = AcquireByName(suite.name, suite.version, &record);
            if (isDialogManager && !c.dialogManagerServed) {
                EXPECT_EQ(result, hostsdk::kSuiteNotFoundError) << suite.name << " on host " << c.major;
                EXPECT_EQ(record, nullptr);
            } else {
                EXPECT_EQ(result, hostsdk::kNoError) << suite.name << " on host " << c.major;
                ReleaseByName(suite.name, suite.version);
            }
        }
        // Counted whether served or not, so the number is the same on each host. It guards the
        // prefix test: if no name matched, the refusal branch would never run.
        EXPECT_EQ(dialogSuites, 12);
    }
    // A reset plays host 19 again.
    standin::SetHostVersion(15, 0);
    standin::ResetHost();
    EXPECT_EQ(standin::HostMajorVersion(), 19);
    EXPECT_EQ(Acquire<hostsdk::ADMDialogSuite>(), nullptr);
}

TEST_F(SuiteRegistryTest, RefusedVersionFallsBackToTheOneBelowAndBalances) {
    using Art = hostsdk::AIArtSuite;
    // Refuses this one version only; the version below stays available, which is what a caller
    // falls back to.
    standin::RefuseSuiteVersion(Art::kName, Art::kVersion);
    const void* record = &record;
    EXPECT_EQ(AcquireByName(Art::kName, Art::kVersion, &record), hostsdk::kSuiteNotFoundError);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(AcquireByName(Art::kName, Art::kVersion - 1, &record), hostsdk::kNoError);
    EXPECT_NE(record, nullptr);
    EXPECT_EQ(AcquireByName("No Such Suite", 1, &record), hostsdk::kSuiteNotFoundError);

    // Only granted requests are counted, so the refused version stays at 0.
    EXPECT_EQ(standin::AcquireCount(Art::kName, Art::kVersion), 0);
    EXPECT_EQ(standin::AcquireCount(Art::kName, Art::kVersion - 1), 1);
    EXPECT_EQ(standin::OutstandingAcquisitions(), 1);
    EXPECT_EQ(ReleaseByName(Art::kName, Art::kVersion - 1), hostsdk::kNoError);
    EXPECT_EQ(standin::ReleaseCount(Art::kName, Art::kVersion - 1), 1);
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);

    const auto& log = standin::SuiteRequests();
    // The log keeps refused requests as well, in order: the refused version, the one below, the
    // unknown name, and the release.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[0].acquire && !log[0].granted && log[0].version == Art::kVersion);
    EXPECT_TRUE(log[1].acquire && log[1].granted && log[1].version == Art::kVersion - 1);
    EXPECT_TRUE(log[2].acquire && !log[2].granted && log[2].name == "No Such Suite");
    EXPECT_TRUE(!log[3].acquire && log[3].granted);
}

TEST_F(SuiteRegistryTest, ReleaseOfASuiteNotHeldIsAnError) {
    using Layer = hostsdk::AILayerSuite;
    EXPECT_EQ(ReleaseByName(Layer::kName, Layer::kVersion), hostsdk::kNotAcquiredError);
    ASSERT_NE(Acquire<Layer>(), nullptr);
    // Another version of the same suite is not what was acquired.
    EXPECT_EQ(ReleaseByName(Layer::kName, Layer::kVersion - 1), hostsdk::kNotAcquiredError);
    EXPECT_EQ(ReleaseByName(Layer::kName, Layer::kVersion), hostsdk::kNoError);
    EXPECT_EQ(ReleaseByName(Layer::kName, Layer::kVersion), hostsdk::kNotAcquiredError);
    EXPECT_EQ(standin::GetBasicSuite()->ReleaseSuite(nullptr, 1), hostsdk::kNotAcquiredError);
    // Five releases were asked for in this test and one was granted, so the count is 1.
    EXPECT_EQ(standin::ReleaseCount(Layer::kName, Layer::kVersion), 1);
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
    // The last entry is the release with a null name, which is logged although it was refused.
    EXPECT_FALSE(standin::SuiteRequests().back().granted);
}

TEST_F(SuiteRegistryTest, FailedReleaseKeepsTheSuiteHeld) {
    using Menu = hostsdk::AIMenuSuite;
    ASSERT_NE(Acquire<Menu>(), nullptr);
    standin::FailReleases(Menu::kName, hostsdk::kOutOfMemoryError);
    EXPECT_EQ(ReleaseByName(Menu::kName, Menu::kVersion), hostsdk::kOutOfMemoryError);
    // The failed release leaves the suite held, so the caller has to release it again to balance
    // the acquire.
    EXPECT_EQ(standin::OutstandingAcquisitions(), 1);
    standin::FailReleases(Menu::kName, hostsdk::kNoError);
    EXPECT_EQ(ReleaseByName(Menu::kName, Menu::kVersion), hostsdk::kNoError);
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
}

TEST_F(SuiteRegistryTest, IsEqualComparesExactBytes) {
    // Case and a trailing space both make a difference. Null equals only null and not the empty
    // string.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"AI Go", "AI Go", true}, {"AI Go", "AI go", false}, {"AI Go", "AI Go ", false},
        {"", "", true},           {nullptr, nullptr, true},  {nullptr, "", false},
        {"x", nullptr, false},
    };
    for (const auto& c : cases) {
        // The message replaces null by a word because streaming a null character pointer is
        // undefined.
        EXPECT_EQ(standin::GetBasicSuite()->IsEqual(c.a, c.b), c.equal)
            << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)");
    }
}

}  // namespace
