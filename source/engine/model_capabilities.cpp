// The model table and the predicates that read it.
#include "engine/model_capabilities.h"

#include <cstring>

#include "shell/settings_block.h"

namespace plexant {

namespace {

// One row per model key; a flag per model-class predicate.
struct ModelCapabilities {
    // Any difference in the text, even in case, means that the row doesn't match.
    const char* key;         // the `plotter` text, compared whole and case-sensitive
    bool tarn3;              // IsTarn3Model
    bool milling;            // IsMillingModel
    bool printAndCut;        // IsPrintAndCutModel
    bool baudrate384;        // UsesBaudrate384Setting
};

// The predicates read their answers from here, so a model gains a capability by its flag alone. A
// text without a row answers 0 to all four model predicates, just like a row with no flag set.
constexpr ModelCapabilities kModelTable[] = {
    // key                     tarn3  milling printAndCut baud384
    {"<kRovaSeries>",          false, false, false, false},
    {"<kRovaKSeries>",         false, false, false, false},
    {"<kRovaNSeries>",         false, false, false, false},
    {"<kRovaN2Series>",        false, false, false, false},
    {"<kRovaWSeries>",         false, false, false, false},
    {"<kRovaT2>",              false, false, false, false},
    {"<kRovaQ1>",              false, false, false, false},
    {"<kRovaQ2>",              false, false, false, false},
    {"<kRovaT3Series>",        false, false, false, true},
    {"<kPella-ASeries>",       false, false, true,  false},
    {"<kPella-BSeries>",       false, false, true,  false},
    {"<kPella-CSeries>",       false, false, true,  false},
    {"<kVell>",                false, false, true,  false},
    {"<kTarnSeries>",          false, false, false, false},
    {"<kTarn2Series>",         false, false, false, false},
    {"<kTarn3Cut>",            true,  false, false, false},
    {"<kTarn3Milling>",        true,  true,  false, false},
    {"<kOskSeries>",           false, false, false, false},
    {"<kTarnexR>",             false, false, false, false},
    {"<kOtherPlotterLeft>",    false, false, false, false},
    {"<kOtherPlotterRight>",   false, false, false, false},
};

// The settings are searched on every call and nothing is cached, so a changed plotter text takes
// effect at once. Null stands both for settings not yet present and for an unknown key; callers
// must test it before reading a flag.
const ModelCapabilities* CurrentModel() {
    if (gSettings == nullptr) return nullptr;
    for (const ModelCapabilities& row : kModelTable)
        if (std::strcmp(gSettings->plotter, row.key) == 0) return &row;
    return nullptr;
}

// Looks at the command text of the settings, which is independent of the model table, and answers
// 0 while there are no settings.
int CommandIs(const char* key) { return gSettings != nullptr && std::strcmp(gSettings->command, key) == 0 ? 1 : 0; }

}  // namespace

// Holds for the cutting and the milling row alike, so it can't tell them apart; IsMillingModel
// does.
int IsTarn3Model() {
    const ModelCapabilities* model = CurrentModel();
    return model != nullptr && model->tarn3 ? 1 : 0;
}

// A single row sets this flag. IsForwardCutDirection relies on the 0 for an unknown model to
// answer forward without reading a condition.
int IsMillingModel() {
    const ModelCapabilities* model = CurrentModel();
    return model != nullptr && model->milling ? 1 : 0;
}

int IsPrintAndCutModel() {
    const ModelCapabilities* model = CurrentModel();
    return model != nullptr && model->printAndCut ? 1 : 0;
}

int UsesBaudrate384Setting() {
    const ModelCapabilities* model = CurrentModel();
    return model != nullptr && model->baudrate384 ? 1 : 0;
}

// The language follows the chosen command text, so one plotter can answer differently after that
// setting changes.
int IsKorvel1Language() { return CommandIs("<Korvel-1>"); }
int IsKorvel2Language() { return CommandIs("<Korvel-2>"); }

// Only the state 1 counts; other non-zero states answer 0 as well.
int IsRegisterMarkMode() { return gSettings != nullptr && gSettings->tomboState == 1 ? 1 : 0; }
// Without settings the answer is 0, the same as for an origin on the left.
int OriginIsRight() { return gSettings != nullptr && gSettings->originOnLeft == 0 ? 1 : 0; }

}  // namespace plexant
