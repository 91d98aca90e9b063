// Host memory blocks and the memory callbacks.
#include "shell/host_memory.h"

#include <cstring>
#include <limits>

#include "shell/error_frames.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

namespace {

// Raises a host error and hands it back for callers without a frame.
int32_t Raised(int32_t code) {
    RaiseIfError(code);
    return code;
}

}  // namespace

int32_t AppendToBlockArray(const void* element, hostsdk::HostBlock* block, size_t elementSize, int32_t index) {
    if (element == nullptr || block == nullptr || elementSize == 0 || index < 0)
        return Raised(hostsdk::kBadParameterError);
    if (sAIBlock == nullptr) return Raised(hostsdk::kSuiteNotFoundError);
    const size_t step = kBlockArrayGrowth * elementSize;
    const auto count = static_cast<size_t>(index) + 1;
    // The limit leaves room for one growth step beyond needed, which is as far as grown can get in
    // the loop below.
    if (count > std::numeric_limits<size_t>::max() / elementSize - kBlockArrayGrowth)
        return Raised(hostsdk::kOutOfMemoryError);

    size_t current = 0;
    if (*block != nullptr) {
        const int32_t code = sAIBlock->GetBlockSize(*block, &current);
        if (code != 0) return Raised(code);
    }
    const size_t needed = elementSize * count;
    // Equality grows too, which keeps spare room behind the stored element. With 8-byte elements,
    // index 0 on a null block allocates 40 bytes; index 4 then needs 40, and if the host reports
    // 40 the block is resized to 80.
    if (needed >= current) {
        // Five more elements at a time; more steps only for an index that
        // jumps past the room one step gives.
        size_t grown = current + step;
        while (needed >= grown) grown += step;
        // The new block is held apart until both checks pass, so a failure leaves the caller's
        // *block as it was.
        hostsdk::HostBlock resized = nullptr;
        const int32_t code = *block == nullptr ? sAIBlock->AllocateBlock(grown, &resized)
                                               : sAIBlock->ResizeBlock(*block, grown, &resized);
        if (code != 0) return Raised(code);
        if (resized == nullptr) return Raised(hostsdk::kOutOfMemoryError);
        *block = resized;
    }
    // A plain byte copy, so elements must be trivially copyable. Slots skipped by a jumping index
    // are not filled in here.
    std::memcpy(static_cast<unsigned char*>(*block) + elementSize * static_cast<size_t>(index), element, elementSize);
    return 0;
}

// Errors come back as codes without being raised, unlike in AppendToBlockArray. The caller's own
// pointer is not cleared.
int32_t FreeBlock(hostsdk::HostBlock block) {
    if (block == nullptr) return 0;
    if (sAIBlock == nullptr) return hostsdk::kSuiteNotFoundError;
    return sAIBlock->DisposeBlock(block);
}

int32_t FreeHostMemory(void* handle) {
    if (handle == nullptr) return 0;
    if (sAIMdMemory == nullptr) return hostsdk::kSuiteNotFoundError;
    return sAIMdMemory->DisposeHandle(handle);
}

void* AllocBlockCallback(size_t size) noexcept {
    if (sAIBlock == nullptr) return nullptr;
    hostsdk::HostBlock block = nullptr;
    // The host's code is dropped: null is the only failure sign this signature can give.
    if (sAIBlock->AllocateBlock(size, &block) != 0) return nullptr;
    return block;
}

void FreeBlockCallback(void* block) noexcept {
    if (block != nullptr && sAIBlock != nullptr) sAIBlock->DisposeBlock(block);
}

}  // namespace plexant
