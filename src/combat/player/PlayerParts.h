#pragma once

#include "platform/engine/Ref.h"

namespace combat {

class CombatSounds;
class FpsPlayer;
class FpsWeapons;

// The player object's parts the fight reaches, found when the player starts: its weapon set,
// its health and its sounds. Any may be missing: no gun, a player who cannot die, a silent fight.
struct PlayerParts {
    platform::Ref<FpsWeapons> weapons;
    platform::Ref<FpsPlayer> health;
    platform::Ref<CombatSounds> sounds;

    [[nodiscard]] bool Alive() const;
};

}  // namespace combat
