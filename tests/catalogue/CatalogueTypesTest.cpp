/*
 * Checks that the catalogue's types are registered well enough for a JSON scene to fill the
 * holders. The fixture registers the types and owns a temporary content folder; a test writes a
 * build list and a scene there, gives the engine a SceneFileSource over that folder and starts the
 * world. The source must be set before Start, since that is when the first scene is read. The
 * results are read back through the holders' instances, through the registry's type descriptions,
 * or from the load error.
 */
#include "catalogue/CatalogueTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/GameData.h"
#include "catalogue/HotGameInformation.h"
#include "catalogue/QuestsInformation.h"
#include "catalogue/StoreData.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "support/ContentFolder.h"
#include "support/GameWorld.h"

namespace {

using testsupport::ContentFolder;
using testsupport::GameWorld;

// The data mixes full and sparse records on purpose. The first level sets every field and names
// its questType, while the second gives the number 3 and leaves most fields out, so both spellings
// and the defaults are covered. Field names are spelt exactly as in the C++ records, because they
// are the keys for reading.
constexpr const char* kCatalogueScene = R"({
  "objects": [
    {"name": "GameData", "components": {"GameData": {"allStoryInformation": [
      {"storyNo": "1", "storyName": "Desert Storm", "storySceneName": "Desert", "storyImage": "desert",
       "allLevelInformation": [
         {"levelNo": "1", "levelTitle": "Outpost", "levelDescription": "Clear the outpost", "levelSprite": "l1",
          "questType": "KillEnemyHeadShot", "PrimaryWeaponAmo": 120, "SecondaryWeaponAmo": 30, "GrenadeAmo": 1,
          "timeToCompleteLevel": 95.5, "levelCashReward": 300, "levelMedalReward": 2},
         {"levelNo": "2", "levelTitle": "Convoy", "questType": 3}
       ]}
    ]}}},
    {"name": "StoreData", "components": {"StoreData": {"allStoreInformation": [
      {"storeName": "Guns", "storeSceneName": "-", "storeImage": "guns", "allInventroyInformation": [
        {"inventoryType": "Gun", "inventoryNo": "G1", "inventoryTitle": "AK", "inventoryDescription": "Rifle",
         "inventorySprite": "ak", "inventoryPrice": 500, "inventoryAmmo": 0, "gunType": "Secondary",
         "buyingType": "Medal", "GearWeaponOrderIndex": 2}
      ]},
      {"storeName": "Garnade", "allInventroyInformation": [{"inventoryType": "Garnade", "inventoryAmmo": 3}]}
    ]}}}
  ]
})";

// The catalogue's types registered in a registry, and a content folder to load scenes from.
class CatalogueTypesTest : public ::testing::Test {
protected:
    // Registration comes first, since the scene source of each test reads component and field
    // names through this registry.
    CatalogueTypesTest() { RegisterCatalogueTypes(registry); }

    platform::ComponentRegistry registry;
    ContentFolder content;
};

TEST_F(CatalogueTypesTest, CatalogueIsReadFromSceneDataIntoThePersistentHolders) {
    content.WriteBuildList({"Splash"});
    content.WriteScene("Splash", kCatalogueScene);
    platform::SceneFileSource source(content.Path(), registry);
    GameWorld world;
    // The loader is given a pointer to a local, so the source is declared before the world and is
    // destroyed after it.
    world.Engine().Loader().SetSource(&source);
    world.Start();
    // An empty log shows that the whole scene was read without a complaint.
    EXPECT_TRUE(world.DrainLog().empty());

    const Story::StoryInformation& story = GameData::instance(world.Engine())->getSelectedStoryInformation(0);
    EXPECT_EQ(story.storyName, "Desert Storm");
    EXPECT_EQ(story.storySceneName, "Desert");
    EXPECT_EQ(story.storyImage.name, "desert");
    // ASSERT stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(story.allLevelInformation.size(), 2u);
    const Level::LevelInformation& level = story.allLevelInformation[0];
    EXPECT_EQ(level.levelTitle, "Outpost");
    EXPECT_EQ(level.levelDescription, "Clear the outpost");
    EXPECT_EQ(level.levelSprite.name, "l1");
    EXPECT_EQ(level.questType, Level::levelType::KillEnemyHeadShot);
    EXPECT_EQ(level.PrimaryWeaponAmo, 120);
    EXPECT_EQ(level.SecondaryWeaponAmo, 30);
    EXPECT_EQ(level.GrenadeAmo, 1);
    EXPECT_FLOAT_EQ(level.timeToCompleteLevel, 95.5f);
    EXPECT_EQ(level.levelCashReward, 300);
    EXPECT_EQ(level.levelMedalReward, 2);
    // This level gave its questType as the number 3, which stands for SuicideBomber.
    EXPECT_EQ(story.allLevelInformation[1].questType, Level::levelType::SuicideBomber);
    // The field is missing from the scene data, so it keeps the record's initial value of 0.
    EXPECT_EQ(story.allLevelInformation[1].PrimaryWeaponAmo, 0);

    const Store::StoreInformation& guns = StoreData::instance(world.Engine())->getSelectedStoreInformation(0);
    EXPECT_EQ(guns.storeName, "Guns");
    ASSERT_EQ(guns.allInventroyInformation.size(), 1u);
    const InventoryGame::InventoryInformation& ak = guns.allInventroyInformation[0];
    EXPECT_EQ(ak.getInventoryTitle(), "AK");
    EXPECT_EQ(ak.getInventorySprite().name, "ak");
    EXPECT_EQ(ak.getInventoryPrice(), 500);
    EXPECT_EQ(ak.getGunType(), InventoryGame::gunType::Secondary);
    EXPECT_EQ(ak.buyingType, InventoryGame::buyingType::Medal);
    EXPECT_EQ(ak.GearWeaponOrderIndex, 2);
    // Uses at(0), which throws on an empty list, where plain indexing would be undefined
    // behaviour.
    const auto& grenade = StoreData::instance(world.Engine())->getSelectedStoreInformation(1).allInventroyInformation.at(0);
    EXPECT_EQ(grenade.inventoryType, InventoryGame::InventoryType::Garnade);
    EXPECT_EQ(grenade.inventoryAmmo, 3);

    // The console reads the holders through their registered instance.
    EXPECT_EQ(registry.LiveComponent(world.Engine(), "GameData"), GameData::instance(world.Engine()));
    EXPECT_EQ(registry.LiveComponent(world.Engine(), "StoreData"), StoreData::instance(world.Engine()));
}

