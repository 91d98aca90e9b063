// The host's geometry spread over the machine's cores. ForEachIndex(n, work)
// calls work(i) once for every i below n and returns when all calls are done;
// the calls run on a pool of threads started at the first use, the caller
// among them. Each call is to write only what belongs to its own index, so
// that the results are those of a plain loop, whatever the number of threads.
//
// A call from inside a work item spreads its own items over the threads that
// are idle then. When work throws, the exception of the lowest index that
// threw reaches the caller, once every item running has returned.
//
// PLEXHOST_THREADS, read at the first use, sets how many threads work
// (1: every loop runs on its caller alone); by default one for each core.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace standin {

namespace detail {
// Calls work(i) for every i below n, two or more, on the pool; with an order,
// the items are claimed as it lists them.
void RunOnPool(size_t n, const std::function<void(size_t)>& work, const size_t* order = nullptr);
// The indices below n by descending cost, equal costs in index order.
std::vector<size_t> LargestFirst(const std::vector<size_t>& costs);
}  // namespace detail

template <typename Work>
void ForEachIndex(size_t n, Work&& work) {
    // Most loops of the geometry have a single item (one group, one column):
    // it runs in place, without the pool.
    if (n == 1) {
        work(size_t{0});
    } else if (n > 1) {
        detail::RunOnPool(n, work);
    }
}

// ForEachIndex with the items claimed largest first by cost(i) (a count of
// points, say), so that a long item does not start last while the other
// threads have nothing left to claim. The results are ForEachIndex's.
template <typename Cost, typename Work>
void ForEachIndexLargestFirst(size_t n, Cost&& cost, Work&& work) {
    if (n < 2) {
        ForEachIndex(n, work);
        return;
    }
    std::vector<size_t> costs(n);
    for (size_t i = 0; i < n; ++i) costs[i] = cost(i);
    const std::vector<size_t> order = detail::LargestFirst(costs);
    detail::RunOnPool(n, work, order.data());
}

// How many threads work now; SetWorkingThreads changes it for the calls that
// follow (tests compare results on one thread and on several).
size_t WorkingThreads();
void SetWorkingThreads(size_t threads);

}  // namespace standin
