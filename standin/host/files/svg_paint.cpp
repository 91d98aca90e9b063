// The SVG reader's colours and paint values (svg_paint.h): CSS colours, url
// references, and the gradients and patterns they name.
// Divisions: colours; paint servers; paint values.
#include "svg_paint.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "svg_names.h"
#include "svg_numbers.h"
#include "svg_reader.h"

namespace standin::svg {
namespace {

// ---- Colours ---------------------------------------------------------------------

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
    // Trailing blanks go first, so that a percent sign is the last character when it is looked
    // for. "50%" gives 50 / 100 = 0.5, while "300" is clamped to 255 and gives 1.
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
        // The digit is stored before hex is tested, so all six entries are set even after a bad
        // one. "#ff8000" gives 255, 128 and 0, hence 1, 0.502 and 0. A failure here is not yet an
        // error: "#fff" with three blanks after it also has seven characters, and the general
        // reading below trims and takes it.
        for (size_t i = 0; i < 6; ++i) hex = (d[i] = HexDigit(text[i + 1])) >= 0 && hex;
        if (hex) return Color::Rgb((d[0] * 16 + d[1]) / 255.0, (d[2] * 16 + d[3]) / 255.0, (d[4] * 16 + d[5]) / 255.0);
    }
    // Without an ICC part find gives npos, and substr then takes the whole text. The blank ahead
    // of an ICC part is trimmed next, or it would count as a digit of the hex forms.
    std::string value = text.substr(0, text.find("icc-color("));
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    const std::string lower = Lower(value);
    if (!value.empty() && value[0] == '#') {
        const std::string hex = value.substr(1);
        int d[6];
        // Only the digits the text has, up to six, are stored, and the rest of d stays unset. The
        // length tests below therefore come first in their conditions: d[3] to d[5] are read only
        // when there are six digits.
        for (size_t i = 0; i < hex.size() && i < 6; ++i) d[i] = HexDigit(hex[i]);
        // A short digit stands for itself doubled, and 16 * n + n is 17 * n: "#f80" gives 255, 136
        // and 0, the same as "#ff8800".
        if (hex.size() == 3 && d[0] >= 0 && d[1] >= 0 && d[2] >= 0)
            return Color::Rgb(d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0);
        if (hex.size() == 6 && std::all_of(d, d + 6, [](int x) { return x >= 0; }))
            return Color::Rgb((d[0] * 16 + d[1]) / 255.0, (d[2] * 16 + d[3]) / 255.0, (d[4] * 16 + d[5]) / 255.0);
        throw SvgValueError("bad colour \"" + value + "\"");
    }
    if (lower.rfind("rgb", 0) == 0 && value.back() == ')') {
        // Only blanks may stand between the three letters and the parenthesis. In "rgba(...)" the
        // first other character is the a at index 3, so the value is refused.
        const size_t open = value.find('(');
        if (open == std::string::npos || value.find_first_not_of(" \t", 3) != open)
            throw SvgValueError("bad colour \"" + value + "\"");
        const std::string inside = value.substr(open + 1, value.size() - open - 2);
        std::vector<std::string> parts;
        // Splits at each comma and keeps empty pieces, so "1,2" yields two parts and "1,,2,3"
        // four, and the count below refuses both. The last piece runs to the end of the text.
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

// The value has to begin with url( itself, so leading blanks must be gone by now, as ParsePaint
// sees to. On false, id and rest are left as they were. For url("#a") red, id becomes a and rest
// becomes red.
bool ParseUrl(const std::string& value, std::string* id, std::string* rest) {
    if (value.compare(0, 4, "url(") != 0) return false;
    const size_t close = value.find(')');
    if (close == std::string::npos) return false;
    std::string inside = value.substr(4, close - 4);
    auto trim = [](std::string& t) {
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(0, 1);
    };
    trim(inside);
    if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\'') && inside.back() == inside.front())
        inside = inside.substr(1, inside.size() - 2);
    // A reference into another file names nothing here.
    *id = inside.size() > 1 && inside[0] == '#' ? inside.substr(1) : std::string();
    *rest = value.substr(close + 1);
    trim(*rest);
    return true;
}

