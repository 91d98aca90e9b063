// The Join Path dialog: the tolerance (joinPathErrRange) within which the
// ends of open paths are joined, in millimetres.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

inline constexpr const char* kJoinPathDialogName = "Plexant Join Path Dialog";
inline constexpr int32_t kJoinPathDialogResource = 16075;
inline constexpr int32_t kJoinPathLayout = 31;

// Runs the modal dialog; OK stores the tolerance. 0 after OK, UserCanceled
// for any other end, or what its init failed with.
int32_t RunJoinPathDialog();

// The dialog's procedures.
hostsdk::HostError InitJoinPathDialog(hostsdk::DialogRef dialog) noexcept;
void OnJoinErrRangeChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
