// The SVG reader's structure (svg_reader.h): the root and its page, the
// spot colours and swatches the writer listed, layers, the elements that hold
// others (groups, <switch>, nested viewports) and <use>.
// Divisions: the warning; the root; layers; elements; <use>.
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "svg_names.h"
#include "svg_reader.h"

namespace standin::svg {
namespace {

// The project's own attribute: anything but its three words is an error.
ColorModel ColorModelOf(const std::string& text) {
    if (text == "gray") return ColorModel::Gray;
    if (text == "rgb") return ColorModel::RGB;
    if (text == "cmyk") return ColorModel::CMYK;
    throw SvgError("unknown colour model \"" + text + "\"");
}

}  // namespace

pugi::xml_node ReadContext::Target(const pugi::xml_node& node) const {
    std::string href = node.attribute("xlink:href").value();
    if (href.empty()) href = node.attribute("href").value();
    if (href.size() < 2 || href[0] != '#') return {};
    const auto it = ids.find(href.substr(1));
    return it == ids.end() ? pugi::xml_node() : it->second;
}

// ---- The warning -------------------------------------------------------------------

std::string Reader::Warning() const {
    std::string warning;
    if (context_.dropped.count > 0) {
        warning = std::to_string(context_.dropped.count) +
                  (context_.dropped.count == 1 ? " style value" : " style values") +
                  " not read and left out (the first: " + context_.dropped.first + ")";
    }
    if (const std::string text = context_.text.Warning(); !text.empty())
        warning += (warning.empty() ? "" : "; ") + text;
    return warning;
}


// ---- The root ---------------------------------------------------------------------

void Reader::Read(const pugi::xml_node& svg) {
    if (std::strcmp(svg.name(), "svg") != 0) throw SvgError("the file's root element is not <svg>");
    // Elements by id, for <use>, the first in document order where two share one.
    // A walk of the tree without recursion, as deep as the file nests: an
    // XPath query costs several times as much.
    for (pugi::xml_node node = svg; node;) {
        if (node.type() == pugi::node_element) {
            if (const pugi::xml_attribute id = node.attribute("id")) context_.ids.emplace(id.value(), node);
        }
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node != svg && !node.next_sibling()) node = node.parent();
        node = node == svg ? pugi::xml_node() : node.next_sibling();
    }
    Inherited top;
    const std::vector<double> box = NumberList(svg.attribute("viewBox").value(), "viewBox");
    if (!box.empty() && box.size() != 4) throw SvgError("bad viewBox");
    // The page in points: the root's size (unitless or px: 0.75 pt each). A
    // size in percent is relative to a viewport the file does not have: the
    // viewBox's size in px, as viewers take it, else a Letter page.
    auto size = [&](const char* name, double fallback) {
        const std::string text = svg.attribute(name).value();
        if (text.empty() || text.back() == '%') return fallback;
        const std::string where = std::string("<svg ") + name + ">";
        if (text.ends_with("em") || text.ends_with("ex"))
            return Length(text, where, Axis::Other, LengthBase{}) * kPointsPerPx;
        double perUnit = 0;
        const double v = NumberAndUnit(text, where, &perUnit);
        return CheckedNumber(v * perUnit, where);
    };
    const double width = size("width", box.size() == 4 ? box[2] * kPointsPerPx : 612);
    const double height = size("height", box.size() == 4 ? box[3] * kPointsPerPx : 792);
    if (width <= 0 || height <= 0) throw SvgError("bad document size");
    // Without a viewBox, user units are px.
    top.matrix = Matrix{kPointsPerPx, 0, 0, kPointsPerPx, 0, 0};
    top.viewport.viewportWidth = width / kPointsPerPx;
    top.viewport.viewportHeight = height / kPointsPerPx;
    if (box.size() == 4) {
        if (box[2] <= 0 || box[3] <= 0) throw SvgError("bad viewBox");
        top.viewport.viewportWidth = box[2];
        top.viewport.viewportHeight = box[3];
        // preserveAspectRatio: one scale for both axes and the box aligned
        // in the page (middle by default), unless it is "none".
        double sx = width / box[2], sy = height / box[3];
        double ax = 0.5, ay = 0.5;
        std::istringstream aspect(svg.attribute("preserveAspectRatio").value());
        std::string align, meetOrSlice;
        aspect >> align >> meetOrSlice;
        if (align != "none") {
            const double scale = meetOrSlice == "slice" ? std::max(sx, sy) : std::min(sx, sy);
            sx = sy = scale;
            if (align.size() == 8) {
                ax = align.compare(0, 4, "xMin") == 0 ? 0 : align.compare(0, 4, "xMax") == 0 ? 1 : 0.5;
                ay = align.compare(4, 4, "YMin") == 0 ? 0 : align.compare(4, 4, "YMax") == 0 ? 1 : 0.5;
            }
        }
        const double ox = (width - box[2] * sx) * ax, oy = (height - box[3] * sy) * ay;
        top.matrix = Matrix{sx, 0, 0, sy, ox - box[0] * sx, oy - box[1] * sy};
    }
    context_.doc->width = width;
    context_.doc->height = height;
    // Document points: v upward from the bottom edge.
    top.matrix = top.matrix.Then(Matrix{1, 0, 0, -1, 0, height});
    top = Inherit(svg, top, context_);

