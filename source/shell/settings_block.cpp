// The settings block pointer, the descriptor table of the stored settings and
// the factory defaults.
// Divisions: row builders; holds; text choices; typed rows; the descriptor
// table and its checks; look-ups, holds and factory defaults.
#include "shell/settings_block.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>

#include "shell/dialog_builder.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/tool_defaults.h"

namespace plexant {

// Holds the descriptor table that ties setting keys to fields of the settings block by type, byte
// offset, factory value and permitted values. Constexpr builders make the rows, and static
// assertions check them while compiling. At run time SetFactoryDefaults writes the factory values
// through the rows, and HeldValue and HeldText bring a number or a text back to what its row
// permits. Several permitted sets depend on the plotter and command in *gSettings, so the pointer
// must be set first, and those two fields settled before StepSize, Approximation and the plot
// values, as the table's order has them.
SettingsBlock* gSettings = nullptr;

namespace {

// ---- Row builders: each checks at compile time that the field has the type
// its preference type needs.

constexpr SettingDescriptor MakeRow(const char* key, SettingType type, size_t offset, size_t size,
                                    bool hasFactoryValue) {
    // The typed builders fill in just the value member of their own type, so the rest has to be
    // initialised here: a constant table may hold no indeterminate member, and FactoryValuesHeld
    // reads intValue and range even of a text row.
    SettingDescriptor row{};  // no factory value, no hold
    row.key = key;
    row.type = type;
    row.offset = offset;
    row.size = size;
    row.hasFactoryValue = hasFactoryValue;
    return row;
}

// ---- Holds: the values a stored number may take, as the field's dialog item
// takes them. Lengths are points.

// clang-format off
constexpr double kPtPerMm = 2.834645669291339;
constexpr double kLongestPlot = 144566.92;   // 51 m, the plot dialog's largest length
constexpr double kLargestToolLength = 2834.6458;  // 1000 mm, the artwork tools' largest length
constexpr double kLargestMark = 85.042206;   // 30 mm (3 cm), the largest mark
constexpr double kLeastMark = 8.503908;      // 3 mm
// clang-format on

constexpr SettingDescriptor Amount(SettingDescriptor row, double least, double most) {
    // An amount outside the range moves to the nearer end: HeldValue turns a MicroJointNumber of
    // 25 into 10 and one of 0 into 1. least must not exceed most, since std::clamp is undefined
    // otherwise.
    row.hold = ValueHold::Amount;
    row.range = {least, most};
    return row;
}

// A choice has no nearest neighbour to move to, so a value outside the range, or one whose bit in
// choices is clear, becomes the row's factory value. Bit n stands for value n, which limits a mask
// to values from 0 to 31; a mask of 0 offers the whole range, so FavoriteApplyType can run from
// 101 to 104.
constexpr SettingDescriptor Choice(SettingDescriptor row, double least, double most, uint32_t choices = 0) {
    row.hold = ValueHold::Choice;
    row.range = {least, most};
    row.choices = choices;
    return row;
}

// For limits that are computed when asked for. row.range stays as MakeRow left it, so readers must
// go through HeldRange. FactoryValuesHeld skips such a row, so its factory value has to be matched
// to the limits by hand.
constexpr SettingDescriptor AmountNow(SettingDescriptor row, ValueRange (*rangeNow)()) {
    row.hold = ValueHold::Amount;
    row.rangeNow = rangeNow;
    return row;
}

// Reads the plotter field at the moment of the call, so the plot limits follow a changed plotter
// without a refresh step.
int PlotterFamily() { return ConditionListIndex(gSettings->plotter); }

// The plot parameter dialog's items 13, 16 and 19; the integer speed field
// takes the whole numbers of a real speed range.
ValueRange PlotSpeedRange() {
    // Rounding inwards gives whole limits inside the real range: 0.2 to 30 becomes 1 to 30. Were
    // 0.2 kept as the lower limit, a speed of 0 would be held to 0.2 and then cut back to 0 by the
    // cast in HoldPlotValues.
    const PlotValueRanges r = PlotValueRangesFor(PlotterFamily());
    return {std::ceil(r.speedMin), std::floor(r.speedMax)};
}
ValueRange PlotPressRange() {
    const PlotValueRanges r = PlotValueRangesFor(PlotterFamily());
    return {static_cast<double>(r.pressMin), static_cast<double>(r.pressMax)};
}
ValueRange PlotOffsetRange() {
    const PlotValueRanges r = PlotValueRangesFor(PlotterFamily());
    return {r.offsetMin, r.offsetMax};
}
// The lower limit is the double 0.2, while the float 0.2f widens to about 0.200000003, so a stored
// speed of 0.2 lies inside the range and is not altered.
ValueRange PlotTarnexSpeedRange() { return {0.2, 30.0}; }
// The register-mark page's items 129 and 130.
ValueRange MarkRepeatRange() { return {1.0, IsRollFedModel() != 0 ? 9999.0 : 99.0}; }

// choices is a function because popup lists and the current model are known at run time, not while
// compiling. Such a row is meant for HeldText; HeldValue would test a number against a range that
// this builder does not set.
constexpr SettingDescriptor TextChoice(SettingDescriptor row, TextChoices (*choices)()) {
    row.hold = ValueHold::Choice;
    row.textChoices = choices;
    return row;
}

// ---- Text choices: what the popup or the radios that edit a text offer, in
// the set-up dialog by the model and dialect shown there (read before).

// A popup list's rows; any other text becomes the factory value.
template <int32_t List>
TextChoices ListChoices() {
    // The null fallback sends HeldText to the row's textValue. That factory text should itself be
    // in the list, or HeldText would yield a text that the popup does not offer.
    return {PopupListRows(List), nullptr};
}

// These are stored keys, not display texts, and are compared byte for byte, angle brackets
// included. A spelling that differs from the one in the table or the popup lists would fail the
// strcmp.
constexpr const char* kLine = "<kLineApproximation>";
constexpr const char* kSpline = "<kSplineApproximation>";
constexpr const char* kKorvel1 = "<Korvel-1>";
constexpr const char* kKorvel2 = "<Korvel-2>";
constexpr const char* kHpgl = "<HP-GL>";

bool IsModelKey(const char* text, ModelKey* model) {
    // *model is written on a match alone, so callers must test the result before they use it. The
    // cast needs the ModelKey values to run from 0 to kModelKeyCount - 1 without gaps.
    for (int i = 0; i < kModelKeyCount; ++i)
        if (std::strcmp(ModelKeyText(static_cast<ModelKey>(i)), text) == 0) {
            *model = static_cast<ModelKey>(i);
            return true;
        }
    return false;
}

// Every model key, whichever of them the UI's model popup lists.
TextChoices ModelChoices() {
    // Built on the first call and kept for the life of the program, since the returned pointer
    // must outlast this function. The one extra element holds the empty text that ends the list;
    // HeldText has no count to go by.
    static const auto keys = [] {
        std::array<const char*, kModelKeyCount + 1> texts{};
        for (int i = 0; i < kModelKeyCount; ++i) texts[i] = ModelKeyText(static_cast<ModelKey>(i));
        texts[kModelKeyCount] = "";
        return texts;
    }();
    return {keys.data(), nullptr};
}

// The languages a stored Command may hold for the model, whatever the UI's
// popup lists (the set-up dialog shows a held one its list lacks as an entry
// of its own): a roll cutter of the Rova line either Korvel language, the
// other-plotter keys HP-GL or Korvel-2, every other model Korvel-2.
TextChoices CommandChoices() {
    // Static for the same reason as the model keys: the result points into these arrays after the
    // return. Each array must keep its closing empty text.
    static constexpr const char* kRovaLine[] = {kKorvel1, kKorvel2, ""};
    static constexpr const char* kOther[] = {kHpgl, kKorvel2, ""};
    static constexpr const char* kNewer[] = {kKorvel2, ""};
    ModelKey model{};
    // An unknown plotter text is treated like a newer model. Testing this first also keeps the
    // zero-initialised model out of the next comparison, where key 0 would count as a roll cutter
    // of the Rova line.
    if (!IsModelKey(gSettings->plotter, &model)) return {kNewer, kKorvel2};
    // Relies on the order of ModelKey: the keys up to and including RovaT3 get both Korvel
    // languages, so a model inserted among them joins this group without a change here.
    if (model <= ModelKey::RovaT3) return {kRovaLine, kKorvel2};
    // The fallback differs from the row's factory text: a Korvel-1 left over from a Rova cutter
    // becomes HP-GL for these two keys, not Korvel-2.
    if (model == ModelKey::OtherPlotterLeft || model == ModelKey::OtherPlotterRight) return {kOther, kHpgl};
    return {kNewer, kKorvel2};
}

// The step sizes of the dialect, as shown.
TextChoices StepSizeChoices() {
    // The fallback belongs to the dialect and takes precedence over the row's factory text, so
    // under Korvel-1 a step size that list 140 lacks becomes 0.05mm. After a change of command the
    // step size has to be held again, as it may come from the other dialect's list.
    if (std::strcmp(gSettings->command, kKorvel1) == 0) return {PopupListRows(140), "0.05mm"};
    if (std::strcmp(gSettings->command, kKorvel2) == 0) return {PopupListRows(141), "0.025mm"};
    // Reached for HP-GL and for a command that equals neither Korvel text. With no fallback given,
    // an unlisted step size becomes the factory text, 0.025mm.
    return {PopupListRows(130), nullptr};
}

// The approximations of the dialect and model: in Korvel-2 spline alone for the
// milling model, all three for the flatbed cutters, else line and arc; in
// HP-GL line alone.
TextChoices ApproximationChoices() {
    // The command is tested before the model because the lists outside Korvel-2 apply whatever
    // plotter is set; the model matters in Korvel-2 alone.
    if (std::strcmp(gSettings->command, kKorvel1) == 0) return {PopupListRows(142), kLine};
    if (std::strcmp(gSettings->command, kKorvel2) != 0) return {PopupListRows(144), kLine};
    ModelKey model{};
    const bool known = IsModelKey(gSettings->plotter, &model);
    // known guards the comparisons, since an unmatched plotter leaves model at key 0, which says
    // nothing about the machine. The milling model needs a fallback of its own, because the
    // factory text is the line approximation.
    if (known && model == ModelKey::Tarn3Milling) return {PopupListRows(143), kSpline};
    if (known && (model == ModelKey::Tarn || model == ModelKey::TarnexR || model == ModelKey::Tarn2 ||
                  model == ModelKey::Tarn3Cut || model == ModelKey::Osk))
        return {PopupListRows(136), kLine};
    return {PopupListRows(142), kLine};
}

// The plot dialog's initial zoom, the set-up dialog's radios 41 to 43.
TextChoices InitDispChoices() {
    // HeldText falls back to the factory text, the sheet-width radio, which must therefore stay in
    // this list. The order is free, since entries are matched by text and not by position.
    static constexpr const char* kTypes[] = {"<kInitDispSheetSizeRadio>", "<kInitDispSheetWidthRadio>",
                                             "<kInitDispObjectSizeRadio>", ""};
    return {kTypes, nullptr};
}

// ---- Typed rows: a row of each preference type for a field of its type.

template <typename Field>
constexpr SettingDescriptor IntRow(const char* key, SettingType type, size_t offset, bool has, int32_t value) {
    // The row keeps an offset and no typed pointer, so this is the place where a wrong field type
    // shows. Without it a float field would compile, and WriteFactoryValue would copy the bytes of
    // an int32_t over it.
    static_assert(std::is_same_v<Field, int32_t>, "Bool and Int settings are int32_t fields");
    SettingDescriptor row = MakeRow(key, type, offset, sizeof(Field), has);
    row.intValue = value;
    return row;
}

template <typename Field>
constexpr SettingDescriptor RealRow(const char* key, size_t offset, bool has, float value) {
    // The value is a float from here on, so FactoryValuesHeld compares the rounded number with the
    // double limits, not the decimal written in the table.
    static_assert(std::is_same_v<Field, float>, "Real settings are float fields");
    SettingDescriptor row = MakeRow(key, SettingType::Real, offset, sizeof(Field), has);
    row.realValue = value;
    return row;
}

template <typename Field>
constexpr SettingDescriptor TextRow(const char* key, size_t offset, const char* value) {
    // An array is required so that sizeof gives the capacity. For a char pointer it would give the
    // pointer's size, and the factory text would be copied over the pointer itself.
    static_assert(std::is_array_v<Field> && std::is_same_v<std::remove_extent_t<Field>, char>,
                  "Text settings are char arrays");
    // The size counts the terminator, so the longest text the field can hold has size - 1
    // characters.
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
    // A block carries no value of its own: the factory state is size zero bytes, which must be a
    // valid state for the field. The field's type is not checked here.
    return MakeRow(key, SettingType::Block, offset, sizeof(Field), true);
}

// clang-format off
#define FIELD_TYPE(field) decltype(SettingsBlock::field)
// offsetof is guaranteed for standard-layout types, so SettingsBlock must stay one; a virtual
// function or data members of mixed access would break that.
#define FIELD_AT(field) offsetof(SettingsBlock, field)
// Naming the field once yields both its type and its offset, so the two cannot disagree. The key
// is a separate text that nothing compares with the field's name.
#define BOOL_ROW(key, field, value) IntRow<FIELD_TYPE(field)>(key, SettingType::Bool, FIELD_AT(field), true, value)
// SetFactoryDefaults passes such a row by, so the field keeps what it held before the reset and
// the 0 given here is not written.
#define BOOL_ROW_NO_FACTORY(key, field) IntRow<FIELD_TYPE(field)>(key, SettingType::Bool, FIELD_AT(field), false, 0)
#define INT_ROW(key, field, value) IntRow<FIELD_TYPE(field)>(key, SettingType::Int, FIELD_AT(field), true, value)
#define REAL_ROW(key, field, value) RealRow<FIELD_TYPE(field)>(key, FIELD_AT(field), true, value)
// Having no factory value does not lift the hold: PlotTarnexSpeed is still clamped to 0.2 to 30 by
// HeldValue.
#define REAL_ROW_NO_FACTORY(key, field) RealRow<FIELD_TYPE(field)>(key, FIELD_AT(field), false, 0.0f)
#define TEXT_ROW(key, field, value) TextRow<FIELD_TYPE(field)>(key, FIELD_AT(field), value)
#define COLOUR_ROW(key, field, r, g, b) ColourRow<FIELD_TYPE(field)>(key, FIELD_AT(field), ColourRGB16{r, g, b})
#define RECT_ROW(key, field) RectRow<FIELD_TYPE(field)>(key, FIELD_AT(field), hostsdk::IntRect{0, 0, 0, 0})
#define BLOCK_ROW(key, field) ZeroBlockRow<FIELD_TYPE(field)>(key, FIELD_AT(field))
// Describes one slot of the history as a text of its own. HISTORY_ROW(3) gets the key
// DylOutputPathHistory3, made by the # operator, and an offset of 3 * kHotFolderPathWidth bytes
// into the field, so index must be a plain digit and less than the number of slots.
#define HISTORY_ROW(index)                                                                            \
    TextRow<char[kHotFolderPathWidth]>("DylOutputPathHistory" #index,                                 \
                                       FIELD_AT(dylOutputPathHistory) + (index) * kHotFolderPathWidth, "")
// clang-format on

// ---- The descriptor table and its checks.

// clang-format off
constexpr SettingDescriptor kDescriptors[] = {
    // 1. Shell and host
    BOOL_ROW("Setup", setup, 0),
    BOOL_ROW("MoveToCutLayerCaution", moveToCutLayerCaution, 1),
    BOOL_ROW("OnlineInfoCheck", onlineInfoCheck, 1),

    // 2. Plotter and communication
    TextChoice(TEXT_ROW("Plotter", plotter, "<kRovaSeries>"), ModelChoices),
    TextChoice(TEXT_ROW("Command", command, "<Korvel-2>"), CommandChoices),
    TextChoice(TEXT_ROW("StepSize", stepSize, "0.025mm"), StepSizeChoices),
    TextChoice(TEXT_ROW("Approximation", approximation, "<kLineApproximation>"), ApproximationChoices),
    TEXT_ROW("Port", port, "COM1"),
    TEXT_ROW("USBPort", usbPort, "Rova-N-00"),
    TEXT_ROW("LANPort", lanPort, ""),
    TEXT_ROW("IPAddress", ipAddress, ""),
    TextChoice(TEXT_ROW("Baudrate", baudrate, "9600bps"), ListChoices<132>),
    TextChoice(TEXT_ROW("Baudrate384", baudrate384, "38400bps"), ListChoices<179>),
    TextChoice(TEXT_ROW("Datalength", datalength, "<k8bitsData>"), ListChoices<133>),
    TextChoice(TEXT_ROW("Parity", parity, "<kNonParity>"), ListChoices<134>),
    TextChoice(TEXT_ROW("Handshake", handshake, "<kHardHandshake>"), ListChoices<135>),
    Choice(INT_ROW("PortType", portType, 0), 0, 2),
    BOOL_ROW("IPAddressCheck", ipAddressCheck, 0),

    // 3. Settings-dialog preferences
    Amount(REAL_ROW("InitSheetWidth", initSheetWidth, 3685.0393f), 500 * kPtPerMm, 51000 * kPtPerMm),
    Amount(REAL_ROW("InitSheetHeight", initSheetHeight, 5669.2915f), 500 * kPtPerMm, 51000 * kPtPerMm),
    TextChoice(TEXT_ROW("InitDispType", initDispType, "<kInitDispSheetWidthRadio>"), InitDispChoices),
    BOOL_ROW("SheetRead", sheetRead, 1),
    BOOL_ROW("DispLayerOnly", dispLayerOnly, 1),
    BOOL_ROW("OpenPath", openPath, 1),
    BOOL_ROW("LineWidth", lineWidth, 1),
    BOOL_ROW("OtherCheck", otherCheck, 1),
    BOOL_ROW("TomboRecog", tomboRecog, 1),
    BOOL_ROW("CutConditionCheck", cutConditionCheck, 1),
    BOOL_ROW("FavoriteAutoApply", favoriteAutoApply, 0),
    Choice(INT_ROW("FavoriteApplyType", favoriteApplyType, 101), 101, 104),
    BOOL_ROW("FavoriteNonRegist", favoriteNonRegist, 0),
    TextChoice(TEXT_ROW("Unit", unit, "<kUnitMm>"), ListChoices<162>),
    BOOL_ROW("HeadMove", headMove, 1),
    BOOL_ROW("SheetFeed", sheetFeed, 1),
    BOOL_ROW("SortFlg", sortFlg, 1),
    Choice(INT_ROW("SortType", sortType, 0), 0, 1),

    // 4. Plot layout and plot options
    Amount(REAL_ROW("FrameMarginWidth", frameMarginWidth, 28.346f), 0, 72283.46),
    Amount(REAL_ROW("FrameMarginHeight", frameMarginHeight, 28.346f), 0, 72283.46),
    Amount(REAL_ROW("HorizontalSpace", horizontalSpace, 28.346f), 0, kLongestPlot),
    Amount(REAL_ROW("VerticalSpace", verticalSpace, 28.346f), 0, kLongestPlot),
    BOOL_ROW("Frame", frame, 0),
    BOOL_ROW("CornerMark", cornerMark, 0),
    BOOL_ROW("CenterMark", centerMark, 0),
    BOOL_ROW("Mirror", mirror, 0),
    BOOL_ROW("OriginLock", originLock, 0),
    BOOL_ROW("Separation", separation, 0),
    RECT_ROW("DialogBounds", dialogBounds),
    Amount(REAL_ROW("MarkSize", markSize, 28.346f), kLeastMark, kLargestMark),
    BOOL_ROW("TilShowSize", tilShowSize, 0),
    Amount(REAL_ROW("TilOverlap", tilOverlap, 28.346457f), 0, kLargestMark),
    Amount(REAL_ROW("TilMarkSize", tilMarkSize, 56.692913f), kLeastMark, kLargestMark),
    BOOL_ROW("TilMark", tilMark, 1),
    Amount(REAL_ROW("TilCutMargin", tilCutMargin, 28.346457f), 0, kLongestPlot),
    Choice(INT_ROW("TilBuildOrder", tilBuildOrder, 0), 0, 7),
    BOOL_ROW("TomboIDAuthenticateMode", tomboIDAuthenticateMode, 1),
    BOOL_ROW("TomboRepeatType", tomboRepeatType, 0),
    Amount(INT_ROW("TomboWidthRepeat", tomboWidthRepeat, 1), 1, 99),
    AmountNow(INT_ROW("TomboHeightRepeat", tomboHeightRepeat, 1), MarkRepeatRange),
    AmountNow(INT_ROW("TomboHazaiRepeat", tomboHazaiRepeat, 1), MarkRepeatRange),
    Choice(INT_ROW("TomboFirstSearchType", tomboFirstSearchType, 5), 1, 5),
    Choice(INT_ROW("TomboSecondSearchType", tomboSecondSearchType, 3), 1, 5),
    Choice(INT_ROW("TomboTarnSearchType", tomboTarnSearchType, 5), 1, 5, 1u << 1 | 1u << 2 | 1u << 5),
    BOOL_ROW("TomboSizeAdjust", tomboSizeAdjust, 1),
    BOOL_ROW("TomboReverseMode", tomboReverseMode, 0),
    BOOL_ROW("TomboReverseType", tomboReverseType, 0),
    BOOL_ROW_NO_FACTORY("TomboReverseCutRepeatMode", tomboReverseCutRepeatMode),
    BOOL_ROW("AutoCut", autoCut, 0),
    Choice(INT_ROW("CutConditionType", cutConditionType, 0), 0, 2),
    TEXT_ROW("CutConditionName", cutConditionName, ""),
    TEXT_ROW("PlotTool", plotTool, "CT1"),
    AmountNow(INT_ROW("PlotSpeed", plotSpeed, 30), PlotSpeedRange),
    AmountNow(INT_ROW("PlotPress", plotPress, 100), PlotPressRange),
    AmountNow(REAL_ROW("PlotOffset", plotOffset, 0.3f), PlotOffsetRange),
    AmountNow(REAL_ROW_NO_FACTORY("PlotTarnexSpeed", plotTarnexSpeed), PlotTarnexSpeedRange),
    BOOL_ROW("PlotSpeedEnable", plotSpeedEnable, 1),
    BOOL_ROW("PlotPressEnable", plotPressEnable, 1),
    BOOL_ROW("PlotOffsetEnable", plotOffsetEnable, 1),
    BOOL_ROW("OptimizeStart", optimizeStart, 0),
    BOOL_ROW("OptimizeCutDirect", optimizeCutDirect, 1),
    BOOL_ROW("ReverseInOutSide", reverseInOutSide, 0),
    BOOL_ROW("ReverseOffset", reverseOffset, 0),
    BOOL_ROW("OffsetJointLength", offsetJointLength, 1),
    BOOL_ROW("MicroJoint", microJoint, 1),
    Amount(INT_ROW("MicroJointNumber", microJointNumber, 1), 1, 10),
    Amount(REAL_ROW("MicroJointLength", microJointLength, 3.0f), 0.5, 500),
    Amount(REAL_ROW("MicroJointHeight", microJointHeight, 1.0f), 0.1, 10),
    BOOL_ROW("MicroJointSuspend", microJointSuspend, 0),

    // 6. Head move and auto cut
    BOOL_ROW("HeadMoveOriginRenewal", headMoveOriginRenewal, 0),
    TextChoice(TEXT_ROW("HeadMoveWidthType", headMoveWidthType, "<kHeadMoveWidthOriginType>"), ListChoices<170>),
    TextChoice(TEXT_ROW("HeadMoveHeightType", headMoveHeightType, "<kHeadMoveHeightMaxType>"), ListChoices<171>),
    Amount(REAL_ROW("HeadMoveWidthAdder", headMoveWidthAdder, 0.0f), 0, kLongestPlot),
    Amount(REAL_ROW("HeadMoveHeightAdder", headMoveHeightAdder, 28.346f), 0, kLongestPlot),
    BOOL_ROW("AutoCutLineCut", autoCutLineCut, 1),
    Amount(REAL_ROW("AutoCutPosition", autoCutPosition, 28.346457f), 0, kLongestPlot),
    TextChoice(TEXT_ROW("ClampPressPrint", clampPressPrint, "<kClampPressHighType>"), ListChoices<176>),
    TextChoice(TEXT_ROW("ClampPressCutEnds", clampPressCutEnds, "<kClampPressHighType>"), ListChoices<176>),
    TextChoice(TEXT_ROW("ClampPressCutInner", clampPressCutInner, "<kClampPressOffType>"), ListChoices<177>),

    // 7. Artwork tools
    Amount(REAL_ROW("TrapSize", trapSize, 14.173228f), 0.28346458, kLargestToolLength),
    Choice(INT_ROW("TomboShape", tomboShape, 1), 0, 2),
    Amount(REAL_ROW("TomboSize", tomboSize, 28.346457f), 4 * kPtPerMm, 40 * kPtPerMm),
    Amount(REAL_ROW("TomboSquareSize", tomboSquareSize, 28.346457f), 5 * kPtPerMm, 30 * kPtPerMm),
    Amount(REAL_ROW("TomboLineWidth", tomboLineWidth, 1.1338583f), 0.3 * kPtPerMm, 1.0 * kPtPerMm),
    Amount(REAL_ROW("TomboFatLineWidth", tomboFatLineWidth, 1.7007874f), 0.5 * kPtPerMm, 2.0 * kPtPerMm),
    BOOL_ROW("TomboMakeFrame", tomboMakeFrame, 0),
    BOOL_ROW("TomboAddMarkInOut", tomboAddMarkInOut, 0),
    BOOL_ROW("TomboAddMarkSquare", tomboAddMarkSquare, 0),
    BOOL_ROW("TomboRoundFill", tomboRoundFill, 0),
    BOOL_ROW("TomboPatternInfo", tomboPatternInfo, 0),
    BLOCK_ROW("TomboPastPatternID", tomboPastPatternID),
    BOOL_ROW("TomboSeparation", tomboSeparation, 0),
    BOOL_ROW("TomboSepDirection", tomboSepDirection, 1),
    Amount(INT_ROW("TomboSeparationCount", tomboSeparationCount, 2), 2, 5),
    BOOL_ROW("TomboMidRevise", tomboMidRevise, 0),
    BOOL_ROW("TomboMidSepDirection", tomboMidSepDirection, 1),
    Amount(INT_ROW("TomboMidSeparationCount", tomboMidSeparationCount, 2), 2, 10),
    Amount(REAL_ROW("WeedWidthOffset", weedWidthOffset, 14.173228f), 0, kLargestToolLength),
    Amount(REAL_ROW("WeedHeightOffset", weedHeightOffset, 14.173228f), 0, kLargestToolLength),
    Choice(INT_ROW("WeedType", weedType, 0), 0, 2),
    Amount(INT_ROW("WeedHorizontalDivide", weedHorizontalDivide, 2), 1, 100),
    Amount(INT_ROW("WeedVerticalDivide", weedVerticalDivide, 2), 1, 100),
    Amount(REAL_ROW("WeedWidthDistance", weedWidthDistance, 141.73228f), 2.8346457, kLargestToolLength),
    Amount(REAL_ROW("WeedHeightDistance", weedHeightDistance, 141.73228f), 2.8346457, kLargestToolLength),
    BOOL_ROW("WeedDirection", weedDirection, 0),
    Choice(INT_ROW("ShadowFunction", shadowFunction, 0), 0, 4),
    COLOUR_ROW("ShadowColor", shadowColor, 32768, 32768, 32768),
    Amount(REAL_ROW("ShadowWidthOffset", shadowWidthOffset, 14.173228f), -kLargestToolLength, kLargestToolLength),
    Amount(REAL_ROW("ShadowHeightOffset", shadowHeightOffset, 14.173228f), -kLargestToolLength, kLargestToolLength),
    Amount(REAL_ROW("ShadowScale", shadowScale, 80.0f), 1.1, 1000),
    Amount(REAL_ROW("ShadowEdgeOffset", shadowEdgeOffset, 14.173228f), 0, kLargestToolLength),
    TextChoice(TEXT_ROW("ShadowEdgeJoin", shadowEdgeJoin, "<kRoundJoinType>"), ListChoices<172>),
    Amount(REAL_ROW("ShadowEdgeMiterLimit", shadowEdgeMiterLimit, 4.0f), 1, 500),
    Amount(REAL_ROW("JoinPathErrRange", joinPathErrRange, 0.14173229f), 0.028346457, 2.8346457),
    Amount(REAL_ROW("ExtractFrameOffset", extractFrameOffset, 2.8346457f), -16000, 16000),
    TextChoice(TEXT_ROW("ExtractFrameJoin", extractFrameJoin, "<kRoundJoinType>"), ListChoices<172>),
    Amount(REAL_ROW("ExtractFrameMiterLimit", extractFrameMiterLimit, 4.0f), -16000, 16000),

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
    Amount(INT_ROW("PVRate", pvRate, 4), 1, 10),

    // 9. Print-and-cut output
    TEXT_ROW("DylOutputPath", dylOutputPath, ""),
    HISTORY_ROW(0), HISTORY_ROW(1), HISTORY_ROW(2), HISTORY_ROW(3), HISTORY_ROW(4),
    HISTORY_ROW(5), HISTORY_ROW(6), HISTORY_ROW(7), HISTORY_ROW(8), HISTORY_ROW(9),
    TextChoice(TEXT_ROW("DylOutputUnit", dylOutputUnit, "<kUnitMm>"), ListChoices<162>),
    Amount(REAL_ROW("DylOutputSheetWidth", dylOutputSheetWidth, 3685.0393f), 10 * kPtPerMm, kLongestPlot),
    Amount(REAL_ROW("DylOutputSheetHeight", dylOutputSheetHeight, 5669.2915f), 10 * kPtPerMm, kLongestPlot),
    Amount(REAL_ROW("DylOutputWidthMargin", dylOutputWidthMargin, 28.346f), 0, kLargestToolLength),
    Amount(REAL_ROW("DylOutputHeightMargin", dylOutputHeightMargin, 28.346f), 0, kLargestToolLength),
    BOOL_ROW("DylOutputSheetFeed", dylOutputSheetFeed, 1),
    BOOL_ROW("DylOutputAutoCut", dylOutputAutoCut, 1),
    BOOL_ROW("DylOutputClampPress", dylOutputClampPress, 0),
    Amount(INT_ROW("DylOutputWaitTime", dylOutputWaitTime, 0), 0, 32767),
    RECT_ROW("DylOutputDialogBounds", dylOutputDialogBounds),
};
// clang-format on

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

// The block row takes its length from the field, so a resized field would silently change the
// length that is read and stored; a block stored at a shorter length is then not loaded.
static_assert(sizeof(SettingsBlock::tomboPastPatternID) == 80);

// Every text factory value must leave room for its terminator.
constexpr bool TextFactoryValuesFit() {
    // A length equal to the size already fails, as no byte would be left for the terminator: the
    // 10 characters of <Korvel-2> need a field of at least 11. WriteFactoryValue copies without a
    // bound and depends on this check.
    for (const SettingDescriptor& row : kDescriptors)
        if (row.type == SettingType::Text && std::char_traits<char>::length(row.textValue) >= row.size) return false;
    return true;
}
static_assert(TextFactoryValuesFit(), "a text factory value does not fit its field");

// Every number the load holds has a factory value among the values it is held to.
constexpr bool FactoryValuesHeld() {
    for (const SettingDescriptor& row : kDescriptors) {
        // Ranges computed at run time cannot be evaluated here. Text choices are not compared with
        // their lists either, for the same reason.
        if (row.hold == ValueHold::None || row.rangeNow != nullptr || !row.hasFactoryValue) continue;
        // Both arms of the conditional become float before the widening to double. That is exact
        // for whole numbers up to 16777216, far above the factory integers in the table.
        const double value = row.type == SettingType::Real ? row.realValue : row.intValue;
        if (value < row.range.least || value > row.range.most) return false;
        // The shift binds tighter than the &, so this tests bit intValue. The range test above
        // comes first and keeps the shift count within the row's limits.
        if (row.choices != 0 && (row.choices >> row.intValue & 1u) == 0) return false;
    }
    return true;
}
static_assert(FactoryValuesHeld(), "a factory value lies outside what its row holds to");

// Factory values of the per-family tool defaults, in the order they are set.
struct FamilyFactory {
    int index;
    const char* tool;
    // realSpeed counts just when this is true, as for index 7, the family whose
    // FamilyDefaultRanges allow a speed below 1.
    bool hasRealSpeed;
    float realSpeed;
};

// clang-format off
constexpr FamilyFactory kFamilyFactory[] = {
    {0, "CT1", false, 0.0f},
    {1, "1", false, 0.0f},
    {7, "1", true, kTarnexFactorySpeed},
    {2, "<kMediaTarnToolMillngText>", false, 0.0f},
    {3, "1", false, 0.0f},
    {4, "CT1", false, 0.0f},
    {5, "CT1", false, 0.0f},
    {6, "CT1", false, 0.0f},
};
// clang-format on

constexpr bool FamilyToolNamesFit() {
    // The width includes the terminator, so a name may have at most kDefaultToolNameWidth - 1
    // characters.
    for (const FamilyFactory& family : kFamilyFactory)
        if (std::char_traits<char>::length(family.tool) >= kDefaultToolNameWidth) return false;
    return true;
}
static_assert(FamilyToolNamesFit(), "a default tool name does not fit its field");

// Copies bytes to base plus offset, with no type left to check at run time. The sizes are right
// because the typed builders asserted each field's type; a row made by MakeRow directly would
// bypass that.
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
            // Writes the text and its terminator and leaves the bytes after them as they were, so
            // two blocks with equal texts may still differ under memcmp.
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
            // The table has no Point row, so this waits for a future one. The negated literal is
            // false and stops a debug build; with NDEBUG the field is left untouched.
            assert(!"no point setting has a factory value");
            break;
    }
}

}  // namespace

