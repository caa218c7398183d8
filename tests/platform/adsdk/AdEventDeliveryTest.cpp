/*
 * Checks how advert events travel from the simulated network to the game's handlers. Time moves
 * through the client's Update, which queues events or hands them to a poster, and handlers run
 * later, when the posted work is run or DeliverPendingEvents is called. Most tests use
 * ManualMainLoop, where posted events pile up until RunPosted, so a test can look at the state
 * between raising and delivery. The rest of the tests destroy adverts or the client in that gap,
 * or change handlers during an event, and the last two cover initialisation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ManualMainLoop.h"
#include "RecordedAd.h"
#include "platform/adsdk/AdClient.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/adsdk/RewardedAd.h"

namespace platform::ads {
namespace {

using testing::ManualMainLoop;
using testing::RecordedAd;
using Lines = std::vector<std::string>;

TEST(AdEventDelivery, HandlersRunOnlyWhenThePosterRunsThemInAttachOrder) {
    ManualMainLoop loop;
    RewardedAd ad(loop.client, "unit");
    Lines log;
    for (const char* name : {"first", "second", "third"}) {
        // The name is captured by value because the handlers run after this loop has ended, when
        // its variable no longer exists.
        ad.OnAdLoaded.Add([&log, name] { log.emplace_back(name); });
    }
    ad.LoadAd(AdRequest{});
    loop.client.Update(0.5);
    EXPECT_TRUE(log.empty()) << "the network must not call handlers itself";
    // One entry for three handlers: the event is posted once, and its handlers are walked when it
    // is delivered.
    ASSERT_EQ(loop.posted.size(), 1u);

    loop.RunPosted();
    EXPECT_EQ(log, (Lines{"first", "second", "third"}));
}

// The failure is known inside Show itself, yet the log stays empty until the posted work runs.
// Callers can therefore rely on no handler running in the middle of their own call.
TEST(AdEventDelivery, EventsRaisedByACallAlsoGoThroughThePoster) {
    ManualMainLoop loop;
    RecordedAd ad(loop.client, AdKind::Rewarded);
    ad.Show();  // not loaded
    EXPECT_TRUE(ad.Log().empty());
    loop.RunPosted();
    EXPECT_EQ(ad.TakeLog(), Lines{"failed-to-show:The ad is not ready"});
}

// A client made without a poster keeps its events until it is asked for them. DeliverPendingEvents
// returns how many it delivered, and it takes only those waiting when it starts: the handler's
// Show queues the opening event during the first call, which still returns 1, and the second call
// delivers it.
TEST(AdEventDelivery, WithoutAPosterEventsWaitForDeliverPendingEvents) {
    AdClient client;
    RewardedAd ad(client, "unit");
    Lines log;
    ad.OnAdLoaded.Add([&] {
        log.emplace_back("loaded");
        ad.Show();
    });
    ad.OnAdOpening.Add([&] { log.emplace_back("opening"); });
    ad.LoadAd(AdRequest{});
    client.Update(0.5);
    EXPECT_TRUE(log.empty());

    // The opening raised by the handler waits for the next delivery.
    EXPECT_EQ(client.DeliverPendingEvents(), 1u);
    EXPECT_EQ(log, Lines{"loaded"});
    EXPECT_EQ(client.DeliverPendingEvents(), 1u);
    EXPECT_EQ(log, (Lines{"loaded", "opening"}));
    EXPECT_EQ(client.DeliverPendingEvents(), 0u);
}

// The exception leaves DeliverPendingEvents through to the caller. The event that threw is used up
// and not retried, which is why the next call delivers exactly one event, the second advert's.
TEST(AdEventDelivery, AThrowingHandlerLeavesTheLaterEventsQueued) {
    AdClient client;
    InterstitialAd first(client, "first");
    InterstitialAd second(client, "second");
    int secondLoaded = 0;
    first.OnAdLoaded.Add([] { throw std::runtime_error("handler fault"); });
    second.OnAdLoaded.Add([&] { ++secondLoaded; });
    first.LoadAd(AdRequest{});
    second.LoadAd(AdRequest{});
    client.Update(0.5);

    EXPECT_THROW(client.DeliverPendingEvents(), std::runtime_error);
    EXPECT_EQ(secondLoaded, 0);
    EXPECT_EQ(client.DeliverPendingEvents(), 1u);
    EXPECT_EQ(secondLoaded, 1);
}

// Destroying an advert with its load in flight, at each point the answer can be.
struct DestroyCase {
    const char* name;
    double secondsBeforeDestroy;  // 0.5: answered and posted, not yet delivered
    friend void PrintTo(const DestroyCase& c, std::ostream* out) { *out << c.name; }
};

class DestroyedAd : public ::testing::TestWithParam<DestroyCase> {};

// The load takes 0.5 s by default, so at 0.2 s the network still holds it and at 0.5 s its answer
// is already posted. Either way Destroy has to cancel it: the further second covers the due time
// and runs the posted work, and neither the log nor the filled count may change.
TEST_P(DestroyedAd, GetsNoCallbackAndItsAnswerIsNotCounted) {
    for (AdKind kind : kAllAdKinds) {
        ManualMainLoop loop;
        auto ad = std::make_unique<RecordedAd>(loop.client, kind);
        ad->Load();
        loop.client.Update(GetParam().secondsBeforeDestroy);
        ad->Destroy();
        loop.Advance(1.0);
        EXPECT_TRUE(ad->Log().empty()) << AdKindName(kind);
        EXPECT_EQ(loop.client.State().Of(kind).counts.filled, 0) << AdKindName(kind);
        EXPECT_EQ(loop.client.State().Of(kind).status, AdStatus::None) << AdKindName(kind);
    }
}

INSTANTIATE_TEST_SUITE_P(AtEveryStage, DestroyedAd,
                         ::testing::Values(DestroyCase{"InFlight", 0.2},
                                           DestroyCase{"AnsweredNotDelivered", 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game drops the old interstitial from inside its closed handler to request a new one.
TEST(AdEventDelivery, RegressionHandlerThatDestroysItsOwnAdEndsTheEventSafely) {
    // The new advert is built first, then the assignment destroys the old one while its closed
    // event is still being raised. The second handler belongs to the old advert, so it must not
    // run after that. The log holding just "replace" shows the event stopped there.
    ManualMainLoop loop;
    auto ad = std::make_unique<InterstitialAd>(loop.client, "old");
    Lines log;
    ad->OnAdClosed.Add([&] {
        log.emplace_back("replace");
        ad = std::make_unique<InterstitialAd>(loop.client, "new");
        ad->LoadAd(AdRequest{});
    });
    ad->OnAdClosed.Add([&] { log.emplace_back("after the owner was gone"); });
    ad->LoadAd(AdRequest{});
    loop.Advance(0.5);
    ad->Show();
    loop.RunPosted();
    loop.client.Network().CloseOverlay();
    loop.RunPosted();

    EXPECT_EQ(log, Lines{"replace"});
    EXPECT_EQ(ad->AdUnitId(), "new");
    loop.Advance(0.5);
    EXPECT_TRUE(ad->IsLoaded());
}

// Both shows fail because nothing was loaded, which makes the event easy to repeat. The first
// failure adds a counting handler that has to wait. The second runs it once and adds another copy,
// which waits in turn, so the count is 1 and not 2.
TEST(AdEventDelivery, AHandlerAddedDuringAnEventRunsFromTheNextOneOn) {
    ManualMainLoop loop;
    RewardedAd ad(loop.client, "unit");
    int late = 0;
    ad.OnAdFailedToShow.Add([&](const AdError&) {
        ad.OnAdFailedToShow.Add([&](const AdError&) { ++late; });
    });
    ad.Show();
    loop.RunPosted();
    EXPECT_EQ(late, 0);
    ad.Show();
    loop.RunPosted();
    EXPECT_EQ(late, 1);
}

// The poster here is a plain vector that outlives the client, so events can be run after their
// client is gone.
TEST(AdEventDelivery, DestroyingTheClientDropsWaitingEventsAndQuietensLeftoverAds) {
    std::vector<std::function<void()>> posted;
    auto client = std::make_unique<AdClient>(
        [&posted](std::function<void()> event) { posted.push_back(std::move(event)); });
    RecordedAd ad(*client, AdKind::Interstitial);
    bool initialised = false;
    client->Initialize([&](InitializationStatus) { initialised = true; });
    ad.Load();
    client->Update(1.0);
    // The two entries are the initialisation answer and the load answer, as one second is past
    // both delays.
    ASSERT_EQ(posted.size(), 2u);

    client.reset();
    // Posted events must notice that the client is gone and do nothing. The advert left over must
    // also accept Load, Show and Destroy without one, reporting None as its status.
    for (const auto& event : posted) event();
    EXPECT_FALSE(initialised);
    EXPECT_TRUE(ad.Log().empty());
    ad.Load();
    ad.Show();
    EXPECT_EQ(ad.Status(), AdStatus::None);
    ad.Destroy();
}

// Initialisation takes 0.1 s by default: nothing is answered at 0.09 s, and both callers are
// answered at 0.10 s, in the order they asked. The second call joins the wait already running.
TEST(AdInitialization, CompletesThroughThePosterAndAnswersEveryCaller) {
    ManualMainLoop loop;
    Lines log;
    loop.client.Initialize([&](InitializationStatus status) {
        log.push_back(status.ready ? "first ready" : "first not ready");
    });
    loop.client.Initialize([&](InitializationStatus) { log.emplace_back("second"); });
    EXPECT_FALSE(loop.client.IsInitialized());
    loop.Advance(0.09);
    EXPECT_TRUE(log.empty());
    loop.Advance(0.01);
    EXPECT_EQ(log, (Lines{"first ready", "second"}));
    EXPECT_TRUE(loop.client.IsInitialized());

    // Once ready, a later call is answered at once, still through the poster.
    loop.client.Initialize([&](InitializationStatus) { log.emplace_back("late"); });
    EXPECT_EQ(log.size(), 2u);
    loop.RunPosted();
    EXPECT_EQ(log.back(), "late");
}

TEST(AdInitialization, AdvertsLoadWithoutWaitingForIt) {
    ManualMainLoop loop;
    loop.client.Initialize([](InitializationStatus) {});
    RecordedAd ad(loop.client, AdKind::Interstitial);
    // Requested while initialisation is still pending, the load still answers after its own 0.5 s,
    // with no extra wait added.
    ad.Load();
    loop.Advance(0.5);
    EXPECT_EQ(ad.TakeLog(), Lines{"loaded"});
}

}  // namespace
}  // namespace platform::ads
