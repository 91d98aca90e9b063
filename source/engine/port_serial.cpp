// The serial transport: a COM port with the line settings, time-outs, reads
// and writes the plotters expect, over the serial table of source/os.
#include "engine/plotter_ports.h"

#include <cstdio>
#include <cstring>

#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/text_copy.h"

namespace plexant {

namespace {

// Drives the plotter's COM port through the table that CurrentSerialApi returns, with one handle
// shared in gPortLibraries.serial. OpenSerialPort must succeed before reads or writes, because
// both raise an error on a null handle. A failed open, read or write closes the port and clears
// the handle, so it has to be opened again before further use. NextSerialPort finds ports by
// opening them one after another with the current line settings.
constexpr int kHighestComPort = 50;
constexpr char kCarriageReturn = '\r';

// Each one-byte read waits at most 1501 ms; a write of n bytes 1500 * n ms.
constexpr SerialTimeouts kPlotterTimeouts{0, 1500, 1, 1500, 0};

struct SerialSettingRow {
    int16_t kind;  // 0 baud rate, 1 data bits, 2 parity
    const char* text;
    int32_t value;
};
// clang-format off
constexpr SerialSettingRow kSerialSettings[] = {
    {0, "38400bps", 38400},     {0, "19200bps", 19200},     {0, "9600bps", 9600},     {0, "4800bps", 4800},
    {0, "2400bps", 2400},       {1, "<k8bitsData>", 8},     {1, "<k7bitsData>", 7},   {2, "<kEvenParity>", kEvenParity},
    {2, "<kOddParity>", kOddParity}, {2, "<kNonParity>", kNoParity},
};
// clang-format on

// Closes the port after a failure, so that a later ClosePort finds nothing.
int32_t ClosedOnFailure(int32_t code) {
    // Takes the finished result of CatchErrors, so the close runs after the failed step and its
    // own code is dropped in favour of the first error.
    if (code != 0) CloseSerialPort();
    return code;
}

}  // namespace

// Matches kind as well as text, so a parity text passed as a baud rate is not found. An unknown
// text is raised as -1, which makes OpenSerialPort fail before SetState.
int32_t SerialSettingValue(int16_t kind, const char* text) {
    for (const SerialSettingRow& row : kSerialSettings)
        if (row.kind == kind && std::strcmp(row.text, text) == 0) return row.value;
    RaiseIfError(-1);
    return -1;
}

int32_t OpenSerialPort() {
    const SerialApi& api = CurrentSerialApi();
    return ClosedOnFailure(CatchErrors([&] {
        RaiseIfError(api.Open(gSettings->port, &gPortLibraries.serial));
        SerialLineState state{};
        // The state is read first so that fields not assigned below keep the device's own values.
        RaiseIfError(api.GetState(gPortLibraries.serial, &state));
        const char* baud = UsesBaudrate384Setting() ? gSettings->baudrate384 : gSettings->baudrate;
        state.baudRate = static_cast<uint32_t>(SerialSettingValue(0, baud));
        state.byteSize = static_cast<uint8_t>(SerialSettingValue(1, gSettings->datalength));
        state.parity = static_cast<uint8_t>(SerialSettingValue(2, gSettings->parity));
        state.stopBits = kOneStopBit;
        // Any other handshake text leaves both XON/XOFF and CTS flow off; the DSR, RTS and DTR
        // settings below do not depend on it.
        const bool xonXoff = std::strcmp(gSettings->handshake, "<kXonXoffHandshake>") == 0;
        state.outX = xonXoff;
        state.inX = xonXoff;
        state.xonChar = 0x11;
        state.xoffChar = 0x13;
        state.outxCtsFlow = std::strcmp(gSettings->handshake, "<kHardHandshake>") == 0;
        state.outxDsrFlow = true;
        state.rtsControl = kLineControlHandshake;
        state.dtrControl = kLineControlHandshake;
        // A line setting the device cannot take (a pty's parity) is named with the port.
        const int32_t set = api.SetState(gPortLibraries.serial, &state);
        if (set == kWinInvalidParameter) RaiseIfError(PortSettingsRefusedFailure(gSettings->port));
        RaiseIfError(set);
        RaiseIfError(api.SetTimeouts(gPortLibraries.serial, &kPlotterTimeouts));
    }));
}

int32_t CloseSerialPort() {
    if (gPortLibraries.serial == nullptr) return 0;
    const int32_t code = CurrentSerialApi().Close(gPortLibraries.serial);
    // Cleared whatever Close returned, so a second call returns 0 without touching the old handle.
    gPortLibraries.serial = nullptr;
    return code;
}

// Reads byte by byte up to and including a carriage return, a time-out or capacity - 1 bytes; a
// capacity of 8 keeps at most 7. A time-out is no error: the result is 0 with whatever arrived,
// perhaps an empty string.
int32_t ReadSerialLine(char* out, int capacity) {
    if (capacity > 0) out[0] = '\0';
    const SerialApi& api = CurrentSerialApi();
    int kept = 0;
    const int32_t code = CatchErrors([&] {
        if (gPortLibraries.serial == nullptr) RaiseIfError(kWinInvalidFunction);
        uint32_t errors = 0;
        RaiseIfError(api.ClearErrors(gPortLibraries.serial, &errors));
        while (kept < capacity - 1) {
            char byte = 0;
            int32_t count = 0;
            RaiseIfError(api.Read(gPortLibraries.serial, &byte, 1, &count));
            if (count == 0) break;  // the time-out ran out
            out[kept++] = byte;
            if (byte == kCarriageReturn) break;
        }
    });
    // Also reached after a failure, so the bytes read before it stay a terminated string.
    if (capacity > 0) out[kept < capacity ? kept : capacity - 1] = '\0';
    return ClosedOnFailure(code);
}

void FlushSerialPort() {
    if (gPortLibraries.serial != nullptr) CurrentSerialApi().Flush(gPortLibraries.serial);
}

int32_t WriteSerialPort(int length, const char* data) {
    if (length == 0) return 0;
    const SerialApi& api = CurrentSerialApi();
    return ClosedOnFailure(CatchErrors([&] {
        if (gPortLibraries.serial == nullptr || length < 0) RaiseIfError(PlotOutError);
        uint32_t errors = 0;
        // Clears flags left from earlier traffic, so that those tested after the write are not
        // blamed on this block.
        RaiseIfError(api.ClearErrors(gPortLibraries.serial, &errors));
        int32_t written = 0;
        // The limit counts repeats, not sends: a block goes out at most kSerialRewriteLimit + 1
        // times.
        for (int rewrites = 0;; ++rewrites) {
            written = 0;
            if (api.Write(gPortLibraries.serial, data, length, &written) != 0 || written == 0)
                RaiseIfError(PlotOutError);
            RaiseIfError(api.ClearErrors(gPortLibraries.serial, &errors));
            if ((errors & (kSerialReceiveOverflow | kSerialFramingError)) == 0) break;
            // The plotter lost data: the whole block goes again, a bounded number of times.
            if (rewrites == kSerialRewriteLimit) RaiseIfError(PlotOutError);
        }
        // A partly written block fails here and is not continued, since its first bytes have
        // already gone out.
        if (written < length) RaiseIfError(PlotOutError);
    }));
}

// Index 1 restarts the scan at COM1; any other index goes on after the port last reported.
int NextSerialPort(int16_t index, char* nameOut, int nameSize) {
    if (index == 1) gPortLibraries.serialScanPosition = 0;
    char saved[sizeof gSettings->port];
    // OpenSerialPort takes its port from the settings, so each candidate is written there and the
    // user's choice is put back at the end.
    std::memcpy(saved, gSettings->port, sizeof saved);
    int found = 0;
    while (++gPortLibraries.serialScanPosition <= kHighestComPort) {
        std::snprintf(gSettings->port, sizeof gSettings->port, "COM%d", gPortLibraries.serialScanPosition);
        const int32_t code = OpenSerialPort();
        if (code == kWinFileNotFound) continue;
        // A port that exists but cannot be opened is listed all the same.
        CopyUtf8Cut(nameOut, static_cast<size_t>(nameSize), gSettings->port);
        found = 1;
        // A failed open has already closed itself.
        if (code == 0) CloseSerialPort();
        break;
    }
    // After COM50 the next call steps to 51 and finds nothing; setting it back to 50 makes further
    // calls end the same way.
    if (gPortLibraries.serialScanPosition > kHighestComPort) gPortLibraries.serialScanPosition = kHighestComPort;
    std::memcpy(gSettings->port, saved, sizeof saved);
    return found;
}

}  // namespace plexant
