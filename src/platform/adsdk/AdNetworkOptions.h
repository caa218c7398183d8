#pragma once

#include <string>

#include "platform/adsdk/Reward.h"

namespace platform::ads {

// How the simulated ad network behaves at start; SimulatedAdNetwork changes most of it at
// run time. Every time is in real seconds.
struct AdNetworkOptions {
    // Run the network's timers on a thread of its own, which then calls the poster; otherwise
    // time advances only through Update.
    bool threaded = false;
    // From Initialize until its completion callback is posted.
    double initializationSeconds = 0.1;
    // From LoadAd until the network answers (an advert, or no fill).
    double loadSeconds = 0.5;
    // How long each overlay covers the screen when nobody closes it.
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
    double bannerLandingSeconds = 5.0;  // the page a tapped banner opens
    // What a rewarded video watched to its end earns.
    Reward reward{10.0, "coins"};
    // The error message of a load answered without an advert.
    std::string noFillMessage = "No fill";
};

}  // namespace platform::ads
