// The SVG reader's text (svg_text.h): the characters of a <text> element and
// its spans with their styles and positions, white space handled as
// xml:space says, laid out by the text layout and moved into document points.
// Divisions: the text kept; spans and position lists; the layout.
#include "svg_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

#include "host/document/text_layout.h"
#include "svg_path_data.h"
#include "svg_reader.h"

namespace standin::svg {

// ---- The text kept -------------------------------------------------------------

// The characters of a text element and its spans, in document order.
std::string TextOf(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element && std::strchr(child.name(), ':') == nullptr) {
            text += TextOf(child);
        }
    }
    return text;
}

// The font, spacing and paint a text inherits, as a style property the
// writer puts on the group around it.
std::string InheritedText(const Inherited& in) {
    static const char* const kStyles[] = {"normal", "italic", "oblique"};
    static const char* const kStretches[] = {"ultra-condensed", "extra-condensed", "condensed",
                                             "semi-condensed",  "normal",          "semi-expanded",
                                             "expanded",        "extra-expanded",  "ultra-expanded"};
    static const char* const kAnchorNames[] = {"start", "middle", "end"};
    auto num = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", v);
        return std::string(text);
    };
    auto paint = [](bool on, const Color& c) {
        if (!on) return std::string("none");
        double rgb[3];
        ColorToScreen(c, rgb);
        char text[8];
        auto byte = [](double x) { return static_cast<unsigned>(std::clamp(x, 0.0, 1.0) * 255 + 0.5); };
        std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
        return std::string(text);
    };
    const TextStyle& t = in.text;
    std::string family = t.family;
    std::erase(family, '\'');
    std::erase(family, ';');
    return "font-family:'" + family + "';font-size:" + num(in.fontSize) + "px;font-weight:" + std::to_string(t.weight) +
           ";font-style:" + kStyles[std::clamp(t.style, 0, 2)] +
           ";font-stretch:" + kStretches[std::clamp(t.stretch, 0, 8)] +
           ";text-anchor:" + kAnchorNames[std::clamp(t.anchor, 0, 2)] + ";letter-spacing:" + num(t.letterSpacing) +
           "px;word-spacing:" + num(t.wordSpacing) + "px;fill:" + paint(in.style.fill, in.style.fillColor) +
           ";stroke:" + paint(in.style.stroke, in.style.strokeColor) + ";stroke-width:" + num(in.strokeWidth) + "px";
}

// ---- Spans and position lists ------------------------------------------------------

namespace {

// A text's characters as its elements give them, before white space is handled.
struct RawCharacter {
    TextCharacter character;
    bool preserve = false;
};
// An element's position lists and the raw characters they apply to.
struct PositionLists {
    size_t begin = 0, end = 0;
    std::vector<double> x, y, dx, dy;
};

std::vector<double> LengthList(const pugi::xml_node& node, const char* name, Axis axis, const LengthBase& base) {
    std::vector<double> out;
    std::string list = node.attribute(name).value();
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream items(list);
    for (std::string item; items >> item;)
        out.push_back(Length(item, std::string("<") + node.name() + " " + name + ">", axis, base));
    return out;
}

// A path's outline as a polyline in the user space of the text that refers to it.
TextPathLine PathLine(const pugi::xml_node& path, const pugi::xml_node& textPath, const Inherited& in) {
    TextPathLine line;
    Matrix m;
    if (pugi::xml_attribute t = path.attribute("transform")) m = ParseTransform(t.value());
    double length = 0;
    for (const Subpath& sp : ParsePathData(path.attribute("d").value())) {
        if (sp.points.empty()) continue;
        std::vector<Point>& points = line.subpaths.emplace_back();
        points.push_back(m.Apply(sp.points[0].h, sp.points[0].v));
        for (size_t i = 1; i + 2 < sp.points.size(); i += 3) {
            const Point& p0 = sp.points[i - 1];
            const Point &c1 = sp.points[i], &c2 = sp.points[i + 1], &p1 = sp.points[i + 2];
            // Steps of at most a fiftieth of the font size (256 at the most), so
            // that a glyph's place and angle follow the curve.
            const double span = std::hypot(c1.h - p0.h, c1.v - p0.v) + std::hypot(c2.h - c1.h, c2.v - c1.v) +
                                std::hypot(p1.h - c2.h, p1.v - c2.v);
            const int steps =
                static_cast<int>(std::clamp(std::ceil(span / (0.02 * std::max(in.fontSize, 1e-9))), 1.0, 256.0));
            for (int k = 1; k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps, u = 1 - t;
                const double x = u * u * u * p0.h + 3 * u * u * t * c1.h + 3 * u * t * t * c2.h + t * t * t * p1.h;
                const double y = u * u * u * p0.v + 3 * u * u * t * c1.v + 3 * u * t * t * c2.v + t * t * t * p1.v;
                points.push_back(m.Apply(x, y));
            }
        }
        if (sp.closed) points.push_back(points[0]);
        for (size_t i = 1; i < points.size(); ++i)
            length += std::hypot(points[i].h - points[i - 1].h, points[i].v - points[i - 1].v);
    }
    const std::string offset = textPath.attribute("startOffset").value();
    if (!offset.empty()) {
        LengthBase base = BaseOf(in);
        base.viewportWidth = base.viewportHeight = length;  // % of the path's length
        line.startOffset = Length(offset, "<textPath startOffset>", Axis::X, base);
    }
    return line;
}

void CollectText(const pugi::xml_node& node, const Inherited& in, ReadContext& context, int path,
                 std::vector<RawCharacter>* out, std::vector<PositionLists>* lists, std::vector<TextPathLine>* paths,
                 int depth) {
    if (depth > kMaxDepth) throw SvgError("text spans nested deeper than " + std::to_string(kMaxDepth));
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            const std::string_view text = child.value();
            for (size_t i = 0; i < text.size();) {
                size_t n = 1;
                const auto lead = static_cast<unsigned char>(text[i]);
                if (lead >= 0xF0) n = 4;
                else if (lead >= 0xE0) n = 3;
                else if (lead >= 0xC0) n = 2;
                RawCharacter c;
                c.character.utf8 = std::string(text.substr(i, n));
                c.character.style = in.text;
                c.character.fontSize = in.fontSize;
                c.character.path = path;
                c.preserve = in.text.preserveSpace;
                out->push_back(std::move(c));
                i += n;
            }
            continue;
        }
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        if (name != "tspan" && name != "a" && name != "textPath") continue;
        const Inherited inner = Inherit(child, in, context);
        if (inner.hidden) continue;
        int innerPath = path;
        if (name == "textPath") {
            const pugi::xml_node target = context.Target(child);
            if (!target || std::strcmp(target.name(), "path") != 0) continue;  // not drawn, as in SVG
            paths->push_back(PathLine(target, child, in));
            innerPath = static_cast<int>(paths->size()) - 1;
        }
        PositionLists positions;
        positions.begin = out->size();
        const LengthBase base = BaseOf(inner);
        if (name == "tspan") {
            positions.x = LengthList(child, "x", Axis::X, base);
            positions.y = LengthList(child, "y", Axis::Y, base);
            positions.dx = LengthList(child, "dx", Axis::X, base);
            positions.dy = LengthList(child, "dy", Axis::Y, base);
        }
        const size_t at = lists->size();
        lists->push_back(std::move(positions));
        CollectText(child, inner, context, innerPath, out, lists, paths, depth + 1);
        (*lists)[at].end = out->size();
    }
}

}  // namespace

