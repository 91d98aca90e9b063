// The English language file as shipped: every line well formed, the popup
// choices in the sections their dialogs look them up in, texts unique where
// the reverse lookup needs it, formats with exactly their callers'
// conversions, and every message key the code uses present.
//
// The file is read with a small reader of its own, so a fault of the
// plug-in's reader cannot hide a fault of the file.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace plexant::testing {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxLineLength = 575;
constexpr size_t kMaxKeyLength = 63;      // with the angle brackets
constexpr size_t kMaxSectionLength = 63;  // with the square brackets
constexpr size_t kMaxTextLength = 511;

struct Entry {
    std::string section;
    std::string key;
    std::string text;
    int line = 0;
};

struct LanguageFile {
    std::string raw;
    std::vector<std::string> lines;
    std::vector<std::string> sectionHeaders;  // in file order, repeats kept
    std::vector<Entry> entries;
};

fs::path EnglishFilePath() {
    return fs::path(PLEXANT_SOURCE_DIR) / "resources" / "Language" / "English.tfd";
}

// Splits on LF only, so that a stray CR stays visible in its line.
LanguageFile ReadLanguageFile(const fs::path& path) {
    LanguageFile file;
    std::ifstream in(path, std::ios::binary);
    file.raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    size_t start = 0;
    while (start < file.raw.size()) {
        size_t end = file.raw.find('\n', start);
        if (end == std::string::npos) end = file.raw.size();
        file.lines.push_back(file.raw.substr(start, end - start));
        start = end + 1;
    }
    std::string section;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& line = file.lines[i];
        if (line.rfind("<!--", 0) == 0) continue;
        if (line.rfind("[", 0) == 0) {
            section = line.substr(0, line.find(']') + 1);
            file.sectionHeaders.push_back(section);
        } else if (line.rfind("<", 0) == 0) {
            const size_t equals = line.find('=');
            if (equals == std::string::npos) continue;  // reported by the format test
            file.entries.push_back({section, line.substr(0, equals), line.substr(equals + 1),
                                    static_cast<int>(i + 1)});
        }
    }
    return file;
}

const LanguageFile& English() {
    static const LanguageFile file = ReadLanguageFile(EnglishFilePath());
    return file;
}

// The text of the first entry with this key, or the key itself (as the
// plug-in shows a missing key).
std::string TextOf(const LanguageFile& file, const std::string& key) {
    for (const Entry& entry : file.entries) {
        if (entry.key == key) return entry.text;
    }
    return key;
}

// The conversions of a printf format, one letter each: 'd', 'f' or 's'; '?'
// for anything a caller never passes (%n, %x, length modifiers, '*', '$', a
// lone '%'). "%%" is no conversion.
std::string ConversionsOf(const std::string& text) {
    std::string found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        ++i;
        if (i < text.size() && text[i] == '%') continue;
        while (i < text.size() && std::string("-+ #0").find(text[i]) != std::string::npos) ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        }
        const char letter = i < text.size() ? text[i] : '\0';
        found += (letter == 'd' || letter == 'f' || letter == 's') ? letter : '?';
    }
    return found;
}

// The longest text a format can produce with int arguments.
size_t LongestResult(const std::string& format) {
    size_t length = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            ++length;
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
            length += 11;  // "-2147483648"
            ++i;
        } else {
            ++length;
        }
    }
    return length;
}

bool IsUpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsSectionChar(char c) { return IsUpperOrDigit(c) || c == '_'; }
bool IsKeyChar(char c) { return IsSectionChar(c) || (c >= 'a' && c <= 'z'); }

// Whether text is `open`, one or more characters `inner` takes, then `close`.
bool IsEnclosed(const std::string& text, char open, char close, bool (*inner)(char)) {
    if (text.size() < 3 || text.front() != open || text.back() != close) return false;
    for (size_t i = 1; i + 1 < text.size(); ++i)
        if (!inner(text[i])) return false;
    return true;
}

