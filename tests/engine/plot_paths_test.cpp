// Plot path collection and sort: the fast order against the plain scans on
// random values with many ties, and collection, keys, nesting, start
// corners, errors and progress through the stand-in host's document.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/plot_job_state.h"
#include "engine/plot_paths.h"
#include "engine/plot_sort.h"
#include "engine/rects.h"
#include "engine_fixture.h"
#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "shell/host_memory.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/plot_sort_reference.h"
#include "support/progress_display.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;
using hostsdk::RealRect;

constexpr double kMm = 2.834645669291339;

// ---- The order against the plain scans --------------------------------------------

// Values on a coarse integer grid, so that keys, distances and bounds tie often.
std::vector<PlotSortEntry> RandomEntries(std::mt19937* rng, int n, int keys, int groups, int grid) {
    std::uniform_int_distribution<int> key(0, keys - 1), group(0, groups - 1), coord(0, grid), len(0, 3);
    std::vector<PlotSortEntry> entries(static_cast<size_t>(n));
    for (PlotSortEntry& e : entries) {
        e.sortKey = key(*rng);
        e.groupIndex = group(*rng);
        e.length = len(*rng);
        e.start = RealPoint{static_cast<float>(coord(*rng)), static_cast<float>(coord(*rng))};
        e.end = RealPoint{static_cast<float>(coord(*rng)), static_cast<float>(coord(*rng))};
        const float x1 = static_cast<float>(coord(*rng)), x2 = static_cast<float>(coord(*rng));
        const float y1 = static_cast<float>(coord(*rng)), y2 = static_cast<float>(coord(*rng));
        e.bounds = RealRect{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
    }
    return entries;
}

std::vector<int32_t> Identity(size_t n) {
    std::vector<int32_t> order(n);
    for (size_t k = 0; k < n; ++k) order[k] = static_cast<int32_t>(k);
    return order;
}

const SortStepProc kNoCancel = [](int32_t, int32_t) { return true; };

struct OrderCase {
    const char* name;
    int n, keys, groups, grid;
};

TEST(PlotPathOrder, EqualsThePlainScansOnRandomValuesWithTies) {
    // Small bands take the plain scan, large ones the tree; one key and one
    // group make a single band of every path.
    // clang-format off
    const OrderCase cases[] = {
        {"small bands", 200, 12, 3, 6},  {"large bands, ties", 1500, 2, 2, 12},
        {"one band", 2000, 1, 1, 40},    {"one band, dense ties", 1200, 1, 1, 4},
        {"many groups", 1500, 3, 20, 30},
    };
    // clang-format on
    for (const OrderCase& c : cases) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            std::mt19937 rng(seed);
            const std::vector<PlotSortEntry> entries = RandomEntries(&rng, c.n, c.keys, c.groups, c.grid);
            const RealPoint pen{static_cast<float>(c.grid / 2), 0};
            for (int32_t sortType = 0; sortType <= 1; ++sortType) {
                SCOPED_TRACE(::testing::Message() << c.name << " seed " << seed << " sortType " << sortType);
                std::vector<int32_t> expected = Identity(entries.size()), actual = expected;
                reference::SortByBandKey(entries, sortType, &expected);
                SortByBandKey(entries, sortType, &actual);
                ASSERT_EQ(actual, expected) << "key pass";

                std::vector<int32_t> nearExpected = expected, nearActual = expected;
                reference::SortNearestStart(entries, sortType, pen, &nearExpected);
                ASSERT_TRUE(SortNearestStart(entries, sortType, pen, &nearActual, kNoCancel));
                EXPECT_EQ(nearActual, nearExpected) << "nearest-start pass";

                std::vector<int32_t> boxExpected = expected, boxActual = expected;
                reference::SortEnclosedFirst(entries, sortType, &boxExpected);
                ASSERT_TRUE(SortEnclosedFirst(entries, sortType, &boxActual, kNoCancel));
                EXPECT_EQ(boxActual, boxExpected) << "enclosed-first pass";
            }
        }
    }
}

