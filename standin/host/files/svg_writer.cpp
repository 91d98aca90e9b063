// Writing the document as SVG: the page in points, layers as layer groups
// (bottom layer first, as SVG paints), paths in absolute line and cubic
// commands, styles as attributes where they differ from SVG's defaults,
// gradients and patterns as definitions in the page's user space, clip
// groups with their clip paths, text and images as they were read, in place,
// a <switch> whole (the children it did not draw as read) and a <use> of
// another file as read, the markers, masks and filters of paths, groups and
// layers in the user space they are drawn in, with what these refer to (the
// document's definitions that anything written names), the ruler units, and
// what plain SVG cannot hold (layer flags, user attributes, tags, colour
// kinds, corner flags) in the project's own namespace. Every id is written
// once: an art's name, a definition's id, or one made from it where that
// one is taken.
// Links to other files are written relative to the folder written into.
// The text is written as it is made, to a file compressed when its name ends
// in .svgz, through ReplaceFile.
// Divisions: numbers; the sink; tags; ids; references; the writer.
#include <pugixml.hpp>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "host/document/document.h"
#include "room.h"
#include "svg_names.h"
#include "svg_numbers.h"
#include "svg_xml.h"

namespace standin {
namespace {

// ---- Numbers -------------------------------------------------------------------

void CheckWritable(double v) {
    if (!std::isfinite(v) || std::fabs(v) > kMaxSvgNumber) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        throw SvgWriteError(std::string("number out of range: ") + text + " (at most 1e9 in size can be read back)");
    }
}

// Shortest text that reads back to the same double, in any locale; a number
// the reader would refuse stops the writing.
std::string Num(double v) {
    CheckWritable(v);
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v == 0 ? 0.0 : v);
    (void)ec;
    return std::string(buffer, end);
}

// A coordinate or length in points: to the millionth of a point, far below
// what the document compares (1e-6 pt) or a plotter steps, or shorter where
// the number itself is. In another unit, to as many decimals as keep it so.
std::string Coord(double v, int decimals = 6) {
    CheckWritable(v);
    char shortest[32], fixed[48];
    const auto one = std::to_chars(shortest, shortest + sizeof shortest, v);
    const auto two = std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed, decimals);
    std::string_view a(shortest, static_cast<size_t>(one.ptr - shortest));
    std::string_view b(fixed, static_cast<size_t>(two.ptr - fixed));
    while (b.back() == '0') b.remove_suffix(1);
    if (b.back() == '.') b.remove_suffix(1);
    if (b == "-0") b = "0";
    return std::string(b.size() < a.size() ? b : a);
}

// The six terms of a matrix: its linear part whole, its offsets as coordinates.
std::string MatrixText(const double m[6]) {
    return "matrix(" + Num(m[0]) + " " + Num(m[1]) + " " + Num(m[2]) + " " + Num(m[3]) + " " + Coord(m[4]) + " " +
           Coord(m[5]) + ")";
}

// The six terms whole: a user space that art is written in and read back from.
std::string ExactMatrixText(const double m[6]) {
    return "matrix(" + Num(m[0]) + " " + Num(m[1]) + " " + Num(m[2]) + " " + Num(m[3]) + " " + Num(m[4]) + " " +
           Num(m[5]) + ")";
}

unsigned Byte(double x) { return static_cast<unsigned>(std::clamp(x, 0.0, 1.0) * 255 + 0.5); }

std::string Hex(const Color& c) {
    double rgb[3];
    ColorToScreen(c, rgb);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Byte(rgb[0]), Byte(rgb[1]), Byte(rgb[2]));
    return text;
}

// Whether an RGB colour is what the reader makes of its hex text.
bool IsHexExact(const Color& c) {
    if (!(c == Color::Rgb(c.values[0], c.values[1], c.values[2])) || c.values[3] != 0) return false;
    for (int i = 0; i < 3; ++i) {
        if (c.values[i] != Byte(c.values[i]) / 255.0) return false;
    }
    return true;
}

// ---- The sink ------------------------------------------------------------------

// Text as XML may hold it: a character XML does not allow (a control
// character, U+FFFE, U+FFFF) left out, bytes that are not UTF-8 as U+FFFD.
void AppendXmlText(std::string_view s, std::string* out) {
    size_t at = 0;
    while (at < s.size()) {
        // Runs of what needs no look are taken whole.
        size_t run = at;
        while (run < s.size() && static_cast<unsigned char>(s[run]) >= 0x20 &&
               static_cast<unsigned char>(s[run]) < 0x80)
            ++run;
        out->append(s, at, run - at);
        at = run;
        if (at == s.size()) break;
        uint32_t code = 0;
        const size_t length = svg::Utf8Sequence(s, at, &code);
        if (length == 0) {
            // A surrogate's three bytes (a reference to one, as the parser
            // keeps it) are a character XML does not allow; another broken
            // sequence, its lead and the continuation bytes after it, one U+FFFD.
            const bool surrogate = at + 2 < s.size() && static_cast<unsigned char>(s[at]) == 0xED &&
                                   (static_cast<unsigned char>(s[at + 1]) & 0xE0) == 0xA0 &&
                                   (static_cast<unsigned char>(s[at + 2]) & 0xC0) == 0x80;
            if (!surrogate) *out += "\xEF\xBF\xBD";
            ++at;
            while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
            continue;
        }
        if (svg::IsXmlChar(code)) out->append(s, at, length);
        at += length;
    }
}

// Where the text goes: a string, a file or a gzip stream, in chunks, so that
// a document of any size is written without a copy of it in memory; only
// what XML allows goes (AppendXmlText). A file that cannot be written keeps
// the system's reason.
class Sink {
public:
    explicit Sink(std::string* text) : text_(text) {}
    Sink(int fd, gzFile packed) : fd_(fd), packed_(packed) { buffer_.reserve(kChunk); }
    ~Sink() { Flush(); }
    Sink& operator<<(std::string_view s) {
        if (text_) {
            AppendXmlText(s, text_);
            return *this;
        }
        AppendXmlText(s, &buffer_);
        if (buffer_.size() >= kChunk) Flush();
        return *this;
    }
    Sink& operator<<(char c) { return *this << std::string_view(&c, 1); }
    bool Flush() {
        if (text_ || buffer_.empty() || errorNumber_ != 0) {
            buffer_.clear();
            return errorNumber_ == 0;
        }
        if (packed_) {
            if (gzwrite(packed_, buffer_.data(), static_cast<unsigned>(buffer_.size())) !=
                static_cast<int>(buffer_.size())) {
                int code = 0;
                gzerror(packed_, &code);
                errorNumber_ = code == Z_ERRNO && errno != 0 ? errno : EIO;
            }
        } else if (fd_ >= 0) {
            WriteAll(fd_, buffer_.data(), buffer_.size(), &errorNumber_);
        }
        buffer_.clear();
        return errorNumber_ == 0;
    }
    int errorNumber() const { return errorNumber_; }

private:
    static constexpr size_t kChunk = 1 << 16;
    std::string* text_ = nullptr;
    int fd_ = -1;
    gzFile packed_ = nullptr;
    std::string buffer_;
    int errorNumber_ = 0;
};

