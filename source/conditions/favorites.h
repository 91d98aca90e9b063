// The favourite assignments kept in the SettingsBlock and their file
// "FavoriteCondition.xml" in the per-user folder. While the file is read or
// written it is the cut-condition list of index 8.
#pragma once
#include <cstdint>

#include "conditions/condition_store.h"
#include "shell/favorite_record.h"

namespace plexant {

constexpr int kFavoriteListIndex = 8;  // ConditionListIndex of the favourites file
constexpr const char* kFavoriteFileName = "FavoriteCondition.xml";

// Appends one record element to the kind's list element of list 8, making
// the list element when the root has none. An unknown kind does nothing.
int32_t AppendFavorite(FavoriteKind kind, const FavoriteRecord& record);
// Fills the record from the k-th record element of the kind; 1 when list 8
// has no list element of the kind.
int32_t ReadFavorite(FavoriteKind kind, int k, FavoriteRecord* record);
// Record elements of the kind under list 8's root; 0 on any failure.
int CountFavorites(FavoriteKind kind);

// Reads the favourites file into gSettings->favoriteCounts and favorites;
// a missing or unreadable file gives counts of 0 and the result 0.
int32_t LoadFavorites(int index);
// LoadFavorites that also fills *setAside when the file existed but could not
// be read: it is then renamed as a damaged file (SetAsideDamagedFile), so
// that the next save of the favourites does not overwrite it.
int32_t LoadFavoritesFile(int index, SetAsideFile* setAside);
// Writes gSettings->favoriteCounts and favorites to the favourites file.
int32_t SaveFavorites(int index);

// Replaces the records of one kind; FavoriteSetSizeErr, with nothing
// changed, for more than ten.
int32_t SetFavorites(FavoriteKind kind, const FavoriteRecord* records, int count);

// Applies the tool (or media) favourites to the colour rows (target 0) or
// the layer rows (target 1): the target's assignment mode becomes tool (or
// media) per row, every row gets the default name, each row a favourite
// matches gets the favourite's name and moves to the end of the rows, in the
// order of the favourites. With exclusive set only the matched rows stay
// included. The media form then gives a row whose media is no longer in the
// current list the list's first media name. Another target does nothing.
int32_t ApplyToolFavorites(int target, int exclusive);
int32_t ApplyMediaFavorites(int target, int exclusive);

}  // namespace plexant
