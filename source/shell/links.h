// ShellOpen, which hands a file or web address to the desktop, and the link
// items that open their text with it.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Opens a file (an absolute path that exists) or an http/https address with
// the desktop's opener, without waiting for it. 0 when the opener started;
// a failure is shown in the error alert, naming the file or address, or the
// opener that could not be started, with the system's text for it, and
// answers UserCanceled, so that no caller reports it again or takes it for
// success.
int32_t ShellOpen(const char* file, const char* parameters);

// A link item: its text drawn blue and underlined on the dialog background,
// and opened with ShellOpen when the user clicks it.
void DrawFirmwareLink(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void OpenFirmwareLink(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
