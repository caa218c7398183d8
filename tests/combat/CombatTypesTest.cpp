/*
 * Writes a one-scene content folder, loads it through the component registry, the scene file
 * source and the engine, and checks what reaches the components. A good scene must put each JSON
 * value into its field and resolve the references between objects; a bad one must stop the load
 * with a message that names the file, the place and the value. The fixture writes the build list
 * and registers the types first, because loading a scene depends on both. Most tests then go
 * through Load or LoadError, which vary only one weapon and one enemy; the short weapon list needs
 * a scene of its own.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "combat/CombatTypes.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/SceneFileSource.h"
#include "platform/engine/Engine.h"
#include "platform/kit/AudioSource.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsRig.h"
#include "platform/kit/KitTypes.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "support/ScratchDir.h"

namespace kittest {
namespace {

// A content folder of one scene, "Level", in a fresh temporary directory.
class KitTypesTest : public ::testing::Test {
protected:
    KitTypesTest() {
        // Programmer errors stop the test, as they stop a debug build.
        engine_.SetStopOnProgrammerError(true);
        // An output file stream does not create missing folders, so "scenes" has to exist before a
        // scene file is written into it.
        std::filesystem::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "build.json") << R"({"scenes": ["Level"]})";
        platform::RegisterKitTypes(registry_);
        combat::RegisterCombatTypes(registry_);
    }

    // The kit's player with 11 weapon slots; `weapon2` and `enemy` are the fields of the
    // weapon in slot 2 and of the one enemy.
    void Load(const std::string& weapon2, const std::string& enemy = "{}") {
        // Two pieces of JSON grow side by side: `slots` lists the weapon names for weaponOrder,
        // and `weapons` holds the child objects those names refer to. Both must use the same names
        // in the same order.
        std::string slots;
        std::string weapons;
        for (int slot = 0; slot < combat::FpsWeapons::kMinimumSlots; ++slot) {
            const std::string name = "W" + std::to_string(slot);
            // The comma goes before each name but the first, which keeps the list valid JSON: slot
            // 0 adds "W0" and slot 1 adds a comma and "W1".
            slots += (slot > 0 ? ", \"" : "\"") + name + "\"";
            weapons += std::string(slot > 0 ? ", " : "") + R"({"name": ")" + name +
                       R"(", "components": {"WeaponBehavior": )" + (slot == 2 ? weapon2 : "{}") + "}}";
        }
        // The player's fields refer to objects under HUD, which comes later in the file, so these
        // references can be resolved only once the later objects are known. Pain is inactive to
        // show that an inactive object can be referred to as well. The temporary stream closes the
        // file at the end of the statement.
        std::ofstream(dir_ / "scenes" / "Level.json") << R"({"objects": [
            {"name": "GameController"},
            {"name": "Player", "children": [
                {"name": "FPS Weapons", "components": {"FpsWeapons": {"weaponOrder": [)" +
                                                             slots + R"(],
                    "firstWeapon": 2}}, "children": [)" + weapons +
                                                             R"(]},
                {"name": "FPS Camera", "components": {"FpsCamera": {"sensitivity": 9}}},
                {"name": "FPS Player", "components": {
                    "FpsPlayer": {"hitPoints": 90, "maximumHitPoints": 150, "painFadeObj": "/HUD/Pain",
                                  "crosshairObj": "/HUD/Cross", "hitmarkerObj": "/HUD/Hit"},
                    "AudioSource": {"volume": 0.25, "loop": true}}}]},
            {"name": "HUD", "children": [{"name": "Pain", "active": false}, {"name": "Cross"}, {"name": "Hit"}]},
            {"name": "LevelEnemy", "children": [
                {"name": "Enemy", "components": {"EnemyNpc": )" +
                                                             enemy + R"(},
                 "children": [{"name": "Head", "components": {"BodyPart": {"partName": "NeckHead"}}}]}]}]})";
        // Kept in a member because the loader is given a plain pointer to it, which has to stay
        // valid after Load returns. A second Load replaces the old source and hands over the new
        // one before anything is built.
        source_ = std::make_unique<platform::SceneFileSource>(dir_.Path(), registry_);
        engine_.Loader().SetSource(source_.get());
        engine_.SwitchScene(engine_.Loader().BuildNow("Level"));
    }
    // Returns the message of a refused load, or "loaded" when there was none, so that a case which
    // wrongly passes shows up in the comparison as text.
    std::string LoadError(const std::string& weapon2, const std::string& enemy = "{}") {
        try {
            Load(weapon2, enemy);
        } catch (const platform::SceneLoadError& e) {
            return e.what();
        }
        return "loaded";
    }

    testsupport::ScratchDir dir_{"kit"};
    platform::ComponentRegistry registry_;
    // Must stay above engine_, which is constructed from it.
    platform::MemoryPrefsStore prefs_;
    platform::Engine engine_{prefs_};
    std::unique_ptr<platform::SceneFileSource> source_;
};

// Scene files name components by these strings, so renaming a type in the registry would break the
// content that uses it. The list mixes types of the platform kit and of the combat code, which is
// why the fixture registers both.
TEST_F(KitTypesTest, EveryKitTypeIsRegisteredByItsName) {
    for (const char* type :
         {"FpsPlayer", "FpsWeapons", "WeaponBehavior", "FpsCamera", "EnemyNpc", "BodyPart", "AudioSource",
          "PlayerController", "Arena", "SolidPiece", "SceneLook"}) {
        EXPECT_NE(registry_.FindComponent(type), nullptr) << type;
    }
}

// The values go in as JSON and are read back from the live components, so a field that is not
// registered, or is bound to the wrong member, shows up here. A new designer field needs its value
// in the JSON and a check below.
TEST_F(KitTypesTest, ASceneFileSetsUpThePlayerWeaponsAndEnemies) {
    Load(R"({"haveWeapon": true, "ammo": 60, "bulletsLeft": 30, "bulletsPerClip": 30, "damage": 25, "range": 80,
             "fireRate": 11, "spread": 1.5, "reloadTime": 2.2, "pellets": 1, "weaponClass": "Rifle",
             "weaponName": "AK"})",
         R"({"hitPoints": 150, "walkSpeed": 3, "runSpeed": 5, "sightRange": 40, "sightAngle": 70,
             "hearingRange": 20, "reactionTime": 0.4, "accuracy": 0.7, "damage": 9, "fireInterval": 0.8,
             "attackRange": 30, "meleeRange": 2, "meleeDamage": 5, "meleeInterval": 2, "coverHealth": 0.3,
             "coverSeconds": 4, "patrol": [[1, 0, 2], [3, 0, 4]]})");
    combat::FpsWeapons& weapons = combat::Combatants::Weapons(engine_);
    ASSERT_EQ(weapons.SlotCount(), 11);
    const combat::WeaponBehavior& ak = weapons.WeaponAt(2);
    // Slot 2 must hold the weapon named third in weaponOrder, the one that was given the JSON
    // fields; the other weapons have only defaults.
    EXPECT_EQ(ak.Node().Name(), "W2");
    EXPECT_TRUE(ak.haveWeapon);
    EXPECT_EQ(ak.ammo, 60);
    EXPECT_EQ(ak.bulletsLeft, 30);
    EXPECT_EQ(ak.bulletsPerClip, 30);
    EXPECT_FLOAT_EQ(ak.damage, 25.0f);
    EXPECT_FLOAT_EQ(ak.range, 80.0f);
    EXPECT_FLOAT_EQ(ak.fireRate, 11.0f);
    EXPECT_FLOAT_EQ(ak.spread, 1.5f);
    EXPECT_FLOAT_EQ(ak.reloadTime, 2.2f);
    EXPECT_EQ(ak.weaponClass, combat::WeaponBehavior::WeaponClass::Rifle);
    EXPECT_EQ(ak.weaponName, "AK");
    // The last slot shows that the order is the list's and not alphabetical: sorted by name, W10
    // would come before W2.
    EXPECT_EQ(&weapons.WeaponAt(10).Node(), engine_.FindByPath("/Player/FPS Weapons/W10"));
    EXPECT_EQ(weapons.firstWeapon, 2);
    EXPECT_FLOAT_EQ(platform::FpsRig::Camera(engine_).sensitivity, 9.0f);

    const combat::FpsPlayer& player = combat::Combatants::PlayerPart(engine_);
    EXPECT_FLOAT_EQ(player.hitPoints, 90.0f);
    EXPECT_FLOAT_EQ(player.maximumHitPoints, 150.0f);
    EXPECT_EQ(player.painFadeObj.Get(), engine_.FindByPath("/HUD/Pain"));
    EXPECT_EQ(player.crosshairObj.Get(), engine_.FindByPath("/HUD/Cross"));
    EXPECT_EQ(player.hitmarkerObj.Get(), engine_.FindByPath("/HUD/Hit"));
    // AudioSource sits on the same object as FpsPlayer, so one object can carry several components
    // from the file.
    const auto* sound = player.Node().GetComponent<platform::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->volume, 0.25f);
    EXPECT_TRUE(sound->loop);
    // Not set in the JSON: a component is enabled by default.
    EXPECT_TRUE(sound->enabled);

    // This scene has LevelEnemy at the root, without the AllLevels and Level objects around it,
    // and its enemies must still be found.
    const auto enemies = combat::Combatants::LevelEnemies(engine_);
    ASSERT_EQ(enemies.size(), 1u);
    const combat::EnemyNpc& enemy = *enemies[0];
    EXPECT_FLOAT_EQ(enemy.hitPoints, 150.0f);
    EXPECT_FLOAT_EQ(enemy.walkSpeed, 3.0f);
    EXPECT_FLOAT_EQ(enemy.runSpeed, 5.0f);
    EXPECT_FLOAT_EQ(enemy.sightRange, 40.0f);
    EXPECT_FLOAT_EQ(enemy.sightAngle, 70.0f);
    EXPECT_FLOAT_EQ(enemy.hearingRange, 20.0f);
    EXPECT_FLOAT_EQ(enemy.reactionTime, 0.4f);
    EXPECT_FLOAT_EQ(enemy.accuracy, 0.7f);
    EXPECT_FLOAT_EQ(enemy.damage, 9.0f);
    EXPECT_FLOAT_EQ(enemy.fireInterval, 0.8f);
    EXPECT_FLOAT_EQ(enemy.attackRange, 30.0f);
    EXPECT_FLOAT_EQ(enemy.meleeRange, 2.0f);
    EXPECT_FLOAT_EQ(enemy.meleeDamage, 5.0f);
    EXPECT_FLOAT_EQ(enemy.meleeInterval, 2.0f);
    EXPECT_FLOAT_EQ(enemy.coverHealth, 0.3f);
    EXPECT_FLOAT_EQ(enemy.coverSeconds, 4.0f);
    EXPECT_EQ(enemy.patrol, (std::vector<platform::Vec3>{{1, 0, 2}, {3, 0, 4}}));
    // The name comes from the partName field: the object itself is called "Head".
    EXPECT_EQ(enemies[0]->BodyPartNames(), std::vector<std::string>{"NeckHead"});

    // firstWeapon is only the setting. The weapon in hand is checked after one frame has run, when
    // the setting must have taken effect.
    engine_.Frame();
    EXPECT_EQ(weapons.currentWeapon, 2);
}

// Each case spoils a single field and leaves the other component at "{}", so the error can come
// from that field alone. Together they cover the kinds of limit: 0 or more, above 0, and a range
// with two ends, such as 1.5 for an accuracy within 0..1.
TEST_F(KitTypesTest, BadDesignerValuesStopTheLoadNamingThePlace) {
    struct Case {
        const char* weapon2;
        const char* enemy;
        // The end of the message, from the component's name on. What comes before it depends on
        // the scratch folder and on where the object sits in the scene.
        const char* wantEnd;
    };
    const Case cases[] = {
        {R"({"ammo": -1})", "{}", "/WeaponBehavior/ammo: ammo must be 0 or more, not -1"},
        {R"({"bulletsLeft": -3})", "{}", "/WeaponBehavior/bulletsLeft: bulletsLeft must be 0 or more, not -3"},
        {R"({"range": -0.5})", "{}", "/WeaponBehavior/range: range must be 0 or more, not -0.5"},
        {"{}", R"({"hitPoints": 0})", "/EnemyNpc/hitPoints: hitPoints must be above 0, not 0"},
        {"{}", R"({"meleeInterval": 0})", "/EnemyNpc/meleeInterval: meleeInterval must be above 0, not 0"},
        {"{}", R"({"accuracy": 1.5})", "/EnemyNpc/accuracy: accuracy must be within 0..1, not 1.5"},
        {"{}", R"({"sightAngle": 200})", "/EnemyNpc/sightAngle: sightAngle must be an angle of 0 up to 180 degrees, not 200"},
        {R"({"fireRate": 0})", "{}", "/WeaponBehavior/fireRate: fireRate must be above 0, not 0"},
        {R"({"pellets": 0})", "{}", "/WeaponBehavior/pellets: pellets must be 1 up to 32, not 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantEnd);
        const std::string error = LoadError(c.weapon2, c.enemy);
        // Guards the subtraction below. For a text shorter than the wanted end, such as "loaded"
        // with its 6 characters, the unsigned difference would wrap round and substr would throw.
        // Being an ASSERT, it also ends the test, so later cases are not run.
        ASSERT_GE(error.size(), std::string(c.wantEnd).size()) << error;
        EXPECT_EQ(error.substr(error.size() - std::string(c.wantEnd).size()), c.wantEnd) << error;
        EXPECT_NE(error.find("Level.json"), std::string::npos) << error;
    }
}

// The scene is written by hand because Load makes a full list of 11 slots. The three entries are
// null, so no weapon objects are needed and the length of the list is what is refused.
TEST_F(KitTypesTest, AWeaponListShorterThanElevenSlotsStopsTheLoad) {
    std::ofstream(dir_ / "scenes" / "Level.json") << R"({"objects": [
        {"name": "FPS Weapons", "components": {"FpsWeapons": {"weaponOrder": [null, null, null]}}}]})";
    platform::SceneFileSource source(dir_.Path(), registry_);
    engine_.Loader().SetSource(&source);
    try {
        engine_.SwitchScene(engine_.Loader().BuildNow("Level"));
        // Reached only when the load did not throw; without it the test would pass on a list that
        // was accepted.
        ADD_FAILURE() << "loaded";
    } catch (const platform::SceneLoadError& e) {
        EXPECT_NE(
            std::string(e.what()).find("/objects/0/components/FpsWeapons/weaponOrder: weaponOrder must be a list of "
                                       "at least 11 weapon slots (slot 10 is the grenade)"),
            std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace kittest
