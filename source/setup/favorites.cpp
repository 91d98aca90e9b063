// Favourites: list 8 as a DOM of kind lists, and the SettingsBlock arrays.
#include "setup/favorites.h"

#include <string>

#include "setup/condition_import.h"
#include "setup/condition_list.h"
#include "setup/condition_store.h"
#include "setup/dom_tree.h"
#include "shell/error_frames.h"
#include "shell/settings_block.h"

namespace plexant {

namespace {

// Keeps the user's favourites in two forms: fixed arrays in gSettings, one slot for each kind, and
// a DOM list that is read from and written to a per-user file. LoadFavorites reads the file into
// the list, copies the records into the arrays and frees the list; SaveFavorites goes the other
// way and builds a new list from the arrays. SetFavorites changes the arrays alone, so a save must
// follow for the change to reach the file. Element names come from one table whose row number is
// also the array slot.
struct KindRow {
    FavoriteKind kind;
    const char* listElement;
    const char* recordElement;
    const char* titleElement;  // FillTitle or LayerTitle
    bool hasStroke;            // colour kinds carry StrokeTitle
    const char* nameElement;   // Tool or Media
};

// A row's position is the slot that indexes gSettings->favorites and favoriteCounts, so a new kind
// needs a row here and room in both arrays.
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

// Raises on a missing list instead of returning null. This helper, Root and ReadField therefore
// have to run inside CatchErrors.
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
    // The text is read at full condition size first and then cut to the field, so a long text in
    // the file cannot overrun the smaller record field.
    char text[kConditionTextSize];
    RaiseIfError(list->GetNodeText(node, text, sizeof text));
    CopyUtf8Cut(field, size, text);
}

}  // namespace

int32_t AppendFavorite(FavoriteKind kind, const FavoriteRecord& record) {
    const int slot = KindSlot(kind);
    // An unknown kind is skipped and counts as success here, while ReadFavorite and SetFavorites
    // answer UnknownError for it.
    if (slot < 0) return 0;
    const KindRow& row = kKinds[slot];
    return CatchErrors([&] {
        DOMTree* list = FavoriteList();
        XmlNodeRef root = Root(list);
        XmlNodeRef kindList;
        // The first record of a kind creates its list element and later ones reuse it.
        // ReadFavorite looks only into the first list of a kind, so a second one would hide its
        // records.
        if (list->GetElementByTagName(root, row.listElement, 0, &kindList) != 0)
            RaiseIfError(list->AppendNewElement(root, row.listElement, "", &kindList));
        XmlNodeRef element;
        XmlNodeRef field;
        RaiseIfError(list->AppendNewElement(kindList, row.recordElement, "", &element));
        RaiseIfError(list->AppendNewElement(element, row.titleElement, record.title, &field));
        // Layer kinds drop strokeTitle here, so it comes back empty after a save and a load.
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
        XmlNodeRef kindList;
        if (list->GetElementByTagName(Root(list), row.listElement, 0, &kindList) != 0) {
            // The return leaves just the lambda; the captured result carries the 1, which tells a
            // missing kind list from a missing record k, reported as UnknownError.
            result = 1;
            return;
        }
        XmlNodeRef element;
        RaiseIfError(list->GetElementByTagName(kindList, row.recordElement, k, &element) != 0 ? UnknownError : 0);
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
        // Counts the record elements from the root, while ReadFavorite indexes them inside the
        // kind list. The two agree as long as the records of a kind stand only in its own list.
        RaiseIfError(list->CountElementsByTagName(Root(list), kKinds[slot].recordElement, &count));
    });
    return code == 0 ? count : 0;
}

// The index has to be kFavoriteListIndex, because CountFavorites and ReadFavorite look for the
// list only there.
int32_t LoadFavorites(int index) {
    const int32_t code = CatchErrors([&] {
        std::string path;
        RaiseIfError(PerUserConditionPath(kFavoriteFileName, &path));
        if (LoadConditionList(index, path.c_str()) != 0) {
            // A file that cannot be loaded means no favourites, not an error: the counts go to 0
            // and the function returns 0.
            for (int32_t& count : gSettings->favoriteCounts) count = 0;
            return;
        }
        for (int slot = 0; slot < kFavoriteKindCount; ++slot) {
            int count = CountFavorites(kKinds[slot].kind);
            if (count > kFavoritesPerKind) count = kFavoritesPerKind;
            gSettings->favoriteCounts[slot] = count;
            for (int k = 0; k < count; ++k) {
                FavoriteRecord record{};
                // ReadFavorite catches its own errors, so one bad record does not end the loop. It
                // stops at the first bad field, which leaves the fields after it empty too.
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
        // Starts from a new list, since AppendFavorite only adds and would otherwise double the
        // records already there.
        NewConditionList(index);
        if (gSettings->conditionLists[index] != nullptr) {
            // The second limit on k keeps the reads inside the array even if a stored count is too
            // large.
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
    // Too many records are refused before anything is copied, so the old favourites stay whole. A
    // count of 0 empties the kind and never reads records.
    if (count > kFavoritesPerKind) return FavoriteSetSizeErr;
    for (int k = 0; k < count; ++k) gSettings->favorites[slot][k] = records[k];
    gSettings->favoriteCounts[slot] = count;
    return 0;
}

}  // namespace plexant
