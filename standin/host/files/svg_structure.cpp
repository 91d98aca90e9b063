// The SVG reader's structure (svg_reader.h): the root and its page and
// ruler units, the spot colours and swatches the writer listed, layers, the
// conditions on elements, the elements that hold others (groups, <switch>,
// nested viewports) and <use>, each element read or left out as SVG has it.
// Divisions: the context; the warning; the root; viewports; layers;
// conditions; elements; <switch>; <use>.
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string_view>
#include <utility>

#include "hostsdk/hostsdk.h"
#include "svg_names.h"
#include "svg_reader.h"
#include "svg_xml.h"

namespace standin::svg {
namespace {

// The project's own attribute: anything but its three words is an error.
ColorModel ColorModelOf(const std::string& text) {
    if (text == "gray") return ColorModel::Gray;
    if (text == "rgb") return ColorModel::RGB;
    if (text == "cmyk") return ColorModel::CMYK;
    throw SvgError("unknown colour model \"" + text + "\"");
}

std::vector<std::string> Words(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&]() {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    for (char c : text) {
        if (c == separator || std::isspace(static_cast<unsigned char>(c))) flush();
        else word += c;
    }
    flush();
    return words;
}

// The matrix that fits a viewBox (x, y, width, height) into a viewport as
// preserveAspectRatio says: one scale for both axes and the box aligned in
// the viewport (middle by default), unless it is "none".
Matrix ViewBoxMatrix(const std::vector<double>& box, const std::string& aspectRatio, double x, double y, double width,
                     double height) {
    double sx = width / box[2], sy = height / box[3];
    double ax = 0.5, ay = 0.5;
    std::istringstream aspect(aspectRatio);
    std::string align, meetOrSlice;
    aspect >> align;
    if (align == "defer") aspect >> align;
    aspect >> meetOrSlice;
    if (align != "none") {
        const double scale = meetOrSlice == "slice" ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = scale;
        if (align.size() == 8) {
            ax = align.compare(0, 4, "xMin") == 0 ? 0 : align.compare(0, 4, "xMax") == 0 ? 1 : 0.5;
            ay = align.compare(4, 4, "YMin") == 0 ? 0 : align.compare(4, 4, "YMax") == 0 ? 1 : 0.5;
        }
    }
    const double ox = x + (width - box[2] * sx) * ax, oy = y + (height - box[3] * sy) * ay;
    return Matrix{sx, 0, 0, sy, ox - box[0] * sx, oy - box[1] * sy};
}

// The ruler units a drawing was made in, as the host numbers them:
// Inkscape's document units, else the unit of the page's width (px where it
// has none); points where neither names one the host has.
int16_t RulerUnitsOf(const pugi::xml_node& svg) {
    static constexpr std::pair<std::string_view, int16_t> kUnits[] = {
        {"in", hostsdk::kInchesUnits}, {"cm", hostsdk::kCentimetersUnits}, {"pt", hostsdk::kPointsUnits},
        {"pc", hostsdk::kPicasUnits},  {"mm", hostsdk::kMillimetersUnits}, {"px", hostsdk::kPixelsUnits}};
    const auto code = [](std::string_view unit) {
        for (const auto& [name, units] : kUnits) {
            if (unit == name) return units;
        }
        return int16_t{-1};
    };
    if (const int16_t named = code(svg.child("sodipodi:namedview").attribute("inkscape:document-units").value());
        named >= 0)
        return named;
    std::string_view width = svg.attribute("width").value();
    while (!width.empty() && std::isspace(static_cast<unsigned char>(width.back()))) width.remove_suffix(1);
    const size_t number = width.find_last_of("0123456789.");
    if (number == std::string_view::npos) return hostsdk::kPointsUnits;
    const std::string_view unit = width.substr(number + 1);
    const int16_t units = code(unit.empty() ? std::string_view("px") : unit);
    return units >= 0 ? units : hostsdk::kPointsUnits;
}

// The SVG 1.1 features (requiredFeatures) this reader draws as SVG does.
constexpr const char* kFeatures[] = {"SVG-static",
                                     "SVGDOM-static",
                                     "CoreAttribute",
                                     "Structure",
                                     "BasicStructure",
                                     "ContainerAttribute",
                                     "ConditionalProcessing",
                                     "Image",
                                     "Style",
                                     "ViewportAttribute",
                                     "Shape",
                                     "Text",
                                     "BasicText",
                                     "PaintAttribute",
                                     "BasicPaintAttribute",
                                     "OpacityAttribute",
                                     "GraphicsAttribute",
                                     "BasicGraphicsAttribute",
                                     "Gradient",
                                     "Pattern",
                                     "Clip",
                                     "BasicClip",
                                     "Hyperlinking",
                                     "XlinkAttribute",
                                     "Extensibility"};

}  // namespace

// ---- The context ---------------------------------------------------------------------

pugi::xml_node ReadContext::Find(const std::string& id) const {
    if (id.empty()) return {};
    const auto it = ids.find(id);
    return it == ids.end() ? pugi::xml_node() : it->second;
}

pugi::xml_node ReadContext::Target(const pugi::xml_node& node) const {
    std::string href = node.attribute("xlink:href").value();
    if (href.empty()) href = node.attribute("href").value();
    if (href.size() < 2 || href[0] != '#') return {};
    return Find(href.substr(1));
}

void ReadContext::LeftOut(Property which, const pugi::xml_node& node) {
    const int kind = which == kMask ? 0 : which == kFilter ? 1 : 2;
    leftOut[kind].insert(node.internal_object());
}

std::string ReadContext::Describe(const pugi::xml_node& node) const {
    ptrdiff_t offset = node.offset_debug();
    if (const auto it = offsets.find(node.internal_object()); it != offsets.end()) offset = it->second;
    std::string described = std::string("<") + node.name() + ">";
    if (offset < 0 || static_cast<size_t>(offset) > text.size()) return described;
    if (lineStarts_.empty()) {
        lineStarts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') lineStarts_.push_back(i + 1);
        }
    }
    const auto line =
        std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<size_t>(offset)) - lineStarts_.begin();
    return described + " at line " + std::to_string(line);
}

