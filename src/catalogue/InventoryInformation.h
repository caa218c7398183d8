#pragma once

#include <string>

#include "catalogue/InventoryType.h"
#include "catalogue/buyingType.h"
#include "catalogue/gunType.h"
#include "platform/content/Sprite.h"

namespace InventoryGame {

// One item that can be bought. A fresh record holds zeros, empty texts and the first value of
// each enumeration.
struct InventoryInformation {
    InventoryGame::InventoryType inventoryType{};
    std::string inventoryNo;
    std::string inventoryTitle;
    std::string inventoryDescription;
    platform::Sprite inventorySprite;
    int inventoryPrice = 0;  // in the currency named by buyingType
    int inventoryAmmo = 0;   // grenades or health packs credited by a purchase
    InventoryGame::gunType gunType{};
    InventoryGame::buyingType buyingType{};
    int GearWeaponOrderIndex = 0;  // the gun's position in the character kit's weapon list

    [[nodiscard]] const std::string& getInventoryNo() const { return inventoryNo; }
    [[nodiscard]] const std::string& getInventoryTitle() const { return inventoryTitle; }
    [[nodiscard]] const std::string& getInventoryDescription() const { return inventoryDescription; }
    [[nodiscard]] const platform::Sprite& getInventorySprite() const { return inventorySprite; }
    [[nodiscard]] int getInventoryPrice() const { return inventoryPrice; }
    [[nodiscard]] InventoryGame::gunType getGunType() const { return gunType; }
};

}  // namespace InventoryGame
