// The hot-folder output dialog: the hot folder with its history, the sheet,
// origin, copies and margins of the layout, rotation, mirror and unit, the
// wait time, sheet feed, auto cut and clamp press, and the layer list with
// each layer's print and cut choice and cut condition. OK exports the job;
// OK and Cancel both store the options. The preview half is in
// ripexport/rip_output_preview.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr const char* kRipOutputDialogName = "Plexant Dyelane Output Dialog";
constexpr int32_t kRipOutputDialogResource = 16073;
constexpr int32_t kRipOutputLayout = 29;
constexpr int32_t kRipHotFolderLimit = 299;  // bytes of a hot-folder path
constexpr int32_t kRipRowCellCursor = 130;   // over a cell of the layer list that acts
constexpr int32_t kRipRowPlainCursor = 128;

// Runs the modal dialog: the item it ended with (kRipOkItem after an
// export, kRipCancelItem, or another item when the host ended it), or
// what its init failed with (already reported).
int32_t RunRipOutputDialog(int32_t* endedWith);

// The dialog while it runs; null otherwise.
hostsdk::DialogRef RipDialog();
hostsdk::ItemRef RipDialogItem(int32_t id);

// The unit code and spin steps (pt) of a unit key; points for any other key.
struct RipUnit {
    int32_t code;
    float smallStep, largeStep;
};
RipUnit RipUnitFor(const char* unitKey);

// The object and total sizes of the table from the used bounds, rotation,
// copies and margins.
void UpdateRipSizes(int32_t copiesX, int32_t copiesY, float widthMargin, float heightMargin);
// The layout does not fit the sheet from the origin.
bool RipLayoutOffSheet(float sheetWidth, float sheetHeight, float originX, float originY);

// The names the condition menu offers in the current mode: media names of
// the current list (mode 1) or tool names (mode 2), language-neutral.
std::vector<std::string> RipConditionChoices();
// HotFolderNotFound for a path too long to keep, CutConditionSelectErr
// when media mode is on and a cut record names no media of the current
// list; else 0.
int32_t CheckRipOutputChoices();

// The dialog's procedures.
hostsdk::HostError InitRipOutputDialog(hostsdk::DialogRef dialog) noexcept;
void OnRipOutputOk(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnSelectHotFolder(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnHotFolderPath(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipLayoutValue(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipRotate(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipMirror(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipUnitPopup(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipAutoCut(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipClampPress(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipWarningIcon(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRipListMenu(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
int32_t TrackRipLayerRow(hostsdk::EntryRef entry, hostsdk::TrackerRef tracker) noexcept;
void DrawRipLayerRow(hostsdk::EntryRef entry, hostsdk::DrawerRef drawer) noexcept;
void OnRipLayerRowNotify(hostsdk::EntryRef entry, hostsdk::NotifierRef notifier) noexcept;
void DrawRipLayerListHeader(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;

}  // namespace plexant
