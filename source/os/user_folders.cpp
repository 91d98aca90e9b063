// The per-user data folder, path joining and folder creation.
#include "os/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hostsdk/errors.h"
#include "os/error_codes.h"

namespace plexant {

namespace {

// Finds the per-user data folder, joins paths, creates folder chains and clears out temporary
// files left by processes that ended. The process id written into a temporary name by
// TemporaryFilePattern is what RemoveStaleTemporaries later parses and tests, so the two must
// agree on the ".tmp-" form. An environment variable that is set but empty counts as missing.
bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// Another process of this machine that no longer runs.
bool ProcessHasEnded(long pid) {
    // Signal 0 delivers nothing and only tests for existence. EPERM means the process runs under
    // another user, so only ESRCH counts as ended.
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && !name.empty()) path += '/';
    path += name;
    return path;
}

int32_t JoinPath(const char* folder, const char* name, char* path, size_t pathSize) {
    if (path == nullptr || pathSize == 0) return hostsdk::kBadParameterError;
    // Emptied before the other checks, so that each refusal below leaves a terminated, empty text.
    path[0] = '\0';
    if (folder == nullptr || name == nullptr) return hostsdk::kBadParameterError;
    const std::string joined = JoinPath(std::string_view(folder), std::string_view(name));
    // The terminator needs a byte too: 8 characters fit only from pathSize 9.
    if (joined.size() >= pathSize) return hostsdk::kBadParameterError;
    std::memcpy(path, joined.c_str(), joined.size() + 1);
    return 0;
}

int32_t UserDataFolder(std::string* folder) {
    folder->clear();
    if (const char* overridden = std::getenv("PLEXANT_USER_DATA_DIR"); IsSet(overridden)) {
        *folder = overridden;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); IsSet(xdg) && xdg[0] == '/') {
        *folder = xdg;  // a relative value is invalid by the XDG rules and ignored
    } else if (const char* home = std::getenv("HOME"); IsSet(home)) {
        *folder = JoinPath(home, ".local/share");
    } else {
        return UnknownError;
    }
    return 0;
}

int32_t MakeFolders(const std::string& folder) {
    if (folder.empty()) return UnknownError;
    std::string partial;
    partial.reserve(folder.size());
    // Running up to size() itself also creates the last part: "/a/b" makes "/a" at i = 2 and
    // "/a/b" at i = 4, while i > 0 skips the root.
    for (size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || (folder[i] == '/' && i > 0)) {
            partial.assign(folder, 0, i);
            if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return FileErrorCode(errno);
        }
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the result is checked to
    // be a folder.
    struct stat info{};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return UnknownError;
    return 0;
}

std::string TemporaryFilePattern(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
}

void RemoveStaleTemporaries(const std::string& path) {
    const size_t slash = path.rfind('/');
    // For a file directly under the root the slash itself must stay, or the folder would be empty.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return;
    while (const dirent* entry = ::readdir(directory)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name + prefix.size(), &end, 10);
        // Skips names without digits after the prefix or with something other than '-' behind
        // them.
        if (end == entry->d_name + prefix.size() || (*end != '-' && *end != '\0') || !ProcessHasEnded(pid)) continue;
        ::unlink(JoinPath(folder, entry->d_name).c_str());
    }
    ::closedir(directory);
}

int32_t FileErrorCode(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return kWinDiskFull;
        case EROFS: return kWinWriteProtect;
        case EACCES:
        case EPERM: return kWinCannotMake;
        default: return UnknownError;
    }
}

}  // namespace plexant
