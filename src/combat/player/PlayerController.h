#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/kit/PlayerInput.h"

namespace platform {
class FpsCamera;
}  // namespace platform

namespace combat {

class Arena;
class CombatSounds;
class EnemyNpc;
class FpsPlayer;
class FpsWeapons;
class WeaponBehavior;

// The player's rules in a level, on the "Player" object: it takes a PlayerInput every frame and
// walks the player's capsule through the arena (walls stop it, it climbs steps and ramps), turns
// the look camera, and fires the gun in hand at its fire rate, automatic or one round per pull,
// with its spread and range; the nearest thing a round meets takes it, so a wall stops a shot.
// An empty clip reloads over the gun's reload time. Grenades fly an arc, bounce off the arena and
// burst after their fuse, hurting what is near and in the open. Shots and blasts are heard by
// the enemies. Everything runs on scaled game time: a still clock (pause, a result screen, an
// advert over the level) holds the player still. What it does is heard through the player's
// CombatSounds, when the player object carries them.
//
// One-off actions are calls between frames, made the same way by the window and the console.
class PlayerController : public platform::Component {
public:
    // Capsule and walking, designer-set.
    float walkSpeed = 4.5f;     // world units a second at full stick
    float radius = 0.35f;       // of the capsule
    float height = 1.8f;        // of the capsule, feet to crown
    float stepHeight = 0.45f;   // tallest ledge walked up without a jump
    float maxSlope = 50.0f;     // steepest ramp walked up, in degrees
    // Held trigger keeps firing (on) or fires one round per pull (off); the level sets it from
    // the player's settings.
    bool automaticFire = true;
    // The loadout's guns: the slots the front end's "primary" and "secondary" keys take. The
    // level sets them from the stored loadout.
    int primarySlot = 2;
    int secondarySlot = 4;

    // Speed above which enemies count the player as moving (harder to hit).
    static constexpr float kMovingSpeed = 0.5f;
    // Eye height above the feet when the camera sits at the player object's own place.
    static constexpr float kDefaultEyeHeight = 1.6f;
    // Grenades in the air at once; a throw beyond that waits for one to burst.
    static constexpr std::size_t kMaxGrenades = 4;
    // Seconds between two throws.
    static constexpr float kThrowInterval = 0.8f;
    // Up-tilt of a throw: the share of the throw speed that goes upward on top of the aim.
    static constexpr float kThrowLift = 0.25f;
    // Gravity on a thrown grenade, world units a second squared.
    static constexpr float kGravity = 9.81f;
    // Share of a grenade's speed kept across a bounce, and of its sliding speed per bounce.
    static constexpr float kBounceRestitution = 0.35f;
    static constexpr float kBounceFriction = 0.6f;
    // A grenade landing slower than this (across the ground) stops bouncing and rolls, losing
    // kRollingDeceleration of its speed every second until it lies still.
    static constexpr float kRollingSpeed = 2.0f;
    static constexpr float kRollingDeceleration = 6.0f;
    // A grenade's radius for its flight against the arena.
    static constexpr float kGrenadeRadius = 0.08f;
    // A blast is judged from this high above where the grenade lies, so the floor's own edge
    // cannot hide a target.
    static constexpr float kBlastHeight = 0.3f;

    struct Grenade {
        bool live = false;
        platform::Vec3 position;
        platform::Vec3 velocity;
        float fuseLeft = 0.0f;
        int bounces = 0;
        bool rolling = false;  // on the ground: no more bounces
    };
    // What the last round or blast did, for the front end's feedback and for tests.
    struct ShotReport {
        std::uint64_t serial = 0;  // rises with every round that left
        double time = -1.0;        // game time it left at; negative before the first
        bool hitEnemy = false;
        bool headShot = false;
        bool killed = false;
        platform::Ref<EnemyNpc> enemy;       // the enemy hit, if any
        std::string part;          // the body part hit
        float distance = 0.0f;     // from the eye to the hit
        platform::Vec3 point;                // where the round stopped (the range's end for a miss)
    };

    // Where and when the last grenade burst, for the front end's effects.
    struct BlastReport {
        std::uint64_t serial = 0;  // rises with every burst
        double time = -1.0;        // game time of the burst; negative before the first
        platform::Vec3 point;                // where it lay
    };

