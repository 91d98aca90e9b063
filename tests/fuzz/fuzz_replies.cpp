// The plotter's replies: byte 0 picks the model and dialect, the rest are
// the replies to the queries in turn, split at 0xFF; the queries end with a
// code, and a result they report is a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/fake_port_library.h"
#include "engine/plotter_ports.h"
#include "engine/plotter_queries.h"
#include "fuzz_plugin.h"

using namespace plexant;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 2048) return 0;
    if (!fuzz::StartPlugin()) fuzz::Fail("start-up");
    static const char* const models[] = {"<kRovaNSeries>", "<kTarnSeries>", "<kVell>", "<kTarn3Milling>"};
    static const char* const dialects[] = {"<Korvel-2>", "<Korvel-1>", "<HP-GL>"};
    gPortLibraries = PortLibraryTable{};
    testing::FakePortLibrary& port = testing::InstallFakePortLibrary();
    gSettings->portType = UsbPortType;
    gSettings->outputToFile = 0;
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", models[data[0] % 4]);
    std::snprintf(gSettings->command, sizeof gSettings->command, "%s", dialects[(data[0] / 4) % 3]);
    std::string reply;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF) {
            port.replies.push_back(reply);
            reply.clear();
        } else {
            reply += static_cast<char>(data[i]);
        }
    }
    port.replies.push_back(reply);
    CheckPlotterIdentity();
    double x1, y1, x2, y2;
    if (QueryCuttingArea(&x1, &y1, &x2, &y2) == 0 &&
        !(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)))
        fuzz::Fail("a cutting area that is not a number");
    float x, y;
    if (QueryPenPosition(&x, &y) == 0 && !(std::isfinite(x) && std::isfinite(y)))
        fuzz::Fail("a position that is not a number");
    gPortLibraries = PortLibraryTable{};
    return 0;
}
