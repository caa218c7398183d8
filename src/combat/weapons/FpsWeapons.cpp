/*
 * Guards access to the weapon list by slot. CurrentWeaponBehavior and SelectWeapon answer a bad or
 * empty slot quietly, while WeaponAt throws. OnStart goes through SelectWeapon, so the starting
 * weapon must be owned like a later choice.
 */
#include "combat/weapons/FpsWeapons.h"

#include <stdexcept>

#include "combat/weapons/WeaponBehavior.h"
#include "platform/engine/SceneNode.h"

namespace combat {

WeaponBehavior* FpsWeapons::CurrentWeaponBehavior() const {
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

bool FpsWeapons::SelectWeapon(int slot) {
    // A refused slot leaves currentWeapon as it was, so the weapon in hand stays.
    if (slot < 0 || slot >= SlotCount()) return false;
    const WeaponBehavior* weapon = weaponOrder[static_cast<std::size_t>(slot)].Get();
    if (weapon == nullptr || !weapon->haveWeapon) return false;
    currentWeapon = slot;
    return true;
}

void FpsWeapons::OnStart() {
    if (SelectWeapon(firstWeapon)) return;
    // A firstWeapon outside the list also ends up here. With slots 1 and 4 owned and firstWeapon 3
    // not, slot 1 is taken.
    for (int slot = 0; slot < SlotCount(); ++slot) {
        if (SelectWeapon(slot)) return;
    }
    currentWeapon = kNoWeapon;
}

}  // namespace combat
