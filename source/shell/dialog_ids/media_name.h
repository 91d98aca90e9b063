// The media name dialog's item ids, as its rows (shell/dialog_layouts.cpp)
// number them.
#pragma once
#include <cstdint>

namespace plexant {

// The media name dialog's items (layout 9).
enum MediaNameItem : int32_t {
    kMediaNameOkItem = 1,
    kMediaNameCancelItem = 2,
    kMediaNameEditItem = 3,
};

}  // namespace plexant
