#pragma once

#include <string>

#include "platform/adsdk/AdView.h"

namespace platform::ads {

class AdClient;

// A full-screen video that earns its reward when watched to its end: OnUserEarnedReward,
// then OnAdClosed. Closed early, it only closes. Showing it uses it up: IsLoaded is false
// from the Show call on. A Show that cannot open (not loaded, another advert on screen, a
// failed show) raises OnAdFailedToShow.
class RewardedAd : public AdView {
public:
    RewardedAd(AdClient& client, std::string adUnitId);
};

}  // namespace platform::ads