// ---- The warning -------------------------------------------------------------------

std::string Reader::Warning() const {
    std::vector<std::string> parts;
    const Dropped& dropped = context_.dropped;
    if (dropped.count > 0) {
        parts.push_back(std::to_string(dropped.count) + (dropped.count == 1 ? " style value" : " style values") +
                        " not read and left out (the first: " + dropped.first + ")");
    }
    auto listed = [](const Named& named, const char* one, const char* many) {
        std::string text = std::to_string(named.count) + (named.count == 1 ? one : many);
        for (size_t i = 0; i < named.first.size(); ++i) text += (i == 0 ? ": " : ", ") + named.first[i];
        if (named.count > static_cast<int>(named.first.size())) text += ", ...";
        return text;
    };
    if (context_.notDrawn.count > 0)
        parts.push_back(listed(context_.notDrawn, " element not drawn", " elements not drawn"));
    if (context_.partlyDrawn.count > 0) {
        parts.push_back(listed(context_.partlyDrawn, " element drawn up to its error",
                               " elements drawn up to their errors"));
    }
    if (context_.ignoredAttributes.count > 0) {
        parts.push_back(listed(context_.ignoredAttributes, " attribute not read and taken as not given",
                               " attributes not read and taken as not given"));
    }
    if (context_.otherFiles.count > 0) {
        parts.push_back(listed(context_.otherFiles, " <use> of another file is not drawn",
                               " <use> elements of other files are not drawn"));
    }
    const StyleSheet& sheet = context_.sheet;
    if (sheet.atRulesLeftOut > 0) {
        parts.push_back("style sheets: " + std::to_string(sheet.atRulesLeftOut) +
                        (sheet.atRulesLeftOut == 1 ? " at-rule" : " at-rules") +
                        " left out (the first: " + sheet.firstAtRule + ")");
    }
    if (sheet.rulesLeftOut > 0) {
        parts.push_back("style sheets: " + std::to_string(sheet.rulesLeftOut) +
                        (sheet.rulesLeftOut == 1 ? " rule" : " rules") +
                        " left out, their selectors not read (the first: " + sheet.firstRule + ")");
    }
    static const char* const kLeftOut[3][2] = {{" mask", " masks"}, {" filter", " filters"}, {" marker", " markers"}};
    std::string leftOut;
    for (int i = 0; i < 3; ++i) {
        const size_t n = context_.leftOut[i].size();
        if (n == 0) continue;
        leftOut += (leftOut.empty() ? "" : ", ") + std::to_string(n) + kLeftOut[i][n == 1 ? 0 : 1];
    }
    if (!leftOut.empty()) parts.push_back("left out: the art under " + leftOut + " is drawn without them");
    if (const std::string text = context_.texts.Warning(); !text.empty()) parts.push_back(text);
    std::string warning;
    for (const std::string& part : parts) warning += (warning.empty() ? "" : "; ") + part;
    return warning;
}

