// The time limit of one test in a test program that runs many: ctest runs a
// whole suite in one process, so its own timeout can only stop the process
// and would not say which test hung. With PLEXANT_TEST_TIMEOUT=<seconds> in
// the environment, a test still running after that long is named on stderr
// and the process ends with status 124; unset or 0, there is no limit.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class TestWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit TestWatchdog(std::chrono::seconds limit) : limit_(limit) {}

    void OnTestProgramStart(const ::testing::UnitTest&) override {
        watcher_ = std::thread([this] { watch(); });
    }

    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
        if (watcher_.joinable()) {
            watcher_.join();
        }
    }

    void OnTestStart(const ::testing::TestInfo& test) override {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = std::string(test.test_suite_name()) + "." + test.name();
        deadline_ = std::chrono::steady_clock::now() + limit_;
        changed_.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.clear();
        changed_.notify_all();
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!ended_) {
            if (running_.empty()) {
                changed_.wait(lock);
                continue;
            }
            if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && !running_.empty() &&
                std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "\n[ TIMEOUT  ] %s still running after %lld s: stopped\n", running_.c_str(),
                             static_cast<long long>(limit_.count()));
                std::fflush(stdout);
                std::fflush(stderr);
                ::_exit(124);  // no exit handlers: the hung test's thread still holds what they would take
            }
        }
    }

    std::chrono::seconds limit_;                     // how long one test may run
    std::mutex mutex_;                               // guards the fields below
    std::condition_variable changed_;                // a test started or ended, or the program ended
    std::string running_;                            // the running test's full name; empty between tests
    std::chrono::steady_clock::time_point deadline_; // when the running test is stopped
    bool ended_ = false;                             // the program's tests are over
    std::thread watcher_;                            // waits for the deadline
};

// Registered before main: gtest_main's main adds its listeners to the same list.
const bool registered = [] {
    const char* value = std::getenv("PLEXANT_TEST_TIMEOUT");
    long seconds = value != nullptr ? std::strtol(value, nullptr, 10) : 0;
    if (seconds > 0) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new TestWatchdog(std::chrono::seconds(seconds)));
    }
    return true;
}();

}  // namespace
