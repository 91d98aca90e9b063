// Spool and plot files, the per-user folder they live in, the spool's lock
// and what a plot cut short left, and the file dialogs.
// Divisions: the per-user folder; the spool's lock and leftovers; spool;
// plot output file; helpers and dialogs.
#include "engine/plot_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/plot_job_state.h"
#include "engine/spool_replay.h"
#include "os/user_folders.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"

namespace plexant {

namespace {

constexpr const char* kTemporarySuffix = ".part";

// Copies text into a fixed field; false (field emptied) when it does not fit.
bool CopyPath(char* field, size_t fieldSize, const std::string& text) {
    if (text.size() >= fieldSize) {
        field[0] = '\0';
        return false;
    }
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

// The save dialog as a code: 0 with a non-empty name, UserCanceled, or the
// host's failure (kSuiteNotFoundError when the host offers no save dialog).
int32_t AskSaveFileName(const char* title, const char* defaultName, char* path, size_t pathSize) {
    if (pathSize > 0) path[0] = '\0';
    if (sAIUser == nullptr || sAIUser->SaveFileDialog == nullptr) return hostsdk::kSuiteNotFoundError;
    const hostsdk::HostError code = sAIUser->SaveFileDialog(title, defaultName, path, pathSize);
    if (code == hostsdk::kCanceledError || (code == 0 && path[0] == '\0')) return UserCanceled;
    if (code != 0 && pathSize > 0) path[0] = '\0';
    return code;
}

}  // namespace

// ---- The per-user folder ---------------------------------------------------------

int32_t FolderFailure(const std::string& folder) {
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        struct stat info{};
        if (::stat(part.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return FileWriteFailure(part.c_str(), ENOTDIR);
            continue;
        }
        const int error = errno;
        if (::mkdir(part.c_str(), 0777) != 0) return FileWriteFailure(part.c_str(), errno);
        if (error != ENOENT) return FileWriteFailure(part.c_str(), error);
    }
    return FileWriteFailure(folder.c_str(), EIO);
}

namespace {

// The spool folder's path, not made: <user data>/Orvento/Plexant/AI<major>/<language>.
int32_t SpoolFolder(std::string* folder) {
    folder->clear();
    if (const int32_t code = UserDataFolder(folder); code != 0) return code;
    char version[16];
    std::snprintf(version, sizeof version, "AI%d", static_cast<int>(gSettings->hostMajorVersion));
    *folder = JoinPath(JoinPath(JoinPath(*folder, "Orvento/Plexant"), version), gSettings->language);
    return 0;
}

}  // namespace

int32_t SpoolFolderFile(const char* fileName, std::string* path) {
    path->clear();
    std::string folder;
    if (const int32_t code = SpoolFolder(&folder); code != 0) return code;
    if (MakeFolders(folder) != 0) return InWriteFolder(FolderFailure(folder), WriteFolder::kUserData);
    *path = JoinPath(folder, fileName);
    return 0;
}

// ---- The spool's lock and leftovers ---------------------------------------------

namespace {

// The open lock file while this process holds the spool folder, -1 when not,
// and the lock file's path, removed as the lock is let go.
int gSpoolLock = -1;
std::string gSpoolLockPath;

// Whether no process holds a lock on the file open as fd (the lock is taken
// and let go again).
bool NoOneHolds(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    ::flock(fd, LOCK_UN);
    return true;
}

// Removes the regular file at path when it is the one (device, inode) and no
// running plot holds it; links and anything else are left.
void RemoveIfStale(const std::string& path, const struct stat* expected) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    struct stat named {};
    const bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                      (expected == nullptr || (opened.st_dev == expected->st_dev && opened.st_ino == expected->st_ino));
    if (same && NoOneHolds(fd) && ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        ::unlink(path.c_str());
    ::close(fd);
}

// The lock file notes the plot file's temporary while the plot writes it
// ("<device> <inode> <path>"), so that the start-up after a plot that was
// cut short removes it, wherever the user chose to plot.
void NoteTemporary(int fd, const char* path) {
    if (gSpoolLock < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return;
    char note[kJobPathSize + 64];
    const int length = std::snprintf(note, sizeof note, "%llu %llu %s\n", static_cast<unsigned long long>(info.st_dev),
                                     static_cast<unsigned long long>(info.st_ino), path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof note) return;
    if (::ftruncate(gSpoolLock, 0) == 0) (void)!::pwrite(gSpoolLock, note, static_cast<size_t>(length), 0);
}

void ClearNote() {
    if (gSpoolLock >= 0) (void)!::ftruncate(gSpoolLock, 0);
}

// Removes the temporary the lock file notes, when it is still that file and
// no plot holds it.
void RemoveNotedTemporary(int lock) {
    char note[kJobPathSize + 64] = {};
    const ssize_t length = ::pread(lock, note, sizeof note - 1, 0);
    if (length <= 0) return;
    unsigned long long device = 0, inode = 0;
    int pathAt = 0;
    if (std::sscanf(note, "%llu %llu %n", &device, &inode, &pathAt) != 2 || pathAt <= 0) return;
    std::string path(note + pathAt);
    if (!path.empty() && path.back() == '\n') path.pop_back();
    if (path.empty()) return;
    struct stat expected {};
    expected.st_dev = static_cast<dev_t>(device);
    expected.st_ino = static_cast<ino_t>(inode);
    RemoveIfStale(path, &expected);
}

// The lock file at path, opened (made when missing) and locked without
// waiting; -1 with errno set when it cannot be. Its holder removes the file
// before letting go, so a lock counts only on the file the path still names:
// a lock taken on one that was removed meanwhile is taken again on the new one.
int TakeSpoolLock(const std::string& path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            return fd;
        ::close(fd);
    }
    errno = EWOULDBLOCK;
    return -1;
}

// Removes the lock file and lets go of its lock.
void ReleaseSpoolLock(int fd, const std::string& path) {
    ::unlink(path.c_str());
    ::close(fd);
}

}  // namespace

int32_t LockSpool() {
    if (gSpoolLock >= 0) return PlotRunning;
    std::string path;
    if (const int32_t code = SpoolFolderFile(kSpoolLockFileName, &path); code != 0) return code;
    // A start-up's tidy-up holds the lock for a moment only: a plot holds it
    // for longer than the tenth of a second this waits.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = TakeSpoolLock(path);
        if (fd >= 0) {
            gSpoolLock = fd;
            gSpoolLockPath = path;
            return 0;
        }
        const int error = errno;
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS) {
            // A folder whose file system keeps no locks is plotted in as before.
            ::unlink(path.c_str());
            return 0;
        }
        if (error != EWOULDBLOCK && error != EINTR)
            return FileWriteFailure(path.c_str(), error, WriteFolder::kUserData);
        ::usleep(5000);
    }
    return PlotRunning;
}

