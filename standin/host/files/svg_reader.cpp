// Reading SVG into the document: layers from top-level layer groups, paths
// from every command of the path syntax (arcs and quadratics as cubics),
// the basic shapes, nested groups with transforms, styles from attributes
// and the style property, and the project's own attributes and tags.
// Lengths are SVG's (1 px = 1 user unit = 1/96 in = 0.75 pt); the root's
// size and viewBox map user units to document points. A style value it
// cannot read is dropped with a warning, as viewers drop it; anything else
// it cannot take ends in an error message, never a crash. A gzip-compressed
// file (.svgz) is inflated first.
// Divisions: errors, limits and the inherited state; numbers; transforms;
// styles; path data; building art; ReadSvg; the gzip stream and ReadSvgFile.
#include <pugixml.hpp>
#include <zlib.h>

#include <map>
#include <optional>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "host/document/document.h"
#include "host/document/text_layout.h"
#include "room.h"
#include "svg_names.h"

namespace standin {
namespace {

// Deeper nesting than any drawing needs; it bounds the reader's recursion.
constexpr int kMaxDepth = 200;
// Room for the points of a small subpath (four curves), so most never regrow.
constexpr size_t kSubpathReserve = 13;

struct SvgError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A value that is not read (a word where a number or colour stands, an unknown
// unit): in a style property it is dropped, elsewhere it is an SvgError.
struct SvgValueError : SvgError {
    using SvgError::SvgError;
};

// Points per px (user unit of a root without a viewBox).
constexpr double kPointsPerPx = 0.75;

// x' = a*x + c*y + e, y' = b*x + d*y + f
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Point Apply(double x, double y) const { return Point{a * x + c * y + e, b * x + d * y + f}; }
    Matrix Then(const Matrix& m) const {  // this, then m
        return Matrix{m.a * a + m.c * b, m.b * a + m.d * b, m.a * c + m.c * d,
                      m.b * c + m.d * d, m.a * e + m.c * f + m.e, m.b * e + m.d * f + m.f};
    }
};

struct Inherited {
    Matrix matrix;
    PathStyle style;  // stroke width and dashes in points, made from the user-unit values below
    bool hidden = false;
    double fontSize = 16;  // user units: CSS's "medium", 12 pt
    double strokeWidth = 1;  // user units
    std::vector<double> dash;  // user units
    double dashOffset = 0;  // user units
    TextStyle text;  // font, spacing and anchor of text
    std::optional<Color> color;  // the "color" property that currentColor names; black when unset
    bool ownAttributes = false;  // the element it was made for carries own attributes (not inherited)
};

bool Near(const Point& a, const Point& b) { return std::fabs(a.h - b.h) <= 1e-9 && std::fabs(a.v - b.v) <= 1e-9; }

// ---- Numbers ------------------------------------------------------------------

const char* SkipSeparators(const char* s, const char* end) {
    while (s < end && (*s == ' ' || *s == ',' || *s == '\t' || *s == '\n' || *s == '\r')) ++s;
    return s;
}

double CheckedNumber(double v, const std::string& where) {
    if (!std::isfinite(v) || std::fabs(v) > kMaxSvgNumber) {
        throw SvgError("number out of range in " + where);
    }
    return v;
}

// A plain decimal of at most 15 digits, as drawings write coordinates: its
// digits make an integer and its places a power of ten that doubles hold
// exactly, so their one correctly rounded quotient is the correctly rounded
// value from_chars gives. False, reading nothing, for any other number.
bool PlainDecimal(const char*& s, const char* end, double* value) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    int count = 0;
    int places = -1;  // digits after the point; -1 before the point
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++count > 15) return false;
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
            if (places >= 0) ++places;
        } else if (*p == '.' && places < 0) {
            places = 0;
        } else {
            break;
        }
    }
    if (count == 0 || (p < end && (*p == 'e' || *p == 'E'))) return false;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[places < 0 ? 0 : places];
    *value = negative ? -magnitude : magnitude;
    s = p;
    return true;
}

// Reads one number at s (after separators); false when there is none.
bool NextNumber(const char*& s, const char* end, double* value, const std::string& where) {
    s = SkipSeparators(s, end);
    if (s >= end) return false;
    const char* start = *s == '+' ? s + 1 : s;
    // from_chars takes "inf" and "nan": only digits, a sign or a point start a number here.
    if (!(std::isdigit(static_cast<unsigned char>(*start)) || *start == '-' || *start == '.')) return false;
    if (PlainDecimal(start, end, value)) {
        CheckedNumber(*value, where);
        s = start;
        return true;
    }
    auto [next, ec] = std::from_chars(start, end, *value);
    if (ec == std::errc::result_out_of_range) throw SvgError("number out of range in " + where);
    if (ec != std::errc()) return false;
    CheckedNumber(*value, where);
    s = next;
    return true;
}

// Points per unit of the absolute units; 0 for another unit.
double PointsPerUnit(const std::string& unit) {
    if (unit.empty() || unit == "px") return kPointsPerPx;
    if (unit == "pt") return 1;
    if (unit == "pc") return 12;
    if (unit == "mm") return 72 / 25.4;
    if (unit == "cm") return 72 / 2.54;
    if (unit == "in") return 72;
    if (unit == "Q") return 72 / 101.6;
    return 0;
}

// A number with an absolute unit after it, as the number and the points per unit.
double NumberAndUnit(const std::string& text, const std::string& where, double* pointsPerUnit) {
    const char* s = text.c_str();
    const char* end = s + text.size();
    double v = 0;
    if (!NextNumber(s, end, &v, where)) throw SvgValueError("not a number in " + where + ": \"" + text + "\"");
    s = SkipSeparators(s, end);
    std::string unit(s, end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    *pointsPerUnit = PointsPerUnit(unit);
    if (*pointsPerUnit == 0) throw SvgValueError("unsupported unit \"" + unit + "\" in " + where);
    return v;
}

// A number in user units (px): unitless, or in an absolute unit.
double Number(const std::string& text, const std::string& where) {
    double perUnit = 0;
    const double v = NumberAndUnit(text, where, &perUnit);
    if (perUnit == kPointsPerPx) return v;
    return CheckedNumber(v * perUnit / kPointsPerPx, where);
}

// What a relative length is relative to: the font size (em, ex) and the
// viewport's size in user units (%).
enum class Axis { X, Y, Other };
struct LengthBase {
    double fontSize = 16;
    double viewportWidth = 0, viewportHeight = 0;
};

// A length in user units: absolute units as Number, em and ex of the font
// size, % of the viewport's width, height or normalised diagonal.
double Length(const std::string& text, const std::string& where, Axis axis, const LengthBase& base) {
    std::string_view t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    auto value = [&](size_t suffix) { return Number(std::string(t.substr(0, t.size() - suffix)), where); };
    if (t.ends_with("%")) {
        const double w = base.viewportWidth, h = base.viewportHeight;
        const double whole = axis == Axis::X ? w : axis == Axis::Y ? h : std::sqrt((w * w + h * h) / 2);
        return CheckedNumber(value(1) / 100 * whole, where);
    }
    if (t.ends_with("em") && !t.ends_with("rem")) return CheckedNumber(value(2) * base.fontSize, where);
    if (t.ends_with("ex")) return CheckedNumber(value(2) * base.fontSize / 2, where);
    return Number(text, where);
}

// A length attribute in user units; `fallback` when the element has none.
double AttrNumber(const pugi::xml_node& node, const char* name, double fallback, Axis axis, const LengthBase& base) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    return Length(a.value(), std::string("<") + node.name() + " " + name + ">", axis, base);
}

