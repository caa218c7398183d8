#include "platform/kit/FpsRig.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/kit/EnemyNpc.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsPlayer.h"
#include "platform/kit/FpsRigEvents.h"
#include "platform/kit/FpsWeapons.h"
#include "platform/kit/WeaponBehavior.h"

namespace platform {

namespace {

template <class T>
T& PartOfPlayer(Engine& engine, const char* childName, const char* typeName) {
    SceneNode& player = FpsRig::FindPlayer(engine);
    SceneNode* child = player.FindChild(childName);
    if (child == nullptr) {
        throw std::runtime_error("the " + Quoted(FpsRig::kPlayerName) + " object has no child " + Quoted(childName));
    }
    T* part = child->GetComponent<T>();
    if (part == nullptr) throw std::runtime_error(Quoted(childName) + " carries no " + typeName);
    return *part;
}

// Enemies on the children of an active object, then further down through active children.
void CollectEnemies(const SceneNode& activeParent, std::vector<EnemyNpc*>& out) {
    for (const auto& child : activeParent.Children()) {
        if (auto* enemy = child->GetComponent<EnemyNpc>()) out.push_back(enemy);
        if (child->ActiveSelf()) CollectEnemies(*child, out);
    }
}

void Undelivered(Engine& engine, std::string_view report) {
    engine.GetLog().Write("FpsRig: " + std::string(report) + " not delivered: no active " +
                          Quoted(FpsRig::kEventsObjectName) + " object with a component that hears the kit");
}

}  // namespace

SceneNode& FpsRig::FindPlayer(Engine& engine) {
    SceneNode* player = engine.Find(kPlayerName);
    if (player == nullptr) throw std::runtime_error("no active " + Quoted(kPlayerName) + " object in the scene");
    return *player;
}

FpsWeapons& FpsRig::Weapons(Engine& engine) { return PartOfPlayer<FpsWeapons>(engine, kWeaponsName, "FpsWeapons"); }

FpsPlayer& FpsRig::PlayerPart(Engine& engine) { return PartOfPlayer<FpsPlayer>(engine, kPlayerPartName, "FpsPlayer"); }

FpsCamera& FpsRig::Camera(Engine& engine) { return PartOfPlayer<FpsCamera>(engine, kCameraName, "FpsCamera"); }

FpsPlayer* FpsRig::FindPlayerPart(Engine& engine) {
    SceneNode* player = engine.Find(kPlayerName);
    SceneNode* part = player != nullptr ? player->FindChild(kPlayerPartName) : nullptr;
    return part != nullptr ? part->GetComponent<FpsPlayer>() : nullptr;
}

std::vector<EnemyNpc*> FpsRig::LevelEnemies(Engine& engine) {
    std::vector<EnemyNpc*> enemies;
    if (const Scene* scene = engine.ActiveScene()) {
        for (const auto& root : scene->Roots()) {
            if (root->ActiveSelf()) CollectEnemies(*root, enemies);
        }
    }
    return enemies;
}

void FpsRig::KillEnemy(Engine& engine, int index, const std::string& body, float distance, SceneNode* killBy) {
    RequireDistance(distance);
    const std::vector<EnemyNpc*> enemies = LevelEnemies(engine);
    if (index < 0 || static_cast<std::size_t>(index) >= enemies.size()) {
        throw std::out_of_range(
            "enemy " + std::to_string(index) + " is outside the level's enemies" +
            (enemies.empty() ? std::string(" (it has none)") : " (0 to " + std::to_string(enemies.size() - 1) + ")"));
    }
    EnemyNpc& enemy = *enemies[static_cast<std::size_t>(index)];
    if (!enemy.alive) throw std::runtime_error("enemy " + std::to_string(index) + " is dead already");
    enemy.Die(body, distance, killBy);
}

void FpsRig::HurtPlayer(Engine& engine, float hitPoints) {
    if (!std::isfinite(hitPoints) || hitPoints < 0.0f) {
        throw std::invalid_argument("damage must be a finite number of 0 or more, not " + FormatFloat(hitPoints));
    }
    PlayerPart(engine).ApplyDamage(hitPoints);
}

float FpsRig::PlayerHitPoints(Engine& engine) { return PlayerPart(engine).hitPoints; }

FpsRig::WeaponSlotState FpsRig::WeaponState(Engine& engine, int slot) {
    const WeaponBehavior& weapon = Weapons(engine).WeaponAt(slot);
    return {weapon.haveWeapon, weapon.ammo, weapon.bulletsLeft};
}

FpsRigEvents* FpsRig::Events(Engine& engine) {
    SceneNode* controller = engine.Find(kEventsObjectName);
    if (controller == nullptr) return nullptr;
    for (const auto& component : controller->Components()) {
        if (auto* events = dynamic_cast<FpsRigEvents*>(component.get())) return events;
    }
    return nullptr;
}

void FpsRig::ReportNpcDeath(Engine& engine, const std::string& hitBody, float distance, SceneNode* killBy) {
    if (FpsRigEvents* events = Events(engine)) {
        events->NPCDie(hitBody, distance, killBy);
    } else {
        Undelivered(engine, "NPCDie");
    }
}

void FpsRig::ReportLevelFailed(Engine& engine) {
    if (FpsRigEvents* events = Events(engine)) {
        events->LevelFaild();
    } else {
        Undelivered(engine, "LevelFaild");
    }
}

void FpsRig::RequireDistance(float distance) {
    if (!std::isfinite(distance) || distance < 0.0f) {
        throw std::invalid_argument("a distance must be a finite number of 0 or more, not " + FormatFloat(distance));
    }
}

}  // namespace platform
