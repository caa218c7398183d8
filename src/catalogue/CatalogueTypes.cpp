/*
 * Tells the component registry how the catalogue's data is spelled in scene files. Each
 * enumeration value, record field and holder field is tied to a text name, and the member pointer
 * beside it says where the value goes. The registrations build on one another: levels nest in
 * stories and stories in GameData, while inventory items nest in stores and stores in StoreData.
 */
#include "catalogue/CatalogueTypes.h"

#include "catalogue/GameData.h"
#include "catalogue/HotGameInformation.h"
#include "catalogue/QuestsInformation.h"
#include "catalogue/StoreData.h"
#include "platform/content/ComponentRegistry.h"

// The quoted names are the contract with the scene files, separate from the C++ identifiers.
// Renaming a member leaves existing files readable as long as its string stays the same; changing
// a string means changing the files that use it.
void RegisterCatalogueTypes(platform::ComponentRegistry& registry) {
    // Enumerations before the records that hold them, records before their holders.
    registry.Enum<Level::levelType>("levelType", {{"KillEnemy", Level::levelType::KillEnemy},
                                                  {"KillEnemyHeadShot", Level::levelType::KillEnemyHeadShot},
                                                  {"Escape", Level::levelType::Escape},
                                                  {"SuicideBomber", Level::levelType::SuicideBomber}});
    // Value names belong to their own enumeration, so "Level" here is a kind of quest and has
    // nothing to do with the Level namespace.
    registry.Enum<Quests::questType>("questType", {{"Kill", Quests::questType::Kill},
                                                   {"HeadShot", Quests::questType::HeadShot},
                                                   {"Level", Quests::questType::Level},
                                                   {"Time", Quests::questType::Time}});
    registry.Enum<InventoryGame::gunType>(
        "gunType", {{"Primary", InventoryGame::gunType::Primary}, {"Secondary", InventoryGame::gunType::Secondary}});
    registry.Enum<InventoryGame::buyingType>(
        "buyingType", {{"Cash", InventoryGame::buyingType::Cash}, {"Medal", InventoryGame::buyingType::Medal}});
    // "Garnade" must be written this way in scene files too; correcting the spelling here alone
    // would leave their entries without a match.
    registry.Enum<InventoryGame::InventoryType>("InventoryType", {{"Gun", InventoryGame::InventoryType::Gun},
                                                                  {"Garnade", InventoryGame::InventoryType::Garnade},
                                                                  {"Health", InventoryGame::InventoryType::Health}});

    using Level::LevelInformation;
    // Comes before StoryInformation, which holds the levels. Its "questType" shares a name with a
    // field of QuestsInformation, but each belongs to the record it is chained to, so the two do
    // not clash.
    registry.Record<LevelInformation>("LevelInformation")
        .Field("levelNo", &LevelInformation::levelNo)
        .Field("levelTitle", &LevelInformation::levelTitle)
        .Field("levelDescription", &LevelInformation::levelDescription)
        .Field("levelSprite", &LevelInformation::levelSprite)
        .Field("questType", &LevelInformation::questType)
        .Field("PrimaryWeaponAmo", &LevelInformation::PrimaryWeaponAmo)
        .Field("SecondaryWeaponAmo", &LevelInformation::SecondaryWeaponAmo)
        .Field("GrenadeAmo", &LevelInformation::GrenadeAmo)
        .Field("timeToCompleteLevel", &LevelInformation::timeToCompleteLevel)
        .Field("levelCashReward", &LevelInformation::levelCashReward)
        .Field("levelMedalReward", &LevelInformation::levelMedalReward);

    using Story::StoryInformation;
    // Levels are written inside their story through "allLevelInformation", so a story's entry
    // carries its whole list.
    registry.Record<StoryInformation>("StoryInformation")
        .Field("storyNo", &StoryInformation::storyNo)
        .Field("storyName", &StoryInformation::storyName)
        .Field("storySceneName", &StoryInformation::storySceneName)
        .Field("storyImage", &StoryInformation::storyImage)
        .Field("allLevelInformation", &StoryInformation::allLevelInformation);

    using InventoryGame::InventoryInformation;
    // "inventoryType" with a small first letter is the field, while "InventoryType" above is the
    // enumeration; the names differ only in case. One record describes guns, grenades and health
    // items alike, so it carries the gun fields for all of them.
    registry.Record<InventoryInformation>("InventoryInformation")
        .Field("inventoryType", &InventoryInformation::inventoryType)
        .Field("inventoryNo", &InventoryInformation::inventoryNo)
        .Field("inventoryTitle", &InventoryInformation::inventoryTitle)
        .Field("inventoryDescription", &InventoryInformation::inventoryDescription)
        .Field("inventorySprite", &InventoryInformation::inventorySprite)
        .Field("inventoryPrice", &InventoryInformation::inventoryPrice)
        .Field("inventoryAmmo", &InventoryInformation::inventoryAmmo)
        .Field("gunType", &InventoryInformation::gunType)
        .Field("buyingType", &InventoryInformation::buyingType)
        .Field("GearWeaponOrderIndex", &InventoryInformation::GearWeaponOrderIndex);

    using Store::StoreInformation;
    // Repeats the story pattern for shops, with the items nested in their store. The string
    // "allInventroyInformation" follows the member's spelling, and scene files have to use the
    // same.
    registry.Record<StoreInformation>("StoreInformation")
        .Field("storeName", &StoreInformation::storeName)
        .Field("storeSceneName", &StoreInformation::storeSceneName)
        .Field("storeImage", &StoreInformation::storeImage)
        .Field("allInventroyInformation", &StoreInformation::allInventroyInformation);

    using Quests::QuestsInformation;
    // Neither holder registered below has a quests field, so this record is not reached through
    // GameData or StoreData.
    registry.Record<QuestsInformation>("QuestsInformation")
        .Field("questsNo", &QuestsInformation::questsNo)
        .Field("questsDescription", &QuestsInformation::questsDescription)
        .Field("target", &QuestsInformation::target)
        .Field("questType", &QuestsInformation::questType)
        .Field("reward", &QuestsInformation::reward);

    using hotGameData::HotGameInformation;
    registry.Record<HotGameInformation>("HotGameInformation")
        .Field("image", &HotGameInformation::image)
        .Field("url", &HotGameInformation::url);

    // Holders come last because their fields are lists of the records above. Each also hands over
    // its instance accessor, by address, so no holder has to exist yet.
    registry.Component<GameData>("GameData")
        .Instance(&GameData::instance)
        .Field("allStoryInformation", &GameData::allStoryInformation);
    registry.Component<StoreData>("StoreData")
        .Instance(&StoreData::instance)
        .Field("allStoreInformation", &StoreData::allStoreInformation);
}