std::vector<double> NumberList(const std::string& text, const std::string& where) {
    std::vector<double> out;
    const char* s = text.c_str();
    const char* end = s + text.size();
    double v = 0;
    while (NextNumber(s, end, &v, where)) out.push_back(v);
    if (SkipSeparators(s, end) != end) throw SvgError("bad number list in " + where);
    return out;
}

// ---- Transforms -----------------------------------------------------------------

Matrix ParseTransform(const std::string& text) {
    Matrix result;
    size_t pos = 0;
    const std::string where = "transform \"" + text.substr(0, 60) + "\"";
    while (true) {
        while (pos < text.size() && (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == ',')) ++pos;
        if (pos >= text.size()) break;
        const size_t open = text.find('(', pos);
        const size_t close = text.find(')', pos);
        if (open == std::string::npos || close == std::string::npos || close < open) throw SvgError("bad " + where);
        std::string name = text.substr(pos, open - pos);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        const std::vector<double> v = NumberList(text.substr(open + 1, close - open - 1), where);
        Matrix m;
        auto need = [&](size_t lo, size_t hi) {
            if (v.size() < lo || v.size() > hi) throw SvgError("wrong argument count in " + where);
        };
        if (name == "matrix") {
            need(6, 6);
            m = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate") {
            need(1, 2);
            m.e = v[0];
            m.f = v.size() > 1 ? v[1] : 0;
        } else if (name == "scale") {
            need(1, 2);
            m.a = v[0];
            m.d = v.size() > 1 ? v[1] : v[0];
        } else if (name == "rotate") {
            if (v.size() != 1 && v.size() != 3) throw SvgError("wrong argument count in " + where);
            const double r = v[0] * M_PI / 180;
            Matrix rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            if (v.size() == 3) {
                m = Matrix{1, 0, 0, 1, -v[1], -v[2]}.Then(rot).Then(Matrix{1, 0, 0, 1, v[1], v[2]});
            } else {
                m = rot;
            }
        } else if (name == "skewX") {
            need(1, 1);
            m.c = std::tan(v[0] * M_PI / 180);
        } else if (name == "skewY") {
            need(1, 1);
            m.b = std::tan(v[0] * M_PI / 180);
        } else {
            throw SvgError("unknown transform \"" + name + "\"");
        }
        // Written left to right, applied right to left.
        result = m.Then(result);
        pos = close + 1;
    }
    return result;
}

// ---- Styles ---------------------------------------------------------------------------

// The 147 colour keywords of SVG 1.1 and CSS 3.
struct NamedColor {
    const char* name;
    int r, g, b;
};
// clang-format off
constexpr NamedColor kNamedColors[] = {
    {"aliceblue", 240, 248, 255}, {"antiquewhite", 250, 235, 215}, {"aqua", 0, 255, 255},
    {"aquamarine", 127, 255, 212}, {"azure", 240, 255, 255}, {"beige", 245, 245, 220}, {"bisque", 255, 228, 196},
    {"black", 0, 0, 0}, {"blanchedalmond", 255, 235, 205}, {"blue", 0, 0, 255}, {"blueviolet", 138, 43, 226},
    {"brown", 165, 42, 42}, {"burlywood", 222, 184, 135}, {"cadetblue", 95, 158, 160}, {"chartreuse", 127, 255, 0},
    {"chocolate", 210, 105, 30}, {"coral", 255, 127, 80}, {"cornflowerblue", 100, 149, 237},
    {"cornsilk", 255, 248, 220}, {"crimson", 220, 20, 60}, {"cyan", 0, 255, 255}, {"darkblue", 0, 0, 139},
    {"darkcyan", 0, 139, 139}, {"darkgoldenrod", 184, 134, 11}, {"darkgray", 169, 169, 169}, {"darkgreen", 0, 100, 0},
    {"darkgrey", 169, 169, 169}, {"darkkhaki", 189, 183, 107}, {"darkmagenta", 139, 0, 139},
    {"darkolivegreen", 85, 107, 47}, {"darkorange", 255, 140, 0}, {"darkorchid", 153, 50, 204},
    {"darkred", 139, 0, 0}, {"darksalmon", 233, 150, 122}, {"darkseagreen", 143, 188, 143},
    {"darkslateblue", 72, 61, 139}, {"darkslategray", 47, 79, 79}, {"darkslategrey", 47, 79, 79},
    {"darkturquoise", 0, 206, 209}, {"darkviolet", 148, 0, 211}, {"deeppink", 255, 20, 147},
    {"deepskyblue", 0, 191, 255}, {"dimgray", 105, 105, 105}, {"dimgrey", 105, 105, 105},
    {"dodgerblue", 30, 144, 255}, {"firebrick", 178, 34, 34}, {"floralwhite", 255, 250, 240},
    {"forestgreen", 34, 139, 34}, {"fuchsia", 255, 0, 255}, {"gainsboro", 220, 220, 220},
    {"ghostwhite", 248, 248, 255}, {"gold", 255, 215, 0}, {"goldenrod", 218, 165, 32}, {"gray", 128, 128, 128},
    {"green", 0, 128, 0}, {"greenyellow", 173, 255, 47}, {"grey", 128, 128, 128}, {"honeydew", 240, 255, 240},
    {"hotpink", 255, 105, 180}, {"indianred", 205, 92, 92}, {"indigo", 75, 0, 130}, {"ivory", 255, 255, 240},
    {"khaki", 240, 230, 140}, {"lavender", 230, 230, 250}, {"lavenderblush", 255, 240, 245},
    {"lawngreen", 124, 252, 0}, {"lemonchiffon", 255, 250, 205}, {"lightblue", 173, 216, 230},
    {"lightcoral", 240, 128, 128}, {"lightcyan", 224, 255, 255}, {"lightgoldenrodyellow", 250, 250, 210},
    {"lightgray", 211, 211, 211}, {"lightgreen", 144, 238, 144}, {"lightgrey", 211, 211, 211},
    {"lightpink", 255, 182, 193}, {"lightsalmon", 255, 160, 122}, {"lightseagreen", 32, 178, 170},
    {"lightskyblue", 135, 206, 250}, {"lightslategray", 119, 136, 153}, {"lightslategrey", 119, 136, 153},
    {"lightsteelblue", 176, 196, 222}, {"lightyellow", 255, 255, 224}, {"lime", 0, 255, 0},
    {"limegreen", 50, 205, 50}, {"linen", 250, 240, 230}, {"magenta", 255, 0, 255}, {"maroon", 128, 0, 0},
    {"mediumaquamarine", 102, 205, 170}, {"mediumblue", 0, 0, 205}, {"mediumorchid", 186, 85, 211},
    {"mediumpurple", 147, 112, 219}, {"mediumseagreen", 60, 179, 113}, {"mediumslateblue", 123, 104, 238},
    {"mediumspringgreen", 0, 250, 154}, {"mediumturquoise", 72, 209, 204}, {"mediumvioletred", 199, 21, 133},
    {"midnightblue", 25, 25, 112}, {"mintcream", 245, 255, 250}, {"mistyrose", 255, 228, 225},
    {"moccasin", 255, 228, 181}, {"navajowhite", 255, 222, 173}, {"navy", 0, 0, 128}, {"oldlace", 253, 245, 230},
    {"olive", 128, 128, 0}, {"olivedrab", 107, 142, 35}, {"orange", 255, 165, 0}, {"orangered", 255, 69, 0},
    {"orchid", 218, 112, 214}, {"palegoldenrod", 238, 232, 170}, {"palegreen", 152, 251, 152},
    {"paleturquoise", 175, 238, 238}, {"palevioletred", 219, 112, 147}, {"papayawhip", 255, 239, 213},
    {"peachpuff", 255, 218, 185}, {"peru", 205, 133, 63}, {"pink", 255, 192, 203}, {"plum", 221, 160, 221},
    {"powderblue", 176, 224, 230}, {"purple", 128, 0, 128}, {"red", 255, 0, 0}, {"rosybrown", 188, 143, 143},
    {"royalblue", 65, 105, 225}, {"saddlebrown", 139, 69, 19}, {"salmon", 250, 128, 114},
    {"sandybrown", 244, 164, 96}, {"seagreen", 46, 139, 87}, {"seashell", 255, 245, 238}, {"sienna", 160, 82, 45},
    {"silver", 192, 192, 192}, {"skyblue", 135, 206, 235}, {"slateblue", 106, 90, 205}, {"slategray", 112, 128, 144},
    {"slategrey", 112, 128, 144}, {"snow", 255, 250, 250}, {"springgreen", 0, 255, 127}, {"steelblue", 70, 130, 180},
    {"tan", 210, 180, 140}, {"teal", 0, 128, 128}, {"thistle", 216, 191, 216}, {"tomato", 255, 99, 71},
    {"turquoise", 64, 224, 208}, {"violet", 238, 130, 238}, {"wheat", 245, 222, 179}, {"white", 255, 255, 255},
    {"whitesmoke", 245, 245, 245}, {"yellow", 255, 255, 0}, {"yellowgreen", 154, 205, 50},
};
// clang-format on

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One rgb() component, 0..1: a number of 0..255 or a percentage, clamped as CSS does.
double RgbComponent(const std::string& text, const std::string& value) {
    std::string number = text;
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back()))) number.pop_back();
    const bool percent = !number.empty() && number.back() == '%';
    if (percent) number.pop_back();
    const double v = Number(number, "colour \"" + value + "\"");
    return percent ? std::clamp(v, 0.0, 100.0) / 100 : std::clamp(v, 0.0, 255.0) / 255;
}

