// The model rows: every model key the plug-in knows, with plausible media
// sizes (roll cutters report a long roll along x).
#include "model_table.h"

namespace plotsim {

namespace {

// Each row gives key, ZI answer, print-and-cut, roll-fed, then the far corner's x and y in mm. The
// order of rows matters: DefaultModel picks by position and ModelKeys lists them as they stand.
const ModelInfo kModels[] = {
    {"<kRovaSeries>", "ROVA V1.20", false, true, 1000.0, 500.0},
    {"<kRovaKSeries>", "ROVA-K V1.10", false, true, 1000.0, 500.0},
    {"<kRovaNSeries>", "ROVA-N V2.30", false, true, 1000.0, 600.0},
    {"<kRovaN2Series>", "ROVA-N2 V1.05", false, true, 1000.0, 600.0},
    {"<kRovaWSeries>", "ROVA-W V1.00", false, true, 1000.0, 1100.0},
    {"<kRovaT2>", "ROVA-T2 V1.40", false, true, 1000.0, 600.0},
    {"<kRovaQ1>", "ROVA-Q1 V1.00", false, true, 1000.0, 300.0},
    {"<kRovaQ2>", "ROVA-Q2 V1.00", false, true, 1000.0, 300.0},
    {"<kRovaT3Series>", "ROVA-T3 V2.00", false, true, 1000.0, 1300.0},
    {"<kPella-ASeries>", "PELLA-A V1.10", true, true, 1000.0, 500.0},
    {"<kPella-BSeries>", "PELLA-B V1.20", true, true, 1000.0, 700.0},
    {"<kPella-CSeries>", "PELLA-C V1.00", true, true, 1000.0, 1300.0},
    {"<kVell>", "VELL V1.00", true, true, 1000.0, 300.0},
    {"<kTarnSeries>", "TARN V1.30", false, false, 920.0, 610.0},
    {"<kTarn2Series>", "TARN2 V1.10", false, false, 1200.0, 900.0},
    {"<kTarn3Cut>", "TARN3 V1.00", false, false, 1200.0, 900.0},
    {"<kTarn3Milling>", "TARN3M V1.00", false, false, 1200.0, 900.0},
    {"<kOskSeries>", "OSK V1.00", false, false, 1500.0, 1200.0},
    {"<kTarnexR>", "TARNEX-R V1.00", false, false, 2500.0, 1600.0},
    {"<kOtherPlotterLeft>", "PLOTTER", false, false, 1000.0, 700.0},
    {"<kOtherPlotterRight>", "PLOTTER", false, false, 1000.0, 700.0},
};

}  // namespace

// The match is exact, with case and the angle brackets included. The pointer leads into the
// constant table, so it stays valid throughout and is not to be freed.
const ModelInfo* FindModel(const std::string& key) {
    for (const ModelInfo& model : kModels) {
        if (key == model.key) return &model;
    }
    return nullptr;
}

// The keys are copied into strings, so the caller may change or keep the list freely.
std::vector<std::string> ModelKeys() {
    std::vector<std::string> keys;
    for (const ModelInfo& model : kModels) keys.emplace_back(model.key);
    return keys;
}

// Index 2 counts from 0 and is the ROVA-N row. A row inserted above it would silently change the
// default, and with it the key that the help text prints.
const ModelInfo& DefaultModel() { return kModels[2]; }

}  // namespace plotsim
