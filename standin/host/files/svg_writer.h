// What the SVG writer's files share while one document is written (WriteSvg
// and WriteSvgFile, room.h): numbers as the file writes them, the sink its
// text goes through, elements' start tags, the file's ids and the references
// to them, and the writer, whose members its files divide.
//
// The writer's files, one concept each: svg_writer_output (numbers, the sink,
// tags), svg_writer_ids (ids and references), svg_writer (the root, what is
// planned before writing, kept elements and definitions; WriteSvg and
// WriteSvgFile), svg_writer_paths (paths, their outlines and paint) and
// svg_writer_art (layers, groups, clip groups, text, images and switches).
#pragma once
#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/document/document.h"
#include "svg_names.h"

namespace standin::svg_writer {

// ---- Numbers (svg_writer_output.cpp)

std::string Num(double v);
std::string Coord(double v, int decimals = 6);
std::string MatrixText(const double m[6]);
std::string ExactMatrixText(const double m[6]);
std::string Hex(const Color& c);
bool IsHexExact(const Color& c);

// ---- The sink (svg_writer_output.cpp)

// Where the text goes: a string, a file or a gzip stream, in chunks, so that
// a document of any size is written without a copy of it in memory; only
// what XML allows goes (AppendXmlText). A file that cannot be written keeps
// the system's reason.
class Sink {
public:
    explicit Sink(std::string* text) : text_(text) {}
    Sink(int fd, gzFile packed) : fd_(fd), packed_(packed) { buffer_.reserve(kChunk); }
    ~Sink() { Flush(); }
    Sink& operator<<(std::string_view s);
    Sink& operator<<(char c) { return *this << std::string_view(&c, 1); }
    bool Flush();
    int errorNumber() const { return errorNumber_; }

private:
    static constexpr size_t kChunk = 1 << 16;
    std::string* text_ = nullptr;
    int fd_ = -1;
    gzFile packed_ = nullptr;
    std::string buffer_;
    int errorNumber_ = 0;
};

// ---- Tags (svg_writer_output.cpp)

// One element's start tag, written as its attributes come; Close ends it
// empty or, after Open, with its end tag.
class Tag {
public:
    Tag(Sink& out, int depth, std::string_view name);
    Tag& Attr(std::string_view name, std::string_view value);
    Tag& Own(const char* local, std::string_view value) { return Attr(OwnName(local), value); }
    void Open();
    void Close();

private:
    Sink& out_;
    int depth_;
    std::string name_;
    bool open_ = false;
};

// ---- Ids (svg_writer_ids.cpp)

// The ids of a file, each written once: an id taken by an element that was
// named so keeps it; another that wants it gets one made from it
// ("name-2", ...) that no element anywhere in the document is named.
class Ids {
public:
    // Every id anything may want, so that a made one is none of them.
    void Know(std::string_view id) { known_.emplace(id); }
    bool Taken(const std::string& id) const { return written_.count(id) != 0; }
    // The id itself where it is free, else one made from it; taken from now on.
    std::string Take(const std::string& id);
    std::string Made(const std::string& base);

private:
    std::unordered_set<std::string> known_, written_;
    std::unordered_map<std::string, uint64_t> next_;
};

// Calls found(id) for each `id="..."` of a kept element's text.
template <class Found>
void IdsInText(std::string_view text, const Found& found) {
    for (size_t at = text.find(" id=\""); at != std::string_view::npos; at = text.find(" id=\"", at + 5)) {
        const size_t end = text.find('"', at + 5);
        if (end == std::string_view::npos) return;
        found(text.substr(at + 5, end - at - 5));
    }
}

// The prefixes of the names a kept element's text uses (a few more where
// its content looks like a name: a declaration of those does no harm).
template <class Found>
void PrefixesInText(std::string_view text, const Found& found) {
    auto isName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    for (size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        size_t start = colon;
        while (start > 0 && isName(text[start - 1])) --start;
        if (start == colon || start == 0 ||
            (text[start - 1] != '<' && text[start - 1] != ' ' && text[start - 1] != '/'))
            continue;
        // A prefix starts as an XML name does: never with a digit, a dot or a dash.
        const unsigned char initial = static_cast<unsigned char>(text[start]);
        if (!std::isalpha(initial) && initial != '_' && initial < 0x80) continue;
        size_t end = colon + 1;
        while (end < text.size() && isName(text[end])) ++end;
        if (end == colon + 1 || end >= text.size()) continue;
        const char after = text[end];
        if (after != '=' && after != ' ' && after != '>' && after != '/') continue;
        found(text.substr(start, colon - start));
    }
}

// ---- References (svg_writer_ids.cpp)

// Calls found(id) for each id a kept element's text or a style value refers
// to: an href of "#id", url(#id) (its id quoted or not).
template <class Found>
void ReferencesInText(std::string_view text, const Found& found) {
    constexpr std::string_view kHref = "href=\"#";
    for (size_t at = text.find(kHref); at != std::string_view::npos; at = text.find(kHref, at + kHref.size())) {
        const size_t end = text.find('"', at + kHref.size());
        if (end == std::string_view::npos) return;
        found(std::string(text.substr(at + kHref.size(), end - at - kHref.size())));
    }
    for (size_t at = text.find("url("); at != std::string_view::npos; at = text.find("url(", at + 4)) {
        size_t from = at + 4;
        while (from < text.size() && text[from] == ' ') ++from;
        for (std::string_view quote : {"&quot;", "&apos;", "\"", "'"}) {
            if (text.substr(from, quote.size()) == quote) {
                from += quote.size();
                break;
            }
        }
        if (from >= text.size() || text[from] != '#') continue;
        const size_t end = std::min(text.find_first_of(")\"'& ", from), text.size());
        found(std::string(text.substr(from + 1, end - from - 1)));
    }
}

bool Inverse(const double m[6], double out[6]);
void Then(const double m[6], const double n[6], double out[6]);

// How a kept element's references are written: ids as the file writes them,
// relative links from the folder the file is written into.
struct Rewrite {
    const std::unordered_map<std::string, std::string>* definitions = nullptr;  // kept id -> written id
    std::filesystem::path from, to;  // the folders links were relative to, and are to be
    bool rebase = false;

