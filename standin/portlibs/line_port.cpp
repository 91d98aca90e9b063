// The shared transport of the stand-in port libraries: configuration,
// opening TCP and device lines, writes with a time-out, and the CR-split
// reply reader.
#include "line_port.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace standin {

namespace {

// A clear stops after this many queued bytes, so a device that streams
// without pause cannot hold the caller.
constexpr size_t kClearByteLimit = 1 << 20;

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Parses "a.b.c.d:port" on 127.0.0.0/8 into address; false otherwise.
bool ParseLoopbackAddress(const std::string& text, sockaddr_in* address) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    std::string host = text.substr(0, colon);
    std::string portText = text.substr(colon + 1);
    if (portText.find_first_not_of("0123456789") != std::string::npos || portText.size() > 5) return false;
    long port = std::strtol(portText.c_str(), nullptr, 10);
    if (port < 1 || port > 65535) return false;
    *address = sockaddr_in{};
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &address->sin_addr) != 1) return false;
    return (ntohl(address->sin_addr.s_addr) >> 24) == 127;
}

int ConnectLoopback(const sockaddr_in& address, int* fdOut) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return kLineIoError;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            close(fd);
            return kLineNotFound;
        }
        pollfd waiter{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        if (poll(&waiter, 1, LineTimeoutMs()) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 ||
            error != 0) {
            close(fd);
            return kLineNotFound;
        }
    }
    *fdOut = fd;
    return kLineOk;
}

int OpenDevice(const std::string& path, int* fdOut) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENXIO ? kLineNotFound : kLineIoError;
    // A terminal (a pty) must pass every byte as it is: no echo, no CR to NL.
    termios settings{};
    if (isatty(fd) && tcgetattr(fd, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(fd, TCSANOW, &settings);
    }
    *fdOut = fd;
    return kLineOk;
}

// Reads what is queued into pending; false when the peer is gone.
bool ReceiveSome(LinePort* port) {
    char chunk[512];
    ssize_t count = read(port->fd, chunk, sizeof chunk);
    if (count > 0) {
        port->pending.append(chunk, static_cast<size_t>(count));
        port->unanswered = false;
        return true;
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    return false;
}

void HandOut(LinePort* port, size_t count, char* buffer) {
    std::memcpy(buffer, port->pending.data(), count);
    buffer[count] = '\0';
    port->pending.erase(0, count);
}

}  // namespace

std::vector<LineConfigEntry> ReadLineConfig(const char* variable) {
    std::vector<LineConfigEntry> entries;
    const char* path = std::getenv(variable);
    if (path == nullptr || *path == '\0') return entries;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        LineConfigEntry entry;
        entry.name = Trim(line.substr(0, equals));
        std::string rest = Trim(line.substr(equals + 1));
        size_t blank = rest.find_last_of(" \t");
        if (blank != std::string::npos && rest.substr(blank + 1) == "skip") {
            entry.skip = true;
            rest = Trim(rest.substr(0, blank));
        }
        entry.target = rest;
        if (!entry.name.empty()) entries.push_back(entry);
    }
    return entries;
}

