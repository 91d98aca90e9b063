// Opening a regular file to read without waiting on a pipe.
#include "os/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plexant {

namespace {

int SystemOpen(const char* path, int flags) { return ::open(path, flags); }

OpenCall gOpen = SystemOpen;

// Closes fd and answers error, which the close must not change.
int Refuse(int fd, int error) {
    ::close(fd);
    return error;
}

}  // namespace

void SetOpenCall(OpenCall call) { gOpen = call != nullptr ? call : SystemOpen; }

int OpenRegularFile(const char* path, std::FILE** file) {
    *file = nullptr;
    if (path == nullptr || *path == '\0') return ENOENT;
    // Without O_NONBLOCK the open of a pipe waits for a writer that may never come.
    const int fd = gOpen(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Refuse(fd, errno);
    if (S_ISDIR(info.st_mode)) return Refuse(fd, EISDIR);
    if (!S_ISREG(info.st_mode)) return Refuse(fd, kNotARegularFile);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return Refuse(fd, errno);
    *file = ::fdopen(fd, "rb");
    if (*file == nullptr) return Refuse(fd, errno);
    return 0;
}

}  // namespace plexant