    // --- the held input of the next frames ---
    void SetInput(const platform::PlayerInput& input);
    [[nodiscard]] const platform::PlayerInput& Input() const { return input_; }

    // --- one-off actions, between frames ---
    // One round leaves as soon as the gun allows (this frame, or once its fire interval or a
    // reload has passed), whatever the trigger: the console's single shot. Dropped when the gun
    // can never fire (no gun in hand, nothing left to load).
    void FireOnce();
    [[nodiscard]] bool FireOncePending() const { return fireOnce_; }
    // Starts reloading the gun in hand if a reload would move rounds.
    void Reload();
    // Takes the weapon of `slot` in hand if owned; a reload under way is dropped. Returns
    // whether it did.
    bool SwitchTo(int slot);
    // Throws a grenade along the view if slot 10 holds one. Returns whether one left.
    bool ThrowGrenade();
    // Whether ThrowGrenade would throw one now.
    [[nodiscard]] bool CanThrowGrenade() const;
    // Turns the view to an absolute heading and pitch in degrees (heading 0 along +z).
    void LookAt(float yawDegrees, float pitchDegrees);
    // Turns the view at once toward a point of the world.
    void AimAt(const platform::Vec3& point);

    // --- what it is doing ---
    [[nodiscard]] platform::Vec3 Feet() const;
    [[nodiscard]] platform::Vec3 Eye() const;
    [[nodiscard]] platform::Vec3 Forward() const;    // the unit view direction
    [[nodiscard]] float ViewYaw() const;   // heading in degrees, 0 up to 360
    [[nodiscard]] float ViewPitch() const;
    [[nodiscard]] bool IsMoving() const { return moving_; }
    [[nodiscard]] bool IsReloading() const { return reloadLeft_ > 0.0f; }
    [[nodiscard]] bool IsGrounded() const { return grounded_; }
    [[nodiscard]] const ShotReport& LastShot() const { return lastShot_; }
    [[nodiscard]] const std::array<Grenade, kMaxGrenades>& Grenades() const { return grenades_; }
    [[nodiscard]] const BlastReport& LastBlast() const { return lastBlast_; }
    // Rounds that left the gun since the level started (a shotgun shell counts once), and pulls
    // of an empty gun with nothing left to load.
    [[nodiscard]] int RoundsFired() const { return roundsFired_; }
    [[nodiscard]] int DryFires() const { return dryFires_; }

protected:
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

private:
    [[nodiscard]] FpsWeapons* Weapons() const;
    [[nodiscard]] platform::FpsCamera* Camera() const;
    [[nodiscard]] FpsPlayer* PlayerPart() const;
    [[nodiscard]] Arena* World() const;
    [[nodiscard]] bool Alive() const;
    [[nodiscard]] float ParentYaw() const;

    void Walk(float deltaTime);
    void UpdateWeapon(float deltaTime);
    void Shoot(WeaponBehavior& weapon);
    void ShootPellet(Arena& arena, WeaponBehavior& weapon, const platform::Vec3& eye, const platform::Vec3& direction);
    void UpdateGrenades(float deltaTime);
    void Burst(Grenade& grenade);
    [[nodiscard]] platform::Vec3 Spread(const platform::Vec3& direction, float degrees);
    void FinishReload();
    // The player's sounds of a fight; null when the player object has none.
    [[nodiscard]] CombatSounds* Sounds() const;

    platform::Ref<FpsWeapons> weapons_;
    platform::Ref<CombatSounds> sounds_;
    platform::Ref<platform::FpsCamera> camera_;
    platform::Ref<FpsPlayer> playerPart_;
    platform::PlayerInput input_;
    bool fireOnce_ = false;
    bool triggerWasHeld_ = false;
    float cooldown_ = 0.0f;      // seconds until the gun in hand may fire again
    float reloadLeft_ = 0.0f;    // seconds of the reload under way; 0 when none
    float throwCooldown_ = 0.0f;
    bool moving_ = false;
    bool grounded_ = true;
    float verticalSpeed_ = 0.0f;
    int roundsFired_ = 0;
    int dryFires_ = 0;
    float stepTravel_ = 0.0f;  // ground walked since the last footstep
    ShotReport lastShot_;
    BlastReport lastBlast_;
    std::array<Grenade, kMaxGrenades> grenades_{};
};

}  // namespace combat
