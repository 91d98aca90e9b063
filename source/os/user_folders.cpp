// The per-user data folder, path joining and folder creation.
#include "os/user_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "shell/errors.h"

namespace plexant {

namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && !name.empty()) path += '/';
    path += name;
    return path;
}

int32_t JoinPath(const char* folder, const char* name, char* path, size_t pathSize) {
    if (path == nullptr || pathSize == 0) return hostsdk::kBadParameterError;
    path[0] = '\0';
    if (folder == nullptr || name == nullptr) return hostsdk::kBadParameterError;
    const std::string joined = JoinPath(std::string_view(folder), std::string_view(name));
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
    for (size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || (folder[i] == '/' && i > 0)) {
            partial.assign(folder, 0, i);
            if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return UnknownError;
        }
    }
    struct stat info{};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return UnknownError;
    return 0;
}

}  // namespace plexant
