// The worker pool behind ForEachIndex: threads started as the first use asks
// for them (never stopped), a list of jobs whose items any idle thread claims
// in turn under one lock, the caller working on its own job's items until
// none is left unclaimed, then waiting for the rest.
#include "parallel.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace standin {
namespace {

constexpr size_t kMostThreads = 64;

// One ForEachIndex call: its items are claimed in turn, under the pool's lock.
struct Job {
    const std::function<void(size_t)>* work = nullptr;
    const size_t* order = nullptr;  // the items in the order they are claimed; null: index order
    size_t count = 0;
    size_t next = 0;       // the first item nobody has claimed
    size_t unfinished = 0;  // items claimed or not that have not returned
    std::exception_ptr error;
    size_t errorIndex = 0;
};

class Pool {
public:
    static Pool& Get() {
        // Never destroyed: its threads wait for work until the process ends.
        static Pool* pool = new Pool;
        return *pool;
    }

    size_t Threads() {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

    void SetThreads(size_t threads) {
        std::lock_guard<std::mutex> lock(mutex_);
        threads_ = std::clamp<size_t>(threads, 1, kMostThreads);
        while (workers_ + 1 < threads_) {
            std::thread([this, id = workers_] { WorkerLoop(id); }).detach();
            ++workers_;
        }
        wake_.notify_all();
    }

    void Run(size_t n, const std::function<void(size_t)>& work, const size_t* order) {
        Job job;
        job.work = &work;
        job.order = order;
        job.count = n;
        job.unfinished = n;
        std::unique_lock<std::mutex> lock(mutex_);
        jobs_.push_back(&job);
        // As many workers woken as there are items beside the caller's first:
        // waking the whole pool for a job of two items costs more than the job.
        for (size_t helpers = std::min(n - 1, threads_ - 1); helpers > 0; --helpers) wake_.notify_one();
        // The caller works on its own items until none is left unclaimed.
        while (job.next < job.count) {
            const size_t i = job.next++;
            lock.unlock();
            RunItem(&job, i);
            lock.lock();
        }
        finished_.wait(lock, [&] { return job.unfinished == 0; });
        jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
        lock.unlock();
        if (job.error) std::rethrow_exception(job.error);
    }

private:
    Pool() {
        size_t threads = std::max(1u, std::thread::hardware_concurrency());
        if (const char* setting = std::getenv("PLEXHOST_THREADS")) {
            char* end = nullptr;
            const unsigned long asked = std::strtoul(setting, &end, 10);
            if (end != setting && *end == '\0' && asked > 0) threads = asked;
        }
        SetThreads(threads);
    }

    // The newest job with an unclaimed item: the innermost loop first, whose
    // caller waits for it.
    Job* Claimable() {
        for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it) {
            if ((*it)->next < (*it)->count) return *it;
        }
        return nullptr;
    }

    void WorkerLoop(size_t id) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            Job* job = nullptr;
            wake_.wait(lock, [&] { return id + 1 < threads_ && (job = Claimable()) != nullptr; });
            const size_t i = job->next++;
            lock.unlock();
            RunItem(job, i);
            lock.lock();
        }
    }

    void RunItem(Job* job, size_t claimed) {
        const size_t i = job->order != nullptr ? job->order[claimed] : claimed;
        std::exception_ptr error;
        try {
            (*job->work)(i);
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (error && (!job->error || i < job->errorIndex)) {
            job->error = error;
            job->errorIndex = i;
        }
        if (--job->unfinished == 0) finished_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<Job*> jobs_;
    size_t threads_ = 1;  // the callers' threads count as one of them
    size_t workers_ = 0;  // threads started, never stopped
};

}  // namespace

namespace detail {

void RunOnPool(size_t n, const std::function<void(size_t)>& work, const size_t* order) {
    Pool& pool = Pool::Get();
    if (pool.Threads() == 1) {
        // One thread: the order changes nothing but which failure comes first.
        for (size_t i = 0; i < n; ++i) work(i);
        return;
    }
    pool.Run(n, work, order);
}

std::vector<size_t> LargestFirst(const std::vector<size_t>& costs) {
    std::vector<size_t> order(costs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return costs[a] > costs[b]; });
    return order;
}

}  // namespace detail

size_t WorkingThreads() { return Pool::Get().Threads(); }
void SetWorkingThreads(size_t threads) { Pool::Get().SetThreads(threads); }

}  // namespace standin
