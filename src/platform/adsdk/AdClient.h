#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/AdNetworkOptions.h"
#include "platform/adsdk/AdNotice.h"
#include "platform/adsdk/AdSdkState.h"
#include "platform/adsdk/InitializationStatus.h"
#include "platform/adsdk/SimulatedAdNetwork.h"

namespace platform::ads {

// The ads SDK, one per app. It owns the (simulated) ad network and hands every event of every
// advert object to the main loop: the network never calls an advert, or the initialisation
// callback, directly.
//
// Delivery: the poster given at construction receives each event as a callable and must run
// it on the main loop (the engine's thread-safe queue, drained at the top of each frame);
// it may be called from the network's thread. Without a poster, events wait inside the client
// until the main loop calls DeliverPendingEvents.
//
// Advert objects (BannerView, InterstitialAd, RewardedAd) are made on the client and owned
// by the caller. Destroying one cancels its network work; none of its events runs afterwards,
// even one already posted. Destroying the client ends all advert traffic: events still
// waiting are dropped and advert objects left over go quiet (their calls do nothing).
// Everything here, and every advert object, belongs to the main loop; the network's switches
// and queries (Network()) are safe from any thread.
class AdClient {
public:
    using Poster = SimulatedAdNetwork::Poster;

    explicit AdClient(Poster poster = nullptr, AdNetworkOptions options = {});
    ~AdClient();
    AdClient(const AdClient&) = delete;
    AdClient& operator=(const AdClient&) = delete;

    // Starts the SDK; onComplete runs on the main loop once it is ready (at once, through
    // the poster, when it already is). Adverts may be loaded before it completes.
    void Initialize(std::function<void(InitializationStatus)> onComplete);
    [[nodiscard]] bool IsInitialized() const;

    // Engine hook, every frame: advances the network by real time (not the game clock, so
    // adverts load and play while game time stands still). Does nothing in threaded mode.
    void Update(double realDeltaSeconds);
    // Without a poster: runs the events queued so far, in order, and returns how many ran
    // (see AdEventQueue::DeliverPending). With a poster nothing waits here and this returns 0.
    std::size_t DeliverPendingEvents();

    // The simulated network's switches and the player's actions on the overlay.
    [[nodiscard]] SimulatedAdNetwork& Network() { return *network_; }
    [[nodiscard]] const SimulatedAdNetwork& Network() const { return *network_; }
    [[nodiscard]] AdSdkState State() const { return network_->State(); }
    [[nodiscard]] std::string Summary() const { return State().Summary(); }
    // Whether an interstitial or a rewarded video covers the screen now.
    [[nodiscard]] bool FullScreenAdvertShowing() const;

private:
    friend class AdHandle;

    void ReceiveInitialized();

    std::shared_ptr<SimulatedAdNetwork> network_;
    std::vector<std::function<void(InitializationStatus)>> pendingInitCallbacks_;
    std::shared_ptr<const AdReceiver> initReceiver_;
};

}  // namespace platform::ads
