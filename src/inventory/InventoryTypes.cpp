/*
 * Describes GameInventory to the component registry in one chained call: the accessor of its
 * single instance, the gun array and the handlers, which take no arguments and return nothing. The
 * handler of the list entries, JustUpdateWeaponStatus, is private and is not bound by name here.
 */
#include "inventory/InventoryTypes.h"

#include "inventory/GameInventory.h"
#include "platform/content/ComponentRegistry.h"

void RegisterInventoryTypes(platform::ComponentRegistry& registry) {
    // PrimaryWeaponIndex and SecondaryWeaponIndex return a value and cannot be bound to a button.
    registry.Component<GameInventory>("GameInventory")
        .Instance(&GameInventory::instance)
        .Field("allInventoryInformation", &GameInventory::allInventoryInformation)
        .Method("StoreButtonClicked", &GameInventory::StoreButtonClicked)
        .Method("ItemBuyFromInventory", &GameInventory::ItemBuyFromInventory)
        .Method("ItemUseFromInventory", &GameInventory::ItemUseFromInventory)
        .Method("NextInventoryWeapon", &GameInventory::NextInventoryWeapon)
        .Method("PreviousInventoryWeapon", &GameInventory::PreviousInventoryWeapon)
        .Method("UpdateSecondaryPrimaryUse", &GameInventory::UpdateSecondaryPrimaryUse);
}
