// Print-and-cut export.
#pragma once
#include <cstdint>

namespace plexant {

int32_t RunRipOutput();

}  // namespace plexant
