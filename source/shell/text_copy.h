// Copies of UTF-8 text into fixed-size fields, cut so that no character is
// split and the terminator always fits.
#pragma once
#include <cstddef>

namespace plexant {

// The number of bytes of text, at most maxBytes, that ends on a UTF-8
// character boundary.
size_t Utf8PrefixLength(const char* text, size_t maxBytes);

// Copies text into buffer, cut at a UTF-8 character boundary to size-1 bytes
// and terminated. Nothing is written when size is 0.
void CopyUtf8Cut(char* buffer, size_t size, const char* text);

}  // namespace plexant
