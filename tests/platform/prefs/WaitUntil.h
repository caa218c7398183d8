#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace platform::testing {

// Polls a condition that the store's own thread makes true; false if it stays false for seconds.
inline bool WaitUntil(const std::function<bool()>& condition) {
    constexpr auto kPatience = std::chrono::seconds(10);
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

}  // namespace platform::testing
