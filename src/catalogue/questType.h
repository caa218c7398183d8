#pragma once

#include <cstdint>

namespace Quests {

// Which lifetime value of the profile a quest measures.
enum class questType : std::int32_t {
    Kill = 0,
    HeadShot = 1,
    Level = 2,
    Time = 3,
};

}  // namespace Quests
