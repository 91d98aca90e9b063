// One pass of a plot job over one connection: open, a header of set-up
// commands (job begin, initialise, media length, register-mark set-up, auto
// cut), the spool once per copy, a trailer (mark repeat, auto-cut and job
// end), close. Also the feed job after a tiled plot and the raw sending of a
// prepared file (a plot file or firmware).
#pragma once
#include <cstdint>
#include <string>

namespace plexant {

constexpr const char* kTomboIdTag = "OrventoPlexantTomboIDTag";
constexpr int kFileFirstBlockSize = 1;  // the first block of a file goes out alone
constexpr int kFileBlockSize = 512;

// Sends the pass whose spool is open and complete. 0 or a code; the port is
// closed in every case.
int32_t SendPlotJob();

// After a tiled plot: feeds the media by the distance (points) beyond the
// auto-cut position and ends the job. 0 or a code.
int32_t FeedAfterPlot(float distance);

// Sends the file's bytes unchanged (isPlotFile 1 a plot file, 0 firmware),
// with progress and cancel; the file is only read. 0, UserCanceled or a code.
int32_t SendFileToPlotter(const char* path, int isPlotFile);

// ---- Register-mark ID tags of the document ----------------------------------

// 1 and the text before the first "_" of the first mark ID tag that has one;
// else 0 and an empty text.
int ReadMarkPatternId(std::string* text);
// The number after the "_" of the mark ID tag on the art lowest on the page,
// plus the layout rotation, modulo 360 (degrees); the rotation alone when no
// tag has a number.
int ReadMarkIdNumber();

}  // namespace plexant
