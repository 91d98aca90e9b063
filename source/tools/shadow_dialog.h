// The Shadow dialog: the shadow function, its colour, the offsets, the
// perspective scale and the edge-offset options, with a preview of the
// shadow and its box, whose box and handles can be dragged. Every change is
// applied at once to the working art through ApplyShadowTransform
// (tools/shadow_edge.h).
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Cursors of the preview.
inline constexpr int32_t kShadowPlainCursor = 128;
inline constexpr int32_t kShadowBoxCursor = 131;      // over the movable box
inline constexpr int32_t kShadowBoxDragCursor = 132;  // while the box is dragged
inline constexpr int32_t kShadowHandleCursor = 144;   // over or dragging an active handle

// Runs the modal dialog on gShadow: 0 after OK, UserCanceled for any other
// end, or what its init failed with.
int32_t RunShadowDialog();

// Art to preview pixels (y up to y down) and the matrix the host's art
// drawing takes (art y negated first): the art bounds at 0.4 of the size
// that would fill the preview, centred in it.
hostsdk::RealMatrix ShadowPreviewMatrix();
hostsdk::RealMatrix ShadowDrawMatrix();

// The corner handle (0..3) of the box within 3 pixels of the point that the
// current function lets the user drag, or -1.
int32_t HitShadowHandle(const hostsdk::DialogPoint& point);

// The dialog's procedures.
hostsdk::HostError InitShadowDialog(hostsdk::DialogRef dialog) noexcept;
void SaveShadowSettings(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void CancelShadowDialog(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnShadowFunctionChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnShadowValueChanged(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnShadowPreviewNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnShadowColorSwatch(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void DrawShadowPreview(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
int32_t TrackShadowColorSwatch(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;
void DrawShadowColorSwatch(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void DrawShadowFunctionButton(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void DrawShadowFunctionFrame(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
int32_t TrackShadowPreview(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;

}  // namespace plexant
