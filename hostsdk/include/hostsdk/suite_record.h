// How a suite record names itself: the name and version it is acquired by.
#pragma once
#include <cstdint>

#define HOSTSDK_SUITE(NAME, VERSION)                  \
    static constexpr const char* kName = NAME;        \
    static constexpr int32_t kVersion = VERSION
