// The hot-folder output dialog. Divisions: state and helpers; sizes and
// checks; the condition menu; init and run; the notify procedures; the
// layer list.
#include "ripexport/rip_output_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "art/plot_units.h"
#include "conditions/condition_list.h"
#include "ripexport/rip_export.h"
#include "ripexport/rip_layer_table.h"
#include "ripexport/rip_output_preview.h"
#include "setup/output_condition_dialog.h"
#include "setup/plot_option_dialogs.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/rip_output.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/length_prefixed.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "ui/dialog_painters.h"
#include "ui/popup_menu_list.h"

namespace plexant {
namespace {

using hostsdk::DrawerRef;
using hostsdk::EntryRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

// ---- State and helpers ----------------------------------------------------------------------------

constexpr int32_t kUnitPopupList = 162;
// The items that show lengths in the dialog's unit, and the typed values the layout is made from.
constexpr int32_t kLengthItems[] = {
    kRipSheetWidthItem,   kRipSheetHeightItem, kRipOriginXItem,      kRipOriginYItem,    kRipObjectWidthItem,
    kRipObjectHeightItem, kRipWidthMarginItem, kRipHeightMarginItem, kRipTotalWidthItem, kRipTotalHeightItem};
// The typed fields share the small font and the handler OnRipLayoutValue. The computed object and
// total sizes are left out, since RefreshRipSizes writes them.
constexpr int32_t kLayoutValueItems[] = {kRipSheetWidthItem,  kRipSheetHeightItem, kRipOriginXItem,
                                         kRipOriginYItem,     kRipCopiesXItem,     kRipCopiesYItem,
                                         kRipWidthMarginItem, kRipHeightMarginItem};
constexpr int32_t kPrintPicture = 433, kCutPicture = 434, kDropDownPicture = 348;
// All bits set, so the entry mask built from it leaves out no tracker action.
constexpr int32_t kEveryAction = -1;
// Init picks the first for models with the CT1 to CT7 tools and the second for the rest.
constexpr int32_t kMediaListFamily = 6, kOtherFamily = 4;  // condition lists of the printer/cutters
constexpr float kLeastSheet = 28.346457f;  // 10 mm
constexpr float kMostSheet = 144566.92f;   // 51 m
// Bounds the margins as well as the two origin fields.
constexpr float kMostOffset = 2834.6458f;  // 1000 mm
constexpr float kLeastObject = 0.1f;  // pt: a layout smaller in both directions cannot be exported
// The wait time has two upper limits; the lower one goes with the models that have the CT1 to CT7
// tools.
constexpr int32_t kMostCopiesX = 330, kMostCopiesY = 5100, kMostWait = 32767, kMostWaitCt7 = 9999;
// pt: the sizes shown only hold every layout of the largest sheets and copies.
constexpr float kMostShownSize = kMostCopiesY * (kMostSheet + kMostOffset);
// The same numbers as RipLayerTable::conditionMode, which they are stored in and compared with.
constexpr int16_t kNoCondition = 0, kMediaCondition = 1, kToolCondition = 2;
// Row cells, in row pixels.
constexpr int32_t kPrintCellEnd = 20, kCutCellEnd = 40, kTitleX = 45, kSeparatorX = 185, kConditionX = 190,
                  kDropDownX = 329, kDropDownEnd = 347;

// Set at the start of init and null again once the modal run is over. RipDialogItem looks every
// item up in it, so the helpers below work only in between.
hostsdk::DialogRef gRipDialog = nullptr;
// Carries a failure out of the init callback: init itself returns kNoError, and RunRipOutputDialog
// hands this code to its caller.
int32_t gInitFailure = 0;
bool gHotFolderTooLong = false;  // the last path typed could not be kept

RipLayerTable& T() { return gRipLayerTable; }

// Runs an item's handler from code, with a null notifier because no user action stands behind it.
// Init uses it to bring dependent items into their starting state.
void NotifyItem(int32_t id) {
    if (ItemRef item = RipDialogItem(id)) sADMItem->ItemNotify(item, nullptr);
}

void Invalidate(int32_t id) {
    if (ItemRef item = RipDialogItem(id)) sADMItem->ItemInvalidate(item);
}

// An item's value held to the item's range: a typed value may lie beyond it.
float FloatInRange(ItemRef item) {
    const float value = sADMItem->ItemGetFloatValue(item);
    // Handed back as it is, so that OnRipLayoutValue can recognise and ignore it; clamping would
    // turn an infinity into the item's maximum, which would pass for a typed size.
    if (!std::isfinite(value)) return value;
    return std::clamp(value, sADMItem->ItemGetMinFloatValue(item), sADMItem->ItemGetMaxFloatValue(item));
}
int32_t IntInRange(ItemRef item) {
    return std::clamp(sADMItem->ItemGetIntValue(item), sADMItem->ItemGetMinIntValue(item),
                      sADMItem->ItemGetMaxIntValue(item));
}

// An item the dialog does not have reads as 0, so a caller for whom 0 is a real value must test
// for the item itself, as StoreDialogOptions does for the wait time.
float ItemFloat(int32_t id) {
    ItemRef item = RipDialogItem(id);
    return item != nullptr ? FloatInRange(item) : 0.0f;
}

int32_t ItemInt(int32_t id) {
    ItemRef item = RipDialogItem(id);
    return item != nullptr ? IntInRange(item) : 0;
}

// The range goes in before the value, so the value is not set against limits left from before.
void SetLimits(int32_t id, float least, float most, float value) {
    ItemRef item = RipDialogItem(id);
    if (item == nullptr) return;
    sADMItem->ItemSetMinFloatValue(item, least);
    sADMItem->ItemSetMaxFloatValue(item, most);
    sADMItem->ItemSetFloatValue(item, value);
}

void SetSmallFont(int32_t id) {
    if (ItemRef item = RipDialogItem(id)) {
        sADMItem->ItemSetFont(item, kSmallFont);
        // A spin edit's text is its first child.
        if (ItemRef text = sADMItem->ItemGetChildItem != nullptr ? sADMItem->ItemGetChildItem(item, 0) : nullptr)
            sADMItem->ItemSetFont(text, kSmallFont);
    }
}

void SetValue(int32_t id, float value) {
    if (ItemRef item = RipDialogItem(id)) sADMItem->ItemSetFloatValue(item, value);
}

// The first byte is the length and the text follows without a terminator: 3, 'A', 'B', 'C' gives
// "ABC". The length must stay within 99, or the read would run past the array.
std::string RecordTitle(const RipLayerRecord& record) {
    return std::string(reinterpret_cast<const char*>(record.title + 1), record.title[0]);
}

// The layer list laid out anew: every row repaints.
void RepaintRows() {
    if (ItemRef list = RipDialogItem(kRipLayerListItem)) {
        // Setting the bounds to what they already are is what makes the list lay its rows out
        // again; the invalidate then repaints it.
        hostsdk::DialogRect b{};
        sADMItem->ItemGetBoundsRect(list, &b);
        sADMItem->ItemSetBoundsRect(list, &b);
        sADMItem->ItemInvalidate(list);
    }
}

// The folder chooser of the host, starting at the buffer's path: true when
// a folder was chosen (its path in the buffer).
bool ChooseFolder(const char* title, char* path, int32_t size) {
    // Raises instead of returning false, so a missing chooser is not mistaken for a user who chose
    // nothing. Callers have to run inside an error frame.
    if (sADMBasic == nullptr || sADMBasic->AskFolder == nullptr) RaiseIfError(hostsdk::kSuiteNotFoundError);
    // The start path is copied because the same buffer receives the result while the call still
    // reads the start.
    std::string start = path;
    return sADMBasic->AskFolder(title, start.c_str(), path, size) != 0;
}

}  // namespace

// ---- Sizes and checks -----------------------------------------------------------------------------

hostsdk::DialogRef RipDialog() { return gRipDialog; }

// May give null, as the callers' tests allow for; an item that is not there is skipped, not
// treated as an error.
ItemRef RipDialogItem(int32_t id) { return DialogItem(gRipDialog, id); }

RipUnit RipUnitFor(const char* unitKey) {
    const DisplayUnit& unit = DisplayUnitFor(unitKey);
    return RipUnit{unit.itemUnitCode, unit.sizeSmall, unit.sizeLarge};
}

// Recomputes the four sizes in the table from the used art, the rotation and the given copies and
// margins. A margin stands between copies only, so one is taken off at the end: 3 copies of 100 pt
// with a 10 pt margin give 3 * 110 - 10 = 320 pt. The copies must be at least 1; 0 would give a
// negative size.
void UpdateRipSizes(int32_t copiesX, int32_t copiesY, float widthMargin, float heightMargin) {
    RipLayerTable& t = T();
    hostsdk::RealRect used{};
    UnionOfUsedBounds(&used);
    float w = used.right - used.left, h = used.top - used.bottom;
    // A quarter turn swaps the sides: art of 100 by 50 pt counts as 50 by 100 at 90 or 270
    // degrees, and keeps its sides at 0 and 180.
    if (t.rotation == 90 || t.rotation == 270) std::swap(w, h);
    t.objectWidth = w;
    t.objectHeight = h;
    t.totalWidth = static_cast<float>(copiesX) * (w + widthMargin) - widthMargin;
    t.totalHeight = static_cast<float>(copiesY) * (h + heightMargin) - heightMargin;
}

// Compares the space left beyond the origin with the totals in the table, so UpdateRipSizes must
// have run for the current values. An exact fit is on the sheet: with a width of 500 and an origin
// of 20, a total of 480 fits and 481 does not.
bool RipLayoutOffSheet(float sheetWidth, float sheetHeight, float originX, float originY) {
    const RipLayerTable& t = T();
    return sheetWidth - originX < t.totalWidth || sheetHeight - originY < t.totalHeight;
}

// The names in menu order, as records store them; with no condition mode the list is empty.
// ShowConditionMenu relies on the order to get from a chosen entry back to its name.
std::vector<std::string> RipConditionChoices() {
    std::vector<std::string> names;
    if (T().conditionMode == kMediaCondition) {
        const int list = CurrentConditionListIndex();
        const int count = ConditionCount(list);
        for (int i = 0; i < count; ++i) {
            char name[256];
            names.emplace_back(ConditionName(list, i, name, sizeof name));
        }
    } else if (T().conditionMode == kToolCondition) {
        // These are the stored keys, not the shown text: the menu and the row drawing localise
        // them, while the records keep the key.
        if (UsesToolSetCt1ToCt7() != 0) names = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "CT6", "CT7"};
        else names = {"PEN", "CT1", "CT2", "CT3", "HLF"};
    }
    return names;
}