void UnlockSpool() {
    if (gSpoolLock < 0) return;
    ReleaseSpoolLock(gSpoolLock, gSpoolLockPath);
    gSpoolLock = -1;
    gSpoolLockPath.clear();
}

void TidyPlotLeftovers() {
    std::string folder;
    struct stat info {};
    if (gSettings == nullptr || SpoolFolder(&folder) != 0 || ::stat(folder.c_str(), &info) != 0 ||
        !S_ISDIR(info.st_mode))
        return;
    const std::string path = JoinPath(folder, kSpoolLockFileName);
    const int lock = TakeSpoolLock(path);
    if (lock < 0) return;
    for (const char* name : {kSpoolFileName, kRewrittenSpoolFileName, kFirstCopyFileName})
        RemoveIfStale(JoinPath(folder, name), nullptr);
    RemoveNotedTemporary(lock);
    ReleaseSpoolLock(lock, path);
}

// ---- Spool -----------------------------------------------------------------

// The stdio buffers of the open spool file and its first copy. The spool is
// written a segment at a time and read back a window at a time: a buffer of
// several windows makes a quarter of the system calls the default one does.
namespace {
char gSpoolBuffer[kSpoolFileBufferSize];
char gFirstCopyBuffer[kSpoolFileBufferSize];

void CloseFirstCopyFile() {
    PlotJobState& job = gPlotJob;
    if (job.firstCopyFile == nullptr) return;
    std::fclose(job.firstCopyFile);
    job.firstCopyFile = nullptr;
    std::remove(job.firstCopyPath);
}

// The first copy's file beside the spool; without it the spool is replayed in full.
void OpenFirstCopyFile() {
    PlotJobState& job = gPlotJob;
    CloseFirstCopyFile();
    std::string path;
    if (SpoolFolderFile(kFirstCopyFileName, &path) != 0 || !CopyPath(job.firstCopyPath, sizeof job.firstCopyPath, path))
        return;
    job.firstCopyFile = OpenScratchFile(job.firstCopyPath);
    if (job.firstCopyFile != nullptr)
        std::setvbuf(job.firstCopyFile, gFirstCopyBuffer, _IOFBF, sizeof gFirstCopyBuffer);
}

}  // namespace

