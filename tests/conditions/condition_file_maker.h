// Condition files of any length as users and earlier installations leave
// them: mixed and old tool names, repeated names, names that a unique suffix
// must cut inside a multibyte character, one to three rows per entry, raw or
// indented. The tests and the benchmarks make their lists with it.
#pragma once
#include <cstdio>
#include <string>

namespace plexant::testing {

enum class MadeFamily {
    RollCutter,  // Tool, Speed, Press, Offset
    FlatbedV1,   // as before version 2: Theta but no DivideCut
    FlatbedV2,   // with DivideCut in every row
};

// A whole file: the declaration, root with its version, and entries.
inline std::string MadeConditionFile(const char* root, const char* version, MadeFamily family, int entries,
                                     bool indented) {
    static const char* const kRollTools[] = {"CT1", "PIN", "HLF", "CT4", "CT5", "PEN", "CT2"};
    static const char* const kFlatbedTools[] = {"1", "2", "3", "11", "4", "5", "6"};
    constexpr int kToolCount = 7;
    // 63 bytes ending in two-byte letters, and 69 bytes: a unique suffix must cut them.
    const char* const kLongName = "Sandstrahlfolie über Glas – große Schaufenster, matt ÄÖÜ";
    const char* const kOverlongName = "Reflektierende Folie für Außenwerbung, glänzend – Größe ÄÖÜ";
    const char* entryBreak = indented ? "\n  " : "";
    const char* rowBreak = indented ? "\n    " : "";

    std::string file = "<?xml version=\"1.0\"?>";
    file += indented ? "\n" : "";
    file += std::string("<") + root + " version=\"" + version + "\">";
    char text[160];
    for (int i = 0; i < entries; ++i) {
        if (i % 7 == 3) std::snprintf(text, sizeof text, "Vinyl");
        else if (i % 29 == 9) std::snprintf(text, sizeof text, "Vinyl-1");
        else if (i % 13 == 5) std::snprintf(text, sizeof text, "%s", kLongName);
        else if (i % 31 == 12) std::snprintf(text, sizeof text, "%s", kOverlongName);
        else std::snprintf(text, sizeof text, "Media %05d", i % 50 == 20 ? i / 2 + 1 : i + 1);  // some repeat
        file += std::string(entryBreak) + "<CutCondition><Name>" + text + "</Name>";
        const int rows = 1 + i % 3;
        for (int r = 0; r < rows; ++r) {
            const int tool = (i + r) % kToolCount;
            std::snprintf(text, sizeof text, "<Speed>%d</Speed><Press>%d</Press><Offset>%s</Offset>", 20 + (i + r) % 11,
                          60 + (i * 7 + r) % 300, (i + r) % 4 == 0 ? "0.3F" : "0.300000");
            file += std::string(rowBreak) + "<Condition><Tool>" +
                    (family == MadeFamily::RollCutter ? kRollTools[tool] : kFlatbedTools[tool]) + "</Tool>" + text;
            if (family != MadeFamily::RollCutter)
                file += (i + r) % 5 == 0 ? "<Theta>Available=1,[0.5][0.0][-0.2][0.0][0.0][0.0]</Theta>"
                                         : "<Theta>Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]</Theta>";
            if (family == MadeFamily::FlatbedV2) file += "<DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut>";
            file += "</Condition>";
        }
        file += std::string(indented ? "\n  " : "") + "</CutCondition>";
    }
    file += std::string(indented ? "\n" : "") + "</" + root + ">";
    return file;
}

}  // namespace plexant::testing