// ---- Look-ups, holds and factory defaults.

std::span<const SettingDescriptor> SettingDescriptors() { return kDescriptors; }

const SettingDescriptor* FindDescriptor(const char* key) {
    // The match is exact, including case, and the first row wins if a key occurs twice. The result
    // points into the constant table, so it stays valid and needs no release; null means that the
    // key is unknown.
    for (const SettingDescriptor& row : kDescriptors)
        if (std::strcmp(row.key, key) == 0) return &row;
    return nullptr;
}

// The function is called anew each time, so a range must not be kept across a change of the
// plotter.
ValueRange HeldRange(const SettingDescriptor& row) { return row.rangeNow != nullptr ? row.rangeNow() : row.range; }

double HeldValue(const SettingDescriptor& row, double value) {
    if (row.hold == ValueHold::None) return value;
    const ValueRange range = HeldRange(row);
    if (row.hold == ValueHold::Amount) return std::clamp(value, range.least, range.most);
    // The order of these tests matters: the mask is consulted after the range check, so the shift
    // count is known to be small, and not at all when choices is 0. TomboTarnSearchType has bits
    // 1, 2 and 5, a mask of 38; value 3 gives 38 >> 3 = 4, whose lowest bit is 0, so 3 is refused
    // and becomes the factory value 5.
    const bool offered = value >= range.least && value <= range.most &&
                         (row.choices == 0 || (row.choices >> static_cast<int>(value) & 1u) != 0);
    if (offered) return value;
    return row.type == SettingType::Real ? row.realValue : row.intValue;
}

