// The geometry's worker threads: every item runs once, loops inside items
// finish, a failure reaches the caller as the lowest index's exception, and
// items given costs are claimed largest first.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/geometry/parallel.h"

namespace {

using standin::ForEachIndex;

// Runs the body with the given number of threads, then restores the former one.
class WithThreads {
public:
    explicit WithThreads(size_t threads) : before_(standin::WorkingThreads()) { standin::SetWorkingThreads(threads); }
    ~WithThreads() { standin::SetWorkingThreads(before_); }

private:
    size_t before_;
};

TEST(ForEachIndex, EveryItemOfNestedLoopsRunsOnceOnOneThreadOrMany) {
    for (const size_t threads : {1, 2, 8}) {
        WithThreads with(threads);
        constexpr size_t kOuter = 40, kInner = 25;
        std::vector<std::atomic<int>> runs(kOuter * kInner);
        ForEachIndex(kOuter, [&](size_t i) { ForEachIndex(kInner, [&](size_t j) { ++runs[i * kInner + j]; }); });
        for (size_t k = 0; k < runs.size(); ++k)
            ASSERT_EQ(runs[k].load(), 1) << "item " << k << ", threads " << threads;
        ForEachIndex(0, [&](size_t) { FAIL() << "no item to run"; });
    }
}

TEST(ForEachIndex, TheLowestFailingItemsExceptionReachesTheCallerAfterTheOthersRan) {
    for (const size_t threads : {1, 4}) {
        WithThreads with(threads);
        std::atomic<int> ran{0};
        try {
            ForEachIndex(64, [&](size_t i) {
                ++ran;
                if (i == 7 || i == 50) throw std::runtime_error("item " + std::to_string(i));
            });
            FAIL() << "no exception, threads " << threads;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "item 7") << "threads " << threads;
        }
        // One thread stops at the first failure; several let the items taken run out.
        EXPECT_GE(ran.load(), 8);
        // The pool still works after a failure.
        std::atomic<int> after{0};
        ForEachIndex(16, [&](size_t) { ++after; });
        EXPECT_EQ(after.load(), 16);
    }
}

TEST(ForEachIndex, ItemsWithCostsAreClaimedLargestFirstEachOnceAndTheLowestIndexFailsFirst) {
    EXPECT_EQ(standin::detail::LargestFirst({3, 9, 0, 9, 5}), (std::vector<size_t>{1, 3, 4, 0, 2}))
        << "by descending cost, equal costs in index order";
    // Costs 0, 3, 6, 2, 5, 1, 4, 0, 3, ...: the largest are spread through the indices.
    const auto cost = [](size_t i) { return (i * 3) % 7; };
    for (const size_t threads : {1, 2, 4}) {
        WithThreads with(threads);
        std::vector<std::atomic<int>> runs(50);
        standin::ForEachIndexLargestFirst(50, cost, [&](size_t i) { ++runs[i]; });
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "item " << i << ", threads " << threads;
        try {
            // Item 2 (cost 6) is claimed before item 1 (cost 3); item 1's exception is the one that reaches the caller.
            standin::ForEachIndexLargestFirst(50, cost, [&](size_t i) {
                if (i == 1 || i == 2) throw std::runtime_error("item " + std::to_string(i));
            });
            FAIL() << "no exception, threads " << threads;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "item 1") << "threads " << threads;
        }
    }
}

}  // namespace
