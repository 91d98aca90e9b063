// The two optional outlines written at the end of a pass's plot data: the
// layout frame around the plotted layout, with corner and centre marks for
// trimming, and in a tiled plot the current tile's four tile-mark boxes.
// Both are plain moves and draws in plotter steps, so the spool replay
// offsets them with every copy like the artwork.
//
// Every function returning a code opens its own catch point and returns the
// code of any failure raised inside it (0 on success).
#pragma once
#include <cstdint>
#include <string>

#include "engine/plotter_commands.h"
#include "hostsdk/types.h"

namespace plexant {

// With `frame` on: the plot's own tool/condition command, then the marks
// (none in a tiled plot) and the frame, which starts and ends at the corner
// (x1, y0) and ends with a move there. Nothing with `frame` off.
int32_t WriteFrameAndMarks(CommandColumn column);

// In a tiled plot with `tilMark` on: the tool/condition command by itself,
// then that command again followed by the current tile's mark boxes and
// "PU". Nothing otherwise.
int32_t WriteTileFrame(const hostsdk::RealMatrix& m, CommandColumn column);

// Appends the outline of a tile mark's box (the corner record grown to its
// box, carried through m) to *text; nothing for a corner without a mark.
void FormatRectangle(const hostsdk::RealRect& corner, std::string* text, const hostsdk::RealMatrix& m,
                     CommandColumn column);

}  // namespace plexant
