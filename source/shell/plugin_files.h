// Files that ship beside the plug-in, found through the host's record of
// the plug-in file, and the host's file record.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/suites.h"

namespace plexant {

// The full path of a file in the plug-in's folder; an error code
// (PluginPathTooLong, and an empty path, when the host's record cannot hold
// the plug-in's path or the file's does not fit the buffer).
int32_t FileBesidePlugin(const char* fileName, char* path, size_t pathSize);

// Fills a host file record with zero bytes.
void ClearFileSpec(hostsdk::PlatformFileSpec* spec);

}  // namespace plexant
