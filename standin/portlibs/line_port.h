// The transport shared by the stand-in USB and LAN port libraries: one open
// line per library (a TCP connection to an address on loopback, or a device
// path such as a pty), a reply reader that splits on CR rather than on read
// boundaries, and the configuration that maps port names to targets.
//
// Configuration: the environment variable the library names
// (PLEXANT_USBLINE_CONFIG, PLEXANT_LANLINE_CONFIG) holds the path of a text
// file with one port a line, read again on every call:
//     # comment
//     NAME = TARGET [skip]
// TARGET is "a.b.c.d:port" (TCP, loopback only) or an absolute device path.
// "skip" marks an entry the USB enumeration asks the caller to leave out.
// PLEXANT_PORTLIB_TIMEOUT_MS overrides the 1500 ms read and write time-out.
#pragma once
#include <string>
#include <vector>

namespace standin {

// Result codes, in the numbering the plug-in maps onto its messages.
constexpr int kLineOk = 0;
constexpr int kLineNotFound = 2;         // unknown name, no such device, nothing listening
constexpr int kLineNotOpen = 31;         // read or write with no open line
constexpr int kLineBadArgument = 87;     // null pointer, negative length or capacity
constexpr int kLineIoError = 1117;       // the peer went away, or the device failed
constexpr int kLineTimeout = 1121;       // a write could not go out in time

constexpr int kDefaultLineTimeoutMs = 1500;

struct LineConfigEntry {
    std::string name;    // port name as the enumeration reports it
    std::string target;  // "a.b.c.d:port" or an absolute device path
    bool skip = false;   // the USB enumeration marks this entry "leave out"
};

// Entries of the configuration file the variable names; empty when unset or unreadable.
std::vector<LineConfigEntry> ReadLineConfig(const char* variable);

// The entry called name, or null.
const LineConfigEntry* FindLineEntry(const std::vector<LineConfigEntry>& entries, const std::string& name);

// Read and write time-out in milliseconds.
int LineTimeoutMs();

// One open line: a non-blocking descriptor plus the bytes read past the last reply.
struct LinePort {
    int fd = -1;          // -1 while closed
    std::string pending;  // received and not yet handed out
    bool unanswered = false;  // bytes written since the other end last sent any
    // What the line was when it opened: a terminal that hung up since no
    // longer answers as one, and its close must still report the loss.
    enum class Kind { Socket, Terminal, OtherDevice } kind = Kind::OtherDevice;
};

// Opens target ("a.b.c.d:port" on 127.0.0.0/8, or a device path), closing
// whatever the port held before.
int OpenLine(LinePort* port, const std::string& target);

// Waits for the written bytes to leave, then closes: kLineIoError when the
// other end went away first (it may not have read them all), kLineTimeout
// when they did not leave in time. Closed whatever the result.
int CloseLine(LinePort* port);

// Writes all length bytes; a stalled line gives kLineTimeout.
int WriteLine(LinePort* port, int length, const char* data);

// One reply: up to and including CR, or what came before the time-out of
// silence; at most capacity - 1 bytes, NUL-terminated. Bytes beyond stay
// pending for the next read.
int ReadLineReply(LinePort* port, char* buffer, int capacity);

// Discards pending and queued input without waiting.
void ClearLineInput(LinePort* port);

// Copies text into a buffer of capacity bytes, cut short and NUL-terminated.
void CopyName(const std::string& text, char* buffer, int capacity);

}  // namespace standin
