#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Hands work from any thread (an ad network's callbacks, say) to the main loop, which runs it
// at the top of the next frame. The only lock of the engine lives here.
class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Main thread: runs everything posted so far, in order; work posted meanwhile waits for
    // the next drain.
    void Drain(const std::function<void(const std::function<void()>&)>& run);

private:
    // Set with the lock held whenever work is posted: a frame with nothing to run takes no lock.
    std::atomic<bool> posted_{false};
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace platform
