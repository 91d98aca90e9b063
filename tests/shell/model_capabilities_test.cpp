// The model and setting predicates against the models each one must hold
// for, written out here apart from the capability table and checked over all
// 21 model keys, texts that are not keys, and every dialect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/settings_block.h"

namespace plexant {
namespace {

// Key texts, written out here rather than taken from the code under test.
const char* const kRova = "<kRovaSeries>";
const char* const kRovaK = "<kRovaKSeries>";
const char* const kRovaN = "<kRovaNSeries>";
const char* const kRovaN2 = "<kRovaN2Series>";
const char* const kRovaW = "<kRovaWSeries>";
const char* const kRovaT2 = "<kRovaT2>";
const char* const kRovaQ1 = "<kRovaQ1>";
const char* const kRovaQ2 = "<kRovaQ2>";
const char* const kRovaT3 = "<kRovaT3Series>";
const char* const kPellaA = "<kPella-ASeries>";
const char* const kPellaB = "<kPella-BSeries>";
const char* const kPellaC = "<kPella-CSeries>";
const char* const kVell = "<kVell>";
const char* const kTarn = "<kTarnSeries>";
const char* const kTarn2 = "<kTarn2Series>";
const char* const kTarn3Cut = "<kTarn3Cut>";
const char* const kTarn3M = "<kTarn3Milling>";
const char* const kOsk = "<kOskSeries>";
const char* const kTarnexR = "<kTarnexR>";
const char* const kOtherLeft = "<kOtherPlotterLeft>";
const char* const kOtherRight = "<kOtherPlotterRight>";

const std::vector<std::string> kAllKeys = {kRova,   kRovaK,    kRovaN,  kRovaN2, kRovaW,     kRovaT2,    kRovaQ1,
                                           kRovaQ2, kRovaT3,   kPellaA, kPellaB, kPellaC,    kVell,      kTarn,
                                           kTarn2,  kTarn3Cut, kTarn3M, kOsk,    kTarnexR,   kOtherLeft, kOtherRight};

// Texts that are no model: empty, case changed, cut short, extended, unbracketed.
const std::vector<std::string> kNotKeys = {"", "<krovaseries>", "<kRovaSeries", "<kRovaSeries> ", "kTarnexR",
                                           "<kTarnexR>X", "Rova-T3"};

std::vector<std::string> EveryText() {
    std::vector<std::string> texts = kAllKeys;
    texts.insert(texts.end(), kNotKeys.begin(), kNotKeys.end());
    return texts;
}

const std::vector<std::string> kDialects = {"<Korvel-2>", "<Korvel-1>", "<HP-GL>", ""};

using Models = std::set<std::string>;
const Models kRollFed = {kRova,   kRovaK,  kRovaN,  kRovaN2, kRovaW,  kRovaT2, kRovaQ1,
                         kRovaQ2, kRovaT3, kPellaA, kPellaB, kPellaC, kVell};
const Models kFlatbed = {kTarn, kTarn2, kTarn3Cut, kTarn3M, kOsk, kTarnexR};

class ModelCapabilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gSettings;
        block_ = std::make_unique<SettingsBlock>();
        gSettings = block_.get();
    }
    void TearDown() override { gSettings = saved_; }

    static void Set(char (&field)[64], const std::string& text) {
        std::snprintf(field, sizeof field, "%s", text.c_str());
    }
    void UseModel(const std::string& key) { Set(gSettings->plotter, key); }
    void UseDialect(const std::string& command) { Set(gSettings->command, command); }

    SettingsBlock* saved_ = nullptr;
    std::unique_ptr<SettingsBlock> block_;
};

struct NamedPredicate {
    const char* name;
    int (*predicate)();
};

// --- Model class ---------------------------------------------------------

struct ModelClassCase {
    NamedPredicate predicate;
    Models models;  // the models it holds for, in every dialect
};

