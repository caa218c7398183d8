/*
 * Checks when a load answers, what it answers and which answers are thrown away. Each test starts
 * a load, steps simulated time by frames or seconds, and reads the advert's log, its status and
 * the client's per-kind counts. Time moves only when a test steps it, so the due moment can be hit
 * exactly, with one check just before it and one on it. The later tests start a second load over
 * the first, or feed in steps that are not valid times.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "ManualMainLoop.h"
#include "RecordedAd.h"
#include "platform/adsdk/AdKind.h"
#include "platform/adsdk/AdStatus.h"
#include "platform/adsdk/InterstitialAd.h"

namespace platform::ads {
namespace {

using testing::ManualMainLoop;
using testing::RecordedAd;
using Lines = std::vector<std::string>;

// One row per kind and outcome. The answer is the exact line expected in the advert's log, and the
// status is the one it must hold after that.
struct LoadCase {
    const char* name;
    AdKind kind;
    bool fill;
    const char* answer;
    AdStatus status;
    friend void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }
};

class LoadAnswer : public ::testing::TestWithParam<LoadCase> {};

// The default load takes 0.5 s: 30 frames of 1/60 s.
TEST_P(LoadAnswer, ArrivesOnTheFrameTheDelayRunsOut) {
    const LoadCase& c = GetParam();
    ManualMainLoop loop;
    loop.client.Network().SetFill(c.kind, c.fill);
    RecordedAd ad(loop.client, c.kind);
    EXPECT_EQ(ad.Status(), AdStatus::Idle);

    ad.Load();
    // 29 frames are about 0.483 s, just short of the 0.5 s delay. The next frame reaches it.
    loop.Frames(29);
    EXPECT_EQ(ad.Status(), AdStatus::Loading);
    EXPECT_TRUE(ad.Log().empty());

    loop.Frames(1);
    EXPECT_EQ(ad.Log(), Lines{c.answer});
    EXPECT_EQ(ad.Status(), c.status);
    const AdCounts counts = loop.client.State().Of(c.kind).counts;
    // Each load ends up in exactly one of filled or failedLoads, so the two add up to loads once
    // it has answered.
    EXPECT_EQ(counts.loads, 1);
    EXPECT_EQ(counts.filled, c.fill ? 1 : 0);
    EXPECT_EQ(counts.failedLoads, c.fill ? 0 : 1);

    loop.Advance(10.0);
    EXPECT_EQ(ad.Log().size(), 1u) << "a load answers once";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, LoadAnswer,
    ::testing::Values(LoadCase{"BannerFilled", AdKind::Banner, true, "loaded", AdStatus::Loaded},
                      LoadCase{"BannerNoFill", AdKind::Banner, false, "failed-to-load:No fill", AdStatus::Failed},
                      LoadCase{"InterstitialFilled", AdKind::Interstitial, true, "loaded", AdStatus::Loaded},
                      LoadCase{"InterstitialNoFill", AdKind::Interstitial, false, "failed-to-load:No fill",
                               AdStatus::Failed},
                      LoadCase{"RewardedFilled", AdKind::Rewarded, true, "loaded", AdStatus::Loaded},
                      LoadCase{"RewardedNoFill", AdKind::Rewarded, false, "failed-to-load:No fill",
                               AdStatus::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

// Both loads start with fill on. Switching it off for interstitials at 0.25 s, halfway through,
// still makes that load fail at 0.5 s, while the rewarded load due at the same moment is filled.
// Turning fill back on lets the same advert load again after its failure.
TEST(AdLoad, FillIsDecidedWhenTheAnswerIsDueAndOnlyForItsKind) {
    ManualMainLoop loop;
    RecordedAd interstitial(loop.client, AdKind::Interstitial);
    RecordedAd rewarded(loop.client, AdKind::Rewarded);
    interstitial.Load();
    rewarded.Load();
    loop.Advance(0.25);
    loop.client.Network().SetFill(AdKind::Interstitial, false);
    loop.Advance(0.25);
    EXPECT_EQ(interstitial.TakeLog(), Lines{"failed-to-load:No fill"});
    EXPECT_EQ(rewarded.TakeLog(), Lines{"loaded"});

    loop.client.Network().SetFill(AdKind::Interstitial, true);
    interstitial.Load();
    loop.Advance(0.5);
    EXPECT_EQ(interstitial.TakeLog(), Lines{"loaded"});
}

TEST(AdLoad, DelayAndNoFillMessageAreConfigurable) {
    AdNetworkOptions options;
    options.loadSeconds = 2.0;
    options.noFillMessage = "Network unreachable";
    ManualMainLoop loop(options);
    loop.client.Network().SetFill(AdKind::Rewarded, false);
    RecordedAd ad(loop.client, AdKind::Rewarded);
    ad.Load();
    // 1.99 s leaves the 2 s load pending, and the last 0.01 s completes it.
    loop.Advance(1.99);
    EXPECT_TRUE(ad.Log().empty());
    loop.Advance(0.01);
    EXPECT_EQ(ad.TakeLog(), Lines{"failed-to-load:Network unreachable"});

    loop.client.Network().SetLoadSeconds(0.0);  // answers on the next update, never inside LoadAd
    ad.Load();
    // Running the posted work without an update shows that a zero delay does not post the answer
    // from inside the load call. An update of zero seconds is then enough to bring it.
    loop.RunPosted();
    EXPECT_TRUE(ad.Log().empty());
    loop.Advance(0.0);
    EXPECT_EQ(ad.TakeLog(), Lines{"failed-to-load:Network unreachable"});
}

// The first load would be due at 0.5 s. The second starts at 0.3 s and is due at 0.8 s, so the
// delay starts afresh. Nothing may arrive at 0.5 s, and one answer arrives at 0.8 s. Both loads
// are counted, but only one is filled.
TEST(AdLoad, ANewLoadSupersedesTheOneInFlight) {
    ManualMainLoop loop;
    RecordedAd ad(loop.client, AdKind::Interstitial);
    ad.Load();
    loop.Advance(0.3);
    ad.Load();
    loop.Advance(0.2);
    EXPECT_TRUE(ad.Log().empty()) << "the first load must not answer";
    loop.Advance(0.3);
    EXPECT_EQ(ad.TakeLog(), Lines{"loaded"});
    EXPECT_EQ(loop.client.State().Of(AdKind::Interstitial).counts.loads, 2);
    EXPECT_EQ(loop.client.State().Of(AdKind::Interstitial).counts.filled, 1);
}

// Here the first answer has already left the network, so cancelling the pending load is not
// enough. The answer has to be checked again at delivery and dropped if a newer load has begun.
// Otherwise the status would turn to Loaded before the second load had finished.
TEST(AdLoad, AnAnswerAlreadyPostedIsDroppedWhenANewLoadStarted) {
    ManualMainLoop loop;
    RecordedAd ad(loop.client, AdKind::Rewarded);
    ad.Load();
    loop.client.Update(0.5);  // answered, but still waiting for the main loop
    ASSERT_EQ(loop.posted.size(), 1u);
    ad.Load();
    loop.RunPosted();
    EXPECT_TRUE(ad.Log().empty());
    EXPECT_EQ(ad.Status(), AdStatus::Loading);
    loop.Advance(0.5);
    EXPECT_EQ(ad.TakeLog(), Lines{"loaded"});
}

TEST(AdLoad, TheRequestOfTheLatestLoadIsKept) {
    ManualMainLoop loop;
    InterstitialAd ad(loop.client, "unit");
    AdRequest tagged;
    tagged.keywords = {"shooter"};
    tagged.extras = {{"npa", "1"}};
    ad.LoadAd(tagged);
    EXPECT_EQ(loop.client.State().Of(AdKind::Interstitial).lastRequest, tagged);
    // An empty request replaces the tagged one as a whole. Keywords and extras are not merged or
    // carried over.
    ad.LoadAd(AdRequest{});
    const AdRequest last = loop.client.State().Of(AdKind::Interstitial).lastRequest;
    EXPECT_TRUE(last.keywords.empty());
    EXPECT_TRUE(last.extras.empty());
}

// Only 0.49 s and 0.01 s count, which makes exactly the 0.5 s needed. If the -5 were added the
// load would come far too late, and if the NaN were added the clock would stay NaN, compare false
// with any due time, and the load would not answer at all.
TEST(AdLoad, NegativeOrNaNStepsDoNotMoveTime) {
    ManualMainLoop loop;
    RecordedAd ad(loop.client, AdKind::Banner);
    ad.Load();
    loop.Advance(0.49);
    loop.Advance(-5.0);
    loop.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(ad.Log().empty());
    loop.Advance(0.01);
    EXPECT_EQ(ad.TakeLog(), Lines{"loaded"});
}

}  // namespace
}  // namespace platform::ads
