// The LAN transport: the LAN port library and its six exports.
#include "engine/plotter_ports.h"

#include <iterator>

#include "shell/settings_block.h"

namespace plexant {

// Runs the LAN port operations through entry points that are resolved on first use and kept in
// gPortLibraries. Each operation first makes sure the library is there, which after a successful
// load costs only the system check and a test of the module pointer. If that fails, open, read and
// write return the code, close returns 0, flush does nothing and the enumeration reports no name.
int32_t LoadLanLibrary() {
    PortLibraryTable& t = gPortLibraries;
    const PortLibraryExport exports[] = {
        {"GetLANPortName", ExportSlot(&t.GetLANPortName)},     {"LANPortOpen", ExportSlot(&t.LANPortOpen)},
        {"LANPortClose", ExportSlot(&t.LANPortClose)},         {"LANReadBuff", ExportSlot(&t.LANReadBuff)},
        {"LANReadBuffClear", ExportSlot(&t.LANReadBuffClear)}, {"LANPortWrite", ExportSlot(&t.LANPortWrite)},
    };
    return LoadPortLibrary(PLEXANT_LAN_LIBRARY_FILE, &t.lanModule, exports, static_cast<int>(std::size(exports)));
}

int32_t EnsureLanLibrary() {
    if (const int32_t code = CheckPortLibrarySystem(); code != 0) return code;
    return LoadLanLibrary();
}

int32_t OpenLanPort() {
    if (const int32_t code = EnsureLanLibrary(); code != 0) return code;
    return gPortLibraries.LANPortOpen(gSettings->ipAddressCheck != 0 ? gSettings->ipAddress : gSettings->lanPort);
}

int32_t CloseLanPort() {
    // Without the library no LAN port can have been opened, so there is nothing to close and no
    // error to report.
    return EnsureLanLibrary() == 0 ? gPortLibraries.LANPortClose() : 0;
}

int32_t ReadLanPort(char* buffer, int capacity) {
    if (const int32_t code = EnsureLanLibrary(); code != 0) return code;
    const int32_t code = gPortLibraries.LANReadBuff(buffer, capacity);
    // Done whatever the library returned, so the buffer always ends in a NUL: with a capacity of
    // 64, at most 63 characters are kept.
    if (capacity > 0) buffer[capacity - 1] = '\0';
    return code;
}

void FlushLanPort() {
    if (EnsureLanLibrary() == 0) gPortLibraries.LANReadBuffClear();
}

int32_t WriteLanPort(int length, const char* data) {
    if (const int32_t code = EnsureLanLibrary(); code != 0) return code;
    return gPortLibraries.LANPortWrite(length, data);
}

int NextLanPortName(char* nameOut) {
    if (EnsureLanLibrary() != 0) return 0;
    // The index is only read here; NextPortName advances it after a name and resets it to 1 at the
    // end.
    return gPortLibraries.GetLANPortName(gPortLibraries.portNameIndex, nameOut);
}

}  // namespace plexant
