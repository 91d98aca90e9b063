// The stand-in LAN port library: TCP to an address on 127.0.0.0/8, given as
// "a.b.c.d:port" or as a port name from the configuration file that
// PLEXANT_LANLINE_CONFIG names. Anything off loopback is refused.
#include "line_port.h"
#include "portsdk/port_library_abi.h"

namespace {

constexpr const char* kConfigVariable = "PLEXANT_LANLINE_CONFIG";

standin::LinePort gPort;  // the library's one open connection

}  // namespace

extern "C" {

int GetLANPortName(int index, char* name) {
    if (name == nullptr) return 0;
    std::vector<standin::LineConfigEntry> entries = standin::ReadLineConfig(kConfigVariable);
    if (index < 1 || static_cast<size_t>(index) > entries.size()) return 0;
    standin::CopyName(entries[index - 1].name, name, PLEXANT_PORT_NAME_CAPACITY);
    return 1;
}

int LANPortOpen(const char* addressOrName) {
    if (addressOrName == nullptr) return standin::kLineBadArgument;
    std::vector<standin::LineConfigEntry> entries = standin::ReadLineConfig(kConfigVariable);
    const standin::LineConfigEntry* entry = standin::FindLineEntry(entries, addressOrName);
    std::string target = entry != nullptr ? entry->target : addressOrName;
    // The LAN library speaks TCP only; a device path is not an address.
    if (!target.empty() && target[0] == '/') {
        standin::CloseLine(&gPort);
        return standin::kLineNotFound;
    }
    return standin::OpenLine(&gPort, target);
}

int LANPortClose(void) { return standin::CloseLine(&gPort); }

int LANReadBuff(char* buffer, int capacity) { return standin::ReadLineReply(&gPort, buffer, capacity); }

int LANReadBuffClear(void) {
    standin::ClearLineInput(&gPort);
    return 0;
}

int LANPortWrite(int length, const char* data) { return standin::WriteLine(&gPort, length, data); }

}  // extern "C"
