#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace platform {

// One weapon of the player's set (on each weapon object under "FPS Weapons"): whether the player
// owns it, its spare ammunition and the rounds in its clip. A grenade keeps its count in `ammo`
// and has no clip. A shot or throw plays the weapon object's AudioSource, if it has one.
class WeaponBehavior : public Component {
public:
    bool haveWeapon = false;
    int ammo = 0;         // spare ammunition (grenades: the grenades held)
    int bulletsLeft = 0;  // rounds in the clip
    int bulletsPerClip = 0;
    float damage = 0.0f;  // per hit
    float range = 0.0f;   // farthest hit, in world units; 0 reaches any distance
    bool isGrenade = false;
    std::string weaponName;

    // One shot: needs a round in the clip and spends it. Returns whether a shot left. For a
    // grenade, a throw.
    bool Fire();
    // Fills the clip from the spare ammunition: moves min(ammo, bulletsPerClip - bulletsLeft).
    void Reload();
    // Throws one grenade: needs one in `ammo` and spends it. Returns whether one left.
    bool ThrowGrenade();

    // Whether a hit at `distance` lies within the weapon's range.
    [[nodiscard]] bool Reaches(float distance) const;

private:
    void PlaySound() const;
};

}  // namespace platform