// ---- Paint servers ---------------------------------------------------------------

namespace {

bool IsGradient(const pugi::xml_node& node) {
    return std::strcmp(node.name(), "linearGradient") == 0 || std::strcmp(node.name(), "radialGradient") == 0;
}

// The paint server and those its href chain names, nearest first: at most
// kMaxPaintChain, never one twice; a longer chain is named in the warning.
constexpr int kMaxPaintChain = 16;
std::vector<pugi::xml_node> PaintChain(const pugi::xml_node& server, ReadContext& context) {
    std::vector<pugi::xml_node> chain{server};
    const bool gradient = IsGradient(server);
    while (true) {
        const pugi::xml_node next = context.Target(chain.back());
        if (!next || (gradient ? !IsGradient(next) : std::strcmp(next.name(), server.name()) != 0)) break;
        // This test stands before the one for length, so a chain that loops back ends without a
        // warning; only a seventeenth distinct element brings one.
        if (std::find(chain.begin(), chain.end(), next) != chain.end()) break;
        if (chain.size() == kMaxPaintChain) {
            context.partlyDrawn.Add(context.Describe(server) + " (its href chain is longer than " +
                                    std::to_string(kMaxPaintChain) + "; what lies beyond is not read)");
            break;
        }
        chain.push_back(next);
    }
    return chain;
}

// The first of the chain with element children of that name (any, for an empty name).
pugi::xml_node WithChildren(const std::vector<pugi::xml_node>& chain, const char* name) {
    // Text and comments do not count as content, so a pattern holding only those takes the
    // children of the next in its chain. When none has any, the null node returned tests false and
    // has no children to walk.
    for (const pugi::xml_node& node : chain) {
        for (const pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element && (*name == '\0' || std::strcmp(child.name(), name) == 0))
                return node;
        }
    }
    return {};
}

// A stop's colour and opacity as the cascade gives them (black, opaque by default).
Color StopColor(const pugi::xml_node& stop, ReadContext& context, double* opacity) {
    Color c = Color::Rgb(0, 0, 0);
    *opacity = 1;
    // The error is caught here because PaintServerOf catches its base class around the whole
    // server: let through, one unreadable stop would empty the gradient. The stop stays in, with
    // the default for what was not read, and context.dropped gets the message.
    try {
        if (const auto v = OwnProperty(stop, kStopColor, context); v && *v != "currentColor" && *v != "inherit")
            c = ParseColor(*v);
        if (const auto v = OwnProperty(stop, kStopOpacity, context)) *opacity = Opacity(*v, "stop-opacity");
    } catch (const SvgValueError& e) {
        context.dropped.Add(std::string("stop-color: ") + e.what());
    }
    return c;
}

// The fill of the pattern's first filled shape, black when it has none.
Color PatternColor(const pugi::xml_node& content, const Inherited& outer, ReadContext& context, int depth) {
    for (const pugi::xml_node child : content.children()) {
        if (child.type() != pugi::node_element || depth > 8) continue;
        const Inherited in = Inherit(child, outer, context);
        const std::string name = child.name();
        if (name == "g" || name == "a" || name == "switch") {
            const Color c = PatternColor(child, in, context, depth + 1);
            // Black from a group may only mean that it holds no filled shape, so the search goes
            // on to what follows; another colour ends it.
            if (!(c == Color::Rgb(0, 0, 0))) return c;
        } else if (in.style.fill && in.style.fillColor.kind == Color::Kind::RGB) {
            return in.style.fillColor;
        }
    }
    return Color::Rgb(0, 0, 0);
}

