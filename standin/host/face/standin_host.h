// The stand-in host's face: it serves the host's suites to a plug-in loaded
// in this process, records what the plug-in asked of it, and fails calls on
// request so that tests can reach the plug-in's error paths. One host per
// process; ResetHost() gives a fresh one. What each room offers, its
// room.h declares; a test includes the rooms it uses.
#pragma once
#include <cstdint>

namespace standin {

// ---- Life of the host -----------------------------------------------------

// Forgets every block, count, record, refusal and injected fault; registers
// every suite again; host version 19.0.
void ResetHost();

// The host version the runtime suite answers. A host of major version 15 or
// lower also serves the dialog-manager suites; a newer one does not.
void SetHostVersion(int32_t major, int32_t minor);

}  // namespace standin
