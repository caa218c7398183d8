#pragma once

#include <vector>

#include "catalogue/InventoryInformation.h"
#include "catalogue/StoreInformation.h"
#include "platform/engine/Singleton.h"

class UpdateUI;

// The inventory screen's controller: builds the store tabs and the item list once per load of
// the menu scene, switches tabs, steps and selects items, buys the selected item with cash or
// medals, and equips the selected gun as the primary or secondary weapon that the level hands
// the player. A menu-scene singleton.
//
// Every selection, ownership flag and the loadout live in the profile and are read afresh at
// each call. Entry k of the list stands for item k of whichever tab is selected.
class GameInventory : public platform::SceneSingleton<GameInventory> {
public:
    // Designer-set: the guns, in the order of the gun tab's items.
    std::vector<InventoryGame::InventoryInformation> allInventoryInformation;

    // The gun at that position; throws std::out_of_range outside the array.
    [[nodiscard]] const InventoryGame::InventoryInformation& getSelectedInventoryInformation(int _inventoryNo) const;

    // --- button handlers ---
    // Every tab button: selects the tab that the pressed button is named with.
    void StoreButtonClicked();
    // Buys the selected item of the selected tab and reports the result with the menu's pop-ups.
    void ItemBuyFromInventory();
    // The use button: equips the selected item.
    void ItemUseFromInventory();
    // Step the selection within the selected tab, wrapping at either end; nothing is equipped.
    void NextInventoryWeapon();
    void PreviousInventoryWeapon();

    // --- loadout ---
    // Equips the selected item in the slot of its gun type, refreshes the entry badges and the
    // inventory screen.
    void UpdateSecondaryPrimaryUse();
    // The first Primary (Secondary) gun of allInventoryInformation, or 0 without one: the slot's
    // choice until a gun is equipped in it.
    [[nodiscard]] int PrimaryWeaponIndex() const;
    [[nodiscard]] int SecondaryWeaponIndex() const;

    // --- the catalogue and the profile as the screen builder reads them too ---
    // The store catalogue (StoreData's); throws when no StoreData lives or outside the stores.
    [[nodiscard]] const std::vector<Store::StoreInformation>& Stores() const;
    [[nodiscard]] const Store::StoreInformation& StoreAt(int tab) const;
    // The selected tab, and the selected item of a tab (each tab keeps its own).
    [[nodiscard]] int SelectedTab() const;
    [[nodiscard]] int SelectedItem(int tab) const;
    [[nodiscard]] bool IsBought(int tab, int item) const;
    // The item index is the equipped primary or, failing that, the equipped secondary gun.
    [[nodiscard]] bool IsEquipped(int item) const;

protected:
    void OnStart() override;

private:
    // Builds the tabs and the entries, then equips and refreshes.
    void CreatGameInventory();
    // Every list entry: selects the item that the pressed entry is named with; does not equip.
    void JustUpdateWeaponStatus();

    void SelectItem(int tab, int item);
    void RefreshEntryBadges(const Store::StoreInformation& tab, int tabIndex);
    // Success or failure pop-up of the menu, through the object named "Menu".
    void ReportPurchase(bool bought);
    void Refresh();
    [[nodiscard]] UpdateUI& Screen() const;
};
