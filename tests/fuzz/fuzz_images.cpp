// The stand-in host's EPS writer and its image decoders: any bytes as an
// embedded image of a drawing, placed fitted, stretched and sliced. The print
// job is written, and what it leaves out is one line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/document/document.h"
#include "host/files/room.h"

namespace {

// The input is turned into Base64 and put in a data URI, which three image elements of one small
// drawing share. Because the encoding leaves only plain digits in the attribute, the drawing has
// to open whatever the bytes are, and a refusal aborts. The image bytes themselves may be
// nonsense: the checks are on the job's end marker and on the report of what was left out.
std::string Base64(const uint8_t* data, size_t size) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < size; i += 3) {
        uint32_t word = 0;
        // Bytes past the end count as zero, so word holds 24 bits even for a short last group.
        for (size_t k = 0; k < 3; ++k) word = word << 8 | (i + k < size ? data[i + k] : 0u);
        // With r bytes left, r + 1 digits are written and the rest is padding: the single byte
        // 0x41 gives word 0x410000, digits 16 and 16, and so "QQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= size - i ? kDigits[(word >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string href = "data:image/png;base64," + Base64(data, size);
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="50" )"
                      R"(height="50" fill="#f00"/>)";
    for (const char* placed : {"", R"( preserveAspectRatio="none" style="image-rendering:pixelated")",
                               R"( preserveAspectRatio="xMinYMax slice")"})
        svg += R"(<image x="5" y="5" width="40" height="30" href=")" + href + "\"" + placed + "/>";
    svg += "</svg>";
    standin::Document document;
    std::string error;
    if (!standin::ReadSvg(svg, &document, &error)) {
        std::fprintf(stderr, "a drawing of three images does not open: %s\n", error.c_str());
        std::abort();
    }
    std::string leftOut;
    const std::string eps = standin::WriteEps(document, {false, "fuzz"}, &leftOut);
    if (eps.find("%%EOF") == std::string::npos || leftOut.find_first_of("\r\n") != std::string::npos) {
        std::fprintf(stderr, "a print job not written whole, or its line of what is left out broken: %s\n",
                     leftOut.c_str());
        std::abort();
    }
    return 0;
}
