// The local date and time of the operating system.
#pragma once
#include <cstdint>

namespace plexant {

// The local date and time; month 1..12, day 1..31.
void GetLocalDateTime(uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour, uint16_t* minute,
                      uint16_t* second, uint16_t* milliseconds);

}  // namespace plexant
