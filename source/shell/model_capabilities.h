// Yes/no questions about the current plotter model, command dialect and
// plot-dialog state, answered from the settings record at the
// moment of the call. What each model can do lives in one table of model keys
// (model_capabilities.cpp); callers ask these predicates instead of comparing
// model names. Also here: the cut-condition list index of a model.
//
// Every predicate returns 1 or 0 unless stated, caches and writes nothing, and
// answers 0 while there is no settings record. A `plotter` text that is not one
// of the 21 model keys (an empty one included) is no model: every model
// predicate is then 0.
//
// Divisions: model keys, model predicates, dialect-dependent
// features and ports, setting predicates, condition list index.
#pragma once
#include <cstdint>

namespace plexant {

// --- Model keys ---------------------------------------------------------

// The models, in the order of the model table. The key text of each (the
// value of `plotter`) is ModelKeyText.
enum class ModelKey : uint8_t {
    Rova,               // "<kRovaSeries>"
    RovaK,              // "<kRovaKSeries>"
    RovaN,              // "<kRovaNSeries>"
    RovaN2,             // "<kRovaN2Series>"
    RovaW,              // "<kRovaWSeries>"
    RovaT2,             // "<kRovaT2>"
    RovaQ1,             // "<kRovaQ1>"
    RovaQ2,             // "<kRovaQ2>"
    RovaT3,             // "<kRovaT3Series>"
    PellaA,             // "<kPella-ASeries>"
    PellaB,             // "<kPella-BSeries>"
    PellaC,             // "<kPella-CSeries>"
    Vell,               // "<kVell>"
    Tarn,               // "<kTarnSeries>"
    Tarn2,              // "<kTarn2Series>"
    Tarn3Cut,           // "<kTarn3Cut>"
    Tarn3Milling,       // "<kTarn3Milling>" (Tarn3M)
    Osk,                // "<kOskSeries>"
    TarnexR,            // "<kTarnexR>"
    OtherPlotterLeft,   // "<kOtherPlotterLeft>": any other plotter, origin left
    OtherPlotterRight,  // "<kOtherPlotterRight>": any other plotter, origin right
};
constexpr int kModelKeyCount = 21;

// The key text of a model: the message key stored in `plotter`.
const char* ModelKeyText(ModelKey model);

// --- Model predicates ----------------------------------------------------

int IsRollFedModel();          // Rova series, Pella-A/B/C, Vell
int IsFlatbedModel();          // Tarn, Tarn2, Tarn3 cut, Tarn3M, Osk, Tarnex-R
int IsFlatbedCutterModel();    // flatbed but not Tarn3M
int IsTarn3Model();            // Tarn3 cut or Tarn3M: byte sending never buffered
int IsMillingModel();          // Tarn3M
int IsTarnexModel();           // Tarnex-R
int UsesFlatbedMarkSearch();   // Tarn2, Tarn3 cut, Tarn3M, Osk
int IsPrintAndCutModel();      // Pella-A, Pella-B, Pella-C, Vell: every port exchange wrapped
int UsesToolSetCt1ToCt7();     // Rova-T3, Pella-B, Pella-C: tools PEN and CT1..CT7
int UsesBaudrate384Setting();  // Rova-T3: serial speed from `baudrate384`
int IsKorvel2Language();       // `command` is "<Korvel-2>"
int IsKorvel1Language();       // `command` is "<Korvel-1>"

// The same questions about the model whose key text is `modelKey` (a model
// being chosen, not necessarily `plotter`); 0 for any other text or null.
int IsRollFedModel(const char* modelKey);
int IsMillingModel(const char* modelKey);

// --- Dialect-dependent features and ports ---------------------------------

// True for a model that has the feature in every dialect, or has it only in
// Korvel-2 while `command` is "<Korvel-2>".
int SupportsRegisterMarks();      // register-mark tab of the plot dialog
int PlotterReadsRegisterMarks();  // the plotter is told to read the marks (not Rova-K)
int SupportsMarkPatternId();      // register-mark pattern ID
int SupportsMidRegisterMarks();   // intermediate register marks, mark-row separation
int SupportsAutoCut();            // auto-cut commands after plotting
int UsesNewUsbDriver();           // which USB driver package the driver check looks for

// Port types of the model whose key text is `modelKey` (the model chosen in
// the set-up dialog, not necessarily `plotter`); 0 for any other text or null.
int ModelHasSerialPort(const char* modelKey);
int ModelHasUsbPort(const char* modelKey);
int ModelHasLanPort(const char* modelKey);

// --- Setting predicates --------------------------------------------------

// Layout state `tomboState`.
int IsNormalLayoutMode();  // 0
int IsRegisterMarkMode();  // 1: register marks read
int IsTilingMode();        // 2: Tiling tab active, no tiles made
int IsTiledMode();         // 3: tiles made

// Register-mark mode on a given model or model group.
int RegisterMarksOnRovaK();
int RegisterMarksOnRovaN();              // Rova-N or Rova-N2
int RegisterMarksOnRovaW();
int RegisterMarksOnMarkSearchFlatbed();  // UsesFlatbedMarkSearch
int RegisterMarksOnTarnex();
int RegisterMarksReadByRollModel();      // roll models that read the marks; Rova-W only without the ID check
int RovaWMarksWithIdCheck();             // Rova-W with `tomboIDAuthenticateMode` on
int FlatbedMarksWithoutMidMarks();       // mark-search flatbed, `midMarkPairCount` == 0
int FlatbedMarksWithMidMarks();          // mark-search flatbed, `midMarkPairCount` > 0
int TarnexMarksWithoutMidMarks();
int TarnexMarksWithMidMarks();
int MarksReadWithoutMidMarks();  // RegisterMarksReadByRollModel or FlatbedMarksWithoutMidMarks
int IsFlatbedFrameCutPass();     // mark-search flatbed, reverse mode on, type 0 (frame cut)
int IsTarnexFrameCutPass();      // Tarnex-R, reverse mode on, type 0
int IsTarnexReverseCutPass();    // Tarnex-R, reverse mode on, type 1

// Plot-dialog tabs and preview.
int IsLayoutTab();        // `layoutTab` 0
int IsTilingTab();        // `layoutTab` 1
int IsRegisterMarkTab();  // `layoutTab` 2
int IsPreviewTab();       // `previewTab` 0
int PreviewToolIsLayout();
int PreviewToolIsSelect();
int PreviewToolIsHand();
int PreviewToolIsZoom();

// Separation, placement and scale.
int SeparationIsColor();   // `separation` 0
int SeparationIsLayer();   // `separation` 1
int SeparationIsTiles();   // `separation` 2
int RotationIs0();
int RotationIs90();
int RotationIs180();
int RotationIs270();
int32_t MirrorSetting();    // the stored `mirror` value itself, not reduced to 0/1
int OriginIsRight();        // `originOnLeft` == 0
int OriginIsLeft();         // `originOnLeft` == 1
int ScaleIsProportional();  // X and Y scale linked

// Per-entry assignment of the colour or layer separation (never for tiles).
int AssignsMediaPerEntry();
int AssignsToolPerEntry();
int HasEntryAssignment();

// Set-up dialog tab `setupTab`.
int SetupTabIsPlotter();
int SetupTabIsCommunication();
int SetupTabIsPlotDialog();
int SetupTabIsAlert();
int SetupTabIsOthers();

// Curve approximation.
int ApproximationIsLine();
int ApproximationIsArc();
int ApproximationIsSpline();

// Plot options that depend on the model.
int UsesRollConditionList();  // `familyIndex` 0
int OptimizeStartOn();        // flatbed and `optimizeStart`
int OptimizeCutDirectOn();    // flatbed and `optimizeCutDirect`
int MillingLeadInOn();        // Tarn3M, `offsetJointLength`, not in the cut-preview pass
int MillingMicroJointOn();    // Tarn3M, `microJoint`, not in the cut-preview pass
int AutoCutActive();          // SupportsAutoCut, `autoCut`, and no register-mark offcut repeat
int UsesDivideCut();          // flatbed cutter without a tool per entry

// --- Condition list index ------------------------------------------------

// Cut-condition lists (and per-family tool and parameter tables): 0..7 one
// per model family, 8 the favourites.
constexpr int kFavoritesListIndex = 8;

// The family index of the model whose key text is `modelKey`: 2 Tarn3M,
// 3 Tarn3 cut, 7 Tarnex-R, 1 other flatbeds, 6 Pella-B/C, 5 Rova-T3,
// 4 Pella-A and Vell, 0 every other text (null included).
int ConditionListIndex(const char* modelKey);

// The stored index of the current model (`familyIndex`), and its setter;
// `index` is a family index 0..7.
int CurrentConditionListIndex();
void SetCurrentConditionListIndex(int index);

}  // namespace plexant
