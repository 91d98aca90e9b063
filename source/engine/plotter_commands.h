// The plotter command table: one printf-style text per command and dialect
// column, the plug-in's whole wire protocol. Numbers are always formatted in
// the "C" locale (FormatC). Rows that carry values come in send/scan pairs:
// the spool replay reads a command back with the scan row and prints it again
// with the send row.
#pragma once
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace plexant {

// Dialect columns of the table.
using CommandColumn = int16_t;
constexpr CommandColumn SemicolonColumn = 0;  // "<Korvel-2>" and "<HP-GL>": commands end in ';'
constexpr CommandColumn EtxColumn = 1;        // "<Korvel-1>": commands end in ETX (0x03)
constexpr int kCommandColumnCount = 2;

// Rows of the table. Unnamed rows hold commands that are never sent.
enum PlotterCommand : int16_t {
    CmdInitialize = 0,
    CmdZB = 1,
    CmdMoveTo = 2,
    CmdMoveToScan = 3,
    CmdDrawTo = 4,
    CmdDrawToScan = 5,
    CmdQueryArea = 6,
    CmdPageFeed = 7,
    CmdTerminator = 8,
    CmdQueryPosition = 9,
    CmdMarkDistance = 10,
    CmdMarkDistanceAdjust = 11,
    CmdMarkSearch = 13,
    CmdMarkRepeat = 14,
    CmdMarkId = 15,
    CmdSelectTool = 16,
    CmdSelectToolScan = 17,
    CmdSpeed = 18,
    CmdSpeedScan = 19,
    CmdForce = 20,
    CmdForceScan = 21,
    CmdToolOffset = 22,
    CmdToolOffsetScan = 23,
    CmdFeedLength = 24,
    CmdArcThrough = 25,
    CmdArcThroughScan = 26,
    CmdPenUp = 27,
    CmdPenDown = 28,
    CmdAutoCut = 31,
    CmdFeed = 32,
    CmdJE = 33,
    CmdArcCentre = 35,
    CmdArcCentreScan = 36,
    CmdArcInternal = 37,
    CmdInputWindow = 38,
    CmdSpline = 39,
    CmdSplineScan = 40,
    CmdSplineSetting = 41,
    CmdSplineSettingScan = 42,
    CmdQueryIdentity = 43,
    CmdQueryZI = 44,
    CmdZG = 45,
    CmdZGScan = 46,
    CmdDefaults = 47,
    CmdMillingDepth = 48,
    CmdMillingDepthScan = 49,
    CmdJM = 50,
    CmdJMScan = 51,
    CmdJW = 52,
    CmdJWScan = 53,
    CmdSpeedDecimal = 55,
    CmdSpeedDecimalScan = 56,
    CmdNotReady = 57,
    CmdJV = 58,
    CmdJVScan = 59,
    CmdJobBegin = 60,
    CmdJobEnd = 61,
    CmdMarkSearchExtended = 64,
    CmdJEMode = 65,
    CmdJEModeRepeat = 66,
    CmdSpeedDecimalAlt = 67,
    CmdSpeedDecimalAltScan = 68,
};
constexpr int kPlotterCommandCount = 69;

// The job begin/end tokens of the printer/cutters are binary and always sent
// with this explicit length: the end token's 4th byte is its text's NUL.
constexpr int kJobTokenLength = 4;

// The largest magnitude of a real in a plotter command: a 32-bit coordinate.
constexpr double kLargestCommandNumber = 2147483647.0;
// The largest magnitude of a number in a plotter's reply, in steps: 2^23 - 1,
// 209 m at 0.025 mm; no plotter's area or position is larger.
constexpr double kLargestReplyNumber = 8388607.0;

// Whether a command argument may be formatted: any integer or text, and a
// real that is finite and within kLargestCommandNumber.
template <class T>
constexpr bool PlotterNumberInRange(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return value >= -kLargestCommandNumber && value <= kLargestCommandNumber;  // false for NaN
    } else {
        return true;
    }
}

extern const char* const PlotterCommandTable[kPlotterCommandCount][kCommandColumnCount];

// EtxColumn when the dialect is "<Korvel-1>", else SemicolonColumn; read
// from the settings at every call.
CommandColumn CurrentCommandColumn();

// The row's text in the current column; "" for a row the dialect lacks.
const char* CommandFormat(int row);

// The row's text in a fixed column (queries that always use the semicolon form).
const char* CommandFormatIn(CommandColumn column, int row);

// A row of two reals between texts, as "PD%.2f,%.2f;" or "PD%f,%f;", split
// into its pieces once, for the commands sent and read back by the thousand.
// The texts hold no '%', space or non-ASCII byte, the separator is not empty
// and the three are at most kPointRowTextRoom bytes together; a row of any
// other form has valid false.
constexpr size_t kPointRowTextRoom = 32;
struct PointRow {
    bool valid = false;
    std::string_view prefix;
    std::string_view separator;
    std::string_view suffix;
    int precision[2] = {6, 6};  // of the two conversions
};

// The row's pieces in a fixed column; an invalid PointRow for any other row.
// The split rows are made when the plug-in loads.
const PointRow& PointRowIn(CommandColumn column, int row);

}  // namespace plexant
