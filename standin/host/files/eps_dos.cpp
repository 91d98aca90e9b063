// The DOS binary EPS: its 30-byte header before the PostScript, a metafile
// and a TIFF preview, and the uncompressed grey TIFF the host puts there.
#include <cstdint>
#include <string>

#include "room.h"

namespace standin {
namespace {

// Builds binary files in memory: a DOS EPS wrapped around given PostScript, and a plain grey TIFF
// that can serve as its preview. Both start from a zero-filled header and write numbers into it at
// fixed offsets, low byte first, so 30 becomes 1E 00 00 00. The Put helpers overwrite bytes and do
// not grow the string, so the room must exist before they are called.
void Put32(std::string* bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}
void Put16(std::string* bytes, size_t at, uint16_t value) {
    (*bytes)[at] = static_cast<char>(value);
    (*bytes)[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

// An empty metafile or TIFF leaves its offset and length at zero, which marks it as absent. With
// 100 bytes of PostScript, no metafile and a 50-byte TIFF, the PostScript starts at 30, the TIFF
// at 130, and the file ends at 180.
std::string DosEpsFile(const std::string& postscript, const std::string& metafile, const std::string& tiff) {
    constexpr size_t kHeader = 30;
    std::string out(kHeader, '\0');
    out[0] = static_cast<char>(0xC5);
    out[1] = static_cast<char>(0xD0);
    out[2] = static_cast<char>(0xD3);
    out[3] = static_cast<char>(0xC6);
    Put32(&out, 4, kHeader);
    Put32(&out, 8, static_cast<uint32_t>(postscript.size()));
    out += postscript;
    if (!metafile.empty()) {
        // The offset is the size before the part is appended, so these lines must come ahead of
        // the append.
        Put32(&out, 12, static_cast<uint32_t>(out.size()));
        Put32(&out, 16, static_cast<uint32_t>(metafile.size()));
        out += metafile;
    }
    if (!tiff.empty()) {
        Put32(&out, 20, static_cast<uint32_t>(out.size()));
        Put32(&out, 24, static_cast<uint32_t>(tiff.size()));
        out += tiff;
    }
    // FFFF in the checksum field tells readers to ignore it.
    Put16(&out, 28, 0xFFFF);
    return out;
}

std::string GreyTiff(int width, int height, unsigned char grey) {
    // Little-endian TIFF: header, one IFD of eight entries, then the pixels.
    constexpr uint16_t kEntries = 8;
    constexpr uint32_t kIfd = 8;
    // 8 + 2 + 96 + 4 = 110. The last four bytes stay zero, meaning that no further directory
    // follows.
    const uint32_t pixelsAt = kIfd + 2 + kEntries * 12 + 4;
    const uint32_t pixelCount = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    std::string out(pixelsAt, '\0');
    out[0] = out[1] = 'I';
    Put16(&out, 2, 42);
    Put32(&out, 4, kIfd);
    Put16(&out, kIfd, kEntries);
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    // TIFF wants the tags in ascending order. The rows per strip equal the height, so the whole
    // picture is one strip starting at pixelsAt.
    const Entry entries[kEntries] = {{256, 4, static_cast<uint32_t>(width)},
                                     {257, 4, static_cast<uint32_t>(height)},
                                     {258, 3, 8},
                                     {259, 3, 1},
                                     {262, 3, 1},
                                     {273, 4, pixelsAt},
                                     {278, 4, static_cast<uint32_t>(height)},
                                     {279, 4, pixelCount}};
    for (int i = 0; i < kEntries; ++i) {
        const size_t at = kIfd + 2 + 12 * static_cast<size_t>(i);
        Put16(&out, at, entries[i].tag);
        Put16(&out, at + 2, entries[i].type);
        Put32(&out, at + 4, 1);
        // Type 3 is a 16-bit value and sits in the first two bytes of the four-byte field; the
        // other two stay zero.
        if (entries[i].type == 3) Put16(&out, at + 8, static_cast<uint16_t>(entries[i].value));
        else Put32(&out, at + 8, entries[i].value);
    }
    // One byte a pixel, appended straight after the directory and so landing at pixelsAt.
    out.append(pixelCount, static_cast<char>(grey));
    return out;
}

}  // namespace standin
