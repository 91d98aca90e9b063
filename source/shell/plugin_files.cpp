// Files beside the plug-in and the host's file record.
#include "shell/plugin_files.h"

#include <cstring>

#include "os/user_folders.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {

int32_t FileBesidePlugin(const char* fileName, char* path, size_t pathSize) {
    if (pathSize > 0) path[0] = '\0';
    if (fileName == nullptr) return hostsdk::kBadParameterError;
    if (sSPPlugins == nullptr || gSettings == nullptr) return hostsdk::kSuiteNotFoundError;
    hostsdk::PlatformFileSpec spec{};
    const int32_t code = sSPPlugins->GetPluginFileSpec(gSettings->pluginRef, &spec);
    // The host refuses a record that cannot hold the plug-in's path.
    if (code == hostsdk::kBadParameterError) return PluginPathTooLong;
    if (code != 0) return code;
    spec.path[sizeof spec.path - 1] = '\0';
    // The folder keeps its trailing separator; a bare file name has none.
    char* slash = std::strrchr(spec.path, '/');
    if (slash == nullptr) {
        spec.path[0] = '\0';
    } else {
        slash[1] = '\0';
    }
    return JoinPath(spec.path, fileName, path, pathSize) == 0 ? 0 : PluginPathTooLong;
}

void ClearFileSpec(hostsdk::PlatformFileSpec* spec) {
    if (spec != nullptr) std::memset(spec, 0, sizeof *spec);
}

}  // namespace plexant
