// The LAN transport: the LAN port library and its six exports.
#include "engine/plotter_ports.h"

#include <iterator>

#include "shell/settings_block.h"

namespace plexant {

namespace {

template <class Fn>
void** Slot(Fn* entry) {
    return reinterpret_cast<void**>(entry);
}

}  // namespace

int32_t LoadLanLibrary() {
    PortLibraryTable& t = gPortLibraries;
    const PortLibraryExport exports[] = {
        {"GetLANPortName", Slot(&t.GetLANPortName)},     {"LANPortOpen", Slot(&t.LANPortOpen)},
        {"LANPortClose", Slot(&t.LANPortClose)},         {"LANReadBuff", Slot(&t.LANReadBuff)},
        {"LANReadBuffClear", Slot(&t.LANReadBuffClear)}, {"LANPortWrite", Slot(&t.LANPortWrite)},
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

void CloseLanPort() {
    if (EnsureLanLibrary() == 0) gPortLibraries.LANPortClose();
}

int32_t ReadLanPort(char* buffer, int capacity) {
    if (const int32_t code = EnsureLanLibrary(); code != 0) return code;
    const int32_t code = gPortLibraries.LANReadBuff(buffer, capacity);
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
    return gPortLibraries.GetLANPortName(gPortLibraries.portNameIndex, nameOut);
}

}  // namespace plexant
