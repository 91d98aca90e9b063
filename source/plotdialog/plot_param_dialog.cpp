// The Plot button and the plot parameter dialog.
//
// Divisions: the option bindings; helpers;
// predicates and ranges; the Plot button; the dialog's init; the
// cut-condition group; options and ending; the preference keys.
#include "plotdialog/plot_param_dialog.h"

#include <cstring>

#include "conditions/condition_list.h"
#include "conditions/condition_params.h"
#include "conditions/row_conditions.h"
#include "engine/plot_job.h"
#include "plotdialog/cut_preview.h"
#include "setup/output_condition_dialog.h"
#include "setup/plot_option_dialogs.h"
#include "shell/dialog_ids/plot_param.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "ui/plot_items.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;


// ---- The option bindings ----------------------------------------------------------------

// The flatbed tool kinds, by number text and the key of their name.
struct FlatbedTool {
    // The number is matched as a whole string, so "1" or "010" would not find "10". The key goes
    // to Localize, so the text the user sees follows the language.
    const char* number;
    const char* key;
};
constexpr FlatbedTool kFlatbedTools[] = {
    {"10", "<kMediaTarnToolPenText>"},         {"11", "<kMediaTarnToolSwivelText>"},
    {"12", "<kMediaTarnToolThetaCutterText>"}, {"13", "<kMediaTarnToolRCutterText>"},
    {"14", "<kMediaTarnToolRecCutterText>"},   {"15", "<kMediaTarnToolRollerText>"},
    {"16", "<kMediaTarnToolMillngText>"},
};

// The index CurrentConditionListIndex gives for the list whose speeds are real numbers. TarnexList
// tests for it, and it decides whether plotTarnexSpeed or the whole-number plotSpeed is shown,
// read and stored.
constexpr int32_t kTarnexList = 7;
constexpr size_t kPlotToolSize = 32;  // plotTool holds at most 31 bytes
// Taken from the field itself, so the local name buffers below keep the size of cutConditionName
// if the field is ever resized.
constexpr size_t kConditionNameSize = sizeof(SettingsBlock::cutConditionName);

// The option items that show a setting and set it when the user changes
// them: check boxes hold a flag, spins a count or a length.
enum class OptionValue { Flag, Count, Length };
// One of the two member pointers is set and the other is null. The value kind tells which one may
// be used: Flag and Count go through whole, Length through real. A row whose kind and pointer
// disagree would dereference a null member pointer.
struct OptionBinding {
    int32_t id;
    OptionValue value;
    int32_t SettingsBlock::*whole;  // Flag and Count
    float SettingsBlock::*real;     // Length
};
// A row here is enough for ShowOptionValues to fill an item and for StoreOptionValue to save it.
// The item also needs its notify proc from SetOptionNotifiers, and its setting needs a key in
// SavePlotParams to be kept. The sort radios are left out because two items share the one sortType
// value.
constexpr OptionBinding kOptionBindings[] = {
    {kSortItem, OptionValue::Flag, &SettingsBlock::sortFlg, nullptr},
    {kSheetFeedItem, OptionValue::Flag, &SettingsBlock::sheetFeed, nullptr},
    {kAutoCutItem, OptionValue::Flag, &SettingsBlock::autoCut, nullptr},
    {kHeadMoveItem, OptionValue::Flag, &SettingsBlock::headMove, nullptr},
    {kOptimizeStartItem, OptionValue::Flag, &SettingsBlock::optimizeStart, nullptr},
    {kOptimizeCutDirectItem, OptionValue::Flag, &SettingsBlock::optimizeCutDirect, nullptr},
    {kReverseInOutSideItem, OptionValue::Flag, &SettingsBlock::reverseInOutSide, nullptr},
    {kReverseOffsetItem, OptionValue::Flag, &SettingsBlock::reverseOffset, nullptr},
    {kOffsetJointLengthItem, OptionValue::Flag, &SettingsBlock::offsetJointLength, nullptr},
    {kMicroJointItem, OptionValue::Flag, &SettingsBlock::microJoint, nullptr},
    {kMicroJointSuspendItem, OptionValue::Flag, &SettingsBlock::microJointSuspend, nullptr},
    {kMicroJointNumberItem, OptionValue::Count, &SettingsBlock::microJointNumber, nullptr},
    {kMicroJointLengthItem, OptionValue::Length, nullptr, &SettingsBlock::microJointLength},
    {kMicroJointHeightItem, OptionValue::Length, nullptr, &SettingsBlock::microJointHeight},
};

// InitPlotParamDialog sets this before it touches an item, and OnPlotNotify clears it once the
// modal dialog has returned. ParamItem depends on it, so a call made outside that span gets null
// instead of an item of a closed dialog.
DialogRef gParamDialog = nullptr;
// Null means that RunJob calls RunPlot; SetPlotJobProc puts another job in its place.
PlotJobProc gPlotJob = nullptr;

// The parameter dialog's item by id; null while the dialog is not open.
ItemRef ParamItem(int32_t id) {
    return gParamDialog != nullptr ? sADMDialog->DialogGetItem(gParamDialog, id) : nullptr;
}

const OptionBinding* FindOptionBinding(int32_t id) {
    // Returns null for items that hold no bound setting, such as the sort radios and the set
    // buttons. OnPlotOptionNotify uses that null to tell a known option without a case of its own
    // from an unknown id.
    for (const OptionBinding& binding : kOptionBindings)
        if (binding.id == id) return &binding;
    return nullptr;
}

