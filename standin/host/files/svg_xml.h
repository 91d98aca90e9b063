// The SVG reader's XML text: the file's bytes as UTF-8 by their encoding,
// the internal DTD's entities expanded, and the parsed elements and
// attributes named by their namespace's URI rather than their prefix.
#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace standin::svg {

struct ReadContext;

// The bytes as UTF-8 text: UTF-8 and UTF-16 found by their byte order mark
// or first bytes, an 8-bit file by its XML declaration's encoding (ISO-8859-1
// and windows-1252 are read). What is not UTF-8 (or UTF-16) there becomes
// U+FFFD, each sequence counted in `replaced`. SvgError naming an encoding
// that is not read.
std::string TextAsUtf8(std::string bytes, size_t* replaced);

// Leaves out of the UTF-8 text the characters XML does not allow (control
// characters but tab and line ends, U+FFFE, U+FFFF) and the character
// references to them (and to surrogates), counting each in `leftOut`: they
// would not be saved, so they are not read.
void LeaveOutNonXmlCharacters(std::string* text, size_t* leftOut);

// The length of the UTF-8 sequence at text[at] and its code point; 0 where
// the bytes there are not one (a stray or missing continuation, an overlong
// form, a surrogate, beyond U+10FFFF).
size_t Utf8Sequence(std::string_view text, size_t at, uint32_t* code);
// Whether XML 1.0 allows the character in a document.
inline bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The general entities the internal DTD subset declares, expanded where the
// text after it refers to them (attribute values and content; comments,
// CDATA sections and processing instructions as they are). External entities
// are never read: a reference to one stays as it stands. SvgError when the
// expansion would add more than kMaxEntityGrowth bytes or nest deeper than
// kMaxEntityDepth.
inline constexpr size_t kMaxEntityGrowth = size_t{16} << 20;
inline constexpr int kMaxEntityDepth = 16;
void ExpandEntities(std::string* text);

// Names every element and attribute by its namespace: SVG elements without a
// prefix ("svg:rect" becomes "rect"), the project's, XLink's, Inkscape's and
// Sodipodi's with their usual prefix, any other element with a prefix that
// marks it foreign ("x-foreign:" where it had none). A prefix no declaration
// binds is taken by its usual name; an element of no declared namespace is
// taken as SVG, as drawings without xmlns are meant.
void NameByNamespace(pugi::xml_node root, ReadContext& context);

// How a file is parsed, and every copy of its elements the writer parses
// again: with the text nodes of white space alone, which count in text.
inline constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

}  // namespace standin::svg
