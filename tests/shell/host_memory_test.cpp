// Host memory arrays grown five elements at a time, the release of blocks,
// the memory callbacks, files beside the plug-in and the local time.
#include "shell/host_memory.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "plugin_folder_fixture.h"
#include "shell/error_frames.h"

namespace plexant::testing {
namespace {

class HostMemoryTest : public PluginFolderTest {
protected:
    void SetUp() override {
        PluginFolderTest::SetUp();
        WriteEnglish();
        ASSERT_EQ(Start(), 0);
    }
    size_t SizeOf(hostsdk::HostBlock block) {
        size_t size = 0;
        sAIBlock->GetBlockSize(block, &size);
        return size;
    }
};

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
    EXPECT_EQ(sizes, (std::vector<size_t>{3200, 3200, 3200, 3200, 6400, 6400, 6400, 6400, 6400, 9600, 9600}));
    const auto* stored = static_cast<const Element*>(block);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(stored[i].bytes[639], i + 1) << i;

    // An index far beyond the room still lands inside the block.
    const Element last = Filled(0x5A);
    ASSERT_EQ(AppendToBlockArray(&last, &block, sizeof last, 23), 0);
    EXPECT_GT(SizeOf(block), 24 * sizeof(Element));
    EXPECT_EQ(static_cast<const Element*>(block)[23].bytes[0], 0x5A);
    EXPECT_EQ(FreeBlock(block), 0);
}

TEST_F(HostMemoryTest, RefusedGrowthRaisesAndLeavesTheBlockUsable) {
    SuitesHeld held(message_.basicSuite);
    hostsdk::HostBlock block = nullptr;
    const Element e = Filled(7);
    for (const char* function : {"AI Block Suite.AllocateBlock", "AI Block Suite.ResizeBlock"}) {
        SCOPED_TRACE(function);
        standin::FailCall(function, hostsdk::kOutOfMemoryError);
        hostsdk::HostBlock before = block;
        const int index = block == nullptr ? 0 : 4;
        EXPECT_EQ(CatchErrors([&] { AppendToBlockArray(&e, &block, sizeof e, index); }), hostsdk::kOutOfMemoryError);
        EXPECT_EQ(block, before);
        ASSERT_EQ(AppendToBlockArray(&e, &block, sizeof e, 0), 0);  // the next call goes through
    }
    EXPECT_EQ(FreeBlock(block), 0);
}

TEST_F(HostMemoryTest, NullHandlesAreNotPassedToTheHostAndCallbacksAnswerNullOnRefusal) {
    SuitesHeld held(message_.basicSuite);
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
    void* handle = AllocBlockCallback(10);
    EXPECT_EQ(FreeHostMemory(handle), 0);
    EXPECT_EQ(standin::LiveHostBlockCount(), live);

    standin::FailCall("AI Block Suite.AllocateBlock", hostsdk::kOutOfMemoryError);
    EXPECT_EQ(AllocBlockCallback(100), nullptr);
}

TEST_F(HostMemoryTest, FilesBesideThePluginUseOneSeparator) {
    SuitesHeld held(message_.basicSuite);
    char path[600];
    ASSERT_EQ(FileBesidePlugin("English.tfd", path, sizeof path), 0);
    EXPECT_EQ(std::string(path), (folder_ / "English.tfd").string());

    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } joins[] = {{"/a/b", "c.txt", "/a/b/c.txt"}, {"/a/b/", "c.txt", "/a/b/c.txt"}, {"", "c.txt", "c.txt"}};
    for (const auto& j : joins) {
        ASSERT_EQ(JoinPath(j.folder, j.name, path, sizeof path), 0);
        EXPECT_STREQ(path, j.joined);
    }
    char small[8];
    EXPECT_EQ(JoinPath("/a/b", "c.txt", small, sizeof small), hostsdk::kBadParameterError);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(FileBesidePlugin("English.tfd", small, sizeof small), hostsdk::kBadParameterError);
    EXPECT_STREQ(small, "");
}

TEST(HostMemory, FileSpecIsClearedAndLocalTimeIsNow) {
    hostsdk::PlatformFileSpec spec;
    std::memset(&spec, 0xA5, sizeof spec);
    ClearFileSpec(&spec);
    EXPECT_TRUE(std::all_of(spec.path, spec.path + sizeof spec.path, [](char c) { return c == 0; }));

    const std::time_t before = std::time(nullptr);
    uint16_t year, month, day, hour, minute, second, ms;
    GetLocalDateTime(&year, &month, &day, &hour, &minute, &second, &ms);
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(year, local.tm_year + 1900);
    EXPECT_EQ(month, local.tm_mon + 1);
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);
    EXPECT_LT(hour, 24);
    EXPECT_LT(minute, 60);
    EXPECT_LT(second, 61);
    EXPECT_LT(ms, 1000);
}

}  // namespace
}  // namespace plexant::testing
