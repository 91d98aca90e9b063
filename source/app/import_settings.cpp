// Import of the previous version's settings.
#include "app/import_settings.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"

namespace plexant {

namespace {

// Keys of the layout that an invalid "WeedType" betrays.
constexpr const char* kIncompatibleKeys[] = {
    "RovaDefaultTool", "PortType", "TomboWidthRepeat", "TomboHeightRepeat", "TomboHazaiRepeat",
    "TomboFirstSearchType", "TomboSecondSearchType", "CutConditionType", "PlotSpeed", "PlotPress",
    "WeedType", "WeedHorizontalDivide", "WeedVerticalDivide", "WeedDirection", "WeedWidthOffset",
    "WeedHeightOffset", "WeedWidthDistance", "WeedHeightDistance", "ShadowFunction", "ShadowEdgeMiterLimit",
    "ShadowEdgeOffset", "ShadowScale", "ShadowHeightOffset", "ShadowWidthOffset", "ShadowEdgeJoin",
    "RovaDefaultSpeed", "TarnDefaultSpeed", "TarnexDefaultSpeed", "RovaDefaultPress", "TarnDefaultPress",
    "ShadowColor", "PlotTool", "AutoCut", "AutoCutLineCut", "AutoCutPosition",
};
static_assert(std::size(kIncompatibleKeys) == 35);

struct TextImport {
    const char* key;
    const char* section;  // null: copied as it is
};

constexpr TextImport kTexts[] = {
    {"Plotter", "[SETUP_DIALOG]"},
    {"Command", nullptr},
    {"StepSize", nullptr},
    {"Port", nullptr},
    {"USBPort", nullptr},
    {"Baudrate", nullptr},
    {"Baudrate384", nullptr},
    {"Datalength", "[SETUP_DIALOG]"},
    {"Parity", "[SETUP_DIALOG]"},
    {"Handshake", "[SETUP_DIALOG]"},
    {"InitDispType", "[SETUP_DIALOG]"},
    {"Unit", "[DIALOG_COMMON]"},
    {"HeadMoveWidthType", "[HEAD_MOVE_DIALOG]"},
    {"HeadMoveHeightType", "[HEAD_MOVE_DIALOG]"},
    {"CutConditionName", "[PLOT_PARAMS_DIALOG]"},
    {"ShadowEdgeJoin", "[SHADOW_DIALOG]"},
    {"TarnDefaultTool", nullptr},
    {"VersionNumber", nullptr},
};

struct IntImport {
    const char* key;
    int32_t defaultValue;
};

// "SortFlg" twice, as the old version copied it.
constexpr IntImport kBools[] = {
    {"IPAddressCheck", 0}, {"DispLayerOnly", 1}, {"OpenPath", 1}, {"LineWidth", 1},
    {"OtherCheck", 1}, {"TomboRecog", 1}, {"CutConditionCheck", 1}, {"SheetRead", 1},
    {"HeadMove", 1}, {"SheetFeed", 1}, {"SortFlg", 1}, {"Frame", 0},
    {"SortFlg", 1}, {"CenterMark", 0}, {"CornerMark", 0}, {"Mirror", 0},
    {"OriginLock", 0}, {"Separation", 0}, {"TomboRepeatType", 0}, {"AutoCut", 0},
    {"AutoCutLineCut", 1}, {"HeadMoveOriginRenewal", 0}, {"TomboShape", 1}, {"TomboMakeFrame", 0},
    {"TilMark", 1}, {"PlotSpeedEnable", 1}, {"PlotPressEnable", 1}, {"PlotOffsetEnable", 1},
    {"WeedDirection", 0},
};

// "TomboHazaiRepeat" twice, as the old version copied it. "TarnexDefaultSpeed"
// is imported apart: the old store kept it as an integer, this version as a real.
constexpr IntImport kInts[] = {
    {"PortType", 0}, {"TilBuildOrder", 0}, {"TomboWidthRepeat", 1}, {"TomboHeightRepeat", 1},
    {"TomboHazaiRepeat", 1}, {"TomboHazaiRepeat", 1}, {"TomboSecondSearchType", 3}, {"CutConditionType", 0},
    {"PlotSpeed", 30}, {"PlotPress", 100}, {"WeedType", 0}, {"WeedHorizontalDivide", 2},
    {"WeedVerticalDivide", 2}, {"ShadowFunction", 0}, {"RovaDefaultSpeed", 30}, {"TarnDefaultSpeed", 30},
};
constexpr IntImport kIntsAfterTarnex[] = {{"RovaDefaultPress", 100}, {"TarnDefaultPress", 100}};
constexpr int32_t kTarnexSpeedDefault = 20;

struct RealImport {
    const char* key;
    float defaultValue;
};

constexpr RealImport kReals[] = {
    {"InitSheetWidth", 3685.0393f}, {"InitSheetHeight", 5669.2915f},
    {"FrameMarginWidth", 28.346f}, {"FrameMarginHeight", 28.346f},
    {"MarkSize", 28.346f}, {"HorizontalSpace", 28.346f}, {"VerticalSpace", 28.346f},
    {"HeadMoveWidthAdder", 0.0f}, {"HeadMoveHeightAdder", 28.346f},
    {"TrapSize", 14.173228f}, {"TomboSize", 28.346457f}, {"TomboLineWidth", 1.1338583f},
    {"TilOverlap", 28.346457f}, {"TilMarkSize", 56.692913f}, {"TilCutMargin", 28.346457f},
    {"PlotOffset", 0.3f},
    {"WeedWidthOffset", 14.173228f}, {"WeedHeightOffset", 14.173228f},
    {"WeedWidthDistance", 141.73228f}, {"WeedHeightDistance", 141.73228f},
    {"ShadowWidthOffset", 14.173228f}, {"ShadowHeightOffset", 14.173228f},
    {"ShadowScale", 80.0f}, {"ShadowEdgeOffset", 14.173228f}, {"ShadowEdgeMiterLimit", 4.0f},
    {"AutoCutPosition", 28.346457f}, {"RovaDefaultOffset", 0.3f}, {"TarnDefaultOffset", 0.3f},
};

// Old tool names; the Japanese forms are CP932 bytes.
struct ToolName {
    const char* old;
    const char* code;
};

constexpr ToolName kToolNames[] = {
    {"Pen", "PEN"}, {"\x83\x79\x83\x93", "PEN"},                                 // ペン
    {"Cutter", "CT1"}, {"\x83\x4A\x83\x62\x83\x5E\x81\x5B", "CT1"},              // カッター
    {"Cut1", "CT1"}, {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "1", "CT1"},            // カッター1
    {"Cut2", "CT2"}, {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "2", "CT2"},
    {"Cut3", "CT3"}, {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "3", "CT3"},
    {"Cut4", "CT4"}, {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "4", "CT4"},
    {"Cut5", "CT5"}, {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "5", "CT5"},
    {"Pin", "PIN"}, {"\x83\x73\x83\x93", "PIN"},                                 // ピン
    {"Half", "HLF"}, {"\x83\x6E\x81\x5B\x83\x74", "HLF"},                        // ハーフ
};

// The old store names its language only by the width of its "Datalength" text.
constexpr size_t kEnglishDatalengthLength = 5;

int32_t ImportToolName(const char* key) {
    char text[kPrefTextCapacity] = "";
    const int32_t code = GetPreviousStringPref(key, text, sizeof text);
    if (code != 0) return code;
    NormalizeToolName(text, sizeof text);
    return PutStringPref(key, text);
}

int32_t ImportTarnexSpeed() {
    int32_t speed = kTarnexSpeedDefault;
    const int32_t code = GetPreviousIntPref("TarnexDefaultSpeed", &speed);
    if (code != 0) return code;
    return PutRealPref("TarnexDefaultSpeed", static_cast<float>(speed));
}

// One legacy media list ("Rova" or "Tarn"); raises UnknownError for a count
// outside 0..50.
void ImportMediaList(const char* family, bool normalizeTools) {
    char listKey[32];
    char countKey[32];
    char dataKey[32];
    std::snprintf(listKey, sizeof listKey, "%sMediaList", family);
    std::snprintf(countKey, sizeof countKey, "%sMediaCount", family);
    std::snprintf(dataKey, sizeof dataKey, "%sMediaData", family);

    int32_t present = 0;
    if (GetPreviousBoolPref(listKey, &present) != 0 || present == 0) return;
    PutBoolPref(listKey, present);
    int32_t count = 0;
    if (GetPreviousIntPref(countKey, &count) != 0) return;
    if (count < 0 || count > kLegacyMediaMaxCount) RaiseIfError(UnknownError);
    PutIntPref(countKey, count);
    if (count == 0) return;

    std::vector<unsigned char> records(static_cast<size_t>(count) * kLegacyMediaRecordSize);
    if (GetPreviousBlockPref(dataKey, records.data(), records.size()) != 0) return;
    if (normalizeTools) {
        for (int32_t i = 0; i < count; ++i) {
            // The field need not hold a terminator: bound the name to its width.
            char* field = reinterpret_cast<char*>(records.data()) + i * kLegacyMediaRecordSize + kLegacyMediaToolOffset;
            char tool[kLegacyMediaToolWidth + 1];
            std::memcpy(tool, field, kLegacyMediaToolWidth);
            tool[kLegacyMediaToolWidth] = '\0';
            char normalized[sizeof tool];
            std::memcpy(normalized, tool, sizeof tool);
            NormalizeToolName(normalized, sizeof normalized);
            if (std::strcmp(normalized, tool) != 0) {
                std::memset(field, 0, kLegacyMediaToolWidth);
                std::memcpy(field, normalized, std::strlen(normalized));
            }
        }
    }
    ReplaceBlockPref(dataKey, records.data(), records.size());
}

}  // namespace

void ResetSettingsIfWeedTypeInvalid() {
    int32_t weedType = 0;
    GetIntPref("WeedType", &weedType);
    if (weedType >= 0 && weedType <= 2) return;
    for (const char* key : kIncompatibleKeys) RemovePref(key);
}

int32_t ImportBoolPref(const char* key, int32_t defaultValue) {
    int32_t value = defaultValue;
    const int32_t code = GetPreviousBoolPref(key, &value);
    return code != 0 ? code : PutBoolPref(key, value);
}

int32_t ImportIntPref(const char* key, int32_t defaultValue) {
    int32_t value = defaultValue;
    const int32_t code = GetPreviousIntPref(key, &value);
    return code != 0 ? code : PutIntPref(key, value);
}

int32_t ImportRealPref(const char* key, float defaultValue) {
    float value = defaultValue;
    const int32_t code = GetPreviousRealPref(key, &value);
    return code != 0 ? code : PutRealPref(key, value);
}

int32_t ImportTextAsKey(const char* key, const char* section) {
    char text[kPrefTextCapacity] = "";
    const int32_t code = GetPreviousStringPref(key, text, sizeof text);
    if (code != 0) return code;
    return PutStringPref(key, section == nullptr ? text : KeyForText(section, text));
}

void NormalizeToolName(char* text, size_t size) {
    if (text == nullptr || size == 0) return;
    for (const ToolName& row : kToolNames) {
        if (std::strcmp(text, row.old) == 0) {
            std::snprintf(text, size, "%s", row.code);
            return;
        }
    }
}

int32_t ImportPreviousSettings() {
    ResetSettingsIfWeedTypeInvalid();

    char version[kPrefTextCapacity] = "";
    GetStringPref("VersionNumber", version, sizeof version);
    if (version[0] != '\0') return 0;
    version[0] = '\0';
    GetPreviousStringPref("VersionNumber", version, sizeof version);
    if (version[0] == '\0') return 0;

    char datalength[kPrefTextCapacity] = "";
    GetPreviousStringPref("Datalength", datalength, sizeof datalength);
    const char* language = std::strlen(datalength) == kEnglishDatalengthLength ? "ENGLISH" : "JAPANESE";
    if (LoadLanguageFile(language) == 0) return 0;

    return CatchErrors([] {
        for (const TextImport& text : kTexts) ImportTextAsKey(text.key, text.section);
        ImportToolName("PlotTool");
        ImportToolName("RovaDefaultTool");
        for (const IntImport& row : kBools) ImportBoolPref(row.key, row.defaultValue);
        for (const IntImport& row : kInts) ImportIntPref(row.key, row.defaultValue);
        ImportTarnexSpeed();
        for (const IntImport& row : kIntsAfterTarnex) ImportIntPref(row.key, row.defaultValue);
        for (const RealImport& row : kReals) ImportRealPref(row.key, row.defaultValue);

        ColourRGB16 shadow{32768, 32768, 32768};
        if (GetPreviousBlockPref("ShadowColor", &shadow, sizeof shadow) == 0)
            ReplaceBlockPref("ShadowColor", &shadow, sizeof shadow);
        hostsdk::IntRect bounds{0, 0, 0, 0};
        if (GetPreviousRectPref("DialogBounds", &bounds) == 0) PutRectPref("DialogBounds", bounds);

        ImportMediaList("Rova", true);
        ImportMediaList("Tarn", false);
    });
}

}  // namespace plexant
