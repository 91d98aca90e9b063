// A named pipe that no program writes to, for the readers that must refuse
// one rather than wait for a writer, and a guard so that a reader that does
// wait fails its test instead of hanging it: after the patience the guard
// opens the pipe itself, which lets the waiting open return, and says so.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace plexant::testing {

class UnopenedFifo {
public:
    explicit UnopenedFifo(std::string path, std::chrono::seconds patience = std::chrono::seconds(10))
        : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0644) == 0;
        guard_ = std::thread([this, patience] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (stop_.wait_for(lock, patience, [this] { return stopping_; })) return;
            waited_ = true;
            // Read and write ends at once never block; closing it ends the reader's read.
            const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                ::close(fd);
            }
        });
    }
    ~UnopenedFifo() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        guard_.join();
    }
    UnopenedFifo(const UnopenedFifo&) = delete;
    UnopenedFifo& operator=(const UnopenedFifo&) = delete;

    bool Made() const { return made_; }
    // A reader waited on the pipe until the guard opened it.
    bool ReaderWaited() {
        std::lock_guard<std::mutex> lock(mutex_);
        return waited_;
    }

private:
    std::string path_;
    bool made_ = false;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    bool waited_ = false;
    std::thread guard_;
};

}  // namespace plexant::testing
