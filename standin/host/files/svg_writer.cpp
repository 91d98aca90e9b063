// Writing the document as SVG: the page in points, layers as layer groups
// (bottom layer first, as SVG paints), paths in absolute cubic commands,
// styles as attributes, text and images as they were read, in place, and
// what plain SVG cannot hold (layer flags, user attributes, tags, colour
// kinds, corner flags) in the project's own namespace. It is written as it
// is made, to a file compressed when its name ends in .svgz.
#include <pugixml.hpp>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/document/document.h"
#include "room.h"
#include "svg_names.h"

namespace standin {
namespace {

// Shortest text that reads back to the same double, in any locale; a number
// the reader would refuse stops the writing.
std::string Num(double v) {
    if (!std::isfinite(v) || std::fabs(v) > kMaxSvgNumber) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        throw SvgWriteError(std::string("number out of range: ") + text + " (at most 1e9 in size can be read back)");
    }
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    (void)ec;
    return std::string(buffer, end);
}

std::string Hex(const Color& c) {
    double rgb[3];
    ColorToScreen(c, rgb);
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    auto byte = [](double x) { return static_cast<unsigned>(std::clamp(x, 0.0, 1.0) * 255 + 0.5); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(r), byte(g), byte(b));
    return text;
}

// Where the text goes: a string, a file or a gzip stream, in chunks, so that
// a document of any size is written without a copy of it in memory.
class Sink {
public:
    explicit Sink(std::string* text) : text_(text) {}
    Sink(std::FILE* file, gzFile packed) : file_(file), packed_(packed) { buffer_.reserve(kChunk); }
    ~Sink() { Flush(); }
    Sink& operator<<(std::string_view s) {
        if (text_) {
            text_->append(s);
            return *this;
        }
        buffer_.append(s);
        if (buffer_.size() >= kChunk) Flush();
        return *this;
    }
    bool Flush() {
        if (text_ || buffer_.empty()) return ok_;
        if (packed_) {
            ok_ = gzwrite(packed_, buffer_.data(), static_cast<unsigned>(buffer_.size())) ==
                      static_cast<int>(buffer_.size()) &&
                  ok_;
        } else if (file_) {
            ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size() && ok_;
        }
        buffer_.clear();
        return ok_;
    }

private:
    static constexpr size_t kChunk = 1 << 16;
    std::string* text_ = nullptr;
    std::FILE* file_ = nullptr;
    gzFile packed_ = nullptr;
    std::string buffer_;
    bool ok_ = true;
};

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

void WriteColor(Tag& node, const char* which, const Color& c) {
    static const char* const kKinds[] = {"grey", "rgb", "process", "spot", "pattern", "gradient", "none"};
    const std::string prefix = OwnName(which);
    node.Attr(prefix + "-kind", kKinds[static_cast<int>(c.kind)]);
    node.Attr(prefix + "-values",
              Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " " + Num(c.values[3]));
    if (!c.name.empty()) node.Attr(prefix + "-name", c.name);
    if (c.kind == Color::Kind::Spot) {
        node.Attr(prefix + "-tint", Num(c.tint));
        node.Attr(prefix + "-definition", c.spotRgb ? "rgb" : "process");
    }
}

// Fill rule, caps, joins, miter limit and dashes as SVG says them; what it
// cannot say in the project's namespace.
void WriteStrokeShape(Tag& node, const PathStyle& s) {
    static const char* const kCaps[] = {"butt", "round", "square"};
    static const char* const kJoins[] = {"miter", "round", "bevel"};
    if (s.evenOdd) node.Attr("fill-rule", "evenodd");
    node.Attr("stroke-linecap", kCaps[static_cast<int>(s.cap)]);
    node.Attr("stroke-linejoin", kJoins[static_cast<int>(s.join)]);
    // SVG takes limits of 1 and more; a smaller one is kept beside it.
    node.Attr("stroke-miterlimit", Num(std::max(1.0, s.miterLimit)));
    if (s.miterLimit < 1) node.Own("miterlimit", Num(s.miterLimit));
    if (!s.dash.get().empty()) {
        std::string list;
        for (double d : s.dash.get()) list += (list.empty() ? "" : " ") + Num(d);
        node.Attr("stroke-dasharray", list);
        if (s.dashOffset != 0) node.Attr("stroke-dashoffset", Num(s.dashOffset));
    }
    if (s.fillOverprint) node.Own("fill-overprint", "1");
    if (s.strokeOverprint) node.Own("stroke-overprint", "1");
    if (s.lockClip) node.Own("lock-clip", "1");
    if (s.resolution != 800) node.Own("resolution", Num(s.resolution));
}

class Writer {
public:
    Writer(const Document& doc, Sink& out) : doc_(doc), out_(out) {}

