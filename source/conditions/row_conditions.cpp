// Row assignment: the names given to the colour or layer rows of the plot
// dialog, checked against the current cut-condition list.
#include "conditions/row_conditions.h"

#include <cstring>
#include <span>
#include <vector>

#include "conditions/condition_files.h"
#include "conditions/condition_list.h"
#include "conditions/dom_tree.h"
#include "shell/error_frames.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/text_copy.h"

namespace plexant {

namespace {

// The assigned-name field of every row of the current separation.
std::vector<char*> CurrentRowNames() {
    // The pointers lead straight into the row arrays, so a write through one changes the row
    // itself. Position in the vector equals row index, which GetRowConditionName relies on. A
    // separation other than 0 or 1 gives an empty vector, so the functions that loop over it then
    // do nothing.
    std::vector<char*> names;
    if (gSettings == nullptr) return names;
    if (gSettings->separation == 0)
        for (ColorEntry& entry : ColorRows()) names.push_back(entry.assignedName);
    else if (gSettings->separation == 1)
        for (LayerEntry& entry : LayerRows()) names.push_back(entry.assignedName);
    return names;
}

// The media names of the current list, in list order.
std::vector<std::string> CurrentMediaNames() {
    std::vector<std::string> names;
    const int list = CurrentConditionListIndex();
    const int count = ConditionCount(list);
    for (int n = 0; n < count; ++n) {
        char name[kConditionTextSize];
        // Each string takes its own copy, because the buffer is gone after this pass.
        names.emplace_back(ConditionName(list, n, name, sizeof name));
    }
    return names;
}

bool IsMediaName(const std::vector<std::string>& names, const char* name) {
    for (const std::string& media : names)
        if (std::strcmp(media.c_str(), name) == 0) return true;
    return false;
}

// Rows whose name is no media name of the current list get `replacement`.
void ReplaceUnknownNames(bool useFirstMedia) {
    // The assignment mode is not checked here: a tool key such as CT1 counts as unknown too,
    // unless a medium bears that name. The vector must outlive the loop, since replacement may
    // point into its first string.
    const std::vector<std::string> media = CurrentMediaNames();
    // With media A and B, rows named B, X and "" become B, A and A when useFirstMedia is set, and
    // B, "" and "" when it is not. With no media at all, every row is emptied in both cases.
    const char* replacement = useFirstMedia && !media.empty() ? media.front().c_str() : "";
    for (char* name : CurrentRowNames())
        if (!IsMediaName(media, name)) CopyUtf8Cut(name, kAssignedNameWidth, replacement);
}

// Tool keys offered in tool mode, by model class.
constexpr const char* kFlatbedTools[] = {"1", "2", "3", "4", "5", "6"};
constexpr const char* kTarn3CutTools[] = {
    "<kMediaTarnToolPenText>",         "<kMediaTarnToolSwivelText>",  "<kMediaTarnToolThetaCutterText>",
    "<kMediaTarnToolRCutterText>",     "<kMediaTarnToolRecCutterText>", "<kMediaTarnToolRollerText>",
};
constexpr const char* kCt1ToCt7Tools[] = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "CT6", "CT7"};
constexpr const char* kRollToolsFirst[] = {"PEN", "CT1", "CT2", "CT3"};
constexpr const char* kRollToolsMiddle[] = {"CT4", "CT5", "PIN"};  // not on print-and-cut models
constexpr const char* kRollToolsLast[] = {"HLF"};

constexpr int kTarn3CutList = 3;

// The order of the keys is the order of the menu entries. A flatbed gets 6 keys, or 12 while list
// 3 is current; a roll model gets 8, or 5 when it is a print-and-cut model. The pointers refer to
// string literals and stay valid after the return.
std::vector<const char*> ToolKeys() {
    std::vector<const char*> keys;
    auto add = [&keys](std::span<const char* const> part) { keys.insert(keys.end(), part.begin(), part.end()); };
    if (IsFlatbedModel()) {
        add(kFlatbedTools);
        if (CurrentConditionListIndex() == kTarn3CutList) add(kTarn3CutTools);
    } else if (UsesToolSetCt1ToCt7()) {
        add(kCt1ToCt7Tools);
    } else {
        add(kRollToolsFirst);
        if (!IsPrintAndCutModel()) add(kRollToolsMiddle);
        add(kRollToolsLast);
    }
    return keys;
}

}  // namespace

std::span<ColorEntry> ColorRows() {
    // The count is tested before the cast below, as a negative one would turn into a huge size_t.
    if (gSettings == nullptr || gSettings->collected.colors == nullptr || gSettings->collected.colorCount <= 0)
        return {};
    return {static_cast<ColorEntry*>(gSettings->collected.colors),
            static_cast<size_t>(gSettings->collected.colorCount)};
}

