// Host memory blocks, and files beside the plug-in.
#include "shell/host_memory.h"

#include <cstdio>
#include <cstring>

#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

int32_t FreeBlock(hostsdk::HostBlock block) {
    if (block == nullptr) return 0;
    if (sAIBlock == nullptr) return hostsdk::kSuiteNotFoundError;
    return sAIBlock->DisposeBlock(block);
}

int32_t FileBesidePlugin(const char* fileName, char* path, size_t pathSize) {
    if (pathSize > 0) path[0] = '\0';
    if (sSPPlugins == nullptr || gSettings == nullptr) return hostsdk::kSuiteNotFoundError;
    hostsdk::PlatformFileSpec spec{};
    const int32_t code = sSPPlugins->GetPluginFileSpecification(gSettings->pluginRef, &spec);
    if (code != 0) return code;
    spec.path[sizeof spec.path - 1] = '\0';
    const char* slash = std::strrchr(spec.path, '/');
    const int folderLength = slash == nullptr ? 0 : static_cast<int>(slash - spec.path + 1);
    const int written = std::snprintf(path, pathSize, "%.*s%s", folderLength, spec.path, fileName);
    if (written < 0 || static_cast<size_t>(written) >= pathSize) {
        if (pathSize > 0) path[0] = '\0';
        return hostsdk::kBadParameterError;
    }
    return 0;
}

}  // namespace plexant
