// The SVG reader's text (svg_text.h): the characters of a <text> or
// <flowRoot> element and its spans with their styles, white space handled as
// SVG says, position lists, paths and frames; laid out by the text layout
// and moved into document points.
// Divisions: the warning; the style kept; characters and spans; white space
// and positions; paths and frames; the layout.
#include "svg_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "svg_path_data.h"
#include "svg_reader.h"

namespace standin::svg {

// ---- The warning -------------------------------------------------------------------

std::string TextReading::Warning() const {
    auto texts = [](int n) { return std::to_string(n) + (n == 1 ? " text" : " texts"); };
    std::string warning;
    auto add = [&warning](const std::string& part) { warning += (warning.empty() ? "" : "; ") + part; };
    if (!leftOut.empty()) {
        std::string list;
        size_t i = 0;
        for (const auto& [what, count] : leftOut) {
            list += (i == 0 ? "" : i + 1 == leftOut.size() ? " and " : ", ") + what + " on " + texts(count);
            ++i;
        }
        add(list + (leftOut.size() == 1 ? " is" : " are") + " not laid out");
    }
    // The font-family lists the system has none of, the first few by name.
    constexpr size_t kNamed = 3;
    size_t named = 0;
    for (const auto& [family, count] : missing) {
        if (named++ == kNamed) {
            const size_t more = missing.size() - kNamed;
            add(std::to_string(more) + " more font-family " + (more == 1 ? "list" : "lists") + " not installed");
            break;
        }
        std::string shown;
        for (const char c : family.families) shown += c == ',' ? std::string(", ") : std::string(1, c);
        add("font-family \"" + shown + "\" on " + texts(count) + ": not installed, set in " + family.setIn);
    }
    if (overflowing > 0) {
        add(texts(overflowing) + (overflowing == 1 ? " overflows its frame" : " overflow their frames") +
            ": what overflows is not cut");
    }
    if (overBound > 0) {
        add(texts(overBound) + " past " + std::to_string(kMaxTextCharacters) + " characters in the document " +
            (overBound == 1 ? "is" : "are") + " kept but not cut");
    }
    return warning;
}

// ---- The style kept ----------------------------------------------------------------

namespace {

// A font-family list as CSS writes it: the generic families bare, the others quoted.
std::string FamilyList(const std::string& families) {
    static const char* const kGeneric[] = {"serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui"};
    std::string list;
    std::istringstream names(families);
    for (std::string name; std::getline(names, name, ',');) {
        std::erase(name, '\'');
        std::erase(name, '"');
        std::erase(name, ';');
        if (name.empty()) continue;
        const bool generic =
            std::any_of(std::begin(kGeneric), std::end(kGeneric), [&name](const char* g) { return name == g; });
        list += (list.empty() ? "" : ",") + (generic ? name : "'" + name + "'");
    }
    return list.empty() ? "sans-serif" : list;
}

}  // namespace

std::string InheritedText(const Inherited& in) {
    static const char* const kStyles[] = {"normal", "italic", "oblique"};
    static const char* const kStretches[] = {"ultra-condensed", "extra-condensed", "condensed",
                                             "semi-condensed",  "normal",          "semi-expanded",
                                             "expanded",        "extra-expanded",  "ultra-expanded"};
    static const char* const kAnchorNames[] = {"start", "middle", "end"};
    static const char* const kWhiteSpaces[] = {"", "normal", "pre", "nowrap", "pre-wrap", "pre-line"};
    static const char* const kWritingModes[] = {"horizontal-tb", "vertical-rl", "vertical-lr"};
    static const char* const kOrientations[] = {"mixed", "upright", "sideways"};
    static const char* const kBaselines[] = {"auto",    "alphabetic",       "ideographic",
                                             "hanging", "mathematical",     "central",
                                             "middle",  "text-before-edge", "text-after-edge"};
    static const char* const kAligns[] = {"", "start", "end", "left", "right", "center", "justify"};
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
    std::string style =
        "font-family:" + FamilyList(t.family) + ";font-size:" + num(in.fontSize) +
        "px;font-weight:" + std::to_string(t.weight) + ";font-style:" + kStyles[std::clamp(t.style, 0, 2)] +
        ";font-stretch:" + kStretches[std::clamp(t.stretch, 0, 8)] +
        ";text-anchor:" + kAnchorNames[std::clamp(t.anchor, 0, 2)] + ";letter-spacing:" + num(t.letterSpacing) +
        "px;word-spacing:" + num(t.wordSpacing) + "px;fill:" + paint(in.style.fill, in.style.fillColor) +
        ";stroke:" + paint(in.style.stroke, in.style.strokeColor) + ";stroke-width:" + num(in.strokeWidth) + "px";
    // The text properties others inherit, where they are not the initial ones.
    if (!in.visible) style += ";visibility:hidden";
    if (t.rtl) style += ";direction:rtl";
    if (t.smallCaps) style += ";font-variant:small-caps";
    if (t.writingMode != WritingMode::HorizontalTb)
        style += std::string(";writing-mode:") + kWritingModes[static_cast<int>(t.writingMode)];
    if (t.orientation != TextOrientation::Mixed)
        style += std::string(";text-orientation:") + kOrientations[static_cast<int>(t.orientation)];
    if (t.dominantBaseline != Baseline::Auto)
        style += std::string(";dominant-baseline:") + kBaselines[static_cast<int>(t.dominantBaseline)];
    if (t.whiteSpace != WhiteSpace::Unset)
        style += std::string(";white-space:") + kWhiteSpaces[static_cast<int>(t.whiteSpace)];
    if (t.textAlign != TextAlign::Unset) style += std::string(";text-align:") + kAligns[static_cast<int>(t.textAlign)];
    if (t.lineHeight != 1.25) style += ";line-height:" + num(t.lineHeight);
    if (t.decoration != 0) {
        style += ";text-decoration:";
        if ((t.decoration & kUnderline) != 0) style += "underline ";
        if ((t.decoration & kOverline) != 0) style += "overline ";
        if ((t.decoration & kLineThrough) != 0) style += "line-through ";
        style.pop_back();
    }
    return style;
}

// ---- Characters and spans ------------------------------------------------------------

namespace {

// How a text node's white space is handled: SVG's default (line ends
// removed, tabs to spaces, runs collapsed, none at the text's ends), CSS's
// collapsing (line ends to spaces too), pre-line (collapsed, line ends kept
// as breaks), pre (all kept, line ends as breaks), xml:space="preserve"
// (all kept, line ends and tabs as spaces; line ends as breaks when flowed).
enum class SpaceRule : uint8_t { Collapse, CollapseCss, PreLine, Pre, Preserve };

SpaceRule RuleOf(const TextStyle& t) {
    switch (t.whiteSpace) {
        case WhiteSpace::Normal:
        case WhiteSpace::NoWrap: return SpaceRule::CollapseCss;
        case WhiteSpace::Pre:
        case WhiteSpace::PreWrap: return SpaceRule::Pre;
        case WhiteSpace::PreLine: return SpaceRule::PreLine;
        case WhiteSpace::Unset: break;
    }
    return t.preserveSpace ? SpaceRule::Preserve : SpaceRule::Collapse;
}

// LRE RLE LRO RLO, LRI RLI FSI.
bool IsOpeningControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E && c != 0x202C) || (c >= 0x2066 && c <= 0x2068);
}