TEST(PlotPathOrder, EqualsThePlainScanOnAGridInRowOrder) {
    // Starts on a lattice, collected row by row, ending where they start:
    // short exchange chains keep the tree busy, and equal distances abound.
    for (int width : {7, 40}) {
        std::vector<PlotSortEntry> entries(1600);
        for (int k = 0; k < 1600; ++k) {
            PlotSortEntry& e = entries[k];
            e.start = RealPoint{static_cast<float>(k % width), static_cast<float>(k / width)};
            e.end = RealPoint{e.start.h + (k % 3 == 0 ? 1.0f : 0.0f), e.start.v};
        }
        for (RealPoint pen : {RealPoint{0, 0}, RealPoint{3.5f, -2}}) {
            SCOPED_TRACE(::testing::Message() << "width " << width << " pen " << pen.h);
            std::vector<int32_t> expected = Identity(entries.size()), actual = expected;
            reference::SortNearestStart(entries, 0, pen, &expected);
            ASSERT_TRUE(SortNearestStart(entries, 0, pen, &actual, kNoCancel));
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST(PlotPathOrder, EqualsThePlainScanWhereEqualDistancesAreRare) {
    // Distinct starts but for a few paths stacked on an earlier one: long
    // runs of steps with one nearest path, then a step where positions
    // decide between equals. A start or end that is not a number makes
    // positions decide throughout.
    struct RareCase {
        const char* name;
        int stackedEvery;  // 0: none
        int nanStartAt, infiniteEndAt;  // -1: none
    };
    const RareCase cases[] = {
        {"distinct", 0, -1, -1},
        {"a few stacked", 251, -1, -1},
        {"a start not a number", 0, 1700, -1},
        {"an end not finite", 0, -1, 900},
    };
    for (const RareCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> place(0, 140);
        std::vector<PlotSortEntry> entries(3000);
        for (int k = 0; k < 3000; ++k) {
            PlotSortEntry& e = entries[k];
            e.start = c.stackedEvery > 0 && k > 0 && k % c.stackedEvery == 0 ? entries[k / 3].start
                                                                              : RealPoint{place(rng), place(rng)};
            e.end = k % 2 == 0 ? e.start : RealPoint{e.start.h + 3, e.start.v};
        }
        if (c.nanStartAt >= 0) entries[c.nanStartAt].start.v = std::nanf("");
        if (c.infiniteEndAt >= 0) entries[c.infiniteEndAt].end.h = std::numeric_limits<float>::infinity();
        std::vector<int32_t> expected = Identity(entries.size()), actual = expected;
        reference::SortNearestStart(entries, 0, RealPoint{70, -5}, &expected);
        ASSERT_TRUE(SortNearestStart(entries, 0, RealPoint{70, -5}, &actual, kNoCancel));
        EXPECT_EQ(actual, expected);
    }
}

TEST(PlotPathOrder, EqualsThePlainScanOnCoincidentStarts) {
    // Paths stacked on one another (a paste in place, stacked weed lines):
    // every step ties between the paths left at one point, and positions
    // decide which comes first, as in the plain scan.
    struct CoincidentCase {
        const char* name;
        int n;
        int points;      // distinct starts the paths share, in turn
        int ends;        // distinct ends per start: 0 ends where it starts
        bool doubled;    // each path twice in a row instead of in turn
        int distinctAt;  // every so many paths one of its own: 0 none
    };
    // clang-format off
    const CoincidentCase cases[] = {
        {"one point, ends where it starts", 40, 1, 0, false, 0},
        {"one point", 600, 1, 1, false, 0},
        {"one point, three ends", 600, 1, 3, false, 0},
        {"three points in turn", 900, 3, 2, false, 0},
        {"every path twice", 800, 400, 1, true, 0},
        {"every path twice, closed", 800, 400, 0, true, 0},
        {"one point among distinct paths", 1200, 1, 2, false, 3},
    };
    // clang-format on
    for (const CoincidentCase& c : cases) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> place(0, 140);
        std::vector<RealPoint> points(static_cast<size_t>(c.points));
        for (RealPoint& p : points) p = RealPoint{place(rng), place(rng)};
        std::vector<PlotSortEntry> entries(static_cast<size_t>(c.n));
        for (int k = 0; k < c.n; ++k) {
            PlotSortEntry& e = entries[k];
            const int shared = c.doubled ? k / 2 : k;
            if (c.distinctAt > 0 && k % c.distinctAt == 0) {
                e.start = RealPoint{place(rng), place(rng)};
                e.end = e.start;
                continue;
            }
            e.start = points[static_cast<size_t>(shared % c.points)];
            const int endKind = c.ends > 0 ? (shared / c.points) % c.ends : 0;
            e.end = c.ends == 0 ? e.start : RealPoint{e.start.h + 2.0f * static_cast<float>(endKind + 1), e.start.v};
        }
        for (RealPoint pen : {RealPoint{0, 0}, points[0]}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", pen " << pen.h << " " << pen.v);
            std::vector<int32_t> expected = Identity(entries.size()), actual = expected;
            reference::SortNearestStart(entries, 0, pen, &expected);
            ASSERT_TRUE(SortNearestStart(entries, 0, pen, &actual, kNoCancel));
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST(PlotPathOrder, LengthBandAndStepsAndCancel) {
    std::mt19937 rng(7);
    std::vector<PlotSortEntry> entries = RandomEntries(&rng, 100, 1, 1, 10);
    for (PlotSortEntry& e : entries) e.sortKey = kLengthOrderKey;
    std::vector<int32_t> expected = Identity(entries.size()), actual = expected;
    reference::SortNearestStart(entries, 0, RealPoint{0, 0}, &expected);
    std::vector<int32_t> steps;
    ASSERT_TRUE(SortNearestStart(entries, 0, RealPoint{0, 0}, &actual, [&](int32_t i, int32_t total) {
        EXPECT_EQ(total, 98);
        steps.push_back(i);
        return true;
    }));
    EXPECT_EQ(actual, expected);
    ASSERT_EQ(steps.size(), 99u);  // one per outer step, 0 .. n - 2
    EXPECT_EQ(steps.back(), 98);

    // A cancel at the fifth step leaves both passes at once.
    for (bool flatbed : {false, true}) {
        int calls = 0;
        auto order = Identity(entries.size());
        const SortStepProc cancelAtFive = [&](int32_t, int32_t) { return ++calls < 5; };
        const bool done = flatbed ? SortEnclosedFirst(entries, 0, &order, cancelAtFive)
                                  : SortNearestStart(entries, 0, RealPoint{0, 0}, &order, cancelAtFive);
        EXPECT_FALSE(done);
        EXPECT_EQ(calls, 5);
    }
}

// ---- Through the stand-in host --------------------------------------------------------

class PlotPathsTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetUpDefaults();
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &source_), 0);
        ASSERT_EQ(sAILayer->GetFirstArtOfLayer(source_, &sourceRoot_), 0);
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceAboveAll, &gPlotJob.plotLayer), 0);
        sAIRealMath->SetMatrixIdentity(&identity_);
    }

    void TearDown() override {
        FreePlotPaths();
        TearDownEntries();
        gPlotJob.plotLayer = nullptr;
        EngineTest::TearDown();
    }

    // A roll model with its origin on the left, sorting over everything,
    // by layer, outside register-mark mode.
    static void SetUpDefaults() {
        UsePlainRollPlot();
        gSettings->cutConditionType = 0;
        gSettings->tomboReverseType = 0;
        gSettings->tomboTarnSearchType = 1;
        gSettings->markRect = RealRect{};
    }

    static void TearDownEntries() {
        CollectedArtwork& c = gSettings->collected;
        auto* layers = static_cast<LayerEntry*>(c.layers);
        for (int e = 0; e < c.layerCount; ++e) FreeBlock(layers[e].items);
        FreeBlock(c.layers);
        c.layers = nullptr;
        c.layerCount = 0;
    }

    // A path of corner anchors in the source layer, at the bottom.
    ArtHandle AddPath(const std::vector<RealPoint>& points, bool closed) {
        ArtHandle art = nullptr;
        EXPECT_EQ(sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceInsideOnBottom, sourceRoot_, &art), 0);
        std::vector<hostsdk::PathSegment> segments;
        for (const RealPoint& p : points) segments.push_back({p, p, p, 1});
        const auto count = static_cast<int16_t>(segments.size());
        EXPECT_EQ(sAIPath->SetPathSegmentCount(art, count), 0);
        EXPECT_EQ(sAIPath->SetPathSegments(art, 0, count, segments.data()), 0);
        EXPECT_EQ(sAIPath->SetPathClosed(art, closed), 0);
        return art;
    }
    ArtHandle AddSquare(float x, float y, float side) {
        return AddPath({{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}}, true);
    }

    // A layer entry of the plot model holding the arts as its items.
    void AddEntry(const std::vector<ArtHandle>& arts, int32_t included = 1, const char* assigned = "") {
        LayerEntry entry{};
        entry.included = included;
        std::snprintf(entry.assignedName, sizeof entry.assignedName, "%s", assigned);
        for (size_t k = 0; k < arts.size(); ++k) {
            PlotArtItem item{};
            item.art = arts[k];
            ASSERT_EQ(AppendToBlockArray(&item, &entry.items, sizeof item, static_cast<int32_t>(k)), 0);
        }
        entry.itemCount = static_cast<int32_t>(arts.size());
        CollectedArtwork& c = gSettings->collected;
        ASSERT_EQ(AppendToBlockArray(&entry, &c.layers, sizeof entry, c.layerCount), 0);
        ++c.layerCount;
    }

    const PlotPathRecord& Record(int k) const { return static_cast<const PlotPathRecord*>(gPlotJob.pathRecords)[k]; }

    RealPoint FirstAnchor(int k) const {
        hostsdk::PathSegment segment{};
        EXPECT_EQ(sAIPath->GetPathSegments(Record(k).art, 0, 1, &segment), 0);
        return segment.p;
    }

    // The records' first anchors' x, in record order.
    std::vector<float> StartXs() const {
        std::vector<float> xs;
        for (int k = 0; k < gPlotJob.pathCount; ++k) xs.push_back(FirstAnchor(k).h);
        return xs;
    }

    int32_t Sort() {
        int32_t cancelled = -1;
        const int32_t code = CollectAndSortPlotPaths(identity_, &cancelled);
        cancelled_ = cancelled;
        return code;
    }

    hostsdk::LayerHandle source_ = nullptr;
    ArtHandle sourceRoot_ = nullptr;
    RealMatrix identity_{};
    int32_t cancelled_ = -1;
};

