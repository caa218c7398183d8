/*
 * Counts a player without a health part as alive.
 */
#include "combat/player/PlayerParts.h"

#include "combat/player/FpsPlayer.h"

namespace combat {

bool PlayerParts::Alive() const {
    const FpsPlayer* player = health.Get();
    return player == nullptr || !player->IsDead();
}

}  // namespace combat
