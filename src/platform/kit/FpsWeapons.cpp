/*
 * Turns a trigger pull or a throw into ammunition use on a weapon and a hit on an enemy. Both
 * routes check the distance before anything is spent, let the weapon decide whether a shot leaves,
 * and only then test its range and call EnemyNpc::TakeHit. The slot in hand is a plain index into
 * weaponOrder, so it is checked against the list at each use.
 */
#include "platform/kit/FpsWeapons.h"

#include <stdexcept>

#include "platform/engine/SceneNode.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsRig.h"
#include "platform/kit/WeaponBehavior.h"

namespace platform {

WeaponBehavior* FpsWeapons::CurrentWeaponBehavior() const {
    // kNoWeapon is -1 and fails this range test, so having no weapon in hand needs no case of its
    // own.
    if (currentWeapon < 0 || currentWeapon >= SlotCount()) return nullptr;
    return weaponOrder[static_cast<std::size_t>(currentWeapon)].Get();
}

WeaponBehavior& FpsWeapons::WeaponAt(int slot) const {
    if (slot < 0 || slot >= SlotCount()) {
        throw std::out_of_range("weapon slot " + std::to_string(slot) + " is outside the weapon list of \"" +
                                Node().Name() + "\" (slots 0 to " + std::to_string(SlotCount() - 1) + ")");
    }
    WeaponBehavior* weapon = weaponOrder[static_cast<std::size_t>(slot)].Get();
    if (weapon == nullptr) {
        throw std::out_of_range("weapon slot " + std::to_string(slot) + " of \"" + Node().Name() +
                                "\" holds no weapon");
    }
    return *weapon;
}

// A refused slot leaves currentWeapon as it was. OnStart relies on the result to try slot after
// slot until one is taken.
bool FpsWeapons::SelectWeapon(int slot) {
    if (slot < 0 || slot >= SlotCount()) return false;
    const WeaponBehavior* weapon = weaponOrder[static_cast<std::size_t>(slot)].Get();
    if (weapon == nullptr || !weapon->haveWeapon) return false;
    currentWeapon = slot;
    return true;
}

void FpsWeapons::OnStart() {
    if (SelectWeapon(firstWeapon)) return;
    for (int slot = 0; slot < SlotCount(); ++slot) {
        if (SelectWeapon(slot)) return;
    }
    currentWeapon = kNoWeapon;
}

bool FpsWeapons::FireAt(EnemyNpc& enemy, const std::string& bodyPart, float distance) {
    FpsRig::RequireDistance(distance);
    WeaponBehavior* weapon = CurrentWeaponBehavior();
    if (weapon == nullptr || !weapon->haveWeapon) return false;
    if (weapon->isGrenade) return Throw(*weapon, enemy, distance);

    // Reloading before the shot lets a clip that is already empty still fire on this call; the
    // reload after it refills a clip that this shot emptied, ready for the next one.
    if (weapon->bulletsLeft <= 0) weapon->Reload();
    if (!weapon->Fire()) return false;
    if (weapon->bulletsLeft <= 0) weapon->Reload();
    // A shot beyond the weapon's range has still left the gun: the enemy takes nothing, yet the
    // call returns true.
    if (weapon->Reaches(distance)) {
        // With a damage of 25, a "NeckHead" hit takes 25 * 4 = 100, all of an enemy's default hit
        // points, where another part loses 25.
        const float factor = bodyPart == kHeadShotPart ? kHeadShotFactor : 1.0f;
        enemy.TakeHit(weapon->damage * factor, bodyPart, distance, Attacker());
    }
    return true;
}

bool FpsWeapons::ThrowGrenadeAt(EnemyNpc& enemy, float distance) {
    FpsRig::RequireDistance(distance);
    WeaponBehavior& grenade = WeaponAt(kGrenadeSlot);
    if (!grenade.haveWeapon) return false;
    return Throw(grenade, enemy, distance);
}

bool FpsWeapons::Throw(WeaponBehavior& grenade, EnemyNpc& enemy, float distance) {
    if (!grenade.ThrowGrenade()) return false;
    if (grenade.Reaches(distance)) enemy.TakeHit(grenade.damage, kGrenadeHitBody, distance, Attacker());
    return true;
}

// Kills are credited to the parent object. A weapon set without a parent names its own object, so
// the attacker is never null.
SceneNode* FpsWeapons::Attacker() const {
    SceneNode* parent = Node().Parent();
    return parent != nullptr ? parent : &Node();
}

}  // namespace platform