TEST_F(ModelCapabilitiesTest, ModelClassPredicatesHoldForTheirModelsInEveryDialect) {
    Models flatbedCutters = kFlatbed;
    flatbedCutters.erase(kTarn3M);
    const std::vector<ModelClassCase> cases = {
        {{"IsRollFedModel", IsRollFedModel}, kRollFed},
        {{"IsFlatbedModel", IsFlatbedModel}, kFlatbed},
        {{"IsFlatbedCutterModel", IsFlatbedCutterModel}, flatbedCutters},
        {{"IsTarn3Model", IsTarn3Model}, {kTarn3Cut, kTarn3M}},
        {{"IsMillingModel", IsMillingModel}, {kTarn3M}},
        {{"IsTarnexModel", IsTarnexModel}, {kTarnexR}},
        {{"UsesFlatbedMarkSearch", UsesFlatbedMarkSearch}, {kTarn2, kTarn3Cut, kTarn3M, kOsk}},
        {{"IsPrintAndCutModel", IsPrintAndCutModel}, {kPellaA, kPellaB, kPellaC, kVell}},
        {{"UsesToolSetCt1ToCt7", UsesToolSetCt1ToCt7}, {kRovaT3, kPellaB, kPellaC}},
        {{"UsesBaudrate384Setting", UsesBaudrate384Setting}, {kRovaT3}},
        {{"UsesNewUsbDriver", UsesNewUsbDriver}, {kRovaN, kRovaN2, kRovaW, kRovaT2, kRovaQ1, kRovaQ2, kRovaT3}},
    };
    for (const std::string& dialect : kDialects) {
        UseDialect(dialect);
        for (const std::string& text : EveryText()) {
            UseModel(text);
            for (const ModelClassCase& c : cases)
                EXPECT_EQ(c.predicate.predicate(), c.models.count(text) ? 1 : 0)
                    << c.predicate.name << " for \"" << text << "\" in \"" << dialect << "\"";
        }
    }
}

TEST_F(ModelCapabilitiesTest, OtherPlottersAreNeitherRollFedNorFlatbed) {
    for (const char* key : {kOtherLeft, kOtherRight}) {
        UseModel(key);
        EXPECT_EQ(IsRollFedModel() + IsFlatbedModel(), 0) << key;
    }
}

// --- Dialect-dependent features ------------------------------------------

struct DialectFeatureCase {
    NamedPredicate predicate;
    Models withKorvel2;  // models that have it only while the dialect is "<Korvel-2>"
    Models always;       // models that have it in every dialect
};

TEST_F(ModelCapabilitiesTest, DialectFeaturesHoldOnlyInKorvel2ExceptForPellaBAndC) {
    const Models marks = {kRovaK,  kRovaN,  kRovaN2, kRovaW,    kRovaT2, kRovaQ1, kRovaT3,
                          kPellaA, kVell,   kTarn2,  kTarn3Cut, kTarn3M, kOsk,    kTarnexR};
    Models reads = marks;
    reads.erase(kRovaK);  // Rova-K lays the marks out but is not asked to read them
    const std::vector<DialectFeatureCase> cases = {
        {{"SupportsRegisterMarks", SupportsRegisterMarks}, marks, {kPellaB, kPellaC}},
        {{"PlotterReadsRegisterMarks", PlotterReadsRegisterMarks}, reads, {kPellaB, kPellaC}},
        {{"SupportsMarkPatternId", SupportsMarkPatternId}, {kRovaW}, {}},
        {{"SupportsMidRegisterMarks", SupportsMidRegisterMarks}, {kRovaT3}, {kPellaB, kPellaC}},
        {{"SupportsAutoCut", SupportsAutoCut}, {kRovaN, kRovaN2, kRovaW, kPellaA, kPellaB, kPellaC, kVell}, {}},
    };
    for (const std::string& dialect : kDialects) {
        UseDialect(dialect);
        const bool korvel2 = dialect == "<Korvel-2>";
        EXPECT_EQ(IsKorvel2Language(), korvel2 ? 1 : 0) << dialect;
        EXPECT_EQ(IsKorvel1Language(), dialect == "<Korvel-1>" ? 1 : 0) << dialect;
        for (const std::string& text : EveryText()) {
            UseModel(text);
            for (const DialectFeatureCase& c : cases) {
                const bool expected = c.always.count(text) || (korvel2 && c.withKorvel2.count(text));
                EXPECT_EQ(c.predicate.predicate(), expected ? 1 : 0)
                    << c.predicate.name << " for \"" << text << "\" in \"" << dialect << "\"";
            }
        }
    }
}

