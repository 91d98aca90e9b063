// The Plot button and the plot parameter dialog.
//
// Divisions: the option bindings; helpers;
// predicates and ranges; the Plot button; the dialog's init; the
// cut-condition group; options and ending; the preference keys.
#include "plotdialog/plot_param_dialog.h"

#include <cstdio>
#include <cstring>

#include "conditions/condition_list.h"
#include "conditions/condition_params.h"
#include "conditions/row_conditions.h"
#include "engine/plot_job.h"
#include "plotdialog/cut_preview.h"
#include "setup/output_condition_dialog.h"
#include "setup/plot_option_dialogs.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "ui/plot_items.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;


// The flatbed tool kinds, by number text and the key of their name.
struct FlatbedTool {
    const char* number;
    const char* key;
};
constexpr FlatbedTool kFlatbedTools[] = {
    {"10", "<kMediaTarnToolPenText>"},         {"11", "<kMediaTarnToolSwivelText>"},
    {"12", "<kMediaTarnToolThetaCutterText>"}, {"13", "<kMediaTarnToolRCutterText>"},
    {"14", "<kMediaTarnToolRecCutterText>"},   {"15", "<kMediaTarnToolRollerText>"},
    {"16", "<kMediaTarnToolMillngText>"},
};

constexpr int32_t kTarnexList = 7;
constexpr size_t kPlotToolSize = 32;  // plotTool holds at most 31 bytes
constexpr size_t kConditionNameSize = sizeof(SettingsBlock::cutConditionName);

// The option items that show a setting and set it when the user changes
// them: check boxes hold a flag, spins a count or a length.
enum class OptionValue { Flag, Count, Length };
struct OptionBinding {
    int32_t id;
    OptionValue value;
    int32_t SettingsBlock::*whole;  // Flag and Count
    float SettingsBlock::*real;     // Length
};
constexpr OptionBinding kOptionBindings[] = {
    {22, OptionValue::Flag, &SettingsBlock::sortFlg, nullptr},
    {27, OptionValue::Flag, &SettingsBlock::sheetFeed, nullptr},
    {28, OptionValue::Flag, &SettingsBlock::autoCut, nullptr},
    {25, OptionValue::Flag, &SettingsBlock::headMove, nullptr},
    {30, OptionValue::Flag, &SettingsBlock::optimizeStart, nullptr},
    {32, OptionValue::Flag, &SettingsBlock::optimizeCutDirect, nullptr},
    {34, OptionValue::Flag, &SettingsBlock::reverseInOutSide, nullptr},
    {46, OptionValue::Flag, &SettingsBlock::reverseOffset, nullptr},
    {47, OptionValue::Flag, &SettingsBlock::offsetJointLength, nullptr},
    {35, OptionValue::Flag, &SettingsBlock::microJoint, nullptr},
    {45, OptionValue::Flag, &SettingsBlock::microJointSuspend, nullptr},
    {37, OptionValue::Count, &SettingsBlock::microJointNumber, nullptr},
    {40, OptionValue::Length, nullptr, &SettingsBlock::microJointLength},
    {43, OptionValue::Length, nullptr, &SettingsBlock::microJointHeight},
};

DialogRef paramDialog = nullptr;
PlotJobProc plotJob = nullptr;

// The parameter dialog's item by id; null while the dialog is not open.
ItemRef ParamItem(int32_t id) {
    return paramDialog != nullptr ? sADMDialog->DialogGetItem(paramDialog, id) : nullptr;
}

const OptionBinding* FindOptionBinding(int32_t id) {
    for (const OptionBinding& binding : kOptionBindings)
        if (binding.id == id) return &binding;
    return nullptr;
}

// Setting -> item, for every bound option.
void ShowOptionValues() {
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
    SettingsBlock& s = *gSettings;
    switch (binding.value) {
        case OptionValue::Flag: s.*binding.whole = ItemBool(item); break;
        case OptionValue::Count: s.*binding.whole = sADMItem->ItemGetIntValue(item); break;
        case OptionValue::Length: s.*binding.real = sADMItem->ItemGetFloatValue(item); break;
    }
}

