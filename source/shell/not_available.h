// The notice a command shows while this build does not hold it yet.
#pragma once
#include <cstdint>

namespace plexant {

// Shows "<kNotAvailableMsg>" as a message alert and answers 0.
int32_t ShowNotAvailable();

// Whether the dialog-manager suites that every modal dialog needs are served:
// by the host, or by the plug-in's own dialog manager on the newer hosts. A
// dialog's entry point shows the notice above when they are not, rather than
// calling a suite that is not there.
bool DialogSuitesServed();

}  // namespace plexant
