// Fault injection on suite calls: the nth call from now fails, once or from
// then on, and every call is counted.
#include <string>

#include "host/dialogs/room.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "host/runtime/room.h"

#include "standin/host/host_fixture.h"

namespace {

using FaultInjectionTest = HostTest;

// Calls are named as the suite's name, a dot and the function's name; FailCall and CallCount must
// be given the same string for the count to match the fault.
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
        // SetUp runs once for the whole test, so each case resets the host itself. Otherwise the
        // lasting fault of the third case would fail the next case's warm-up, and the counts would
        // add up across cases.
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
            // A non-null value goes in before each trial, so that finding nullptr after a failure
            // proves the call cleared it, not that it was null already.
            block = &block;
            const hostsdk::HostError result = blocks->AllocateBlock(8, "trial", &block);
            outcome += result == hostsdk::kNoError ? '.' : 'X';
            if (result == hostsdk::kNoError) {
                blocks->FreeBlock(block);
            } else {
                EXPECT_EQ(result, hostsdk::kOutOfMemoryError);
                EXPECT_EQ(block, nullptr) << "out parameter not cleared on failure";
            }
        }
        EXPECT_EQ(outcome, c.outcome) << "nth " << c.nth << (c.fromThenOn ? " from then on" : " once");
        // Two warm-up calls and five trials: calls made before the fault was set and calls that
        // failed are counted too.
        EXPECT_EQ(standin::CallCount(kAllocate), 7);
        // Each successful block was freed above, so a block still live here would have been left
        // by a failed call.
        EXPECT_EQ(standin::LiveNamedBlockCount(), 0);
    }
}

TEST_F(FaultInjectionTest, FailedAcquisitionIsLoggedAndNotHeld) {
    // With no nth given, the fault falls on the next call only, which is the acquisition below.
    standin::FailCall("SP Basic Suite.AcquireSuite", hostsdk::kOutOfMemoryError);
    const void* record = &record;
    EXPECT_EQ(standin::GetBasicSuite()->AcquireSuite(hostsdk::AIArtSuite::kName, hostsdk::AIArtSuite::kVersion,
                                                     &record),
              hostsdk::kOutOfMemoryError);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(standin::OutstandingAcquisitions(), 0);
    // A refused request is still logged, with granted false, while the count of outstanding
    // acquisitions stays at zero.
    ASSERT_EQ(standin::SuiteRequests().size(), 1u);
    EXPECT_FALSE(standin::SuiteRequests()[0].granted);
    EXPECT_NE(Acquire<hostsdk::AIArtSuite>(), nullptr);  // only once
}

TEST_F(FaultInjectionTest, VoidFunctionsAreCountedAndStillRun) {
    auto* user = Acquire<hostsdk::AIUserSuite>();
    ASSERT_NE(user, nullptr);
    // MessageAlert returns no error, so the fault cannot show in a result; the alert must still be
    // recorded and the call counted.
    standin::FailCall("AI User Suite.MessageAlert", hostsdk::kOutOfMemoryError);
    user->MessageAlert("hello");
    EXPECT_EQ(standin::CallCount("AI User Suite.MessageAlert"), 1);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(standin::CallCount("AI User Suite.ErrorAlert"), 0);
}

// Parent, first child and sibling share one helper: each is counted, and
// fails, by its own name, however the calls interleave, and a reset starts
// every count again.
TEST_F(FaultInjectionTest, FunctionsOfOneHelperAreCountedApart) {
    constexpr const char* kThreeRects =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100pt" height="100pt" viewBox="0 0 100 100">
        <rect width="1" height="1"/><rect width="2" height="2"/><rect width="3" height="3"/></svg>)";
    // The second round expects the same exact counts as the first, which holds only if the reset
    // cleared them.
    for (int round = 0; round < 2; ++round) {
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(kThreeRects, &standin::CurrentDocument(), &error)) << error;
        auto* layers = Acquire<hostsdk::AILayerSuite>();
        auto* art = Acquire<hostsdk::AIArtSuite>();
        ASSERT_TRUE(layers && art);
        hostsdk::LayerHandle layer = nullptr;
        hostsdk::ArtHandle root = nullptr, child = nullptr, parent = nullptr;
        ASSERT_EQ(layers->GetNthLayer(0, &layer), hostsdk::kNoError);
        ASSERT_EQ(layers->GetFirstArtOfLayer(layer, &root), hostsdk::kNoError);
        // Only sibling calls use up the 2. If the three functions shared a count, the first-child
        // call would be the first and the first GetArtParent call would fail.
        standin::FailCall("AI Art Suite.GetArtSibling", hostsdk::kOutOfMemoryError, 2);
        ASSERT_EQ(art->GetArtFirstChild(root, &child), hostsdk::kNoError);
        std::string outcome;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(art->GetArtParent(child, &parent), hostsdk::kNoError);
            EXPECT_EQ(parent, root);
            hostsdk::ArtHandle next = nullptr;
            const hostsdk::HostError result = art->GetArtSibling(child, &next);
            outcome += result == hostsdk::kNoError ? '.' : 'X';
            // The failed second call leaves next null, so child stays on the second rectangle and
            // the third call moves on from there. This keeps GetArtParent from being handed a null
            // handle.
            if (next != nullptr) child = next;
        }
        EXPECT_EQ(outcome, ".X.");
        EXPECT_EQ(standin::CallCount("AI Art Suite.GetArtFirstChild"), 1);
        EXPECT_EQ(standin::CallCount("AI Art Suite.GetArtParent"), 3);
        EXPECT_EQ(standin::CallCount("AI Art Suite.GetArtSibling"), 3);
        standin::ResetHost();
        EXPECT_EQ(standin::CallCount("AI Art Suite.GetArtParent"), 0);
    }
}

}  // namespace