// The result may be text itself, an entry of the list, the fallback or the factory text. As it can
// point into the caller's own buffer, a copy back to the same field must allow for source and
// destination being the same.
const char* HeldText(const SettingDescriptor& row, const char* text) {
    if (row.hold != ValueHold::Choice || row.textChoices == nullptr) return text;
    const TextChoices choices = row.textChoices();
    // All keys are tried before any localised text, so a text that is a key stays that key even if
    // another entry's localised form reads the same. A null list skips both loops and ends at the
    // fallback.
    for (const char* const* choice = choices.texts; choice != nullptr && (*choice)[0] != '\0'; ++choice)
        if (std::strcmp(*choice, text) == 0) return text;
    // A key's text as the UI shows it is that key, which its dialog would store.
    for (const char* const* choice = choices.texts; choice != nullptr && (*choice)[0] != '\0'; ++choice)
        if (std::strcmp(Localize(*choice), text) == 0) return *choice;
    // The fallback comes first because it fits the present model or dialect, which the fixed
    // factory text may not.
    return choices.fallback != nullptr ? choices.fallback : row.textValue;
}

// The order of the tests decides: family 0 gets its limits whatever the model queries answer, and
// print-and-cut is asked before Tarnex.
PlotValueRanges PlotValueRangesFor(int family) {
    if (family == 0) return {false, 1, 120, 1, 500, 0.0f, 2.5f};
    // Must precede the general print-and-cut line, which would otherwise take family 6 as well and
    // lower its press limit from 450 to 350.
    if (IsPrintAndCutModel() != 0 && family == 6) return {false, 1, 30, 10, 450, 0.0f, 2.5f};
    if (IsPrintAndCutModel() != 0) return {false, 1, 30, 10, 350, 0.0f, 2.5f};
    if (IsTarnexModel() != 0) return {true, 0.2f, 30, 1, 1500, 0.0f, 2.5f};
    return {false, 1, 50, 1, 5000, 0.0f, 2.5f};
}

