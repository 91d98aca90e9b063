// The simulated plotter: takes the tokens of its dialect, keeps the state a
// plotter keeps (tool up or down, current point, tool and condition values,
// job tokens), records every cut path with the tool and condition in force,
// answers queries and flags what a real plotter would reject.
//
// Divisions: options and records; session operations (plotter.cpp); query
// replies (model_replies.cpp); commands each dialect accepts
// (command_rules.cpp); arcs and cut paths (cut_recorder.cpp); SVG and JSON
// output (record_writers.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model_table.h"
#include "wire_tokens.h"

namespace plotsim {

// How the simulator plays its part, from the command line.
struct SimOptions {
    const ModelInfo* model = nullptr;  // null: DefaultModel()
    Dialect dialect = Dialect::Korvel2;
    double stepMm = 0.025;                 // plotter step in mm (for the area reply and SVG)
    std::optional<std::string> oiReply;    // answer to "OI;" without CR (default "7580B")
    std::optional<std::string> ziReply;    // answer to "ZI;" without CR (default: the model's)
    std::optional<std::string> areaReply;  // answer to the area query without CR
    std::optional<std::string> positionReply;  // answer to "JO;" without CR
    bool noReply = false;       // never answer
    bool garbageReply = false;  // answer every query with bytes no plotter sends
    bool noMedia = false;       // the area query reports no media loaded
    bool captureRaw = false;    // keep every byte received, as it came (PlotterState::raw, rawByConnection)
};

struct Point {
    double x = 0, y = 0;  // plotter steps
};

struct CutPath {
    int connection = 0;                                  // 1-based connection the path came in
    std::optional<int> tool;                             // "SP" number in force, none before any SP
    std::map<std::string, std::vector<double>>
        condition;  // condition commands in force, by mnemonic ("ZG1".."ZG6" per number)
    std::vector<Point> points;                           // steps; arcs arrive flattened
};

struct CommandRecord {
    int connection = 0;
    uint32_t name = 0;      // in PlotterState::commandNames: the mnemonic, or "GT-begin", "GT-end",
                            // "area?", ";" for a lone terminator
    size_t firstParam = 0;  // its parameters: PlotterState::commandParams from firstParam, paramCount of them
    size_t paramCount = 0;
};

struct QueryRecord {
    int connection = 0;
    std::string query;  // "OI", "ZI", "OH", "JO" or "area?" (the Korvel-1 area query)
    std::optional<std::string> reply;  // bytes sent back, none when it went unanswered
};

struct WireFlag {
    std::string kind;  // "internal-arc", "unknown-mnemonic", "bad-parameters", "missing-terminator",
                       // "unexpected-byte", "bad-command", "unbalanced-job", "outside-job"
    size_t offset = 0; // stream offset of the offending bytes
    std::string text;  // the offending bytes
};

struct PlotterState {
    SimOptions options;
    TokenizerState tokenizer;
    // Head and tool.
    bool penDown = false;
    Point current;                 // steps
    std::optional<int> tool;       // last "SP"
    std::map<std::string, std::vector<double>> condition;  // last value of each condition command
    std::optional<CutPath> openPath;  // the path being cut
    std::vector<Point> spareLine;     // an emptied points array of an earlier open path, for the next
    bool jobOpen = false;             // a job begin token came and no end yet
    // Session counts and records.
    int connection = 0;               // connections so far; the current one while open
    size_t bytesReceived = 0;
    std::string raw;                  // every byte received, all connections in order (captureRaw)
    std::vector<std::string> rawByConnection;  // the same, one text a connection (entry 0: connection 1)
    int loneTerminators = 0;
    int jobBegins = 0, jobEnds = 0;
    // Deques: a long job's records grow without being moved, which would
    // stall the reading of the line (seconds at a million commands).
    std::deque<CutPath> paths;
    std::deque<CommandRecord> commands;
    std::deque<double> commandParams;  // the parameters of all commands, in order
    std::vector<std::string> commandNames;  // each name a command record has, once
    std::map<std::string, uint32_t, std::less<>> commandNameIndex;  // the same, by name
    std::vector<QueryRecord> queries;
    std::vector<WireFlag> flags;
};

void StartPlotter(PlotterState* state, const SimOptions& options);

// A peer connected (TCP accept, or the pty opened).
void BeginConnection(PlotterState* state);

// Bytes from the peer; the replies to send, in order.
std::vector<std::string> FeedPlotter(PlotterState* state, const char* data, size_t size);

// The peer closed: a partial command is flagged, the open path ends.
void EndConnection(PlotterState* state);

// The session ends: a job begun and never ended is flagged.
void FinishPlotter(PlotterState* state);

// The reply a plotter of the model gives to a query, CR included; none when it stays silent.
std::optional<std::string> ReplyToQuery(const PlotterState& state, std::string_view query);

// Whether the dialect knows the mnemonic with that many parameters.
// known is false for a mnemonic the dialect does not have at all.
bool CommandAccepted(Dialect dialect, const Token& token, bool* known);

// Geometry of the cut recorder: appends the flattened arc (without its start point).
void AppendArcThrough(const Point& start, const Point& middle, const Point& end, std::vector<Point>* out);
void AppendArcAbout(const Point& start, const Point& centre, double sweepDegrees, std::vector<Point>* out);
// direction -1: counter-clockwise (y up), +1 clockwise; start == end is a full circle.
void AppendArcDirected(int direction, const Point& start, const Point& end, const Point& centre,
                       std::vector<Point>* out);

// Output: JSON for tests, SVG in mm for people. Written to a temporary name and renamed.
std::string RecordJson(const PlotterState& state);
std::string RecordSvg(const PlotterState& state);
bool WriteFileAtomically(const std::string& path, const std::string& content);

}  // namespace plotsim
