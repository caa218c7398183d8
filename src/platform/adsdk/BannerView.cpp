/*
 * Passes the banner's size and position to the shared advert base and keeps copies for its own
 * getters.
 */
#include "platform/adsdk/BannerView.h"

#include <utility>

namespace platform::ads {

BannerView::BannerView(AdClient& client, std::string adUnitId, AdSize size, AdPosition position)
    : AdView(client, AdKind::Banner, std::move(adUnitId), size, position), size_(size), position_(position) {}

void BannerView::Hide() { Handle().Hide(); }

}  // namespace platform::ads
