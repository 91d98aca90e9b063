// The settings block pointer, the descriptor table of the stored settings and
// the factory defaults.
#include "shell/settings_block.h"

#include <cassert>
#include <cstring>
#include <string>

#include "shell/tool_defaults.h"

namespace plexant {

SettingsBlock* gSettings = nullptr;

namespace {

// ---- Row builders: each checks at compile time that the field has the type
// its preference type needs.

constexpr SettingDescriptor MakeRow(const char* key, SettingType type, size_t offset, size_t size,
                                    bool hasFactoryValue) {
    return SettingDescriptor{key, type, offset, size, hasFactoryValue, 0, 0.0f, nullptr, {0, 0, 0}, {0, 0, 0, 0}};
}

template <typename Field>
constexpr SettingDescriptor IntRow(const char* key, SettingType type, size_t offset, bool has, int32_t value) {
    static_assert(std::is_same_v<Field, int32_t>, "Bool and Int settings are int32_t fields");
    SettingDescriptor row = MakeRow(key, type, offset, sizeof(Field), has);
    row.intValue = value;
    return row;
}

template <typename Field>
constexpr SettingDescriptor RealRow(const char* key, size_t offset, bool has, float value) {
    static_assert(std::is_same_v<Field, float>, "Real settings are float fields");
    SettingDescriptor row = MakeRow(key, SettingType::Real, offset, sizeof(Field), has);
    row.realValue = value;
    return row;
}

template <typename Field>
constexpr SettingDescriptor TextRow(const char* key, size_t offset, const char* value) {
    static_assert(std::is_array_v<Field> && std::is_same_v<std::remove_extent_t<Field>, char>,
                  "Text settings are char arrays");
    SettingDescriptor row = MakeRow(key, SettingType::Text, offset, sizeof(Field), true);
    row.textValue = value;
    return row;
}

template <typename Field>
constexpr SettingDescriptor ColourRow(const char* key, size_t offset, ColourRGB16 value) {
    static_assert(std::is_same_v<Field, ColourRGB16>, "Colour settings are ColourRGB16 fields");
    SettingDescriptor row = MakeRow(key, SettingType::Colour, offset, sizeof(Field), true);
    row.colourValue = value;
    return row;
}

template <typename Field>
constexpr SettingDescriptor RectRow(const char* key, size_t offset, hostsdk::IntRect value) {
    static_assert(std::is_same_v<Field, hostsdk::IntRect>, "Rect settings are IntRect fields");
    SettingDescriptor row = MakeRow(key, SettingType::Rect, offset, sizeof(Field), true);
    row.rectValue = value;
    return row;
}

template <typename Field>
constexpr SettingDescriptor ZeroBlockRow(const char* key, size_t offset) {
    return MakeRow(key, SettingType::Block, offset, sizeof(Field), true);
}

#define FIELD_TYPE(field) decltype(SettingsBlock::field)
#define FIELD_AT(field) offsetof(SettingsBlock, field)
#define BOOL_ROW(key, field, value) IntRow<FIELD_TYPE(field)>(key, SettingType::Bool, FIELD_AT(field), true, value)
#define BOOL_ROW_NO_FACTORY(key, field) IntRow<FIELD_TYPE(field)>(key, SettingType::Bool, FIELD_AT(field), false, 0)
#define INT_ROW(key, field, value) IntRow<FIELD_TYPE(field)>(key, SettingType::Int, FIELD_AT(field), true, value)
#define REAL_ROW(key, field, value) RealRow<FIELD_TYPE(field)>(key, FIELD_AT(field), true, value)
#define REAL_ROW_NO_FACTORY(key, field) RealRow<FIELD_TYPE(field)>(key, FIELD_AT(field), false, 0.0f)
#define TEXT_ROW(key, field, value) TextRow<FIELD_TYPE(field)>(key, FIELD_AT(field), value)
#define COLOUR_ROW(key, field, r, g, b) ColourRow<FIELD_TYPE(field)>(key, FIELD_AT(field), ColourRGB16{r, g, b})
#define RECT_ROW(key, field) RectRow<FIELD_TYPE(field)>(key, FIELD_AT(field), hostsdk::IntRect{0, 0, 0, 0})
#define BLOCK_ROW(key, field) ZeroBlockRow<FIELD_TYPE(field)>(key, FIELD_AT(field))
#define HISTORY_ROW(index)                                                                            \
    TextRow<char[kHotFolderPathWidth]>("DylOutputPathHistory" #index,                                 \
                                       FIELD_AT(dylOutputPathHistory) + (index) * kHotFolderPathWidth, "")

constexpr SettingDescriptor kDescriptors[] = {
    // 1. Shell and host
    BOOL_ROW("Setup", setup, 0),
    BOOL_ROW("MoveToCutLayerCaution", moveToCutLayerCaution, 1),
    BOOL_ROW("OnlineInfoCheck", onlineInfoCheck, 1),

    // 2. Plotter and communication
    TEXT_ROW("Plotter", plotter, "<kRovaSeries>"),
    TEXT_ROW("Command", command, "<Korvel-2>"),
    TEXT_ROW("StepSize", stepSize, "0.025mm"),
    TEXT_ROW("Approximation", approximation, "<kLineApproximation>"),
    TEXT_ROW("Port", port, "COM1"),
    TEXT_ROW("USBPort", usbPort, "Rova-N-00"),
    TEXT_ROW("LANPort", lanPort, ""),
    TEXT_ROW("IPAddress", ipAddress, ""),
    TEXT_ROW("Baudrate", baudrate, "9600bps"),
    TEXT_ROW("Baudrate384", baudrate384, "38400bps"),
    TEXT_ROW("Datalength", datalength, "<k8bitsData>"),
    TEXT_ROW("Parity", parity, "<kNonParity>"),
    TEXT_ROW("Handshake", handshake, "<kHardHandshake>"),
    INT_ROW("PortType", portType, 0),
    BOOL_ROW("IPAddressCheck", ipAddressCheck, 0),

    // 3. Settings-dialog preferences
    REAL_ROW("InitSheetWidth", initSheetWidth, 3685.0393f),
    REAL_ROW("InitSheetHeight", initSheetHeight, 5669.2915f),
    TEXT_ROW("InitDispType", initDispType, "<kInitDispSheetWidthRadio>"),
    BOOL_ROW("SheetRead", sheetRead, 1),
    BOOL_ROW("DispLayerOnly", dispLayerOnly, 1),
    BOOL_ROW("OpenPath", openPath, 1),
    BOOL_ROW("LineWidth", lineWidth, 1),
    BOOL_ROW("OtherCheck", otherCheck, 1),
    BOOL_ROW("TomboRecog", tomboRecog, 1),
    BOOL_ROW("CutConditionCheck", cutConditionCheck, 1),
    BOOL_ROW("FavoriteAutoApply", favoriteAutoApply, 0),
    INT_ROW("FavoriteApplyType", favoriteApplyType, 101),
    BOOL_ROW("FavoriteNonRegist", favoriteNonRegist, 0),
    TEXT_ROW("Unit", unit, "<kUnitMm>"),
    BOOL_ROW("HeadMove", headMove, 1),
    BOOL_ROW("SheetFeed", sheetFeed, 1),
    BOOL_ROW("SortFlg", sortFlg, 1),
    INT_ROW("SortType", sortType, 0),

    // 4. Plot layout and plot options
    REAL_ROW("FrameMarginWidth", frameMarginWidth, 28.346f),
    REAL_ROW("FrameMarginHeight", frameMarginHeight, 28.346f),
    REAL_ROW("HorizontalSpace", horizontalSpace, 28.346f),
    REAL_ROW("VerticalSpace", verticalSpace, 28.346f),
    BOOL_ROW("Frame", frame, 0),
    BOOL_ROW("CornerMark", cornerMark, 0),
    BOOL_ROW("CenterMark", centerMark, 0),
    BOOL_ROW("Mirror", mirror, 0),
    BOOL_ROW("OriginLock", originLock, 0),
    BOOL_ROW("Separation", separation, 0),
    RECT_ROW("DialogBounds", dialogBounds),
    REAL_ROW("MarkSize", markSize, 28.346f),
    BOOL_ROW("TilShowSize", tilShowSize, 0),
    REAL_ROW("TilOverlap", tilOverlap, 28.346457f),
    REAL_ROW("TilMarkSize", tilMarkSize, 56.692913f),
    BOOL_ROW("TilMark", tilMark, 1),
    REAL_ROW("TilCutMargin", tilCutMargin, 28.346457f),
    INT_ROW("TilBuildOrder", tilBuildOrder, 0),
    BOOL_ROW("TomboIDAuthenticateMode", tomboIDAuthenticateMode, 1),
    BOOL_ROW("TomboRepeatType", tomboRepeatType, 0),
    INT_ROW("TomboWidthRepeat", tomboWidthRepeat, 1),
    INT_ROW("TomboHeightRepeat", tomboHeightRepeat, 1),
    INT_ROW("TomboHazaiRepeat", tomboHazaiRepeat, 1),
    INT_ROW("TomboFirstSearchType", tomboFirstSearchType, 5),
    INT_ROW("TomboSecondSearchType", tomboSecondSearchType, 3),
    INT_ROW("TomboTarnSearchType", tomboTarnSearchType, 5),
    BOOL_ROW("TomboSizeAdjust", tomboSizeAdjust, 1),
    BOOL_ROW("TomboReverseMode", tomboReverseMode, 0),
    BOOL_ROW("TomboReverseType", tomboReverseType, 0),
    BOOL_ROW_NO_FACTORY("TomboReverseCutRepeatMode", tomboReverseCutRepeatMode),
    BOOL_ROW("AutoCut", autoCut, 0),
    INT_ROW("CutConditionType", cutConditionType, 0),
    TEXT_ROW("CutConditionName", cutConditionName, ""),
    TEXT_ROW("PlotTool", plotTool, "CT1"),
    INT_ROW("PlotSpeed", plotSpeed, 30),
    INT_ROW("PlotPress", plotPress, 100),
    REAL_ROW("PlotOffset", plotOffset, 0.3f),
    REAL_ROW_NO_FACTORY("PlotTarnexSpeed", plotTarnexSpeed),
    BOOL_ROW("PlotSpeedEnable", plotSpeedEnable, 1),
    BOOL_ROW("PlotPressEnable", plotPressEnable, 1),
    BOOL_ROW("PlotOffsetEnable", plotOffsetEnable, 1),
    BOOL_ROW("OptimizeStart", optimizeStart, 0),
    BOOL_ROW("OptimizeCutDirect", optimizeCutDirect, 1),
    BOOL_ROW("ReverseInOutSide", reverseInOutSide, 0),
    BOOL_ROW("ReverseOffset", reverseOffset, 0),
    BOOL_ROW("OffsetJointLength", offsetJointLength, 1),
    BOOL_ROW("MicroJoint", microJoint, 1),
    INT_ROW("MicroJointNumber", microJointNumber, 1),
    REAL_ROW("MicroJointLength", microJointLength, 3.0f),
    REAL_ROW("MicroJointHeight", microJointHeight, 1.0f),
    BOOL_ROW("MicroJointSuspend", microJointSuspend, 0),

    // 6. Head move and auto cut
    BOOL_ROW("HeadMoveOriginRenewal", headMoveOriginRenewal, 0),
    TEXT_ROW("HeadMoveWidthType", headMoveWidthType, "<kHeadMoveWidthOriginType>"),
    TEXT_ROW("HeadMoveHeightType", headMoveHeightType, "<kHeadMoveHeightMaxType>"),
    REAL_ROW("HeadMoveWidthAdder", headMoveWidthAdder, 0.0f),
    REAL_ROW("HeadMoveHeightAdder", headMoveHeightAdder, 28.346f),
    BOOL_ROW("AutoCutLineCut", autoCutLineCut, 1),
    REAL_ROW("AutoCutPosition", autoCutPosition, 28.346457f),
    TEXT_ROW("ClampPressPrint", clampPressPrint, "<kClampPressHighType>"),
    TEXT_ROW("ClampPressCutEnds", clampPressCutEnds, "<kClampPressHighType>"),
    TEXT_ROW("ClampPressCutInner", clampPressCutInner, "<kClampPressOffType>"),

    // 7. Artwork tools
    REAL_ROW("TrapSize", trapSize, 14.173228f),
    INT_ROW("TomboShape", tomboShape, 1),
    REAL_ROW("TomboSize", tomboSize, 28.346457f),
    REAL_ROW("TomboSquareSize", tomboSquareSize, 28.346457f),
    REAL_ROW("TomboLineWidth", tomboLineWidth, 1.1338583f),
    REAL_ROW("TomboFatLineWidth", tomboFatLineWidth, 1.7007874f),
    BOOL_ROW("TomboMakeFrame", tomboMakeFrame, 0),
    BOOL_ROW("TomboAddMarkInOut", tomboAddMarkInOut, 0),
    BOOL_ROW("TomboAddMarkSquare", tomboAddMarkSquare, 0),
    BOOL_ROW("TomboRoundFill", tomboRoundFill, 0),
    BOOL_ROW("TomboPatternInfo", tomboPatternInfo, 0),
    BLOCK_ROW("TomboPastPatternID", tomboPastPatternID),
    BOOL_ROW("TomboSeparation", tomboSeparation, 0),
    BOOL_ROW("TomboSepDirection", tomboSepDirection, 1),
    INT_ROW("TomboSeparationCount", tomboSeparationCount, 2),
    BOOL_ROW("TomboMidRevise", tomboMidRevise, 0),
    BOOL_ROW("TomboMidSepDirection", tomboMidSepDirection, 1),
    INT_ROW("TomboMidSeparationCount", tomboMidSeparationCount, 2),
    REAL_ROW("WeedWidthOffset", weedWidthOffset, 14.173228f),
    REAL_ROW("WeedHeightOffset", weedHeightOffset, 14.173228f),
    INT_ROW("WeedType", weedType, 0),
    INT_ROW("WeedHorizontalDivide", weedHorizontalDivide, 2),
    INT_ROW("WeedVerticalDivide", weedVerticalDivide, 2),
    REAL_ROW("WeedWidthDistance", weedWidthDistance, 141.73228f),
    REAL_ROW("WeedHeightDistance", weedHeightDistance, 141.73228f),
    BOOL_ROW("WeedDirection", weedDirection, 0),
    INT_ROW("ShadowFunction", shadowFunction, 0),
    COLOUR_ROW("ShadowColor", shadowColor, 32768, 32768, 32768),
    REAL_ROW("ShadowWidthOffset", shadowWidthOffset, 14.173228f),
    REAL_ROW("ShadowHeightOffset", shadowHeightOffset, 14.173228f),
    REAL_ROW("ShadowScale", shadowScale, 80.0f),
    REAL_ROW("ShadowEdgeOffset", shadowEdgeOffset, 14.173228f),
    TEXT_ROW("ShadowEdgeJoin", shadowEdgeJoin, "<kRoundJoinType>"),
    REAL_ROW("ShadowEdgeMiterLimit", shadowEdgeMiterLimit, 4.0f),
    REAL_ROW("JoinPathErrRange", joinPathErrRange, 0.14173229f),
    REAL_ROW("ExtractFrameOffset", extractFrameOffset, 2.8346457f),
    TEXT_ROW("ExtractFrameJoin", extractFrameJoin, "<kRoundJoinType>"),
    REAL_ROW("ExtractFrameMiterLimit", extractFrameMiterLimit, 4.0f),

    // 8. Cut preview
    BOOL_ROW("PVCutDirection", pvCutDirection, 1),
    COLOUR_ROW("PVCCWColor", pvCCWColor, 0, 0, 0),
    COLOUR_ROW("PVCWColor", pvCWColor, 65535, 0, 0),
    BOOL_ROW("PVArrow", pvArrow, 0),
    COLOUR_ROW("PVArrowColor", pvArrowColor, 0, 0, 65535),
    BOOL_ROW("PVStartPosition", pvStartPosition, 1),
    COLOUR_ROW("PVStartPositionColor", pvStartPositionColor, 0, 0, 65535),
    BOOL_ROW("PVEndPosition", pvEndPosition, 1),
    COLOUR_ROW("PVEndPositionColor", pvEndPositionColor, 65535, 32768, 0),
    BOOL_ROW("PVToolUp", pvToolUp, 0),
    COLOUR_ROW("PVToolUpColor", pvToolUpColor, 65535, 65535, 0),
    BOOL_ROW("PVCutOrder", pvCutOrder, 0),
    COLOUR_ROW("PVCutOrderColor", pvCutOrderColor, 0, 0, 0),
    BOOL_ROW("PVToolPosition", pvToolPosition, 1),
    COLOUR_ROW("PVToolPositionColor", pvToolPositionColor, 0, 65535, 0),
    BOOL_ROW("PVOriginal", pvOriginal, 1),
    COLOUR_ROW("PVOriginalColor", pvOriginalColor, 49152, 49152, 49152),
    INT_ROW("PVRate", pvRate, 4),

    // 9. Print-and-cut output
    TEXT_ROW("DylOutputPath", dylOutputPath, ""),
    HISTORY_ROW(0), HISTORY_ROW(1), HISTORY_ROW(2), HISTORY_ROW(3), HISTORY_ROW(4),
    HISTORY_ROW(5), HISTORY_ROW(6), HISTORY_ROW(7), HISTORY_ROW(8), HISTORY_ROW(9),
    TEXT_ROW("DylOutputUnit", dylOutputUnit, "<kUnitMm>"),
    REAL_ROW("DylOutputSheetWidth", dylOutputSheetWidth, 3685.0393f),
    REAL_ROW("DylOutputSheetHeight", dylOutputSheetHeight, 5669.2915f),
    REAL_ROW("DylOutputWidthMargin", dylOutputWidthMargin, 28.346f),
    REAL_ROW("DylOutputHeightMargin", dylOutputHeightMargin, 28.346f),
    BOOL_ROW("DylOutputSheetFeed", dylOutputSheetFeed, 1),
    BOOL_ROW("DylOutputAutoCut", dylOutputAutoCut, 1),
    BOOL_ROW("DylOutputClampPress", dylOutputClampPress, 0),
    INT_ROW("DylOutputWaitTime", dylOutputWaitTime, 0),
    RECT_ROW("DylOutputDialogBounds", dylOutputDialogBounds),
};

#undef FIELD_TYPE
#undef FIELD_AT
#undef BOOL_ROW
#undef BOOL_ROW_NO_FACTORY
#undef INT_ROW
#undef REAL_ROW
#undef REAL_ROW_NO_FACTORY
#undef TEXT_ROW
#undef COLOUR_ROW
#undef RECT_ROW
#undef BLOCK_ROW
#undef HISTORY_ROW

static_assert(sizeof(SettingsBlock::tomboPastPatternID) == 80);

// Every text factory value must leave room for its terminator.
constexpr bool TextFactoryValuesFit() {
    for (const SettingDescriptor& row : kDescriptors)
        if (row.type == SettingType::Text && std::char_traits<char>::length(row.textValue) >= row.size) return false;
    return true;
}
static_assert(TextFactoryValuesFit(), "a text factory value does not fit its field");

// Factory values of the per-family tool defaults, in the order they are set.
struct FamilyFactory {
    int index;
    const char* tool;
    bool hasRealSpeed;
    float realSpeed;
};

constexpr FamilyFactory kFamilyFactory[] = {
    {0, "CT1", false, 0.0f},
    {1, "1", false, 0.0f},
    {7, "1", true, 20.0f},
    {2, "<kMediaTarnToolMillngText>", false, 0.0f},
    {3, "1", false, 0.0f},
    {4, "CT1", false, 0.0f},
    {5, "CT1", false, 0.0f},
    {6, "CT1", false, 0.0f},
};
constexpr int32_t kFamilyFactorySpeed = 30;
constexpr int32_t kFamilyFactoryPress = 100;
constexpr float kFamilyFactoryOffset = 0.3f;

constexpr bool FamilyToolNamesFit() {
    for (const FamilyFactory& family : kFamilyFactory)
        if (std::char_traits<char>::length(family.tool) >= kDefaultToolNameWidth) return false;
    return true;
}
static_assert(FamilyToolNamesFit(), "a default tool name does not fit its field");

void WriteFactoryValue(unsigned char* base, const SettingDescriptor& row) {
    unsigned char* field = base + row.offset;
    switch (row.type) {
        case SettingType::Bool:
        case SettingType::Int:
            std::memcpy(field, &row.intValue, sizeof row.intValue);
            break;
        case SettingType::Real:
            std::memcpy(field, &row.realValue, sizeof row.realValue);
            break;
        case SettingType::Text:
            std::memcpy(field, row.textValue, std::strlen(row.textValue) + 1);  // fits: checked at compile time
            break;
        case SettingType::Colour:
            std::memcpy(field, &row.colourValue, sizeof row.colourValue);
            break;
        case SettingType::Rect:
            std::memcpy(field, &row.rectValue, sizeof row.rectValue);
            break;
        case SettingType::Block:
            std::memset(field, 0, row.size);
            break;
        case SettingType::Point:
            assert(!"no point setting has a factory value");
            break;
    }
}

}  // namespace

std::span<const SettingDescriptor> SettingDescriptors() { return kDescriptors; }

void SetFactoryDefaults() {
    assert(gSettings != nullptr);
    auto* base = reinterpret_cast<unsigned char*>(gSettings);
    for (const SettingDescriptor& row : kDescriptors)
        if (row.hasFactoryValue) WriteFactoryValue(base, row);

    gSettings->originX = 0.0f;
    gSettings->originY = 0.0f;
    gSettings->tileWidth = 3685.0393f;   // 1300 mm
    gSettings->tileHeight = 5669.2915f;  // 2000 mm
    gSettings->tileEqualDivision = 1;
    for (int32_t i = 0; i < 20; ++i) {
        gSettings->verticalTileLines[i] = static_cast<float>(i + 1) * gSettings->tileWidth;
        gSettings->horizontalTileLines[i] = static_cast<float>(i + 1) * gSettings->tileHeight;
    }

    for (const FamilyFactory& family : kFamilyFactory) {
        SetDefaultToolName(family.index, family.tool);
        SetDefaultSpeed(family.index, kFamilyFactorySpeed);
        SetDefaultPress(family.index, kFamilyFactoryPress);
        SetDefaultOffset(family.index, kFamilyFactoryOffset);
        if (family.hasRealSpeed) SetDefaultSpeedReal(family.index, family.realSpeed);
    }
}

}  // namespace plexant