int32_t OpenSpool() {
    PlotJobState& job = gPlotJob;
    // A spool still open may be using the buffer: the new one then has the default buffer.
    const bool bufferFree = job.spoolFile == nullptr;
    const int32_t code = CatchErrors([&] {
        std::string path;
        RaiseIfError(SpoolFolderFile(kSpoolFileName, &path));
        if (!CopyPath(job.spoolPath, sizeof job.spoolPath, path))
            RaiseIfError(FileWriteFailure(path.c_str(), ENAMETOOLONG, WriteFolder::kUserData));
        job.spoolFile = OpenScratchFile(job.spoolPath);
        if (job.spoolFile == nullptr) RaiseIfError(FileWriteFailure(job.spoolPath, errno, WriteFolder::kUserData));
        if (bufferFree) std::setvbuf(job.spoolFile, gSpoolBuffer, _IOFBF, sizeof gSpoolBuffer);
        OpenFirstCopyFile();
        StartFirstCopy();
    });
    if (code != 0) CloseSpool();
    return code;
}

int32_t CloseSpool() {
    PlotJobState& job = gPlotJob;
    CloseFirstCopyFile();
    EndFirstCopy();
    if (job.spoolFile == nullptr) return 0;
    std::fclose(job.spoolFile);
    job.spoolFile = nullptr;
    std::remove(job.spoolPath);
    return 0;
}

int32_t WriteSpool(const void* bytes, int length) {
    if (length <= 0) return 0;
    if (gPlotJob.spoolFile == nullptr) return -1;
    if (std::fwrite(bytes, 1, static_cast<size_t>(length), gPlotJob.spoolFile) != static_cast<size_t>(length))
        return FileWriteFailure(gPlotJob.spoolPath, errno, WriteFolder::kUserData);
    MirrorSpoolBytes(static_cast<const char*>(bytes), length);
    return 0;
}

int32_t WriteSpoolWithFirstCopy(const std::string& bytes, const std::string& firstCopy) {
    if (bytes.empty()) return 0;
    if (gPlotJob.spoolFile == nullptr) return -1;
    if (std::fwrite(bytes.data(), 1, bytes.size(), gPlotJob.spoolFile) != bytes.size())
        return FileWriteFailure(gPlotJob.spoolPath, errno, WriteFolder::kUserData);
    AddFirstCopy(firstCopy);
    return 0;
}

bool WriteFirstCopyFile(const void* bytes, size_t length) {
    std::FILE* file = gPlotJob.firstCopyFile;
    if (file == nullptr) return false;
    if (length == 0 || std::fwrite(bytes, 1, length, file) == length) return true;
    CloseFirstCopyFile();
    return false;
}

bool FinishFirstCopyFile(int* size) {
    *size = 0;
    std::FILE* file = gPlotJob.firstCopyFile;
    if (file == nullptr) return false;
    const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    const long end = written && std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (end < 0 || end > INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        CloseFirstCopyFile();
        return false;
    }
    *size = static_cast<int>(end);
    return true;
}