// Goes by the family alone and does not ask which model is set, so it can answer for a family
// other than the current one. The two functions can differ: family 5 has a press limit of 500
// here, while PlotValueRangesFor lets the model queries decide.
PlotValueRanges FamilyDefaultRanges(int family) {
    // clang-format off
    switch (family) {
        case 0: case 5: return {false, 1, 120, 1, 500, 0.0f, 2.5f};
        case 1: case 2: case 3: return {false, 1, 50, 1, 5000, 0.0f, 2.5f};
        case 7: return {true, 0.2f, 30, 1, 1500, 0.0f, 2.5f};
        case 6: return {false, 1, 30, 10, 450, 0.0f, 2.5f};
        // Covers family 4 and also an index outside 0 to 7, so there is an answer for whatever is
        // passed.
        default: return {false, 1, 30, 10, 350, 0.0f, 2.5f};
    }
    // clang-format on
}

// Meant to follow a change of plotter, which must be in *gSettings before the call. A press of
// 400, within family 0's limit of 500, becomes 350 on a print-and-cut model of a family other than
// 0 and 6.
void HoldPlotValues() {
    SettingsBlock& s = *gSettings;
    // Rows are recognised by offset, so a renamed key does not matter here. PlotTarnexSpeed is
    // passed over, as its limits do not depend on the plotter.
    for (const SettingDescriptor& row : kDescriptors) {
        if (row.offset == offsetof(SettingsBlock, plotSpeed))
            s.plotSpeed = static_cast<int32_t>(HeldValue(row, s.plotSpeed));
        else if (row.offset == offsetof(SettingsBlock, plotPress))
            s.plotPress = static_cast<int32_t>(HeldValue(row, s.plotPress));
        else if (row.offset == offsetof(SettingsBlock, plotOffset))
            s.plotOffset = static_cast<float>(HeldValue(row, s.plotOffset));
    }
}

