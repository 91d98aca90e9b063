// UTF-8 text cut to fixed-size fields.
#include "shell/text_copy.h"

#include <cstring>

namespace plexant {

size_t Utf8PrefixLength(const char* text, size_t maxBytes) {
    const size_t length = strnlen(text, maxBytes + 1);
    if (length <= maxBytes) return length;
    size_t cut = maxBytes;
    // Back off over continuation bytes to the start of the cut character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

void CopyUtf8Cut(char* buffer, size_t size, const char* text) {
    if (size == 0) return;
    const size_t length = Utf8PrefixLength(text, size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

}  // namespace plexant
