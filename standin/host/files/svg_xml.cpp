// The SVG reader's XML text (svg_xml.h).
// Divisions: encodings; entities; namespaces.
#include "svg_xml.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "svg_names.h"
#include "svg_numbers.h"
#include "svg_reader.h"

namespace standin::svg {
namespace {

// ---- Encodings -------------------------------------------------------------------

void AppendUtf8(uint32_t code, std::string* out) {
    // Each branch writes a lead byte that tells the length, then six bits to a byte: U+20AC gives
    // E2 82 AC. Nothing is checked here, so callers pass a code of at most 0x10FFFF that is no
    // surrogate.
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (code >> 18));
        *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text with every byte sequence that is not UTF-8 as U+FFFD, counted.
std::string ValidUtf8(std::string text, size_t* replaced) {
    // The first pass only looks for a broken sequence; the second, needed only when there is one,
    // copies and replaces.
    size_t at = 0;
    uint32_t code = 0;
    // Most files are whole: they are taken as they are.
    while (at < text.size()) {
        const size_t length = static_cast<unsigned char>(text[at]) < 0x80 ? 1 : Utf8Sequence(text, at, &code);
        if (length == 0) break;
        at += length;
    }
    // The text goes back unchanged and the count is left alone. Otherwise the whole part before
    // `at` is copied at once and the second pass goes on from there.
    if (at == text.size()) return text;
    std::string out(text, 0, at);
    out.reserve(text.size() + 16);
    while (at < text.size()) {
        const size_t length = Utf8Sequence(text, at, &code);
        if (length > 0) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        // One replacement for a broken sequence: its lead and the continuation bytes after it.
        ++*replaced;
        out += "\xEF\xBF\xBD";
        // The lead is passed whatever it is, so the loop moves on even from a stray continuation
        // byte. E2 82 41 becomes one U+FFFD and then "A", since 41 is no continuation byte.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return out;
}

// The caller has already taken off a byte order mark. Units are read two bytes at a time, and an
// odd last byte is not read.
std::string FromUtf16(std::string_view bytes, bool bigEndian, size_t* replaced) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t code = unit(i);
        // A high surrogate counts only with a low one right after it, and i + 3 must be in range
        // before that second unit is read. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // U+1F600.
        if (code >= 0xD800 && code < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            // Together with the loop's own step this passes all four bytes, so the low surrogate
            // is not met again as a lone one.
            i += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;  // a lone surrogate
            ++*replaced;
        }
        AppendUtf8(code, &out);
    }
    return out;
}

// windows-1252 where it differs from ISO-8859-1 (0x80 .. 0x9F); 0 where it has no character.
// clang-format off
constexpr uint16_t kWindows1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178};
// clang-format on

std::string FromEightBit(std::string_view bytes, bool windows) {
    // In ISO-8859-1 a byte is its own code point, so E9 becomes U+00E9, written C3 A9. Only bytes
    // 0x80 to 0x9F go through the table, and only for windows-1252; its zero entries come out as
    // U+FFFD.
    std::string out;
    // The extra eighth leaves room for characters from 0x80 on, which take two or three bytes in
    // UTF-8.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        uint32_t code = byte;
        if (windows && byte >= 0x80 && byte < 0xA0)
            code = kWindows1252[byte - 0x80] != 0 ? kWindows1252[byte - 0x80] : 0xFFFD;
        AppendUtf8(code, &out);
    }
    return out;
}

