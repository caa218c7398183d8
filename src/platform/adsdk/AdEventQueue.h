#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform::ads {

// Where events wait for the main loop when the client was given no poster. Any thread may
// post; the main loop delivers.
class AdEventQueue {
public:
    void Post(std::function<void()> event);
    // Runs, in order, every event queued before the call and returns how many ran; events
    // queued meanwhile wait for the next call, so a handler that raises a new event cannot
    // keep the loop going. When an event throws, the ones after it stay queued, ahead of
    // newer ones, and the exception goes on to the caller.
    std::size_t DeliverPending();
    [[nodiscard]] std::size_t PendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
};

}  // namespace platform::ads
