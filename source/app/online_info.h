// The check for online information about the program.
#pragma once
#include <cstdint>

namespace plexant {

int32_t CheckOnlineInfo();

}  // namespace plexant
