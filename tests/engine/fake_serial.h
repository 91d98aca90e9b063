// A scripted fake of the serial port table: ports that exist or are held,
// recorded line states, time-outs and writes, reply bytes, injected error
// numbers, short writes and line error flags.
#pragma once
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "os/serial_port.h"

namespace plexant::testing {

struct FakeSerialState {
    std::map<std::string, int32_t> ports;  // name -> result of Open (0 opens)
    std::vector<std::string> opened;       // names opened, in order
    std::vector<SerialLineState> states;   // every SetState
    std::vector<SerialTimeouts> timeouts;  // every SetTimeouts
    std::vector<std::string> writes;       // every Write call's bytes
    std::string input;                     // bytes the port will read
    std::deque<uint32_t> errorFlags;       // ClearErrors answers, one per call; 0 when none left
    int32_t setStateCode = 0;
    int32_t readCode = 0;
    int32_t closeCode = 0;  // what Close answers: the output did not go out
    int shortWriteBy = 0;  // a write puts this many bytes fewer than asked
    int reads = 0;         // Read calls
    int flushes = 0;
    int closes = 0;
    bool open = false;
};

inline FakeSerialState& FakeSerial() {
    static FakeSerialState state;
    return state;
}

namespace fake_serial_detail {

inline SerialDevice* Token() { return reinterpret_cast<SerialDevice*>(&FakeSerial()); }

inline int32_t Open(const char* name, SerialDevice** device) {
    *device = nullptr;
    auto it = FakeSerial().ports.find(name);
    if (it == FakeSerial().ports.end()) return 2;
    if (it->second != 0) return it->second;
    FakeSerial().opened.push_back(name);
    FakeSerial().open = true;
    *device = Token();
    return 0;
}
inline int32_t GetState(SerialDevice*, SerialLineState* state) {
    *state = SerialLineState{1200, 5, 3, 1, true, true, 0x01, 0x02, true, false, 0, 0};
    return 0;
}
inline int32_t SetState(SerialDevice*, const SerialLineState* state) {
    FakeSerial().states.push_back(*state);
    return FakeSerial().setStateCode;
}
inline int32_t SetTimeouts(SerialDevice*, const SerialTimeouts* timeouts) {
    FakeSerial().timeouts.push_back(*timeouts);
    return 0;
}
inline int32_t ClearErrors(SerialDevice*, uint32_t* errors) {
    *errors = 0;
    if (!FakeSerial().errorFlags.empty()) {
        *errors = FakeSerial().errorFlags.front();
        FakeSerial().errorFlags.pop_front();
    }
    return 0;
}
inline int32_t Read(SerialDevice*, char* buffer, int32_t length, int32_t* count) {
    ++FakeSerial().reads;
    *count = 0;
    if (FakeSerial().readCode != 0) return FakeSerial().readCode;
    std::string& input = FakeSerial().input;
    const int32_t n = std::min<int32_t>(length, static_cast<int32_t>(input.size()));
    input.copy(buffer, static_cast<size_t>(n));
    input.erase(0, static_cast<size_t>(n));
    *count = n;
    return 0;
}
inline int32_t Write(SerialDevice*, const char* data, int32_t length, int32_t* count) {
    *count = length - FakeSerial().shortWriteBy;
    if (*count < 0) *count = 0;
    FakeSerial().writes.emplace_back(data, static_cast<size_t>(*count));
    return 0;
}
inline int32_t Flush(SerialDevice*) {
    ++FakeSerial().flushes;
    FakeSerial().input.clear();
    return 0;
}
inline int32_t Close(SerialDevice*) {
    ++FakeSerial().closes;
    FakeSerial().open = false;
    return FakeSerial().closeCode;
}

inline constexpr SerialApi kApi{Open, GetState, SetState, SetTimeouts, ClearErrors, Read, Write, Flush, Close};

}  // namespace fake_serial_detail

// A fresh fake with the given ports, installed as the serial table.
inline FakeSerialState& InstallFakeSerial(std::map<std::string, int32_t> ports = {{"COM1", 0}}) {
    FakeSerial() = FakeSerialState{};
    FakeSerial().ports = std::move(ports);
    SetSerialApi(&fake_serial_detail::kApi);
    return FakeSerial();
}

}  // namespace plexant::testing