// The encoding the XML declaration names, as it names it; empty when it names none.
std::string DeclaredEncoding(std::string_view text) {
    // The declaration counts only at the very first byte; after a space or a comment no encoding
    // is found.
    if (!text.starts_with("<?xml")) return {};
    const size_t end = text.find("?>");
    // Without a closing "?>" only the first 200 bytes are searched, so that the word "encoding"
    // further down in the content is not taken for the declaration's.
    const std::string_view declaration = text.substr(0, end == std::string_view::npos ? 200 : end);
    const size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    // Past the eight letters of "encoding"; the loop then passes spaces and the equals sign up to
    // the opening quote. Without a quote there, no encoding is named.
    size_t i = at + 8;
    while (i < declaration.size() &&
           (std::isspace(static_cast<unsigned char>(declaration[i])) || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
    const char quote = declaration[i++];
    std::string name;
    while (i < declaration.size() && declaration[i] != quote) name += declaration[i++];
    return name;
}

// ---- Entities --------------------------------------------------------------------

bool IsNameChar(char c) {
    // Every byte of a multi-byte UTF-8 character counts as part of a name, so names outside ASCII
    // are matched whole without being decoded.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The general internal entities of the DOCTYPE's internal subset, and where the DOCTYPE ends.
std::unordered_map<std::string, std::string> InternalEntities(std::string_view text, size_t* after) {
    std::unordered_map<std::string, std::string> entities;
    *after = 0;
    const size_t doctype = text.find("<!DOCTYPE");
    // Without both a DOCTYPE and an entity declaration there is nothing to expand: the map stays
    // empty, which makes ExpandEntities leave the text as it is.
    if (doctype == std::string_view::npos || text.find("<!ENTITY") == std::string_view::npos) return entities;
    // The prolog holds only the declaration, comments and processing instructions before it.
    const size_t root = text.find('<');
    if (root != std::string_view::npos && root < doctype && text.compare(root, 2, "<?") != 0 &&
        text.compare(root, 4, "<!--") != 0)
        return entities;
    // Past the nine characters of "<!DOCTYPE". The loop looks for the '[' that opens the internal
    // subset, passing over quoted identifiers, since a '[' or '>' inside quotes ends nothing.
    size_t i = doctype + 9;
    char quote = 0;
    size_t open = std::string_view::npos;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            open = i;
            break;
        } else if (c == '>') {
            *after = i + 1;
            // The DOCTYPE closed before any '[', so it has no internal subset and declares nothing
            // here.
            return entities;
        }
    }
    if (open == std::string_view::npos) return entities;
    for (i = open + 1; i < text.size();) {
        // Only a ']' between declarations gets here: comments, processing instructions and
        // declarations are each passed whole below, so one inside a quoted value does not end the
        // subset.
        if (text[i] == ']') {
            const size_t close = text.find('>', i);
            *after = close == std::string_view::npos ? text.size() : close + 1;
            break;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            const size_t end = text.find("-->", i + 4);
            i = end == std::string_view::npos ? text.size() : end + 3;
            continue;
        }
        if (text.compare(i, 2, "<?") == 0) {
            const size_t end = text.find("?>", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
            continue;
        }
        // White space and references to parameter entities between declarations are passed a byte
        // at a time.
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // A declaration: its words and quoted values up to its '>'.
        const bool entity = text.compare(i, 8, "<!ENTITY") == 0;
        // The words before the first quoted value tell the kinds of entity apart. <!ENTITY a "b">
        // gives the one word a and the value b, and is kept; <!ENTITY a SYSTEM "f"> gives two
        // words and is not. Where a name is declared twice the first stays, as XML has it, because
        // emplace does not overwrite.
        std::vector<std::string> words;
        std::string value;
        bool quoted = false;
        size_t j = i + (entity ? 8 : 2);
        while (j < text.size() && text[j] != '>') {
            const char c = text[j];
            if (c == '"' || c == '\'') {
                // The value runs to the same kind of quote, so a '>' or the other quote inside it
                // does not end the declaration. With no closing quote the rest of the text is used
                // up.
                const size_t end = text.find(c, j + 1);
                if (end == std::string_view::npos) {
                    j = text.size();
                    break;
                }
                // Only the first quoted text is the value, and words after it are not gathered.
                if (!quoted) value = std::string(text.substr(j + 1, end - j - 1));
                quoted = true;
                j = end + 1;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++j;
            } else {
                size_t end = j;
                while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '>' &&
                       text[end] != '"' && text[end] != '\'')
                    ++end;
                if (!quoted) words.emplace_back(text.substr(j, end - j));
                j = end;
            }
        }
        // <!ENTITY name "value">: not a parameter entity (%), not an external one (SYSTEM, PUBLIC).
        if (entity && quoted && words.size() == 1 && words[0] != "%") entities.emplace(words[0], value);
        // Past the '>'. Where the text ran out, j is its size and the outer loop ends.
        i = j + 1;
    }
    return entities;
}

// Replaces references to declared entities under two limits, one on nesting and one on total
// growth. It holds a reference to the map, which must outlive it, and serves one text: the growth
// adds up over all calls of Expand.
class EntityExpander {
public:
    explicit EntityExpander(const std::unordered_map<std::string, std::string>& entities) : entities_(entities) {}

    // The text with every reference to a declared entity replaced by its
    // value (its own references expanded in turn); in an attribute value,
    // the value's markup characters as references, so that it stays one value.
    void Expand(std::string_view text, bool attribute, int depth, std::string* out) {
        for (size_t i = 0; i < text.size();) {
            const char c = text[i];
            // Character references such as &#65; are copied as they stand. So is a reference to a
            // name the DTD does not declare.
            if (c == '&' && i + 1 < text.size() && text[i + 1] != '#') {
                size_t end = i + 1;
                while (end < text.size() && IsNameChar(text[end])) ++end;
                // The name must hold at least one character and end in ';'. A bare '&' falls
                // through and is copied.
                if (end < text.size() && text[end] == ';' && end > i + 1) {
                    const auto it = entities_.find(std::string(text.substr(i + 1, end - i - 1)));
                    if (it != entities_.end()) {
                        // This is also what ends entities that refer to each other in a circle:
                        // each round goes deeper until the limit throws.
                        if (depth >= kMaxEntityDepth)
                            throw SvgError("the DTD's entities nest deeper than " + std::to_string(kMaxEntityDepth));
                        // Counted before the value is expanded, so the limit throws before that
                        // value is written. Depth alone would not bound the size: where each
                        // entity names the next one twice, ten levels make over a thousand copies.
                        grown_ += it->second.size();
                        if (grown_ > kMaxEntityGrowth)
                            throw SvgError("the DTD's entities expand to more than " +
                                           std::to_string(kMaxEntityGrowth >> 20) + " MB");
                        // The value is expanded straight into the output, one level deeper, so its
                        // own references follow the same limits and the same attribute rule.
                        Expand(it->second, attribute, depth + 1, out);
                        i = end + 1;
                        continue;
                    }
                }
            }
            // Depth 0 is the file's own text, whose quotes already fit its tag; only what came out
            // of an entity is changed. With q declared as 'say "hi"', title="&q;" becomes
            // title="say &quot;hi&quot;" and not a value cut off after "say ".
            if (attribute && depth > 0 && (c == '<' || c == '"' || c == '\'')) {
                *out += c == '<' ? "&lt;" : c == '"' ? "&quot;" : "&apos;";
            } else {
                *out += c;
            }
            ++i;
        }
    }

private:
    const std::unordered_map<std::string, std::string>& entities_;
    // Bytes of entity values put in so far, over the whole text and at every depth; it is never
    // set back.
    size_t grown_ = 0;
};

// ---- Namespaces ------------------------------------------------------------------

// The usual prefix of a namespace the reader knows; nullptr for another.
const char* UsualPrefix(std::string_view uri) {
    // An empty string means SVG itself, whose names are written without a prefix, and is not the
    // same as nullptr, an unknown namespace. NameFor tells the two apart.
    if (uri == kSvgNamespace) return "";
    if (uri == kXlinkNamespace) return "xlink";
    if (uri == kOwnNamespace) return kOwnPrefix;
    if (uri == kInkscapeNamespace) return "inkscape";
    if (uri == kSodipodiNamespace || uri == "http://inkscape.sourceforge.net/DTD/sodipodi-0.dtd") return "sodipodi";
    if (uri == "http://www.w3.org/XML/1998/namespace") return "xml";
    return nullptr;
}

// The namespace a prefix no declaration binds is taken to be in.
const char* UsualNamespace(std::string_view prefix) {
    if (prefix.empty() || prefix == "svg") return kSvgNamespace;
    if (prefix == "xlink") return kXlinkNamespace;
    if (prefix == kOwnPrefix) return kOwnNamespace;
    if (prefix == "inkscape") return kInkscapeNamespace;
    if (prefix == "sodipodi") return kSodipodiNamespace;
    if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
    // Empty rather than nullptr, because UsualPrefixTaken reads the first character of what comes
    // back.
    return "";
}

// A prefix that the reader would read as one of its namespaces' (xlink:, plexant:, ...).
bool UsualPrefixTaken(const std::string& prefix) { return *UsualNamespace(prefix) != '\0'; }

// The namespace declarations in scope while the tree is walked. Each prefix has a stack of URIs
// with the innermost last, and each open element has a frame listing the prefixes it declared.
// Enter and Leave must come in pairs, innermost element first, or the stacks no longer match the
// frames.
class Namespaces {
public:
    // Takes the element's declarations in scope; Leave takes them out again.
    void Enter(const pugi::xml_node& node) {
        // A frame is added even for an element that declares nothing, so that Leave can take one
        // off for every element.
        std::vector<std::string>& declared = frames_.emplace_back();
        for (const pugi::xml_attribute a : node.attributes()) {
            const std::string_view name = a.name();
            if (name == "xmlns" || name.starts_with("xmlns:")) {
                // A plain xmlns is kept under the empty prefix, the default namespace; otherwise
                // the prefix is what follows the six characters of "xmlns:".
                std::string prefix(name.size() > 5 ? name.substr(6) : std::string_view());
                bound_[prefix].emplace_back(a.value());
                declared.push_back(std::move(prefix));
            }
        }
    }
    void Leave() {
        // Takes off just what this element added, so that an outer declaration of the same prefix
        // holds again.
        for (const std::string& prefix : frames_.back()) bound_[prefix].pop_back();
        frames_.pop_back();
    }
    // The URI of a prefix in scope.
    std::string_view Uri(const std::string& prefix) const {
        const auto it = bound_.find(prefix);
        // A prefix whose declarations have all been left keeps an empty stack in the map, hence
        // the second test. The view points into the stack, so it must be used before the next
        // Enter or Leave.
        if (it != bound_.end() && !it->second.empty()) return it->second.back();
        return UsualNamespace(prefix);
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> bound_;
    std::vector<std::vector<std::string>> frames_;
};

// The name by the namespace: usual prefix and local name; "x-foreign:" for
// an element of another namespace without a prefix. Empty: keep the name.
std::string NameFor(std::string_view name, const Namespaces& scope, bool element) {
    // Where s is bound to SVG's namespace, the element s:rect becomes rect; where x is bound to
    // XLink's, the attribute x:href becomes xlink:href.
    const size_t colon = name.find(':');
    const std::string prefix(colon == std::string_view::npos ? std::string_view() : name.substr(0, colon));
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    if (!element && prefix.empty()) return {};  // attributes without a prefix are SVG's own
    // Declarations keep their names, and xml is bound by XML itself.
    if (!element && (prefix == "xmlns" || prefix == "xml")) return {};
    const char* usual = UsualPrefix(scope.Uri(prefix));
    std::string wanted;
    if (usual == nullptr) {
        // A foreign prefix that cannot be mistaken for a known one stays. One such as xlink, bound
        // to some other namespace, must go, or the name would be read as XLink's.
        if (!prefix.empty() && !UsualPrefixTaken(prefix)) return {};
        wanted = "x-foreign:" + std::string(local);
    } else if (*usual == '\0') {
        // SVG's: an element by its local name; an attribute in SVG's
        // namespace is none of SVG's attributes, which have none.
        if (!element) return prefix == "svg" ? std::string() : "x-foreign:" + std::string(local);
        wanted = std::string(local);
    } else {
        wanted = std::string(usual) + ":" + std::string(local);
    }
    // A name that is already right also gives an empty string, which spares the caller a renaming.
    return wanted == name ? std::string() : wanted;
}

}  // namespace

// The length of the UTF-8 sequence at `at`, with its character in *code; 0, with *code untouched,
// where the bytes are not valid UTF-8. `at` must lie inside the text, as a position past the end
// would read as a zero byte of length 1.
size_t Utf8Sequence(std::string_view text, size_t at, uint32_t* code) {
    // Past the end a byte reads as 0, which is no continuation byte, so a sequence cut off by the
    // end of the text is refused without a check of its own.
    const auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
    const unsigned lead = byte(0);
    size_t length = 0;
    // `least` is the smallest character that needs the length at hand; anything below it was
    // written longer than UTF-8 allows.
    uint32_t c = 0, least = 0;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        // A continuation byte, C0 or C1 (which could only start overlong forms), or F5 and above
        // (past U+10FFFF).
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 has the right shape but decodes to 0, below 0x800, and is refused as overlong; ED
    // A0 80 decodes to the surrogate D800 and is refused too.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
    *code = c;
    return length;
}

std::string TextAsUtf8(std::string bytes, size_t* replaced) {
    // Past the end this gives 0x100, which equals no byte, so the tests below need no length
    // checks on short or empty files.
    const auto at = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
    // A byte order mark decides before the XML declaration is looked at, here and for UTF-16
    // below.
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return ValidUtf8(bytes.substr(3), replaced);
    // This has to come before the UTF-16 tests: the little-endian UTF-32 mark FF FE 00 00 begins
    // with UTF-16's FF FE, and '<' 00 00 begins like UTF-16 text without a mark.
    if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) ||
        (at(0) == 0 && at(1) == 0 && (at(2) == 0xFE || at(3) == '<')) || (at(0) == '<' && at(1) == 0 && at(2) == 0))
        throw SvgError("the file is in UTF-32, which is not read (UTF-8, UTF-16, ISO-8859-1 and windows-1252 are)");
    if (at(0) == 0xFF && at(1) == 0xFE) return FromUtf16(std::string_view(bytes).substr(2), false, replaced);
    if (at(0) == 0xFE && at(1) == 0xFF) return FromUtf16(std::string_view(bytes).substr(2), true, replaced);
    // Without a mark, the side of '<' on which the zero byte lies tells the byte order. There is
    // nothing to strip, so the whole text is passed on.
    if (at(0) == '<' && at(1) == 0) return FromUtf16(bytes, false, replaced);
    if (at(0) == 0 && at(1) == '<') return FromUtf16(bytes, true, replaced);
    const std::string declared = DeclaredEncoding(bytes);
    // The lower-case copy is compared, while `declared` keeps the file's own spelling for the
    // error message.
    std::string encoding = declared;
    for (char& c : encoding) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Text that declares utf-16 but gets here had its declaration found as single bytes, so it
    // cannot be UTF-16 and is read as UTF-8.
    if (encoding.empty() || encoding == "utf-8" || encoding == "utf8" || encoding == "us-ascii" ||
        encoding == "ascii" || encoding == "utf-16")
        return ValidUtf8(std::move(bytes), replaced);
    if (encoding == "iso-8859-1" || encoding == "iso_8859-1" || encoding == "iso8859-1" || encoding == "latin1" ||
        encoding == "latin-1" || encoding == "l1" || encoding == "cp819" || encoding == "ibm819" ||
        encoding == "iso-ir-100")
        return FromEightBit(bytes, false);
    if (encoding == "windows-1252" || encoding == "cp1252") return FromEightBit(bytes, true);
    throw SvgError("the file is in the encoding \"" + declared +
                   "\", which is not read (UTF-8, UTF-16, ISO-8859-1 and windows-1252 are)");
}

