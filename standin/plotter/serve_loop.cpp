// The serve loop shared by the pty and TCP transports.
#include "serve_loop.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <deque>
#include <utility>
#include <vector>

namespace plotsim {

namespace {

using Clock = std::chrono::steady_clock;

// The records of ended connections are written once the line has been idle
// this long, so that a peer's next connection (a plug-in's second query, or
// its job after the queries) is not kept waiting on the disk.
constexpr std::chrono::milliseconds kRecordWhenIdle(20);

volatile std::sig_atomic_t gStopRequested = 0;

int MillisecondsUntil(Clock::time_point now, Clock::time_point then) {
    auto delta = std::chrono::duration_cast<std::chrono::milliseconds>(then - now).count();
    return delta < 0 ? 0 : static_cast<int>(delta);
}

// Writes the records asked for; a file that could not be written goes into
// unwritten (once), so that the session's end can name it.
void WriteOutputs(const PlotterState& state, const ServeOptions& options, std::vector<std::string>* unwritten) {
    auto write = [unwritten](const std::string& path, const std::string& content) {
        if (WriteFileAtomically(path, content)) return;
        if (std::find(unwritten->begin(), unwritten->end(), path) == unwritten->end()) unwritten->push_back(path);
    };
    if (!options.jsonPath.empty()) write(options.jsonPath, RecordJson(state));
    if (!options.svgPath.empty()) write(options.svgPath, RecordSvg(state));
    if (options.rawPath.empty()) return;
    write(options.rawPath, state.raw);
    // Each connection's bytes also by themselves, in FILE.1, FILE.2, ...
    // (a file sent after an identity check arrives on the second).
    for (int n = 1; n <= state.connection; ++n) {
        const size_t index = static_cast<size_t>(n - 1);
        const std::string& bytes = index < state.rawByConnection.size() ? state.rawByConnection[index] : std::string();
        write(options.rawPath + "." + std::to_string(n), bytes);
    }
}

}  // namespace

void RequestStop() { gStopRequested = 1; }

std::vector<std::string> RunServeLoop(PlotterState* state, const ServeOptions& options, Line* line) {
    std::vector<std::string> unwritten;
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    const auto linger = std::chrono::milliseconds(options.lingerMs);
    std::deque<std::pair<Clock::time_point, std::string>> pending;  // late replies by due time
    bool connected = false;
    bool gone = false;  // a connection has ended and none is open
    Clock::time_point goneSince;
    int closedCount = 0;
    bool dropped = false;
    bool recordDue = false;  // a connection ended since the records were last written

    auto endConnection = [&](Clock::time_point now) {
        EndConnection(state);
        connected = false;
        gone = true;
        goneSince = now;
        ++closedCount;
        if (!line->KeepsRepliesOverClose()) pending.clear();
        recordDue = true;
    };
    auto sendReplies = [&](const std::vector<std::string>& replies, Clock::time_point now) {
        for (const std::string& reply : replies) {
            if (options.lateReplyMs > 0) {
                pending.emplace_back(now + std::chrono::milliseconds(options.lateReplyMs), reply);
            } else {
                line->Send(reply);
            }
        }
    };

    while (!dropped) {
        auto now = Clock::now();
        if (now >= deadline) break;
        // A stop request ends the session once the bytes that had already
        // come in are read: a peer that wrote its job and left is recorded
        // whole however soon the stop follows.
        const bool stopping = gStopRequested != 0;
        if (!stopping && options.connectionLimit > 0 && closedCount >= options.connectionLimit) break;
        if (!stopping && gone && !connected && now - goneSince >= linger) break;
        if (recordDue && !connected && now - goneSince >= kRecordWhenIdle) {
            WriteOutputs(*state, options, &unwritten);
            recordDue = false;
        }
        while (!pending.empty() && pending.front().first <= now) {
            line->Send(pending.front().second);
            pending.pop_front();
        }

        int wait = MillisecondsUntil(now, deadline);
        if (!pending.empty()) wait = std::min(wait, MillisecondsUntil(now, pending.front().first));
        if (gone && !connected) wait = std::min(wait, MillisecondsUntil(now, goneSince + linger));
        if (recordDue && !connected) wait = std::min(wait, MillisecondsUntil(now, goneSince + kRecordWhenIdle));
        wait = stopping ? 0 : std::min(wait, 200);  // look at the stop request now and then

        bool readable = false;
        int event = line->Wait(wait, &readable);
        now = Clock::now();
        if (event == kLineOpened) {
            BeginConnection(state);
            connected = true;
            gone = false;
        } else if (event == kLineClosed && connected) {
            endConnection(now);
        }
        if (!readable) {
            if (stopping && event == kLineIdle) break;
            continue;
        }

        char buffer[65536];  // a long job's bytes in few reads
        size_t want = sizeof buffer;
        if (options.disconnectAfter >= 0) {
            // Take no byte past the limit: the rest stays unread on the line,
            // as on a plotter that went away, and the sender can tell.
            const size_t limit = static_cast<size_t>(options.disconnectAfter);
            want = std::min(want, limit - std::min(state->bytesReceived, limit));
        }
        long count = want == 0 ? 0 : line->Read(buffer, want);
        if (count < 0) {
            if (connected && !line->IsOpen()) endConnection(now);
            continue;
        }
        const size_t usable = static_cast<size_t>(count);
        if (options.disconnectAfter >= 0 &&
            state->bytesReceived + usable >= static_cast<size_t>(options.disconnectAfter))
            dropped = true;
        sendReplies(FeedPlotter(state, buffer, usable), now);
        if (dropped) {
            line->Drop();
            if (connected) endConnection(now);
        }
    }
    gStopRequested = 0;
    FinishPlotter(state);
    WriteOutputs(*state, options, &unwritten);
    return unwritten;
}

}  // namespace plotsim
