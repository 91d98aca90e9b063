// Host memory: growable arrays in "AI Block Suite" blocks (grown five
// elements at a time), the release of blocks and handles, and the memory
// callbacks for the host's path operations.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/handles.h"
#include "hostsdk/suites.h"

namespace plexant {

// Elements a block array grows by.
constexpr int kBlockArrayGrowth = 5;

// (checked) Stores the element at `index` of the array in *block, allocating
// or growing the block first when it has no room for one more element after
// it. On the host's error the block is unchanged.
int32_t AppendToBlockArray(const void* element, hostsdk::HostBlock* block, size_t elementSize, int32_t index);

// Disposes a host block when it is not null; an error code.
int32_t FreeBlock(hostsdk::HostBlock block);

// Disposes a handle of the "AI MdMemory Suite" when it is not null; an error code.
int32_t FreeHostMemory(void* handle);

// The memory callbacks handed to the host's path operations.
void* AllocBlockCallback(size_t size) noexcept;  // null when the host refuses
void FreeBlockCallback(void* block) noexcept;

}  // namespace plexant