// A CSS colour as SVG 1.1 and CSS 3 write it: #rgb, #rrggbb, rgb() of
// numbers or percentages, or a keyword (any case). An ICC colour after it is
// ignored, as the sRGB one is its fallback.
Color ParseColor(const std::string& text) {
    // #rrggbb, as most drawings write every colour, without the copies below.
    if (text.size() == 7 && text[0] == '#') {
        int d[6];
        bool hex = true;
        for (size_t i = 0; i < 6; ++i) hex = (d[i] = HexDigit(text[i + 1])) >= 0 && hex;
        if (hex) return Color::Rgb((d[0] * 16 + d[1]) / 255.0, (d[2] * 16 + d[3]) / 255.0, (d[4] * 16 + d[5]) / 255.0);
    }
    std::string value = text.substr(0, text.find("icc-color("));
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    const std::string lower = Lower(value);
    if (!value.empty() && value[0] == '#') {
        const std::string hex = value.substr(1);
        int d[6];
        for (size_t i = 0; i < hex.size() && i < 6; ++i) d[i] = HexDigit(hex[i]);
        if (hex.size() == 3 && d[0] >= 0 && d[1] >= 0 && d[2] >= 0)
            return Color::Rgb(d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0);
        if (hex.size() == 6 && std::all_of(d, d + 6, [](int x) { return x >= 0; }))
            return Color::Rgb((d[0] * 16 + d[1]) / 255.0, (d[2] * 16 + d[3]) / 255.0, (d[4] * 16 + d[5]) / 255.0);
        throw SvgValueError("bad colour \"" + value + "\"");
    }
    if (lower.rfind("rgb", 0) == 0 && value.back() == ')') {
        const size_t open = value.find('(');
        if (open == std::string::npos || value.find_first_not_of(" \t", 3) != open)
            throw SvgValueError("bad colour \"" + value + "\"");
        const std::string inside = value.substr(open + 1, value.size() - open - 2);
        std::vector<std::string> parts;
        for (size_t from = 0;;) {
            const size_t comma = inside.find(',', from);
            parts.push_back(inside.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        if (parts.size() != 3) throw SvgValueError("bad colour \"" + value + "\"");
        return Color::Rgb(RgbComponent(parts[0], value), RgbComponent(parts[1], value), RgbComponent(parts[2], value));
    }
    for (const NamedColor& n : kNamedColors) {
        if (lower == n.name) return Color::Rgb(n.r / 255.0, n.g / 255.0, n.b / 255.0);
    }
    throw SvgValueError("unsupported colour \"" + value + "\"");
}

// A paint value: sets on/off and the colour; "currentColor" paints the
// inherited "color" property, gradients and patterns (url) paint black, as
// the reader keeps no paint servers; "transparent" and a marker's context
// paints, outside a marker, paint nothing; "inherit" keeps what it has.
void ParsePaint(std::string value, bool* on, Color* color, const std::optional<Color>& current) {
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(0, 1);
    if (value == "inherit") return;
    if (value == "none" || value == "transparent" || value == "context-fill" || value == "context-stroke") {
        *on = false;
        return;
    }
    if (value == "currentColor") {
        *on = true;
        *color = current.value_or(Color::Rgb(0, 0, 0));
        return;
    }
    if (value.rfind("url(", 0) == 0) {
        *on = true;
        *color = Color::Rgb(0, 0, 0);
        return;
    }
    *color = ParseColor(value);
    *on = true;
}

// The presentation properties the reader takes, by their index in Properties.
// clang-format off
enum Property { kColorProperty, kFill, kStroke, kStrokeWidth, kDisplay, kVisibility, kFillRule, kStrokeLinecap,
                kStrokeLinejoin, kStrokeMiterlimit, kStrokeDasharray, kStrokeDashoffset, kFont, kFontSize, kFontFamily,
                kFontWeight, kFontStyle, kFontStretch, kTextAnchor, kLetterSpacing, kWordSpacing, kXmlSpace,
                kPropertyCount };
constexpr std::string_view kPresentation[kPropertyCount] = {
    "color", "fill", "stroke", "stroke-width", "display", "visibility", "fill-rule", "stroke-linecap",
    "stroke-linejoin", "stroke-miterlimit", "stroke-dasharray", "stroke-dashoffset", "font", "font-size",
    "font-family", "font-weight", "font-style", "font-stretch", "text-anchor", "letter-spacing", "word-spacing",
    "xml:space"};
// clang-format on

// The properties of an element: presentation attributes, then the style
// property, which wins. A table by property, as every element has one.
class Properties {
public:
    explicit Properties(const pugi::xml_node& node) {
        const char* style = nullptr;
        // One pass over the attributes; the first of a repeated name counts.
        const std::string_view ownPrefix = kOwnPrefix;
        for (const pugi::xml_attribute a : node.attributes()) {
            const std::string_view name = a.name();
            if (name == "style") {
                if (style == nullptr) style = a.value();
            } else if (const int at = IndexOf(name); at >= 0 && !set_[at]) {
                Set(at, a.value());
            } else if (name.size() > ownPrefix.size() && name[ownPrefix.size()] == ':' &&
                       name.compare(0, ownPrefix.size(), ownPrefix) == 0) {
                own_ = true;
            }
        }
        auto trim = [](std::string_view s) {
            while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
            while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
            return s;
        };
        for (std::string_view rest = style != nullptr ? style : ""; !rest.empty();) {
            const size_t semicolon = rest.find(';');
            const std::string_view item = rest.substr(0, semicolon);
            rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
            const size_t colon = item.find(':');
            if (colon == std::string_view::npos) continue;
            if (const int at = IndexOf(trim(item.substr(0, colon))); at >= 0) Set(at, trim(item.substr(colon + 1)));
        }
    }
    // The property's value; nullptr when the element does not give it.
    const std::string* Find(Property which) const { return set_[which] ? &values_[which] : nullptr; }
    // Whether the element carries any of the project's own attributes: the
    // drawings of other programs carry none, and then none is looked up.
    bool HasOwnAttributes() const { return own_; }

private:
    static int IndexOf(std::string_view name) {
        for (int i = 0; i < kPropertyCount; ++i) {
            if (kPresentation[i] == name) return i;
        }
        return -1;
    }
    void Set(int at, std::string_view value) {
        values_[at].assign(value);
        set_[at] = true;
    }

    std::string values_[kPropertyCount];
    bool set_[kPropertyCount] = {};
    bool own_ = false;
};

// Our own colour record, where the writer left one: kind and values beside
// the RGB an SVG viewer shows.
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

// One keyword of a property out of its table; the value it has so far for
// anything else ("inherit" among them), as SVG ignores a value it does not know.
template <class Value, size_t N>
Value Keyword(const std::string& text, const std::pair<const char*, Value> (&table)[N], Value current) {
    for (const auto& [word, value] : table) {
        if (text == word) return value;
    }
    return current;
}

// The values the reader drops: how many, and the first, for one warning.
struct Dropped {
    int count = 0;
    std::string first;
    void Add(const std::string& what) {
        if (count++ == 0) first = what;
    }
};

// CSS's absolute font-size keywords, as factors of "medium" (16 px).
constexpr std::pair<const char*, double> kFontSizeKeywords[] = {
    {"xx-small", 3.0 / 5}, {"x-small", 3.0 / 4}, {"small", 8.0 / 9}, {"medium", 1},
    {"large", 6.0 / 5},    {"x-large", 3.0 / 2}, {"xx-large", 2},     {"xxx-large", 3}};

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

// The first family of a font-family list, without quotes.
std::string FontFamily(const std::string& text) {
    std::string first = text.substr(0, text.find(','));
    auto strip = [](std::string& t) {
        while (!t.empty() &&
               (std::isspace(static_cast<unsigned char>(t.back())) || t.back() == '\'' || t.back() == '"'))
            t.pop_back();
        while (!t.empty() &&
               (std::isspace(static_cast<unsigned char>(t.front())) || t.front() == '\'' || t.front() == '"'))
            t.erase(0, 1);
    };
    strip(first);
    return first;
}

constexpr std::pair<const char*, int> kFontStyles[] = {{"normal", 0}, {"italic", 1}, {"oblique", 2}};
constexpr std::pair<const char*, int> kFontStretches[] = {
    {"ultra-condensed", 0}, {"extra-condensed", 1}, {"condensed", 2}, {"semi-condensed", 3}, {"normal", 4},
    {"semi-expanded", 5},   {"expanded", 6},        {"extra-expanded", 7}, {"ultra-expanded", 8}};
constexpr std::pair<const char*, int> kAnchors[] = {{"start", 0}, {"middle", 1}, {"end", 2}};

// The font shorthand: [style] [variant] [weight] [stretch] size[/line-height] family.
void ReadFontShorthand(const std::string& text, Inherited* in, const LengthBase& viewport) {
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        bool found = false;
        for (const auto& [name, value] : kFontStyles) {
            if (word == name) in->text.style = value, found = true;
        }
        for (const auto& [name, value] : kFontStretches) {
            if (word == name && word != "normal") in->text.stretch = value, found = true;
        }
        if (found || word == "small-caps") continue;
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

// Fill rule, caps, joins, miter limit and dashes, as SVG gives them. Values
// SVG calls in error are ignored, as SVG viewers do.
void ReadStrokeShape(const Properties& props, Inherited* in, const LengthBase& base) {
    static constexpr std::pair<const char*, bool> kRules[] = {{"nonzero", false}, {"evenodd", true}};
    static constexpr std::pair<const char*, LineCap> kCaps[] = {
        {"butt", LineCap::Butt}, {"round", LineCap::Round}, {"square", LineCap::Square}};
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

// The properties of an element over those it inherits. A value that cannot
// be read is dropped (counted in `dropped`); a number beyond the reader's
// limits still refuses the file.
Inherited Inherit(const pugi::xml_node& node, const Inherited& outer, const LengthBase& viewport, Dropped* dropped) {
    Inherited in = outer;
    if (pugi::xml_attribute t = node.attribute("transform")) in.matrix = ParseTransform(t.value()).Then(outer.matrix);
    const Properties props(node);
    auto read = [&](Property which, auto&& take) {
        const std::string* v = props.Find(which);
        if (v == nullptr || *v == "inherit" || v->empty()) return;
        try {
            take(*v);
        } catch (const SvgValueError& e) {
            dropped->Add(std::string(kPresentation[which]) + ": " + e.what());
        }
    };
    // The font comes first: em lengths of the element are of its own font size.
    read(kFont, [&](const std::string& v) { ReadFontShorthand(v, &in, viewport); });
    read(kFontSize, [&](const std::string& v) { in.fontSize = FontSize(v, outer.fontSize, viewport); });
    LengthBase base = viewport;
    base.fontSize = in.fontSize;
    read(kColorProperty, [&](const std::string& v) {
        if (v != "currentColor") in.color = ParseColor(v);
    });
    read(kFill, [&](const std::string& v) { ParsePaint(v, &in.style.fill, &in.style.fillColor, in.color); });
    read(kStroke, [&](const std::string& v) { ParsePaint(v, &in.style.stroke, &in.style.strokeColor, in.color); });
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
    in.ownAttributes = props.HasOwnAttributes();
    if (in.ownAttributes) {
        ReadOwnColor(node, "fill", &in.style.fillColor);
        ReadOwnColor(node, "stroke", &in.style.strokeColor);
    }
    if (const std::string* v = props.Find(kDisplay); v != nullptr && *v == "none") in.hidden = true;
    // Widths and dashes scale with the matrix: by the square root of its
    // determinant, which is the scale of a uniform one.
    const Matrix& m = in.matrix;
    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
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

// ---- Path data -----------------------------------------------------------------------------

// Subpaths in user space as cubic pieces, before the matrix.
struct Subpath {
    std::vector<Point> points;  // p0, then (c1, c2, p) per curve
    std::vector<bool> smooth;   // per anchor: the path runs smoothly through it
    bool closed = false;
};

void ArcToCubics(Subpath* sp, Point p0, double rx, double ry, double angle, bool large, bool sweep, Point p1) {
    if (Near(p0, p1)) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx < 1e-12 || ry < 1e-12) {
        sp->points.insert(sp->points.end(), {p0, p1, p1});
        sp->smooth.push_back(false);
        return;
    }
    const double phi = angle * M_PI / 180;
    const double cs = std::cos(phi), sn = std::sin(phi);
    const double dx = (p0.h - p1.h) / 2, dy = (p0.v - p1.v) / 2;
    const double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double coef = std::sqrt(std::max(0.0, num / den));
    if (large == sweep) coef = -coef;
    const double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    const double cx = cs * cx1 - sn * cy1 + (p0.h + p1.h) / 2;
    const double cy = sn * cx1 + cs * cy1 + (p0.v + p1.v) / 2;
    auto angleOf = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double t1 = angleOf(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double dt = angleOf((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    if (!sweep && dt > 0) dt -= 2 * M_PI;
    if (sweep && dt < 0) dt += 2 * M_PI;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(dt) / (M_PI / 2) - 1e-9)));
    const double step = dt / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto at = [&](double t) {
        return Point{cx + rx * std::cos(t) * cs - ry * std::sin(t) * sn,
                     cy + rx * std::cos(t) * sn + ry * std::sin(t) * cs};
    };
    auto deriv = [&](double t) {
        return Point{-rx * std::sin(t) * cs - ry * std::cos(t) * sn, -rx * std::sin(t) * sn + ry * std::cos(t) * cs};
    };
    double t = t1;
    Point from = p0;
    for (int i = 0; i < pieces; ++i) {
        const double t2 = t + step;
        const Point d1 = deriv(t), d2 = deriv(t2);
        const Point to = i == pieces - 1 ? p1 : at(t2);
        sp->points.push_back(Point{from.h + k * d1.h, from.v + k * d1.v});
        sp->points.push_back(Point{to.h - k * d2.h, to.v - k * d2.v});
        sp->points.push_back(to);
        sp->smooth.push_back(i + 1 < pieces);  // the joins inside one arc are smooth
        from = to;
        t = t2;
    }
}

std::vector<Subpath> ParsePathData(const std::string& d) {
    std::vector<Subpath> out;
    const char* s = d.c_str();
    const char* end = s + d.size();
    const std::string where = "path data";
    Point cur, start, lastCtrl;
    char prev = 0;
    char cmd = 0;
    auto current = [&]() -> Subpath& {
        if (out.empty() || out.back().closed) {
            // Drawing on after a close starts a new subpath at the closing point.
            out.push_back(Subpath{});
            out.back().points.reserve(kSubpathReserve);
            out.back().points.push_back(cur);
            out.back().smooth.push_back(false);
            start = cur;
        }
        return out.back();
    };
    auto num = [&]() {
        double v = 0;
        if (!NextNumber(s, end, &v, where))
            throw SvgError("missing number in path data after '" + std::string(1, cmd) + "'");
        return v;
    };
    auto flag = [&]() {
        s = SkipSeparators(s, end);
        if (s >= end || (*s != '0' && *s != '1')) throw SvgError("bad arc flag in path data");
        return *s++ == '1';
    };
    // smoothStart: an S or T command, whose reflected control point makes the
    // anchor it starts from smooth.
    auto cubic = [&](Point c1, Point c2, Point p, bool smoothStart) {
        Subpath& sp = current();
        if (smoothStart) sp.smooth.back() = true;
        sp.points.insert(sp.points.end(), {c1, c2, p});
        sp.smooth.push_back(false);
        lastCtrl = c2;
        cur = p;
    };
    while (true) {
        s = SkipSeparators(s, end);
        if (s >= end) break;
        if (std::isalpha(static_cast<unsigned char>(*s))) {
            cmd = *s++;
        } else if (cmd == 0) {
            throw SvgError("path data does not start with a command");
        } else if (cmd == 'M') {
            cmd = 'L';  // numbers after a moveto are linetos
        } else if (cmd == 'm') {
            cmd = 'l';
        } else if (cmd == 'Z' || cmd == 'z') {
            throw SvgError("numbers after a closepath in path data");
        }
        const bool rel = std::islower(static_cast<unsigned char>(cmd));
        const Point base = rel ? cur : Point{0, 0};
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        if (prev == 0 && upper != 'M') throw SvgError("path data does not start with a moveto");
        switch (upper) {
            case 'M': {
                const double x = num(), y = num();
                cur = Point{base.h + x, base.v + y};
                out.push_back(Subpath{});
                out.back().points.reserve(kSubpathReserve);
                out.back().points.push_back(cur);
                out.back().smooth.push_back(false);
                start = cur;
                break;
            }
            case 'L': {
                const double x = num(), y = num();
                const Point p{base.h + x, base.v + y};
                cubic(cur, p, p, false);
                break;
            }
            case 'H': {
                const Point p{base.h + num(), cur.v};
                cubic(cur, p, p, false);
                break;
            }
            case 'V': {
                const Point p{cur.h, (rel ? cur.v : 0) + num()};
                cubic(cur, p, p, false);
                break;
            }
            case 'C': {
                const double x1 = num(), y1 = num(), x2 = num(), y2 = num(), x = num(), y = num();
                cubic({base.h + x1, base.v + y1}, {base.h + x2, base.v + y2}, {base.h + x, base.v + y}, false);
                break;
            }
            case 'S': {
                const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(prev)));
                const Point c1 = (p == 'C' || p == 'S') ? Point{2 * cur.h - lastCtrl.h, 2 * cur.v - lastCtrl.v} : cur;
                const double x2 = num(), y2 = num(), x = num(), y = num();
                cubic(c1, {base.h + x2, base.v + y2}, {base.h + x, base.v + y}, true);
                break;
            }
            case 'Q':
            case 'T': {
                Point q;
                const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(prev)));
                if (upper == 'Q') {
                    const double x1 = num(), y1 = num();
                    q = Point{base.h + x1, base.v + y1};
                } else {
                    q = (p == 'Q' || p == 'T') ? Point{2 * cur.h - lastCtrl.h, 2 * cur.v - lastCtrl.v} : cur;
                }
                const double x = num(), y = num();
                const Point to{base.h + x, base.v + y};
                const Point from = cur;
                cubic({from.h + 2.0 / 3 * (q.h - from.h), from.v + 2.0 / 3 * (q.v - from.v)},
                      {to.h + 2.0 / 3 * (q.h - to.h), to.v + 2.0 / 3 * (q.v - to.v)}, to, upper == 'T');
                lastCtrl = q;  // reflection of T works on the quadratic control point
                break;
            }
            case 'A': {
                const double rx = num(), ry = num(), angle = num();
                const bool large = flag(), sweep = flag();
                const double x = num(), y = num();
                const Point to{base.h + x, base.v + y};
                ArcToCubics(&current(), cur, rx, ry, angle, large, sweep, to);
                cur = to;
                lastCtrl = cur;
                break;
            }
            case 'Z': {
                if (!out.empty() && !out.back().closed) {
                    out.back().closed = true;
                    cur = start;
                }
                break;
            }
            default:
                throw SvgError("unknown path command '" + std::string(1, cmd) + "'");
        }
        prev = cmd;
    }
    return out;
}

