// The serve loop both transports share: wait for bytes, feed the plotter,
// send its replies (late when asked), notice the peer coming and going, and
// end the session on time-out, linger, connection count or a requested
// disconnect. A transport is a Line.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "transports.h"

namespace plotsim {

constexpr int kLineIdle = 0;    // nothing happened to the connection
constexpr int kLineOpened = 1;  // the peer connected
constexpr int kLineClosed = 2;  // the peer went away

struct Line {
    virtual ~Line() = default;
    // Waits up to timeoutMs; readable tells whether Read has bytes. Returns kLine*.
    virtual int Wait(int timeoutMs, bool* readable) = 0;
    // Bytes read (> 0), 0 when none are there after all, -1 when the peer closed.
    virtual long Read(char* buffer, size_t size) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Send(const std::string& bytes) = 0;
    // Drops the line for good (the requested disconnect).
    virtual void Drop() = 0;
    // A pty keeps bytes written while the slave is closed; a socket does not.
    virtual bool KeepsRepliesOverClose() const = 0;
};

// The records (options.jsonPath, ...) that could not be written, each once.
std::vector<std::string> RunServeLoop(PlotterState* state, const ServeOptions& options, Line* line);

}  // namespace plotsim
