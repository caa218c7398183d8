/*
 * Runs the first-run check in a small game world and compares the preference writes it makes with
 * one expected list. A test seeds the profile first, then StartGame clears the write record,
 * starts the world and runs two frames, so what is left in the record is the check's own work.
 * Seeding has to come before the start, because the check acts on the first frame and decides from
 * the stored GameFirstRun alone. Tests that need several profiles build a separate world for each.
 */
#include "profile/CreatePlayerPrefab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "profile/StaticKey.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;
using testsupport::PrefsWrite;

PrefsWrite Int(std::string_view key, int value) { return {std::string(key), value}; }
PrefsWrite Float(std::string_view key, float value) { return {std::string(key), value}; }

// The first-run writes on a profile whose last store and item positions read 0, in order.
std::vector<PrefsWrite> FirstRunWrites(const std::string& ownedItemKey = "ItemBuyStatus00") {
    // The lists are compared element by element, so a missing, extra or reordered write fails as
    // surely as a wrong value. Only the owned item's key varies between profiles; its name ends in
    // the store index and then the item index, so 0 and 0 give ItemBuyStatus00.
    return {
        Int("GameFirstRun", 1), Int("Cash", 200), Int("Medal", 5), Int("Star", 0),
        Int("Grenade", 5), Int("Health", 2), Int("Armor", 2), Int("TotalEnemyKillShot", 0),
        Int("TotalEnemyKillHeadShot", 0), Float("ShotAccuracy", 0.0f), Float("LongestShot", 0.0f),
        Int("GamePlayTime", 0), Int(ownedItemKey, 1), Int("GearPrimaryWeapon", 2), Int("GearSecondaryWeapon", -1),
    };
}

// The first scene: one object carrying the first-run check.
void AddFirstRunScene(GameWorld& world) {
    world.AddScene("Splash", [](platform::Engine& engine, platform::Scene& scene) {
        scene.AddRoot(engine, "CreatePlayer").AddComponent<CreatePlayerPrefab>();
    });
}

// The profile is seeded before the game starts.
class CreatePlayerPrefabTest : public ::testing::Test {
protected:
    // Adds the scene without starting it, which leaves the test body free to seed the profile.
    CreatePlayerPrefabTest() { AddFirstRunScene(world); }

    // Runs the check (it runs before the component's first frame) and returns what it wrote.
    std::vector<PrefsWrite> StartGame() {
        // Drops the record of the test's own seeding; the seeded values stay in the profile.
        world.Prefs().ClearWrites();
        world.Start();
        // One frame is enough for the check; the second would expose writes repeated on every
        // frame.
        world.RunFrames(2);
        return world.Prefs().Writes();
    }

    GameWorld world;
};

TEST_F(CreatePlayerPrefabTest, FreshProfileReceivesTheFirstRunValuesInOrder) {
    EXPECT_EQ(StartGame(), FirstRunWrites());
    auto& prefs = world.Prefs();
    EXPECT_EQ(prefs.GetInt(StaticKey::Cash), 200);
    EXPECT_EQ(prefs.GetInt(StaticKey::Medal), 5);
    // The fallback differs from the expected value, so an absent key cannot pass for a stored 0.
    // The read of GearSecondaryWeapon below does the same.
    EXPECT_EQ(prefs.GetInt(StaticKey::Star, -9), 0);
    EXPECT_EQ(prefs.GetInt(StaticKey::Grenade), 5);
    EXPECT_EQ(prefs.GetInt(StaticKey::Health), 2);
    EXPECT_EQ(prefs.GetInt(StaticKey::Armor), 2);
    EXPECT_EQ(prefs.GetInt(StaticKey::GearPrimaryWeapon), 2);
    EXPECT_EQ(prefs.GetInt(StaticKey::GearSecondaryWeapon, 4), -1);
    EXPECT_EQ(prefs.GetInt("ItemBuyStatus00"), 1);
    EXPECT_EQ(prefs.GetInt(StaticKey::GameFirstRun), 1);
    // Settings, consent and lifetime medals stay absent until their own screens write them.
    for (std::string_view absent : {StaticKey::AcceptPolicy, StaticKey::SoundOnOff, StaticKey::GlobalMusicVolume,
                                    StaticKey::TotalMedals, StaticKey::LevelToPlay}) {
        // Looks for the entry itself, since GetInt would hide an absent key behind its default.
        EXPECT_EQ(prefs.Memory().Find(absent), nullptr) << absent;
    }
    EXPECT_TRUE(world.DrainLog().empty());
}

