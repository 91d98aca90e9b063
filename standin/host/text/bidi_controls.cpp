// The bidi controls of a paragraph: which explicit embeddings, overrides
// and isolates the bidi algorithm is given, bounded in depth and matched.
#include "text_parts.h"

namespace standin::text {

bool IsBidiControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

std::vector<bool> KeptControls(const std::vector<TextCharacter>& chars, size_t begin, size_t end) {
    constexpr size_t kMaxDepth = 60;
    std::vector<bool> kept(end - begin, true);
    std::vector<char> open;  // 'E' an embedding or override, 'I' an isolate
    int overflowEmbeddings = 0, overflowIsolates = 0;
    for (size_t i = begin; i < end; ++i) {
        const char32_t c = chars[i].code;
        if (!IsBidiControl(c)) continue;
        bool keep = false;
        if (c >= 0x202A && c <= 0x202E && c != 0x202C) {  // LRE RLE LRO RLO
            if (overflowIsolates == 0 && overflowEmbeddings == 0 && open.size() < kMaxDepth) {
                open.push_back('E');
                keep = true;
            } else if (overflowIsolates == 0) {
                ++overflowEmbeddings;
            }
        } else if (c == 0x202C) {  // PDF
            if (overflowIsolates > 0) {
            } else if (overflowEmbeddings > 0) {
                --overflowEmbeddings;
            } else if (!open.empty() && open.back() == 'E') {
                open.pop_back();
                keep = true;
            }
        } else if (c != 0x2069) {  // LRI RLI FSI
            if (overflowIsolates == 0 && overflowEmbeddings == 0 && open.size() < kMaxDepth) {
                open.push_back('I');
                keep = true;
            } else {
                ++overflowIsolates;
            }
        } else {  // PDI
            if (overflowIsolates > 0) {
                --overflowIsolates;
            } else if (std::find(open.begin(), open.end(), 'I') != open.end()) {
                while (open.back() != 'I') open.pop_back();
                open.pop_back();
                overflowEmbeddings = 0;
                keep = true;
            }
        }
        kept[i - begin] = keep;
    }
    return kept;
}

}  // namespace standin::text
