// plotsim's JSON record read back: the paths it cut and the commands it took,
// in the order they came.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace plexant::testing {

// One path the plotter cut: its points in mm, in cutting order.
struct RecordedPath {
    std::vector<std::pair<double, double>> points;
    int tool = -1;          // the tool it was cut with; -1 when plotsim names none
    std::string condition;  // the condition in force, as plotsim's JSON object ("{\"speed\":[30],...}")
};

// The paths of the record `json` (its "points", in steps, times its "step_mm").
std::vector<RecordedPath> RecordedPaths(const std::string& json);

// The paths of the record in `file`; none when it cannot be read.
std::vector<RecordedPath> ReadRecordedPaths(const std::string& file);

// The record's commands as "NAME PARAMS", the parameters as the record writes
// them ("JS 8000,6000", "IN ").
std::vector<std::string> RecordedCommands(const std::string& json);

}  // namespace plexant::testing