// ---- Tags ----------------------------------------------------------------------

// Text as an attribute value holds it between double quotes.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            case '\t': out += "&#9;"; break;
            default: out += c;
        }
    }
    return out;
}

// One element's start tag, written as its attributes come; Close ends it
// empty or, after Open, with its end tag.
class Tag {
public:
    Tag(Sink& out, int depth, std::string_view name) : out_(out), depth_(depth), name_(name) {
        out_ << std::string(static_cast<size_t>(2 * depth_), ' ') << "<" << name_;
    }
    Tag& Attr(std::string_view name, std::string_view value) {
        out_ << " " << name << "=\"";
        // Most values (numbers, path data) hold nothing to escape: written as they are.
        if (value.find_first_of("&<>\"\n\r\t") == std::string_view::npos) out_ << value;
        else out_ << Escaped(value);
        out_ << "\"";
        return *this;
    }
    Tag& Own(const char* local, std::string_view value) { return Attr(OwnName(local), value); }
    void Open() {
        out_ << ">\n";
        open_ = true;
    }
    void Close() {
        if (open_) out_ << std::string(static_cast<size_t>(2 * depth_), ' ') << "</" << name_ << ">\n";
        else out_ << "/>\n";
    }

private:
    Sink& out_;
    int depth_;
    std::string name_;
    bool open_ = false;
};

// The prefix the reader names the elements of another default namespace by.
constexpr std::string_view kForeignPrefix = "x-foreign:";

// ---- Ids -------------------------------------------------------------------------

// The ids of a file, each written once: an id taken by an element that was
// named so keeps it; another that wants it gets one made from it
// ("name-2", ...) that no element anywhere in the document is named.
class Ids {
public:
    // Every id anything may want, so that a made one is none of them.
    void Know(std::string_view id) { known_.emplace(id); }
    bool Taken(const std::string& id) const { return written_.count(id) != 0; }
    // The id itself where it is free, else one made from it; taken from now on.
    std::string Take(const std::string& id) {
        if (written_.insert(id).second) return id;
        return Made(id);
    }
    std::string Made(const std::string& base) {
        for (uint64_t n = next_[base] < 2 ? 2 : next_[base];; ++n) {
            std::string id = base + "-" + std::to_string(n);
            if (known_.count(id) != 0 || !written_.insert(id).second) continue;
            next_[base] = n + 1;
            known_.insert(id);
            return id;
        }
    }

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

// ---- References ----------------------------------------------------------------------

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

// The matrix that undoes m; false where m has no inverse.
bool Inverse(const double m[6], double out[6]) {
    const double det = m[0] * m[3] - m[1] * m[2];
    if (det == 0 || !std::isfinite(det)) return false;
    const double inverse[6] = {m[3] / det,
                               -m[1] / det,
                               -m[2] / det,
                               m[0] / det,
                               (m[2] * m[5] - m[3] * m[4]) / det,
                               (m[1] * m[4] - m[0] * m[5]) / det};
    std::copy(inverse, inverse + 6, out);
    return true;
}

// First m, then n.
void Then(const double m[6], const double n[6], double out[6]) {
    const double product[6] = {n[0] * m[0] + n[2] * m[1],        n[1] * m[0] + n[3] * m[1],
                               n[0] * m[2] + n[2] * m[3],        n[1] * m[2] + n[3] * m[3],
                               n[0] * m[4] + n[2] * m[5] + n[4], n[1] * m[4] + n[3] * m[5] + n[5]};
    std::copy(product, product + 6, out);
}

// Whether an href names a file by a relative path (not a fragment, a data
// URL, an absolute path or a URL with a scheme).
bool IsRelativeLink(std::string_view href) {
    if (href.empty() || href[0] == '#' || href[0] == '/') return false;
    const size_t colon = href.find(':');
    const size_t slash = href.find('/');
    return colon == std::string_view::npos || (slash != std::string_view::npos && slash < colon);
}

// How a kept element's references are written: ids as the file writes them,
// relative links from the folder the file is written into.
struct Rewrite {
    const std::unordered_map<std::string, std::string>* definitions = nullptr;  // kept id -> written id
    std::filesystem::path from, to;  // the folders links were relative to, and are to be
    bool rebase = false;

