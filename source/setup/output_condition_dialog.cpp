// The output-condition dialog, built from layouts 6 to 8 and the parameter
// grid. Divisions: module state; the list box and the shown entry;
// defaults; init; OK, Cancel and the opener.
#include "setup/output_condition_dialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "conditions/condition_list.h"
#include "conditions/condition_store.h"
#include "setup/condition_grid.h"
#include "setup/media_commands.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/output_condition.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/tool_defaults.h"
#include "ui/dialog_painters.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::EntryRef;
using hostsdk::ItemRef;
using hostsdk::ListRef;
using hostsdk::NotifierRef;

// ---- Module state ---------------------------------------------------------------------------

DialogRef gToolDialog = nullptr;     // the open dialog; null otherwise
// Read once at init to choose the starting entry and written back by OK alone, so every other
// ending leaves the opener's value as it was. Both uses allow for null.
int16_t* gUserIndex = nullptr;       // the opener's entry index (dialog user data)
// The grid code trusts these cached counts instead of asking the list again. After media or rows
// are added, removed or reordered, FillConditionListBox has to run before an entry is shown, or
// the grid works with the old counts.
std::vector<int16_t> rowCounts;     // Condition rows of each media entry, refreshed with the list box
// Not the same as the list box selection: after a click the selection has already moved, while
// this still names the entry whose values stand in the grid. KeepConditionGrid writes to this one.
int gShownEntry = -1;                // the entry whose rows the grid shows; -1 none

}  // namespace

// Answers null both when the dialog is closed and when it has no such item, so callers test the
// result before they use it.
ItemRef ToolSetupItem(int32_t id) {
    return gToolDialog != nullptr ? sADMDialog->DialogGetItem(gToolDialog, id) : nullptr;
}

namespace {

ItemRef DialogItem(int32_t id) { return ToolSetupItem(id); }

ListRef MediaList() {
    ItemRef box = DialogItem(kMediaListItem);
    return box != nullptr ? sADMItem->ItemGetList(box) : nullptr;
}

}  // namespace

// Zero-based, as the condition list counts its media. A closed dialog, a box without a list and a
// list without an active entry all give -1.
int SelectedConditionEntry() {
    ListRef list = MediaList();
    EntryRef active = list != nullptr ? sADMList->ListGetActiveEntry(list) : nullptr;
    return active != nullptr ? sADMEntry->EntryGetIndex(active) : -1;
}

void SelectConditionEntry(int entry) {
    ListRef list = MediaList();
    if (list == nullptr) return;
    // The old entry is switched off before the range check, so -1 or an index past the end leaves
    // nothing selected.
    if (EntryRef active = sADMList->ListGetActiveEntry(list)) sADMEntry->EntryActivate(active, 0);
    if (entry >= 0 && entry < sADMList->ListNumberOfEntries(list))
        sADMEntry->EntryActivate(sADMList->ListIndexEntry(list, entry), 1);
}

namespace {

// Lists outside this set have their default items hidden at init, and OK does not call
// StoreDefaults for them.
bool HasDefaults(int index) { return index == 0 || index == 1 || index == 5 || index == 7; }

}  // namespace

// ---- The list box and the shown entry --------------------------------------------------------

void KeepConditionGrid() {
    // With gShownEntry at -1 this does nothing. Commands rely on that: after a delete they show -1
    // first, so a later call cannot write the removed medium's values into the medium that took
    // over its index.
    if (gShownEntry >= 0 && gShownEntry < static_cast<int>(rowCounts.size()))
        ReadConditionFromDialog(gShownEntry, rowCounts[gShownEntry]);
}