// ---- The layout --------------------------------------------------------------------

void LayOutTextElement(const pugi::xml_node& node, const Inherited& in, ReadContext& context, LeafContent* leaf) {
    std::vector<RawCharacter> raw;
    std::vector<PositionLists> lists(1);
    std::vector<TextPathLine> paths;
    const LengthBase base = BaseOf(in);
    lists[0].x = LengthList(node, "x", Axis::X, base);
    lists[0].y = LengthList(node, "y", Axis::Y, base);
    lists[0].dx = LengthList(node, "dx", Axis::X, base);
    lists[0].dy = LengthList(node, "dy", Axis::Y, base);
    CollectText(node, in, context, -1, &raw, &lists, &paths, 1);
    lists[0].end = raw.size();
    // White space as xml:space says: by default line ends go, tabs become
    // spaces, runs of spaces one, and none leads or ends the text.
    std::vector<TextCharacter> characters;
    std::vector<long> kept(raw.size(), -1);
    for (size_t i = 0; i < raw.size(); ++i) {
        std::string& u = raw[i].character.utf8;
        if (u == "\\r" || (u == "\\n" && !raw[i].preserve)) continue;
        if (u == "\\t" || u == "\\n") u = " ";
        if (u == " " && !raw[i].preserve && (characters.empty() || characters.back().utf8 == " ")) continue;
        kept[i] = static_cast<long>(characters.size());
        characters.push_back(raw[i].character);
    }
    while (!characters.empty() && characters.back().utf8 == " " && !raw.empty() && !raw.back().preserve) {
        characters.pop_back();
    }
    for (const PositionLists& p : lists) {
        size_t n = 0;
        for (size_t r = p.begin; r < p.end; ++r) {
            if (kept[r] < 0 || static_cast<size_t>(kept[r]) >= characters.size()) continue;
            TextCharacter& c = characters[static_cast<size_t>(kept[r])];
            if (n < p.x.size()) c.x = p.x[n];
            if (n < p.y.size()) c.y = p.y[n];
            if (n < p.dx.size()) c.dx = p.dx[n];
            if (n < p.dy.size()) c.dy = p.dy[n];
            ++n;
        }
    }
    for (const TextCharacter& c : characters) leaf->text += c.utf8;
    const Matrix& m = in.matrix;
    for (const GlyphOutline& glyph : LayOutText(characters, paths)) {
        GlyphContours contours;
        for (const GlyphContour& c : glyph) {
            std::vector<Point> pts;
            pts.reserve(c.size());
            for (const Point& p : c) pts.push_back(m.Apply(p.h, p.v));
            const size_t anchors = (pts.size() - 1) / 3 + 1;
            std::vector<Segment> segs;
            segs.reserve(anchors);
            for (size_t i = 0; i < anchors; ++i) {
                Segment s;
                s.p = pts[3 * i];
                s.in = i > 0 ? pts[3 * i - 1] : s.p;
                s.out = i + 1 < anchors ? pts[3 * i + 1] : s.p;
                segs.push_back(s);
            }
            if (segs.size() > 1 && Near(segs.back().p, segs.front().p)) {
                segs.front().in = segs.back().in;
                segs.pop_back();
            }
            // Smooth where the two handles line up with the anchor.
            for (Segment& s : segs) {
                const double ax = s.in.h - s.p.h, ay = s.in.v - s.p.v, bx = s.out.h - s.p.h, by = s.out.v - s.p.v;
                const double cross = ax * by - ay * bx, la = std::hypot(ax, ay), lb = std::hypot(bx, by);
                s.corner = la > 0 && lb > 0 && std::fabs(cross) <= 1e-6 * la * lb && ax * bx + ay * by < 0 ? 0 : 1;
            }
            if (segs.size() >= 2) contours.push_back(std::move(segs));
        }
        if (!contours.empty()) leaf->glyphs.push_back(std::move(contours));
    }
}

}  // namespace standin::svg
