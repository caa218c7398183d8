#pragma once

#include <string>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdHandle.h"
#include "platform/adsdk/AdKind.h"
#include "platform/adsdk/AdNotice.h"
#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AdSize.h"
#include "platform/adsdk/AdStatus.h"
#include "platform/adsdk/Event.h"
#include "platform/adsdk/Reward.h"

namespace platform::ads {

class AdClient;

// What every advert object offers: the events the network raises for it, one set for every
// kind, raised by one dispatcher from the notices delivered on the main loop, and the calls
// every kind takes. A kind hears only what concerns it: a banner never fails to show nor earns
// a reward, an interstitial never earns one and fails to show in silence.
// Main loop only; the client must be alive when the advert is made.
class AdView {
public:
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<AdError> OnAdFailedToShow;   // a rewarded video's Show that could not open
    Event<Reward> OnUserEarnedReward;  // a rewarded video watched to its end, before OnAdClosed
    Event<> OnAdClosed;

    // Starts a load; one still in flight is superseded and never answers.
    void LoadAd(const AdRequest& request);
    void Show();
    [[nodiscard]] AdStatus Status() const { return handle_.Status(); }
    // Loaded and not yet shown: a full-screen advert is used up from its Show call on.
    [[nodiscard]] bool IsLoaded() const { return handle_.Status() == AdStatus::Loaded; }

    [[nodiscard]] const std::string& AdUnitId() const { return handle_.AdUnitId(); }

protected:
    AdView(AdClient& client, AdKind kind, std::string adUnitId, AdSize size, AdPosition position);
    ~AdView() = default;

    [[nodiscard]] AdHandle& Handle() { return handle_; }
    [[nodiscard]] const AdHandle& Handle() const { return handle_; }

private:
    void Receive(const AdNotice& notice);

    AdHandle handle_;  // last: destroyed first, so no notice reaches a half-destroyed advert
};

}  // namespace platform::ads
