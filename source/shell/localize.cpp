// Lookup of message keys in the language table.
#include "shell/localize.h"

#include <cstring>

#include "shell/settings_block.h"

namespace plexant {

const char* Localize(const char* key) {
    if (gSettings == nullptr || gSettings->languageTable == nullptr) return key;
    const auto* entries = static_cast<const LanguageEntry*>(gSettings->languageTable);
    for (int32_t i = 0; i < gSettings->languageCount; ++i)
        if (std::strcmp(entries[i].key, key) == 0) return entries[i].text;
    return key;
}

}  // namespace plexant
