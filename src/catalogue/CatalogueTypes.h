#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers the catalogue for scene files: the enumerations "levelType", "questType", "gunType",
// "buyingType" and "InventoryType" with their value names; the records "StoryInformation",
// "LevelInformation", "StoreInformation", "InventoryInformation", "QuestsInformation" and
// "HotGameInformation" with all their fields; the holders "GameData" and "StoreData".
void RegisterCatalogueTypes(platform::ComponentRegistry& registry);
