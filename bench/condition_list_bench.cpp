// Loading, upgrading, importing and saving cut-condition lists of 100, 1 000
// and 10 000 entries, and the start-up that loads them.
//
// Lists (tests/conditions/condition_file_maker.h): one to three rows per entry,
// tool names mixed old and new, some names repeated or long enough that a
// unique suffix cuts them.
//
//   load      a roll-cutter list of the user's own (list 0)
//   upgrade   a flatbed list of version 1: every row gains the divide-cut set
//   convert   a roll-cutter file loaded as list 5: entries moved under unique
//             names, old tool names renamed, list 5 saved
//   import    an old flatbed file merged into list 3 of as many entries,
//             half the names taken already
//   save      list 0 written to its file
//   startup   every list and the favourites as the plug-in's start-up loads
//             them, list 5 made from the user's roll-cutter list
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "bench_plugin.h"
#include "conditions/condition_import.h"
#include "conditions/condition_list.h"
#include "conditions/condition_store.h"
#include "conditions/condition_file_maker.h"

namespace plexant {
namespace {

using testing::MadeConditionFile;
using testing::MadeFamily;

enum class Made { RollCutter, OldFlatbed, Tarn3 };

// The path of a made file of n entries, written on first use.
const std::string& MadeFile(Made kind, int n) {
    static std::map<std::pair<Made, int>, std::string> paths;
    std::string& path = paths[{kind, n}];
    if (!path.empty()) return path;
    path = StartPlugin() + "/made-" + std::to_string(static_cast<int>(kind)) + "-" + std::to_string(n) + ".xml";
    const std::string bytes =
        kind == Made::RollCutter   ? MadeConditionFile("RovaCutConditionList", "1.00", MadeFamily::RollCutter, n, false)
        : kind == Made::OldFlatbed ? MadeConditionFile("TarnCutConditionList", "1.00", MadeFamily::FlatbedV1, n, false)
                                   : MadeConditionFile("Tarn3CutConditionList", "2.00", MadeFamily::FlatbedV2, n, true);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::perror(path.c_str());
    if (file != nullptr) std::fclose(file);
    return path;
}

// The per-user file of a list.
std::string CurrentFile(int index) {
    std::string path;
    PerUserConditionPath(CurrentConditionFileName(index), &path);
    return path;
}

void Check(benchmark::State& state, bool ok, const char* what) {
    if (!ok) state.SkipWithError(what);
}

void BM_Load(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& path = MadeFile(Made::RollCutter, n);
    for (auto _ : state) Check(state, LoadConditionList(0, path.c_str()) == 0, "load failed");
    Check(state, ConditionCount(0) == n, "entries lost");
    state.SetComplexityN(n);
}

void BM_Upgrade(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& path = MadeFile(Made::OldFlatbed, n);
    for (auto _ : state) Check(state, LoadConditionList(1, path.c_str()) == 0, "upgrade failed");
    DivideCutSet set{};
    Check(state, ReadDivideCutSet(1, n - 1, 0, &set) == 0, "no divide-cut set");
    state.SetComplexityN(n);
}

void BM_Convert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& path = MadeFile(Made::RollCutter, n);
    for (auto _ : state) Check(state, LoadConditionList(5, path.c_str()) == 0, "conversion failed");
    Check(state, ConditionCount(5) == n && std::filesystem::exists(CurrentFile(5)), "list 5 not made");
    state.SetComplexityN(n);
}

void BM_Import(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& own = MadeFile(Made::Tarn3, n);
    const std::string& incoming = MadeFile(Made::OldFlatbed, n);
    for (auto _ : state) {
        state.PauseTiming();
        Check(state, LoadConditionList(3, own.c_str()) == 0, "list 3 not loaded");
        state.ResumeTiming();
        Check(state, ImportConditionFile(3, incoming.c_str()) == 0, "import failed");
    }
    Check(state, ConditionCount(3) == 2 * n, "entries lost");
    state.SetComplexityN(n);
}

void BM_Save(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Check(state, LoadConditionList(0, MadeFile(Made::RollCutter, n).c_str()) == 0, "load failed");
    const std::string path = CurrentFile(0);
    for (auto _ : state) Check(state, SaveConditionList(0, path.c_str()) == 0, "save failed");
    state.SetComplexityN(n);
}

void BM_Startup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& made = MadeFile(Made::RollCutter, n);
    for (auto _ : state) {
        state.PauseTiming();
        FreeConditionStore();
        std::filesystem::copy_file(made, CurrentFile(0), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(CurrentFile(5));
        state.ResumeTiming();
        Check(state, LoadConditionStore() == 0, "start-up failed");
    }
    Check(state, ConditionCount(0) == n && ConditionCount(5) == n, "entries lost");
    state.SetComplexityN(n);
}

#define ENTRY_COUNTS ->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity()

BENCHMARK(BM_Load) ENTRY_COUNTS;
BENCHMARK(BM_Upgrade) ENTRY_COUNTS;
BENCHMARK(BM_Convert) ENTRY_COUNTS;
BENCHMARK(BM_Import) ENTRY_COUNTS;
BENCHMARK(BM_Save) ENTRY_COUNTS;
BENCHMARK(BM_Startup) ENTRY_COUNTS;

}  // namespace
}  // namespace plexant

BENCHMARK_MAIN();