TEST_F(ModelCapabilitiesTest, RovaQ2HasNoRegisterMarksInAnyDialect) {
    UseModel(kRovaQ2);
    for (const std::string& dialect : kDialects) {
        UseDialect(dialect);
        EXPECT_EQ(SupportsRegisterMarks() + PlotterReadsRegisterMarks(), 0) << dialect;
    }
}

// --- Ports ---------------------------------------------------------------

struct PortCase {
    const char* name;
    int (*predicate)(const char*);
    Models without;  // models lacking the port; every other key has it
    bool anyModel;   // false: only the listed models have it
};

TEST_F(ModelCapabilitiesTest, KeyTakingPredicatesFollowTheArgumentNotTheStoredModel) {
    UseModel(kRova);  // stored model has a serial port only; the argument decides
    const Models noSerial = {kRovaW, kRovaQ1, kRovaQ2, kPellaA, kPellaB, kPellaC, kVell};
    const Models noUsb = {kRova, kRovaK, kTarn, kTarn2, kOsk, kOtherLeft, kOtherRight};
    const Models lan = {kRovaT3, kTarnexR};
    for (const std::string& text : EveryText()) {
        const bool key = std::find(kAllKeys.begin(), kAllKeys.end(), text) != kAllKeys.end();
        EXPECT_EQ(ModelHasSerialPort(text.c_str()), key && !noSerial.count(text) ? 1 : 0) << text;
        EXPECT_EQ(ModelHasUsbPort(text.c_str()), key && !noUsb.count(text) ? 1 : 0) << text;
        EXPECT_EQ(ModelHasLanPort(text.c_str()), lan.count(text) ? 1 : 0) << text;
        EXPECT_EQ(IsRollFedModel(text.c_str()), kRollFed.count(text) ? 1 : 0) << text;
        EXPECT_EQ(IsMillingModel(text.c_str()), text == kTarn3M ? 1 : 0) << text;
    }
    EXPECT_EQ(ModelHasSerialPort(nullptr) + ModelHasUsbPort(nullptr) + ModelHasLanPort(nullptr), 0);
    EXPECT_EQ(IsRollFedModel(nullptr) + IsMillingModel(nullptr), 0);
}

// Rova-T3 and Tarnex-R are the two models with all three port types.
TEST_F(ModelCapabilitiesTest, ModelsWithEveryPortType) {
    Models all;
    for (const std::string& key : kAllKeys)
        if (ModelHasSerialPort(key.c_str()) && ModelHasUsbPort(key.c_str()) && ModelHasLanPort(key.c_str()))
            all.insert(key);
    EXPECT_EQ(all, (Models{kRovaT3, kTarnexR}));
}

// --- Condition list index ------------------------------------------------

TEST_F(ModelCapabilitiesTest, ConditionListIndexPerFamily) {
    const std::vector<std::pair<int, Models>> families = {
        {0, {kRova, kRovaK, kRovaN, kRovaN2, kRovaW, kRovaT2, kRovaQ1, kRovaQ2, kOtherLeft, kOtherRight}},
        {1, {kTarn, kTarn2, kOsk}},
        {2, {kTarn3M}},
        {3, {kTarn3Cut}},
        {4, {kPellaA, kVell}},
        {5, {kRovaT3}},
        {6, {kPellaB, kPellaC}},
        {7, {kTarnexR}},
    };
    size_t covered = 0;
    for (const auto& [index, models] : families) {
        covered += models.size();
        for (const std::string& key : models) EXPECT_EQ(ConditionListIndex(key.c_str()), index) << key;
    }
    EXPECT_EQ(covered, kAllKeys.size());
    for (const std::string& text : kNotKeys) EXPECT_EQ(ConditionListIndex(text.c_str()), 0) << text;
    EXPECT_EQ(ConditionListIndex(nullptr), 0);
}

