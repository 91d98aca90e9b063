// The USB transport: the USB port library and its eight exports.
#include "engine/plotter_ports.h"

#include <iterator>

#include "shell/settings_block.h"

namespace plexant {

// Binds the USB library's exports to slots in gPortLibraries and forwards open, close, read,
// flush, write and name queries to them. Each of those calls goes through EnsureUsbLibrary first,
// so no slot is called unless the system check and the load both returned 0.
int32_t LoadUsbLibrary() {
    PortLibraryTable& t = gPortLibraries;
    const PortLibraryExport exports[] = {
        {"GetUSBPortName", ExportSlot(&t.GetUSBPortName)},     {"GetDeviceName", ExportSlot(&t.GetDeviceName)},
        {"USBPortCheck", ExportSlot(&t.USBPortCheck)},         {"USBPortOpen", ExportSlot(&t.USBPortOpen)},
        {"USBPortClose", ExportSlot(&t.USBPortClose)},         {"USBReadBuff", ExportSlot(&t.USBReadBuff)},
        {"USBReadBuffClear", ExportSlot(&t.USBReadBuffClear)}, {"USBPortWrite", ExportSlot(&t.USBPortWrite)},
    };
    return LoadPortLibrary(PLEXANT_USB_LIBRARY_FILE, &t.usbModule, exports, static_cast<int>(std::size(exports)));
}

int32_t EnsureUsbLibrary() {
    if (const int32_t code = CheckPortLibrarySystem(); code != 0) return code;
    return LoadUsbLibrary();
}

int32_t OpenUsbPort() {
    if (const int32_t code = EnsureUsbLibrary(); code != 0) return code;
    return gPortLibraries.USBPortOpen(gSettings->usbPort);
}

int32_t CloseUsbPort() {
    // Without the library there is nothing to close, so a failed load counts as success here.
    return EnsureUsbLibrary() == 0 ? gPortLibraries.USBPortClose() : 0;
}

int32_t ReadUsbPort(char* buffer, int capacity) {
    if (const int32_t code = EnsureUsbLibrary(); code != 0) return code;
    const int32_t code = gPortLibraries.USBReadBuff(buffer, capacity);
    // Ends the text even when the read failed; the last byte is given up for it, so a capacity of
    // 256 leaves 255 for data.
    if (capacity > 0) buffer[capacity - 1] = '\0';
    return code;
}

void FlushUsbPort() {
    if (EnsureUsbLibrary() == 0) gPortLibraries.USBReadBuffClear();
}

int32_t WriteUsbPort(int length, const char* data) {
    if (const int32_t code = EnsureUsbLibrary(); code != 0) return code;
    return gPortLibraries.USBPortWrite(length, data);
}

// Leaves portNameIndex on the entry it reports, so the index must be advanced before the next call
// or the same entry is asked for again.
int NextUsbPortName(char* nameOut) {
    if (EnsureUsbLibrary() != 0) return 0;
    char text[PLEXANT_PORT_NAME_CAPACITY] = {};
    int skip = 0;
    int found = gPortLibraries.GetUSBPortName(gPortLibraries.portNameIndex, nameOut, text, &skip);
    // Skipped entries advance the index; the index's own range bounds the loop.
    while (found != 0 && skip != 0) {
        // Ends the list at the top of the 16-bit range instead of stepping past it.
        if (gPortLibraries.portNameIndex == INT16_MAX) return 0;
        ++gPortLibraries.portNameIndex;
        // Reset so that a skip mark from the previous entry cannot carry over to this one.
        skip = 0;
        found = gPortLibraries.GetUSBPortName(gPortLibraries.portNameIndex, nameOut, text, &skip);
    }
    return found;
}

}  // namespace plexant
