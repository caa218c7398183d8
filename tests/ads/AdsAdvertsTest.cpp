// The banner, interstitial and rewarded video cycles as the game drives them, with the log
// lines each SDK event writes.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "platform/adsdk/AdKind.h"

namespace {

using adstest::AdsWorld;
using platform::ads::AdKind;
using platform::ads::AdStatus;
using Lines = std::vector<std::string>;
using RewardType = AdsManager::RewardType;

// GoogleTest builds a new fixture for each test, so no counts, log lines or profile values carry
// over from one test to the next.
class AdsAdverts : public ::testing::Test {
protected:
    // Returns a copy taken at the time of the call, so it has to be called again after each step
    // to see new counts.
    const platform::ads::AdKindState Kind(AdKind kind) { return ads.Sdk().Of(kind); }

    AdsWorld ads;
};

// The first call leads to a visible banner through loading alone, without a Show call. After
// hiding, the two further calls raise showCalls to 1 and 2 while loads stays at 1; the second is
// counted although the banner is already visible.
TEST_F(AdsAdverts, FirstBannerCallCreatesAndLoadsTheViewAndLaterCallsShowThatView) {
    ads.BootConsented();
    ads.ClearLog();
    ads.Input([&] { ads.Manager().ShowBanner(); });
    EXPECT_EQ(Kind(AdKind::Banner).counts.loads, 1);
    EXPECT_EQ(Kind(AdKind::Banner).counts.showCalls, 0) << "the first call only loads";
    ads.Settle();
    EXPECT_TRUE(ads.Manager().isBannerShow);
    EXPECT_EQ(ads.Log(), Lines{"HandleAdLoaded event received"});

    ads.Input([&] { ads.Manager().HideBanner(); });
    EXPECT_FALSE(Kind(AdKind::Banner).visible);
    for (int call = 1; call <= 2; ++call) {
        ads.Input([&] { ads.Manager().ShowBanner(); });
        EXPECT_EQ(Kind(AdKind::Banner).counts.showCalls, call);
        EXPECT_EQ(Kind(AdKind::Banner).counts.loads, 1) << "the same view, never a new one";
    }
    EXPECT_TRUE(Kind(AdKind::Banner).visible);
    EXPECT_EQ(Kind(AdKind::Banner).counts.hideCalls, 1);
}

// A call made before consent is dropped, not queued: accepting alone brings no banner, and the
// next ShowBanner makes the first request.
TEST_F(AdsAdverts, BannerAskedForBeforeConsentComesWithTheFirstCallAfterIt) {
    ads.Boot();
    ads.Input([&] { ads.Manager().ShowBanner(); });  // the menu starting behind the panel
    ads.Input([&] { ads.Manager().HideBanner(); });
    ads.Settle();
    // Comparing with a blank AdCounts covers loads, shows and hides at once, so neither call
    // reached the SDK.
    EXPECT_EQ(Kind(AdKind::Banner).counts, platform::ads::AdCounts{});
    ads.Input([&] { ads.Manager().AcceptPolicy(); });
    ads.Settle();
    EXPECT_EQ(Kind(AdKind::Banner).status, AdStatus::None) << "accepting does not ask for a banner";
    ads.Input([&] { ads.Manager().ShowBanner(); });  // the next start of the menu
    EXPECT_EQ(Kind(AdKind::Banner).counts.loads, 1);
}

// The view outlives its failed load. The second ShowBanner therefore finds a view and calls Show
// on it, giving showCalls 1, where a missing view would have raised loads to 2.
TEST_F(AdsAdverts, BannerThatFailedToLoadIsNeverRequestedAgain) {
    ads.BootConsented();
    ads.Network().SetFill(AdKind::Banner, false);
    ads.ClearLog();
    ads.Input([&] { ads.Manager().ShowBanner(); });
    ads.Settle();
    EXPECT_FALSE(ads.Manager().isBannerShow);
    EXPECT_EQ(ads.Log(), Lines{"HandleFailedToReceiveAd event received with message: No fill"});
    ads.Input([&] { ads.Manager().ShowBanner(); });
    EXPECT_EQ(Kind(AdKind::Banner).counts.loads, 1);
    EXPECT_EQ(Kind(AdKind::Banner).counts.showCalls, 1);
}

TEST_F(AdsAdverts, BannerLandingPageLogsOpeningAndClosing) {
    ads.BootConsented();
    ads.Input([&] { ads.Manager().ShowBanner(); });
    ads.Settle();
    ads.ClearLog();
    // The ASSERT stops the test if there was no banner to click, since the log lines below would
    // then say nothing about the handlers.
    ASSERT_TRUE(ads.Network().ClickBanner());
    ads.Settle();
    ASSERT_TRUE(ads.Network().CloseOverlay());
    ads.Settle();
    EXPECT_EQ(ads.Log(), (Lines{"HandleAdOpened event received", "HandleAdClosed event received"}));
}

// The load count tells the cycle: 1 from the set-up, 2 after the early close, 3 after the ad has
// run to its end. Both ways of ending ask for the replacement, and showing by itself asks for
// none.
TEST_F(AdsAdverts, InterstitialShownClosedAndReplacedAtClosing) {
    ads.BootConsented();
    ads.ClearLog();
    ads.Input([&] { ads.Manager().ShowInterstitial(); });
    ads.Settle();
    EXPECT_EQ(Kind(AdKind::Interstitial).status, AdStatus::Showing);
    ASSERT_TRUE(ads.Network().CloseOverlay());
    ads.Settle();
    // The replacement has loaded by now as well, yet it adds no line of its own.
    EXPECT_EQ(ads.Log(), (Lines{"HandleAdOpened event received", "HandleAdClosed event received"}));
    EXPECT_EQ(Kind(AdKind::Interstitial).counts.loads, 2) << "a new one is asked for at closing";
    EXPECT_EQ(Kind(AdKind::Interstitial).status, AdStatus::Loaded);
    // It runs to its end the same way.
    ads.Input([&] { ads.Manager().ShowInterstitial(); });
    ads.Settle();
    ASSERT_TRUE(ads.Network().FinishOverlay());
    ads.Settle();
    EXPECT_EQ(Kind(AdKind::Interstitial).counts.loads, 3);
}

TEST_F(AdsAdverts, InterstitialNotReadyIsReplacedAndNothingShows) {
    // The set-up asks for its adverts during the boot, so the fill has to be switched off before
    // it.
    ads.Network().SetFill(AdKind::Interstitial, false);
    ads.BootConsented();
    // Reading the log also empties it, so the check at the end of the test sees just what came
    // after this point.
    EXPECT_EQ(ads.Log(), (Lines{"HandleOnAdFailedToLoadInt event received", "HandleRewardedAdLoaded event received"}));
    ads.Network().SetFill(AdKind::Interstitial, true);
    ads.Input([&] { ads.Manager().ShowInterstitial(); });
    // Checked before Settle: the request is counted within the call, while its result arrives
    // later. The replacement then stops at Loaded and does not open by itself, so the player has
    // to ask again.
    EXPECT_EQ(Kind(AdKind::Interstitial).counts.showCalls, 0);
    EXPECT_EQ(Kind(AdKind::Interstitial).counts.loads, 2);
    ads.Settle();
    EXPECT_EQ(Kind(AdKind::Interstitial).status, AdStatus::Loaded);
    EXPECT_TRUE(ads.Log().empty()) << "an interstitial that loads logs nothing";
}

// A failed show has no closing event to trigger a replacement. The spent ad stays until the next
// ShowInterstitial finds it unusable and loads another, so loads goes from 1 to 2 on that second
// call.
TEST_F(AdsAdverts, InterstitialThatFailsToShowIsReplacedAtTheNextRequest) {
    ads.BootConsented();
    ads.ClearLog();
    ads.Network().FailNextShow(AdKind::Interstitial);
    ads.Input([&] { ads.Manager().ShowInterstitial(); });
    ads.Settle();
    EXPECT_TRUE(ads.Log().empty());
    EXPECT_EQ(Kind(AdKind::Interstitial).counts.loads, 1);
    ads.Input([&] { ads.Manager().ShowInterstitial(); });
    EXPECT_EQ(Kind(AdKind::Interstitial).counts.loads, 2);
}

// The order of the lines matters: the reward is granted while the video is still open, before the
// closing, and the replacement loads last.
TEST_F(AdsAdverts, RewardedVideoWatchedToTheEndRewardsThenIsReplaced) {
    ads.BootConsented();
    ads.world.LoadScene("Menu");
    ads.ClearLog();
    const int cash = ads.Pref(StaticKey::Cash);
    ads.Input([&] { ads.Manager().ShowRewardedVideo(RewardType::Cash); });
    ads.Settle();
    ASSERT_TRUE(ads.Network().FinishOverlay());
    ads.Settle();
    // The SDK event speaks of 10 coins but the profile gains 25: the event's figure is logged and
    // is not the amount granted.
    EXPECT_EQ(ads.Log(), (Lines{"Reward function call...", "HandleRewardedAdOpening event received",
                                "HandleRewardedAdRewarded event received for 10 coins", "Reward Earn",
                                "Cash Add . . . .", "Reward Closed", "HandleRewardedAdLoaded event received"}));
    EXPECT_EQ(ads.Pref(StaticKey::Cash), cash + 25);
    EXPECT_EQ(Kind(AdKind::Rewarded).counts.loads, 2);
    EXPECT_EQ(Kind(AdKind::Rewarded).status, AdStatus::Loaded);
}

// Closing early skips the rewarded event, so the lines go from opening straight to closed and no
// medal is added. The replacement hangs on the closing, not on the reward, so loads still reaches
// 2.
TEST_F(AdsAdverts, RewardedVideoClosedEarlyGrantsNothingAndIsStillReplaced) {
    ads.BootConsented();
    ads.ClearLog();
    ads.Input([&] { ads.Manager().ShowRewardedVideo(RewardType::Medal); });
    ads.Settle();
    ASSERT_TRUE(ads.Network().CloseOverlay());
    ads.Settle();
    EXPECT_EQ(ads.Log(),
              (Lines{"Reward function call...", "HandleRewardedAdOpening event received", "Reward Closed",
                     "HandleRewardedAdLoaded event received"}));
    EXPECT_EQ(ads.Pref(StaticKey::Medal), 0);
    EXPECT_EQ(Kind(AdKind::Rewarded).counts.loads, 2);
}

// One failed load comes from the set-up and a second from the show call, which gives loads 2 and
// the failure line once in each reading of the log. The type is recorded although no video opens.
TEST_F(AdsAdverts, RewardedVideoNotLoadedIsAskedForAgainAndTheTypeIsStillRecorded) {
    ads.Network().SetFill(AdKind::Rewarded, false);
    ads.BootConsented();
    EXPECT_EQ(ads.Log(), Lines{"HandleRewardedAdFailedToLoad event received with message: No fill"});
    EXPECT_FALSE(ads.Manager().isRewardAvailable);
    ads.Input([&] { ads.Manager().ShowRewardedVideo(RewardType::Cash); });
    EXPECT_EQ(ads.Manager().currentRewardType, RewardType::Cash);
    EXPECT_EQ(Kind(AdKind::Rewarded).counts.showCalls, 0);
    EXPECT_EQ(Kind(AdKind::Rewarded).counts.loads, 2);
    ads.Settle();
    EXPECT_EQ(ads.Log(), (Lines{"Reward function call...",
                                "HandleRewardedAdFailedToLoad event received with message: No fill"}));
    EXPECT_EQ(ads.Pref(StaticKey::Cash), 0);
}

// The ad is spent without a closing event, so nothing asks for another: loads stays at the 1 of
// the set-up and isRewardAvailable drops to false.
TEST_F(AdsAdverts, RewardedVideoThatFailsToShowClearsAvailabilityAndAsksForNothing) {
    ads.BootConsented();
    // Without this the later check for false could pass on a flag that had never been true.
    ASSERT_TRUE(ads.Manager().isRewardAvailable);
    ads.ClearLog();
    ads.Network().FailNextShow(AdKind::Rewarded);
    ads.Input([&] { ads.Manager().ShowRewardedVideo(RewardType::Cash); });
    ads.Settle();
    EXPECT_FALSE(ads.Manager().isRewardAvailable);
    EXPECT_EQ(ads.Log(), Lines{"Reward function call..."});
    EXPECT_EQ(Kind(AdKind::Rewarded).counts.loads, 1);
    EXPECT_EQ(ads.Pref(StaticKey::Cash), 0);
}

// Before consent the rewarded call returns without even recording its type, unlike the call after
// consent that finds no video loaded: currentRewardType is still Free, not Cash.
TEST_F(AdsAdverts, BeforeConsentShowCallsDoNothingAtAll) {
    ads.Boot();
    ads.ClearLog();
    ads.Input([&] {
        ads.Manager().ShowInterstitial();
        ads.Manager().ShowRewardedVideo(RewardType::Cash);
        ads.Manager().HideBanner();
    });
    // Settling first gives a request that was wrongly made time to show up in the log and in the
    // counts.
    ads.Settle();
    EXPECT_TRUE(ads.Log().empty());
    EXPECT_EQ(ads.Manager().currentRewardType, RewardType::Free);
    const auto sdk = ads.Sdk();
    for (AdKind kind : platform::ads::kAllAdKinds) {
        EXPECT_EQ(sdk.Of(kind).counts, platform::ads::AdCounts{}) << platform::ads::AdKindName(kind);
    }
}

}  // namespace
