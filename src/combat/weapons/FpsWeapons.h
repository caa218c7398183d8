#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace combat {

class WeaponBehavior;

// The player's weapon set (on "FPS Weapons", a child of "Player"): the ordered weapon list, whose
// positions are the weapon slots, the starting slot and the slot in hand. Shots and throws are
// made by the player's controller (PlayerController, on the set's parent).
class FpsWeapons : public platform::Component {
public:
    // The grenade's slot; the list holds at least this many slots plus one.
    static constexpr int kGrenadeSlot = 10;
    static constexpr int kMinimumSlots = kGrenadeSlot + 1;
    // currentWeapon when the player owns no weapon.
    static constexpr int kNoWeapon = -1;
    // A hit on this body part multiplies the weapon's damage by kHeadShotFactor.
    static constexpr const char* kHeadShotPart = "NeckHead";
    static constexpr float kHeadShotFactor = 4.0f;

    std::vector<platform::Ref<WeaponBehavior>> weaponOrder;
    int firstWeapon = 0;    // slot taken at the start
    int currentWeapon = 0;  // slot in hand

    // The weapon in hand, or null when the slot in hand holds none.
    [[nodiscard]] WeaponBehavior* CurrentWeaponBehavior() const;
    // Throws std::out_of_range when the slot is outside the list or holds no weapon.
    [[nodiscard]] WeaponBehavior& WeaponAt(int slot) const;
    [[nodiscard]] int SlotCount() const { return static_cast<int>(weaponOrder.size()); }
    // Takes the weapon of `slot` in hand if the player owns it; returns whether it did.
    bool SelectWeapon(int slot);

protected:
    // Takes firstWeapon in hand if owned, else the first owned weapon, else none (kNoWeapon).
    void OnStart() override;
};

}  // namespace combat