// ---- Building art ------------------------------------------------------------------------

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

// The project's own attribute: anything but its three words is an error.
ColorModel ColorModelOf(const std::string& text) {
    if (text == "gray") return ColorModel::Gray;
    if (text == "rgb") return ColorModel::RGB;
    if (text == "cmyk") return ColorModel::CMYK;
    throw SvgError("unknown colour model \"" + text + "\"");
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

class Reader {
public:
    Reader(Document* doc) : doc_(doc) {}

    // One line on the values dropped; empty when none was.
    std::string Warning() const {
        std::string warning;
        if (dropped_.count > 0) {
            warning = std::to_string(dropped_.count) + (dropped_.count == 1 ? " style value" : " style values") +
                      " not read and left out (the first: " + dropped_.first + ")";
        }
        if (flowedTexts_ > 0) {
            warning += (warning.empty() ? "" : "; ") + std::to_string(flowedTexts_) +
                       (flowedTexts_ == 1 ? " flowed text is" : " flowed texts are") +
                       " kept but not cut (flowRoot: convert it to text to cut it)";
        }
        return warning;
    }

    void Read(const pugi::xml_node& svg) {
        if (std::strcmp(svg.name(), "svg") != 0) throw SvgError("the file's root element is not <svg>");
        // Elements by id, for <use>, the first in document order where two share one.
        // A walk of the tree without recursion, as deep as the file nests: an
        // XPath query costs several times as much.
        for (pugi::xml_node node = svg; node;) {
            if (node.type() == pugi::node_element) {
                if (const pugi::xml_attribute id = node.attribute("id")) ids_.emplace(id.value(), node);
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
        viewport_.viewportWidth = width / kPointsPerPx;
        viewport_.viewportHeight = height / kPointsPerPx;
        if (box.size() == 4) {
            if (box[2] <= 0 || box[3] <= 0) throw SvgError("bad viewBox");
            viewport_.viewportWidth = box[2];
            viewport_.viewportHeight = box[3];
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
        doc_->width = width;
        doc_->height = height;
        // Document points: v upward from the bottom edge.
        top.matrix = top.matrix.Then(Matrix{1, 0, 0, -1, 0, height});
        top = Inherit(svg, top, viewport_, &dropped_);

        if (const pugi::xml_attribute model = svg.attribute(OwnName("color-model").c_str())) {
            doc_->colorModel = ColorModelOf(model.value());
        }
        LayerId loose = 0;  // the layer for drawing outside any layer group
        for (pugi::xml_node child : svg.children()) {
            if (child.type() != pugi::node_element) continue;
            if (child.name() == OwnName("spot")) {
                ReadSpot(child);
            } else if (child.name() == OwnName("swatch")) {
                Swatch swatch;
                swatch.id = doc_->nextSwatchId++;
                swatch.name = child.attribute("name").value();
                swatch.color.kind = Color::Kind::None;
                ReadOwnColor(child, "color", &swatch.color);
                doc_->swatches.push_back(swatch);
            } else if (IsLayer(child)) {
                ReadLayer(child, top);
            } else if (IsDrawing(child)) {
                if (loose == 0)
                    loose = doc_->InsertLayer(doc_->LayerCount(), "Layer " + std::to_string(doc_->LayerCount() + 1));
                ReadElement(child, top, loose, 0, 1);
            }
        }
        if (doc_->LayerCount() == 0) doc_->InsertLayer(0, "Layer 1");
        // Read lowest first, as SVG paints; the document keeps children top first.
        doc_->ReverseChildren();
    }

private:
    // A spot colour the writer listed: name, definition kind, values, spot flag.
    void ReadSpot(const pugi::xml_node& node) {
        SpotColor spot;
        spot.name = node.attribute("name").value();
        if (spot.name.empty()) throw SvgError("spot colour without a name");
        spot.rgb = std::strcmp(node.attribute("definition").value(), "rgb") == 0;
        spot.spot = std::strcmp(node.attribute("spot").value(), "0") != 0;
        const std::vector<double> v = NumberList(node.attribute("values").value(), "spot colour values");
        if (v.size() != 4) throw SvgError("bad spot colour values of \"" + spot.name + "\"");
        std::copy(v.begin(), v.end(), spot.values);
        if (const size_t index = doc_->FindSpot(spot.name); index != 0) {
            doc_->spots[index - 1] = spot;
        } else {
            doc_->spots.push_back(spot);
        }
    }

    static bool IsLayer(const pugi::xml_node& node) {
        if (std::strcmp(node.name(), "g") != 0) return false;
        if (std::strcmp(node.attribute(OwnName("layer").c_str()).value(), "1") == 0) return true;
        return std::strcmp(node.attribute("inkscape:groupmode").value(), "layer") == 0;
    }

    static bool IsDrawing(const pugi::xml_node& node) {
        static const char* const kSkipped[] = {"defs", "metadata", "title", "desc", "style", "script",
                                               "sodipodi:namedview", "linearGradient", "radialGradient",
                                               "clipPath", "mask", "pattern", "marker", "filter", "symbol"};
        const char* name = node.name();
        if (std::strcmp(name, "path") == 0 || std::strcmp(name, "g") == 0) return true;  // most elements
        for (const char* skipped : kSkipped) {
            if (std::strcmp(name, skipped) == 0) return false;
        }
        // Other programs' own elements (with a prefix) draw nothing.
        return std::strchr(name, ':') == nullptr;
    }

    void ReadLayer(const pugi::xml_node& g, const Inherited& outer, LayerId parent = 0, int depth = 1) {
        if (depth > kMaxDepth) throw SvgError("layers nested deeper than " + std::to_string(kMaxDepth));
        std::string title = g.attribute(OwnName("title").c_str()).value();
        if (title.empty()) title = g.attribute("inkscape:label").value();
        if (title.empty()) title = g.attribute("id").value();
        if (title.empty()) title = "Layer " + std::to_string(doc_->LayerCount() + 1);
        // Layers are written top first; SVG paints bottom first. A sublayer
        // goes in lowest first like the art around it.
        const LayerId id = parent == 0 ? doc_->InsertLayer(0, title) : doc_->InsertSublayer(parent, false, title);
        Layer* layer = doc_->GetLayer(id);
        if (const pugi::xml_attribute c = g.attribute(OwnName("color").c_str())) {
            const std::vector<double> rgb = NumberList(c.value(), "layer colour");
            if (rgb.size() != 3) throw SvgError("bad layer colour \"" + std::string(c.value()) + "\"");
            for (int i = 0; i < 3; ++i)
                layer->color[i] = static_cast<uint16_t>(std::clamp(rgb[static_cast<size_t>(i)], 0.0, 65535.0));
        }
        Inherited in = Inherit(g, outer, viewport_, &dropped_);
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

    // The own attributes Finish takes: user attributes, flags, blending,
    // overprints, output resolution, miter limit and the art's kind.
    static void ReadOwnAttributes(Art* art, PathStyle* styleOut, const pugi::xml_node& node) {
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

    void Finish(ArtId id, const pugi::xml_node& node, const Inherited& in) {
        Art* art = doc_->GetArt(id);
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
                dropped_.Add(std::string("opacity: ") + e.what());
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
            if (c->kind != Color::Kind::Spot || doc_->FindSpot(c->name) != 0) continue;
            SpotColor spot;
            spot.name = c->name;
            spot.rgb = c->spotRgb;
            std::copy(std::begin(c->values), std::end(c->values), spot.values);
            doc_->spots.push_back(spot);
        }
    }

    // Art styled as the art before it shares that art's style, as copies do.
    void SetStyle(Art* art, PathStyle style) { art->style.WriteSharing(std::move(style), &lastStyle_); }

    void AddPath(const Subpath& sp, const std::string& corners, const Inherited& in, LayerId layer, ArtId parent,
                 ArtId* made) {
        const ArtId id = doc_->NewArt(ArtType::Path, layer, parent);
        if (made) *made = id;
        Art* art = doc_->GetArt(id);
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

    void AddSubpaths(const std::vector<Subpath>& subs, const pugi::xml_node& node, const Inherited& in, LayerId layer,
                     ArtId parent) {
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
        const ArtId compound = doc_->NewArt(ArtType::CompoundPath, layer, parent);
        SetStyle(doc_->GetArt(compound), in.style);
        Inherited inner = in;
        inner.hidden = false;
        for (size_t i = 0; i < subs.size(); ++i) AddPath(subs[i], corners[i], inner, layer, compound, nullptr);
        Finish(compound, node, in);
    }

    void ReadElement(const pugi::xml_node& node, const Inherited& outer, LayerId layer, ArtId parent, int depth) {
        if (IsLeafPlace(node)) {
            // The group the writer put around text or an image to keep it in
            // place: its transform and inherited style, but no art of its own.
            const Inherited in = Inherit(node, outer, viewport_, &dropped_);
            for (pugi::xml_node child : node.children()) {
                if (child.type() == pugi::node_element && IsDrawing(child))
                    ReadElement(child, in, layer, parent, depth + 1);
            }
            return;
        }
        const std::string name = node.name();
        // Only what holds other elements recurses: a shape at the deepest group's level is read.
        const bool holdsElements = name == "g" || name == "a" || name == "svg" || name == "switch" || name == "use";
        if (holdsElements && depth > kMaxDepth)
            throw SvgError("groups nested deeper than " + std::to_string(kMaxDepth));
        const std::string where = "<" + name + ">";
        const Inherited in = Inherit(node, outer, viewport_, &dropped_);
        const LengthBase base = Base(in);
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
                Matrix{1, 0, 0, 1, AttrNumber(node, "x", 0, Axis::X, base), AttrNumber(node, "y", 0, Axis::Y, base)}
                    .Then(in.matrix);
            const ArtId group = doc_->NewArt(ArtType::Group, layer, parent);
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
            const ArtId group = doc_->NewArt(ArtType::Group, layer, parent);
            Finish(group, node, in);
            if (doc_->GetArt(group)->type == ArtType::Unknown) return;  // holds nothing the host describes
            Inherited inner = in;
            inner.hidden = false;
            for (pugi::xml_node child : node.children()) {
                if (child.type() == pugi::node_element && IsDrawing(child))
                    ReadElement(child, inner, layer, group, depth + 1);
            }
            return;
        }
        if (name == "path") {
            AddSubpaths(ParsePathData(node.attribute("d").value()), node, in, layer, parent);
            return;
        }
        if (name == "rect") {
            const double x = AttrNumber(node, "x", 0, Axis::X, base), y = AttrNumber(node, "y", 0, Axis::Y, base);
            const double w = AttrNumber(node, "width", 0, Axis::X, base),
                         h = AttrNumber(node, "height", 0, Axis::Y, base);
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
                d << "M" << x + rx << "," << y << " H" << x + w - rx << " A" << rx << "," << ry << " 0 0 1 " << x + w
                  << "," << y + ry << " V" << y + h - ry << " A" << rx << "," << ry << " 0 0 1 " << x + w - rx << ","
                  << y + h << " H" << x + rx << " A" << rx << "," << ry << " 0 0 1 " << x << "," << y + h - ry << " V"
                  << y + ry << " A" << rx << "," << ry << " 0 0 1 " << x + rx << "," << y << " Z";
            } else {
                d << "M" << x << "," << y << " H" << x + w << " V" << y + h << " H" << x << " Z";
            }
            AddSubpaths(ParsePathData(d.str()), node, in, layer, parent);
            return;
        }
        if (name == "circle" || name == "ellipse") {
            const double cx = AttrNumber(node, "cx", 0, Axis::X, base), cy = AttrNumber(node, "cy", 0, Axis::Y, base);
            const double rx = name == "circle" ? AttrNumber(node, "r", 0, Axis::Other, base)
                                               : AttrNumber(node, "rx", 0, Axis::X, base);
            const double ry = name == "circle" ? rx : AttrNumber(node, "ry", 0, Axis::Y, base);
            if (rx < 0 || ry < 0) throw SvgError("negative radius in " + where);
            if (rx == 0 || ry == 0) return;
            std::ostringstream d;
            d.precision(17);
            d << "M" << cx + rx << "," << cy << " A" << rx << "," << ry << " 0 0 1 " << cx << "," << cy + ry << " A"
              << rx << "," << ry << " 0 0 1 " << cx - rx << "," << cy << " A" << rx << "," << ry << " 0 0 1 " << cx
              << "," << cy - ry << " A" << rx << "," << ry << " 0 0 1 " << cx + rx << "," << cy << " Z";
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
        if (name == "text" || name == "image" || name == "flowRoot") {
            const ArtId id = doc_->NewArt(name == "image" ? ArtType::Placed : ArtType::Text, layer, parent);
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
            Art* art = doc_->GetArt(id);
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
                if (name == "text") {
                    LayOut(node, in, &leaf);
                } else {
                    ++flowedTexts_;
                    leaf.text = TextOf(node);
                }
            }
            Finish(id, node, in);
            return;
        }
        throw SvgError("unsupported element " + where);
    }

    // A <use>: the element it names, drawn as a group moved by x, y; a
    // symbol's content is drawn without its viewBox. A name that is not in
    // the file draws nothing, as in SVG; a reference back into itself is refused.
    void ReadUse(const pugi::xml_node& node, const Inherited& in, LayerId layer, ArtId parent, int depth) {
        const LengthBase base = Base(in);
        std::string href = node.attribute("xlink:href").value();
        if (href.empty()) href = node.attribute("href").value();
        if (href.size() < 2 || href[0] != '#') return;
        const auto it = ids_.find(href.substr(1));
        if (it == ids_.end()) return;
        const pugi::xml_node target = it->second;
        for (pugi::xml_node up = node; up; up = up.parent()) {
            if (up == target) throw SvgError("<use> refers to an element around itself: " + href);
        }
        if (std::find(using_.begin(), using_.end(), target) != using_.end()) {
            throw SvgError("<use> references loop through " + href);
        }
        Inherited inner = in;
        inner.matrix =
            Matrix{1, 0, 0, 1, AttrNumber(node, "x", 0, Axis::X, base), AttrNumber(node, "y", 0, Axis::Y, base)}.Then(
                in.matrix);
        const ArtId group = doc_->NewArt(ArtType::Group, layer, parent);
        Finish(group, node, in);
        inner.hidden = false;
        using_.push_back(target);
        if (std::strcmp(target.name(), "symbol") == 0) {
            const Inherited symbol = Inherit(target, inner, viewport_, &dropped_);
            for (pugi::xml_node child : target.children()) {
                if (child.type() == pugi::node_element && IsDrawing(child))
                    ReadElement(child, symbol, layer, group, depth + 1);
            }
        } else if (IsDrawing(target)) {
            ReadElement(target, inner, layer, group, depth + 1);
        }
        using_.pop_back();
    }

    static bool IsLeafPlace(const pugi::xml_node& node) {
        return std::strcmp(node.name(), "g") == 0 &&
               std::strcmp(node.attribute(OwnName("leaf").c_str()).value(), "1") == 0;
    }

    // The font, spacing and paint a text inherits, as a style property the
    // writer puts on the group around it.
    static std::string InheritedText(const Inherited& in) {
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
        return "font-family:'" + family + "';font-size:" + num(in.fontSize) +
               "px;font-weight:" + std::to_string(t.weight) + ";font-style:" + kStyles[std::clamp(t.style, 0, 2)] +
               ";font-stretch:" + kStretches[std::clamp(t.stretch, 0, 8)] +
               ";text-anchor:" + kAnchorNames[std::clamp(t.anchor, 0, 2)] + ";letter-spacing:" + num(t.letterSpacing) +
               "px;word-spacing:" + num(t.wordSpacing) + "px;fill:" + paint(in.style.fill, in.style.fillColor) +
               ";stroke:" + paint(in.style.stroke, in.style.strokeColor) + ";stroke-width:" + num(in.strokeWidth) +
               "px";
    }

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
            LengthBase base = Base(in);
            base.viewportWidth = base.viewportHeight = length;  // % of the path's length
            line.startOffset = Length(offset, "<textPath startOffset>", Axis::X, base);
        }
        return line;
    }

    void CollectText(const pugi::xml_node& node, const Inherited& in, int path, std::vector<RawCharacter>* out,
                     std::vector<PositionLists>* lists, std::vector<TextPathLine>* paths, int depth) {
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
            const Inherited inner = Inherit(child, in, viewport_, &dropped_);
            if (inner.hidden) continue;
            int innerPath = path;
            if (name == "textPath") {
                std::string href = child.attribute("xlink:href").value();
                if (href.empty()) href = child.attribute("href").value();
                const auto it = href.size() > 1 && href[0] == '#' ? ids_.find(href.substr(1)) : ids_.end();
                if (it == ids_.end() || std::strcmp(it->second.name(), "path") != 0) continue;  // not drawn, as in SVG
                paths->push_back(PathLine(it->second, child, in));
                innerPath = static_cast<int>(paths->size()) - 1;
            }
            PositionLists positions;
            positions.begin = out->size();
            const LengthBase base = Base(inner);
            if (name == "tspan") {
                positions.x = LengthList(child, "x", Axis::X, base);
                positions.y = LengthList(child, "y", Axis::Y, base);
                positions.dx = LengthList(child, "dx", Axis::X, base);
                positions.dy = LengthList(child, "dy", Axis::Y, base);
            }
            const size_t at = lists->size();
            lists->push_back(std::move(positions));
            CollectText(child, inner, innerPath, out, lists, paths, depth + 1);
            (*lists)[at].end = out->size();
        }
    }

    // The text's glyph outlines in document points.
    void LayOut(const pugi::xml_node& node, const Inherited& in, LeafContent* leaf) {
        std::vector<RawCharacter> raw;
        std::vector<PositionLists> lists(1);
        std::vector<TextPathLine> paths;
        const LengthBase base = Base(in);
        lists[0].x = LengthList(node, "x", Axis::X, base);
        lists[0].y = LengthList(node, "y", Axis::Y, base);
        lists[0].dx = LengthList(node, "dx", Axis::X, base);
        lists[0].dy = LengthList(node, "dy", Axis::Y, base);
        CollectText(node, in, -1, &raw, &lists, &paths, 1);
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

    LengthBase Base(const Inherited& in) const {
        LengthBase base = viewport_;
        base.fontSize = in.fontSize;
        return base;
    }

    Document* doc_;
    LengthBase viewport_;  // the root's viewport in user units
    Dropped dropped_;
    int flowedTexts_ = 0;  // flowed texts read: kept, not laid out
    Shared<PathStyle> lastStyle_;  // the style SetStyle gave last
    std::map<std::string, pugi::xml_node> ids_;
    std::vector<pugi::xml_node> using_;  // the <use> targets being read, innermost last
};

}  // namespace

bool ReadSvg(const std::string& text, Document* doc, std::string* error, std::string* warning) {
    *doc = Document{};
    if (warning) warning->clear();
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed =
        xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        if (error)
            *error = std::string("not well-formed XML at byte ") + std::to_string(parsed.offset) + ": " +
                     parsed.description();
        return false;
    }
    try {
        Reader reader(doc);
        reader.Read(xml.document_element());
        if (warning) *warning = reader.Warning();
        return true;
    } catch (const SvgError& e) {
        if (error) *error = e.what();
    }
    *doc = Document{};
    return false;
}

