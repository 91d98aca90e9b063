// The host's dialog manager measures text by a fixed metric: 6 pixels a
// character and 12 a line, 5 and 10 in the small font (font code 2). The
// stand-in host's dialogs and the plug-in's own dialog manager on the newer
// hosts both lay out by it, so that the two builds lay out their dialogs
// alike and on every machine the same.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

namespace hostsdk {

inline int32_t FontHeight(int32_t font) { return font == 2 ? 10 : 12; }

// The width of the widest line of `text`.
inline int32_t TextWidth(const std::string& text, int32_t font) {
    const int32_t perChar = font == 2 ? 5 : 6;
    int32_t widest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, current);
            current = 0;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {  // one per UTF-8 character
            current += perChar;
        }
    }
    return std::max(widest, current);
}

}  // namespace hostsdk