// ---- The root ---------------------------------------------------------------------

void Reader::Read(const pugi::xml_node& svg) {
    if (std::strcmp(svg.name(), "svg") != 0) throw SvgError("the file's root element is not <svg>");
    // Elements by id, for <use>, the first in document order where two share
    // one, and the style sheets in document order. A walk of the tree without
    // recursion, as deep as the file nests: an XPath query costs several times
    // as much.
    bool uses = false;
    for (pugi::xml_node node = svg; node;) {
        if (node.type() == pugi::node_element) {
            if (const pugi::xml_attribute id = node.attribute("id")) context_.ids.emplace(id.value(), node);
            uses = uses || std::strcmp(node.name(), "use") == 0;
            const char* type = node.attribute("type").value();
            if (std::strcmp(node.name(), "style") == 0 && (*type == '\0' || std::strcmp(type, "text/css") == 0)) {
                std::vector<pugi::xml_node> texts;
                for (const pugi::xml_node text : node.children()) {
                    if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata) texts.push_back(text);
                }
                // One text, as nearly every sheet: read where it stands in the file.
                if (texts.size() == 1) {
                    context_.sheet.Add(texts[0].value());
                } else {
                    std::string sheet;
                    for (const pugi::xml_node& text : texts) sheet += text.value();
                    context_.sheet.AddCopy(std::move(sheet));
                }
            }
        }
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node != svg && !node.next_sibling()) node = node.parent();
        node = node == svg ? pugi::xml_node() : node.next_sibling();
    }
    // Without <use>, a file makes its own elements' art alone, which NewArt counts.
    if (uses) CheckUseCopies(svg, context_);
    Inherited top;
    const std::vector<double> box = NumberList(svg.attribute("viewBox").value(), "viewBox");
    if (!box.empty() && box.size() != 4) throw SvgError("bad viewBox");
    // The page in points: the root's size (unitless or px: 0.75 pt each). A
    // size in percent is relative to a viewport the file does not have: the
    // viewBox's size in px, as viewers take it, else a Letter page.
    auto size = [&](const char* name, double fallback) {
        const std::string text = svg.attribute(name).value();
        if (text.empty() || text.back() == '%' || text == "auto") return fallback;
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
        top.matrix = ViewBoxMatrix(box, svg.attribute("preserveAspectRatio").value(), 0, 0, width, height);
    }
    context_.doc->width = width;
    context_.doc->height = height;
    context_.doc->rulerUnits = RulerUnitsOf(svg);
    // Document points: v upward from the bottom edge.
    top.matrix = top.matrix.Then(Matrix{1, 0, 0, -1, 0, height});
    top = Inherit(svg, top, context_);

    // Other programs' namespaces, which kept elements may use.
    for (const pugi::xml_attribute a : svg.attributes()) {
        const std::string_view name = a.name();
        const std::string_view uri = a.value();
        if (!name.starts_with("xmlns:") || uri == kSvgNamespace || uri == kXlinkNamespace || uri == kOwnNamespace ||
            uri == kInkscapeNamespace || uri == kSodipodiNamespace)
            continue;
        context_.doc->namespaces.emplace(std::string(name.substr(6)), std::string(uri));
    }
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
            if (ConditionsPass(child, context_)) ReadLayer(child, top);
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

// ---- Viewports ---------------------------------------------------------------------

