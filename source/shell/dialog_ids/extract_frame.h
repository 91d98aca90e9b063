// The Extract Frame dialog's item ids, as its rows (shell/dialog_layouts.cpp)
// number them.
#pragma once
#include <cstdint>

namespace plexant {

// Items of the Extract Frame dialog.
enum ExtractFrameItem : int32_t {
    kFrameOkItem = 1,
    kFrameCancelItem = 2,
    kFrameOffsetItem = 3,
    kFrameJoinItem = 4,
    kFrameMiterLimitItem = 5,
    kFrameMiterLabelItem = 8,
};

}  // namespace plexant