const LineConfigEntry* FindLineEntry(const std::vector<LineConfigEntry>& entries, const std::string& name) {
    for (const LineConfigEntry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

int LineTimeoutMs() {
    const char* text = std::getenv("PLEXANT_PORTLIB_TIMEOUT_MS");
    if (text == nullptr) return kDefaultLineTimeoutMs;
    long value = std::strtol(text, nullptr, 10);
    return value > 0 && value < 600000 ? static_cast<int>(value) : kDefaultLineTimeoutMs;
}

int OpenLine(LinePort* port, const std::string& target) {
    CloseLine(port);
    int fd = -1;
    int code = kLineNotFound;
    sockaddr_in address{};
    if (!target.empty() && target[0] == '/') {
        code = OpenDevice(target, &fd);
    } else if (ParseLoopbackAddress(target, &address)) {
        code = ConnectLoopback(address, &fd);
    }
    if (code == kLineOk) {
        port->fd = fd;
        port->kind = target[0] != '/'  ? LinePort::Kind::Socket
                     : isatty(fd) != 0 ? LinePort::Kind::Terminal
                                       : LinePort::Kind::OtherDevice;
    }
    return code;
}

namespace {

// Bytes still queued for the other end: unsent or, on TCP, not yet acknowledged.
bool QueuedOutput(int fd, int* queued) { return ioctl(fd, TIOCOUTQ, queued) == 0; }

// A device line: waits until its output queue is empty; a line that hung up
// (a pty whose other end closed) is an error. A pty's queue always reads
// empty: output nobody answered is given a moment for the other end to read
// it, and a hang-up in that moment means the last bytes were lost.
int DrainDevice(int fd, bool unanswered) {
    constexpr int kSettleMs = 250;
    int queued = 0;
    for (int waited = 0; QueuedOutput(fd, &queued); waited += 5) {
        if (queued == 0) {
            pollfd waiter{fd, 0, 0};  // only a hang-up or an error ends the wait
            const bool hungUp =
                poll(&waiter, 1, unanswered ? kSettleMs : 0) > 0 && (waiter.revents & (POLLHUP | POLLERR)) != 0;
            return hungUp ? kLineIoError : kLineOk;
        }
        if (waited >= LineTimeoutMs()) return kLineTimeout;
        poll(nullptr, 0, 5);
    }
    return kLineIoError;
}

// A TCP line: ends the sending side and waits for the peer to close. A reset
// means the peer went away with bytes it had not read. A peer that neither
// closes nor resets in time is taken as served once it has acknowledged every
// byte; one still taking the bytes queued for it (a long job's last
// megabytes on a busy machine) is given the time it needs, and only a peer
// that took nothing for the whole wait has timed out.
int DrainSocket(int fd) {
    if (shutdown(fd, SHUT_WR) != 0) return kLineIoError;
    char chunk[512];
    size_t dropped = 0;
    int lastQueued = 0;
    QueuedOutput(fd, &lastQueued);
    for (;;) {
        pollfd waiter{fd, POLLIN, 0};
        const int ready = poll(&waiter, 1, LineTimeoutMs());
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || dropped >= kClearByteLimit) {
            int queued = 0;
            if (!QueuedOutput(fd, &queued)) return kLineTimeout;
            if (queued == 0) return kLineOk;
            if (ready == 0 && queued < lastQueued) {
                lastQueued = queued;
                continue;
            }
            return kLineTimeout;
        }
        const ssize_t count = recv(fd, chunk, sizeof chunk, 0);
        if (count == 0) return kLineOk;
        if (count > 0) {
            dropped += static_cast<size_t>(count);
        } else if (errno != EAGAIN && errno != EINTR) {
            return kLineIoError;
        }
    }
}

}  // namespace

int CloseLine(LinePort* port) {
    int code = kLineOk;
    if (port->fd >= 0) {
        if (port->kind == LinePort::Kind::Socket) code = DrainSocket(port->fd);
        else if (port->kind == LinePort::Kind::Terminal) code = DrainDevice(port->fd, port->unanswered);
        close(port->fd);
    }
    port->fd = -1;
    port->pending.clear();
    port->unanswered = false;
    return code;
}

int WriteLine(LinePort* port, int length, const char* data) {
    if (length < 0 || (length > 0 && data == nullptr)) return kLineBadArgument;
    if (port->fd < 0) return kLineNotOpen;
    size_t done = 0;
    while (done < static_cast<size_t>(length)) {
        ssize_t count = send(port->fd, data + done, length - done, MSG_NOSIGNAL);
        if (count < 0 && errno == ENOTSOCK) count = write(port->fd, data + done, length - done);
        if (count > 0) {
            done += static_cast<size_t>(count);
            port->unanswered = true;
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) {
            pollfd waiter{port->fd, POLLOUT, 0};
            if (poll(&waiter, 1, LineTimeoutMs()) == 0) return kLineTimeout;
            continue;
        }
        return kLineIoError;
    }
    return kLineOk;
}

int ReadLineReply(LinePort* port, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return kLineBadArgument;
    buffer[0] = '\0';
    if (port->fd < 0) return kLineNotOpen;
    const size_t keep = static_cast<size_t>(capacity) - 1;
    for (;;) {
        size_t cr = port->pending.find('\r');
        if (cr != std::string::npos && cr < keep) {
            HandOut(port, cr + 1, buffer);
            return kLineOk;
        }
        if (port->pending.size() >= keep) {
            HandOut(port, keep, buffer);
            return kLineOk;
        }
        pollfd waiter{port->fd, POLLIN, 0};
        int ready = poll(&waiter, 1, LineTimeoutMs());
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            // Silence: the reply is what came before it, possibly nothing.
            HandOut(port, port->pending.size(), buffer);
            return kLineOk;
        }
        if (!ReceiveSome(port)) {
            if (port->pending.empty()) return kLineIoError;
            HandOut(port, port->pending.size(), buffer);
            return kLineOk;
        }
    }
}

void ClearLineInput(LinePort* port) {
    port->pending.clear();
    if (port->fd < 0) return;
    if (isatty(port->fd)) tcflush(port->fd, TCIFLUSH);
    char chunk[512];
    size_t dropped = 0;
    while (dropped < kClearByteLimit) {
        ssize_t count = read(port->fd, chunk, sizeof chunk);
        if (count <= 0) break;
        dropped += static_cast<size_t>(count);
    }
}

void CopyName(const std::string& text, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return;
    size_t count = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

}  // namespace standin