void CopyText(char* to, size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

bool TarnexList() { return CurrentConditionListIndex() == kTarnexList; }

void ShowParamValues() {
    SettingsBlock& s = *gSettings;
    if (ItemRef speed = ParamItem(13)) {
        if (TarnexList()) sADMItem->ItemSetFloatValue(speed, s.plotTarnexSpeed);
        else sADMItem->ItemSetIntValue(speed, s.plotSpeed);
    }
    if (ItemRef press = ParamItem(16)) sADMItem->ItemSetIntValue(press, s.plotPress);
    if (ItemRef offset = ParamItem(19)) sADMItem->ItemSetFloatValue(offset, s.plotOffset);
    SetItemBool(ParamItem(12), s.plotSpeedEnable);
    SetItemBool(ParamItem(15), s.plotPressEnable);
    SetItemBool(ParamItem(18), s.plotOffsetEnable);
}

// The radios and enables of the cut-condition group for the current source.
void ShowConditionSource() {
    SettingsBlock& s = *gSettings;
    const int32_t type = s.cutConditionType;
    SetItemBool(ParamItem(5), type == 0);
    SetItemBool(ParamItem(6), type == 1);
    SetItemBool(ParamItem(7), type == 2);
    EnableItem(ParamItem(8), type == 1);
    EnableItem(ParamItem(9), type == 1);
    const bool values = type == 1 || type == 2;
    for (int32_t id : {10, 11, 12, 14, 15, 17, 18, 20}) EnableItem(ParamItem(id), values);
    EnableItem(ParamItem(13), values && s.plotSpeedEnable != 0);
    EnableItem(ParamItem(16), values && s.plotPressEnable != 0);
    EnableItem(ParamItem(19), values && s.plotOffsetEnable != 0);
}

void ShowSortRadios() {
    SettingsBlock& s = *gSettings;
    const bool frameCut = IsTarnexFrameCutPass() != 0;
    const bool perEntryOnly = IsMillingModel() != 0 && AssignsMediaPerEntry() == 0;
    EnableItem(ParamItem(23), s.sortFlg != 0 && !frameCut);
    EnableItem(ParamItem(24), s.sortFlg != 0 && !frameCut && !perEntryOnly);
}

// Any change of a custom value makes the custom values the source.
void SwitchToCustomValues() {
    SetItemBool(ParamItem(5), 0);
    SetItemBool(ParamItem(6), 0);
    SetItemBool(ParamItem(7), 1);
    if (ItemRef custom = ParamItem(7)) sADMItem->ItemNotify(custom, nullptr);
}

int32_t RunJob() { return plotJob != nullptr ? plotJob() : RunPlot(); }

}  // namespace

// ---- Exported: predicates and ranges ----------------------------------------------------

bool CanSheetFeed() { return IsRollFedModel() != 0 && IsKorvel2Language() != 0; }
bool CanAutoCut() { return SupportsAutoCut() != 0 && (IsRegisterMarkMode() == 0 || gSettings->tomboRepeatType == 0); }
bool CanSetAutoCut() { return CanAutoCut() && gSettings->autoCut != 0; }
bool CanHeadMove() { return IsRegisterMarkMode() == 0 && !(CanAutoCut() && gSettings->autoCut != 0); }
bool CanSetHeadMove() { return CanHeadMove() && gSettings->headMove != 0; }

bool ConditionGroupUsable() {
    if (IsTarnexFrameCutPass() != 0) return false;
    return !((HasEntryAssignment() != 0 || IsKorvel2Language() == 0) && IsFlatbedFrameCutPass() == 0);
}

int32_t ToolPopupList() {
    if (UsesToolSetCt1ToCt7() != 0) return 178;
    switch (CurrentConditionListIndex()) {
        case 0: return 164;
        case 3: return 173;
        case 4: return 175;
        default: return 165;
    }
}

