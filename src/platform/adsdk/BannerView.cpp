#include "platform/adsdk/BannerView.h"

#include <utility>

namespace platform::ads {

BannerView::BannerView(AdClient& client, std::string adUnitId, AdSize size, AdPosition position)
    : size_(size),
      position_(position),
      handle_(client, AdKind::Banner, std::move(adUnitId), size, position,
              [this](const AdNotice& notice) { Receive(notice); }) {}

void BannerView::LoadAd(const AdRequest& request) { handle_.Load(request); }

void BannerView::Show() { handle_.Show(); }

void BannerView::Hide() { handle_.Hide(); }

// Raising the event is the last thing done: a handler may destroy this view.
void BannerView::Receive(const AdNotice& notice) {
    if (!handle_.Accept(notice)) return;
    switch (notice.type) {
        case AdNotice::Type::Loaded: OnAdLoaded.Emit(); break;
        case AdNotice::Type::FailedToLoad: OnAdFailedToLoad.Emit(notice.error); break;
        case AdNotice::Type::Opened: OnAdOpening.Emit(); break;
        case AdNotice::Type::Closed: OnAdClosed.Emit(); break;
        default: break;  // nothing else reaches a banner
    }
}

}  // namespace platform::ads