// Rebuilds the box from the list in memory. Removing all entries also loses the selection, so
// callers select an entry again afterwards.
void FillConditionListBox() {
    ListRef list = MediaList();
    if (list == nullptr) RaiseIfError(UnknownError);
    while (sADMList->ListNumberOfEntries(list) > 0) sADMList->ListRemoveEntry(list, 0);
    const int index = CurrentConditionListIndex();
    const int count = ConditionCount(index);
    // Sized before the first insertion, so every rowCounts[n] below is in range. An empty list
    // leaves it empty, and then no entry index passes the bounds checks elsewhere.
    rowCounts.assign(count, 0);
    for (int n = 0; n < count; ++n) {
        rowCounts[n] = static_cast<int16_t>(ConditionRowCount(index, n));
        EntryRef entry = sADMList->ListInsertEntry(list, n);
        if (entry == nullptr) RaiseIfError(UnknownError);
        // Entry ids count from 1 while entry indexes count from 0. The rest of this dialog
        // addresses media by index.
        sADMEntry->EntrySetID(entry, n + 1);
        char text[32];
        // This text is not what the user sees, because DrawConditionEntry paints the medium's name
        // instead. A medium with 4 rows gets "0,4".
        std::snprintf(text, sizeof text, "0,%d", rowCounts[n]);
        sADMEntry->EntrySetText(entry, text);
    }
}

void UpdateRowScrollBar(int count) {
    ItemRef bar = DialogItem(kRowScrollItem);
    if (bar == nullptr) return;
    if (count > kGridColumns) {
        // The highest scroll position is the number of rows that do not fit. With 8 rows and three
        // columns it is 5, where the columns show rows 5, 6 and 7. The maximum is set before the
        // value because the new position may lie beyond the range left by the entry shown before.
        sADMItem->ItemSetMaxIntValue(bar, count - kGridColumns);
        sADMItem->ItemSetIntValue(bar, gGrid.scroll);
    }
    ShowItem(bar, count > kGridColumns);
    EnableItem(bar, count > kGridColumns);
}

void ShowSelectedCondition(int entry) {
    // Cleared first and set again only once the columns are filled. If a step between throws,
    // gShownEntry stays -1 and a half-filled grid is never written back to a medium.
    gShownEntry = -1;
    if (entry < 0 || entry >= static_cast<int>(rowCounts.size())) {
        for (int c = 1; c <= kGridColumns; ++c) ShowGridColumn(c, false);
        return;
    }
    const int count = rowCounts[entry];
    char text[kConditionTextSize];
    std::snprintf(text, sizeof text, "%s : %d", Localize("<kMediaHeaderRepeatText>"), count);
    if (ItemRef header = DialogItem(kRowCountItem)) sADMItem->ItemSetText(header, text);
    // Keeps the last page full after rows were removed or another medium was chosen. With 4 rows,
    // three columns and a scroll of 3, highest is 1, so the columns show rows 1 to 3.
    const int highest = count > kGridColumns ? count - kGridColumns : 0;
    if (gGrid.scroll > highest) gGrid.scroll = static_cast<int16_t>(highest);
    if (gGrid.scroll < 0) gGrid.scroll = 0;
    for (int c = 1; c <= kGridColumns; ++c) {
        // Columns count from 1 and rows from 0, hence the -1. Comparing c with count is enough:
        // when there are fewer rows than columns the clamp above has made scroll 0, and the
        // surplus columns are hidden.
        if (c <= count) ShowConditionColumn(entry, gGrid.scroll + c - 1, c);
        ShowGridColumn(c, c <= count);
    }
    gShownEntry = entry;
    UpdateRowScrollBar(count);
    const int f = gGrid.family;
    // Runs after the columns are filled and only for these families; for the others the picture
    // items stay as init hid them.
    if (f == 1 || f == 3 || f == 7) UpdateDivideCutPicture();
}

// Gives the row buttons their limits: the count decides whether another row may be added and
// whether a column's row exists. Without a shown entry it is 0, so no row passes the removal
// check.
int ShownRowCount() { return gShownEntry >= 0 ? rowCounts[gShownEntry] : 0; }