// Setting -> item, for every bound option.
void ShowOptionValues() {
    // Only writes to the items, without checking whether the model has the option. Hiding and
    // enabling are left to HideMissingOptions and EnableOptions.
    const SettingsBlock& s = *gSettings;
    for (const OptionBinding& binding : kOptionBindings) {
        ItemRef item = ParamItem(binding.id);
        switch (binding.value) {
            case OptionValue::Flag: SetItemBool(item, s.*binding.whole); break;
            case OptionValue::Count:
                if (item != nullptr) sADMItem->ItemSetIntValue(item, s.*binding.whole);
                break;
            case OptionValue::Length:
                if (item != nullptr) sADMItem->ItemSetFloatValue(item, s.*binding.real);
                break;
        }
    }
}

// Item -> setting.
void StoreOptionValue(ItemRef item, const OptionBinding& binding) {
    // The binding must belong to this item, since the kind alone selects which getter is called
    // and which type of field is written.
    SettingsBlock& s = *gSettings;
    switch (binding.value) {
        case OptionValue::Flag: s.*binding.whole = ItemBool(item); break;
        case OptionValue::Count: s.*binding.whole = sADMItem->ItemGetIntValue(item); break;
        case OptionValue::Length: s.*binding.real = sADMItem->ItemGetFloatValue(item); break;
    }
}

// ---- Helpers ----------------------------------------------------------------------------

bool TarnexList() { return CurrentConditionListIndex() == kTarnexList; }

// The Tarnex speed has a real field of its own, so a value such as 0.5 keeps its fraction and
// switching to another list does not overwrite plotSpeed. This sets the three enable boxes but
// does not enable or disable the fields beside them; callers do that with ShowConditionSource or
// by hand.
void ShowParamValues() {
    SettingsBlock& s = *gSettings;
    if (ItemRef speed = ParamItem(kSpeedItem)) {
        if (TarnexList()) sADMItem->ItemSetFloatValue(speed, s.plotTarnexSpeed);
        else sADMItem->ItemSetIntValue(speed, s.plotSpeed);
    }
    if (ItemRef press = ParamItem(kPressItem)) sADMItem->ItemSetIntValue(press, s.plotPress);
    if (ItemRef offset = ParamItem(kOffsetItem)) sADMItem->ItemSetFloatValue(offset, s.plotOffset);
    SetItemBool(ParamItem(kSpeedEnableItem), s.plotSpeedEnable);
    SetItemBool(ParamItem(kPressEnableItem), s.plotPressEnable);
    SetItemBool(ParamItem(kOffsetEnableItem), s.plotOffsetEnable);
}

// The radios and enables of the cut-condition group for the current source.
void ShowConditionSource() {
    SettingsBlock& s = *gSettings;
    const int32_t type = s.cutConditionType;
    SetItemBool(ParamItem(kPlotterConditionItem), type == 0);
    SetItemBool(ParamItem(kNamedConditionItem), type == 1);
    SetItemBool(ParamItem(kCustomConditionItem), type == 2);
    EnableItem(ParamItem(kConditionNameItem), type == 1);
    EnableItem(ParamItem(kConditionEditItem), type == 1);
    // The tool and the three enable boxes are live for a named condition as well as for custom
    // values. Editing one of them under a named condition moves the source to custom through
    // SwitchToCustomValues.
    const bool values = type == 1 || type == 2;
    for (int32_t id : {kToolTextItem, kToolItem, kSpeedEnableItem, kSpeedUnitItem, kPressEnableItem, kPressUnitItem,
                       kOffsetEnableItem, kOffsetUnitItem})
        EnableItem(ParamItem(id), values);
    // A value field needs both a source that has values and its own box. With type 2 and
    // plotSpeedEnable 0, the speed box is live but the speed field is not; with type 0 both are
    // disabled whatever the flag holds.
    EnableItem(ParamItem(kSpeedItem), values && s.plotSpeedEnable != 0);
    EnableItem(ParamItem(kPressItem), values && s.plotPressEnable != 0);
    EnableItem(ParamItem(kOffsetItem), values && s.plotOffsetEnable != 0);
}

void ShowSortRadios() {
    SettingsBlock& s = *gSettings;
    const bool frameCut = IsTarnexFrameCutPass() != 0;
    // Such a model has no choice of order: ShowSortChoice sets sortType to 0 for the same
    // condition, and here the other radio stays disabled even when sorting is on.
    const bool perEntryOnly = IsMillingModel() != 0 && AssignsMediaPerEntry() == 0;
    EnableItem(ParamItem(kSortAllItem), s.sortFlg != 0 && !frameCut);
    EnableItem(ParamItem(kSortEachTileItem), s.sortFlg != 0 && !frameCut && !perEntryOnly);
}

// Any change of a custom value makes the custom values the source.
void SwitchToCustomValues() {
    // The radios are set by hand first, then the custom radio is notified so that
    // OnConditionSourceNotify stores the type and updates the group. That proc reloads values only
    // for a named condition, so the value the user has just changed survives the switch.
    SetItemBool(ParamItem(kPlotterConditionItem), 0);
    SetItemBool(ParamItem(kNamedConditionItem), 0);
    SetItemBool(ParamItem(kCustomConditionItem), 1);
    if (ItemRef custom = ParamItem(kCustomConditionItem)) sADMItem->ItemNotify(custom, nullptr);
}

int32_t RunJob() { return gPlotJob != nullptr ? gPlotJob() : RunPlot(); }

}  // namespace

// ---- Exported: predicates and ranges ----------------------------------------------------

