/*
 * Loads the profile's components from a scene file by their registered names and then calls the
 * economy's methods by name, as content does, instead of through C++ types. The fixture registers
 * the types, writes the build list and scene, hands the loader its source and runs one frame, so
 * each test begins with the first-run values already stored. Call then goes from type name to
 * method to live component before invoking.
 */
#include "profile/ProfileTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "profile/GameEconomy.h"
#include "profile/GamePlayTime.h"
#include "profile/StaticKey.h"
#include "support/ContentFolder.h"
#include "support/GameWorld.h"

namespace {

using testsupport::ContentFolder;
using testsupport::GameWorld;

// A splash scene file with the profile's components, loaded through the registry.
class ProfileTypesTest : public ::testing::Test {
protected:
    ProfileTypesTest() {
        // Registration comes before the start, since the names in the scene file are resolved
        // through this registry.
        RegisterProfileTypes(registry);
        content.WriteBuildList({"Splash"});
        content.WriteScene("Splash", R"({"objects": [
            {"name": "Profile", "components": {"CreatePlayerPrefab": {}}},
            {"name": "Economy", "components": {"GameEconomy": {}}},
            {"name": "PlayTime", "components": {"GamePlayTime": {}}}
        ]})");
        source = std::make_unique<platform::SceneFileSource>(content.Path(), registry);
        // The loader gets a bare pointer; the fixture keeps ownership of the source.
        world.Engine().Loader().SetSource(source.get());
        world.Start();
        world.RunFrames(1);
    }

    // A failed ASSERT leaves only this helper, not the calling test, so the test's own
    // expectations still run afterwards.
    void Call(const std::string& type, const std::string& method, const platform::MethodArg& arg) {
        const platform::ComponentTypeInfo* info = registry.FindComponent(type);
        ASSERT_NE(info, nullptr) << type;
        const platform::MethodInfo* bound = info->FindMethod(method);
        ASSERT_NE(bound, nullptr) << type << "." << method;
        platform::Component* live = registry.LiveComponent(world.Engine(), type);
        ASSERT_NE(live, nullptr) << type;
        // The method is invoked on the live instance inside an input step labelled with type and
        // method.
        world.Input(type + "." + method, [&] { bound->invoke(*live, arg); });
    }

    // Members are destroyed in reverse order: the world goes first, while the source and registry
    // it was given still exist. Keep the world last.
    platform::ComponentRegistry registry;
    ContentFolder content;
    std::unique_ptr<platform::SceneFileSource> source;
    GameWorld world;
};

TEST_F(ProfileTypesTest, SceneFileComponentsRunTheFirstRunAndTheClock) {
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::Cash), 200);
    // The first run stores 0 here and the clock's first tick adds 60. Had the tick come first, the
    // first run would have reset it to 0.
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::GamePlayTime), 60);
    EXPECT_EQ(registry.LiveComponent(world.Engine(), "GameEconomy"), GameEconomy::instance(world.Engine()));
    EXPECT_EQ(registry.LiveComponent(world.Engine(), "GamePlayTime"), GamePlayTime::instance(world.Engine()));
    EXPECT_TRUE(world.DrainLog().empty());
}

TEST_F(ProfileTypesTest, EconomyOperationsAreCallableByNameWithOneWholeNumber) {
    struct Case {
        const char* method;
        double amount;
        std::string_view key;
        int expected;
    };
    // The cases build on one another in a single world, starting from the first-run values: cash
    // goes 200, 225, -75 and armour 2, 3, 0. Reordering them changes the expected numbers.
    for (const Case c : {Case{"AddCash", 25, StaticKey::Cash, 225}, Case{"SubtractCash", 300, StaticKey::Cash, -75},
                         Case{"AddMedal", 3, StaticKey::Medal, 8}, Case{"SubtractMedal", 1, StaticKey::Medal, 7},
                         Case{"AddStar", 3, StaticKey::Star, 3}, Case{"SubtractStar", 1, StaticKey::Star, 2},
                         Case{"AddGrenade", 2, StaticKey::Grenade, 7}, Case{"SubtractGrenade", 1, StaticKey::Grenade, 6},
                         Case{"AddHealth", 1, StaticKey::Health, 3}, Case{"SubtractHealth", 1, StaticKey::Health, 2},
                         Case{"AddArmor", 1, StaticKey::Armor, 3}, Case{"SubtractArmor", 3, StaticKey::Armor, 0}}) {
        Call("GameEconomy", c.method, c.amount);
        EXPECT_EQ(world.Prefs().GetInt(c.key), c.expected) << c.method;
    }
    // A fractional amount is refused with one log line; the balance stays.
    Call("GameEconomy", "AddCash", 2.5);
    EXPECT_EQ(world.Prefs().GetInt(StaticKey::Cash), -75);
    EXPECT_EQ(world.DrainLog().size(), 1u);
}

}  // namespace
