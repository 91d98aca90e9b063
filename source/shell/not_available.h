// The notice a command shows while this build does not hold it yet.
#pragma once
#include <cstdint>

namespace plexant {

// Shows "<kNotAvailableMsg>" as a message alert and answers 0.
int32_t ShowNotAvailable();

}  // namespace plexant
