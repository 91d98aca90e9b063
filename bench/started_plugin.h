// The plug-in started once on a fresh stand-in host, its suites held, with
// the per-user files and the host's preferences in a new temporary folder
// that is removed when the benchmark ends.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/plugin_main.h"
#include "shell/suites.h"
#include "standin_host.h"

namespace plexant {

// The temporary folder: user/ holds the per-user files, host/ the preferences.
inline const std::string& StartPlugin() {
    static std::string base;
    static hostsdk::MessageData message{};
    if (!base.empty()) return base;
    char folder[] = "/tmp/plexant-bench-XXXXXX";
    base = ::mkdtemp(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    });
    ::setenv("PLEXANT_USER_DATA_DIR", (base + "/user").c_str(), 0);
    ::setenv("PLEXHOST_CONFIG_DIR", (base + "/host").c_str(), 0);
    standin::ResetHost();
    standin::SetHostVersion(15, 0);
    standin::SetPluginFilePath(std::string(PLEXANT_BIN_DIR) + "/OrventoPlexantAI15.so");
    message = standin::NewMessageData();
    if (PluginMain(hostsdk::kCallerSPInterface, hostsdk::kSelectorStartup, &message) != 0)
        std::fprintf(stderr, "plug-in start-up failed\n");
    AcquireSuites(message.basicSuite);
    return base;
}

}  // namespace plexant
