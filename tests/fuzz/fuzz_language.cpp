// The language file: any bytes as Language/English.tfd of a plug-in folder of
// its own; a table that loads answers every key it holds, and every message
// is formatted within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_plugin.h"
#include "shell/errors.h"
#include "shell/localize.h"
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
    if (!loaded && (gSettings->languageTable != nullptr || gSettings->languageCount != 0)) fuzz::Fail("a table after a failed load");
    const auto* table = static_cast<const LanguageEntry*>(gSettings->languageTable);
    for (int32_t i = 0; i < gSettings->languageCount; ++i) {
        const LanguageEntry& entry = table[i];
        if (std::memchr(entry.key, '\0', sizeof entry.key) == nullptr ||
            std::memchr(entry.text, '\0', sizeof entry.text) == nullptr ||
            std::memchr(entry.section, '\0', sizeof entry.section) == nullptr)
            fuzz::Fail("an unterminated field");
        Localize(entry.key);
        KeyForText(entry.section, entry.text);
    }
    char text[512];
    for (int32_t code : {int32_t{ReadTimeOver}, int32_t{TomboSizeError}, int32_t{12345}, int32_t{LanguageFileNotFound}}) {
        FormatErrorText(code, text, sizeof text);
        if (std::memchr(text, '\0', sizeof text) == nullptr) fuzz::Fail("an unterminated message");
    }
    return 0;
}