    std::string Id(const std::string& id) const;
    std::string Link(const std::string& href) const;
    // The attribute's value with its references rewritten.
    std::string Value(const char* name, std::string_view value) const;
};

// ---- The writer

// A colour in the project's own attributes: its kind, values, name and spot
// definition (svg_writer_paths.cpp).
void WriteColor(Tag& node, const char* which, const Color& c, const std::string& name);

inline bool IsPaintServer(const Color& c) { return c.kind == Color::Kind::Gradient || c.kind == Color::Kind::Pattern; }

// A kept element's text parsed again as the reader parsed it: its element,
// or an empty node where the text holds none (svg_writer.cpp).
pugi::xml_node KeptElement(const std::string& text, pugi::xml_document* parsed);

class Writer {
public:
    Writer(const Document& doc, const std::string& path, Sink& out);
    void Write();

private:
    // ---- svg_writer.cpp: before writing, every id, the paint servers paths use, the prefixes
    template <class Visit>
    void EachArt(ArtId id, const Visit& visit) const;
    void KnowText(std::string_view text);
    void Plan();
    bool SpaceOf(const Art& art, double page[6]) const;

    // ---- svg_writer.cpp: kept elements
    void Rewritten(pugi::xml_node element, bool top, bool foreign = false, bool based = false);
    void WriteElement(int depth, const pugi::xml_node& element);
    void ToPage(const double m[6], double out[6]) const;
    void ToSpace(const double m[6], double out[6]) const;
    bool WriteGradient(int depth, const std::string& id, const PaintServer& server);
    void WritePattern(int depth, const std::string& id, const PaintServer& server);
    void WriteDefinitions();

    // ---- svg_writer_paths.cpp
    void P(const Point& p, std::string* d) const;
    static bool EndsWithPoint(const std::string& d, const std::string& point);
    void PathData(const Art& path, std::string* d, std::string* corners) const;
    void Outline(ArtId id, const Art& art, std::string* d, std::string* corners) const;
    const std::string* ServerId(const Color& c) const;
    std::string Paint(const Color& c) const;
    void WritePath(int depth, ArtId id, const Art& art);
    void WritePathElement(int depth, ArtId id, const Art& art);

    // ---- svg_writer_art.cpp
    void WriteLayer(int depth, LayerId id);
    void WriteChildrenInPage(int depth, ArtId id, const double page[6]);
    void Common(Tag& node, ArtId id, const Art& art) const;
    void Tags(int depth, const Art& art) const;
    void WriteChildren(int depth, ArtId id, bool skipClipping = false);
    static bool IsClipping(const Art& art);
    void WriteClipGroup(int depth, ArtId id, const Art& art);
    // The art's markers, mask or filter as a style value, their references as written.
    std::string Effects(const Art& art) const { return rewrite_.Value("style", art.leaf.get().effects); }
    void WriteLeaf(int depth, ArtId id, const Art& art);
    void WriteSwitch(int depth, ArtId id, const Art& art);
    void WriteArt(int depth, ArtId id);

    const Document& doc_;
    Sink& out_;
    Ids ids_;
    Rewrite rewrite_;
    std::unordered_map<ArtId, std::string> artIds_;
    std::unordered_map<std::string, std::string> definitionIds_;
    std::unordered_map<std::string, std::string> serverIds_;  // the paint servers paths use, by their names
    std::vector<std::string> servers_;                        // the same, in the order first used
    std::vector<std::string> prefixes_;                       // other programs' prefixes kept elements use
    // While a path is written in the user space of its markers, mask or
    // filter: document points to that space, its scale to points, and the
    // ids of the copies of its paint servers written in it.
    bool inSpace_ = false;
    double fromPoints_[6] = {1, 0, 0, 1, 0, 0};
    double spaceScale_ = 1;
    int spaceDecimals_ = 6;
    std::unordered_map<std::string, std::string> spaceServers_;
};

}  // namespace standin::svg_writer
