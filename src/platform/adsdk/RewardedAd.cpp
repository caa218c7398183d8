/*
 * Builds a rewarded advert on the shared base; zero size, centred placement.
 */
#include "platform/adsdk/RewardedAd.h"

#include <utility>

namespace platform::ads {

RewardedAd::RewardedAd(AdClient& client, std::string adUnitId)
    : AdView(client, AdKind::Rewarded, std::move(adUnitId), AdSize{}, AdPosition::Center) {}

}  // namespace platform::ads
