// The language file reader, the language table and its lookups, and the
// choice of language from the host's locale.
#include "shell/localize.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "os/regular_file.h"
#include "os/user_folders.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/host_memory.h"
#include "shell/plugin_files.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "shell/text_copy.h"
#include "shell/text_format.h"

namespace plexant {

namespace {

constexpr const char* kLanguageFolder = "Language";
constexpr const char* kEnglish = "ENGLISH";

struct LanguageRow {
    const char* name;
    const char* file;
};

constexpr LanguageRow kLanguages[] = {
    {"ENGLISH", "English.tfd"},
    {"FRENCH", "French.tfd"},
    {"GERMAN", "German.tfd"},
    {"SPANISH", "Spanish.tfd"},
    {"ITALIAN", "Italian.tfd"},
    {"RUSSIAN", "Russian.tfd"},
    {"PORTUGUESE", "Portuguese.tfd"},
    {"KOREAN", "Korean.tfd"},
    {"JAPANESE", "Japanese.tfd"},
    {"SIMPLIFIEDCHINESE", "SimplifiedChinese.tfd"},
    {"TRADITIONALCHINESE", "TraditionalChinese.tfd"},
};

struct LocaleRow {
    const char* locale;
    const char* language;
};

// clang-format off
constexpr LocaleRow kLocales[] = {
    {"en_US", "ENGLISH"},  {"fr_FR", "FRENCH"},   {"de_DE", "GERMAN"},
    {"it_IT", "ITALIAN"},  {"es_ES", "SPANISH"},  {"ru_RU", "RUSSIAN"},
    {"pt_PT", "PORTUGUESE"}, {"ja_JP", "JAPANESE"}, {"ko_KR", "KOREAN"},
    {"zh_CN", "SIMPLIFIEDCHINESE"}, {"zh_TW", "TRADITIONALCHINESE"},
};
// clang-format on

const LanguageEntry* Entries() { return static_cast<const LanguageEntry*>(gSettings->languageTable); }
bool HasTable() { return gSettings != nullptr && gSettings->languageTable != nullptr; }

// The first entry of each key, so that a lookup does not scan the table. A
// table is known by its place, its length and three of its keys: a new table
// (a language loaded, or one put in place directly) gets a new index.
struct KeyIndex {
    const LanguageEntry* table = nullptr;
    int32_t count = -1;
    std::string sample[3];
    std::unordered_map<std::string_view, int32_t> first;

    static const char* SampleKey(const LanguageEntry* entries, int32_t count, int i) {
        return count > 0 ? entries[static_cast<int64_t>(count - 1) * i / 2].key : "";
    }
    bool Describes(const LanguageEntry* entries, int32_t n) const {
        if (entries != table || n != count) return false;
        for (int i = 0; i < 3; ++i)
            if (sample[i] != SampleKey(entries, n, i)) return false;
        return true;
    }
    void Build(const LanguageEntry* entries, int32_t n) {
        table = entries;
        count = n;
        for (int i = 0; i < 3; ++i) sample[i] = SampleKey(entries, n, i);
        first.clear();
        first.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) first.emplace(std::string_view(entries[i].key), i);  // the first one stays
    }
};

KeyIndex& TheKeyIndex() {
    static KeyIndex index;
    return index;
}

// The bytes of text kept in a field of at most `most` bytes: length, or
// less at a character boundary.
size_t KeptLength(const char* text, size_t length, size_t most) {
    return length <= most ? length : Utf8PrefixLength(text, most);
}

// "\n" becomes CR LF and "\t" a tab, in place; neither lengthens the text.
void ExpandEscapes(char* text) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (in[0] == '\\' && in[1] == 'n') {
            *out++ = '\r';
            *out++ = '\n';
            ++in;
        } else if (in[0] == '\\' && in[1] == 't') {
            *out++ = '\t';
            ++in;
        } else {
            *out++ = *in;
        }
    }
    *out = '\0';
}

// Reads the next line without its line end: LF, CR LF, or a CR alone (the
// line end of files saved the classic Mac way, which would otherwise read as
// one line). A CR at the start of a line is an empty line before it, so a
// header after it is still a header. A line longer than kLanguageLineMax
// characters is read to its end with its first kLanguageLineMax characters
// kept, and *tooLong is set. False at the end of the file.
bool ReadLine(std::FILE* file, char (&line)[kLanguageLineMax + 1], bool* tooLong) {
    size_t length = 0;
    *tooLong = false;
    int c = std::getc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getc(file)) {
        if (c == '\r') {
            const int next = std::getc(file);
            if (next != '\n' && next != EOF) std::ungetc(next, file);
            break;
        }
        if (length < kLanguageLineMax) {
            line[length++] = static_cast<char>(c);
        } else {
            *tooLong = true;
        }
    }
    line[length] = '\0';
    return true;
}

