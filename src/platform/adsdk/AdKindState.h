#pragma once

#include <string>

#include "platform/adsdk/AdCounts.h"
#include "platform/adsdk/AdPosition.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/adsdk/AdSize.h"
#include "platform/adsdk/AdStatus.h"

namespace platform::ads {

// One kind of advert as the automation console and the window see it. The status, unit id
// and placement are those of the newest live object of the kind.
struct AdKindState {
    AdStatus status = AdStatus::None;
    bool visible = false;  // banner only: loaded and not hidden
    std::string adUnitId;
    AdSize size;                             // banner only
    AdPosition position = AdPosition::Top;   // banner only
    AdRequest lastRequest;                   // the request of the kind's latest load
    AdCounts counts;
};

}  // namespace platform::ads
