#pragma once

#include <string>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdHandle.h"
#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AdSize.h"
#include "platform/adsdk/AdStatus.h"
#include "platform/adsdk/Event.h"

namespace platform::ads {

class AdClient;

// A banner strip at a fixed place on the screen. It is on screen whenever it has loaded and
// has not been hidden: a new view shows itself once its first load succeeds, Hide takes it
// off, Show puts it back. Opening and closed frame the landing page a tap on it opens.
// Main loop only; the client must be alive when the view is made.
class BannerView {
public:
    BannerView(AdClient& client, std::string adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Event<> OnAdLoaded;
    Event<AdError> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;

    // Starts a load; one still in flight is superseded and never answers.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    [[nodiscard]] bool IsVisible() const { return handle_.IsVisible(); }
    [[nodiscard]] AdStatus Status() const { return handle_.Status(); }

    [[nodiscard]] const std::string& AdUnitId() const { return handle_.AdUnitId(); }
    [[nodiscard]] AdSize Size() const { return size_; }
    [[nodiscard]] AdPosition Position() const { return position_; }

private:
    void Receive(const AdNotice& notice);

    AdSize size_;
    AdPosition position_;
    AdHandle handle_;  // last: destroyed first, so no notice reaches a half-destroyed view
};

}  // namespace platform::ads
