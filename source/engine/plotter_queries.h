// The plotter queries: identity, cutting area and tool position. Each is a
// short connection of its own: open, discard unread input, send the query
// (between the job tokens on the printer/cutters), read one reply, close.
// Replies are in plotter steps and come back in points.
#pragma once
#include <cstdint>

namespace plexant {

constexpr int kReplyBufferSize = 64;
constexpr double kDefaultCutAreaMax = 144566.921875;  // points (51 m), when no area can be asked
constexpr double kMillingMargin = 14.17322826385498;  // points (5 mm) on every side of the milling area

// 0 for one of the maker's plotters; ReadTimeOver when it does not answer
// (also when it answers its identity and then nothing), ForeignPlotter when
// it answers with another identity.
int32_t CheckPlotterIdentity();

// The cutting area, points, in the plug-in's axes.
int32_t QueryCuttingArea(double* x1, double* y1, double* x2, double* y2);

// The tool position, points, in the plug-in's axes.
int32_t QueryPenPosition(float* x, float* y);

// Asks the area for the plot job and keeps its origin and far corner; in
// file mode a plotter that cannot be asked gives the default area, no error.
int32_t UpdateCuttingArea();

}  // namespace plexant
