#pragma once

#include <string>

#include "platform/adsdk/AdView.h"

namespace platform::ads {

class AdClient;

// A full-screen advert the player may close. Showing it uses it up: IsLoaded is false from
// the Show call on. A Show that cannot open (not loaded, another advert on screen, a failed
// show) shows nothing and raises no event.
class InterstitialAd : public AdView {
public:
    InterstitialAd(AdClient& client, std::string adUnitId);
};

}  // namespace platform::ads
