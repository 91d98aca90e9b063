// A pty pair for serial tests: the port folder is a temporary folder named by
// PLEXANT_COM_DIR, a COMn link in it points at the pty's device, and a thread
// on the other end plays the plotter: it collects what arrives and answers
// through a script, until the test ends.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace plexant::testing {

class PtyPlotter {
public:
    // answer gets everything received so far and returns bytes to send back
    // (and may consume what it answered by clearing part of the text).
    using Script = std::function<std::string(std::string& received)>;

    explicit PtyPlotter(const std::string& portName = "COM3") {
        char name[256] = {};
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) return;
        devicePath_ = name;
        std::filesystem::create_symlink(devicePath_, folder_.File(portName));
        ::setenv("PLEXANT_COM_DIR", folder_.path().c_str(), 1);
    }
    ~PtyPlotter() {
        Stop();
        CloseMaster();
        if (slave_ >= 0) ::close(slave_);
        ::unsetenv("PLEXANT_COM_DIR");
    }
    PtyPlotter(const PtyPlotter&) = delete;
    PtyPlotter& operator=(const PtyPlotter&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& folder() const { return folder_.path(); }
    const std::string& devicePath() const { return devicePath_; }
    int slave() const { return slave_; }
    int master() const { return master_; }

    void Start(Script script) {
        script_ = std::move(script);
        running_ = true;
        thread_ = std::thread([this] { Serve(); });
    }
    void Stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    void CloseMaster() {
        Stop();
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    void CloseSlave() {
        if (slave_ >= 0) ::close(slave_);
        slave_ = -1;
    }
    // Everything the plotter received.
    std::string Received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return all_;
    }
    void Send(const std::string& bytes) const {
        if (::write(master_, bytes.data(), bytes.size()) < 0) ADD_FAILURE() << "write to the pty failed";
    }
    // Sends bytes to an empty line and returns once they wait in its input:
    // the pty hands them over on a kernel thread, later on a busy machine.
    void SendAndAwaitArrival(const std::string& bytes) const {
        Send(bytes);
        int pending = 0;
        while (::ioctl(slave_, FIONREAD, &pending) == 0 && pending < static_cast<int>(bytes.size())) ::usleep(1000);
    }

private:
    void Serve() {
        std::string pending;
        while (running_) {
            pollfd entry{master_, POLLIN, 0};
            if (::poll(&entry, 1, 5) > 0 && (entry.revents & POLLIN) != 0) {
                char buffer[4096];
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    all_.append(buffer, static_cast<size_t>(n));
                    pending.append(buffer, static_cast<size_t>(n));
                }
            }
            const std::string answer = script_(pending);
            if (!answer.empty()) Send(answer);
        }
    }

    TempFolder folder_{"plexant-com"};
    std::string devicePath_;
    int master_ = -1;
    int slave_ = -1;
    Script script_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::string all_;
};

// A script answering each query it finds with a fixed reply.
inline PtyPlotter::Script Answers(std::vector<std::pair<std::string, std::string>> table) {
    return [table](std::string& received) {
        for (const auto& [query, reply] : table) {
            const size_t at = received.find(query);
            if (at != std::string::npos) {
                received.erase(0, at + query.size());
                return reply;
            }
        }
        return std::string();
    };
}

}  // namespace plexant::testing
