// The desktop opener, started with posix_spawnp and reaped later without
// blocking.
#include "os/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

// Starts the opener as a child process and keeps its pid in a shared list until waitpid has
// collected it. Each new start first sweeps that list without blocking; the shut-down wait blocks
// on it instead.
extern char** environ;

namespace plexant {
namespace {

std::vector<pid_t> gRunningOpeners;

void ReapEndedOpeners(int options) {
    std::vector<pid_t> running;
    for (pid_t pid : gRunningOpeners) {
        pid_t result;
        do result = waitpid(pid, nullptr, options);
        while (result < 0 && errno == EINTR);
        // With WNOHANG, 0 means the child still runs, so its pid stays; a collected child or an
        // error such as ECHILD drops out.
        if (result == 0) running.push_back(pid);
    }
    gRunningOpeners.swap(running);
}

}  // namespace

const char* OpenerProgram() {
    const char* program = std::getenv("PLEXANT_SHELL_OPEN");
    return program != nullptr && *program != '\0' ? program : "xdg-open";
}

int SpawnOpener(const char* target, const char* parameters) {
    ReapEndedOpeners(WNOHANG);
    const char* program = OpenerProgram();
    std::vector<char*> argv{const_cast<char*>(program), const_cast<char*>(target)};
    if (parameters != nullptr && *parameters != '\0') argv.push_back(const_cast<char*>(parameters));
    // posix_spawnp finds the end of the arguments by this null.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ);
    if (error != 0) return error;
    gRunningOpeners.push_back(pid);
    return 0;
}

void WaitForOpeners() { ReapEndedOpeners(0); }

}  // namespace plexant
