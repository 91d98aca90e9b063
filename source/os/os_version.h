// The operating-system version as the plug-in's platform numbers it (major,
// minor). Linux plays a current system; tests may set another.
#pragma once
#include <cstdint>

namespace plexant {

// 0 with the version, or an operating-system code.
int32_t GetOsVersion(int32_t* major, int32_t* minor);

// Makes GetOsVersion answer this version; a negative major restores the default.
void SetOsVersionForTesting(int32_t major, int32_t minor);

}  // namespace plexant
