// Collection and sort of 1 000, 10 000 and 100 000 plot paths built in the
// stand-in host's document, and the order alone on cached values beside the
// plain quadratic scans it replaces.
//
// Documents (closed 4-anchor squares at random places, fixed seed):
//   roll_spread   roll model, a 1 m x 1 m sheet: about 400 bands
//   roll_one_band roll model, every start inside one 50 mm cell
//   roll_one_band_grid  the same cell, squares on a lattice collected row by row
//   roll_one_band_coincident  the same cell, every square the same one (a
//                 paste in place repeated): every start ties with the others
//   roll_one_band_doubled  roll_one_band with every square twice (a paste in
//                 place of the whole drawing)
//   flatbed       flatbed model, squares of 1..60 pt, many nested
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_plugin.h"
#include "engine/plot_job_state.h"
#include "engine/plot_paths.h"
#include "engine/plot_sort.h"
#include "engine/rects.h"
#include "host/document/document.h"
#include "shell/host_memory.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/plot_sort_reference.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::RealPoint;
using hostsdk::RealRect;

enum Shape { kRollSpread, kRollOneBand, kRollOneBandGrid, kRollOneBandCoincident, kRollOneBandDoubled, kFlatbed };

// A document of n squares in one layer entry of the plot model.
void BuildDocument(Shape shape, int n) {
    standin::ResetCurrentDocument();
    CollectedArtwork& c = gSettings->collected;
    if (c.layers != nullptr) {
        FreeBlock(static_cast<LayerEntry*>(c.layers)[0].items);
        FreeBlock(c.layers);
        c.layers = nullptr;
        c.layerCount = 0;
    }
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s",
                  ModelKeyText(shape == kFlatbed ? ModelKey::Tarn : ModelKey::Rova));
    gSettings->originOnLeft = 1;
    gSettings->sheetWidth = gSettings->sheetHeight = 2834.6457f;
    gSettings->separation = 1;
    gSettings->sortFlg = 1;
    gSettings->sortType = 0;
    gSettings->cutConditionType = 0;
    gSettings->tomboState = 0;
    gSettings->tomboReverseMode = 0;
    gSettings->optimizeStart = 0;
    gSettings->optimizeCutDirect = 0;
    SetPlotOrigin(0, 0);

    hostsdk::LayerHandle layer = nullptr;
    ArtHandle root = nullptr;
    sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &layer);
    sAILayer->GetFirstArtOfLayer(layer, &root);
    std::mt19937 rng(12345);
    const float extent = shape == kRollSpread || shape == kFlatbed ? 2800.0f : 140.0f;
    std::uniform_real_distribution<float> place(0, extent), side(1, shape == kFlatbed ? 60.0f : 4.0f);
    LayerEntry entry{};
    entry.included = 1;
    float x = 0, y = 0, s = 0;
    for (int k = 0; k < n; ++k) {
        if (shape != kRollOneBandDoubled || k % 2 == 0) {
            x = place(rng), y = place(rng);
            s = shape == kRollOneBandCoincident ? 2.0f : side(rng);
        }
        if (shape == kRollOneBandGrid) {
            const int perRow = static_cast<int>(std::sqrt(static_cast<double>(n))) + 1;
            x = 140.0f * static_cast<float>(k % perRow) / static_cast<float>(perRow);
            y = 140.0f * static_cast<float>(k / perRow) / static_cast<float>(perRow);
        }
        if (shape == kRollOneBandCoincident) x = y = 70.0f;
        const RealPoint p[4] = {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}};
        hostsdk::PathSegment segments[4];
        for (int a = 0; a < 4; ++a) segments[a] = {p[a], p[a], p[a], 1};
        ArtHandle art = nullptr;
        sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceInsideOnBottom, root, &art);
        sAIPath->SetPathSegmentCount(art, 4);
        sAIPath->SetPathSegments(art, 0, 4, segments);
        sAIPath->SetPathClosed(art, true);
        PlotArtItem item{};
        item.art = art;
        AppendToBlockArray(&item, &entry.items, sizeof item, k);
    }
    entry.itemCount = n;
    AppendToBlockArray(&entry, &c.layers, sizeof entry, 0);
    c.layerCount = 1;
}

void NewPlotLayer() { sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &gPlotJob.plotLayer); }

void DeletePlotLayer() {
    sAILayer->DeleteLayer(gPlotJob.plotLayer);
    gPlotJob.plotLayer = nullptr;
}

