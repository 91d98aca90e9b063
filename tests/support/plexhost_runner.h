// Runs the built plexhost on this build's plug-in, for tests of whole runs.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace plexant::testing {

// This build's plug-in in the build tree.
inline std::string BuiltPlugin() {
    return std::string(PLEXANT_BIN_DIR) + "/OrventoPlexantAI" + std::to_string(PLEXANT_HOST_VERSION) + ".so";
}

// plexhost --plugin <this build, or plugin> followed by `arguments` (already
// quoted); appends standard output and error to *output and returns the exit
// status, or -1 when it did not exit normally.
inline int RunPlexhost(const std::string& arguments, std::string* output, const std::string& plugin = "") {
    const std::string bin = PLEXANT_BIN_DIR;
    const std::string command =
        "'" + bin + "/plexhost' --plugin '" + (plugin.empty() ? BuiltPlugin() : plugin) + "' " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, read);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace plexant::testing
