// The session operations of the simulated plotter: interpreting each token
// into head moves, cut paths, condition values, job tokens and queries.
#include "plotter.h"

#include <cmath>

namespace plotsim {

namespace {

// Commands whose values make up the cut condition a path is recorded with.
const char* const kConditionCommands[] = {"VS", "ZF", "ZO", "DF", "JZ", "JM", "JW", "JV", "ZD"};

void Flag(PlotterState* state, const char* kind, const Token& token) {
    state->flags.push_back(WireFlag{kind, token.offset, token.text});
}

void Record(PlotterState* state, const std::string& name, const std::vector<double>& params = {}) {
    state->commands.push_back(CommandRecord{state->connection, name, params});
}

void EndPath(PlotterState* state) {
    if (state->openPath && state->openPath->points.size() >= 2) state->paths.push_back(*state->openPath);
    state->openPath.reset();
    state->penDown = false;
}

void PenDown(PlotterState* state) {
    if (!state->openPath) {
        CutPath path;
        path.connection = state->connection;
        path.tool = state->tool;
        path.condition = state->condition;
        path.points.push_back(state->current);
        state->openPath = path;
    }
    state->penDown = true;
}

// A parameter read as an integer, saturated to the int range (NaN is 0).
int SaturatedInt(double value) {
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

void MoveTo(PlotterState* state, double x, double y) { MoveAlong(state, {Point{x, y}}); }

std::vector<Point> Pairs(const std::vector<double>& params) {
    std::vector<Point> points;
    for (size_t i = 0; i + 1 < params.size(); i += 2) points.push_back(Point{params[i], params[i + 1]});
    return points;
}

void Answer(PlotterState* state, const std::string& query, std::vector<std::string>* replies) {
    std::optional<std::string> reply = ReplyToQuery(*state, query);
    state->queries.push_back(QueryRecord{state->connection, query, reply});
    if (reply) replies->push_back(*reply);
}

bool IsQuery(const std::string& mnemonic) {
    return mnemonic == "OI" || mnemonic == "ZI" || mnemonic == "OH" || mnemonic == "JO";
}

void ApplySemicolonCommand(PlotterState* state, const Token& token, std::vector<std::string>* replies) {
    const std::string& name = token.mnemonic;
    const std::vector<double>& p = token.params;
    if (IsQuery(name)) {
        Answer(state, name, replies);
    } else if (name == "IN") {
        EndPath(state);
    } else if (name == "PU") {
        EndPath(state);
        MoveAlong(state, Pairs(p));
    } else if (name == "PD") {
        PenDown(state);
        MoveAlong(state, Pairs(p));
    } else if (name == "ZC" && p.size() == 4) {
        std::vector<Point> arc;
        AppendArcThrough(state->current, Point{p[0], p[1]}, Point{p[2], p[3]}, &arc);
        MoveAlong(state, arc);
    } else if (name == "AA" && p.size() >= 3) {
        // A plotter turns at most once per arc: a longer or unreadable sweep is refused.
        if (!(std::fabs(p[2]) <= 360.0)) return Flag(state, "bad-parameters", token);
        std::vector<Point> arc;
        AppendArcAbout(state->current, Point{p[0], p[1]}, p[2], &arc);
        MoveAlong(state, arc);
    } else if (name == "ZS" && p.size() == 6) {
        // The three points lie on the flattened curve; A is the current point.
        MoveAlong(state, {Point{p[2], p[3]}, Point{p[4], p[5]}});
    } else if (name == "SP" && p.size() == 1) {
        state->tool = SaturatedInt(p[0]);
    } else if (name == "ZG" && p.size() == 2) {
        state->condition["ZG" + std::to_string(SaturatedInt(p[1]))] = {p[0]};
    } else {
        for (const char* condition : kConditionCommands) {
            if (name == condition) state->condition[name] = p;
        }
    }
}

void ApplyEtxCommand(PlotterState* state, const Token& token, std::vector<std::string>* replies) {
    const std::string& name = token.mnemonic;
    const std::vector<double>& p = token.params;
    if (token.semicolonForm) {
        Answer(state, name, replies);
    } else if (name == "=") {
        EndPath(state);
    } else if (name == "M" && p.size() == 2) {
        EndPath(state);
        MoveTo(state, p[0], p[1]);
    } else if (name == "D" && p.size() == 2) {
        PenDown(state);
        MoveTo(state, p[0], p[1]);
    } else if (name == "O") {
        EndPath(state);
    } else if (name == "E") {
        PenDown(state);
    } else if (name == "*" && p.size() == 7) {
        Point start{p[1], p[2]};
        if (start.x != state->current.x || start.y != state->current.y) MoveTo(state, start.x, start.y);
        std::vector<Point> arc;
        AppendArcDirected(SaturatedInt(p[0]), start, Point{p[3], p[4]}, Point{p[5], p[6]}, &arc);
        MoveAlong(state, arc);
    }
}

void ApplyToken(PlotterState* state, const Token& token, std::vector<std::string>* replies) {
    const bool wrapped = state->options.model->printAndCut;
    switch (token.kind) {
        case TokenKind::JobBegin:
            Record(state, "GT-begin");
            ++state->jobBegins;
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
        case TokenKind::InternalArc: Flag(state, "internal-arc", token); return;
        case TokenKind::BadCommand: Flag(state, "bad-command", token); return;
        case TokenKind::Unterminated: Flag(state, "missing-terminator", token); return;
        case TokenKind::StrayByte: Flag(state, "unexpected-byte", token); return;
        case TokenKind::Command: break;
    }
    Record(state, token.mnemonic, token.params);
    if (wrapped && !state->jobOpen) Flag(state, "outside-job", token);
    bool known = false;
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

}  // namespace

void StartPlotter(PlotterState* state, const SimOptions& options) {
    *state = PlotterState{};
    state->options = options;
    if (state->options.model == nullptr) state->options.model = &DefaultModel();
    state->tokenizer.dialect = options.dialect;
}

void BeginConnection(PlotterState* state) { ++state->connection; }

std::vector<std::string> FeedPlotter(PlotterState* state, const char* data, size_t size) {
    std::vector<Token> tokens;
    FeedTokenizer(&state->tokenizer, data, size, &tokens);
    state->bytesReceived += size;
    if (state->options.captureRaw) {
        state->raw.append(data, size);
        const size_t index = state->connection > 0 ? static_cast<size_t>(state->connection - 1) : 0;
        if (state->rawByConnection.size() <= index) state->rawByConnection.resize(index + 1);
        state->rawByConnection[index].append(data, size);
    }
    std::vector<std::string> replies;
    for (const Token& token : tokens) ApplyToken(state, token, &replies);
    return replies;
}

void EndConnection(PlotterState* state) {
    std::vector<Token> tokens;
    EndTokenizerStream(&state->tokenizer, &tokens);
    std::vector<std::string> ignored;
    for (const Token& token : tokens) ApplyToken(state, token, &ignored);
    EndPath(state);
}

void FinishPlotter(PlotterState* state) {
    EndConnection(state);
    if (state->jobOpen) {
        state->flags.push_back(WireFlag{"unbalanced-job", state->tokenizer.offset, "job begun and never ended"});
        state->jobOpen = false;
    }
}

}  // namespace plotsim
