// The media commands of the output-condition dialog (add, rename, copy,
// delete, sort, import, export), the media name dialog "Plexant Media Make
// Dialog" they ask a name with, and the grid's copy and remove row buttons.
// Every command works on the list in memory; OK or Cancel of the dialog
// decides whether it reaches the per-user file.
#include "setup/media_commands.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "conditions/condition_import.h"
#include "conditions/condition_list.h"
#include "conditions/dom_tree.h"
#include "engine/plot_files.h"
#include "setup/condition_grid.h"
#include "setup/output_condition_dialog.h"
#include "shell/dialog_builder.h"
#include "shell/dialog_ids/media_name.h"
#include "shell/dialog_ids/output_condition.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "shell/text_format.h"

namespace plexant {
namespace {

using hostsdk::DialogRef;
using hostsdk::ItemRef;
using hostsdk::NotifierRef;

constexpr size_t kMediaNameMax = 64;  // bytes of a media name
constexpr int kMaxConditionRows = 100;
constexpr size_t kPathBytes = 1024;

// The name the dialog opens with and, after OK, the accepted name.
char gMediaNameBuffer[kConditionTextSize];
// The name being changed (the proposed or the current name): keeping it is never refused.
char gOriginalName[kConditionTextSize];
// Set by ConfirmMediaName when it refused the typed name.
bool gNameRefused = false;

int ListIndex() { return CurrentConditionListIndex(); }

// Flatbed cutter lists, decided from the list index (the set-up dialog may
// show a model that is not confirmed yet).
bool IsFlatbedCutterList(int index) { return index == 1 || index == 3 || index == 7; }

void CutName(char* text) { text[Utf8PrefixLength(text, kMediaNameMax)] = '\0'; }

hostsdk::HostError InitMediaMakeDialog(DialogRef dialog) noexcept {
    const int32_t code = CatchErrors([dialog] {
        BuildDialog(dialog, kMediaNameLayout);
        ItemRef edit = sADMDialog->DialogGetItem(dialog, kMediaNameEditItem);
        if (edit == nullptr) RaiseIfError(UnknownError);
        sADMItem->ItemSetText(edit, gMediaNameBuffer);
        sADMItem->ItemSetMaxTextLength(edit, static_cast<int32_t>(kMediaNameMax));
        sADMItem->ItemActivate(edit);
        SetItemNotify(sADMDialog->DialogGetItem(dialog, kMediaNameOkItem), ConfirmMediaName);
    });
    ReportUnlessCanceled(code);
    return code;
}

// Proposes the first "<kDefaultMedia>" name with a number no medium has.
void ProposeMediaName(int index) {
    const char* format = Localize("<kDefaultMedia>");
    const int count = ConditionCount(index);
    for (int n = 1; n <= count + 1; ++n) {
        FormatWithInt(gMediaNameBuffer, sizeof gMediaNameBuffer, format, n);
        CutName(gMediaNameBuffer);
        if (FindCondition(index, gMediaNameBuffer) == count) return;
    }
    // A translation without a number gives one text for every n.
    if (MakeUniqueConditionName(index, gMediaNameBuffer) == MediaNameError)
        std::snprintf(gMediaNameBuffer, sizeof gMediaNameBuffer, "1");
    CutName(gMediaNameBuffer);
}

// Runs the media name dialog on mediaNameBuffer until a name is accepted
// or the user gives up; true with the accepted name in mediaNameBuffer.
bool AskMediaName() {
    CopyUtf8Cut(gOriginalName, sizeof gOriginalName, gMediaNameBuffer);
    std::optional<std::string> lastRefused;  // none yet: an empty name refused first is asked again too
    for (;;) {
        gNameRefused = false;
        const int32_t result = sADMDialog->DialogModal(gSettings->pluginRef, kMediaNameDialogName,
                                                       kMediaNameDialogResource, 0, InitMediaMakeDialog, nullptr);
        if (!gNameRefused) return result == 1;
        // Reopened with what the user typed; the same refused text again ends it.
        if (lastRefused == gMediaNameBuffer) return false;
        lastRefused = gMediaNameBuffer;
    }
}

void SelectAndShow(int entry) {
    SelectConditionEntry(entry);
    gGrid.scroll = 0;
    ShowSelectedCondition(SelectedConditionEntry());
    UpdateConditionButtons();
}

template <class Body>
void RunMediaCommand(ItemRef item, NotifierRef notifier, Body&& body) {
    HandleItemNotify(item, notifier, true, body);
}

}  // namespace

void ConfirmMediaName(ItemRef item, NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    if (!IsUserChange(notifier)) return;
    DialogRef dialog = sADMItem->ItemGetDialog(item);
    ItemRef edit = sADMDialog->DialogGetItem(dialog, kMediaNameEditItem);
    char text[kConditionTextSize] = {};
    if (edit != nullptr) sADMItem->ItemGetText(edit, text, sizeof text);
    if (std::strlen(text) > kMediaNameMax) {
        CutName(text);
        sADMItem->ItemSetText(edit, text);
    }
    int32_t code = 0;
    if (std::strcmp(text, gOriginalName) != 0) {
        char unique[kConditionTextSize];
        CopyUtf8Cut(unique, sizeof unique, text);
        code = MakeUniqueConditionName(ListIndex(), unique);
    }
    CopyUtf8Cut(gMediaNameBuffer, sizeof gMediaNameBuffer, text);
    if (code == 0) {
        sADMDialog->DialogEndModal(dialog, kMediaNameOkItem);
        return;
    }
    gNameRefused = true;
    ReportError(code);
    sADMDialog->DialogEndModal(dialog, kMediaNameCancelItem);
}

void AddMediaCondition(ItemRef item, NotifierRef notifier) noexcept {
    RunMediaCommand(item, notifier, [] {
        const int index = ListIndex();
        KeepConditionGrid();
        ProposeMediaName(index);
        if (!AskMediaName()) return;
        const int position = ConditionCount(index);
        RaiseIfError(AddConditionWithDefaults(index, position, gMediaNameBuffer));
        FillConditionListBox();
        SelectAndShow(position);
    });
}

void RenameSelectedCondition(ItemRef item, NotifierRef notifier) noexcept {
    RunMediaCommand(item, notifier, [] {
        const int index = ListIndex();
        const int entry = SelectedConditionEntry();
        if (entry < 0) return;
        if (IsFlatbedCutterList(index) && !AskCaution(kFavoriteMediaCaution)) return;
        KeepConditionGrid();
        ConditionName(index, entry, gMediaNameBuffer, sizeof gMediaNameBuffer);
        if (!AskMediaName()) return;
        RaiseIfError(SetConditionName(index, entry, gMediaNameBuffer));
        FillConditionListBox();
        SelectConditionEntry(entry);
        UpdateConditionButtons();
    });
}

void CopyMediaCondition(ItemRef item, NotifierRef notifier) noexcept {
    RunMediaCommand(item, notifier, [] {
        const int index = ListIndex();
        const int entry = SelectedConditionEntry();
        if (entry < 0) return;
        KeepConditionGrid();
        const int32_t code = DuplicateConditionOrRow(index, entry, 0, 1);
        FillConditionListBox();
        RaiseIfError(code);
        SelectAndShow(entry + 1);
    });
}

void DeleteMediaCondition(ItemRef item, NotifierRef notifier) noexcept {
    RunMediaCommand(item, notifier, [] {
        const int index = ListIndex();
        const int entry = SelectedConditionEntry();
        if (entry < 0) return;
        if (IsFlatbedCutterList(index) && !AskCaution(kFavoriteMediaCaution)) return;
        const int32_t code = RemoveConditionOrRow(index, entry, 0);
        // The grid shows the medium that is gone: nothing of it is kept.
        ShowSelectedCondition(-1);
        FillConditionListBox();
        RaiseIfError(code);
        SelectAndShow(entry < ConditionCount(index) ? entry : -1);
    });
}

void SortMediaConditions(ItemRef item, NotifierRef notifier) noexcept {
    RunMediaCommand(item, notifier, [] {
        const int index = ListIndex();
        KeepConditionGrid();
        ShowSelectedCondition(-1);
        const int32_t code = SortConditionsByName(index);
        FillConditionListBox();
        RaiseIfError(code);
        SelectAndShow(ConditionCount(index) > 0 ? 0 : -1);
    });
}

void ImportMediaConditions(ItemRef item, NotifierRef notifier) noexcept {
    RunMediaCommand(item, notifier, [] {
        const int index = ListIndex();
        KeepConditionGrid();
        char path[kPathBytes] = {};
        if (ChooseOpenFile(Localize("<kSelectImportFile>"), path, sizeof path) == 0) return;
        const int selected = SelectedConditionEntry();
        ShowSelectedCondition(-1);
        const int32_t code = ImportConditionFile(index, path);
        // Refilled on failure too, so that the user sees what arrived.
        FillConditionListBox();
        SelectAndShow(selected);
        RaiseIfError(code);
    });
}

const char* ExportFileName(int index) {
    switch (index) {
        case 0: return "RovaCutCondition.xml";
        case 1: return "TarnCutCondition.xml";
        case 2: return "Tarn3MCutCondition.xml";
        case 3: return "Tarn3CutCondition.xml";
        case 5: return "Rova2CutCondition.xml";
        case 6: return "RovaPCCutCondition.xml";
        case 7: return "TarnexCutCondition.xml";
        default: return "PellaCutCondition.xml";
    }
}

void ExportMediaConditions(ItemRef item, NotifierRef notifier) noexcept {
    RunMediaCommand(item, notifier, [] {
        const int index = ListIndex();
        KeepConditionGrid();
        char path[kPathBytes] = {};
        if (ChooseSaveFileNative(Localize("<kSelectExportFile>"), ExportFileName(index), path, sizeof path) == 0)
            return;
        RaiseIfError(SaveConditionList(index, path));
    });
}

void OnColumnRowButton(ItemRef item, NotifierRef notifier) noexcept {
    RunMediaCommand(item, notifier, [item] {
        const int index = ListIndex();
        const int entry = SelectedConditionEntry();
        if (entry < 0) return;
        KeepConditionGrid();
        const int32_t id = sADMItem->ItemGetID(item);
        const int c = (id - kCopyRowItem) / kGridColumnStep + 1;
        const bool copy = (id - kCopyRowItem) % kGridColumnStep == 0;
        const int row = gGrid.scroll + c - 1;
        const int count = ShownRowCount();
        int32_t code = 0;
        if (copy) {
            if (count >= kMaxConditionRows) return;
            code = DuplicateConditionOrRow(index, entry, row, 2);
            if (code == 0 && c == 3) ++gGrid.scroll;
        } else {
            // Row 0 would remove the whole medium.
            if (row <= 0 || row >= count) return;
            code = RemoveConditionOrRow(index, entry, row);
        }
        ShowSelectedCondition(-1);
        FillConditionListBox();
        SelectConditionEntry(entry);
        ShowSelectedCondition(entry);
        UpdateConditionButtons();
        RaiseIfError(code);
    });
}

}  // namespace plexant
