// The Trapping dialog: its init and OK procedures, the drag that reorders
// the colour list, and the drawing of the list's entries and of the drag
// marker.
//
// Divisions: constants and state; the dialog; the list drag and its drawing.
#include "tools/trapping_dialog.h"

#include <cmath>
#include <vector>

#include "engine/artwork_analysis.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/trapping.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::DialogPoint;
using hostsdk::DialogRect;
using hostsdk::ItemRef;

// Both limits are in points. A millimetre is 72 / 25.4 = 2.8346 points, so 0.1 mm gives 0.28346.
constexpr float kLeastTrapWidth = 0.28346458f;  // 0.1 mm
constexpr float kLargestTrapWidth = 2834.6458f;  // 1 m

constexpr int32_t kDragCursor = 132;
constexpr int32_t kArrowCursor = 128;
constexpr int32_t kPatternPicture = 16001;
constexpr int32_t kGradientPicture = 16000;

// The first drag move inside the pressed row takes kIdle to kStarted, the next one to kDragging,
// and the button's release to kDropped. The marker item's next drawing then erases the marker and
// goes back to kIdle. The drawing procedures treat kStarted and kDragging alike.
enum DragState : int32_t { kIdle = 0, kStarted = 1, kDragging = 2, kDropped = 3 };

// The marker of a drag as last drawn (in invert mode, so drawing it again erases it).
struct Marker {
    DialogRect frame{};
    DialogPoint lines[2][2]{};
    bool shown = false;
};

// The host calls the procedures below with its own handles only, so what they share is kept here.
// The colour table is borrowed from the caller of RunTrappingDialog.
struct TrapDialogState {
    TrapColorEntry* colors = nullptr;  // the command's colour table while the dialog runs
    int32_t colorCount = 0;
    hostsdk::DialogRef dialog = nullptr;
    int32_t initFailure = 0;
    DragState drag = kIdle;
    DialogRect pressedRow{};  // in list coordinates
    DialogPoint pointer{};    // in the pressed entry's coordinates
    int32_t dropOffset = 0;   // rows from the pressed entry
    Marker marker;
};
TrapDialogState gTrapDialog;

TrapColorEntry* Colors() { return gTrapDialog.colors; }

ItemRef Item(int32_t id) { return DialogItem(gTrapDialog.dialog, id); }

}  // namespace

int32_t RunTrappingDialog(TrapColorEntry* colors, int32_t count) {
    gTrapDialog.colors = colors;
    gTrapDialog.colorCount = count;
    gTrapDialog.initFailure = 0;
    gTrapDialog.drag = kIdle;
    // A marker left as shown from an earlier run would make the first drawing invert a frame that
    // is no longer on the screen.
    gTrapDialog.marker = Marker{};
    const int32_t ended = sADMDialog->DialogModal(gSettings->pluginRef, kTrappingDialogName, kTrappingDialogResource,
                                                  0, InitTrappingDialog, nullptr);
    gTrapDialog.dialog = nullptr;
    gTrapDialog.colors = nullptr;
    // A failed init ends the dialog with the cancel item, so its code is tested first; otherwise
    // the failure would come back as UserCanceled.
    if (gTrapDialog.initFailure != 0) return gTrapDialog.initFailure;
    return ended == kTrapCancelItem ? UserCanceled : 0;
}

// The result is a gap between rows, so count itself is allowed and means after the last entry.
// With 5 rows of height 20 and entry 1 pressed, a pointer at 47 is 2.35 rows, rounded to 2, and
// gives 3; at 50, 2.5 rounds to 3 and gives 4; at -30, -1.5 rounds to -2, and the resulting -1 is
// raised to 0.
int32_t TrapDropIndex(int32_t pressedIndex, int32_t pointerV, int32_t rowHeight, int32_t count) {
    if (rowHeight <= 0) return pressedIndex;
    const int32_t rows = static_cast<int32_t>(std::lround(static_cast<double>(pointerV) / rowHeight));
    const int32_t drop = pressedIndex + rows;
    return drop < 0 ? 0 : drop > count ? count : drop;
}

// ---- The dialog ----------------------------------------------------------------------------------

