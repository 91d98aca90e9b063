// The SVG reader's styles (svg_styles.h): the properties of an element from
// its presentation attributes and style property, then each property read
// over what the element inherits; its own transform, and the attributes
// whose values cannot be read, taken as not given.
// Divisions: properties; attributes that cannot be read; transforms; fonts;
// text layout; strokes; inheriting.
#include "svg_styles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>
#include <tuple>
#include <vector>

#include "svg_css.h"
#include "svg_names.h"
#include "svg_paint.h"
#include "svg_reader.h"
#include "svg_text.h"

namespace standin::svg {
namespace {

// ---- Properties -----------------------------------------------------------------

// The properties of an element in cascade order: presentation attributes,
// then the rules of the style sheets that match it, then its style
// attribute, then the !important declarations of the rules, then those of
// the style attribute; within one tier the higher rank (specificity, then
// order) wins. A table by property, as every element has one.
class Properties {
public:
    Properties(const pugi::xml_node& node, ReadContext& context) {
        const char* style = nullptr;
        // One pass over the attributes; the first of a repeated name counts.
        const std::string_view ownPrefix = kOwnPrefix;
        for (const pugi::xml_attribute a : node.attributes()) {
            const std::string_view name = a.name();
            if (name == "style") {
                if (style == nullptr) style = a.value();
            } else if (const int at = PropertyIndex(name, true); at >= 0) {
                if (tier_[at] == 0) Set(at, a.value(), kAttributeTier, 0);
            } else if (name.size() > ownPrefix.size() && name[ownPrefix.size()] == ':' &&
                       name.compare(0, ownPrefix.size(), ownPrefix) == 0) {
                own_ = true;
            }
        }
        if (!context.sheet.Empty()) {
            context.sheet.Match(node, &context.applied);
            for (const StyleSheet::Applied& rule : context.applied) {
                const Declaration& d = *rule.declaration;
                Set(d.property, d.value, d.important ? kImportantRuleTier : kRuleTier, rule.rank);
            }
        }
        if (style != nullptr && *style != '\0') {
            uint64_t order = 0;
            std::string storage;
            for (const Declaration& d : ParseDeclarations(style, &storage))
                Set(d.property, d.value, d.important ? kImportantStyleTier : kStyleTier, order++);
        }
    }
    // The property's value; nullptr when the element does not give it.
    const std::string* Find(Property which) const { return tier_[which] != 0 ? &values_[which] : nullptr; }
    // Whether the property's value is its presentation attribute's.
    bool FromAttribute(Property which) const { return tier_[which] == kAttributeTier; }
    // Whether the element carries any of the project's own attributes: the
    // drawings of other programs carry none, and then none is looked up.
    bool HasOwnAttributes() const { return own_; }

private:
    enum : uint8_t { kAttributeTier = 1, kRuleTier, kStyleTier, kImportantRuleTier, kImportantStyleTier };
    void Set(int at, std::string_view value, uint8_t tier, uint64_t rank) {
        if (tier < tier_[at] || (tier == tier_[at] && rank < rank_[at])) return;
        values_[at].assign(value);
        tier_[at] = tier;
        rank_[at] = rank;
    }

