// Serial ports with the semantics of the platform's communications API: a
// port is opened by its name "COM1" .. "COM50", has a line state and
// time-outs, and every failure is a platform error number (2 no such port,
// 5 held by another program, 1121 time-out, 1117 device I/O error, ...).
// The operations form a table of functions so that tests can put a scripted
// fake in the place of the termios implementation.
//
// On Linux "COMn" is the device node or symlink <port folder>/COMn; the port
// folder is PLEXANT_COM_DIR when set, else /dev/plexant.
#pragma once
#include <cstdint>
#include <string>

namespace plexant {

struct SerialDevice;  // an open port of the implementation in use

// Parity values of SerialLineState.parity.
constexpr uint8_t kNoParity = 0;
constexpr uint8_t kOddParity = 1;
constexpr uint8_t kEvenParity = 2;
// Stop-bit value for one stop bit.
constexpr uint8_t kOneStopBit = 0;
// RTS and DTR control mode "handshake".
constexpr uint8_t kLineControlHandshake = 2;

// Error flags of ClearErrors.
constexpr uint32_t kSerialReceiveOverflow = 0x1;  // receive queue overflowed
constexpr uint32_t kSerialFramingError = 0x8;

// Line settings of a port.
struct SerialLineState {
    uint32_t baudRate;     // bits per second: 2400, 4800, 9600, 19200 or 38400
    uint8_t byteSize;      // data bits, 7 or 8
    uint8_t parity;        // kNoParity, kOddParity or kEvenParity
    uint8_t stopBits;      // kOneStopBit (0) or 2 for two
    bool outX;             // XON/XOFF flow control of the output
    bool inX;              // XON/XOFF flow control of the input
    char xonChar;          // XON character, normally 0x11
    char xoffChar;         // XOFF character, normally 0x13
    bool outxCtsFlow;      // CTS (hardware) flow control of the output
    bool outxDsrFlow;      // DSR flow control of the output; kept, no effect on Linux
    uint8_t rtsControl;    // RTS line mode; kept, no effect on Linux
    uint8_t dtrControl;    // DTR line mode; kept, no effect on Linux
};

// Time-outs in milliseconds. A read of n bytes waits at most
// readMultiplier * n + readConstant; a write of n bytes at most
// writeMultiplier * n + writeConstant. readInterval 0 = no interval time-out.
struct SerialTimeouts {
    uint32_t readInterval;
    uint32_t readMultiplier;
    uint32_t readConstant;
    uint32_t writeMultiplier;
    uint32_t writeConstant;
};

// Every function returns 0 or a platform error number.
struct SerialApi {
    // Opens an existing port exclusively.
    int32_t (*Open)(const char* name, SerialDevice** device);
    int32_t (*GetState)(SerialDevice* device, SerialLineState* state);
    int32_t (*SetState)(SerialDevice* device, const SerialLineState* state);
    int32_t (*SetTimeouts)(SerialDevice* device, const SerialTimeouts* timeouts);
    // Reports and clears the line's error flags.
    int32_t (*ClearErrors)(SerialDevice* device, uint32_t* errors);
    // Reads up to length bytes; *count 0 when the time-out ran out first.
    int32_t (*Read)(SerialDevice* device, char* buffer, int32_t length, int32_t* count);
    // Writes up to length bytes; *count short when the time-out ran out first.
    int32_t (*Write)(SerialDevice* device, const char* data, int32_t length, int32_t* count);
    // Waits until the output has gone out, then discards unread input.
    int32_t (*Flush)(SerialDevice* device);
    // Waits, within the write time-out, until the output has gone out, then
    // closes the port (closed whatever the result). An error when the line
    // went away or the output did not go out in time: the last bytes may not
    // have reached the device.
    int32_t (*Close)(SerialDevice* device);
};

// The implementation in use: termios unless a test installed another.
const SerialApi& CurrentSerialApi();
// Installs an implementation; null puts the termios one back.
void SetSerialApi(const SerialApi* api);

// The device path behind a port name; false for a name outside COM1..COM50.
bool SerialDevicePath(const char* name, std::string* path);

}  // namespace plexant