hostsdk::HostError InitTrappingDialog(hostsdk::DialogRef dialog) noexcept {
    gTrapDialog.dialog = dialog;
    gTrapDialog.initFailure = CatchErrors([dialog] {
        BuildDialog(dialog, kTrappingLayout);
        // The marker item is disabled and only draws; the drag itself is handled by the list's
        // track procedure.
        if (ItemRef marker = Item(kTrapMarkerItem)) {
            sADMItem->ItemEnable(marker, 0);
            sADMItem->ItemSetDrawProc(marker, DrawTrapColorList);
        }
        if (ItemRef width = Item(kTrapWidthItem)) {
            const int32_t units = sADMBasic->GetAppUnits != nullptr ? sADMBasic->GetAppUnits() : 0;
            sADMItem->ItemSetUnits(width, units != 0 ? units : hostsdk::kUnitPoints);
            sADMItem->ItemSetPrecision(width, 3);
            sADMItem->ItemSetMaxFloatValue(width, kLargestTrapWidth);
            sADMItem->ItemSetMinFloatValue(width, kLeastTrapWidth);
            sADMItem->ItemSetFloatValue(width, gSettings->trapSize);
        }
        ItemRef listItem = Item(kTrapListItem);
        hostsdk::ListRef list = listItem != nullptr ? sADMItem->ItemGetList(listItem) : nullptr;
        if (list == nullptr) RaiseIfError(UnknownError);
        for (int32_t c = 0; c < gTrapDialog.colorCount; ++c) {
            hostsdk::EntryRef entry = sADMList->ListInsertEntry(list, sADMList->ListNumberOfEntries(list));
            if (entry == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
            // The id ties the entry to its colour in the table wherever the entry is moved. The
            // drawing, the drag and SaveTrappingSettings all look the colour up by it.
            sADMEntry->EntrySetID(entry, c);
            sADMEntry->EntrySetText(entry, Colors()[c].text);
        }
        sADMList->ListSetEntryDrawProc(list, DrawTrapColorEntry);
        sADMList->ListSetEntryTrackProc(list, TrackTrapColorList);
        SetItemNotify(Item(kTrapOkItem), SaveTrappingSettings);
    });
    if (gTrapDialog.initFailure != 0) sADMDialog->DialogEndModal(dialog, kTrapCancelItem);
    return hostsdk::kNoError;
}

void SaveTrappingSettings(ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        gSettings->trapSize = TakeItemFloat(Item(kTrapWidthItem), gSettings->trapSize);
        // The colours in the list's order: entry k holds the index of its colour as its id.
        ItemRef listItem = Item(kTrapListItem);
        hostsdk::ListRef list = listItem != nullptr ? sADMItem->ItemGetList(listItem) : nullptr;
        if (list != nullptr && sADMList->ListNumberOfEntries(list) == gTrapDialog.colorCount) {
            // The table is rewritten in place, so the colours are read from a copy. With the ids
            // 2, 0, 1 the first step puts colour 2 into slot 0, and slot 1 could then no longer
            // find colour 0 in the table itself.
            const std::vector<TrapColorEntry> copy(Colors(), Colors() + gTrapDialog.colorCount);
            for (int32_t k = 0; k < gTrapDialog.colorCount; ++k) {
                const int32_t id = sADMEntry->EntryGetID(sADMList->ListIndexEntry(list, k));
                if (id < 0 || id >= gTrapDialog.colorCount) RaiseIfError(UnknownError);
                Colors()[k] = copy[static_cast<size_t>(id)];
            }
        }
        RaiseIfError(StoreSetting("TrapSize"));
    });
}

// ---- The list drag and its drawing -------------------------------------------------------------

