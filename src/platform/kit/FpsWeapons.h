#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {

class EnemyNpc;
class SceneNode;
class WeaponBehavior;

// The player's weapon set (on "FPS Weapons", a child of "Player"): the ordered weapon list, whose
// positions are the weapon slots, the starting slot and the slot in hand. Shots and throws are
// made by the player object, the set's parent.
class FpsWeapons : public Component {
public:
    // The grenade's slot; the list holds at least this many slots plus one.
    static constexpr int kGrenadeSlot = 10;
    static constexpr int kMinimumSlots = kGrenadeSlot + 1;
    // currentWeapon when the player owns no weapon.
    static constexpr int kNoWeapon = -1;
    // A hit on this body part multiplies the weapon's damage by kHeadShotFactor.
    static constexpr const char* kHeadShotPart = "NeckHead";
    static constexpr float kHeadShotFactor = 4.0f;
    // The hit body a grenade kill reports: a blast strikes no one part.
    static constexpr const char* kGrenadeHitBody = "Blast";

    std::vector<Ref<WeaponBehavior>> weaponOrder;
    int firstWeapon = 0;    // slot taken at the start
    int currentWeapon = 0;  // slot in hand

    // The weapon in hand, or null when the slot in hand holds none.
    [[nodiscard]] WeaponBehavior* CurrentWeaponBehavior() const;
    // Throws std::out_of_range when the slot is outside the list or holds no weapon.
    [[nodiscard]] WeaponBehavior& WeaponAt(int slot) const;
    [[nodiscard]] int SlotCount() const { return static_cast<int>(weaponOrder.size()); }
    // Takes the weapon of `slot` in hand if the player owns it; returns whether it did.
    bool SelectWeapon(int slot);

    // The weapon in hand fires one shot at `bodyPart` of `enemy`, `distance` away (a grenade in
    // hand is thrown instead). A hit within the weapon's range applies its damage, four times
    // over on the head. An empty clip reloads from the spare ammunition at once. Returns whether
    // a shot left. Throws std::invalid_argument for a negative or non-finite distance.
    bool FireAt(EnemyNpc& enemy, const std::string& bodyPart, float distance);
    // Throws a grenade of slot kGrenadeSlot at `enemy`, `distance` away, if the player owns one.
    // Returns whether one left.
    bool ThrowGrenadeAt(EnemyNpc& enemy, float distance);

protected:
    // Takes firstWeapon in hand if owned, else the first owned weapon, else none (kNoWeapon).
    void OnStart() override;

private:
    bool Throw(WeaponBehavior& grenade, EnemyNpc& enemy, float distance);
    [[nodiscard]] SceneNode* Attacker() const;
};

}  // namespace platform
