// Writing the document as SVG: layers as layer groups (bottom layer first, as
// SVG paints), paths in absolute cubic commands, styles as attributes, and
// what plain SVG cannot hold (layer flags, user attributes, tags, colour
// kinds, corner flags) in the project's own namespace.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document.h"
#include "svg_names.h"

namespace standin {
namespace {

// Shortest text that reads back to the same double, in any locale; a number
// the reader would refuse stops the writing.
std::string Num(double v) {
    // The finite test comes first because a NaN compares false with any limit and would slip past
    // the size test alone.
    if (!std::isfinite(v) || std::fabs(v) > kMaxSvgNumber) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        throw SvgWriteError(std::string("number out of range: ") + text + " (at most 1e9 in size can be read back)");
    }
    // The shortest round-trip form of a double takes at most 24 characters, so 32 hold it and the
    // error code can be dropped. to_chars writes no terminating zero, hence the string is built
    // from the end pointer.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    (void)ec;
    return std::string(buffer, end);
}

// The screen colour for plain SVG viewers; WriteColor keeps the exact values beside it.
std::string Hex(const Color& c) {
    double rgb[3];
    ColorToScreen(c, rgb);
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    // Scales 0..1 to 0..255 and rounds to nearest: 0.5 gives 128, written 80, and 1.0 gives 255,
    // written ff. The clamp keeps each part to two digits, so the text with its terminator fits
    // the 8 bytes exactly.
    auto byte = [](double x) { return static_cast<unsigned>(std::clamp(x, 0.0, 1.0) * 255 + 0.5); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(r), byte(g), byte(b));
    return text;
}

// Writes a colour as a family of attributes that share the prefix made from which, for instance
// "fill" or "stroke". All four values go out whatever the kind, so the number of fields does not
// vary.
void WriteColor(pugi::xml_node node, const char* which, const Color& c) {
    // Indexed by the enum's numeric value, so the names must stay in the order of Color::Kind, and
    // a new kind needs an entry here.
    static const char* const kKinds[] = {"grey", "rgb", "process", "spot", "pattern", "gradient", "none"};
    const std::string prefix = OwnName(which);
    node.append_attribute((prefix + "-kind").c_str()) = kKinds[static_cast<int>(c.kind)];
    node.append_attribute((prefix + "-values").c_str()) =
        (Num(c.values[0]) + " " + Num(c.values[1]) + " " + Num(c.values[2]) + " " + Num(c.values[3])).c_str();
    if (!c.name.empty()) node.append_attribute((prefix + "-name").c_str()) = c.name.c_str();
    if (c.kind == Color::Kind::Spot) {
        node.append_attribute((prefix + "-tint").c_str()) = Num(c.tint).c_str();
        node.append_attribute((prefix + "-definition").c_str()) = c.spotRgb ? "rgb" : "process";
    }
}

// Fill rule, caps, joins, miter limit and dashes as SVG says them; what it
// cannot say in the project's namespace.
void WriteStrokeShape(pugi::xml_node node, const PathStyle& s) {
    // Both tables are indexed by enum value and must follow the order of the cap and join enums.
    static const char* const kCaps[] = {"butt", "round", "square"};
    static const char* const kJoins[] = {"miter", "round", "bevel"};
    if (s.evenOdd) node.append_attribute("fill-rule") = "evenodd";
    node.append_attribute("stroke-linecap") = kCaps[static_cast<int>(s.cap)];
    node.append_attribute("stroke-linejoin") = kJoins[static_cast<int>(s.join)];
    // SVG takes limits of 1 and more; a smaller one is kept beside it.
    node.append_attribute("stroke-miterlimit") = Num(std::max(1.0, s.miterLimit)).c_str();
    // A limit of 0.5, for example, is written as stroke-miterlimit 1 with the true 0.5 in the
    // project's namespace; limits of 1 and more need the standard attribute alone.
    if (s.miterLimit < 1) node.append_attribute(OwnName("miterlimit").c_str()) = Num(s.miterLimit).c_str();
    // Dashes 4 and 2 become "4 2". The offset is written only along with a dash list, as it has no
    // effect on a solid line.
    if (!s.dash.get().empty()) {
        std::string list;
        for (double d : s.dash.get()) list += (list.empty() ? "" : " ") + Num(d);
        node.append_attribute("stroke-dasharray") = list.c_str();
        if (s.dashOffset != 0) node.append_attribute("stroke-dashoffset") = Num(s.dashOffset).c_str();
    }
    if (s.fillOverprint) node.append_attribute(OwnName("fill-overprint").c_str()) = "1";
    if (s.strokeOverprint) node.append_attribute(OwnName("stroke-overprint").c_str()) = "1";
    if (s.lockClip) node.append_attribute(OwnName("lock-clip").c_str()) = "1";
    // 800 is the value expressed by leaving the attribute out; a reader has to assume the same
    // number.
    if (s.resolution != 800) node.append_attribute(OwnName("resolution").c_str()) = Num(s.resolution).c_str();
}

// Walks the document tree once and builds the XML in memory. Write makes the root and the
// document-wide lists, WriteLayer opens a group for a layer, and WriteChildren hands each child to
// WriteArt, which recurses into groups and goes back to WriteLayer for nested layers. A number
// refused by Num throws out of the whole walk, so no partial text is returned.
class Writer {
public:
    // Only a reference is kept, so the document must outlive the writer and stay unchanged during
    // Write.
    explicit Writer(const Document& doc) : doc_(doc) {}

