// Localisation: the language file chosen from the host's locale, loaded into
// the language table (gSettings->languageTable, LanguageEntry records in file
// order, whose texts lie in the host blocks of gSettings->languageTexts), and
// the lookups of message keys and of texts back to keys.
//
// Language file format, line by line (a trailing CR LF or LF is dropped, and
// so is a leading CR; a line longer than kLanguageLineMax characters is left
// out, and the user is told when it is not a comment):
//   "<!--..."          a comment
//   "[SECTION]..."     the current section becomes the line up to its first "]"
//   "<key>=text"       an entry in the current section; "\n" in the text is
//                      CR LF and "\t" a tab; an empty text is skipped. A "<"
//                      line without "=" makes the whole file unusable.
//   anything else      ignored
// Sections and keys keep at most 63 bytes and texts 511, cut between characters.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plexant {

// One entry of the language table; each text is NUL-terminated.
struct LanguageEntry {
    const char* section;  // with its brackets, e.g. "[SETUP_DIALOG]"; empty before the first
    const char* key;      // with its angle brackets
    const char* text;
};

constexpr int kLanguageLineMax = 575;          // characters of a line that is read
constexpr size_t kLanguageSectionMax = 63;     // bytes kept of a section
constexpr size_t kLanguageKeyMax = 63;         // bytes kept of a key
constexpr size_t kLanguageTextMax = 511;       // bytes kept of a text
constexpr size_t kLocaleNameSize = 33;  // a host locale name and its terminator

// The text of the first entry with this key, or the key itself. Valid until
// the table is reloaded.
const char* Localize(const char* key);
// The key of the first entry with this section and text, or the text itself.
const char* KeyForText(const char* section, const char* text);
// Localize(a) against Localize(b), byte by byte: -1, 0 or 1.
int CompareLocalized(const char* a, const char* b);
// Localize(key) into buffer, cut on a character boundary to size-1 bytes and NUL-terminated.
void CopyLocalized(char* buffer, size_t size, const char* key);
// 1 when `language` is "JAPANESE", else 0 (also while there is no settings record).
int IsJapaneseUi();

// The language name ("ENGLISH", ...) of the host's locale into name; ENGLISH
// for a locale without a language file of its own. An error code.
int32_t LanguageFromHostLocale(char* name, size_t nameSize);
// The file name of a language name, e.g. "English.tfd"; null for an unknown name.
const char* LanguageFileName(const char* name);
// The full path of a language's file beside the plug-in; an error code.
int32_t LanguageFilePath(const char* name, char* path, size_t pathSize);
// Loads the language's file into the table: 1 when it was read, 0 when it
// could not be (the table is then freed and empty).
int LoadLanguageFile(const char* name);
// Sets gSettings->language and loads its table, falling back to English, and
// tells the user of lines it left out for their length. Raises
// LanguageFileNotFound when no file can be read, PluginPathTooLong when the
// plug-in's folder has too long a path for its files to be found. An error code.
int32_t InitLanguage();
// Frees the table and its texts; the table is then empty.
void FreeLanguageTable();

}  // namespace plexant
