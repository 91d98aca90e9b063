// How the host's dialog manager wraps a static text in its item: the rule
// that the host draws by, that the plug-in's own dialog manager draws by on
// the newer hosts, and that the dialog builder measures a text's fit by,
// each with its own measure of a line's width.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace hostsdk {

inline bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A number as a text writes it: digits, with a sign before them and points or
// commas between them ("51", "-0.5", "1,300"); not one that ends a sentence ("3.").
inline bool IsNumberWord(const std::string& word) {
    size_t at = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
    if (at >= word.size() || word.back() < '0' || word.back() > '9') return false;
    for (; at < word.size(); ++at) {
        const char c = word[at];
        if ((c < '0' || c > '9') && c != '.' && c != ',') return false;
    }
    return true;
}

// The lines of `text` in an item `width` wide, `widthOf` (line) giving a
// line's width: the text's own line breaks kept; each paragraph broken
// between words where the next word would take the line past the width, a
// word wider than the width broken between characters; the blanks that
// begin a paragraph indent its first line, a second blank between words is
// kept, trailing empty lines are dropped. A number and the word after it
// (its unit: "51 m.") go on one line whenever the two fit in one.
template <class WidthOf>
std::vector<std::string> WrapText(const std::string& text, int32_t width, const WidthOf& widthOf) {
    std::vector<std::string> lines;
    width = std::max(width, 1);
    const auto fits = [&](const std::string& line) { return widthOf(line) <= width; };
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        // Blanks that begin the paragraph indent its first line.
        size_t at = std::min(paragraph.find_first_not_of(' '), paragraph.size());
        std::string line = paragraph.substr(0, at);
        bool words = false;
        while (at < paragraph.size()) {
            const size_t space = paragraph.find(' ', at);
            std::string word = paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
            at = space == std::string::npos ? paragraph.size() : space + 1;
            if (IsNumberWord(word) && at < paragraph.size() && paragraph[at] != ' ') {
                const size_t next = paragraph.find(' ', at);
                const std::string unit = paragraph.substr(at, next == std::string::npos ? std::string::npos : next - at);
                if (fits(word + " " + unit)) {
                    word += " " + unit;
                    at = next == std::string::npos ? paragraph.size() : next + 1;
                }
            }
            if (word.empty()) {  // a second blank between words keeps its width
                if (words) line += ' ';
                continue;
            }
            const std::string joined = words ? line + " " + word : line + word;
            if (fits(joined)) {
                line = joined;
                words = true;
                continue;
            }
            if (words) lines.push_back(line);
            // A word wider than a line: as many characters a line as fit, at least one.
            while (!fits(word)) {
                size_t cut = 1;
                while (cut < word.size() && ContinuesCharacter(word[cut])) ++cut;
                while (cut < word.size()) {
                    size_t next = cut + 1;
                    while (next < word.size() && ContinuesCharacter(word[next])) ++next;
                    if (!fits(word.substr(0, next))) break;
                    cut = next;
                }
                lines.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            line = word;
            words = true;
        }
        lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace hostsdk
