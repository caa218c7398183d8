#pragma once

#include <string>

#include "catalogue/questType.h"

namespace Quests {

// One quest: a standing goal on a lifetime value of the profile.
struct QuestsInformation {
    std::string questsNo;
    std::string questsDescription;
    int target = 0;  // positive in valid data: progress is shown as a share of it
    Quests::questType questType{};
    int reward = 0;  // medals
};

}  // namespace Quests