    std::string Id(const std::string& id) const {
        const auto it = definitions->find(id);
        return it == definitions->end() ? id : it->second;
    }
    std::string Link(const std::string& href) const {
        namespace fs = std::filesystem;
        if (!rebase || !IsRelativeLink(href)) return href;
        const size_t cut = href.find_first_of("?#");
        const fs::path file = (from / href.substr(0, cut)).lexically_normal();
        fs::path relative = file.lexically_relative(to);
        const std::string rest = cut == std::string::npos ? std::string() : href.substr(cut);
        if (relative.empty()) return file.string() + rest;
        return relative.string() + rest;
    }
    // The attribute's value with its references rewritten.
    std::string Value(const char* name, std::string_view value) const {
        if (std::strcmp(name, "href") == 0 || std::strcmp(name, "xlink:href") == 0) {
            if (value.size() > 1 && value[0] == '#') return "#" + Id(std::string(value.substr(1)));
            return Link(std::string(value));
        }
        std::string out;
        size_t from = 0;
        for (size_t at = value.find("url(#"); at != std::string_view::npos; at = value.find("url(#", at + 5)) {
            const size_t close = value.find(')', at);
            if (close == std::string_view::npos) break;
            std::string_view id = value.substr(at + 5, close - at - 5);
            while (!id.empty() && (id.back() == ' ' || id.back() == '"' || id.back() == '\'')) id.remove_suffix(1);
            out.append(value.substr(from, at - from)).append("url(#").append(Id(std::string(id))).append(")");
            from = close + 1;
        }
        if (from == 0) return std::string(value);
        out.append(value.substr(from));
        return out;
    }
};

// ---- The writer -------------------------------------------------------------------

void WriteColor(Tag& node, const char* which, const Color& c, const std::string& name) {
    static const char* const kKinds[] = {"grey", "rgb", "process", "spot", "pattern", "gradient", "none"};
    const std::string prefix = OwnName(which);
    node.Attr(prefix + "-kind", kKinds[static_cast<int>(c.kind)]);
    node.Attr(prefix + "-values",
              Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " " + Num(c.values[3]));
    if (!name.empty()) node.Attr(prefix + "-name", name);
    if (c.kind == Color::Kind::Spot) {
        node.Attr(prefix + "-tint", Num(c.tint));
        node.Attr(prefix + "-definition", c.spotRgb ? "rgb" : "process");
    }
}

// Fill rule, caps, joins, miter limit and dashes as SVG says them, where they
// differ from its defaults; what it cannot say in the project's namespace.
// Widths and dashes in a user space of that scale to points (which the
// reader multiplies them by), to those decimals.
void WriteStrokeShape(Tag& node, const PathStyle& s, double scale, int decimals) {
    static const char* const kCaps[] = {"butt", "round", "square"};
    static const char* const kJoins[] = {"miter", "round", "bevel"};
    const auto length = [&](double v) { return Coord(v / scale, decimals); };
    if (s.evenOdd) node.Attr("fill-rule", "evenodd");
    if (s.strokeWidth / scale != 1) node.Attr("stroke-width", length(s.strokeWidth));
    if (s.cap != LineCap::Butt) node.Attr("stroke-linecap", kCaps[static_cast<int>(s.cap)]);
    if (s.join != LineJoin::Miter) node.Attr("stroke-linejoin", kJoins[static_cast<int>(s.join)]);
    // SVG takes limits of 1 and more; a smaller one is kept beside it.
    if (s.miterLimit != 4) node.Attr("stroke-miterlimit", Num(std::max(1.0, s.miterLimit)));
    if (s.miterLimit < 1) node.Own("miterlimit", Num(s.miterLimit));
    if (!s.dash.get().empty()) {
        std::string list;
        for (double d : s.dash.get()) list += (list.empty() ? "" : " ") + length(d);
        node.Attr("stroke-dasharray", list);
    }
    if (s.dashOffset != 0) node.Attr("stroke-dashoffset", length(s.dashOffset));
    if (s.fillOverprint) node.Own("fill-overprint", "1");
    if (s.strokeOverprint) node.Own("stroke-overprint", "1");
    if (s.lockClip) node.Own("lock-clip", "1");
    if (s.resolution != 800) node.Own("resolution", Num(s.resolution));
}

bool IsPaintServer(const Color& c) { return c.kind == Color::Kind::Gradient || c.kind == Color::Kind::Pattern; }

class Writer {
public:
    Writer(const Document& doc, const std::string& path, Sink& out) : doc_(doc), out_(out) {
        namespace fs = std::filesystem;
        if (!path.empty() && !doc.filePath.empty()) {
            std::error_code ec;
            rewrite_.from = fs::absolute(fs::path(doc.filePath), ec).parent_path().lexically_normal();
            rewrite_.to = fs::absolute(fs::path(path), ec).parent_path().lexically_normal();
            rewrite_.rebase = rewrite_.from != rewrite_.to;
        }
        rewrite_.definitions = &definitionIds_;
    }

    void Write() {
        Plan();
        out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        Tag svg(out_, 0, "svg");
        svg.Attr("xmlns", kSvgNamespace);
        svg.Attr("xmlns:xlink", kXlinkNamespace);
        svg.Attr("xmlns:inkscape", kInkscapeNamespace);
        svg.Attr("xmlns:sodipodi", kSodipodiNamespace);
        svg.Attr(std::string("xmlns:") + kOwnPrefix, kOwnNamespace);
        for (const std::string& prefix : prefixes_) {
            const auto it = doc_.namespaces.find(prefix);
            svg.Attr("xmlns:" + prefix, it != doc_.namespaces.end() ? it->second : "urn:plexant:namespace:" + prefix);
        }
        // The page in points, and one user unit a point.
        svg.Attr("width", Coord(doc_.width) + "pt");
        svg.Attr("height", Coord(doc_.height) + "pt");
        svg.Attr("viewBox", "0 0 " + Coord(doc_.width) + " " + Coord(doc_.height));
        static const char* const kModels[] = {"gray", "rgb", "cmyk"};
        svg.Own("color-model", kModels[static_cast<int>(doc_.colorModel)]);
        svg.Open();
        for (const SpotColor& spot : doc_.spots) {
            Tag node(out_, 1, OwnName("spot"));
            node.Attr("name", spot.name);
            node.Attr("definition", spot.rgb ? "rgb" : "process");
            node.Attr("values", Num(spot.values[0]) + " " + Num(spot.values[1]) + " " + Num(spot.values[2]) + " " +
                                    Num(spot.values[3]));
            node.Attr("spot", spot.spot ? "1" : "0");
            node.Close();
        }
        for (const Swatch& swatch : doc_.swatches) {
            Tag node(out_, 1, OwnName("swatch"));
            node.Attr("name", swatch.name);
            WriteColor(node, "color", swatch.color, swatch.color.name);
            node.Close();
        }
        // The ruler units, where they are not points, as Inkscape keeps them.
        static const char* const kUnits[] = {nullptr, "in", "cm", nullptr, "pc", "mm", "px", nullptr};
        if (doc_.rulerUnits >= 0 && doc_.rulerUnits < 8 && kUnits[doc_.rulerUnits] != nullptr) {
            Tag view(out_, 1, "sodipodi:namedview");
            view.Attr("inkscape:document-units", kUnits[doc_.rulerUnits]);
            view.Close();
        }
        WriteDefinitions();
        for (int i = doc_.LayerCount() - 1; i >= 0; --i) WriteLayer(1, doc_.NthLayer(i));
        svg.Close();
    }

private:
    // ---- Before writing: every id, the paint servers paths use, the prefixes

