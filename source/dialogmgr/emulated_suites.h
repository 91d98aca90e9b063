// The plug-in's own dialog-manager suites, for hosts that no longer offer
// them, and the widget application they run on.
#pragma once
#include <cstdint>

#include "hostsdk/adm_suites.h"

namespace plexant {

// The emulated suite record of that name and version, or null.
const void* LookupEmulatedSuite(const char* name, int32_t version);

// Readies the widget application (once per start-up), which starts when a
// dialog, menu or drawing first needs it; 1 when there is no display: the
// plug-in goes on, and its dialogs say that they cannot open.
int32_t StartWidgetApp();
// Closes what is open and stops the widget application.
void StopWidgetApp();

// The host's work area from the screen's origin and size: the insets of its frame.
hostsdk::DialogRect WorkAreaOf(int32_t x, int32_t y, int32_t width, int32_t height);
// Dialog unit codes of the host's ruler units 0 to 7, and back (unknown
// codes pass through unchanged).
int32_t DialogUnitOfRuler(int32_t ruler);
int32_t RulerOfDialogUnit(int32_t unit);

}  // namespace plexant
