// The cut preview dialog: the imported plot job drawn as the plotter would
// cut it, up to a tool position that a slider sets or a 100 ms timer
// advances, with marks for direction, starts, ends, tool-up moves, cut order
// and the tool over the original shapes; the display choices are stored as
// the "PV" settings on Close.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "plotdialog/cut_preview.h"

namespace plexant {

constexpr int32_t kCutPreviewLayout = 13;

hostsdk::HostError InitCutPreviewDialog(hostsdk::DialogRef dialog) noexcept;
void CloseCutPreview(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
// Default notification; on a user change the item is invalidated and redrawn.
void OnCutPreviewCheckNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnCutPreviewColorNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnCutPreviewPlayNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnCutPreviewPositionNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnCutPreviewRateNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void DrawCutPreviewItem(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void DrawCutPreviewColorButton(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
int32_t CutPreviewDefaultTrack(hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept;
int32_t CutPreviewTimerTick(hostsdk::ItemRef item, hostsdk::TimerRef timer) noexcept;
void CutPreviewTimerAbort(hostsdk::ItemRef item, hostsdk::TimerRef timer, int32_t action) noexcept;
// Mode 1 the original shapes, mode 0 the simulation up to the tool position.
int32_t DrawCutSimulation(int32_t mode, hostsdk::DrawerRef drawer, const PreviewPathArray& paths);
// The speed in use: `pvRate` held to 1..10.
int32_t CutPreviewRate();
// Aborts a running play timer (also after the dialog ended by another item).
void StopCutPreviewTimer();
// Stores the display settings ("PV..."), as Close and the close box do; the
// first failure's code, 0 when all were stored.
int32_t StoreCutPreviewSettings();
// The item that closes the cut preview with its settings kept.
constexpr int32_t kCutPreviewClosedItem = 3;

}  // namespace plexant
