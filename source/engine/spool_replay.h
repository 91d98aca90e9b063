// The spool of a pass sent once per copy: every spooled command is read back
// with its scan row, shifted by the copy's offset in steps and printed again
// with its send row; feeds for the auto cutter and a final head move follow.
// Before the job, in arc approximation, the internal arc records of the spool
// are rewritten into the dialect's own arc commands.
//
// The first copy, (0, 0), is made while the spool is written, from the values
// the replay would read back from the spooled text and with its roundings,
// into a file beside the spool: the replay sends it from there as it stands
// and reads back only the copies after it.
//
// Commands may be of any length: the read window grows until the command at
// the read position is whole, and every text is formatted into a growable
// string.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/plotter_commands.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
#include "shell/errors.h"

namespace plexant {

constexpr int kSpoolWindowSize = 2048;   // bytes read at a time
constexpr int kSpoolRefillMargin = 128;  // the window is refilled below this many unread bytes
constexpr float kCopyShiftPoints = 0.28346458f;  // 0.1 mm added to every copy outside register-mark mode

// The spool in memory, a window at a time.
struct SpoolWindow {
    bool firstCopy = false;   // reads the first copy's file, else the spool
    std::vector<char> bytes;  // kSpoolWindowSize, more only while a longer command is read
    int position = 0;         // read position in bytes
    int unread = 0;           // bytes from position on that are not yet read
    int spoolLeft = 0;        // spool bytes not yet in the window
    int consumed = 0;         // spool bytes read past so far
};

// Distance between neighbouring copies, points.
struct CopyPitch {
    float x;
    float y;
};

// A command text formatted as in the "C" locale, of any length, into *text
// (whose memory is used again). A real that is not finite or beyond the
// plotter's range raises FixedOverflow and is never formatted (the text is
// empty).
template <class... Args>
void FormatCommandInto(std::string* text, const char* format, Args... args) {
    text->clear();
    if (!(PlotterNumberInRange(args) && ...)) {
        RaiseIfError(FixedOverflow);
        return;
    }
    // Called with the command's own literal; clang cannot see it through the
    // template when the command takes no value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    AppendFormatC(text, format, args...);
#pragma GCC diagnostic pop
}

// FormatCommandInto's text as a new string.
template <class... Args>
std::string FormatCommand(const char* format, Args... args) {
    std::string text;
    FormatCommandInto(&text, format, args...);
    return text;
}

// The command of a valid point row for (x, y) appended to *text: the bytes
// FormatCommandInto writes for the row's text. A value that is not finite or
// beyond the plotter's range raises FixedOverflow and nothing is appended.
void AppendPointCommand(std::string* text, const PointRow& row, double x, double y);

// Reads a command of a valid point scan row: 1 with *x and *y as ScanC reads
// them, 0 when the command does not start with the row's prefix (ScanC reads
// no field), -1 when only ScanC can tell.
int ReadPointCommand(const char* text, const PointRow& row, float* x, float* y);

// ---- Window --------------------------------------------------------------

// Rewinds the open spool of `size` bytes and empties the window.
void StartSpoolWindow(SpoolWindow* window, int size);
// The window on the first copy's file of `size` bytes (FirstCopyReady rewound it).
void StartFirstCopyWindow(SpoolWindow* window, int size);
// Refills the window when fewer than kSpoolRefillMargin bytes are unread and
// the spool has more; true when it read. A failed read raises -1.
bool RefillSpoolWindow(SpoolWindow* window);
// The length of the command at the read position, up to and including the
// first terminator byte, reading (and growing the window) until it is whole;
// its text starts at SpoolWindowText and stays until the window reads again.
// UnknownError is raised for a command that the spool ends inside. *refilled
// is set when any read happened.
int SpoolCommandLength(SpoolWindow* window, char terminator, bool* refilled);
const char* SpoolWindowText(const SpoolWindow& window);
// SpoolCommandLength's command into *command.
void NextSpoolCommand(SpoolWindow* window, char terminator, bool* refilled, std::string* command);
// Moves the read position past `length` bytes.
void AdvanceSpoolWindow(SpoolWindow* window, int length);
// Whether the window and the spool hold no more bytes.
bool SpoolWindowAtEnd(const SpoolWindow& window);

// ---- Replay ----------------------------------------------------------------

CopyPitch ComputeCopyPitch();
// The offset of copy (row, column) in steps, in the plotter's axes.
void CopyOffset(int row, int column, float* offX, float* offY);

// One spooled command (terminator included) read back through the scan table
// of the column and printed again with (offX, offY) added to its coordinates.
// 0, or UnknownError when no row reads it.
int32_t ReplaySpoolCommand(CommandColumn column, const std::string& command, float offX, float offY,
                           std::string* out);

// Whether a spooled command is a move with the tool up: where a path begins.
bool IsSpoolMove(CommandColumn column, const std::string& command);

// Sends the open, complete spool once per copy. Errors are raised into the
// caller's catch point. True when the user cancelled: the path being cut was
// finished, the tool lifted and the row ended, and nothing else was sent (no
// later copy, feed or head move).
bool SendSpoolWithCopies();

// ---- First copy ------------------------------------------------------------
//
// The first copy is given up, and the spool replayed in full, when a
// command's copy cannot be made as the replay makes it (the replay fails on
// it, or it sends other than one whole command for it), when its file cannot
// be written, or when the replay's column, the offset of copy (0, 0) or the
// condition list are not those of the spool's opening.

// A new first copy for the spool just opened, from the replay's column,
// offset of copy (0, 0) and condition list as they are now (OpenSpool).
void StartFirstCopy();
// Forgets the first copy (CloseSpool).
void EndFirstCopy();
// The first copy of spooled bytes: of every command they complete, replayed
// (WriteSpool).
void MirrorSpoolBytes(const char* bytes, int length);
// Adds the first copy a writer made of the commands it spooled
// (WriteSpoolWithFirstCopy).
void AddFirstCopy(const std::string& firstCopy);
// A move or draw (row CmdMoveTo or CmdDrawTo) of a valid point row appended
// to *spool as AppendPointCommand writes it, and its first copy to
// *firstCopy, for WriteSpoolWithFirstCopy. Raises FixedOverflow as
// AppendPointCommand does, for the spooled values.
void AppendSpoolPoint(std::string* spool, std::string* firstCopy, CommandColumn column, int row, double x, double y);
// The first copy of one whole spooled command of another kind appended to
// *firstCopy (an internal arc record as rewritten before the replay).
void AppendFirstCopyOf(const std::string& command, std::string* firstCopy);
// Whether the replay in `column` may send copy (0, 0) from the first copy's
// file, which is then flushed and rewound, its size in *size.
bool FirstCopyReady(CommandColumn column, int* size);

// ---- Arc rewrite ---------------------------------------------------------

// The real arc command of one internal arc record (points in steps).
void FormatArcCommand(const double start[2], const double end[2], const double centre[2], CommandColumn column,
                      std::string* text, int direction, const double middle[2]);

// Replaces the spool by a copy with every internal arc record rewritten. 0 or
// a code; on failure the spool is as it was and no second file is left.
int32_t RewriteSpoolArcs();

}  // namespace plexant
