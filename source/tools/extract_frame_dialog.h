// The Extract Frame dialog: the distance of the frame from the artwork
// (outward or inward), its join and the miter limit of a miter join.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

inline constexpr const char* kExtractFrameDialogName = "Plexant Extract Frame Dialog";
inline constexpr int32_t kExtractFrameDialogResource = 16077;
inline constexpr int32_t kExtractFrameLayout = 33;

// Items of the Extract Frame dialog.
enum ExtractFrameItem : int32_t {
    kFrameOkItem = 1,
    kFrameCancelItem = 2,
    kFrameOffsetItem = 3,
    kFrameJoinItem = 4,
    kFrameMiterLimitItem = 5,
    kFrameMiterLabelItem = 8,
};

// Runs the modal dialog; OK stores the frame settings. 0 after OK,
// UserCanceled for any other end, or what its init failed with.
int32_t RunExtractFrameDialog();

// The dialog's procedures.
hostsdk::HostError InitExtractFrameDialog(hostsdk::DialogRef dialog) noexcept;
void OnExtractFrameJoinChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void SaveExtractFrameSettings(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