void Reader::ReadViewport(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent, int depth,
                          const pugi::xml_node& use) {
    const LengthBase base = BaseOf(in);
    // The size: the <use>'s where it gives one, else the element's; auto and none are the whole viewport.
    auto size = [&](const char* name, Axis axis) {
        for (const pugi::xml_node& from : {use, node}) {
            const pugi::xml_attribute a = from.attribute(name);
            if (a && std::strcmp(a.value(), "auto") != 0) return AttrNumber(from, name, 0, axis, base);
        }
        return axis == Axis::X ? base.viewportWidth : base.viewportHeight;
    };
    const double x = AttrNumber(node, "x", 0, Axis::X, base), y = AttrNumber(node, "y", 0, Axis::Y, base);
    const double width = size("width", Axis::X), height = size("height", Axis::Y);
    if (width < 0 || height < 0) throw SvgElementError("negative size of " + context_.Describe(node));
    if (width == 0 || height == 0) return;  // not rendered
    Inherited inner = in;
    inner.hidden = false;
    std::vector<double> box;
    if (const pugi::xml_attribute v = node.attribute("viewBox")) {
        box = NumberList(v.value(), "viewBox");
        if (box.size() != 4 || box[2] < 0 || box[3] < 0) throw SvgElementError("bad viewBox");
        if (box[2] == 0 || box[3] == 0) return;
    }
    if (box.empty()) {
        inner.matrix = Matrix{1, 0, 0, 1, x, y}.Then(in.matrix);
        inner.viewport.viewportWidth = width;
        inner.viewport.viewportHeight = height;
    } else {
        inner.matrix =
            ViewBoxMatrix(box, node.attribute("preserveAspectRatio").value(), x, y, width, height).Then(in.matrix);
        inner.viewport.viewportWidth = box[2];
        inner.viewport.viewportHeight = box[3];
    }
    const ArtId group = NewArt(ArtType::Group, layer, parent);
    Finish(group, node, in);
    ReadChildren(node, inner, layer, group, depth);
}

// ---- Layers ---------------------------------------------------------------------

bool Reader::IsLayer(const pugi::xml_node& node) {
    if (std::strcmp(node.name(), "g") != 0) return false;
    if (std::strcmp(node.attribute(OwnName("layer").c_str()).value(), "1") == 0) return true;
    return std::strcmp(node.attribute("inkscape:groupmode").value(), "layer") == 0;
}

bool IsDrawing(const pugi::xml_node& node) {
    // clang-format off
    static const char* const kSkipped[] = {
        "defs", "metadata", "title", "desc", "style", "script", "sodipodi:namedview", "linearGradient",
        "radialGradient", "clipPath", "mask", "pattern", "marker", "filter", "symbol", "view", "cursor", "font",
        "font-face", "color-profile", "animate", "animateMotion", "animateTransform", "animateColor", "set",
        "mpath", "discard", "meshgradient", "hatch", "solidcolor"};
    // clang-format on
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
    // Its mask and filter on its group.
    KeepLeftOut(context_.doc->GetArt(layer->root), g, in);
    // A clipped layer: its art in a clip group of its own.
    ArtId into = 0;
    if (in.clipPath) {
        into = NewArt(ArtType::Group, id, 0);
        context_.doc->GetArt(into)->clipGroup = true;
    }
    const auto read = [&](const pugi::xml_node& child, const Inherited& within) {
        if (child.type() != pugi::node_element) return;
        if (IsLayer(child) && into == 0) {
            if (ConditionsPass(child, context_)) ReadLayer(child, within, id, depth + 1);
        } else if (IsDrawing(child)) {
            ReadElement(child, within, id, into, depth + 1);
        }
    };
    for (pugi::xml_node child : g.children()) {
        // The group the writer puts around a layer's content to draw it in
        // the page's user space holds its sublayers.
        if (IsLeafPlace(child) && into == 0 && ConditionsPass(child, context_)) {
            Inherited within;
            try {
                within = Inherit(child, in, context_);
            } catch (const SvgElementError& e) {
                context_.notDrawn.Add(context_.Describe(child) + " (" + e.what() + ")");
                continue;
            }
            for (pugi::xml_node inside : child.children()) read(inside, within);
        } else {
            read(child, in);
        }
    }
    if (into != 0 && !AddClippingPath(in.clipPath, in, id, into)) context_.doc->DisposeArt(into);
}

