// An ads network that answers from its own thread: the manager's handlers still run only on
// the main loop, at the top of a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "AdsWorld.h"
#include "platform/adsdk/AdKind.h"

namespace {

using adstest::AdsWorld;
using RewardType = AdsManager::RewardType;

platform::ads::AdNetworkOptions Threaded() {
    platform::ads::AdNetworkOptions options = testsupport::QuickAdNetwork();
    options.threaded = true;
    options.loadSeconds = 0.01;
    options.rewardedSeconds = 0.02;
    return options;
}

// Generous: a healthy run waits milliseconds; only a fault gets near it.
constexpr auto kPatience = std::chrono::seconds(10);

TEST(AdsThreadedDelivery, EventsFromTheNetworkThreadRunOnTheMainLoop) {
    AdsWorld ads(Threaded());
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::thread::id> logThreads;
    ads.world.Engine().GetLog().SetEcho([&](std::string_view) {
        const std::lock_guard lock(mutex);
        logThreads.push_back(std::this_thread::get_id());
    });
    ads.world.Prefs().SetInt(StaticKey::AcceptPolicy, 1);
    ads.Boot();

    // Wait, running no frame, until the network has answered the initialisation and both
    // loads: the answers sit in the engine's queue and no handler has run.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (ads.postedEvents < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(ads.postedEvents.load(), 3);
    EXPECT_FALSE(ads.Manager().isRewardAvailable) << "no handler may run off the main loop";
    {
        const std::lock_guard lock(mutex);
        EXPECT_TRUE(logThreads.empty());
    }

    // A whole rewarded cycle, frames run on this thread.
    auto frameUntil = [&](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!done() && std::chrono::steady_clock::now() < until) {
            ads.world.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(frameUntil([&] { return ads.Manager().isRewardAvailable; }));
    ads.Input([&] { ads.Manager().ShowRewardedVideo(RewardType::Medal); });
    ASSERT_TRUE(frameUntil([&] { return ads.Pref(StaticKey::Medal) == 25; }));
    ASSERT_TRUE(frameUntil([&] {
        return ads.Network().State().Of(platform::ads::AdKind::Rewarded).counts.loads == 2;
    }));
    ads.world.Engine().GetLog().SetEcho(nullptr);
    const std::lock_guard lock(mutex);
    ASSERT_FALSE(logThreads.empty());
    for (const auto& id : logThreads) EXPECT_EQ(id, mainThread);
}

}  // namespace
