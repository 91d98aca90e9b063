// The stand-in host's SVG reader: any bytes; a document that opens saves as
// UTF-8 holding only characters XML allows, and opens again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/document/document.h"
#include "host/files/room.h"

namespace {

// The offset of the first byte that does not begin a UTF-8 character XML
// allows (RFC 3629, XML 1.0's Char); text.size() when there is none.
size_t FirstNonXml(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const auto b = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
        const unsigned lead = b(0);
        size_t n = lead < 0x80                    ? 1
                   : lead >= 0xC2 && lead <= 0xDF ? 2
                   : lead >= 0xE0 && lead <= 0xEF ? 3
                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                  : 0;
        if (n == 0) return at;
        uint32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t i = 1; i < n; ++i) {
            if ((b(i) & 0xC0) != 0x80) return at;
            c = (c << 6) | (b(i) & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (c < least[n] || !allowed) return at;
        at += n;
    }
    return text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    standin::Document document;
    std::string error;
    if (!standin::ReadSvg(text, &document, &error)) return 0;
    const std::string saved = standin::WriteSvg(document);
    if (const size_t at = FirstNonXml(saved); at != saved.size()) {
        std::fprintf(stderr, "the saved document holds a byte XML does not allow at %zu\n", at);
        std::abort();
    }
    standin::Document again;
    if (!standin::ReadSvg(saved, &again, &error)) {
        std::fprintf(stderr, "a saved document does not open again: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