// ---- Conditions ------------------------------------------------------------------

bool ConditionsPass(const pugi::xml_node& node, const ReadContext& context) {
    // An empty list is false, as SVG has it; this host has no extensions.
    if (node.attribute("requiredExtensions")) return false;
    if (const pugi::xml_attribute a = node.attribute("requiredFeatures")) {
        const std::vector<std::string> features = Words(a.value(), ' ');
        if (features.empty()) return false;
        for (const std::string& feature : features) {
            const std::string_view prefix = "http://www.w3.org/TR/SVG11/feature#";
            if (!feature.starts_with(prefix) ||
                std::none_of(std::begin(kFeatures), std::end(kFeatures),
                             [&](const char* f) { return feature.compare(prefix.size(), std::string::npos, f) == 0; }))
                return false;
        }
    }
    if (const pugi::xml_attribute a = node.attribute("systemLanguage")) {
        bool matched = false;
        for (std::string tag : Words(a.value(), ',')) {
            for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (const std::string& language : context.languages) {
                if (tag == language ||
                    (tag.size() > language.size() && tag.starts_with(language) && tag[language.size()] == '-'))
                    matched = true;
            }
        }
        if (!matched) return false;
    }
    return true;
}

// ---- Elements -------------------------------------------------------------------

bool Reader::IsLeafPlace(const pugi::xml_node& node) {
    return std::strcmp(node.name(), "g") == 0 && std::strcmp(node.attribute(OwnName("leaf").c_str()).value(), "1") == 0;
}

void Reader::ReadElement(const pugi::xml_node& node, const Inherited& outer, LayerId layer, ArtId parent, int depth) {
    if (!ConditionsPass(node, context_)) return;
    Document& doc = *context_.doc;
    const ArtId inside = parent != 0 ? parent : doc.GetLayer(layer)->root;
    const ArtId before = doc.LastChild(inside);
    try {
        ReadContent(node, outer, layer, parent, depth);
    } catch (const SvgElementError& e) {
        // What the element made before its error goes with it.
        for (ArtId made = before != 0 ? doc.NextSibling(before) : doc.FirstChild(inside); made != 0;) {
            const ArtId next = doc.NextSibling(made);
            doc.DisposeArt(made);
            made = next;
        }
        context_.notDrawn.Add(context_.Describe(node) + " (" + e.what() + ")");
    }
}

void Reader::ReadChildren(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent, int depth) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && IsDrawing(child)) ReadElement(child, in, layer, parent, depth + 1);
    }
}