// Returns the first reason the output cannot start, or 0. Only media mode needs a look at the
// records: in tool mode the names come from the fixed tool list or the "CT1" default, whereas a
// media can be deleted or renamed in its list.
int32_t CheckRipOutputChoices() {
    if (gHotFolderTooLong) return HotFolderNotFound;
    const RipLayerTable& t = T();
    if (t.conditionMode != kMediaCondition) return 0;
    const int list = CurrentConditionListIndex();
    const int count = ConditionCount(list);
    for (const RipLayerRecord& record : t.records) {
        // The condition belongs to the cut, so a record that is only printed may have no media.
        if (!record.cutFlag) continue;
        if (record.conditionName[0] == '\0' || FindCondition(list, record.conditionName) >= count)
            return CutConditionSelectErr;
    }
    return 0;
}

namespace {

// Takes the values from the dialog's items, puts the sizes into the table and then shows them. It
// catches its own errors and returns the code, so callers wrap it in RaiseIfError. To be called
// after a change to the flags, the rotation, the copies, the margins, the sheet or the origin.
int32_t RefreshRipSizes() {
    return CatchErrors([] {
        const RipLayerTable& t = T();
        UpdateRipSizes(ItemInt(kRipCopiesXItem), ItemInt(kRipCopiesYItem), ItemFloat(kRipWidthMarginItem),
                       ItemFloat(kRipHeightMarginItem));
        SetValue(kRipObjectWidthItem, t.objectWidth);
        SetValue(kRipObjectHeightItem, t.objectHeight);
        SetValue(kRipTotalWidthItem, t.totalWidth);
        SetValue(kRipTotalHeightItem, t.totalHeight);
        // The icon's visibility is also state: OnRipOutputOk reads it to decide whether to ask
        // before an export that runs off the sheet.
        ShowItem(RipDialogItem(kRipWarningItem),
                 RipLayoutOffSheet(ItemFloat(kRipSheetWidthItem), ItemFloat(kRipSheetHeightItem),
                                   ItemFloat(kRipOriginXItem), ItemFloat(kRipOriginYItem)));
        // One side above the limit is enough, so a straight line of 200 by 0 pt can still be
        // output, while 0.05 by 0.05 pt switches OK off.
        EnableItem(RipDialogItem(kRipOkItem), t.objectWidth > kLeastObject || t.objectHeight > kLeastObject);
        // Comes last, so that the pane's handler finds the new sizes in the table.
        NotifyItem(kRipPaneItem);
    });
}

// Switches the shown unit of the length fields to the one in the settings. The values themselves
// stay in points, as do the limits and the table.
void ApplyUnit() {
    const RipUnit unit = RipUnitFor(gSettings->dylOutputUnit);
    for (int32_t id : kLengthItems) {
        ItemRef item = RipDialogItem(id);
        if (item == nullptr) continue;
        // Read before the unit changes and written back after it, so the length stays the same and
        // only its display changes.
        const float value = sADMItem->ItemGetFloatValue(item);
        sADMItem->ItemSetUnits(item, unit.code);
        const bool margin = id == kRipWidthMarginItem || id == kRipHeightMarginItem;
        // Only the sheet, the origin and the margins get arrow steps. The first test goes by the
        // numeric order of the ids: renumbering the dialog items can silently change which fields
        // are included.
        if (id <= kRipOriginYItem || margin) {
            // Margins are small lengths, so they step by a tenth of what the sheet and the origin
            // use.
            sADMItem->ItemSetSmallIncrement(item, margin ? unit.smallStep / 10 : unit.smallStep);
            sADMItem->ItemSetLargeIncrement(item, margin ? unit.largeStep / 10 : unit.largeStep);
        }
        sADMItem->ItemSetFloatValue(item, value);
    }
    Invalidate(kRipHorizontalRulerItem);
    Invalidate(kRipVerticalRulerItem);
}

// ---- The condition menu -------------------------------------------------------------------------

// The menu's entries for the record: the names of the current mode, shown
// localised in tool mode, the record's own checked; their entries, in order.
std::vector<EntryRef> FillConditionMenu(PopupMenuList* menu, const RipLayerRecord& record,
                                        const std::vector<std::string>& names) {
    // Kept parallel to the names: entries[i] belongs to names[i], and its menu id is i + 1.
    std::vector<EntryRef> entries;
    for (size_t i = 0; i < names.size(); ++i) {
        const char* shown = T().conditionMode == kToolCondition ? Localize(names[i].c_str()) : names[i].c_str();
        RaiseIfError(menu->AppendEntry(static_cast<int32_t>(i) + 1, shown, names[i] == record.conditionName));
        entries.push_back(menu->LastEntry());
    }
    return entries;
}

// The row's condition from a popup at (x, y); nothing chosen leaves it.
void ShowConditionMenu(size_t index, int32_t x, int32_t y) {
    RipLayerRecord& record = T().records[index];
    const std::vector<std::string> names = RipConditionChoices();
    PopupMenuList menu;
    RaiseIfError(menu.Create());
    // The index links the three lists, so the names must be the very ones the menu was filled
    // from.
    const std::vector<EntryRef> entries = FillConditionMenu(&menu, record, names);
    std::string chosen;
    RaiseIfError(menu.Show(x, y, &chosen));
    for (size_t i = 0; i < entries.size(); ++i) {
        // The choice is found by its entry and not by the returned text, which in tool mode is
        // localised and would not match the stored key.
        if (!menu.IsChosen(entries[i])) continue;
        // A name the record cannot hold whole is refused, never cut into another name.
        if (names[i].size() >= sizeof record.conditionName) RaiseIfError(CutConditionSelectErr);
        CopyUtf8Cut(record.conditionName, sizeof record.conditionName, names[i].c_str());
        return;
    }
}

// Every media name that is no entry of the current list any more is cleared.
void ValidateRecordMedia() {
    // Called after the condition editor closes, since it may have removed or renamed entries. A
    // cut record left without a name is then refused by CheckRipOutputChoices until the user picks
    // another media.
    const int list = CurrentConditionListIndex();
    const int count = ConditionCount(list);
    for (RipLayerRecord& record : T().records)
        if (FindCondition(list, record.conditionName) >= count) record.conditionName[0] = '\0';
}

// The cut flag of a record on: its cut copy made first when it has none.
void SwitchCutOn(RipLayerRecord* record) {
    // Switching a cut off only clears the flag, so a copy made earlier is found here and used
    // again. The second test covers a handle whose layer has since left the document.
    if (record->cutLayer == nullptr || !IsDocumentLayer(record->cutLayer))
        RaiseIfError(MakeCutLayer(record->layer, &record->cutLayer, &record->cutBounds));
    // Set last: when making the copy fails or is cancelled, the raise skips this line and the
    // record stays uncut instead of being flagged without a cut copy.
    record->cutFlag = 1;
}

// Collects what no handler has stored so far: the check boxes, the wait time and the window
// bounds. The sheet, the margins and the unit were put into the settings block by their own
// handlers; all of them are written out together here.
void StoreDialogOptions() {
    SettingsBlock& s = *gSettings;
    s.dylOutputSheetFeed = ItemBool(RipDialogItem(kRipSheetFeedItem));
    s.dylOutputAutoCut = ItemBool(RipDialogItem(kRipAutoCutItem));
    s.dylOutputClampPress = ItemBool(RipDialogItem(kRipClampPressItem));
    // Without this test a dialog that lacks the field would overwrite the stored time with 0.
    if (RipDialogItem(kRipWaitTimeItem) != nullptr) s.dylOutputWaitTime = ItemInt(kRipWaitTimeItem);
    hostsdk::DialogRect bounds{};
    sADMDialog->DialogGetBoundsRect(gRipDialog, &bounds);
    s.dylOutputDialogBounds = bounds;
    // The hot folder path is not in the list because OnHotFolderPath stores it as soon as it
    // changes.
    RaiseIfError(StoreSettings({"DylOutputSheetWidth", "DylOutputSheetHeight", "DylOutputWidthMargin",
                                "DylOutputHeightMargin", "DylOutputSheetFeed", "DylOutputAutoCut",
                                "DylOutputClampPress", "DylOutputWaitTime", "DylOutputUnit",
                                "DylOutputDialogBounds"}));
}

// Given to the two hidden items so that a notification to them does nothing; unlike the other
// handlers it does not pass the event on to the default handling either.
void EmptyNotify(ItemRef, NotifierRef) noexcept {}

}  // namespace

