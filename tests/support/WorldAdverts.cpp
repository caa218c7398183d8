/*
 * Supplies tests with an ad client whose answers travel through the engine's main-thread queue and
 * whose time comes from the frame listener's real step.
 */
#include "support/WorldAdverts.h"

#include <utility>

namespace testsupport {

platform::ads::AdNetworkOptions QuickAdNetwork() {
    platform::ads::AdNetworkOptions options;
    options.initializationSeconds = 0.0;
    options.loadSeconds = 0.05;
    return options;
}

std::unique_ptr<platform::ads::AdClient> ConnectAdClient(GameWorld& world, platform::ads::AdNetworkOptions options,
                                                         std::function<void()> posted) {
    platform::Engine& engine = world.Engine();
    auto client = std::make_unique<platform::ads::AdClient>(
        [&engine, posted = std::move(posted)](std::function<void()> work) {
            engine.MainThread().Post(std::move(work));
            // Called after Post(), so whoever it wakes finds the work already queued.
            if (posted) posted();
        },
        std::move(options));
    engine.GetServices().Provide<platform::ads::AdClient>(client.get());
    // The listener keeps a raw pointer, so no frame may run once the caller destroys the client.
    engine.AddFrameListener([updated = client.get()](double realStep) { updated->Update(realStep); });
    return client;
}

}  // namespace testsupport