int32_t ReadFirstCopyFile(void* buffer, int n, int* count) {
    *count = 0;
    if (gPlotJob.firstCopyFile == nullptr || n <= 0) return -1;
    *count = static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(n), gPlotJob.firstCopyFile));
    return *count > 0 ? 0 : -1;
}

int32_t FinishSpool() { return FlushScratchFile(gPlotJob.spoolFile, gPlotJob.spoolPath); }

int32_t FlushScratchFile(std::FILE* file, const char* path) {
    if (file == nullptr) return UnknownError;
    errno = 0;
    if (std::fflush(file) != 0 || std::ferror(file) != 0)
        return FileWriteFailure(path, errno != 0 ? errno : EIO, WriteFolder::kUserData);
    return 0;
}

int32_t ReadSpool(void* buffer, int n, int* count) {
    *count = 0;
    if (gPlotJob.spoolFile == nullptr || n <= 0) return -1;
    *count = static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(n), gPlotJob.spoolFile));
    return *count > 0 ? 0 : -1;
}

int32_t RewindSpool() {
    if (gPlotJob.spoolFile != nullptr) std::fseek(gPlotJob.spoolFile, 0, SEEK_SET);
    return 0;
}

int32_t SpoolSize(int* size) {
    *size = 0;
    if (gPlotJob.spoolFile == nullptr) return 0;
    std::fseek(gPlotJob.spoolFile, 0, SEEK_END);
    const long position = std::ftell(gPlotJob.spoolFile);
    *size = position < 0 ? 0 : static_cast<int>(position);
    return 0;
}

void ReplaceSpool(std::FILE* stream, const char* path) {
    if (gPlotJob.spoolFile != nullptr) {
        std::fclose(gPlotJob.spoolFile);
        std::remove(gPlotJob.spoolPath);
    }
    gPlotJob.spoolFile = stream;
    CopyUtf8Cut(gPlotJob.spoolPath, sizeof gPlotJob.spoolPath, path);
}

// ---- Plot output file ------------------------------------------------------------

