// The TCP side: a listener on 127.0.0.1 only, one connection at a time; each
// accepted connection is one of the plug-in's port opens.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "serve_loop.h"
#include "transports.h"

namespace plotsim {

namespace {

struct TcpLine final : Line {
    int listener = -1;
    int client = -1;

    int Wait(int timeoutMs, bool* readable) override {
        *readable = false;
        // Only one descriptor is polled: while a client is open the listener is left alone, so a
        // second peer waits in the backlog until the first has closed.
        pollfd waiter{client >= 0 ? client : listener, POLLIN, 0};
        int ready = poll(&waiter, 1, timeoutMs);
        if (ready <= 0) return kLineIdle;
        // A hang-up wakes poll too and is reported as readable; Read then finds the close, so this
        // Wait never returns kLineClosed.
        if (client >= 0) {
            *readable = true;
            return kLineIdle;
        }
        // Non-blocking, so that recv and send fail with EAGAIN instead of stalling the serve loop.
        client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        return client >= 0 ? kLineOpened : kLineIdle;
    }
    long Read(char* buffer, size_t size) override {
        ssize_t count = recv(client, buffer, size, 0);
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        if (count > 0) return count;
        // Reached on an orderly close (0) and on a hard error alike. Setting client to -1 sends
        // Wait back to the listener and lets the loop's IsOpen test end the connection.
        close(client);
        client = -1;
        return -1;
    }
    bool IsOpen() const override { return client >= 0; }
    void Send(const std::string& bytes) override {
        if (client < 0) return;
        size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL turns a vanished peer into an error return; SIGPIPE would by default
            // end the process.
            ssize_t count = send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (count < 0 && errno == EAGAIN) {
                pollfd waiter{client, POLLOUT, 0};
                // The send buffer is full: the rest of the reply is given up if no room appears
                // within a second.
                if (poll(&waiter, 1, 1000) <= 0) return;
                continue;
            }
            if (count <= 0 && errno != EINTR) return;
            if (count > 0) done += static_cast<size_t>(count);
        }
    }
    void Drop() override {
        if (client >= 0) close(client);
        client = -1;
    }
    bool KeepsRepliesOverClose() const override { return false; }
};

}  // namespace

bool ListenLoopback(int port, int* listener, int* boundPort, std::string* error) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // getsockname refills address, so port 0 yields the port the kernel picked.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        // Closed only after the message is built, since close may change errno.
        close(fd);
        return false;
    }
    *listener = fd;
    *boundPort = ntohs(address.sin_port);
    return true;
}

std::vector<std::string> ServeTcp(PlotterState* state, const ServeOptions& options, int listener) {
    TcpLine line;
    line.listener = listener;
    std::vector<std::string> unwritten = RunServeLoop(state, options, &line);
    // On a time-out the client can still be open; after a requested disconnect this does nothing.
    line.Drop();
    close(listener);
    return unwritten;
}

}  // namespace plotsim
