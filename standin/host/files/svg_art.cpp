// The art the SVG reader's elements make (svg_reader.h): paths and compound
// paths from the shapes, text and images kept as their elements (their
// copies made to draw the same in a file of another page), and what every
// art takes from its element (hidden, tags, opacity, style, the project's
// own attributes).
// Divisions: the own attributes; finishing art; paths; shapes; text and images.
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>

#include "svg_names.h"
#include "svg_reader.h"
#include "svg_text.h"
#include "svg_xml.h"

namespace standin::svg {
namespace {

// The bounds of an image's rectangle after the matrix.
Bounds ImageFrame(const pugi::xml_node& node, const Matrix& m, const LengthBase& base) {
    const double x = AttrNumber(node, "x", 0, Axis::X, base), y = AttrNumber(node, "y", 0, Axis::Y, base);
    const double w = AttrNumber(node, "width", 0, Axis::X, base), h = AttrNumber(node, "height", 0, Axis::Y, base);
    if (w < 0 || h < 0) throw SvgElementError("negative width or height");
    Bounds b;
    for (const Point& corner : {m.Apply(x, y), m.Apply(x + w, y), m.Apply(x, y + h), m.Apply(x + w, y + h)}) {
        if (b.empty) {
            b = Bounds{corner.h, corner.v, corner.h, corner.v, false};
            continue;
        }
        b.left = std::min(b.left, corner.h);
        b.right = std::max(b.right, corner.h);
        b.top = std::max(b.top, corner.v);
        b.bottom = std::min(b.bottom, corner.v);
    }
    return b;
}

// The qualified names of the own attributes an element may carry, made once.
struct OwnAttributeNames {
    const std::string selected = OwnName("selected"), locked = OwnName("locked"), tag = OwnName("tag"),
                      guide = OwnName("guide"), clip = OwnName("clip"), blend = OwnName("blend"),
                      isolated = OwnName("isolated"), fillOverprint = OwnName("fill-overprint"),
                      strokeOverprint = OwnName("stroke-overprint"), lockClip = OwnName("lock-clip"),
                      resolution = OwnName("resolution"), miterlimit = OwnName("miterlimit"), kind = OwnName("kind"),
                      corners = OwnName("corners");
};
const OwnAttributeNames& Own() {
    static const OwnAttributeNames names;
    return names;
}

// Shortest text that reads back to the same number.
std::string Shortest(double v) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v == 0 ? 0.0 : v).ptr;
    return std::string(text, end);
}

// The lengths in percent of the viewport an element holds: by its name, the
// attributes, their axis, and whether they are lists (text positions).
struct PercentLength {
    const char* name;
    Axis axis;
    bool list;
};
std::vector<PercentLength> PercentLengths(std::string_view name, bool vertical) {
    if (name == "text" || name == "tspan" || name == "tref" || name == "altGlyph")
        return {{"x", Axis::X, true},
                {"y", Axis::Y, true},
                {"dx", Axis::X, true},
                {"dy", Axis::Y, true},
                {"textLength", vertical ? Axis::Y : Axis::X, false}};
    if (name == "image" || name == "use" || name == "svg" || name == "foreignObject" || name == "rect")
        return {{"x", Axis::X, false},      {"y", Axis::Y, false},  {"width", Axis::X, false},
                {"height", Axis::Y, false}, {"rx", Axis::X, false}, {"ry", Axis::Y, false}};
    if (name == "circle" || name == "ellipse")
        return {{"cx", Axis::X, false},
                {"cy", Axis::Y, false},
                {"r", Axis::Other, false},
                {"rx", Axis::X, false},
                {"ry", Axis::Y, false}};
    if (name == "line")
        return {{"x1", Axis::X, false}, {"y1", Axis::Y, false}, {"x2", Axis::X, false}, {"y2", Axis::Y, false}};
    return {};
}

