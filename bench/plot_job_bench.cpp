// The whole plot job on documents of 1 000, 10 000 and 100 000 paths: the
// time from RunPlot to the last byte arriving at a plotter on loopback TCP
// (through the LAN port library), and to the plot file complete, with the
// bytes per second of each.
//
// Documents: closed squares and triangles at random places on a 1 m x 1 m
// sheet (fixed seed), one layer, sorted, one copy, line approximation. The
// plotter is a sink thread that answers the identity and area queries and
// takes every other byte.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "bench_plugin.h"
#include "engine/artwork_analysis.h"
#include "engine/plot_job.h"
#include "engine/plot_job_state.h"
#include "engine/plotter_ports.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/loopback_plotter.h"

namespace plexant {
namespace {

using Clock = std::chrono::steady_clock;

// ---- The plotter ----------------------------------------------------------------------

// Accepts one connection after another on 127.0.0.1, answers the queries and
// counts the rest; a connection that closes is done.
class SinkPlotter {
public:
    int port() const { return peer_.port(); }

    // Forgets the counts of earlier jobs.
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = 0;
        bytes_ = 0;
    }
    // Waits until `connections` connections have closed; the time of the
    // last byte and the bytes taken (queries excluded).
    bool WaitClosed(int connections, Clock::time_point* last, long long* bytes) {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool done = changed_.wait_for(lock, std::chrono::seconds(120), [&] { return closed_ >= connections; });
        *last = lastByte_;
        *bytes = bytes_;
        return done;
    }

private:
    void Serve(int client) {
        std::string pending;
        peer_.ReadUntilClosed(client, [&](std::string_view chunk) {
            const auto now = Clock::now();
            // A query comes alone and waits for its reply; the job never starts with one.
            if (pending.size() < 3) {
                pending.append(chunk);
                for (const auto& [text, reply] : kReplies) {
                    if (pending != text) continue;
                    pending.clear();
                    if (::write(client, reply.data(), reply.size()) < 0) break;
                    return;
                }
                if (pending.size() >= 3) pending.assign(4, 'x');  // past the queries: job bytes
            }
            std::lock_guard<std::mutex> lock(mutex_);
            bytes_ += static_cast<long long>(chunk.size());
            lastByte_ = now;
        });
        std::lock_guard<std::mutex> lock(mutex_);
        ++closed_;
        changed_.notify_all();
    }

    inline static const std::pair<std::string, std::string> kReplies[] = {
        {"OI;", "7580B\r"}, {"ZI;", "ROVA-N V2.30\r"}, {"OH;", "0,0,400000,400000\r"}};

    std::mutex mutex_;
    std::condition_variable changed_;
    int closed_ = 0;
    long long bytes_ = 0;
    Clock::time_point lastByte_{};
    testing::LoopbackPlotter peer_{[this](int client) { Serve(client); }};  // last: it uses the members above
};

SinkPlotter& Plotter() {
    static SinkPlotter plotter;
    return plotter;
}

// ---- The plug-in and the document ----------------------------------------------------------

// n closed paths, squares and triangles of 5..40 pt, analysed into the plot
// model; the layout one copy of the art's bounds.
void BuildDocument(int n) {
    static int built = -1;
    if (built == n) return;
    built = n;
    FreeCollectedArtwork();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> where(0, 2800), size(5, 40);
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape")"
        R"( width="2834pt" height="2834pt" viewBox="0 0 2834 2834"><g inkscape:groupmode="layer" inkscape:label="Art">)";
    char text[256];
    for (int k = 0; k < n; ++k) {
        const double x = where(rng), y = where(rng), s = size(rng);
        if (k % 2 == 0)
            std::snprintf(text, sizeof text,
                          R"(<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" fill="none" stroke="#000"/>)", x, y, s,
                          s);
        else
            std::snprintf(text, sizeof text,
                          R"(<path d="M %.2f %.2f L %.2f %.2f L %.2f %.2f Z" fill="none" stroke="#000"/>)", x, y, x + s,
                          y, x + s / 2, y + s);
        svg += text;
    }
    svg += "</g></svg>";
    std::string error;
    if (!standin::ReadSvg(svg, &standin::CurrentDocument(), &error)) std::fprintf(stderr, "SVG: %s\n", error.c_str());

