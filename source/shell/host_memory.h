// Host memory blocks of the "AI Block Suite", and files beside the plug-in.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/handles.h"

namespace plexant {

// Disposes a host block when it is not null; an error code.
int32_t FreeBlock(hostsdk::HostBlock block);

// The full path of a file in the plug-in's folder; an error code
// (kBadParameterError when it does not fit the buffer).
int32_t FileBesidePlugin(const char* fileName, char* path, size_t pathSize);

}  // namespace plexant
