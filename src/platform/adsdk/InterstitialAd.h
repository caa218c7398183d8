#pragma once

#include <string>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdHandle.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AdStatus.h"
#include "platform/adsdk/Event.h"

namespace platform::ads {

class AdClient;

// A full-screen advert the player may close. Showing it uses it up: IsLoaded is false from
// the Show call on. A Show that cannot open (not loaded, another advert on screen, a failed
// show) shows nothing and raises no event.
// Main loop only; the client must be alive when the advert is made.
class InterstitialAd {
public:
    InterstitialAd(AdClient& client, std::string adUnitId);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;

    // Starts a load; one still in flight is superseded and never answers.
    void LoadAd(const AdRequest& request);
    [[nodiscard]] bool IsLoaded() const { return handle_.Status() == AdStatus::Loaded; }
    void Show();
    [[nodiscard]] AdStatus Status() const { return handle_.Status(); }

    [[nodiscard]] const std::string& AdUnitId() const { return handle_.AdUnitId(); }

private:
    void Receive(const AdNotice& notice);

    AdHandle handle_;  // last: destroyed first, so no notice reaches a half-destroyed advert
};

}  // namespace platform::ads