TEST_F(CatalogueTypesTest, EnumerationsAndRecordsCarryTheirGameNames) {
    struct EnumCase {
        std::string name;
        std::vector<std::pair<std::string, int>> values;
    };
    // These names and numbers are what scene data may contain, so renaming or renumbering an
    // enumerator changes how existing content is read.
    const std::vector<EnumCase> enums = {
        {"levelType", {{"KillEnemy", 0}, {"KillEnemyHeadShot", 1}, {"Escape", 2}, {"SuicideBomber", 3}}},
        {"questType", {{"Kill", 0}, {"HeadShot", 1}, {"Level", 2}, {"Time", 3}}},
        {"gunType", {{"Primary", 0}, {"Secondary", 1}}},
        {"buyingType", {{"Cash", 0}, {"Medal", 1}}},
        {"InventoryType", {{"Gun", 0}, {"Garnade", 1}, {"Health", 2}}},
    };
    for (const EnumCase& e : enums) {
        const platform::EnumTypeInfo* info = registry.FindEnumByName(e.name);
        ASSERT_NE(info, nullptr) << e.name;
        // Compares whole lists, so an extra value or a different order fails as well as a wrong
        // number.
        EXPECT_EQ(info->values, e.values) << e.name;
    }
    // No scene in these tests uses quest or hot game records, so their registration is checked
    // here through the registry, with the C++ type as the key.
    const platform::RecordTypeInfo* quest = registry.FindRecord(typeid(Quests::QuestsInformation));
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->name, "QuestsInformation");
    for (const char* field : {"questsNo", "questsDescription", "target", "questType", "reward"}) {
        EXPECT_NE(quest->FindField(field), nullptr) << field;
    }
    const platform::RecordTypeInfo* hot = registry.FindRecord(typeid(hotGameData::HotGameInformation));
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(hot->name, "HotGameInformation");
    EXPECT_NE(hot->FindField("url"), nullptr);
    EXPECT_NE(hot->FindField("image"), nullptr);
}

TEST_F(CatalogueTypesTest, UnknownEnumerationValueStopsTheLoadNamingFileAndPlace) {
    content.WriteBuildList({"Splash"});
    content.WriteScene("Splash", R"({"objects": [{"name": "StoreData", "components": {"StoreData": {
        "allStoreInformation": [{"storeName": "Guns", "allInventroyInformation": [{"gunType": "Tertiary"}]}]}}}]})");
    platform::SceneFileSource source(content.Path(), registry);
    GameWorld world;
    world.Engine().Loader().SetSource(&source);
    try {
        // The load runs inside Start, so that call is expected to throw SceneLoadError.
        world.Start();
        // Reached only if the load wrongly succeeds; without it the test could pass with no error
        // thrown.
        FAIL() << "the load went through";
    } catch (const platform::SceneLoadError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Splash.json"), std::string::npos) << message;
        // The place is a path through the data: 0 is the position in the inventory list, followed
        // by the field's name.
        EXPECT_NE(message.find("allInventroyInformation/0/gunType"), std::string::npos) << message;
        EXPECT_NE(message.find("Tertiary"), std::string::npos) << message;
    }
    // The bad value stops the load before a holder becomes the instance, so no half-filled
    // catalogue is left behind.
    EXPECT_EQ(StoreData::instance(world.Engine()), nullptr);
}

}  // namespace