// The attributes a paint server takes through its chain.
constexpr const char* kServerAttributes[] = {"x1",
                                             "y1",
                                             "x2",
                                             "y2",
                                             "cx",
                                             "cy",
                                             "r",
                                             "fx",
                                             "fy",
                                             "fr",
                                             "gradientUnits",
                                             "gradientTransform",
                                             "spreadMethod",
                                             "x",
                                             "y",
                                             "width",
                                             "height",
                                             "patternUnits",
                                             "patternContentUnits",
                                             "patternTransform",
                                             "viewBox",
                                             "preserveAspectRatio"};

// The paint server's element as SVG text that holds what it takes through
// its chain, the stops' colours as attributes, no href left.
std::string Definition(const std::vector<pugi::xml_node>& chain, const pugi::xml_node& content, ReadContext& context) {
    pugi::xml_document copy;
    pugi::xml_node element = copy.append_child(chain.front().name());
    for (const char* name : kServerAttributes) {
        // The chain runs nearest first, so a gradient's own x1 hides that of the gradient it
        // refers to. The break also keeps the attribute from being added twice.
        for (const pugi::xml_node& node : chain) {
            if (const pugi::xml_attribute a = node.attribute(name)) {
                element.append_attribute(name) = a.value();
                break;
            }
        }
    }
    element.append_attribute("id") = chain.front().attribute("id").value();
    if (content) {
        for (const pugi::xml_node child : content.children()) {
            if (std::strcmp(child.name(), "stop") != 0) {
                // A pattern's content as it draws, with what it refers to kept.
                pugi::xml_document kept;
                // KeptCopy gives text, so it is parsed again before it can be appended. An element
                // whose copy does not parse is left out; text and comments are copied directly.
                if (child.type() == pugi::node_element && kept.load_string(context.KeptCopy(child).c_str()))
                    element.append_copy(kept.first_child());
                else if (child.type() != pugi::node_element) element.append_copy(child);
                continue;
            }
            pugi::xml_node made = element.append_copy(child);
            double opacity = 1;
            const Color c = StopColor(child, context, &opacity);
            // Room for seven characters and the terminating zero. The clamp in byte keeps each
            // component to two hex digits, and adding 0.5 rounds to the nearest value: 0.5 becomes
            // 128, written 80.
            char text[8];
            auto byte = [](double x) { return static_cast<unsigned>(std::clamp(x, 0.0, 1.0) * 255 + 0.5); };
            std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.values[0]), byte(c.values[1]), byte(c.values[2]));
            // The resolved colour goes in as plain attributes, so a style, which outranks them in
            // SVG, and a class, which could bring one in, have to go. The old stop attributes go
            // as well, or the appended ones would stand beside them.
            made.remove_attribute("style");
            made.remove_attribute("class");
            made.remove_attribute("stop-color");
            made.remove_attribute("stop-opacity");
            made.append_attribute("stop-color") = text;
            made.append_attribute("stop-opacity") = opacity;
        }
    }
    std::ostringstream raw;
    element.print(raw, "", pugi::format_raw);
    return raw.str();
}

}  // namespace

