// The language file: any bytes as Language/English.tfd of a plug-in folder of
// its own; a table that loads answers every key it holds, every message is
// formatted within its buffer, and every text the plug-in fills with numbers
// (the progress lines, the tile title, the proposed media name) is formatted
// as its caller formats it, short and quickly: the run's time-out (ctest
// passes -timeout) catches a width that makes one text slow to make.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_plugin.h"
#include "shell/errors.h"
#include "plotdialog/tile_geometry.h"
#include "shell/localize.h"
#include "shell/progress.h"
#include "shell/text_format.h"
#include "support/temp_folder.h"

using namespace plexant;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::StartPlugin()) fuzz::Fail("start-up");
    static const plexant::testing::TempFolder made("plexant-fuzz-language");
    static const std::string folder = [] {
        std::filesystem::create_directories(made.File("Language"));
        return made.path();
    }();
    fuzz::WriteFile(folder + "/Language/English.tfd", data, size);
    standin::SetPluginFilePath(folder + "/OrventoPlexantAI.so");
    const int loaded = LoadLanguageFile("ENGLISH");
    if (!loaded && (gSettings->languageTable != nullptr || gSettings->languageCount != 0))
        fuzz::Fail("a table after a failed load");
    const auto* table = static_cast<const LanguageEntry*>(gSettings->languageTable);
    for (int32_t i = 0; i < gSettings->languageCount; ++i) {
        const LanguageEntry& entry = table[i];
        if (strnlen(entry.key, kLanguageKeyMax + 1) > kLanguageKeyMax ||
            strnlen(entry.text, kLanguageTextMax + 1) > kLanguageTextMax ||
            strnlen(entry.section, kLanguageSectionMax + 1) > kLanguageSectionMax)
            fuzz::Fail("a text beyond its limit");
        Localize(entry.key);
        KeyForText(entry.section, entry.text);
    }
    char text[512];
    for (int32_t code :
         {int32_t{ReadTimeOver}, int32_t{TomboSizeError}, int32_t{12345}, int32_t{LanguageFileNotFound}}) {
        FormatErrorText(code, text, sizeof text);
        if (std::memchr(text, '\0', sizeof text) == nullptr) fuzz::Fail("an unterminated message");
    }

    // A text of at most 511 bytes with at most three conversions of at most
    // 99 characters each.
    constexpr size_t kLongestFilledText = 1024;
    const std::string texts[] = {
        FormatLocalized(Localize("<kPlottingMsg>"), 2, 3, 100),
        FormatLocalized(Localize("<kFilePlotProgressMsg>"), 100),
        FormatLocalized(Localize("<kFWUDProgressMsg>"), 100),
    };
    for (const std::string& filled : texts)
        if (filled.size() > kLongestFilledText) fuzz::Fail("a progress text of unbounded length");
    for (const char* key : {"<kSortMsg>", "<kMakePlotDataMsg>"}) {
        PercentProgress progress(Localize(key));
        progress.Update(1, 2);
    }
    TileTitle(12, text, sizeof text);
    FormatWithInt(text, sizeof text, Localize("<kDefaultMedia>"), 7);
    return 0;
}
