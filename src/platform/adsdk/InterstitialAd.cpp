#include "platform/adsdk/InterstitialAd.h"

#include <utility>

#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdSize.h"

namespace platform::ads {

InterstitialAd::InterstitialAd(AdClient& client, std::string adUnitId)
    : handle_(client, AdKind::Interstitial, std::move(adUnitId), AdSize{}, AdPosition::Center,
              [this](const AdNotice& notice) { Receive(notice); }) {}

void InterstitialAd::LoadAd(const AdRequest& request) { handle_.Load(request); }

void InterstitialAd::Show() { handle_.Show(); }

// Raising the event is the last thing done: a handler may destroy this advert.
void InterstitialAd::Receive(const AdNotice& notice) {
    if (!handle_.Accept(notice)) return;
    switch (notice.type) {
        case AdNotice::Type::Loaded: OnAdLoaded.Emit(); break;
        case AdNotice::Type::FailedToLoad: OnAdFailedToLoad.Emit(notice.error); break;
        case AdNotice::Type::Opened: OnAdOpening.Emit(); break;
        case AdNotice::Type::Closed: OnAdClosed.Emit(); break;
        default: break;  // nothing else reaches an interstitial
    }
}

}  // namespace platform::ads
