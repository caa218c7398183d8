#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace combat {

// One weapon of the player's set (on each weapon object under "FPS Weapons"): whether the player
// owns it, its spare ammunition and the rounds in its clip, and how it shoots, all designer data.
// A grenade keeps its count in `ammo` and has no clip; its damage is the blast's at its centre
// and its range the blast's radius. A shot or throw plays the weapon object's AudioSource, if it
// has one. The player's controller (PlayerController) fires it: the rules of a shot live there.
class WeaponBehavior : public platform::Component {
public:
    // What kind of gun it is: how it is held and heard in the window.
    enum class WeaponClass { Rifle, Pistol, Smg, Sniper, Shotgun, Grenade };

    bool haveWeapon = false;
    int ammo = 0;         // spare ammunition (grenades: the grenades held)
    int bulletsLeft = 0;  // rounds in the clip
    int bulletsPerClip = 0;  // the magazine
    float damage = 0.0f;     // per hit (per pellet for a shotgun)
    float range = 0.0f;      // farthest hit, in world units; 0 reaches any distance
    float fireRate = 1.0f;   // rounds per second while the trigger allows
    float spread = 0.0f;     // half-angle of the cone a round leaves in, in degrees
    float reloadTime = 0.0f;  // seconds from the start of a reload to a full clip
    int pellets = 1;          // rounds that leave per shot (a shotgun's shell holds several)
    float noiseRadius = 30.0f;  // how far enemies hear a shot or a blast
    float fuseTime = 2.5f;      // grenade: seconds from the throw to the blast
    float throwSpeed = 14.0f;   // grenade: speed it leaves the hand at, in world units a second
    bool isGrenade = false;
    WeaponClass weaponClass = WeaponClass::Rifle;
    std::string weaponName;

    // One shot: needs a round in the clip and spends it. Returns whether a shot left. For a
    // grenade, a throw.
    bool Fire();
    // Fills the clip from the spare ammunition at once: moves min(ammo, bulletsPerClip -
    // bulletsLeft). A timed reload ends with this.
    void Reload();
    // Throws one grenade: needs one in `ammo` and spends it. Returns whether one left.
    bool ThrowGrenade();

    // Seconds between two rounds: the inverse of the fire rate.
    [[nodiscard]] float FireInterval() const;
    // Whether a reload would move any rounds.
    [[nodiscard]] bool CanReload() const;

private:
    void PlaySound() const;
};

}  // namespace combat
