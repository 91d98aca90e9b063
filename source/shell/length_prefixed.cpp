// Conversions between NUL-terminated and length-prefixed strings.
#include "shell/length_prefixed.h"

#include <cstring>

namespace plexant {

unsigned char* CToLengthPrefixedString(char* text) {
    const size_t length = std::strlen(text);
    if (length >= 256) return nullptr;
    // The ranges overlap, hence memmove. The terminator is not moved: "abc" with its NUL fills
    // four bytes, as do 3, a, b, c, so no extra room is needed.
    std::memmove(text + 1, text, length);
    text[0] = static_cast<char>(length);
    return reinterpret_cast<unsigned char*>(text);
}

char* LengthPrefixedToCString(unsigned char* text) {
    const size_t length = text[0];
    std::memmove(text, text + 1, length);
    // The shift freed this byte, so the terminator always fits.
    text[length] = '\0';
    return reinterpret_cast<char*>(text);
}

void CopyLengthPrefixedString(unsigned char* destination, const unsigned char* source) {
    std::memmove(destination, source, static_cast<size_t>(source[0]) + 1);
}

}  // namespace plexant
