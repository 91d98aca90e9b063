// The stand-in host's SVG reader, its style sheets: any bytes as the sheet
// of a drawing whose elements the sheet's selectors can reach (classes, ids,
// types, attributes, nesting, text) and as one element's style attribute;
// a document that opens saves and opens again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/document/document.h"
#include "host/files/room.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The sheet inside CDATA, which only "]]>" ends; the attribute with its markup escaped.
    std::string sheet, attribute;
    for (size_t i = 0; i < input.size(); ++i) {
        sheet += input[i];
        if (input.compare(i, 3, "]]>") == 0) sheet += ' ';
        const char c = input[i];
        attribute += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '"' ? "&quot;" : std::string(1, c);
    }
    const std::string text =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
        "height='100' viewBox='0 0 100 100'><style><![CDATA[" +
        sheet +
        "]]></style>"
        "<defs><linearGradient id='g'><stop offset='0' class='a'/><stop offset='1' class='b'/></linearGradient>"
        "<clipPath id='c'><circle class='a' cx='50' cy='50' r='40'/></clipPath></defs>"
        "<g id='layer' class='a b' lang='en-GB'><rect id='r' class='a' width='10' height='10'/>"
        "<g class='b'><circle class='c a' cx='5' cy='5' r='3' data-x='1'/>"
        "<path class='d' d='M0 0 L10 10' style=\"" +
        attribute +
        "\"/></g>"
        "<text class='a' x='1' y='20'>A<tspan class='b'>b</tspan></text>"
        "<use xlink:href='#r' class='b' x='20'/><switch><rect class='c' width='1' height='1'/></switch></g></svg>";
    standin::Document document;
    std::string error;
    if (!standin::ReadSvg(text, &document, &error)) return 0;
    standin::Document again;
    if (!standin::ReadSvg(standin::WriteSvg(document), &again, &error)) {
        std::fprintf(stderr, "a saved document does not open again: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
