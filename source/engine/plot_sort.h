// The order of one pass's plot paths, computed on values read once per
// record before the sort (keys, lengths, first anchors, end points, bounds),
// since the sort only permutes records. The band key pass is a stable sort;
// the second pass finds the exchanges of each step through a k-d tree over
// the band (engine/position_tree.h) instead of a linear scan, making exactly
// the exchanges the linear scan makes, ties included. A large nearest-start
// band places each step's nearest path straight from a tree of the paths
// left, and runs the exact exchanges only up to the steps where two paths are
// equally near (where positions decide).
//
// Coordinates are sheet points unless said otherwise.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "hostsdk/types.h"

namespace plexant {

constexpr int32_t kLengthOrderKey = 1000000;  // a band ordered by length instead of distance

// ---- The order on values read once per record -------------------------------------

// What the sort reads of one record.
struct PlotSortEntry {
    int32_t sortKey;
    int32_t groupIndex;
    double length;             // points, measured with flatness 0.01; 0 outside a band ordered by length
    hostsdk::RealPoint start;  // first anchor on the sheet
    hostsdk::RealPoint end;    // PathEndPoint
    hostsdk::RealRect bounds;  // the host's bounds of the path (document points)
};

// The distance DistanceToPathStart answers, from the sheet point of the anchor.
float SheetDistance(const hostsdk::RealPoint& anchor, float x, float y);

// Called once per outer step of the second pass with (step, steps); false
// stops the pass (the user cancelled).
using SortStepProc = std::function<bool(int32_t step, int32_t steps)>;

// `order` holds indices into `entries`, position by position; each pass
// permutes it. The band key pass: a stable sort by key over the whole list
// (sortType 0) or inside each run of equal group index (sortType 1).
void SortByBandKey(const std::vector<PlotSortEntry>& entries, int32_t sortType, std::vector<int32_t>* order);
// The flatbed pass: for each position, every later path of its run (sortType
// 1: of its group) whose bounds lie inside the current one's is exchanged
// with it. False when cancelled.
bool SortEnclosedFirst(const std::vector<PlotSortEntry>& entries, int32_t sortType, std::vector<int32_t>* order,
                       const SortStepProc& step);
// The pass of the other models: inside each band (equal key, and with
// sortType 1 equal group), each later path that starts strictly nearer the
// pen than the current one is exchanged with it; the pen then moves to the
// end of the path placed. False when cancelled.
bool SortNearestStart(const std::vector<PlotSortEntry>& entries, int32_t sortType, hostsdk::RealPoint pen,
                      std::vector<int32_t>* order, const SortStepProc& step);

}  // namespace plexant
