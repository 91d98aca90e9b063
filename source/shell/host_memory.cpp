// Host memory blocks.
#include "shell/host_memory.h"

#include "shell/suites.h"

namespace plexant {

int32_t FreeBlock(hostsdk::HostBlock block) {
    if (block == nullptr) return 0;
    if (sAIBlock == nullptr) return hostsdk::kSuiteNotFoundError;
    return sAIBlock->DisposeBlock(block);
}

}  // namespace plexant
