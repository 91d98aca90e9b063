// The two ways a plug-in reaches the simulator: a pty (a serial port as the
// plug-in sees it, optionally linked to a COMn name in the port folder) and
// a TCP listener on 127.0.0.1 (for the LAN stand-in library), plus the loop
// that serves either until the peer is gone or the time is up.
#pragma once
#include <string>
#include <vector>

#include "plotter.h"

namespace plotsim {

struct ServeOptions {
    int timeoutMs = 30000;        // the session ends after this, whatever happens
    int lingerMs = 2000;          // ... or this long after the peer went away with none back
    int connectionLimit = 0;      // ... or when this many connections have closed (0: no limit)
    int lateReplyMs = 0;          // every reply waits this long before it goes out
    long disconnectAfter = -1;    // drop the line after this many bytes received (-1: never)
    std::string jsonPath, svgPath;  // written after every connection and at the end; empty: not written
    std::string rawPath;            // the bytes received, as they came; written likewise
};

// Opens a pty pair in raw mode; the master stays open (non-blocking), the
// slave is closed so that the plug-in's opens and closes can be seen.
// link, when not empty, becomes a symlink to the slave. false with a reason.
bool OpenPtyLine(const std::string& link, int* master, std::string* slavePath, std::string* error);

// Listens on 127.0.0.1:port (0: any free port); the port bound goes to boundPort.
bool ListenLoopback(int port, int* listener, int* boundPort, std::string* error);

// Serve loops; both return when the session is over (outputs written), with
// the records that could not be written.
std::vector<std::string> ServePty(PlotterState* state, const ServeOptions& options, int master);
std::vector<std::string> ServeTcp(PlotterState* state, const ServeOptions& options, int listener);

// Asks a running serve loop to finish (from a signal handler, or another
// thread of a test); the request ends with that loop.
void RequestStop();

}  // namespace plotsim