bool CanSheetFeed() { return IsRollFedModel() != 0 && IsKorvel2Language() != 0; }
// In register mark mode auto cut is possible only while tomboRepeatType is 0; outside that mode
// the repeat type does not matter.
bool CanAutoCut() { return SupportsAutoCut() != 0 && (IsRegisterMarkMode() == 0 || gSettings->tomboRepeatType == 0); }
bool CanSetAutoCut() { return CanAutoCut() && gSettings->autoCut != 0; }
// Auto cut and head move exclude each other, with auto cut taking precedence. The flag counts only
// where the plotter can auto cut: a stored autoCut of 1 on a model without it does not block head
// move.
bool CanHeadMove() { return IsRegisterMarkMode() == 0 && !(CanAutoCut() && gSettings->autoCut != 0); }
bool CanSetHeadMove() { return CanHeadMove() && gSettings->headMove != 0; }

bool ConditionGroupUsable() {
    if (IsTarnexFrameCutPass() != 0) return false;
    // Outside a flatbed frame-cut pass the group needs the Korvel2 language and no entry
    // assignment. In a flatbed frame-cut pass neither matters and the group is usable. The Tarnex
    // frame-cut pass has already been refused above, so it wins over both.
    return !((HasEntryAssignment() != 0 || IsKorvel2Language() == 0) && IsFlatbedFrameCutPass() == 0);
}

int32_t ToolPopupList() {
    // This test comes before the list index, so a model with the CT1 to CT7 set gets that list
    // whatever its condition list is. Indexes without a case, the Tarnex list among them, share
    // the default.
    if (UsesToolSetCt1ToCt7() != 0) return 178;
    switch (CurrentConditionListIndex()) {
        case 0: return 164;
        case 3: return 173;
        case 4: return 175;
        default: return 165;
    }
}

ParamRanges ParamRangesForModel() {
    // Chosen by the current condition list, so the ranges have to be read again after the list
    // changes. The speed range carries realSpeed with it, which tells whether its limits are for a
    // real or a whole-number field.
    const PlotValueRanges r = PlotValueRangesFor(CurrentConditionListIndex());
    return {{r.realSpeed, r.speedMin, r.speedMax}, r.pressMin, r.pressMax, r.offsetMin, r.offsetMax};
}

void SetPlotJobProc(PlotJobProc proc) { gPlotJob = proc; }

void ToolKindName(char* tool, size_t size) {
    // Replaces the number in the caller's buffer with the localized name: "12" becomes the text of
    // its key, cut to size if it is too long. Text that matches no row is left as it was, so a
    // tool that already has a name passes through unchanged.
    for (const FlatbedTool& row : kFlatbedTools)
        if (std::strcmp(tool, row.number) == 0) {
            CopyUtf8Cut(tool, size, Localize(row.key));
            return;
        }
}

// ---- Exported: the Plot button ------------------------------------------------------------

void OnPlotNotify(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    SettingsBlock& s = *gSettings;
    const int32_t code = CatchErrors([&s] {
        // Checked before the dialog opens. A raise here leaves the whole block, so neither the
        // dialog nor the job runs, and the code is reported at the end.
        if (AllIncludedRowsHaveCondition() == 0) RaiseIfError(CutConditionSelectErr);
        // This flag lives for one run only. It is cleared here, set by OnPlotParamClose when the
        // file button ends the dialog, read after that by the job, and cleared again below. A
        // value left from an earlier run would otherwise send a normal plot to a file.
        s.outputToFile = 0;
        s.previewOutput = 0;
        const int32_t result = sADMDialog->DialogModal(s.pluginRef, kPlotParamDialogName, kPlotParamDialogResource,
                                                       0, InitPlotParamDialog, nullptr);
        // Cleared before the job starts, so that code reached from the job finds no items through
        // ParamItem while the dialog is already gone.
        gParamDialog = nullptr;
        // The result is the id OnPlotParamClose passes to DialogEndModal. A result of 2 ends
        // without a job; any other id runs it, and the file button differs from the Plot button
        // only by outputToFile.
        if (result != 2) RaiseIfError(RunJob());
        s.outputToFile = 0;
    });
    // Repeated outside the block because a raise can leave it before the first clearing is
    // reached.
    gParamDialog = nullptr;
    // A failed job skips the reset at the end of the block, so the flag is cleared here on that
    // path.
    if (code != 0) s.outputToFile = 0;
    ReportUnlessCanceled(code);
}

// ---- Exported: the dialog's init --------------------------------------------------------------

