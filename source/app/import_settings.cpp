// Import of the previous version's settings.
#include "app/import_settings.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/text_copy.h"
#include "shell/tool_defaults.h"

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

// The keys taken over as the old store kept them, by that store's type, in
// the order the old version copied them; what a key gets when the old store
// yields no value is its factory value (FactoryValue). "SortFlg" twice, as
// the old version copied it; "TomboShape" was a flag there.
constexpr const char* kBools[] = {
    "IPAddressCheck", "DispLayerOnly", "OpenPath", "LineWidth", "OtherCheck", "TomboRecog", "CutConditionCheck",
    "SheetRead", "HeadMove", "SheetFeed", "SortFlg", "Frame", "SortFlg", "CenterMark", "CornerMark", "Mirror",
    "OriginLock", "Separation", "TomboRepeatType", "AutoCut", "AutoCutLineCut", "HeadMoveOriginRenewal",
    "TomboShape", "TomboMakeFrame", "TilMark", "PlotSpeedEnable", "PlotPressEnable", "PlotOffsetEnable",
    "WeedDirection",
};

// "TomboHazaiRepeat" twice, as the old version copied it. "TarnexDefaultSpeed"
// is imported apart: the old store kept it as an integer, this version as a real.
constexpr const char* kInts[] = {
    "PortType", "TilBuildOrder", "TomboWidthRepeat", "TomboHeightRepeat", "TomboHazaiRepeat", "TomboHazaiRepeat",
    "TomboSecondSearchType", "CutConditionType", "PlotSpeed", "PlotPress", "WeedType", "WeedHorizontalDivide",
    "WeedVerticalDivide", "ShadowFunction", "RovaDefaultSpeed", "TarnDefaultSpeed",
};
constexpr const char* kIntsAfterTarnex[] = {"RovaDefaultPress", "TarnDefaultPress"};

constexpr const char* kReals[] = {
    "InitSheetWidth", "InitSheetHeight", "FrameMarginWidth", "FrameMarginHeight", "MarkSize", "HorizontalSpace",
    "VerticalSpace", "HeadMoveWidthAdder", "HeadMoveHeightAdder", "TrapSize", "TomboSize", "TomboLineWidth",
    "TilOverlap", "TilMarkSize", "TilCutMargin", "PlotOffset", "WeedWidthOffset", "WeedHeightOffset",
    "WeedWidthDistance", "WeedHeightDistance", "ShadowWidthOffset", "ShadowHeightOffset", "ShadowScale",
    "ShadowEdgeOffset", "ShadowEdgeMiterLimit", "AutoCutPosition", "RovaDefaultOffset", "TarnDefaultOffset",
};

// The per-family defaults, which the descriptor table leaves out, under the
// keys of the old store.
struct FamilyImport {
    const char* key;
    double factoryValue;
};

constexpr FamilyImport kFamilyKeys[] = {
    {"RovaDefaultSpeed", kFamilyFactorySpeed},    {"TarnDefaultSpeed", kFamilyFactorySpeed},
    {"RovaDefaultPress", kFamilyFactoryPress},    {"TarnDefaultPress", kFamilyFactoryPress},
    {"RovaDefaultOffset", kFamilyFactoryOffset},  {"TarnDefaultOffset", kFamilyFactoryOffset},
    {"TarnexDefaultSpeed", kTarnexFactorySpeed},
};

// The factory value of a Bool, Int or Real setting: its row of the descriptor
// table, or its family default. Every key of the lists above has one.
double FactoryValue(const char* key) {
    if (const SettingDescriptor* row = FindDescriptor(key)) {
        assert(row->hasFactoryValue && row->type != SettingType::Text);
        return row->type == SettingType::Real ? row->realValue : row->intValue;
    }
    for (const FamilyImport& row : kFamilyKeys)
        if (std::strcmp(row.key, key) == 0) return row.factoryValue;
    assert(!"an imported key without a factory value");
    return 0;
}

int32_t FactoryInt(const char* key) { return static_cast<int32_t>(FactoryValue(key)); }
float FactoryReal(const char* key) { return static_cast<float>(FactoryValue(key)); }

// Old tool names. The Japanese forms twice: in UTF-8, the encoding of this
// build's texts and language files (a store whose texts a Japanese file turns
// into keys holds them so), and as the CP932 bytes the old version wrote.
struct ToolName {
    const char* old;
    const char* code;
};

// clang-format off
constexpr ToolName kToolNames[] = {
    {"Pen", "PEN"},     {"ペン", "PEN"},        {"\x83\x79\x83\x93", "PEN"},
    {"Cutter", "CT1"},  {"カッター", "CT1"},    {"\x83\x4A\x83\x62\x83\x5E\x81\x5B", "CT1"},
    {"Cut1", "CT1"},    {"カッター1", "CT1"},   {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "1", "CT1"},
    {"Cut2", "CT2"},    {"カッター2", "CT2"},   {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "2", "CT2"},
    {"Cut3", "CT3"},    {"カッター3", "CT3"},   {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "3", "CT3"},
    {"Cut4", "CT4"},    {"カッター4", "CT4"},   {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "4", "CT4"},
    {"Cut5", "CT5"},    {"カッター5", "CT5"},   {"\x83\x4A\x83\x62\x83\x5E\x81\x5B" "5", "CT5"},
    {"Pin", "PIN"},     {"ピン", "PIN"},        {"\x83\x73\x83\x93", "PIN"},
    {"Half", "HLF"},    {"ハーフ", "HLF"},      {"\x83\x6E\x81\x5B\x83\x74", "HLF"},
};
// clang-format on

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
    int32_t speed = FactoryInt("TarnexDefaultSpeed");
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
            CopyUtf8Cut(text, size, row.code);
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
        for (const char* key : kBools) ImportBoolPref(key, FactoryInt(key));
        for (const char* key : kInts) ImportIntPref(key, FactoryInt(key));
        ImportTarnexSpeed();
        for (const char* key : kIntsAfterTarnex) ImportIntPref(key, FactoryInt(key));
        for (const char* key : kReals) ImportRealPref(key, FactoryReal(key));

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
