#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers the menu-scene singleton "GameInventory" for scene files: its designer field
// allInventoryInformation and the handlers StoreButtonClicked, ItemBuyFromInventory,
// ItemUseFromInventory, NextInventoryWeapon, PreviousInventoryWeapon and
// UpdateSecondaryPrimaryUse. The catalogue's records and enumerations must be registered first.
void RegisterInventoryTypes(platform::ComponentRegistry& registry);