namespace {

// The items of the layout, the Plot button named for a frame-cut pass (which
// has no preview), and the condition items hidden on a milling model.
void BuildParamItems(DialogRef dialog, bool frameCut, bool milling) {
    // The items must exist before ParamItem can find them, so this comes ahead of every other step
    // of the init.
    BuildDialog(dialog, kPlotParamLayout);
    if (ItemRef plot = ParamItem(kParamPlotItem))
        sADMItem->ItemSetText(plot, Localize(frameCut ? "<kPPOuterFrameButton>" : "<kPPPlotButton>"));
    if (frameCut) EnableItem(ParamItem(kParamPreviewItem), false);
    if (milling)
        for (int32_t id : {kPlotterConditionItem, kNamedConditionItem, kCustomConditionItem, kToolTextItem, kToolItem,
                           kSpeedEnableItem, kSpeedItem, kSpeedUnitItem, kPressEnableItem, kPressItem, kPressUnitItem,
                           kOffsetEnableItem, kOffsetItem, kOffsetUnitItem})
            ShowItem(ParamItem(id), false);
}

// Stored settings held to what this language and model offer.
void HoldStoredSettings() {
    SettingsBlock& s = *gSettings;
    // Without the Korvel2 language only the plotter's own condition is left as a source, so a
    // stored named or custom choice falls back to 0. This runs before the group is set up, which
    // shows the radios from this value.
    if (IsKorvel2Language() == 0) s.cutConditionType = 0;
    // A Tarnex speed outside the Tarnex range (none stored yet) becomes the default.
    if (!(s.plotTarnexSpeed >= 0.2f && s.plotTarnexSpeed <= 30.0f)) s.plotTarnexSpeed = kTarnexSpeedDefault;
    // Values of another model, chosen since they were stored, are held to this one's ranges.
    HoldPlotValues();
}

// The radio of the condition source in use; a milling model uses a named condition.
void ShowConditionSourceRadios(bool milling) {
    SettingsBlock& s = *gSettings;
    // Overrides whatever type was stored or left by HoldStoredSettings, and has to come before the
    // radios are set from it. BuildParamItems has hidden these radios on a milling model, so the
    // user cannot change it back.
    if (milling) s.cutConditionType = 1;
    SetItemBool(ParamItem(kPlotterConditionItem), s.cutConditionType == 0);
    SetItemBool(ParamItem(kNamedConditionItem), s.cutConditionType == 1);
    SetItemBool(ParamItem(kCustomConditionItem), s.cutConditionType == 2);
}

// The tool popup filled and the stored tool chosen in it; without one, the
// first tool of the list.
void FillToolPopup(DialogRef dialog) {
    SettingsBlock& s = *gSettings;
    // The list depends on the model, so a tool stored for another model may not be in it. The text
    // is read back from the popup below to learn what was actually chosen instead of trusting
    // plotTool.
    RaiseIfError(FillPopup(dialog, 11, s.plotTool, ToolPopupList(), true));
    char tool[kPlotToolSize] = {};
    if (ItemRef popup = ParamItem(kToolItem)) sADMItem->ItemGetText(popup, tool, sizeof tool);
    if (tool[0] == '\0') {
        hostsdk::ListRef list = ParamItem(kToolItem) != nullptr ? sADMItem->ItemGetList(ParamItem(kToolItem)) : nullptr;
        hostsdk::EntryRef first = list != nullptr ? sADMList->ListIndexEntry(list, 0) : nullptr;
        if (first != nullptr) {
            sADMEntry->EntryGetText(first, tool, sizeof tool);
            sADMEntry->EntryActivate(first, 1);
        }
    }
    // Writes the tool the popup ended up with back to the settings, so a stored tool that the list
    // does not offer is replaced by the first one. If the list has no entries, plotTool becomes
    // empty.
    CopyUtf8Cut(s.plotTool, kPlotToolSize, tool);
}

// The speed, pressure and offset fields held to this model's ranges.
void SetConditionValueLimits() {
    const ParamRanges r = ParamRangesForModel();
    for (int32_t id : {kSpeedItem, kPressItem, kOffsetItem})
        if (ItemRef item = ParamItem(id)) sADMItem->ItemSetUnits(item, 0);
    if (ItemRef offset = ParamItem(kOffsetItem)) {
        sADMItem->ItemSetSmallIncrement(offset, 0.05f);
        sADMItem->ItemSetLargeIncrement(offset, 0.1f);
        // Two decimals are needed for the small step to be visible: going from 0.30 by 0.05 gives
        // 0.35, which one decimal could not show.
        sADMItem->ItemSetPrecision(offset, 2);
        sADMItem->ItemSetMinFloatValue(offset, r.offsetMin);
        sADMItem->ItemSetMaxFloatValue(offset, r.offsetMax);
    }
    if (ItemRef speed = ParamItem(kSpeedItem)) SetSpeedItemLimits(speed, r);
    if (ItemRef press = ParamItem(kPressItem)) {
        sADMItem->ItemSetPrecision(press, 0);
        sADMItem->ItemSetMinIntValue(press, r.pressMin);
        sADMItem->ItemSetMaxIntValue(press, r.pressMax);
    }
}

// The condition group's notify procs; the radio in use notifies once, so
// that the group shows its source.
void SetConditionNotifiers() {
    // The procs are attached before the radio is notified at the end; without
    // OnConditionSourceNotify in place that notification would not load or show the source.
    SetItemNotify(ParamItem(kToolItem), OnPlotToolNotify);
    for (int32_t id : {kSpeedEnableItem, kPressEnableItem, kOffsetEnableItem})
        SetItemNotify(ParamItem(id), OnParamEnableNotify);
    for (int32_t id : {kSpeedItem, kPressItem, kOffsetItem}) SetItemNotify(ParamItem(id), OnParamValueNotify);
    SetItemNotify(ParamItem(kConditionNameItem), OnConditionNameNotify);
    SetItemNotify(ParamItem(kConditionEditItem), OnToolSetupNotify);
    for (int32_t id : {kPlotterConditionItem, kNamedConditionItem, kCustomConditionItem})
        SetItemNotify(ParamItem(id), OnConditionSourceNotify);
    // The radio ids run in the order of the types, so type 1 lands on the named radio. For a named
    // condition the notification also reloads tool and values from the condition list, which
    // replaces the stored values shown a moment earlier.
    if (ItemRef radio = ParamItem(kPlotterConditionItem + gSettings->cutConditionType))
        sADMItem->ItemNotify(radio, nullptr);
}

// The cut-condition group: disabled where no condition can be chosen, else
// its source, tool, values and condition names shown and its items live.
void SetUpConditionGroup(DialogRef dialog, bool milling) {
    if (!ConditionGroupUsable()) {
        // Relies on the ids of the group being consecutive; an item given an id between these two
        // is disabled with it. The early return also leaves the group without notify procs and the
        // stored condition settings as they are.
        for (int32_t id = kPlotterConditionItem; id <= kConditionFrameItem; ++id) EnableItem(ParamItem(id), false);
        return;
    }
    ShowConditionSourceRadios(milling);
    FillToolPopup(dialog);
    SetConditionValueLimits();
    ShowParamValues();
    // Must come before SetConditionNotifiers. This may change cutConditionName to a condition that
    // exists, and the notification sent there looks the values up by that name.
    if (ItemRef names = ParamItem(kConditionNameItem)) FillConditionPopup(names, gSettings->cutConditionName);
    SetConditionNotifiers();
}

// The options this model has none of hidden, and a flatbed's notes shown
// beside the options that are on.
void HideMissingOptions(bool milling) {
    // Hiding an item leaves its setting alone, so a stored option of a model that has it is not
    // lost when the dialog is opened for one that does not.
    const SettingsBlock& s = *gSettings;
    if (IsRollFedModel() == 0)
        for (int32_t id : {kSheetFeedItem, kAutoCutItem, kAutoCutSetItem}) ShowItem(ParamItem(id), false);
    if (!milling)
        for (int32_t id : {kReverseOffsetItem, kOffsetJointLengthItem, kMicroJointItem, kMicroJointNumberTextItem,
                           kMicroJointNumberItem, kMicroJointNumberUnitItem, kMicroJointLengthTextItem,
                           kMicroJointLengthItem, kMicroJointLengthUnitItem, kMicroJointHeightTextItem,
                           kMicroJointHeightItem, kMicroJointHeightUnitItem, kMicroJointSuspendItem})
            ShowItem(ParamItem(id), false);
    if (IsFlatbedModel() == 0) {
        for (int32_t id :
             {kOptimizeStartItem, kOptimizeStartInfoItem, kOptimizeCutDirectItem, kOptimizeCutDirectInfoItem})
            ShowItem(ParamItem(id), false);
    } else {
        // A note is visible only while its option is on. OnPlotOptionNotify applies the same rule
        // when the box changes, so the two places have to stay in step.
        ShowItem(ParamItem(kOptimizeStartInfoItem), s.optimizeStart != 0);
        ShowItem(ParamItem(kOptimizeCutDirectInfoItem), s.optimizeCutDirect != 0);
    }
    if (IsFlatbedCutterModel() == 0) ShowItem(ParamItem(kReverseInOutSideItem), false);
}

// The micro joints' number, length and height fields and their limits.
void SetMicroJointLimits() {
    if (ItemRef number = ParamItem(kMicroJointNumberItem)) {
        sADMItem->ItemSetUnits(number, 0);
        sADMItem->ItemSetPrecision(number, 1);
        sADMItem->ItemSetMinFloatValue(number, 1);
        sADMItem->ItemSetMaxFloatValue(number, 10);
    }
    // The steps flag sets the increments of 0.1 and 1.0 explicitly. Only the height asks for them;
    // the length keeps the increments its item already has.
    auto real = [](int32_t id, float min, float max, bool steps) {
        if (ItemRef item = ParamItem(id)) {
            sADMItem->ItemSetUnits(item, 0);
            sADMItem->ItemSetPrecision(item, 1);
            sADMItem->ItemSetMinFloatValue(item, min);
            sADMItem->ItemSetMaxFloatValue(item, max);
            if (steps) {
                sADMItem->ItemSetSmallIncrement(item, 0.1f);
                sADMItem->ItemSetLargeIncrement(item, 1.0f);
            }
        }
    };
    real(kMicroJointLengthItem, 0.5f, 500, false);
    real(kMicroJointHeightItem, 0.1f, 10, true);
}

// The sort radios: one order for all, or one for each colour, layer or tile
// as the separation goes (a milling model that assigns no media per entry
// sorts all at once).
void ShowSortChoice(bool milling) {
    SettingsBlock& s = *gSettings;
    // This changes the setting and not just the radios, so a sortType of 1 stored for another
    // model cannot reach the job while its radio is disabled.
    if (milling && AssignsMediaPerEntry() == 0) s.sortType = 0;
    SetItemBool(ParamItem(kSortAllItem), s.sortType == 0);
    SetItemBool(ParamItem(kSortEachTileItem), s.sortType == 1);
    // Only the label follows the separation. The setting is 1 in all three cases, and colour is
    // tested before layer, with tile as the remainder.
    if (ItemRef each = ParamItem(kSortEachTileItem))
        sADMItem->ItemSetText(each, Localize(SeparationIsColor() != 0   ? "<kPPEachColorSortRadio>"
                                             : SeparationIsLayer() != 0 ? "<kPPEachLayerSortRadio>"
                                                                        : "<kPPEachTileSortRadio>"));
}

// The options enabled as the plotter can do them; a frame-cut pass neither
// sorts nor optimizes, and the micro joints' fields follow their box.
void EnableOptions(bool frameCut) {
    // The Can functions read the settings, not the items, so this gives the right state only after
    // the stored settings have been corrected.
    EnableItem(ParamItem(kSheetFeedItem), CanSheetFeed());
    EnableItem(ParamItem(kAutoCutItem), CanAutoCut());
    EnableItem(ParamItem(kAutoCutSetItem), CanSetAutoCut());
    EnableItem(ParamItem(kHeadMoveItem), CanHeadMove());
    EnableItem(ParamItem(kHeadMoveSetItem), CanSetHeadMove());
    for (int32_t id : {kSortItem, kOptimizeStartItem, kOptimizeCutDirectItem, kReverseInOutSideItem})
        EnableItem(ParamItem(id), !frameCut);
    ShowSortRadios();
    // Works on a run of consecutive ids. An item added between the two ends follows the micro
    // joint box without further code, here and in OnPlotOptionNotify, which uses the same range.
    for (int32_t id = kMicroJointNumberTextItem; id <= kMicroJointSuspendItem; ++id)
        EnableItem(ParamItem(id), gSettings->microJoint != 0);
}

// The options' notify procs, the notes' cursor, and the buttons that end the
// dialog or open the cut preview.
void SetOptionNotifiers() {
    // All these items share one proc that tells them apart by id. An item added here needs a
    // binding or a case there, otherwise its first change raises UnknownError.
    for (int32_t id : {kSortItem, kSortAllItem, kSortEachTileItem, kSheetFeedItem, kAutoCutItem, kAutoCutSetItem,
                       kHeadMoveItem, kHeadMoveSetItem, kOptimizeStartItem, kOptimizeCutDirectItem,
                       kReverseInOutSideItem, kReverseOffsetItem, kOffsetJointLengthItem, kMicroJointItem,
                       kMicroJointNumberItem, kMicroJointLengthItem, kMicroJointHeightItem, kMicroJointSuspendItem})
        SetItemNotify(ParamItem(id), OnPlotOptionNotify);
    SetItemNotify(ParamItem(kOptimizeStartInfoItem), OnOptimizeStartInfo);
    SetItemNotify(ParamItem(kOptimizeCutDirectInfoItem), OnOptimizeDirectInfo);
    for (int32_t id : {kOptimizeStartInfoItem, kOptimizeCutDirectInfoItem})
        if (ItemRef item = ParamItem(id)) sADMItem->ItemSetCursorID(item, gSettings->pluginRef, 130);
    for (int32_t id : {kParamPlotItem, kParamCancelItem, kParamFileItem})
        SetItemNotify(ParamItem(id), OnPlotParamClose);
    SetItemNotify(ParamItem(kParamPreviewItem), OnCutPreviewButtonNotify);
}

}  // namespace

