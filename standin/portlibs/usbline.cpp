// The stand-in USB port library: device names from the configuration file
// that PLEXANT_USBLINE_CONFIG names, each mapped to a device path (a pty from
// plotsim) or to an address on loopback. An absolute device path also opens
// as it is.
#include "line_port.h"
#include "portsdk/port_library_abi.h"

namespace {

constexpr const char* kConfigVariable = "PLEXANT_USBLINE_CONFIG";

standin::LinePort gPort;  // the library's one open device

}  // namespace

extern "C" {

int GetUSBPortName(int index, char* name, char* text, int* skip) {
    if (name == nullptr || text == nullptr || skip == nullptr) return 0;
    std::vector<standin::LineConfigEntry> entries = standin::ReadLineConfig(kConfigVariable);
    if (index < 1 || static_cast<size_t>(index) > entries.size()) return 0;
    const standin::LineConfigEntry& entry = entries[index - 1];
    standin::CopyName(entry.name, name, PLEXANT_PORT_NAME_CAPACITY);
    standin::CopyName(entry.target, text, PLEXANT_PORT_NAME_CAPACITY);
    *skip = entry.skip ? 1 : 0;
    return 1;
}

int GetDeviceName(int index, char* name, int capacity) {
    std::vector<standin::LineConfigEntry> entries = standin::ReadLineConfig(kConfigVariable);
    if (name == nullptr || index < 1 || static_cast<size_t>(index) > entries.size()) return 0;
    standin::CopyName(entries[index - 1].name, name, capacity);
    return 1;
}

int USBPortCheck(const char* deviceName) {
    if (deviceName == nullptr) return standin::kLineBadArgument;
    std::vector<standin::LineConfigEntry> entries = standin::ReadLineConfig(kConfigVariable);
    return standin::FindLineEntry(entries, deviceName) != nullptr ? standin::kLineOk : standin::kLineNotFound;
}

int USBPortOpen(const char* deviceName) {
    if (deviceName == nullptr) return standin::kLineBadArgument;
    std::vector<standin::LineConfigEntry> entries = standin::ReadLineConfig(kConfigVariable);
    const standin::LineConfigEntry* entry = standin::FindLineEntry(entries, deviceName);
    if (entry != nullptr) return standin::OpenLine(&gPort, entry->target);
    if (deviceName[0] == '/') return standin::OpenLine(&gPort, deviceName);
    standin::CloseLine(&gPort);
    return standin::kLineNotFound;
}

int USBPortClose(void) { return standin::CloseLine(&gPort); }

int USBReadBuff(char* buffer, int capacity) { return standin::ReadLineReply(&gPort, buffer, capacity); }

int USBReadBuffClear(void) {
    standin::ClearLineInput(&gPort);
    return 0;
}

int USBPortWrite(int length, const char* data) { return standin::WriteLine(&gPort, length, data); }

}  // extern "C"