    std::string values_[kPropertyCount];
    uint64_t rank_[kPropertyCount] = {};
    uint8_t tier_[kPropertyCount] = {};  // 0: not given
    bool own_ = false;
};

// One keyword of a property out of its table; the value it has so far for
// anything else ("inherit" among them), as SVG ignores a value it does not know.
template <class Value, size_t N>
Value Keyword(const std::string& text, const std::pair<const char*, Value> (&table)[N], Value current) {
    for (const auto& [word, value] : table) {
        if (text == word) return value;
    }
    return current;
}

// ---- Attributes that cannot be read ---------------------------------------------------

// The attributes of an element that SVG takes as not given where their value
// cannot be read, with the axis of their percentages. Sizes an element cannot
// be drawn without (a rect's width, a circle's radius) are not among them: an
// unreadable one leaves the element out, in error.
struct LengthAttribute {
    const char* name;
    Axis axis;
};
std::vector<LengthAttribute> DefaultedLengths(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const LengthAttribute place[] = {{"x", Axis::X}, {"y", Axis::Y}, {"width", Axis::X}, {"height", Axis::Y}};
    if (name == "rect") return {{"x", Axis::X}, {"y", Axis::Y}, {"rx", Axis::X}, {"ry", Axis::Y}};
    if (name == "circle" || name == "ellipse") return {{"cx", Axis::X}, {"cy", Axis::Y}};
    if (name == "line") return {{"x1", Axis::X}, {"y1", Axis::Y}, {"x2", Axis::X}, {"y2", Axis::Y}};
    // A nested <svg>'s size is auto where it is not read; the root's is read as the page.
    const bool nested = name == "svg" && node.parent().type() == pugi::node_element;
    if (name == "image" || name == "use" || name == "foreignObject" || nested)
        return std::vector<LengthAttribute>(std::begin(place), std::end(place));
    if (name == "text") return {{"textLength", Axis::X}};
    if (name == "textPath") return {{"startOffset", Axis::Other}};
    return {};
}

void IgnoreAttribute(pugi::xml_node node, const char* name, ReadContext& context) {
    const pugi::xml_attribute a = node.attribute(name);
    std::string value = a.value();
    if (value.size() > 40) value = value.substr(0, 40) + "...";
    context.ignoredAttributes.Add(context.Describe(node) + " (" + name + " \"" + value + "\")");
    node.remove_attribute(a);
}

// Removes the length attributes of the element that cannot be read, named
// in the warning, and an image's width and height of auto, so that they read
// as not given wherever the element is read or copied.
void IgnoreUnreadableLengths(pugi::xml_node node, ReadContext& context) {
    for (const LengthAttribute& length : DefaultedLengths(node)) {
        const pugi::xml_attribute a = node.attribute(length.name);
        if (!a) continue;
        std::string_view value = a.value();
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
        if (std::strcmp(node.name(), "image") == 0 && length.name[0] != 'x' && length.name[0] != 'y' &&
            value == "auto") {
            node.remove_attribute(a);
            continue;
        }
        try {
            Length(a.value(), "<" + std::string(node.name()) + " " + length.name + ">", length.axis, LengthBase{});
        } catch (const SvgValueError&) {
            IgnoreAttribute(node, length.name, context);
        }
    }
}

// ---- Transforms -----------------------------------------------------------------

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// An angle of CSS in degrees: deg, grad, rad or turn, or a number alone.
double Angle(std::string_view text, const std::string& where) {
    static constexpr std::pair<std::string_view, double> kUnits[] = {{"deg", 1},
                                                                     {"grad", 0.9},
                                                                     {"rad", 180 / M_PI},
                                                                     {"turn", 360}};
    for (const auto& [unit, degrees] : kUnits) {
        if (text.size() > unit.size() && text.ends_with(unit))
            return Number(std::string(text.substr(0, text.size() - unit.size())), where) * degrees;
    }
    return Number(std::string(text), where);
}

// A scale factor of CSS: a number or a percentage.
double Factor(std::string_view text, const std::string& where) {
    if (text.ends_with('%')) return Number(std::string(text.substr(0, text.size() - 1)), where) / 100;
    return Number(std::string(text), where);
}

// The transform property as CSS writes it: none, or functions (matrix,
// translate, scale, rotate, skew and their one-axis forms) with their
// arguments between commas, lengths with their units (a percentage of the
// viewport, the reference box SVG's elements have by default), angles with
// theirs (or none, for degrees). SvgValueError when it is none of those.
Matrix CssTransform(std::string_view text, const LengthBase& base) {
    const std::string where = "transform \"" + std::string(text.substr(0, 60)) + "\"";
    text = Trimmed(text);
    Matrix result;
    if (text == "none") return result;
    bool any = false;
    for (size_t at = 0; at < text.size();) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at >= text.size()) break;
        const size_t open = text.find('(', at);
        if (open == std::string_view::npos) throw SvgValueError("bad " + where);
        std::string name(Trimmed(text.substr(at, open - at)));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A function not closed is closed by the value's end, as CSS reads it.
        const size_t close = std::min(text.find(')', open), text.size());
        std::vector<std::string_view> args;
        for (std::string_view list = text.substr(open + 1, close - open - 1);;) {
            const size_t comma = list.find(',');
            args.push_back(Trimmed(list.substr(0, comma)));
            if (args.back().empty() ||
                args.back().find_first_of(" \t\n\r\f") != std::string_view::npos)  // arguments go between commas
                throw SvgValueError("bad " + where);
            if (comma == std::string_view::npos) break;
            list.remove_prefix(comma + 1);
        }
        auto count = [&](size_t lo, size_t hi) {
            if (args.size() < lo || args.size() > hi) throw SvgValueError("wrong argument count in " + where);
        };
        auto length = [&](size_t i, Axis axis) { return Length(std::string(args[i]), where, axis, base); };
        Matrix m;
        if (name == "matrix") {
            count(6, 6);
            double v[6];
            for (size_t i = 0; i < 6; ++i) v[i] = Number(std::string(args[i]), where);
            m = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate") {
            count(1, 2);
            m.e = length(0, Axis::X);
            m.f = args.size() > 1 ? length(1, Axis::Y) : 0;
        } else if (name == "translatex") {
            count(1, 1);
            m.e = length(0, Axis::X);
        } else if (name == "translatey") {
            count(1, 1);
            m.f = length(0, Axis::Y);
        } else if (name == "scale") {
            count(1, 2);
            m.a = Factor(args[0], where);
            m.d = args.size() > 1 ? Factor(args[1], where) : m.a;
        } else if (name == "scalex") {
            count(1, 1);
            m.a = Factor(args[0], where);
        } else if (name == "scaley") {
            count(1, 1);
            m.d = Factor(args[0], where);
        } else if (name == "rotate") {
            count(1, 1);
            const double r = Angle(args[0], where) * M_PI / 180;
            m = Matrix{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
        } else if (name == "skew" || name == "skewx" || name == "skewy") {
            count(1, name == "skew" ? 2 : 1);
            const double first = std::tan(Angle(args[0], where) * M_PI / 180);
            if (name == "skewy") m.b = first;
            else m.c = first;
            if (args.size() > 1) m.b = std::tan(Angle(args[1], where) * M_PI / 180);
        } else {
            throw SvgValueError("unknown transform \"" + name + "\"");
        }
        // Written left to right, applied right to left.
        result = m.Then(result);
        any = true;
        at = close + 1;
    }
    if (!any) throw SvgValueError("bad " + where);
    return result;
}

// transform-origin in user units: one to three values (the third, of depth,
// left out), keywords and percentages of the viewport, lengths; the centre
// on an axis a single value does not give.
Point TransformOrigin(const std::string& text, const LengthBase& base) {
    std::istringstream words(text);
    std::vector<std::string> values;
    for (std::string word; words >> word && values.size() < 2;) values.push_back(word);
    if (values.empty()) throw SvgValueError("bad transform-origin \"" + text + "\"");
    const auto vertical = [](const std::string& v) { return v == "top" || v == "bottom"; };
    std::string x = "center", y = "center";
    if (values.size() == 1) {
        (vertical(values[0]) ? y : x) = values[0];
    } else if (vertical(values[0]) || values[1] == "left" || values[1] == "right") {
        x = values[1];
        y = values[0];
    } else {
        x = values[0];
        y = values[1];
    }
    const auto value = [&](const std::string& v, Axis axis) {
        const double whole = axis == Axis::X ? base.viewportWidth : base.viewportHeight;
        if (v == "left" || v == "top") return 0.0;
        if (v == "center") return whole / 2;
        if (v == "right" || v == "bottom") return whole;
        return Length(v, "transform-origin", axis, base);
    };
    return Point{value(x, Axis::X), value(y, Axis::Y)};
}

// ---- Fonts ----------------------------------------------------------------------

// CSS's absolute font-size keywords, as factors of "medium" (16 px).
constexpr std::pair<const char*, double> kFontSizeKeywords[] = {{"xx-small", 3.0 / 5}, {"x-small", 3.0 / 4},
                                                                {"small", 8.0 / 9},    {"medium", 1},
                                                                {"large", 6.0 / 5},    {"x-large", 3.0 / 2},
                                                                {"xx-large", 2},       {"xxx-large", 3}};

// A font-size value in user units, relative ones to the inherited size.
double FontSize(const std::string& text, double inherited, const LengthBase& viewport) {
    for (const auto& [word, factor] : kFontSizeKeywords) {
        if (text == word) return 16 * factor;
    }
    if (text == "larger") return inherited * 1.2;
    if (text == "smaller") return inherited / 1.2;
    LengthBase base = viewport;
    base.fontSize = inherited;
    const double size = !text.empty() && text.back() == '%'
                            ? Number(text.substr(0, text.size() - 1), "font-size") / 100 * inherited
                            : Length(text, "font-size", Axis::Other, base);
    if (size < 0) throw SvgValueError("negative font-size \"" + text + "\"");
    if (size > kMaxSvgNumber) throw SvgValueError("font-size beyond 1e9 \"" + text + "\"");
    return size;
}

int FontWeight(const std::string& text, int inherited) {
    if (text == "normal") return 400;
    if (text == "bold") return 700;
    if (text == "bolder") return inherited < 400 ? 400 : inherited < 600 ? 700 : 900;
    if (text == "lighter") return inherited < 600 ? 100 : inherited < 800 ? 400 : 700;
    const double w = Number(text, "font-weight");
    if (w < 1 || w > 1000) throw SvgValueError("bad font-weight \"" + text + "\"");
    return static_cast<int>(w);
}

// A font-family list as the layout takes it: each family unquoted and
// trimmed, joined by commas; empty when it names none.
std::string FontFamily(const std::string& text) {
    std::string list;
    std::istringstream families(text);
    for (std::string family; std::getline(families, family, ',');) {
        auto strip = [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\'' || c == '"'; };
        while (!family.empty() && strip(family.back())) family.pop_back();
        while (!family.empty() && strip(family.front())) family.erase(0, 1);
        if (family.empty()) continue;
        if (!list.empty()) list += ',';
        list += family;
    }
    return list;
}

constexpr std::pair<const char*, int> kFontStyles[] = {{"normal", 0}, {"italic", 1}, {"oblique", 2}};
constexpr std::pair<const char*, int> kFontStretches[] = {{"ultra-condensed", 0}, {"extra-condensed", 1},
                                                          {"condensed", 2},       {"semi-condensed", 3},
                                                          {"normal", 4},          {"semi-expanded", 5},
                                                          {"expanded", 6},        {"extra-expanded", 7},
                                                          {"ultra-expanded", 8}};
constexpr std::pair<const char*, int> kAnchors[] = {{"start", 0}, {"middle", 1}, {"end", 2}};

// The font shorthand: [style] [variant] [weight] [stretch] size[/line-height] family.
void ReadFontShorthand(const std::string& text, Inherited* in, const LengthBase& viewport) {
    std::istringstream words(text);
    std::string word;
    in->text.smallCaps = false;
    while (words >> word) {
        bool found = false;
        for (const auto& [name, value] : kFontStyles) {
            if (word == name) in->text.style = value, found = true;
        }
        for (const auto& [name, value] : kFontStretches) {
            if (word == name && word != "normal") in->text.stretch = value, found = true;
        }
        if (word == "small-caps") in->text.smallCaps = true, found = true;
        if (found) continue;
        if (word == "bold" || word == "bolder" || word == "lighter" ||
            (std::isdigit(static_cast<unsigned char>(word[0])) && word.size() == 3 && word.back() == '0')) {
            in->text.weight = FontWeight(word, in->text.weight);
            continue;
        }
        in->fontSize = FontSize(word.substr(0, word.find('/')), in->fontSize, viewport);
        std::string rest;
        std::getline(words, rest);
        if (const std::string family = FontFamily(rest); !family.empty()) in->text.family = family;
        return;
    }
}

// ---- Text layout ----------------------------------------------------------------

// The properties that place glyphs beyond the font: direction and bidi,
// baselines, capitals, writing mode, decorations, white space, line height
// and the frames of flowed text. The inherited ones are kept from the outer
// element unless given; the others start over at each element, the
// baseline-shift adding to those of the spans around it. `read` takes a
// property's value as Inherit does.
template <class Read>
void ReadTextLayout(const Read& read, const Inherited& outer, Inherited* in, const LengthBase& base) {
    static constexpr std::pair<const char*, bool> kDirections[] = {{"ltr", false}, {"rtl", true}};
    static constexpr std::pair<const char*, UnicodeBidi> kBidi[] = {{"normal", UnicodeBidi::Normal},
                                                                    {"embed", UnicodeBidi::Embed},
                                                                    {"isolate", UnicodeBidi::Isolate},
                                                                    {"bidi-override", UnicodeBidi::BidiOverride},
                                                                    {"isolate-override", UnicodeBidi::IsolateOverride},
                                                                    {"plaintext", UnicodeBidi::Plaintext}};
    static constexpr std::pair<const char*, Baseline> kBaselines[] = {{"auto", Baseline::Auto},
                                                                      {"alphabetic", Baseline::Alphabetic},
                                                                      {"ideographic", Baseline::Ideographic},
                                                                      {"hanging", Baseline::Hanging},
                                                                      {"mathematical", Baseline::Mathematical},
                                                                      {"central", Baseline::Central},
                                                                      {"middle", Baseline::Middle},
                                                                      {"text-before-edge", Baseline::TextBeforeEdge},
                                                                      {"text-after-edge", Baseline::TextAfterEdge},
                                                                      {"text-top", Baseline::Auto},
                                                                      {"text-bottom", Baseline::Auto},
                                                                      {"use-script", Baseline::Auto},
                                                                      {"no-change", Baseline::Auto},
                                                                      {"reset-size", Baseline::Auto}};
    static constexpr std::pair<const char*, WritingMode> kWritingModes[] = {
        {"horizontal-tb", WritingMode::HorizontalTb}, {"lr", WritingMode::HorizontalTb},
        {"lr-tb", WritingMode::HorizontalTb},         {"rl", WritingMode::HorizontalTb},
        {"rl-tb", WritingMode::HorizontalTb},         {"tb", WritingMode::VerticalRl},
        {"tb-rl", WritingMode::VerticalRl},           {"vertical-rl", WritingMode::VerticalRl},
        {"vertical-lr", WritingMode::VerticalLr}};
    static constexpr std::pair<const char*, TextOrientation> kOrientations[] = {{"mixed", TextOrientation::Mixed},
                                                                                {"upright", TextOrientation::Upright},
                                                                                {"sideways", TextOrientation::Sideways},
                                                                                {"sideways-right",
                                                                                 TextOrientation::Sideways}};
    static constexpr std::pair<const char*, TextOrientation> kGlyphOrientations[] = {{"auto", TextOrientation::Mixed},
                                                                                     {"0", TextOrientation::Upright},
                                                                                     {"0deg", TextOrientation::Upright},
                                                                                     {"90", TextOrientation::Sideways},
                                                                                     {"90deg",
                                                                                      TextOrientation::Sideways}};
    static constexpr std::pair<const char*, WhiteSpace> kWhiteSpaces[] = {
        {"normal", WhiteSpace::Normal},    {"pre", WhiteSpace::Pre},          {"nowrap", WhiteSpace::NoWrap},
        {"pre-wrap", WhiteSpace::PreWrap}, {"pre-line", WhiteSpace::PreLine}, {"break-spaces", WhiteSpace::PreWrap}};
    static constexpr std::pair<const char*, TextAlign> kAligns[] = {
        {"start", TextAlign::Start}, {"end", TextAlign::End},       {"left", TextAlign::Left},
        {"right", TextAlign::Right}, {"center", TextAlign::Center}, {"justify", TextAlign::Justify}};
    TextStyle& t = in->text;
    t.baselineShift = outer.text.baselineShift;
    t.unicodeBidi = UnicodeBidi::Normal;
    t.alignmentBaseline = false;
    t.shapeInside.clear();
    t.inlineSize = 0;
    t.frameExtras = false;
    read(kDirection, [&](const std::string& v) { t.rtl = Keyword(v, kDirections, t.rtl); });
    read(kUnicodeBidi, [&](const std::string& v) { t.unicodeBidi = Keyword(v, kBidi, t.unicodeBidi); });
    // baseline-shift: sub and super and percentages of the outer font size.
    read(kBaselineShift, [&](const std::string& v) {
        double shift = 0;
        if (v == "super") shift = 0.4 * outer.fontSize;
        else if (v == "sub") shift = -0.2 * outer.fontSize;
        else if (v.back() == '%') shift = Number(v.substr(0, v.size() - 1), "baseline-shift") / 100 * outer.fontSize;
        else if (v != "baseline") shift = Length(v, "baseline-shift", Axis::Other, base);
        t.baselineShift += shift;
    });
    read(kDominantBaseline,
         [&](const std::string& v) { t.dominantBaseline = Keyword(v, kBaselines, t.dominantBaseline); });
    read(kAlignmentBaseline,
         [&](const std::string& v) { t.alignmentBaseline = v != "auto" && v != "baseline" && v != "alphabetic"; });
    read(kFontVariant, [&](const std::string& v) { t.smallCaps = v.find("small-caps") != std::string::npos; });
    read(kFontVariantCaps, [&](const std::string& v) { t.smallCaps = v == "small-caps" || v == "all-small-caps"; });
    read(kWritingMode, [&](const std::string& v) { t.writingMode = Keyword(v, kWritingModes, t.writingMode); });
    read(kGlyphOrientationVertical,
         [&](const std::string& v) { t.orientation = Keyword(v, kGlyphOrientations, t.orientation); });
    read(kTextOrientation, [&](const std::string& v) { t.orientation = Keyword(v, kOrientations, t.orientation); });
    // Decorations are drawn under every span inside the element as well.
    auto decoration = [&](const std::string& v) {
        std::istringstream words(v);
        for (std::string word; words >> word;) {
            if (word == "underline") t.decoration |= kUnderline;
            else if (word == "overline") t.decoration |= kOverline;
            else if (word == "line-through") t.decoration |= kLineThrough;
        }
    };
    read(kTextDecoration, decoration);
    read(kTextDecorationLine, decoration);
    read(kWhiteSpace, [&](const std::string& v) { t.whiteSpace = Keyword(v, kWhiteSpaces, t.whiteSpace); });
    read(kTextAlign, [&](const std::string& v) { t.textAlign = Keyword(v, kAligns, t.textAlign); });
    // line-height as a factor of the font size: a number is one, a length or
    // percentage one of the element's own size.
    read(kLineHeight, [&](const std::string& v) {
        if (v == "normal") {
            t.lineHeight = 1.25;
        } else if (v.back() == '%') {
            t.lineHeight = Number(v.substr(0, v.size() - 1), "line-height") / 100;
        } else if (std::isalpha(static_cast<unsigned char>(v.back()))) {
            t.lineHeight = in->fontSize > 0 ? Length(v, "line-height", Axis::Other, base) / in->fontSize : 1.25;
        } else {
            t.lineHeight = Number(v, "line-height");
        }
        if (!(t.lineHeight >= 0)) t.lineHeight = 1.25;
    });
    read(kShapeInside, [&](const std::string& v) {
        if (v != "none" && v != "auto") t.shapeInside = v;
    });
    read(kInlineSize, [&](const std::string& v) {
        if (v == "auto") return;
        const double size = Length(v, "inline-size", Axis::X, base);
        if (size > 0) t.inlineSize = size;
    });
    read(kShapeSubtract, [&](const std::string& v) { t.frameExtras = t.frameExtras || v != "none"; });
    read(kShapePadding, [&](const std::string& v) {
        t.frameExtras = t.frameExtras || (v != "0" && v.find_first_not_of("0.px ") != std::string::npos);
    });
}

// ---- Strokes --------------------------------------------------------------------

// Fill rule, caps, joins, miter limit and dashes, as SVG gives them. Values
// SVG calls in error are ignored, as SVG viewers do.
void ReadStrokeShape(const Properties& props, Inherited* in, const LengthBase& base) {
    static constexpr std::pair<const char*, bool> kRules[] = {{"nonzero", false}, {"evenodd", true}};
    static constexpr std::pair<const char*, LineCap> kCaps[] = {{"butt", LineCap::Butt},
                                                                {"round", LineCap::Round},
                                                                {"square", LineCap::Square}};
    // The newer miter joins draw as miters within the limit.
    static constexpr std::pair<const char*, LineJoin> kJoins[] = {{"miter", LineJoin::Miter},
                                                                  {"miter-clip", LineJoin::Miter},
                                                                  {"arcs", LineJoin::Miter},
                                                                  {"round", LineJoin::Round},
                                                                  {"bevel", LineJoin::Bevel}};
    PathStyle* style = &in->style;
    if (const std::string* v = props.Find(kFillRule)) style->evenOdd = Keyword(*v, kRules, style->evenOdd);
    if (const std::string* v = props.Find(kStrokeLinecap)) style->cap = Keyword(*v, kCaps, style->cap);
    if (const std::string* v = props.Find(kStrokeLinejoin)) style->join = Keyword(*v, kJoins, style->join);
    if (const std::string* v = props.Find(kStrokeMiterlimit); v != nullptr && *v != "inherit") {
        const double limit = Number(*v, "stroke-miterlimit");
        if (limit >= 1) style->miterLimit = limit;
    }
    if (const std::string* v = props.Find(kStrokeDasharray); v != nullptr && *v != "inherit") {
        std::vector<double> dash;
        if (*v != "none") {
            std::string list = *v;
            std::replace(list.begin(), list.end(), ',', ' ');
            std::istringstream items(list);
            for (std::string item; items >> item;) dash.push_back(Length(item, "stroke-dasharray", Axis::Other, base));
        }
        // A negative length makes the list in error: the line is drawn solid.
        if (std::any_of(dash.begin(), dash.end(), [](double d) { return d < 0; })) dash.clear();
        // An odd list repeats once to make pairs of dash and gap, as SVG draws it.
        if (dash.size() % 2 == 1) dash.insert(dash.end(), dash.begin(), dash.end());
        in->dash = std::move(dash);
    }
    if (const std::string* v = props.Find(kStrokeDashoffset); v != nullptr && *v != "inherit") {
        in->dashOffset = Length(*v, "stroke-dashoffset", Axis::Other, base);
    }
}

}  // namespace

