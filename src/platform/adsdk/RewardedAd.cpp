/*
 * Turns the network's notices for one rewarded video into events its owner can handle; loads and
 * shows pass straight through the handle.
 */
#include "platform/adsdk/RewardedAd.h"

#include <utility>

#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdSize.h"

namespace platform::ads {

// Size and position are fillers, as the video covers the screen. The receiver captures this, so
// the object must stay at its address.
RewardedAd::RewardedAd(AdClient& client, std::string adUnitId)
    : handle_(client, AdKind::Rewarded, std::move(adUnitId), AdSize{}, AdPosition::Center,
              [this](const AdNotice& notice) { Receive(notice); }) {}

void RewardedAd::LoadAd(const AdRequest& request) { handle_.Load(request); }

void RewardedAd::Show() { handle_.Show(); }

// Raising the event is the last thing done: a handler may destroy this advert.
void RewardedAd::Receive(const AdNotice& notice) {
    if (!handle_.Accept(notice)) return;
    switch (notice.type) {
        case AdNotice::Type::Loaded: OnAdLoaded.Emit(); break;
        case AdNotice::Type::FailedToLoad: OnAdFailedToLoad.Emit(notice.error); break;
        case AdNotice::Type::Opened: OnAdOpening.Emit(); break;
        case AdNotice::Type::FailedToShow: OnAdFailedToShow.Emit(notice.error); break;
        case AdNotice::Type::EarnedReward: OnUserEarnedReward.Emit(notice.reward); break;
        case AdNotice::Type::Closed: OnAdClosed.Emit(); break;
        // Accept refuses this type, so the case only completes the switch.
        case AdNotice::Type::Initialized: break;
    }
}

}  // namespace platform::ads
