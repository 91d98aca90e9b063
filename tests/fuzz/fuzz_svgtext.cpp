// The stand-in host's text: any bytes as the characters of texts laid out
// in several ways (plain, right to left under an override, vertical, in a
// frame, on a path, fitted to a length), the bytes before a '|' as a style
// property of them all. Each text ends in outlines or a clear error, in
// bounded time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/document/document.h"
#include "host/files/room.h"

namespace {

// Text that XML takes: markup characters escaped, the bytes XML forbids left out.
std::string Escaped(const std::string& in) {
    std::string out;
    for (const char c : in) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (b >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t bar = input.find('|');
    const std::string style = bar == std::string::npos ? "" : Escaped(input.substr(0, bar));
    const std::string text = Escaped(bar == std::string::npos ? input : input.substr(bar + 1));
    const std::string s = "style=\"font-size:6px;" + style + "\"";
    const std::string drawing =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="200mm" height="100mm" viewBox="0 0 200 100">)"
        R"(<defs><path id="p" d="M10,90 C60,40 140,40 190,90"/><rect id="f" x="10" y="10" width="60" height="30"/></defs>)"
        "<text x=\"5\" y=\"10\" " +
        s + ">" + text +
        "</text>"
        "<text x=\"195\" y=\"20\" direction=\"rtl\" unicode-bidi=\"bidi-override\" letter-spacing=\"1\" rotate=\"0 15 "
        "30\" " +
        s + ">" + text + "<tspan dx=\"1 2\" baseline-shift=\"super\">" + text +
        "</tspan></text>"
        "<text x=\"190\" y=\"5\" writing-mode=\"tb\" " +
        s + ">" + text +
        "</text>"
        "<text xml:space=\"preserve\" shape-inside=\"url(#f)\" " +
        s + ">" + text +
        "</text>"
        "<text " +
        s + "><textPath xlink:href=\"#p\" startOffset=\"20%\">" + text +
        "</textPath></text>"
        "<text x=\"5\" y=\"60\" textLength=\"100\" lengthAdjust=\"spacingAndGlyphs\" " +
        s + ">" + text +
        "</text>"
        "</svg>";
    standin::Document document;
    std::string error;
    standin::ReadSvg(drawing, &document, &error);
    return 0;
}
