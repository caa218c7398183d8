/*
 * Checks what happens from Show onwards: which events come, in what order, and how the status, the
 * overlay and the counts change. Full-screen adverts go through a table of cases, each loading the
 * advert or not, setting a network switch, showing it and then ending the overlay in its own way.
 * Separate tests cover the reward, two adverts competing for the screen, and destroying or
 * reloading an advert. Banners have a fixture of their own because they stay on screen beside the
 * game and open a landing page when tapped. Overlay times are shortened so that each ending is
 * reached in a few simulated seconds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ManualMainLoop.h"
#include "RecordedAd.h"
#include "platform/adsdk/AdKind.h"
#include "platform/adsdk/AdNetworkOptions.h"
#include "platform/adsdk/AdStatus.h"
#include "platform/adsdk/BannerView.h"

namespace platform::ads {
namespace {

using testing::ManualMainLoop;
using testing::RecordedAd;
using Lines = std::vector<std::string>;

// The overlay times of these tests: short, and different per kind.
AdNetworkOptions ShortOverlays() {
    AdNetworkOptions options;
    options.interstitialSeconds = 2.0;
    options.rewardedSeconds = 3.0;
    options.bannerLandingSeconds = 1.0;
    options.reward = {25.0, "coins"};
    return options;
}

// One path through Show. The events leave out the earlier "loaded", which the test takes from the
// log first. There is no field for closes, since each advert that opens must also close.
struct ShowCase {
    const char* name;
    AdKind kind;
    bool loaded;                                  // loaded before Show
    std::function<void(SimulatedAdNetwork&)> before;  // switches set before Show
    std::function<void(ManualMainLoop&)> after;        // what ends the overlay
    Lines events;                                 // every event from Show on
    int opened;
    int failedShows;
    int rewards;
    friend void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.name; }
};

void Nothing(SimulatedAdNetwork&) {}
// 3 s is the longer of the two full-screen times, so it also outlasts the 2 s interstitial.
void RunOut(ManualMainLoop& loop) { loop.Advance(3.0); }
// One second is before the end of either kind. The 5 s afterwards go past the original end, so a
// second close or a late reward would show up in the log.
void CloseEarly(ManualMainLoop& loop) {
    loop.Advance(1.0);
    loop.client.Network().CloseOverlay();
    loop.Advance(5.0);
}
void FinishAtOnce(ManualMainLoop& loop) {
    loop.client.Network().FinishOverlay();
    loop.Advance(5.0);
}
// Both kinds are set so that one function serves either row. Only the kind being shown uses its
// switch.
void FailNext(SimulatedAdNetwork& network) {
    network.FailNextShow(AdKind::Interstitial);
    network.FailNextShow(AdKind::Rewarded);
}

class FullScreenShow : public ::testing::TestWithParam<ShowCase> {};

// Runs one row from load to the end of the overlay. The order matters: the switches are set after
// the load has answered, so they affect the show alone, and the opening event is delivered before
// the overlay is ended.
TEST_P(FullScreenShow, RaisesItsEventsAndUsesTheAdvertUp) {
    const ShowCase& c = GetParam();
    ManualMainLoop loop(ShortOverlays());
    RecordedAd ad(loop.client, c.kind);
    if (c.loaded) {
        ad.Load();
        loop.Advance(0.5);
        ASSERT_EQ(ad.TakeLog(), Lines{"loaded"});
    }
    c.before(loop.client.Network());
    ad.Show();
    // Checked before the posted work runs, so the status has to change inside Show and not when
    // the event is delivered. Otherwise a second Show in the same frame could use the advert
    // again.
    EXPECT_NE(ad.Status(), AdStatus::Loaded) << "a shown advert is used up at once";
    loop.RunPosted();
    c.after(loop);

    EXPECT_EQ(ad.Log(), c.events);
    EXPECT_FALSE(loop.client.State().overlay.has_value());
    // A loaded advert ends as Used even when the show itself failed, so it needs a new load. One
    // that was not loaded stays Idle.
    EXPECT_EQ(ad.Status(), c.loaded ? AdStatus::Used : AdStatus::Idle);
    const AdCounts counts = loop.client.State().Of(c.kind).counts;
    EXPECT_EQ(counts.showCalls, 1);
    EXPECT_EQ(counts.opened, c.opened);
    EXPECT_EQ(counts.closed, c.opened);
    EXPECT_EQ(counts.failedShows, c.failedShows);
    EXPECT_EQ(counts.rewards, c.rewards);
}

// The reward comes between opening and closing, so a closed handler can already know whether it
// was earned.
const Lines kWatched{"opening", "reward:25 coins", "closed"};
const Lines kClosed{"opening", "closed"};

// An interstitial that cannot show raises no event, and only its failedShows count tells of it. A
// rewarded advert reports the same failure with a message. Closing a rewarded advert early gives
// the same events as an interstitial, without the reward.
INSTANTIATE_TEST_SUITE_P(
    EveryPath, FullScreenShow,
    ::testing::Values(
        ShowCase{"InterstitialNotLoaded", AdKind::Interstitial, false, Nothing, RunOut, {}, 0, 1, 0},
        ShowCase{"InterstitialRunsOut", AdKind::Interstitial, true, Nothing, RunOut, kClosed, 1, 0, 0},
        ShowCase{"InterstitialClosedEarly", AdKind::Interstitial, true, Nothing, CloseEarly, kClosed, 1,
                 0, 0},
        ShowCase{"InterstitialFinished", AdKind::Interstitial, true, Nothing, FinishAtOnce, kClosed, 1,
                 0, 0},
        ShowCase{"InterstitialFailsToShow", AdKind::Interstitial, true, FailNext, RunOut, {}, 0, 1, 0},
        ShowCase{"RewardedNotLoaded", AdKind::Rewarded, false, Nothing, RunOut,
                 {"failed-to-show:The ad is not ready"}, 0, 1, 0},
        ShowCase{"RewardedRunsOut", AdKind::Rewarded, true, Nothing, RunOut, kWatched, 1, 0, 1},
        ShowCase{"RewardedClosedEarly", AdKind::Rewarded, true, Nothing, CloseEarly, kClosed, 1, 0, 0},
        ShowCase{"RewardedFinished", AdKind::Rewarded, true, Nothing, FinishAtOnce, kWatched, 1, 0, 1},
        ShowCase{"RewardedFailsToShow", AdKind::Rewarded, true, FailNext, RunOut,
                 {"failed-to-show:The ad failed to show"}, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewardedShow, EarnsOnlyWhenTheVideoRunsToItsEnd) {
    ManualMainLoop loop(ShortOverlays());
    RecordedAd ad(loop.client, AdKind::Rewarded);
    ad.Load();
    loop.Advance(0.5);
    ad.TakeLog();
    ad.Show();
    loop.RunPosted();
    EXPECT_EQ(ad.Status(), AdStatus::Showing);

    // One frame short of the 3 s video, so the overlay must still be up with 1/60 s left and
    // nothing earned. The next frame brings the reward and the close together.
    loop.Advance(3.0 - 1.0 / 60.0);
    EXPECT_EQ(ad.TakeLog(), Lines{"opening"});
    const auto overlay = loop.client.State().overlay;
    ASSERT_TRUE(overlay.has_value());
    EXPECT_EQ(overlay->kind, AdKind::Rewarded);
    EXPECT_NEAR(overlay->secondsLeft, 1.0 / 60.0, 1e-9);
    EXPECT_EQ(overlay->reward, (Reward{25.0, "coins"}));

    loop.Frames(1);
    EXPECT_EQ(ad.TakeLog(), (Lines{"reward:25 coins", "closed"}));
    EXPECT_EQ(ad.Status(), AdStatus::Used);
}

TEST(RewardedShow, TheEarnedRewardIsTheOneConfiguredWhenTheVideoEnds) {
    ManualMainLoop loop(ShortOverlays());
    RecordedAd ad(loop.client, AdKind::Rewarded);
    ad.Load();
    loop.Advance(0.5);
    ad.TakeLog();
    ad.Show();
    // Changed after Show but before the end, so the 25 coins in force when the video opened are
    // replaced by 1.5 gems.
    loop.client.Network().SetReward({1.5, "gems"});
    loop.client.Network().FinishOverlay();
    loop.RunPosted();
    EXPECT_EQ(ad.TakeLog(), (Lines{"opening", "reward:1.5 gems", "closed"}));
}

// The first interstitial holds the screen, so both later shows fail. Unlike a failed show with the
// screen free, this leaves them Loaded, and the rewarded advert can open once the overlay is
// closed. The second interstitial's failure raises no event.
TEST(FullScreenShowWhileAnotherShows, FailsAndKeepsTheAdvertReady) {
    ManualMainLoop loop(ShortOverlays());
    RecordedAd interstitial(loop.client, AdKind::Interstitial);
    RecordedAd rewarded(loop.client, AdKind::Rewarded);
    RecordedAd second(loop.client, AdKind::Interstitial);
    interstitial.Load();
    rewarded.Load();
    second.Load();
    loop.Advance(0.5);
    interstitial.Show();
    rewarded.Show();
    second.Show();
    loop.RunPosted();
    EXPECT_EQ(rewarded.TakeLog(), (Lines{"loaded", "failed-to-show:Another ad is showing"}));
    EXPECT_EQ(second.TakeLog(), Lines{"loaded"});
    EXPECT_EQ(rewarded.Status(), AdStatus::Loaded);
    EXPECT_EQ(second.Status(), AdStatus::Loaded);

    loop.client.Network().CloseOverlay();
    loop.RunPosted();
    rewarded.Show();
    loop.RunPosted();
    EXPECT_EQ(rewarded.TakeLog(), Lines{"opening"});
}

TEST(FullScreenShow, DestroyingTheShownAdvertTakesItsOverlayDownSilently) {
    ManualMainLoop loop(ShortOverlays());
    RecordedAd ad(loop.client, AdKind::Rewarded);
    ad.Load();
    loop.Advance(0.5);
    ad.Show();
    loop.RunPosted();
    ASSERT_TRUE(loop.client.State().overlay.has_value());
    ad.TakeLog();

    ad.Destroy();
    EXPECT_FALSE(loop.client.State().overlay.has_value());
    // False means there was no overlay to finish. Destroying the advert took it down without a
    // closed event or a reward.
    EXPECT_FALSE(loop.client.Network().FinishOverlay());
    loop.Advance(5.0);
    EXPECT_TRUE(ad.Log().empty());
}

TEST(FullScreenShow, AUsedAdvertShowsAgainAfterANewLoad) {
    ManualMainLoop loop(ShortOverlays());
    RecordedAd ad(loop.client, AdKind::Interstitial);
    ad.Load();
    loop.Advance(0.5);
    ad.Show();
    loop.client.Network().FinishOverlay();
    // The opening and closed events are still queued when the new load starts. Unlike an old load
    // answer, they are not dropped, so they arrive ahead of the second "loaded".
    ad.Load();
    loop.Advance(0.5);
    ad.Show();
    loop.RunPosted();
    EXPECT_EQ(ad.TakeLog(), (Lines{"loaded", "opening", "closed", "loaded", "opening"}));
}

class BannerFixture : public ::testing::Test {
protected:
    // The loop is declared before the banner because the banner is built on its client, and
    // members are destroyed in reverse order, so the banner goes first.
    ManualMainLoop loop{ShortOverlays()};
    BannerView banner{loop.client, "banner-unit", AdSize::Banner(), AdPosition::TopRight};
    Lines log;

    void SetUp() override {
        banner.OnAdLoaded.Add([this] { log.emplace_back("loaded"); });
        banner.OnAdFailedToLoad.Add([this](const AdError& e) { log.push_back("failed:" + e.message); });
        banner.OnAdOpening.Add([this] { log.emplace_back("opening"); });
        banner.OnAdClosed.Add([this] { log.emplace_back("closed"); });
    }
};

// Visibility follows Hide and Show at once. The first appearance comes from the load itself and is
// not counted as a show, so showCalls is 1 after the single explicit call.
TEST_F(BannerFixture, IsOnScreenOnceLoadedUntilHidden) {
    banner.LoadAd(AdRequest{});
    EXPECT_FALSE(banner.IsVisible());
    loop.Advance(0.5);
    EXPECT_TRUE(banner.IsVisible()) << "a new banner shows itself once loaded";
    banner.Hide();
    EXPECT_FALSE(banner.IsVisible());
    banner.Show();
    EXPECT_TRUE(banner.IsVisible());

    const AdKindState state = loop.client.State().Of(AdKind::Banner);
    EXPECT_EQ(state.counts.showCalls, 1);
    EXPECT_EQ(state.counts.hideCalls, 1);
    EXPECT_EQ(state.adUnitId, "banner-unit");
    EXPECT_EQ(state.size, (AdSize{320, 50}));
    EXPECT_EQ(state.position, AdPosition::TopRight);
}

TEST_F(BannerFixture, ThatFailedToLoadStaysOffScreenEvenWhenShown) {
    loop.client.Network().SetFill(AdKind::Banner, false);
    banner.LoadAd(AdRequest{});
    loop.Advance(0.5);
    // Show has nothing to put on screen after a failed load, so the banner stays hidden and cannot
    // be clicked.
    banner.Show();
    EXPECT_FALSE(banner.IsVisible());
    EXPECT_EQ(log, Lines{"failed:No fill"});
    EXPECT_FALSE(loop.client.Network().ClickBanner());
}

TEST_F(BannerFixture, TappedOpensItsLandingPageUntilItEnds) {
    banner.LoadAd(AdRequest{});
    loop.Advance(0.5);
    ASSERT_TRUE(loop.client.Network().ClickBanner());
    EXPECT_FALSE(loop.client.Network().ClickBanner()) << "the landing page covers the banner";
    // The landing page lasts 1 s in these tests: still open at 0.99 s, closed at 1.00 s. The
    // banner remains visible afterwards, so a tap does not use it up as a show does a full-screen
    // advert.
    loop.Advance(0.99);
    EXPECT_EQ(log, (Lines{"loaded", "opening"}));
    loop.Advance(0.01);
    EXPECT_EQ(log, (Lines{"loaded", "opening", "closed"}));
    EXPECT_TRUE(banner.IsVisible());

    banner.Hide();
    EXPECT_FALSE(loop.client.Network().ClickBanner()) << "a hidden banner cannot be tapped";
}

}  // namespace
}  // namespace platform::ads