// Works in place on UTF-8 text and counts each character, or reference to one, that it takes out.
void LeaveOutNonXmlCharacters(std::string* text, size_t* leftOut) {
    std::string& t = *text;
    // Where the character at `at` (or the reference to one) ends when XML
    // does not allow it; 0 when it does.
    const auto notAllowed = [&t](size_t at) -> size_t {
        const auto c = static_cast<unsigned char>(t[at]);
        // Tab, line feed and carriage return are the only characters below 0x20 that XML allows.
        if (c < 0x20) return c == '\t' || c == '\n' || c == '\r' ? 0 : at + 1;
        uint32_t code = 0;
        if (c >= 0x80) {
            const size_t length = Utf8Sequence(t, at, &code);
            // A broken sequence has length 0 and is kept; only a whole character that XML forbids,
            // such as U+FFFE, is left out.
            return length > 0 && !IsXmlChar(code) ? at + length : 0;
        }
        if (c != '&' || at + 2 >= t.size() || t[at + 1] != '#') return 0;
        const bool hex = t[at + 2] == 'x';
        size_t end = at + (hex ? 3 : 2);
        uint64_t value = 0;
        const size_t digits = end;
        // At most twelve digits are read, so the value stays below 2^48 and cannot overflow. A
        // longer number then finds a digit where the ';' should be and is kept as it is.
        for (; end < t.size() && end - digits < 12; ++end) {
            const char d = t[end];
            if (d >= '0' && d <= '9') value = value * (hex ? 16 : 10) + static_cast<uint64_t>(d - '0');
            else if (hex && d >= 'a' && d <= 'f') value = value * 16 + static_cast<uint64_t>(d - 'a' + 10);
            else if (hex && d >= 'A' && d <= 'F') value = value * 16 + static_cast<uint64_t>(d - 'A' + 10);
            else break;
        }
        if (end == digits || end >= t.size() || t[end] != ';') return 0;
        // Capped before it is narrowed: &#x100000041; would otherwise wrap round to 0x41 and pass
        // for "A". For &#1; the result is four bytes on, just past the ';'.
        return IsXmlChar(static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFF))) ? 0 : end + 1;
    };
    // Up to the first character left out nothing moves; after it, what is
    // kept moves down over what is left out.
    size_t kept = 0;
    bool moving = false;
    for (size_t at = 0; at < t.size();) {
        const auto c = static_cast<unsigned char>(t[at]);
        size_t end = 0;
        if ((c < 0x20 || c == '&' || c >= 0xEE) && (end = notAllowed(at)) != 0) {  // below U+E000: allowed
            ++*leftOut;
            moving = true;
            at = end;
            continue;
        }
        // `kept` never runs ahead of `at`, so no byte is overwritten before it is read. In "a",
        // 0x01, "b" the b moves to index 1 and the text is cut to two bytes.
        if (moving) t[kept] = t[at];
        ++kept;
        ++at;
    }
    t.resize(kept);
}