    if (const pugi::xml_attribute model = svg.attribute(OwnName("color-model").c_str())) {
        context_.doc->colorModel = ColorModelOf(model.value());
    }
    LayerId loose = 0;  // the layer for drawing outside any layer group
    for (pugi::xml_node child : svg.children()) {
        if (child.type() != pugi::node_element) continue;
        if (child.name() == OwnName("spot")) {
            ReadSpot(child);
        } else if (child.name() == OwnName("swatch")) {
            Swatch swatch;
            swatch.id = context_.doc->nextSwatchId++;
            swatch.name = child.attribute("name").value();
            swatch.color.kind = Color::Kind::None;
            ReadOwnColor(child, "color", &swatch.color);
            context_.doc->swatches.push_back(swatch);
        } else if (IsLayer(child)) {
            ReadLayer(child, top);
        } else if (IsDrawing(child)) {
            if (loose == 0)
                loose = context_.doc->InsertLayer(context_.doc->LayerCount(),
                                                  "Layer " + std::to_string(context_.doc->LayerCount() + 1));
            ReadElement(child, top, loose, 0, 1);
        }
    }
    if (context_.doc->LayerCount() == 0) context_.doc->InsertLayer(0, "Layer 1");
    // Read lowest first, as SVG paints; the document keeps children top first.
    context_.doc->ReverseChildren();
}

// A spot colour the writer listed: name, definition kind, values, spot flag.
void Reader::ReadSpot(const pugi::xml_node& node) {
    SpotColor spot;
    spot.name = node.attribute("name").value();
    if (spot.name.empty()) throw SvgError("spot colour without a name");
    spot.rgb = std::strcmp(node.attribute("definition").value(), "rgb") == 0;
    spot.spot = std::strcmp(node.attribute("spot").value(), "0") != 0;
    const std::vector<double> v = NumberList(node.attribute("values").value(), "spot colour values");
    if (v.size() != 4) throw SvgError("bad spot colour values of \"" + spot.name + "\"");
    std::copy(v.begin(), v.end(), spot.values);
    if (const size_t index = context_.doc->FindSpot(spot.name); index != 0) {
        context_.doc->spots[index - 1] = spot;
    } else {
        context_.doc->spots.push_back(spot);
    }
}

// ---- Layers ---------------------------------------------------------------------

bool Reader::IsLayer(const pugi::xml_node& node) {
    if (std::strcmp(node.name(), "g") != 0) return false;
    if (std::strcmp(node.attribute(OwnName("layer").c_str()).value(), "1") == 0) return true;
    return std::strcmp(node.attribute("inkscape:groupmode").value(), "layer") == 0;
}