    std::string Write() {
        pugi::xml_document xml;
        pugi::xml_node decl = xml.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        pugi::xml_node svg = xml.append_child("svg");
        svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
        // Declares the prefix that WriteLayer uses for its layer attributes; without it those
        // names would be unbound for a namespace-aware parser.
        svg.append_attribute("xmlns:inkscape") = "http://www.inkscape.org/namespaces/inkscape";
        svg.append_attribute((std::string("xmlns:") + kOwnPrefix).c_str()) = kOwnNamespace;
        svg.append_attribute("width") = Num(doc_.width).c_str();
        svg.append_attribute("height") = Num(doc_.height).c_str();
        // The viewBox repeats width and height from a zero origin, so one user unit equals one
        // document unit and coordinates need no scaling, only the flip in Y.
        svg.append_attribute("viewBox") = ("0 0 " + Num(doc_.width) + " " + Num(doc_.height)).c_str();
        // Indexed by the document's colour model, so the order must match that enum.
        static const char* const kModels[] = {"gray", "rgb", "cmyk"};
        svg.append_attribute(OwnName("color-model").c_str()) = kModels[static_cast<int>(doc_.colorModel)];
        for (const SpotColor& spot : doc_.spots) {
            pugi::xml_node node = svg.append_child(OwnName("spot").c_str());
            node.append_attribute("name") = spot.name.c_str();
            node.append_attribute("definition") = spot.rgb ? "rgb" : "process";
            node.append_attribute("values") = (Num(spot.values[0]) + " " + Num(spot.values[1]) + " " +
                                               Num(spot.values[2]) + " " + Num(spot.values[3])).c_str();
            node.append_attribute("spot") = spot.spot ? "1" : "0";
        }
        for (const Swatch& swatch : doc_.swatches) {
            pugi::xml_node node = svg.append_child(OwnName("swatch").c_str());
            node.append_attribute("name") = swatch.name.c_str();
            WriteColor(node, "color", swatch.color);
        }
        // Counts down because layer 0 is the topmost: with three layers the order written is 2, 1,
        // 0, and layer 0 is painted last.
        for (int i = doc_.LayerCount() - 1; i >= 0; --i) WriteLayer(svg, doc_.NthLayer(i));
        std::ostringstream out;
        xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return out.str();
    }

private:
    // Writes a top-level layer under the root or a nested one under its parent's group. The id
    // must name an existing layer, since the result of the lookup is used without a test.
    void WriteLayer(pugi::xml_node parent, LayerId id) const {
        const Layer* layer = doc_.GetLayer(id);
        pugi::xml_node g = parent.append_child("g");
        g.append_attribute("inkscape:groupmode") = "layer";
        g.append_attribute("inkscape:label") = layer->title.c_str();
        g.append_attribute(OwnName("layer").c_str()) = "1";
        g.append_attribute(OwnName("title").c_str()) = layer->title.c_str();
        // Flags are written only where they depart from the usual state: visible, unlocked,
        // printable, previewed and not a template. A missing attribute therefore means the usual
        // state.
        if (!layer->visible) g.append_attribute("style") = "display:none";
        if (layer->locked) g.append_attribute(OwnName("locked").c_str()) = "1";
        if (!layer->printable) g.append_attribute(OwnName("printable").c_str()) = "0";
        if (!layer->preview) g.append_attribute(OwnName("preview").c_str()) = "0";
        if (layer->isTemplate) g.append_attribute(OwnName("template").c_str()) = "1";
        g.append_attribute(OwnName("color").c_str()) =
            (std::to_string(layer->color[0]) + " " + std::to_string(layer->color[1]) + " " + std::to_string(layer->color[2]))
                .c_str();
        // Starts from the root's children, not the root itself: WriteArt on an art that owns this
        // layer would lead straight back here without end.
        WriteChildren(g, layer->root);
    }

