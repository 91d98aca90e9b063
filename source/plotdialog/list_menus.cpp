// The separation list's menus and the favourite registration. Each menu is a
// popup-menu list made for one click; a choice is recognised by the entry
// handles kept while it was filled, never by id arithmetic.
#include "plotdialog/list_menus.h"

#include <cstring>
#include <string>
#include <vector>

#include "conditions/favorites.h"
#include "conditions/row_conditions.h"
#include "plotdialog/layout_items.h"
#include "plotdialog/separation_list.h"
#include "setup/output_condition_dialog.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "ui/dialog_painters.h"
#include "ui/plot_items.h"
#include "ui/popup_menu_list.h"

namespace plexant {
namespace {

using hostsdk::EntryRef;
using hostsdk::ItemRef;

// Fills and shows the two popup menus of the separation list, carries out the chosen entry, and
// stores the included rows as favourites. The three notify procedures at the end hand each click
// through HandleItemNotify to RunListMenu, RegisterFavorites or RunFavoritesMenu. The separation
// in gSettings (0 colours, 1 layers, otherwise tiles) decides which rows and which assignment mode
// a choice touches. A choice changes the settings block or its rows first and the list is redrawn
// afterwards.
constexpr int16_t kNoAssignment = 0, kMediaPerRow = 1, kToolPerRow = 2;

// Returns a reference, so an assignment through it lands in the settings block. Every separation
// but 0 gets the layer mode, tiles included, so callers keep the tile separation out before they
// rely on it.
int16_t& CurrentAssignMode() {
    SettingsBlock& s = *gSettings;
    return s.separation == 0 ? s.colorAssignMode : s.layerAssignMode;
}

// A menu with a running id and its entries' handles.
class ListMenu {
public:
    ListMenu() { RaiseIfError(menu_.Create()); }
    // The handle is read back straight after the append, because LastEntry would name another
    // entry after the next one. Entries and separators draw on the same running id.
    EntryRef Add(const char* key, bool checked = false) {
        RaiseIfError(menu_.AppendEntry(nextId_++, Localize(key), checked));
        return menu_.LastEntry();
    }
    void Separator() { RaiseIfError(menu_.AppendSeparator(nextId_++)); }
    // The assignable names after the entries so far; the handles of the first and the last.
    void AddNames() {
        // Taken before the names are filled in, so the names are exactly the entries after it.
        // When the fill adds nothing, both handles end up equal and ChoseName answers false.
        EntryRef before = menu_.LastEntry();
        RaiseIfError(FillConditionChoices(&menu_, &nextId_, false, ""));
        namesFrom_ = before;
        namesEnd_ = menu_.LastEntry();
    }
    // Pops up at the bottom-right corner of the item; the chosen entry's text.
    std::string ShowBelow(ItemRef item) {
        hostsdk::DialogRect b{};
        sADMItem->ItemGetBoundsRect(item, &b);
        std::string chosen;
        RaiseIfError(menu_.Show(b.right, b.bottom, &chosen));
        return chosen;
    }
    bool Chose(EntryRef entry) const { return menu_.IsChosen(entry); }
    // A name entry was chosen: one after the entries before the names.
    bool ChoseName() const {
        if (namesEnd_ == nullptr || namesEnd_ == namesFrom_ || sADMList == nullptr) return false;
        hostsdk::ListRef list = sADMEntry->EntryGetList(namesEnd_);
        EntryRef chosen = sADMList->ListGetActiveEntry(list);
        if (chosen == nullptr) return false;
        const int32_t index = sADMEntry->EntryGetIndex(chosen);
        // Works on list positions: with the last earlier entry at index 7 and the last name at 12,
        // a choice from 8 to 12 counts as a name. Without an earlier entry the names start at the
        // head of the list.
        const int32_t first = namesFrom_ != nullptr ? sADMEntry->EntryGetIndex(namesFrom_) + 1 : 0;
        return index >= first && index <= sADMEntry->EntryGetIndex(namesEnd_);
    }

private:
    PopupMenuList menu_;
    int32_t nextId_ = 1;
    EntryRef namesFrom_ = nullptr, namesEnd_ = nullptr;
};

// Every record of the current separation included or excluded.
void IncludeEveryRow(int32_t included) {
    CollectedArtwork& m = gSettings->collected;
    // One loop serves the three record types, which share the field `included`. A null array or a
    // count of 0 changes nothing.
    auto set = [included](auto* rows, int32_t count) {
        for (int32_t i = 0; rows != nullptr && i < count; ++i) rows[i].included = included;
    };
    switch (gSettings->separation) {
        case 0: set(static_cast<ColorEntry*>(m.colors), m.colorCount); break;
        case 1: set(static_cast<LayerEntry*>(m.layers), m.layerCount); break;
        default: set(static_cast<TileEntry*>(m.tiles), m.tileCount); break;
    }
}

// The list item given its own bounds again, which repaints every row, then
// the layout refresh; the tile separation keeps items 26 and 28.
void RepaintListAndRefresh() {
    if (ItemRef list = PlotItem(kSeparationListItem)) {
        hostsdk::DialogRect b{};
        sADMItem->ItemGetBoundsRect(list, &b);
        sADMItem->ItemSetBoundsRect(list, &b);
    }
    RefreshListLayout(kSeparationListItem, gSettings->separation == 2);
}

void InvalidateTabStrip() {
    if (ItemRef strip = PlotItem(kSeparationTabStripItem)) sADMItem->ItemInvalidate(strip);
}

void SwitchAssignment(int16_t chosen) {
    SettingsBlock& s = *gSettings;
    int16_t& mode = CurrentAssignMode();
    // Choosing the active mode again switches it off: mode 1 with choice 1 gives 0, mode 2 with
    // choice 1 gives 1. `mode` refers to the settings, so the updates below already see the new
    // value.
    mode = mode == chosen ? kNoAssignment : chosen;
    UpdatePlotItemsEnabled();
    ResetRowConditions();
    InvalidateTabStrip();
    RedrawListRows();
    // The switch is complete by now. The caution only informs and cannot take it back; it is left
    // out when assignment went off or the user asked not to see it again.
    if (mode == kNoAssignment || s.cutConditionCheck == 0) return;
    const int32_t caution = AssignmentCaution(mode);
    if (caution == 0) return;
    bool showAgain = true;
    AskCautionWithDontShow(caution, &showAgain, false);
    // The answer goes into the settings first, since StoreSetting is given only the key.
    s.cutConditionCheck = showAgain ? 1 : 0;
    RaiseIfError(StoreSetting("CutConditionCheck"));
}

void EditMedia() {
    int16_t entry = -1;
    const int32_t ended = RunOutputConditionDialog(&entry);
    // Only a missing suite counts as a failure here. Any other ending of the dialog goes on to the
    // redraw, because the conditions may have been edited before it closed.
    if (ended == hostsdk::kSuiteNotFoundError) RaiseIfError(ended);
    if (CurrentAssignMode() == kMediaPerRow) ClearUnknownRowConditions();
    RedrawListRows();
}

void RunListMenu(ItemRef item) {
    SettingsBlock& s = *gSettings;
    const int32_t separation = s.separation;
    ListMenu menu;
    static const char* const kInclude[] = {"<kAllColorSelectText>", "<kAllLayerSelectText>", "<kAllTileSelectText>"};
    static const char* const kExclude[] = {"<kAllColorResetText>", "<kAllLayerResetText>", "<kAllTileResetText>"};
    const int32_t kind = separation == 0 ? 0 : separation == 1 ? 1 : 2;
    EntryRef include = menu.Add(kInclude[kind]);
    EntryRef exclude = menu.Add(kExclude[kind]);
    // These stay null when their entry is not added: all three for tiles or another language,
    // `tool` alone on a milling model.
    EntryRef media = nullptr, tool = nullptr, edit = nullptr;
    const bool assignable = IsKorvel2Language() != 0 && separation != 2;
    if (assignable) {
        const int16_t mode = CurrentAssignMode();
        menu.Separator();
        media = menu.Add(separation == 0 ? "<kMediaSelectColorText>" : "<kMediaSelectLayerText>", mode == kMediaPerRow);
        if (IsMillingModel() == 0)
            tool = menu.Add(separation == 0 ? "<kToolSelectColorText>" : "<kToolSelectLayerText>", mode == kToolPerRow);
        menu.Separator();
        edit = menu.Add("<kMediaEditText>");
        // Names are offered only while an assignment mode is on, since without one a row has no
        // assignment for a name to fill.
        if (mode == kMediaPerRow || mode == kToolPerRow) {
            menu.Separator();
            menu.AddNames();
        }
    }
    const std::string chosen = menu.ShowBelow(item);
    if (menu.Chose(include) || menu.Chose(exclude)) {
        IncludeEveryRow(menu.Chose(include) ? 1 : 0);
        RepaintListAndRefresh();
    } else if (menu.Chose(media)) {
        SwitchAssignment(kMediaPerRow);
    } else if (menu.Chose(tool)) {
        SwitchAssignment(kToolPerRow);
    } else if (menu.Chose(edit)) {
        EditMedia();
    } else if (menu.ChoseName() && !chosen.empty()) {
        // The buffer has the width of an assigned name, so a longer menu text is cut here before
        // it reaches the rows.
        char name[kAssignedNameWidth];
        CopyUtf8Cut(name, sizeof name, chosen.c_str());
        SetAllRowsConditionName(name);
        RedrawListRows();
    }
}

FavoriteKind RegisteredKind() {
    // Any mode other than tools counts as media, mode 0 too. Layers with mode 2 give LayerTool.
    const bool tools = CurrentAssignMode() == kToolPerRow;
    if (gSettings->separation == 0) return tools ? FavoriteKind::ColorTool : FavoriteKind::ColorMedia;
    return tools ? FavoriteKind::LayerTool : FavoriteKind::LayerMedia;
}

// The included rows in plot order as favourite records.
std::vector<FavoriteRecord> IncludedRowRecords() {
    std::vector<FavoriteRecord> records;
    if (gSettings->separation == 0) {
        for (const ColorEntry& row : ColorRows()) {
            if (row.included == 0) continue;
            // Cleared first, so that nothing undefined is left behind the copied texts in the
            // record.
            FavoriteRecord r{};
            CopyUtf8Cut(r.title, sizeof r.title, row.fillName);
            CopyUtf8Cut(r.strokeTitle, sizeof r.strokeTitle, row.strokeName);
            CopyUtf8Cut(r.name, sizeof r.name, row.assignedName);
            records.push_back(r);
        }
    } else {
        for (const LayerEntry& row : LayerRows()) {
            if (row.included == 0) continue;
            // Layers have no stroke name, so strokeTitle stays empty from this clearing.
            FavoriteRecord r{};
            // A layer title may be one byte longer than the record's field:
            // cut at a character boundary, as the matching cuts it.
            CopyUtf8Cut(r.title, sizeof r.title, row.title);
            CopyUtf8Cut(r.name, sizeof r.name, row.assignedName);
            records.push_back(r);
        }
    }
    return records;
}

void RegisterFavorites() {
    SettingsBlock& s = *gSettings;
    if (s.separation != 0 && s.separation != 1) return;
    // The checks come before the caution, so the user is not asked to confirm a registration that
    // cannot be made.
    if (AllIncludedRowsHaveCondition() == 0) RaiseIfError(CutConditionSelectErr);
    const std::vector<FavoriteRecord> records = IncludedRowRecords();
    // Exactly kFavoritesPerKind records still fit; one more is refused as a whole, not cut to the
    // limit.
    if (records.size() > static_cast<size_t>(kFavoritesPerKind)) RaiseIfError(FavoriteSetSizeErr);
    if (!AskCaution(kFavoriteSetCaution)) return;
    const FavoriteKind kind = RegisteredKind();
    // ColorTool gives slot 0, and the other kinds follow by their distance from it. The order of
    // the enum therefore has to match the order of the favourite sets in the settings.
    const int slot = static_cast<int>(kind) - static_cast<int>(FavoriteKind::ColorTool);
    // A failed write leaves the favourites as they were, in memory as in the file.
    FavoriteRecord kept[kFavoritesPerKind];
    std::memcpy(kept, s.favorites[slot], sizeof kept);
    const int keptCount = s.favoriteCounts[slot];
    RaiseIfError(SetFavorites(kind, records.data(), static_cast<int>(records.size())));
    const int32_t code = SaveFavorites(kFavoriteListIndex);
    if (code != 0) {
        // Put back before the raise, which leaves the function.
        std::memcpy(s.favorites[slot], kept, sizeof kept);
        s.favoriteCounts[slot] = keptCount;
        RaiseIfError(code);
    }
}

void RunFavoritesMenu(ItemRef item) {
    SettingsBlock& s = *gSettings;
    if (s.separation != 0 && s.separation != 1) return;
    const bool layers = s.separation == 1;
    ListMenu menu;
    EntryRef tools = menu.Add(layers ? "<kFavoriteToolSelectLayerText>" : "<kFavoriteToolSelectColorText>");
    EntryRef media = menu.Add(layers ? "<kFavoriteMediaSelectLayerText>" : "<kFavoriteMediaSelectColorText>");
    menu.ShowBelow(item);
    const int target = layers ? 1 : 0;
    if (menu.Chose(tools)) {
        RaiseIfError(ApplyToolFavorites(target, 0));
        InvalidateTabStrip();
    } else if (menu.Chose(media)) {
        RaiseIfError(ApplyMediaFavorites(target, 0));
    } else {
        // Nothing was chosen, so the rows and the list stay as they are.
        return;
    }
    // The records moved: the entries follow them, so that their texts name the rows.
    RefillSeparationList();
    RedrawListRows();
    RepaintListAndRefresh();
}

}  // namespace

int32_t AssignmentCaution(int16_t mode) {
    // Mode 0 and unknown modes need no caution, and neither does a milling model. Otherwise mode 2
    // on a Tarn3 model gives kToolPerRowOnPlotterCaution, and on a model that is neither Tarn3 nor
    // print-and-cut kToolPerRowCaution.
    if (mode != kMediaPerRow && mode != kToolPerRow) return 0;
    if (IsMillingModel() != 0) return 0;
    const bool plotterHolds = IsTarn3Model() != 0 || IsPrintAndCutModel() != 0;
    if (mode == kMediaPerRow) return plotterHolds ? kConditionPerRowOnPlotterCaution : kConditionPerRowCaution;
    return plotterHolds ? kToolPerRowOnPlotterCaution : kToolPerRowCaution;
}

void OnListMenuNotify(ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    // The procedure is noexcept, so whatever the menu raises has to end inside HandleItemNotify.
    // The same holds for the two procedures below.
    HandleItemNotify(item, notifier, true, [item] { RunListMenu(item); });
}

void OnRegisterFavoritesNotify(ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [] { RegisterFavorites(); });
}

void OnFavoritesMenuNotify(ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] { RunFavoritesMenu(item); });
}

}  // namespace plexant