hostsdk::HostError InitPlotParamDialog(DialogRef dialog) noexcept {
    // Set before any other step, because every helper below finds its items through ParamItem,
    // which gives null until then.
    gParamDialog = dialog;
    ReportUnlessCanceled(CatchErrors([dialog] {
        const bool frameCut = IsTarnexFrameCutPass() != 0;
        const bool milling = IsMillingModel() != 0;
        BuildParamItems(dialog, frameCut, milling);
        HoldStoredSettings();
        // Comes after HoldStoredSettings, since the group shows the condition type and values that
        // step has corrected. The later steps do not depend on the group and run even where it is
        // disabled.
        SetUpConditionGroup(dialog, milling);
        HideMissingOptions(milling);
        SetMicroJointLimits();
        ShowOptionValues();
        ShowSortChoice(milling);
        EnableOptions(frameCut);
        SetOptionNotifiers();
    }));
    // An error has already been reported above, so the host gets 0 in either case and does not
    // report it again; steps after the failing one are simply not done.
    return 0;
}

// ---- Exported: the cut-condition group ----------------------------------------------------------

void OnConditionSourceNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        // Undoes the sum in SetConditionNotifiers: ids 5, 6 and 7 give types 0, 1 and 2. The three
        // radios must keep these consecutive ids.
        s.cutConditionType = sADMItem->ItemGetID(item) - 5;
        // Loaded before the group is shown, because ShowConditionSource reads the enable flags
        // that this call sets. A failed load raises and leaves the radios and enables as they
        // were.
        if (s.cutConditionType == 1) RaiseIfError(ShowConditionValues(gParamDialog));
        ShowConditionSource();
    });
}