bool Collapsible(SpaceRule r) {
    return r == SpaceRule::Collapse || r == SpaceRule::CollapseCss || r == SpaceRule::PreLine;
}

// A character as the text's elements give it, before white space is handled.
struct RawCharacter {
    char32_t code = 0;
    uint32_t source = 0;
    SpaceRule rule = SpaceRule::Collapse;
    bool inserted = false;  // a bidi control standing for unicode-bidi, not the text's own
};

// An element's position lists and the raw characters they apply to.
struct ElementPositions {
    size_t begin = 0, end = 0;
    std::vector<double> x, y, dx, dy, rotate;
};

// The next code point of UTF-8 text; U+FFFD for a byte that starts none.
char32_t NextCode(std::string_view t, size_t* i) {
    const auto lead = static_cast<unsigned char>(t[*i]);
    const size_t n = lead < 0x80             ? 1
                     : (lead & 0xE0) == 0xC0 ? 2
                     : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4
                                             : 0;
    if (n == 0 || *i + n > t.size()) {
        ++*i;
        return 0xFFFD;
    }
    char32_t c = n == 1 ? lead : lead & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(t[*i + k]);
        if ((b & 0xC0) != 0x80) {
            ++*i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    *i += n;
    return c;
}

void AppendUtf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::vector<double> LengthList(const pugi::xml_node& node, const char* name, Axis axis, const LengthBase& base) {
    std::vector<double> out;
    std::string list = node.attribute(name).value();
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream items(list);
    for (std::string item; items >> item;)
        out.push_back(Length(item, std::string("<") + node.name() + " " + name + ">", axis, base));
    return out;
}

// The controls that make an element's unicode-bidi: those before its
// characters and those after them.
std::pair<std::u32string, std::u32string> BidiControls(const TextStyle& t) {
    const char32_t embed = t.rtl ? 0x202B : 0x202A, override = t.rtl ? 0x202E : 0x202D;
    const char32_t isolate = t.rtl ? 0x2067 : 0x2066;
    constexpr char32_t kPdf = 0x202C, kPdi = 0x2069, kFsi = 0x2068;
    switch (t.unicodeBidi) {
        case UnicodeBidi::Embed: return {{embed}, {kPdf}};
        case UnicodeBidi::Isolate: return {{isolate}, {kPdi}};
        case UnicodeBidi::BidiOverride: return {{override}, {kPdf}};
        case UnicodeBidi::IsolateOverride: return {{isolate, override}, {kPdf, kPdi}};
        case UnicodeBidi::Plaintext: return {{kFsi}, {kPdi}};
        case UnicodeBidi::Normal: break;
    }
    return {};
}

// The polygons of a shape a text flows into, in the user space of the
// text (the shape's own transform applied): curves in steps, circles and
// ellipses as 128-gons.
std::vector<std::vector<Point>> ShapePolygons(const pugi::xml_node& shape, const Matrix& outer,
                                              const LengthBase& base) {
    Matrix m = outer;
    if (pugi::xml_attribute t = shape.attribute("transform")) m = ParseTransform(t.value()).Then(outer);
    const std::string name = shape.name();
    std::vector<std::vector<Point>> polygons;
    if (name == "rect") {
        const double x = AttrNumber(shape, "x", 0, Axis::X, base), y = AttrNumber(shape, "y", 0, Axis::Y, base);
        const double w = AttrNumber(shape, "width", 0, Axis::X, base),
                     h = AttrNumber(shape, "height", 0, Axis::Y, base);
        if (w > 0 && h > 0)
            polygons.push_back({m.Apply(x, y), m.Apply(x + w, y), m.Apply(x + w, y + h), m.Apply(x, y + h)});
    } else if (name == "circle" || name == "ellipse") {
        const double cx = AttrNumber(shape, "cx", 0, Axis::X, base), cy = AttrNumber(shape, "cy", 0, Axis::Y, base);
        const double rx =
            name == "circle" ? AttrNumber(shape, "r", 0, Axis::Other, base) : AttrNumber(shape, "rx", 0, Axis::X, base);
        const double ry = name == "circle" ? rx : AttrNumber(shape, "ry", 0, Axis::Y, base);
        if (rx > 0 && ry > 0) {
            std::vector<Point>& p = polygons.emplace_back();
            for (int k = 0; k < 128; ++k) {
                const double a = k * 2 * 3.14159265358979323846 / 128;
                p.push_back(m.Apply(cx + rx * std::cos(a), cy + ry * std::sin(a)));
            }
        }
    } else if (name == "polygon" || name == "polyline") {
        const std::vector<double> v = NumberList(shape.attribute("points").value(), "<" + name + ">");
        std::vector<Point> p;
        for (size_t i = 0; i + 1 < v.size(); i += 2) p.push_back(m.Apply(v[i], v[i + 1]));
        if (p.size() >= 3) polygons.push_back(std::move(p));
    } else if (name == "path") {
        for (const Subpath& sp : ParsePathData(shape.attribute("d").value())) {
            if (sp.points.empty()) continue;
            std::vector<Point> p{m.Apply(sp.points[0].h, sp.points[0].v)};
            for (size_t i = 1; i + 2 < sp.points.size(); i += 3) {
                const Point &p0 = sp.points[i - 1], &c1 = sp.points[i], &c2 = sp.points[i + 1], &p1 = sp.points[i + 2];
                const bool straight = Near(p0, c1) && Near(c2, p1);
                const int steps = straight ? 1 : 16;
                for (int k = 1; k <= steps; ++k) {
                    const double t = static_cast<double>(k) / steps, u = 1 - t;
                    p.push_back(
                        m.Apply(u * u * u * p0.h + 3 * u * u * t * c1.h + 3 * u * t * t * c2.h + t * t * t * p1.h,
                                u * u * u * p0.v + 3 * u * u * t * c1.v + 3 * u * t * t * c2.v + t * t * t * p1.v));
                }
            }
            if (p.size() >= 3) polygons.push_back(std::move(p));
        }
    }
    return polygons;
}

// A text element's characters, sources, position lists, paths and frames
// as its elements give them.
class Collector {
public:
    Collector(ReadContext& context, bool flowed) : context_(context), flowed_(flowed) {}

    void Collect(const pugi::xml_node& node, const Inherited& in, int path, int depth);
    // The shape-inside frames (url references), in the order given.
    void FramesOf(const std::string& shapeInside, const LengthBase& base);
    // A flowRoot's regions, each of its shapes a frame.
    void RegionsOf(const pugi::xml_node& flowRoot, const LengthBase& base);
    // White space handled, position lists applied: the characters laid out.
    void Finish();

    TextInput input;
    std::vector<GlyphPaint> paints;  // of the sources (TextSource::paint)
    std::set<std::string> leftOut;
    std::string text;  // the characters as the text holds them (UTF-8)
    size_t count = 0;  // the text's own characters

private:
    uint32_t SourceOf(const Inherited& in, int path) {
        TextSource s;
        s.style = in.text;
        s.fontSize = in.fontSize;
        s.path = path;
        s.visible = in.visible;
        s.paint = PaintOf(in);
        input.sources.push_back(std::move(s));
        return static_cast<uint32_t>(input.sources.size() - 1);
    }
    // The paint of the characters an element gives, one of those of its
    // neighbours where it is theirs.
    uint32_t PaintOf(const Inherited& in) {
        GlyphPaint paint{in.style, in.style.fill ? in.fillOpacity : in.style.stroke ? in.strokeOpacity : 1};
        constexpr size_t kLooked = 16;
        for (size_t i = paints.size(); i > 0 && i + kLooked > paints.size(); --i) {
            if (paints[i - 1] == paint) return static_cast<uint32_t>(i - 1);
        }
        paints.push_back(std::move(paint));
        return static_cast<uint32_t>(paints.size() - 1);
    }
    void Characters(std::string_view text, const Inherited& in, int path) {
        const uint32_t source = SourceOf(in, path);
        const SpaceRule rule = RuleOf(in.text);
        for (size_t i = 0; i < text.size();) raw_.push_back(RawCharacter{NextCode(text, &i), source, rule, false});
    }
    void Controls(const std::u32string& codes, const Inherited& in, int path) {
        if (codes.empty()) return;
        const uint32_t source = SourceOf(in, path);
        for (const char32_t c : codes) raw_.push_back(RawCharacter{c, source, SpaceRule::Pre, true});
    }
    int PathOf(const pugi::xml_node& target, const pugi::xml_node& textPath, const Inherited& in);

    ReadContext& context_;
    bool flowed_;
    std::vector<RawCharacter> raw_;
    std::vector<ElementPositions> positions_;
};

void Collector::Collect(const pugi::xml_node& node, const Inherited& in, int path, int depth) {
    if (depth > kMaxDepth) throw SvgError("text spans nested deeper than " + std::to_string(kMaxDepth));
    const std::string_view name = node.name();
    if (in.text.alignmentBaseline) leftOut.insert("alignment-baseline");
    if (depth > 1 && node.attribute("textLength")) leftOut.insert("textLength of a span");
    ElementPositions lists;
    lists.begin = raw_.size();
    if (name == "text" || name == "tspan") {
        const LengthBase base = BaseOf(in);
        lists.x = LengthList(node, "x", Axis::X, base);
        lists.y = LengthList(node, "y", Axis::Y, base);
        lists.dx = LengthList(node, "dx", Axis::X, base);
        lists.dy = LengthList(node, "dy", Axis::Y, base);
        lists.rotate = NumberList(node.attribute("rotate").value(), "<" + std::string(name) + " rotate>");
    }
    const bool listed =
        !lists.x.empty() || !lists.y.empty() || !lists.dx.empty() || !lists.dy.empty() || !lists.rotate.empty();
    const size_t at = positions_.size();
    if (listed) positions_.push_back(std::move(lists));
    const auto [open, close] = BidiControls(in.text);
    Controls(open, in, path);
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            Characters(child.value(), in, path);
            continue;
        }
        if (child.type() != pugi::node_element) continue;
        const std::string_view childName = child.name();
        // A flowed text's paragraphs and lines, each ended by a break.
        const bool paragraph = childName == "flowPara" || childName == "flowDiv", line = childName == "flowLine";
        if (childName != "tspan" && childName != "a" && childName != "textPath" && !paragraph && !line &&
            childName != "flowSpan")
            continue;
        const Inherited inner = Inherit(child, in, context_);
        if (inner.hidden) continue;
        int innerPath = path;
        if (childName == "textPath") {
            // Along a path or a basic shape (its path equivalent, as SVG 2 says); along nothing, not drawn.
            const pugi::xml_node target = context_.Target(child);
            static const char* const kShapes[] = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
            if (!target || std::none_of(std::begin(kShapes), std::end(kShapes),
                                        [&](const char* shape) { return std::strcmp(target.name(), shape) == 0; })) {
                leftOut.insert("a <textPath> of no path or shape");
                continue;
            }
            innerPath = PathOf(target, child, inner);
        }
        const size_t before = raw_.size();
        Collect(child, inner, innerPath, depth + 1);
        // An empty paragraph makes no line, as the drawing program sets it; a
        // division's last paragraph has ended the line already.
        const bool ended = !raw_.empty() && raw_.back().code == '\n' && raw_.back().rule == SpaceRule::Pre;
        if (line || (paragraph && raw_.size() > before && !ended))
            raw_.push_back(RawCharacter{'\n', SourceOf(inner, innerPath), SpaceRule::Pre, false});
    }
    Controls(close, in, path);
    if (listed) positions_[at].end = raw_.size();
}

