// Host memory blocks, memory callbacks, files beside the plug-in and the
// local time.
#include "shell/host_memory.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include "shell/error_frames.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

namespace {

constexpr char kPathSeparator = '/';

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
    if (count > std::numeric_limits<size_t>::max() / elementSize - kBlockArrayGrowth)
        return Raised(hostsdk::kOutOfMemoryError);

    size_t current = 0;
    if (*block != nullptr) {
        const int32_t code = sAIBlock->GetBlockSize(*block, &current);
        if (code != 0) return Raised(code);
    }
    const size_t needed = elementSize * count;
    if (needed >= current) {
        // Five more elements at a time; more steps only for an index that
        // jumps past the room one step gives.
        size_t grown = current + step;
        while (needed >= grown) grown += step;
        hostsdk::HostBlock resized = nullptr;
        const int32_t code = *block == nullptr ? sAIBlock->AllocateBlock(grown, &resized)
                                               : sAIBlock->ResizeBlock(*block, grown, &resized);
        if (code != 0) return Raised(code);
        if (resized == nullptr) return Raised(hostsdk::kOutOfMemoryError);
        *block = resized;
    }
    std::memcpy(static_cast<unsigned char*>(*block) + elementSize * static_cast<size_t>(index), element, elementSize);
    return 0;
}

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
    if (sAIBlock->AllocateBlock(size, &block) != 0) return nullptr;
    return block;
}

void FreeBlockCallback(void* block) noexcept {
    if (block != nullptr && sAIBlock != nullptr) sAIBlock->DisposeBlock(block);
}

int32_t JoinPath(const char* folder, const char* name, char* path, size_t pathSize) {
    if (path == nullptr || pathSize == 0) return hostsdk::kBadParameterError;
    path[0] = '\0';
    if (folder == nullptr || name == nullptr) return hostsdk::kBadParameterError;
    const size_t folderLength = std::strlen(folder);
    const bool needsSeparator = folderLength > 0 && folder[folderLength - 1] != kPathSeparator;
    const int written = std::snprintf(path, pathSize, "%s%s%s", folder, needsSeparator ? "/" : "", name);
    if (written < 0 || static_cast<size_t>(written) >= pathSize) {
        path[0] = '\0';
        return hostsdk::kBadParameterError;
    }
    return 0;
}

int32_t FileBesidePlugin(const char* fileName, char* path, size_t pathSize) {
    if (pathSize > 0) path[0] = '\0';
    if (sSPPlugins == nullptr || gSettings == nullptr) return hostsdk::kSuiteNotFoundError;
    hostsdk::PlatformFileSpec spec{};
    const int32_t code = sSPPlugins->GetPluginFileSpec(gSettings->pluginRef, &spec);
    if (code != 0) return code;
    spec.path[sizeof spec.path - 1] = '\0';
    // The folder keeps its trailing separator; a bare file name has none.
    char* slash = std::strrchr(spec.path, kPathSeparator);
    if (slash == nullptr) {
        spec.path[0] = '\0';
    } else {
        slash[1] = '\0';
    }
    return JoinPath(spec.path, fileName, path, pathSize);
}

void ClearFileSpec(hostsdk::PlatformFileSpec* spec) {
    if (spec != nullptr) std::memset(spec, 0, sizeof *spec);
}

void GetLocalDateTime(uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour, uint16_t* minute,
                      uint16_t* second, uint16_t* milliseconds) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    *year = static_cast<uint16_t>(local.tm_year + 1900);
    *month = static_cast<uint16_t>(local.tm_mon + 1);
    *day = static_cast<uint16_t>(local.tm_mday);
    *hour = static_cast<uint16_t>(local.tm_hour);
    *minute = static_cast<uint16_t>(local.tm_min);
    *second = static_cast<uint16_t>(local.tm_sec);
    *milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
}

}  // namespace plexant
