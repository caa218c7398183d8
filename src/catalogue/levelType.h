#pragma once

#include <cstdint>

namespace Level {

// The mission kind of a level; shown to designers, read by no game rule.
enum class levelType : std::int32_t {
    KillEnemy = 0,
    KillEnemyHeadShot = 1,
    Escape = 2,
    SuicideBomber = 3,
};

}  // namespace Level
