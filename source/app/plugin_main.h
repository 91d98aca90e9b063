// The plug-in's entry and the handlers of the plug-in-level messages.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(const char* caller, const char* selector,
                                                                    void* message) noexcept;

namespace plexant {

int32_t HandleStartup(hostsdk::MessageData* message);
int32_t HandleShutdown(hostsdk::MessageData* message);
int32_t HandleUnload(hostsdk::MessageData* message);
int32_t HandleReload(hostsdk::MessageData* message);
int32_t HandleAbout(hostsdk::MessageData* message);

// The entry-level error hook: shows nothing, errors are reported where they
// are caught.
void ReportEntryError(hostsdk::MessageData* message, int32_t code);
void UnloadPlugin(hostsdk::MessageData* message);
int32_t ReloadPlugin(hostsdk::MessageData* message);

}  // namespace plexant
