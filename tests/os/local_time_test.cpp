// The local date and time.
#include "os/local_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace plexant {
namespace {

// Year and month must match a clock reading taken just before the call; the other fields only have
// to lie in range.
TEST(LocalTime, IsNow) {
    const std::time_t before = std::time(nullptr);
    uint16_t year, month, day, hour, minute, second, ms;
    GetLocalDateTime(&year, &month, &day, &hour, &minute, &second, &ms);
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(year, local.tm_year + 1900);
    EXPECT_EQ(month, local.tm_mon + 1);
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);
    EXPECT_LT(hour, 24);
    EXPECT_LT(minute, 60);
    // Up to 60 passes, since a leap second is counted that way.
    EXPECT_LT(second, 61);
    EXPECT_LT(ms, 1000);
}

}  // namespace
}  // namespace plexant