// ---- Init and run ---------------------------------------------------------------------------------

int32_t RunRipOutputDialog(int32_t* endedWith) {
    // Both are reset before the modal call, because init runs inside that call and sets the first.
    gInitFailure = 0;
    gHotFolderTooLong = false;
    *endedWith = sADMDialog->DialogModal(gSettings->pluginRef, kRipOutputDialogName, kRipOutputDialogResource, 0,
                                         InitRipOutputDialog, nullptr);
    gRipDialog = nullptr;
    // Separate from endedWith: a non-zero code means init failed and has already shown its
    // message, so the caller must not report it again.
    return gInitFailure;
}

// Fills the dialog in an order that matters: items are built, resized, given the table, units,
// limits and values, then handlers, and only then notified and measured. It is noexcept, so each
// failure, a cancelled cut copy included, ends up in gInitFailure.
hostsdk::HostError InitRipOutputDialog(hostsdk::DialogRef dialog) noexcept {
    gRipDialog = dialog;
    gInitFailure = CatchErrors([dialog] {
        SettingsBlock& s = *gSettings;
        RipLayerTable& t = T();
        // The layout values are reset one by one and not by clearing the table, which already
        // holds the current layer that the command puts back at the end.
        t.offsetX = t.offsetY = 0;
        t.ripCopiesX = t.ripCopiesY = 1;
        t.conditionMode = kNoCondition;
        t.rotation = 0;
        t.mirror = 0;
        ResetRipPreview();

        BuildDialog(dialog, kRipOutputLayout);
        // The stored bounds are applied before the size is measured, so that the pane and the
        // items below are laid out for the window the user really gets.
        RestoreRipDialogBounds(dialog);
        hostsdk::DialogRect local{};
        sADMDialog->DialogGetLocalRect(dialog, &local);
        const int32_t w = local.right - local.left, h = local.bottom - local.top;
        SetRipPaneForDialogSize(w, h);
        // The items are shifted by the difference from a 794 by 534 window: one of 894 by 584
        // passes 100 and 50, one of exactly that size passes 0 and 0.
        RelayoutDialogItems(dialog, kRipOutputLayout, {w - 794, h - 534});

        ShowItem(RipDialogItem(kRipHiddenDefaultItem), false);
        ShowItem(RipDialogItem(kRipHiddenCancelItem), false);
        if (ItemRef rotate = RipDialogItem(kRipRotateItem)) {
            // Picture 435 is the one for 0 degrees and 439 its selected form; OnRipRotate counts
            // on from both by the number of quarter turns.
            sADMItem->ItemSetPictureID(rotate, 435);
            sADMItem->ItemSetSelectedPictureID(rotate, 439);
        }
        if (ItemRef menu = RipDialogItem(kRipListMenuItem)) {
            sADMItem->ItemSetPictureID(menu, 152);
            sADMItem->ItemSetSelectedPictureID(menu, 153);
        }
        RaiseIfError(FillPopup(dialog, kRipUnitItem, s.dylOutputUnit, kUnitPopupList, true));

        if (ItemRef folder = RipDialogItem(kRipHotFolderItem)) {
            if (hostsdk::ListRef list = sADMItem->ItemGetList(folder)) {
                for (int k = 0; k < kHotFolderHistoryCount; ++k) {
                    // Empty slots give no entry. The id below keeps the slot number, not the
                    // position: with slots 0 and 2 filled, the entries have the ids 1 and 3.
                    if (s.dylOutputPathHistory[k][0] == '\0') continue;
                    EntryRef entry = sADMList->ListInsertEntry(list, sADMList->ListNumberOfEntries(list));
                    if (entry == nullptr) RaiseIfError(hostsdk::kOutOfMemoryError);
                    sADMEntry->EntrySetID(entry, k + 1);
                    sADMEntry->EntrySetText(entry, s.dylOutputPathHistory[k]);
                }
            }
            sADMItem->ItemSetText(folder, s.dylOutputPath);
        }

        ItemRef layerList = RipDialogItem(kRipLayerListItem);
        // Has to come before the sizes are worked out, as they are measured from the records. The
        // table adds a list entry per record, so a row's index is also its record's index, which
        // the row procedures rely on.
        RaiseIfError(BuildRipLayerTable(layerList != nullptr ? sADMItem->ItemGetList(layerList) : nullptr));

        const RipUnit unit = RipUnitFor(s.dylOutputUnit);
        // The unit is set before the limits and values, which are all given in points.
        for (int32_t id : kLengthItems)
            if (ItemRef item = RipDialogItem(id)) sADMItem->ItemSetUnits(item, unit.code);
        for (int32_t id : {kRipCopiesXItem, kRipCopiesYItem, kRipWaitTimeItem}) {
            if (ItemRef item = RipDialogItem(id)) {
                // Copies and wait time are plain whole numbers, without a unit and without
                // decimals.
                sADMItem->ItemSetUnits(item, 0);
                sADMItem->ItemSetPrecision(item, 0);
            }
        }
        SetLimits(kRipSheetWidthItem, kLeastSheet, kMostSheet, s.dylOutputSheetWidth);
        SetLimits(kRipSheetHeightItem, kLeastSheet, kMostSheet, s.dylOutputSheetHeight);
        // The origin and the copies start afresh in each run, whereas the sheet and the margins
        // come back from the settings.
        SetLimits(kRipOriginXItem, 0, kMostOffset, 0);
        SetLimits(kRipOriginYItem, 0, kMostOffset, 0);
        SetLimits(kRipCopiesXItem, 1, kMostCopiesX, 1);
        SetLimits(kRipCopiesYItem, 1, kMostCopiesY, 1);
        SetLimits(kRipWidthMarginItem, 0, kMostOffset, s.dylOutputWidthMargin);
        SetLimits(kRipHeightMarginItem, 0, kMostOffset, s.dylOutputHeightMargin);
        for (int32_t id : {kRipObjectWidthItem, kRipObjectHeightItem, kRipTotalWidthItem, kRipTotalHeightItem})
            SetLimits(id, 0, kMostShownSize, 0);
        SetItemBool(RipDialogItem(kRipMirrorItem), 0);
        // The limit depends on the model, so a stored time can lie above it; ItemInt holds what it
        // reads to the item's range.
        SetLimits(kRipWaitTimeItem, 0, UsesToolSetCt1ToCt7() != 0 ? kMostWaitCt7 : kMostWait,
                  static_cast<float>(s.dylOutputWaitTime));
        SetItemBool(RipDialogItem(kRipSheetFeedItem), s.dylOutputSheetFeed);
        SetItemBool(RipDialogItem(kRipAutoCutItem), s.dylOutputAutoCut);
        SetItemBool(RipDialogItem(kRipClampPressItem), s.dylOutputClampPress);
        for (int32_t id : kLayoutValueItems) SetSmallFont(id);
        SetSmallFont(kRipWaitTimeItem);

        SetItemNotify(RipDialogItem(kRipHiddenDefaultItem), EmptyNotify);
        SetItemNotify(RipDialogItem(kRipHiddenCancelItem), EmptyNotify);
        // OK and Cancel share one handler, which tells them apart by the item's id.
        SetItemNotify(RipDialogItem(kRipOkItem), OnRipOutputOk);
        SetItemNotify(RipDialogItem(kRipCancelItem), OnRipOutputOk);
        SetItemNotify(RipDialogItem(kRipWarningItem), OnRipWarningIcon);
        SetItemNotify(RipDialogItem(kRipFolderButtonItem), OnSelectHotFolder);
        SetItemNotify(RipDialogItem(kRipHotFolderItem), OnHotFolderPath);
        // A single handler for all typed layout fields; it too goes by the id.
        for (int32_t id : kLayoutValueItems) SetItemNotify(RipDialogItem(id), OnRipLayoutValue);
        SetItemNotify(RipDialogItem(kRipRotateItem), OnRipRotate);
        SetItemNotify(RipDialogItem(kRipMirrorItem), OnRipMirror);
        SetItemNotify(RipDialogItem(kRipUnitItem), OnRipUnitPopup);
        SetItemNotify(RipDialogItem(kRipAutoCutItem), OnRipAutoCut);
        SetItemNotify(RipDialogItem(kRipAutoCutSetItem), OnRipAutoCut);
        SetItemNotify(RipDialogItem(kRipClampPressItem), OnRipClampPress);
        SetItemNotify(RipDialogItem(kRipClampPressSetItem), OnRipClampPress);
        SetItemNotify(RipDialogItem(kRipListMenuItem), OnRipListMenu);
        for (int32_t id : {kRipRotateItem, kRipListMenuItem})
            if (ItemRef item = RipDialogItem(id)) sADMItem->ItemSetDrawProc(item, DrawIconButton);
        if (ItemRef header = RipDialogItem(kRipListHeaderItem))
            sADMItem->ItemSetDrawProc(header, DrawRipLayerListHeader);
        if (layerList != nullptr) {
            hostsdk::ListRef list = sADMItem->ItemGetList(layerList);
            sADMList->ListSetEntryMask(list, kEveryAction);
            sADMList->ListSetEntryTrackProc(list, TrackRipLayerRow);
            sADMList->ListSetEntryNotifyProc(list, OnRipLayerRowNotify);
            sADMList->ListSetEntryDrawProc(list, DrawRipLayerRow);
        }
        InstallRipPreviewProcs(dialog);

        SetCurrentConditionListIndex(UsesToolSetCt1ToCt7() != 0 ? kMediaListFamily : kOtherFamily);
        // Sent only now that the handlers are in place: the unit handler sets the arrow steps, and
        // the two check box handlers switch their settings buttons on or off to match the stored
        // options.
        for (int32_t id : {kRipUnitItem, kRipAutoCutItem, kRipClampPressItem, kRipPartTabsItem}) NotifyItem(id);
        // Needs the table, the limits and the values, and sets the warning and the OK button for
        // the first time.
        RaiseIfError(RefreshRipSizes());
        StartRipPreviewZoom(dialog);
    });
    // The dialog already exists when something fails, so it is told to end as if cancelled and its
    // modal run returns.
    if (gInitFailure != 0) {
        ReportUnlessCanceled(gInitFailure);
        sADMDialog->DialogEndModal(dialog, kRipCancelItem);
    }
    return hostsdk::kNoError;
}

