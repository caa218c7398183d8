/*
 * Checks the client's one-line summary and the per-kind state behind it. The first test walks
 * three adverts through one session on a hand-driven clock and compares the whole text after each
 * stage, so a change in wording or field order fails here too. The second replaces an advert and
 * checks which one the state then reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ManualMainLoop.h"
#include "platform/adsdk/AdSdkState.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/RewardedAd.h"

namespace platform::ads {
namespace {

using testing::ManualMainLoop;

TEST(AdSdkStateSummary, FollowsTheAdvertsThroughASession) {
    ManualMainLoop loop;
    EXPECT_EQ(loop.client.Summary(),
              "uninitialised banner=none interstitial=none rewarded=none overlay=none");

    loop.client.Initialize([](InitializationStatus) {});
    InterstitialAd interstitial(loop.client, "i");
    RewardedAd rewarded(loop.client, "r");
    interstitial.LoadAd(AdRequest{});
    rewarded.LoadAd(AdRequest{});
    // Created but not loaded yet, so the banner reads idle while the other two are already
    // loading.
    BannerView banner(loop.client, "b", AdSize::Banner(), AdPosition::TopRight);
    EXPECT_EQ(loop.client.Summary(),
              "uninitialised banner=idle interstitial=loading rewarded=loading overlay=none");

    loop.Advance(0.5);
    // The banner's load starts at 0.5 s and is due at 1.0 s, so it is still loading at 0.75 s,
    // when the others have finished.
    banner.LoadAd(AdRequest{});
    loop.Advance(0.25);
    EXPECT_EQ(loop.client.Summary(),
              "initialised banner=loading interstitial=loaded rewarded=loaded overlay=none");

    loop.Advance(0.25);
    rewarded.Show();
    loop.RunPosted();
    EXPECT_EQ(loop.client.Summary(),
              "initialised banner=visible interstitial=loaded rewarded=showing overlay=rewarded:15.0s");

    // 14 s of the 15 s video pass, leaving 1.0s in the summary. Hiding the banner shows at once,
    // with no event to deliver first.
    loop.Advance(14.0);
    banner.Hide();
    EXPECT_EQ(loop.client.Summary(),
              "initialised banner=hidden interstitial=loaded rewarded=showing overlay=rewarded:1.0s");

    loop.Advance(1.0);
    loop.client.Network().SetFill(AdKind::Interstitial, false);
    // Loading again gives up the advert that was ready: with fill off, the interstitial goes from
    // loaded to failed.
    interstitial.LoadAd(AdRequest{});
    loop.Advance(0.5);
    EXPECT_EQ(loop.client.Summary(),
              "initialised banner=hidden interstitial=failed rewarded=used overlay=none");
}

TEST(AdSdkStateSummary, ShowsTheNewestLiveAdvertOfEachKind) {
    ManualMainLoop loop;
    auto old = std::make_unique<InterstitialAd>(loop.client, "old");
    old->LoadAd(AdRequest{});
    loop.Advance(0.5);
    // As the game replaces it: the new one is made before the old one goes.
    auto replacement = std::make_unique<InterstitialAd>(loop.client, "new");
    // The old advert is destroyed here, after the new one was made. Its removal must not clear the
    // state, which already belongs to the newer advert.
    old = std::move(replacement);
    EXPECT_EQ(loop.client.State().Of(AdKind::Interstitial).status, AdStatus::Idle);
    EXPECT_EQ(loop.client.State().Of(AdKind::Interstitial).adUnitId, "new");
    old.reset();
    EXPECT_EQ(loop.client.State().Of(AdKind::Interstitial).status, AdStatus::None);
}

}  // namespace
}  // namespace platform::ads