// Writes the element's lengths in percent of the viewport, and those of what
// it holds, in the user units `base` gives them: the saved page is another
// viewport. Not inside a nested viewport or a definition, whose percentages
// are of their own. A value that cannot be read stays as it is.
void ResolvePercentages(pugi::xml_node top, const LengthBase& base, bool vertical) {
    static const char* const kOwnUnits[] = {"svg",          "symbol",   "defs",   "pattern",        "marker",
                                            "mask",         "clipPath", "filter", "linearGradient", "radialGradient",
                                            "foreignObject"};
    for (pugi::xml_node node = top; node;) {
        bool inside = true;
        if (node.type() == pugi::node_element) {
            for (const PercentLength& length : PercentLengths(node.name(), vertical)) {
                pugi::xml_attribute a = node.attribute(length.name);
                const std::string_view value = a.value();
                if (value.find('%') == std::string_view::npos) continue;
                std::string resolved;
                try {
                    for (size_t at = 0; at < value.size();) {
                        const size_t start = value.find_first_not_of(" \t\n\r,", at);
                        if (start == std::string_view::npos) break;
                        const size_t stop = std::min(value.find_first_of(" \t\n\r,", start), value.size());
                        if (!length.list && !resolved.empty()) throw SvgValueError("not one length");
                        const std::string item(value.substr(start, stop - start));
                        if (!resolved.empty()) resolved += ' ';
                        resolved += item.back() == '%' ? Shortest(Length(item, length.name, length.axis, base)) : item;
                        at = stop;
                    }
                } catch (const SvgValueError&) {
                    continue;
                }
                a.set_value(resolved.c_str());
            }
            inside = node == top || std::none_of(std::begin(kOwnUnits), std::end(kOwnUnits),
                                                 [&](const char* n) { return std::strcmp(node.name(), n) == 0; });
        }
        if (pugi::xml_node child = node.first_child(); child && inside) {
            node = child;
            continue;
        }
        while (node != top && !node.next_sibling()) node = node.parent();
        node = node == top ? pugi::xml_node() : node.next_sibling();
    }
}

}  // namespace

