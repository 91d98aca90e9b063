// Fault injection on suite calls: the nth call from now fails, once or from
// then on, and every call is counted.
#include <string>

#include "host_fixture.h"

namespace {

using FaultInjectionTest = HostTest;

// Arms failures by a name made of the suite's name, a dot and the function's name, then makes
// ordinary suite calls and looks at what came back. One test writes down a row of allocations as
// letters to pin which of them fail; the others cover a refused suite and a function that has no
// error to return. Failures and call counts last until the host is reset.
constexpr const char* kAllocate = "SP Blocks Suite.AllocateBlock";

TEST_F(FaultInjectionTest, FailsTheNthCallOnceOrFromThenOn) {
    const struct {
        int nth;
        bool fromThenOn;
        const char* outcome;  // one letter per call after FailCall: '.' succeeds, 'X' fails
    } cases[] = {
        {1, false, "X...."},
        {3, false, "..X.."},
        {2, true, ".XXXX"},
        {0, false, "X...."},  // below 1 counts as the next call
    };
    for (const auto& c : cases) {
        // Each case needs a clean host: a failure armed from then on would otherwise reach the
        // next case, and the count of 7 checked below starts from zero.
        standin::ResetHost();
        auto* blocks = Acquire<hostsdk::SPBlocksSuite>();
        ASSERT_NE(blocks, nullptr);
        void* block = nullptr;
        // Calls before FailCall do not count towards nth.
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(blocks->AllocateBlock(8, "warm-up", &block), hostsdk::kNoError);
            blocks->FreeBlock(block);
        }
        standin::FailCall(kAllocate, hostsdk::kOutOfMemoryError, c.nth, c.fromThenOn);
        std::string outcome;
        for (int i = 0; i < 5; ++i) {
            // Points the variable at itself, just to have a value other than null. Otherwise a
            // failing call that left it alone would look as if it had cleared it.
            block = &block;
            const hostsdk::HostError result = blocks->AllocateBlock(8, "trial", &block);
            outcome += result == hostsdk::kNoError ? '.' : 'X';
            if (result == hostsdk::kNoError) {
                // Only a successful call hands out a block, and each is freed at once, so the live
                // count at the end must be 0.
                blocks->FreeBlock(block);
            } else {
                EXPECT_EQ(result, hostsdk::kOutOfMemoryError);
                EXPECT_EQ(block, nullptr) << "out parameter not cleared on failure";
            }
        }
        EXPECT_EQ(outcome, c.outcome) << "nth " << c.nth << (c.fromThenOn ? " from then on" : " once");
        // Two warm-up calls and five trials: calls that were made to fail are counted as well.
        EXPECT_EQ(standin::CallCount(kAllocate), 7);
        EXPECT_EQ(standin::LiveNamedBlockCount(), 0);
    }
}

TEST_F(FaultInjectionTest, FailedAcquisitionIsLoggedAndNotHeld) {
    standin::FailCall("SP Basic Suite.AcquireSuite", hostsdk::kOutOfMemoryError);
    const void* record = &record;
    // Calls the basic suite directly because the error code matters here; Acquire hands back only
    // the pointer.
    EXPECT_EQ(standin::GetBasicSuite()->AcquireSuite(hostsdk::AIArtSuite::kName, hostsdk::AIArtSuite::kVersion, &record),
              hostsdk::kOutOfMemoryError);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
    // A refused request still goes into the log, marked as not granted, while the number of suites
    // held stays at 0.
    ASSERT_EQ(standin::SuiteRequests().size(), 1u);
    EXPECT_FALSE(standin::SuiteRequests()[0].granted);
    EXPECT_NE(Acquire<hostsdk::AIArtSuite>(), nullptr);  // only once
}

TEST_F(FaultInjectionTest, VoidFunctionsAreCountedAndStillRun) {
    auto* user = Acquire<hostsdk::AIUserSuite>();
    ASSERT_NE(user, nullptr);
    standin::FailCall("AI User Suite.MessageAlert", hostsdk::kOutOfMemoryError);
    user->MessageAlert("hello");
    // MessageAlert returns nothing, so the armed error has no way out. The call is counted and the
    // alert still appears.
    EXPECT_EQ(standin::CallCount("AI User Suite.MessageAlert"), 1);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(standin::CallCount("AI User Suite.ErrorAlert"), 0);
}

}  // namespace