// With a selection this only enables buttons, since ShowSelectedCondition decides which columns
// are visible. Without one it also hides everything that belongs to a medium.
void UpdateConditionButtons() {
    const bool selected = SelectedConditionEntry() >= 0;
    if (!selected) {
        ShowItem(DialogItem(kRowScrollItem), false);
        // Each base stands for four consecutive item ids, base to base + 3, so renumbering these
        // items in the layout breaks the loop.
        for (int32_t base : {kColumn1NumberItem, kColumn1LinesItem, kColumn2NumberItem, kColumn2LinesItem,
                             kColumn3NumberItem, kColumn3LinesItem})
            for (int32_t id = base; id <= base + 3; ++id) ShowItem(DialogItem(id), false);
        // gGrid.rows counts the parameter lines of the grid, not the Condition rows of a medium;
        // each line has a check box and an editor in every column.
        for (int j = 0; j < gGrid.rows; ++j)
            for (int c = 1; c <= kGridColumns; ++c) {
                ShowItem(DialogItem(GridCheckId(j, c)), false);
                ShowItem(DialogItem(GridEditorId(j, c)), false);
            }
        for (int32_t id = kDivideCutPictureFirstItem; id <= kDivideCutPictureLastItem; ++id)
            ShowItem(DialogItem(id), false);
    }
    // Only the commands that need a medium follow the selection. Add, sort, import and export are
    // left alone because they also work with nothing selected.
    for (int32_t id : {kRenameMediaItem, kDeleteMediaItem, kCopyMediaItem}) EnableItem(DialogItem(id), selected);
}

namespace {

// A double click renames the medium it selected.
void RenameAfterDoubleClick() {
    gSettings->entryTrackState = 0;
    // Goes through the button's own notifier, so a double click gets the same selection check and
    // caution question as a press on the button.
    if (ItemRef rename = DialogItem(kRenameMediaItem)) sADMItem->ItemNotify(rename, nullptr);
}

void OnConditionEntrySelected(EntryRef entry, NotifierRef notifier) noexcept {
    sADMEntry->EntryDefaultNotify(entry, notifier);
    gSettings->entryTrackState = 0;
    ReportUnlessCanceled(CatchErrors([] {
        // The grid still holds the previously shown entry, so its values are kept before scroll is
        // reset and the new entry overwrites the columns.
        KeepConditionGrid();
        gGrid.scroll = 0;
        ShowSelectedCondition(SelectedConditionEntry());
        UpdateConditionButtons();
    }));
}

// A double click notifies the entry at once (it then renames); any other
// press writes the grid back before the host's tracking moves the selection.
int32_t TrackConditionEntry(EntryRef entry, hostsdk::TrackerRef tracker) noexcept {
    if ((sADMTracker->TrackerGetModifiers(tracker) & hostsdk::kModDoubleClick) != 0) {
        gSettings->entryTrackState = 2;
        RenameAfterDoubleClick();
        return 1;
    }
    // State 1 lasts until OnConditionEntrySelected clears it, or until the line below does so when
    // the default tracking returns 0.
    gSettings->entryTrackState = 1;
    // An error here is reported but does not stop the press; the tracking below still runs.
    ReportUnlessCanceled(CatchErrors([] { KeepConditionGrid(); }));
    if (sADMEntry->EntryDefaultTrack(entry, tracker) == 0) gSettings->entryTrackState = 0;
    return 1;
}

void OnConditionListNotify(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    // Only the buttons are refreshed here. Keeping and refilling the grid is the work of
    // OnConditionEntrySelected.
    UpdateConditionButtons();
}

void OnGridScroll(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // The columns still hold the rows counted from the old scroll position, so they are kept
        // before gGrid.scroll takes the bar's new value.
        KeepConditionGrid();
        const int entry = SelectedConditionEntry();
        gGrid.scroll = static_cast<int16_t>(sADMItem->ItemGetIntValue(item));
        ShowSelectedCondition(entry);
    });
}

// ---- Defaults ---------------------------------------------------------------------------------

// The default tool list and ranges follow the list index alone: the set-up
// dialog may open this dialog for a model not yet confirmed.
int32_t DefaultToolList(int index) {
    // Lists without stored defaults need an answer too, because SetUpDefaults runs for every index
    // before init hides the default items.
    switch (index) {
        case 5: case 6: return 178;
        case 0: return 164;
        case 1: case 2: case 3: case 7: return 165;
        default: return 175;
    }
}

