// The plot dialog's three tab strips (preview, layout, separation): their
// draw, track and notify procedures on the shared tab strip.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Draw procedures of the plot dialog's strips.
void DrawPreviewTabStrip(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void DrawLayoutTabStrip(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void DrawSeparationTabStrip(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;

// Track procedures: a press in a tab selects it (true); then default tracking.
int32_t TrackPreviewTab(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;
int32_t TrackLayoutTab(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;
int32_t TrackSeparationTab(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;

// The preview strip's notification: repaint it and the preview.
void OnPreviewTabNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
