// The stand-in host's SVG reader: any bytes; a document that opens saves and
// opens again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/document/document.h"
#include "host/files/room.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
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