TEST(language_file, EveryLineIsACommentASectionOrAnEntry) {
    const LanguageFile& file = English();
    ASSERT_FALSE(file.raw.empty()) << EnglishFilePath();
    EXPECT_EQ(file.raw.back(), '\n') << "the last line ends with a line feed";

    bool sectionSeen = false;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& line = file.lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": " + line.substr(0, 60);
        EXPECT_LE(line.size(), kMaxLineLength) << where;
        for (char c : line) {
            ASSERT_TRUE(c >= 0x20 && c <= 0x7e) << where << " holds a byte that is not printable ASCII";
        }
        if (line.empty()) continue;
        EXPECT_NE(line.back(), ' ') << where << " ends in a blank";
        if (line.rfind("<!--", 0) == 0) continue;
        if (line[0] == '[') {
            EXPECT_TRUE(IsEnclosed(line, '[', ']', IsSectionChar)) << where;
            EXPECT_LE(line.size(), kMaxSectionLength) << where;
            sectionSeen = true;
            continue;
        }
        ASSERT_EQ(line[0], '<') << where << " is neither comment, section nor entry";
        const size_t equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << where << ": an entry without '=' voids the file";
        const std::string key = line.substr(0, equals);
        const std::string text = line.substr(equals + 1);
        EXPECT_TRUE(sectionSeen) << where << " comes before the first section";
        EXPECT_TRUE(IsEnclosed(key, '<', '>', [](char c) { return IsKeyChar(c) || c == '-'; })) << where;
        EXPECT_LE(key.size(), kMaxKeyLength) << where;
        EXPECT_FALSE(text.empty()) << where << ": an empty text is skipped";
        EXPECT_LE(text.size(), kMaxTextLength) << where;
        EXPECT_NE(text.front(), ' ') << where;
        for (size_t b = text.find('\\'); b != std::string::npos; b = text.find('\\', b + 2)) {
            const char next = b + 1 < text.size() ? text[b + 1] : '\0';
            EXPECT_TRUE(next == 'n' || next == 't') << where << ": a backslash starts only \\n or \\t";
        }
    }
}

// The popup lists whose choices are turned back into keys, with the section
// their dialog passes. Entries that are not keys stand as they are; "-" is a
// separator.
struct PopupList {
    const char* name;
    const char* section;
    std::vector<std::string> entries;
};

const std::vector<PopupList>& PopupLists() {
    // clang-format off
    static const std::vector<PopupList> lists = {
        {"128 models, Japanese UI", "[SETUP_DIALOG]",
         {"<kRovaT3Series>", "<kRovaT2>", "<kRovaN2Series>", "<kRovaQ1>", "<kRovaWSeries>", "<kRovaNSeries>",
          "<kRovaKSeries>", "<kRovaSeries>", "-", "<kPella-CSeries>", "<kPella-BSeries>", "<kPella-ASeries>",
          "<kVell>", "-", "<kTarnexR>", "<kTarn3Milling>", "<kTarn3Cut>", "<kTarn2Series>", "<kOskSeries>",
          "<kTarnSeries>", "-", "<kOtherPlotterLeft>", "<kOtherPlotterRight>"}},
        {"128 models, other UIs", "[SETUP_DIALOG]",
         {"<kRovaT3Series>", "<kRovaT2>", "<kRovaN2Series>", "<kRovaQ1>", "<kRovaQ2>", "<kRovaWSeries>",
          "<kRovaNSeries>", "<kRovaKSeries>", "<kRovaSeries>", "-", "<kPella-CSeries>", "<kPella-BSeries>",
          "<kPella-ASeries>", "<kVell>", "-", "<kTarnexR>", "<kTarn3Milling>", "<kTarn3Cut>", "<kTarn2Series>",
          "<kOskSeries>", "<kTarnSeries>"}},
        {"129 command language", "[SETUP_DIALOG]", {"<Korvel-1>", "<Korvel-2>", "<HP-GL>"}},
        {"133 data length", "[SETUP_DIALOG]", {"<k8bitsData>", "<k7bitsData>"}},
        {"134 parity", "[SETUP_DIALOG]", {"<kEvenParity>", "<kOddParity>", "<kNonParity>"}},
        {"135 handshake", "[SETUP_DIALOG]", {"<kHardHandshake>", "<kXonXoffHandshake>"}},
        {"136 approximation", "[SETUP_DIALOG]",
         {"<kLineApproximation>", "<kArcApproximation>", "<kSplineApproximation>"}},
        {"initial zoom radios", "[SETUP_DIALOG]",
         {"<kInitDispSheetSizeRadio>", "<kInitDispSheetWidthRadio>", "<kInitDispObjectSizeRadio>"}},
        {"162 unit", "[DIALOG_COMMON]", {"<kUnitCm>", "<kUnitMm>", "<kUnitInch>", "<kUnitPt>"}},
        {"170 head move width", "[HEAD_MOVE_DIALOG]", {"<kHeadMoveWidthOriginType>", "<kHeadMoveWidthMaxType>"}},
        {"171 head move height", "[HEAD_MOVE_DIALOG]",
         {"<kHeadMoveHeightOriginType>", "<kHeadMoveHeightMaxType>"}},
        {"172 corner join", "[SHADOW_DIALOG]", {"<kMiterJoinType>", "<kRoundJoinType>", "<kBevelJoinType>"}},
        {"173 flatbed tool", "[TOOL_SETUP_DIALOG]",
         {"1", "2", "3", "4", "5", "6", "<kMediaTarnToolPenText>", "<kMediaTarnToolSwivelText>",
          "<kMediaTarnToolThetaCutterText>", "<kMediaTarnToolRCutterText>", "<kMediaTarnToolRecCutterText>",
          "<kMediaTarnToolRollerText>"}},
        {"milling tool", "[TOOL_SETUP_DIALOG]", {"<kMediaTarnToolMillngText>"}},
        {"milling cut direction", "[TOOL_SETUP_DIALOG]", {"<kMediaUpCutText>", "<kMediaDownCutText>"}},
        {"divide-cut direction", "[TOOL_SETUP_DIALOG]", {"<kMediaOutToInText>", "<kMediaInToOutText>"}},
        {"divide-cut position", "[TOOL_SETUP_DIALOG]", {"<kMediaFromEndText>", "<kMediaFromStartText>"}},
        {"176 clamp pressure", "[CLAMP_PRESS_DIALOG]",
         {"<kClampPressHighType>", "<kClampPressMiddleType>", "<kClampPressLowType>"}},
        {"177 clamp pressure with off", "[CLAMP_PRESS_DIALOG]",
         {"<kClampPressHighType>", "<kClampPressMiddleType>", "<kClampPressLowType>", "<kClampPressOffType>"}},
    };
    // clang-format on
    return lists;
}

