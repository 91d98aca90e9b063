// Language entries of a test's own, put in place of the loaded table: their
// texts are kept for the whole run and cut to the table's limits, as the
// loader keeps a file's.
#pragma once
#include <deque>
#include <string>

#include "shell/localize.h"
#include "shell/text_copy.h"

namespace plexant::testing {

// A copy of text, at most `most` bytes of it, that lives as long as the test program.
inline const char* KeptText(const std::string& text, size_t most) {
    static std::deque<std::string> kept;
    return kept.emplace_back(text.substr(0, Utf8PrefixLength(text.c_str(), most))).c_str();
}

inline LanguageEntry MakeEntry(const std::string& section, const std::string& key, const std::string& text) {
    return LanguageEntry{KeptText(section, kLanguageSectionMax), KeptText(key, kLanguageKeyMax),
                         KeptText(text, kLanguageTextMax)};
}

}  // namespace plexant::testing