void Reader::ReadContent(const pugi::xml_node& node, const Inherited& outer, LayerId layer, ArtId parent, int depth) {
    if (IsLeafPlace(node)) {
        // The group the writer put around text or an image to keep it in
        // place: its transform and inherited style, but no art of its own.
        ReadChildren(node, Inherit(node, outer, context_), layer, parent, depth);
        return;
    }
    const std::string name = node.name();
    // Only what holds other elements recurses: a shape at the deepest group's level is read.
    const bool holdsElements = name == "g" || name == "a" || name == "svg" || name == "switch" || name == "use";
    if (holdsElements && depth > kMaxDepth) throw SvgError("groups nested deeper than " + std::to_string(kMaxDepth));
    const Inherited in = Inherit(node, outer, context_);
    // A clip path: the element inside a clip group, the clipping path on top;
    // a group the writer marked as a clip group is one itself.
    const bool clipGroup = in.clipPath && name == "g" && in.ownAttributes &&
                           std::strcmp(node.attribute(OwnName("clip").c_str()).value(), "1") == 0;
    ArtId group = 0;
    if (in.clipPath && !clipGroup) {
        group = NewArt(ArtType::Group, layer, parent);
        context_.doc->GetArt(group)->clipGroup = true;
        parent = group;
    }
    if (name == "use") {
        ReadUse(node, outer, in, layer, parent, depth);
    } else if (name == "switch") {
        ReadSwitch(node, in, layer, parent, depth);
    } else if (name == "svg") {
        ReadViewport(node, in, layer, parent, depth, pugi::xml_node());
    } else if (name == "foreignObject") {
        // Nothing of it can be cut.
    } else if (name == "g" || name == "a") {
        const ArtId made = NewArt(ArtType::Group, layer, parent);
        Finish(made, node, in);
        // Our own unknown art holds nothing the host describes.
        if (context_.doc->GetArt(made)->type != ArtType::Unknown) {
            Inherited inner = in;
            inner.hidden = false;
            ReadChildren(node, inner, layer, made, depth);
        }
        if (clipGroup && !AddClippingPath(in.clipPath, in, layer, made)) context_.doc->DisposeArt(made);
    } else if (name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
               name == "polyline" || name == "polygon") {
        ReadShape(node, in, layer, parent);
    } else if (name == "text" || name == "image" || name == "flowRoot") {
        ReadLeaf(node, outer, in, layer, parent);
    } else {
        throw SvgElementError("unknown element");
    }
    if (group != 0) {
        // The clip path's user space is the element's own; a <use>'s has its x and y in it.
        Inherited clipSpace = in;
        if (name == "use") {
            const LengthBase base = BaseOf(in);
            clipSpace.matrix =
                Matrix{1, 0, 0, 1, AttrNumber(node, "x", 0, Axis::X, base), AttrNumber(node, "y", 0, Axis::Y, base)}
                    .Then(in.matrix);
        }
        if (!AddClippingPath(in.clipPath, clipSpace, layer, group)) context_.doc->DisposeArt(group);
    }
}

// ---- <switch> ----------------------------------------------------------------------

// The switch's first drawn child whose conditions pass is drawn, in a group
// of the switch's own. The group keeps the whole switch as read, so that a
// file saved here chooses again where it is opened in another language: the
// switch's own attributes (but what its art holds: its id, styles,
// transform and effects), every other child as read (one that is drawn in
// a group that carries its conditions and puts it in the switch's user
// space with what it inherits, where the writer writes it), and a
// plexant:chosen element with the drawn child's conditions in its place. A
// chosen child that makes no art (a foreign object, an element in error)
// is kept as read in its place too. A child the writer put in such a group
// is taken out of it again, the group made anew.
void Reader::ReadSwitch(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent, int depth) {
    static const char* const kConditions[] = {"requiredFeatures", "requiredExtensions", "systemLanguage"};
    const auto conditions = [](const pugi::xml_node& from, pugi::xml_node to) {
        for (const char* name : kConditions) {
            if (const pugi::xml_attribute a = from.attribute(name)) to.append_attribute(name) = a.value();
        }
    };
    const ArtId group = NewArt(ArtType::Group, layer, parent);
    Finish(group, node, in);
    Inherited inner = in;
    inner.hidden = false;
    pugi::xml_document copy;
    pugi::xml_node kept = copy.append_child("switch");
    for (const pugi::xml_attribute a : node.attributes()) {
        const std::string_view name = a.name();
        if (name == "id" || name == "style" || name == "class" || name.starts_with(OwnName("")) ||
            PropertyIndex(name, true) >= 0)
            continue;
        kept.append_attribute(a.name()) = a.value();
    }
    const auto append = [&](pugi::xml_node into, const std::string& text) {
        pugi::xml_document part;
        if (part.load_string(text.c_str(), kParseOptions) && part.first_child()) into.append_copy(part.first_child());
    };
    bool chosen = false;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        // Titles, descriptions and other programs' data, which are never chosen.
        if (!IsDrawing(child)) {
            append(kept, context_.KeptCopy(child));
            continue;
        }
        if (!chosen && ConditionsPass(child, context_)) {
            chosen = true;
            ReadElement(child, inner, layer, group, depth + 1);
            if (context_.doc->FirstChild(group) != 0) {
                conditions(child, kept.append_child(OwnName("chosen").c_str()));
                continue;
            }
        }
        pugi::xml_node place = kept.append_child("g");
        place.append_attribute(OwnName("leaf").c_str()) = "1";
        // Out of the writer's groups, one in another: their transforms and what they give.
        Inherited within = inner;
        std::vector<pugi::xml_node> content{child};
        Matrix relative;
        while (content.size() == 1 && IsLeafPlace(content[0])) {
            const pugi::xml_node wrapper = content[0];
            within = Inherit(wrapper, within, context_);
            relative = within.ownTransform.Then(relative);
            content.clear();
            for (const pugi::xml_node inside : wrapper.children()) {
                if (inside.type() == pugi::node_element) content.push_back(inside);
            }
        }
        if (!(relative.a == 1 && relative.b == 0 && relative.c == 0 && relative.d == 1 && relative.e == 0 &&
              relative.f == 0)) {
            std::ostringstream matrix;
            matrix.precision(17);
            matrix << "matrix(" << relative.a << " " << relative.b << " " << relative.c << " " << relative.d << " "
                   << relative.e << " " << relative.f << ")";
            place.append_attribute("transform") = matrix.str().c_str();
        }
        conditions(child, place);
        place.append_attribute("style") = InheritedStyle(within, context_).c_str();
        for (const pugi::xml_node& element : content)
            append(place, SelfContainedCopy(context_.KeptCopy(element), within, false));
    }
    std::ostringstream raw;
    kept.print(raw, "", pugi::format_raw);
    LeafContent& leaf = context_.doc->GetArt(group)->leaf.edit();
    leaf.opaque = raw.str();
    KeepPlace(in.matrix, node, &leaf);
}

