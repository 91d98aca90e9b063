// The text an SVG file is written as: numbers as the shortest text that
// reads back the same (coordinates to the millionth of a point), colours as
// hex, the sink that takes only what XML allows (to a string, a file or a
// gzip stream, in chunks) and keeps the system's reason for a write that
// failed, and elements' start tags with their attribute values escaped.
// Divisions: numbers; the sink; tags.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "room.h"
#include "svg_writer.h"
#include "svg_xml.h"

namespace standin::svg_writer {

// ---- Numbers -------------------------------------------------------------------

namespace {

void CheckWritable(double v) {
    if (!std::isfinite(v) || std::fabs(v) > kMaxSvgNumber) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        throw SvgWriteError(std::string("number out of range: ") + text + " (at most 1e9 in size can be read back)");
    }
}

unsigned Byte(double x) { return static_cast<unsigned>(std::clamp(x, 0.0, 1.0) * 255 + 0.5); }

}  // namespace

// Shortest text that reads back to the same double, in any locale; a number
// the reader would refuse stops the writing.
std::string Num(double v) {
    CheckWritable(v);
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v == 0 ? 0.0 : v);
    (void)ec;
    return std::string(buffer, end);
}

// A coordinate or length in points: to the millionth of a point, far below
// what the document compares (1e-6 pt) or a plotter steps, or shorter where
// the number itself is. In another unit, to as many decimals as keep it so.
std::string Coord(double v, int decimals) {
    CheckWritable(v);
    char shortest[32], fixed[48];
    const auto one = std::to_chars(shortest, shortest + sizeof shortest, v);
    const auto two = std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed, decimals);
    std::string_view a(shortest, static_cast<size_t>(one.ptr - shortest));
    std::string_view b(fixed, static_cast<size_t>(two.ptr - fixed));
    while (b.back() == '0') b.remove_suffix(1);
    if (b.back() == '.') b.remove_suffix(1);
    if (b == "-0") b = "0";
    return std::string(b.size() < a.size() ? b : a);
}

// The six terms of a matrix: its linear part whole, its offsets as coordinates.
std::string MatrixText(const double m[6]) {
    return "matrix(" + Num(m[0]) + " " + Num(m[1]) + " " + Num(m[2]) + " " + Num(m[3]) + " " + Coord(m[4]) + " " +
           Coord(m[5]) + ")";
}

// The six terms whole: a user space that art is written in and read back from.
std::string ExactMatrixText(const double m[6]) {
    return "matrix(" + Num(m[0]) + " " + Num(m[1]) + " " + Num(m[2]) + " " + Num(m[3]) + " " + Num(m[4]) + " " +
           Num(m[5]) + ")";
}

std::string Hex(const Color& c) {
    double rgb[3];
    ColorToScreen(c, rgb);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Byte(rgb[0]), Byte(rgb[1]), Byte(rgb[2]));
    return text;
}

// Whether an RGB colour is what the reader makes of its hex text.
bool IsHexExact(const Color& c) {
    if (!(c == Color::Rgb(c.values[0], c.values[1], c.values[2])) || c.values[3] != 0) return false;
    for (int i = 0; i < 3; ++i) {
        if (c.values[i] != Byte(c.values[i]) / 255.0) return false;
    }
    return true;
}

// ---- The sink ------------------------------------------------------------------

namespace {

// Text as XML may hold it: a character XML does not allow (a control
// character, U+FFFE, U+FFFF) left out, bytes that are not UTF-8 as U+FFFD.
void AppendXmlText(std::string_view s, std::string* out) {
    size_t at = 0;
    while (at < s.size()) {
        // Runs of what needs no look are taken whole.
        size_t run = at;
        while (run < s.size() && static_cast<unsigned char>(s[run]) >= 0x20 &&
               static_cast<unsigned char>(s[run]) < 0x80)
            ++run;
        out->append(s, at, run - at);
        at = run;
        if (at == s.size()) break;
        uint32_t code = 0;
        const size_t length = svg::Utf8Sequence(s, at, &code);
        if (length == 0) {
            // A surrogate's three bytes (a reference to one, as the parser
            // keeps it) are a character XML does not allow; another broken
            // sequence, its lead and the continuation bytes after it, one U+FFFD.
            const bool surrogate = at + 2 < s.size() && static_cast<unsigned char>(s[at]) == 0xED &&
                                   (static_cast<unsigned char>(s[at + 1]) & 0xE0) == 0xA0 &&
                                   (static_cast<unsigned char>(s[at + 2]) & 0xC0) == 0x80;
            if (!surrogate) *out += "\xEF\xBF\xBD";
            ++at;
            while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
            continue;
        }
        if (svg::IsXmlChar(code)) out->append(s, at, length);
        at += length;
    }
}

}  // namespace

Sink& Sink::operator<<(std::string_view s) {
    if (text_) {
        AppendXmlText(s, text_);
        return *this;
    }
    AppendXmlText(s, &buffer_);
    if (buffer_.size() >= kChunk) Flush();
    return *this;
}

bool Sink::Flush() {
    if (text_ || buffer_.empty() || errorNumber_ != 0) {
        buffer_.clear();
        return errorNumber_ == 0;
    }
    if (packed_) {
        if (gzwrite(packed_, buffer_.data(), static_cast<unsigned>(buffer_.size())) !=
            static_cast<int>(buffer_.size())) {
            int code = 0;
            gzerror(packed_, &code);
            errorNumber_ = code == Z_ERRNO && errno != 0 ? errno : EIO;
        }
    } else if (fd_ >= 0) {
        WriteAll(fd_, buffer_.data(), buffer_.size(), &errorNumber_);
    }
    buffer_.clear();
    return errorNumber_ == 0;
}

// ---- Tags ----------------------------------------------------------------------

namespace {

// Text as an attribute value holds it between double quotes.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            case '\t': out += "&#9;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

Tag::Tag(Sink& out, int depth, std::string_view name) : out_(out), depth_(depth), name_(name) {
    out_ << std::string(static_cast<size_t>(2 * depth_), ' ') << "<" << name_;
}

Tag& Tag::Attr(std::string_view name, std::string_view value) {
    out_ << " " << name << "=\"";
    // Most values (numbers, path data) hold nothing to escape: written as they are.
    if (value.find_first_of("&<>\"\n\r\t") == std::string_view::npos) out_ << value;
    else out_ << Escaped(value);
    out_ << "\"";
    return *this;
}

void Tag::Open() {
    out_ << ">\n";
    open_ = true;
}

void Tag::Close() {
    if (open_) out_ << std::string(static_cast<size_t>(2 * depth_), ' ') << "</" << name_ << ">\n";
    else out_ << "/>\n";
}

}  // namespace standin::svg_writer
