// The session operations of the simulated plotter: interpreting each token
// into head moves, cut paths, condition values, job tokens and queries.
#include "plotter.h"

#include <cmath>
#include <cstdint>

namespace plotsim {

namespace {

// Commands whose values make up the cut condition a path is recorded with.
const char* const kConditionCommands[] = {"VS", "ZF", "ZO", "DF", "JZ", "JM", "JW", "JV", "ZD"};

// Only notes the problem, with a copy of the token's text and its stream offset. Whether the token
// still takes effect is the caller's choice: ApplyToken returns after "bad-parameters" but carries
// on after "outside-job".
void Flag(PlotterState* state, const char* kind, const Token& token) {
    state->flags.push_back(WireFlag{kind, token.offset, token.text});
}

// The index of a command name in commandNames, added when new; the last
// command's name is tried first.
uint32_t CommandName(PlotterState* state, std::string_view name) {
    // A run of the same mnemonic, such as PD after PD, is settled here without a map lookup. The
    // empty check is needed because back() on an empty deque is undefined.
    if (!state->commands.empty()) {
        const uint32_t last = state->commands.back().name;
        const std::string& lastName = state->commandNames[last];
        // Byte by byte: names are a few bytes, shorter than a call to compare them.
        bool same = lastName.size() == name.size();
        for (size_t i = 0; same && i < name.size(); ++i) same = lastName[i] == name[i];
        if (same) return last;
    }
    // The map compares with std::less<>, so a string_view is looked up without building a
    // std::string for it.
    auto found = state->commandNameIndex.find(name);
    if (found != state->commandNameIndex.end()) return found->second;
    // The index is the size before the name is added. Both containers must grow together, or an
    // index found by name would no longer lead to that name in commandNames.
    const auto index = static_cast<uint32_t>(state->commandNames.size());
    state->commandNames.emplace_back(name);
    state->commandNameIndex.emplace(std::string(name), index);
    return index;
}

// All commands share one parameter list, so firstParam must be taken before the values are
// appended. After PU0,0 and then PD10,20 the second record has firstParam 2 and paramCount 2.
void Record(PlotterState* state, std::string_view name, const std::vector<double>& params = {}) {
    const uint32_t index = CommandName(state, name);
    state->commands.push_back(CommandRecord{state->connection, index, state->commandParams.size(), params.size()});
    for (double value : params) state->commandParams.push_back(value);
}

// Does no harm when no path is open, so callers need not check. A path of one point, the tool
// lowered and lifted without a move, is dropped.
void EndPath(PlotterState* state) {
    if (state->openPath) {
        CutPath& open = *state->openPath;
        if (open.points.size() >= 2) {
            // Recorded with its points in an array of their size; the open
            // path's array keeps its room for the next path.
            CutPath& cut = state->paths.emplace_back();
            cut.connection = open.connection;
            cut.tool = open.tool;
            cut.condition = std::move(open.condition);
            cut.points.assign(open.points.begin(), open.points.end());
        }
        // The points were copied above, so this array still has its capacity, and clear() keeps
        // it. The reset comes last because open refers into openPath.
        state->spareLine = std::move(open.points);
        state->spareLine.clear();
        state->openPath.reset();
    }
    state->penDown = false;
}

// With a path already open this changes nothing in it, so successive PD commands extend one path.
// Tool and condition are copied when the path opens; an SP or ZF that comes later shows only in
// the next path.
void PenDown(PlotterState* state) {
    if (!state->openPath) {
        CutPath& path = state->openPath.emplace();
        path.connection = state->connection;
        path.tool = state->tool;
        path.condition = state->condition;
        path.points = std::move(state->spareLine);
        path.points.push_back(state->current);
    }
    state->penDown = true;
}

// A parameter read as an integer, saturated to the int range (NaN is 0).
int SaturatedInt(double value) {
    // NaN is the one value unequal to itself. It and the out-of-range values must be caught first,
    // because casting them to int is undefined. What remains is cut towards zero: 2.9 gives 2.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

// Moves the head along points; cuts when the tool is down.
void MoveAlong(PlotterState* state, const std::vector<Point>& points) {
    for (const Point& point : points) {
        if (state->openPath) state->openPath->points.push_back(point);
        state->current = point;
    }
}

void MoveTo(PlotterState* state, double x, double y) {
    if (state->openPath) state->openPath->points.push_back(Point{x, y});
    state->current = Point{x, y};
}

// Moves the head through the parameters read as x,y pairs.
void MoveThroughPairs(PlotterState* state, const std::vector<double>& params) {
    // An odd last value is ignored: 10,20,30 moves to 10,20 only. Testing i + 1 rather than size()
    // - 1 keeps an empty list from wrapping round.
    for (size_t i = 0; i + 1 < params.size(); i += 2) MoveTo(state, params[i], params[i + 1]);
}

// A mnemonic of up to four characters as one number, for switch.
constexpr uint32_t Code(std::string_view mnemonic) {
    // The first character ends up in the highest byte: "PU" is 0x50 then 0x55, giving 0x5055.
    // Names over four characters give 0, which matches no case label, so they reach the default
    // branch.
    uint32_t code = 0;
    for (char c : mnemonic) code = code << 8 | static_cast<unsigned char>(c);
    return mnemonic.size() <= 4 ? code : 0;
}

// The query is recorded whether or not it is answered; a silent plotter leaves the record's reply
// empty and adds nothing to replies.
void Answer(PlotterState* state, std::string_view query, std::vector<std::string>* replies) {
    std::optional<std::string> reply = ReplyToQuery(*state, query);
    state->queries.push_back(QueryRecord{state->connection, std::string(query), reply});
    if (reply) replies->push_back(*reply);
}

void ApplySemicolonCommand(PlotterState* state, const Token& token, std::vector<std::string>* replies) {
    const std::string_view name = token.Mnemonic();
    const std::vector<double>& p = token.params;
    switch (Code(name)) {
        case Code("OI"):
        case Code("ZI"):
        case Code("OH"):
        case Code("JO"): Answer(state, name, replies); return;
        case Code("IN"): EndPath(state); return;
        case Code("PU"):
            // The path must end before the moves, or the travel would be recorded as cut.
            EndPath(state);
            MoveThroughPairs(state, p);
            return;
        case Code("PD"):
            // The reverse order of PU: lowering first puts the current point at the head of the
            // path. From 0,0 the command PD10,0,10,10 gives three points.
            PenDown(state);
            MoveThroughPairs(state, p);
            return;
        case Code("ZC"):
            if (p.size() == 4) {
                std::vector<Point> arc;
                AppendArcThrough(state->current, Point{p[0], p[1]}, Point{p[2], p[3]}, &arc);
                MoveAlong(state, arc);
            }
            return;
        case Code("AA"):
            // The test is a negated <= so that a NaN sweep is refused too; 360 and -360 still
            // pass.
            if (p.size() >= 3) {
                // A plotter turns at most once per arc: a longer or unreadable sweep is refused.
                if (!(std::fabs(p[2]) <= 360.0)) return Flag(state, "bad-parameters", token);
                std::vector<Point> arc;
                AppendArcAbout(state->current, Point{p[0], p[1]}, p[2], &arc);
                MoveAlong(state, arc);
            }
            return;
        case Code("ZS"):
            if (p.size() == 6) {
                // The three points lie on the flattened curve; A is the current point.
                MoveTo(state, p[2], p[3]);
                MoveTo(state, p[4], p[5]);
            }
            return;
        case Code("SP"):
            if (p.size() == 1) state->tool = SaturatedInt(p[0]);
            return;
        case Code("ZG"):
            // The second value becomes part of the key, so settings for different numbers stand
            // side by side: 30,2 stores 30 under "ZG2" and leaves "ZG1" alone.
            if (p.size() == 2) state->condition["ZG" + std::to_string(SaturatedInt(p[1]))] = {p[0]};
            return;
        default:
            // The whole parameter list replaces the earlier one. A mnemonic not in the list
            // changes nothing here, though ApplyToken has already recorded it.
            for (const char* condition : kConditionCommands) {
                if (name == condition) state->condition[condition] = p;
            }
    }
}

void ApplyEtxCommand(PlotterState* state, const Token& token, std::vector<std::string>* replies) {
    const std::string_view name = token.Mnemonic();
    const std::vector<double>& p = token.params;
    // A token in semicolon form is handled as a query, whatever its mnemonic.
    if (token.semicolonForm) return Answer(state, name, replies);
    switch (Code(name)) {
        case Code("="):
        case Code("O"): EndPath(state); return;
        case Code("M"):
            if (p.size() == 2) {
                EndPath(state);
                MoveTo(state, p[0], p[1]);
            }
            return;
        case Code("D"):
            if (p.size() == 2) {
                PenDown(state);
                MoveTo(state, p[0], p[1]);
            }
            return;
        case Code("E"): PenDown(state); return;
        case Code("*"):
            // This command does not lower the tool: the arc is cut only if an earlier E or D
            // opened a path, otherwise the head just travels along it.
            if (p.size() == 7) {
                Point start{p[1], p[2]};
                // The arc carries its own start point. Moving there only when the head is
                // elsewhere avoids a doubled point in the open path.
                if (start.x != state->current.x || start.y != state->current.y) MoveTo(state, start.x, start.y);
                std::vector<Point> arc;
                AppendArcDirected(SaturatedInt(p[0]), start, Point{p[3], p[4]}, Point{p[5], p[6]}, &arc);
                MoveAlong(state, arc);
            }
            return;
        default: return;
    }
}

void ApplyToken(PlotterState* state, const Token& token, std::vector<std::string>* replies) {
    const bool wrapped = state->options.model->printAndCut;
    switch (token.kind) {
        case TokenKind::JobBegin:
            Record(state, "GT-begin");
            ++state->jobBegins;
            // A repeated begin is flagged but not nested: begin, begin, end counts two begins and
            // one end, raises one flag and leaves the job closed.
            if (state->jobOpen) Flag(state, "unbalanced-job", token);
            state->jobOpen = true;
            return;
        case TokenKind::JobEnd:
            Record(state, "GT-end");
            ++state->jobEnds;
            if (!state->jobOpen) Flag(state, "unbalanced-job", token);
            state->jobOpen = false;
            return;
        case TokenKind::Empty:
            Record(state, ";");
            ++state->loneTerminators;
            return;
        case TokenKind::AreaQueryEtx:
            Record(state, "area?");
            Answer(state, "area?", replies);
            return;
        // This kind and the three below leave a flag but no command record, and do not touch the
        // head.
        case TokenKind::InternalArc: Flag(state, "internal-arc", token); return;
        case TokenKind::BadCommand: Flag(state, "bad-command", token); return;
        case TokenKind::Unterminated: Flag(state, "missing-terminator", token); return;
        case TokenKind::StrayByte: Flag(state, "unexpected-byte", token); return;
        case TokenKind::Command: break;
    }
    // Recorded before the checks, so a refused command appears both among the commands and among
    // the flags.
    Record(state, token.Mnemonic(), token.params);
    if (wrapped && !state->jobOpen) Flag(state, "outside-job", token);
    bool known = false;
    // known separates the two refusals: a mnemonic of the dialect with unsuitable parameters, or
    // one the dialect lacks.
    if (!CommandAccepted(state->options.dialect, token, &known)) {
        Flag(state, known ? "bad-parameters" : "unknown-mnemonic", token);
        return;
    }
    if (state->options.dialect == Dialect::Korvel1) {
        ApplyEtxCommand(state, token, replies);
    } else {
        ApplySemicolonCommand(state, token, replies);
    }
}

// Applies each token as the tokenizer completes it, collecting the replies.
struct ApplyingSink final : TokenSink {
    ApplyingSink(PlotterState* plotter, std::vector<std::string>* out) : state(plotter), replies(out) {}
    void Take(const Token& token) override { ApplyToken(state, token, replies); }
    PlotterState* state;
    std::vector<std::string>* replies;
};

}  // namespace

void StartPlotter(PlotterState* state, const SimOptions& options) {
    *state = PlotterState{};
    state->options = options;
    // From here on model is not null, which ApplyToken and RecordJson rely on when they
    // dereference it.
    if (state->options.model == nullptr) state->options.model = &DefaultModel();
    state->tokenizer.dialect = options.dialect;
}

void BeginConnection(PlotterState* state) { ++state->connection; }


std::vector<std::string> FeedPlotter(PlotterState* state, const char* data, size_t size) {
    std::vector<std::string> replies;
    ApplyingSink sink(state, &replies);
    FeedTokenizer(&state->tokenizer, data, size, &sink);
    state->bytesReceived += size;
    if (state->options.captureRaw) {
        state->raw.append(data, size);
        // Bytes that come before any BeginConnection share entry 0 with connection 1. The resize
        // leaves empty texts for connections that sent nothing, so entry n - 1 stays connection n.
        const size_t index = state->connection > 0 ? static_cast<size_t>(state->connection - 1) : 0;
        if (state->rawByConnection.size() <= index) state->rawByConnection.resize(index + 1);
        state->rawByConnection[index].append(data, size);
    }
    return replies;
}

void EndConnection(PlotterState* state) {
    // The peer is gone, so replies are dropped, but tokens completed by the end of the stream are
    // still applied and their queries recorded.
    std::vector<std::string> ignored;
    ApplyingSink sink(state, &ignored);
    EndTokenizerStream(&state->tokenizer, &sink);
    EndPath(state);
}

void FinishPlotter(PlotterState* state) {
    // Must come before the test of jobOpen, since ending the stream can still apply tokens.
    EndConnection(state);
    if (state->jobOpen) {
        // No token stands behind this flag, so its text is a description rather than wire bytes.
        // Clearing jobOpen keeps a second call from flagging the same job again.
        state->flags.push_back(WireFlag{"unbalanced-job", state->tokenizer.offset, "job begun and never ended"});
        state->jobOpen = false;
    }
}

}  // namespace plotsim
