// Dispatch of the port operations by port kind, the name enumeration, and the
// loading of the port libraries shared by USB and LAN.
#include "engine/plotter_ports.h"

#include <cstring>

#include "os/library_loader.h"
#include "os/os_version.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/plugin_files.h"
#include "shell/settings_block.h"

namespace plexant {

// Routes each port operation to the serial, USB or LAN functions by the port type in the settings,
// which is read afresh on every call and so must not change between open and close. When the plot
// goes to a file, open and close return 0 without touching a port, but read, flush and write make
// no such test. The name enumeration and the library loader share one table, which holds the
// running index, the module handles and the entry points.
PortLibraryTable gPortLibraries;

namespace {

int32_t CurrentPortType() { return gSettings->portType; }

}  // namespace

int32_t OpenPort() {
    if (gSettings->outputToFile != 0) return 0;
    switch (CurrentPortType()) {
        case SerialPortType: return OpenSerialPort();
        case UsbPortType: return OpenUsbPort();
        default: return OpenLanPort();
    }
}

int32_t ClosePort() {
    if (gSettings->outputToFile != 0) return 0;
    switch (CurrentPortType()) {
        case SerialPortType: return CloseSerialPort();
        case UsbPortType: return CloseUsbPort();
        default: return CloseLanPort();
    }
}

int32_t ReadPort(char* buffer, int capacity) {
    // Empties the reply first, so a transport that fails before it writes anything leaves "" and
    // not the text of an earlier reply.
    if (capacity > 0) buffer[0] = '\0';
    switch (CurrentPortType()) {
        case SerialPortType: return ReadSerialLine(buffer, capacity);
        case UsbPortType: return ReadUsbPort(buffer, capacity);
        default: return ReadLanPort(buffer, capacity);
    }
}

void FlushPort() {
    switch (CurrentPortType()) {
        case SerialPortType: FlushSerialPort(); break;
        case UsbPortType: FlushUsbPort(); break;
        default: FlushLanPort(); break;
    }
}

int32_t WritePort(int length, const char* data) {
    switch (CurrentPortType()) {
        case SerialPortType: return WriteSerialPort(length, data);
        case UsbPortType: return WriteUsbPort(length, data);
        default: return WriteLanPort(length, data);
    }
}

int NextPortName(int32_t portType, char* nameOut) {
    nameOut[0] = '\0';
    int found = 0;
    switch (portType) {
        case SerialPortType: found = NextSerialPort(gPortLibraries.portNameIndex, nameOut, kPortNameSize); break;
        case UsbPortType: found = NextUsbPortName(nameOut); break;
        default: found = NextLanPortName(nameOut); break;
    }
    nameOut[kPortNameSize - 1] = '\0';  // a library's name is outside data
    // At INT16_MAX the list is ended even if a name was found, so the index never overflows. One
    // index serves all port kinds: changing kind before a list has ended starts the new list in
    // the middle.
    if (found != 0 && gPortLibraries.portNameIndex < INT16_MAX) {
        ++gPortLibraries.portNameIndex;
    } else {
        found = 0;
        gPortLibraries.portNameIndex = 1;
    }
    return found;
}

int32_t CheckPortLibrarySystem() {
    int32_t major = 0;
    int32_t minor = 0;
    if (const int32_t code = GetOsVersion(&major, &minor); code != 0) return code;
    return major == 4 && minor == 0 ? PortNotFound : 0;
}

int32_t LoadPortLibrary(const char* fileName, void** module, const PortLibraryExport* exports, int exportCount) {
    // A module that is set implies that every slot was resolved, because a failure below clears
    // both.
    if (*module != nullptr) return 0;
    const LibraryLoader& loader = CurrentLibraryLoader();
    const int32_t code = CatchErrors([&] {
        char path[1024];
        RaiseIfError(FileBesidePlugin(fileName, path, sizeof path));
        *module = loader.Load(path);
        if (*module == nullptr) RaiseIfError(FileNotFound);
        for (int i = 0; i < exportCount; ++i) {
            *exports[i].slot = loader.Symbol(*module, exports[i].name);
            if (*exports[i].slot == nullptr) RaiseIfError(FileNotFound);
        }
    });
    if (code != 0) {
        if (*module != nullptr) loader.Free(*module);
        *module = nullptr;
        // If the third export is missing, the first two slots already point into the library just
        // freed. Clearing them all, with the null module, also lets a later call load afresh.
        for (int i = 0; i < exportCount; ++i) *exports[i].slot = nullptr;
    }
    return code;
}

}  // namespace plexant