// Works a server out once and keeps the result under the node's internal pointer. The href chain
// supplies the units and the content, the content gives the colour, and Definition writes the
// element out.
const PaintServerInfo* ReadContext::PaintServerOf(const pugi::xml_node& server) {
    if (const auto it = paintServers.find(server.internal_object()); it != paintServers.end()) return &it->second;
    // A pattern that paints with itself: black, as its colour is being found.
    if (paintDepth > 4) return nullptr;
    // A server is stored only when it is finished, so one that paints with itself is not found
    // above and enters again. This count of calls under way ends that: five may be open, the next
    // gets null, and ParsePaint then turns the paint off.
    ++paintDepth;
    PaintServerInfo info;
    const std::vector<pugi::xml_node> chain = PaintChain(server, *this);
    const bool gradient = IsGradient(server);
    const pugi::xml_node content = WithChildren(chain, gradient ? "stop" : "");
    auto units = [&](const char* name, const char* fallback) {
        for (const pugi::xml_node& node : chain) {
            if (const pugi::xml_attribute a = node.attribute(name)) return std::string(a.value());
        }
        return std::string(fallback);
    };
    try {
        if (gradient) {
            info.boxUnits = units("gradientUnits", "objectBoundingBox") != "userSpaceOnUse";
            double sum[3] = {0, 0, 0};
            for (const pugi::xml_node stop : content.children("stop")) {
                double opacity = 1;
                const Color c = StopColor(stop, *this, &opacity);
                for (int i = 0; i < 3; ++i) sum[i] += c.values[i];
                // The first stop's colour and opacity are kept as they are, for a gradient that
                // turns out to have one stop; the sums serve two or more.
                if (info.stops++ == 0) {
                    info.color = c;
                    info.opacity = opacity;
                }
            }
            if (info.stops > 1) {
                info.opacity = 1;  // the stops keep theirs in the gradient
                // A plain mean that takes no account of the stops' offsets: one red and one blue
                // stop give 0.5, 0, 0.5. The kind is set afterwards, as this assignment replaces
                // the whole colour.
                info.color = Color::Rgb(sum[0] / info.stops, sum[1] / info.stops, sum[2] / info.stops);
                info.color.kind = Color::Kind::Gradient;
            }
        } else {
            info.boxUnits = units("patternUnits", "objectBoundingBox") != "userSpaceOnUse" ||
                            units("patternContentUnits", "userSpaceOnUse") != "userSpaceOnUse";
            info.color =
                content ? PatternColor(content, Inherit(content, Inherited{}, *this), *this, 0) : Color::Rgb(0, 0, 0);
            info.color.kind = Color::Kind::Pattern;
            // Not a count here: ParsePaint turns the paint off for a server with zero stops, so a
            // pattern needs a number above that.
            info.stops = 2;
        }
        info.color.name = server.attribute("id").value();
        info.element = std::make_shared<const std::string>(Definition(chain, content, *this));
    } catch (const SvgElementError&) {
        info = PaintServerInfo{};  // a server in error paints nothing
    }
    --paintDepth;
    // emplace leaves an entry that is already there. When a pattern paints with itself, a nested
    // call has stored this server first, and the caller gets that entry instead of the info made
    // here.
    return &paintServers.emplace(server.internal_object(), std::move(info)).first->second;
}

// ---- Paint values -----------------------------------------------------------------

void ParsePaint(std::string value, bool* on, Color* color, const std::optional<Color>& current, ReadContext& context,
                double* opacity) {
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(0, 1);
    if (value == "inherit") return;
    double own = 1;
    // With no opacity asked for, a local stands in, so the code below and the nested call can
    // write through the pointer without testing it.
    if (opacity == nullptr) opacity = &own;
    *opacity = 1;
    if (value == "none" || value == "transparent" || value == "context-fill" || value == "context-stroke") {
        *on = false;
        return;
    }
    if (value == "currentColor") {
        *on = true;
        *color = current.value_or(Color::Rgb(0, 0, 0));
        return;
    }
    std::string id, fallback;
    if (ParseUrl(value, &id, &fallback)) {
        const pugi::xml_node server = context.Find(id);
        if (server && (IsGradient(server) || std::strcmp(server.name(), "pattern") == 0)) {
            // Null means that too many servers are being worked out at once; the paint is then
            // off. As the reference did name a server, the fallback is not used, even when that
            // server paints nothing.
            const PaintServerInfo* info = context.PaintServerOf(server);
            // A gradient of no stops paints nothing, one of one stop that stop's colour.
            *on = info != nullptr && info->stops > 0;
            *color = info != nullptr ? info->color : Color::Rgb(0, 0, 0);
            if (info != nullptr) *opacity = info->opacity;
            return;
        }
        // A reference to nothing paints the fallback after it, else nothing.
        if (fallback.empty()) {
            *on = false;
            return;
        }
        // The fallback is read as a full paint value, so it may be none, currentColor or another
        // url. It is shorter than the value it came from, so the nesting ends.
        ParsePaint(fallback, on, color, current, context, opacity);
        return;
    }
    *color = ParseColor(value);
    *on = true;
}

}  // namespace standin::svg
