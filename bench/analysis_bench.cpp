// The artwork analysis and the freeing of its model on documents of 1 000,
// 10 000 and 100 000 paths built in the stand-in host's document.
//
// Document (fixed seed): five layers, the paths dealt to them in turn; closed
// 4-anchor squares at random places, filled in one of eight RGB colours, one
// in four also stroked; one path in ten is followed by an identical copy of
// itself (a double cut), so the cross links pair duplicates.
//
//   fresh  the first analysis of a new document (rebuilt for every run)
//   again  a later one, the host's art table grown by the first
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_plugin.h"
#include "engine/artwork_analysis.h"
#include "host/document/document.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::RealPoint;

constexpr int kLayers = 5;
constexpr int kColours = 8;

hostsdk::Color Rgb(int index) {
    hostsdk::Color colour{};
    colour.kind = hostsdk::kRGBColor;
    colour.rgb = {static_cast<float>(index & 1), static_cast<float>((index >> 1) & 1),
                  static_cast<float>((index >> 2) & 1)};
    return colour;
}

// A document of n paths; returns the number of paths made.
int BuildDocument(int n) {
    standin::ResetCurrentDocument();
    gSettings->openPath = 0;
    gSettings->lineWidth = 0;
    gSettings->otherCheck = 0;
    gSettings->dispLayerOnly = 0;
    gSettings->collected.plotSelectionOnly = 0;

    std::vector<ArtHandle> roots;
    for (int l = 0; l < kLayers; ++l) {
        hostsdk::LayerHandle layer = nullptr;
        ArtHandle root = nullptr;
        sAILayer->InsertLayer(nullptr, hostsdk::kPlaceBelowAll, &layer);
        sAILayer->GetFirstArtOfLayer(layer, &root);
        roots.push_back(root);
    }
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> place(0, 2800.0f), side(1, 60.0f);
    std::uniform_int_distribution<int> colour(0, kColours - 1), percent(0, 99);
    int made = 0;
    while (made < n) {
        const float x = place(rng), y = place(rng), s = side(rng);
        const RealPoint p[4] = {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}};
        hostsdk::PathSegment segments[4];
        for (int a = 0; a < 4; ++a) segments[a] = {p[a], p[a], p[a], 1};
        hostsdk::PathStyle style{};
        style.fillPaint = true;
        style.fill.color = Rgb(colour(rng));
        style.strokePaint = percent(rng) < 25;
        style.stroke.color = Rgb(colour(rng));
        style.stroke.width = 1;
        const int copies = percent(rng) < 10 ? 2 : 1;
        for (int c = 0; c < copies && made < n; ++c, ++made) {
            ArtHandle art = nullptr;
            sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceInsideOnBottom, roots[made % kLayers], &art);
            sAIPath->SetPathSegmentCount(art, 4);
            sAIPath->SetPathSegments(art, 0, 4, segments);
            sAIPath->SetPathClosed(art, true);
            sAIPathStyle->SetPathStyle(art, &style);
        }
    }
    return made;
}

int ItemCount(hostsdk::HostBlock entries, int32_t count, bool layers) {
    int items = 0;
    for (int32_t i = 0; i < count; ++i)
        items += layers ? static_cast<const LayerEntry*>(entries)[i].itemCount
                        : static_cast<const ColorEntry*>(entries)[i].itemCount;
    return items;
}

// `again`: the document was analysed and freed once before timing, so the
// stand-in host's art table already has room for the working copies.
void BM_AnalyzeAndFree(benchmark::State& state, bool again) {
    StartPlugin();
    const int n = static_cast<int>(state.range(0));
    BuildDocument(n);
    if (again && (AnalyzeArtwork() != 0 || FreeCollectedArtwork() != 0)) state.SkipWithError("first analysis failed");
    bool first = true;
    for (auto _ : state) {
        if (!again && !first) {
            state.PauseTiming();
            BuildDocument(n);
            state.ResumeTiming();
        }
        first = false;
        const int32_t analyzed = AnalyzeArtwork();
        state.PauseTiming();
        const CollectedArtwork& c = gSettings->collected;
        if (analyzed != 0 || ItemCount(c.layers, c.layerCount, true) != n ||
            ItemCount(c.colors, c.colorCount, false) != n)
            state.SkipWithError("analysis failed");
        state.ResumeTiming();
        if (FreeCollectedArtwork() != 0) state.SkipWithError("freeing failed");
    }
    state.SetComplexityN(n);
}

#define PATH_COUNTS ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity()

BENCHMARK_CAPTURE(BM_AnalyzeAndFree, fresh, false) PATH_COUNTS;
BENCHMARK_CAPTURE(BM_AnalyzeAndFree, again, true) PATH_COUNTS;

}  // namespace
}  // namespace plexant

BENCHMARK_MAIN();