int Collector::PathOf(const pugi::xml_node& target, const pugi::xml_node& textPath, const Inherited& in) {
    // Steps of at most a fiftieth of the font size, so that a glyph's place
    // and angle follow the curve; one line for each path, step and side.
    const double step = 0.02 * std::max(in.fontSize, 1e-6);
    // On the right side: along the path reversed.
    const bool right = std::strcmp(textPath.attribute("side").value(), "right") == 0;
    std::unique_ptr<TextPathLine>& line = context_.texts.lines[{target.internal_object(), step, right}];
    if (!line) {
        Matrix m;
        if (pugi::xml_attribute t = target.attribute("transform")) m = ParseTransform(t.value());
        std::vector<std::vector<Point>> subpaths;
        std::vector<bool> closed;
        std::string error;  // a shape's points are taken up to their error, as it is drawn
        const std::vector<Subpath> subs = std::strcmp(target.name(), "path") == 0
                                              ? ParsePathData(target.attribute("d").value())
                                              : ShapeSubpaths(target, in, &error);
        for (const Subpath& sp : subs) {
            if (sp.points.empty()) continue;
            std::vector<Point>& points = subpaths.emplace_back();
            points.reserve(sp.points.size());
            for (const Point& p : sp.points) points.push_back(m.Apply(p.h, p.v));
            if (right) std::reverse(points.begin(), points.end());
            closed.push_back(sp.closed);
        }
        if (right) {
            std::reverse(subpaths.begin(), subpaths.end());
            std::reverse(closed.begin(), closed.end());
        }
        line = std::make_unique<TextPathLine>(std::move(subpaths), std::move(closed), step);
    }
    TextPathUse use{line.get(), 0};
    const std::string offset = textPath.attribute("startOffset").value();
    if (!offset.empty() && offset.back() == '%') {
        use.startOffset = Number(offset.substr(0, offset.size() - 1), "<textPath startOffset>") / 100 * line->Length();
    } else if (!offset.empty()) {
        use.startOffset = Length(offset, "<textPath startOffset>", Axis::Other, BaseOf(in));
    }
    input.paths.push_back(use);
    return static_cast<int>(input.paths.size()) - 1;
}

