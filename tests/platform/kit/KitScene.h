#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsRig.h"
#include "platform/kit/FpsRigEvents.h"
#include "platform/kit/FpsWeapons.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/sound/SoundPlayer.h"

namespace kittest {

using platform::SceneNode;

// Stands in for the level controller: records every report of the kit.
class RecordingLevel : public platform::Component, public platform::FpsRigEvents {
public:
    struct Death {
        std::string hitBody;
        float distance = 0.0f;
        SceneNode* killBy = nullptr;
        friend bool operator==(const Death&, const Death&) = default;
    };

    std::vector<Death> deaths;
    int levelFailed = 0;

    void NPCDie(const std::string& hitBody, float maximumDistance, SceneNode* killBy) override {
        deaths.push_back({hitBody, maximumDistance, killBy});
    }
    void LevelFaild() override { ++levelFailed; }
};

// How the "GameController" object of the scene is made.
enum class Controller { Listening, Silent, Missing };

// A level scene built in code, as the level scenes lay the kit out:
//   GameController                 RecordingLevel
//   Player                         at the origin
//     FPS Weapons                  11 slots: 2 primary (clip 3 of 3, 5 spare, damage 30, range 100),
//                                  4 secondary (clip 2 of 6, 10 spare), 10 grenade (2, damage 200,
//                                  range 20); the rest not owned. firstWeapon 2
//     FPS Camera
//     FPS Player                   overlay, crosshair and hit marker on HUD
//   HUD / PainFade (inactive), Crosshair, Hitmarker
//   AllLevels
//     Level0 (inactive) / LevelEnemy / Ghost
//     Level1 at x 5 / PlayerPosition, LevelEnemy / Enemy0 (local x 5), Enemy1
// Every enemy has the body parts NeckHead, Chest and Legs. The SoundPlayer is a service.
// Creation steps have run; no frame has.
class KitScene {
public:
    explicit KitScene(Controller controller = Controller::Listening) {
        // Programmer errors stop the test, as they stop a debug build.
        engine.SetStopOnProgrammerError(true);
        engine.GetServices().Provide<platform::SoundPlayer>(&sound);
        auto scene = std::make_unique<platform::Scene>("Level");

        SceneNode& gc = scene->AddRoot(engine, "GameController");
        if (controller == Controller::Listening) events = &gc.AddComponent<RecordingLevel>();
        if (controller == Controller::Missing) gc.SetName("Director");

        player = &scene->AddRoot(engine, "Player");
        SceneNode& weaponsNode = player->AddChild("FPS Weapons");
        weapons = &weaponsNode.AddComponent<platform::FpsWeapons>();
        for (int slot = 0; slot < platform::FpsWeapons::kMinimumSlots; ++slot) {
            auto& weapon =
                weaponsNode.AddChild("Weapon" + std::to_string(slot)).AddComponent<platform::WeaponBehavior>();
            weapon.weaponName = "Weapon" + std::to_string(slot);
            weapons->weaponOrder.emplace_back(&weapon);
        }
        Arm(2, 3, 3, 5, 30.0f, 100.0f);
        Arm(4, 2, 6, 10, 20.0f, 50.0f);
        platform::WeaponBehavior& grenade = Weapon(platform::FpsWeapons::kGrenadeSlot);
        grenade.isGrenade = true;
        grenade.haveWeapon = true;
        grenade.ammo = 2;
        grenade.damage = 200.0f;
        grenade.range = 20.0f;
        weapons->firstWeapon = 2;

        camera = &player->AddChild("FPS Camera").AddComponent<platform::FpsCamera>();
        playerPart = &player->AddChild("FPS Player").AddComponent<platform::FpsPlayer>();

        SceneNode& hud = scene->AddRoot(engine, "HUD");
        painFade = &hud.AddChild("PainFade");
        painFade->SetActive(false);
        playerPart->painFadeObj = painFade;
        playerPart->crosshairObj = &hud.AddChild("Crosshair");
        playerPart->hitmarkerObj = &hud.AddChild("Hitmarker");

        SceneNode& levels = scene->AddRoot(engine, "AllLevels");
        level0 = &levels.AddChild("Level0");
        level0->SetActive(false);
        AddEnemy(level0->AddChild("LevelEnemy"), "Ghost");
        level1 = &levels.AddChild("Level1");
        level1->position = {5.0f, 0.0f, 0.0f};
        level1->AddChild("PlayerPosition");
        SceneNode& enemies = level1->AddChild("LevelEnemy");
        enemy0 = &AddEnemy(enemies, "Enemy0");
        enemy0->Node().position = {5.0f, 0.0f, 0.0f};
        enemy1 = &AddEnemy(enemies, "Enemy1");
        enemy1->Node().position = {-5.0f, 0.0f, 30.0f};

        engine.SwitchScene(std::move(scene));
    }

    void Arm(int slot, int clip, int perClip, int spare, float damage, float range) {
        platform::WeaponBehavior& weapon = Weapon(slot);
        weapon.haveWeapon = true;
        weapon.bulletsLeft = clip;
        weapon.bulletsPerClip = perClip;
        weapon.ammo = spare;
        weapon.damage = damage;
        weapon.range = range;
    }
    platform::WeaponBehavior& Weapon(int slot) { return weapons->WeaponAt(slot); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame();
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    std::vector<std::string> DrainLog() { return engine.GetLog().Drain(); }
    [[nodiscard]] std::vector<platform::EnemyNpc*> Enemies() { return platform::FpsRig::LevelEnemies(engine); }

    platform::MemoryPrefsStore prefs;
    platform::SoundPlayer sound;
    platform::Engine engine{prefs};
    RecordingLevel* events = nullptr;  // null unless Controller::Listening
    SceneNode* player = nullptr;
    platform::FpsWeapons* weapons = nullptr;
    platform::FpsCamera* camera = nullptr;
    platform::FpsPlayer* playerPart = nullptr;
    SceneNode* painFade = nullptr;
    SceneNode* level0 = nullptr;
    SceneNode* level1 = nullptr;
    platform::EnemyNpc* enemy0 = nullptr;
    platform::EnemyNpc* enemy1 = nullptr;

private:
    static platform::EnemyNpc& AddEnemy(SceneNode& parent, const std::string& name) {
        SceneNode& node = parent.AddChild(name);
        for (const char* part : {"NeckHead", "Chest", "Legs"}) node.AddChild(part).AddComponent<platform::BodyPart>();
        return node.AddComponent<platform::EnemyNpc>();
    }
};

class KitTest : public ::testing::Test {
protected:
    KitScene kit;
};

}  // namespace kittest
