#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ThreadedMainLoop.h"
#include "platform/adsdk/AdClient.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/RewardedAd.h"

namespace platform::ads {
namespace {

using testing::ThreadedMainLoop;

// Short real times, so the suite stays fast; order between answers never depends on them.
AdNetworkOptions Threaded() {
    AdNetworkOptions options;
    options.threaded = true;
    options.initializationSeconds = 0.0;
    options.loadSeconds = 0.01;
    options.interstitialSeconds = 0.02;
    options.rewardedSeconds = 0.02;
    return options;
}

class ThreadedNetwork : public ::testing::Test {
protected:
    ThreadedMainLoop loop;
    AdClient client{loop.Poster(), Threaded()};
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> log;
    std::vector<std::thread::id> handlerThreads;

    auto Note(std::string line) {
        return [this, line = std::move(line)](auto&&...) {
            log.push_back(line);
            handlerThreads.push_back(std::this_thread::get_id());
        };
    }
};

TEST_F(ThreadedNetwork, CallsBackFromItsOwnThreadAndEveryHandlerRunsOnTheMainThread) {
    bool initialised = false;
    client.Initialize([&](InitializationStatus status) {
        initialised = status.ready;
        handlerThreads.push_back(std::this_thread::get_id());
    });
    BannerView banner(client, "b", AdSize::Banner(), AdPosition::TopRight);
    InterstitialAd interstitial(client, "i");
    RewardedAd rewarded(client, "r");
    banner.OnAdLoaded.Add(Note("banner loaded"));
    interstitial.OnAdLoaded.Add(Note("interstitial loaded"));
    interstitial.OnAdOpening.Add(Note("interstitial opening"));
    interstitial.OnAdClosed.Add(Note("interstitial closed"));
    rewarded.OnAdLoaded.Add(Note("rewarded loaded"));
    rewarded.OnAdOpening.Add(Note("rewarded opening"));
    rewarded.OnUserEarnedReward.Add(Note("rewarded earned"));
    rewarded.OnAdClosed.Add(Note("rewarded closed"));
    banner.LoadAd(AdRequest{});
    interstitial.LoadAd(AdRequest{});
    rewarded.LoadAd(AdRequest{});

    ASSERT_TRUE(loop.PumpUntil([&] {
        return initialised && banner.IsVisible() && interstitial.IsLoaded() && rewarded.IsLoaded();
    }));
    const auto posters = loop.PosterThreads();
    EXPECT_FALSE(posters.contains(mainThread)) << "loads must be answered by the network thread";
    EXPECT_EQ(posters.size(), 1u);

    // The overlays run out on the network's thread.
    rewarded.Show();
    ASSERT_TRUE(loop.PumpUntil([&] { return !log.empty() && log.back() == "rewarded closed"; }));
    interstitial.Show();
    ASSERT_TRUE(loop.PumpUntil([&] { return log.back() == "interstitial closed"; }));

    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 5, log.end()),
              (std::vector<std::string>{"rewarded opening", "rewarded earned", "rewarded closed",
                                        "interstitial opening", "interstitial closed"}));
    for (std::thread::id id : handlerThreads) EXPECT_EQ(id, mainThread);
}

// The answer of a destroyed advert's load would have been posted before that of a later
// one: once the later one has answered, the first can be known never to call back.
TEST_F(ThreadedNetwork, ADestroyedAdvertWithItsLoadInFlightNeverCallsBack) {
    auto doomed = std::make_unique<RewardedAd>(client, "doomed");
    bool doomedCalled = false;
    doomed->OnAdLoaded.Add([&] { doomedCalled = true; });
    doomed->OnAdFailedToLoad.Add([&](const AdError&) { doomedCalled = true; });
    doomed->LoadAd(AdRequest{});

    RewardedAd witness(client, "witness");
    witness.OnAdLoaded.Add(Note("witness loaded"));
    witness.LoadAd(AdRequest{});
    doomed.reset();

    ASSERT_TRUE(loop.PumpUntil([&] { return witness.IsLoaded(); }));
    EXPECT_FALSE(doomedCalled);
}

// The game's cycle at full speed: a loaded interstitial is shown, its closed handler drops
// it for a new one, and every few rounds one is dropped mid-load or mid-show, while the network
// answers and ends overlays on its own thread. Under the thread sanitizer this shows the
// hand-over is clean.
TEST_F(ThreadedNetwork, AdvertsReplacedWhileTheNetworkAnswersStayQuietOnceGone) {
    client.Network().SetLoadSeconds(0.0);
    client.Network().SetOverlaySeconds(AdKind::Interstitial, 0.0);
    int handled = 0;
    int callsAfterDestroy = 0;
    std::unique_ptr<InterstitialAd> ad;
    std::shared_ptr<bool> adAlive;
    std::function<void()> request = [&] {
        auto alive = std::make_shared<bool>(true);
        auto next = std::make_unique<InterstitialAd>(client, "i");
        InterstitialAd* const self = next.get();
        next->OnAdLoaded.Add([&, alive, self] {
            if (!*alive) {
                ++callsAfterDestroy;
                return;
            }
            ++handled;
            self->Show();
        });
        next->OnAdClosed.Add([&, alive] {
            if (!*alive) {
                ++callsAfterDestroy;
                return;
            }
            ++handled;
            request();
        });
        next->LoadAd(AdRequest{});
        if (adAlive) *adAlive = false;
        adAlive = alive;
        ad = std::move(next);
    };

    request();
    for (int round = 0; round < 200; ++round) {
        const int before = handled;
        ASSERT_TRUE(loop.PumpUntil([&] { return handled > before; }));
        if (round % 5 == 0) request();
    }
    const AdCounts counts = client.State().Of(AdKind::Interstitial).counts;
    EXPECT_GT(counts.closed, 50);
    EXPECT_GT(counts.loads, counts.closed) << "some adverts were dropped before they closed";

    *adAlive = false;
    ad.reset();
    RewardedAd witness(client, "witness");
    witness.LoadAd(AdRequest{});
    ASSERT_TRUE(loop.PumpUntil([&] { return witness.IsLoaded(); }));
    EXPECT_EQ(callsAfterDestroy, 0);
}

}  // namespace
}  // namespace platform::ads
