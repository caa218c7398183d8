#pragma once

#include <string>
#include <vector>

#include "combat/enemies/EnemyBrain.h"
#include "platform/engine/Math.h"

namespace platform {
class Engine;
class SceneNode;
}  // namespace platform

namespace combat {

class EnemyNpc;
class FpsPlayer;
class FpsWeapons;
class PlayerController;

// The fight as the rest of the game reaches it: the player object's fighting parts, the level's
// enemies, and the automation console's operations on them. The player object itself and the
// reports to the level are the kit's (FpsRig).
//
// Failures of the operations (no player, an index outside the enemies, a dead enemy, a bad
// number) throw std::runtime_error, std::out_of_range or std::invalid_argument with a message
// saying what was asked and what the scene holds.
class Combatants {
public:
    struct WeaponSlotState {
        bool owned = false;
        int ammo = 0;  // spare ammunition
        int clip = 0;  // rounds in the clip
        friend bool operator==(const WeaponSlotState&, const WeaponSlotState&) = default;
    };
    // An enemy as the console reports it.
    struct EnemyStatus {
        bool alive = false;
        EnemyState state = EnemyState::Idle;
        float distance = 0.0f;  // from the player's feet to the enemy's
        bool seen = false;      // the line from the player's eye to its chest is clear
        float hitPoints = 0.0f;
    };
    // The player as the console reports it.
    struct PlayerStatus {
        platform::Vec3 feet;
        float hitPoints = 0.0f;
        int slot = 0;    // the slot in hand
        int rounds = 0;  // in the clip of the gun in hand (grenades held, for the grenade)
    };

    Combatants() = delete;

    // --- the player ---
    // The components on the player's children "FPS Weapons" and "FPS Player".
    [[nodiscard]] static FpsWeapons& Weapons(platform::Engine& engine);
    [[nodiscard]] static FpsPlayer& PlayerPart(platform::Engine& engine);
    // PlayerPart, or null when the scene has none.
    [[nodiscard]] static FpsPlayer* FindPlayerPart(platform::Engine& engine);
    // The player's controller, on the player object itself.
    [[nodiscard]] static PlayerController& Controller(platform::Engine& engine);

    // --- the enemies ---
    // The enemies of the level being played, alive or dead, in tree order: every EnemyNpc of the
    // active scene whose object's parent is active in the hierarchy. Dead enemies are
    // deactivated but stay under their active "LevelEnemy" parent, so an enemy keeps its index
    // for the whole level, while the enemies of the inactive levels are left out. The pointers
    // are for the current call only.
    [[nodiscard]] static std::vector<EnemyNpc*> LevelEnemies(platform::Engine& engine);

    // --- the console's operations ---
    // Enemy `index` of LevelEnemies dies, reported exactly as if shot: NPCDie(body, distance,
    // killBy). killBy may be null (no killer).
    static void KillEnemy(platform::Engine& engine, int index, const std::string& body, float distance,
                          platform::SceneNode* killBy);
    // Damages the player (who dies at 0).
    static void HurtPlayer(platform::Engine& engine, float hitPoints);
    [[nodiscard]] static float PlayerHitPoints(platform::Engine& engine);
    [[nodiscard]] static WeaponSlotState WeaponState(platform::Engine& engine, int slot);
    // Turns the view at once toward the middle of `body` (a body-part name; empty: the chest) of
    // enemy `index`.
    static void AimAtEnemy(platform::Engine& engine, int index, const std::string& body);
    [[nodiscard]] static std::vector<EnemyStatus> EnemyStatuses(platform::Engine& engine);
    [[nodiscard]] static PlayerStatus PlayerState(platform::Engine& engine);
    // The body-part names the level's enemies carry, in the first enemy's order.
    [[nodiscard]] static std::vector<std::string> BodyPartNames(platform::Engine& engine);
    // Where a body part of an enemy sits in the world now; throws std::invalid_argument when
    // the enemy has no part of that name.
    [[nodiscard]] static platform::Vec3 BodyPartCentre(const EnemyNpc& enemy, const std::string& body);
};

}  // namespace combat