// Derives from SpeedRange so that the same object can be handed to SetSpeedItemLimits, which the
// pressure limits do not concern.
struct DefaultRanges : SpeedRange {
    int32_t pressMin, pressMax;
};

DefaultRanges RangesFor(int index) {
    const PlotValueRanges r = FamilyDefaultRanges(index);
    // The inner braces fill the SpeedRange base, the two values after them the pressure limits.
    return {{r.realSpeed, r.speedMin, r.speedMax}, r.pressMin, r.pressMax};
}

}  // namespace

// A real speed moves in tenths and shows one decimal. Otherwise the item takes whole numbers and
// the limits lose their fraction in the cast, so 10.5 would become 10.
void SetSpeedItemLimits(ItemRef item, const SpeedRange& range) {
    if (range.realSpeed) {
        sADMItem->ItemSetSmallIncrement(item, 0.1f);
        sADMItem->ItemSetLargeIncrement(item, 1.0f);
        sADMItem->ItemSetPrecision(item, 1);
        sADMItem->ItemSetMinFloatValue(item, range.speedMin);
        sADMItem->ItemSetMaxFloatValue(item, range.speedMax);
    } else {
        sADMItem->ItemSetPrecision(item, 0);
        sADMItem->ItemSetMinIntValue(item, static_cast<int32_t>(range.speedMin));
        sADMItem->ItemSetMaxIntValue(item, static_cast<int32_t>(range.speedMax));
    }
}

namespace {

void SetUpDefaults(int index) {
    RaiseIfError(FillPopup(gToolDialog, kDefaultToolItem, DefaultToolName(), DefaultToolList(index), true));
    const DefaultRanges r = RangesFor(index);
    for (int32_t id : {kDefaultSpeedItem, kDefaultPressItem, kDefaultOffsetItem})
        if (ItemRef item = DialogItem(id)) sADMItem->ItemSetUnits(item, 0);
    if (ItemRef speed = DialogItem(kDefaultSpeedItem)) {
        // The limits go in before the value, so the item already has this family's range when the
        // default speed arrives.
        SetSpeedItemLimits(speed, r);
        if (r.realSpeed) sADMItem->ItemSetFloatValue(speed, DefaultSpeedReal());
        else sADMItem->ItemSetIntValue(speed, DefaultSpeed());
    }
    if (ItemRef press = DialogItem(kDefaultPressItem)) {
        sADMItem->ItemSetPrecision(press, 0);
        sADMItem->ItemSetMinIntValue(press, r.pressMin);
        sADMItem->ItemSetMaxIntValue(press, r.pressMax);
        sADMItem->ItemSetIntValue(press, DefaultPress());
    }
    if (ItemRef offset = DialogItem(kDefaultOffsetItem)) {
        sADMItem->ItemSetPrecision(offset, 1);
        sADMItem->ItemSetSmallIncrement(offset, 0.1f);
        sADMItem->ItemSetLargeIncrement(offset, 0.5f);
        sADMItem->ItemSetMinFloatValue(offset, 0.0f);
        // The offset runs from 0.0 to 2.5 with one decimal, in small steps of 0.1 and large steps
        // of 0.5.
        sADMItem->ItemSetMaxFloatValue(offset, 2.5f);
        sADMItem->ItemSetFloatValue(offset, DefaultOffset());
    }
}

// Sets the family's defaults; families 0 and 5 share their stored keys, so
// the sibling follows (with its own tool naming).
void SetFamilyDefaults(int index, const char* tool, int32_t speed, float realSpeed, int32_t press, float offset) {
    SetDefaultToolName(index, tool);
    // Of the two speed arguments only one is used: index 7 takes realSpeed and every other index
    // takes speed. Callers pass 0 for the other.
    if (index == 7) SetDefaultSpeedReal(index, realSpeed);
    else SetDefaultSpeed(index, speed);
    SetDefaultPress(index, press);
    SetDefaultOffset(index, offset);
}

void StoreDefaults(int index) {
    char tool[kDefaultToolNameWidth] = {};
    if (ItemRef popup = DialogItem(kDefaultToolItem)) sADMItem->ItemGetText(popup, tool, sizeof tool);
    // Has to agree with the kind of number SetUpDefaults put into the speed item, since the value
    // is read back as that kind.
    const bool real = index == 7;
    const float realSpeed = real ? sADMItem->ItemGetFloatValue(DialogItem(kDefaultSpeedItem)) : 0.0f;
    const int32_t speed = real ? 0 : sADMItem->ItemGetIntValue(DialogItem(kDefaultSpeedItem));
    const int32_t press = sADMItem->ItemGetIntValue(DialogItem(kDefaultPressItem));
    const float offset = sADMItem->ItemGetFloatValue(DialogItem(kDefaultOffsetItem));
    SetFamilyDefaults(index, tool, speed, realSpeed, press, offset);
    const bool rova = index == 0 || index == 5;
    // The shared form of the tool name goes into the preferences, and the sibling's own name is
    // derived from it. The family itself keeps the name picked in the popup.
    const char* stored = SharedRovaToolName(index, tool);
    if (rova)
        SetFamilyDefaults(index == 0 ? 5 : 0, FamilyRovaToolName(index == 0 ? 5 : 0, stored), speed, 0.0f, press,
                          offset);
    // HasDefaults lets only 0, 1, 5 and 7 get here, so "not rova" means 1 or 7. Those two share
    // the tool, pressure and offset keys; only the speed of 7 has a key of its own, because it is
    // a real number.
    PutStringPref(rova ? "RovaDefaultTool" : "TarnDefaultTool", stored);
    if (real) PutRealPref("TarnexDefaultSpeed", realSpeed);
    else PutIntPref(rova ? "RovaDefaultSpeed" : "TarnDefaultSpeed", speed);
    PutIntPref(rova ? "RovaDefaultPress" : "TarnDefaultPress", press);
    PutRealPref(rova ? "RovaDefaultOffset" : "TarnDefaultOffset", offset);
}

// ---- OK and Cancel ------------------------------------------------------------------------------

void IgnoreNotify(ItemRef, NotifierRef) noexcept {}

void OnHelpButton(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // One procedure serves both help buttons, and the id of the pressed item picks the text.
        ShowHelpDialog(sADMItem->ItemGetID(item) == kDivideCutHelpItem ? kLimitHelpLayout : kAngleHelpLayout);
    });
}