// ---- The notify procedures --------------------------------------------------------------------------

void OnRipOutputOk(ItemRef item, NotifierRef notifier) noexcept {
    // The default handling comes first, then only a change made by the user goes on. Cancel stores
    // the options too, so the window's place and the settings are kept, but it skips the checks
    // and the export.
    sADMItem->ItemDefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    const int32_t id = sADMItem->ItemGetID(item);
    const int32_t code = CatchErrors([id] {
        StoreDialogOptions();
        if (id != kRipOkItem) return;
        RaiseIfError(CheckRipOutputChoices());
        // Asked after the other checks, so the user is not asked about the sheet when the output
        // would be refused anyway.
        if (sADMItem->ItemIsVisible(RipDialogItem(kRipWarningItem)) && !AskCaution(kOffSheetAskCaution))
            RaiseIfError(UserCanceled);
        // The export reads the table, not the dialog, so the copies are taken over from the fields
        // just before it.
        T().ripCopiesX = ItemInt(kRipCopiesXItem);
        T().ripCopiesY = ItemInt(kRipCopiesYItem);
        RaiseIfError(ExportRipJobs(gRipDialog));
    });
    ReportUnlessCanceled(code);
    // A hot folder to mend, a media to choose or register marks to fix: the user stays in the dialog.
    if (code == HotFolderNotFound || code == TomboNotInPrintLayer || code == TooManyTombo ||
        code == CutConditionSelectErr)
        return;
    // Reached on success, on Cancel and after the codes not listed above; the id tells the modal
    // call which button ended it.
    sADMDialog->DialogEndModal(gRipDialog, id);
}

