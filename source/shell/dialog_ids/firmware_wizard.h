// The firmware wizard's item ids, as its rows (shell/dialog_layouts.cpp)
// number them.
#pragma once
#include <cstdint>

namespace plexant {

// The wizard's items (layout 19).
enum FirmwareWizardItem : int32_t {
    kWizardFinishItem = 1,
    kWizardBackItem = 3,
    kWizardNextItem = 4,
    kWizardBannerItem = 5,
    kWizardMessageItem = 6,
    kWizardEndTextItem = 7,
    kWizardLinkItem = 8,
    kWizardChooseItem = 9,
    kWizardPathItem = 10,
    kWizardPortItem = 11,
    kWizardExecuteItem = 12,
};

}  // namespace plexant