    // Art in the order it is written: layers bottom first (their groups
    // among them), children lowest first.
    template <class Visit>
    void EachArt(ArtId id, const Visit& visit) const {
        for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) {
            const Art& art = *doc_.GetArt(child);
            if (art.ownsLayer != 0) {
                const ArtId root = doc_.GetLayer(art.ownsLayer)->root;
                visit(root, *doc_.GetArt(root));
                EachArt(root, visit);
                continue;
            }
            visit(child, art);
            EachArt(child, visit);
        }
    }

    void KnowText(std::string_view text) {
        IdsInText(text, [&](std::string_view id) { ids_.Know(id); });
        PrefixesInText(text, [&](std::string_view prefix) {
            static const char* const kDeclared[] = {"xml", "xmlns", "xlink", "inkscape", "sodipodi", kOwnPrefix};
            for (const char* declared : kDeclared) {
                if (prefix == declared) return;
            }
            if (std::find(prefixes_.begin(), prefixes_.end(), prefix) == prefixes_.end())
                prefixes_.emplace_back(prefix);
        });
    }

    void Plan() {
        std::vector<std::pair<ArtId, const std::string*>> named;
        // The definitions what is written refers to, and what they refer to
        // in turn; one nothing written refers to any more (the path of a text
        // since outlined) is not written.
        std::vector<std::string> used;
        std::unordered_set<std::string> seen, copied;
        const auto refer = [&](std::string_view text) {
            ReferencesInText(text, [&](std::string id) {
                if (doc_.definitions.count(id) != 0 && seen.insert(id).second) used.push_back(std::move(id));
            });
        };
        const auto visit = [&](ArtId id, const Art& art) {
            if (!art.name.get().empty()) {
                ids_.Know(art.name.get());
                named.emplace_back(id, &art.name.get());
            }
            const LeafContent& leaf = art.leaf.get();
            if (!leaf.opaque.empty()) {
                KnowText(leaf.opaque);
                refer(leaf.opaque);
            }
            if (!leaf.effects.empty()) refer(leaf.effects);
            if (art.type != ArtType::Path && art.type != ArtType::CompoundPath && art.type != ArtType::MysteryPath)
                return;
            // Paths drawn in a user space of their own paint with copies of their own.
            double page[6];
            const bool space = SpaceOf(art, page);
            for (const Color* c : {&art.style->fillColor, &art.style->strokeColor}) {
                const auto it = IsPaintServer(*c) ? doc_.paintServers.find(c->name) : doc_.paintServers.end();
                if (it == doc_.paintServers.end()) continue;
                if (!space && serverIds_.emplace(c->name, std::string()).second) servers_.push_back(c->name);
                if (space && it->second.element && copied.insert(c->name).second) {
                    KnowText(*it->second.element);
                    refer(*it->second.element);
                }
            }
        };
        for (int i = doc_.LayerCount() - 1; i >= 0; --i) {
            const ArtId root = doc_.GetLayer(doc_.NthLayer(i))->root;
            visit(root, *doc_.GetArt(root));
            EachArt(root, visit);
        }
        for (const std::string& name : servers_) {
            ids_.Know(name);
            if (const auto& element = doc_.paintServers.find(name)->second.element) {
                KnowText(*element);
                refer(*element);
            }
        }
        for (size_t i = 0; i < used.size(); ++i) refer(doc_.definitions.find(used[i])->second);
        std::sort(used.begin(), used.end());
        for (const std::string& id : used) {
            ids_.Know(id);
            KnowText(doc_.definitions.find(id)->second);
        }
        // Art keeps its name, the first of a name where several share one; a
        // definition gives way to art, and a paint server to both.
        for (const auto& [id, name] : named) artIds_.emplace(id, ids_.Take(*name));
        for (const std::string& id : used) definitionIds_.emplace(id, ids_.Take(id));
        for (const std::string& name : servers_) serverIds_[name] = ids_.Take(name);
    }

    // Whether art keeps markers, a mask or a filter in a user space other
    // than the page's: `page` is then the matrix from that space to the page's.
    bool SpaceOf(const Art& art, double page[6]) const {
        const LeafContent& leaf = art.leaf.get();
        double inverse[6];
        if (leaf.effects.empty() || !Inverse(leaf.matrix, inverse)) return false;
        ToPage(leaf.matrix, page);
        const double identity[6] = {1, 0, 0, 1, 0, 0};
        for (int i = 0; i < 6; ++i) {
            if (std::fabs(page[i] - identity[i]) > 1e-12 * (i < 4 ? 1 : std::max(doc_.width, doc_.height))) return true;
        }
        return false;
    }

    // ---- Kept elements

