#pragma once

#include <cstdint>
#include <string>

#include "combat/player/PlayerParts.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace platform {
class PlayerView;
class SceneNode;
}  // namespace platform

namespace combat {

class Arena;
class EnemyNpc;
class WeaponBehavior;

// The gun in the player's hand: the trigger (held, the gun fires at its rate, automatically or
// one round per pull; a single shot asked for waits until the gun allows it), the reload an
// empty clip starts and a switch of guns drops, and each round: its spread, the nearest thing it
// meets within the gun's range (a wall stops it), the hit on an enemy's body part (a head shot
// counts FpsWeapons::kHeadShotFactor times), the noise the enemies hear. A pull of the trigger
// with the grenade in hand throws it: the gun says so and the thrower throws.
//
// The player's controller owns it, hands it the player's parts once, and the player object and its
// view with each call. A dead player's gun does nothing.
class PlayerGun {
public:
    // What the last round did, for the front end's feedback and for tests.
    struct ShotReport {
        std::uint64_t serial = 0;  // rises with every round that left
        double time = -1.0;        // game time it left at; negative before the first
        bool hitEnemy = false;
        bool headShot = false;
        bool killed = false;
        platform::Ref<EnemyNpc> enemy;  // the enemy hit, if any
        std::string part;               // the body part hit
        float distance = 0.0f;          // from the eye to the hit
        platform::Vec3 point;           // where the round stopped (the range's end for a miss)
    };

    void Attach(const PlayerParts& parts) { parts_ = parts; }

    // One round as soon as the gun allows (see PlayerController::FireOnce).
    void FireOnce() { fireOnce_ = true; }
    [[nodiscard]] bool FireOncePending() const { return fireOnce_; }
    // Starts reloading the gun in hand if a reload would move rounds.
    void Reload();
    // Takes the weapon of `slot` in hand if owned; a reload under way is dropped. Returns
    // whether it did.
    bool SwitchTo(int slot);
    // One frame of `deltaTime` with the trigger `held` or not, for the player object `shooter`
    // looking along `view`. Returns whether the pull throws the grenade in hand.
    [[nodiscard]] bool Update(platform::SceneNode& shooter, const platform::PlayerView& view, bool held,
                              bool automatic, float deltaTime);
    // The player died: a single shot asked for is dropped.
    void Drop() { fireOnce_ = false; }

    [[nodiscard]] bool IsReloading() const { return reloadLeft_ > 0.0f; }
    // Seconds until the gun in hand may fire again, and of the reload under way.
    [[nodiscard]] float Cooldown() const { return cooldown_; }
    [[nodiscard]] float ReloadLeft() const { return reloadLeft_; }
    [[nodiscard]] const ShotReport& LastShot() const { return lastShot_; }
    // Rounds that left the gun since the level started (a shotgun shell counts once), and pulls
    // of an empty gun with nothing left to load.
    [[nodiscard]] int RoundsFired() const { return roundsFired_; }
    [[nodiscard]] int DryFires() const { return dryFires_; }

private:
    [[nodiscard]] WeaponBehavior* InHand() const;
    void Shoot(platform::SceneNode& shooter, const platform::PlayerView& view, WeaponBehavior& weapon);
    void ShootPellet(platform::SceneNode& shooter, Arena& arena, WeaponBehavior& weapon, const platform::Vec3& eye,
                     const platform::Vec3& direction);
    void FinishReload();

    PlayerParts parts_;
    bool fireOnce_ = false;
    bool triggerWasHeld_ = false;
    float cooldown_ = 0.0f;    // seconds until the gun in hand may fire again
    float reloadLeft_ = 0.0f;  // seconds of the reload under way; 0 when none
    int roundsFired_ = 0;
    int dryFires_ = 0;
    ShotReport lastShot_;
};

}  // namespace combat
