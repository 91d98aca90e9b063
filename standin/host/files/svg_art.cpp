// The art the SVG reader's elements make (svg_reader.h): paths and compound
// paths from the shapes, text and images kept as their elements, and what
// every art takes from its element (hidden, tags, opacity, style, the
// project's own attributes).
// Divisions: the own attributes; finishing art; paths; shapes; text and images.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string_view>

#include "svg_names.h"
#include "svg_reader.h"
#include "svg_text.h"

namespace standin::svg {
namespace {

// The bounds of an image's rectangle after the matrix.
Bounds ImageFrame(const pugi::xml_node& node, const Matrix& m, const LengthBase& base) {
    const double x = AttrNumber(node, "x", 0, Axis::X, base), y = AttrNumber(node, "y", 0, Axis::Y, base);
    const double w = AttrNumber(node, "width", 0, Axis::X, base), h = AttrNumber(node, "height", 0, Axis::Y, base);
    if (w < 0 || h < 0) throw SvgError("negative size in <image>");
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

}  // namespace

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

void Reader::Finish(ArtId id, const pugi::xml_node& node, const Inherited& in) {
    Art* art = context_.doc->GetArt(id);
    if (in.hidden) art->attributes |= kArtHidden;
    for (pugi::xml_node tag : node.children(Own().tag.c_str())) {
        art->tags.edit()[tag.attribute("name").value()] = tag.attribute("value").value();
    }
    if (const pugi::xml_attribute o = node.attribute("opacity")) {
        std::string value = o.value();
        const bool percent = !value.empty() && value.back() == '%';
        if (percent) value.pop_back();
        try {
            art->opacity = std::clamp(Number(value, "opacity") / (percent ? 100 : 1), 0.0, 1.0);
        } catch (const SvgValueError& e) {
            context_.dropped.Add(std::string("opacity: ") + e.what());
        }
    }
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

// Art styled as the art before it shares that art's style, as copies do.
void Reader::SetStyle(Art* art, PathStyle style) { art->style.WriteSharing(std::move(style), &lastStyle_); }

// ---- Paths -----------------------------------------------------------------------

void Reader::AddPath(const Subpath& sp, const std::string& corners, const Inherited& in, LayerId layer, ArtId parent,
                     ArtId* made) {
    const ArtId id = context_.doc->NewArt(ArtType::Path, layer, parent);
    if (made) *made = id;
    Art* art = context_.doc->GetArt(id);
    SetStyle(art, in.style);
    art->closed = sp.closed;
    std::vector<Point> pts;
    pts.reserve(sp.points.size());
    for (const Point& p : sp.points) pts.push_back(in.matrix.Apply(p.h, p.v));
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
    // A closed path ending where it starts: the last anchor is the first.
    if (sp.closed && segs.size() > 1 && Near(segs.back().p, segs.front().p)) {
        segs.front().in = segs.back().in;
        segs.pop_back();
    }
    // Corner flags the writer kept, one letter per anchor.
    if (corners.size() == segs.size()) {
        for (size_t i = 0; i < segs.size(); ++i) segs[i].corner = corners[i] == 'c';
    }
}

void Reader::AddSubpaths(const std::vector<Subpath>& subs, const pugi::xml_node& node, const Inherited& in,
                         LayerId layer, ArtId parent) {
    if (subs.empty()) return;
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
        AddPath(subs[0], corners[0], in, layer, parent, &id);
        Finish(id, node, in);
        return;
    }
    const ArtId compound = context_.doc->NewArt(ArtType::CompoundPath, layer, parent);
    SetStyle(context_.doc->GetArt(compound), in.style);
    Inherited inner = in;
    inner.hidden = false;
    for (size_t i = 0; i < subs.size(); ++i) AddPath(subs[i], corners[i], inner, layer, compound, nullptr);
    Finish(compound, node, in);
}


// ---- Shapes ----------------------------------------------------------------------

void Reader::ReadShape(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent) {
    const std::string name = node.name();
    const std::string where = "<" + name + ">";
    const LengthBase base = BaseOf(in);
    if (name == "path") {
        AddSubpaths(ParsePathData(node.attribute("d").value()), node, in, layer, parent);
        return;
    }
    if (name == "rect") {
        const double x = AttrNumber(node, "x", 0, Axis::X, base), y = AttrNumber(node, "y", 0, Axis::Y, base);
        const double w = AttrNumber(node, "width", 0, Axis::X, base), h = AttrNumber(node, "height", 0, Axis::Y, base);
        if (w < 0 || h < 0) throw SvgError("negative size in " + where);
        if (w == 0 || h == 0) return;  // not rendered
        double rx = AttrNumber(node, "rx", -1, Axis::X, base), ry = AttrNumber(node, "ry", -1, Axis::Y, base);
        if (rx < 0) rx = ry;
        if (ry < 0) ry = rx;
        rx = std::clamp(rx, 0.0, w / 2);
        ry = std::clamp(ry, 0.0, h / 2);
        std::ostringstream d;
        d.precision(17);
        if (rx > 0 && ry > 0) {
            d << "M" << x + rx << "," << y << " H" << x + w - rx << " A" << rx << "," << ry << " 0 0 1 " << x + w << ","
              << y + ry << " V" << y + h - ry << " A" << rx << "," << ry << " 0 0 1 " << x + w - rx << "," << y + h
              << " H" << x + rx << " A" << rx << "," << ry << " 0 0 1 " << x << "," << y + h - ry << " V" << y + ry
              << " A" << rx << "," << ry << " 0 0 1 " << x + rx << "," << y << " Z";
        } else {
            d << "M" << x << "," << y << " H" << x + w << " V" << y + h << " H" << x << " Z";
        }
        AddSubpaths(ParsePathData(d.str()), node, in, layer, parent);
        return;
    }
    if (name == "circle" || name == "ellipse") {
        const double cx = AttrNumber(node, "cx", 0, Axis::X, base), cy = AttrNumber(node, "cy", 0, Axis::Y, base);
        const double rx =
            name == "circle" ? AttrNumber(node, "r", 0, Axis::Other, base) : AttrNumber(node, "rx", 0, Axis::X, base);
        const double ry = name == "circle" ? rx : AttrNumber(node, "ry", 0, Axis::Y, base);
        if (rx < 0 || ry < 0) throw SvgError("negative radius in " + where);
        if (rx == 0 || ry == 0) return;
        std::ostringstream d;
        d.precision(17);
        d << "M" << cx + rx << "," << cy << " A" << rx << "," << ry << " 0 0 1 " << cx << "," << cy + ry << " A" << rx
          << "," << ry << " 0 0 1 " << cx - rx << "," << cy << " A" << rx << "," << ry << " 0 0 1 " << cx << ","
          << cy - ry << " A" << rx << "," << ry << " 0 0 1 " << cx + rx << "," << cy << " Z";
        std::vector<Subpath> subs = ParsePathData(d.str());
        // Round all the way: every anchor is smooth.
        for (Subpath& sp : subs) std::fill(sp.smooth.begin(), sp.smooth.end(), true);
        AddSubpaths(subs, node, in, layer, parent);
        return;
    }
    if (name == "line" || name == "polyline" || name == "polygon") {
        std::vector<double> v;
        if (name == "line") {
            v = {AttrNumber(node, "x1", 0, Axis::X, base), AttrNumber(node, "y1", 0, Axis::Y, base),
                 AttrNumber(node, "x2", 0, Axis::X, base), AttrNumber(node, "y2", 0, Axis::Y, base)};
        } else {
            v = NumberList(node.attribute("points").value(), where);
            if (v.size() % 2 != 0) throw SvgError("odd number of coordinates in " + where);
        }
        if (v.size() < 4) return;
        std::ostringstream d;
        d.precision(17);
        for (size_t i = 0; i < v.size(); i += 2) d << (i == 0 ? "M" : " L") << v[i] << "," << v[i + 1];
        if (name == "polygon") d << " Z";
        AddSubpaths(ParsePathData(d.str()), node, in, layer, parent);
        return;
    }
}

// ---- Text and images ---------------------------------------------------------------

void Reader::ReadLeaf(const pugi::xml_node& node, const Inherited& outer, const Inherited& in, LayerId layer,
                      ArtId parent) {
    const std::string name = node.name();
    const LengthBase base = BaseOf(in);
    const ArtId id = context_.doc->NewArt(name == "image" ? ArtType::Placed : ArtType::Text, layer, parent);
    // Kept without our own attributes and tags, which the art holds.
    pugi::xml_document copy;
    pugi::xml_node element = copy.append_copy(node);
    for (pugi::xml_attribute a = element.first_attribute(); a;) {
        pugi::xml_attribute next = a.next_attribute();
        if (std::strncmp(a.name(), "plexant:", 8) == 0) element.remove_attribute(a);
        a = next;
    }
    while (element.remove_child(OwnName("tag").c_str())) {
    }
    std::ostringstream raw;
    element.print(raw, "", pugi::format_raw);
    Art* art = context_.doc->GetArt(id);
    LeafContent& leaf = art->leaf.edit();
    leaf.opaque = raw.str();
    const Matrix& m = outer.matrix;  // the element's own transform is in its copy
    const double matrix[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    std::copy(matrix, matrix + 6, leaf.matrix);
    if (name == "image") {
        leaf.frame = ImageFrame(node, in.matrix, base);
    } else {
        SetStyle(art, in.style);  // what its glyphs paint with
        leaf.inherited = InheritedText(outer);
        LayOutTextElement(node, in, context_, &leaf);
    }
    Finish(id, node, in);
}

}  // namespace standin::svg