    // The element's references as this file writes them, and its ids (and
    // those of everything inside it) free ones; a link under an xml:base,
    // relative to that rather than to the folder read from, as it was read. An
    // element of another default namespace, which the reader names apart
    // ("x-foreign:div"), takes its own name again in the scope of its
    // declaration (a foreign object's XHTML).
    void Rewritten(pugi::xml_node element, bool top, bool foreign = false, bool based = false) {
        foreign = foreign || element.attribute("xmlns");
        if (const std::string_view name = element.name(); foreign && name.starts_with(kForeignPrefix))
            element.set_name(std::string(name.substr(kForeignPrefix.size())).c_str());
        based = based || element.attribute("xml:base");
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
            if (!top && std::strcmp(a.name(), "id") == 0) {
                a.set_value(ids_.Take(a.value()).c_str());
                continue;
            }
            const std::string_view value = a.value();
            const bool link = std::strcmp(a.name(), "href") == 0 || std::strcmp(a.name(), "xlink:href") == 0;
            if (value.find("url(#") == std::string_view::npos && !link) continue;
            if (link && based && !value.starts_with('#')) continue;
            a.set_value(rewrite_.Value(a.name(), value).c_str());
        }
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) Rewritten(child, false, foreign, based);
        }
    }

    void WriteElement(int depth, const pugi::xml_node& element) {
        std::ostringstream raw;
        // A control character a reference gave it is left out, as the sink leaves out any.
        element.print(raw, "", pugi::format_raw | pugi::format_skip_control_chars);
        out_ << std::string(static_cast<size_t>(2 * depth), ' ') << raw.str() << "\n";
    }

    // The page's user space (y down) from document points.
    void ToPage(const double m[6], double out[6]) const {
        const double h = doc_.height;
        const double page[6] = {m[0], -m[1], m[2], -m[3], m[4], h - m[5]};
        std::copy(page, page + 6, out);
    }

    // The user space written in from document points: the page's, or that
    // of the art being written (see SpaceOf).
    void ToSpace(const double m[6], double out[6]) const {
        if (inSpace_) Then(m, fromPoints_, out);
        else ToPage(m, out);
    }

    // A gradient, in the page's user space; false where it is not one.
    bool WriteGradient(int depth, const std::string& id, const PaintServer& server) {
        Gradient g;
        if (!ReadGradient(server, &g)) return false;
        Tag node(out_, depth, g.radial ? "radialGradient" : "linearGradient");
        node.Attr("id", id);
        node.Attr("gradientUnits", "userSpaceOnUse");
        static const char* const kLinear[] = {"x1", "y1", "x2", "y2"};
        static const char* const kRadial[] = {"fx", "fy", "fr", "cx", "cy", "r"};
        for (int i = 0; i < (g.radial ? 6 : 4); ++i) node.Attr(g.radial ? kRadial[i] : kLinear[i], Num(g.coords[i]));
        if (g.spread != 0) node.Attr("spreadMethod", g.spread == 1 ? "reflect" : "repeat");
        double page[6];
        ToSpace(g.matrix, page);
        node.Attr("gradientTransform", MatrixText(page));
        node.Open();
        for (const GradientStop& stop : g.stops) {
            Tag s(out_, depth + 1, "stop");
            s.Attr("offset", Num(stop.offset));
            Color c = Color::Rgb(stop.rgb[0], stop.rgb[1], stop.rgb[2]);
            s.Attr("stop-color", Hex(c));
            if (stop.opacity != 1) s.Attr("stop-opacity", Num(stop.opacity));
            s.Close();
        }
        node.Close();
        return true;
    }

    // A pattern, in the page's user space: its tile and content resolved
    // from the painted art's box where they were fractions of it.
    void WritePattern(int depth, const std::string& id, const PaintServer& server) {
        pugi::xml_document parsed;
        if (!parsed.load_string(server.element->c_str()) || !parsed.first_child()) return;
        pugi::xml_node node = parsed.first_child();
        const double* b = server.box;
        if (std::strcmp(node.attribute("patternUnits").value(), "userSpaceOnUse") != 0) {
            // Fractions of the box: numbers, or percentages.
            const char* names[] = {"x", "y", "width", "height"};
            const double origin[] = {b[0], b[1], 0, 0}, size[] = {b[2], b[3], b[2], b[3]};
            for (int i = 0; i < 4; ++i) {
                std::string text = node.attribute(names[i]).value();
                const bool percent = !text.empty() && text.back() == '%';
                if (percent) text.pop_back();
                const double fraction = std::strtod(text.c_str(), nullptr) / (percent ? 100 : 1);
                node.remove_attribute(names[i]);
                node.append_attribute(names[i]) = Num(origin[i] + fraction * size[i]).c_str();
            }
        }
        node.remove_attribute("patternUnits");
        node.append_attribute("patternUnits") = "userSpaceOnUse";
        if (std::strcmp(node.attribute("patternContentUnits").value(), "objectBoundingBox") == 0 &&
            !node.attribute("viewBox")) {
            pugi::xml_node scaled = node.prepend_child("g");
            scaled.append_attribute("transform") = ("scale(" + Num(b[2]) + " " + Num(b[3]) + ")").c_str();
            while (scaled.next_sibling()) scaled.append_move(scaled.next_sibling());
        }
        node.remove_attribute("patternContentUnits");
        double page[6];
        ToSpace(server.matrix, page);
        // The pattern's own transform, then the page's, as one matrix: a
        // file opened and saved again keeps one.
        std::string transform = MatrixText(page);
        if (const pugi::xml_attribute own = node.attribute("patternTransform")) {
            try {
                const svg::Matrix m = svg::ParseTransform(own.value());
                const double first[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
                Then(first, page, page);
                transform = MatrixText(page);
            } catch (const svg::SvgElementError&) {
                transform += " " + std::string(own.value());  // as it was read
            }
        }
        node.remove_attribute("patternTransform");
        node.append_attribute("patternTransform") = transform.c_str();
        node.remove_attribute("id");
        node.prepend_attribute("id") = id.c_str();
        Rewritten(node, true);
        WriteElement(depth, node);
    }

    void WriteDefinitions() {
        if (definitionIds_.empty() && servers_.empty()) return;
        Tag defs(out_, 1, "defs");
        defs.Open();
        for (const auto& [id, text] : doc_.definitions) {
            if (definitionIds_.count(id) == 0) continue;
            pugi::xml_document parsed;
            if (!parsed.load_string(text.c_str(), svg::kParseOptions) || !parsed.first_child()) continue;
            pugi::xml_node element = parsed.first_child();
            element.remove_attribute("id");
            element.prepend_attribute("id") = definitionIds_[id].c_str();
            Rewritten(element, true);
            WriteElement(2, element);
        }
        for (const std::string& name : servers_) {
            const PaintServer& server = doc_.paintServers.find(name)->second;
            if (!server.element) continue;
            if (!WriteGradient(2, serverIds_[name], server) && server.element->rfind("<pattern", 0) == 0)
                WritePattern(2, serverIds_[name], server);
        }
        defs.Close();
    }

    // ---- Layers and art

    void WriteLayer(int depth, LayerId id) {
        const Layer* layer = doc_.GetLayer(id);
        const Art& root = *doc_.GetArt(layer->root);
        Tag g(out_, depth, "g");
        g.Attr("inkscape:groupmode", "layer");
        g.Attr("inkscape:label", layer->title);
        std::string style = Effects(root);
        if (!layer->visible) style += style.empty() ? "display:none" : ";display:none";
        if (!style.empty()) g.Attr("style", style);
        double page[6];
        const bool space = SpaceOf(root, page);
        if (space) g.Attr("transform", ExactMatrixText(page));
        if (layer->locked) g.Own("locked", "1");
        if (!layer->printable) g.Own("printable", "0");
        if (!layer->preview) g.Own("preview", "0");
        if (layer->isTemplate) g.Own("template", "1");
        if (layer->color[0] != Layer{}.color[0] || layer->color[1] != Layer{}.color[1] ||
            layer->color[2] != Layer{}.color[2]) {
            g.Own("color", std::to_string(layer->color[0]) + " " + std::to_string(layer->color[1]) + " " +
                               std::to_string(layer->color[2]));
        }
        if (doc_.LastChild(layer->root) == 0) {
            g.Close();
            return;
        }
        g.Open();
        if (space) WriteChildrenInPage(depth + 1, layer->root, page);
        else WriteChildren(depth + 1, layer->root);
        g.Close();
    }

    // The children of art drawn in a user space of its own (`page` to the
    // page's), inside a group that puts them back in the page's.
    void WriteChildrenInPage(int depth, ArtId id, const double page[6]) {
        double back[6];
        Inverse(page, back);
        Tag g(out_, depth, "g");
        g.Own("leaf", "1");
        g.Attr("transform", ExactMatrixText(back));
        g.Open();
        WriteChildren(depth + 1, id);
        g.Close();
    }

    void P(const Point& p, std::string* d) const {
        if (inSpace_) {
            const double* m = fromPoints_;
            *d += Coord(m[0] * p.h + m[2] * p.v + m[4], spaceDecimals_);
            *d += ',';
            *d += Coord(m[1] * p.h + m[3] * p.v + m[5], spaceDecimals_);
            return;
        }
        *d += Coord(p.h);
        *d += ',';
        *d += Coord(doc_.height - p.v);
    }

    // Whether the path data ends with the point written as `point`.
    static bool EndsWithPoint(const std::string& d, const std::string& point) {
        return d.size() > point.size() && d.ends_with(point) &&
               std::strchr("ML ", d[d.size() - point.size() - 1]) != nullptr;
    }

    // A line where both handles lie on their anchors, else a cubic.
    void PathData(const Art& path, std::string* d, std::string* corners) const {
        const auto& segs = path.segments;
        if (segs.empty()) return;
        if (!d->empty()) {
            *d += ' ';
            *corners += ' ';
        }
        *d += 'M';
        const size_t first = d->size();
        P(segs[0].p, d);
        const std::string start = d->substr(first);
        const size_t curves = path.closed ? segs.size() : segs.size() - 1;
        for (size_t i = 0; i < curves; ++i) {
            const Segment& a = segs[i];
            const Segment& z = segs[(i + 1) % segs.size()];
            const bool line = a.out == a.p && z.in == z.p;
            // The closing line is the close itself, unless the last anchor
            // is written where the first is: the reader would take it for
            // the first, so the closing line is written and taken for it.
            if (line && path.closed && i + 1 == segs.size() && !EndsWithPoint(*d, start)) break;
            if (line) {
                *d += 'L';
            } else {
                *d += 'C';
                P(a.out, d);
                *d += ' ';
                P(z.in, d);
                *d += ' ';
            }
            P(z.p, d);
        }
        if (path.closed) *d += 'Z';
        for (const Segment& s : segs) *corners += s.corner ? 'c' : 's';
    }

    // The attributes of every art; its tags are children, written by Tags.
    void Common(Tag& node, ArtId id, const Art& art) const {
        if (const auto it = artIds_.find(id); it != artIds_.end()) node.Attr("id", it->second);
        if (art.attributes & kArtHidden) node.Attr("display", "none");
        if (art.attributes & kArtSelected) node.Own("selected", "1");
        if (art.attributes & kArtLocked) node.Own("locked", "1");
        if (art.guide) node.Own("guide", "1");
        if (art.clipGroup || art.style->clip) node.Own("clip", "1");
        if (art.opacity != 1) node.Attr("opacity", Num(art.opacity));
        if (art.blendMode != 0) node.Own("blend", std::to_string(art.blendMode));
        if (art.isolated) node.Own("isolated", "1");
        const char* kind = nullptr;
        switch (art.type) {
            case ArtType::Plugin: kind = "plugin"; break;
            case ArtType::Symbol: kind = "symbol"; break;
            case ArtType::Raster: kind = "raster"; break;
            case ArtType::Mesh: kind = "mesh"; break;
            case ArtType::LegacyText: kind = "legacy-text"; break;
            case ArtType::MysteryPath: kind = "mystery-path"; break;
            case ArtType::Unknown: kind = "unknown"; break;
            default: break;
        }
        if (kind) node.Own("kind", kind);
    }

    void Tags(int depth, const Art& art) const {
        for (const auto& [name, value] : art.tags.get()) {
            Tag tag(out_, depth, OwnName("tag"));
            tag.Attr("name", name);
            tag.Attr("value", value);
            tag.Close();
        }
    }

    // SVG paints in document order: the lowest child first.
    void WriteChildren(int depth, ArtId id, bool skipClipping = false) {
        for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) {
            if (skipClipping && IsClipping(*doc_.GetArt(child))) continue;
            WriteArt(depth, child);
        }
    }

    static bool IsClipping(const Art& art) {
        return art.style->clip && (art.type == ArtType::Path || art.type == ArtType::CompoundPath);
    }

    // A path's or compound path's data and corner letters.
    void Outline(ArtId id, const Art& art, std::string* d, std::string* corners) const {
        if (art.type != ArtType::CompoundPath) {
            PathData(art, d, corners);
            return;
        }
        for (ArtId member = doc_.LastChild(id); member != 0; member = doc_.PreviousSibling(member))
            PathData(*doc_.GetArt(member), d, corners);
    }

    // A clip group: its clipping paths as the clip path of the group, which
    // holds the rest.
    void WriteClipGroup(int depth, ArtId id, const Art& art) {
        std::string clip;
        Tag g(out_, depth, "g");
        bool clips = false;
        for (ArtId child = doc_.FirstChild(id); child != 0 && !clips; child = doc_.NextSibling(child))
            clips = IsClipping(*doc_.GetArt(child));
        if (clips) {
            clip = ids_.Take("clip");
            g.Attr("clip-path", "url(#" + clip + ")");
        }
        Common(g, id, art);
        g.Open();
        if (clips) {
            Tag clipPath(out_, depth + 1, "clipPath");
            clipPath.Attr("id", clip);
            clipPath.Attr("clipPathUnits", "userSpaceOnUse");
            clipPath.Open();
            for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) {
                const Art& path = *doc_.GetArt(child);
                if (!IsClipping(path)) continue;
                std::string d, corners;
                Outline(child, path, &d, &corners);
                Tag shape(out_, depth + 2, "path");
                shape.Attr("d", d);
                if (path.style->evenOdd) shape.Attr("clip-rule", "evenodd");
                shape.Close();
            }
            clipPath.Close();
        }
        Tags(depth + 1, art);
        WriteChildren(depth + 1, id, clips);
        g.Close();
    }

    // The id a paint server is written under in the user space written in; nullptr for none.
    const std::string* ServerId(const Color& c) const {
        if (!IsPaintServer(c)) return nullptr;
        const auto& ids = inSpace_ ? spaceServers_ : serverIds_;
        const auto it = ids.find(c.name);
        return it != ids.end() && !it->second.empty() ? &it->second : nullptr;
    }

    // A paint: its colour as SVG shows it, or the paint server it names.
    std::string Paint(const Color& c) const {
        if (const std::string* id = ServerId(c)) return "url(#" + *id + ") " + Hex(c);
        return Hex(c);
    }

    // The art's markers, mask or filter as a style value, their references as written.
    std::string Effects(const Art& art) const { return rewrite_.Value("style", art.leaf.get().effects); }

    // A path whose markers, mask or filter are drawn in a user space other
    // than the page's: inside a group that sets it, written in it, with
    // copies of its paint servers in it.
    void WritePath(int depth, ArtId id, const Art& art) {
        double page[6];
        if (!SpaceOf(art, page)) {
            WritePathElement(depth, id, art);
            return;
        }
        const LeafContent& leaf = art.leaf.get();
        Tag g(out_, depth, "g");
        g.Own("leaf", "1");
        g.Attr("transform", ExactMatrixText(page));
        g.Open();
        Inverse(leaf.matrix, fromPoints_);
        spaceScale_ = std::sqrt(std::fabs(leaf.matrix[0] * leaf.matrix[3] - leaf.matrix[1] * leaf.matrix[2]));
        // A millionth of a point in the space's units, to the nearest decimal; its largest
        // unit in any direction counts, as a matrix that is not uniform stretches one more.
        const double largest = std::max({std::hypot(leaf.matrix[0], leaf.matrix[1]),
                                         std::hypot(leaf.matrix[2], leaf.matrix[3]), spaceScale_});
        spaceDecimals_ = std::clamp(static_cast<int>(std::ceil(6 + std::log10(largest))), 6, 17);
        inSpace_ = true;
        std::vector<std::pair<std::string, const PaintServer*>> servers;
        for (const Color* c : {&art.style->fillColor, &art.style->strokeColor}) {
            const auto it = IsPaintServer(*c) ? doc_.paintServers.find(c->name) : doc_.paintServers.end();
            Gradient gradient;
            if (it == doc_.paintServers.end() || !it->second.element || spaceServers_.count(c->name) != 0 ||
                !(ReadGradient(it->second, &gradient) || it->second.element->rfind("<pattern", 0) == 0))
                continue;
            const std::string written = ids_.Take(c->name);
            spaceServers_.emplace(c->name, written);
            servers.emplace_back(written, &it->second);
        }
        if (!servers.empty()) {
            Tag defs(out_, depth + 1, "defs");
            defs.Open();
            for (const auto& [written, server] : servers) {
                if (!WriteGradient(depth + 2, written, *server)) WritePattern(depth + 2, written, *server);
            }
            defs.Close();
        }
        WritePathElement(depth + 1, id, art);
        inSpace_ = false;
        spaceServers_.clear();
        g.Close();
    }

    void WritePathElement(int depth, ArtId id, const Art& art) {
        std::string d, corners;
        Outline(id, art, &d, &corners);
        Tag path(out_, depth, "path");
        Common(path, id, art);
        path.Attr("d", d);
        const PathStyle& s = art.style;
        const Color unset;  // what the reader takes where a file says nothing
        // Fill: black by default; stroke: none.
        if (!s.fill) path.Attr("fill", "none");
        else if (!(s.fillColor == unset)) path.Attr("fill", Paint(s.fillColor));
        if (s.stroke) path.Attr("stroke", Paint(s.strokeColor));
        WriteStrokeShape(path, s, inSpace_ ? spaceScale_ : 1, inSpace_ ? spaceDecimals_ : 6);
        auto own = [&](const char* which, const Color& c, bool on) {
            if (c == unset || (on && c.kind == Color::Kind::RGB && IsHexExact(c))) return;
            const std::string* server = ServerId(c);
            WriteColor(path, which, c, server ? *server : c.name);
        };
        own("fill", s.fillColor, s.fill);
        own("stroke", s.strokeColor, s.stroke);
        if (corners.find('s') != std::string::npos) path.Own("corners", corners);
        if (!art.leaf.get().effects.empty()) path.Attr("style", Effects(art));
        if (art.tags.get().empty()) {
            path.Close();
            return;
        }
        path.Open();
        Tags(depth + 1, art);
        path.Close();
    }

    // Text and placed art: their element as read, inside a group that puts
    // it back in the user space it was read in and gives it what it inherited;
    // our own attributes and tags on the element itself.
    void WriteLeaf(int depth, ArtId id, const Art& art) {
        const LeafContent& leaf = art.leaf.get();
        pugi::xml_document fragment;
        if (!fragment.load_string(leaf.opaque.c_str(), svg::kParseOptions) || !fragment.first_child()) return;
        pugi::xml_node element = fragment.first_child();
        element.remove_attribute("id");
        if (const auto it = artIds_.find(id); it != artIds_.end()) element.prepend_attribute("id") = it->second.c_str();
        Rewritten(element, true);
        if (art.attributes & kArtSelected) element.append_attribute(OwnName("selected").c_str()) = "1";
        if (art.attributes & kArtLocked) element.append_attribute(OwnName("locked").c_str()) = "1";
        if (art.guide) element.append_attribute(OwnName("guide").c_str()) = "1";
        if (art.opacity != 1 && !element.attribute("opacity"))
            element.append_attribute("opacity") = Num(art.opacity).c_str();
        if (art.blendMode != 0) element.append_attribute(OwnName("blend").c_str()) = art.blendMode;
        if (art.isolated) element.append_attribute(OwnName("isolated").c_str()) = "1";
        if (art.type == ArtType::Raster) element.append_attribute(OwnName("kind").c_str()) = "raster";
        if (art.type == ArtType::Mesh) element.append_attribute(OwnName("kind").c_str()) = "mesh";
        if (art.type == ArtType::LegacyText) element.append_attribute(OwnName("kind").c_str()) = "legacy-text";
        for (const auto& [name, value] : art.tags.get()) {
            pugi::xml_node tag = element.append_child(OwnName("tag").c_str());
            tag.append_attribute("name") = name.c_str();
            tag.append_attribute("value") = value.c_str();
        }
        // Document points to the file's user space (v down from the top) after the matrix it was read under.
        double page[6];
        ToPage(leaf.matrix, page);
        Tag g(out_, depth, "g");
        g.Own("leaf", "1");
        g.Attr("transform", MatrixText(page));
        if (!leaf.inherited.empty()) g.Attr("style", leaf.inherited);
        if (art.attributes & kArtHidden) g.Attr("display", "none");
        g.Open();
        WriteElement(depth + 1, element);
        g.Close();
    }

    // A switch as it was read: its own attributes; each child it did not
    // draw in its place, in the group that puts it in the switch's user
    // space (the document's matrix the switch was read under, then the
    // group's own); and in the place of the child it drew its art, in a
    // group the reader passes through where that child had conditions or
    // the art is not one, so that the file chooses again where it is read.
    void WriteSwitch(int depth, ArtId id, const Art& art) {
        const LeafContent& leaf = art.leaf.get();
        pugi::xml_document parsed;
        if (!parsed.load_string(leaf.opaque.c_str(), svg::kParseOptions) || !parsed.first_child()) return;
        pugi::xml_node kept = parsed.first_child();
        Rewritten(kept, true);
        // With effects in a user space of their own, the switch is written in it.
        double page[6], space[6];
        ToPage(leaf.matrix, page);
        const bool inSpace = SpaceOf(art, space);
        Tag node(out_, depth, "switch");
        Common(node, id, art);
        for (const pugi::xml_attribute a : kept.attributes()) node.Attr(a.name(), a.value());
        if (inSpace) node.Attr("transform", ExactMatrixText(space));
        if (!leaf.effects.empty()) node.Attr("style", Effects(art));
        node.Open();
        Tags(depth + 1, art);
        const std::string chosen = OwnName("chosen"), place = OwnName("leaf");
        for (pugi::xml_node child = kept.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (child.name() == chosen) {
                const ArtId first = doc_.FirstChild(id);
                const bool one = first != 0 && doc_.NextSibling(first) == 0;
                if (!inSpace && !child.first_attribute() && one) {
                    WriteArt(depth + 1, first);
                    continue;
                }
                Tag g(out_, depth + 1, "g");
                g.Own("leaf", "1");
                for (const pugi::xml_attribute a : child.attributes()) g.Attr(a.name(), a.value());
                if (inSpace) {
                    double back[6];
                    Inverse(space, back);
                    g.Attr("transform", ExactMatrixText(back));
                }
                if (first != 0) {
                    g.Open();
                    WriteChildren(depth + 2, id);
                }
                g.Close();
                continue;
            }
            if (std::strcmp(child.name(), "g") == 0 && child.attribute(place.c_str())) {
                svg::Matrix own;
                try {
                    own = svg::ParseTransform(child.attribute("transform").value());
                } catch (const std::exception&) {
                }
                const double relative[6] = {own.a, own.b, own.c, own.d, own.e, own.f};
                double placed[6];
                if (inSpace) std::copy(relative, relative + 6, placed);
                else Then(relative, page, placed);
                const double identity[6] = {1, 0, 0, 1, 0, 0};
                if (std::equal(placed, placed + 6, identity)) {
                    child.remove_attribute("transform");
                } else {
                    if (!child.attribute("transform"))
                        child.insert_attribute_after("transform", child.attribute(place.c_str()));
                    child.attribute("transform").set_value(MatrixText(placed).c_str());
                }
            }
            WriteElement(depth + 1, child);
        }
        node.Close();
    }

    void WriteArt(int depth, ArtId id) {
        const Art& art = *doc_.GetArt(id);
        if (art.ownsLayer != 0) {
            WriteLayer(depth, art.ownsLayer);
            return;
        }
        switch (art.type) {
            case ArtType::Group:
            case ArtType::Plugin:
            case ArtType::Symbol:
            case ArtType::Unknown: {
                if (!art.leaf.get().opaque.empty()) {
                    // An element kept as read: a switch, or a <use> of another file.
                    if (art.leaf.get().opaque.rfind("<switch", 0) == 0) WriteSwitch(depth, id, art);
                    else WriteLeaf(depth, id, art);
                    return;
                }
                if (art.clipGroup) {
                    WriteClipGroup(depth, id, art);
                    return;
                }
                Tag g(out_, depth, "g");
                Common(g, id, art);
                double page[6];
                const bool space = SpaceOf(art, page);
                if (space) g.Attr("transform", ExactMatrixText(page));
                if (!art.leaf.get().effects.empty()) g.Attr("style", Effects(art));
                if (doc_.LastChild(id) == 0 && art.tags.get().empty()) {
                    g.Close();
                    return;
                }
                g.Open();
                Tags(depth + 1, art);
                if (space) WriteChildrenInPage(depth + 1, id, page);
                else WriteChildren(depth + 1, id);
                g.Close();
                return;
            }
            case ArtType::Path:
            case ArtType::MysteryPath:
            case ArtType::CompoundPath: WritePath(depth, id, art); return;
            case ArtType::Text:
            case ArtType::LegacyText:
            case ArtType::Placed:
            case ArtType::Raster:
            case ArtType::Mesh: WriteLeaf(depth, id, art); return;
        }
    }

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

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string WriteSvg(const Document& doc) {
    std::string text;
    Sink sink(&text);
    Writer(doc, std::string(), sink).Write();
    return text;
}

bool WriteSvgFile(const Document& doc, const std::string& path, std::string* error) {
    // Written as it is made, compressed when the name asks for it (.svgz).
    const bool compressed = EndsWith(path, ".svgz") || EndsWith(path, ".SVGZ");
    const auto write = [&](int fd) -> std::string {
        gzFile packed = nullptr;
        if (compressed) {
            const int copy = dup(fd);
            packed = copy < 0 ? nullptr : gzdopen(copy, "wb6");
            if (packed == nullptr) {
                const int cause = errno;
                if (copy >= 0) close(copy);
                return "cannot write " + path + ": " + std::strerror(cause != 0 ? cause : ENOMEM);
            }
        }
        int cause = 0;
        try {
            Sink sink(fd, packed);
            Writer(doc, path, sink).Write();
            sink.Flush();
            cause = sink.errorNumber();
        } catch (const SvgWriteError& refused) {
            if (packed) gzclose(packed);
            return refused.what();
        }
        if (packed && gzclose(packed) != Z_OK && cause == 0) cause = errno != 0 ? errno : EIO;
        if (cause != 0) return "cannot write " + path + ": " + std::strerror(cause);
        return {};
    };
    return ReplaceFile(path, write, error);
}

}  // namespace standin
