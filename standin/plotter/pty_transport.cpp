// The pty side: openpty in raw mode, the slave path linked into the port
// folder, and the serve loop that sees the plug-in's opens and closes of the
// slave as the master's hang-up state.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "serve_loop.h"
#include "transports.h"

namespace plotsim {

namespace {

// While no one holds the slave, poll reports a hang-up at once: look again after this.
constexpr int kHangupPollMs = 20;

struct PtyLine final : Line {
    int master = -1;
    bool open = false;  // the plug-in holds the slave

    int Wait(int timeoutMs, bool* readable) override {
        pollfd waiter{master, POLLIN, 0};
        int ready = poll(&waiter, 1, timeoutMs);
        *readable = ready > 0 && (waiter.revents & POLLIN);
        const bool hangup = ready > 0 && (waiter.revents & POLLHUP);
        if (hangup && !*readable) {
            poll(nullptr, 0, timeoutMs < kHangupPollMs ? timeoutMs : kHangupPollMs);
            return open ? (open = false, kLineClosed) : kLineIdle;
        }
        if (!open && (ready == 0 || *readable)) {
            open = true;
            return kLineOpened;
        }
        return kLineIdle;
    }
    long Read(char* buffer, size_t size) override {
        ssize_t count = read(master, buffer, size);
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        return count > 0 ? count : -1;
    }
    bool IsOpen() const override { return open; }
    void Send(const std::string& bytes) override {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t count = write(master, bytes.data() + done, bytes.size() - done);
            if (count <= 0 && errno != EINTR && errno != EAGAIN) return;
            if (count > 0) done += static_cast<size_t>(count);
        }
    }
    void Drop() override {
        if (master >= 0) close(master);
        master = -1;
        open = false;
    }
    bool KeepsRepliesOverClose() const override { return true; }
};

}  // namespace

bool OpenPtyLine(const std::string& link, int* master, std::string* slavePath, std::string* error) {
    int slave = -1;
    char name[256] = {};
    if (openpty(master, &slave, name, nullptr, nullptr) != 0) {
        *error = std::string("openpty: ") + std::strerror(errno);
        return false;
    }
    // Raw, so that every byte passes as it is (no echo, no CR to NL); the
    // line speed stays as the pty reports it.
    termios settings{};
    tcgetattr(slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(slave, TCSANOW, &settings);
    close(slave);
    fcntl(*master, F_SETFL, fcntl(*master, F_GETFL) | O_NONBLOCK);
    *slavePath = name;
    if (!link.empty()) {
        unlink(link.c_str());
        if (symlink(name, link.c_str()) != 0) {
            *error = "cannot link " + link + ": " + std::strerror(errno);
            close(*master);
            return false;
        }
    }
    return true;
}

std::vector<std::string> ServePty(PlotterState* state, const ServeOptions& options, int master) {
    PtyLine line;
    line.master = master;
    std::vector<std::string> unwritten = RunServeLoop(state, options, &line);
    line.Drop();
    return unwritten;
}

}  // namespace plotsim
