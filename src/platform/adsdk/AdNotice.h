#pragma once

#include <cstdint>
#include <functional>

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/Reward.h"

namespace platform::ads {

// What the network tells one advert object (or the client), carried to the main loop.
struct AdNotice {
    enum class Type {
        Initialized,
        Loaded,
        FailedToLoad,
        Opened,
        FailedToShow,
        EarnedReward,
        Closed,
    };

    Type type = Type::Loaded;
    // The load or show this answers; a notice for an earlier one is stale and dropped.
    std::uint64_t serial = 0;
    AdError error;
    Reward reward;
};

// The main-loop side of an advert object (or of the client): takes the notices meant for it.
using AdReceiver = std::function<void(const AdNotice&)>;

}  // namespace platform::ads