// The print-and-cut export stores 6 for CT1..CT7 models and 4 otherwise; the
// same value as the mapping gives.
TEST_F(ModelCapabilitiesTest, PrintAndCutIndexAgreesWithTheMapping) {
    for (const std::string& key : kAllKeys) {
        UseModel(key);
        if (!IsPrintAndCutModel()) continue;
        EXPECT_EQ(ConditionListIndex(key.c_str()), UsesToolSetCt1ToCt7() ? 6 : 4) << key;
    }
}

TEST_F(ModelCapabilitiesTest, CurrentIndexIsTheStoredFamily) {
    UseModel(kTarnexR);  // the stored index, not the model, answers
    for (int index = 0; index < kFavoritesListIndex; ++index) {
        SetCurrentConditionListIndex(index);
        EXPECT_EQ(gSettings->familyIndex, index);
        EXPECT_EQ(CurrentConditionListIndex(), index);
        EXPECT_EQ(UsesRollConditionList(), index == 0 ? 1 : 0) << index;
    }
}

// --- Register-mark mode --------------------------------------------------

TEST_F(ModelCapabilitiesTest, RegisterMarkModeOnModelGroups) {
    const Models readByRoll = {kRovaN, kRovaN2, kRovaQ1, kRovaT2, kRovaT3, kPellaA, kPellaB, kPellaC, kVell};
    const Models markSearch = {kTarn2, kTarn3Cut, kTarn3M, kOsk};
    for (int16_t state = 0; state <= 3; ++state) {
        gSettings->tomboState = state;
        const bool marks = state == 1;
        for (int32_t idCheck : {0, 1, 5}) {
            gSettings->tomboIDAuthenticateMode = idCheck;
            for (const std::string& text : EveryText()) {
                UseModel(text);
                const auto is = [&](std::initializer_list<const char*> keys) {
                    for (const char* key : keys)
                        if (text == key) return marks;
                    return false;
                };
                SCOPED_TRACE(text + " state " + std::to_string(state) + " id " + std::to_string(idCheck));
                EXPECT_EQ(RegisterMarksOnRovaK(), is({kRovaK}));
                EXPECT_EQ(RegisterMarksOnRovaN(), is({kRovaN, kRovaN2}));
                EXPECT_EQ(RegisterMarksOnRovaW(), is({kRovaW}));
                EXPECT_EQ(RegisterMarksOnTarnex(), is({kTarnexR}));
                EXPECT_EQ(RegisterMarksOnMarkSearchFlatbed(), marks && markSearch.count(text));
                EXPECT_EQ(RegisterMarksReadByRollModel(),
                          marks && (readByRoll.count(text) || (text == kRovaW && idCheck == 0)));
                EXPECT_EQ(RovaWMarksWithIdCheck(), is({kRovaW}) && idCheck != 0);
            }
        }
    }
}

TEST_F(ModelCapabilitiesTest, LayoutModesAreExclusive) {
    const std::vector<NamedPredicate> modes = {{"IsNormalLayoutMode", IsNormalLayoutMode},
                                               {"IsRegisterMarkMode", IsRegisterMarkMode},
                                               {"IsTilingMode", IsTilingMode},
                                               {"IsTiledMode", IsTiledMode}};
    for (int16_t state = -1; state <= 4; ++state) {
        gSettings->tomboState = state;
        for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(modes[i].predicate(), state == i ? 1 : 0) << modes[i].name << state;
    }
}

struct MidMarkCase {
    const char* model;
    int32_t midMarkPairs;
    int flatbedWithout, flatbedWith, tarnexWithout, tarnexWith, readWithout;
};

