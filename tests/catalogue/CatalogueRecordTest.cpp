/*
 * Checks the plain catalogue records without a game: what a new record contains, how a gun type
 * turns into text, and that the inventory accessors hand back their fields. OnDirtyMemory builds
 * each record over garbage bytes, so a field without an initialiser cannot pass by finding zeros
 * there by chance.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "catalogue/HotGameInformation.h"
#include "catalogue/QuestsInformation.h"
#include "catalogue/StoreInformation.h"
#include "catalogue/StoryInformation.h"

namespace {

// Builds a record by default-initialisation in memory filled with garbage, as a record made
// with `T record;` on a dirty stack would be: every field must still read zero or empty.
template <class T, class Check>
void OnDirtyMemory(Check check) {
    // A raw byte array has no alignment of its own beyond one byte; alignas makes it fit for a T.
    alignas(T) unsigned char storage[sizeof(T)];
    // A nonzero pattern: a four-byte integer left uninitialised would read 0xA5A5A5A5 and not 0.
    std::memset(storage, 0xA5, sizeof(storage));
    // There are deliberately no parentheses after T: `T()` can zero the memory first, which would
    // hide a missing initialiser.
    T* record = new (storage) T;
    check(*record);
    // Placement new has no matching delete, so the destructor is called by hand to release what
    // the strings and vectors in the record own.
    record->~T();
}

TEST(CatalogueRecordTest, FreshRecordsHoldZerosAndEmptyValuesWhateverTheMemoryHeld) {
    OnDirtyMemory<Level::LevelInformation>([](const Level::LevelInformation& level) {
        EXPECT_TRUE(level.levelNo.empty());
        EXPECT_TRUE(level.levelTitle.empty());
        EXPECT_TRUE(level.levelSprite.name.empty());
        // Enumeration fields are expected to start at the enumerator with value 0.
        EXPECT_EQ(level.questType, Level::levelType::KillEnemy);
        EXPECT_EQ(level.PrimaryWeaponAmo, 0);
        EXPECT_EQ(level.SecondaryWeaponAmo, 0);
        EXPECT_EQ(level.GrenadeAmo, 0);
        EXPECT_EQ(level.timeToCompleteLevel, 0.0f);
        EXPECT_EQ(level.levelCashReward, 0);
        EXPECT_EQ(level.levelMedalReward, 0);
    });
    OnDirtyMemory<InventoryGame::InventoryInformation>([](const InventoryGame::InventoryInformation& item) {
        EXPECT_EQ(item.inventoryType, InventoryGame::InventoryType::Gun);
        EXPECT_TRUE(item.inventoryTitle.empty());
        EXPECT_EQ(item.inventoryPrice, 0);
        EXPECT_EQ(item.inventoryAmmo, 0);
        EXPECT_EQ(item.gunType, InventoryGame::gunType::Primary);
        EXPECT_EQ(item.buyingType, InventoryGame::buyingType::Cash);
        EXPECT_EQ(item.GearWeaponOrderIndex, 0);
    });
    OnDirtyMemory<Quests::QuestsInformation>([](const Quests::QuestsInformation& quest) {
        EXPECT_TRUE(quest.questsDescription.empty());
        EXPECT_EQ(quest.target, 0);
        EXPECT_EQ(quest.questType, Quests::questType::Kill);
        EXPECT_EQ(quest.reward, 0);
    });
    OnDirtyMemory<Story::StoryInformation>([](const Story::StoryInformation& story) {
        EXPECT_TRUE(story.storySceneName.empty());
        EXPECT_TRUE(story.allLevelInformation.empty());
    });
    OnDirtyMemory<Store::StoreInformation>([](const Store::StoreInformation& store) {
        EXPECT_TRUE(store.storeName.empty());
        EXPECT_TRUE(store.allInventroyInformation.empty());
    });
    OnDirtyMemory<hotGameData::HotGameInformation>([](const hotGameData::HotGameInformation& hot) {
        EXPECT_TRUE(hot.url.empty());
        EXPECT_TRUE(hot.image.name.empty());
    });
}

TEST(CatalogueRecordTest, GunTypeReadsAsItsExactName) {
    struct Case {
        InventoryGame::gunType type;
        const char* text;
    };
    // The cast makes a value with no enumerator; it must come out as its number, "5", rather than
    // as an empty text or an error.
    for (const Case c : {Case{InventoryGame::gunType::Primary, "Primary"},
                         Case{InventoryGame::gunType::Secondary, "Secondary"},
                         Case{static_cast<InventoryGame::gunType>(5), "5"}}) {
        EXPECT_EQ(InventoryGame::ToString(c.type), c.text);
    }
}

TEST(CatalogueRecordTest, InventoryAccessorsReturnTheirFieldsUnchanged) {
    InventoryGame::InventoryInformation item;
    item.inventoryNo = "G-07";
    item.inventoryTitle = "AK";
    item.inventoryDescription = "Rifle";
    item.inventorySprite = {"ak_icon"};
    // A negative price is returned as it is, which shows that the accessor neither clamps nor
    // checks.
    item.inventoryPrice = -40;
    item.gunType = InventoryGame::gunType::Secondary;
    // Equal addresses show that the number is handed out by reference; the other accessors are
    // compared by value.
    EXPECT_EQ(&item.getInventoryNo(), &item.inventoryNo);
    EXPECT_EQ(item.getInventoryTitle(), "AK");
    EXPECT_EQ(item.getInventoryDescription(), "Rifle");
    EXPECT_EQ(item.getInventorySprite().name, "ak_icon");
    EXPECT_EQ(item.getInventoryPrice(), -40);
    EXPECT_EQ(item.getGunType(), InventoryGame::gunType::Secondary);
}

}  // namespace
