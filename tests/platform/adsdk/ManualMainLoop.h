#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/adsdk/AdClient.h"
#include "platform/adsdk/AdNetworkOptions.h"

namespace platform::ads::testing {

// A headless main loop around one client: the poster keeps events until the test runs them,
// as the engine's queue keeps them until the top of the next frame.
class ManualMainLoop {
public:
    // One frame of the headless game.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit ManualMainLoop(AdNetworkOptions options = {})
        : client([this](std::function<void()> event) { posted.push_back(std::move(event)); },
                 std::move(options)) {}

    // Advances the network, then runs what it answered, as the next frame's top would.
    void Advance(double seconds) {
        client.Update(seconds);
        RunPosted();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Advance(kFrameSeconds);
    }
    // Runs what has been posted so far; events posted meanwhile wait.
    void RunPosted() {
        const std::vector<std::function<void()>> batch = std::exchange(posted, {});
        for (const auto& event : batch) event();
    }

    std::vector<std::function<void()>> posted;
    AdClient client;  // after `posted`, which its poster fills
};

}  // namespace platform::ads::testing
