// The Weed Tool dialog: frame margins, weed type and its values, the
// direction of lines added by clicking, Clear, and the preview in which the
// user picks, adds, drags and drags out weed lines. Every change rebuilds the
// frame or the lines in the document through tools/weed_lines.h.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Cursors of the preview.
inline constexpr int32_t kWeedPlainCursor = 128;       // outside the frame
inline constexpr int32_t kWeedVerticalCursor = 140;    // over a vertical line
inline constexpr int32_t kWeedHorizontalCursor = 141;  // over a horizontal line
inline constexpr int32_t kWeedAddHorizontalCursor = 142;
inline constexpr int32_t kWeedAddVerticalCursor = 143;

// Runs the modal dialog on gWeed: 0 after OK, UserCanceled for any other end,
// or what its init failed with.
int32_t RunWeedDialog();

// Art to preview pixels for the host's art drawing, which takes art with its
// y axis pointing down, and for hit tests and the mouse (y up to y down);
// the frame fills the preview (previewRect) and is centred in it.
hostsdk::RealMatrix WeedPreviewMatrix();
hostsdk::RealMatrix WeedPreviewInverseMatrix();

// The dialog's procedures.
hostsdk::HostError InitWeedDialog(hostsdk::DialogRef dialog) noexcept;
void SaveWeedSettings(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void CancelWeedDialog(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnClearWeedLinesButton(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnWeedDirectionChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnWeedValueChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnWeedTypeChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void DrawWeedPreview(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
int32_t TrackWeedPreview(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;

}  // namespace plexant