TEST_F(ModelCapabilitiesTest, MidMarkPredicatesSplitOnThePairCount) {
    const MidMarkCase cases[] = {
        {kTarn2, 0, 1, 0, 0, 0, 1},   {kTarn2, 3, 0, 1, 0, 0, 0},   {kTarn2, -1, 0, 0, 0, 0, 0},
        {kTarnexR, 0, 0, 0, 1, 0, 0}, {kTarnexR, 2, 0, 0, 0, 1, 0}, {kTarnexR, -1, 0, 0, 0, 0, 0},
        {kRovaN, 0, 0, 0, 0, 0, 1},   {kRovaN, 4, 0, 0, 0, 0, 1},   {kTarn, 0, 0, 0, 0, 0, 0},
    };
    gSettings->tomboState = 1;
    for (const MidMarkCase& c : cases) {
        UseModel(c.model);
        gSettings->midMarkPairCount = c.midMarkPairs;
        SCOPED_TRACE(std::string(c.model) + " pairs " + std::to_string(c.midMarkPairs));
        EXPECT_EQ(FlatbedMarksWithoutMidMarks(), c.flatbedWithout);
        EXPECT_EQ(FlatbedMarksWithMidMarks(), c.flatbedWith);
        EXPECT_EQ(TarnexMarksWithoutMidMarks(), c.tarnexWithout);
        EXPECT_EQ(TarnexMarksWithMidMarks(), c.tarnexWith);
        EXPECT_EQ(MarksReadWithoutMidMarks(), c.readWithout);
    }
    gSettings->tomboState = 0;  // outside register-mark mode nothing holds
    UseModel(kTarn2);
    gSettings->midMarkPairCount = 0;
    EXPECT_EQ(FlatbedMarksWithoutMidMarks() + MarksReadWithoutMidMarks(), 0);
}

struct CutPassCase {
    const char* model;
    int16_t tomboState;
    int32_t reverseMode, reverseType;
    int flatbedFrame, tarnexFrame, tarnexReverse;
};

TEST_F(ModelCapabilitiesTest, FrameAndReverseCutPasses) {
    const CutPassCase cases[] = {
        {kOsk, 1, 1, 0, 1, 0, 0},     {kOsk, 1, 1, 1, 0, 0, 0},     {kOsk, 1, 0, 0, 0, 0, 0},
        {kOsk, 0, 1, 0, 0, 0, 0},     {kTarnexR, 1, 1, 0, 0, 1, 0}, {kTarnexR, 1, 2, 1, 0, 0, 1},
        {kTarnexR, 1, 0, 1, 0, 0, 0}, {kTarnexR, 3, 1, 1, 0, 0, 0}, {kTarn, 1, 1, 0, 0, 0, 0},
    };
    for (const CutPassCase& c : cases) {
        UseModel(c.model);
        gSettings->tomboState = c.tomboState;
        gSettings->tomboReverseMode = c.reverseMode;
        gSettings->tomboReverseType = c.reverseType;
        SCOPED_TRACE(std::string(c.model) + " state " + std::to_string(c.tomboState) + " mode " +
                     std::to_string(c.reverseMode) + " type " + std::to_string(c.reverseType));
        EXPECT_EQ(IsFlatbedFrameCutPass(), c.flatbedFrame);
        EXPECT_EQ(IsTarnexFrameCutPass(), c.tarnexFrame);
        EXPECT_EQ(IsTarnexReverseCutPass(), c.tarnexReverse);
    }
}

// --- Plain settings ------------------------------------------------------

// Predicates that each test one value of one field: exactly one holds for a
// listed value, none for a value outside the list.
struct ValueGroup {
    const char* field;
    void (*set)(int32_t value);
    std::vector<int32_t> values;
    std::vector<NamedPredicate> predicates;  // predicates[i] holds for values[i]
    int32_t outside;
};

