/*
 * Sets up a full-screen advert through the shared base, centred with zero size.
 */
#include "platform/adsdk/InterstitialAd.h"

#include <utility>

namespace platform::ads {

InterstitialAd::InterstitialAd(AdClient& client, std::string adUnitId)
    : AdView(client, AdKind::Interstitial, std::move(adUnitId), AdSize{}, AdPosition::Center) {}

}  // namespace platform::ads