// ---- Paths and frames --------------------------------------------------------------

void Collector::FramesOf(const std::string& shapeInside, const LengthBase& base) {
    for (size_t at = shapeInside.find("url("); at != std::string::npos; at = shapeInside.find("url(", at)) {
        const size_t end = shapeInside.find(')', at);
        if (end == std::string::npos) break;
        std::string id = shapeInside.substr(at + 4, end - at - 4);
        std::erase_if(id, [](char c) { return c == '\'' || c == '"' || std::isspace(static_cast<unsigned char>(c)); });
        at = end;
        if (id.empty() || id[0] != '#') continue;
        const auto found = context_.ids.find(id.substr(1));
        if (found == context_.ids.end()) continue;
        TextFrame frame{ShapePolygons(found->second, Matrix{}, base)};
        if (!frame.polygons.empty()) input.frames.push_back(std::move(frame));
    }
}

void Collector::RegionsOf(const pugi::xml_node& flowRoot, const LengthBase& base) {
    for (const pugi::xml_node region : flowRoot.children()) {
        if (region.type() != pugi::node_element) continue;
        if (std::strcmp(region.name(), "flowRegionExclude") == 0) leftOut.insert("flowRegionExclude");
        if (std::strcmp(region.name(), "flowRegion") != 0) continue;
        Matrix m;
        if (pugi::xml_attribute t = region.attribute("transform")) m = ParseTransform(t.value());
        for (const pugi::xml_node shape : region.children()) {
            if (shape.type() != pugi::node_element) continue;
            pugi::xml_node drawn = shape;
            Matrix at = m;
            if (std::strcmp(shape.name(), "use") == 0) {
                // A shape used in place: its position, then its own transform.
                drawn = context_.Target(shape);
                if (!drawn) continue;
                Matrix move{
                    1, 0, 0, 1, AttrNumber(shape, "x", 0, Axis::X, base), AttrNumber(shape, "y", 0, Axis::Y, base)};
                if (pugi::xml_attribute t = shape.attribute("transform")) move = move.Then(ParseTransform(t.value()));
                at = move.Then(m);
            }
            TextFrame frame{ShapePolygons(drawn, at, base)};
            if (!frame.polygons.empty()) input.frames.push_back(std::move(frame));
        }
    }
}