int32_t TrackTrapColorList(hostsdk::EntryRef entry, hostsdk::TrackerRef tracker) noexcept {
    int32_t goOn = 1;
    ReportUnlessCanceled(CatchErrors([&] {
        const int32_t action = sADMTracker->TrackerGetAction(tracker);
        DialogPoint point{};
        sADMTracker->TrackerGetPoint(tracker, &point);
        DialogRect row{};
        sADMEntry->EntryGetBoundsRect(entry, &row);
        hostsdk::ListRef list = sADMEntry->EntryGetList(entry);
        const int32_t count = sADMList->ListNumberOfEntries(list);
        const int32_t pressed = sADMEntry->EntryGetIndex(entry);
        const int32_t height = row.bottom - row.top + 1;  // the row's bottom pixel is inside it
        const int32_t drop = TrapDropIndex(pressed, point.v, height, count);
        gTrapDialog.pressedRow = row;
        gTrapDialog.pointer = point;
        // The offset comes from the index already kept within the list, so the marker's lines stop
        // at the first and the last gap even when the pointer goes further.
        gTrapDialog.dropOffset = drop - pressed;
        ItemRef listItem = sADMList->ListGetItem(list);
        const auto redrawMarker = [] {
            if (ItemRef marker = Item(kTrapMarkerItem)) {
                sADMItem->ItemInvalidate(marker);
                sADMItem->ItemUpdate(marker);
            }
        };
        if (action == hostsdk::kTrackLeftDown) {
            if (gTrapDialog.drag == kDropped) gTrapDialog.drag = kIdle;  // the last drop's marker is gone
        } else if (action == hostsdk::kTrackMouseDrag) {
            if (gTrapDialog.drag == kIdle) {
                // A drag begins only while the pointer is still within the pressed row. The return
                // leaves just the lambda; goOn stays 1.
                const bool inside = point.h > 0 && point.h < row.right - row.left && point.v > 0 && point.v < height;
                if (!inside) return;
                gTrapDialog.drag = kStarted;
                sADMItem->ItemSetCursorID(listItem, gSettings->pluginRef, kDragCursor);
            } else {
                gTrapDialog.drag = kDragging;
            }
            redrawMarker();
        } else if (action == hostsdk::kTrackLeftUp && (gTrapDialog.drag == kStarted || gTrapDialog.drag == kDragging)) {
            // The state changes before the marker is redrawn, so that drawing only erases. It also
            // has to happen before the entries change, because inverting a second time restores
            // the picture only over unchanged pixels.
            gTrapDialog.drag = kDropped;
            sADMItem->ItemSetCursorID(listItem, gSettings->pluginRef, kArrowCursor);
            redrawMarker();
            const int32_t id = sADMEntry->EntryGetID(entry);
            if (id < 0 || id >= gTrapDialog.colorCount) RaiseIfError(UnknownError);
            // The entry is inserted anew before the old one is destroyed, so drop needs no
            // correction for the missing row. With A B C D, B pressed and drop 3, the list becomes
            // A B C B D and then A C B D. The id goes along, so the ids stay a reordering of the
            // table's indices.
            hostsdk::EntryRef moved = sADMList->ListInsertEntry(list, drop);
            if (moved == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
            sADMEntry->EntrySetID(moved, id);
            sADMEntry->EntrySetText(moved, Colors()[id].text);
            sADMEntry->EntryDestroy(entry);
            goOn = 0;  // the pressed entry is gone
        }
    }));
    return goOn;
}

void DrawTrapColorList(ItemRef, hostsdk::DrawerRef drawer) noexcept {
    sADMDrawer->DrawerSetDrawMode(drawer, 1);
    Marker& marker = gTrapDialog.marker;
    const auto draw = [drawer](const Marker& m) {
        sADMDrawer->DrawerFrameRect(drawer, &m.frame);
        for (const auto& line : m.lines) sADMDrawer->DrawerDrawLine(drawer, &line[0], &line[1]);
    };
    // The old marker is inverted away at its stored place before a new one is worked out, since
    // the pointer and the offset have already moved on.
    if (marker.shown) {
        draw(marker);
        marker.shown = false;
    }
    if (gTrapDialog.drag == kStarted || gTrapDialog.drag == kDragging) {
        const DialogRect& row = gTrapDialog.pressedRow;
        const int32_t height = row.bottom - row.top + 1;  // the row's bottom pixel is inside it
        const int32_t left = row.left + 4;
        const int32_t right = row.right + 1;
        const int32_t centre = row.top + gTrapDialog.pointer.v;
        marker.frame = {left, centre - height / 2, right, centre - height / 2 + height};
        // The frame follows the pointer while the two lines mark the gap where the entry lands.
        // For a row from 40 to 59 the height is 20; with the pointer at 47 the frame runs from 77
        // to 97, and an offset of 2 puts the gap at 80 and the lines at 79 and 81.
        const int32_t boundary = row.top + gTrapDialog.dropOffset * height;
        marker.lines[0][0] = {left, boundary - 1};
        marker.lines[0][1] = {right, boundary - 1};
        marker.lines[1][0] = {left, boundary + 1};
        marker.lines[1][1] = {right, boundary + 1};
        draw(marker);
        marker.shown = true;
    } else if (gTrapDialog.drag == kDropped) {
        gTrapDialog.drag = kIdle;
    }
    sADMDrawer->DrawerSetDrawMode(drawer, 0);
}

void DrawTrapColorEntry(hostsdk::EntryRef entry, hostsdk::DrawerRef drawer) noexcept {
    // Entries are not painted during a drag, as painting over the inverted marker would leave
    // stray lines when it is inverted again.
    if (gTrapDialog.drag == kStarted || gTrapDialog.drag == kDragging) return;
    const int32_t id = sADMEntry->EntryGetID(entry);
    if (id < 0 || id >= gTrapDialog.colorCount || gTrapDialog.colors == nullptr) return;
    const TrapColorEntry& colour = Colors()[id];
    DialogRect local{};
    sADMEntry->EntryGetLocalRect(entry, &local);
    const DialogPoint textAt{local.left + 25, local.top + 2};
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourBlack);
    sADMDrawer->DrawerDrawTextAt(drawer, colour.text, &textAt);
    const DialogRect swatch{local.left + 5, local.top + 3, local.left + 18, local.top + 16};
    uint16_t rgb[3] = {0, 0, 0};
    if (ColorToRgb16(colour.color, rgb)) {
        const hostsdk::DialogRGB fill{rgb[0], rgb[1], rgb[2]};
        sADMDrawer->DrawerSetRGBColour(drawer, &fill);
        sADMDrawer->DrawerFillRect(drawer, &swatch);
    } else {
        // A colour without an RGB value is shown by a picture: the pattern one for a pattern, the
        // gradient one for anything else.
        const int32_t picture = colour.color.kind == hostsdk::kPatternColor ? kPatternPicture : kGradientPicture;
        const DialogPoint at{swatch.left, swatch.top};
        sADMDrawer->DrawerDrawPictureAt(drawer, gSettings->pluginRef, picture, &at);
    }
    // The frame is drawn after the fill or the picture so that neither covers it, and black is set
    // again because the fill may have changed the colour.
    sADMDrawer->DrawerSetColour(drawer, hostsdk::kColourBlack);
    sADMDrawer->DrawerFrameRect(drawer, &swatch);
}
}  // namespace plexant
