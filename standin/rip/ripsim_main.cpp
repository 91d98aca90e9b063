// ripsim: the RIP's hot-folder watcher. Watches the folder (inotify) for
// --watch seconds, or until SIGTERM / SIGINT, or until --jobs N job files
// have arrived and the folder stayed quiet for a second (--ready FILE is
// written once the watch is in place); then checks every
// file there and writes the JSON report. Without --watch it checks the
// folder as it is. Exit status 0 when the folder holds complete jobs only,
// 1 when it does not, 2 for a bad command line.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

int Usage() {
    std::cerr << kUsage;
    return 2;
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
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (i + 1 >= argc) return Usage();
        if (arg == "--hot") hot = argv[++i];
        else if (arg == "--json") json = argv[++i];
        else if (arg == "--title") title = argv[++i];
        else if (arg == "--ready") ready = argv[++i];
        else if (arg == "--watch") watchSeconds = std::atof(argv[++i]);
        else if (arg == "--jobs") expectedJobs = std::atoi(argv[++i]);
        else return Usage();
    }
    if (hot.empty() || json.empty()) return Usage();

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
        if (!ready.empty()) std::ofstream(ready) << "watching\n";  // the watch is in place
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
    std::ofstream(json) << ripsim::ReportJson(report);
    return report.complete ? 0 : 1;
}