TEST_F(PlotPathsTest, BandKeysRunSerpentineOverTheSheet) {
    // clang-format off
    // Roll model, 50 mm bands, sheet 1000 pt high: 8 bands per row.
    struct Case {
        double xMm, yMm;
        int32_t key;
    } cases[] = {
        {10, 10, 0},    {200, 10, 32},  {300, 10, 48},   // rows 0, 4 and 6
        {60, 10, 16},   {60, 60, 15},                    // row 1 counts from the far end
        {10, -20, 0},   {10, 400, 7},                    // y below 0 is 0; beyond the sheet the last band
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.xMm << " mm, " << c.yMm << " mm");
        const ArtHandle path = AddPath({{static_cast<float>(c.xMm * kMm), static_cast<float>(c.yMm * kMm)},
                                        {static_cast<float>(c.xMm * kMm + 5), 0}},
                                       false);
        EXPECT_EQ(PathSortKey(identity_, path), c.key);
    }
    // Flatbeds have 10 mm bands.
    SetModel(ModelKey::Tarn);
    EXPECT_EQ(PathSortKey(identity_, AddPath({{static_cast<float>(25 * kMm), 10}, {0, 0}}, false)), 2 * 36);
}

TEST_F(PlotPathsTest, SortKeepsKeyOrderThenNearestStartWithTies) {
    // One band: starts at x 30, 20 and 20 (a tie) and 60 from the pen at the origin.
    const ArtHandle a = AddPath({{30, 0}, {31, 0}}, false);
    const ArtHandle b = AddPath({{20, 0}, {50, 0}}, false);   // ends at 50
    const ArtHandle c = AddPath({{0, 20}, {0, 21}}, false);   // 20 from the origin as well
    const ArtHandle far = AddPath({{static_cast<float>(300 * kMm), 0}, {0, 0}}, false);  // band of row 6
    AddEntry({far, c, b, a});  // items are taken last to first: a, b, c, far
    ASSERT_EQ(Sort(), 0);
    EXPECT_EQ(cancelled_, 0);
    ASSERT_EQ(gPlotJob.pathCount, 4);
    // b (20) before c (20): the tie keeps b's place; then from b's end (50, 0)
    // a (20 away) before c (about 54).
    EXPECT_EQ(StartXs(), (std::vector<float>{20, 30, 0, static_cast<float>(300 * kMm)}));
}

