// The Join Path dialog's item ids, as its rows (shell/dialog_layouts.cpp)
// number them.
#pragma once
#include <cstdint>

namespace plexant {

// Items of the Join Path dialog.
enum JoinPathItem : int32_t {
    kJoinOkItem = 1,
    kJoinCancelItem = 2,
    kJoinRangeItem = 4,
};

}  // namespace plexant