std::span<LayerEntry> LayerRows() {
    if (gSettings == nullptr || gSettings->collected.layers == nullptr || gSettings->collected.layerCount <= 0)
        return {};
    return {static_cast<LayerEntry*>(gSettings->collected.layers),
            static_cast<size_t>(gSettings->collected.layerCount)};
}

int RowConditionCount() { return static_cast<int>(CurrentRowNames().size()); }

// Returns the row's live field, not a copy: text written through it must fit kAssignedNameWidth. A
// row out of range gives null, which the callers here test for.
char* GetRowConditionName(int row) {
    const std::vector<char*> names = CurrentRowNames();
    if (row < 0 || row >= static_cast<int>(names.size())) return nullptr;
    return names[row];
}

void SetRowConditionName(int row, const char* name) {
    char* field = GetRowConditionName(row);
    if (field != nullptr) CopyUtf8Cut(field, kAssignedNameWidth, name != nullptr ? name : "");
}

void SetAllRowsConditionName(const char* name) {
    for (char* field : CurrentRowNames()) CopyUtf8Cut(field, kAssignedNameWidth, name != nullptr ? name : "");
}

// The assignment mode decides the default, so it has to be set first, as ApplyFavorites does. In
// neither mode the name stays empty and every row is cleared.
void ResetRowConditions() {
    char name[kConditionTextSize] = "";
    if (AssignsMediaPerEntry())
        ConditionName(CurrentConditionListIndex(), 0, name, sizeof name);
    else if (AssignsToolPerEntry())
        std::strcpy(name, IsFlatbedModel() ? "1" : "CT1");
    SetAllRowsConditionName(name);
}

// Ids run on from the caller's *nextId: starting at 1, three media take 1 to 3 and leave 4 for the
// next entry. A failed append ends the fill, with the earlier entries still in the menu. In
// neither mode nothing is added and the result is 0.
int32_t FillConditionChoices(ChoiceMenu* menu, int32_t* nextId, bool mark, const char* current) {
    if (menu == nullptr || nextId == nullptr) return hostsdk::kBadParameterError;
    if (current == nullptr) current = "";
    return CatchErrors([&] {
        auto append = [&](const char* text, const char* name) {
            // The key is compared, not the localized text, because the rows store keys.
            const bool checked = mark && std::strcmp(current, name) == 0;
            RaiseIfError(menu->AppendEntry((*nextId)++, text, checked));
        };
        if (AssignsMediaPerEntry()) {
            for (const std::string& name : CurrentMediaNames()) append(name.c_str(), name.c_str());
        } else if (AssignsToolPerEntry()) {
            for (const char* key : ToolKeys()) append(Localize(key), key);
        }
    });
}

int32_t PickRowCondition(int row, int x, int y, ChoiceMenu* menu) {
    // This is the row's own field, so it is read for the check mark before SetRowConditionName
    // overwrites it. An empty choice leaves the row as it was and still returns 0.
    const char* current = GetRowConditionName(row);
    if (current == nullptr || menu == nullptr) return hostsdk::kBadParameterError;
    return CatchErrors([&] {
        int32_t nextId = 1;
        RaiseIfError(FillConditionChoices(menu, &nextId, true, current));
        std::string chosen;
        RaiseIfError(menu->Show(x, y, &chosen));
        // A name longer than the row's field is cut, as every writer of the field does.
        if (!chosen.empty()) SetRowConditionName(row, chosen.c_str());
    });
}

void ClearUnknownRowConditions() { ReplaceUnknownNames(false); }

// ApplyMediaFavorites calls this after placing the favourites, since a favourite may name a medium
// the current list does not have.
void ResetUnknownRowMedia() { ReplaceUnknownNames(true); }

// Only mode 1, media per entry, can give 0; other modes, missing settings and an empty row list
// give 1. Rows that are not included may stay unnamed.
int AllIncludedRowsHaveCondition() {
    if (gSettings == nullptr) return 1;
    if (gSettings->separation == 0 && gSettings->colorAssignMode == 1) {
        for (const ColorEntry& entry : ColorRows())
            if (entry.included != 0 && entry.assignedName[0] == '\0') return 0;
    } else if (gSettings->separation == 1 && gSettings->layerAssignMode == 1) {
        for (const LayerEntry& entry : LayerRows())
            if (entry.included != 0 && entry.assignedName[0] == '\0') return 0;
    }
    return 1;
}

}  // namespace plexant