void OnSelectHotFolder(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        char path[kHotFolderPathWidth];
        // A copy, so that the chooser opens at the stored folder and a cancel leaves the setting
        // as it was.
        CopyUtf8Cut(path, sizeof path, gSettings->dylOutputPath);
        if (!ChooseFolder(Localize("<kHotFolderMsg>"), path, sizeof path)) return;
        if (ItemRef folder = RipDialogItem(kRipHotFolderItem)) {
            sADMItem->ItemSetText(folder, path);
            // Setting the text from code is followed by an explicit notification, so a chosen path
            // goes through the same length check and storing in OnHotFolderPath as a typed one.
            sADMItem->ItemNotify(folder, nullptr);
        }
    });
}

void OnHotFolderPath(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // Larger than the setting on purpose: a path that is too long must arrive long enough to
        // be recognised, not already cut to a length that looks valid.
        char text[4 * kHotFolderPathWidth] = {};
        sADMItem->ItemGetText(item, text, sizeof text);
        // A path the setting cannot hold whole is not kept: OK then says the folder is not found.
        gHotFolderTooLong = std::strlen(text) > static_cast<size_t>(kRipHotFolderLimit) ||
                            sADMItem->ItemGetTextLength(item) > kRipHotFolderLimit;
        // The setting still holds the previous path here. The flag keeps OK from exporting to that
        // folder while the field shows another, and the next path that fits clears it.
        if (gHotFolderTooLong) return;
        CopyUtf8Cut(gSettings->dylOutputPath, sizeof gSettings->dylOutputPath, text);
        RaiseIfError(StoreSetting("DylOutputPath"));
    });
}

