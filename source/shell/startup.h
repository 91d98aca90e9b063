// Start-up, message routing and shut-down of the user interface.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Major host versions below this one are not served.
constexpr float kOldestHostMajorVersion = 14.0f;

// The program's version text, stored under "VersionNumber"; a stored text
// that differs brings the first-run set-up back.
constexpr const char* kProgramVersion = "5.1.0";

int32_t StartPlugin(hostsdk::MessageData* message);
int32_t DispatchPluginMessage(const char* caller, const char* selector, hostsdk::MessageData* message);
void ShutdownUserInterface();

}  // namespace plexant