void ReadOwnColor(const pugi::xml_node& node, const char* which, Color* color) {
    const std::string prefix = std::string(kOwnPrefix) + ":" + which;
    const pugi::xml_attribute kind = node.attribute((prefix + "-kind").c_str());
    if (!kind) return;
    const std::string k = kind.value();
    Color c;
    if (k == "grey") c.kind = Color::Kind::Grey;
    else if (k == "rgb") c.kind = Color::Kind::RGB;
    else if (k == "process") c.kind = Color::Kind::Process;
    else if (k == "spot") c.kind = Color::Kind::Spot;
    else if (k == "pattern") c.kind = Color::Kind::Pattern;
    else if (k == "gradient") c.kind = Color::Kind::Gradient;
    else if (k == "none") c.kind = Color::Kind::None;
    else throw SvgError("unknown colour kind \"" + k + "\"");
    const std::vector<double> v = NumberList(node.attribute((prefix + "-values").c_str()).value(), prefix);
    if (v.size() != 4) throw SvgError("bad " + prefix + "-values");
    for (int i = 0; i < 4; ++i) c.values[i] = v[static_cast<size_t>(i)];
    c.name = node.attribute((prefix + "-name").c_str()).value();
    if (c.kind == Color::Kind::Spot) {
        if (c.name.empty()) throw SvgError("spot colour without a name in " + prefix);
        c.tint = std::clamp(node.attribute((prefix + "-tint").c_str()).as_double(0), 0.0, 1.0);
        c.spotRgb = std::strcmp(node.attribute((prefix + "-definition").c_str()).value(), "rgb") == 0;
    }
    *color = c;
}

