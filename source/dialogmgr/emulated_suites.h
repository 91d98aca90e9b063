// The plug-in's own dialog-manager suites, for hosts that no longer offer them.
#pragma once
#include <cstdint>

namespace plexant {

// The emulated suite record of that name and version, or null.
const void* LookupEmulatedSuite(const char* name, int32_t version);

}  // namespace plexant