// Resets the table's fields, then those kept outside the table, then the tool defaults of each
// family. No hold is applied, so values with computed limits come out as the table gives them,
// whatever the model.
void SetFactoryDefaults() {
    assert(gSettings != nullptr);
    // Offsets count bytes, so the block is addressed as unsigned char, which may alias an object
    // of another type.
    auto* base = reinterpret_cast<unsigned char*>(gSettings);
    for (const SettingDescriptor& row : kDescriptors)
        if (row.hasFactoryValue) WriteFactoryValue(base, row);

    // These fields have no row in the table, so the loop above does not reach them and each must
    // be set by hand.
    gSettings->originX = 0.0f;
    gSettings->originY = 0.0f;
    gSettings->tileWidth = 3685.0393f;   // 1300 mm
    gSettings->tileHeight = 5669.2915f;  // 2000 mm
    gSettings->tileEqualDivision = 1;
    // The lines start one tile in, so none lies at 0: the first vertical line is at 3685.04 points
    // and the twentieth at 73700.79. The tile sizes must be set before this loop, which multiplies
    // them, and both arrays need at least 20 elements.
    for (int32_t i = 0; i < 20; ++i) {
        gSettings->verticalTileLines[i] = static_cast<float>(i + 1) * gSettings->tileWidth;
        gSettings->horizontalTileLines[i] = static_cast<float>(i + 1) * gSettings->tileHeight;
    }

    // Speed, press and offset are the same constants for each family; the tool name and the real
    // speed are what vary.
    for (const FamilyFactory& family : kFamilyFactory) {
        SetDefaultToolName(family.index, family.tool);
        SetDefaultSpeed(family.index, kFamilyFactorySpeed);
        SetDefaultPress(family.index, kFamilyFactoryPress);
        SetDefaultOffset(family.index, kFamilyFactoryOffset);
        // Comes on top of SetDefaultSpeed, so family 7 receives an integer and a real speed. The
        // 0.0 of the other entries is not passed on.
        if (family.hasRealSpeed) SetDefaultSpeedReal(family.index, family.realSpeed);
    }
}

}  // namespace plexant