TEST_F(PlotPathsTest, ABandKeyedForLengthIsCutShortestFirst) {
    // A sheet 249 999.5 bands high has 250 000 bands a row: the first band of
    // row 4 has the length key.
    const float band = kRollBandWidth;
    gSettings->sheetHeight = 249999.5f * band;
    const float x = 4.2f * band;
    // Collected, and nearest first from the pen at the origin: x, x + 10, x + 20.
    const ArtHandle shortest = AddPath({{x, 10}, {x, 15}}, false);                  // 5
    const ArtHandle longest = AddPath({{x + 10, 10}, {x + 10, 25}, {x + 15, 25}}, false);  // 20
    const ArtHandle middle = AddPath({{x + 20, 10}, {x + 20, 20}}, false);            // 10
    AddEntry({middle, longest, shortest});
    ASSERT_EQ(Sort(), 0);
    ASSERT_EQ(gPlotJob.pathCount, 3);
    EXPECT_EQ(Record(0).sortKey, kLengthOrderKey);
    EXPECT_EQ(StartXs(), (std::vector<float>{x, x + 20, x + 10}));
}

TEST_F(PlotPathsTest, SortOffKeepsCollectionOrderAndFreeReleasesTheRecords) {
    gSettings->sortFlg = 0;
    const ArtHandle p0 = AddPath({{0, 0}, {1, 0}}, false), p1 = AddPath({{1, 0}, {2, 0}}, false);
    const ArtHandle p2 = AddPath({{2, 0}, {3, 0}}, false), p3 = AddPath({{3, 0}, {4, 0}}, false);
    AddEntry({p0, p1});
    AddEntry({p2, p3});
    const int blocksBefore = standin::LiveHostBlockCount();
    ASSERT_EQ(Sort(), 0);
    // Entries from the last to the first, items from the last to the first.
    EXPECT_EQ(StartXs(), (std::vector<float>{3, 2, 1, 0}));
    EXPECT_EQ(Record(0).groupIndex, 1);
    EXPECT_EQ(Record(3).groupIndex, 0);
    EXPECT_EQ(Record(0).conditionName, nullptr);
    EXPECT_EQ(standin::LiveHostBlockCount(), blocksBefore + 1);
    FreePlotPaths();
    FreePlotPaths();
    EXPECT_EQ(gPlotJob.pathRecords, nullptr);
    EXPECT_EQ(gPlotJob.pathCount, 0);
    EXPECT_EQ(standin::LiveHostBlockCount(), blocksBefore);
}

