// What the export's leftover marks are made of, read here without the
// plug-in: this machine's name and a process's start as the system counts
// it (field 22 of /proc/PID/stat); and the machine field of a mark.
#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <string>

#include "support/files.h"

namespace plexant::testing {

inline std::string HostName() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return "";
    return host;
}

inline std::string ProcessStartOf(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    std::string rest = stat.substr(stat.rfind(')') + 2);  // from field 3
    for (int field = 3; field < 22; ++field) rest = rest.substr(rest.find(' ') + 1);
    return rest.substr(0, rest.find(' '));
}

// The machine field of an owner mark ("<host>-<machine>-<pid>-<start>"),
// from the end, as the host name may hold "-".
inline std::string MachineOf(const std::string& mark) {
    std::string rest = mark.substr(0, mark.rfind('-'));
    rest = rest.substr(0, rest.rfind('-'));
    return rest.substr(rest.rfind('-') + 1);
}

}  // namespace plexant::testing
