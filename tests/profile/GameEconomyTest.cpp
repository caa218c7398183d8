/*
 * Exercises the economy's add, subtract and check operations against the stored preferences. Every
 * operation starts from the value under its key, with an absent key read as 0, and the results are
 * read back from the profile rather than from the component. The balance table gives each case a
 * new world seeded before the start, while the other tests share one running world through the
 * fixture. No first-run check is in the scene, so balances begin absent instead of at their
 * first-run amounts.
 */
#include "profile/GameEconomy.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "profile/StaticKey.h"
#include "support/GameWorld.h"

namespace {

using testsupport::GameWorld;

void AddEconomyScene(GameWorld& world) {
    world.AddScene("Splash", [](platform::Engine& engine, platform::Scene& scene) {
        scene.AddRoot(engine, "GameEconomy").AddComponent<GameEconomy>();
    });
}

// A running game with the economy in its first scene; the profile starts empty.
class GameEconomyTest : public ::testing::Test {
protected:
    GameEconomyTest() {
        AddEconomyScene(world);
        // The instance exists only once the scene has been created, so Economy() may be called
        // only after this.
        world.Start();
        world.RunFrames(1);
    }

    // Dereferences without a null test; the constructor has already started the world, which
    // creates the instance.
    GameEconomy& Economy() { return *GameEconomy::instance(world.Engine()); }