    void Write() {
        out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        Tag svg(out_, 0, "svg");
        svg.Attr("xmlns", "http://www.w3.org/2000/svg");
        svg.Attr("xmlns:inkscape", "http://www.inkscape.org/namespaces/inkscape");
        svg.Attr(std::string("xmlns:") + kOwnPrefix, kOwnNamespace);
        // The page in points, and one user unit a point.
        svg.Attr("width", Num(doc_.width) + "pt");
        svg.Attr("height", Num(doc_.height) + "pt");
        svg.Attr("viewBox", "0 0 " + Num(doc_.width) + " " + Num(doc_.height));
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
            WriteColor(node, "color", swatch.color);
            node.Close();
        }
        for (int i = doc_.LayerCount() - 1; i >= 0; --i) WriteLayer(1, doc_.NthLayer(i));
        svg.Close();
    }

private:
    void WriteLayer(int depth, LayerId id) {
        const Layer* layer = doc_.GetLayer(id);
        Tag g(out_, depth, "g");
        g.Attr("inkscape:groupmode", "layer");
        g.Attr("inkscape:label", layer->title);
        g.Own("layer", "1");
        g.Own("title", layer->title);
        if (!layer->visible) g.Attr("style", "display:none");
        if (layer->locked) g.Own("locked", "1");
        if (!layer->printable) g.Own("printable", "0");
        if (!layer->preview) g.Own("preview", "0");
        if (layer->isTemplate) g.Own("template", "1");
        g.Own("color", std::to_string(layer->color[0]) + " " + std::to_string(layer->color[1]) + " " +
                           std::to_string(layer->color[2]));
        if (doc_.LastChild(layer->root) == 0) {
            g.Close();
            return;
        }
        g.Open();
        WriteChildren(depth + 1, layer->root);
        g.Close();
    }

    std::string Y(double v) const { return Num(doc_.height - v); }
    void P(const Point& p, std::string* d) const {
        *d += Num(p.h);
        *d += ',';
        *d += Y(p.v);
    }

    void PathData(const Art& path, std::string* d, std::string* corners) const {
        const auto& segs = path.segments;
        if (segs.empty()) return;
        if (!d->empty()) {
            *d += " ";
            *corners += " ";
        }
        *d += "M";
        P(segs[0].p, d);
        const size_t curves = path.closed ? segs.size() : segs.size() - 1;
        for (size_t i = 0; i < curves; ++i) {
            const Segment& a = segs[i];
            const Segment& z = segs[(i + 1) % segs.size()];
            *d += " C";
            P(a.out, d);
            *d += ' ';
            P(z.in, d);
            *d += ' ';
            P(z.p, d);
        }
        if (path.closed) *d += " Z";
        for (const Segment& s : segs) *corners += s.corner ? 'c' : 's';
    }

    // The attributes of every art; its tags are children, written by Tags.
    void Common(Tag& node, const Art& art, bool hiddenAsStyle) const {
        if (hiddenAsStyle && (art.attributes & kArtHidden)) node.Attr("style", "display:none");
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
    void WriteChildren(int depth, ArtId id) {
        for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) WriteArt(depth, child);
    }

