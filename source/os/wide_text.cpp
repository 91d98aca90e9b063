// Wide text to UTF-8, independent of the process locale.
#include "os/wide_text.h"

#include "hostsdk/errors.h"

namespace plexant {

// Encodes each wide character as one to four UTF-8 bytes, chosen by its value. A surrogate or a
// value above 0x10FFFF refuses the whole text, and the unsigned cast makes negative characters
// fail that same test. Null gives an empty text and success.
int32_t WideToMultiByte(const wchar_t* wide, std::string* out) {
    out->clear();
    if (wide == nullptr) return 0;
    for (const wchar_t* c = wide; *c != L'\0'; ++c) {
        const auto value = static_cast<uint32_t>(*c);
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            out->clear();
            return hostsdk::kBadParameterError;
        }
        // U+20AC falls in the three-byte range: its top 4, middle 6 and low 6 bits give E2 82 AC.
        if (value < 0x80) {
            *out += static_cast<char>(value);
        } else if (value < 0x800) {
            *out += static_cast<char>(0xC0 | (value >> 6));
            *out += static_cast<char>(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            *out += static_cast<char>(0xE0 | (value >> 12));
            *out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (value & 0x3F));
        } else {
            *out += static_cast<char>(0xF0 | (value >> 18));
            *out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
            *out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (value & 0x3F));
        }
    }
    return 0;
}

}  // namespace plexant
