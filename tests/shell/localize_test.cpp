// The language file: its reading rules, the lookups, the choice of language
// from the host's locale with its fall-backs, and hostile files.
#include "shell/localize.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "os/unopened_fifo.h"
#include "shell/errors.h"
#include "shell/text_format.h"
#include "support/language_entries.h"
#include "support/plugin_folder_fixture.h"

namespace plexant::testing {
namespace {

class LocalizeTest : public PluginFolderTest {
protected:
    // Starts with `english` as the English file; the suites stay held.
    void StartWith(const std::string& english) {
        WriteLanguageFile("English.tfd", english);
        ASSERT_EQ(Start(), 0);
        HoldSuites();
    }
};

TEST_F(LocalizeTest, LinesAreReadAsTheFormatSays) {
    const std::string longKey = "<k" + std::string(80, 'K') + ">";
    StartWith(
        "<!-- <kComment>=not an entry -->\n"
        "<kBeforeSection>=no section yet\n"
        "[SETUP_DIALOG] trailing words\n"
        "<kRovaSeries>=Rova series\n"
        "<kEmpty>=\n"
        "<kEscapes>=Line1\\nLine2\\tEnd\n"
        "plain text is ignored\n"
        "\r[HEAD_MOVE_DIALOG]\r\n"
        "<kWindows>=crlf text\r\n"
        "<kRovaSeries>=second of the same key\n"
        "[NO_CLOSE\n"
        "<kInOpenSection>=open\n"
        "[SHADOW_DIALOG]\n" +
        longKey + "=long key\n" +
        "<kLongText>=" + std::string(500, 'a') + "\n" +
        "<kFullLine>=" + std::string(575 - 12, 's') + "\n" +
        "<kLast>=no line end");

    const struct {
        std::string key;
        std::string text;
    } lookups[] = {
        {"<kRovaSeries>", "Rova series"},  // the first of two
        {"<kBeforeSection>", "no section yet"},
        {"<kEmpty>", "<kEmpty>"},  // an empty text is no entry
        {"<kComment>", "<kComment>"},
        {"<kEscapes>", "Line1\r\nLine2\tEnd"},
        {"<kWindows>", "crlf text"},
        {"<kInOpenSection>", "open"},
        {"<kLast>", "no line end"},
        {"<kMissing>", "<kMissing>"},
    };
    for (const auto& l : lookups) EXPECT_EQ(Localize(l.key.c_str()), l.text) << l.key;

    EXPECT_STREQ(KeyForText("[SETUP_DIALOG]", "Rova series"), "<kRovaSeries>");
    EXPECT_STREQ(KeyForText("[HEAD_MOVE_DIALOG]", "Rova series"), "Rova series");
    EXPECT_STREQ(KeyForText("[HEAD_MOVE_DIALOG]", "crlf text"), "<kWindows>");
    EXPECT_STREQ(KeyForText("[HEAD_MOVE_DIALOG]", "second of the same key"), "<kRovaSeries>");
    EXPECT_STREQ(KeyForText("[NO_CLOSE", "open"), "<kInOpenSection>");
    EXPECT_STREQ(KeyForText("", "no section yet"), "<kBeforeSection>");

    // Over-long keys and texts are cut to their limits.
    const auto* entries = static_cast<const LanguageEntry*>(gSettings->languageTable);
    bool sawLongKey = false;
    for (int32_t i = 0; i < gSettings->languageCount; ++i) {
        EXPECT_LE(std::strlen(entries[i].key), kLanguageKeyMax);
        if (std::strcmp(entries[i].text, "long key") == 0) {
            sawLongKey = true;
            EXPECT_EQ(std::string(entries[i].key), longKey.substr(0, 63));
            EXPECT_STREQ(entries[i].section, "[SHADOW_DIALOG]");
        }
    }
    EXPECT_TRUE(sawLongKey);
    EXPECT_EQ(std::string(Localize("<kLongText>")), std::string(500, 'a'));
    EXPECT_EQ(std::string(Localize("<kFullLine>")), std::string(511, 's'));
    EXPECT_STREQ(gSettings->language, "ENGLISH");
    EXPECT_TRUE(standin::Alerts().empty()) << "no line was too long";
}

// A text longer than its 511 bytes loses whole characters only.
TEST_F(LocalizeTest, LongTextsAreCutBetweenCharacters) {
    const struct {
        const char* key;
        std::string character;
        size_t count;  // with "<kN>=" a line of at most 575 bytes
        size_t kept;   // whole characters within 511 bytes
    } cases[] = {
        {"<k2>", "\u00e9", 285, 255},
        {"<k3>", "\u9078", 190, 170},
        {"<k4>", "\U0001F600", 142, 127},
        {"<k1>", "a", 570, 511},
    };
    std::string file;
    auto repeated = [](const std::string& character, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += character;
        return text;
    };
    for (const auto& c : cases) file += std::string(c.key) + "=" + repeated(c.character, c.count) + "\n";
    StartWith(file);
    for (const auto& c : cases) EXPECT_EQ(Localize(c.key), repeated(c.character, c.kept)) << c.key;
}

// Each entry takes the room of its own texts: a file of many short entries
// is held in not much more memory than the file.
TEST_F(LocalizeTest, EntriesAreKeptByTheirSize) {
    std::string file;
    for (int i = 0; i < 10000; ++i) file += "<k" + std::to_string(10000 + i) + ">=a short text\n";
    StartWith(file);
    EXPECT_STREQ(Localize("<k12345>"), "a short text");
    EXPECT_LE(standin::LiveHostBlockBytes(), 3 * file.size());
}

// Lookups follow the table that is in place now: one put there directly
// after the loaded one, one of the same length in the same memory changed
// in its keys, and the loaded one again.
TEST_F(LocalizeTest, LookupsFollowATableThatWasSwapped) {
    StartWith("<kA>=apple\n<kB>=banana\n<kC>=cherry\n");
    EXPECT_STREQ(Localize("<kB>"), "banana");
    const hostsdk::HostBlock loaded = gSettings->languageTable;
    const int32_t loadedCount = gSettings->languageCount;

    auto entry = [](const char* key, const char* text) { return MakeEntry("", key, text); };
    std::vector<LanguageEntry> own = {entry("<kB>", "first"), entry("<kD>", "date"), entry("<kB>", "second")};
    gSettings->languageTable = own.data();
    gSettings->languageCount = static_cast<int32_t>(own.size());
    const struct {
        const char* key;
        const char* text;
    } swapped[] = {{"<kB>", "first"}, {"<kD>", "date"}, {"<kA>", "<kA>"}};
    for (const auto& l : swapped) EXPECT_STREQ(Localize(l.key), l.text) << l.key;

    own = {entry("<kE>", "elder"), entry("<kB>", "berry"), entry("<kF>", "fig")};  // the same memory
    EXPECT_STREQ(Localize("<kE>"), "elder");
    EXPECT_STREQ(Localize("<kB>"), "berry");
    EXPECT_STREQ(Localize("<kD>"), "<kD>");

    gSettings->languageTable = loaded;
    gSettings->languageCount = loadedCount;
    EXPECT_STREQ(Localize("<kB>"), "banana");
    EXPECT_STREQ(Localize("<kE>"), "<kE>");
}

TEST_F(LocalizeTest, CopyAndCompareAreBoundedByTheDestination) {
    StartWith("<kA>=apple\n<kB>=banana\n<kSame>=apple\n<kCut>=カット\n");
    char small[4];
    CopyLocalized(small, sizeof small, "<kB>");
    EXPECT_STREQ(small, "ban");
    char cut[6];  // room for one and two thirds of a three-byte character
    CopyLocalized(cut, sizeof cut, "<kCut>");
    EXPECT_STREQ(cut, "カ") << "cut between characters";
    FormatWithInt(cut, sizeof cut, Localize("<kCut>"), 5);
    EXPECT_STREQ(cut, "カ") << "a text without a conversion is copied, cut between characters";
    char enough[16];
    CopyLocalized(enough, sizeof enough, "<kUnknown>");
    EXPECT_STREQ(enough, "<kUnknown>");
    EXPECT_EQ(CompareLocalized("<kA>", "<kB>"), -1);
    EXPECT_EQ(CompareLocalized("<kB>", "<kA>"), 1);
    EXPECT_EQ(CompareLocalized("<kA>", "<kSame>"), 0);
}

TEST_F(LocalizeTest, LanguageFollowsTheHostLocaleAndFallsBackToEnglish) {
    WriteEnglish();
    WriteLanguageFile("French.tfd", "<kRovaSeries>=Série Rova\n");
    WriteLanguageFile("German.tfd", "<kRovaSeries>=Rova-Serie\n<kNoEquals\n");  // unusable
    // clang-format off
    const struct {
        const char* locale;
        const char* language;
        const char* rova;
    } cases[] = {
        {"fr_FR", "FRENCH", "Série Rova"},
        {"de_DE", "ENGLISH", "Rova series"},   // its file is unusable
        {"ja_JP", "ENGLISH", "Rova series"},   // it has no file
        {"xx_YY", "ENGLISH", "Rova series"},   // no language of its own
        {"fr_FR.UTF-8", "ENGLISH", "Rova series"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        standin::SetHostLocale(c.locale);
        ASSERT_EQ(Start(), 0);
        EXPECT_STREQ(gSettings->language, c.language);
        EXPECT_STREQ(Localize("<kRovaSeries>"), c.rova);
        Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    }
    EXPECT_EQ(standin::LiveHostBlockCount(), 0);  // every refused table was freed
}

TEST_F(LocalizeTest, LocaleTableAndFileNames) {
    StartWith(kSmallEnglish);
    // clang-format off
    const char* locales[][2] = {
        {"en_US", "ENGLISH"}, {"fr_FR", "FRENCH"}, {"de_DE", "GERMAN"}, {"it_IT", "ITALIAN"},
        {"es_ES", "SPANISH"}, {"ru_RU", "RUSSIAN"}, {"pt_PT", "PORTUGUESE"}, {"ja_JP", "JAPANESE"},
        {"ko_KR", "KOREAN"}, {"zh_CN", "SIMPLIFIEDCHINESE"}, {"zh_TW", "TRADITIONALCHINESE"},
        {"pt_BR", "ENGLISH"}, {"", "ENGLISH"},
    };
    // clang-format on
    for (const auto& [locale, language] : locales) {
        standin::SetHostLocale(locale);
        char name[64];
        ASSERT_EQ(LanguageFromHostLocale(name, sizeof name), 0);
        EXPECT_STREQ(name, language) << locale;
        EXPECT_NE(LanguageFileName(language), nullptr);
    }
    EXPECT_STREQ(LanguageFileName("SIMPLIFIEDCHINESE"), "SimplifiedChinese.tfd");
    EXPECT_EQ(LanguageFileName("KLINGON"), nullptr);
    char path[600];
    ASSERT_EQ(LanguageFilePath("JAPANESE", path, sizeof path), 0);
    EXPECT_EQ(std::string(path), (folder_ / "Language" / "Japanese.tfd").string());
    EXPECT_EQ(LanguageFilePath("KLINGON", path, sizeof path), LanguageFileNotFound);

    standin::FailCall("AI User Suite.GetLocaleName", hostsdk::kBadParameterError);
    char name[64];
    EXPECT_EQ(LanguageFromHostLocale(name, sizeof name), hostsdk::kBadParameterError);
    EXPECT_STREQ(name, "ENGLISH");
}

// A line longer than a line can be is left out whole, whatever it holds (a
// key of any length), the lines after it are read, and the user is told
// which lines were left out; a long comment is no loss and goes unmentioned.
TEST_F(LocalizeTest, LinesLongerThanALineAreLeftOutAndTold) {
    StartWith("[ERROR]\n"
              "<kLanguageLineTooLongMsg>=%d lines left out, the first is line %d.\n"
              "<!-- " + std::string(1000, '-') + " -->\n"
              "<kFits>=" + std::string(575 - 8, 'f') + "\r\n"
              "<k" + std::string(10000, 'k') + ">=long key\n"
              "<kTooLong>=" + std::string(575 - 11 + 1, 't') + "\n"
              "<kAfter>=read on\n"
              "[" + std::string(600, 'S') + "]\n"
              "<kInLastSection>=still [ERROR]\n");
    EXPECT_STREQ(gSettings->language, "ENGLISH");
    EXPECT_EQ(std::strlen(Localize("<kFits>")), 511u);
    EXPECT_STREQ(Localize("<kTooLong>"), "<kTooLong>");
    EXPECT_STREQ(Localize("<kAfter>"), "read on");
    EXPECT_STREQ(KeyForText("[ERROR]", "still [ERROR]"), "<kInLastSection>");
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(standin::Alerts()[0].kind, "error");
    EXPECT_EQ(standin::Alerts()[0].text, "3 lines left out, the first is line 5.");
}

// A file saved with lone CR line ends (the classic Mac way) reads line by
// line as the others do.
TEST_F(LocalizeTest, LoneCarriageReturnsEndLines) {
    StartWith("<!-- classic -->\r[SETUP_DIALOG]\r<kRovaSeries>=Rova series\r\r<kErrorMsg>=Error %d.\r");
    EXPECT_STREQ(Localize("<kRovaSeries>"), "Rova series");
    EXPECT_STREQ(KeyForText("[SETUP_DIALOG]", "Rova series"), "<kRovaSeries>");
    EXPECT_STREQ(Localize("<kErrorMsg>"), "Error %d.");
    EXPECT_TRUE(standin::Alerts().empty());
}

// A file that gives no entry (not a text file, or not one of this form)
// says so in English, as do the loader's own alerts that the file loaded
// lacks: the file may be what failed.
TEST_F(LocalizeTest, AFileThatGivesNothingSaysSoInEnglish) {
    const struct {
        const char* name;
        std::string file;
        std::string alert;
    } cases[] = {
        {"UTF-16", std::string("\xFF\xFE<\0k\0A\0>\0=\0a\0\n\0", 16), "holds no text that can be read"},
        {"only comments", "<!-- nothing -->\n[ERROR]\n", "holds no text that can be read"},
        {"long lines only", std::string(600, 'x') + "\n<k" + std::string(600, 'k') + ">=x\n",
         "holds no text that can be read"},
        {"a long line without its alert's text", "<kA>=a\n<kB>=" + std::string(600, 'b') + "\n",
         "Lines of the language file longer than 575 bytes were left out: 1 in all, the first is line 2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (gSettings != nullptr) Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
        held_.reset();
        standin::ClearAlerts();
        StartWith(c.file);
        ASSERT_EQ(standin::Alerts().size(), 1u);
        EXPECT_NE(standin::Alerts()[0].text.find(c.alert), std::string::npos) << standin::Alerts()[0].text;
    }
}

// A named pipe, a folder or a device where the language file lies ends
// start-up at once with the built-in text, never waiting for a writer.
TEST_F(LocalizeTest, ANonFileInPlaceOfTheLanguageFileIsNotWaitedFor) {
    const std::filesystem::path english = folder_ / "Language" / "English.tfd";
    for (const char* kind : {"pipe", "folder", "device"}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(english);
        std::unique_ptr<UnopenedFifo> fifo;
        if (std::strcmp(kind, "pipe") == 0) fifo = std::make_unique<UnopenedFifo>(english.string());
        if (std::strcmp(kind, "folder") == 0) std::filesystem::create_directory(english);
        if (std::strcmp(kind, "device") == 0) std::filesystem::create_symlink("/dev/zero", english);
        standin::ClearAlerts();
        EXPECT_EQ(Start(), LanguageFileNotFound);
        if (fifo) {
            EXPECT_FALSE(fifo->ReaderWaited()) << "start-up waited on a pipe";
        }
        ASSERT_EQ(standin::Alerts().size(), 1u);
        EXPECT_EQ(standin::Alerts()[0].text, "The language file used by Plexant is not found.");
    }
}

TEST_F(LocalizeTest, WithoutAnyFileStartupFailsWithTheBuiltInText) {
    WriteLanguageFile("English.tfd", "<kBroken\n");
    EXPECT_EQ(Start(), LanguageFileNotFound);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(standin::Alerts()[0].text, "The language file used by Plexant is not found.");
    // The host sends no shut-down after a failed start-up: nothing is left allocated.
    EXPECT_EQ(gSettings, nullptr);
    EXPECT_EQ(standin::LiveNamedBlockCount(), 0);

    std::filesystem::remove(folder_ / "Language" / "English.tfd");
    standin::ClearAlerts();
    Send(hostsdk::kCallerSPInterface, hostsdk::kSelectorShutdown);
    EXPECT_EQ(Start(), LanguageFileNotFound);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_EQ(standin::Alerts()[0].text, "The language file used by Plexant is not found.");
}

// A plug-in folder whose path the host's file record cannot hold: the
// language file is there, but start-up can only say what keeps it from it.
TEST_F(LocalizeTest, PluginFolderWithTooLongAPathFailsStartupSayingSo) {
    WriteEnglish();
    std::filesystem::path deep = folder_;
    while (deep.string().size() < sizeof(hostsdk::PlatformFileSpec)) deep /= std::string(200, 'e');
    std::filesystem::create_directories(deep / "Language");
    std::filesystem::copy_file(folder_ / "Language" / "English.tfd", deep / "Language" / "English.tfd");
    standin::SetPluginFilePath((deep / "OrventoPlexantAI.so").string());
    EXPECT_EQ(Start(), PluginPathTooLong);
    ASSERT_EQ(standin::Alerts().size(), 1u);
    EXPECT_NE(standin::Alerts()[0].text.find("The path of the folder Plexant is installed in is too long"),
              std::string::npos)
        << standin::Alerts()[0].text;
    EXPECT_EQ(gSettings, nullptr);
}

// A file written to break the program: enormous lines, conversions in a
// format text, a text without a terminator at the end of the file.
TEST_F(LocalizeTest, HostileFileCanNeitherOverflowNorInjectConversions) {
    std::string hostile = "[" + std::string(100000, '[') + "\n";
    hostile += "<kHuge>=" + std::string(200000, 'v') + "\n";
    hostile += "<kErrorMsg>=%s%s%n%d" + std::string(500, '%') + "\n";
    hostile += "<kPercentN>=Done %n of %d\n";
    hostile += "<kTwoInts>=%d and %d\n";
    hostile += "<kTail>=" + std::string(100000, 'z');
    StartWith(hostile);

    char text[64];
    FormatErrorText(0x1234, text, sizeof text);  // no row: shown through "<kErrorMsg>"
    EXPECT_EQ(std::string(text), std::string("%s%s%n%d") + std::string(63 - 8, '%'));
    FormatWithInt(text, sizeof text, Localize("<kPercentN>"), 5);
    EXPECT_STREQ(text, "Done %n of %d");
    FormatWithInt(text, sizeof text, Localize("<kTwoInts>"), 5);
    EXPECT_STREQ(text, "%d and %d");
    EXPECT_STREQ(Localize("<kHuge>"), "<kHuge>");
    EXPECT_STREQ(Localize("<kTail>"), "<kTail>");
    const auto* entries = static_cast<const LanguageEntry*>(gSettings->languageTable);
    for (int32_t i = 0; i < gSettings->languageCount; ++i) {
        EXPECT_LE(std::strlen(entries[i].section), kLanguageSectionMax);
        EXPECT_LE(std::strlen(entries[i].key), kLanguageKeyMax);
        EXPECT_LE(std::strlen(entries[i].text), kLanguageTextMax);
    }
}

}  // namespace
}  // namespace plexant::testing
