// The SVG reader's XML text: the file's bytes as UTF-8 by their encoding,
// the internal DTD's entities expanded, and the parsed elements and
// attributes named by their namespace's URI rather than their prefix.
#pragma once
#include <pugixml.hpp>

#include <string>

namespace standin::svg {

struct ReadContext;

// The bytes as UTF-8 text: UTF-8 and UTF-16 found by their byte order mark
// or first bytes, an 8-bit file by its XML declaration's encoding (ISO-8859-1
// and windows-1252 are read). SvgError naming an encoding that is not read.
std::string TextAsUtf8(std::string bytes);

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
