// The About dialog.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// The manual beside the plug-in, by UI language.
constexpr const char* kJapaneseManualFile = "取扱説明書.pdf";
constexpr const char* kEnglishManualFile = "Operation Manual(E).pdf";

// The modal About dialog ("About Dialog", layout 17); its ending item, or
// 0 after the not-available notice when this build has no dialog manager.
int32_t ShowAboutDialog();

}  // namespace plexant
