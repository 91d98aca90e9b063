// The plain scans that define the plot path order, on the values the sort
// caches per record: the bubble sort of the band keys and the two quadratic
// second passes, exchange for exchange. The tests hold the fast order
// against these; the benchmark times them beside it.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/plot_sort.h"
#include "engine/rects.h"

namespace plexant::reference {

inline void SortByBandKey(const std::vector<PlotSortEntry>& e, int32_t sortType, std::vector<int32_t>* order) {
    std::vector<int32_t>& o = *order;
    const int32_t n = static_cast<int32_t>(o.size());
    for (int32_t i = 0; i + 1 < n; ++i)
        for (int32_t j = n - 1; j > i; --j) {
            const PlotSortEntry& a = e[o[j - 1]];
            const PlotSortEntry& b = e[o[j]];
            const bool swap = sortType == 1 ? (a.groupIndex == b.groupIndex && b.sortKey < a.sortKey)
                                            : b.sortKey < a.sortKey;
            if (swap) std::swap(o[j - 1], o[j]);
        }
}

inline void SortEnclosedFirst(const std::vector<PlotSortEntry>& e, int32_t sortType, std::vector<int32_t>* order) {
    std::vector<int32_t>& o = *order;
    const int32_t n = static_cast<int32_t>(o.size());
    for (int32_t i = 0; i + 1 < n; ++i)
        for (int32_t j = i + 1; j < n; ++j) {
            if (sortType == 1 && e[o[j]].groupIndex != e[o[i]].groupIndex) break;
            if (RectInsideRect(e[o[j]].bounds, e[o[i]].bounds)) std::swap(o[i], o[j]);
        }
}

inline void SortNearestStart(const std::vector<PlotSortEntry>& e, int32_t sortType, hostsdk::RealPoint pen,
                             std::vector<int32_t>* order) {
    std::vector<int32_t>& o = *order;
    const int32_t n = static_cast<int32_t>(o.size());
    for (int32_t i = 0; i + 1 < n; ++i) {
        for (int32_t j = i + 1; j < n; ++j) {
            if ((sortType == 1 && e[o[j]].groupIndex != e[o[i]].groupIndex) || e[o[j]].sortKey != e[o[i]].sortKey)
                break;
            if (e[o[i]].sortKey == kLengthOrderKey) {
                if (e[o[i]].length > e[o[j]].length) std::swap(o[i], o[j]);
            } else if (SheetDistance(e[o[j]].start, pen.h, pen.v) < SheetDistance(e[o[i]].start, pen.h, pen.v)) {
                std::swap(o[i], o[j]);
            }
        }
        pen = e[o[i]].end;
    }
}

}  // namespace plexant::reference