// Files each typed value where it is needed later: the sheet and the margins in the settings
// block, to be written out when the dialog closes, the origin and the copies in the table, for
// this run only.
void OnRipLayoutValue(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        RipLayerTable& t = T();
        const int32_t id = sADMItem->ItemGetID(item);
        // Held to the item's range, so that a typed value beyond the limits does not reach the
        // settings or the table.
        const float value = FloatInRange(item);
        // The last usable value stays in place and the sizes are not recomputed from something
        // that is no number.
        if (!std::isfinite(value)) return;
        switch (id) {
            case kRipSheetWidthItem: s.dylOutputSheetWidth = value; break;
            case kRipSheetHeightItem: s.dylOutputSheetHeight = value; break;
            case kRipOriginXItem: t.offsetX = value; break;
            case kRipOriginYItem: t.offsetY = value; break;
            case kRipCopiesXItem: t.ripCopiesX = IntInRange(item); break;
            case kRipCopiesYItem: t.ripCopiesY = IntInRange(item); break;
            case kRipWidthMarginItem: s.dylOutputWidthMargin = value; break;
            case kRipHeightMarginItem: s.dylOutputHeightMargin = value; break;
            default: break;
        }
        RaiseIfError(RefreshRipSizes());
    });
}

void OnRipRotate(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        RipLayerTable& t = T();
        // Steps through 0, 90, 180, 270 and back to 0, which keeps the table to the four angles
        // the size calculation knows.
        t.rotation = t.rotation >= 270 ? 0 : t.rotation + 90;
        const int32_t step = t.rotation / 90;
        // At 90 degrees the step is 1, giving pictures 436 and 440; at 270 it is 3, giving 438 and
        // 442.
        sADMItem->ItemSetPictureID(item, 435 + step);
        sADMItem->ItemSetSelectedPictureID(item, 439 + step);
        sADMItem->ItemInvalidate(item);
        RaiseIfError(RefreshRipSizes());
    });
}

void OnRipMirror(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        T().mirror = ItemBool(item);
        // Mirroring leaves the sizes as they are; the refresh is there for the notification to the
        // preview pane at its end.
        RaiseIfError(RefreshRipSizes());
    });
}

void OnRipUnitPopup(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // The popup gives its localised text, which is turned back into a unit key below, so that
        // the setting does not depend on the language.
        char text[129] = {};
        sADMItem->ItemGetText(item, text, sizeof text);
        // Only one of the four unit keys is kept; any other text keeps the unit.
        const char* key = KeyForText("[DIALOG_COMMON]", text);
        for (const char* unit : {"<kUnitCm>", "<kUnitMm>", "<kUnitInch>", "<kUnitPt>"}) {
            if (key != nullptr && std::strcmp(key, unit) == 0)
                CopyUtf8Cut(gSettings->dylOutputUnit, sizeof gSettings->dylOutputUnit, unit);
        }
        // Runs even when the unit stayed the same, because init relies on this call for the first
        // setting of the arrow steps.
        ApplyUnit();
    });
}

void OnRipAutoCut(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // The check box and its settings button share the handler. The box only switches the
        // button on or off, also when init notifies it; the button goes on to open the dialog.
        if (sADMItem->ItemGetID(item) == kRipAutoCutItem) {
            EnableItem(RipDialogItem(kRipAutoCutSetItem), ItemBool(item) != 0);
            return;
        }
        (void)RunAutoCutDialog(gSettings->dylOutputUnit);
    });
}

void OnRipClampPress(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        // The same split as for auto cut: the box governs the button, and the button opens the
        // settings.
        if (sADMItem->ItemGetID(item) == kRipClampPressItem) {
            EnableItem(RipDialogItem(kRipClampPressSetItem), ItemBool(item) != 0);
            return;
        }
        (void)RunClampPressDialog();
    });
}

void OnRipWarningIcon(ItemRef item, NotifierRef notifier) noexcept {
    // The icon only explains the warning; the question whether to go on is put by OnRipOutputOk.
    HandleItemNotify(item, notifier, true, [] { ShowCaution(kOffSheetCaution); });
}