namespace {

// The gzip stream inflated, at most kMaxInflated bytes; false when it is not whole.
constexpr size_t kMaxInflated = size_t{1} << 31;
bool Inflate(const std::string& packed, std::string* text) {
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(std::min(packed.size(), size_t{UINT32_MAX}));
    text->clear();
    int status = Z_OK;
    char chunk[1 << 16];
    while (status == Z_OK && text->size() < kMaxInflated) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        text->append(chunk, sizeof chunk - z.avail_out);
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

}  // namespace

bool ReadSvgFile(const std::string& path, Document* doc, std::string* error, std::string* warning) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *doc = Document{};
        if (error) *error = "cannot open " + path;
        return false;
    }
    // Read whole into a string of the file's size: a string stream grows by
    // doubling and copies again at the end, fresh memory three times over.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<size_t>(in.gcount()));
    } else {
        // No size to ask (a pipe): as it comes.
        in.clear();
        std::ostringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    // gzip's magic bytes: a compressed SVG (.svgz).
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x1f &&
        static_cast<unsigned char>(text[1]) == 0x8b) {
        std::string inflated;
        if (!Inflate(text, &inflated)) {
            *doc = Document{};
            if (error) *error = path + ": a compressed SVG (.svgz) that does not unpack whole";
            return false;
        }
        text = std::move(inflated);
    }
    std::string dropped;
    if (!ReadSvg(text, doc, error, &dropped)) {
        if (error) *error = path + ": " + *error;
        return false;
    }
    if (!dropped.empty()) {
        if (warning) *warning = path + ": " + dropped;
        else std::fprintf(stderr, "plexhost: warning: %s: %s\n", path.c_str(), dropped.c_str());
    }
    return true;
}

}  // namespace standin
