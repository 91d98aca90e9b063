// The language table and the lookup of message keys.
#pragma once

namespace plexant {

// One line of the language file.
struct LanguageEntry {
    char section[64];  // with its brackets, e.g. "[SETUP_DIALOG]"
    char key[64];      // with its angle brackets
    char text[512];
};

// The text of the first entry with this key, or the key itself.
const char* Localize(const char* key);

}  // namespace plexant
