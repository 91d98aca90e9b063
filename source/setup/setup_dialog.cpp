// The settings dialog and the intro dialog. Their pages are not built yet:
// the dialogs open empty.
#include "setup/setup_dialog.h"

namespace plexant {

hostsdk::HostError InitSetupDialog(hostsdk::DialogRef) noexcept { return hostsdk::kNoError; }
hostsdk::HostError InitIntroDialog(hostsdk::DialogRef) noexcept { return hostsdk::kNoError; }

}  // namespace plexant
