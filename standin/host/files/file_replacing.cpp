// Replacing a file whole or not at all: the new content goes to a temporary
// beside it, made afresh under a name no one else holds (O_CREAT | O_EXCL |
// O_NOFOLLOW, so that a link planted at the name is refused, never written
// through), given the replaced file's mode, synced, and renamed over it; the
// folder is synced after the rename. Every failure removes the temporary
// and says what failed, on the user's file name, with the system's reason.
// A replacement holds a lock on its temporary until the rename, so that the
// temporaries of replacements that were killed are known and removed first.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "room.h"

namespace standin {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// The folder a path lies in, for syncing it: "." for a bare name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary at that name in the folder (open as `folder`) removed when
// it is a regular file, not a link, that no replacement holds locked.
void RemoveUnheld(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

// The temporaries of replacements of path that were killed: path + ".tmp",
// and path + ".tmp-PID-..." of a process that is gone.
void RemoveStaleTemporaries(const std::string& path) {
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    const size_t slash = path.rfind('/');
    const std::string name = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
    RemoveUnheld(folder, name.c_str());
    if (DIR* entries = ::fdopendir(::dup(folder))) {
        const std::string prefix = name + "-";
        while (const dirent* entry = ::readdir(entries)) {
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name + prefix.size(), &end, 10);
            if (end == entry->d_name + prefix.size() || *end != '-' || pid <= 0 || pid == ::getpid()) continue;
            if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) RemoveUnheld(folder, entry->d_name);
        }
        ::closedir(entries);
    }
    ::close(folder);
}

// The new file at that name, open for writing and locked; -1 with errno set
// when it cannot be made, EEXIST where anything lies at the name. Where the
// name no longer holds it once locked (another replacement found it not yet
// locked and removed it), it is made again.
int CreateLocked(const std::string& name) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        struct stat held {
        }, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// A new temporary beside path, open for writing and locked: path + ".tmp",
// the name the host has always used (the plug-in knows its exports'
// temporaries by it), or, where anything lies at that name, a name of its
// own; -1 with errno set when none can be made.
int MakeTemporary(const std::string& path, std::string* temporary) {
    *temporary = path + ".tmp";
    if (const int fd = CreateLocked(*temporary); fd >= 0 || errno != EEXIST) return fd;
    static std::atomic<unsigned> serial{0};
    std::mt19937_64 random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           (static_cast<uint64_t>(::getpid()) << 32));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%u-%06llx", static_cast<long>(::getpid()), serial++,
                      static_cast<unsigned long long>(random() & 0xFFFFFF));
        *temporary = path + suffix;
        const int fd = CreateLocked(*temporary);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::function<std::string(int fd)>& write, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    RemoveStaleTemporaries(path);
    std::string temporary;
    const int fd = MakeTemporary(path, &temporary);
    if (fd < 0) return fail("cannot write " + path + ": " + Reason(errno));
    // The replaced file's mode; a new file's as the process's umask gives it.
    mode_t mode = 0;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    auto abandon = [&](const std::string& what) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(what);
    };
    std::string cause;
    try {
        cause = write(fd);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (!cause.empty()) return abandon(cause);
    if (::fchmod(fd, mode) != 0) return abandon("cannot write " + path + ": " + Reason(errno));
    if (::fsync(fd) != 0) return abandon("cannot write " + path + ": " + Reason(errno));
    // The lock is held through a copy of the descriptor until the rename:
    // the close, where a file system reports a late error, is checked first.
    const int held = ::dup(fd);
    if (::close(fd) != 0) {
        const int closing = errno;
        ::unlink(temporary.c_str());
        if (held >= 0) ::close(held);
        return fail("cannot write " + path + ": " + Reason(closing));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int renaming = errno;
        ::unlink(temporary.c_str());
        if (held >= 0) ::close(held);
        return fail("cannot replace " + path + ": " + Reason(renaming));
    }
    if (held >= 0) ::close(held);
    // The rename itself survives a power cut once the folder is synced.
    if (const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool WriteAll(int fd, const char* data, size_t size, int* errorNumber) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            *errorNumber = errno;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace standin
