// Host memory arrays grown five elements at a time, the release of blocks and
// the memory callbacks.
#include "shell/host_memory.h"

#include <cstring>
#include <vector>

#include "shell/error_frames.h"
#include "support/plugin_folder_fixture.h"

namespace plexant::testing {
namespace {

class HostMemoryTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        // The language file is written before Start, so it is in place when the plug-in starts.
        WriteEnglish();
        ASSERT_EQ(Start(), 0);
    }
    // Asks the host for the block's real size. It goes through sAIBlock, so the tests hold the
    // suites before calling it.
    size_t SizeOf(hostsdk::HostBlock block) {
        size_t size = 0;
        sAIBlock->GetBlockSize(block, &size);
        return size;
    }
};

// With 640 bytes an element, five elements make 3200 bytes, the step seen in the sizes below.
struct Element {
    unsigned char bytes[640];
};

Element Filled(int value) {
    Element e;
    std::memset(e.bytes, value, sizeof e.bytes);
    return e;
}

TEST_F(HostMemoryTest, ArrayGrowsFiveElementsAtATimeAndKeepsItsContents) {
    SuitesHeld held(message_.basicSuite);
    hostsdk::HostBlock block = nullptr;
    std::vector<size_t> sizes;
    for (int i = 0; i <= 10; ++i) {
        const Element e = Filled(i + 1);
        ASSERT_EQ(AppendToBlockArray(&e, &block, sizeof e, i), 0);
        sizes.push_back(SizeOf(block));
    }
    // Growth comes one element early: index 4 would still fit in five elements, yet the block
    // already goes to ten (6400), and index 9 takes it to fifteen (9600).
    EXPECT_EQ(sizes, (std::vector<size_t>{3200, 3200, 3200, 3200, 6400, 6400, 6400, 6400, 6400, 9600, 9600}));
    const auto* stored = static_cast<const Element*>(block);
    // The last byte of each element is checked, so a copy cut short during growth would show.
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(stored[i].bytes[639], i + 1) << i;

    // An index far beyond the room still lands inside the block.
    const Element last = Filled(0x5A);
    // The block has room for fifteen elements here, so index 23 needs more than one step of five.
    ASSERT_EQ(AppendToBlockArray(&last, &block, sizeof last, 23), 0);
    EXPECT_GT(SizeOf(block), 24 * sizeof(Element));
    EXPECT_EQ(static_cast<const Element*>(block)[23].bytes[0], 0x5A);
    EXPECT_EQ(FreeBlock(block), 0);
}

TEST_F(HostMemoryTest, RefusedGrowthRaisesAndLeavesTheBlockUsable) {
    SuitesHeld held(message_.basicSuite);
    hostsdk::HostBlock block = nullptr;
    const Element e = Filled(7);
    // The turns depend on each other: the first has no block, so index 0 must allocate; its
    // closing append leaves five elements, and index 4 then forces the resize.
    for (const char* function : {"AI Block Suite.AllocateBlock", "AI Block Suite.ResizeBlock"}) {
        SCOPED_TRACE(function);
        standin::FailCall(function, hostsdk::kOutOfMemoryError);
        hostsdk::HostBlock before = block;
        const int index = block == nullptr ? 0 : 4;
        EXPECT_EQ(CatchErrors([&] { AppendToBlockArray(&e, &block, sizeof e, index); }), hostsdk::kOutOfMemoryError);
        // A refused call must leave the caller's handle as it was, null or still valid, so it can
        // be used again or freed.
        EXPECT_EQ(block, before);
        ASSERT_EQ(AppendToBlockArray(&e, &block, sizeof e, 0), 0);  // the next call goes through
    }
    EXPECT_EQ(FreeBlock(block), 0);
}

TEST_F(HostMemoryTest, NullHandlesAreNotPassedToTheHostAndCallbacksAnswerNullOnRefusal) {
    SuitesHeld held(message_.basicSuite);
    // Counted before the null calls, since start-up may already have disposed of blocks.
    const int disposals = standin::CallCount("AI Block Suite.DisposeBlock");
    EXPECT_EQ(FreeBlock(nullptr), 0);
    EXPECT_EQ(FreeHostMemory(nullptr), 0);
    FreeBlockCallback(nullptr);
    EXPECT_EQ(standin::CallCount("AI Block Suite.DisposeBlock"), disposals);
    EXPECT_EQ(standin::CallCount("AI MdMemory Suite.DisposeHandle"), 0);

    const int live = standin::LiveHostBlockCount();
    void* block = AllocBlockCallback(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(standin::LiveHostBlockCount(), live + 1);
    FreeBlockCallback(block);
    // A block from the callback may also be released through FreeHostMemory; the live count
    // returning to its start proves it.
    void* handle = AllocBlockCallback(10);
    EXPECT_EQ(FreeHostMemory(handle), 0);
    EXPECT_EQ(standin::LiveHostBlockCount(), live);

    // Here a refusal gives null rather than a raise, unlike AppendToBlockArray.
    standin::FailCall("AI Block Suite.AllocateBlock", hostsdk::kOutOfMemoryError);
    EXPECT_EQ(AllocBlockCallback(100), nullptr);
}

}  // namespace
}  // namespace plexant::testing
