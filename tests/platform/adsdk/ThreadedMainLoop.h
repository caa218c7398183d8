#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace platform::ads::testing {

// The test's main loop for a network that calls back from its own thread: the poster pushes
// to a locked queue and wakes the loop; Pump runs events on the calling ("main") thread.
class ThreadedMainLoop {
public:
    // Generous: a healthy run waits milliseconds; only a fault gets near it.
    static constexpr std::chrono::seconds kPatience{10};

    [[nodiscard]] std::function<void(std::function<void()>)> Poster() {
        return [this](std::function<void()> event) {
            {
                const std::lock_guard lock(mutex_);
                queue_.push_back(std::move(event));
                posterThreads_.insert(std::this_thread::get_id());
            }
            arrived_.notify_all();
        };
    }

    // Runs events as they arrive until done() holds; false if it does not within kPatience.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!done()) {
            std::unique_lock lock(mutex_);
            if (!arrived_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) {
                return false;
            }
            std::deque<std::function<void()>> batch = std::exchange(queue_, {});
            lock.unlock();
            for (const auto& event : batch) event();
        }
        return true;
    }

    // Runs what has arrived so far, without waiting.
    void RunAvailable() {
        std::deque<std::function<void()>> batch;
        {
            const std::lock_guard lock(mutex_);
            batch.swap(queue_);
        }
        for (const auto& event : batch) event();
    }

    [[nodiscard]] std::set<std::thread::id> PosterThreads() const {
        const std::lock_guard lock(mutex_);
        return posterThreads_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> queue_;
    std::set<std::thread::id> posterThreads_;
};

}  // namespace platform::ads::testing