int32_t ShowConditionValues(DialogRef) {
    return CatchErrors([] {
        // On a milling model the tool, speed, pressure and offset are left untouched and the
        // result is still success.
        if (IsMillingModel() != 0) return;
        SettingsBlock& s = *gSettings;
        const int index = CurrentConditionListIndex();
        const int count = ConditionCount(index);
        for (int entry = 0; entry < count; ++entry) {
            char name[kConditionNameSize] = {};
            ConditionName(index, entry, name, sizeof name);
            // The condition is looked up by its name. If none matches, the settings keep their
            // values and the items are still refreshed from them below.
            if (std::strcmp(name, s.cutConditionName) != 0) continue;
            char tool[kPlotToolSize] = {};
            ConditionRowTool(index, entry, 0, tool, sizeof tool);
            // A condition may hold the tool as a number while the popup shows names, so it is
            // translated before it is stored in plotTool. The values come from row 0 of the
            // condition only.
            ToolKindName(tool, sizeof tool);
            CopyUtf8Cut(s.plotTool, kPlotToolSize, tool);
            if (index == kTarnexList) {
                // -1 marks a value the condition does not set. The enable flag then goes to 0 and
                // the stored number is kept: with plotPress at 80 and a pressure of -1, the field
                // still shows 80 but is disabled. The same rule holds for speed, pressure and
                // offset.
                float speed = -1;
                RaiseIfError(ReadConditionParamFloat(index, entry, 0, CondSpeed, &speed));
                s.plotSpeedEnable = speed != -1 ? 1 : 0;
                if (speed != -1) s.plotTarnexSpeed = speed;
            } else {
                int16_t speed = -1;
                RaiseIfError(ReadConditionParamShort(index, entry, 0, CondSpeed, &speed));
                s.plotSpeedEnable = speed != -1 ? 1 : 0;
                if (speed != -1) s.plotSpeed = speed;
            }
            int16_t press = -1;
            RaiseIfError(ReadConditionParamShort(index, entry, 0, CondPress, &press));
            s.plotPressEnable = press != -1 ? 1 : 0;
            if (press != -1) s.plotPress = press;
            float offset = -1;
            RaiseIfError(ReadConditionParamFloat(index, entry, 0, CondOffset, &offset));
            s.plotOffsetEnable = offset != -1 ? 1 : 0;
            if (offset != -1) s.plotOffset = offset;
        }
        if (ItemRef popup = ParamItem(kToolItem)) sADMItem->ItemSetText(popup, s.plotTool);
        ShowParamValues();
        // Needed because ShowParamValues sets only the boxes. When the user picks another name,
        // nothing after this call enables the fields.
        EnableItem(ParamItem(kSpeedItem), s.plotSpeedEnable != 0);
        EnableItem(ParamItem(kPressItem), s.plotPressEnable != 0);
        EnableItem(ParamItem(kOffsetItem), s.plotOffsetEnable != 0);
    });
}

