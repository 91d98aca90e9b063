// The settings dialog and the intro dialog. Their pages are not built yet:
// the dialogs open empty.
#include "setup/setup_dialog.h"

namespace plexant {

hostsdk::HostError InitSetupDialog(hostsdk::DialogRef) { return hostsdk::kNoError; }
hostsdk::HostError InitIntroDialog(hostsdk::DialogRef) { return hostsdk::kNoError; }

}  // namespace plexant