// Closes the file whatever way the reading ends.
struct FileCloser {
    std::FILE* file;
    ~FileCloser() {
        if (file != nullptr) std::fclose(file);
    }
};

// Bytes of each host block the entries' texts are kept in: room for many
// entries, and always for the longest.
constexpr size_t kTextBlockSize = 64 * 1024;
static_assert(kTextBlockSize > kLanguageKeyMax + kLanguageTextMax + 2);

// Where the reader keeps the texts of the entries, each by its size: host
// blocks that never move once made (so that entries point into them), filled
// one after another and listed in gSettings->languageTexts.
class TextStore {
public:
    // A NUL-terminated copy of length bytes of text, valid while the table is.
    char* Keep(const char* text, size_t length) {
        if (block_ == nullptr || used_ + length + 1 > kTextBlockSize) NewBlock();
        char* kept = block_ + used_;
        std::memcpy(kept, text, length);
        kept[length] = '\0';
        used_ += length + 1;
        return kept;
    }

private:
    // Listed before it is made, so that a failure leaves nothing unlisted.
    void NewBlock() {
        hostsdk::HostBlock block = nullptr;
        const int32_t index = gSettings->languageTextCount;
        AppendToBlockArray(&block, &gSettings->languageTexts, sizeof block, index);
        ++gSettings->languageTextCount;
        auto* listed = static_cast<hostsdk::HostBlock*>(gSettings->languageTexts) + index;
        RaiseIfError(sAIBlock->AllocateBlock(kTextBlockSize, listed));
        block_ = static_cast<char*>(*listed);
        used_ = 0;
    }

    char* block_ = nullptr;
    size_t used_ = 0;
};

// Interprets one line; raises LanguageFileNotFound for an entry without "=".
void ReadEntryLine(const char* line, const char** section, TextStore* texts) {
    if (std::strncmp(line, "<!--", 4) == 0) return;
    if (line[0] == '[') {
        const char* close = std::strchr(line, ']');
        const size_t length = close == nullptr ? std::strlen(line) : static_cast<size_t>(close - line + 1);
        *section = texts->Keep(line, KeptLength(line, length, kLanguageSectionMax));
        return;
    }
    if (line[0] != '<') return;
    const char* equals = std::strchr(line, '=');
    if (equals == nullptr) RaiseIfError(LanguageFileNotFound);
    const char* text = equals + 1;
    if (*text == '\0') return;

    LanguageEntry entry{*section, nullptr, nullptr};
    entry.key = texts->Keep(line, KeptLength(line, static_cast<size_t>(equals - line), kLanguageKeyMax));
    char* kept = texts->Keep(text, KeptLength(text, std::strlen(text), kLanguageTextMax));
    ExpandEscapes(kept);
    entry.text = kept;
    AppendToBlockArray(&entry, &gSettings->languageTable, sizeof entry, gSettings->languageCount);
    ++gSettings->languageCount;
}

// The lines the last load left out for their length (comments aside): how
// many, and the number of the first, from 1.
struct SkippedLines {
    int32_t count = 0;
    int32_t first = 0;
};
SkippedLines gSkippedLines;

// Reads the language's file into the table; 0, or the code of what failed
// (the table is then freed and empty).
int32_t ReadLanguageFile(const char* name) {
    TheKeyIndex() = KeyIndex{};  // the entries are read again
    gSkippedLines = SkippedLines{};
    FileCloser closer{nullptr};
    const int32_t code = CatchErrors([&] {
        char path[1024];
        RaiseIfError(LanguageFilePath(name, path, sizeof path));
        // Binary: line ends are handled by ReadLine, the same on every platform.
        // A pipe or a device in its place is no file: it could keep start-up waiting.
        if (OpenRegularFile(path, &closer.file) != 0) RaiseIfError(LanguageFileNotFound);

        FreeLanguageTable();
        TextStore texts;
        const char* section = "";
        char line[kLanguageLineMax + 1];
        bool tooLong = false;
        for (int32_t number = 1; ReadLine(closer.file, line, &tooLong); ++number) {
            const char* content = line;
            if (!tooLong) {
                ReadEntryLine(content, &section, &texts);
            } else if (std::strncmp(content, "<!--", 4) != 0) {
                if (gSkippedLines.count++ == 0) gSkippedLines.first = number;
            }
        }
        if (std::ferror(closer.file)) RaiseIfError(LanguageFileNotFound);
    });
    if (code != 0) FreeLanguageTable();
    return code;
}

// The loader's own alerts in English where the file loaded does not hold
// them: its texts may be what failed.
constexpr const char* kLineTooLongText =
    "Lines of the language file longer than 575 bytes were left out: %d in all, the first is line %d. Their texts "
    "show as their keys.";
constexpr const char* kNoEntryText =
    "The language file of Plexant holds no text that can be read (it may not be a text file, or not one in the "
    "form Plexant reads), so every text shows as its key. Install the language file again.";