    // Document heights grow upward and SVG's grow downward. In a document 800 high, a point at 700
    // is written as 100.
    std::string Y(double v) const { return Num(doc_.height - v); }
    std::string P(const Point& p) const { return Num(p.h) + "," + Y(p.v); }

    // Appends one subpath to d and one letter per segment to corners, so a compound path can
    // gather its members in the same two strings. Both get their separating space together, which
    // keeps the groups of letters in step with the subpaths: a closed square followed by an open
    // line of smooth points gives "cccc ss".
    void PathData(const Art& path, std::string* d, std::string* corners) const {
        const auto& segs = path.segments;
        // Besides adding nothing for an empty path, this keeps size() - 1 below from wrapping
        // round to a huge unsigned count.
        if (segs.empty()) return;
        if (!d->empty()) {
            *d += " ";
            *corners += " ";
        }
        *d += "M" + P(segs[0].p);
        // Four segments give four curves when closed, the last running back to segment 0 through
        // the modulo, and three when open. A single open segment gives just the move.
        const size_t curves = path.closed ? segs.size() : segs.size() - 1;
        for (size_t i = 0; i < curves; ++i) {
            const Segment& a = segs[i];
            const Segment& z = segs[(i + 1) % segs.size()];
            *d += " C" + P(a.out) + " " + P(z.in) + " " + P(z.p);
        }
        // The last curve has already returned to the start, so Z adds no visible edge; it makes
        // the ends join instead of being capped.
        if (path.closed) *d += " Z";
        for (const Segment& s : segs) *corners += s.corner ? 'c' : 's';
    }

    // Adds what arts of different types share. WriteArt calls it before descending into a group,
    // so the tag elements come ahead of the group's children.
    void Common(pugi::xml_node node, const Art& art, bool hiddenAsStyle) const {
        if (hiddenAsStyle && (art.attributes & kArtHidden)) node.append_attribute("style") = "display:none";
        if (art.attributes & kArtSelected) node.append_attribute(OwnName("selected").c_str()) = "1";
        if (art.attributes & kArtLocked) node.append_attribute(OwnName("locked").c_str()) = "1";
        for (const auto& [name, value] : art.tags.get()) {
            pugi::xml_node tag = node.append_child(OwnName("tag").c_str());
            tag.append_attribute("name") = name.c_str();
            tag.append_attribute("value") = value.c_str();
        }
        if (art.guide) node.append_attribute(OwnName("guide").c_str()) = "1";
        // A clipping group and a clipping path share this one attribute; the element it sits on
        // tells them apart.
        if (art.clipGroup || art.style->clip) node.append_attribute(OwnName("clip").c_str()) = "1";
        if (art.opacity != 1) node.append_attribute("opacity") = Num(art.opacity).c_str();
        if (art.blendMode != 0) node.append_attribute(OwnName("blend").c_str()) = art.blendMode;
        if (art.isolated) node.append_attribute(OwnName("isolated").c_str()) = "1";
        // Names the types whose element alone would not identify them: a plugin group and a plain
        // group are both g, a mystery path and a path are both path. For the rest kind stays null
        // and no attribute is written.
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
        if (kind) node.append_attribute(OwnName("kind").c_str()) = kind;
    }