ParamRanges ParamRangesForModel() {
    if (CurrentConditionListIndex() == 0) return {false, 1, 120, 1, 500, 0, 2.5f};
    if (IsPrintAndCutModel() != 0 && CurrentConditionListIndex() == 6) return {false, 1, 30, 10, 450, 0, 2.5f};
    if (IsPrintAndCutModel() != 0) return {false, 1, 30, 10, 350, 0, 2.5f};
    if (IsTarnexModel() != 0) return {true, 0.2f, 30, 1, 1500, 0, 2.5f};
    return {false, 1, 50, 1, 5000, 0, 2.5f};
}

void SetPlotJobProc(PlotJobProc proc) { plotJob = proc; }

void ToolKindName(char* tool, size_t size) {
    for (const FlatbedTool& row : kFlatbedTools)
        if (std::strcmp(tool, row.number) == 0) {
            CopyText(tool, size, Localize(row.key));
            return;
        }
}

// ---- Exported: the Plot button ------------------------------------------------------------

void OnPlotNotify(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    SettingsBlock& s = *gSettings;
    const int32_t code = CatchErrors([&s] {
        if (AllIncludedRowsHaveCondition() == 0) RaiseIfError(CutConditionSelectErr);
        s.outputToFile = 0;
        s.previewOutput = 0;
        const int32_t result = sADMDialog->DialogModal(s.pluginRef, kPlotParamDialogName, kPlotParamDialogResource,
                                                       0, InitPlotParamDialog, nullptr);
        paramDialog = nullptr;
        if (result != 2) RaiseIfError(RunJob());
        s.outputToFile = 0;
    });
    paramDialog = nullptr;
    if (code != 0) s.outputToFile = 0;
    ReportUnlessCanceled(code);
}

// ---- Exported: the dialog's init --------------------------------------------------------------

