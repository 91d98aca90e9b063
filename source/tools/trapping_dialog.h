// The Trapping dialog: the trap width and the list of the pieces' colours,
// which the user orders from top to bottom by dragging its entries; a marker
// drawn over the list shows where a dragged entry lands.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"
#include "tools/trapping.h"

namespace plexant {

inline constexpr const char* kTrappingDialogName = "Plexant Trapping Dialog";
inline constexpr int32_t kTrappingDialogResource = 16062;
inline constexpr int32_t kTrappingLayout = 11;

// Runs the modal dialog on the colour table; OK stores the trap width and
// puts the table in the list's order. UserCanceled after Cancel, what its
// init failed with, else 0.
int32_t RunTrappingDialog(TrapColorEntry* colors, int32_t count);

// Where a dragged entry lands: the pressed index moved by the pointer's
// height (in the pressed entry's coordinates) in whole rows, half a row
// rounding away from the pressed row, kept within 0 .. count.
int32_t TrapDropIndex(int32_t pressedIndex, int32_t pointerV, int32_t rowHeight, int32_t count);

// The dialog's procedures.
hostsdk::HostError InitTrappingDialog(hostsdk::DialogRef dialog) noexcept;
void SaveTrappingSettings(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
int32_t TrackTrapColorList(hostsdk::EntryRef entry, hostsdk::TrackerRef tracker) noexcept;
void DrawTrapColorList(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept;
void DrawTrapColorEntry(hostsdk::EntryRef entry, hostsdk::DrawerRef drawer) noexcept;

}  // namespace plexant