    SettingsBlock& s = *gSettings;
    std::snprintf(s.plotter, sizeof s.plotter, "<kRovaNSeries>");
    std::snprintf(s.command, sizeof s.command, "<Korvel-2>");
    std::snprintf(s.stepSize, sizeof s.stepSize, "0.025mm");
    std::snprintf(s.approximation, sizeof s.approximation, "<kLineApproximation>");
    s.openPath = s.lineWidth = s.otherCheck = s.dispLayerOnly = 0;
    s.collected.plotSelectionOnly = 0;
    s.originOnLeft = 1;
    s.separation = 1;
    s.sortFlg = 1;
    s.sortType = 0;
    s.cutConditionType = 0;
    s.layerAssignMode = s.colorAssignMode = 0;
    s.tomboState = s.tomboReverseMode = s.tomboIDAuthenticateMode = s.midMarkPairCount = 0;
    s.sheetFeed = s.autoCut = s.autoCutLineCut = s.headMove = 0;
    s.rotation = s.mirror = s.frame = 0;
    s.scaleX = s.scaleY = 100;
    s.copiesX = s.copiesY = 1;
    s.originX = s.originY = 0;
    s.sheetWidth = s.sheetHeight = 2834.6457f;
    if (AnalyzeArtwork() != 0) std::fprintf(stderr, "analysis failed\n");
    hostsdk::RealRect bounds{};
    PlotBounds(&bounds);
    s.selectionWidth = s.totalWidth = bounds.right - bounds.left;
    s.selectionHeight = s.totalHeight = bounds.top - bounds.bottom;
}

void UseLoopbackPlotter() {
    SettingsBlock& s = *gSettings;
    s.outputToFile = s.previewOutput = 0;
    s.portType = LanPortType;
    s.ipAddressCheck = 1;
    std::snprintf(s.ipAddress, sizeof s.ipAddress, "127.0.0.1:%d", Plotter().port());
    std::snprintf(s.lanPort, sizeof s.lanPort, "%s", s.ipAddress);
}

// ---- Benchmarks ------------------------------------------------------------------------------

void BM_RunPlotToLoopbackPlotter(benchmark::State& state) {
    StartPlugin();
    BuildDocument(static_cast<int>(state.range(0)));
    UseLoopbackPlotter();
    long long total = 0;
    for (auto _ : state) {
        Plotter().Reset();
        const auto start = Clock::now();
        const int32_t code = RunPlot();
        Clock::time_point last;
        long long bytes = 0;
        // Identity, area, job.
        if (code != 0 || !Plotter().WaitClosed(3, &last, &bytes)) {
            state.SkipWithError("the job failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(last - start).count());
        total += bytes;
    }
    state.SetBytesProcessed(total);
    state.counters["job_bytes"] =
        static_cast<double>(total) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_RunPlotToPlotFile(benchmark::State& state) {
    StartPlugin();
    BuildDocument(static_cast<int>(state.range(0)));
    gSettings->outputToFile = 1;
    gSettings->previewOutput = 1;  // the cut preview's file: no file dialog, no plotter asked
    long long total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (RunPlot() != 0) {
            state.SkipWithError("the job failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        std::error_code ignored;
        total += static_cast<long long>(std::filesystem::file_size(gSettings->previewFilePath, ignored));
    }
    state.SetBytesProcessed(total);
    state.counters["job_bytes"] =
        static_cast<double>(total) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

BENCHMARK(BM_RunPlotToLoopbackPlotter)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunPlotToPlotFile)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plexant

BENCHMARK_MAIN();
