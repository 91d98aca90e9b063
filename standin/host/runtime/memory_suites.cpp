// The host's memory suites: "SP Blocks Suite" (named blocks), "AI Block
// Suite" (sized, resizable blocks) and "AI MdMemory Suite" (disposes blocks
// of the AI Block suite). New memory is filled with a non-zero pattern so
// that a plug-in that forgets to clear it is caught; frees of pointers that
// are not live answer an error instead of touching the memory.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host_state.h"

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace standin {
namespace {

using detail::HostState;
using detail::State;

void* AllocateFilled(size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) std::memset(block, detail::kFillPattern, size);
    return block;
}

// ---- SP Blocks Suite --------------------------------------------------------

hostsdk::HostError AllocateNamedBlock(size_t size, const char* debugName, void** block) {
    if (block != nullptr) *block = nullptr;
    STANDIN_ENTER("SP Blocks Suite.AllocateBlock");
    if (block == nullptr) return hostsdk::kBadParameterError;
    void* memory = AllocateFilled(size);
    if (memory == nullptr) return hostsdk::kOutOfMemoryError;
    HostState& state = State();
    state.namedBlocks[memory] = detail::NamedBlock{debugName ? debugName : "", size, state.nextBlockSerial++};
    *block = memory;
    return hostsdk::kNoError;
}

hostsdk::HostError FreeNamedBlock(void* block) {
    STANDIN_ENTER("SP Blocks Suite.FreeBlock");
    auto& blocks = State().namedBlocks;
    auto it = blocks.find(block);
    if (it == blocks.end()) return hostsdk::kBadBlockError;
    std::free(it->first);
    blocks.erase(it);
    return hostsdk::kNoError;
}

// ---- AI Block Suite -----------------------------------------------------------

// Room a host block of `size` bytes is given underneath: whole powers of
// two, so that a block grown a few elements at a time is moved only
// log(n) times. The room past the size stays poisoned for the address
// sanitizer, so a read past the block's end is still caught.
size_t Room(size_t size) {
    size_t room = 64;
    while (room < size && room <= SIZE_MAX / 2) room *= 2;
    return room < size ? size : room;
}

void PoisonTail(void* memory, size_t size) {
    ASAN_POISON_MEMORY_REGION(static_cast<unsigned char*>(memory) + size, Room(size) - size);
}

void Unpoison(void* memory, size_t size) { ASAN_UNPOISON_MEMORY_REGION(memory, Room(size)); }

hostsdk::HostError DisposeHostBlock(void* block) {
    auto& blocks = State().hostBlocks;
    auto it = blocks.find(block);
    if (it == blocks.end()) return hostsdk::kBadBlockError;
    Unpoison(it->first, it->second);
    std::free(it->first);
    blocks.erase(it);
    return hostsdk::kNoError;
}

hostsdk::HostError AllocateBlock(size_t size, hostsdk::HostBlock* block) {
    if (block != nullptr) *block = nullptr;
    STANDIN_ENTER("AI Block Suite.AllocateBlock");
    if (block == nullptr) return hostsdk::kBadParameterError;
    void* memory = std::malloc(Room(size));
    if (memory == nullptr) return hostsdk::kOutOfMemoryError;
    std::memset(memory, detail::kFillPattern, size);
    PoisonTail(memory, size);
    State().hostBlocks[memory] = size;
    *block = memory;
    return hostsdk::kNoError;
}

hostsdk::HostError ResizeBlock(hostsdk::HostBlock block, size_t newSize, hostsdk::HostBlock* resized) {
    if (resized != nullptr) *resized = nullptr;
    STANDIN_ENTER("AI Block Suite.ResizeBlock");
    if (resized == nullptr) return hostsdk::kBadParameterError;
    auto& blocks = State().hostBlocks;
    auto it = blocks.find(block);
    if (it == blocks.end()) return hostsdk::kBadBlockError;
    const size_t oldSize = it->second;
    void* memory = block;
    if (Room(newSize) != Room(oldSize)) {
        // On failure the old block stays live and unchanged.
        Unpoison(block, oldSize);
        memory = std::realloc(block, Room(newSize));
        if (memory == nullptr) {
            PoisonTail(block, oldSize);
            return hostsdk::kOutOfMemoryError;
        }
    } else {
        Unpoison(block, oldSize);
    }
    if (newSize > oldSize)
        std::memset(static_cast<unsigned char*>(memory) + oldSize, detail::kFillPattern, newSize - oldSize);
    PoisonTail(memory, newSize);
    if (memory != block) {
        blocks.erase(it);
        blocks[memory] = newSize;
    } else {
        it->second = newSize;
    }
    *resized = memory;
    return hostsdk::kNoError;
}

hostsdk::HostError DisposeBlock(hostsdk::HostBlock block) {
    STANDIN_ENTER("AI Block Suite.DisposeBlock");
    return DisposeHostBlock(block);
}

hostsdk::HostError GetBlockSize(hostsdk::HostBlock block, size_t* size) {
    if (size != nullptr) *size = 0;
    STANDIN_ENTER("AI Block Suite.GetBlockSize");
    if (size == nullptr) return hostsdk::kBadParameterError;
    const auto& blocks = State().hostBlocks;
    auto it = blocks.find(block);
    if (it == blocks.end()) return hostsdk::kBadBlockError;
    *size = it->second;
    return hostsdk::kNoError;
}

// ---- AI MdMemory Suite -----------------------------------------------------------

hostsdk::HostError DisposeHandle(void* handle) {
    STANDIN_ENTER("AI MdMemory Suite.DisposeHandle");
    return DisposeHostBlock(handle);
}

const hostsdk::SPBlocksSuite kBlocksSuite{AllocateNamedBlock, FreeNamedBlock};
const hostsdk::AIBlockSuite kHostBlockSuite{AllocateBlock, ResizeBlock, DisposeBlock, GetBlockSize};
const hostsdk::AIMdMemorySuite kMdMemorySuite{DisposeHandle};

}  // namespace

namespace detail {

const hostsdk::SPBlocksSuite* BlocksSuiteRecord() { return &kBlocksSuite; }
const hostsdk::AIBlockSuite* HostBlockSuiteRecord() { return &kHostBlockSuite; }
const hostsdk::AIMdMemorySuite* MdMemorySuiteRecord() { return &kMdMemorySuite; }

void FreeAllBlocks(HostState& state) {
    for (auto& [memory, block] : state.namedBlocks) std::free(memory);
    for (auto& [memory, size] : state.hostBlocks) {
        Unpoison(memory, size);
        std::free(memory);
    }
    state.namedBlocks.clear();
    state.hostBlocks.clear();
}

}  // namespace detail

int LiveNamedBlockCount() { return static_cast<int>(State().namedBlocks.size()); }

std::vector<std::string> LiveNamedBlocks() {
    std::vector<const detail::NamedBlock*> live;
    for (const auto& [memory, block] : State().namedBlocks) live.push_back(&block);
    std::sort(live.begin(), live.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    std::vector<std::string> names;
    for (const auto* block : live) names.push_back(block->name);
    return names;
}

int LiveHostBlockCount() { return static_cast<int>(State().hostBlocks.size()); }

size_t LiveHostBlockBytes() {
    size_t bytes = 0;
    for (const auto& block : State().hostBlocks) bytes += block.second;
    return bytes;
}

}  // namespace standin