TEST_F(PlotPathsTest, FlatbedPlotsEnclosedPathsFirst) {
    SetModel(ModelKey::Tarn);
    // Three nested squares and one beside them, collected outermost first.
    const ArtHandle big = AddSquare(0, 0, 300), mid = AddSquare(50, 50, 100), small = AddSquare(60, 60, 10);
    const ArtHandle beside = AddSquare(400, 0, 20);
    AddEntry({beside, small, mid, big});
    ASSERT_EQ(Sort(), 0);
    std::vector<float> xs = StartXs();
    auto at = [&](float x) { return std::find(xs.begin(), xs.end(), x) - xs.begin(); };
    EXPECT_LT(at(60), at(50));
    EXPECT_LT(at(50), at(0));
    EXPECT_EQ(xs.size(), 4u);
}

TEST_F(PlotPathsTest, OneOrTwoPathsSortWithoutADivisorOfZero) {
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        FreePlotPaths();
        std::vector<ArtHandle> arts;
        for (int k = 0; k < count; ++k) arts.push_back(AddPath({{static_cast<float>(10 - k), 0}, {20, 0}}, false));
        TearDownEntries();
        AddEntry(arts);
        ASSERT_EQ(Sort(), 0);
        EXPECT_EQ(gPlotJob.pathCount, count);
        if (count >= 2) {
            if (PLEXANT_HOST_VERSION >= 16) {  // the host's bar
        EXPECT_EQ(standin::Progress().total, 1);
    }
            EXPECT_EQ(ShownProgressText(), count == 2 ? "Sorting paths... 0%" : "Sorting paths... 100%");
        }
    }
}

