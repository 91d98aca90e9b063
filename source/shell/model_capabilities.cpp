// The model table and the predicates that read it and the settings record.
// A model's capabilities are one row of kModelCapabilityTable; the family
// index is derived from the row's class columns by an ordered rule list.
#include "shell/model_capabilities.h"

#include <cassert>
#include <cstring>
#include <iterator>

#include "shell/settings_block.h"

namespace plexant {

namespace {

// Answers yes/no questions about the plotter the user has set and about the settings record, as 1
// or 0. For a model question the text in gSettings->plotter is looked up in a constant table and a
// pointer to member picks the column to read; dialect-dependent columns are then weighed against
// gSettings->command. Setting questions compare a single field, and the combined ones join both
// kinds. Nothing is cached, so a change to the settings shows at the next call. While gSettings is
// null the yes/no questions answer 0, and several combined ones rely on that by testing a guarded
// predicate first and reading gSettings after it.
constexpr char kKorvel2[] = "<Korvel-2>";
constexpr char kKorvel1[] = "<Korvel-1>";

// Which dialects a model has a dialect-dependent feature in.
enum class Dialects : uint8_t {
    None,     // never
    Korvel2,  // only while `command` is "<Korvel-2>"
    Any,      // whatever the dialect
};

// One row per model key.
// clang-format off
struct ModelCapabilities {
    // ModelKeyText uses the enumerator as an index into the table, so a row out of place would
    // give the wrong key text. The static_assert after the table checks the number of rows, not
    // their order; the order is checked by an assert there.
    ModelKey model;     // row order equals the enumerator order
    const char* key;    // the `plotter` text, compared whole and case-sensitive
    // Model class
    bool rollFed;       // IsRollFedModel
    bool flatbed;       // IsFlatbedModel
    bool tarn3;         // IsTarn3Model
    bool milling;       // IsMillingModel
    bool tarnex;        // IsTarnexModel
    bool markSearch;    // UsesFlatbedMarkSearch
    bool printAndCut;   // IsPrintAndCutModel
    bool ct1ToCt7;      // UsesToolSetCt1ToCt7
    bool baudrate384;   // UsesBaudrate384Setting
    // Dialect-dependent features
    Dialects registerMarks;  // SupportsRegisterMarks
    Dialects readsMarks;     // PlotterReadsRegisterMarks
    Dialects markPatternId;  // SupportsMarkPatternId
    Dialects midMarks;       // SupportsMidRegisterMarks
    Dialects autoCut;        // SupportsAutoCut
    // Drivers and ports
    bool newUsbDriver;  // UsesNewUsbDriver
    bool serialPort;    // ModelHasSerialPort
    bool usbPort;       // ModelHasUsbPort
    bool lanPort;       // ModelHasLanPort
};
// clang-format on

constexpr bool Y = true;
constexpr bool n = false;
// Dialects is an enum class, so a Y or n put by mistake in a dialect column does not compile, and
// neither does K2 in a bool column.
constexpr Dialects Dn = Dialects::None;
constexpr Dialects K2 = Dialects::Korvel2;
constexpr Dialects Da = Dialects::Any;

// Columns in the order of the fields above; Dn never, K2 Korvel-2 only, Da any dialect.
// clang-format off
using M = ModelKey;
// Rows are filled by position: a field added to the struct needs its value at the same place in
// each row, and two swapped bool columns would still compile. To read a row, take RovaT3: it is
// roll-fed, has CT1 to CT7 and the 384 baud rate setting, and has all three ports; marks, mark
// reading and mid marks need Korvel-2, so under "<Korvel-1>" those three answer 0 while the ports
// still answer 1.
constexpr ModelCapabilities kModelCapabilityTable[] = {
    // model               key                     rol fla ta3 mil tnx srh pac c17 384 mrk rd  id  mid cut nud ser usb lan
    {M::Rova,              "<kRovaSeries>",        Y,  n,  n,  n,  n,  n,  n,  n,  n,  Dn, Dn, Dn, Dn, Dn, n,  Y,  n,  n},
    {M::RovaK,             "<kRovaKSeries>",       Y,  n,  n,  n,  n,  n,  n,  n,  n,  K2, Dn, Dn, Dn, Dn, n,  Y,  n,  n},
    {M::RovaN,             "<kRovaNSeries>",       Y,  n,  n,  n,  n,  n,  n,  n,  n,  K2, K2, Dn, Dn, K2, Y,  Y,  Y,  n},
    {M::RovaN2,            "<kRovaN2Series>",      Y,  n,  n,  n,  n,  n,  n,  n,  n,  K2, K2, Dn, Dn, K2, Y,  Y,  Y,  n},
    {M::RovaW,             "<kRovaWSeries>",       Y,  n,  n,  n,  n,  n,  n,  n,  n,  K2, K2, K2, Dn, K2, Y,  n,  Y,  n},
    {M::RovaT2,            "<kRovaT2>",            Y,  n,  n,  n,  n,  n,  n,  n,  n,  K2, K2, Dn, Dn, Dn, Y,  Y,  Y,  n},
    {M::RovaQ1,            "<kRovaQ1>",            Y,  n,  n,  n,  n,  n,  n,  n,  n,  K2, K2, Dn, Dn, Dn, Y,  n,  Y,  n},
    {M::RovaQ2,            "<kRovaQ2>",            Y,  n,  n,  n,  n,  n,  n,  n,  n,  Dn, Dn, Dn, Dn, Dn, Y,  n,  Y,  n},
    {M::RovaT3,            "<kRovaT3Series>",      Y,  n,  n,  n,  n,  n,  n,  Y,  Y,  K2, K2, Dn, K2, Dn, Y,  Y,  Y,  Y},
    {M::PellaA,            "<kPella-ASeries>",     Y,  n,  n,  n,  n,  n,  Y,  n,  n,  K2, K2, Dn, Dn, K2, n,  n,  Y,  n},
    {M::PellaB,            "<kPella-BSeries>",     Y,  n,  n,  n,  n,  n,  Y,  Y,  n,  Da, Da, Dn, Da, K2, n,  n,  Y,  n},
    {M::PellaC,            "<kPella-CSeries>",     Y,  n,  n,  n,  n,  n,  Y,  Y,  n,  Da, Da, Dn, Da, K2, n,  n,  Y,  n},
    {M::Vell,              "<kVell>",              Y,  n,  n,  n,  n,  n,  Y,  n,  n,  K2, K2, Dn, Dn, K2, n,  n,  Y,  n},
    {M::Tarn,              "<kTarnSeries>",        n,  Y,  n,  n,  n,  n,  n,  n,  n,  Dn, Dn, Dn, Dn, Dn, n,  Y,  n,  n},
    {M::Tarn2,             "<kTarn2Series>",       n,  Y,  n,  n,  n,  Y,  n,  n,  n,  K2, K2, Dn, Dn, Dn, n,  Y,  n,  n},
    {M::Tarn3Cut,          "<kTarn3Cut>",          n,  Y,  Y,  n,  n,  Y,  n,  n,  n,  K2, K2, Dn, Dn, Dn, n,  Y,  Y,  n},
    {M::Tarn3Milling,      "<kTarn3Milling>",      n,  Y,  Y,  Y,  n,  Y,  n,  n,  n,  K2, K2, Dn, Dn, Dn, n,  Y,  Y,  n},
    {M::Osk,               "<kOskSeries>",         n,  Y,  n,  n,  n,  Y,  n,  n,  n,  K2, K2, Dn, Dn, Dn, n,  Y,  n,  n},
    {M::TarnexR,           "<kTarnexR>",           n,  Y,  n,  n,  Y,  n,  n,  n,  n,  K2, K2, Dn, Dn, Dn, n,  Y,  Y,  Y},
    {M::OtherPlotterLeft,  "<kOtherPlotterLeft>",  n,  n,  n,  n,  n,  n,  n,  n,  n,  Dn, Dn, Dn, Dn, Dn, n,  Y,  n,  n},
    {M::OtherPlotterRight, "<kOtherPlotterRight>", n,  n,  n,  n,  n,  n,  n,  n,  n,  Dn, Dn, Dn, Dn, Dn, n,  Y,  n,  n},
};
// clang-format on
static_assert(std::size(kModelCapabilityTable) == kModelKeyCount);

// The row of a key text; null for any other text.
const ModelCapabilities* FindModel(const char* key) {
    // strcmp must not be given a null pointer, so a null key is answered here as an unknown one.
    if (key == nullptr) return nullptr;
    for (const ModelCapabilities& row : kModelCapabilityTable)
        if (std::strcmp(key, row.key) == 0) return &row;
    return nullptr;
}

// Null has two causes, no settings record or a plotter text that is not in the table, and callers
// treat them alike.
const ModelCapabilities* CurrentModel() { return gSettings != nullptr ? FindModel(gSettings->plotter) : nullptr; }

// Without a known model this is 0 for each enumerator, so a 0 does not prove that another model is
// chosen.
int CurrentModelIs(ModelKey model) {
    const ModelCapabilities* row = CurrentModel();
    return row != nullptr && row->model == model ? 1 : 0;
}

// The current model's value of one column; 0 without a model.
int CurrentHas(bool ModelCapabilities::*column) {
    // A non-null row also proves that gSettings is not null, which lets callers read further
    // settings once this has answered 1.
    const ModelCapabilities* row = CurrentModel();
    return row != nullptr && row->*column ? 1 : 0;
}

int CommandIs(const char* key) { return gSettings != nullptr && std::strcmp(gSettings->command, key) == 0 ? 1 : 0; }

// A dialect-dependent feature of the current model under the current dialect.
int CurrentSupports(Dialects ModelCapabilities::*column) {
    // The model is settled first, then the dialect. PellaB has Any for register marks and Korvel2
    // for auto cut, so with "<Korvel-1>" in command the first gives 1 and the second 0.
    const ModelCapabilities* row = CurrentModel();
    if (row == nullptr) return 0;
    switch (row->*column) {
        case Dialects::Any: return 1;
        case Dialects::Korvel2: return CommandIs(kKorvel2);
        case Dialects::None: break;
    }
    return 0;
}

// One column of the model whose key text is `modelKey`; 0 for any other text.
int KeyHas(const char* modelKey, bool ModelCapabilities::*column) {
    // Reads neither the plotter nor the command setting, so it can be asked about a model that is
    // not the current one, even without a settings record.
    const ModelCapabilities* row = FindModel(modelKey);
    return row != nullptr && row->*column ? 1 : 0;
}

// The per-entry assignment mode of the current separation; 0 for tiles.
int EntryAssignMode() {
    // Colours and layers each keep their own mode, and separation decides which of them counts:
    // with separation 1 and layerAssignMode 2 the result is 2, whatever colorAssignMode holds.
    if (gSettings == nullptr) return 0;
    if (gSettings->separation == 0) return gSettings->colorAssignMode;
    if (gSettings->separation == 1) return gSettings->layerAssignMode;
    return 0;
}

// A numeric setting compared with a value; 0 without a settings record.
template <typename T>
int SettingIs(T SettingsBlock::*field, int32_t value) {
    // The null test must come first, as it guards the read of the field. A 0 can therefore mean
    // "no record" as well as "another value", so two opposite predicates can both be 0.
    return gSettings != nullptr && gSettings->*field == value ? 1 : 0;
}

// The array size is part of the pointer's type, so this takes fields of exactly 64 characters; a
// field of another size does not compile.
int TextSettingIs(char (SettingsBlock::*field)[64], const char* expected) {
    return gSettings != nullptr && std::strcmp(gSettings->*field, expected) == 0 ? 1 : 0;
}

}  // namespace

// --- Model keys ---------------------------------------------------------

const char* ModelKeyText(ModelKey model) {
    // The enumerator's value is the row number, so no search is needed. The caller must pass a
    // real model enumerator, not the count or a cast number.
    const auto index = static_cast<std::size_t>(model);
    assert(index < std::size(kModelCapabilityTable));
    // Catches a table row moved away from its enumerator's place, in builds where assert is
    // active.
    assert(kModelCapabilityTable[index].model == model);
    return kModelCapabilityTable[index].key;
}

// --- Model predicates ----------------------------------------------------

int IsRollFedModel() { return CurrentHas(&ModelCapabilities::rollFed); }
int IsFlatbedModel() { return CurrentHas(&ModelCapabilities::flatbed); }
// A milling model is a flatbed too, so the flatbed column alone is not enough: Tarn3Cut gives 1
// here, Tarn3Milling 0.
int IsFlatbedCutterModel() { return IsFlatbedModel() && !IsMillingModel() ? 1 : 0; }
int IsTarn3Model() { return CurrentHas(&ModelCapabilities::tarn3); }
int IsMillingModel() { return CurrentHas(&ModelCapabilities::milling); }
// This overload and the next judge the model named by the key, while those without an argument
// judge the one in the settings.
int IsRollFedModel(const char* modelKey) { return KeyHas(modelKey, &ModelCapabilities::rollFed); }
int IsMillingModel(const char* modelKey) { return KeyHas(modelKey, &ModelCapabilities::milling); }
int IsTarnexModel() { return CurrentHas(&ModelCapabilities::tarnex); }
int UsesFlatbedMarkSearch() { return CurrentHas(&ModelCapabilities::markSearch); }
int IsPrintAndCutModel() { return CurrentHas(&ModelCapabilities::printAndCut); }
int UsesToolSetCt1ToCt7() { return CurrentHas(&ModelCapabilities::ct1ToCt7); }
int UsesBaudrate384Setting() { return CurrentHas(&ModelCapabilities::baudrate384); }
int IsKorvel2Language() { return CommandIs(kKorvel2); }
// Not the opposite of IsKorvel2Language: any third text in command makes both 0.
int IsKorvel1Language() { return CommandIs(kKorvel1); }

// --- Dialect-dependent features and ports ---------------------------------

int SupportsRegisterMarks() { return CurrentSupports(&ModelCapabilities::registerMarks); }
// Follows the dialect as well as the model. RegisterMarksReadByRollModel goes by the model and the
// layout mode and does not look at the dialect.
int PlotterReadsRegisterMarks() { return CurrentSupports(&ModelCapabilities::readsMarks); }
int SupportsMarkPatternId() { return CurrentSupports(&ModelCapabilities::markPatternId); }
int SupportsMidRegisterMarks() { return CurrentSupports(&ModelCapabilities::midMarks); }
int SupportsAutoCut() { return CurrentSupports(&ModelCapabilities::autoCut); }
int UsesNewUsbDriver() { return CurrentHas(&ModelCapabilities::newUsbDriver); }

int ModelHasSerialPort(const char* modelKey) { return KeyHas(modelKey, &ModelCapabilities::serialPort); }
int ModelHasUsbPort(const char* modelKey) { return KeyHas(modelKey, &ModelCapabilities::usbPort); }
int ModelHasLanPort(const char* modelKey) { return KeyHas(modelKey, &ModelCapabilities::lanPort); }

// --- Setting predicates --------------------------------------------------

int IsNormalLayoutMode() { return SettingIs(&SettingsBlock::tomboState, 0); }
// The four modes are values of one field, so at most one of these predicates is 1 at a time.
int IsRegisterMarkMode() { return SettingIs(&SettingsBlock::tomboState, 1); }
int IsTilingMode() { return SettingIs(&SettingsBlock::tomboState, 2); }
int IsTiledMode() { return SettingIs(&SettingsBlock::tomboState, 3); }

int RegisterMarksOnRovaK() { return IsRegisterMarkMode() && CurrentModelIs(ModelKey::RovaK) ? 1 : 0; }
int RegisterMarksOnRovaN() {
    // The two N models count as one here; the brackets keep the mode test applied to both of them.
    return IsRegisterMarkMode() && (CurrentModelIs(ModelKey::RovaN) || CurrentModelIs(ModelKey::RovaN2)) ? 1 : 0;
}
int RegisterMarksOnRovaW() { return IsRegisterMarkMode() && CurrentModelIs(ModelKey::RovaW) ? 1 : 0; }
int RegisterMarksOnMarkSearchFlatbed() { return IsRegisterMarkMode() && UsesFlatbedMarkSearch() ? 1 : 0; }
int RegisterMarksOnTarnex() { return IsRegisterMarkMode() && CurrentModelIs(ModelKey::TarnexR) ? 1 : 0; }

// Roll-fed models are listed by name here instead of being taken from the readsMarks column, so a
// new model that reads marks needs a case as well as a table row. The command setting plays no
// part: RovaN in register mark mode gives 1 under "<Korvel-1>" too, where
// PlotterReadsRegisterMarks gives 0.
int RegisterMarksReadByRollModel() {
    if (!IsRegisterMarkMode()) return 0;
    const ModelCapabilities* row = CurrentModel();
    if (row == nullptr) return 0;
    switch (row->model) {
        case ModelKey::RovaN:
        case ModelKey::RovaN2:
        case ModelKey::RovaQ1:
        case ModelKey::RovaT2:
        case ModelKey::RovaT3:
        case ModelKey::PellaA:
        case ModelKey::PellaB:
        case ModelKey::PellaC:
        case ModelKey::Vell: return 1;
        // RovaW is divided by its ID check: mode 0 answers 1 here, any other mode is answered by
        // RovaWMarksWithIdCheck, so the two are never both 1. gSettings is not null here, since a
        // row was found through it.
        case ModelKey::RovaW: return gSettings->tomboIDAuthenticateMode == 0 ? 1 : 0;
        default: return 0;
    }
}

// The left side must stay first: it is 0 without a settings record, and && then skips the read of
// gSettings. The predicates below depend on the same order.
int RovaWMarksWithIdCheck() { return RegisterMarksOnRovaW() && gSettings->tomboIDAuthenticateMode != 0 ? 1 : 0; }
int FlatbedMarksWithoutMidMarks() {
    return RegisterMarksOnMarkSearchFlatbed() && gSettings->midMarkPairCount == 0 ? 1 : 0;
}
int FlatbedMarksWithMidMarks() { return RegisterMarksOnMarkSearchFlatbed() && gSettings->midMarkPairCount > 0 ? 1 : 0; }
int TarnexMarksWithoutMidMarks() { return RegisterMarksOnTarnex() && gSettings->midMarkPairCount == 0 ? 1 : 0; }
int TarnexMarksWithMidMarks() { return RegisterMarksOnTarnex() && gSettings->midMarkPairCount > 0 ? 1 : 0; }
// Tarnex-R is in neither part, as it is no roll model and its markSearch column is n;
// TarnexMarksWithoutMidMarks answers for it.
int MarksReadWithoutMidMarks() { return RegisterMarksReadByRollModel() || FlatbedMarksWithoutMidMarks() ? 1 : 0; }

// Needs reverse mode switched on and type 0 together; the type alone says nothing while
// tomboReverseMode is 0.
int IsFlatbedFrameCutPass() {
    return RegisterMarksOnMarkSearchFlatbed() && gSettings->tomboReverseMode != 0 && gSettings->tomboReverseType == 0
               ? 1
               : 0;
}
int IsTarnexFrameCutPass() {
    return RegisterMarksOnTarnex() && gSettings->tomboReverseMode != 0 && gSettings->tomboReverseType == 0 ? 1 : 0;
}
// Differs from IsTarnexFrameCutPass in the type alone, 1 instead of 0, so the two exclude each
// other.
int IsTarnexReverseCutPass() {
    return RegisterMarksOnTarnex() && gSettings->tomboReverseMode != 0 && gSettings->tomboReverseType == 1 ? 1 : 0;
}

int IsLayoutTab() { return SettingIs(&SettingsBlock::layoutTab, 0); }
int IsTilingTab() { return SettingIs(&SettingsBlock::layoutTab, 1); }
int IsRegisterMarkTab() { return SettingIs(&SettingsBlock::layoutTab, 2); }
int IsPreviewTab() { return SettingIs(&SettingsBlock::previewTab, 0); }
int PreviewToolIsLayout() { return SettingIs(&SettingsBlock::previewTool, 0); }
int PreviewToolIsSelect() { return SettingIs(&SettingsBlock::previewTool, 1); }
int PreviewToolIsHand() { return SettingIs(&SettingsBlock::previewTool, 2); }
int PreviewToolIsZoom() { return SettingIs(&SettingsBlock::previewTool, 3); }

int SeparationIsColor() { return SettingIs(&SettingsBlock::separation, 0); }
int SeparationIsLayer() { return SettingIs(&SettingsBlock::separation, 1); }
int SeparationIsTiles() { return SettingIs(&SettingsBlock::separation, 2); }
int RotationIs0() { return SettingIs(&SettingsBlock::rotation, 0); }
int RotationIs90() { return SettingIs(&SettingsBlock::rotation, 90); }
int RotationIs180() { return SettingIs(&SettingsBlock::rotation, 180); }
int RotationIs270() { return SettingIs(&SettingsBlock::rotation, 270); }
// Hands back the stored value itself, not a 1 or 0 like its neighbours; 0 also stands for no
// settings record.
int32_t MirrorSetting() { return gSettings != nullptr ? gSettings->mirror : 0; }
// Left and right read one field, but without a settings record both are 0, so neither can replace
// the negation of the other.
int OriginIsRight() { return SettingIs(&SettingsBlock::originOnLeft, 0); }
int OriginIsLeft() { return SettingIs(&SettingsBlock::originOnLeft, 1); }
// The field holds the opposite sense: 0 in scaleUnlinked means the scale is proportional.
int ScaleIsProportional() { return SettingIs(&SettingsBlock::scaleUnlinked, 0); }

// Modes 1 and 2 exclude each other, and with tiles EntryAssignMode is 0, so both this and
// AssignsToolPerEntry are then 0.
int AssignsMediaPerEntry() { return EntryAssignMode() == 1 ? 1 : 0; }
int AssignsToolPerEntry() { return EntryAssignMode() == 2 ? 1 : 0; }
int HasEntryAssignment() { return AssignsMediaPerEntry() || AssignsToolPerEntry() ? 1 : 0; }

int SetupTabIsPlotter() { return SettingIs(&SettingsBlock::setupTab, 0); }
int SetupTabIsCommunication() { return SettingIs(&SettingsBlock::setupTab, 1); }
int SetupTabIsPlotDialog() { return SettingIs(&SettingsBlock::setupTab, 2); }
int SetupTabIsAlert() { return SettingIs(&SettingsBlock::setupTab, 3); }
int SetupTabIsOthers() { return SettingIs(&SettingsBlock::setupTab, 4); }

int ApproximationIsLine() { return TextSettingIs(&SettingsBlock::approximation, "<kLineApproximation>"); }
int ApproximationIsArc() { return TextSettingIs(&SettingsBlock::approximation, "<kArcApproximation>"); }
int ApproximationIsSpline() {
    return TextSettingIs(&SettingsBlock::approximation, "<kSplineApproximation>");
}

// Goes by the stored index, not by the plotter text, so it is right only once
// SetCurrentConditionListIndex has been called for the chosen model.
int UsesRollConditionList() { return SettingIs(&SettingsBlock::familyIndex, 0); }
int OptimizeStartOn() { return IsFlatbedModel() && gSettings->optimizeStart != 0 ? 1 : 0; }
int OptimizeCutDirectOn() { return IsFlatbedModel() && gSettings->optimizeCutDirect != 0 ? 1 : 0; }
// The setting is a length, and 0 means no lead-in. It is also off while previewPass is not 0, as
// are the micro joints.
int MillingLeadInOn() {
    return IsMillingModel() && gSettings->offsetJointLength != 0 && gSettings->previewPass == 0 ? 1 : 0;
}
int MillingMicroJointOn() {
    return IsMillingModel() && gSettings->microJoint != 0 && gSettings->previewPass == 0 ? 1 : 0;
}
// The repeat type matters in register mark mode (tomboState 1) alone. With RovaN, "<Korvel-2>" and
// autoCut 1, tomboState 0 gives 1 whatever the repeat type, while tomboState 1 with
// tomboRepeatType 1 gives 0.
int AutoCutActive() {
    return SupportsAutoCut() && gSettings->autoCut != 0 &&
                   (gSettings->tomboState != 1 || gSettings->tomboRepeatType == 0)
               ? 1
               : 0;
}
// Tarn2 with separation 0 gives 1 while colorAssignMode is 0 or 1, and 0 once it is 2, when tools
// are assigned per entry.
int UsesDivideCut() { return IsFlatbedModel() && !IsMillingModel() && !AssignsToolPerEntry() ? 1 : 0; }

// --- Condition list index ------------------------------------------------

int ConditionListIndex(const char* modelKey) {
    // Several columns can be true in one row, so the order of the tests decides. Tarn3Milling has
    // milling, tarn3 and flatbed set and gets 2; with the flatbed test first it would get 1. An
    // unknown key gets 0, the same list as a plain roll-fed model, so 0 does not tell the two
    // apart.
    const ModelCapabilities* row = FindModel(modelKey);
    if (row == nullptr) return 0;
    // The first rule that holds wins: Tarn3M and Tarnex-R are flatbeds with
    // lists of their own, Pella-B/C are both CT1..CT7 and print-and-cut.
    if (row->milling) return 2;
    if (row->tarn3) return 3;
    if (row->tarnex) return 7;
    // Reached by flatbeds that no earlier rule took: Tarn, Tarn2 and Osk.
    if (row->flatbed) return 1;
    // Must precede the two single-column rules: PellaB has both columns and gets 6, RovaT3 has
    // ct1ToCt7 alone and gets 5, PellaA has printAndCut alone and gets 4.
    if (row->ct1ToCt7 && row->printAndCut) return 6;
    if (row->ct1ToCt7) return 5;
    if (row->printAndCut) return 4;
    return 0;
}

// Returns what was last stored and does not derive it from the plotter text, so after a change of
// model it is stale until the index is set again.
int CurrentConditionListIndex() { return gSettings != nullptr ? gSettings->familyIndex : 0; }

// The caller must have a settings record in place, as gSettings is not tested here, and pass an
// index from 0 to kFamilyCount - 1, such as the result of ConditionListIndex for the new model's
// key. The plotter text is left as it is, so the two have to be changed together.
void SetCurrentConditionListIndex(int index) {
    assert(index >= 0 && index < kFamilyCount);
    gSettings->familyIndex = static_cast<int16_t>(index);
}

}  // namespace plexant