void BM_CollectAndSort(benchmark::State& state, Shape shape) {
    StartPlugin();
    const int n = static_cast<int>(state.range(0));
    BuildDocument(shape, n);
    hostsdk::RealMatrix m{};
    sAIRealMath->SetMatrixIdentity(&m);
    for (auto _ : state) {
        state.PauseTiming();
        NewPlotLayer();
        state.ResumeTiming();
        int32_t cancelled = 0;
        const int32_t code = CollectAndSortPlotPaths(m, &cancelled);
        state.PauseTiming();
        if (code != 0 || gPlotJob.pathCount != n) state.SkipWithError("collection failed");
        FreePlotPaths();
        DeletePlotLayer();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

// The cached values of the document's records, after the band key pass.
struct Cached {
    std::vector<PlotSortEntry> entries;
    std::vector<int32_t> keyOrder;
};

Cached CacheDocument(Shape shape, int n) {
    StartPlugin();
    BuildDocument(shape, n);
    gSettings->sortFlg = 0;
    NewPlotLayer();
    hostsdk::RealMatrix m{};
    sAIRealMath->SetMatrixIdentity(&m);
    int32_t cancelled = 0;
    CollectAndSortPlotPaths(m, &cancelled);
    Cached cached;
    const auto* records = static_cast<const PlotPathRecord*>(gPlotJob.pathRecords);
    for (int k = 0; k < gPlotJob.pathCount; ++k) {
        PlotSortEntry e{};
        e.sortKey = records[k].sortKey;
        e.groupIndex = records[k].groupIndex;
        hostsdk::PathSegment s{};
        sAIPath->GetPathSegments(records[k].art, 0, 1, &s);
        e.start = s.p;
        PathEndPoint(&e.end, m, records[k]);
        sAIArt->GetArtBounds(records[k].art, &e.bounds);
        cached.entries.push_back(e);
        cached.keyOrder.push_back(k);
    }
    FreePlotPaths();
    DeletePlotLayer();
    SortByBandKey(cached.entries, 0, &cached.keyOrder);
    return cached;
}

void BM_Order(benchmark::State& state, Shape shape, bool plainScan) {
    const int n = static_cast<int>(state.range(0));
    const Cached cached = CacheDocument(shape, n);
    const SortStepProc step = [](int32_t, int32_t) { return true; };
    for (auto _ : state) {
        std::vector<int32_t> order = cached.keyOrder;
        if (shape == kFlatbed) {
            if (plainScan)
                reference::SortEnclosedFirst(cached.entries, 0, &order);
            else
                SortEnclosedFirst(cached.entries, 0, &order, step);
        } else if (plainScan) {
            reference::SortNearestStart(cached.entries, 0, RealPoint{0, 0}, &order);
        } else {
            SortNearestStart(cached.entries, 0, RealPoint{0, 0}, &order, step);
        }
        benchmark::DoNotOptimize(order.data());
    }
    state.SetComplexityN(n);
}

#define PATH_COUNTS ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity()

BENCHMARK_CAPTURE(BM_CollectAndSort, roll_spread, kRollSpread) PATH_COUNTS;
BENCHMARK_CAPTURE(BM_CollectAndSort, roll_one_band, kRollOneBand) PATH_COUNTS;
BENCHMARK_CAPTURE(BM_CollectAndSort, flatbed, kFlatbed) PATH_COUNTS;
BENCHMARK_CAPTURE(BM_Order, roll_one_band, kRollOneBand, false) PATH_COUNTS;
BENCHMARK_CAPTURE(BM_Order, roll_one_band_grid, kRollOneBandGrid, false) PATH_COUNTS;
BENCHMARK_CAPTURE(BM_Order, roll_one_band_coincident, kRollOneBandCoincident, false) PATH_COUNTS;
BENCHMARK_CAPTURE(BM_Order, roll_one_band_doubled, kRollOneBandDoubled, false) PATH_COUNTS;
BENCHMARK_CAPTURE(BM_Order, flatbed, kFlatbed, false) PATH_COUNTS;
// The plain scans grow with the square of the count: 100 000 is left out.
BENCHMARK_CAPTURE(BM_Order, roll_one_band_plain_scan, kRollOneBand, true)
    ->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_Order, roll_one_band_grid_plain_scan, kRollOneBandGrid, true)
    ->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_Order, flatbed_plain_scan, kFlatbed, true)
    ->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace plexant

BENCHMARK_MAIN();
