// What the harnesses of the plug-in's parsers share: the stand-in host made
// once, the plug-in started with the resources of the source tree as its
// folder and a per-user folder of its own, and its suites held, as a message
// would hold them, for as long as the harness runs.
#pragma once
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/plugin_main.h"
#include "host/face/standin_host.h"
#include "host/runtime/room.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant::fuzz {

// Starts the plug-in on the first call; false when start-up failed.
inline bool StartPlugin() {
    static const bool started = [] {
        char folder[] = "/tmp/plexant-fuzz-XXXXXX";
        if (::mkdtemp(folder) == nullptr) return false;
        ::setenv("PLEXANT_USER_DATA_DIR", folder, 1);
        ::setenv("PLEXANT_COM_DIR", folder, 1);
        standin::ResetHost();
        standin::SetHostVersion(PLEXANT_HOST_VERSION, 0);
        standin::SetPluginFilePath(PLEXANT_SOURCE_DIR "/resources/OrventoPlexantAI.so");
        static hostsdk::MessageData message = standin::NewMessageData();
        if (PluginMain(hostsdk::kCallerSPInterface, hostsdk::kSelectorStartup, &message) != 0) return false;
        AcquireSuites(message.basicSuite);  // held from here on
        return gSettings != nullptr;
    }();
    return started;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
}

// A finding: the harness stops with the input saved by libFuzzer.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "oracle failed: %s\n", what);
    std::abort();
}

}  // namespace plexant::fuzz
