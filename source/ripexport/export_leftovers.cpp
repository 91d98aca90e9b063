// The marks of an export's files (machine, process, the process's start),
// the staging folders of the host's EPS files, and the tidy-up at start-up.
#include "ripexport/export_leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "os/user_folders.h"
#include "ripexport/job_file_writer.h"
#include "shell/settings_block.h"

namespace plexant {
namespace {

constexpr std::string_view kPartMark = ".part-";
constexpr std::string_view kStagingPrefix = "Export-";

std::string ThisHostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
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

// A mark as ExportOwnerMark makes it; the host name may hold "-", so the
// numbers are read from the end.
struct Owner {
    std::string host;
    long pid = 0;
    std::string start;  // "" for a mark of the form before the start was carried
};

bool ParseOwner(std::string_view mark, bool withStart, Owner* owner) {
    std::string_view rest = mark;
    if (withStart) {
        const size_t dash = rest.rfind('-');
        if (dash == std::string_view::npos || !IsDigits(rest.substr(dash + 1))) return false;
        owner->start = std::string(rest.substr(dash + 1));
        rest = rest.substr(0, dash);
    }
    const size_t dash = rest.rfind('-');
    if (dash == std::string_view::npos || dash == 0 || !IsDigits(rest.substr(dash + 1)) || dash + 1 + 18 < rest.size())
        return false;
    owner->pid = std::strtol(std::string(rest.substr(dash + 1)).c_str(), nullptr, 10);
    owner->host = std::string(rest.substr(0, dash));
    return owner->pid > 0;
}

// A process of this machine that no longer runs: its id is free, or taken
// by a process that started at another time.
bool HasEnded(const Owner& owner) {
    if (owner.host != ThisHostName()) return false;
    const bool idInUse = owner.pid == ::getpid() || ::kill(static_cast<pid_t>(owner.pid), 0) == 0 || errno != ESRCH;
    if (!idInUse) return true;
    if (owner.start.empty() || owner.start == "0") return false;  // a start not known: the id tells all
    const std::string start = ProcessStart(owner.pid);
    return !start.empty() && start != owner.start;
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
    return name.size() == 17 && IsDigits(name);
}

int32_t PlexantDataFolder(std::string* folder) {
    if (const int32_t code = UserDataFolder(folder); code != 0) return code;
    *folder = JoinPath(*folder, "Orvento/Plexant");
    return 0;
}

}  // namespace

std::string ExportOwnerMark() {
    const std::string start = ProcessStart(::getpid());
    return ThisHostName() + "-" + std::to_string(::getpid()) + "-" + (start.empty() ? "0" : start);
}

std::string JobPartPattern(const std::string& folder, const std::string& stem) {
    return JoinPath(folder, "." + stem + std::string(kPartMark) + ExportOwnerMark() + "-XXXXXX");
}

bool ParseJobPart(const std::string& name, JobPart* part) {
    const size_t mark = name.rfind(kPartMark);
    const size_t random = name.rfind('-');
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2 || random == std::string::npos ||
        random < mark + kPartMark.size() || random + 1 == name.size())
        return false;
    const std::string_view owner =
        std::string_view(name).substr(mark + kPartMark.size(), random - mark - kPartMark.size());
    Owner current, before;
    const bool isCurrent = ParseOwner(owner, true, &current);
    const bool isBefore = ParseOwner(owner, false, &before);
    if (!isCurrent && !isBefore) return false;
    // A host name may end in "-" and digits: the reading that names this machine is the one meant.
    const Owner& who = isCurrent && (!isBefore || current.host == ThisHostName()) ? current : before;
    part->stem = name.substr(1, mark - 1);
    part->leftOver = HasEnded(who);
    return true;
}

int32_t ExportStagingFolder(std::string* folder) {
    if (const int32_t code = PlexantDataFolder(folder); code != 0) return code;
    *folder = JoinPath(*folder, std::string(kStagingPrefix) + ExportOwnerMark());
    return 0;
}

void TidyStagingFolders() {
    std::string parent;
    if (PlexantDataFolder(&parent) != 0) return;
    DIR* directory = ::opendir(parent.c_str());
    if (directory == nullptr) return;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        Owner owner;
        if (name.substr(0, kStagingPrefix.size()) != kStagingPrefix ||
            !ParseOwner(name.substr(kStagingPrefix.size()), true, &owner) || !HasEnded(owner))
            continue;
        const std::string folder = JoinPath(parent, name);
        if (DIR* staging = ::opendir(folder.c_str())) {
            while (const dirent* file = ::readdir(staging)) {
                if (IsStagedEps(file->d_name)) ::unlink(JoinPath(folder, file->d_name).c_str());
            }
            ::closedir(staging);
        }
        ::rmdir(folder.c_str());  // stays when it holds anything else
    }
    ::closedir(directory);
}

void TidyExportLeftovers() {
    TidyStagingFolders();
    if (gSettings == nullptr) return;
    const SettingsBlock& s = *gSettings;
    TidyHotFolder(s.dylOutputPath);
    for (int k = 0; k < kHotFolderHistoryCount; ++k) {
        if (std::strcmp(s.dylOutputPathHistory[k], s.dylOutputPath) != 0) TidyHotFolder(s.dylOutputPathHistory[k]);
    }
}

}  // namespace plexant