hostsdk::HostError InitPlotParamDialog(DialogRef dialog) noexcept {
    paramDialog = dialog;
    ReportUnlessCanceled(CatchErrors([dialog] {
        SettingsBlock& s = *gSettings;
        const bool frameCut = IsTarnexFrameCutPass() != 0;
        const bool milling = IsMillingModel() != 0;
        BuildDialog(dialog, kPlotParamLayout);
        if (ItemRef plot = ParamItem(1)) sADMItem->ItemSetText(plot, Localize(frameCut ? "<kPPOuterFrameButton>" : "<kPPPlotButton>"));
        if (IsKorvel2Language() == 0) s.cutConditionType = 0;
        if (frameCut) EnableItem(ParamItem(3), false);
        if (milling)
            for (int32_t id : {5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) ShowItem(ParamItem(id), false);
        // A Tarnex speed outside the Tarnex range (none stored yet) becomes the default.
        if (!(s.plotTarnexSpeed >= 0.2f && s.plotTarnexSpeed <= 30.0f)) s.plotTarnexSpeed = kTarnexSpeedDefault;

        if (!ConditionGroupUsable()) {
            for (int32_t id = 5; id <= 21; ++id) EnableItem(ParamItem(id), false);
        } else {
            if (milling) s.cutConditionType = 1;
            SetItemBool(ParamItem(5), s.cutConditionType == 0);
            SetItemBool(ParamItem(6), s.cutConditionType == 1);
            SetItemBool(ParamItem(7), s.cutConditionType == 2);
            RaiseIfError(FillPopup(dialog, 11, s.plotTool, ToolPopupList(), true));
            char tool[kPlotToolSize] = {};
            if (ItemRef popup = ParamItem(11)) sADMItem->ItemGetText(popup, tool, sizeof tool);
            if (tool[0] == '\0') {
                hostsdk::ListRef list = ParamItem(11) != nullptr ? sADMItem->ItemGetList(ParamItem(11)) : nullptr;
                hostsdk::EntryRef first = list != nullptr ? sADMList->ListIndexEntry(list, 0) : nullptr;
                if (first != nullptr) {
                    sADMEntry->EntryGetText(first, tool, sizeof tool);
                    sADMEntry->EntryActivate(first, 1);
                }
            }
            CopyText(s.plotTool, kPlotToolSize, tool);
            const ParamRanges r = ParamRangesForModel();
            for (int32_t id : {13, 16, 19})
                if (ItemRef item = ParamItem(id)) sADMItem->ItemSetUnits(item, 0);
            if (ItemRef offset = ParamItem(19)) {
                sADMItem->ItemSetSmallIncrement(offset, 0.05f);
                sADMItem->ItemSetLargeIncrement(offset, 0.1f);
                sADMItem->ItemSetPrecision(offset, 2);
                sADMItem->ItemSetMinFloatValue(offset, r.offsetMin);
                sADMItem->ItemSetMaxFloatValue(offset, r.offsetMax);
            }
            if (ItemRef speed = ParamItem(13)) {
                if (r.realSpeed) {
                    sADMItem->ItemSetSmallIncrement(speed, 0.1f);
                    sADMItem->ItemSetLargeIncrement(speed, 1.0f);
                    sADMItem->ItemSetPrecision(speed, 1);
                    sADMItem->ItemSetMinFloatValue(speed, r.speedMin);
                    sADMItem->ItemSetMaxFloatValue(speed, r.speedMax);
                } else {
                    sADMItem->ItemSetPrecision(speed, 0);
                    sADMItem->ItemSetMinIntValue(speed, static_cast<int32_t>(r.speedMin));
                    sADMItem->ItemSetMaxIntValue(speed, static_cast<int32_t>(r.speedMax));
                }
            }
            if (ItemRef press = ParamItem(16)) {
                sADMItem->ItemSetPrecision(press, 0);
                sADMItem->ItemSetMinIntValue(press, r.pressMin);
                sADMItem->ItemSetMaxIntValue(press, r.pressMax);
            }
            ShowParamValues();
            if (ItemRef names = ParamItem(8)) FillConditionPopup(names, s.cutConditionName);
            SetItemNotify(ParamItem(11), OnPlotToolNotify);
            for (int32_t id : {12, 15, 18}) SetItemNotify(ParamItem(id), OnParamEnableNotify);
            for (int32_t id : {13, 16, 19}) SetItemNotify(ParamItem(id), OnParamValueNotify);
            SetItemNotify(ParamItem(8), OnConditionNameNotify);
            SetItemNotify(ParamItem(9), OnToolSetupNotify);
            for (int32_t id : {5, 6, 7}) SetItemNotify(ParamItem(id), OnConditionSourceNotify);
            if (ItemRef radio = ParamItem(5 + s.cutConditionType)) sADMItem->ItemNotify(radio, nullptr);
        }

        if (IsRollFedModel() == 0)
            for (int32_t id : {27, 28, 29}) ShowItem(ParamItem(id), false);
        if (!milling)
            for (int32_t id : {46, 47, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45}) ShowItem(ParamItem(id), false);
        if (IsFlatbedModel() == 0) {
            for (int32_t id : {30, 31, 32, 33}) ShowItem(ParamItem(id), false);
        } else {
            ShowItem(ParamItem(31), s.optimizeStart != 0);
            ShowItem(ParamItem(33), s.optimizeCutDirect != 0);
        }
        if (IsFlatbedCutterModel() == 0) ShowItem(ParamItem(34), false);

        if (ItemRef number = ParamItem(37)) {
            sADMItem->ItemSetUnits(number, 0);
            sADMItem->ItemSetPrecision(number, 1);
            sADMItem->ItemSetMinFloatValue(number, 1);
            sADMItem->ItemSetMaxFloatValue(number, 10);
        }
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
        real(40, 0.5f, 500, false);
        real(43, 0.1f, 10, true);
        ShowOptionValues();

        if (milling && AssignsMediaPerEntry() == 0) s.sortType = 0;
        SetItemBool(ParamItem(23), s.sortType == 0);
        SetItemBool(ParamItem(24), s.sortType == 1);
        if (ItemRef each = ParamItem(24))
            sADMItem->ItemSetText(each, Localize(SeparationIsColor() != 0   ? "<kPPEachColorSortRadio>"
                                                 : SeparationIsLayer() != 0 ? "<kPPEachLayerSortRadio>"
                                                                            : "<kPPEachTileSortRadio>"));

        EnableItem(ParamItem(27), CanSheetFeed());
        EnableItem(ParamItem(28), CanAutoCut());
        EnableItem(ParamItem(29), CanSetAutoCut());
        EnableItem(ParamItem(25), CanHeadMove());
        EnableItem(ParamItem(26), CanSetHeadMove());
        for (int32_t id : {22, 30, 32, 34}) EnableItem(ParamItem(id), !frameCut);
        ShowSortRadios();
        for (int32_t id = 36; id <= 45; ++id) EnableItem(ParamItem(id), s.microJoint != 0);

        for (int32_t id : {22, 23, 24, 27, 28, 29, 25, 26, 30, 32, 34, 46, 47, 35, 37, 40, 43, 45})
            SetItemNotify(ParamItem(id), OnPlotOptionNotify);
        SetItemNotify(ParamItem(31), OnOptimizeStartInfo);
        SetItemNotify(ParamItem(33), OnOptimizeDirectInfo);
        for (int32_t id : {31, 33})
            if (ItemRef item = ParamItem(id)) sADMItem->ItemSetCursorID(item, s.pluginRef, 130);
        for (int32_t id : {1, 2, 4}) SetItemNotify(ParamItem(id), OnPlotParamClose);
        SetItemNotify(ParamItem(3), OnCutPreviewButtonNotify);
    }));
    return 0;
}

// ---- Exported: the cut-condition group ----------------------------------------------------------

void OnConditionSourceNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        s.cutConditionType = sADMItem->ItemGetID(item) - 5;
        if (s.cutConditionType == 1) RaiseIfError(ShowConditionValues(paramDialog));
        ShowConditionSource();
    });
}