std::string SelfContainedCopy(const std::string& copy, const Inherited& in, bool ownTransform) {
    const bool styled = ownTransform && in.styledTransform;
    if (!styled && copy.find('%') == std::string::npos) return copy;
    pugi::xml_document parsed;
    if (!parsed.load_string(copy.c_str(), kParseOptions) || !parsed.first_child()) return copy;
    pugi::xml_node element = parsed.first_child();
    ResolvePercentages(element, BaseOf(in), in.text.writingMode != WritingMode::HorizontalTb);
    if (styled) {
        // What the style sheets, the style attribute or transform-origin made
        // of its transform, as the attribute every reader takes.
        const Matrix& m = in.ownTransform;
        const double terms[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
        std::string matrix = "matrix(";
        for (int i = 0; i < 6; ++i) matrix += Shortest(terms[i]) + (i < 5 ? " " : ")");
        if (!element.attribute("transform")) element.append_attribute("transform");
        element.attribute("transform").set_value(matrix.c_str());
        element.remove_attribute("transform-origin");
        element.remove_attribute("transform-box");
        if (pugi::xml_attribute style = element.attribute("style")) {
            const std::string rest = WithoutDeclarations(style.value(), {kTransform, kTransformOrigin, kTransformBox});
            if (rest.empty()) element.remove_attribute(style);
            else style.set_value(rest.c_str());
        }
    }
    std::ostringstream raw;
    element.print(raw, "", pugi::format_raw);
    return raw.str();
}

// ---- The own attributes ---------------------------------------------------------

// The own attributes Finish takes: user attributes, flags, blending,
// overprints, output resolution, miter limit and the art's kind.
void Reader::ReadOwnAttributes(Art* art, PathStyle* styleOut, const pugi::xml_node& node) {
    const OwnAttributeNames& own = Own();
    PathStyle& style = *styleOut;
    auto isOne = [&node](const std::string& name) {
        return std::strcmp(node.attribute(name.c_str()).value(), "1") == 0;
    };
    if (isOne(own.selected)) art->attributes |= kArtSelected;
    if (isOne(own.locked)) art->attributes |= kArtLocked;
    if (isOne(own.guide)) art->guide = true;
    if (isOne(own.clip)) {
        if (art->type == ArtType::Group) art->clipGroup = true;
        else style.clip = true;
    }
    art->blendMode = static_cast<int16_t>(std::clamp(node.attribute(own.blend.c_str()).as_int(0), 0, 15));
    art->isolated = isOne(own.isolated);
    style.fillOverprint = isOne(own.fillOverprint);
    style.strokeOverprint = isOne(own.strokeOverprint);
    style.lockClip = isOne(own.lockClip);
    if (const pugi::xml_attribute r = node.attribute(own.resolution.c_str())) {
        style.resolution = Number(r.value(), OwnName("resolution"));
    }
    // Limits below 1, which SVG cannot say, are kept here.
    if (const pugi::xml_attribute m = node.attribute(own.miterlimit.c_str())) {
        style.miterLimit = std::max(0.0, Number(m.value(), OwnName("miterlimit")));
    }
    if (const pugi::xml_attribute k = node.attribute(own.kind.c_str())) {
        const std::string kind = k.value();
        if (art->type == ArtType::Group && kind == "plugin") art->type = ArtType::Plugin;
        else if (art->type == ArtType::Group && kind == "symbol") art->type = ArtType::Symbol;
        else if (art->type == ArtType::Placed && kind == "raster") art->type = ArtType::Raster;
        else if (art->type == ArtType::Placed && kind == "mesh") art->type = ArtType::Mesh;
        else if (art->type == ArtType::Text && kind == "legacy-text") art->type = ArtType::LegacyText;
        else if (art->type == ArtType::Path && kind == "mystery-path") art->type = ArtType::MysteryPath;
        else if (art->type == ArtType::Group && kind == "unknown") art->type = ArtType::Unknown;
    }
}

// ---- Finishing art ---------------------------------------------------------------

ArtId Reader::NewArt(ArtType type, LayerId layer, ArtId parent) {
    if (++context_.artMade > kMaxArt)
        throw SvgError("the drawing makes more than " + std::to_string(kMaxArt) + " objects");
    return context_.doc->NewArt(type, layer, parent);
}

void Reader::Finish(ArtId id, const pugi::xml_node& node, const Inherited& in) {
    Art* art = context_.doc->GetArt(id);
    const bool text = art->type == ArtType::Text;
    const bool painted = art->type == ArtType::Path || art->type == ArtType::CompoundPath;
    // What visibility hides is the art that draws; a group's children, and a
    // text's spans, show where they say so (a text's hidden glyphs are not outlined).
    if (in.hidden || (!in.visible && art->type != ArtType::Group && (!text || art->leaf.get().glyphs.empty())))
        art->attributes |= kArtHidden;
    for (pugi::xml_node tag : node.children(Own().tag.c_str())) {
        art->tags.edit()[tag.attribute("name").value()] = tag.attribute("value").value();
    }
    KeepLeftOut(art, node, in);
    // The element's id; what a <use> draws again is a copy, named by the <use> alone.
    if (const char* id = node.attribute("id").value(); *id != '\0' && using_.empty()) art->name.set(id);
    // One opacity for the art, as the host keeps it: the element's, and for
    // a path its paint's (the fill's where it is filled, else the stroke's),
    // with what the paint itself brings (a gradient of one stop paints flat
    // in its own); a text's glyphs keep their spans' paints.
    art->opacity = in.opacity;
    if (painted && art->style->fill) art->opacity *= in.fillOpacity * in.fillPaintOpacity;
    else if (painted && art->style->stroke) art->opacity *= in.strokeOpacity * in.strokePaintOpacity;
    PathStyle style = art->style;
    if (in.ownAttributes) {
        ReadOwnAttributes(art, &style, node);
    } else {
        art->blendMode = 0;
        art->isolated = false;
        style.fillOverprint = style.strokeOverprint = style.lockClip = false;
    }
    if (!(style == art->style.get())) SetStyle(art, std::move(style));
    for (const Color* c : {&art->style->fillColor, &art->style->strokeColor}) {
        if (c->kind != Color::Kind::Spot || context_.doc->FindSpot(c->name) != 0) continue;
        SpotColor spot;
        spot.name = c->name;
        spot.rgb = c->spotRgb;
        std::copy(std::begin(c->values), std::end(c->values), spot.values);
        context_.doc->spots.push_back(spot);
    }
}

void Reader::KeepLeftOut(Art* art, const pugi::xml_node& node, const Inherited& in) {
    for (int i = 0; i < 3; ++i) {
        if (!context_.leftOut[i].empty() && context_.leftOut[i].count(node.internal_object()) != 0)
            art->leftOut |= static_cast<uint8_t>(1u << i);
    }
    // Text and images keep theirs in their element.
    if (art->type == ArtType::Text || art->type == ArtType::LegacyText || art->type == ArtType::Placed ||
        art->type == ArtType::Raster || art->type == ArtType::Mesh)
        return;
    std::string effects = in.maskAndFilter;
    // Markers, inherited, draw on the shapes of lines alone.
    const std::string_view name = node.name();
    if ((art->type == ArtType::Path || art->type == ArtType::CompoundPath) &&
        (name == "path" || name == "line" || name == "polyline" || name == "polygon")) {
        static const char* const kMarkers[] = {"marker-start", "marker-mid", "marker-end"};
        for (int i = 0; i < 3; ++i) {
            if (!in.markers[i].empty()) effects += std::string(kMarkers[i]) + ":" + in.markers[i] + ";";
        }
    }
    if (effects.empty()) return;
    effects.pop_back();
    // A user space that cannot be written, or that draws nothing, keeps none.
    const Matrix& m = in.matrix;
    const double matrix[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    if (std::any_of(matrix, matrix + 6, [](double x) { return !(std::fabs(x) <= kMaxSvgNumber); }) ||
        m.a * m.d - m.b * m.c == 0)
        return;
    LeafContent& leaf = art->leaf.edit();
    std::copy(matrix, matrix + 6, leaf.matrix);
    for (size_t at = effects.find("url(#"); at != std::string::npos; at = effects.find("url(#", at + 5)) {
        const size_t close = effects.find(')', at);
        if (close != std::string::npos) context_.KeepDefinition(effects.substr(at + 5, close - at - 5));
    }
    leaf.effects = std::move(effects);
}

// Art styled as the art before it shares that art's style, as copies do.
void Reader::SetStyle(Art* art, PathStyle style) { art->style.WriteSharing(std::move(style), &lastStyle_); }

PathStyle Reader::PlacedStyle(const Inherited& in, const UserBox& box) {
    PathStyle style = in.style;
    for (Color* c : {&style.fillColor, &style.strokeColor}) {
        if ((c->kind != Color::Kind::Gradient && c->kind != Color::Kind::Pattern) || c->name.empty()) continue;
        const pugi::xml_node server = context_.Find(c->name);
        const PaintServerInfo* info = server ? context_.PaintServerOf(server) : nullptr;
        if (info == nullptr || !info->element) continue;  // our own colour record of a server the file lacks
        PaintServer placed;
        placed.element = info->element;
        std::copy(c->values, c->values + 3, placed.rgb);
        const Matrix& m = in.matrix;
        const double matrix[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
        std::copy(matrix, matrix + 6, placed.matrix);
        if (info->boxUnits && !box.Empty()) {
            const double b[4] = {box.left, box.top, box.right - box.left, box.bottom - box.top};
            std::copy(b, b + 4, placed.box);
        }
        // One record for each place it is painted in alike; the first keeps the server's id.
        char key[256];
        std::snprintf(key, sizeof key, "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g", matrix[0],
                      matrix[1], matrix[2], matrix[3], matrix[4], matrix[5], placed.box[0], placed.box[1],
                      placed.box[2], placed.box[3]);
        const std::string place = c->name + "\n" + key;
        auto it = placed_.find(place);
        if (it == placed_.end()) {
            std::string name = c->name;
            for (int n = 2; context_.doc->paintServers.count(name) != 0; ++n) name = c->name + "-" + std::to_string(n);
            context_.doc->paintServers.emplace(name, std::move(placed));
            it = placed_.emplace(place, name).first;
        }
        c->name = it->second;
    }
    return style;
}

// ---- Paths -----------------------------------------------------------------------

void Reader::CheckLanding(const std::vector<Point>& points, const pugi::xml_node& node) const {
    for (const Point& p : points) {
        if (std::fabs(p.h) <= kMaxSvgNumber && std::fabs(p.v) <= kMaxSvgNumber) continue;
        const double far = std::max(std::fabs(p.h), std::fabs(p.v));
        char at[32] = "beyond any number";
        if (std::isfinite(far)) std::snprintf(at, sizeof at, "%g pt", far);
        throw SvgError("number out of range: " + context_.Describe(node) + " lands " + at +
                       " from the page's corner (at most 1e9 can be saved)");
    }
}

void Reader::AddPath(const Subpath& sp, const std::string& corners, const Inherited& in, const pugi::xml_node& node,
                     LayerId layer, ArtId parent, ArtId* made) {
    std::vector<Point> pts;
    pts.reserve(sp.points.size());
    for (const Point& p : sp.points) pts.push_back(in.matrix.Apply(p.h, p.v));
    CheckLanding(pts, node);
    const ArtId id = NewArt(ArtType::Path, layer, parent);
    if (made) *made = id;
    Art* art = context_.doc->GetArt(id);
    SetStyle(art, in.style);
    art->closed = sp.closed;
    const size_t anchors = (pts.size() - 1) / 3 + 1;
    std::vector<Segment>& segs = art->segments.edit();
    segs.reserve(anchors);  // exactly: the document keeps every path's segments for its whole life
    for (size_t i = 0; i < anchors; ++i) {
        Segment s;
        s.p = pts[3 * i];
        s.in = i > 0 ? pts[3 * i - 1] : s.p;
        s.out = i + 1 < anchors ? pts[3 * i + 1] : s.p;
        s.corner = !sp.smooth[i];
        segs.push_back(s);
    }
    // A closed path ending where it starts: the last anchor is the first,
    // its handle the last's (on the anchor itself where a line came in).
    if (sp.closed && segs.size() > 1 && Near(segs.back().p, segs.front().p)) {
        segs.front().in = segs.back().in == segs.back().p ? segs.front().p : segs.back().in;
        segs.pop_back();
    }
    // Corner flags the writer kept, one letter per anchor.
    if (corners.size() == segs.size()) {
        for (size_t i = 0; i < segs.size(); ++i) segs[i].corner = corners[i] == 'c';
    }
}

void Reader::AddSubpaths(const std::vector<Subpath>& subs, const pugi::xml_node& node, const Inherited& outer,
                         LayerId layer, ArtId parent) {
    if (subs.empty()) return;
    // Widths and dashes as the writer can save them.
    const PathStyle& s = outer.style;
    if (!(s.strokeWidth <= kMaxSvgNumber) || !(std::fabs(s.dashOffset) <= kMaxSvgNumber) ||
        std::any_of(s.dash.get().begin(), s.dash.get().end(), [](double d) { return !(d <= kMaxSvgNumber); })) {
        char width[32] = "beyond any number";
        if (std::isfinite(s.strokeWidth)) std::snprintf(width, sizeof width, "%g pt", s.strokeWidth);
        throw SvgError("number out of range: the stroke width or dashes of " + context_.Describe(node) +
                       " (its width " + width + "; at most 1e9 can be saved)");
    }
    Inherited in = outer;
    if (in.style.fillColor.kind == Color::Kind::Gradient || in.style.fillColor.kind == Color::Kind::Pattern ||
        in.style.strokeColor.kind == Color::Kind::Gradient || in.style.strokeColor.kind == Color::Kind::Pattern)
        in.style = PlacedStyle(in, SubpathsBox(subs));
    // Corner letters the writer kept, a word per subpath.
    std::vector<std::string> corners;
    if (in.ownAttributes) {
        for (std::string_view list = node.attribute(Own().corners.c_str()).value(); !list.empty();) {
            const size_t start = list.find_first_not_of(" \t\n\v\f\r");
            if (start == std::string_view::npos) break;
            list.remove_prefix(start);
            const size_t stop = std::min(list.find_first_of(" \t\n\v\f\r"), list.size());
            corners.emplace_back(list.substr(0, stop));
            list.remove_prefix(stop);
        }
    }
    corners.resize(subs.size());
    if (subs.size() == 1) {
        ArtId id = 0;
        AddPath(subs[0], corners[0], in, node, layer, parent, &id);
        Finish(id, node, in);
        return;
    }
    const ArtId compound = NewArt(ArtType::CompoundPath, layer, parent);
    SetStyle(context_.doc->GetArt(compound), in.style);
    Inherited inner = in;
    inner.hidden = false;
    for (size_t i = 0; i < subs.size(); ++i) AddPath(subs[i], corners[i], inner, node, layer, compound, nullptr);
    Finish(compound, node, in);
}

// ---- Shapes ----------------------------------------------------------------------

std::vector<Subpath> ShapeSubpaths(const pugi::xml_node& node, const Inherited& in, std::string* error) {
    error->clear();
    const std::string name = node.name();
    const LengthBase base = BaseOf(in);
    if (name == "path") return ParsePathDataUpToError(node.attribute("d").value(), error);
    std::ostringstream d;
    d.precision(17);
    if (name == "rect") {
        const double x = AttrNumber(node, "x", 0, Axis::X, base), y = AttrNumber(node, "y", 0, Axis::Y, base);
        const double w = AttrNumber(node, "width", 0, Axis::X, base), h = AttrNumber(node, "height", 0, Axis::Y, base);
        if (w < 0 || h < 0) throw SvgElementError("negative width or height");
        if (w == 0 || h == 0) return {};  // not rendered
        double rx = AttrNumber(node, "rx", -1, Axis::X, base), ry = AttrNumber(node, "ry", -1, Axis::Y, base);
        if (rx < 0) rx = ry;
        if (ry < 0) ry = rx;
        rx = std::clamp(rx, 0.0, w / 2);
        ry = std::clamp(ry, 0.0, h / 2);
        if (rx > 0 && ry > 0) {
            d << "M" << x + rx << "," << y << " H" << x + w - rx << " A" << rx << "," << ry << " 0 0 1 " << x + w << ","
              << y + ry << " V" << y + h - ry << " A" << rx << "," << ry << " 0 0 1 " << x + w - rx << "," << y + h
              << " H" << x + rx << " A" << rx << "," << ry << " 0 0 1 " << x << "," << y + h - ry << " V" << y + ry
              << " A" << rx << "," << ry << " 0 0 1 " << x + rx << "," << y << " Z";
        } else {
            d << "M" << x << "," << y << " H" << x + w << " V" << y + h << " H" << x << " Z";
        }
        return ParsePathData(d.str());
    }
    if (name == "circle" || name == "ellipse") {
        const double cx = AttrNumber(node, "cx", 0, Axis::X, base), cy = AttrNumber(node, "cy", 0, Axis::Y, base);
        const double rx =
            name == "circle" ? AttrNumber(node, "r", 0, Axis::Other, base) : AttrNumber(node, "rx", 0, Axis::X, base);
        const double ry = name == "circle" ? rx : AttrNumber(node, "ry", 0, Axis::Y, base);
        if (rx < 0 || ry < 0) throw SvgElementError("negative radius");
        if (rx == 0 || ry == 0) return {};
        d << "M" << cx + rx << "," << cy << " A" << rx << "," << ry << " 0 0 1 " << cx << "," << cy + ry << " A" << rx
          << "," << ry << " 0 0 1 " << cx - rx << "," << cy << " A" << rx << "," << ry << " 0 0 1 " << cx << ","
          << cy - ry << " A" << rx << "," << ry << " 0 0 1 " << cx + rx << "," << cy << " Z";
        std::vector<Subpath> subs = ParsePathData(d.str());
        // Round all the way: every anchor is smooth.
        for (Subpath& sp : subs) std::fill(sp.smooth.begin(), sp.smooth.end(), true);
        return subs;
    }
    std::vector<double> v;
    if (name == "line") {
        v = {AttrNumber(node, "x1", 0, Axis::X, base), AttrNumber(node, "y1", 0, Axis::Y, base),
             AttrNumber(node, "x2", 0, Axis::X, base), AttrNumber(node, "y2", 0, Axis::Y, base)};
    } else {
        // Drawn up to the first number that cannot be read, and whole pairs only.
        const std::string where = "<" + name + " points>";
        if (!NumberListUpToError(node.attribute("points").value(), where, &v)) *error = "bad number in its points";
        if (v.size() % 2 != 0) {
            v.pop_back();
            if (error->empty()) *error = "odd number of coordinates in its points";
        }
    }
    if (v.size() < 4) return {};
    for (size_t i = 0; i < v.size(); i += 2) d << (i == 0 ? "M" : " L") << v[i] << "," << v[i + 1];
    if (name == "polygon") d << " Z";
    return ParsePathData(d.str());
}

void Reader::ReadShape(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent) {
    std::string error;
    const std::vector<Subpath> subs = ShapeSubpaths(node, in, &error);
    AddSubpaths(subs, node, in, layer, parent);
    if (!error.empty()) context_.partlyDrawn.Add(context_.Describe(node) + " (" + error + ")");
}

// ---- Text and images ---------------------------------------------------------------

void Reader::KeepPlace(const Matrix& m, const pugi::xml_node& node, LeafContent* leaf) const {
    const double matrix[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    if (std::any_of(matrix, matrix + 6, [](double x) { return !(std::fabs(x) <= kMaxSvgNumber); }))
        throw SvgError("number out of range: " + context_.Describe(node) + " is placed beyond what can be saved");
    std::copy(matrix, matrix + 6, leaf->matrix);
}

void Reader::ReadLeaf(const pugi::xml_node& node, const Inherited& outer, const Inherited& in, LayerId layer,
                      ArtId parent) {
    const std::string name = node.name();
    const LengthBase base = BaseOf(in);
    LeafContent leaf;
    if (name == "image") {
        leaf.frame = ImageFrame(node, in.matrix, base);
        CheckLanding({Point{leaf.frame.left, leaf.frame.top}, Point{leaf.frame.right, leaf.frame.bottom}}, node);
    } else if (name == "text" || name == "flowRoot") {
        LayOutTextElement(node, in, context_, &leaf);
        for (const GlyphContours& glyph : leaf.glyphs) {
            for (const std::vector<Segment>& contour : glyph) {
                for (const Segment& s : contour) CheckLanding({s.p, s.in, s.out}, node);
            }
        }
    }
    leaf.opaque = SelfContainedCopy(context_.KeptCopy(node), in, true);
    KeepPlace(outer.matrix, node, &leaf);  // the element's own transform is in its copy
    const ArtId id = NewArt(name == "image" ? ArtType::Placed : ArtType::Text, layer, parent);
    Art* art = context_.doc->GetArt(id);
    if (name != "image") {
        leaf.inherited = InheritedText(outer);
        // Gradients and patterns, the text's and its spans', paint over the text's box.
        auto served = [](const PathStyle& s) {
            return s.fillColor.kind == Color::Kind::Gradient || s.fillColor.kind == Color::Kind::Pattern ||
                   s.strokeColor.kind == Color::Kind::Gradient || s.strokeColor.kind == Color::Kind::Pattern;
        };
        UserBox box;
        if (served(in.style) ||
            std::any_of(leaf.paints.begin(), leaf.paints.end(), [&](const GlyphPaint& p) { return served(p.style); })) {
            art->leaf.edit() = leaf;
            box = ArtBox(*context_.doc, id, in.matrix);
        }
        SetStyle(art, box.Empty() || !served(in.style) ? in.style : PlacedStyle(in, box));
        Inherited span = in;
        for (GlyphPaint& paint : leaf.paints) {
            if (box.Empty() || !served(paint.style)) continue;
            span.style = paint.style;
            paint.style = paint.style == in.style ? art->style.get() : PlacedStyle(span, box);
        }
    }
    art->leaf.edit() = std::move(leaf);
    Finish(id, node, in);
}

}  // namespace standin::svg
