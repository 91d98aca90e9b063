// The SVG reader's colours and paint values (svg_paint.h).
#include "svg_paint.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "svg_names.h"
#include "svg_numbers.h"

namespace standin::svg {
namespace {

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

}  // namespace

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

}  // namespace standin::svg
