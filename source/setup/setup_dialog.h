// The plotter and user settings dialog "Plexant Setting Dialog".
#pragma once
#include "hostsdk/hostsdk.h"

namespace plexant {

// Initialisation of the settings dialog; its user data says which tabs it shows.
hostsdk::HostError InitSetupDialog(hostsdk::DialogRef dialog) noexcept;
// Initialisation of the intro dialog "Plexant Intro Dialog" of the first run.
hostsdk::HostError InitIntroDialog(hostsdk::DialogRef dialog) noexcept;

}  // namespace plexant
