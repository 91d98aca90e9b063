// The host's dialog manager measures text by a fixed metric: 6 pixels a
// character and 12 a line, 5 and 10 in the small font (font code 2); a
// character of East Asian width W or F (CJK ideographs, kana, Hangul, the
// full-width forms, wide symbols) takes two character widths, as its glyph
// does. The stand-in host's dialogs and the plug-in's own dialog manager on
// the newer hosts both lay out by it, so that the two builds lay out their
// dialogs alike and on every machine the same.
#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace hostsdk {

inline int32_t FontHeight(int32_t font) { return font == 2 ? 10 : 12; }

// The code points of East Asian width W or F (Unicode 14), first and last of
// each run; runs joined over unassigned code points.
struct CodePointRange {
    uint32_t first, last;
};
// clang-format off
constexpr CodePointRange kWideCharacters[] = {
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3},
    {0x25FD, 0x25FE}, {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA},
    {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B},
    {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x2E80, 0x303E},
    {0x3041, 0x3247}, {0x3250, 0x4DBF}, {0x4E00, 0xA4C6}, {0xA960, 0xA97C}, {0xAC00, 0xD7A3}, {0xF900, 0xFAD9},
    {0xFE10, 0xFE19}, {0xFE30, 0xFE6B}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6}, {0x16FE0, 0x1B2FB}, {0x1F004, 0x1F004},
    {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F320}, {0x1F32D, 0x1F335},
    {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0},
    {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D},
    {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
    {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6DF},
    {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
    {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAF6}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};
// clang-format on

inline bool IsWideCharacter(uint32_t c) {
    const auto* after = std::upper_bound(std::begin(kWideCharacters), std::end(kWideCharacters), c,
                                         [](uint32_t v, const CodePointRange& r) { return v < r.first; });
    return after != std::begin(kWideCharacters) && c <= (after - 1)->last;
}

// The width of the widest line of `text`, UTF-8: one or two character widths
// a character; a byte that starts no whole character counts as one.
inline int32_t TextWidth(const std::string& text, int32_t font) {
    const int32_t perChar = font == 2 ? 5 : 6;
    int32_t widest = 0, current = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '\n') {
            widest = std::max(widest, current);
            current = 0;
            continue;
        }
        if (c == '\r' || (c & 0xC0) == 0x80) continue;  // one per UTF-8 character
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        uint32_t point = length == 1 ? c : c & (0x3F >> (length - 1));
        bool whole = at + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + k]);
            whole = (next & 0xC0) == 0x80;
            point = point << 6 | (next & 0x3F);
        }
        current += whole && length >= 3 && IsWideCharacter(point) ? 2 * perChar : perChar;
    }
    return std::max(widest, current);
}

}  // namespace hostsdk