// ---- <use> -----------------------------------------------------------------------

// A <use>: the element it names, drawn as a group moved by x, y; a symbol or
// an <svg> as a viewport of the <use>'s width and height. A name that is not
// in the file draws nothing, as in SVG; one that leads back into itself is an
// error of the <use>. One of an element in another file is not drawn: it is
// kept as read (in an empty group, its user space and what it inherits) for
// the writer, and named in the warning.
void Reader::ReadUse(const pugi::xml_node& node, const Inherited& outer, const Inherited& in, LayerId layer,
                     ArtId parent, int depth) {
    const LengthBase base = BaseOf(in);
    std::string href = node.attribute("xlink:href").value();
    if (href.empty()) href = node.attribute("href").value();
    if (!href.empty() && href[0] != '#') {
        const ArtId group = NewArt(ArtType::Group, layer, parent);
        Finish(group, node, in);
        LeafContent& leaf = context_.doc->GetArt(group)->leaf.edit();
        leaf.effects.clear();  // its mask and filter are in its copy
        leaf.opaque = SelfContainedCopy(context_.KeptCopy(node), outer, false);
        leaf.inherited = InheritedStyle(outer, context_);
        KeepPlace(outer.matrix, node, &leaf);
        context_.otherFiles.Add(href.size() > 80 ? href.substr(0, 80) + "..." : href);
        return;
    }
    const pugi::xml_node target = context_.Target(node);
    if (!target) return;
    for (pugi::xml_node up = node; up; up = up.parent()) {
        if (up == target) throw SvgElementError("it refers to an element around itself: " + href);
    }
    if (std::find(using_.begin(), using_.end(), target) != using_.end()) {
        throw SvgElementError("its references loop through " + href);
    }
    Inherited inner = in;
    inner.matrix = Matrix{1, 0, 0, 1, AttrNumber(node, "x", 0, Axis::X, base), AttrNumber(node, "y", 0, Axis::Y, base)}
                       .Then(in.matrix);
    const ArtId group = NewArt(ArtType::Group, layer, parent);
    Finish(group, node, in);
    inner.hidden = false;
    using_.push_back(target);
    struct Pop {
        std::vector<pugi::xml_node>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{using_};
    const bool symbol = std::strcmp(target.name(), "symbol") == 0;
    if (symbol || std::strcmp(target.name(), "svg") == 0) {
        if (depth + 1 > kMaxDepth) throw SvgError("groups nested deeper than " + std::to_string(kMaxDepth));
        if (symbol || ConditionsPass(target, context_))
            ReadViewport(target, Inherit(target, inner, context_), layer, group, depth + 1, node);
    } else if (IsDrawing(target)) {
        ReadElement(target, inner, layer, group, depth + 1);
    }
}

}  // namespace standin::svg
