// The set-up dialog's communication test and the USB driver check.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Notify procedure of the test button: one cutting-area query with the
// port and line settings the dialog shows; the settings record is the same
// afterwards, whatever happened.
void RunCommunicationTest(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

// 1 when the driver package of the current model's generation lies in the
// system's driver store, else 0.
int IsUsbDriverInstalled();

// Opens the driver installer beside the plug-in; 0 or an error code.
int32_t RunUsbDriverInstaller();

}  // namespace plexant