    // Text and placed art: their element as read, inside a group that puts
    // it back in the user space it was read in and gives it what it inherited;
    // our own attributes and tags on the element itself.
    void WriteLeaf(int depth, const Art& art) {
        const LeafContent& leaf = art.leaf.get();
        pugi::xml_document fragment;
        if (!fragment.load_string(leaf.opaque.c_str()) || !fragment.first_child()) return;
        pugi::xml_node element = fragment.first_child();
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
        const double* m = leaf.matrix;
        const double h = doc_.height;
        Tag g(out_, depth, "g");
        g.Own("leaf", "1");
        g.Attr("transform", "matrix(" + Num(m[0]) + " " + Num(-m[1]) + " " + Num(m[2]) + " " + Num(-m[3]) + " " +
                                Num(m[4]) + " " + Num(h - m[5]) + ")");
        if (!leaf.inherited.empty()) g.Attr("style", leaf.inherited);
        if (art.attributes & kArtHidden) g.Attr("display", "none");
        g.Open();
        std::ostringstream raw;
        element.print(raw, "", pugi::format_raw);
        out_ << std::string(static_cast<size_t>(2 * depth + 2), ' ') << raw.str() << "\n";
        g.Close();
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
                Tag g(out_, depth, "g");
                Common(g, art, true);
                g.Open();
                Tags(depth + 1, art);
                WriteChildren(depth + 1, id);
                g.Close();
                return;
            }
            case ArtType::Path:
            case ArtType::MysteryPath:
            case ArtType::CompoundPath: {
                std::string d, corners;
                if (art.type != ArtType::CompoundPath) {
                    PathData(art, &d, &corners);
                } else {
                    for (ArtId member = doc_.LastChild(id); member != 0; member = doc_.PreviousSibling(member)) {
                        PathData(*doc_.GetArt(member), &d, &corners);
                    }
                }
                Tag path(out_, depth, "path");
                path.Attr("d", d);
                const PathStyle& s = art.style;
                path.Attr("fill", s.fill ? Hex(s.fillColor) : "none");
                path.Attr("stroke", s.stroke ? Hex(s.strokeColor) : "none");
                path.Attr("stroke-width", Num(s.strokeWidth));
                WriteStrokeShape(path, s);
                WriteColor(path, "fill", s.fillColor);
                WriteColor(path, "stroke", s.strokeColor);
                path.Own("corners", corners);
                Common(path, art, true);
                if (art.tags.get().empty()) {
                    path.Close();
                    return;
                }
                path.Open();
                Tags(depth + 1, art);
                path.Close();
                return;
            }
            case ArtType::Text:
            case ArtType::LegacyText:
            case ArtType::Placed:
            case ArtType::Raster:
            case ArtType::Mesh: WriteLeaf(depth, art); return;
        }
    }

    const Document& doc_;
    Sink& out_;
};

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string WriteSvg(const Document& doc) {
    std::string text;
    Sink sink(&text);
    Writer(doc, sink).Write();
    return text;
}

bool WriteSvgFile(const Document& doc, const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    const std::string temporary = path + ".tmp";
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        if (error) *error = why;
        return false;
    };
    // Written as it is made, compressed when the name asks for it (.svgz).
    const bool compressed = EndsWith(path, ".svgz") || EndsWith(path, ".SVGZ");
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return fail("cannot write " + temporary);
    gzFile packed = nullptr;
    if (compressed) {
        packed = gzdopen(dup(fileno(file)), "wb9");
        if (packed == nullptr) {
            std::fclose(file);
            return fail("cannot write " + temporary);
        }
    }
    bool written = true;
    try {
        Sink sink(file, packed);
        Writer(doc, sink).Write();
        written = sink.Flush();
    } catch (const SvgWriteError& refused) {
        if (packed) gzclose(packed);
        std::fclose(file);
        return fail(refused.what());
    }
    if (packed) written = gzclose(packed) == Z_OK && written;
    written = std::fclose(file) == 0 && written;
    if (!written) return fail("cannot write " + temporary);
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) return fail("cannot rename " + temporary + " to " + path + ": " + ec.message());
    return true;
}

}  // namespace standin
