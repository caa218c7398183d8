#include "platform/adsdk/AdView.h"

#include <utility>

namespace platform::ads {

AdView::AdView(AdClient& client, AdKind kind, std::string adUnitId, AdSize size, AdPosition position)
    : handle_(client, kind, std::move(adUnitId), size, position, [this](const AdNotice& notice) { Receive(notice); }) {}

void AdView::LoadAd(const AdRequest& request) { handle_.Load(request); }

void AdView::Show() { handle_.Show(); }

// Raising the event is the last thing done: a handler may destroy this advert.
void AdView::Receive(const AdNotice& notice) {
    if (!handle_.Accept(notice)) return;
    switch (notice.type) {
        case AdNotice::Type::Loaded: OnAdLoaded.Emit(); break;
        case AdNotice::Type::FailedToLoad: OnAdFailedToLoad.Emit(notice.error); break;
        case AdNotice::Type::Opened: OnAdOpening.Emit(); break;
        case AdNotice::Type::FailedToShow: OnAdFailedToShow.Emit(notice.error); break;
        case AdNotice::Type::EarnedReward: OnUserEarnedReward.Emit(notice.reward); break;
        case AdNotice::Type::Closed: OnAdClosed.Emit(); break;
        case AdNotice::Type::Initialized: break;  // the client's, never an advert's
    }
}

}  // namespace platform::ads
