// What the simulator knows of each plotter model: the identity texts it
// answers with, its cutting area in its own axes, and whether it is a
// printer/cutter that wraps every exchange in job tokens. Device knowledge as
// data: one row per model key.
#pragma once
#include <string>
#include <vector>

namespace plotsim {

struct ModelInfo {
    const char* key;          // the model key as the plug-in stores it, e.g. "<kRovaNSeries>"
    const char* ziReply;      // answer to "ZI;", without the CR
    bool printAndCut;         // queries and jobs come wrapped in the job tokens
    bool rollFed;             // roll media: x runs along the roll
    double areaXMm, areaYMm;  // far corner of the cutting area in mm, plotter axes (origin 0, 0)
};

// The row of key, or null for a key no model has.
const ModelInfo* FindModel(const std::string& key);

// Every model key, in the table's order.
std::vector<std::string> ModelKeys();

// The model plotsim plays when no --model is given.
const ModelInfo& DefaultModel();

}  // namespace plotsim