double Opacity(const std::string& text, const char* property) {
    std::string value = text;
    const bool percent = !value.empty() && value.back() == '%';
    if (percent) value.pop_back();
    return std::clamp(Number(value, property) / (percent ? 100 : 1), 0.0, 1.0);
}

LengthBase BaseOf(const Inherited& in) {
    LengthBase base = in.viewport;
    base.fontSize = in.fontSize;
    return base;
}

std::string InheritedStyle(const Inherited& in, ReadContext& context) {
    auto num = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", v);
        return std::string(text);
    };
    // Later declarations of the block win over InheritedText's own.
    std::string style = InheritedText(in);
    const PathStyle& s = in.style;
    for (const auto& [on, color, which] :
         {std::tuple{s.fill, &s.fillColor, "fill"}, std::tuple{s.stroke, &s.strokeColor, "stroke"}}) {
        const bool server = color->kind == Color::Kind::Gradient || color->kind == Color::Kind::Pattern;
        if (!on || !server || color->name.empty() || !context.Find(color->name)) continue;
        context.KeepDefinition(color->name);
        style += std::string(";") + which + ":url(#" + color->name + ")";
    }
    if (const double o = in.fillOpacity * in.fillPaintOpacity; o != 1) style += ";fill-opacity:" + num(o);
    if (const double o = in.strokeOpacity * in.strokePaintOpacity; o != 1) style += ";stroke-opacity:" + num(o);
    static const char* const kCaps[] = {"butt", "round", "square"};
    static const char* const kJoins[] = {"miter", "round", "bevel"};
    if (s.evenOdd) style += ";fill-rule:evenodd";
    if (s.cap != LineCap::Butt) style += std::string(";stroke-linecap:") + kCaps[static_cast<int>(s.cap)];
    if (s.join != LineJoin::Miter) style += std::string(";stroke-linejoin:") + kJoins[static_cast<int>(s.join)];
    if (s.miterLimit != 4) style += ";stroke-miterlimit:" + num(s.miterLimit);
    if (!in.dash.empty()) {
        style += ";stroke-dasharray:";
        for (size_t i = 0; i < in.dash.size(); ++i) style += (i == 0 ? "" : " ") + num(in.dash[i]);
    }
    if (in.dashOffset != 0) style += ";stroke-dashoffset:" + num(in.dashOffset);
    if (!in.visible) style += ";visibility:hidden";
    return style;
}

