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
// Divisions: the root; before writing; kept elements; the files.
// (The writer's other files: see svg_writer.h.)
#include <pugixml.hpp>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <unordered_set>

#include "host/document/document.h"
#include "room.h"
#include "svg_names.h"
#include "svg_numbers.h"
#include "svg_writer.h"
#include "svg_xml.h"

namespace standin::svg_writer {
namespace {

// The prefix the reader names the elements of another default namespace by.
constexpr std::string_view kForeignPrefix = "x-foreign:";

}  // namespace

// ---- The root ------------------------------------------------------------------

Writer::Writer(const Document& doc, const std::string& path, Sink& out) : doc_(doc), out_(out) {
    namespace fs = std::filesystem;
    if (!path.empty() && !doc.filePath.empty()) {
        std::error_code ec;
        rewrite_.from = fs::absolute(fs::path(doc.filePath), ec).parent_path().lexically_normal();
        rewrite_.to = fs::absolute(fs::path(path), ec).parent_path().lexically_normal();
        rewrite_.rebase = rewrite_.from != rewrite_.to;
    }
    rewrite_.definitions = &definitionIds_;
}

void Writer::Write() {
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

// ---- Before writing: every id, the paint servers paths use, the prefixes -----

// Art in the order it is written: layers bottom first (their groups
// among them), children lowest first.
template <class Visit>
void Writer::EachArt(ArtId id, const Visit& visit) const {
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

void Writer::KnowText(std::string_view text) {
    IdsInText(text, [&](std::string_view id) { ids_.Know(id); });
    PrefixesInText(text, [&](std::string_view prefix) {
        static const char* const kDeclared[] = {"xml", "xmlns", "xlink", "inkscape", "sodipodi", kOwnPrefix};
        for (const char* declared : kDeclared) {
            if (prefix == declared) return;
        }
        if (std::find(prefixes_.begin(), prefixes_.end(), prefix) == prefixes_.end()) prefixes_.emplace_back(prefix);
    });
}

void Writer::Plan() {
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
        if (art.type != ArtType::Path && art.type != ArtType::CompoundPath && art.type != ArtType::MysteryPath) return;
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
bool Writer::SpaceOf(const Art& art, double page[6]) const {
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

// ---- Kept elements -------------------------------------------------------------

pugi::xml_node KeptElement(const std::string& text, pugi::xml_document* parsed) {
    if (!parsed->load_string(text.c_str(), svg::kParseOptions)) return pugi::xml_node();
    return parsed->first_child();
}

// The element's references as this file writes them, and its ids (and
// those of everything inside it) free ones; a link under an xml:base,
// relative to that rather than to the folder read from, as it was read. An
// element of another default namespace, which the reader names apart
// ("x-foreign:div"), takes its own name again in the scope of its
// declaration (a foreign object's XHTML).
void Writer::Rewritten(pugi::xml_node element, bool top, bool foreign, bool based) {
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

void Writer::WriteElement(int depth, const pugi::xml_node& element) {
    std::ostringstream raw;
    // A control character a reference gave it is left out, as the sink leaves out any.
    element.print(raw, "", pugi::format_raw | pugi::format_skip_control_chars);
    out_ << std::string(static_cast<size_t>(2 * depth), ' ') << raw.str() << "\n";
}

// The page's user space (y down) from document points.
void Writer::ToPage(const double m[6], double out[6]) const {
    const double h = doc_.height;
    const double page[6] = {m[0], -m[1], m[2], -m[3], m[4], h - m[5]};
    std::copy(page, page + 6, out);
}

// The user space written in from document points: the page's, or that
// of the art being written (see SpaceOf).
void Writer::ToSpace(const double m[6], double out[6]) const {
    if (inSpace_) Then(m, fromPoints_, out);
    else ToPage(m, out);
}

// A gradient, in the page's user space; false where it is not one.
bool Writer::WriteGradient(int depth, const std::string& id, const PaintServer& server) {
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
void Writer::WritePattern(int depth, const std::string& id, const PaintServer& server) {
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

void Writer::WriteDefinitions() {
    if (definitionIds_.empty() && servers_.empty()) return;
    Tag defs(out_, 1, "defs");
    defs.Open();
    for (const auto& [id, text] : doc_.definitions) {
        if (definitionIds_.count(id) == 0) continue;
        pugi::xml_document parsed;
        pugi::xml_node element = KeptElement(text, &parsed);
        if (!element) continue;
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

}  // namespace standin::svg_writer

// ---- The files -----------------------------------------------------------------

namespace standin {
namespace {

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string WriteSvg(const Document& doc) {
    std::string text;
    svg_writer::Sink sink(&text);
    svg_writer::Writer(doc, std::string(), sink).Write();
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
            svg_writer::Sink sink(fd, packed);
            svg_writer::Writer(doc, path, sink).Write();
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