void FillConditionPopup(ItemRef popup, const char* name) {
    hostsdk::ListRef list = sADMItem->ItemGetList(popup);
    if (list == nullptr) return;
    while (sADMList->ListNumberOfEntries(list) > 0) sADMList->ListRemoveEntry(list, 0);
    const int index = CurrentConditionListIndex();
    const int count = ConditionCount(index);
    hostsdk::EntryRef chosen = nullptr, first = nullptr;
    char wanted[kConditionNameSize];
    // Callers pass cutConditionName itself, and the end of this function writes to that field. The
    // copy keeps the wanted text separate from it.
    CopyUtf8Cut(wanted, sizeof wanted, name);
    for (int entry = 0; entry < count; ++entry) {
        char text[kConditionNameSize] = {};
        ConditionName(index, entry, text, sizeof text);
        hostsdk::EntryRef e = sADMList->ListInsertEntry(list, entry);
        if (e == nullptr) continue;
        sADMEntry->EntrySetID(e, entry + 2);
        sADMEntry->EntrySetText(e, text);
        if (first == nullptr) first = e;
        if (chosen == nullptr && std::strcmp(text, wanted) == 0) chosen = e;
    }
    // A name that is no longer in the list is replaced by the first condition, and the setting
    // follows the popup. With no conditions at all the function returns and cutConditionName stays
    // as it was.
    if (chosen == nullptr) chosen = first;
    if (chosen == nullptr) return;
    sADMEntry->EntryActivate(chosen, 1);
    char text[kConditionNameSize] = {};
    sADMEntry->EntryGetText(chosen, text, sizeof text);
    CopyUtf8Cut(gSettings->cutConditionName, kConditionNameSize, text);
}

void OnConditionNameNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        hostsdk::ListRef list = sADMItem->ItemGetList(item);
        hostsdk::EntryRef active = list != nullptr ? sADMList->ListGetActiveEntry(list) : nullptr;
        if (active == nullptr) return;
        const int index = CurrentConditionListIndex();
        // The position in the popup is used as the entry number in the condition list, so
        // FillConditionPopup has to insert the names in list order and the popup must not be
        // sorted.
        ConditionName(index, sADMEntry->EntryGetIndex(active), gSettings->cutConditionName, kConditionNameSize);
        RaiseIfError(ShowConditionValues(gParamDialog));
    });
}

void OnToolSetupNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        SettingsBlock& s = *gSettings;
        const int index = CurrentConditionListIndex();
        const int found = FindCondition(index, s.cutConditionName);
        // A result at or past the count means the name was not found. With 5 conditions, 2 stays 2
        // and 5 becomes -1, so the dialog opens without a chosen entry.
        int16_t entry = static_cast<int16_t>(found < ConditionCount(index) ? found : -1);
        // The dialog gets the entry by pointer and may change it. The name is taken over only
        // after OK and with a real entry; otherwise the old name is kept.
        if (RunOutputConditionDialog(&entry) == kToolSetupOkItem && entry >= 0)
            ConditionName(index, entry, s.cutConditionName, kConditionNameSize);
        // Done after every outcome, and before the values are loaded, because the refill settles
        // which name they are looked up by.
        if (ItemRef names = ParamItem(kConditionNameItem)) FillConditionPopup(names, s.cutConditionName);
        RaiseIfError(ShowConditionValues(gParamDialog));
    });
}

void OnPlotToolNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        char tool[kPlotToolSize] = {};
        sADMItem->ItemGetText(item, tool, sizeof tool);
        // Stored first; the switch that follows does not reload the tool, so the new choice stays
        // in place.
        CopyUtf8Cut(gSettings->plotTool, kPlotToolSize, tool);
        SwitchToCustomValues();
    });
}

void OnParamEnableNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        const int32_t on = ItemBool(item);
        switch (sADMItem->ItemGetID(item)) {
            case kSpeedEnableItem:
                s.plotSpeedEnable = on;
                EnableItem(ParamItem(kSpeedItem), on != 0);
                break;
            case kPressEnableItem:
                s.plotPressEnable = on;
                EnableItem(ParamItem(kPressItem), on != 0);
                break;
            case kOffsetEnableItem:
                s.plotOffsetEnable = on;
                EnableItem(ParamItem(kOffsetItem), on != 0);
                break;
            default: RaiseIfError(UnknownError);
        }
        // Comes after the flag is stored, because the notification it sends runs
        // ShowConditionSource, which enables the fields from these flags. An unknown id has raised
        // before this point and leaves the source unchanged.
        SwitchToCustomValues();
    });
}

void OnParamValueNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        switch (sADMItem->ItemGetID(item)) {
            case kSpeedItem:
                // Must make the same choice of field as ShowParamValues, or an edited speed would
                // be saved in one field and shown from the other.
                if (TarnexList()) s.plotTarnexSpeed = sADMItem->ItemGetFloatValue(item);
                else s.plotSpeed = sADMItem->ItemGetIntValue(item);
                break;
            case kPressItem: s.plotPress = sADMItem->ItemGetIntValue(item); break;
            case kOffsetItem: s.plotOffset = sADMItem->ItemGetFloatValue(item); break;
            default: RaiseIfError(UnknownError);
        }
        SwitchToCustomValues();
    });
}

// ---- Exported: options and ending ----------------------------------------------------------------

void OnPlotOptionNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        const int32_t id = sADMItem->ItemGetID(item);
        const OptionBinding* binding = FindOptionBinding(id);
        // Stored before the cases run, because they work from the settings: CanSetAutoCut, for
        // example, would otherwise still see the old autoCut.
        if (binding != nullptr) StoreOptionValue(item, *binding);
        switch (id) {
            case kSortItem: ShowSortRadios(); break;
            case kSortAllItem:
                // The radios are kept exclusive by hand: the one clicked sets the type and the
                // other is cleared.
                s.sortType = 0;
                SetItemBool(ParamItem(kSortEachTileItem), 0);
                break;
            case kSortEachTileItem:
                s.sortType = 1;
                SetItemBool(ParamItem(kSortAllItem), 0);
                break;
            case kHeadMoveItem: EnableItem(ParamItem(kHeadMoveSetItem), CanSetHeadMove()); break;
            case kHeadMoveSetItem: RunHeadMoveDialog(); break;
            case kAutoCutSetItem: RunAutoCutDialog(s.unit); break;
            // Auto cut decides over head move as well, so three items change. Turning it on with
            // headMove at 1 disables both head move items but keeps the 1, and turning it off
            // enables them again with the old choice.
            case kAutoCutItem:
                EnableItem(ParamItem(kAutoCutSetItem), CanSetAutoCut());
                EnableItem(ParamItem(kHeadMoveItem), CanHeadMove());
                EnableItem(ParamItem(kHeadMoveSetItem), CanSetHeadMove());
                break;
            case kOptimizeStartItem: ShowItem(ParamItem(kOptimizeStartInfoItem), s.optimizeStart != 0); break;
            case kOptimizeCutDirectItem:
                ShowItem(ParamItem(kOptimizeCutDirectInfoItem), s.optimizeCutDirect != 0);
                break;
            case kMicroJointItem:
                for (int32_t shown = kMicroJointNumberTextItem; shown <= kMicroJointSuspendItem; ++shown)
                    EnableItem(ParamItem(shown), s.microJoint != 0);
                break;
            default:
                // Bound options without a case, such as kReverseOffsetItem, need nothing beyond
                // being stored, so only an id with neither a binding nor a case is an error.
                if (binding == nullptr) RaiseIfError(UnknownError);
        }
    });
}

void OnOptimizeStartInfo(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { ShowCautionInfo(kOptimizeStartCaution); });
}

void OnOptimizeDirectInfo(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { ShowCautionInfo(kOptimizeCutDirectionCaution); });
}

void OnPlotParamClose(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        const int32_t id = sADMItem->ItemGetID(item);
        // Has to be set before the dialog ends, since OnPlotNotify starts the job as soon as the
        // modal call returns.
        if (id == kParamFileItem) gSettings->outputToFile = 1;
        // The result is held back until the dialog has been ended, so a failure to save the
        // preferences is raised but cannot keep the dialog open.
        const int32_t saved = SavePlotParams();
        if (gParamDialog != nullptr) sADMDialog->DialogEndModal(gParamDialog, id);
        RaiseIfError(saved);
    });
}

void OnCutPreviewButtonNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { RaiseIfError(RunCutPreview()); });
}

// ---- Exported: the preference keys ----------------------------------------------------------------

int32_t SavePlotParams() {
    // A setting edited in this dialog is kept for the next session only if its key is listed here.
    // outputToFile and previewOutput are absent because they belong to a single run.
    return StoreSettings({"CutConditionType", "CutConditionName", "PlotTool", "PlotSpeed", "PlotTarnexSpeed",
                          "PlotPress", "PlotOffset", "PlotSpeedEnable", "PlotPressEnable", "PlotOffsetEnable",
                          "SortFlg", "SortType", "SheetFeed", "AutoCut", "HeadMove", "OptimizeStart",
                          "OptimizeCutDirect", "ReverseInOutSide", "ReverseOffset", "MicroJoint", "MicroJointNumber",
                          "MicroJointLength", "MicroJointHeight", "MicroJointSuspend", "OffsetJointLength"});
}

}  // namespace plexant
