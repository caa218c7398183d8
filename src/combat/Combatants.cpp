/*
 * Finds the player's fighting parts and the level's enemies in the live scene, and carries out the
 * console's operations on them. Nothing is cached: each call searches the scene again, so results
 * follow the current tree. An enemy index goes through EnemyAt to LevelEnemies, whose tree order
 * gives the index its meaning. KillEnemy and HurtPlayer check their arguments before they change
 * anything.
 */
#include "combat/Combatants.h"

#include <cmath>
#include <stdexcept>

#include "combat/Arena.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/kit/BodyPart.h"
#include "platform/kit/FpsRig.h"
#include "platform/kit/KitGeometry.h"

namespace combat {

using platform::BodyPart;
using platform::Distance;
using platform::Engine;
using platform::FormatFloat;
using platform::FpsRig;
using platform::Quoted;
using platform::Scene;
using platform::SceneNode;
using platform::TurnedOffset;
using platform::Vec3;

namespace {

// Enemies on the children of an active object, then further down through active children.
void CollectEnemies(const SceneNode& activeParent, std::vector<EnemyNpc*>& out) {
    for (const auto& child : activeParent.Children()) {
        // Taken before the active test below, so a deactivated enemy is still listed and only its
        // children are skipped. With enemies A and B under one active parent, B stays at index 1
        // after A is dead and deactivated. A parent comes before its children.
        if (auto* enemy = child->GetComponent<EnemyNpc>()) out.push_back(enemy);
        if (child->ActiveSelf()) CollectEnemies(*child, out);
    }
}

}  // namespace

FpsWeapons& Combatants::Weapons(Engine& engine) {
    return FpsRig::PartOfPlayer<FpsWeapons>(engine, FpsRig::kWeaponsName, "FpsWeapons");
}

FpsPlayer& Combatants::PlayerPart(Engine& engine) {
    return FpsRig::PartOfPlayer<FpsPlayer>(engine, FpsRig::kPlayerPartName, "FpsPlayer");
}

FpsPlayer* Combatants::FindPlayerPart(Engine& engine) {
    SceneNode* player = engine.Find(FpsRig::kPlayerName);
    // A missing player, child or component each ends in null, so callers can ask without catching
    // an exception.
    SceneNode* part = player != nullptr ? player->FindChild(FpsRig::kPlayerPartName) : nullptr;
    return part != nullptr ? part->GetComponent<FpsPlayer>() : nullptr;
}

PlayerController& Combatants::Controller(Engine& engine) {
    SceneNode& player = FpsRig::FindPlayer(engine);
    PlayerController* controller = player.GetComponent<PlayerController>();
    if (controller == nullptr) {
        throw std::runtime_error("the " + Quoted(FpsRig::kPlayerName) + " object carries no PlayerController");
    }
    return *controller;
}

std::vector<EnemyNpc*> Combatants::LevelEnemies(Engine& engine) {
    std::vector<EnemyNpc*> enemies;
    if (const Scene* scene = engine.ActiveScene()) {
        for (const auto& root : scene->Roots()) {
            // A root is only a starting point: an EnemyNpc on the root itself is not collected,
            // because CollectEnemies looks at children.
            if (root->ActiveSelf()) CollectEnemies(*root, enemies);
        }
    }
    return enemies;
}

namespace {
EnemyNpc& EnemyAt(Engine& engine, int index) {
    const std::vector<EnemyNpc*> enemies = Combatants::LevelEnemies(engine);
    // With three enemies, 0 to 2 pass and 3 is reported with "(0 to 2)". The message tests for an
    // empty list first, because size() - 1 would wrap around to a huge number there.
    if (index < 0 || static_cast<std::size_t>(index) >= enemies.size()) {
        throw std::out_of_range(
            "enemy " + std::to_string(index) + " is outside the level's enemies" +
            (enemies.empty() ? std::string(" (it has none)") : " (0 to " + std::to_string(enemies.size() - 1) + ")"));
    }
    // The reference outlives the local vector, which holds only pointers to the enemies.
    return *enemies[static_cast<std::size_t>(index)];
}
}  // namespace

void Combatants::KillEnemy(Engine& engine, int index, const std::string& body, float distance, SceneNode* killBy) {
    FpsRig::RequireDistance(distance);
    EnemyNpc& enemy = EnemyAt(engine, index);
    // Keeps one enemy from being reported killed twice. The body name is not compared with the
    // enemy's parts; it goes to Die as given.
    if (!enemy.alive) throw std::runtime_error("enemy " + std::to_string(index) + " is dead already");
    enemy.Die(body, distance, killBy);
}

Vec3 Combatants::BodyPartCentre(const EnemyNpc& enemy, const std::string& body) {
    const BodyPart* chosen = nullptr;
    for (const auto& child : enemy.Node().Children()) {
        const auto* part = child->GetComponent<BodyPart>();
        if (part == nullptr) continue;
        // An empty name picks the first part of the chest kind, whatever that part is called; any
        // other name must match exactly. Only direct children of the enemy's object are looked at.
        if (body.empty() ? part->PartKind() == BodyPart::Kind::Chest : part->Name() == body) {
            chosen = part;
            break;
        }
    }
    Vec3 local;
    if (chosen != nullptr) {
        local = chosen->LocalBox().center;
    } else if (body.empty()) {
        local = BodyPart::SlotOf(BodyPart::Kind::Chest).center;  // a figure without parts is hit in the body
    } else {
        std::string names;
        for (const std::string& name : enemy.BodyPartNames()) names += (names.empty() ? "" : ", ") + name;
        throw std::invalid_argument("the enemy has no body part " + Quoted(body) +
                                    (names.empty() ? std::string(" (it has none)") : " (it has " + names + ")"));
    }
    // The centre is relative to the feet of an unturned figure, so it is turned by the yaw first
    // and then moved to the feet. With feet at (10, 0, 5) and a centre of (0, 1.2, 0), which lies
    // on the turning axis, the result is (10, 1.2, 5) at any yaw.
    return enemy.Feet() + TurnedOffset(local, enemy.Yaw());
}

void Combatants::AimAtEnemy(Engine& engine, int index, const std::string& body) {
    const EnemyNpc& enemy = EnemyAt(engine, index);
    // Worked out before the controller is fetched, so an unknown part name throws before the view
    // is touched. A dead enemy is accepted as a target.
    const Vec3 centre = BodyPartCentre(enemy, body);
    Controller(engine).AimAt(centre);
}

std::vector<Combatants::EnemyStatus> Combatants::EnemyStatuses(Engine& engine) {
    PlayerController& player = Controller(engine);
    Arena* arena = Arena::Active(engine);
    const Vec3 feet = player.Feet();
    const Vec3 eye = player.Eye();
    std::vector<EnemyStatus> statuses;
    for (const EnemyNpc* enemy : LevelEnemies(engine)) {
        EnemyStatus status;
        status.alive = enemy->alive;
        status.state = enemy->State();
        status.hitPoints = enemy->hitPoints;
        status.distance = Distance(feet, enemy->Feet());
        // A fixed height above the feet, not the chest part that BodyPartCentre would find, so it
        // also works for a figure without parts.
        const Vec3 chest = enemy->Feet() + Vec3{0.0f, EnemyNpc::kChestHeight, 0.0f};
        // A dead enemy is never seen, and the line test is skipped for it. Without an active arena
        // every living enemy counts as seen. Where the player is looking plays no part.
        status.seen = enemy->alive && (arena == nullptr || arena->LineClear(eye, chest));
        statuses.push_back(status);
    }
    return statuses;
}

Combatants::PlayerStatus Combatants::PlayerState(Engine& engine) {
    const PlayerController& player = Controller(engine);
    const FpsWeapons& weapons = Weapons(engine);
    PlayerStatus status;
    status.feet = player.Feet();
    status.hitPoints = PlayerPart(engine).hitPoints;
    status.slot = weapons.currentWeapon;
    // With no weapon in hand, rounds keeps its 0.
    if (const WeaponBehavior* weapon = weapons.CurrentWeaponBehavior()) {
        status.rounds = weapon->isGrenade ? weapon->ammo : weapon->bulletsLeft;
    }
    return status;
}

std::vector<std::string> Combatants::BodyPartNames(Engine& engine) {
    const std::vector<EnemyNpc*> enemies = LevelEnemies(engine);
    // A level without enemies gives an empty list, where the operations that take an index would
    // throw.
    return enemies.empty() ? std::vector<std::string>{} : enemies.front()->BodyPartNames();
}

void Combatants::HurtPlayer(Engine& engine, float hitPoints) {
    // The finite test is needed for NaN, which compares false with everything and would pass the
    // test for negatives. 0 is accepted and still reaches ApplyDamage.
    if (!std::isfinite(hitPoints) || hitPoints < 0.0f) {
        throw std::invalid_argument("damage must be a finite number of 0 or more, not " + FormatFloat(hitPoints));
    }
    PlayerPart(engine).ApplyDamage(hitPoints);
}

float Combatants::PlayerHitPoints(Engine& engine) { return PlayerPart(engine).hitPoints; }

Combatants::WeaponSlotState Combatants::WeaponState(Engine& engine, int slot) {
    const WeaponBehavior& weapon = Weapons(engine).WeaponAt(slot);
    // Filled by position as owned, ammo, clip: the last two are both int, so swapping them would
    // still compile.
    return {weapon.haveWeapon, weapon.ammo, weapon.bulletsLeft};
}

}  // namespace combat