TEST(language_file, PopupChoicesSitInTheirSectionsWithUniqueTexts) {
    const LanguageFile& file = English();

    std::map<std::string, int> headerCount;
    for (const std::string& header : file.sectionHeaders) ++headerCount[header];
    for (const auto& [header, count] : headerCount) EXPECT_EQ(count, 1) << header << " is opened twice";

    // Within a section the reverse lookup takes the first equal text, so a
    // repeated text would turn a choice into the wrong key.
    std::map<std::pair<std::string, std::string>, std::string> keyOfText;
    std::map<std::string, std::string> textOfKey;
    for (const Entry& entry : file.entries) {
        auto [place, fresh] = keyOfText.emplace(std::make_pair(entry.section, entry.text), entry.key);
        EXPECT_TRUE(fresh) << entry.section << " gives \"" << entry.text << "\" to " << place->second << " and "
                           << entry.key;
        // The lookup by key takes the first entry in any section.
        auto [known, first] = textOfKey.emplace(entry.key, entry.text);
        EXPECT_TRUE(first || known->second == entry.text)
            << entry.key << " has different texts in two sections (line " << entry.line << ")";
    }

    for (const PopupList& list : PopupLists()) {
        EXPECT_EQ(headerCount.count(list.section), 1u) << list.section;
        std::set<std::string> shown;
        for (const std::string& choice : list.entries) {
            if (choice == "-") continue;
            if (choice[0] == '<') {
                bool inSection = false;
                for (const Entry& entry : file.entries) {
                    inSection = inSection || (entry.key == choice && entry.section == list.section);
                }
                EXPECT_TRUE(inSection) << list.name << ": " << choice << " is not in " << list.section;
            }
            const std::string text = choice[0] == '<' ? TextOf(file, choice) : choice;
            EXPECT_TRUE(shown.insert(text).second) << list.name << " shows \"" << text << "\" twice";
        }
    }
}

// Texts the code formats, with the conversions the caller passes (one letter
// each) and the buffer the result must fit (0: not bounded).
struct FormatKey {
    const char* key;
    const char* conversions;
    size_t maxResult;
};

