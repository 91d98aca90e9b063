// One favourite assignment: the tool or media given to the artwork of one
// fill-and-stroke colour combination or of one layer. The records are held by
// value in the SettingsBlock, ten of each kind.
#pragma once
#include <cstdint>

namespace plexant {

// Kind of a favourite, as stored in "FavoriteApplyType" and in the favourites file.
enum class FavoriteKind : int16_t {
    ColorTool = 101,   // tool by colour
    ColorMedia = 102,  // media by colour
    LayerTool = 103,   // tool by layer
    LayerMedia = 104,  // media by layer
};

constexpr int kFavoriteKindCount = 4;  // kinds 101..104, in this order in the SettingsBlock arrays
constexpr int kFavoritesPerKind = 10;  // records kept of each kind

struct FavoriteRecord {
    char title[101];        // fill colour name (colour kinds) or layer title (layer kinds)
    char strokeTitle[101];  // stroke colour name; unused by the layer kinds
    char name[65];          // tool name or media name to assign
};

}  // namespace plexant
