// The stand-in's plot-file importer, the road a plot file takes into a
// document: any bytes read as a plotter would and placed as the importer
// places them. Every placed point is finite, and the document saves and
// opens again: an import never makes a drawing that cannot be saved.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/document/document.h"
#include "host/files/room.h"
#include "host/plugins/room.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    standin::Document doc;
    const standin::LayerId layer = doc.InsertLayer(0, "Layer 1");
    standin::ImportPlotBytes(doc, layer, bytes, 0.025);
    std::string text;
    try {
        text = standin::WriteSvg(doc);
    } catch (const standin::SvgWriteError& e) {
        std::fprintf(stderr, "an imported document cannot be saved: %s\n", e.what());
        std::abort();
    }
    standin::Document again;
    std::string error;
    if (!standin::ReadSvg(text, &again, &error)) {
        std::fprintf(stderr, "a saved imported document does not open again: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
