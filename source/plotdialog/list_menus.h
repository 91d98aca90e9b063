// The three buttons beside the separation list: the list menu (item 168:
// include or exclude every row, per-row media or tool assignment on and off,
// the tool set-up dialog, one name for every row), the favourite
// registration (169) and the favourites menu (170).
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

void OnListMenuNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnRegisterFavoritesNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
void OnFavoritesMenuNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

// The caution that follows switching per-row assignment to `mode` (1 media,
// 2 tools) on the current model; 0 for none.
int32_t AssignmentCaution(int16_t mode);

}  // namespace plexant
