// Spool and plot files, the per-user folder they live in, and the file dialogs.
#include "engine/plot_files.h"

#include <sys/stat.h>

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

int32_t SpoolFolderFile(const char* fileName, std::string* path) {
    path->clear();
    std::string folder;
    if (const int32_t code = UserDataFolder(&folder); code != 0) return code;
    char version[16];
    std::snprintf(version, sizeof version, "AI%d", static_cast<int>(gSettings->hostMajorVersion));
    folder = JoinPath(JoinPath(JoinPath(folder, "Orvento/Plexant"), version), gSettings->language);
    if (const int32_t code = MakeFolders(folder); code != 0) return code == UnknownError ? FolderFailure(folder) : code;
    *path = JoinPath(folder, fileName);
    return 0;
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
    job.firstCopyFile = OpenFile(job.firstCopyPath, "w+b");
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
        if (!CopyPath(job.spoolPath, sizeof job.spoolPath, path)) RaiseIfError(UnknownError);
        job.spoolFile = OpenFile(job.spoolPath, "w+b");
        if (job.spoolFile == nullptr) RaiseIfError(FileWriteFailure(job.spoolPath, errno));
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
        return FileWriteFailure(gPlotJob.spoolPath, errno);
    MirrorSpoolBytes(static_cast<const char*>(bytes), length);
    return 0;
}

int32_t WriteSpoolWithFirstCopy(const std::string& bytes, const std::string& firstCopy) {
    if (bytes.empty()) return 0;
    if (gPlotJob.spoolFile == nullptr) return -1;
    if (std::fwrite(bytes.data(), 1, bytes.size(), gPlotJob.spoolFile) != bytes.size())
        return FileWriteFailure(gPlotJob.spoolPath, errno);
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
    if (std::fflush(file) != 0 || std::ferror(file) != 0) return FileWriteFailure(path, errno != 0 ? errno : EIO);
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

int32_t OpenPlotFile() {
    PlotJobState& job = gPlotJob;
    const int32_t code = CatchErrors([&] {
        std::string path;
        if (gSettings->previewOutput != 0) {
            RaiseIfError(SpoolFolderFile(kPreviewSpoolFileName, &path));
            if (!CopyPath(gSettings->previewFilePath, sizeof gSettings->previewFilePath, path))
                RaiseIfError(UnknownError);
        } else {
            char chosen[kJobPathSize];
            RaiseIfError(AskSaveFileName(Localize("<kFileOutMsg>"), kDefaultPlotFileName, chosen, sizeof chosen));
            path = chosen;
        }
        if (!CopyPath(job.plotFilePath, sizeof job.plotFilePath, path) ||
            !CopyPath(job.plotFileTempPath, sizeof job.plotFileTempPath, path + kTemporarySuffix))
            RaiseIfError(UnknownError);
        // A folder of that name would refuse the finished file only at its rename.
        struct stat info{};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            RaiseIfError(FileWriteFailure(path.c_str(), EISDIR));
        job.plotFile = OpenFile(job.plotFileTempPath, "w+b");
        if (job.plotFile == nullptr) RaiseIfError(FileWriteFailure(path.c_str(), errno));
    });
    if (code != 0) DiscardPlotFile();
    return code;
}

int32_t ClosePlotFile() {
    PlotJobState& job = gPlotJob;
    if (job.plotFile == nullptr) return 0;
    errno = 0;
    const bool closed = std::fclose(job.plotFile) == 0;
    job.plotFile = nullptr;
    if (!closed || std::rename(job.plotFileTempPath, job.plotFilePath) != 0) {
        const int32_t code = FileWriteFailure(job.plotFilePath, errno != 0 ? errno : EIO);
        std::remove(job.plotFileTempPath);
        return code;
    }
    return 0;
}

void DiscardPlotFile() {
    PlotJobState& job = gPlotJob;
    if (job.plotFile == nullptr) return;
    std::fclose(job.plotFile);
    job.plotFile = nullptr;
    std::remove(job.plotFileTempPath);
}

int32_t WritePlotFile(int length, const void* bytes) {
    if (length <= 0) return 0;
    if (gPlotJob.plotFile == nullptr) return UnknownError;
    const size_t written = std::fwrite(bytes, 1, static_cast<size_t>(length), gPlotJob.plotFile);
    return written == static_cast<size_t>(length) ? 0 : FileWriteFailure(gPlotJob.plotFilePath, errno);
}

// ---- Helpers and dialogs -------------------------------------------------------

std::FILE* OpenFile(const char* path, const char* mode) { return std::fopen(path, mode); }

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
