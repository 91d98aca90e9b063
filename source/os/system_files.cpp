// The system folder, pattern search and the desktop opener.
#include "os/system_files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

#include "os/error_codes.h"

// Looks for entries in a folder by shell pattern and hands a path to a desktop program, with
// environment variables choosing the system folder and the program. The declaration of environ
// lets that program inherit this process's whole environment.
extern char** environ;

namespace plexant {

bool SystemFolder(std::string* folder) {
    const char* dir = std::getenv("PLEXANT_SYSTEM_DIR");
    if (dir == nullptr || dir[0] == '\0') return false;
    *folder = dir;
    return true;
}

bool AnyFileMatches(const std::string& folder, const char* pattern) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        // With FNM_PERIOD a leading dot must be matched literally, so "*" does not count "." or
        // "..", which readdir also delivers.
        if (fnmatch(pattern, entry->d_name, FNM_PERIOD) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

int32_t ShellOpen(const char* path) {
    struct stat st {};
    if (path == nullptr || stat(path, &st) != 0) return FileNotFound;
    const char* opener = std::getenv("PLEXANT_SHELL_OPEN");
    if (opener == nullptr || opener[0] == '\0') opener = "xdg-open";
    // The const_casts only satisfy the argv type of posix_spawnp.
    char* argv[] = {const_cast<char*>(opener), const_cast<char*>(path), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return UnknownError;
    // The opener hands the file on and ends; reap it so that no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : UnknownError;
}

}  // namespace plexant
