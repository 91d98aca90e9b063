// The marks of an export's files (machine, process, the process's start),
// the claims and parts they name, the staging folders of the host's EPS
// files, and the tidy-up at start-up.
#include "ripexport/export_leftovers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/user_folders.h"
#include "ripexport/hot_folder.h"
#include "ripexport/job_file_writer.h"
#include "shell/errors.h"
#include "shell/settings_block.h"

namespace plexant {
namespace {

constexpr std::string_view kPartMark = ".part-";
constexpr std::string_view kClaimExtension = ".claim";
constexpr std::string_view kStagingPrefix = "Export-";
constexpr size_t kStampLength = 17;
constexpr size_t kRandomLength = 6;
// The staged note of the export's hot folder.
constexpr const char* kHotFolderNote = "HotFolder";
constexpr size_t kHotFolderNoteLimit = 4096;

std::string ThisHostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

// "m" and the FNV-1a hash of the boot id and the pid namespace: what makes
// a process id and a start mean one process. Read once: a process keeps
// its pid namespace, and the boot lasts as long as the process.
const std::string& ThisMachine() {
    static const std::string machine = [] {
        std::string identity;
        if (std::FILE* file = std::fopen("/proc/sys/kernel/random/boot_id", "r")) {
            char text[64] = {};
            identity = std::fgets(text, sizeof text, file) != nullptr ? text : "";
            std::fclose(file);
        }
        char space[64] = {};
        const ssize_t length = ::readlink("/proc/self/ns/pid", space, sizeof space - 1);
        identity += "\n" + std::string(space, length > 0 ? static_cast<size_t>(length) : 0);
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : identity) hash = (hash ^ c) * 1099511628211ull;
        char text[24];
        std::snprintf(text, sizeof text, "m%016llx", static_cast<unsigned long long>(hash));
        return std::string(text);
    }();
    return machine;
}

// The start of a process as /proc counts it (field 22 of its stat, clock
// ticks since boot); "" when it cannot be read.
std::string ProcessStart(long pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return "";
    char text[1024];
    const size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    // The name in parentheses may hold spaces and parentheses: the fields count from the last ")".
    const char* at = std::strrchr(text, ')');
    if (at == nullptr) return "";
    ++at;
    for (int field = 3; field < 22 && at != nullptr; ++field) at = std::strchr(at + 1, ' ');
    if (at == nullptr) return "";
    ++at;
    const size_t digits = std::strspn(at, "0123456789");
    return digits == 0 ? "" : std::string(at, digits);
}

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsMachine(std::string_view text) {
    return text.size() == 17 && text[0] == 'm' && text.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
}

// A mark as ExportOwnerMark makes it; the host name may hold "-", so the
// fields are read from the end.
struct Owner {
    std::string machine;
    long pid = 0;
    std::string start;
};

// The field after the last "-" of *rest, which loses it; "" when none.
std::string_view TakeLastField(std::string_view* rest) {
    const size_t dash = rest->rfind('-');
    if (dash == std::string_view::npos) return {};
    const std::string_view field = rest->substr(dash + 1);
    *rest = rest->substr(0, dash);
    return field;
}

bool ParseOwner(std::string_view mark, Owner* owner) {
    std::string_view rest = mark;
    const std::string_view start = TakeLastField(&rest), pid = TakeLastField(&rest), machine = TakeLastField(&rest);
    if (!IsDigits(start) || !IsDigits(pid) || pid.size() > 18 || !IsMachine(machine) || rest.empty()) return false;
    owner->machine = std::string(machine);
    owner->pid = std::strtol(std::string(pid).c_str(), nullptr, 10);
    owner->start = std::string(start);
    return owner->pid > 0;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// An EPS file an export stages ("<17 digits>.tvxcps" or ".tvxpps"), or the
// host's temporary of one (".tmp" after it).
bool IsStagedEps(std::string_view name) {
    if (EndsWith(name, ".tmp")) name.remove_suffix(4);
    if (!EndsWith(name, ".tvxcps") && !EndsWith(name, ".tvxpps")) return false;
    name.remove_suffix(7);
    return name.size() == kStampLength && IsDigits(name);
}

int32_t PlexantDataFolder(std::string* folder) {
    if (const int32_t code = UserDataFolder(folder); code != 0) return code;
    *folder = JoinPath(*folder, "Orvento/Plexant");
    return 0;
}

// Mends the hot folder an ended export noted in its staging folder name (in
// the folder open as parent), then removes what the export staged there; the
// folder itself goes when nothing else is in it.
void TidyStagingFolder(int parent, const char* name) {
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;  // a link or no folder: not an export's
    const int note = ::openat(fd, kHotFolderNote, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (note >= 0) {
        struct stat info {};
        std::string hot(kHotFolderNoteLimit, '\0');
        const ssize_t length =
            ::fstat(note, &info) == 0 && S_ISREG(info.st_mode) ? ::read(note, hot.data(), hot.size()) : -1;
        ::close(note);
        hot.resize(length > 0 ? static_cast<size_t>(length) : 0);
        if (!hot.empty()) TidyHotFolder(HotFolder(hot));
    }
    for (const std::string& file : FolderEntryNames(fd)) {
        struct stat info {};
        const bool ours = IsStagedEps(file) || file == kHotFolderNote;
        if (ours && ::fstatat(fd, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(fd, file.c_str(), 0);
    }
    ::close(fd);
    ::unlinkat(parent, name, AT_REMOVEDIR);  // stays when it holds anything else
}

}  // namespace

std::string ExportOwnerMark() {
    const std::string start = ProcessStart(::getpid());
    return ThisHostName() + "-" + ThisMachine() + "-" + std::to_string(::getpid()) + "-" +
           (start.empty() ? "0" : start);
}

bool IsEndedOwner(std::string_view mark) {
    Owner owner;
    if (!ParseOwner(mark, &owner) || owner.machine != ThisMachine()) return false;
    const bool idInUse = owner.pid == ::getpid() || ::kill(static_cast<pid_t>(owner.pid), 0) == 0 || errno != ESRCH;
    if (!idInUse) return true;
    if (owner.start == "0") return false;  // a start not known: the id tells all
    const std::string start = ProcessStart(owner.pid);
    return !start.empty() && start != owner.start;
}

std::string JobPartPrefix(const std::string& stem) {
    return "." + stem + std::string(kPartMark) + ExportOwnerMark() + "-";
}

bool ParseJobPart(const std::string& name, JobPart* part) {
    // The stem never holds the part mark; the host name in the owner mark may.
    const size_t mark = name.find(kPartMark, 1);
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2 ||
        name.size() < mark + kPartMark.size() + kRandomLength + 2 || name[name.size() - kRandomLength - 1] != '-')
        return false;
    const size_t ownerAt = mark + kPartMark.size();
    part->stem = name.substr(1, mark - 1);
    part->owner = name.substr(ownerAt, name.size() - kRandomLength - 1 - ownerAt);
    part->leftOver = IsEndedOwner(part->owner);
    return true;
}

std::string JobClaimName(const std::string& pair, const std::string& stamp) {
    return ".KRW_" + pair + "_" + stamp + std::string(kClaimExtension);
}

bool ParseJobClaim(const std::string& name, std::string* pair, std::string* stamp) {
    // ".KRW_" pair "_" stamp ".claim"
    constexpr size_t kLength = 5 + 2 + 1 + kStampLength + kClaimExtension.size();
    if (name.size() != kLength || name.compare(0, 5, ".KRW_") != 0 || name[7] != '_' ||
        !EndsWith(name, kClaimExtension) || !IsDigits(std::string_view(name).substr(5, 2)) ||
        !IsDigits(std::string_view(name).substr(8, kStampLength)))
        return false;
    *pair = name.substr(5, 2);
    *stamp = name.substr(8, kStampLength);
    return true;
}

int32_t ExportStagingFolder(std::string* folder) {
    if (const int32_t code = PlexantDataFolder(folder); code != 0) return code;
    *folder = JoinPath(*folder, std::string(kStagingPrefix) + ExportOwnerMark());
    return 0;
}

int32_t RecordStagedHotFolder(const std::string& staging, const std::string& hotFolder) {
    const std::string path = JoinPath(staging, kHotFolderNote);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return FileWriteFailure(path.c_str(), errno, WriteFolder::kUserData);
    const ssize_t written = ::write(fd, hotFolder.data(), hotFolder.size());
    // A short write to a file is a full disk.
    int failed = written == static_cast<ssize_t>(hotFolder.size()) ? 0 : written < 0 ? errno : ENOSPC;
    // On the disk before the first job is published: a machine that goes down then still knows where to mend.
    if (failed == 0 && ::fsync(fd) != 0) failed = errno;
    if (::close(fd) != 0 && failed == 0) failed = errno;
    return failed == 0 ? 0 : FileWriteFailure(path.c_str(), failed, WriteFolder::kUserData);
}

void RemoveStagingFolder(const std::string& staging) {
    ::unlink(JoinPath(staging, kHotFolderNote).c_str());
    ::rmdir(staging.c_str());
}

void TidyStagingFolders() {
    std::string parent;
    if (PlexantDataFolder(&parent) != 0) return;
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    for (const std::string& name : FolderEntryNames(fd)) {
        if (name.compare(0, kStagingPrefix.size(), kStagingPrefix) == 0 &&
            IsEndedOwner(std::string_view(name).substr(kStagingPrefix.size())))
            TidyStagingFolder(fd, name.c_str());
    }
    ::close(fd);
}

void TidyExportLeftovers() {
    TidyStagingFolders();
    if (gSettings == nullptr) return;
    const SettingsBlock& s = *gSettings;
    TidyHotFolder(HotFolder(s.dylOutputPath));
    for (int k = 0; k < kHotFolderHistoryCount; ++k) {
        if (std::strcmp(s.dylOutputPathHistory[k], s.dylOutputPath) != 0)
            TidyHotFolder(HotFolder(s.dylOutputPathHistory[k]));
    }
}

}  // namespace plexant
