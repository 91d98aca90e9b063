// The SVG reader's numbers, lengths and transforms (svg_numbers.h).
// Divisions: numbers; lengths; transforms.
#include "svg_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "svg_names.h"

namespace standin::svg {

// Turns attribute text into checked doubles, lengths and matrices, with no state kept between
// calls. NextNumber is the scanner under everything: single values pass from it through
// NumberAndUnit and Number to Length and AttrNumber, and lists pass through NumberListUpToError
// and NumberList to ParseTransform. Malformed text throws SvgValueError and a number beyond its
// limit throws SvgElementError, both carrying the caller's `where` in the message. Near stands
// apart: it compares two points axis by axis within 1e-9, and a NaN coordinate makes it false.
bool Near(const Point& a, const Point& b) { return std::fabs(a.h - b.h) <= 1e-9 && std::fabs(a.v - b.v) <= 1e-9; }

// ---- Numbers ------------------------------------------------------------------

const char* SkipSeparators(const char* s, const char* end) {
    while (s < end && (*s == ' ' || *s == ',' || *s == '\t' || *s == '\n' || *s == '\r')) ++s;
    // Any run of separators counts as one, so "1,,2" reads as two numbers. Text of separators
    // alone gives `end`.
    return s;
}

namespace {

[[noreturn]] void OutOfRange(const std::string& where, const std::string& value) {
    // The 1e9 is plain text here, not taken from kMaxSvgNumber, so the two have to be changed
    // together.
    throw SvgElementError("number out of range in " + where + ": " + value + " (at most 1e9)");
}

// The number as it was written, for the message: at most 24 characters of it.
std::string Written(const char* start, const char* end) {
    const std::string_view text(start, static_cast<size_t>(end - start));
    // A number of 30 characters is shown as its first 24 and three dots, which keeps a
    // hostile-length literal out of the message.
    return text.size() <= 24 ? std::string(text) : std::string(text.substr(0, 24)) + "...";
}

}  // namespace

double CheckedNumber(double v, const std::string& where) {
    // The finite test is needed for NaN, which compares false with everything and would slip past
    // the magnitude test. Exactly 1e9 still passes.
    if (!std::isfinite(v) || std::fabs(v) > kMaxSvgNumber) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", v);
        OutOfRange(where, value);
    }
    return v;
}

namespace {

// A plain decimal of at most 15 digits, as drawings write coordinates: its
// digits make an integer and its places a power of ten that doubles hold
// exactly, so their one correctly rounded quotient is the correctly rounded
// value from_chars gives. False, reading nothing, for any other number.
bool PlainDecimal(const char*& s, const char* end, double* value) {
    // Indexed by the count of decimal places, at most 15 because the digits are capped at 15. That
    // cap also keeps the integer below 2^53, where doubles are exact.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    int count = 0;
    int places = -1;  // digits after the point; -1 before the point
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            // Leading zeros count too, so 0.000000000000001, with 16 digits, goes to from_chars
            // although its value is simple.
            if (++count > 15) return false;
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
            if (places >= 0) ++places;
        } else if (*p == '.' && places < 0) {
            // A second point ends the number instead of spoiling it: "1.2.3" gives 1.2 and leaves
            // ".3" for the next call, as compact SVG lists require.
            places = 0;
        } else {
            break;
        }
    }
    // An exponent is left to from_chars, which also copes with an e that begins a unit. A lone
    // sign or point has no digits and is refused here.
    if (count == 0 || (p < end && (*p == 'e' || *p == 'E'))) return false;
    // For "12.50" the digits are 1250 and the places 2, so the result is 1250 / 100 = 12.5.
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[places < 0 ? 0 : places];
    *value = negative ? -magnitude : magnitude;
    s = p;
    return true;
}

}  // namespace

