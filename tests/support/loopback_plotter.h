// A plotter peer on TCP 127.0.0.1 for tests and benchmarks of the LAN road:
// it listens on a free port (plotsim::ListenLoopback) and serves one
// connection after another on a thread of its own, each through the script
// it was given, until it is destroyed.
#pragma once
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "plotter/transports.h"

namespace plexant::testing {

class LoopbackPlotter {
public:
    // Serves one connection on the plotter's thread; the plotter closes it
    // when the script returns.
    using Script = std::function<void(int client)>;

    explicit LoopbackPlotter(Script script) : script_(std::move(script)) {
        std::string error;
        if (!plotsim::ListenLoopback(0, &listener_, &port_, &error)) throw std::runtime_error(error);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackPlotter() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    LoopbackPlotter(const LoopbackPlotter&) = delete;
    LoopbackPlotter& operator=(const LoopbackPlotter&) = delete;

    int port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    // For a script: hands every chunk that arrives on client to onBytes
    // (which may answer on client) until the peer closes the connection or
    // the plotter stops.
    void ReadUntilClosed(int client, const std::function<void(std::string_view bytes)>& onBytes) const {
        char buffer[1 << 16];
        while (!stopping_) {
            pollfd waiter{client, POLLIN, 0};
            if (::poll(&waiter, 1, 5) <= 0) continue;
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) return;
            onBytes(std::string_view(buffer, static_cast<size_t>(n)));
        }
    }

private:
    void Serve() {
        while (!stopping_) {
            pollfd waiter{listener_, POLLIN, 0};
            if (::poll(&waiter, 1, 5) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            script_(client);
            ::close(client);
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace plexant::testing
