// Favourites: list 8 as a DOM of kind lists, and the SettingsBlock arrays.
#include "conditions/favorites.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "conditions/condition_import.h"
#include "conditions/condition_list.h"
#include "conditions/condition_store.h"
#include "conditions/dom_tree.h"
#include "conditions/row_conditions.h"
#include "shell/error_frames.h"
#include "shell/settings_block.h"
#include "shell/text_copy.h"

namespace plexant {

namespace {

struct KindRow {
    FavoriteKind kind;
    const char* listElement;
    const char* recordElement;
    const char* titleElement;  // FillTitle or LayerTitle
    bool hasStroke;            // colour kinds carry StrokeTitle
    const char* nameElement;   // Tool or Media
};

const KindRow kKinds[kFavoriteKindCount] = {
    {FavoriteKind::ColorTool, "ColorToolList", "ColorTool", "FillTitle", true, "Tool"},
    {FavoriteKind::ColorMedia, "ColorMediaList", "ColorMedia", "FillTitle", true, "Media"},
    {FavoriteKind::LayerTool, "LayerToolList", "LayerTool", "LayerTitle", false, "Tool"},
    {FavoriteKind::LayerMedia, "LayerMediaList", "LayerMedia", "LayerTitle", false, "Media"},
};

// The kind's slot 0..3, or -1.
int KindSlot(FavoriteKind kind) {
    for (int slot = 0; slot < kFavoriteKindCount; ++slot)
        if (kKinds[slot].kind == kind) return slot;
    return -1;
}

DOMTree* FavoriteList() {
    DOMTree* list = gSettings->conditionLists[kFavoriteListIndex];
    if (list == nullptr) RaiseIfError(UnknownError);
    return list;
}

XmlNodeRef Root(DOMTree* list) {
    XmlNodeRef root;
    RaiseIfError(list->GetDocumentElement(&root));
    return root;
}

void ReadField(DOMTree* list, XmlNodeRef record, const char* element, char* field, size_t size) {
    XmlNodeRef node;
    RaiseIfError(list->GetElementByTagName(record, element, 0, &node));
    char text[kConditionTextSize];
    RaiseIfError(list->GetNodeText(node, text, sizeof text));
    CopyUtf8Cut(field, size, text);
}

bool Matches(const ColorEntry& row, const FavoriteRecord& favorite) {
    return std::strcmp(row.fillName, favorite.title) == 0 && std::strcmp(row.strokeName, favorite.strokeTitle) == 0;
}

// A layer title can be a byte longer than the record's title: it is compared
// cut as a registration cuts it.
bool Matches(const LayerEntry& row, const FavoriteRecord& favorite) {
    char title[sizeof favorite.title];
    CopyUtf8Cut(title, sizeof title, row.title);
    return std::strcmp(title, favorite.title) == 0;
}

// Steps 3 and 4 of applying favourites to one kind of row: the favourites
// are taken last to first, each names the first row it matches and moves it
// to the back of the rows not yet placed.
template <class Entry>
void PlaceFavoriteRows(std::span<Entry> rows, std::span<const FavoriteRecord> favorites, bool exclusive) {
    if (exclusive)
        for (Entry& row : rows) row.included = 0;
    int p = static_cast<int>(rows.size()) - 1;
    for (auto favorite = favorites.rbegin(); favorite != favorites.rend(); ++favorite) {
        auto match = std::find_if(rows.begin(), rows.end(), [&](const Entry& row) { return Matches(row, *favorite); });
        if (match == rows.end()) continue;
        const int i = static_cast<int>(match - rows.begin());
        if (exclusive) match->included = 1;
        CopyUtf8Cut(match->assignedName, sizeof match->assignedName, favorite->name);
        // More matches than rows: the rest are named where they stand.
        if (p < 0) continue;
        if (i < p)
            std::rotate(rows.begin() + i, rows.begin() + i + 1, rows.begin() + p + 1);
        else if (i > p)
            std::rotate(rows.begin() + p, rows.begin() + i, rows.begin() + i + 1);
        --p;
    }
}

// The favourites of the target's kind applied to its rows; mode is the
// EntryAssignMode the target's separation gets. The rows first get their
// default names from the current separation, which the caller has made
// agree with the target.
int32_t ApplyFavorites(int target, int exclusive, FavoriteKind colorKind, FavoriteKind layerKind, int16_t mode) {
    if (target != 0 && target != 1) return 0;
    return CatchErrors([&] {
        if (target == 0) gSettings->colorAssignMode = mode;
        else gSettings->layerAssignMode = mode;
        ResetRowConditions();
        const int slot = KindSlot(target == 0 ? colorKind : layerKind);
        const int count = std::clamp(gSettings->favoriteCounts[slot], 0, kFavoritesPerKind);
        const std::span<const FavoriteRecord> favorites(gSettings->favorites[slot], static_cast<size_t>(count));
        if (target == 0) PlaceFavoriteRows(ColorRows(), favorites, exclusive != 0);
        else PlaceFavoriteRows(LayerRows(), favorites, exclusive != 0);
    });
}

constexpr int16_t kMediaPerEntry = 1;  // EntryAssignMode
constexpr int16_t kToolPerEntry = 2;

}  // namespace

int32_t AppendFavorite(FavoriteKind kind, const FavoriteRecord& record) {
    const int slot = KindSlot(kind);
    if (slot < 0) return 0;
    const KindRow& row = kKinds[slot];
    return CatchErrors([&] {
        DOMTree* list = FavoriteList();
        XmlNodeRef root = Root(list);
        XmlNodeRef kindList;
        if (list->GetElementByTagName(root, row.listElement, 0, &kindList) != 0)
            RaiseIfError(list->AppendNewElement(root, row.listElement, "", &kindList));
        XmlNodeRef element;
        XmlNodeRef field;
        RaiseIfError(list->AppendNewElement(kindList, row.recordElement, "", &element));
        RaiseIfError(list->AppendNewElement(element, row.titleElement, record.title, &field));
        if (row.hasStroke) RaiseIfError(list->AppendNewElement(element, "StrokeTitle", record.strokeTitle, &field));
        RaiseIfError(list->AppendNewElement(element, row.nameElement, record.name, &field));
    });
}

int32_t ReadFavorite(FavoriteKind kind, int k, FavoriteRecord* record) {
    const int slot = KindSlot(kind);
    if (slot < 0) return UnknownError;
    const KindRow& row = kKinds[slot];
    int32_t result = 0;
    const int32_t code = CatchErrors([&] {
        DOMTree* list = FavoriteList();
        // The k-th record wherever it stands under the root, as CountFavorites
        // counts them: a record outside the first list of its kind is read too,
        // and a save keeps it.
        XmlNodeRef element;
        if (list->GetElementByTagName(Root(list), row.recordElement, k, &element) != 0) {
            result = 1;
            return;
        }
        ReadField(list, element, row.titleElement, record->title, sizeof record->title);
        if (row.hasStroke) ReadField(list, element, "StrokeTitle", record->strokeTitle, sizeof record->strokeTitle);
        ReadField(list, element, row.nameElement, record->name, sizeof record->name);
    });
    return code != 0 ? code : result;
}

int CountFavorites(FavoriteKind kind) {
    const int slot = KindSlot(kind);
    if (slot < 0) return 0;
    int count = 0;
    const int32_t code = CatchErrors([&] {
        DOMTree* list = FavoriteList();
        RaiseIfError(list->CountElementsByTagName(Root(list), kKinds[slot].recordElement, &count));
    });
    return code == 0 ? count : 0;
}

int32_t LoadFavorites(int index) {
    SetAsideFile setAside;
    return LoadFavoritesFile(index, &setAside);
}

int32_t LoadFavoritesFile(int index, SetAsideFile* setAside) {
    *setAside = {};
    const int32_t code = CatchErrors([&] {
        std::string path;
        RaiseIfError(PerUserConditionPath(kFavoriteFileName, &path));
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error) || std::filesystem::is_symlink(path, error);
        int32_t loaded = LoadConditionList(index, path.c_str());
        if (loaded == 0 && !ListRootBelongs(index)) loaded = XMLFileReadingErr;
        if (loaded != 0) {
            for (int32_t& count : gSettings->favoriteCounts) count = 0;
            // There but not readable: left in place, and said why.
            if (!LoadFailureIsDamage(loaded)) RaiseIfError(loaded);
            if (exists) *setAside = SetAsideDamagedFile(path);
            return;
        }
        for (int slot = 0; slot < kFavoriteKindCount; ++slot) {
            int count = CountFavorites(kKinds[slot].kind);
            if (count > kFavoritesPerKind) count = kFavoritesPerKind;
            gSettings->favoriteCounts[slot] = count;
            for (int k = 0; k < count; ++k) {
                FavoriteRecord record{};
                ReadFavorite(kKinds[slot].kind, k, &record);  // a field that cannot be read stays empty
                gSettings->favorites[slot][k] = record;
            }
        }
        FreeConditionList(index);
    });
    if (code != 0) NewConditionList(index);
    return code;
}