TEST(CreatePlayerPrefabRunsTest, ProfileThatIsNotFreshIsLeftAlone) {
    struct Case {
        const char* name;
        int gameFirstRun;
    };
    for (const Case c : {Case{"done", 1}, Case{"any non-zero value counts as done", 7}, Case{"negative", -1}}) {
        // A new world for each case, so no flag or write carries over from the one before.
        GameWorld other;
        AddFirstRunScene(other);
        other.Prefs().SetInt(StaticKey::GameFirstRun, c.gameFirstRun);
        other.Prefs().SetInt(StaticKey::Cash, 0);  // spent to nothing on an earlier run
        other.Prefs().ClearWrites();
        other.Start();
        other.RunFrames(2);
        EXPECT_TRUE(other.Prefs().Writes().empty()) << c.name;
        EXPECT_EQ(other.Prefs().GetInt(StaticKey::Cash, -1), 0) << c.name;
    }
}

// Only GameFirstRun protects a profile: without it 9999 cash falls back to 200 and 60 stars to 0.
TEST_F(CreatePlayerPrefabTest, OtherKeysWithoutGameFirstRunAreOverwrittenWithFirstRunValues) {
    world.Prefs().SetInt(StaticKey::Cash, 9999);
    world.Prefs().SetInt(StaticKey::Star, 60);
    world.Prefs().SetInt(StaticKey::GearSecondaryWeapon, 4);
    EXPECT_EQ(StartGame(), FirstRunWrites());
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::Cash), 200);
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::Star), 0);
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::GearSecondaryWeapon), -1);
}

TEST_F(CreatePlayerPrefabTest, GameFirstRunHoldingZeroCountsAsFresh) {
    world.Prefs().SetInt(StaticKey::GameFirstRun, 0);
    EXPECT_EQ(StartGame(), FirstRunWrites());
}

TEST_F(CreatePlayerPrefabTest, OwnedStartingItemIsTheLastShownItemOfTheLastOpenedStore) {
    world.Prefs().SetInt(StaticKey::LastWeaponTypeSelected, 1);
    // The store index leads this key, so it holds the position within store 1. Store 1 and item 11
    // join to ItemBuyStatus111.
    world.Prefs().SetInt("1LastWeaponSelectInInventory", 11);
    EXPECT_EQ(StartGame(), FirstRunWrites("ItemBuyStatus111"));
}

TEST_F(CreatePlayerPrefabTest, NegativeStoredPositionOwnsTheFirstItemAndTheRunGoesOn) {
    // An item key cannot be formed from a negative index. The check falls back to the first item,
    // logs one line and still makes all fifteen writes.
    world.Prefs().SetInt(StaticKey::LastWeaponTypeSelected, -3);
    EXPECT_EQ(StartGame(), FirstRunWrites("ItemBuyStatus00"));
    EXPECT_EQ(world.DrainLog().size(), 1u);
}

TEST_F(CreatePlayerPrefabTest, ReadsBeforeTheCheckGiveTheReadersDefaults) {
    world.Start();  // creation steps only: the check waits for the first frame
    auto& prefs = world.Prefs();
    EXPECT_EQ(prefs.GetInt(StaticKey::Cash, 0), 0);
    EXPECT_EQ(prefs.GetInt(StaticKey::LevelToPlay, 1), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat(StaticKey::AIMSensitivity, 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetInt(StaticKey::SoundOnOff, 1), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat(StaticKey::GlobalMusicVolume, 1.0f), 1.0f);
    // Reading with a default must not store that default, or the profile would no longer look
    // untouched to later readers.
    EXPECT_TRUE(prefs.Writes().empty());
    world.RunFrames(1);
    EXPECT_EQ(prefs.GetInt(StaticKey::Cash, 0), 200);
}

}  // namespace
