// An earlier installation's media kept in the store, as the plot parameter
// dialog shows them, end to end: plexhost starts on a store that holds both
// legacy media lists, and each model's saved-condition popup lists its
// family's legacy media where that family had them, else the media of its
// default file (read as text from the file beside the plug-in).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/plexhost_plot.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

// One legacy record's 104 bytes as the block text of a --preference:
// name, tool, speed, press (16-bit) and an offset of 0.3 (a float), little-endian.
std::string LegacyRecordHex(const std::string& name, const std::string& tool) {
    std::string bytes(104, '\0');
    bytes.replace(0, name.size(), name);
    bytes.replace(64, tool.size(), tool);
    const unsigned char tail[] = {20, 0, 100, 0, 0x9A, 0x99, 0x99, 0x3E};  // 20, 100, 0.3f
    for (int i = 0; i < 8; ++i) bytes[96 + i] = static_cast<char>(tail[i]);
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) hex += std::string(1, kDigits[c >> 4]) + kDigits[c & 15];
    return hex;
}

// The entries of the parameter dialog's saved-condition popup (item 8), as
// --print-dialogs printed them.
std::string MediaPopup(const std::string& output) {
    const size_t run = output.find("dialog \"Plexant Plot Param Dialog\"");
    if (run == std::string::npos) return "(no dialog)";
    std::smatch m;
    const std::string rest = output.substr(run);
    if (!std::regex_search(rest, m, std::regex("\\n  item 8 ADM Popup List Type [^\\n]*? \\[([^\\n]*)\\]")))
        return "(no popup)";
    return std::regex_replace(m[1].str(), std::regex("\\*"), "");
}

// The media names of a default file beside the plug-in, as the popup lists them.
std::string DefaultMedia(const char* file) {
    const std::string text = ReadFile(std::string(PLEXANT_BIN_DIR) + "/" + file);
    static const std::regex kName("<Name>([^<]*)</Name>");
    std::string names;
    for (std::sregex_iterator m(text.begin(), text.end(), kName), end; m != end; ++m)
        names += (names.empty() ? "\"" : ", \"") + (*m)[1].str() + "\"";
    return names;
}

TEST(LegacyMediaPlexhost, EachModelListsItsFamilysLegacyMediaOrItsDefaultMedia) {
    TempFolder folder("plexant-legacy-media");
    const std::string script = folder.File("params.script");
    WriteFile(script,
              "dialog \"Plexant Plot Dialog\" click 9\n"
              "dialog \"Plexant Plot Param Dialog\" end 2\n"
              "dialog \"Plexant Plot Dialog\" end 2\n"
              "menu \"Plexant Plot\"\n");
    const std::string legacy =
        "--preference Plexant51 RovaMediaList bool 1 --preference Plexant51 RovaMediaCount "
        "int 1 --preference Plexant51 RovaMediaData block " +
        LegacyRecordHex("Old roll", "CT1") +
        " --preference Plexant51 TarnMediaList bool 1 --preference Plexant51 TarnMediaCount "
        "int 1 --preference Plexant51 TarnMediaData block " +
        LegacyRecordHex("Old flat", "2");
    const struct {
        const char* model;
        const char* media;  // the popup's entries; null: those of the default file
        const char* defaultFile;
    } cases[] = {
        {"<kRovaNSeries>", "\"Old roll\"", nullptr},
        {"<kTarnSeries>", "\"Old flat\"", nullptr},
        {"<kTarn3Milling>", nullptr, "DefaultTarn3MCondition.xml"},
        {"<kTarn3Cut>", "\"Old flat\"", nullptr},
        {"<kPella-ASeries>", nullptr, "DefaultPellaCondition.xml"},
        {"<kVell>", nullptr, "DefaultPellaCondition.xml"},
        {"<kRovaT3Series>", "\"Old roll\"", nullptr},
        {"<kPella-CSeries>", nullptr, "DefaultRovaPCCondition.xml"},
        {"<kPella-BSeries>", nullptr, "DefaultRovaPCCondition.xml"},
        {"<kTarnexR>", nullptr, "DefaultTarnexCondition.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const std::string run = folder.File(std::string("run-") + std::to_string(&c - cases));
        std::filesystem::create_directories(run + "/config");
        const EnvironmentFor environment({{"PLEXHOST_CONFIG_DIR", run + "/config"},
                                          {"PLEXANT_USER_DATA_DIR", run + "/user"},
                                          {"PLEXANT_COM_DIR", run + "/com"}});
        std::string output;
        const int status =
            RunPlexhost("--open '" PLEXANT_SOURCE_DIR "/examples/sticker_sheet.svg' --script '" + script +
                            "' --print-dialogs --preference Plexant51 Plotter string '" + c.model + "' " + legacy,
                        &output);
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(MediaPopup(output), c.media != nullptr ? std::string(c.media) : DefaultMedia(c.defaultFile));
    }
}

}  // namespace
}  // namespace plexant::testing
