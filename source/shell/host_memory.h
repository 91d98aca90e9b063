// Host memory and files beside the plug-in: growable arrays in "AI Block
// Suite" blocks (grown five elements at a time), the release of blocks and
// handles, the memory callbacks for the host's path operations, paths of
// files that ship beside the plug-in (built with "/" by one helper), the
// clearing of a host file record and the local date and time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/handles.h"
#include "hostsdk/suites.h"

namespace plexant {

// Elements a block array grows by.
constexpr int kBlockArrayGrowth = 5;

// Stores the element at `index` of the array in *block, allocating or growing
// the block first when it has no room for one more element after it. Raises
// the host's error (the block is then unchanged); returns it when no frame is
// open.
int32_t AppendToBlockArray(const void* element, hostsdk::HostBlock* block, size_t elementSize, int32_t index);

// Disposes a host block when it is not null; an error code.
int32_t FreeBlock(hostsdk::HostBlock block);

// Disposes a handle of the "AI MdMemory Suite" when it is not null; an error code.
int32_t FreeHostMemory(void* handle);

// The memory callbacks handed to the host's path operations.
void* AllocBlockCallback(size_t size) noexcept;  // null when the host refuses
void FreeBlockCallback(void* block) noexcept;

// folder + "/" + name (one separator, whether or not folder ends in one); an
// empty folder gives the name alone. kBadParameterError (and an empty path)
// when it does not fit.
int32_t JoinPath(const char* folder, const char* name, char* path, size_t pathSize);

// The full path of a file in the plug-in's folder; an error code
// (kBadParameterError when it does not fit the buffer).
int32_t FileBesidePlugin(const char* fileName, char* path, size_t pathSize);

// Fills a host file record with zero bytes.
void ClearFileSpec(hostsdk::PlatformFileSpec* spec);

// The local date and time; month 1..12, day 1..31.
void GetLocalDateTime(uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour, uint16_t* minute,
                      uint16_t* second, uint16_t* milliseconds);

}  // namespace plexant
