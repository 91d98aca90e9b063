// Host memory blocks of the "AI Block Suite".
#pragma once
#include <cstdint>

#include "hostsdk/handles.h"

namespace plexant {

// Disposes a host block when it is not null; an error code.
int32_t FreeBlock(hostsdk::HostBlock block);

}  // namespace plexant
