// The host-15 plug-in started once per benchmark program on a fresh stand-in
// host, its suites held for the benchmarks that call its functions directly.
// Its per-user files and the host's store lie in a temporary folder removed
// when the program ends.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/plugin_main.h"
#include "host/face/standin_host.h"
#include "host/runtime/room.h"
#include "shell/suites.h"
#include "support/temp_folder.h"

namespace plexant {

// Answers the temporary folder the files of the run lie in.
inline const std::string& StartPlugin() {
    static const testing::TempFolder folder("plexant-bench");
    static bool started = false;
    if (started) return folder.path();
    started = true;
    ::setenv("PLEXANT_USER_DATA_DIR", folder.File("user").c_str(), 0);
    ::setenv("PLEXHOST_CONFIG_DIR", folder.File("host").c_str(), 0);
    standin::ResetHost();
    standin::SetHostVersion(15, 0);
    standin::SetPluginFilePath(std::string(PLEXANT_BIN_DIR) + "/OrventoPlexantAI15.so");
    static hostsdk::MessageData message = standin::NewMessageData();
    if (PluginMain(hostsdk::kCallerSPInterface, hostsdk::kSelectorStartup, &message) != 0)
        std::fprintf(stderr, "plug-in start-up failed\n");
    AcquireSuites(message.basicSuite);
    return folder.path();
}

}  // namespace plexant
