// Start-up, message routing and shut-down of the user interface.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Major host versions below this one are not served.
constexpr float kOldestHostMajorVersion = 14.0f;

int32_t StartPlugin(hostsdk::MessageData* message);
int32_t DispatchPluginMessage(const char* caller, const char* selector, hostsdk::MessageData* message);
void ShutdownUserInterface();

}  // namespace plexant
