// The local date and time.
#include "os/local_time.h"

#include <ctime>

namespace plexant {

// Takes one reading of the realtime clock, so that the seconds and the milliseconds belong to the
// same instant, and splits it into local calendar fields. tm counts years from 1900 and months
// from 0, hence the offsets.
void GetLocalDateTime(uint16_t* year, uint16_t* month, uint16_t* day, uint16_t* hour, uint16_t* minute,
                      uint16_t* second, uint16_t* milliseconds) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    *year = static_cast<uint16_t>(local.tm_year + 1900);
    *month = static_cast<uint16_t>(local.tm_mon + 1);
    *day = static_cast<uint16_t>(local.tm_mday);
    *hour = static_cast<uint16_t>(local.tm_hour);
    *minute = static_cast<uint16_t>(local.tm_min);
    *second = static_cast<uint16_t>(local.tm_sec);
    *milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
}

}  // namespace plexant