bool Reader::IsDrawing(const pugi::xml_node& node) {
    static const char* const kSkipped[] = {
        "defs",           "metadata",       "title",    "desc", "style",   "script", "sodipodi:namedview",
        "linearGradient", "radialGradient", "clipPath", "mask", "pattern", "marker", "filter",
        "symbol"};
    const char* name = node.name();
    if (std::strcmp(name, "path") == 0 || std::strcmp(name, "g") == 0) return true;  // most elements
    for (const char* skipped : kSkipped) {
        if (std::strcmp(name, skipped) == 0) return false;
    }
    // Other programs' own elements (with a prefix) draw nothing.
    return std::strchr(name, ':') == nullptr;
}

void Reader::ReadLayer(const pugi::xml_node& g, const Inherited& outer, LayerId parent, int depth) {
    if (depth > kMaxDepth) throw SvgError("layers nested deeper than " + std::to_string(kMaxDepth));
    std::string title = g.attribute(OwnName("title").c_str()).value();
    if (title.empty()) title = g.attribute("inkscape:label").value();
    if (title.empty()) title = g.attribute("id").value();
    if (title.empty()) title = "Layer " + std::to_string(context_.doc->LayerCount() + 1);
    // Layers are written top first; SVG paints bottom first. A sublayer
    // goes in lowest first like the art around it.
    const LayerId id =
        parent == 0 ? context_.doc->InsertLayer(0, title) : context_.doc->InsertSublayer(parent, false, title);
    Layer* layer = context_.doc->GetLayer(id);
    if (const pugi::xml_attribute c = g.attribute(OwnName("color").c_str())) {
        const std::vector<double> rgb = NumberList(c.value(), "layer colour");
        if (rgb.size() != 3) throw SvgError("bad layer colour \"" + std::string(c.value()) + "\"");
        for (int i = 0; i < 3; ++i)
            layer->color[i] = static_cast<uint16_t>(std::clamp(rgb[static_cast<size_t>(i)], 0.0, 65535.0));
    }
    Inherited in = Inherit(g, outer, context_);
    layer->visible = !in.hidden;
    in.hidden = false;
    layer->locked = std::strcmp(g.attribute("sodipodi:insensitive").value(), "true") == 0 ||
                    std::strcmp(g.attribute(OwnName("locked").c_str()).value(), "1") == 0;
    layer->printable = std::strcmp(g.attribute(OwnName("printable").c_str()).value(), "0") != 0;
    layer->preview = std::strcmp(g.attribute(OwnName("preview").c_str()).value(), "0") != 0;
    layer->isTemplate = std::strcmp(g.attribute(OwnName("template").c_str()).value(), "1") == 0;
    for (pugi::xml_node child : g.children()) {
        if (child.type() != pugi::node_element) continue;
        if (IsLayer(child)) {
            ReadLayer(child, in, id, depth + 1);
        } else if (IsDrawing(child)) {
            ReadElement(child, in, id, 0, depth + 1);
        }
    }
}

// ---- Elements -------------------------------------------------------------------

bool Reader::IsLeafPlace(const pugi::xml_node& node) {
    return std::strcmp(node.name(), "g") == 0 && std::strcmp(node.attribute(OwnName("leaf").c_str()).value(), "1") == 0;
}