// clang-format off
const FormatKey kFormatKeys[] = {
    {"<kErrorMsg>", "d", 127},            // the code, into a 128-byte message
    {"<kSortMsg>", "d", 0},               // percentage
    {"<kMakePlotDataMsg>", "d", 0},       // percentage
    {"<kFilePlotProgressMsg>", "d", 0},   // percentage
    {"<kFWUDProgressMsg>", "d", 0},       // percentage
    {"<kPlottingMsg>", "ddd", 0},         // copy number, copy count, percentage
    {"<kDefaultMedia>", "d", 64},         // proposed media name, a 64-character edit
    {"<kTileIDText>", "d", 103},          // tile title, cut at 103 characters
    {"<kLanguageLineTooLongMsg>", "dd", 0},  // lines left out: how many, the first one's number
    {"<kOpenFailedMsg>", "ss", 0},           // the file or address, the system's reason
    {"<kOpenerFailedMsg>", "ss", 0},         // the opener program, the system's reason
    {"<kFileNotReadableMsg>", "s", 0},       // the file
    {"<kFileReadFailedMsg>", "ss", 0},       // the file, the system's reason
    {"<kNotAFileMsg>", "s", 0},              // the file
    {"<kFileWriteFailedMsg>", "ss", 0},      // the file, the system's reason
    {"<kHotFolderWriteFailedMsg>", "ss", 0},  // the file, the system's reason
    {"<kUserDataWriteFailedMsg>", "ss", 0},   // the file, the system's reason
    {"<kHostWriteFailedMsg>", "s", 0},        // the file
    {"<kReservedCutColourMsg>", "s", 0},     // the colour's name
    {"<kPortNotPresentMenu>", "s", 0},       // the stored port's name
    {"<kConditionFileNoVersionMsg>", "s", 0},  // the file
    {"<kConditionListSetAsideMsg>", "ss", 0},  // the list's file, the name it was kept under
    {"<kFavoritesSetAsideMsg>", "ss", 0},      // the favorites file, the name it was kept under
    {"<kPortSettingsRefusedMsg>", "s", 0},   // the port's name
};
// clang-format on

TEST(language_file, FormatsCarryExactlyTheirCallersConversions) {
    const LanguageFile& file = English();
    std::map<std::string, const FormatKey*> formats;
    for (const FormatKey& format : kFormatKeys) {
        formats[format.key] = &format;
        bool present = false;
        for (const Entry& entry : file.entries) present = present || entry.key == format.key;
        EXPECT_TRUE(present) << format.key;
    }
    for (const Entry& entry : file.entries) {
        const auto format = formats.find(entry.key);
        const std::string found = ConversionsOf(entry.text);
        if (format == formats.end()) {
            // Shown as it stands: a '%' there could be taken for a conversion
            // by a later caller, so only "%%" may appear.
            EXPECT_EQ(found, "") << entry.key << "=" << entry.text;
            continue;
        }
        EXPECT_EQ(found, format->second->conversions) << entry.key << "=" << entry.text;
        if (format->second->maxResult != 0) {
            EXPECT_LE(LongestResult(entry.text), format->second->maxResult) << entry.key;
        }
    }
}

TEST(language_file, HoldsEveryMessageKeyTheCodeUses) {
    std::set<std::string> inFile;
    for (const Entry& entry : English().entries) inFile.insert(entry.key);

    // A message key is a 'k' and a capital or digit ("<kErrorMsg>", "<k8bitsData>"),
    // which keeps placeholders such as "<key>" in comments out.
    std::map<std::string, std::string> usedAt;  // key -> first file using it
    const fs::path sourceRoot = fs::path(PLEXANT_SOURCE_DIR) / "source";
    for (const auto& item : fs::recursive_directory_iterator(sourceRoot)) {
        const std::string extension = item.path().extension().string();
        if (!item.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(item.path(), std::ios::binary);
        const std::string code{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (size_t at = code.find("<k"); at != std::string::npos; at = code.find("<k", at + 1)) {
            size_t end = at + 2;
            if (end == code.size() || !IsUpperOrDigit(code[end])) continue;
            while (end < code.size() && IsKeyChar(code[end])) ++end;
            if (end < code.size() && code[end] == '>')
                usedAt.emplace(code.substr(at, end + 1 - at), fs::relative(item.path(), sourceRoot).string());
        }
    }
    ASSERT_FALSE(usedAt.empty()) << "no message key found under " << sourceRoot;
    for (const auto& [key, where] : usedAt) {
        EXPECT_EQ(inFile.count(key), 1u) << key << " (used in " << where << ") has no English text";
    }
}

}  // namespace
}  // namespace plexant::testing