bool NextNumber(const char*& s, const char* end, double* value, const std::string& where, double limit) {
    // The caller's position moves past separators even when no number follows. On false it
    // therefore rests at `end` or on the text that stopped the scan, which is how callers tell the
    // two apart.
    s = SkipSeparators(s, end);
    if (s >= end) return false;
    // from_chars does not accept a leading plus, so it is stepped over here.
    const char* start = *s == '+' ? s + 1 : s;
    // from_chars takes "inf" and "nan": only digits, a sign or a point start a number here.
    if (!(std::isdigit(static_cast<unsigned char>(*start)) || *start == '-' || *start == '.')) return false;
    const char* next = start;
    if (!PlainDecimal(next, end, value)) {
        const auto [past, ec] = std::from_chars(start, end, *value);
        if (ec == std::errc::result_out_of_range) {
            // Beyond a double, or nearer to zero than the smallest: the latter is zero.
            const std::string written(start, past);
            // from_chars reports overflow and underflow with the same code and leaves the value
            // unset; strtod tells them apart. "1e400" becomes infinity and throws, "1e-400" comes
            // out far below 1 and is taken as 0.
            if (std::fabs(std::strtod(written.c_str(), nullptr)) >= 1) OutOfRange(where, Written(start, past));
            *value = 0;
        } else if (ec != std::errc()) {
            return false;
        }
        next = past;
    }
    // Written as a negated <= so that NaN fails as well: "-nan" and "-inf" pass the
    // first-character test above because of their sign, and are stopped here.
    if (!(std::fabs(*value) <= limit)) OutOfRange(where, Written(start, next));
    s = next;
    return true;
}

namespace {

// Points per unit of the absolute units; 0 for another unit.
double PointsPerUnit(const std::string& unit) {
    // Units are matched by exact case, and a number without a unit counts as px.
    if (unit.empty() || unit == "px") return kPointsPerPx;
    if (unit == "pt") return 1;
    if (unit == "pc") return 12;
    if (unit == "mm") return 72 / 25.4;
    if (unit == "cm") return 72 / 2.54;
    if (unit == "in") return 72;
    // Q is a quarter of a millimetre: 4 * 25.4 = 101.6 of them make an inch.
    if (unit == "Q") return 72 / 101.6;
    return 0;
}

}  // namespace

