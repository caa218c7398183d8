#pragma once

#include <string>
#include <vector>

#include "catalogue/InventoryInformation.h"
#include "platform/content/Sprite.h"

namespace Store {

// One store category; an item's position in allInventroyInformation is its item index.
struct StoreInformation {
    std::string storeName;  // also compared, case included, with "Guns", "Garnade" and "Health"
    std::string storeSceneName;
    platform::Sprite storeImage;
    std::vector<InventoryGame::InventoryInformation> allInventroyInformation;
};

}  // namespace Store
