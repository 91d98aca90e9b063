// A recording fake of the USB and LAN port libraries, served through a fake
// library loader: every write call is kept with its bytes, replies are
// scripted, and exports or the whole file can be left out.
#pragma once
#include <cstdio>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "os/library_loader.h"
#include "portsdk/port_library_abi.h"

namespace plexant::testing {

struct FakePortLibrary {
    std::vector<std::string> calls;   // "open:NAME", "close", "read", "clear", "write" in order
    std::vector<std::string> writes;  // the bytes of each write call
    std::deque<std::string> replies;  // handed out by the reads, one per read; "" when none is left
    int readCode = 0;                 // result of every read
    int dryReadCode = 0;              // result of a read once the replies have run out: the line went away
    int writeCode = 0;                // result of every write
    int openCode = 0;
    int closeCode = 0;                // result of every close: the bytes did not leave
    std::vector<std::string> portNames;  // for the enumerations
    std::set<int> skippedIndexes;        // USB entries (1-based) marked "leave out"
    std::set<std::string> missingExports;
    bool missingFile = false;
    int loads = 0;
    int frees = 0;

    std::string AllWritten() const {
        std::string all;
        for (const std::string& w : writes) all += w;
        return all;
    }
};

inline FakePortLibrary& Fake() {
    static FakePortLibrary fake;
    return fake;
}

namespace fake_detail {

inline int Open(const char* name) {
    Fake().calls.push_back(std::string("open:") + name);
    return Fake().openCode;
}
inline int Close() {
    Fake().calls.push_back("close");
    return Fake().closeCode;
}
inline int Read(char* buffer, int capacity) {
    Fake().calls.push_back("read");
    std::string reply;
    const bool dry = Fake().replies.empty();
    if (!dry) {
        reply = Fake().replies.front();
        Fake().replies.pop_front();
    }
    std::snprintf(buffer, static_cast<size_t>(capacity), "%s", reply.c_str());
    return dry && Fake().dryReadCode != 0 ? Fake().dryReadCode : Fake().readCode;
}
inline int Clear() {
    Fake().calls.push_back("clear");
    return 0;
}
inline int Write(int length, const char* data) {
    Fake().calls.push_back("write");
    Fake().writes.emplace_back(data, static_cast<size_t>(length));
    return Fake().writeCode;
}
inline int UsbName(int index, char* name, char* text, int* skip) {
    text[0] = '\0';
    *skip = Fake().skippedIndexes.count(index) != 0 ? 1 : 0;
    if (index < 1 || index > static_cast<int>(Fake().portNames.size())) return 0;
    std::snprintf(name, PLEXANT_PORT_NAME_CAPACITY, "%s", Fake().portNames[static_cast<size_t>(index - 1)].c_str());
    return 1;
}
inline int LanName(int index, char* name) {
    int skip = 0;
    char text[PLEXANT_PORT_NAME_CAPACITY];
    return UsbName(index, name, text, &skip);
}
inline int DeviceName(int, char*, int) { return 0; }
inline int PortCheck(const char*) { return 0; }

struct Export {
    const char* name;
    void* address;
};
inline const std::vector<Export>& Exports() {
    static const std::vector<Export> exports = {
        {"GetUSBPortName", reinterpret_cast<void*>(&UsbName)}, {"GetDeviceName", reinterpret_cast<void*>(&DeviceName)},
        {"USBPortCheck", reinterpret_cast<void*>(&PortCheck)}, {"USBPortOpen", reinterpret_cast<void*>(&Open)},
        {"USBPortClose", reinterpret_cast<void*>(&Close)},     {"USBReadBuff", reinterpret_cast<void*>(&Read)},
        {"USBReadBuffClear", reinterpret_cast<void*>(&Clear)}, {"USBPortWrite", reinterpret_cast<void*>(&Write)},
        {"GetLANPortName", reinterpret_cast<void*>(&LanName)}, {"LANPortOpen", reinterpret_cast<void*>(&Open)},
        {"LANPortClose", reinterpret_cast<void*>(&Close)},     {"LANReadBuff", reinterpret_cast<void*>(&Read)},
        {"LANReadBuffClear", reinterpret_cast<void*>(&Clear)}, {"LANPortWrite", reinterpret_cast<void*>(&Write)},
    };
    return exports;
}

inline int moduleToken = 0;
inline void* Load(const char*) {
    if (Fake().missingFile) return nullptr;
    ++Fake().loads;
    return &moduleToken;
}
inline void* Symbol(void*, const char* name) {
    if (Fake().missingExports.count(name) != 0) return nullptr;
    for (const Export& e : Exports())
        if (std::strcmp(e.name, name) == 0) return e.address;
    return nullptr;
}
inline void Free(void*) { ++Fake().frees; }

inline constexpr LibraryLoader kLoader{Load, Symbol, Free};

}  // namespace fake_detail

// A fresh fake, installed as the library loader.
inline FakePortLibrary& InstallFakePortLibrary() {
    Fake() = FakePortLibrary{};
    SetLibraryLoader(&fake_detail::kLoader);
    return Fake();
}

}  // namespace plexant::testing
