// The hot folder opened once, and its files reached through the descriptor.
#include "ripexport/hot_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "os/user_folders.h"

namespace plexant {
namespace {

// Resolves a folder's path once and does the later file work relative to the descriptor kept from
// that. New files start in CreateExclusive; CreateUnique calls it with random suffixes until a
// name is free, and CreateWhole uses both to put synced contents under a fixed name.
// RenameWithoutReplacing is the publishing step, with fallbacks for file systems that lack the
// atomic call. Listing and reading admit regular files only, judged without following links.
// Callers check IsOpen first, as the descriptor is -1 after a failed open.
constexpr int kUniqueTries = 100;

// Six characters of [A-Za-z0-9], from the system's random source where it answers.
std::string RandomSuffix() {
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned counter = 0;
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // The counter changes the seed between two calls that read the same clock value, and the
        // process id separates processes.
        unsigned long mixed = static_cast<unsigned long>(now.tv_nsec) ^ static_cast<unsigned long>(::getpid()) << 20 ^
                              ++counter * 2654435761u;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(mixed);
            mixed = mixed >> 8 | mixed << 56;
            mixed *= 6364136223846793005u;
        }
    }
    std::string suffix;
    // The terminating NUL is left out of the divisor, so it is 62: byte 200 gives index 14, "O".
    for (unsigned char byte : bytes) suffix += kCharacters[byte % (sizeof kCharacters - 1)];
    return suffix;
}

// Writes bytes to the file open as fd, syncs and closes it: 0 or the errno
// (a short write to a file is a full disk).
int WriteSyncAndClose(int fd, const std::string& bytes) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    int error = written == static_cast<ssize_t>(bytes.size()) ? 0 : written < 0 ? errno : ENOSPC;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // The descriptor is closed even after a failure, but an earlier error is the one reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

std::vector<std::string> FolderEntryNames(int fd) {
    std::vector<std::string> names;
    // Opening "." anew gives the listing its own read position and leaves the caller's fd open
    // when closedir runs; a duplicate would share the position, and a second listing could come
    // back empty.
    const int listing = fd >= 0 ? ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    DIR* directory = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (directory == nullptr) {
        // fdopendir takes over the descriptor only on success.
        if (listing >= 0) ::close(listing);
        return names;
    }
    while (const dirent* entry = ::readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(directory);
    return names;
}

HotFolder::HotFolder(const std::string& path) : path_(path) {
    fd_ = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    error_ = fd_ >= 0 ? 0 : path.empty() ? ENOENT : errno;
}

HotFolder::~HotFolder() {
    if (fd_ >= 0) ::close(fd_);
}

std::string HotFolder::PathOf(const std::string& name) const { return JoinPath(path_, name); }

std::vector<std::string> HotFolder::RegularFiles() const {
    std::vector<std::string> names;
    for (std::string& name : FolderEntryNames(fd_)) {
        struct stat info {};
        // An entry that vanished since the listing fails here and is skipped.
        if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            names.push_back(std::move(name));
    }
    return names;
}

bool HotFolder::Has(const std::string& name) const {
    struct stat info {};
    // A link counts as present even when its target is missing.
    return ::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

int HotFolder::CreateExclusive(const std::string& name) const {
    // Read access is needed too: the job writer wraps this descriptor in a "w+b" stream.
    return ::openat(fd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

int HotFolder::CreateUnique(const std::string& prefix, std::string* name) const {
    for (int tries = 0;; ++tries) {
        *name = prefix + RandomSuffix();
        const int fd = CreateExclusive(*name);
        // Only a taken name is worth another try; other errors return at once, with errno left for
        // the caller.
        if (fd >= 0 || errno != EEXIST || tries == kUniqueTries) {
            if (fd < 0) name->clear();
            return fd;
        }
    }
}

int HotFolder::CreateWhole(const std::string& name, const std::string& bytes, const std::string& draftPrefix) const {
    std::string draft;
    const int fd = CreateUnique(draftPrefix, &draft);
    if (fd < 0) return errno;
    int error = WriteSyncAndClose(fd, bytes);
    // linkat fails with EEXIST on a taken name, so it both tests and publishes in one step.
    if (error == 0 && ::linkat(fd_, draft.c_str(), fd_, name.c_str(), 0) != 0) error = errno;
    // After a successful link the contents live on under the final name.
    Remove(draft);
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) return error;
    const int made = CreateExclusive(name);
    if (made < 0) return errno;
    error = WriteSyncAndClose(made, bytes);
    // This call created the name, so removing it cannot hit another's file.
    if (error != 0) Remove(name);
    return error;
}

int HotFolder::OpenRegular(const std::string& name) const {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
    const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    // The check is on the opened descriptor, so a swap of the name cannot change its answer.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool HotFolder::ReadSmallFile(const std::string& name, size_t limit, std::string* bytes) const {
    bytes->clear();
    const int fd = OpenRegular(name);
    if (fd < 0) return false;
    bytes->resize(limit);
    size_t got = 0;
    bool failed = false;
    while (got < limit) {
        const ssize_t n = ::read(fd, bytes->data() + got, limit - got);
        if (n > 0) got += static_cast<size_t>(n);
        else if (n == 0) break;
        else if (errno != EINTR) {
            failed = true;
            break;
        }
    }
    ::close(fd);
    // A longer file is cut without notice: with limit 512, a 600-byte file yields 512 bytes and
    // true.
    bytes->resize(got);
    return !failed;
}

int HotFolder::RenameWithoutReplacing(const std::string& from, const std::string& to) const {
    if (::renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These codes mean the flag is unsupported; others, EEXIST among them, are final.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    if (::linkat(fd_, from.c_str(), fd_, to.c_str(), 0) == 0) {
        ::unlinkat(fd_, from.c_str(), 0);
        return 0;
    }
    // EEXIST from the link must return here, before the plain rename, which would replace the
    // target.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    if (Has(to)) return EEXIST;
    return ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0 ? 0 : errno;
}

void HotFolder::Remove(const std::string& name) const {
    // The name is empty when a job part was never created, as DiscardJobFile may pass it.
    if (!name.empty()) ::unlinkat(fd_, name.c_str(), 0);
}

}  // namespace plexant
