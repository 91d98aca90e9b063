// The termios implementation of the serial port table. Time-outs are
// realised with poll on the port's descriptor; operating-system errors are
// mapped onto the platform error numbers the rest of the plug-in knows.
#include "os/serial_port.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "os/error_codes.h"
#include "os/user_folders.h"

namespace plexant {

namespace {

constexpr const char* kDefaultPortFolder = "/dev/plexant";
constexpr int kHighestComPort = 50;

struct BaudRow {
    uint32_t rate;
    speed_t speed;
};
constexpr BaudRow kBaudRates[] = {{2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400}};

}  // namespace

struct SerialDevice {
    int fd;
    SerialLineState state;     // the line state last set; fields termios lacks live only here
    SerialTimeouts timeouts;
    bool unanswered;           // bytes written since the other end last answered
};

namespace {

int32_t ErrnoToPlatform(int error) {
    switch (error) {
        case ENOENT: return kWinFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG: return kWinPathNotFound;
        case EACCES:
        case EPERM:
        case EBUSY:
        case EWOULDBLOCK: return kWinAccessDenied;
        case ENOTTY:
        case ENXIO:
        case ENODEV: return kWinInvalidFunction;
        case EINVAL: return kWinInvalidParameter;
        case EIO:
        case EPIPE: return kWinIoDevice;
        default: return kWinGenFailure;
    }
}

// Milliseconds left until the deadline, never below 0.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Waits for the event until the deadline; 1 ready, 0 time-out, or -error.
int WaitFor(int fd, short event, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, event, 0};
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return -errno;
        }
        if (ready == 0) return 0;
        if ((entry.revents & (POLLERR | POLLNVAL)) != 0) return -EIO;
        if ((entry.revents & event) != 0) return 1;
        if ((entry.revents & POLLHUP) != 0) return -EIO;  // the other end went away
    }
}

std::chrono::steady_clock::time_point DeadlineAfter(uint64_t milliseconds) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

int32_t TermiosOpen(const char* name, SerialDevice** device) {
    *device = nullptr;
    std::string path;
    if (!SerialDevicePath(name, &path)) return kWinFileNotFound;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ErrnoToPlatform(errno);
    // Exclusive use: a lock rather than TIOCEXCL, which does not stop a privileged process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? kWinAccessDenied : ErrnoToPlatform(error);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    termios attributes{};
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::tcgetattr(fd, &attributes) != 0) {
        const int error = errno;
        ::close(fd);
        return ErrnoToPlatform(error);
    }
    auto* opened = new SerialDevice{};
    opened->fd = fd;
    opened->state = SerialLineState{9600, 8, kNoParity, kOneStopBit, false, false, 0x11, 0x13, false, false, 0, 0};
    for (const BaudRow& row : kBaudRates)
        if (cfgetospeed(&attributes) == row.speed) opened->state.baudRate = row.rate;
    opened->state.byteSize = (attributes.c_cflag & CSIZE) == CS7 ? 7 : 8;
    opened->timeouts = SerialTimeouts{0, 0, 0, 0, 0};
    *device = opened;
    return 0;
}

int32_t TermiosGetState(SerialDevice* device, SerialLineState* state) {
    termios attributes{};
    if (::tcgetattr(device->fd, &attributes) != 0) return ErrnoToPlatform(errno);
    *state = device->state;
    return 0;
}

int32_t TermiosSetState(SerialDevice* device, const SerialLineState* state) {
    termios attributes{};
    if (::tcgetattr(device->fd, &attributes) != 0) return ErrnoToPlatform(errno);
    const BaudRow* baud = nullptr;
    for (const BaudRow& row : kBaudRates)
        if (row.rate == state->baudRate) baud = &row;
    if (baud == nullptr || (state->byteSize != 7 && state->byteSize != 8) || state->parity > kEvenParity)
        return kWinInvalidParameter;
    ::cfmakeraw(&attributes);
    ::cfsetispeed(&attributes, baud->speed);
    ::cfsetospeed(&attributes, baud->speed);
    attributes.c_cflag |= CLOCAL | CREAD;
    attributes.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    attributes.c_cflag |= state->byteSize == 7 ? CS7 : CS8;
    if (state->parity != kNoParity) attributes.c_cflag |= PARENB;
    if (state->parity == kOddParity) attributes.c_cflag |= PARODD;
    if (state->stopBits == 2) attributes.c_cflag |= CSTOPB;
    if (state->outxCtsFlow) attributes.c_cflag |= CRTSCTS;
    attributes.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (state->outX) attributes.c_iflag |= IXON;
    if (state->inX) attributes.c_iflag |= IXOFF;
    attributes.c_cc[VSTART] = static_cast<cc_t>(state->xonChar);
    attributes.c_cc[VSTOP] = static_cast<cc_t>(state->xoffChar);
    attributes.c_cc[VMIN] = 1;  // reads wait in poll, never in read
    attributes.c_cc[VTIME] = 0;
    if (::tcsetattr(device->fd, TCSANOW, &attributes) != 0) return ErrnoToPlatform(errno);
    // A device may drop a setting it cannot keep and still report success
    // (a pty drops parity): the rate, size and parity it kept are read back,
    // and one it dropped is refused as the system refuses it the next time.
    termios kept{};
    if (::tcgetattr(device->fd, &kept) != 0) return ErrnoToPlatform(errno);
    constexpr tcflag_t kLineBits = CSIZE | PARENB | PARODD;
    if ((kept.c_cflag & kLineBits) != (attributes.c_cflag & kLineBits) || ::cfgetospeed(&kept) != baud->speed)
        return kWinInvalidParameter;
    device->state = *state;
    return 0;
}

