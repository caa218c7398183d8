/*
 * Keeps a weapon's ammunition count: shots and throws spend it, and reloads move spare rounds into
 * the clip.
 */
#include "combat/weapons/WeaponBehavior.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/SceneNode.h"
#include "platform/kit/AudioSource.h"

namespace combat {

using platform::AudioSource;

bool WeaponBehavior::Fire() {
    if (isGrenade) return ThrowGrenade();
    if (bulletsLeft <= 0) return false;
    --bulletsLeft;
    PlaySound();
    return true;
}

void WeaponBehavior::Reload() {
    if (isGrenade) return;
    const int clip = std::max(bulletsLeft, 0);
    // In 64 bits: a negative clip size in the data must not overflow the room left.
    const std::int64_t room = std::max<std::int64_t>(0, static_cast<std::int64_t>(bulletsPerClip) - clip);
    // With 12 of 30 in the clip and 10 spare, room is 18, so 10 move and the clip holds 22.
    // Negative spare ammunition moves nothing.
    const int moved = static_cast<int>(std::clamp<std::int64_t>(ammo, 0, room));
    ammo -= moved;
    bulletsLeft = clip + moved;
}

bool WeaponBehavior::ThrowGrenade() {
    if (ammo <= 0) return false;
    --ammo;
    PlaySound();
    return true;
}

// A rate of 8 gives 0.125 s; zero or below means no wait between rounds.
float WeaponBehavior::FireInterval() const { return fireRate > 0.0f ? 1.0f / fireRate : 0.0f; }

bool WeaponBehavior::CanReload() const { return !isGrenade && ammo > 0 && bulletsLeft < bulletsPerClip; }

void WeaponBehavior::PlaySound() const {
    if (auto* source = Node().GetComponent<AudioSource>()) source->Play();
}

}  // namespace combat