// The media name in black, on colour 2 when selected (readable in both dialog managers).
void DrawConditionEntry(EntryRef entry, hostsdk::DrawerRef drawer) noexcept {
    hostsdk::DialogRect rect{};
    sADMEntry->EntryGetLocalRect(entry, &rect);
    // The drawer has one current colour for fills and text alike, so it is set to 0 again before
    // the name is drawn.
    sADMDrawer->DrawerSetColour(drawer, sADMEntry->EntryIsSelected(entry) ? 2 : 1);
    sADMDrawer->DrawerFillRect(drawer, &rect);
    char name[kConditionTextSize] = {};
    // The name is looked up by position at every redraw. The box must therefore keep the order and
    // length of the list in memory, which is why commands that change the list refill it.
    ConditionName(CurrentConditionListIndex(), sADMEntry->EntryGetIndex(entry), name, sizeof name);
    sADMDrawer->DrawerSetColour(drawer, 0);
    const hostsdk::DialogPoint at{rect.left, rect.top};
    sADMDrawer->DrawerDrawTextAt(drawer, name, &at);
}

// The column's row number, white on dark blue.
void DrawColumnNumber(ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    hostsdk::DialogRect rect{};
    sADMDrawer->DrawerGetBoundsRect(drawer, &rect);
    // Colour channels are 16 bits wide, so 0x8FFF is a little over half of full blue.
    const hostsdk::DialogRGB blue{0, 0, 0x8FFF};
    sADMDrawer->DrawerSetRGBColour(drawer, &blue);
    sADMDrawer->DrawerFillRect(drawer, &rect);
    char text[16] = {};
    sADMItem->ItemGetText(item, text, sizeof text);
    sADMDrawer->DrawerSetColour(drawer, 1);
    sADMDrawer->DrawerDrawTextCentered(drawer, text, &rect);
}