TEST_F(ModelCapabilitiesTest, EachValuePredicateHoldsForItsValueOnly) {
    // clang-format off
    const std::vector<ValueGroup> groups = {
        {"layoutTab", [](int32_t v) { gSettings->layoutTab = static_cast<int16_t>(v); }, {0, 1, 2},
         {{"IsLayoutTab", IsLayoutTab}, {"IsTilingTab", IsTilingTab}, {"IsRegisterMarkTab", IsRegisterMarkTab}}, 3},
        {"previewTab", [](int32_t v) { gSettings->previewTab = v; }, {0}, {{"IsPreviewTab", IsPreviewTab}}, 1},
        {"separation", [](int32_t v) { gSettings->separation = v; }, {0, 1, 2},
         {{"SeparationIsColor", SeparationIsColor},
          {"SeparationIsLayer", SeparationIsLayer},
          {"SeparationIsTiles", SeparationIsTiles}},
         3},
        {"previewTool", [](int32_t v) { gSettings->previewTool = static_cast<int16_t>(v); }, {0, 1, 2, 3},
         {{"PreviewToolIsLayout", PreviewToolIsLayout},
          {"PreviewToolIsSelect", PreviewToolIsSelect},
          {"PreviewToolIsHand", PreviewToolIsHand},
          {"PreviewToolIsZoom", PreviewToolIsZoom}},
         4},
        {"rotation", [](int32_t v) { gSettings->rotation = v; }, {0, 90, 180, 270},
         {{"RotationIs0", RotationIs0},
          {"RotationIs90", RotationIs90},
          {"RotationIs180", RotationIs180},
          {"RotationIs270", RotationIs270}},
         45},
        {"originOnLeft", [](int32_t v) { gSettings->originOnLeft = v; }, {0, 1},
         {{"OriginIsRight", OriginIsRight}, {"OriginIsLeft", OriginIsLeft}}, 2},
        {"scaleUnlinked", [](int32_t v) { gSettings->scaleUnlinked = v; }, {0},
         {{"ScaleIsProportional", ScaleIsProportional}}, 1},
        {"setupTab", [](int32_t v) { gSettings->setupTab = static_cast<int16_t>(v); }, {0, 1, 2, 3, 4},
         {{"SetupTabIsPlotter", SetupTabIsPlotter},
          {"SetupTabIsCommunication", SetupTabIsCommunication},
          {"SetupTabIsPlotDialog", SetupTabIsPlotDialog},
          {"SetupTabIsAlert", SetupTabIsAlert},
          {"SetupTabIsOthers", SetupTabIsOthers}},
         5},
    };
    // clang-format on
    for (const ValueGroup& g : groups) {
        std::vector<int32_t> tried = g.values;
        tried.push_back(g.outside);
        for (int32_t value : tried) {
            g.set(value);
            for (size_t i = 0; i < g.predicates.size(); ++i)
                EXPECT_EQ(g.predicates[i].predicate(), value == g.values[i] ? 1 : 0)
                    << g.predicates[i].name << " with " << g.field << " " << value;
        }
    }
}

TEST_F(ModelCapabilitiesTest, MirrorSettingReturnsTheStoredValue) {
    for (int32_t mirror : {0, 1, 2, -1}) {
        gSettings->mirror = mirror;
        EXPECT_EQ(MirrorSetting(), mirror);
    }
}

TEST_F(ModelCapabilitiesTest, TextSettingsCompareWholeTexts) {
    struct TextCase {
        NamedPredicate predicate;
        char (SettingsBlock::*field)[64];
        const char* matching;
    };
    const TextCase cases[] = {
        {{"IsJapaneseUi", IsJapaneseUi}, &SettingsBlock::language, "JAPANESE"},
        {{"ApproximationIsLine", ApproximationIsLine}, &SettingsBlock::approximation, "<kLineApproximation>"},
        {{"ApproximationIsArc", ApproximationIsArc}, &SettingsBlock::approximation, "<kArcApproximation>"},
        {{"ApproximationIsSpline", ApproximationIsSpline}, &SettingsBlock::approximation, "<kSplineApproximation>"},
    };
    for (const TextCase& c : cases) {
        const std::string match = c.matching;
        for (const std::string& text : {match, std::string("japanese"), std::string("ENGLISH"), std::string(""),
                                        match + " ", match.substr(1), std::string("<kArcApproximation>")}) {
            Set(gSettings->*c.field, text);
            EXPECT_EQ(c.predicate.predicate(), text == match ? 1 : 0) << c.predicate.name << " \"" << text << "\"";
        }
    }
}

// --- Entry assignment and divide cut -------------------------------------

