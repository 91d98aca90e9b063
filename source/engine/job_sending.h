// One pass of a plot job over one connection: open, a header of set-up
// commands (job begin, initialise, media length, register-mark set-up, auto
// cut), the spool once per copy, a trailer (mark repeat, auto-cut and job
// end), close. Also the feed job after a tiled plot and the raw sending of a
// prepared file (a plot file or firmware).
#pragma once
#include <cstdint>
#include <string>

namespace plexant {

constexpr int kFileFirstBlockSize = 1;  // the first block of a file goes out alone
constexpr int kFileBlockSize = 512;

// Sends the pass whose spool is open and complete. 0 or a code; the port is
// closed in every case. *cancelled (when given) is set to 1 when the user
// cancelled the replay: the job then ended at a path boundary with the tool
// up and its trailer, and 0 is returned.
int32_t SendPlotJob(int32_t* cancelled = nullptr);

// After a tiled plot: feeds the media by the distance (points) beyond the
// auto-cut position and ends the job. 0 or a code.
int32_t FeedAfterPlot(float distance);

// Sends the file's bytes unchanged (isPlotFile 1 a plot file, 0 firmware),
// with progress (ending at 100 % once every byte has left) and cancel; the
// file is only read. 0, UserCanceled or a code: FileToSendNotFound for a
// missing file, FileToSendIsFolder for a folder, FileToSendEmpty for a file
// without a byte (before the port opens).
int32_t SendFileToPlotter(const char* path, int isPlotFile);

}  // namespace plexant