    GameWorld world;
};

// One operation on one key: the value stored beforehand and the value that must be there
// afterwards.
struct BalanceCase {
    const char* name;
    std::string_view key;
    std::optional<int> stored;  // nothing: the key is absent
    std::function<void(GameEconomy&)> operation;
    int expected;
};

// Each case on a profile of its own, so that an absent key really is absent.
TEST(GameEconomyBalanceTest, OperationsWriteTheNewValueUnderTheirKey) {
    // Two rules meet in this table. Plain balances may go negative and stop at the int limits: 200
    // minus INT_MIN would be above INT_MAX, so it stays at INT_MAX. Stars have a ceiling of 105,
    // and an addition that would pass it is refused whole: 103 + 3 is 106, so 103 stays, while 103
    // + 2 is accepted. The ceiling test itself must survive INT_MAX, where a plain int sum would
    // overflow.
    const std::vector<BalanceCase> cases = {
        {"absent key counts as 0, not the first-run 200", StaticKey::Cash, std::nullopt,
         [](GameEconomy& e) { e.AddCash(10); }, 10},
        {"subtracting below zero goes negative", StaticKey::Cash, 200, [](GameEconomy& e) { e.SubtractCash(500); }, -300},
        {"adding a negative amount lowers", StaticKey::Cash, 200, [](GameEconomy& e) { e.AddCash(-50); }, 150},
        {"cash saturates at the top", StaticKey::Cash, 200, [](GameEconomy& e) { e.AddCash(INT_MAX); }, INT_MAX},
        {"subtracting INT_MIN saturates at the top", StaticKey::Cash, 200,
         [](GameEconomy& e) { e.SubtractCash(INT_MIN); }, INT_MAX},
        {"cash saturates at the bottom", StaticKey::Cash, -200, [](GameEconomy& e) { e.SubtractCash(INT_MAX); }, INT_MIN},
        {"adding INT_MIN saturates at the bottom", StaticKey::Cash, -1, [](GameEconomy& e) { e.AddCash(INT_MIN); }, INT_MIN},
        {"medals", StaticKey::Medal, 5, [](GameEconomy& e) { e.AddMedal(3); }, 8},
        {"medals down", StaticKey::Medal, 5, [](GameEconomy& e) { e.SubtractMedal(6); }, -1},
        {"medals saturate", StaticKey::Medal, 1, [](GameEconomy& e) { e.AddMedal(INT_MAX); }, INT_MAX},
        {"stars 103 + 3 passes 105: dropped whole", StaticKey::Star, 103, [](GameEconomy& e) { e.AddStar(3); }, 103},
        {"stars 103 + 2 reaches 105", StaticKey::Star, 103, [](GameEconomy& e) { e.AddStar(2); }, 105},
        {"stars 104 + 3 dropped whole, not clamped", StaticKey::Star, 104, [](GameEconomy& e) { e.AddStar(3); }, 104},
        {"stars 104 + 1 reaches 105", StaticKey::Star, 104, [](GameEconomy& e) { e.AddStar(1); }, 105},
        {"stars from absent", StaticKey::Star, std::nullopt, [](GameEconomy& e) { e.AddStar(3); }, 3},
        {"star cap check does not overflow", StaticKey::Star, 103, [](GameEconomy& e) { e.AddStar(INT_MAX); }, 103},
        {"negative stars saturate at the bottom", StaticKey::Star, -5, [](GameEconomy& e) { e.AddStar(INT_MIN); },
         INT_MIN},
        {"stars down", StaticKey::Star, 10, [](GameEconomy& e) { e.SubtractStar(4); }, 6},
        {"grenades", StaticKey::Grenade, 5, [](GameEconomy& e) { e.AddGrenade(2); }, 7},
        {"grenades down", StaticKey::Grenade, 5, [](GameEconomy& e) { e.SubtractGrenade(5); }, 0},
        {"health packs", StaticKey::Health, 2, [](GameEconomy& e) { e.AddHealth(1); }, 3},
        {"health packs down", StaticKey::Health, 2, [](GameEconomy& e) { e.SubtractHealth(1); }, 1},
        {"armour", StaticKey::Armor, 2, [](GameEconomy& e) { e.AddArmor(4); }, 6},
        {"armour down", StaticKey::Armor, 2, [](GameEconomy& e) { e.SubtractArmor(3); }, -1},
    };
    for (const BalanceCase& c : cases) {
        GameWorld fresh;
        AddEconomyScene(fresh);
        // Seeds only when the case has a value; storing 0 instead would no longer test the absent
        // key.
        if (c.stored) fresh.Prefs().SetInt(c.key, *c.stored);
        fresh.Start();
        fresh.Input(c.name, [&] { c.operation(*GameEconomy::instance(fresh.Engine())); });
        // No case expects -12345, so an operation that failed to write an absent key shows up
        // here.
        EXPECT_EQ(fresh.Prefs().GetInt(c.key, -12345), c.expected) << c.name;
        // Saturating and refusing stars are both silent: neither leaves a log line.
        EXPECT_TRUE(fresh.DrainLog().empty()) << c.name;
    }
}

// The check takes a const economy, so it can only ask about the balance through const methods.
struct CheckCase {
    const char* name;
    std::string_view key;
    int stored;
    std::function<bool(const GameEconomy&)> check;
    bool expected;
};

// The comparison is at least, not more than: 200 cash covers 200 but not 201. A balance of -1 does
// not cover even 0, and INT_MIN against INT_MIN holds, which a check made by subtracting or
// negating could get wrong.
TEST_F(GameEconomyTest, CheckRequiredComparesTheStoredValueWithTheAmount) {
    const std::vector<CheckCase> cases = {
        {"exactly enough cash", StaticKey::Cash, 200, [](const GameEconomy& e) { return e.CheckRequiredCash(200); }, true},
        {"one short of cash", StaticKey::Cash, 200, [](const GameEconomy& e) { return e.CheckRequiredCash(201); }, false},
        {"negative balance", StaticKey::Cash, -1, [](const GameEconomy& e) { return e.CheckRequiredCash(0); }, false},
        {"medals", StaticKey::Medal, 3, [](const GameEconomy& e) { return e.CheckRequiredMedal(3); }, true},
        {"medals short", StaticKey::Medal, 3, [](const GameEconomy& e) { return e.CheckRequiredMedal(4); }, false},
        {"stars", StaticKey::Star, 105, [](const GameEconomy& e) { return e.CheckRequiredStar(105); }, true},
        {"stars short", StaticKey::Star, 104, [](const GameEconomy& e) { return e.CheckRequiredStar(105); }, false},
        {"grenades", StaticKey::Grenade, 1, [](const GameEconomy& e) { return e.CheckRequiredGrenade(1); }, true},
        {"grenades short", StaticKey::Grenade, 0, [](const GameEconomy& e) { return e.CheckRequiredGrenade(1); }, false},
        {"health", StaticKey::Health, 1, [](const GameEconomy& e) { return e.CheckRequiredHealth(1); }, true},
        {"health short", StaticKey::Health, 0, [](const GameEconomy& e) { return e.CheckRequiredHealth(1); }, false},
        {"armour", StaticKey::Armor, 2, [](const GameEconomy& e) { return e.CheckRequiredArmor(2); }, true},
        {"armour short", StaticKey::Armor, 2, [](const GameEconomy& e) { return e.CheckRequiredArmor(3); }, false},
        {"lowest amount", StaticKey::Cash, INT_MIN, [](const GameEconomy& e) { return e.CheckRequiredCash(INT_MIN); }, true},
    };
    for (const CheckCase& c : cases) {
        // The world is shared by the cases, but each one overwrites its key before checking, so
        // their order does not matter.
        world.Prefs().SetInt(c.key, c.stored);
        EXPECT_EQ(c.check(Economy()), c.expected) << c.name;
    }
}

TEST_F(GameEconomyTest, AbsentKeysCountAsZero) {
    EXPECT_TRUE(Economy().CheckRequiredCash(0));
    EXPECT_FALSE(Economy().CheckRequiredCash(1));
    EXPECT_EQ(Economy().CheckNumberOfHealth(), 0);
    // The count is read from the profile at each call, so a value written behind the economy's
    // back is seen at once.
    world.Prefs().SetInt(StaticKey::Health, 4);
    EXPECT_EQ(Economy().CheckNumberOfHealth(), 4);
}

TEST_F(GameEconomyTest, MedalsNeverTouchTheLifetimeMedalTotal) {
    world.Prefs().SetInt(StaticKey::TotalMedals, 40);
    Economy().AddMedal(3);
    Economy().SubtractMedal(1);
    // Medal starts absent: 0 + 3 - 1 gives 2. The lifetime total of 40 is a separate key that
    // spending and earning here leave alone.
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::Medal), 2);
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::TotalMedals), 40);
}

TEST_F(GameEconomyTest, EveryOperationWritesOnlyItsOwnKey) {
    // Leaves only the writes of the three operations below in the record.
    world.Prefs().ClearWrites();
    Economy().AddCash(1);
    Economy().AddStar(200);  // dropped: nothing written
    Economy().SubtractArmor(1);
    std::vector<std::string> keys;
    for (const auto& write : world.Prefs().Writes()) keys.push_back(write.key);
    // Armor was absent and goes to -1, which is still a write. The refused 200 stars leave no
    // entry at all, not even a rewrite of the old value.
    EXPECT_EQ(keys, (std::vector<std::string>{"Cash", "Armor"}));
}

}  // namespace