TEST_F(ModelCapabilitiesTest, EntryAssignmentFollowsTheSeparationsOwnMode) {
    for (int32_t separation = 0; separation <= 2; ++separation) {
        gSettings->separation = separation;
        for (int16_t color = 0; color <= 2; ++color) {
            for (int16_t layer = 0; layer <= 2; ++layer) {
                gSettings->colorAssignMode = color;
                gSettings->layerAssignMode = layer;
                const int mode = separation == 0 ? color : separation == 1 ? layer : 0;  // tiles: none
                SCOPED_TRACE("separation " + std::to_string(separation) + " colour " + std::to_string(color) +
                             " layer " + std::to_string(layer));
                EXPECT_EQ(AssignsMediaPerEntry(), mode == 1 ? 1 : 0);
                EXPECT_EQ(AssignsToolPerEntry(), mode == 2 ? 1 : 0);
                EXPECT_EQ(HasEntryAssignment(), mode != 0 ? 1 : 0);
                for (const std::string& text : EveryText()) {
                    UseModel(text);
                    const bool expected = kFlatbed.count(text) && text != kTarn3M && mode != 2;
                    EXPECT_EQ(UsesDivideCut(), expected ? 1 : 0) << text;
                }
            }
        }
    }
}

// --- Model-dependent plot options ----------------------------------------

TEST_F(ModelCapabilitiesTest, FlatbedOptimisationNeedsAFlatbed) {
    for (const std::string& text : EveryText()) {
        UseModel(text);
        for (int32_t on : {0, 1}) {
            gSettings->optimizeStart = on;
            gSettings->optimizeCutDirect = on * 3;
            const int expected = on && kFlatbed.count(text) ? 1 : 0;
            EXPECT_EQ(OptimizeStartOn(), expected) << text;
            EXPECT_EQ(OptimizeCutDirectOn(), expected) << text;
        }
    }
}