int32_t TermiosSetTimeouts(SerialDevice* device, const SerialTimeouts* timeouts) {
    device->timeouts = *timeouts;
    return 0;
}

int32_t TermiosClearErrors(SerialDevice* device, uint32_t* errors) {
    // Line errors are not reported per descriptor on Linux; a device that is
    // gone still shows here.
    *errors = 0;
    termios attributes{};
    if (::tcgetattr(device->fd, &attributes) != 0) return ErrnoToPlatform(errno);
    return 0;
}

int32_t TermiosRead(SerialDevice* device, char* buffer, int32_t length, int32_t* count) {
    *count = 0;
    if (length <= 0) return 0;
    const SerialTimeouts& t = device->timeouts;
    const uint64_t total = static_cast<uint64_t>(t.readMultiplier) * static_cast<uint64_t>(length) + t.readConstant;
    const auto deadline = DeadlineAfter(total);
    while (*count < length) {
        const int ready = WaitFor(device->fd, POLLIN, deadline);
        if (ready < 0) return ErrnoToPlatform(-ready);
        if (ready == 0) return 0;
        const ssize_t got = ::read(device->fd, buffer + *count, static_cast<size_t>(length - *count));
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return ErrnoToPlatform(errno);
        }
        if (got == 0) return kWinIoDevice;  // end of file: the device is gone
        *count += static_cast<int32_t>(got);
        device->unanswered = false;
    }
    return 0;
}

int32_t TermiosWrite(SerialDevice* device, const char* data, int32_t length, int32_t* count) {
    *count = 0;
    if (length <= 0) return 0;
    const SerialTimeouts& t = device->timeouts;
    const uint64_t total = static_cast<uint64_t>(t.writeMultiplier) * static_cast<uint64_t>(length) + t.writeConstant;
    // Both write time-out values 0 mean no time-out.
    const auto deadline = total == 0 ? std::chrono::steady_clock::time_point::max() : DeadlineAfter(total);
    while (*count < length) {
        const int ready = total == 0 ? 1 : WaitFor(device->fd, POLLOUT, deadline);
        if (ready < 0) return ErrnoToPlatform(-ready);
        if (ready == 0) return 0;
        const ssize_t put = ::write(device->fd, data + *count, static_cast<size_t>(length - *count));
        if (put < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return ErrnoToPlatform(errno);
        }
        *count += static_cast<int32_t>(put);
        device->unanswered = true;
    }
    return 0;
}

int32_t TermiosFlush(SerialDevice* device) {
    if (::tcdrain(device->fd) != 0) return ErrnoToPlatform(errno);
    // Input still queued (a late reply to an earlier query) must not answer the next one.
    if (::tcflush(device->fd, TCIFLUSH) != 0) return ErrnoToPlatform(errno);
    return 0;
}

// Waits until the driver's output queue is empty. A write returns once its
// bytes are queued, so only this tells whether they left before the line went
// away: a hung-up terminal answers EIO, and a pty whose other end closed too.
int32_t DrainOutput(SerialDevice* device) {
    constexpr int kPollMs = 5;
    int queued = 0;
    if (::ioctl(device->fd, TIOCOUTQ, &queued) != 0) return ErrnoToPlatform(errno);
    const SerialTimeouts& t = device->timeouts;
    const uint64_t total = static_cast<uint64_t>(t.writeMultiplier) * static_cast<uint64_t>(queued) + t.writeConstant;
    const auto deadline = DeadlineAfter(total);
    while (queued > 0) {
        if (total != 0 && std::chrono::steady_clock::now() >= deadline) return kWinSemTimeout;
        ::poll(nullptr, 0, kPollMs);
        if (::ioctl(device->fd, TIOCOUTQ, &queued) != 0) return ErrnoToPlatform(errno);
    }
    // A pseudo-terminal queues the bytes for the other end at once and its
    // queue always reads empty: they have left only once that end read them,
    // which it does within moments. Output nobody answered is given that long
    // to be dropped; a hang-up then means the last bytes were lost.
    constexpr int kSettleMs = 250;
    pollfd entry{device->fd, 0, 0};  // only a hang-up or an error ends the wait
    if (::poll(&entry, 1, device->unanswered ? kSettleMs : 0) > 0 &&
        (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        return kWinIoDevice;
    return 0;
}

int32_t TermiosClose(SerialDevice* device) {
    if (device == nullptr) return 0;
    const int32_t code = DrainOutput(device);
    ::close(device->fd);
    delete device;
    return code;
}

constexpr SerialApi kTermiosApi{TermiosOpen,  TermiosGetState, TermiosSetState, TermiosSetTimeouts, TermiosClearErrors,
                                TermiosRead,  TermiosWrite,    TermiosFlush,    TermiosClose};
const SerialApi* gCurrentApi = &kTermiosApi;

}  // namespace

const SerialApi& CurrentSerialApi() { return *gCurrentApi; }

void SetSerialApi(const SerialApi* api) { gCurrentApi = api != nullptr ? api : &kTermiosApi; }

bool SerialDevicePath(const char* name, std::string* path) {
    path->clear();
    if (name == nullptr || std::strncmp(name, "COM", 3) != 0) return false;
    const char* digits = name + 3;
    if (digits[0] < '1' || digits[0] > '9') return false;  // no sign, no leading zero
    int number = 0;
    for (const char* c = digits; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || c - digits >= 2) return false;
        number = number * 10 + (*c - '0');
    }
    if (number > kHighestComPort) return false;
    const char* folder = std::getenv("PLEXANT_COM_DIR");
    *path = JoinPath(folder != nullptr && folder[0] != '\0' ? folder : kDefaultPortFolder, name);
    return true;
}

}  // namespace plexant