// ---- White space and positions ------------------------------------------------------

void Collector::Finish() {
    // White space: each raw character kept (its index among the characters) or not (-1).
    std::vector<long> kept(raw_.size(), -1);
    std::vector<SpaceRule> rules;  // of each character kept
    std::vector<size_t> real;      // the characters kept that are the text's own, in order
    std::vector<size_t> rawOf;     // of each character kept: its raw character
    std::vector<TextCharacter>& out = input.characters;
    auto dropLastSpace = [&]() {
        // A collapsible space before a line's end or the text's end goes.
        if (real.empty()) return;
        const size_t last = real.back();
        if (out[last].code != ' ' || !Collapsible(rules[last])) return;
        out[last].code = 0;  // left out below
        real.pop_back();
    };
    for (size_t r = 0; r < raw_.size(); ++r) {
        const RawCharacter& c = raw_[r];
        char32_t code = c.code;
        if (!c.inserted) {
            if (code == '\r') continue;
            if (code == '\n') {
                if (c.rule == SpaceRule::Collapse) continue;
                if (c.rule == SpaceRule::CollapseCss || (c.rule == SpaceRule::Preserve && !flowed_)) code = ' ';
            } else if (code == '\t') {
                code = ' ';
            }
            if (code == ' ' && Collapsible(c.rule) &&
                (real.empty() || out[real.back()].code == ' ' || out[real.back()].code == '\n'))
                continue;
            if (code == '\n') dropLastSpace();
        }
        kept[r] = static_cast<long>(out.size());
        TextCharacter character;
        character.code = code;
        character.source = c.source;
        out.push_back(character);
        rules.push_back(c.rule);
        rawOf.push_back(r);
        if (!c.inserted) real.push_back(out.size() - 1);
    }
    dropLastSpace();
    // Line breaks that end the text show nothing.
    while (!real.empty() && out[real.back()].code == '\n') {
        out[real.back()].code = 0;
        real.pop_back();
    }
    for (const size_t i : real) {
        if (out[i].code == 0) continue;
        AppendUtf8(out[i].code, &text);
        if (out[i].code != '\n') ++count;
    }
    // The lists of each element over its characters, the outer ones first;
    // an absolute position goes to the controls that open the character's span.
    for (const ElementPositions& p : positions_) {
        size_t n = 0;
        for (size_t r = p.begin; r < p.end; ++r) {
            if (kept[r] < 0 || raw_[r].inserted) continue;
            const auto i = static_cast<size_t>(kept[r]);
            if (out[i].code == 0 || out[i].code == '\n') continue;
            size_t starts = i;
            while (starts > 0 && raw_[rawOf[starts - 1]].inserted && IsOpeningControl(out[starts - 1].code)) --starts;
            if (n < p.x.size()) out[starts].x = p.x[n];
            if (n < p.y.size()) out[starts].y = p.y[n];
            if (n < p.dx.size()) out[i].dx = p.dx[n];
            if (n < p.dy.size()) out[i].dy = p.dy[n];
            if (!p.rotate.empty()) out[i].rotate = p.rotate[std::min(n, p.rotate.size() - 1)];
            ++n;
        }
    }
    std::erase_if(out, [](const TextCharacter& c) { return c.code == 0; });
}

}  // namespace