TEST_F(PlotPathsTest, CancelledSortIsNoError) {
    std::vector<ArtHandle> arts;
    for (int k = 0; k < 10; ++k) arts.push_back(AddPath({{static_cast<float>(k), 0}, {0, 1}}, false));
    AddEntry(arts);
    CancelProgressAfter(1);
    ASSERT_EQ(Sort(), 0);
    EXPECT_EQ(cancelled_, 1);
    EXPECT_EQ(gPlotJob.pathCount, 10);
    CancelProgressAfter(0);
}

TEST_F(PlotPathsTest, ErrorsForMissingConditionsAndNothingToPlot) {
    struct Case {
        const char* name;
        void (*setup)();
        bool withPath;
        int32_t code;
    } cases[] = {
        {"missing named condition",
         [] {
             gSettings->cutConditionType = 1;
             SetText(gSettings->cutConditionName, "No such media");
         },
         true, CutConditionNameNotFound},
        {"milling without a name", [] { SetModel(ModelKey::Tarn3Milling); }, true, CutConditionNameNotFound},
        {"nothing to plot", [] {}, false, NoDataError},
        {"excluded entry", [] {}, false, NoDataError},
        {"Tarnex frame-cut pass",
         [] {
             SetModel(ModelKey::TarnexR);
             gSettings->tomboState = 1;
             gSettings->tomboReverseMode = 1;
             gSettings->tomboReverseType = 0;
         },
         false, 0},
        {"Tarnex frame-cut pass with preview",
         [] {
             SetModel(ModelKey::TarnexR);
             gSettings->tomboState = 1;
             gSettings->tomboReverseMode = 1;
             gSettings->tomboReverseType = 0;
             gSettings->previewOutput = 1;
         },
         false, NoDataError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownEntries();
        FreePlotPaths();
        c.setup();
        if (std::strcmp(c.name, "excluded entry") == 0)
            AddEntry({AddPath({{0, 0}, {1, 1}}, false)}, 0);
        else
            AddEntry(c.withPath ? std::vector<ArtHandle>{AddPath({{0, 0}, {1, 1}}, false)} : std::vector<ArtHandle>{});
        EXPECT_EQ(CollectPlotPaths(identity_), c.code);
        SetUpDefaults();
    }
}

TEST_F(PlotPathsTest, RegisterMarksStayOutAndTheFrameCutTakesTheirLineArt) {
    // Register-mark mode on a roll model: tagged marks are not cut.
    gSettings->tomboState = 1;
    const ArtHandle mark = AddPath({{0, 0}, {0, 10}, {10, 10}}, false);
    ASSERT_EQ(sAITag->SetTag(mark, "OrventoPlexantTomboTag", ""), 0);
    const ArtHandle art = AddSquare(50, 50, 20);
    AddEntry({mark, art});
    ASSERT_EQ(CollectPlotPaths(identity_), 0);
    ASSERT_EQ(gPlotJob.pathCount, 1);
    EXPECT_EQ(FirstAnchor(0).h, 50);

    // The frame-cut pass of a mark-search flatbed (search type 1: the lower
    // left mark): only line art at a mark position, of included entries or not.
    FreePlotPaths();
    TearDownEntries();
    SetModel(ModelKey::Tarn2);
    gSettings->tomboReverseMode = 1;
    gSettings->tomboReverseType = 0;
    gSettings->tomboTarnSearchType = 1;
    gSettings->markRect = RealRect{100, 300, 400, 100};
    const ArtHandle atMark = AddSquare(95, 95, 10), elsewhere = AddSquare(395, 295, 10);
    for (ArtHandle a : {atMark, elsewhere}) ASSERT_EQ(sAITag->SetTag(a, "OrventoPlexantSquareTomboLinTag", ""), 0);
    std::vector<ArtHandle> corners;
    for (RealPoint c : {RealPoint{100, 100}, RealPoint{100, 300}, RealPoint{400, 300}, RealPoint{400, 100}}) {
        corners.push_back(AddPath({{c.h, c.v + 20}, c, {c.h + 20, c.v}}, false));
        ASSERT_EQ(sAITag->SetTag(corners.back(), "OrventoPlexantTomboTag", ""), 0);
    }
    AddEntry({atMark, elsewhere, AddSquare(200, 200, 10)}, 0);
    AddEntry(corners);
    ASSERT_EQ(CollectPlotPaths(identity_), 0);
    ASSERT_EQ(gPlotJob.pathCount, 1);
    EXPECT_EQ(FirstAnchor(0).h, 95);

    // No tagged marks at all: the mark search's error.
    FreePlotPaths();
    TearDownEntries();
    AddEntry({atMark});
    EXPECT_EQ(CollectPlotPaths(identity_), TomboNotFound);

    // Printer's crop marks only (a horizontal and a vertical line in the
    // registration colour at each corner): the frame cut makes cross lines
    // at the four corners they span.
    FreePlotPaths();
    TearDownEntries();
    hostsdk::CustomColorHandle registration = nullptr;
    ASSERT_EQ(sAICustomColor->GetRegistrationColor(&registration), 0);
    if (registration == nullptr) {
        hostsdk::CustomColor all{};
        all.kind = hostsdk::kCustomProcessDefinition;
        all.process = {1, 1, 1, 1};
        all.spot = true;
        ASSERT_EQ(sAICustomColor->NewCustomColor(&all, "Registration", &registration), 0);
    }
    std::vector<ArtHandle> crops;
    for (RealPoint c : {RealPoint{100, 100}, RealPoint{100, 300}, RealPoint{400, 300}, RealPoint{400, 100}}) {
        const float out = c.h < 200 ? -1 : 1, up = c.v < 200 ? -1 : 1;
        for (const auto& line : {std::vector<RealPoint>{{c.h + out * 5, c.v}, {c.h + out * 30, c.v}},
                                 std::vector<RealPoint>{{c.h, c.v + up * 5}, {c.h, c.v + up * 30}}}) {
            crops.push_back(AddPath(line, false));
            hostsdk::PathStyle style{};
            ASSERT_EQ(sAIPathStyle->GetPathStyle(crops.back(), &style), 0);
            style.fillPaint = false;
            style.strokePaint = true;
            style.stroke.width = 0.3f;
            style.stroke.color.kind = hostsdk::kCustomColor;
            style.stroke.color.custom.color = registration;
            style.stroke.color.custom.tint = 0;
            ASSERT_EQ(sAIPathStyle->SetPathStyle(crops.back(), &style), 0);
        }
    }
    AddEntry(crops);
    ASSERT_EQ(CollectPlotPaths(identity_), 0);
    std::vector<RealPoint> crossings;
    for (int32_t k = 0; k < gPlotJob.pathCount; ++k) crossings.push_back(FirstAnchor(k));
    EXPECT_EQ(gPlotJob.pathCount, 8) << "two cross lines at each of four corners";
    for (RealPoint c : {RealPoint{100, 100}, RealPoint{100, 300}, RealPoint{400, 300}, RealPoint{400, 100}}) {
        int near = 0;
        for (const RealPoint& p : crossings) near += std::hypot(p.h - c.h, p.v - c.v) < 45 ? 1 : 0;
        EXPECT_EQ(near, 2) << c.h << "," << c.v;
    }
}

TEST_F(PlotPathsTest, StartCornerIsTheLongestStraightSegmentAfterACorner) {
    // A 100 x 10 rectangle starting on a short side: segments 1 and 3 are the
    // long ones; the first of equal lengths wins.
    const ArtHandle rect = AddPath({{0, 0}, {0, 10}, {100, 10}, {100, 0}}, true);
    int16_t index = -1;
    ASSERT_EQ(FindStartCorner(rect, identity_, &index), 0);
    EXPECT_EQ(index, 1);
    // On the milling model the anchor after it.
    SetModel(ModelKey::Tarn3Milling);
    ASSERT_EQ(FindStartCorner(rect, identity_, &index), 0);
    EXPECT_EQ(index, 2);
    SetModel(ModelKey::Rova);
    // Open paths and paths without corners start at 0.
    ASSERT_EQ(FindStartCorner(AddPath({{0, 0}, {0, 10}, {100, 10}}, false), identity_, &index), 0);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(FindStartCorner(AddPath({{0, 0}, {50, 0}, {100, 0}}, true), identity_, &index), 0);
    EXPECT_GE(index, 0);
}

TEST_F(PlotPathsTest, EndPointDistanceAndCrossLines) {
    const ArtHandle rect = AddPath({{0, 0}, {0, 10}, {100, 10}, {100, 0}}, true);
    const ArtHandle line = AddPath({{0, 0}, {30, 40}}, false);
    PlotPathRecord closed{rect, 0, 0, 2, nullptr}, open{line, 0, 0, 0, nullptr};
    RealPoint end{};
    PathEndPoint(&end, identity_, closed);
    EXPECT_EQ(end.h, 100);
    EXPECT_EQ(end.v, 10);
    PathEndPoint(&end, identity_, open);
    EXPECT_EQ(end.h, 30);
    EXPECT_FLOAT_EQ(DistanceToPathStart(identity_, open, 30, 40), 50);

    ArtHandle l1 = nullptr, l2 = nullptr;
    ASSERT_EQ(MakeCrossLines(&l1, &l2, RealPoint{100, 100}), 0);
    RealRect b1{}, b2{};
    ASSERT_EQ(sAIArt->GetArtBounds(l1, &b1), 0);
    ASSERT_EQ(sAIArt->GetArtBounds(l2, &b2), 0);
    EXPECT_NEAR(b1.right - b1.left, 56.692913, 1e-3);
    EXPECT_NEAR(b2.top - b2.bottom, 56.692913, 1e-3);
    hostsdk::PathSegment s[2]{};
    ASSERT_EQ(sAIPath->GetPathSegments(l1, 0, 2, s), 0);
    EXPECT_LT(s[0].p.h, s[1].p.h);
    EXPECT_GT(s[0].p.v, s[1].p.v);  // from upper left to lower right
}

}  // namespace
}  // namespace plexant