    // SVG paints in document order: the lowest child first.
    void WriteChildren(pugi::xml_node parent, ArtId id) const {
        for (ArtId child = doc_.LastChild(id); child != 0; child = doc_.PreviousSibling(child)) WriteArt(parent, child);
    }

    void WriteArt(pugi::xml_node parent, ArtId id) const {
        const Art& art = *doc_.GetArt(id);
        // An art that stands for a layer is written wholly as that layer, so its own attributes
        // are not passed to Common.
        if (art.ownsLayer != 0) {
            WriteLayer(parent, art.ownsLayer);
            return;
        }
        switch (art.type) {
            case ArtType::Group:
            case ArtType::Plugin:
            case ArtType::Symbol:
            case ArtType::Unknown: {
                pugi::xml_node g = parent.append_child("g");
                Common(g, art, true);
                WriteChildren(g, id);
                return;
            }
            case ArtType::Path:
            case ArtType::MysteryPath:
            case ArtType::CompoundPath: {
                std::string d, corners;
                if (art.type != ArtType::CompoundPath) {
                    PathData(art, &d, &corners);
                } else {
                    // Members are taken lowest first, as in WriteChildren, and merged into one
                    // path element so that the fill rule works across all their outlines. The
                    // style comes from the compound art.
                    for (ArtId member = doc_.LastChild(id); member != 0; member = doc_.PreviousSibling(member)) {
                        PathData(*doc_.GetArt(member), &d, &corners);
                    }
                }
                pugi::xml_node path = parent.append_child("path");
                path.append_attribute("d") = d.c_str();
                const PathStyle& s = art.style;
                path.append_attribute("fill") = s.fill ? Hex(s.fillColor).c_str() : "none";
                path.append_attribute("stroke") = s.stroke ? Hex(s.strokeColor).c_str() : "none";
                path.append_attribute("stroke-width") = Num(s.strokeWidth).c_str();
                WriteStrokeShape(path, s);
                // Colours are kept even when the fill or stroke is off and the plain attribute
                // says "none", so switching paint off does not lose its colour.
                WriteColor(path, "fill", s.fillColor);
                WriteColor(path, "stroke", s.strokeColor);
                path.append_attribute(OwnName("corners").c_str()) = corners.c_str();
                Common(path, art, true);
                return;
            }
            case ArtType::Text:
            case ArtType::LegacyText:
            case ArtType::Placed:
            case ArtType::Raster:
            case ArtType::Mesh: {
                pugi::xml_document fragment;
                // These types carry their SVG as text. Only the first node is taken, and text that
                // does not parse or holds no node adds nothing. The copy is deep, so it outlives
                // the local fragment document.
                if (fragment.load_string(art.leaf.get().opaque.c_str()) && fragment.first_child()) {
                    pugi::xml_node copy = parent.append_copy(fragment.first_child());
                    Common(copy, art, false);
                }
                return;
            }
        }
    }

    const Document& doc_;
};

}  // namespace

std::string WriteSvg(const Document& doc) { return Writer(doc).Write(); }

// Replaces the file through a temporary one beside it, so a failed write leaves the old file at
// path as it was. Returns false with a message on failure; error may be null.
bool WriteSvgFile(const Document& doc, const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    std::string text;
    try {
        // The whole text is made before any file is opened, so a refused number touches nothing on
        // disk.
        text = WriteSvg(doc);
    } catch (const SvgWriteError& refused) {
        if (error) *error = refused.what();
        return false;
    }
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so the test after it also catches a late failure such as a
        // full disk, as well as a failed open. The file must also be closed before the rename on
        // Windows.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            if (error) *error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    // The temporary name is in the target's own directory, which normally keeps the rename within
    // one file system, where it can replace an existing file.
    fs::rename(temporary, path, ec);
    if (ec) {
        // A second error code keeps the clean-up from overwriting the rename's own error, which
        // the message reports.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        if (error) *error = "cannot rename " + temporary + " to " + path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace standin
