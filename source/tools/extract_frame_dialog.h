// The Extract Frame dialog: the distance of the frame from the artwork
// (outward or inward), its join and the miter limit of a miter join.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

inline constexpr const char* kExtractFrameDialogName = "Plexant Extract Frame Dialog";
inline constexpr int32_t kExtractFrameDialogResource = 16077;
inline constexpr int32_t kExtractFrameLayout = 33;

// Runs the modal dialog; OK stores the frame settings. 0 after OK,
// UserCanceled for any other end, or what its init failed with.
int32_t RunExtractFrameDialog();

// The dialog's procedures.
hostsdk::HostError InitExtractFrameDialog(hostsdk::DialogRef dialog) noexcept;
void OnExtractFrameJoinChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void SaveExtractFrameSettings(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