double NumberAndUnit(const std::string& text, const std::string& where, double* pointsPerUnit) {
    const char* s = text.c_str();
    const char* end = s + text.size();
    double v = 0;
    if (!NextNumber(s, end, &v, where)) throw SvgValueError("not a number in " + where + ": \"" + text + "\"");
    s = SkipSeparators(s, end);
    // All the remaining text is taken as the unit, so "5 mm" is accepted while "10 20" fails with
    // the unsupported unit "20".
    std::string unit(s, end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    *pointsPerUnit = PointsPerUnit(unit);
    if (*pointsPerUnit == 0) throw SvgValueError("unsupported unit \"" + unit + "\" in " + where);
    return v;
}

double Number(const std::string& text, const std::string& where) {
    double perUnit = 0;
    const double v = NumberAndUnit(text, where, &perUnit);
    // Returning px values untouched avoids the rounding of multiplying and dividing by the same
    // factor. Other units are checked again below, since conversion can carry a number past the
    // bound.
    if (perUnit == kPointsPerPx) return v;
    return CheckedNumber(v * perUnit / kPointsPerPx, where);
}

// ---- Lengths -------------------------------------------------------------------

double Length(const std::string& text, const std::string& where, Axis axis, const LengthBase& base) {
    std::string_view t = text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    auto value = [&](size_t suffix) { return Number(std::string(t.substr(0, t.size() - suffix)), where); };
    if (t.ends_with("%")) {
        const double w = base.viewportWidth, h = base.viewportHeight;
        // A length along neither axis uses the viewport's normalised diagonal: for 300 by 400 that
        // is sqrt((90000 + 160000) / 2), about 353.55, so 10% is about 35.36.
        const double whole = axis == Axis::X ? w : axis == Axis::Y ? h : std::sqrt((w * w + h * h) / 2);
        return CheckedNumber(value(1) / 100 * whole, where);
    }
    // Leaving rem out sends it to Number, whose error then names the whole unit "rem" rather than
    // a leftover "r".
    if (t.ends_with("em") && !t.ends_with("rem")) return CheckedNumber(value(2) * base.fontSize, where);
    // An ex is taken as half the font size: 2ex at size 12 gives 12.
    if (t.ends_with("ex")) return CheckedNumber(value(2) * base.fontSize / 2, where);
    return Number(text, where);
}

double AttrNumber(const pugi::xml_node& node, const char* name, double fallback, Axis axis, const LengthBase& base) {
    const pugi::xml_attribute a = node.attribute(name);
    // Only a missing attribute gives the fallback, which is returned unchecked. One that is
    // present but empty throws as not a number.
    if (!a) return fallback;
    return Length(a.value(), std::string("<") + node.name() + " " + name + ">", axis, base);
}

bool NumberListUpToError(const std::string& text, const std::string& where, std::vector<double>* out, double limit) {
    out->clear();
    const char* s = text.c_str();
    const char* end = s + text.size();
    double v = 0;
    while (NextNumber(s, end, &v, where, limit)) out->push_back(v);
    // NextNumber returns false both at the end and at bad text; only the first leaves nothing
    // behind. "1 2 x 3" returns false with 1 and 2 kept in `out`, and empty text returns true with
    // an empty list.
    return SkipSeparators(s, end) == end;
}

std::vector<double> NumberList(const std::string& text, const std::string& where, double limit) {
    std::vector<double> out;
    if (!NumberListUpToError(text, where, &out, limit)) throw SvgValueError("bad number list in " + where);
    return out;
}

// ---- Transforms -----------------------------------------------------------------

Matrix ParseTransform(const std::string& text) {
    // Functions gather here back to front: for "translate(10) scale(2)" the scale is put ahead of
    // the translation already held, so x = 3 becomes 6 and then 16.
    Matrix result;
    size_t pos = 0;
    const std::string where = "transform \"" + text.substr(0, 60) + "\"";
    while (true) {
        while (pos < text.size() && (std::isspace(static_cast<unsigned char>(text[pos])) || text[pos] == ',')) ++pos;
        if (pos >= text.size()) break;
        const size_t open = text.find('(', pos);
        // Searched from `pos` rather than from the opening bracket, so that a stray ")" before the
        // "(" is caught by the order test.
        const size_t close = text.find(')', pos);
        if (open == std::string::npos || close == std::string::npos || close < open)
            throw SvgValueError("bad " + where);
        std::string name = text.substr(pos, open - pos);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        // An angle may be any finite number: it turns the art no further than 360 degrees.
        const bool angle = name == "rotate" || name == "skewX" || name == "skewY";
        std::vector<double> v = NumberList(text.substr(open + 1, close - open - 1), where,
                                           angle ? std::numeric_limits<double>::max() : kMaxSvgNumber);
        // fmod keeps the sign: 725 becomes 5 and -450 becomes -90.
        if (angle && !v.empty()) v[0] = std::fmod(v[0], 360);
        // The list of an angle function was read with the wide limit, so the centre of a rotation
        // gets its ordinary bound here.
        for (size_t i = 1; angle && i < v.size(); ++i) CheckedNumber(v[i], where);
        // The branches below set only some entries, so they rely on a default Matrix being the
        // identity.
        Matrix m;
        auto need = [&](size_t lo, size_t hi) {
            if (v.size() < lo || v.size() > hi) throw SvgValueError("wrong argument count in " + where);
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
            // Tested by hand because need(1, 3) would let two arguments through.
            if (v.size() != 1 && v.size() != 3) throw SvgValueError("wrong argument count in " + where);
            const double r = v[0] * M_PI / 180;
            Matrix rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            if (v.size() == 3) {
                // Moves the centre to the origin, turns, and moves back. With rotate(90, 10, 0)
                // the point (20, 0) goes to (10, 0), then (0, 10), then (10, 10).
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
            // One unknown function refuses the whole attribute; the functions read before it are
            // not returned.
            throw SvgValueError("unknown transform \"" + name + "\"");
        }
        // Written left to right, applied right to left.
        result = m.Then(result);
        pos = close + 1;
    }
    return result;
}

}  // namespace standin::svg