void OnRipListMenu(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        RipLayerTable& t = T();
        PopupMenuList menu;
        RaiseIfError(menu.Create());
        // Indexed by menu id, so that index 0 is unused. The ids 5 and 8 have no key and become
        // separators, whose entries stay null and are passed over when the choice is looked up.
        EntryRef entries[10] = {};
        const char* keys[10] = {nullptr,
                                "<kAllSelectPrintText>",
                                "<kAllResetPrintText>",
                                "<kAllSelectCutText>",
                                "<kAllResetCutText>",
                                nullptr,
                                "<kDylOutputMediaSelectLayerText>",
                                "<kToolSelectLayerText>",
                                nullptr,
                                "<kDylOutputMediaEditText>"};
        for (int32_t id = 1; id <= 9; ++id) {
            if (keys[id] == nullptr) {
                RaiseIfError(menu.AppendSeparator(id));
                continue;
            }
            const bool checked = (id == 6 && t.conditionMode == kMediaCondition) ||
                                 (id == 7 && t.conditionMode == kToolCondition);
            RaiseIfError(menu.AppendEntry(id, Localize(keys[id]), checked));
            entries[id] = menu.LastEntry();
        }
        hostsdk::DialogRect b{};
        sADMItem->ItemGetBoundsRect(item, &b);
        std::string chosen;
        RaiseIfError(menu.Show(b.right, b.bottom, &chosen));
        // Stays 0 when the menu is closed without a choice, and the switch then returns without
        // touching the records.
        int32_t choice = 0;
        for (int32_t id = 1; id <= 9; ++id)
            if (entries[id] != nullptr && menu.IsChosen(entries[id])) choice = id;
        switch (choice) {
            case 1:
            case 2:
                // Items 1 and 2 share the loop: the first sets every print flag, the second clears
                // them.
                for (RipLayerRecord& record : t.records) record.printFlag = choice == 1 ? 1 : 0;
                break;
            case 3:
                // A cancelled cut copy keeps the records done before it.
                for (RipLayerRecord& record : t.records) SwitchCutOn(&record);
                break;
            case 4:
                // The cut copies are kept, so switching the cuts on again need not make them anew.
                for (RipLayerRecord& record : t.records) record.cutFlag = 0;
                break;
            case 6:
            case 7: {
                const int16_t mode = choice == 6 ? kMediaCondition : kToolCondition;
                // Choosing the checked mode again turns conditions off: media mode with item 6
                // gives no condition, with item 7 it gives tool mode.
                t.conditionMode = t.conditionMode == mode ? kNoCondition : mode;
                // The default for tool mode; media mode replaces it with the first entry of the
                // current list.
                char first[kRipConditionNameSize] = "CT1";
                if (choice == 6) {
                    char name[256];
                    ConditionName(CurrentConditionListIndex(), 0, name, sizeof name);
                    // A first media too long to hold leaves the rows without a media.
                    CopyUtf8Cut(first, sizeof first, std::strlen(name) < sizeof first ? name : "");
                }
                // Every record is overwritten, also when the mode was just turned off. A name from
                // one mode must not survive into the other, where it would mean nothing.
                for (RipLayerRecord& record : t.records)
                    CopyUtf8Cut(record.conditionName, sizeof record.conditionName, first);
                Invalidate(kRipListHeaderItem);
                RepaintRows();
                // Conditions do not change the layout, so the sizes need no refresh, unlike after
                // the flag changes above.
                return;
            }
            case 9: {
                int16_t entry = -1;
                const int32_t ended = RunOutputConditionDialog(&entry);
                if (ended == hostsdk::kSuiteNotFoundError) RaiseIfError(ended);
                // The editor can have changed the list the names refer to; tool names do not
                // depend on it.
                if (t.conditionMode == kMediaCondition) ValidateRecordMedia();
                RepaintRows();
                return;
            }
            default: return;
        }
        RepaintRows();
        RaiseIfError(RefreshRipSizes());
    });
}

// ---- The layer list ---------------------------------------------------------------------------------

int32_t TrackRipLayerRow(EntryRef entry, hostsdk::TrackerRef tracker) noexcept {
    const int32_t index = sADMEntry->EntryGetIndex(entry);
    RipLayerTable& t = T();
    // Guards the use of the row's index as a record index; a row without a record gets the
    // standard tracking.
    if (index < 0 || index >= static_cast<int32_t>(t.records.size()))
        return sADMEntry->EntryDefaultTrack(entry, tracker);
    RipLayerRecord& record = t.records[static_cast<size_t>(index)];
    hostsdk::DialogPoint p{};
    sADMTracker->TrackerGetPoint(tracker, &p);
    // The arrow can be pressed only where DrawRipLayerRow draws it: in a condition mode, on a
    // record that is cut, from x 329 up to but not including 347.
    const bool conditionButton =
        t.conditionMode != kNoCondition && record.cutFlag && p.h >= kDropDownX && p.h < kDropDownEnd;
    // Done on every tracker event, not only on a press, so the cursor follows the mouse over the
    // cells.
    if (ItemRef list = RipDialogItem(kRipLayerListItem))
        sADMItem->ItemSetCursorID(list, gSettings->pluginRef,
                                  p.h < kCutCellEnd || conditionButton ? kRipRowCellCursor : kRipRowPlainCursor);
    // Only a left press on a print, cut or arrow cell is handled here; the title area and the
    // other events keep the list's normal behaviour.
    if (sADMTracker->TrackerGetAction(tracker) != hostsdk::kTrackLeftDown ||
        (p.h >= kCutCellEnd && !conditionButton))
        return sADMEntry->EntryDefaultTrack(entry, tracker);
    ReportUnlessCanceled(CatchErrors([&] {
        if (p.h < kPrintCellEnd) {
            record.printFlag = record.printFlag ? 0 : 1;
        } else if (p.h < kCutCellEnd) {
            if (record.cutFlag) record.cutFlag = 0;
            else SwitchCutOn(&record);
        } else {
            ItemRef list = RipDialogItem(kRipLayerListItem);
            hostsdk::DialogRect bounds{}, row{};
            if (list != nullptr) sADMItem->ItemGetBoundsRect(list, &bounds);
            sADMEntry->EntryGetBoundsRect(entry, &row);
            // The row's rectangle is relative to the list, so the list's own position is added;
            // the menu opens at the lower edge of the row, in line with the condition cell.
            ShowConditionMenu(static_cast<size_t>(index), bounds.left + kConditionX, bounds.top + row.bottom);
        }
        sADMEntry->EntryInvalidate(entry);
        RaiseIfError(RefreshRipSizes());
    }));
    return 1;
}