void Reader::ReadElement(const pugi::xml_node& node, const Inherited& outer, LayerId layer, ArtId parent, int depth) {
    if (IsLeafPlace(node)) {
        // The group the writer put around text or an image to keep it in
        // place: its transform and inherited style, but no art of its own.
        const Inherited in = Inherit(node, outer, context_);
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element && IsDrawing(child))
                ReadElement(child, in, layer, parent, depth + 1);
        }
        return;
    }
    const std::string name = node.name();
    // Only what holds other elements recurses: a shape at the deepest group's level is read.
    const bool holdsElements = name == "g" || name == "a" || name == "svg" || name == "switch" || name == "use";
    if (holdsElements && depth > kMaxDepth) throw SvgError("groups nested deeper than " + std::to_string(kMaxDepth));
    const std::string where = "<" + name + ">";
    const Inherited in = Inherit(node, outer, context_);
    const LengthBase base = BaseOf(in);
    if (name == "use") {
        ReadUse(node, in, layer, parent, depth);
        return;
    }
    if (name == "switch") {
        // The first child that can be drawn; conditions are taken as met.
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element && IsDrawing(child)) {
                ReadElement(child, in, layer, parent, depth + 1);
                break;
            }
        }
        return;
    }
    if (name == "svg") {
        // A nested viewport: its content moved to x, y (the viewport's own clipping and scale left out).
        Inherited inner = in;
        inner.matrix =
            Matrix{1, 0, 0, 1, AttrNumber(node, "x", 0, Axis::X, base), AttrNumber(node, "y", 0, Axis::Y, base)}.Then(
                in.matrix);
        const ArtId group = context_.doc->NewArt(ArtType::Group, layer, parent);
        Finish(group, node, in);
        inner.hidden = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element && IsDrawing(child))
                ReadElement(child, inner, layer, group, depth + 1);
        }
        return;
    }
    if (name == "foreignObject") return;  // nothing of it can be cut
    if (name == "g" || name == "a") {
        const ArtId group = context_.doc->NewArt(ArtType::Group, layer, parent);
        Finish(group, node, in);
        if (context_.doc->GetArt(group)->type == ArtType::Unknown) return;  // holds nothing the host describes
        Inherited inner = in;
        inner.hidden = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element && IsDrawing(child))
                ReadElement(child, inner, layer, group, depth + 1);
        }
        return;
    }
    if (name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
        name == "polyline" || name == "polygon") {
        ReadShape(node, in, layer, parent);
        return;
    }
    if (name == "text" || name == "image" || name == "flowRoot") {
        ReadLeaf(node, outer, in, layer, parent);
        return;
    }
    throw SvgError("unsupported element " + where);
}

// ---- <use> -----------------------------------------------------------------------

// A <use>: the element it names, drawn as a group moved by x, y; a
// symbol's content is drawn without its viewBox. A name that is not in
// the file draws nothing, as in SVG; a reference back into itself is refused.
void Reader::ReadUse(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent, int depth) {
    const LengthBase base = BaseOf(in);
    const pugi::xml_node target = context_.Target(node);
    if (!target) return;
    std::string href = node.attribute("xlink:href").value();
    if (href.empty()) href = node.attribute("href").value();
    for (pugi::xml_node up = node; up; up = up.parent()) {
        if (up == target) throw SvgError("<use> refers to an element around itself: " + href);
    }
    if (std::find(using_.begin(), using_.end(), target) != using_.end()) {
        throw SvgError("<use> references loop through " + href);
    }
    Inherited inner = in;
    inner.matrix = Matrix{1, 0, 0, 1, AttrNumber(node, "x", 0, Axis::X, base), AttrNumber(node, "y", 0, Axis::Y, base)}
                       .Then(in.matrix);
    const ArtId group = context_.doc->NewArt(ArtType::Group, layer, parent);
    Finish(group, node, in);
    inner.hidden = false;
    using_.push_back(target);
    if (std::strcmp(target.name(), "symbol") == 0) {
        const Inherited symbol = Inherit(target, inner, context_);
        for (pugi::xml_node child : target.children()) {
            if (child.type() == pugi::node_element && IsDrawing(child))
                ReadElement(child, symbol, layer, group, depth + 1);
        }
    } else if (IsDrawing(target)) {
        ReadElement(target, inner, layer, group, depth + 1);
    }
    using_.pop_back();
}

}  // namespace standin::svg
