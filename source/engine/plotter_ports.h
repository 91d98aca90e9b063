// The plotter port layer: open, close, read one reply, discard unread input
// and write, dispatched by the `portType` setting to a serial port or to the
// USB or LAN port library (loaded from the plug-in's folder on first use);
// and the enumeration of port names for the set-up dialog.
//
// Every operation that can fail returns 0 or a code: a program code, a
// platform error number, -1 for a line setting outside the table, or what a
// port library returned. The dispatch operations never show a message.
#pragma once
#include <cstdint>

#include "portsdk/port_library_abi.h"
#include "os/serial_port.h"

namespace plexant {

// Values of `portType`; any value other than 0 and 1 is taken as LAN.
constexpr int32_t SerialPortType = 0;
constexpr int32_t UsbPortType = 1;
constexpr int32_t LanPortType = 2;

constexpr int kPortNameSize = 260;  // nameOut of NextPortName

// Module state of the port layer; one per process, zero at load.
struct PortLibraryTable {
    SerialDevice* serial;  // the open serial port; null while closed

    void* usbModule;  // the USB library; null until loaded
    GetUSBPortNameFn GetUSBPortName;
    GetDeviceNameFn GetDeviceName;  // resolved, never called
    USBPortCheckFn USBPortCheck;    // resolved, never called
    USBPortOpenFn USBPortOpen;
    USBPortCloseFn USBPortClose;
    USBReadBuffFn USBReadBuff;
    USBReadBuffClearFn USBReadBuffClear;
    USBPortWriteFn USBPortWrite;

    void* lanModule;  // the LAN library; null until loaded
    GetLANPortNameFn GetLANPortName;
    LANPortOpenFn LANPortOpen;
    LANPortCloseFn LANPortClose;
    LANReadBuffFn LANReadBuff;
    LANReadBuffClearFn LANReadBuffClear;
    LANPortWriteFn LANPortWrite;

    int16_t serialScanPosition;  // last COM number the serial enumeration tried, from 0
    int16_t portNameIndex = 1;   // running index of the name enumeration, from 1
};
extern PortLibraryTable gPortLibraries;

// ---- Dispatch ----------------------------------------------------------------

int32_t OpenPort();   // does nothing when the plot goes to a file
// Does nothing when the plot goes to a file. Waits for the written bytes to go
// out first: nonzero when the line went away before they had (the port is
// closed all the same), which the senders of a job report.
int32_t ClosePort();
// One reply into buffer (capacity bytes, NUL-terminated).
int32_t ReadPort(char* buffer, int capacity);
// Discards unread input, so that a stale reply cannot answer the next query.
void FlushPort();
int32_t WritePort(int length, const char* data);

// The next port name of the kind in nameOut (kPortNameSize bytes); nonzero
// while there is one. The end of a list starts the next call afresh.
int NextPortName(int32_t portType, char* nameOut);

// ---- Per transport -----------------------------------------------------------

// Serial.
int32_t OpenSerialPort();
int32_t CloseSerialPort();
// One reply up to and including its CR, or what came before the read
// time-out ran out; at most capacity - 1 bytes are kept and then reading
// stops, so a device that streams without end cannot hold the caller.
int32_t ReadSerialLine(char* out, int capacity);
void FlushSerialPort();
int32_t WriteSerialPort(int length, const char* data);
int NextSerialPort(int16_t index, char* nameOut, int nameSize);
// kind 0 baud rate, 1 data bits, 2 parity; raises -1 for a text outside the table.
int32_t SerialSettingValue(int16_t kind, const char* text);

// Rewrites of a serial write after a receive overflow or framing error before
// the write counts as failed.
constexpr int kSerialRewriteLimit = 3;

// USB.
int32_t EnsureUsbLibrary();
int32_t LoadUsbLibrary();
int32_t OpenUsbPort();
int32_t CloseUsbPort();
int32_t ReadUsbPort(char* buffer, int capacity);
void FlushUsbPort();
int32_t WriteUsbPort(int length, const char* data);
int NextUsbPortName(char* nameOut);

// LAN.
int32_t EnsureLanLibrary();
int32_t LoadLanLibrary();
int32_t OpenLanPort();
int32_t CloseLanPort();
int32_t ReadLanPort(char* buffer, int capacity);
void FlushLanPort();
int32_t WriteLanPort(int length, const char* data);
int NextLanPortName(char* nameOut);

// ---- Shared by the library transports ----------------------------------------

// PortNotFound on the old system version that has no port libraries, else 0.
int32_t CheckPortLibrarySystem();

// One export to resolve: its name and where its address goes.
struct PortLibraryExport {
    const char* name;
    void** slot;
};
// The slot of one export in the library table, as LoadPortLibrary fills it.
template <class Fn>
void** ExportSlot(Fn* entry) {
    return reinterpret_cast<void**>(entry);
}

// Loads the library file beside the plug-in into *module unless it is loaded
// already, and resolves every export in order. FileNotFound when the file is
// missing or an export is; a partly resolved library is freed again.
int32_t LoadPortLibrary(const char* fileName, void** module, const PortLibraryExport* exports, int exportCount);

}  // namespace plexant