namespace {

// The plot file's temporary beside path, made afresh (never through a
// link) and opened for reading and writing, locked as a running plot's:
// path + ".part", after a regular file there that no running plot holds
// (an ended plot's) is removed; where anything else lies there, a name of
// its own, path + ".part-<process id>-<n>". -1 with errno set when none can
// be made, or when the name does not fit the job's field.
int MakePlotFileTemporary(const std::string& path, char (&temporary)[kJobPathSize]) {
    const std::string part = path + kTemporarySuffix;
    const auto make = [&temporary](const std::string& name) {
        if (!CopyPath(temporary, sizeof temporary, name)) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const int fd = ::open(temporary, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
        return fd;
    };
    int fd = make(part);
    if (fd >= 0 || errno != EEXIST) return fd;
    RemoveIfStale(part, nullptr);
    fd = make(part);
    for (unsigned n = 1; fd < 0 && errno == EEXIST && n <= 100; ++n)
        fd = make(part + "-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    return fd;
}

}  // namespace

int32_t OpenPlotFile() {
    PlotJobState& job = gPlotJob;
    const int32_t code = CatchErrors([&] {
        std::string path;
        if (gSettings->previewOutput != 0) {
            RaiseIfError(SpoolFolderFile(kPreviewSpoolFileName, &path));
            if (!CopyPath(gSettings->previewFilePath, sizeof gSettings->previewFilePath, path))
                RaiseIfError(FileWriteFailure(path.c_str(), ENAMETOOLONG, WriteFolder::kUserData));
        } else {
            char chosen[kJobPathSize];
            RaiseIfError(AskSaveFileName(Localize("<kFileOutMsg>"), kDefaultPlotFileName, chosen, sizeof chosen));
            path = chosen;
        }
        const WriteFolder folder = gSettings->previewOutput != 0 ? WriteFolder::kUserData : WriteFolder::kAnyFolder;
        if (!CopyPath(job.plotFilePath, sizeof job.plotFilePath, path))
            RaiseIfError(FileWriteFailure(path.c_str(), ENAMETOOLONG, folder));
        // A folder of that name would refuse the finished file only at its rename.
        struct stat info{};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            RaiseIfError(FileWriteFailure(path.c_str(), EISDIR, folder));
        const int fd = MakePlotFileTemporary(path, job.plotFileTempPath);
        if (fd < 0) {
            const int error = errno;
            job.plotFileTempPath[0] = '\0';
            RaiseIfError(FileWriteFailure(path.c_str(), error, folder));
        }
        job.plotFile = ::fdopen(fd, "w+b");
        if (job.plotFile == nullptr) {
            const int error = errno;
            ::close(fd);
            ::unlink(job.plotFileTempPath);
            RaiseIfError(FileWriteFailure(path.c_str(), error, folder));
        }
        NoteTemporary(fd, job.plotFileTempPath);
    });
    if (code != 0) DiscardPlotFile();
    return code;
}

int32_t ClosePlotFile() {
    PlotJobState& job = gPlotJob;
    if (job.plotFile == nullptr) return 0;
    const WriteFolder folder = gSettings->previewOutput != 0 ? WriteFolder::kUserData : WriteFolder::kAnyFolder;
    errno = 0;
    // Synced before the rename, so that the name never stands for a file the disk does not hold whole.
    const bool flushed = std::fflush(job.plotFile) == 0 && ::fsync(::fileno(job.plotFile)) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(job.plotFile) == 0 && flushed;
    job.plotFile = nullptr;
    if (!closed || std::rename(job.plotFileTempPath, job.plotFilePath) != 0) {
        const int error = !flushed && flushError != 0 ? flushError : errno != 0 ? errno : EIO;
        const int32_t code = FileWriteFailure(job.plotFilePath, error, folder);
        std::remove(job.plotFileTempPath);
        ClearNote();
        return code;
    }
    ClearNote();
    // The rename itself lasts once the folder is synced.
    const std::string named = job.plotFilePath;
    const size_t slash = named.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : named.substr(0, slash);
    if (const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return 0;
}

void DiscardPlotFile() {
    PlotJobState& job = gPlotJob;
    if (job.plotFile == nullptr) return;
    std::fclose(job.plotFile);
    job.plotFile = nullptr;
    std::remove(job.plotFileTempPath);
    ClearNote();
}

int32_t WritePlotFile(int length, const void* bytes) {
    if (length <= 0) return 0;
    if (gPlotJob.plotFile == nullptr) return UnknownError;
    const size_t written = std::fwrite(bytes, 1, static_cast<size_t>(length), gPlotJob.plotFile);
    if (written == static_cast<size_t>(length)) return 0;
    return FileWriteFailure(gPlotJob.plotFilePath, errno,
                            gSettings->previewOutput != 0 ? WriteFolder::kUserData : WriteFolder::kAnyFolder);
}

// ---- Helpers and dialogs -------------------------------------------------------

std::FILE* OpenFile(const char* path, const char* mode) { return std::fopen(path, mode); }

std::FILE* OpenScratchFile(const char* path) {
    const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "w+b");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

int ChooseSaveFileNative(const char* title, const char* defaultName, char* path, size_t pathSize) {
    // This platform's system dialog is the host's own.
    return AskSaveFileName(title, defaultName, path, pathSize) == 0 ? 1 : 0;
}

int ChooseOpenFile(const char* title, char* path, size_t pathSize) {
    if (pathSize > 0) path[0] = '\0';
    if (sAIUser == nullptr || sAIUser->OpenFileDialog == nullptr) return 0;
    if (sAIUser->OpenFileDialog(title, path, pathSize) != 0 || path[0] == '\0') {
        if (pathSize > 0) path[0] = '\0';
        return 0;
    }
    return 1;
}

int ChooseSaveFile(const char* title, const char* defaultName, char* path, size_t pathSize) {
    return AskSaveFileName(title, defaultName, path, pathSize) == 0 ? 1 : 0;
}

}  // namespace plexant
