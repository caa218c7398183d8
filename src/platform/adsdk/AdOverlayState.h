#pragma once

#include <optional>

#include "platform/adsdk/AdKind.h"
#include "platform/adsdk/Reward.h"

namespace platform::ads {

// The advert that covers the screen.
struct AdOverlayState {
    AdKind kind = AdKind::Interstitial;
    double secondsLeft = 0.0;
    std::optional<Reward> reward;  // what watching to the end earns (rewarded videos only)
};

}  // namespace platform::ads
