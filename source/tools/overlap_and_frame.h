// The overlap removal ("Plexant Filter Overlap": the selection merged in
// place into plain filled paths, so that hidden parts are not cut) and the
// extract frame ("Plexant Outline": a tagged hairline contour at a chosen
// distance around copies of the selection, on a new non-printing frame
// layer), with the Extract Frame dialog. The commands are OverlapCommand and
// ExtractFrameCommand (tools/artwork_commands.h).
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

// The miter limits the dialog offers and the offset is made with.
inline constexpr float kLeastMiterLimit = 1.0f;
inline constexpr float kLargestMiterLimit = 500.0f;

// The dialog's procedures.
hostsdk::HostError InitExtractFrameDialog(hostsdk::DialogRef dialog) noexcept;
void OnExtractFrameJoinChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void SaveExtractFrameSettings(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