// ---- The layout --------------------------------------------------------------------

void LayOutTextElement(const pugi::xml_node& node, const Inherited& in, ReadContext& context, LeafContent* leaf) {
    const bool flowRoot = std::strcmp(node.name(), "flowRoot") == 0;
    const LengthBase base = BaseOf(in);
    try {
        Collector collector(context, flowRoot || !in.text.shapeInside.empty() || in.text.inlineSize > 0);
        if (flowRoot) collector.RegionsOf(node, base);
        else if (!in.text.shapeInside.empty()) collector.FramesOf(in.text.shapeInside, base);
        collector.Collect(node, in, -1, 1);
        collector.Finish();
        TextInput& input = collector.input;
        if (in.text.frameExtras) collector.leftOut.insert("shape-subtract and shape-padding");
        // The text's own properties hold for all of it: its writing mode and direction.
        const bool vertical = in.text.writingMode != WritingMode::HorizontalTb;
        input.rtl = in.text.rtl;
        input.inlineSize = in.text.shapeInside.empty() ? in.text.inlineSize : 0;
        if (vertical && (!input.frames.empty() || input.inlineSize > 0)) {
            collector.leftOut.insert("vertical text in a frame");
            input.frames.clear();
            input.inlineSize = 0;
        }
        bool onPath = false, decorated = false;
        for (TextSource& s : input.sources) {
            s.style.writingMode = in.text.writingMode;
            onPath = onPath || s.path >= 0;
            decorated = decorated || s.style.decoration != 0;
        }
        if (vertical && onPath) {
            collector.leftOut.insert("vertical text on a path");
            for (TextSource& s : input.sources) s.style.writingMode = WritingMode::HorizontalTb;
        } else if (vertical && decorated) {
            collector.leftOut.insert("text-decoration of vertical text");
        }
        if (!flowRoot && !input.characters.empty()) {
            if (const pugi::xml_attribute length = node.attribute("textLength")) {
                input.textLength = Length(length.value(), "<text textLength>", vertical ? Axis::Y : Axis::X, base);
                input.lengthAdjustGlyphs = std::strcmp(node.attribute("lengthAdjust").value(), "spacingAndGlyphs") == 0;
            }
        }
        TextReading& reading = context.texts;
        for (const std::string& what : collector.leftOut) ++reading.leftOut[what];
        leaf->text = std::move(collector.text);
        const size_t own = collector.count;
        // A flowed text without a region shows nothing; one past the
        // document's bound is kept as it stands.
        if (flowRoot && input.frames.empty()) return;
        if (reading.characters + own > kMaxTextCharacters) {
            ++reading.overBound;
            return;
        }
        reading.characters += own;
        const TextLayout laid = LayOutText(input, &reading.outlines);
        if (laid.overflow > 0) ++reading.overflowing;
        for (const MissingFamily& missing : laid.missing) ++reading.missing[missing];
        // Each glyph's outline in document points: its matrix, then the text's.
        auto contourOf = [](const std::vector<Point>& pts) {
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
            return segs;
        };
        leaf->glyphs.reserve(laid.glyphs.size() + laid.decorations.size());
        leaf->glyphPaints.reserve(leaf->glyphs.capacity());
        std::vector<Point> pts;
        for (const PlacedGlyph& g : laid.glyphs) {
            const Matrix m = Matrix{g.m[0], g.m[1], g.m[2], g.m[3], g.m[4], g.m[5]}.Then(in.matrix);
            if (m.a * m.d - m.b * m.c == 0) continue;  // a glyph of no size draws nothing
            GlyphContours contours;
            for (const GlyphContour& c : reading.outlines[g.outline]) {
                pts.clear();
                for (const Point& p : c) pts.push_back(m.Apply(p.h, p.v));
                std::vector<Segment> segs = contourOf(pts);
                if (segs.size() >= 2) contours.push_back(std::move(segs));
            }
            if (contours.empty()) continue;
            leaf->glyphs.push_back(std::move(contours));
            leaf->glyphPaints.push_back(input.sources[g.source].paint);
        }
        // The decoration lines after the glyphs, each a closed outline of its own.
        for (const PlacedDecoration& q : laid.decorations) {
            std::vector<Segment> segs;
            for (const Point& p : q.corners) {
                Segment s;
                s.p = s.in = s.out = in.matrix.Apply(p.h, p.v);
                segs.push_back(s);
            }
            leaf->glyphs.push_back(GlyphContours{std::move(segs)});
            leaf->glyphPaints.push_back(input.sources[q.source].paint);
        }
        leaf->paints = std::move(collector.paints);
    } catch (const std::bad_alloc&) {
        leaf->glyphs.clear();
        leaf->glyphs.shrink_to_fit();
        leaf->glyphPaints.clear();
        leaf->glyphPaints.shrink_to_fit();
        throw SvgError("not enough memory to lay out the text of a <" + std::string(node.name()) + ">");
    }
}

}  // namespace standin::svg