int32_t ShowConditionValues(DialogRef) {
    return CatchErrors([] {
        if (IsMillingModel() != 0) return;
        SettingsBlock& s = *gSettings;
        const int index = CurrentConditionListIndex();
        const int count = ConditionCount(index);
        for (int entry = 0; entry < count; ++entry) {
            char name[kConditionNameSize] = {};
            ConditionName(index, entry, name, sizeof name);
            if (std::strcmp(name, s.cutConditionName) != 0) continue;
            char tool[kPlotToolSize] = {};
            ConditionRowTool(index, entry, 0, tool, sizeof tool);
            ToolKindName(tool, sizeof tool);
            CopyText(s.plotTool, kPlotToolSize, tool);
            if (index == kTarnexList) {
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
        if (ItemRef popup = ParamItem(11)) sADMItem->ItemSetText(popup, s.plotTool);
        ShowParamValues();
        EnableItem(ParamItem(13), s.plotSpeedEnable != 0);
        EnableItem(ParamItem(16), s.plotPressEnable != 0);
        EnableItem(ParamItem(19), s.plotOffsetEnable != 0);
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
    CopyText(wanted, sizeof wanted, name);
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
    if (chosen == nullptr) chosen = first;
    if (chosen == nullptr) return;
    sADMEntry->EntryActivate(chosen, 1);
    char text[kConditionNameSize] = {};
    sADMEntry->EntryGetText(chosen, text, sizeof text);
    CopyText(gSettings->cutConditionName, kConditionNameSize, text);
}

void OnConditionNameNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        hostsdk::ListRef list = sADMItem->ItemGetList(item);
        hostsdk::EntryRef active = list != nullptr ? sADMList->ListGetActiveEntry(list) : nullptr;
        if (active == nullptr) return;
        const int index = CurrentConditionListIndex();
        ConditionName(index, sADMEntry->EntryGetIndex(active), gSettings->cutConditionName, kConditionNameSize);
        RaiseIfError(ShowConditionValues(paramDialog));
    });
}

void OnToolSetupNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] {
        SettingsBlock& s = *gSettings;
        const int index = CurrentConditionListIndex();
        const int found = FindCondition(index, s.cutConditionName);
        int16_t entry = static_cast<int16_t>(found < ConditionCount(index) ? found : -1);
        if (RunOutputConditionDialog(&entry) == kToolSetupOkItem && entry >= 0)
            ConditionName(index, entry, s.cutConditionName, kConditionNameSize);
        if (ItemRef names = ParamItem(8)) FillConditionPopup(names, s.cutConditionName);
        RaiseIfError(ShowConditionValues(paramDialog));
    });
}

void OnPlotToolNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        char tool[kPlotToolSize] = {};
        sADMItem->ItemGetText(item, tool, sizeof tool);
        CopyText(gSettings->plotTool, kPlotToolSize, tool);
        SwitchToCustomValues();
    });
}

void OnParamEnableNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        const int32_t on = ItemBool(item);
        switch (sADMItem->ItemGetID(item)) {
            case 12:
                s.plotSpeedEnable = on;
                EnableItem(ParamItem(13), on != 0);
                break;
            case 15:
                s.plotPressEnable = on;
                EnableItem(ParamItem(16), on != 0);
                break;
            case 18:
                s.plotOffsetEnable = on;
                EnableItem(ParamItem(19), on != 0);
                break;
            default: RaiseIfError(UnknownError);
        }
        SwitchToCustomValues();
    });
}

void OnParamValueNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        SettingsBlock& s = *gSettings;
        switch (sADMItem->ItemGetID(item)) {
            case 13:
                if (TarnexList()) s.plotTarnexSpeed = sADMItem->ItemGetFloatValue(item);
                else s.plotSpeed = sADMItem->ItemGetIntValue(item);
                break;
            case 16: s.plotPress = sADMItem->ItemGetIntValue(item); break;
            case 19: s.plotOffset = sADMItem->ItemGetFloatValue(item); break;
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
        if (binding != nullptr) StoreOptionValue(item, *binding);
        switch (id) {
            case 22: ShowSortRadios(); break;
            case 23:
                s.sortType = 0;
                SetItemBool(ParamItem(24), 0);
                break;
            case 24:
                s.sortType = 1;
                SetItemBool(ParamItem(23), 0);
                break;
            case 25: EnableItem(ParamItem(26), CanSetHeadMove()); break;
            case 26: RunHeadMoveDialog(); break;
            case 29: RunAutoCutDialog(s.unit); break;
            case 28:
                EnableItem(ParamItem(29), CanSetAutoCut());
                EnableItem(ParamItem(25), CanHeadMove());
                EnableItem(ParamItem(26), CanSetHeadMove());
                break;
            case 30: ShowItem(ParamItem(31), s.optimizeStart != 0); break;
            case 32: ShowItem(ParamItem(33), s.optimizeCutDirect != 0); break;
            case 35:
                for (int32_t shown = 36; shown <= 45; ++shown) EnableItem(ParamItem(shown), s.microJoint != 0);
                break;
            default:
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
        if (id == 4) gSettings->outputToFile = 1;
        const int32_t saved = SavePlotParams();
        if (paramDialog != nullptr) sADMDialog->DialogEndModal(paramDialog, id);
        RaiseIfError(saved);
    });
}

void OnCutPreviewButtonNotify(ItemRef item, NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { RaiseIfError(RunCutPreview()); });
}

// ---- Exported: the preference keys ----------------------------------------------------------------

int32_t SavePlotParams() {
    return StoreSettings({"CutConditionType", "CutConditionName", "PlotTool", "PlotSpeed", "PlotTarnexSpeed",
                          "PlotPress", "PlotOffset", "PlotSpeedEnable", "PlotPressEnable", "PlotOffsetEnable",
                          "SortFlg", "SortType", "SheetFeed", "AutoCut", "HeadMove", "OptimizeStart",
                          "OptimizeCutDirect", "ReverseInOutSide", "ReverseOffset", "MicroJoint", "MicroJointNumber",
                          "MicroJointLength", "MicroJointHeight", "MicroJointSuspend", "OffsetJointLength"});
}

}  // namespace plexant
