// Four-character codes as the host packs them: the first character in the
// most significant byte, so 'S!Fd' is 0x53214664.
#pragma once
#include <cstdint>

namespace hostsdk {

constexpr int32_t FourCC(const char (&code)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}

}  // namespace hostsdk
