// The plotter simulator's command reader: byte 0 picks the dialect, the rest
// is the stream; fed whole and byte by byte it records the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plotter/plotter.h"

namespace {

// Record plays a stream into a fresh simulator in pieces of a given size and returns the replies
// followed by the final state as JSON. The entry point calls it twice with the same bytes, so any
// state the reader loses between two pieces shows as a difference between the strings. The piece
// must be at least 1, or the loop would not advance.
std::string Record(plotsim::Dialect dialect, const uint8_t* data, size_t size, size_t piece) {
    plotsim::SimOptions options;
    options.model = plotsim::FindModel("<kRovaNSeries>");
    options.dialect = dialect;
    plotsim::PlotterState state;
    plotsim::StartPlotter(&state, options);
    plotsim::BeginConnection(&state);
    std::string replies;
    for (size_t at = 0; at < size; at += piece) {
        const size_t n = size - at < piece ? size - at : piece;
        for (const std::string& reply : plotsim::FeedPlotter(&state, reinterpret_cast<const char*>(data) + at, n))
            replies += reply;
    }
    plotsim::EndConnection(&state);
    plotsim::FinishPlotter(&state);
    return replies + plotsim::RecordJson(state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    const plotsim::Dialect dialects[] = {plotsim::Dialect::Korvel2, plotsim::Dialect::Hpgl, plotsim::Dialect::Korvel1};
    const plotsim::Dialect dialect = dialects[data[0] % 3];
    // The first call passes size as the piece, one more than the stream's length, so everything
    // goes in one feed and the piece is never 0.
    if (Record(dialect, data + 1, size - 1, size) != Record(dialect, data + 1, size - 1, 1)) {
        std::fprintf(stderr, "the stream reads differently byte by byte\n");
        std::abort();
    }
    return 0;
}