void ConfirmOutputConditionDialog(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        const int index = CurrentConditionListIndex();
        // Edits in the grid exist only in the dialog items until this call, so it has to come
        // before the save.
        KeepConditionGrid();
        // The list first: a refused save leaves the defaults as they were.
        RaiseIfError(SaveCurrentConditions(index));
        if (HasDefaults(index)) StoreDefaults(index);
        // Reached only after the save succeeded. With nothing selected the opener gets -1.
        if (gUserIndex != nullptr) *gUserIndex = static_cast<int16_t>(SelectedConditionEntry());
        // An error raised above skips this line, so the dialog stays open with the user's edits.
        sADMDialog->DialogEndModal(gToolDialog, kToolSetupOkItem);
    });
}

void CancelOutputConditionDialog(ItemRef item, NotifierRef notifier) noexcept {
    // Nothing is undone here. RunOutputConditionDialog reloads the list for any result other than
    // OK.
    HandleItemNotify(item, notifier, true, [] { sADMDialog->DialogEndModal(gToolDialog, kToolSetupCancelItem); });
}

}  // namespace

hostsdk::HostError InitOutputConditionDialog(DialogRef dialog) noexcept {
    // Set before anything else because DialogItem, and with it all the helpers called below, finds
    // items through this pointer.
    gToolDialog = dialog;
    gUserIndex = static_cast<int16_t*>(sADMDialog->DialogGetUserData(dialog));
    gShownEntry = -1;
    const int32_t code = CatchErrors([dialog] {
        const int index = CurrentConditionListIndex();
        BuildDialog(dialog, kToolSetupLayout);
        // These two items are kept out of sight and given a notifier that does nothing, so that
        // they cannot end the dialog and bypass the save in ConfirmOutputConditionDialog.
        for (int32_t id : {kHiddenOkItem, kHiddenCancelItem}) {
            ShowItem(DialogItem(id), false);
            SetItemNotify(DialogItem(id), IgnoreNotify);
        }
        // Escape and the close box end with Cancel; the default ending is no acceptance.
        sADMDialog->DialogSetCancelItemID(dialog, kToolSetupCancelItem);
        // Needs the list box that BuildDialog made, and fills rowCounts, which the check of the
        // starting entry below depends on.
        FillConditionListBox();
        SetUpDefaults(index);
        gGrid.scroll = 0;
        RaiseIfError(BuildToolRows(dialog));
        // The grid and picture items are created before the notifiers are attached and ranges
        // hidden below, because DialogItem finds only items that exist.
        CreateLayoutItems(dialog, kToolSetupGridLayout);
        CreateLayoutItems(dialog, kToolSetupPictureLayout);
        if (ItemRef bar = DialogItem(kRowScrollItem)) {
            sADMItem->ItemSetMinIntValue(bar, 0);
            // The range stays empty until UpdateRowScrollBar meets a medium with more rows than
            // columns.
            sADMItem->ItemSetMaxIntValue(bar, 0);
            sADMItem->ItemSetSmallIncrement(bar, 1);
            sADMItem->ItemSetLargeIncrement(bar, 1);
        }
        SetItemNotify(DialogItem(kToolSetupOkItem), ConfirmOutputConditionDialog);
        SetItemNotify(DialogItem(kToolSetupCancelItem), CancelOutputConditionDialog);
        SetItemNotify(DialogItem(kMediaListItem), OnConditionListNotify);
        SetItemNotify(DialogItem(kRowScrollItem), OnGridScroll);
        if (ListRef list = MediaList()) {
            sADMList->ListSetEntryNotifyProc(list, OnConditionEntrySelected);
            // A press is handled in two stages: TrackConditionEntry keeps the grid while the old
            // selection still stands, then OnConditionEntrySelected shows the new entry.
            sADMList->ListSetEntryTrackProc(list, TrackConditionEntry);
            sADMList->ListSetEntryDrawProc(list, DrawConditionEntry);
        }
        // Hides one unbroken run of ids from the tool text to the frame, so an item numbered
        // between them disappears as well.
        if (!HasDefaults(index))
            for (int32_t id = kDefaultToolTextItem; id <= kDefaultsFrameItem; ++id) ShowItem(DialogItem(id), false);
        ShowItem(DialogItem(kMillingPictureItem), index == 2);
        for (int32_t id = kDivideCutPictureFirstItem; id <= kDivideCutPictureLastItem; ++id)
            ShowItem(DialogItem(id), false);
        // The same three lists for which ShowSelectedCondition updates the divide cut picture.
        const bool helps = index == 1 || index == 3 || index == 7;
        for (int32_t id : {kDivideCutHelpItem, kAngleHelpItem}) ShowItem(DialogItem(id), helps);
        SetItemNotify(DialogItem(kRenameMediaItem), RenameSelectedCondition);
        SetItemNotify(DialogItem(kAddMediaItem), AddMediaCondition);
        SetItemNotify(DialogItem(kDeleteMediaItem), DeleteMediaCondition);
        SetItemNotify(DialogItem(kCopyMediaItem), CopyMediaCondition);
        SetItemNotify(DialogItem(kSortMediaItem), SortMediaConditions);
        SetItemNotify(DialogItem(kImportMediaItem), ImportMediaConditions);
        SetItemNotify(DialogItem(kExportMediaItem), ExportMediaConditions);
        for (int32_t id : {kColumn1CopyItem, kColumn1DeleteItem, kColumn2CopyItem, kColumn2DeleteItem, kColumn3CopyItem,
                           kColumn3DeleteItem})
            SetItemNotify(DialogItem(id), OnColumnRowButton);
        for (int32_t id : {kColumn1NumberItem, kColumn2NumberItem, kColumn3NumberItem})
            if (ItemRef cell = DialogItem(id)) sADMItem->ItemSetDrawProc(cell, DrawColumnNumber);
        for (int32_t id : {kDivideCutHelpItem, kAngleHelpItem})
            if (ItemRef help = DialogItem(id)) {
                sADMItem->ItemSetSelectedPictureID(help, 469);
                sADMItem->ItemSetDrawProc(help, DrawIconButton);
                SetItemNotify(help, OnHelpButton);
            }
        // The opener's index may be -1 or may point past a list that has since become shorter.
        // Both cases open the dialog with nothing selected and the columns hidden.
        const int start = gUserIndex != nullptr ? *gUserIndex : -1;
        ListRef list = MediaList();
        if (start >= 0 && start < static_cast<int>(rowCounts.size()) && list != nullptr) {
            sADMEntry->EntryActivate(sADMList->ListIndexEntry(list, start), 1);
            ShowSelectedCondition(start);
        } else {
            ShowSelectedCondition(-1);
        }
        // Comes last because it reads the selection made just above, and hides the medium's items
        // again if there is none.
        UpdateConditionButtons();
    });
    ReportUnlessCanceled(code);
    return code;
}

int32_t RunOutputConditionDialog(int16_t* entryIndex) {
    // Without the dialog suite the caller gets an error code, and neither the list nor the module
    // state is touched.
    if (sADMDialog == nullptr || sADMDialog->DialogModal == nullptr) return hostsdk::kSuiteNotFoundError;
    // Read before the dialog runs, so that the reload below addresses the list that was opened.
    const int index = CurrentConditionListIndex();
    const int32_t result = sADMDialog->DialogModal(gSettings->pluginRef, kToolSetupDialogName,
                                                   kToolSetupDialogResource, 0, InitOutputConditionDialog, entryIndex);
    // The dialog is gone once DialogModal returns. From here ToolSetupItem answers null, and with
    // gShownEntry at -1 KeepConditionGrid does nothing.
    gToolDialog = nullptr;
    gGrid.dialog = nullptr;
    gShownEntry = -1;
    // Whatever ended the dialog other than OK throws the edits away.
    if (result != kToolSetupOkItem) LoadCurrentConditions(index);
    return result;
}

}  // namespace plexant