void ExpandEntities(std::string* text) {
    size_t after = 0;
    const std::unordered_map<std::string, std::string> entities = InternalEntities(*text, &after);
    if (entities.empty()) return;
    EntityExpander expander(entities);
    // Everything up to the end of the DOCTYPE is copied as it stands, so references inside the
    // declarations are not expanded there.
    std::string out(text->substr(0, after));
    out.reserve(text->size());
    // A view of the text being read; *text must stay unchanged until the result is moved into it
    // at the end.
    const std::string_view all = *text;
    // Copies from `from` through the end marker and gives the position after it, or the end of the
    // text where the marker is missing. References in comments, CDATA sections and processing
    // instructions thus stay as they are.
    auto skipTo = [&](size_t from, std::string_view end) {
        const size_t found = all.find(end, from);
        const size_t stop = found == std::string_view::npos ? all.size() : found + end.size();
        out.append(all.substr(from, stop - from));
        return stop;
    };
    for (size_t i = after; i < all.size();) {
        const char c = all[i];
        if (c == '<') {
            if (all.compare(i, 4, "<!--") == 0) {
                i = skipTo(i, "-->");
            } else if (all.compare(i, 9, "<![CDATA[") == 0) {
                i = skipTo(i, "]]>");
            } else if (all.compare(i, 2, "<?") == 0) {
                i = skipTo(i, "?>");
            } else if (all.compare(i, 2, "<!") == 0) {
                i = skipTo(i, ">");
            } else {
                // A tag: its attribute values expanded, the rest as it is.
                size_t j = i;
                while (j < all.size() && all[j] != '>') {
                    // A quoted value is taken whole, so a '>' inside it does not end the tag.
                    if (all[j] == '"' || all[j] == '\'') {
                        const size_t end = all.find(all[j], j + 1);
                        const size_t stop = end == std::string_view::npos ? all.size() : end;
                        out += all[j];
                        expander.Expand(all.substr(j + 1, stop - j - 1), true, 0, &out);
                        if (stop < all.size()) out += all[stop];
                        // With no closing quote this is one past the end of the text, which is why
                        // the closing '>' is copied only after a test of j.
                        j = stop + 1;
                    } else {
                        out += all[j++];
                    }
                }
                if (j < all.size()) out += all[j++];
                i = j;
            }
        } else {
            const size_t next = std::min(all.find('<', i), all.size());
            // Text between tags is expanded with its markup as it is, so an entity whose value is
            // an element puts that element into the document.
            expander.Expand(all.substr(i, next - i), false, 0, &out);
            i = next;
        }
    }
    *text = std::move(out);
}