TEST_F(ModelCapabilitiesTest, MillingLeadInAndMicroJointsOnlyOnTarn3MOutsideThePreview) {
    struct Case {
        const char* model;
        int32_t setting, previewPass;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {kTarn3M, 1, 0, 1}, {kTarn3M, 2, 0, 1}, {kTarn3M, 0, 0, 0}, {kTarn3M, 1, 1, 0},
        {kTarn3M, 1, -1, 0}, {kTarn3Cut, 1, 0, 0}, {"", 1, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        UseModel(c.model);
        gSettings->previewPass = c.previewPass;
        gSettings->offsetJointLength = c.setting;
        gSettings->microJoint = 0;
        EXPECT_EQ(MillingLeadInOn(), c.expected) << c.model << " " << c.setting << " " << c.previewPass;
        EXPECT_EQ(MillingMicroJointOn(), 0);
        gSettings->offsetJointLength = 0;
        gSettings->microJoint = c.setting;
        EXPECT_EQ(MillingMicroJointOn(), c.expected) << c.model << " " << c.setting << " " << c.previewPass;
        EXPECT_EQ(MillingLeadInOn(), 0);
    }
}

TEST_F(ModelCapabilitiesTest, AutoCutActiveExceptOnOffcutRepeatOfRegisterMarks) {
    struct Case {
        const char* model;
        const char* dialect;
        int32_t autoCut;
        int16_t tomboState;
        int32_t repeatType;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {kRovaN, "<Korvel-2>", 1, 0, 0, 1},  {kRovaN, "<Korvel-2>", 1, 0, 1, 1},
        {kRovaN, "<Korvel-2>", 1, 1, 0, 1},  {kRovaN, "<Korvel-2>", 1, 1, 1, 0},
        {kRovaN, "<Korvel-2>", 1, 3, 1, 1},  {kRovaN, "<Korvel-2>", 0, 0, 0, 0},
        {kRovaN, "<Korvel-1>", 1, 0, 0, 0},  {kPellaB, "<HP-GL>", 1, 0, 0, 0},
        {kPellaB, "<Korvel-2>", 1, 0, 0, 1}, {kRovaT3, "<Korvel-2>", 1, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        UseModel(c.model);
        UseDialect(c.dialect);
        gSettings->autoCut = c.autoCut;
        gSettings->tomboState = c.tomboState;
        gSettings->tomboRepeatType = c.repeatType;
        EXPECT_EQ(AutoCutActive(), c.expected) << c.model << " " << c.dialect << " auto " << c.autoCut << " state "
                                                << c.tomboState << " repeat " << c.repeatType;
    }
}

// --- Without a settings record -------------------------------------------

TEST_F(ModelCapabilitiesTest, EveryPredicateIsFalseWithoutASettingsRecord) {
    const NamedPredicate all[] = {
        {"IsJapaneseUi", IsJapaneseUi},
        {"IsRollFedModel", IsRollFedModel},
        {"IsFlatbedModel", IsFlatbedModel},
        {"IsFlatbedCutterModel", IsFlatbedCutterModel},
        {"IsTarn3Model", IsTarn3Model},
        {"IsMillingModel", IsMillingModel},
        {"IsTarnexModel", IsTarnexModel},
        {"UsesFlatbedMarkSearch", UsesFlatbedMarkSearch},
        {"IsPrintAndCutModel", IsPrintAndCutModel},
        {"UsesToolSetCt1ToCt7", UsesToolSetCt1ToCt7},
        {"UsesBaudrate384Setting", UsesBaudrate384Setting},
        {"IsKorvel2Language", IsKorvel2Language},
        {"IsKorvel1Language", IsKorvel1Language},
        {"SupportsRegisterMarks", SupportsRegisterMarks},
        {"PlotterReadsRegisterMarks", PlotterReadsRegisterMarks},
        {"SupportsMarkPatternId", SupportsMarkPatternId},
        {"SupportsMidRegisterMarks", SupportsMidRegisterMarks},
        {"SupportsAutoCut", SupportsAutoCut},
        {"UsesNewUsbDriver", UsesNewUsbDriver},
        {"IsNormalLayoutMode", IsNormalLayoutMode},
        {"IsRegisterMarkMode", IsRegisterMarkMode},
        {"RegisterMarksReadByRollModel", RegisterMarksReadByRollModel},
        {"RovaWMarksWithIdCheck", RovaWMarksWithIdCheck},
        {"MarksReadWithoutMidMarks", MarksReadWithoutMidMarks},
        {"IsTarnexReverseCutPass", IsTarnexReverseCutPass},
        {"IsLayoutTab", IsLayoutTab},
        {"IsPreviewTab", IsPreviewTab},
        {"SeparationIsColor", SeparationIsColor},
        {"PreviewToolIsLayout", PreviewToolIsLayout},
        {"RotationIs0", RotationIs0},
        {"MirrorSetting", MirrorSetting},
        {"OriginIsRight", OriginIsRight},
        {"ScaleIsProportional", ScaleIsProportional},
        {"HasEntryAssignment", HasEntryAssignment},
        {"SetupTabIsPlotter", SetupTabIsPlotter},
        {"ApproximationIsLine", ApproximationIsLine},
        {"UsesRollConditionList", UsesRollConditionList},
        {"OptimizeStartOn", OptimizeStartOn},
        {"MillingLeadInOn", MillingLeadInOn},
        {"AutoCutActive", AutoCutActive},
        {"UsesDivideCut", UsesDivideCut},
        {"CurrentConditionListIndex", CurrentConditionListIndex},
    };
    gSettings = nullptr;
    for (const NamedPredicate& p : all) EXPECT_EQ(p.predicate(), 0) << p.name;
}

TEST_F(ModelCapabilitiesTest, ModelKeyTextsAreTheKeysInTableOrder) {
    ASSERT_EQ(static_cast<size_t>(kModelKeyCount), kAllKeys.size());
    for (int i = 0; i < kModelKeyCount; ++i)
        EXPECT_STREQ(ModelKeyText(static_cast<ModelKey>(i)), kAllKeys[i].c_str()) << i;
    EXPECT_STREQ(ModelKeyText(ModelKey::TarnexR), kTarnexR);
}

}  // namespace
}  // namespace plexant