const char* LocalizeOr(const char* key, const char* english) {
    const char* text = Localize(key);
    return text == key ? english : text;
}

// Tells the user what the last load left out, so that a translator finds
// it: a file that gave no entry at all, else the lines too long to read.
void ReportLoadedFile() {
    if (gSettings->languageCount == 0) {
        ShowErrorAlert(kNoEntryText);
        return;
    }
    if (gSkippedLines.count == 0) return;
    const std::string text = FormatLocalized(LocalizeOr("<kLanguageLineTooLongMsg>", kLineTooLongText),
                                             gSkippedLines.count, gSkippedLines.first);
    ShowErrorAlert(text.c_str());
}

}  // namespace

// ---- Lookups --------------------------------------------------------------------

const char* Localize(const char* key) {
    if (!HasTable()) return key;
    const LanguageEntry* entries = Entries();
    const int32_t count = gSettings->languageCount;
    KeyIndex& index = TheKeyIndex();
    if (!index.Describes(entries, count)) index.Build(entries, count);
    const auto found = index.first.find(std::string_view(key));
    if (found == index.first.end()) return key;
    return entries[found->second].text;
}

const char* KeyForText(const char* section, const char* text) {
    if (!HasTable()) return text;
    const LanguageEntry* entries = Entries();
    for (int32_t i = 0; i < gSettings->languageCount; ++i)
        if (std::strcmp(entries[i].section, section) == 0 && std::strcmp(entries[i].text, text) == 0)
            return entries[i].key;
    return text;
}

int CompareLocalized(const char* a, const char* b) {
    const int order = std::strcmp(Localize(a), Localize(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void CopyLocalized(char* buffer, size_t size, const char* key) {
    if (buffer == nullptr || size == 0) return;
    CopyUtf8Cut(buffer, size, Localize(key));
}

int IsJapaneseUi() { return gSettings != nullptr && std::strcmp(gSettings->language, "JAPANESE") == 0 ? 1 : 0; }

// ---- Choice of language ---------------------------------------------------------

int32_t LanguageFromHostLocale(char* name, size_t nameSize) {
    if (name == nullptr || nameSize == 0) return hostsdk::kBadParameterError;
    CopyUtf8Cut(name, nameSize, kEnglish);
    // A host without a locale query is taken as English.
    if (sAIUser == nullptr || sAIUser->GetLocaleName == nullptr) return 0;
    char locale[kLocaleNameSize] = "";
    const int32_t code = sAIUser->GetLocaleName(locale, sizeof locale);
    if (code != 0) return code;
    locale[sizeof locale - 1] = '\0';
    for (const LocaleRow& row : kLocales) {
        if (std::strcmp(locale, row.locale) == 0) {
            CopyUtf8Cut(name, nameSize, row.language);
            break;
        }
    }
    return 0;
}

const char* LanguageFileName(const char* name) {
    if (name == nullptr) return nullptr;
    for (const LanguageRow& row : kLanguages)
        if (std::strcmp(name, row.name) == 0) return row.file;
    return nullptr;
}

int32_t LanguageFilePath(const char* name, char* path, size_t pathSize) {
    if (path != nullptr && pathSize > 0) path[0] = '\0';
    const char* file = LanguageFileName(name);
    if (file == nullptr) return LanguageFileNotFound;
    char relative[64];
    const int32_t code = JoinPath(kLanguageFolder, file, relative, sizeof relative);
    if (code != 0) return code;
    return FileBesidePlugin(relative, path, pathSize);
}

int LoadLanguageFile(const char* name) { return ReadLanguageFile(name) == 0 ? 1 : 0; }

void FreeLanguageTable() {
    if (gSettings == nullptr) return;
    FreeBlock(gSettings->languageTable);
    gSettings->languageTable = nullptr;
    gSettings->languageCount = 0;
    const auto* texts = static_cast<const hostsdk::HostBlock*>(gSettings->languageTexts);
    for (int32_t i = 0; i < gSettings->languageTextCount; ++i) FreeBlock(texts[i]);
    FreeBlock(gSettings->languageTexts);
    gSettings->languageTexts = nullptr;
    gSettings->languageTextCount = 0;
}

int32_t InitLanguage() {
    return CatchErrors([] {
        char name[sizeof gSettings->language];
        RaiseIfError(LanguageFromHostLocale(name, sizeof name));
        if (ReadLanguageFile(name) != 0) {
            CopyUtf8Cut(name, sizeof name, kEnglish);
            // Without a language file only the fixed texts can be shown: the
            // folder's too long path says what is wrong, any other failure is "not found".
            const int32_t code = ReadLanguageFile(name);
            if (code != 0) RaiseIfError(code == PluginPathTooLong ? code : LanguageFileNotFound);
        }
        CopyUtf8Cut(gSettings->language, sizeof gSettings->language, name);
        ReportLoadedFile();
    });
}

}  // namespace plexant