// Walks the elements in document order, parents before children, and renames each by the
// declarations in scope.
void NameByNamespace(pugi::xml_node root, ReadContext& context) {
    Namespaces scope;
    // Without recursion, as deep as the file nests.
    for (pugi::xml_node node = root; node;) {
        // Comes before the naming, because an element's own declarations already apply to its own
        // name and attributes.
        scope.Enter(node);
        if (const std::string name = NameFor(node.name(), scope, true); !name.empty()) {
            // Noted before the renaming: pugixml works the offset out from where the name lies in
            // the parsed buffer, and a new name may be stored elsewhere.
            context.offsets.emplace(node.internal_object(), node.offset_debug());
            node.set_name(name.c_str());
        }
        for (pugi::xml_attribute a : node.attributes()) {
            if (std::strchr(a.name(), ':') == nullptr) continue;
            if (const std::string name = NameFor(a.name(), scope, false); !name.empty()) a.set_name(name.c_str());
        }
        pugi::xml_node child = node.first_child();
        while (child && child.type() != pugi::node_element) child = child.next_sibling();
        if (child) {
            // Going down without Leave keeps this element's declarations in scope for its
            // children.
            node = child;
            continue;
        }
        // Leave the element, and every ancestor whose last element it was.
        while (true) {
            scope.Leave();
            // Tested before the next sibling is sought, so the walk does not run on to what
            // follows the root. The empty node ends the outer loop, with every Enter matched by a
            // Leave.
            if (node == root) {
                node = pugi::xml_node();
                break;
            }
            pugi::xml_node next = node.next_sibling();
            while (next && next.type() != pugi::node_element) next = next.next_sibling();
            if (next) {
                node = next;
                break;
            }
            // The parent's children are all done, so the next turn leaves the parent as well.
            node = node.parent();
        }
    }
}

}  // namespace standin::svg
