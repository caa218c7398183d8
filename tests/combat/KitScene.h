#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/Arena.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/engine/Engine.h"
#include "platform/kit/SolidPiece.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsRigEvents.h"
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
//   Player                         PlayerController, at the origin facing +z
//     FPS Weapons                  11 slots: 2 primary (clip 3 of 3, 5 spare, damage 30, range 100,
//                                  10 rounds a second, no spread, instant reload), 4 secondary
//                                  (clip 2 of 6, 10 spare, damage 20, range 50), 10 grenade (2,
//                                  damage 200, blast radius 20); the rest not owned. firstWeapon 2
//     FPS Camera                   at eye height 1.6
//     FPS Player                   overlay, crosshair and hit marker on HUD
//   HUD / PainFade (inactive), Crosshair, Hitmarker
//   AllLevels
//     Level0 (inactive) / LevelEnemy / Ghost
//     Level1 at x 5                Arena
//       PlayerPosition
//       LevelEnemy / Enemy0 (local x 5: world x 10, facing +z), Enemy1 (world x 0, z 30)
//       Geometry / Floor           an 80 x 80 floor whose top is at height 0 (world x 5)
// Every enemy has the body parts NeckHead, Chest and Legs, and the EnemyNpc defaults; neither
// sees the player at the start (one looks past it, one away from it), but both hear a shot.
// The SoundPlayer is a service. Creation steps have run; no frame has: AddSolid before the
// first frame, when the arena is built.
class KitScene {
public:
    explicit KitScene(Controller listener = Controller::Listening, std::uint64_t seed = 1) : engine(prefs, seed) {
        // Programmer errors stop the test, as they stop a debug build.
        engine.SetStopOnProgrammerError(true);
        engine.GetServices().Provide<platform::SoundPlayer>(&sound);
        auto scene = std::make_unique<platform::Scene>("Level");

        SceneNode& gc = scene->AddRoot(engine, "GameController");
        if (listener == Controller::Listening) events = &gc.AddComponent<RecordingLevel>();
        if (listener == Controller::Missing) gc.SetName("Director");

        player = &scene->AddRoot(engine, "Player");
        controller = &player->AddComponent<combat::PlayerController>();
        SceneNode& weaponsNode = player->AddChild("FPS Weapons");
        weapons = &weaponsNode.AddComponent<combat::FpsWeapons>();
        for (int slot = 0; slot < combat::FpsWeapons::kMinimumSlots; ++slot) {
            auto& weapon =
                weaponsNode.AddChild("Weapon" + std::to_string(slot)).AddComponent<combat::WeaponBehavior>();
            weapon.weaponName = "Weapon" + std::to_string(slot);
            weapons->weaponOrder.emplace_back(&weapon);
        }
        Arm(2, 3, 3, 5, 30.0f, 100.0f);
        Arm(4, 2, 6, 10, 20.0f, 50.0f);
        combat::WeaponBehavior& grenade = Weapon(combat::FpsWeapons::kGrenadeSlot);
        grenade.isGrenade = true;
        grenade.haveWeapon = true;
        grenade.ammo = 2;
        grenade.damage = 200.0f;
        grenade.range = 20.0f;
        weapons->firstWeapon = 2;

        SceneNode& cameraNode = player->AddChild("FPS Camera");
        cameraNode.position = {0.0f, 1.6f, 0.0f};
        camera = &cameraNode.AddComponent<platform::FpsCamera>();
        playerPart = &player->AddChild("FPS Player").AddComponent<combat::FpsPlayer>();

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
        arena = &level1->AddComponent<combat::Arena>();
        level1->AddChild("PlayerPosition");
        SceneNode& enemies = level1->AddChild("LevelEnemy");
        enemy0 = &AddEnemy(enemies, "Enemy0");
        enemy0->Node().position = {5.0f, 0.0f, 0.0f};
        enemy1 = &AddEnemy(enemies, "Enemy1");
        enemy1->Node().position = {-5.0f, 0.0f, 30.0f};
        geometry = &level1->AddChild("Geometry");
        AddSolid("Floor", {0.0f, -0.25f, 0.0f}, {80.0f, 0.5f, 80.0f});

        engine.SwitchScene(std::move(scene));
    }

    // A solid of the arena, placed in the level's frame (the level sits at world x 5).
    SceneNode& AddSolid(const std::string& name, platform::Vec3 centre, platform::Vec3 size, float yaw = 0.0f,
                        platform::SolidPiece::Shape shape = platform::SolidPiece::Shape::Box) {
        SceneNode& node = geometry->AddChild(name);
        node.position = centre;
        node.localScale = size;
        node.rotation.y = yaw;
        node.AddComponent<platform::SolidPiece>().shape = shape;
        return node;
    }
    // Turns the player's view at `part` of `enemy` and fires one round this frame.
    void ShootAt(combat::EnemyNpc& enemy, const std::string& part) {
        controller->AimAt(combat::Combatants::BodyPartCentre(enemy, part));
        controller->FireOnce();
        RunFrames(1);
    }
    // Keeps both enemies from noticing anything: no sight, no hearing.
    void Blindfold() {
        for (combat::EnemyNpc* enemy : {enemy0, enemy1}) {
            enemy->sightRange = 0.0f;
            enemy->hearingRange = 0.0f;
        }
    }

    void Arm(int slot, int clip, int perClip, int spare, float damage, float range) {
        combat::WeaponBehavior& weapon = Weapon(slot);
        weapon.haveWeapon = true;
        weapon.bulletsLeft = clip;
        weapon.bulletsPerClip = perClip;
        weapon.ammo = spare;
        weapon.damage = damage;
        weapon.range = range;
        weapon.fireRate = 10.0f;
    }
    combat::WeaponBehavior& Weapon(int slot) { return weapons->WeaponAt(slot); }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame();
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    std::vector<std::string> DrainLog() { return engine.GetLog().Drain(); }
    [[nodiscard]] std::vector<combat::EnemyNpc*> Enemies() { return combat::Combatants::LevelEnemies(engine); }

    platform::MemoryPrefsStore prefs;
    platform::SoundPlayer sound;
    platform::Engine engine;
    RecordingLevel* events = nullptr;  // null unless Controller::Listening
    SceneNode* player = nullptr;
    combat::PlayerController* controller = nullptr;
    combat::Arena* arena = nullptr;
    SceneNode* geometry = nullptr;
    combat::FpsWeapons* weapons = nullptr;
    platform::FpsCamera* camera = nullptr;
    combat::FpsPlayer* playerPart = nullptr;
    SceneNode* painFade = nullptr;
    SceneNode* level0 = nullptr;
    SceneNode* level1 = nullptr;
    combat::EnemyNpc* enemy0 = nullptr;
    combat::EnemyNpc* enemy1 = nullptr;

private:
    static combat::EnemyNpc& AddEnemy(SceneNode& parent, const std::string& name) {
        SceneNode& node = parent.AddChild(name);
        for (const char* part : {"NeckHead", "Chest", "Legs"}) node.AddChild(part).AddComponent<platform::BodyPart>();
        return node.AddComponent<combat::EnemyNpc>();
    }
};

class KitTest : public ::testing::Test {
protected:
    KitScene kit;
};

}  // namespace kittest
