// Length-prefixed strings: a length byte (0..255) followed by that many
// characters, no terminator. Converted in place.
#pragma once

namespace plexant {

// Returns text converted in place, or null (text unchanged) when it has 256
// characters or more.
unsigned char* CToLengthPrefixedString(char* text);
char* LengthPrefixedToCString(unsigned char* text);
// Copies the length byte and the characters; destination needs 256 bytes.
void CopyLengthPrefixedString(unsigned char* destination, const unsigned char* source);

}  // namespace plexant
