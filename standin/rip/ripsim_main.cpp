// ripsim: the RIP's hot-folder watcher. Watches the folder (inotify) for
// --watch seconds, or until SIGTERM / SIGINT, or until --jobs N job files
// have arrived and the folder stayed quiet for a second (--ready FILE is
// written once the watch is in place); then checks every
// file there and writes the JSON report. Without --watch it checks the
// folder as it is. Exit status 0 when the folder holds at least one job and
// only complete ones; 1 when it does not, with one line that says why; 2 for
// a bad command line or a report or ready file it cannot write (checked
// before it watches).
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>

#include "job_checks.h"

namespace {

volatile sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

constexpr const char* kUsage =
    "usage: ripsim --hot DIR [--watch SECONDS] [--jobs N] [--title TEXT] [--ready FILE] --json OUT\n";

constexpr const char* kOptions =
    "  --hot DIR          the hot folder to check\n"
    "  --watch SECONDS    watch it this long first (inotify), or until SIGTERM or SIGINT;\n"
    "                     without it the folder is checked as it is\n"
    "  --jobs N           end the watch once N job files have arrived and the folder stayed quiet 1 s\n"
    "  --title TEXT       the title every job must carry\n"
    "  --ready FILE       written once the watch is in place\n"
    "  --json OUT         the report: every job, its problems, the file events\n"
    "  -h, --help         this text\n"
    "Exit status: 0 at least one job and only complete ones; 1 otherwise (one line says why);\n"
    "2 a bad command line, a missing hot folder, or a report or ready file it cannot write.\n";

int BadUsage(const std::string& reason) {
    std::cerr << "ripsim: " << reason << "\n" << kUsage;
    return 2;
}

// Whether a file can be written at path: its folder takes a new file (a
// sibling made and removed again, so that whoever waits for path does not
// see it early), and path is no folder. False with the reason.
bool CanWrite(const std::string& path, std::string* why) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        *why = "it is a folder";
        return false;
    }
    const std::string probe = path + ".tmp" + std::to_string(getpid());
    if (!std::ofstream(probe)) {
        *why = std::strerror(errno);
        return false;
    }
    std::filesystem::remove(probe, ec);
    return true;
}

// A number of seconds (> 0) or a count (>= 1), the whole text read.
bool ParseSeconds(const std::string& text, double* value) {
    size_t used = 0;
    try {
        *value = std::stod(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && std::isfinite(*value) && *value > 0;
}
bool ParseCount(const std::string& text, int* value) {
    size_t used = 0;
    try {
        *value = std::stoi(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    return used == text.size() && *value >= 1;
}

bool IsJobName(const std::string& name) {
    static const std::regex kJob(R"(KRW_(PR|CU)_(01|02)_\d{17}\.(tvxpps|tvxcps))");
    return std::regex_match(name, kJob);
}

}  // namespace

int main(int argc, char** argv) {
    std::string hot, json, title, ready;
    double watchSeconds = -1;
    int expectedJobs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << kOptions;
            return 0;
        }
        std::string* text = arg == "--hot"     ? &hot
                            : arg == "--json"  ? &json
                            : arg == "--title" ? &title
                            : arg == "--ready" ? &ready
                                               : nullptr;
        if (text == nullptr && arg != "--watch" && arg != "--jobs")
            return BadUsage((arg.starts_with("-") ? "unknown option " : "unexpected argument ") + arg);
        if (i + 1 >= argc) return BadUsage(arg + " needs a value");
        const std::string value = argv[++i];
        if (text != nullptr) {
            *text = value;
        } else if (arg == "--watch") {
            if (!ParseSeconds(value, &watchSeconds)) return BadUsage("--watch needs seconds, not \"" + value + "\"");
        } else if (!ParseCount(value, &expectedJobs)) {
            return BadUsage("--jobs needs a count from 1, not \"" + value + "\"");
        }
    }
    if (hot.empty()) return BadUsage("no --hot folder given");
    if (json.empty()) return BadUsage("no --json report file given");
    std::error_code missing;
    if (!std::filesystem::is_directory(hot, missing)) return BadUsage("no folder " + hot + " (--hot)");
    for (const auto& [option, path] : {std::pair<std::string, std::string>{"--json", json}, {"--ready", ready}}) {
        std::string why;
        if (!path.empty() && !CanWrite(path, &why)) return BadUsage("cannot write " + option + " " + path + ": " + why);
    }

    std::vector<ripsim::FileEvent> events;
    if (watchSeconds > 0) {
        signal(SIGTERM, OnSignal);
        signal(SIGINT, OnSignal);
        const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0 || inotify_add_watch(fd, hot.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO |
                                                             IN_MOVED_FROM | IN_DELETE) < 0) {
            std::cerr << "ripsim: cannot watch " << hot << ": " << std::strerror(errno) << "\n";
            return 2;
        }
        if (!ready.empty() && !(std::ofstream(ready) << "watching\n")) {  // the watch is in place
            std::cerr << "ripsim: cannot write --ready " << ready << "\n";
            return 2;
        }
        const auto start = std::chrono::steady_clock::now();
        auto lastEvent = start;
        int arrived = 0;
        while (!gStop) {
            const auto now = std::chrono::steady_clock::now();
            if (std::chrono::duration<double>(now - start).count() > watchSeconds) break;
            if (expectedJobs > 0 && arrived >= expectedJobs &&
                std::chrono::duration<double>(now - lastEvent).count() > 1.0)
                break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            alignas(inotify_event) char buffer[8192];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->len == 0) continue;
                const std::string name = event->name;
                const char* kind = (event->mask & IN_CREATE)        ? "create"
                                   : (event->mask & IN_MOVED_TO)     ? "moved_to"
                                   : (event->mask & IN_MOVED_FROM)   ? "moved_from"
                                   : (event->mask & IN_DELETE)       ? "delete"
                                                                     : "write";
                // Writes to a temporary file are the writer's own business.
                if (std::strcmp(kind, "write") == 0 && !IsJobName(name)) continue;
                if (!events.empty() && events.back().kind == kind && events.back().name == name) continue;
                events.push_back({kind, name});
                if (std::strcmp(kind, "moved_to") == 0 && IsJobName(name)) ++arrived;
                lastEvent = std::chrono::steady_clock::now();
            }
        }
        close(fd);
    }

    std::vector<std::pair<std::string, std::string>> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(hot, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files.emplace_back(entry.path().filename().string(), bytes.str());
    }
    if (error) {
        std::cerr << "ripsim: cannot read " << hot << ": " << error.message() << "\n";
        return 2;
    }
    std::sort(files.begin(), files.end());
    const ripsim::Report report = ripsim::CheckHotFolder(files, events, watchSeconds > 0, title);
    {
        std::ofstream out(json);
        if (!(out << ripsim::ReportJson(report)) || !(out.flush())) {
            std::cerr << "ripsim: cannot write --json " << json << "\n";
            return 2;
        }
    }
    if (report.complete) return 0;
    size_t problems = report.problems.size();
    for (const ripsim::JobFile& job : report.jobs) problems += job.problems.size();
    if (problems > 0) {
        std::cerr << "ripsim: " << problems << (problems == 1 ? " problem" : " problems") << ", see " << json << "\n";
    } else {
        std::cerr << "ripsim: no job " << (watchSeconds > 0 ? "arrived in " : "in ") << hot << "\n";
    }
    return 1;
}