// ---- Inheriting -------------------------------------------------------------------

Inherited Inherit(const pugi::xml_node& node, const Inherited& outer, ReadContext& context) {
    const LengthBase& viewport = outer.viewport;
    Dropped* dropped = &context.dropped;
    Inherited in = outer;
    in.opacity = 1;
    in.clipPath = pugi::xml_node();
    in.maskAndFilter.clear();
    IgnoreUnreadableLengths(node, context);
    const Properties props(node, context);
    auto read = [&](Property which, auto&& take) {
        const std::string* v = props.Find(which);
        if (v == nullptr || *v == "inherit" || v->empty()) return;
        try {
            take(*v);
        } catch (const SvgValueError& e) {
            dropped->Add(std::string(kPropertyNames[which]) + ": " + e.what());
        }
    };
    // The font comes first: em lengths of the element are of its own font size.
    read(kFont, [&](const std::string& v) { ReadFontShorthand(v, &in, viewport); });
    read(kFontSize, [&](const std::string& v) { in.fontSize = FontSize(v, outer.fontSize, viewport); });
    LengthBase base = viewport;
    base.fontSize = in.fontSize;
    // The element's own transform: the transform property where the sheets or
    // the style attribute give it (in CSS's syntax; one that cannot be read
    // gives way to the attribute), else the attribute (in SVG's), about
    // transform-origin, as CSS Transforms has it.
    Matrix own;
    bool styled = false;
    if (const std::string* css = props.Find(kTransform); css != nullptr && !props.FromAttribute(kTransform)) {
        try {
            own = CssTransform(*css, base);
            styled = true;
        } catch (const SvgValueError& e) {
            dropped->Add(std::string("transform: ") + e.what());
        }
    }
    bool transformed = styled;
    if (const pugi::xml_attribute t = node.attribute("transform"); t && !styled) {
        try {
            own = ParseTransform(t.value());
            transformed = true;
        } catch (const SvgValueError&) {
            // A transform that cannot be read is not given; one beyond the
            // reader's range leaves its element out, as any such number does.
            IgnoreAttribute(node, "transform", context);
        }
    }
    if (transformed) {
        if (const std::string* origin = props.Find(kTransformOrigin)) {
            try {
                const Point at = TransformOrigin(*origin, base);
                if (at.h != 0 || at.v != 0) {
                    own = Matrix{1, 0, 0, 1, -at.h, -at.v}.Then(own).Then(Matrix{1, 0, 0, 1, at.h, at.v});
                    styled = true;
                }
            } catch (const SvgValueError& e) {
                dropped->Add(std::string("transform-origin: ") + e.what());
            }
        }
        // Other reference boxes are of the element's own bounds, which are not read here.
        if (const std::string* box = props.Find(kTransformBox); box != nullptr && *box != "view-box")
            dropped->Add("transform-box: \"" + *box + "\" is not read (taken as view-box)");
    }
    in.ownTransform = own;
    in.styledTransform = styled;
    in.matrix = own.Then(outer.matrix);
    read(kColorProperty, [&](const std::string& v) {
        if (v != "currentColor") in.color = ParseColor(v);
    });
    read(kFill, [&](const std::string& v) {
        ParsePaint(v, &in.style.fill, &in.style.fillColor, in.color, context, &in.fillPaintOpacity);
    });
    read(kStroke, [&](const std::string& v) {
        ParsePaint(v, &in.style.stroke, &in.style.strokeColor, in.color, context, &in.strokePaintOpacity);
    });
    read(kStrokeWidth, [&](const std::string& v) {
        const double w = Length(v, "stroke-width", Axis::Other, base);
        if (w >= 0) in.strokeWidth = w;
    });
    try {
        ReadStrokeShape(props, &in, base);
    } catch (const SvgValueError& e) {
        dropped->Add(e.what());
    }
    read(kFontFamily, [&](const std::string& v) {
        if (const std::string family = FontFamily(v); !family.empty()) in.text.family = family;
    });
    read(kFontWeight, [&](const std::string& v) { in.text.weight = FontWeight(v, outer.text.weight); });
    read(kFontStyle, [&](const std::string& v) { in.text.style = Keyword(v, kFontStyles, in.text.style); });
    read(kFontStretch, [&](const std::string& v) { in.text.stretch = Keyword(v, kFontStretches, in.text.stretch); });
    read(kTextAnchor, [&](const std::string& v) { in.text.anchor = Keyword(v, kAnchors, in.text.anchor); });
    read(kLetterSpacing, [&](const std::string& v) {
        in.text.letterSpacing = v == "normal" ? 0 : Length(v, "letter-spacing", Axis::Other, base);
    });
    read(kWordSpacing, [&](const std::string& v) {
        in.text.wordSpacing = v == "normal" ? 0 : Length(v, "word-spacing", Axis::Other, base);
    });
    read(kXmlSpace, [&](const std::string& v) { in.text.preserveSpace = v == "preserve"; });
    read(kVisibility, [&](const std::string& v) {
        static constexpr std::pair<const char*, bool> kVisibilities[] = {{"visible", true},
                                                                         {"hidden", false},
                                                                         {"collapse", false}};
        in.visible = Keyword(v, kVisibilities, in.visible);
    });
    read(kOpacity, [&](const std::string& v) { in.opacity = Opacity(v, "opacity"); });
    read(kFillOpacity, [&](const std::string& v) { in.fillOpacity = Opacity(v, "fill-opacity"); });
    read(kStrokeOpacity, [&](const std::string& v) { in.strokeOpacity = Opacity(v, "stroke-opacity"); });
    read(kClipRule, [&](const std::string& v) {
        static constexpr std::pair<const char*, bool> kRules[] = {{"nonzero", false}, {"evenodd", true}};
        in.clipEvenOdd = Keyword(v, kRules, in.clipEvenOdd);
    });
    read(kClipPath, [&](const std::string& v) {
        if (v == "none") return;
        std::string id, rest;
        if (!ParseUrl(v, &id, &rest)) throw SvgValueError("not a clip path reference: \"" + v + "\"");
        // A reference to no clip path clips nothing, as viewers have it.
        const pugi::xml_node target = context.Find(id);
        if (target && std::strcmp(target.name(), "clipPath") == 0) in.clipPath = target;
    });
    // What the host leaves out, kept for the writer: a reference as url(#id),
    // another value (a reference into another file, a filter function) as it is.
    for (const Property leftOut : {kMask, kFilter, kMarker, kMarkerStart, kMarkerMid, kMarkerEnd}) {
        const std::string* v = props.Find(leftOut);
        if (v == nullptr || v->empty() || *v == "inherit") continue;
        std::string value, id, rest;
        if (*v != "none") {
            context.LeftOut(leftOut, node);
            value = ParseUrl(*v, &id, &rest) && !id.empty() ? "url(#" + id + ")" : *v;
        }
        if (leftOut == kMask || leftOut == kFilter) {
            if (!value.empty()) in.maskAndFilter += std::string(kPropertyNames[leftOut]) + ":" + value + ";";
        } else if (leftOut == kMarker) {
            for (std::string& marker : in.markers) marker = value;
        } else {
            in.markers[leftOut - kMarkerStart] = value;
        }
    }
    ReadTextLayout(read, outer, &in, base);
    in.ownAttributes = props.HasOwnAttributes();
    if (in.ownAttributes) {
        ReadOwnColor(node, "fill", &in.style.fillColor);
        ReadOwnColor(node, "stroke", &in.style.strokeColor);
    }
    if (const std::string* v = props.Find(kDisplay); v != nullptr && *v == "none") in.hidden = true;
    // Widths and dashes scale with the matrix: by the square root of its
    // determinant, which is the scale of a uniform one (its terms taken to
    // their largest first, so that a huge scale stays a number).
    const Matrix& m = in.matrix;
    const double largest = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
    const double scale =
        largest == 0
            ? 0
            : largest * std::sqrt(std::fabs((m.a / largest) * (m.d / largest) - (m.b / largest) * (m.c / largest)));
    in.style.strokeWidth = in.strokeWidth * scale;
    if (in.dash.empty()) {
        if (!in.style.dash.get().empty()) in.style.dash.set({});
    } else {
        std::vector<double> dash = in.dash;
        for (double& d : dash) d *= scale;
        in.style.dash.set(std::move(dash));
    }
    in.style.dashOffset = in.dashOffset * scale;
    return in;
}

std::optional<std::string> OwnProperty(const pugi::xml_node& node, Property which, ReadContext& context) {
    const Properties props(node, context);
    const std::string* v = props.Find(which);
    if (v == nullptr) return std::nullopt;
    return *v;
}

}  // namespace standin::svg
