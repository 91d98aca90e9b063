// The settings dialog. Its pages are not built yet: the dialog opens empty.
#include "setup/setup_dialog.h"

namespace plexant {

hostsdk::HostError InitSetupDialog(hostsdk::DialogRef) { return hostsdk::kNoError; }

}  // namespace plexant