int32_t SaveFavorites(int index) {
    return CatchErrors([&] {
        std::string path;
        RaiseIfError(PerUserConditionPath(kFavoriteFileName, &path));
        RaiseIfError(UnreadableFileAt(path));  // the user's favourites, not written over
        NewConditionList(index);
        if (gSettings->conditionLists[index] != nullptr) {
            for (int slot = 0; slot < kFavoriteKindCount; ++slot)
                for (int k = 0; k < gSettings->favoriteCounts[slot] && k < kFavoritesPerKind; ++k)
                    AppendFavorite(kKinds[slot].kind, gSettings->favorites[slot][k]);
        }
        RaiseIfError(SaveConditionList(index, path.c_str()));
    });
}

int32_t SetFavorites(FavoriteKind kind, const FavoriteRecord* records, int count) {
    const int slot = KindSlot(kind);
    if (slot < 0 || count < 0) return UnknownError;
    if (count > kFavoritesPerKind) return FavoriteSetSizeErr;
    for (int k = 0; k < count; ++k) {
        FavoriteRecord& kept = gSettings->favorites[slot][k];
        kept = records[k];
        // What the file cannot hold is not kept either: a save and a load give these records back.
        for (char* field : {kept.title, kept.strokeTitle, kept.name}) DropXmlInvalidCharacters(field);
    }
    gSettings->favoriteCounts[slot] = count;
    return 0;
}

int32_t ApplyToolFavorites(int target, int exclusive) {
    return ApplyFavorites(target, exclusive, FavoriteKind::ColorTool, FavoriteKind::LayerTool, kToolPerEntry);
}

int32_t ApplyMediaFavorites(int target, int exclusive) {
    const int32_t code =
        ApplyFavorites(target, exclusive, FavoriteKind::ColorMedia, FavoriteKind::LayerMedia, kMediaPerEntry);
    if (code == 0 && (target == 0 || target == 1)) ResetUnknownRowMedia();
    return code;
}

}  // namespace plexant
