// The plug-in's entry and the handlers of the plug-in-level messages.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

extern "C" __attribute__((visibility("default"))) int32_t PluginMain(const char* caller, const char* selector,
                                                                    void* message) noexcept;

namespace plexant {

// Installs what the lower layers call upward: the emulated dialog-manager
// suites (hosts 16 and later) and the settings dialog that the port-not-found
// message opens. PluginMain does it at every entry; doing it again is harmless.
void InstallLayerCallbacks();

int32_t HandleStartup(hostsdk::MessageData* message);
int32_t HandleShutdown(hostsdk::MessageData* message);
int32_t HandleUnload(hostsdk::MessageData* message);
int32_t HandleReload(hostsdk::MessageData* message);
int32_t HandleAbout(hostsdk::MessageData* message);

// The entry-level error hook: shows nothing, errors are reported where they
// are caught.
void ReportEntryError(hostsdk::MessageData* message, int32_t code);
// Hooks that HandleUnload and HandleReload call while the globals slot is set.
// Both are empty: the plug-in's state is the settings block, which the host
// keeps in that slot across the unload, so nothing is left to save or restore.
void UnloadPlugin(hostsdk::MessageData* message);
int32_t ReloadPlugin(hostsdk::MessageData* message);

}  // namespace plexant
