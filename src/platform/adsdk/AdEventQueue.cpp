/*
 * Holds events in a locked queue that other threads may fill, and runs them in the caller's thread
 * a batch at a time.
 */
#include "platform/adsdk/AdEventQueue.h"

#include <utility>

namespace platform::ads {

void AdEventQueue::Post(std::function<void()> event) {
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(event));
}

std::size_t AdEventQueue::DeliverPending() {
    std::deque<std::function<void()>> batch;
    {
        // Released before the events run, so that an event may call Post without deadlock.
        const std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    std::size_t delivered = 0;
    while (!batch.empty()) {
        // Out of the batch before it runs, so an event that throws is not queued again.
        std::function<void()> event = std::move(batch.front());
        batch.pop_front();
        try {
            event();
        } catch (...) {
            const std::lock_guard lock(mutex_);
            pending_.insert(pending_.begin(), std::make_move_iterator(batch.begin()),
                            std::make_move_iterator(batch.end()));
            throw;
        }
        ++delivered;
    }
    return delivered;
}

std::size_t AdEventQueue::PendingCount() const {
    const std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace platform::ads
