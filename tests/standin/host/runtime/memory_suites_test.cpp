// The memory suites: fresh memory is pattern-filled, blocks are tracked, and
// frees of pointers that are not live answer an error.
#include <cstring>

#include "standin/host/host_fixture.h"

namespace {

using MemorySuitesTest = HostTest;

// Drives the host's two block allocators through their suite records and compares each step with
// the host's own list or count of live blocks. The helper scans a half-open byte range, so one
// check serves both a whole fresh block and only the tail of a grown one. Each test starts on a
// host that the fixture has reset and stops if a suite is refused, because the later calls go
// through the suite pointers. Sizes and pointers that a failed call must clear are first set to
// some other value.
bool AllBytesAre(const void* memory, size_t from, size_t to, unsigned char value) {
    const auto* bytes = static_cast<const unsigned char*>(memory);
    for (size_t i = from; i < to; ++i) {
        if (bytes[i] != value) return false;
    }
    return true;
}

TEST_F(MemorySuitesTest, NamedBlockIsPatternFilledAndFreedOnce) {
    auto* blocks = Acquire<hostsdk::SPBlocksSuite>();
    ASSERT_NE(blocks, nullptr);
    void* globals = nullptr;
    void* strings = nullptr;
    ASSERT_EQ(blocks->AllocateBlock(256, "globals", &globals), hostsdk::kNoError);
    ASSERT_EQ(blocks->AllocateBlock(16, "strings", &strings), hostsdk::kNoError);
    EXPECT_TRUE(AllBytesAre(globals, 0, 256, 0xA5));
    // Whole vectors are compared, so the order counts too. Here the order of allocation and the
    // alphabetical order are the same.
    EXPECT_EQ(standin::LiveNamedBlocks(), (std::vector<std::string>{"globals", "strings"}));

    EXPECT_EQ(blocks->FreeBlock(globals), hostsdk::kNoError);
    EXPECT_EQ(standin::LiveNamedBlocks(), (std::vector<std::string>{"strings"}));
    int onTheStack = 0;
    // Three kinds of dead pointer: a block already freed, an address the allocator never gave out,
    // and null. The freed one is passed on only as an address and not read.
    for (void* bad : {globals, static_cast<void*>(&onTheStack), static_cast<void*>(nullptr)}) {
        EXPECT_EQ(blocks->FreeBlock(bad), hostsdk::kBadBlockError);
    }
    EXPECT_EQ(standin::LiveNamedBlockCount(), 1);
    standin::ResetHost();  // frees what is left
    EXPECT_EQ(standin::LiveNamedBlockCount(), 0);
}

TEST_F(MemorySuitesTest, HostBlockResizeKeepsContentsAndFillsTheTail) {
    auto* memory = Acquire<hostsdk::AIBlockSuite>();
    auto* md = Acquire<hostsdk::AIMdMemorySuite>();
    ASSERT_TRUE(memory && md);
    hostsdk::HostBlock block = nullptr;
    ASSERT_EQ(memory->AllocateBlock(8, &block), hostsdk::kNoError);
    EXPECT_TRUE(AllBytesAre(block, 0, 8, 0xA5));
    // Seven letters and the NUL fill the 8 bytes exactly, so the string comparison after the
    // resize also proves that the last byte was carried over.
    std::memcpy(block, "plexant", 8);

    hostsdk::HostBlock grown = nullptr;
    ASSERT_EQ(memory->ResizeBlock(block, 1 << 16, &grown), hostsdk::kNoError);
    EXPECT_STREQ(static_cast<const char*>(grown), "plexant");
    EXPECT_TRUE(AllBytesAre(grown, 8, 1 << 16, 0xA5));
    size_t size = 0;
    EXPECT_EQ(memory->GetBlockSize(grown, &size), hostsdk::kNoError);
    EXPECT_EQ(size, size_t{1} << 16);
    // A resize may hand back the same address. Only when the block has moved must the old pointer
    // be unknown to the host.
    if (grown != block) {
        EXPECT_EQ(memory->GetBlockSize(block, &size), hostsdk::kBadBlockError);
    }

    hostsdk::HostBlock shrunk = nullptr;
    ASSERT_EQ(memory->ResizeBlock(grown, 3, &shrunk), hostsdk::kNoError);
    // Three bytes leave no room for a NUL, so this compares memory and not strings.
    EXPECT_EQ(std::memcmp(shrunk, "ple", 3), 0);
    // Two resizes still leave one live block: a resize replaces the entry and does not add one.
    EXPECT_EQ(standin::LiveHostBlockCount(), 1);

    // The MdMemory suite disposes blocks of the same registry.
    EXPECT_EQ(md->DisposeHandle(shrunk), hostsdk::kNoError);
    EXPECT_EQ(standin::LiveHostBlockCount(), 0);
    // Starts as its own address, a value that is not null, so the null seen after the failed
    // resize must come from the call.
    hostsdk::HostBlock resized = &resized;
    EXPECT_EQ(memory->DisposeBlock(shrunk), hostsdk::kBadBlockError);
    EXPECT_EQ(memory->ResizeBlock(shrunk, 4, &resized), hostsdk::kBadBlockError);
    EXPECT_EQ(resized, nullptr);
    size = 99;
    EXPECT_EQ(memory->GetBlockSize(shrunk, &size), hostsdk::kBadBlockError);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(md->DisposeHandle(nullptr), hostsdk::kBadBlockError);
}

TEST_F(MemorySuitesTest, NamedAndHostBlocksAreSeparateRegistries) {
    auto* blocks = Acquire<hostsdk::SPBlocksSuite>();
    auto* memory = Acquire<hostsdk::AIBlockSuite>();
    ASSERT_TRUE(blocks && memory);
    void* named = nullptr;
    hostsdk::HostBlock host = nullptr;
    ASSERT_EQ(blocks->AllocateBlock(4, "named", &named), hostsdk::kNoError);
    ASSERT_EQ(memory->AllocateBlock(4, &host), hostsdk::kNoError);
    // Each registry is offered a live block of the other and refuses it. The two frees that follow
    // succeed, which shows that the refusals released nothing.
    EXPECT_EQ(memory->DisposeBlock(named), hostsdk::kBadBlockError);
    EXPECT_EQ(blocks->FreeBlock(host), hostsdk::kBadBlockError);
    EXPECT_EQ(blocks->FreeBlock(named), hostsdk::kNoError);
    EXPECT_EQ(memory->DisposeBlock(host), hostsdk::kNoError);
}

}  // namespace