void OnRipLayerRowNotify(EntryRef entry, NotifierRef notifier) noexcept {
    sADMEntry->EntryDefaultNotify(entry, notifier);
    // Non-null user data on a row is the request to open its condition menu; without it the
    // default handling is all that happens.
    if (!IsUserChange(notifier) || sADMEntry->EntryGetUserData(entry) == nullptr) return;
    const int32_t index = sADMEntry->EntryGetIndex(entry);
    // Cleared before the menu opens, so one request opens it once, even if showing the menu fails.
    sADMEntry->EntrySetUserData(entry, nullptr);
    if (index < 0 || index >= static_cast<int32_t>(T().records.size())) return;
    ReportUnlessCanceled(CatchErrors([&] {
        hostsdk::DialogRect bounds{}, row{};
        if (ItemRef list = RipDialogItem(kRipLayerListItem)) sADMItem->ItemGetBoundsRect(list, &bounds);
        sADMEntry->EntryGetBoundsRect(entry, &row);
        ShowConditionMenu(static_cast<size_t>(index), bounds.left + kConditionX, bounds.top + row.bottom);
        sADMEntry->EntryInvalidate(entry);
    }));
}

void DrawRipLayerRow(EntryRef entry, DrawerRef d) noexcept {
    if (sADMDrawer == nullptr) return;
    const int32_t index = sADMEntry->EntryGetIndex(entry);
    const RipLayerTable& t = T();
    if (index < 0 || index >= static_cast<int32_t>(t.records.size())) return;
    const RipLayerRecord& record = t.records[static_cast<size_t>(index)];
    hostsdk::DialogRect r{};
    sADMEntry->EntryGetLocalRect(entry, &r);
    const int32_t h = r.bottom - r.top;
    const hostsdk::PluginRef plugin = gSettings->pluginRef;
    auto line = [d](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        const hostsdk::DialogPoint a{x1, y1}, b{x2, y2};
        sADMDrawer->DrawerDrawLine(d, &a, &b);
    };
    // The whole row is painted first, so nothing of an earlier state, such as a flag picture or a
    // condition, shows through.
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourWhite);
    sADMDrawer->DrawerFillRect(d, &r);
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
    line(kPrintCellEnd, 0, kPrintCellEnd, h);
    line(kCutCellEnd, 0, kCutCellEnd, h);
    const hostsdk::DialogPoint printAt{2, 1}, cutAt{kPrintCellEnd + 2, 1};
    if (record.printFlag) sADMDrawer->DrawerDrawPictureAt(d, plugin, kPrintPicture, &printAt);
    if (record.cutFlag) sADMDrawer->DrawerDrawPictureAt(d, plugin, kCutPicture, &cutAt);
    const std::string title = RecordTitle(record);
    const hostsdk::DialogPoint titleAt{kTitleX, 3};
    sADMDrawer->DrawerDrawTextAt(d, title.c_str(), &titleAt);
    if (t.conditionMode == kNoCondition) return;
    // The title ends at the separator; the condition cell covers the rest of it.
    const hostsdk::DialogRect rest{kSeparatorX, 0, r.right, h};
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourWhite);
    sADMDrawer->DrawerFillRect(d, &rest);
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
    line(kSeparatorX, 0, kSeparatorX, h);
    // A record that is not cut shows an empty condition cell and no arrow, in step with the test
    // in TrackRipLayerRow.
    if (!record.cutFlag) return;
    // Tool names are stored as keys and are translated for display; a media name is shown just as
    // the list has it, and an empty name is not looked up.
    const char* shown = t.conditionMode == kToolCondition && record.conditionName[0] != '\0'
                            ? Localize(record.conditionName)
                            : record.conditionName;
    const hostsdk::DialogPoint nameAt{kConditionX + 5, 3};
    sADMDrawer->DrawerDrawTextAt(d, shown, &nameAt);
    // Uses the same two x values as the hit test, so a move of the button must go through the
    // constants to keep both in step.
    const hostsdk::DialogRect button{kDropDownX, 0, kDropDownEnd, h};
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBackground);
    sADMDrawer->DrawerFillRect(d, &button);
    sADMDrawer->DrawerDrawRaisedRect(d, &button);
    const hostsdk::DialogPoint dropAt{kDropDownX, 0};
    sADMDrawer->DrawerDrawPictureAt(d, plugin, kDropDownPicture, &dropAt);
}

void DrawRipLayerListHeader(ItemRef, DrawerRef d) noexcept {
    if (sADMDrawer == nullptr) return;
    const char* label = Localize("<kLayerTabText>");
    int32_t edges[2] = {};
    const int32_t offset = 404 - 397;  // the list's rows start right of the header
    // The pictures stand over the print and cut cells, the tab over the titles.
    DrawTabStrip(d, &label, 1, 0, edges, true, 0, offset + kCutCellEnd + 2);
    const hostsdk::PluginRef plugin = gSettings->pluginRef;
    // The same 2 pt inset as in DrawRipLayerRow plus the header's offset, which keeps the pictures
    // in line with the row cells below.
    const hostsdk::DialogPoint printAt{offset + 2, 0}, cutAt{offset + kPrintCellEnd + 2, 0};
    sADMDrawer->DrawerDrawPictureAt(d, plugin, kPrintPicture, &printAt);
    sADMDrawer->DrawerDrawPictureAt(d, plugin, kCutPicture, &cutAt);
    const int16_t mode = T().conditionMode;
    // The condition heading appears only together with the condition column, so a change of mode
    // has to invalidate the header as well, as OnRipListMenu does.
    if (mode == kNoCondition) return;
    const hostsdk::DialogPoint at{offset + kConditionX, 1};
    sADMDrawer->DrawerSetColour(d, hostsdk::kColourBlack);
    sADMDrawer->DrawerDrawTextAt(d, Localize(mode == kMediaCondition ? "<kDylOutputCutConditionText>" : "<kToolText>"),
                                 &at);
}

}  // namespace plexant
